/*
 * Writes detail rows of expenditure and revenue movements, with their variations and reductions,
 * from plain descriptions of tables, keys and views. A write first requires the session's lock on
 * the header, then validates the shared values, locks the rows it depends on, writes, and reads
 * the resulting figures back from the views. Nothing is computed ahead of the write: a figure
 * found below zero afterwards ends in a refusal, which has to roll the transaction back. The code
 * after a refusal counts on refuse() not returning, since it goes on to use the value just tested.
 * Booking the movement comes last, once the figures have held.
 */
#include "database/expenditure/DetailWrites.h"
#include "database/booking/MovementBooking.h"

#include "database/budget/structure/ChapterCover.h"
#include "database/budget/structure/MovementReferences.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/ValueChecks.h"
#include "database/engine/WorkingYear.h"
#include "values/Formats.h"

namespace corvan::db::details {

namespace {

// Turns key columns into a condition with one placeholder each: IDIMP and NUMDETTIMP give "IDIMP =
// ? AND NUMDETTIMP = ?". The values bound to it must come in the same order, and the list may not
// be empty, or the statement would end at its WHERE.
QString Where(const QStringList& keys)
{
    QStringList parts;
    for (const QString& k : keys)
        parts << k + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

void RequireMovementLock(CallContext& c, const QString& table, const QString& keyColumn, const QVariant& id)
{
    Q_UNUSED(keyColumn);
    // A null key is told apart from a vanished movement: it gets its own message before any lock
    // is looked up.
    if (id.isNull())
        c.refuse(QStringLiteral("Movimento non specificato."));
    RequireHeldLock(c.sql(), table, {id}, c.sessionCode(), QStringLiteral("Il movimento %1 non esiste più."));
}

// COALESCE makes the first number 1 when no row matches; with 1, 2 and 5 present the next is 6, so
// gaps stay open but a deleted last number comes back. Two sessions could compute the same number,
// so the callers here hold the movement's lock before asking.
qint64 NextNumber(CallContext& c, const QString& table, const QString& numberColumn, const QStringList& where,
                  const QVariantList& values)
{
    // table and columns are fixed names of the callers, never input
    return c.sql().scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE %3").arg(numberColumn, table, Where(where)),
                          values).toLongLong();
}

// Asks and reads the answer in one go, for callers with no other question to send along. The null
// test has to come first, because AskCentre expects a code.
Centre RequireCentre(CallContext& c, const QVariant& codCdr)
{
    if (codCdr.isNull())
        c.refuse(QStringLiteral("Centro di responsabilità e responsabile obbligatori."));
    return CentreFrom(c, codCdr, AskCentre(c.sql(), codCdr));
}

SqlRunner::Pending AskCentre(SqlRunner& sql, const QVariant& codCdr)
{
    return sql.ask(QStringLiteral("SELECT NUMCDR, CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr});
}

// The column positions follow the SELECT in AskCentre: 0 is NUMCDR, 1 is CODRESP. A change to that
// list must be made here too.
Centre CentreFrom(CallContext& c, const QVariant& codCdr, const SqlRunner::Pending& asked)
{
    const auto row = asked.firstRow();
    if (!row)
        c.refuse(QStringLiteral("Il responsabile %1 non è assegnato a un centro di responsabilità.").arg(codCdr.toString()));
    return {codCdr, row->at(0), row->at(1)};
}

// The lock goes on the table row while the amount comes from the view, so two statements are
// needed. Locking first matters: a figure read before the lock could already be outdated by the
// session that held the row.
Amount LockAndRead(CallContext& c, const QString& table, const QString& view, const QString& column, const QStringList& keys,
                   const QVariantList& values, const QString& missing)
{
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, Where(keys)) + c.sql().forUpdate(), values))
        c.refuse(missing);
    return Read(c, view, column, keys, values);
}

// The amount is handled as whole cents. A null figure turns into 0 just as a missing row does, and
// 0 passes the test in Verify.
Amount Read(CallContext& c, const QString& view, const QString& column, const QStringList& keys, const QVariantList& values)
{
    return Amount::fromCents(c.sql().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, view, Where(keys)), values).toLongLong());
}

// A missing amount and one of zero or less get the same refusal; one cent is the least accepted.
Amount RequirePositive(CallContext& c, const QString& name)
{
    const std::optional<Amount> a = c.amount(name);
    if (!a || a->cents() <= 0)
        c.refuse(QStringLiteral("L'importo deve essere maggiore di zero."));
    return *a;
}

QString Available(Amount a) { return QStringLiteral("disponibili %1").arg(FormatCurrency(a)); }

// Hands back the text instead of refusing, so the caller decides how to report it. The existence
// test must stay first, as the later ones read the row: position 0 is IDLIQ, position 1 is DTAANN.
QString OrderDrawRefusal(const std::optional<QVariantList>& order, const QVariant& idLiq)
{
    if (!order)
        return QStringLiteral("Il mandato non esiste.");
    if (!order->at(1).isNull())
        return QStringLiteral("Il mandato è annullato.");
    // The liquidations are compared only when both sides name one; an order or a detail without a
    // liquidation passes. Comparing as integers keeps a key held as text equal to the same key
    // held as a number.
    if (!idLiq.isNull() && !order->at(0).isNull() && idLiq.toLongLong() != order->at(0).toLongLong())
        return QStringLiteral("Il dettaglio non è della liquidazione del mandato.");
    return QString();
}

// Taking exactly the most is allowed: with 10000 cents available, 10000 passes and 10001 is
// refused.
QString OrderDetailExcess(Amount amount, Amount most)
{
    if (amount.cents() > most.cents())
        return QStringLiteral("L'importo supera la disponibilità del dettaglio della liquidazione: %1.").arg(Available(most));
    return QString();
}

} // namespace corvan::db::details

namespace corvan::db::details {

// Must run after the row is written, since the views then already include it. Zero is accepted,
// meaning the amount was used up exactly. The order of the checks decides which message the user
// sees when several fail, and the message receives the negative figure to work back from.
void Verify(CallContext& c, const std::vector<Check>& checks)
{
    for (const Check& k : checks) {
        const Amount after = Read(c, k.view, k.column, k.keys, k.values);
        if (after.cents() < 0)
            c.refuse(k.message(after));
    }
}

} // namespace corvan::db::details

namespace corvan::db::details {

// Gathers the columns common to the detail and variation rows, refusing bad input before anything
// is written. The row's own keys, number and amounts are left for the caller to add to the
// returned hash.
QVariantHash CommonValues(CallContext& c, const QString& header, const QString& key, const QVariant& id)
{
    const Centre centre = RequireCentre(c, c.value(QStringLiteral("CODCDR")));
    const std::optional<QDate> date = c.date(QStringLiteral("DTAMOV"));
    if (!date)
        c.refuse(QStringLiteral("La data del dettaglio è obbligatoria."));
    // The movement's year is read from its header row, so the header and key names passed in must
    // belong to the same table as the id.
    RequireMovementDate(c, c.sql().scalar(QStringLiteral("SELECT ESER FROM %1 WHERE %2 = ?").arg(header, key), {id}).toInt(), *date);
    RequireNamedRow(c, QStringLiteral("IDATTO"), c.value(QStringLiteral("IDATTO")));
    // NUMCDR and CODRESP are taken from the centre just looked up, not from parameters, so the
    // three centre columns of a row agree with each other.
    return {{QStringLiteral("DTAMOV"), c.value(QStringLiteral("DTAMOV"))},
            {QStringLiteral("IDATTO"), c.value(QStringLiteral("IDATTO"))},
            {QStringLiteral("OGGETTO"), c.value(QStringLiteral("OGGETTO"))},
            {QStringLiteral("CODCDR"), centre.codCdr},
            {QStringLiteral("NUMCDR"), centre.numCdr},
            {QStringLiteral("CODRESP"), centre.codResp},
            {QStringLiteral("CODSES"), c.sessionCode()}};
}

// The names declared by these helpers are the ones CommonValues and the writers read back;
// renaming one here means renaming it there as well.
Param DateParam() { return In(QStringLiteral("DTAMOV"), ParamType::Date); }
Param ActParam() { return In(QStringLiteral("IDATTO"), ParamType::Integer); }
Param ObjectParam() { return In(QStringLiteral("OGGETTO")); }
Param CentreParam() { return In(QStringLiteral("CODCDR"), ParamType::Integer); }
Param AmountParam(const QString& name) { return In(name, ParamType::Amount); }
Param IdParam(const QString& name) { return In(name, ParamType::Integer); }

} // namespace corvan::db::details


namespace corvan::db::details {

namespace {

// The name must be one that FindTable knows, because its result is dereferenced directly.
const Table& TableOf(const QString& name) { return *FindTable(name); }

// `subject` is the phrase with its article, such as "il creditore", so that it fits into the
// message. Unlike the cost centre, the subject is mandatory.
void RequireSubject(CallContext& c, const QString& subject)
{
    const QVariant id = c.value(QStringLiteral("IDCREDDEB"));
    if (id.isNull())
        c.refuse(QStringLiteral("Indicare %1.").arg(subject));
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id}))
        c.refuse(QStringLiteral("Il soggetto %1 non esiste.").arg(id.toString()));
}

// The cost centre is optional: null passes, but a code that is given must exist.
void RequireCostCentre(CallContext& c)
{
    const QVariant cdc = c.value(QStringLiteral("CODCDC"));
    if (!cdc.isNull() && !c.sql().exists(QStringLiteral("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {cdc}))
        c.refuse(QStringLiteral("Il centro di costo %1 non esiste.").arg(cdc.toString()));
}

// Anything other than exactly "S" is stored as "N", so the column does not receive a blank or an
// unexpected letter.
QVariant Flag(CallContext& c, const QString& name) { return c.text(name) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

// Registers the insertion, the update and the question asked before an update, the two writes
// sharing one body. The lambdas hold their own copy of the description, because they are called
// long after this function and its argument are gone.
void RegisterFreeDetail(const FreeDetail& d)
{
    // The parameters both writes share. The insertion puts the header key in front of them, the
    // update the header key and NUMDETT.
    const std::vector<Param> values{DateParam(), ActParam(), ObjectParam(), CentreParam(), IdParam(QStringLiteral("IDCREDDEB")),
                                    In(QStringLiteral("CODCDC")), AmountParam(), In(QStringLiteral("FLAUT"), ParamType::Flag),
                                    In(QStringLiteral("FLAUTSC"), ParamType::Flag)};
    const auto write = [d](CallContext& c, bool insert) {
        const QVariant id = c.value(d.key);
        RequireMovementLock(c, d.header, d.key, id);
        QVariantHash v = CommonValues(c, d.header, d.key, id);
        RequireSubject(c, d.subject);
        RequireCostCentre(c);
        const Amount amount = RequirePositive(c, QStringLiteral("IMPORTO"));
        QVariant number = insert ? QVariant() : c.value(QStringLiteral("NUMDETT"));
        // An insertion takes its number under the header's lock. An update must find its row still
        // there and locks it, so that the old amount read below stays the one being replaced.
        if (insert) {
            number = NextNumber(c, d.table, d.number, {d.key}, {id});
        } else if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(d.table, d.key, d.number) +
                                       c.sql().forUpdate(), {id, number})) {
            c.refuse(QStringLiteral("Il dettaglio %1 non esiste più.").arg(number.toString()));
        }
        v.insert(d.key, id);
        v.insert(d.number, number);
        v.insert(QStringLiteral("IDCREDDEB"), c.value(QStringLiteral("IDCREDDEB")));
        v.insert(QStringLiteral("CODCDC"), c.value(QStringLiteral("CODCDC")));
        v.insert(QStringLiteral("FLAUT"), Flag(c, QStringLiteral("FLAUT")));
        // FLAUTSC counts only together with FLAUT: with FLAUT "N" and FLAUTSC "S" the row is
        // stored with "N" in both.
        v.insert(QStringLiteral("FLAUTSC"), Flag(c, QStringLiteral("FLAUT")) == QStringLiteral("S") ? Flag(c, QStringLiteral("FLAUTSC"))
                                                                                                 : QVariant(QStringLiteral("N")));
        v.insert(QStringLiteral("IMPINI"), qint64(amount.cents()));
        // The old amount has to be read before the row is overwritten. With 0 for an insertion, a
        // new detail always counts as an increase in the header test further down.
        const qint64 was = insert ? 0
                                  : c.sql().scalar(QStringLiteral("SELECT COALESCE(IMPINI, 0) FROM %1 WHERE %2 = ? AND %3 = ?")
                                                       .arg(d.table, d.key, d.number), {id, number}).toLongLong();
        if (insert)
            InsertRow(c.sql(), TableOf(d.table), v);
        else
            UpdateRow(c.sql(), TableOf(d.table), {d.key, d.number}, v);
        // a smaller amount may not leave less than its children already took
        Verify(c, {{d.view, d.available, {d.key, d.number}, {id, number}, [d, amount](Amount after) {
                        // The view's figure is the new amount less what was taken, so subtracting
                        // it gives back the part taken: amount 10000 cents, figure -2500, and the
                        // message shows 12500 cents as the minimum.
                        return QStringLiteral("L'importo non può essere inferiore a quanto già %1 (%2).")
                            .arg(d.taken, FormatCurrency(Amount::fromCents(amount.cents() - after.cents())));
                    }}});
        if (!d.headerName.isEmpty()) {
            // the header with every variation of it, its header's own among them, against its details
            // with theirs
            const bool revenue = d.header == QLatin1String("CFACCERTAMENTI");
            // the petty-cash voucher lines still to settle on it hold their part too
            const figures::Side side = revenue ? figures::Side::Revenue : figures::Side::Expenditure;
            // One query brings three figures: the header's own amount, what the header commits,
            // and what its details hold together with the vouchers still to settle. The detail
            // just written is already in the third.
            const auto row = c.sql().firstRow(QStringLiteral("SELECT COALESCE(h.IMPINI, 0), %4, (SELECT COALESCE(SUM(%5), 0) FROM %1 z "
                                                             "WHERE z.%2 = h.%2) + %6 FROM %3 h WHERE h.%2 = ?")
                                                  .arg(d.table, d.key, d.header, figures::Committed(side, QStringLiteral("h")),
                                                       revenue ? movementsql::AssessmentDetailAmount(QStringLiteral("z"))
                                                               : movementsql::CommitmentDetailAmount(QStringLiteral("z")),
                                                       figures::VouchersToSettle(side, QStringLiteral("h"))),
                                              {id});
            // As `held` includes this detail, the room it had is head - held + amount. With head
            // 100000, held 110000 and an amount of 30000 cents, the refusal names 20000 as
            // available.
            const qint64 head = row->at(1).toLongLong(), held = row->at(2).toLongLong();
            // a detail lowered is never refused, even below a header lowered meanwhile
            if (row->at(0).toLongLong() > 0 && held > head && amount.cents() > was)
                c.refuse(QStringLiteral("L'importo supera la disponibilità %1: %2.")
                             .arg(d.headerName, Available(Amount::fromCents(head - held + amount.cents()))));
        }
        // Booked after the write and its checks, because it is given just the table and the row's
        // key, not the values.
        economic::BookMovement(c, d.table, {id, number});
        if (insert)
            c.setOutput(QStringLiteral("NUMNUOVO"), number.toString());
        return 1;
    };

    std::vector<Param> ins{IdParam(d.key)};
    ins.insert(ins.end(), values.begin(), values.end());
    ins.push_back(SessionParam());
    ins.push_back(Out(QStringLiteral("NUMNUOVO")));
    RegisterFunction(d.package, d.ins, ins, [write](CallContext& c) { return write(c, true); });

    // The order is the header key, NUMDETT, the shared values and the session; there is no output,
    // as the number is already known to the caller.
    std::vector<Param> upd{IdParam(d.key), IdParam(QStringLiteral("NUMDETT"))};
    upd.insert(upd.end(), values.begin(), values.end());
    upd.push_back(SessionParam());
    RegisterFunction(d.package, d.upd, upd, [write](CallContext& c) { return write(c, false); })
        .underHeldLock(QStringLiteral("il blocco del movimento, preso dal suo modulo in modifica"));

    // The Alert always answers: "S" when rows already draw on the detail, "N" when none does. It
    // refuses only what the update could not undo: a detail gone, or another subject for a detail
    // whose children already carry the old one.
    RegisterFunction(d.package, d.alert,
                     {IdParam(d.key), IdParam(QStringLiteral("NUMDETT")), IdParam(QStringLiteral("IDCREDDEB")), ActParam(),
                      In(QStringLiteral("CODCDC")), SessionParam(), Out(QStringLiteral("ALERT"))},
                     [d](CallContext& c) {
                         const QVariantList key{c.value(d.key), c.value(QStringLiteral("NUMDETT"))};
                         // A plain read with no row lock: the answer serves the user's decision,
                         // and the update repeats its own tests under the lock.
                         const auto row = c.sql().firstRow(
                             QStringLiteral("SELECT IDCREDDEB FROM %1 WHERE %2 = ? AND %3 = ?").arg(d.table, d.key, d.number), key);
                         if (!row)
                             return c.fail(QStringLiteral("Il dettaglio %1 non esiste più.").arg(key.at(1).toString()));
                         // The child table is searched with the detail's own key column names, so
                         // it must carry both under the same names.
                         const bool drawnOn = c.sql().exists(
                             QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(d.childTable, d.key, d.number), key);
                         const QVariant subject = c.value(QStringLiteral("IDCREDDEB"));
                         // A null subject is not taken for a change, and neither is a new subject
                         // on a detail nothing draws on yet. Otherwise a different subject stops
                         // here.
                         if (drawnOn && !subject.isNull() && subject.toLongLong() != row->at(0).toLongLong())
                             return c.fail(QStringLiteral("Il dettaglio è già stato %1: %2 non può essere cambiato.").arg(d.taken, d.subject));
                         c.setOutput(QStringLiteral("ALERT"), drawnOn ? QStringLiteral("S") : QStringLiteral("N"));
                         return 1;
                     });
}

namespace {

// Writes a detail that takes its amount from a parent detail. Both ends are checked after the
// write: the parent must still have enough left, and on an update the row must still cover what
// was drawn from it.
int WriteDrawn(CallContext& c, const DrawnDetail& d, bool insert)
{
    const QVariant id = c.value(d.key);
    RequireMovementLock(c, d.header, d.key, id);
    QVariantHash v = CommonValues(c, d.header, d.key, id);
    // Zero is let through only on an update, for a kind that allows it, when the movement has no
    // second detail; the count includes the row being changed. A missing amount becomes -1 cent
    // here, so it is not mistaken for a typed zero and goes on to be refused by RequirePositive.
    const bool mayBeZero = !insert && d.onlyMayBeZero
        && c.sql().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(d.table, d.key), {id}).toLongLong() < 2
        && c.amount(QStringLiteral("IMPORTO")).value_or(Amount::fromCents(-1)).cents() == 0;
    const Amount amount = mayBeZero ? Amount() : RequirePositive(c, QStringLiteral("IMPORTO"));
    const QVariantList parent = c.values(d.parentKeys);
    for (const QVariant& p : parent)
        if (p.isNull())
            c.refuse(QStringLiteral("Scegliere il dettaglio da cui attingere."));
    QVariant number = insert ? QVariant() : c.value(QStringLiteral("NUMDETT"));
    // Stays 0 for an insertion; for an update it must hold the amount from before UpdateRow, as
    // the header test refuses increases only.
    qint64 was = 0;
    if (!insert) {
        was = c.sql().scalar(QStringLiteral("SELECT COALESCE(IMPINI, 0) FROM %1 WHERE %2 = ? AND %3 = ?").arg(d.table, d.key, d.number),
                             {id, number}).toLongLong();
        // The parent keys are part of the condition, so an update must name the parent the row
        // already draws on. Choosing another parent finds no row and is refused; the old parent's
        // figure would otherwise go unchecked.
        QStringList cond{d.key + QStringLiteral(" = ?"), d.number + QStringLiteral(" = ?")};
        for (const QString& k : d.parentKeys)
            cond << k + QStringLiteral(" = ?");
        if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(d.table, cond.join(QStringLiteral(" AND "))),
                            QVariantList{id, number} + parent))
            c.refuse(QStringLiteral("Il dettaglio %1 non esiste più.").arg(number.toString()));
    }
    // the parent row first, so that a second session drawing on it waits for this one's commit
    LockAndRead(c, d.parentTable, d.parentView, d.parentAvailable, d.parentKeys, parent,
                QStringLiteral("Il dettaglio %1 non esiste più.").arg(d.parentName));
    if (insert) {
        number = NextNumber(c, d.table, d.number, {d.key}, {id});
        // The columns are read from the parent row after it was locked, and only for a new detail.
        // The hash is filled by position, so the names in `copied` serve as both the selected and
        // the written columns.
        if (!d.copied.isEmpty()) {
            QStringList cond;
            for (const QString& k : d.parentKeys)
                cond << k + QStringLiteral(" = ?");
            const auto row = c.sql().firstRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                  .arg(d.copied.join(QStringLiteral(", ")), d.parentTable, cond.join(QStringLiteral(" AND "))),
                                              parent);
            for (int i = 0; row && i < d.copied.size(); ++i)
                v.insert(d.copied.at(i), row->at(i));
        }
    }
    // These inserts follow the copied columns on purpose: where a name occurs twice, the key,
    // number or amount set here replaces the copied value.
    v.insert(d.key, id);
    v.insert(d.number, number);
    for (int i = 0; i < d.parentKeys.size(); ++i)
        v.insert(d.parentKeys.at(i), parent.at(i));
    v.insert(QStringLiteral("IMPINI"), qint64(amount.cents()));
    if (insert)
        InsertRow(c.sql(), TableOf(d.table), v);
    else
        UpdateRow(c.sql(), TableOf(d.table), {d.key, d.number}, v);
    // The parent's figure already has this detail taken off, so adding the amount back gives what
    // it could have taken: figure -500 and amount 3000 cents report 2500 available. On an update
    // that sum includes the row's old share too.
    std::vector<Check> checks{{d.parentView, d.parentAvailable, d.parentKeys, parent, [d, amount](Amount after) {
                                   return QStringLiteral("L'importo supera la disponibilità %1: %2.")
                                       .arg(d.parentName, Available(Amount::fromCents(after.cents() + amount.cents())));
                               }}};
    // A new row has nothing drawn from it yet, so the floor is checked on updates alone. Amount
    // 5000 with a figure of -1000 means 6000 cents are already drawn.
    if (!insert)
        checks.push_back({d.view, d.floor, {d.key, d.number}, {id, number}, [d, amount](Amount after) {
                              return QStringLiteral("L'importo non può essere inferiore a quanto %1 (%2).")
                                  .arg(d.floorName, FormatCurrency(Amount::fromCents(amount.cents() - after.cents())));
                          }});
    Verify(c, checks);
    // Unlike the free details, the limit here is the header's IMPINI by itself, set against the
    // total that DetailsTotal builds for its details.
    if (!d.headerName.isEmpty()) {
        // what the details share out is the header's own amount, their reductions being its reductions
        const auto row = c.sql().firstRow(QStringLiteral("SELECT COALESCE(h.IMPINI, 0), %1 FROM %2 h WHERE h.%3 = ?")
                                              .arg(figures::DetailsTotal(d.table, d.key, QStringLiteral("h")), d.header, d.key),
                                          {id});
        const qint64 head = row->at(0).toLongLong(), held = row->at(1).toLongLong();
        // a detail lowered is never refused, even below a header lowered meanwhile
        if (head > 0 && held > head && amount.cents() > was)
            c.refuse(QStringLiteral("L'importo supera la disponibilità %1: %2.")
                         .arg(d.headerName, Available(Amount::fromCents(head - held + amount.cents()))));
    }
    economic::BookMovement(c, d.table, {id, number});
    if (insert)
        c.setOutput(QStringLiteral("NUMNUOVO"), number.toString());
    return 1;
}

// Adds or changes a variation of a detail. The kind-specific work is left to the two callbacks:
// `fill` supplies columns and the signed change before the write, `checks` names the figures to
// test after it.
int WriteVariation(CallContext& c, const Variation& v, bool insert)
{
    const QVariant id = c.value(v.key);
    RequireMovementLock(c, v.header, v.key, id);
    const QVariantList detail = c.values(v.detailKeys);
    QStringList cond;
    for (const QString& k : v.detailKeys)
        cond << k + QStringLiteral(" = ?");
    // Locking the detail row makes writers of its variations wait for one another, which protects
    // both the numbering and the figures verified below.
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(v.detailTable, cond.join(QStringLiteral(" AND "))) +
                            c.sql().forUpdate(), detail))
        c.refuse(QStringLiteral("Il dettaglio del movimento non esiste più."));
    if (EveryVersionBlank(c.text(QStringLiteral("OGGETTO"))))
        c.refuse(QStringLiteral("L'oggetto della variazione è obbligatorio."));
    // The common values come first, so that `fill` works on a hash already filled and may add to
    // it or replace an entry.
    QVariantHash values = CommonValues(c, v.header, v.key, id);
    const Amount change = v.fill(c, values);
    QVariant number = insert ? QVariant() : c.value(v.number);
    // Numbers run within the detail, not within the movement: two details of one movement can each
    // have a variation 1.
    if (insert) {
        number = NextNumber(c, v.table, v.number, v.detailKeys, detail);
    } else if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 = ?").arg(v.table, cond.join(QStringLiteral(" AND ")), v.number),
                               detail + QVariantList{number})) {
        c.refuse(QStringLiteral("La variazione %1 non esiste più.").arg(number.toString()));
    }
    for (int i = 0; i < v.detailKeys.size(); ++i)
        values.insert(v.detailKeys.at(i), detail.at(i));
    values.insert(v.number, number);
    // The year falls back to that of the movement date when `fill` left ESER out or null. The date
    // can be dereferenced without a test because CommonValues has refused a missing one.
    if (values.value(QStringLiteral("ESER")).isNull())
        values.insert(QStringLiteral("ESER"), c.date(QStringLiteral("DTAMOV"))->year());
    // Must be taken before the row is written and verified after it, as what counts is how much
    // this write adds to the commitment.
    const std::optional<figures::ChapterCover> cover =
        v.chapterCover ? std::optional(figures::ChapterCover::OfCommitment(c, id)) : std::nullopt;
    if (insert)
        InsertRow(c.sql(), TableOf(v.table), values);
    else
        UpdateRow(c.sql(), TableOf(v.table), v.detailKeys + QStringList{v.number}, values);
    // The checks are built only now, so any query the callback makes sees the variation already
    // written.
    Verify(c, v.checks(c, detail, change));
    if (cover)
        cover->verify();
    // It is the detail that gets booked, not the variation: the table and key passed are those of
    // the row being varied.
    economic::BookMovement(c, v.detailTable, detail);
    if (insert)
        c.setOutput(QStringLiteral("NUMNUOVO"), number.toString());
    return 1;
}

} // namespace

int InsertDrawn(CallContext& c, const DrawnDetail& d) { return WriteDrawn(c, d, true); }
int UpdateDrawn(CallContext& c, const DrawnDetail& d) { return WriteDrawn(c, d, false); }
int InsertVariation(CallContext& c, const Variation& v) { return WriteVariation(c, v, true); }
int UpdateVariation(CallContext& c, const Variation& v) { return WriteVariation(c, v, false); }

// A missing type and an unknown one are refused alike. A type whose FLAPP is null or empty fits
// both sides; otherwise it must equal `app`.
QString RequireVariationType(CallContext& c, const QString& app)
{
    const QVariant type = c.value(QStringLiteral("IDTIPOVAR"));
    const auto row = type.isNull() ? std::nullopt
                                   : c.sql().firstRow(QStringLiteral("SELECT FLAPP, FLTIPOVAR FROM CFTIPIVAR WHERE IDTIPOVAR = ?"), {type});
    if (!row || (!row->at(0).isNull() && !row->at(0).toString().isEmpty() && row->at(0).toString() != app))
        c.refuse(QStringLiteral("Tipo di variazione non valido."));
    return row->at(1).toString();
}

Amount AmountOrZero(CallContext& c, const QString& name) { return c.amount(name).value_or(Amount::fromCents(0)); }

} // namespace corvan::db::details

namespace corvan::db::details {

// Expresses a reduction as a Variation, so it goes through WriteVariation like the others. Both
// callbacks copy the description because the result outlives the argument. The chapter cover stays
// off, its default.
Variation ReductionOf(const Reduction& r)
{
    const QStringList detailKeys{r.key, r.detailNumber};
    return Variation{
        r.header, r.key, r.detailTable, detailKeys, r.table, r.number,
        [r](CallContext& c, QVariantHash& v) {
            // Even for a kind that carries a type, the type may be left empty; only one that is
            // given gets validated.
            if (r.typed && !c.isNull(QStringLiteral("IDTIPOVAR")))
                RequireVariationType(c, QStringLiteral("S"));
            const Amount comp = AmountOrZero(c, QStringLiteral("IMPDIMCOMP")), res = AmountOrZero(c, QStringLiteral("IMPDIMRES"));
            // The test is on the sum, so 500 and -500 cents are refused just as two empty amounts
            // are.
            if (comp.cents() + res.cents() == 0)
                c.refuse(QStringLiteral("L'importo della riduzione è obbligatorio."));
            // May be null here; WriteVariation then puts in the year of the movement date.
            v.insert(QStringLiteral("ESER"), c.value(QStringLiteral("ESER")));
            if (r.typed)
                v.insert(QStringLiteral("IDTIPOVAR"), c.value(QStringLiteral("IDTIPOVAR")));
            v.insert(QStringLiteral("IMPDIMCOMP"), qint64(comp.cents()));
            v.insert(QStringLiteral("IMPDIMRES"), qint64(res.cents()));
            // The sign is turned because a reduction lowers the detail: 3000 and 2000 cents give a
            // change of -5000, while a negative reduction gives a positive change.
            return Amount::fromCents(-(comp.cents() + res.cents()));
        },
        [r, detailKeys](CallContext& c, const QVariantList& detail, Amount change) {
            // The reduction's parameters do not name the parent, so its key is read from the
            // detail row. The columns are selected in the order of parentKeys, which lets the row
            // serve directly as the values of the second check.
            const auto parent = c.sql().firstRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                                     .arg(r.parentKeys.join(QStringLiteral(", ")), r.detailTable, r.key, r.detailNumber),
                                                 detail);
            // Taking the change away again gives the detail's amount without this reduction: a
            // figure of -1000 with a change of -5000 means at most 4000 cents could be reduced.
            std::vector<Check> checks{{r.detailView, QStringLiteral("IMPATTUALE"), detailKeys, detail, [r, change](Amount after) {
                return QStringLiteral("La riduzione supera l'importo del dettaglio %1: riducibile al massimo di %2.")
                    .arg(r.detailName, FormatCurrency(Amount::fromCents(after.cents() - change.cents())));
            }}};
            // Matters when a negative reduction raises the detail and so draws more from its
            // parent. With a change of 2000 and the parent at -500, the message names 1500 cents
            // as available.
            if (parent)
                checks.push_back({r.parentView, r.parentAvailable, r.parentKeys, *parent, [r, change](Amount after) {
                    return QStringLiteral("L'importo supera la disponibilità %1: %2.")
                        .arg(r.parentName, Available(Amount::fromCents(after.cents() + change.cents())));
                }});
            return checks;
        }};
}

// Keeps the order used by the detail functions above: the session follows the parameters, and
// NUMNUOVO, filled only by insertions, comes last.
std::vector<Param> WithSession(std::vector<Param> params, bool output)
{
    params.push_back(SessionParam());
    if (output)
        params.push_back(Out(QStringLiteral("NUMNUOVO")));
    return params;
}

} // namespace corvan::db::details
