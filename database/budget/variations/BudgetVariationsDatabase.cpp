#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/budget/variations/VariationsInternal.h"

#include "database/engine/Session.h"

#include <mutex>

namespace corvan::db {

const VariationKind& PegKind()
{
    static const VariationKind k{false,
                                 QStringLiteral("pkGestVarPeg"),
                                 QStringLiteral("CFVarPEG"),
                                 QStringLiteral("CFVARPEG"),
                                 QStringLiteral("IDVARPEG"),
                                 QStringLiteral("NUMVARPEG"),
                                 QStringLiteral("DTAVARPEG"),
                                 QStringLiteral("PEG")};
    return k;
}

const VariationKind& BilKind()
{
    static const VariationKind k{true,
                                 QStringLiteral("pkGestVarBil"),
                                 QStringLiteral("CFVarBil"),
                                 QStringLiteral("CFVARBIL"),
                                 QStringLiteral("IDVARBIL"),
                                 QStringLiteral("NUMVARBIL"),
                                 QStringLiteral("DTAVARBIL"),
                                 QStringLiteral("BIL")};
    return k;
}

void RegisterBudgetVariationsDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(QStringLiteral("budget_variations"), 1);
        DeclareVariationTables(m);
        DeclareVariationViews(m);
        DeclareVariationFunctions(m);
        DeclareVariationPrintViews(m);
        // the traditional budget: variations of the plan are allowed
        m.demo([](DemoContext& d) {
            if (d.sql().tableExists(QStringLiteral("CFOPZIONI")) &&
                !d.sql().exists(QStringLiteral("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = 'ATTIVADLGS118'")))
                d.insert(QStringLiteral("CFOPZIONI"), {{QStringLiteral("DESOPZIONE"), QStringLiteral("ATTIVADLGS118")},
                                                       {QStringLiteral("OPZIONE"), QStringLiteral("N")},
                                                       {QStringLiteral("DESESTESA"), QStringLiteral("Contabilità armonizzata D.Lgs. 118/2011 attiva (S/N)")},
                                                       {QStringLiteral("FLOMOGEN"), 0}, {QStringLiteral("FLVISIBIL"), 1}});
        });
    });
}

} // namespace corvan::db
