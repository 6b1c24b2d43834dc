// The removal of the print date of payment orders, one or a numbered range of a year. Only orders
// printed and in no treasury list lose it; an order that another session holds stops the whole
// call, so that a range is cancelled all or nothing.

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
    if (!c.value(S("DTASTAMPA")).toString().trimmed().isEmpty())
        c.refuse(S("La data di stampa si può solo togliere."));
}

void ClearPrintDate(CallContext& c, const QVariant& id)
{
    CheckNotHeldByOthers(c.sql(), S("CFMANDATI"), LockKey({id}), c.sessionCode());
    UpdateRow(c.sql(), *FindTable(S("CFMANDATI")), {S("IDMAND")}, {{S("IDMAND"), id}, {S("DTASTAMPA"), QVariant()}});
}

int CancelOne(CallContext& c)
{
    RequireEmptyDate(c);
    const QVariant id = c.value(S("IDMAND"));
    const auto row = c.sql().firstRow(S("SELECT ESER, NUMMAND, DTASTAMPA, NUMDISTINTA, DTADISTINTA FROM CFMANDATI WHERE IDMAND = ?"), {id});
    if (!row)
        return c.fail(S("Il mandato %1 non esiste.").arg(id.toString()));
    const QString label = S("Il mandato n. %1/%2").arg(row->at(1).toString(), row->at(0).toString());
    if (row->at(2).isNull())
        return c.fail(S("%1 non è stato stampato.").arg(label));
    if (!row->at(3).isNull() || !row->at(4).isNull())
        return c.fail(S("%1 è in una distinta di tesoreria: la stampa non può essere annullata.").arg(label));
    ClearPrintDate(c, id);
    return 1;
}

// RESULT: how many orders lost their print date.
int CancelRange(CallContext& c)
{
    RequireEmptyDate(c);
    const qint64 first = c.value(S("NUMDA")).toLongLong(), last = c.value(S("NUMA")).toLongLong();
    if (first > last)
        return c.fail(S("Il numero iniziale %1 è oltre quello finale %2.").arg(first).arg(last));
    QSqlQuery q = c.sql().query(S("SELECT IDMAND FROM CFMANDATI WHERE ESER = ? AND NUMMAND BETWEEN ? AND ? AND DTASTAMPA IS NOT NULL "
                                     "AND NUMDISTINTA IS NULL AND DTADISTINTA IS NULL ORDER BY NUMMAND"),
                                {c.value(S("ESER")), first, last});
    QVariantList ids;
    while (q.next())
        ids << q.value(0);
    for (const QVariant& id : ids)
        ClearPrintDate(c, id);
    c.setOutput(S("RESULT"), QString::number(ids.size()));
    return 1;
}

} // namespace

void RegisterPaymentOrderPrintCancelFunctions()
{
    const QString pk = S("pkGestSpeseMand");
    RegisterFunction(pk, S("fnCFMandatiDtaStampaUpd"), {In(S("IDMAND"), ParamType::Integer), In(S("DTASTAMPA")), SessionParam()}, CancelOne)
        .withoutLock(S("la maschera non blocca il mandato: un mandato tenuto da un'altra sessione è rifiutato"));
    RegisterFunction(pk, S("fnCFMandAnnullaDtaStampaUpd"),
                     {In(S("ESER"), ParamType::Integer), In(S("NUMDA"), ParamType::Integer), In(S("NUMA"), ParamType::Integer), In(S("DTASTAMPA")),
                      SessionParam(), Out(S("RESULT"))},
                     CancelRange)
        .withoutLock(S("la maschera non blocca i mandati: se uno è tenuto da un'altra sessione non se ne cambia nessuno"));
}

} // namespace corvan::db
