// The recording of what the treasurer paid on payment orders and collected on collection orders: one
// payment or collection of an order detail at a time, locked on its stamp while a form changes it,
// and in bulk for a range of a year's orders that were printed, are in a treasury list and are not
// annulled, at the date given or at the date of the order's list.
//
// fn<Entity>Ins ends with a flag: "S" refuses what would take the detail beyond its amount, "N"
// records what the treasurer reports as it is. A change is always held to the detail's amount.

#include "values/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Serialise.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/treasury/CashSides.h"

#include <QDate>
#include <QSqlQuery>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The movements table must already be declared in the schema, because the pointer found is
// dereferenced as it comes.
const Table& MovementTable(const CashSide& side) { return *FindTable(S(side.movements)); }

// A missing date passes, since the bulk recording then falls back on the date of each order's
// list. Today's date passes too; only a later one is refused.
void RefuseFutureDate(CallContext& c, const CashSide& side, const QString& column)
{
    const std::optional<QDate> date = c.date(column);
    if (date && *date > QDate::currentDate())
        c.refuse(S(side.futureDate));
}

// What a single movement must hold to, by the call's own values.
void CheckMovement(CallContext& c, const CashSide& side, const QVariant& except, bool bounded)
{
    const QVariant id = c.value(S(side.orderKey)), num = c.value(S(side.detailNum));
    const std::optional<Amount> amount = c.amount(S(side.amount));
    // Serialising has to come before the detail is read. With 100 due and 60 recorded, two
    // sessions adding 40 each could otherwise both see 40 left, and together they would reach 140.
    SerialiseMovements(c.sql(), side);
    // `except` is the movement being changed, whose old amount must not count against its new one.
    // A missing amount is handed on as empty and refused there, not here.
    const QString refusal = MovementRefusal(side, ReadCashDetail(c.sql(), side, id, num, except), id, num, c.date(S(side.date)),
                                            amount ? std::optional<qint64>(amount->cents()) : std::nullopt, bounded);
    if (!refusal.isEmpty())
        c.refuse(refusal);
}

// The row for a change, taken from the call's own values under the same columns as MovementRow.
// The session code is written again, so the row carries the session that changed it last.
QVariantHash MovementValues(CallContext& c, const CashSide& side, const QVariant& key)
{
    return {{S(side.movementKey), key},
            {S(side.orderKey), c.value(S(side.orderKey))},
            {S(side.detailNum), c.value(S(side.detailNum))},
            {S(side.date), c.value(S(side.date))},
            {S(side.amount), c.value(S(side.amount))},
            {S("OGGETTO"), c.value(S("OGGETTO"))},
            {S("CODSES"), c.sessionCode()}};
}

// The order movement, order, detail is relied on twice: it matches the "?" of the WHERE clauses,
// and it goes into LockKey, so taking, checking and releasing a lock must all use it.
QVariantList Keys(CallContext& c, const CashSide& side)
{
    return c.values({S(side.movementKey), S(side.orderKey), S(side.detailNum)});
}

int InsertOne(CallContext& c, const CashSide& side)
{
    const QString flag = c.text(S("FLCONTROLLO")).toUpper();
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        return c.fail(S("Il controllo dell'importo si chiede con \"S\" o \"N\"."));
    // The check asks for "*" and not for one movement's key, because the new movement gets its key
    // only when it is recorded.
    CheckNotHeldByOthers(c.sql(), S(side.movements), S("*"), c.sessionCode());
    CheckMovement(c, side, QVariant(), flag == QLatin1String("S"));
    // The amount is dereferenced without a test of its own because CheckMovement has already
    // refused a call without one. The two calls must stay in this order.
    RecordMovement(c.sql(), side, c.value(S(side.orderKey)), c.value(S(side.detailNum)), c.value(S(side.date)), c.amount(S(side.amount))->cents(),
                   c.value(S("OGGETTO")), c.sessionCode());
    return 1;
}

int UpdateOne(CallContext& c, const CashSide& side)
{
    const QVariantList keys = Keys(c, side);
    // The lock is required before anything is checked or written, so a form that lost its lock
    // cannot overwrite the row.
    RequireHeldLock(c.sql(), S(side.movements), keys, c.sessionCode(),
                    S(side.theMovement) + S(" %1 non esiste più: aggiornare i dati"));
    // The movement's own key is left out of the recorded sum. On a detail of 100 with movements of
    // 60 and 30, raising the 30 to 40 is weighed as 60 + 40 and passes; counting the old 30 as
    // well would refuse it.
    CheckMovement(c, side, keys.at(0), true);
    UpdateRow(c.sql(), MovementTable(side), {S(side.movementKey), S(side.orderKey), S(side.detailNum)}, MovementValues(c, side, keys.at(0)));
    // The lock goes last, once the row is written, so no other session can take it halfway through
    // the change.
    ReleaseLock(c.sql(), S(side.movements), LockKey(keys), c.sessionCode());
    return 1;
}

int DeleteOne(CallContext& c, const CashSide& side)
{
    const QVariantList keys = Keys(c, side);
    // Deleting needs the lock but not CheckMovement: taking a movement away can only lower what is
    // recorded on the detail.
    RequireHeldLock(c.sql(), S(side.movements), keys, c.sessionCode(),
                    S(side.theMovement) + S(" %1 non esiste più: aggiornare i dati"));
    c.sql().exec(S("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?").arg(S(side.movements), S(side.movementKey), S(side.orderKey), S(side.detailNum)),
                 keys);
    ReleaseLock(c.sql(), S(side.movements), LockKey(keys), c.sessionCode());
    return 1;
}

int LockOne(CallContext& c, const CashSide& side)
{
    const QVariantList keys = Keys(c, side);
    // The row is read with the database's row-lock clause, so that its stamp cannot change between
    // the comparison below and the taking of the lock.
    const auto row = c.sql().firstRow(S("SELECT TMSLOCK FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?").arg(S(side.movements), S(side.movementKey),
                                                                                                        S(side.orderKey), S(side.detailNum)) +
                                          c.sql().forUpdate(),
                                      keys);
    if (!row)
        return c.fail(S(side.theMovement) + S(" non esiste più: aggiornare i dati"));
    const QString read = c.text(S("TMSLOCK"));
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
    // The caller must show the stamp it read with its data. If the row's stamp differs, someone
    // changed the row in between, and a form working on the old values is refused the lock.
    if (read != row->at(0).toString())
        return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
    TakeLock(c.sql(), S(side.movements), LockKey(keys), c.sessionCode(), read);
    c.setOutput(S("TMSLOCKATTUALE"), read);
    return 1;
}

// The year's orders of a range of numbers, of order dates, or of both, as the bulk functions read
// them: the condition and its values.
struct OrderRange {
    // The condition names the orders as `o`, and `values` holds one entry for each "?" in it, in
    // order. Both queries that use it must alias the orders that way.
    QString where;
    QVariantList values;
};

OrderRange RangeOf(CallContext& c, const CashSide& side, bool datesToo)
{
    OrderRange r{S(" WHERE o.ESER = ?"), {c.value(S("ESER"))}};
    if (c.isNull(S("ESER")))
        c.refuse(S("Indicare l'esercizio."));
    // numbers as integers, dates as their ISO text
    const auto pair = [&](const char* from, const char* to, const char* column, bool number, const QString& what) {
        // A range is either given whole or left out: with both limits empty the lambda reports
        // false and adds nothing, and with only one it refuses.
        const QVariant a = c.value(S(from)), b = c.value(S(to));
        if (a.isNull() && b.isNull())
            return false;
        if (a.isNull() || b.isNull())
            c.refuse(S("Indicare entrambi i limiti %1.").arg(what));
        // ISO text sorts in date order, "2024-02-10" before "2024-03-01", so dates need no
        // conversion. Numbers do: as text, "10" would come before "9".
        if (number ? b.toLongLong() < a.toLongLong() : b.toString() < a.toString())
            c.refuse(S("I dati inseriti non sono corretti: il limite finale %1 precede quello iniziale.").arg(what));
        r.where += S(" AND o.%1 BETWEEN ? AND ?").arg(S(column));
        r.values << a << b;
        return true;
    };
    const bool numbers = pair("NUMDA", "NUMA", side.number, true, S("dei numeri"));
    const bool dates = datesToo && pair("DTADA", "DTAA", side.orderDate, false, S("delle date"));
    // At least one range must be given, since the year alone would reach all of its orders. When
    // both are given, an order must satisfy both.
    if (!numbers && !dates)
        c.refuse(datesToo ? S("Indicare i numeri o le date dei %1.").arg(S(side.ordersWord)) : S("Indicare i numeri dei %1.").arg(S(side.ordersWord)));
    return r;
}

// Every detail of the range not annulled, printed, in a list and not fully recorded gets a movement of
// what it still lacks, dated as asked or with its list's date.
int InsertRange(CallContext& c, const CashSide& side)
{
    RefuseFutureDate(c, side, S(side.date));
    const OrderRange range = RangeOf(c, side, true);
    // As for a single movement, the serialising comes before the remainders are read, so that no
    // other recording changes them before the inserts below.
    CheckNotHeldByOthers(c.sql(), S(side.movements), S("*"), c.sessionCode());
    SerialiseMovements(c.sql(), side);
    // The fourth column is what the detail still lacks, its amount less what is recorded. A detail
    // of 100 with 60 recorded gives one movement of 40; one already covered gives 0 or less and is
    // skipped below.
    QSqlQuery q = c.sql().query(S("SELECT d.%1, d.%2, o.DTADISTINTA, %3 - COALESCE(%4, 0) FROM %5 d JOIN %6 o ON o.%1 = d.%1")
                                        .arg(S(side.orderKey), S(side.detailNum), side.detailAmount(S("d")), side.recorded(S("d")), S(side.details),
                                             S(side.orders)) +
                                    range.where +
                                    S(" AND o.DTASTAMPA IS NOT NULL AND o.NUMDISTINTA IS NOT NULL AND o.DTADISTINTA IS NOT NULL AND o.DTAANN IS NULL "
                                      "ORDER BY o.%1, d.%2")
                                        .arg(S(side.number), S(side.detailNum)),
                                range.values);
    struct Due {
        QVariant id, num, listDate;
        qint64 cents;
    };
    // The rows are gathered and the query finished before the first insert, so the list is not
    // read while the table it sums is being written.
    std::vector<Due> due;
    while (q.next())
        if (q.value(3).toLongLong() > 0)
            due.push_back({q.value(0), q.value(1), q.value(2), q.value(3).toLongLong()});
    q.finish();
    if (due.empty())
        return c.fail(S(side.nothingDue));
    const QVariant date = c.value(S(side.date));
    // An order's list date is certain to be present here, because the query requires it. All
    // movements of one call carry the same object text.
    for (const Due& d : due)
        RecordMovement(c.sql(), side, d.id, d.num, date.isNull() ? d.listDate : date, d.cents, c.value(S("OGGETTO")), c.sessionCode());
    return 1;
}

// The movements of the range's orders go, all or none: one that another session holds stops the call.
int DeleteRange(CallContext& c, const CashSide& side)
{
    // Only order numbers are accepted here, not dates. The query sets no condition on printing,
    // list or annulment, so the movements of annulled orders in the range go too.
    const OrderRange range = RangeOf(c, side, false);
    QSqlQuery q = c.sql().query(S("SELECT p.%1, p.%2, p.%3 FROM %4 p JOIN %5 o ON o.%2 = p.%2").arg(S(side.movementKey), S(side.orderKey),
                                                                                                  S(side.detailNum), S(side.movements), S(side.orders)) +
                                    range.where,
                                range.values);
    std::vector<QVariantList> keys;
    while (q.next())
        keys.push_back({q.value(0), q.value(1), q.value(2)});
    q.finish();
    if (keys.empty())
        return c.fail(S("Non ci sono %1 da cancellare per i %2 indicati.").arg(S(side.movementsWord), S(side.ordersWord)));
    CheckNotHeldByOthers(c.sql(), S(side.movements), S("*"), c.sessionCode());
    for (const QVariantList& k : keys) {
        // Each movement is checked just before its own deletion, on top of the "*" check above.
        // The release afterwards clears a lock this session may itself hold on the row.
        CheckNotHeldByOthers(c.sql(), S(side.movements), LockKey(k), c.sessionCode());
        c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(S(side.movements), S(side.movementKey)), {k.at(0)});
        ReleaseLock(c.sql(), S(side.movements), LockKey(k), c.sessionCode());
    }
    return 1;
}

void RegisterSide(const CashSide& side)
{
    const QString pk = S(side.package);
    const QString fn = S("fn") + S(side.entity);
    const auto integer = [](const char* name) { return In(S(name), ParamType::Integer); };
    const std::vector<Param> keys{integer(side.movementKey), integer(side.orderKey), integer(side.detailNum)};
    const std::vector<Param> values{In(S(side.date), ParamType::Date), In(S(side.amount), ParamType::Amount), In(S("OGGETTO"))};
    const auto join = [](std::vector<Param> a, const std::vector<Param>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The handlers copy this pointer and run long after this function has returned, so `side` must
    // refer to an object that lives as long as the registrations.
    const CashSide* s = &side;
    // The only single-movement function without the movement's key among its parameters: the key
    // is drawn during the insert.
    RegisterFunction(pk, fn + S("Ins"),
                     join(join({integer(side.orderKey), integer(side.detailNum)}, values), {SessionParam(), In(S("FLCONTROLLO"), ParamType::Flag)}),
                     [s](CallContext& c) { return InsertOne(c, *s); });
    // Change and deletion are marked as running under a held lock, in step with the
    // RequireHeldLock that both begin with.
    RegisterFunction(pk, fn + S("Upd"), join(join(keys, values), {SessionParam()}), [s](CallContext& c) { return UpdateOne(c, *s); }).underHeldLock();
    RegisterFunction(pk, fn + S("Del"), join(keys, {SessionParam()}), [s](CallContext& c) { return DeleteOne(c, *s); }).underHeldLock();
    RegisterFunction(pk, fn + S("RLkDph"), join(keys, {SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))}),
                     [s](CallContext& c) { return LockOne(c, *s); });
    // never another live session's lock
    RegisterFunction(pk, fn + S("Rls"), join(keys, {SessionParam()}), [s](CallContext& c) {
        ReleaseLock(c.sql(), S(s->movements), LockKey(Keys(c, *s)), c.sessionCode());
        return 1;
    });
    // The bulk recording asks for no amount, since each movement takes what its detail lacks. The
    // date is optional and the ranges are checked by RangeOf.
    RegisterFunction(pk, S(side.bulkIns),
                     {In(S(side.date), ParamType::Date), integer("ESER"), In(S("OGGETTO")), integer("NUMDA"), integer("NUMA"),
                      In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date), SessionParam()},
                     [s](CallContext& c) { return InsertRange(c, *s); });
    RegisterFunction(pk, S(side.bulkDel), {integer("ESER"), integer("NUMDA"), integer("NUMA"), SessionParam()},
                     [s](CallContext& c) { return DeleteRange(c, *s); })
        .withoutLock(S("nessuna maschera blocca i %1 di un intervallo: uno tenuto da un'altra sessione ferma la cancellazione").arg(S(side.movementsWord)));
}

} // namespace

void SerialiseMovements(SqlRunner& sql, const CashSide& side)
{
    // The name includes the movements table, so recordings on the same table wait for each other
    // while those on another table do not.
    SerialiseOn(sql, S(".MOVIMENTICASSA.") + S(side.movements));
}

namespace {

// The details as CashDetailFrom reads them, then the order's key and the detail's number, of the
// orders whose key meets `keys` ("= ?", "IN (?, ...)"); the first value is the movement left out (-1
// for none), then the keys' values twice. What is recorded on them is summed once for all of them,
// so that a table of payments grown since the planner last counted it is never read once a detail.
QString CashDetailSql(const CashSide& side, const QString& keys)
{
    // The first eight columns are read by place in CashDetailFrom and must keep their order. Nine
    // texts are put in first and leave %10, which the second arg fills in both places. The left
    // join keeps details with nothing recorded, and COALESCE gives them 0.
    return S("SELECT o.ESER, o.%1, o.DTASTAMPA, o.NUMDISTINTA, o.DTADISTINTA, o.DTAANN, %2, COALESCE(zp.RECORDED, 0), d.%5, d.%6 "
             "FROM %8 d JOIN %9 o ON o.%5 = d.%5 "
             "LEFT JOIN (SELECT zm.%5, zm.%6, SUM(zm.%3) AS RECORDED FROM %4 zm WHERE zm.%7 <> ? AND zm.%5 %10 GROUP BY zm.%5, zm.%6) zp "
             "ON zp.%5 = d.%5 AND zp.%6 = d.%6 WHERE d.%5 %10")
        .arg(S(side.number), side.detailAmount(S("d")), S(side.amount), S(side.movements), S(side.orderKey), S(side.detailNum),
             S(side.movementKey), S(side.details), S(side.orders))
        .arg(keys);
}

} // namespace

SqlRunner::Pending AskCashDetails(SqlRunner& sql, const CashSide& side, const QVariantList& orderIds)
{
    // as many marks as the next power of two, the last key repeated: few texts to prepare
    QVariantList ids = orderIds;
    // Five orders give 8 marks, the last key filling the three spare ones; a repeated key inside
    // IN brings no extra rows. No orders at all give a single mark with -1, so the text stays
    // valid SQL.
    qsizetype marks = 1;
    while (marks < orderIds.size())
        marks *= 2;
    while (ids.size() < marks)
        ids << (orderIds.isEmpty() ? QVariant(qint64(-1)) : orderIds.last());
    // For those five orders this makes 17 values: the excluded movement, then the eight keys once
    // for the inner sum and once for the outer condition.
    QVariantList values{qint64(-1)};
    values << ids << ids;
    return sql.ask(CashDetailSql(side, S("IN (%1)").arg(QStringList(marks, S("?")).join(S(", ")))), values);
}

CashDetail CashDetailFrom(const QVariantList& row)
{
    CashDetail d;
    d.number = S("n. %1/%2").arg(row.at(1).toString(), row.at(0).toString());
    d.printed = !row.at(2).isNull();
    // In a list means having both its number and its date, the same test that the bulk recording
    // makes in its WHERE.
    d.listed = !row.at(3).isNull() && !row.at(4).isNull();
    d.listDate = row.at(4);
    d.annulled = !row.at(5).isNull();
    d.amount = row.at(6).toLongLong();
    d.recorded = row.at(7).toLongLong();
    return d;
}

std::optional<CashDetail> ReadCashDetail(SqlRunner& sql, const CashSide& side, const QVariant& id, const QVariant& num, const QVariant& except)
{
    // The key is bound twice, for the inner sum and for the outer condition, and the detail's
    // number comes last because its condition is appended at the end. With no movement to leave
    // out, -1 stands in.
    const auto row = sql.firstRow(CashDetailSql(side, S("= ?")) + S(" AND d.%1 = ?").arg(S(side.detailNum)),
                                  {except.isNull() ? QVariant(qint64(-1)) : except, id, id, num});
    if (!row)
        return std::nullopt;
    return CashDetailFrom(*row);
}

// Returns the first reason found, or an empty text when the movement may be recorded. The order
// matters: the detail, the date and the amount are each tested for presence before they are
// dereferenced.
QString MovementRefusal(const CashSide& side, const std::optional<CashDetail>& d, const QVariant& id, const QVariant& num,
                        const std::optional<QDate>& date, std::optional<qint64> cents, bool bounded)
{
    if (!d)
        return S("Il dettaglio %1 %2 %3 non esiste.").arg(num.toString(), S(side.ofTheOrder), id.toString());
    if (!d->printed || !d->listed)
        return S("%1 %2 %3.").arg(S(side.theOrder), d->number, S(side.notReady));
    if (d->annulled)
        return S("%1 %2 %3.").arg(S(side.theOrder), d->number, S(side.annulled));
    if (!date)
        return S("Dati obbligatori non inseriti o errati: manca la data.");
    if (*date > QDate::currentDate())
        return S(side.futureDate);
    if (!cents || *cents <= 0)
        return S("Dati obbligatori non inseriti o errati: l'importo deve essere maggiore di zero.");
    // Reaching the amount exactly is allowed: with 10000 cents due and 6000 recorded, 4000 passes
    // and 4001 is refused, the message naming the 40.00 still left. Without `bounded` the sum may
    // go beyond the detail.
    if (bounded && d->recorded + *cents > d->amount)
        return S("L'importo %1 supera quanto resta %2 sul dettaglio %3 %4 %5: %6.")
            .arg(FormatCurrency(Amount::fromCents(*cents)), S(side.toDo), num.toString(), S(side.ofTheOrder), d->number,
                 FormatCurrency(Amount::fromCents(d->amount - d->recorded)));
    return QString();
}

// Writes without checking anything: the callers must have validated the detail and amount and
// serialised the movements beforehand. It returns the key of the new movement.
qint64 RecordMovement(SqlRunner& sql, const CashSide& side, const QVariant& id, const QVariant& num, const QVariant& isoDate, qint64 cents,
                      const QVariant& object, qint64 session)
{
    const qint64 key = NextId(sql, S(side.movements));
    InsertRow(sql, MovementTable(side), MovementRow(side, key, id, num, isoDate, cents, object, session));
    return key;
}

QVariantHash MovementRow(const CashSide& side, qint64 key, const QVariant& id, const QVariant& num, const QVariant& isoDate, qint64 cents,
                         const QVariant& object, qint64 session)
{
    // Here the amount is a plain count of cents, not the call's own value as in MovementValues. A
    // column added to one of the two belongs in the other as well.
    return {{S(side.movementKey), key}, {S(side.orderKey), id}, {S(side.detailNum), num}, {S(side.date), isoDate},
            {S(side.amount), cents},    {S("OGGETTO"), object}, {S("CODSES"), session}};
}

void RegisterCashMovementFunctions()
{
    RegisterSide(PaymentSide());
    RegisterSide(CollectionSide());
}

} // namespace corvan::db
