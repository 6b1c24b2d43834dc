// The removal of the print date of orders (OrderPrintCancel.h), registered here for payment orders.

#include "database/expenditure/OrderPrintCancel.h"

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QSqlQuery>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The call removes the date: any other value is not a cancellation.
void RequireEmptyDate(CallContext& c)
{
    // Null and blanks count as empty. The callers test no result, so they rely on refuse to end
    // the call.
    if (!c.value(S("DTASTAMPA")).toString().trimmed().isEmpty())
        c.refuse(S("La data di stampa si può solo togliere."));
}

// Tests only the lock, then writes a null date. Whether the order is printed and outside a
// treasury list must be settled by the caller beforehand.
void ClearPrintDate(CallContext& c, const OrderPrintCancelKind& k, const QVariant& id)
{
    CheckNotHeldByOthers(c.sql(), S(k.table), LockKey({id}), c.sessionCode());
    UpdateRow(c.sql(), *FindTable(S(k.table)), {S(k.key)}, {{S(k.key), id}, {S("DTASTAMPA"), QVariant()}});
}

// Gives a reason for an order that cannot lose its date, where CancelRange passes over such an
// order in silence.
int CancelOne(CallContext& c, const OrderPrintCancelKind& k)
{
    RequireEmptyDate(c);
    const QVariant id = c.value(S(k.key));
    const auto row = c.sql().firstRow(
        S("SELECT ESER, %1, DTASTAMPA, NUMDISTINTA, DTADISTINTA FROM %2 WHERE %3 = ?").arg(S(k.number), S(k.table), S(k.key)), {id});
    if (!row)
        return c.fail(S("%1 %2 non esiste.").arg(S(k.theOrder), id.toString()));
    const QString label = S("%1 n. %2/%3").arg(S(k.theOrder), row->at(1).toString(), row->at(0).toString());
    if (row->at(2).isNull())
        return c.fail(S("%1 %2.").arg(label, S(k.notPrinted)));
    // Either column filled is enough to count as listed; the range query applies the same rule by
    // asking for both to be null.
    if (!row->at(3).isNull() || !row->at(4).isNull())
        return c.fail(S("%1 è in una distinta di tesoreria: la stampa non può essere annullata.").arg(label));
    ClearPrintDate(c, k, id);
    return 1;
}

// RESULT: how many orders lost their print date.
int CancelRange(CallContext& c, const OrderPrintCancelKind& k)
{
    RequireEmptyDate(c);
    // Tested before the conversion, since toLongLong turns a null into 0 and a missing bound would
    // pass for a real number.
    if (c.value(S("NUMDA")).isNull() || c.value(S("NUMA")).isNull())
        return c.fail(S("Il primo e l'ultimo numero sono obbligatori."));
    const qint64 first = c.value(S("NUMDA")).toLongLong(), last = c.value(S("NUMA")).toLongLong();
    // Equal bounds are accepted and select a single number.
    if (first > last)
        return c.fail(S("Il numero iniziale %1 è oltre quello finale %2.").arg(first).arg(last));
    // Both bounds are included. With orders 10 to 14, where 12 is not printed and 13 is in a list,
    // the query gives 10, 11 and 14, and RESULT becomes 3.
    QSqlQuery q = c.sql().query(S("SELECT %1 FROM %2 WHERE ESER = ? AND %3 BETWEEN ? AND ? AND DTASTAMPA IS NOT NULL "
                                  "AND NUMDISTINTA IS NULL AND DTADISTINTA IS NULL ORDER BY %3")
                                    .arg(S(k.key), S(k.table), S(k.number)),
                                {c.value(S("ESER")), first, last});
    // The ids are gathered first, so the query has been read to its end before rows of the same
    // table are updated.
    QVariantList ids;
    while (q.next())
        ids << q.value(0);
    // A held order has to stop the call from inside ClearPrintDate, as the loop looks at no
    // result.
    for (const QVariant& id : ids)
        ClearPrintDate(c, k, id);
    // A range with nothing to cancel is still a success, with 0 as its count.
    c.setOutput(S("RESULT"), QString::number(ids.size()));
    return 1;
}

} // namespace

// The lambdas copy k because the caller may pass a temporary, as the payment registration below
// does; a reference would dangle once that statement ends. The copy holds only pointers, so the
// texts themselves must live as long as the registered functions, which string literals do.
void RegisterOrderPrintCancelFunctions(const OrderPrintCancelKind& k)
{
    const QString pk = S(k.package);
    RegisterFunction(pk, S(k.one), {In(S(k.key), ParamType::Integer), In(S("DTASTAMPA")), SessionParam()},
                     [k](CallContext& c) { return CancelOne(c, k); })
        .withoutLock(S("la maschera non blocca l'ordinativo: uno tenuto da un'altra sessione è rifiutato"));
    RegisterFunction(pk, S(k.range),
                     {In(S("ESER"), ParamType::Integer), In(S("NUMDA"), ParamType::Integer), In(S("NUMA"), ParamType::Integer), In(S("DTASTAMPA")),
                      SessionParam(), Out(S("RESULT"))},
                     [k](CallContext& c) { return CancelRange(c, k); })
        .withoutLock(S("la maschera non blocca %1: se uno è tenuto da un'altra sessione non se ne cambia nessuno").arg(S(k.theOrders)));
}

void RegisterPaymentOrderPrintCancelFunctions()
{
    // The values follow the field order of OrderPrintCancelKind; all are plain strings, so the
    // compiler would not notice two of them swapped.
    RegisterOrderPrintCancelFunctions({"pkGestSpeseMand", "fnCFMandatiDtaStampaUpd", "fnCFMandAnnullaDtaStampaUpd", "CFMANDATI", "IDMAND",
                                       "NUMMAND", "Il mandato", "non è stato stampato", "i mandati"});
}

} // namespace corvan::db
