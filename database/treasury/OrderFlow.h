#pragma once
// The electronic order flow of payment orders (kind M) and collection orders (kind R): each flow is a
// row of CTMANINFORM or CTREVINFORM with the orders it carries (CTDETTMANINFORM, CTDETTREVINFORM) and
// their details as sent (CTDETTMANINFORMDETT, CTDETTREVINFORMDETT); package pkManRevInform calculates,
// generates and records them, and composes every line of the flow's file in the staging table.
// Needs the expenditure, revenue and creditors modules registered beside it.

#include <QString>

namespace corvan::db {

class CallContext;

// What differs between the flows of the two kinds of order.
struct OrderFlowKind {
    const char* letter;      // "M": INDTRAC of the staged lines and the order kind of the records
    const char* flows;       // CTMANINFORM
    const char* flowKey;     // IDMANINFORM
    const char* flowOrders;  // CTDETTMANINFORM
    const char* flowDetails; // CTDETTMANINFORMDETT
    const char* ordersView;  // VWFRMCTDETTMANINFORM
    const char* detailsView; // VWFRMCTDETTMANINFORMDETT
    const char* orders;      // CFMANDATI
    const char* details;     // CFDETTMANDATI
    const char* reductions;  // CFSTORNIMAND
    const char* movements;   // CFDETTMANDPAG: the payments of a detail
    const char* movementAmount; // IMPPAG
    const char* orderKey;    // IDMAND
    const char* detailNum;   // NUMDETTMAND
    const char* number;      // NUMMAND
    const char* date;        // DTAMAND
    const char* firstNumber; // NUMMANDIN
    const char* lastNumber;  // NUMMANDFIN
    const char* substitute;  // IDMANDSOST: the annulled order this one replaces
    const char* paidState;   // "P" (paid) or "I" (collected)
    const char* calculate;   // fnCalcManInform
    const char* exclude;     // fnCheckManInform
    const char* generate;    // fnManInform
    const char* confirm;     // fnConfermaManInform: the file is written, the flow is recorded
    const char* theOrder;    // "Il mandato"
    const char* ordersWord;  // "mandati"
};

const OrderFlowKind& PaymentFlow();
const OrderFlowKind& CollectionFlow();
// The kind of the letter ("M" or "R", any case); null for any other.
const OrderFlowKind* FlowKindOf(const QString& letter);

// Composes the lines of the flow `flowId` from its rows and the orders' data, and stages them for the
// call's session under the kind's letter, replacing the session's earlier lines of that kind. Returns
// how many lines were staged. Used by the generation and by the regeneration of a flow.
int StageFlowLines(CallContext& c, const OrderFlowKind& k, qint64 flowId);

// Declares the module "orderflow" with its tables and views and registers the functions of
// pkManRevInform that generate flows. Idempotent.
void RegisterOrderFlowDatabase();

namespace orderflow {
// The parts shared by the schema and the functions (OrderFlowGeneration.cpp).
QString FunctionDescriptionSql(const QString& code);
QString DetailStateSql(const OrderFlowKind& k, const QString& alias);
// The condition that a flow with a number carries the order h (its key column as the kind's), among
// the functions listed ("'I', 'S'"; empty: any); `except` a flow not to count (0: none), `extra` more
// conditions on the flow zf or its order row zx.
QString SentIn(const OrderFlowKind& k, const QString& functions, qint64 except, const QString& extra = QString());
void RegisterFunctions();
} // namespace orderflow

} // namespace corvan::db
