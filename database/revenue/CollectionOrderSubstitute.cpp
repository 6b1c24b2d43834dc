// The tie of a collection order to the annulled order of the same year that it replaces, written by
// the substitute-order dialog under the order's lock. An annulled order is replaced by one order at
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
    const QVariant id = c.value(S("IDREV"));
    details::RequireMovementLock(c, S("CFREVERSALI"), S("IDREV"), id);
    const auto order = sql.firstRow(S("SELECT ESER, NUMREV, DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {id});
    if (!order->at(2).isNull())
        return c.fail(S("La reversale n. %1/%2 è annullata: non può sostituirne un'altra.").arg(order->at(1).toString(), order->at(0).toString()));
    const QVariant replaced = c.value(S("IDREVSOST"));
    if (!replaced.isNull()) {
        if (replaced.toLongLong() == id.toLongLong())
            return c.fail(S("Una reversale non può sostituire sé stessa."));
        const auto old = sql.firstRow(S("SELECT ESER, NUMREV, DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {replaced});
        if (!old)
            return c.fail(S("La reversale %1 da sostituire non esiste.").arg(replaced.toString()));
        const QString label = S("La reversale n. %1/%2").arg(old->at(1).toString(), old->at(0).toString());
        if (old->at(0).toLongLong() != order->at(0).toLongLong())
            return c.fail(S("%1 non è dell'esercizio %2.").arg(label, order->at(0).toString()));
        if (old->at(2).isNull())
            return c.fail(S("%1 non è annullata: non può essere sostituita.").arg(label));
        const auto other = sql.firstRow(S("SELECT ESER, NUMREV FROM CFREVERSALI WHERE IDREVSOST = ? AND IDREV <> ?"), {replaced, id});
        if (other)
            return c.fail(S("%1 è già sostituita dalla reversale n. %2/%3.").arg(label, other->at(1).toString(), other->at(0).toString()));
    }
    UpdateRow(sql, *FindTable(S("CFREVERSALI")), {S("IDREV")}, {{S("IDREV"), id}, {S("IDREVSOST"), replaced}});
    const QVariant stamp = sql.scalar(S("SELECT TMSLOCK FROM CFREVERSALI WHERE IDREV = ?"), {id});
    sql.exec(S("UPDATE CFLOCKS SET TMSLETTO = ? WHERE TABELLA = ? AND CHIAVE = ? AND CODSESSIONE = ?"),
             {stamp, S("CFREVERSALI"), LockKey({id}), c.sessionCode()});
    return 1;
}

} // namespace

void RegisterCollectionOrderSubstituteFunction()
{
    // IDREVSOST empty: the tie is removed
    RegisterFunction(S("pkGestEntrateRev"), S("fnCFReversaliSostUpd"),
                     {In(S("IDREV"), ParamType::Integer), In(S("IDREVSOST"), ParamType::Integer), SessionParam()}, WriteSubstitute)
        .underHeldLock(S("il blocco della reversale, preso dal dialogo della reversale sostitutiva"));
}

} // namespace corvan::db
