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
    });
}

} // namespace corvan::db
