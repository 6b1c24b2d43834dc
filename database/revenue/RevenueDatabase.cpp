/*
 * Registers the revenue side's stored functions, prints and demo data in one pass that runs once
 * per process. Functions shared with other areas are registered through parameterised helpers,
 * which receive the package, the function name and a side; the rest come from registration
 * functions defined elsewhere. The tables are not declared here: DeclareRevenueSchema is a
 * separate call.
 */
#include "database/revenue/RevenueDatabase.h"

#include "database/budget/structure/ChapterChange.h"
#include "database/budget/structure/ChapterPosition.h"
#include "database/expenditure/OrderSubstitute.h"
#include "database/expenditure/prints/CommitmentAvailability.h"

#include "database/withholding/WithholdingDatabase.h"

#include <mutex>

namespace corvan::db {

// Declared here rather than through a header, so a changed signature in a definition shows up only
// when linking.
void RegisterRevenueDetailFunctions();
void RegisterRevenueLockFunctions();
void RegisterRevenueTotalsFunctions();
void RegisterRevenueOperationFunctions();
void DeclareRevenueDemo();
void RegisterAssessmentPrint();
void RegisterTreasuryList();
void RegisterOrderGenerationFunctions();
void DeclareRevenuePrintsSchema();
void RegisterRevenueListPrints();
void RegisterAssessmentListPrints();
void RegisterReceiptFunctions();
void RegisterImportStaging();

void RegisterRevenueDatabase()
{
    static std::once_flag once;
    // Concurrent callers wait until the first has finished. If a registration throws, the flag
    // stays unset and the next call repeats the whole list from the top.
    std::call_once(once, [] {
        DeclareRevenueDemo();
        DeclareWithholdingRevenueViews();
        // The total must match the package: assessments for pkGestEntrateAcc, collection orders
        // for pkGestEntrateRev.
        RegisterChapterPositionFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap"), QStringLiteral("E"),
            ChapterTotal::Assessments);
        RegisterChapterPositionFunction(QStringLiteral("pkGestEntrateRev"), QStringLiteral("fnCFReversaliCap"), QStringLiteral("E"),
            ChapterTotal::CollectionOrders, false);
        RegisterHarmonisedPositionFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap118"), QStringLiteral("E"));
        RegisterHarmonisedPositionFunction(QStringLiteral("pkGestEntrateRev"), QStringLiteral("fnCFReversaliCap118"), QStringLiteral("E"), true);
        RegisterCostCentreTotalsFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiTotCdC"), QStringLiteral("E"));
        RegisterChapterChangeFunction(QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCapUpd"), QStringLiteral("E"));
        RegisterRevenueDetailFunctions();
        RegisterRevenueLockFunctions();
        RegisterRevenueTotalsFunctions();
        // The enum argument picks the collection side of a helper declared with the expenditure
        // code.
        RegisterOrderSubstituteFunction(OrderSide::Collection);
        RegisterAvailabilityPrint(figures::Side::Revenue);
        RegisterAssessmentPrint();
        RegisterTreasuryList();
        RegisterOrderGenerationFunctions();
        RegisterRevenueOperationFunctions();
        DeclareRevenuePrintsSchema();
        RegisterRevenueListPrints();
        RegisterAssessmentListPrints();
        RegisterReceiptFunctions();
        RegisterImportStaging();
    });
}

} // namespace corvan::db
