/*
 * Makes the expenditure side of the database usable with one call. The withholding and invoice
 * modules are registered first, then the demo rows are declared, then the stored functions are
 * registered. Some of these come from shared registrars, told by their arguments which package,
 * function name and side to serve; the others come from the functions declared below. Tables are
 * not declared here: DeclareExpenditureSchema does that separately.
 */
#include "database/expenditure/ExpenditureDatabase.h"

#include "database/budget/structure/ChapterChange.h"
#include "database/budget/structure/ChapterPosition.h"
#include "database/expenditure/OrderSubstitute.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/withholding/WithholdingDatabase.h"

#include <mutex>

namespace corvan::db {

// Declared by hand, so a name or parameter list changed at the definition still compiles here and
// fails only at link time.
void RegisterExpenditureDetailFunctions();
void RegisterClassLinkFunctions();
void RegisterCommitmentTotalsFunction();
void RegisterExpenditureSessionViews();
void RegisterGenerationStagingFunctions();
void RegisterGenerationOrderFunctions();
void RegisterMovementLockFunctions();
void RegisterMovementAttributeFunctions();
void RegisterMovementTotalsFunctions();
void RegisterMovementPrintFunctions();
void RegisterMultiYearPlanFunctions();
void RegisterMultiYearGenerationFunctions();
void RegisterPaymentOrderPrintCancelFunctions();
void RegisterOrderNotesAndDueDateFunctions();
void DeclareExpenditureDemo();
void RegisterCastellettoFunctions();

void RegisterExpenditureDatabase()
{
    static std::once_flag once;
    // Concurrent callers wait until the list is finished. If a step throws, the flag stays unset
    // and the next call starts again from the top, so each step must bear being repeated.
    std::call_once(once, [] {
        // the form reads the withholdings of its payment-order details
        RegisterWithholdingDatabase();
        // the generation of liquidations and payment orders takes invoices in by "pkIVAFatt"
        RegisterInvoicesDatabase();
        // The demo rows include withholdings and invoices only where those modules' tables exist.
        DeclareExpenditureDemo();
        // "S" is also the code by which the demo rows look up expenditure chapters, against "E"
        // for revenue.
        RegisterChapterPositionFunction(QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniCap"), QStringLiteral("S"),
            ChapterTotal::Commitments);
        RegisterChapterPositionFunction(QStringLiteral("pkGestSpeseLiq"), QStringLiteral("fnCfLiquidazioniCap"), QStringLiteral("S"),
            ChapterTotal::Liquidations, false);
        RegisterChapterPositionFunction(QStringLiteral("pkGestSpeseMand"), QStringLiteral("fnCfMandatiCap"), QStringLiteral("S"),
            ChapterTotal::PaymentOrders, false);
        RegisterHarmonisedPositionFunction(QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniCap118"), QStringLiteral("S"));
        RegisterHarmonisedPositionFunction(QStringLiteral("pkGestSpeseMand"), QStringLiteral("fnCFMandatiCap118"), QStringLiteral("S"), true);
        RegisterChapterChangeFunction(QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniCapUpd"), QStringLiteral("S"));
        RegisterExpenditureDetailFunctions();
        RegisterClassLinkFunctions();
        RegisterCommitmentTotalsFunction();
        RegisterCostCentreTotalsFunction(QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniTotCdC"), QStringLiteral("S"));
        RegisterExpenditureSessionViews();
        RegisterMovementLockFunctions();
        RegisterMovementAttributeFunctions();
        RegisterMovementTotalsFunctions();
        RegisterMovementPrintFunctions();
        RegisterMultiYearPlanFunctions();
        RegisterMultiYearGenerationFunctions();
        RegisterGenerationStagingFunctions();
        RegisterGenerationOrderFunctions();
        RegisterCastellettoFunctions();
        // The registrar is shared and takes a side; only the payment side is registered here.
        RegisterOrderSubstituteFunction(OrderSide::Payment);
        RegisterPaymentOrderPrintCancelFunctions();
        RegisterOrderNotesAndDueDateFunctions();
    });
}

} // namespace corvan::db
