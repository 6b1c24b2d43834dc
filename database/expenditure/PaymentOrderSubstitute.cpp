// The tie of a payment order to the cancelled order of the same year that it replaces, written by
// the substitute-order dialog under the order's lock. A cancelled order is replaced by one order at
// most; the row gets a new stamp and the lock moves onto it.

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/DetailWrites.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int WriteSubstitute(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(S("IDMAND"));
    details::RequireMovementLock(c, S("CFMANDATI"), S("IDMAND"), id);
    const auto order = sql.firstRow(S("SELECT ESER, NUMMAND, DTAANN FROM CFMANDATI WHERE IDMAND = ?"), {id});
    if (!order->at(2).isNull())
        return c.fail(S("Il mandato n. %1/%2 è annullato: non può sostituirne un altro.").arg(order->at(1).toString(), order->at(0).toString()));
    const QVariant replaced = c.value(S("IDMANDSOST"));
    if (!replaced.isNull()) {
        if (replaced.toLongLong() == id.toLongLong())
            return c.fail(S("Un mandato non può sostituire sé stesso."));
        const auto old = sql.firstRow(S("SELECT ESER, NUMMAND, DTAANN FROM CFMANDATI WHERE IDMAND = ?"), {replaced});
        if (!old)
            return c.fail(S("Il mandato %1 da sostituire non esiste.").arg(replaced.toString()));
        const QString label = S("Il mandato n. %1/%2").arg(old->at(1).toString(), old->at(0).toString());
        if (old->at(0).toLongLong() != order->at(0).toLongLong())
            return c.fail(S("%1 non è dell'esercizio %2.").arg(label, order->at(0).toString()));
        if (old->at(2).isNull())
            return c.fail(S("%1 non è annullato: non può essere sostituito.").arg(label));
        const auto other = sql.firstRow(S("SELECT ESER, NUMMAND FROM CFMANDATI WHERE IDMANDSOST = ? AND IDMAND <> ?"), {replaced, id});
        if (other)
            return c.fail(S("%1 è già sostituito dal mandato n. %2/%3.").arg(label, other->at(1).toString(), other->at(0).toString()));
    }
    UpdateRow(sql, *FindTable(S("CFMANDATI")), {S("IDMAND")}, {{S("IDMAND"), id}, {S("IDMANDSOST"), replaced}});
    const QVariant stamp = sql.scalar(S("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = ?"), {id});
    sql.exec(S("UPDATE CFLOCKS SET TMSLETTO = ? WHERE TABELLA = ? AND CHIAVE = ? AND CODSESSIONE = ?"),
             {stamp, S("CFMANDATI"), LockKey({id}), c.sessionCode()});
    return 1;
}

} // namespace

void RegisterPaymentOrderSubstituteFunction()
{
    // IDMANDSOST empty: the tie is removed
    RegisterFunction(S("pkGestSpeseMand"), S("fnCFMandatiSostUpd"),
                     {In(S("IDMAND"), ParamType::Integer), In(S("IDMANDSOST"), ParamType::Integer), SessionParam()}, WriteSubstitute)
        .underHeldLock(S("il blocco del mandato, preso dal dialogo del mandato sostitutivo"));
}

} // namespace corvan::db
