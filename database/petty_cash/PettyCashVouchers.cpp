// The expense and revenue vouchers with their lines (packages pkEconomatoSpese, pkEconomatoEntrate),
// one implementation for both sides. A voucher's number is unique on its side in its year whatever
// was proposed; its date stays in its year; a voucher in a statement is not written any more; lines
// and header changes are written under the voucher's lock.

#include "values/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashInternal.h"

namespace corvan::db::pettycash {

namespace {

// The messages hold accented letters, so the literals are decoded as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// The names serve twice: as the parameters of the insert and update functions, and as the columns
// HeaderValues fills. A parameter added here is therefore also written to the voucher's row, on
// both sides unless it is added under the expense test.
std::vector<Param> HeaderParams(const VoucherSide& side)
{
    std::vector<Param> ps { In(S("IDCASSA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), In(S("NUMERO"), ParamType::Integer),
        In(S("DTABEC"), ParamType::Date), In(S("IDCREDDEB"), ParamType::Integer), In(S("OGGETTO")), In(S("NOTE")) };
    if (side.expense)
        ps.push_back(In(S("NUMCDR"), ParamType::Integer));
    return ps;
}

// As with the header, each name is both a parameter and a column of the line's row. The movement's
// name comes from the side, so later code reads it through side.movement.
std::vector<Param> LineParams(const VoucherSide& side)
{
    return { In(S("OGGETTO")), In(S("IMPORTO"), ParamType::Amount), In(S("CODCAUSALE"), ParamType::Integer), In(side.movement, ParamType::Integer),
        In(S("CODCDC")), In(S("IDFATT"), ParamType::Integer) };
}

QStringList Names(const std::vector<Param>& ps)
{
    QStringList out;
    for (const Param& p : ps)
        out << p.name;
    return out;
}

// Appends the lists in the order given, which becomes the order of the function's parameters.
template <typename... T> std::vector<Param> Join(std::vector<Param> a, T... more)
{
    (a.insert(a.end(), more.begin(), more.end()), ...);
    return a;
}

// The voucher of the call, which must exist and be in no statement.
QVariantList OpenVoucher(CallContext& c, const VoucherSide& side)
{
    const QVariant id = c.value(side.key());
    // Callers use the returned row by position: 0 is the voucher's year, which an update keeps,
    // and 2 is its party, against which a line's invoice is checked.
    const auto row = c.sql().firstRow(S("SELECT ESER, NUMREND, IDCREDDEB FROM %1 WHERE %2 = ?").arg(side.head(), side.key()), { id });
    if (!row)
        c.refuse(S("Il buono %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    if (!row->at(1).isNull())
        c.refuse(S("Il buono è stato contabilizzato, quindi non può essere modificato."));
    return *row;
}

// The header's values as the call gives them, checked: the box of the side, the year and a date in
// it, the party; the number proposed when it is free in the year, else the next one.
QVariantHash HeaderValues(CallContext& c, const VoucherSide& side, const QVariant& id, const QVariant& year)
{
    SqlRunner& sql = c.sql();
    QVariantHash v;
    for (const QString& n : Names(HeaderParams(side)))
        v.insert(n, c.value(n));
    // The year passed in replaces the ESER of the call. For a new voucher they are the same; for
    // an update it is the year already stored.
    v.insert(S("ESER"), year);
    const QVariant box = v.value(S("IDCASSA"));
    // A box without an APP counts as one of side "S".
    if (box.isNull() || !sql.exists(S("SELECT 1 FROM ECCASSE WHERE IDCASSA = ? AND COALESCE(APP, 'S') = ?"), { box, side.app }))
        c.refuse(side.expense ? S("La cassa %1 non esiste o non è una cassa di spesa.").arg(box.toString())
                              : S("La cassa %1 non esiste o non è una cassa di entrata.").arg(box.toString()));
    const std::optional<QDate> date = c.date(S("DTABEC"));
    if (!date)
        c.refuse(S("Indicare la data del buono."));
    // A voucher of 2025 dated 31/12/2024 is refused, and so is a call without a year.
    if (year.isNull() || date->year() != year.toInt())
        c.refuse(S("La data del buono (%1) non è dell'esercizio %2.").arg(date->toString(S("dd/MM/yyyy")), year.toString()));
    const QVariant party = v.value(S("IDCREDDEB"));
    // Only parties flagged for the opposite side are shut out: "D" for expenses, "C" for revenues.
    // A party with no flag is read as an empty text and passes on both sides.
    if (party.isNull()
        || !sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ? AND COALESCE(FLCREDDEB, '') <> ?"), { party, side.expense ? S("D") : S("C") }))
        c.refuse(side.expense ? S("Il creditore %1 non esiste.").arg(party.toString()) : S("Il debitore %1 non esiste.").arg(party.toString()));
    // No number is allowed and means that the next one is to be given; zero and negative numbers
    // are refused.
    const QVariant number = v.value(S("NUMERO"));
    if (!number.isNull() && number.toLongLong() <= 0)
        c.refuse(S("Il numero del buono deve essere maggiore di zero."));
    // the year's numbers given one writer at a time
    SerialiseOn(sql, S("%1/NUMERO/%2").arg(side.head(), year.toString()));
    // The voucher's own row is left out, so an update that keeps its number does not clash with
    // itself. A new voucher has no id and uses -1: comparing with null would match no row in SQL,
    // and a taken number would pass as free.
    const bool taken = number.isNull()
        || sql.exists(S("SELECT 1 FROM %1 WHERE ESER = ? AND NUMERO = ? AND %2 <> ?").arg(side.head(), side.key()), { year, number, id.isNull() ? QVariant(-1) : id });
    if (taken) {
        // An existing voucher is not silently renumbered when the number asked for belongs to
        // another one. A new voucher in the same case gets the next number, as does a call that
        // gives none.
        if (!id.isNull() && !number.isNull())
            c.refuse(S("Il numero %1 è già di un altro buono dell'esercizio %2.").arg(number.toString(), year.toString()));
        // The next number follows the highest of the year and does not fill gaps: after 1, 2 and 5
        // comes 6. It replaces the number proposed, so a caller cannot assume that its proposal
        // was kept.
        v.insert(S("NUMERO"), sql.scalar(S("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM %1 WHERE ESER = ?").arg(side.head()), { year }).toLongLong());
    }
    v.insert(S("CODSES"), c.sessionCode());
    return v;
}

// The line's values as the call gives them, checked: an amount, a reason of the side, a movement
// that stands and an invoice of the voucher's party.
QVariantHash LineValues(CallContext& c, const VoucherSide& side, const QVariantList& voucher)
{
    // Gathers the line's columns and checks them against the voucher row from OpenVoucher. Nothing
    // is written here, and whether the movement can bear the amount is left to
    // RequireMovementFree, after the write.
    SqlRunner& sql = c.sql();
    QVariantHash v;
    for (const QString& n : Names(LineParams(side)))
        v.insert(n, c.value(n));
    const std::optional<Amount> amount = c.amount(S("IMPORTO"));
    // A missing amount and a zero one get the same message. Past these two checks the amount is
    // present and positive, which RequireMovementFree relies on.
    if (!amount || *amount == Amount())
        c.refuse(S("Indicare l'importo del dettaglio."));
    if (amount->cents() < 0)
        c.refuse(S("L'importo del dettaglio deve essere maggiore di zero."));
    const QVariant reason = v.value(S("CODCAUSALE"));
    if (reason.isNull() || !sql.exists(S("SELECT 1 FROM ECCAUSALI WHERE APP = ? AND CODCAUSALE = ?"), { side.app, reason }))
        c.refuse(S("La causale %1 non esiste.").arg(reason.toString()));
    // A line may have no movement; the check of existence and the one of availability are then
    // both skipped.
    const QVariant movement = v.value(side.movement);
    const figures::SideTables& t = figures::TablesOf(side.side);
    // the movement's row held until the end, so that lines written at once on it queue up for its
    // availability
    if (!movement.isNull() && !sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ? AND DTAANN IS NULL").arg(t.head, t.key) + sql.forUpdate(), { movement }))
        c.refuse(side.expense ? S("L'impegno %1 non esiste o è annullato.").arg(movement.toString())
                              : S("L'accertamento %1 non esiste o è annullato.").arg(movement.toString()));
    // The invoice is optional, but one that is given must belong to the party of the voucher,
    // column 2 of the row from OpenVoucher.
    const QVariant invoice = v.value(S("IDFATT"));
    if (!invoice.isNull() && !sql.exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ? AND IDCREDDEB = ?"), { invoice, voucher.at(2) }))
        c.refuse(S("La fattura %1 non è del soggetto del buono.").arg(invoice.toString()));
    v.insert(S("CODSES"), c.sessionCode());
    return v;
}

// After a line's write: what the line's movement still has free for vouchers may not be below zero.
void RequireMovementFree(CallContext& c, const VoucherSide& side, const QVariant& movement)
{
    if (movement.isNull())
        return;
    const figures::SideTables& t = figures::TablesOf(side.side);
    // The figure is read after the line is written and so already counts it. Callers must keep
    // that order: before the write, the check would miss the very amount it is about.
    const auto row = c.sql().firstRow(
        S("SELECT %1, %2 FROM %3 m WHERE m.%4 = ?").arg(figures::FreeForVouchers(side.side, S("m")), side.expense ? S("NUMIMP") : S("NUMACC"), t.head, t.key),
        { movement });
    // Exactly zero is accepted, so a line may use up the movement to the last cent.
    if (!row || row->at(0).toLongLong() >= 0)
        return;
    // The amount is read without a test because LineValues has already refused a call that lacks
    // it.
    const qint64 line = c.amount(S("IMPORTO"))->cents();
    // The line's amount is added back, so that the message tells what was free without it. With
    // 100.00 free and a line of 120.00, the query gives -2000 cents; adding 12000 gives 10000,
    // shown as 100.00.
    const Amount free = Amount::fromCents(row->at(0).toLongLong() + line);
    // no parenthesis before the figures: the message box puts what follows one under its details
    c.refuse(side.expense ? S("Il dettaglio di %1 supera la disponibilità dell'impegno n. %2: disponibili %3.")
                                .arg(FormatCurrency(Amount::fromCents(line)), row->at(1).toString(), FormatCurrency(free))
                          : S("Il dettaglio di %1 supera la disponibilità dell'accertamento n. %2: disponibili %3.")
                                .arg(FormatCurrency(Amount::fromCents(line)), row->at(1).toString(), FormatCurrency(free)));
}

// A box pays out only what it holds: an expense line that leaves its box's year short is written, as
// the draw that covers it may come later, with a note that the forms show as a warning.
int WrittenWithCashNote(CallContext& c, const VoucherSide& side, const QVariant& voucher)
{
    // Revenue lines take nothing out of a spending box, so they end with the plain result.
    if (!side.expense)
        return 1;
    const auto head = c.sql().firstRow(S("SELECT IDCASSA, ESER FROM %1 WHERE %2 = ?").arg(side.head(), side.key()), { voucher });
    // Without a box or a year there is no position to work out, and the line is accepted without a
    // note.
    if (!head || head->at(0).isNull() || head->at(1).isNull())
        return 1;
    const SpendingCash cash = SpendingCashOf(c.sql(), head->at(0).toLongLong(), head->at(1).toLongLong());
    // A box brought down to exactly zero gives no note; the note starts with the first cent
    // missing.
    if (cash.available() >= Amount())
        return 1;
    // This is a success that carries a message: the line stays written, unlike the refusal for a
    // movement that is short.
    return c.succeed(S("Attenzione: i buoni superano i fondi della cassa %1 per il %2. Totale cassa %3, buoni non reintegrati %4, disponibilità di cassa %5.")
                         .arg(head->at(0).toString(), head->at(1).toString(), FormatCurrency(cash.total), FormatCurrency(cash.open),
                             FormatCurrency(cash.available())));
}

// The lock is keyed by the voucher's id alone, the same key the RLkDph function takes. Lines have
// no lock of their own and are guarded by this one.
void RequireVoucherLock(CallContext& c, const VoucherSide& side) { RequireHeldLock(c.sql(), side.head(), { c.value(side.key()) }, c.sessionCode()); }

// Registers the functions of one side. A session takes the voucher's lock with RLkDph, then
// changes the header or its lines. The header's Upd and Del give the lock back themselves, while
// the line functions keep it, so several lines can be written before Rls. The handlers hold a
// reference to the side, which must outlive them.
void RegisterSide(const VoucherSide& side)
{
    const Param key = In(side.key(), ParamType::Integer);
    const QString head = side.head(), lines = side.lines(), id = side.key();

    RegisterFunction(side.package, side.headFn("Ins"), Join(HeaderParams(side), std::vector<Param> { SessionParam(), Out(id) }), [&side](CallContext& c) {
        // A new voucher needs no lock, since there is no row yet for anyone else to change. The
        // null id tells HeaderValues that the voucher is new, and the year is taken from the call.
        QVariantHash v = HeaderValues(c, side, QVariant(), c.value(S("ESER")));
        const qint64 newId = IdFrom(AskNewKey(c.sql(), side.head()), side.head());
        v.insert(side.key(), newId);
        InsertRow(c.sql(), *FindTable(side.head()), v);
        c.setOutput(side.key(), QString::number(newId));
        return 1;
    });
    RegisterFunction(side.package, side.headFn("Upd"), Join(std::vector<Param> { key }, HeaderParams(side), std::vector<Param> { SessionParam() }),
        [&side](CallContext& c) {
            RequireVoucherLock(c, side);
            // The lock comes first, then the state of the voucher, then the new values, so a
            // voucher already in a statement is refused before a number is looked up for it.
            const QVariantList voucher = OpenVoucher(c, side);
            // the year is the voucher's: a date of another year is refused, not a move to it
            QVariantHash v = HeaderValues(c, side, c.value(side.key()), voucher.at(0));
            v.insert(side.key(), c.value(side.key()));
            UpdateRow(c.sql(), *FindTable(side.head()), { side.key() }, v);
            // Saving the header ends the editing: a session that wants to go on with this voucher
            // has to take the lock again.
            ReleaseLock(c.sql(), side.head(), LockKey({ c.value(side.key()) }), c.sessionCode());
            return 1;
        })
        .underHeldLock();
    RegisterFunction(side.package, side.headFn("Del"), { key, SessionParam() }, [&side](CallContext& c) {
        RequireVoucherLock(c, side);
        // Called only for its refusals, so that a voucher already gone or held by a statement is
        // not deleted; the row it returns is not needed.
        OpenVoucher(c, side);
        const QVariant v = c.value(side.key());
        // The rows that depend on the voucher go before it: first the links from its lines to
        // orders, which exist on the expense side only, then the lines, then the header.
        if (side.expense)
            c.sql().exec(S("DELETE FROM ECDETTBECSPESAMAND WHERE IDBECSPESA = ?"), { v });
        c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(side.lines(), side.key()), { v });
        c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(side.head(), side.key()), { v });
        ReleaseLock(c.sql(), side.head(), LockKey({ v }), c.sessionCode());
        return 1;
    }).underHeldLock();
    // voucher, session, the stamp read, a flag the forms send and the stamp granted
    RegisterFunction(side.package, side.headFn("RLkDph"), { key, SessionParam(), In(S("TMSLOCK")), In(S("FLAG")), Out(S("TMSLOCKATTUALE")) },
        [&side](CallContext& c) {
            const QVariant v = c.value(side.key());
            // The row is read for update, so that the stamp cannot change between the comparison
            // below and the taking of the lock.
            const auto row = c.sql().firstRow(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?%3").arg(side.head(), side.key(), c.sql().forUpdate()), { v });
            if (!row)
                return c.fail(S("Il buono %1 non esiste più: aggiornare i dati.").arg(v.toString()));
            const QString read = c.text(S("TMSLOCK"));
            // A caller that sends no stamp gets no lock, as there would be no way to tell whether
            // its data are still current.
            if (read.isEmpty())
                return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
            // If the row was written after the caller read it, the stamps differ and the lock is
            // denied, so that an edit begun on old data does not overwrite the newer ones.
            if (read != row->at(0).toString())
                return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
            TakeLock(c.sql(), side.head(), LockKey({ v }), c.sessionCode(), read);
            c.setOutput(S("TMSLOCKATTUALE"), read);
            return 1;
        });
    // Ends an editing that was given up, or one that wrote only lines, since those functions leave
    // the lock in place.
    RegisterFunction(side.package, side.headFn("Rls"), { key, SessionParam() }, [&side](CallContext& c) {
        ReleaseLock(c.sql(), side.head(), LockKey({ c.value(side.key()) }), c.sessionCode());
        return 1;
    });

    const Param number = In(S("NUMDETTBEC"), ParamType::Integer);
    RegisterFunction(side.package, side.lineFn("Ins"), Join(std::vector<Param> { key }, LineParams(side), std::vector<Param> { SessionParam(), Out(S("NUMDETTBEC")) }),
        [&side](CallContext& c) {
            RequireVoucherLock(c, side);
            QVariantHash v = LineValues(c, side, OpenVoucher(c, side));
            const QVariant voucher = c.value(side.key());
            const qint64 n = c.sql().scalar(S("SELECT COALESCE(MAX(NUMDETTBEC), 0) + 1 FROM %1 WHERE %2 = ?").arg(side.lines(), side.key()), { voucher }).toLongLong();
            v.insert(side.key(), voucher);
            v.insert(S("NUMDETTBEC"), n);
            InsertRow(c.sql(), *FindTable(side.lines()), v);
            // The refusal for lack of availability comes before the output and the cash note, so a
            // note is given only for a line that stands.
            RequireMovementFree(c, side, v.value(side.movement));
            c.setOutput(S("NUMDETTBEC"), QString::number(n));
            return WrittenWithCashNote(c, side, voucher);
        })
        .underHeldLock(S("il blocco del buono"));
    RegisterFunction(side.package, side.lineFn("Upd"), Join(std::vector<Param> { key, number }, LineParams(side), std::vector<Param> { SessionParam() }),
        [&side](CallContext& c) {
            RequireVoucherLock(c, side);
            QVariantHash v = LineValues(c, side, OpenVoucher(c, side));
            const QVariantList k { c.value(side.key()), c.value(S("NUMDETTBEC")) };
            // Looked up before the update, so that a line deleted in the meantime gives a message
            // instead of an update that touches nothing.
            if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ? AND NUMDETTBEC = ?").arg(side.lines(), side.key()), k))
                return c.fail(S("Il dettaglio %1 non esiste più: aggiornare i dati.").arg(k.at(1).toString()));
            v.insert(side.key(), k.at(0));
            v.insert(S("NUMDETTBEC"), k.at(1));
            UpdateRow(c.sql(), *FindTable(side.lines()), { side.key(), S("NUMDETTBEC") }, v);
            // Only the movement now on the line is checked. If the line was moved from another
            // one, that one has regained the amount and cannot have become short.
            RequireMovementFree(c, side, v.value(side.movement));
            return WrittenWithCashNote(c, side, k.at(0));
        })
        .underHeldLock(S("il blocco del buono"));
    RegisterFunction(side.package, side.lineFn("Del"), { key, number, SessionParam() }, [&side](CallContext& c) {
        RequireVoucherLock(c, side);
        OpenVoucher(c, side);
        const QVariantList k { c.value(side.key()), c.value(S("NUMDETTBEC")) };
        // The line's links to orders go first, as in the deletion of the whole voucher, so none is
        // left pointing to a missing line.
        if (side.expense)
            c.sql().exec(S("DELETE FROM ECDETTBECSPESAMAND WHERE IDBECSPESA = ? AND NUMDETTBEC = ?"), k);
        // The count of deleted rows tells whether the line was still there, so no separate lookup
        // is needed. Neither availability nor cash is checked, since removing a line only frees
        // them.
        if (c.sql().exec(S("DELETE FROM %1 WHERE %2 = ? AND NUMDETTBEC = ?").arg(side.lines(), side.key()), k) < 1)
            return c.fail(S("Il dettaglio %1 non esiste più: aggiornare i dati.").arg(k.at(1).toString()));
        return 1;
    }).underHeldLock(S("il blocco del buono"));
}

} // namespace

void RegisterVoucherFunctions(Module&)
{
    RegisterSide(Expense());
    RegisterSide(Revenue());
}

} // namespace corvan::db::pettycash
