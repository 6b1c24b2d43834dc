/*
 * Ties a payment or collection order to the cancelled order it replaces, or clears that tie. The
 * two sides differ only in the names and texts of kKinds; registration picks one entry and binds
 * it to WriteSubstitute, so both go through the same checks. The session must already hold the
 * order's lock. Each refusal for a wrong pair returns before the row is updated, and the lock
 * record is brought up to date last.
 */
#include "database/expenditure/OrderSubstitute.h"

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/DetailWrites.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One side's order table and the words of its refusals, in the gender of the order's name.
struct SubstituteKind {
    // key and substitute each name both a column of the table and a parameter of the registered
    // call, so the two spellings must agree.
    const char *package, *function, *table, *key, *number, *substitute;
    const char* heldLock;
    // cancelled takes the number, then the year; missing takes the id that was sent, since no row
    // was found to give a number.
    const char *cancelled, *itself, *missing;
    // the order to replace, then what refuses it
    const char *label, *notCancelled, *replaced;
};

// Filled by position, so the texts must keep the order of the fields. Payment must stay first and
// collection second, because registration selects them by index.
const SubstituteKind kKinds[] = {
    {"pkGestSpeseMand", "fnCFMandatiSostUpd", "CFMANDATI", "IDMAND", "NUMMAND", "IDMANDSOST",
     "il blocco del mandato, preso dal dialogo del mandato sostitutivo", "Il mandato n. %1/%2 è annullato: non può sostituirne un altro.",
     "Un mandato non può sostituire sé stesso.", "Il mandato %1 da sostituire non esiste.", "Il mandato n. %1/%2",
     "%1 non è annullato: non può essere sostituito.", "%1 è già sostituito dal mandato n. %2/%3."},
    {"pkGestEntrateRev", "fnCFReversaliSostUpd", "CFREVERSALI", "IDREV", "NUMREV", "IDREVSOST",
     "il blocco della reversale, preso dal dialogo della reversale sostitutiva", "La reversale n. %1/%2 è annullata: non può sostituirne un'altra.",
     "Una reversale non può sostituire sé stessa.", "La reversale %1 da sostituire non esiste.", "La reversale n. %1/%2",
     "%1 non è annullata: non può essere sostituita.", "%1 è già sostituita dalla reversale n. %2/%3."},
};

int WriteSubstitute(CallContext& c, const SubstituteKind& k)
{
    SqlRunner& sql = c.sql();
    const QString table = S(k.table), key = S(k.key), substitute = S(k.substitute);
    // the kind's names are fixed names of the program, never input
    const QString read = S("SELECT ESER, %1, DTAANN FROM %2 WHERE %3 = ?").arg(S(k.number), table, key);
    const QVariant id = c.value(key);
    details::RequireMovementLock(c, table, key, id);
    const auto order = sql.firstRow(read, {id});
    if (!order->at(2).isNull())
        return c.fail(S(k.cancelled).arg(order->at(1).toString(), order->at(0).toString()));
    // A null value skips every check on the replaced order and is written as it is.
    const QVariant replaced = c.value(substitute);
    if (!replaced.isNull()) {
        if (replaced.toLongLong() == id.toLongLong())
            return c.fail(S(k.itself));
        // held until the end of the write: two orders tied to the same one at once queue up here,
        // and the second finds the first's tie
        const auto old = sql.firstRow(read + sql.forUpdate(), {replaced});
        if (!old)
            return c.fail(S(k.missing).arg(replaced.toString()));
        const QString label = S(k.label).arg(old->at(1).toString(), old->at(0).toString());
        if (old->at(0).toLongLong() != order->at(0).toLongLong())
            return c.fail(S("%1 non è dell'esercizio %2.").arg(label, order->at(0).toString()));
        if (old->at(2).isNull())
            return c.fail(S(k.notCancelled).arg(label));
        // The order itself is left out, so saving the same tie again passes: if order 12 already
        // replaces 7, sending 7 again for 12 finds no other row.
        const auto other = sql.firstRow(S("SELECT ESER, %1 FROM %2 WHERE %3 = ? AND %4 <> ?").arg(S(k.number), table, substitute, key),
                                        {replaced, id});
        if (other)
            return c.fail(S(k.replaced).arg(label, other->at(1).toString(), other->at(0).toString()));
    }
    UpdateRow(sql, *FindTable(table), {key}, {{key, id}, {substitute, replaced}});
    // Read back only after UpdateRow, because the lock record needs the stamp the row has now, not
    // the one from before the write.
    const QVariant stamp = sql.scalar(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, key), {id});
    sql.exec(S("UPDATE CFLOCKS SET TMSLETTO = ? WHERE TABELLA = ? AND CHIAVE = ? AND CODSESSIONE = ?"),
             {stamp, table, LockKey({id}), c.sessionCode()});
    return 1;
}

} // namespace

void RegisterOrderSubstituteFunction(OrderSide side)
{
    const SubstituteKind& k = kKinds[side == OrderSide::Payment ? 0 : 1];
    // Capturing by reference holds because k refers to an element of the static kKinds, which
    // outlives the registration.
    RegisterFunction(S(k.package), S(k.function), {In(S(k.key), ParamType::Integer), In(S(k.substitute), ParamType::Integer), SessionParam()},
                     [&k](CallContext& c) { return WriteSubstitute(c, k); })
        .underHeldLock(S(k.heldLock));
}

} // namespace corvan::db
