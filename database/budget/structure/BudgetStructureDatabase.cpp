/*
 * Declares the budget's base tables and the functions that work on them as one module. The engine
 * is registered first, since the module is built on it; then the groups of tables are declared on
 * the same Module, and the entities and functions follow. The destinations' entity is written out
 * here, while the rest is left to the Declare functions of the budget namespace. Everything runs
 * inside one call_once, so a repeated or concurrent call declares nothing twice.
 */
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/budget/structure/StructureInternal.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/ValueChecks.h"

#include <mutex>

namespace corvan::db {

void RegisterBudgetStructureDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(QStringLiteral("budget_structure"), 1);
        budget::DeclareOrganisation(m);
        budget::DeclareTraditional(m);
        budget::DeclareHarmonised(m);
        budget::DeclareChapters(m);
        budget::DeclarePlan(m);
        budget::DeclareSplits(m);
        // the number of a new destination comes from the sequence
        m.entity(
             QStringLiteral("pkContCap"), QStringLiteral("CFDestinazioni"), QStringLiteral("CFDESTINAZIONI"))
            .generatedKey()
            .check([](EntityWrite& w) {
                // A description blank in every language is refused; one filled in a single
                // language is enough.
                if (w.op() != EntityOp::Delete && EveryVersionBlank(w.text(QStringLiteral("DESDEST"))))
                    w.refuse(QStringLiteral("La descrizione della destinazione è obbligatoria."));
            });
        budget::DeclareItemFunctions();
        budget::DeclareCentreFunctions(m);
        budget::DeclareChapterFunctions();
        budget::DeclarePegFunctions(m);
        budget::DeclareSplitFunctions();
        budget::DeclareRegisterFunctions(m);
        budget::DeclareAdjustedAmountFunctions();
        budget::DeclarePegInfoFunctions();
        budget::DeclareClassifications(m);
        budget::DeclarePlanPrint(m);
        budget::DeclareYearServices(m);
        budget::DeclareDemo(m);
    });
}

} // namespace corvan::db
