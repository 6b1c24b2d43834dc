// pkEcon: the split of a journal line over cost centres, kept twice: over the body's own centres
// (CEPRINOTCDC) and over those of the sibling cost-control product (CEPRINOTCDCZORAK). In both the
// rows of a line always sum to the line's amount: centre "0" holds what is not split yet, every row
// on a real centre is taken from it and a deleted row goes back to it.

#include "database/economic/journal/JournalFigures.h"
#include "database/economic/journal/JournalInternal.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"

namespace corvan::db::journal {

namespace {

// The code is compared as text after trimming. A fully split line has no row on this centre,
// because SetRow removes a row whose amount falls to zero; a missing row then reads as a remainder
// of zero.
const QString kRemainder = S("0");

// Table and column names are pasted into the SQL text, so they come only from the two constants
// below; the line and the centre are bound as parameters.
struct SplitKind {
    QString table;
    QString centre; // its centre column
    // When true, rows also carry IDAZIONE and centres are checked against the sibling product's
    // schema.
    bool sibling = false;
};

const SplitKind kOwn{S("CEPRINOTCDC"), S("CODCDC"), false};
const SplitKind kSibling{S("CEPRINOTCDCZORAK"), S("CODCDCZORAK"), true};

Amount RowAmount(CallContext& c, const SplitKind& k, qint64 line, const QString& centre)
{
    // Amounts are stored in whole cents. InsertSplit counts on a missing row reading as zero, so
    // that the first amount on a centre is simply added to nothing.
    return Amount::fromCents(
        c.sql().scalar(S("SELECT IMPORTO FROM %1 WHERE IDRIGHEPRINOT = ? AND %2 = ?").arg(k.table, k.centre), {line, centre}).toLongLong());
}

bool RowExists(CallContext& c, const SplitKind& k, qint64 line, const QString& centre)
{
    return c.sql().exists(S("SELECT 1 FROM %1 WHERE IDRIGHEPRINOT = ? AND %2 = ?").arg(k.table, k.centre), {line, centre});
}

// Writes the row's amount: removed at 0, inserted when missing.
void SetRow(CallContext& c, const SplitKind& k, qint64 line, const QString& centre, Amount amount, const QVariant& action = QVariant())
{
    if (amount.isZero()) {
        c.sql().exec(S("DELETE FROM %1 WHERE IDRIGHEPRINOT = ? AND %2 = ?").arg(k.table, k.centre), {line, centre});
        return;
    }
    QVariantHash values{{S("IDRIGHEPRINOT"), line}, {k.centre, centre}, {S("IMPORTO"), QVariant::fromValue<qlonglong>(amount.cents())}, {S("CODSES"), c.sessionCode()}};
    // Only the sibling table is given an action. Writes to centre "0" pass none, so the remainder
    // row keeps a null one.
    if (k.sibling)
        values.insert(S("IDAZIONE"), action);
    if (RowExists(c, k, line, centre))
        UpdateRow(c.sql(), *FindTable(k.table), {S("IDRIGHEPRINOT"), k.centre}, values);
    else
        InsertRow(c.sql(), *FindTable(k.table), values);
}

// Adapts a split to the line's new amount without touching the real centres: only the remainder
// moves. With 60.00 on real centres, a line changed to 80.00 leaves 20.00 on "0", a change to
// 60.00 removes the "0" row, and a change to 50.00 is refused.
void FollowAmount(CallContext& c, const SplitKind& k, qint64 line, bool split, Amount amount)
{
    const Amount others = Amount::fromCents(
        c.sql().scalar(journal::LineSplitTotalSql(k.table, S("?"), false, k.centre), {line})
            .toLongLong());
    // A ledger that is not split may keep no rows. Amounts on real centres block the change;
    // otherwise only the remainder is left, and deleting the line's rows clears it.
    if (!split) {
        if (!others.isZero())
            c.refuse(S("Il dettaglio è ripartito su centri di costo: il suo mastro deve restare un mastro economico (\"E\")."));
        c.sql().exec(S("DELETE FROM %1 WHERE IDRIGHEPRINOT = ?").arg(k.table), {line});
        return;
    }
    if (amount < others)
        c.refuse(S("Errore. Il totale sui dettagli risulta maggiore dell'importo del dettaglio di prima nota"));
    SetRow(c, k, line, kRemainder, amount - others);
}

struct LineOfSplit {
    qint64 line = 0;
    Amount amount;
};

// The line of a split write, its entry under this session's lock, its ledger split over centres.
LineOfSplit SplitLine(CallContext& c)
{
    const QVariant id = c.value(S("IDRIGHEPRINOT"));
    // The lock check comes before the read, so the ledger tested below belongs to an entry this
    // session already holds. All three split functions start here, before they read or write any
    // split row.
    RequireLineEntryLock(c, id);
    // The ledger is the debit one where it is set, otherwise the credit one.
    const auto row = c.sql().firstRow(S("SELECT COALESCE(MASTRODARE, MASTROAVERE), ") + journal::LineAmount(S("CERIGHEPRINOT")) +
                                          S(" FROM CERIGHEPRINOT WHERE IDRIGHEPRINOT = ?"),
                                      {id});
    if (!SplitLedger(row->at(0).toString()))
        c.refuse(S("Solo i dettagli su un mastro economico (\"E\") si ripartiscono per centro di costo."));
    return {id.toLongLong(), Amount::fromCents(row->at(1).toLongLong())};
}

QString CheckedCentre(CallContext& c, const SplitKind& k)
{
    const QString centre = c.text(k.centre).trimmed();
    if (centre.isEmpty())
        c.refuse(S("Specificare il Centro di Costo."));
    // Centre "0" must not be a target. With 40.00 left, inserting 10.00 on it would write 50.00
    // and then overwrite that with 30.00, and the rows would no longer sum to the line.
    if (centre == kRemainder)
        c.refuse(S("Il Centro di Costo \"0\" raccoglie l'importo ancora da ripartire: specificare un altro centro."));
    return centre;
}

// A centre and an action the split may name: the body's centres, or the sibling product's with the
// action of one of its objectives.
void CheckCentreKnown(CallContext& c, const SplitKind& k, const QString& centre)
{
    if (!k.sibling) {
        if (!c.sql().exists(S("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {centre}))
            c.refuse(S("Il Centro di Costo %1 non esiste.").arg(centre));
        return;
    }
    CheckSiblingCentre(c, centre, c.value(S("IDAZIONE")));
}

QVariant Action(CallContext& c, const SplitKind& k) { return k.sibling ? c.value(S("IDAZIONE")) : QVariant(); }

Amount CheckedAmount(CallContext& c)
{
    // A missing amount counts as zero and is refused with the negative ones. A zero must not reach
    // SetRow from an insert or update, since it would delete the centre's row; DeleteSplit does
    // that.
    const Amount amount = c.amount(S("IMPORTO")).value_or(Amount());
    if (amount.cents() <= 0)
        c.refuse(S("L'importo deve essere maggiore di zero."));
    return amount;
}

int InsertSplit(CallContext& c, const SplitKind& k)
{
    const LineOfSplit l = SplitLine(c);
    const QString centre = CheckedCentre(c, k);
    CheckCentreKnown(c, k, centre);
    const Amount amount = CheckedAmount(c);
    // Read before any write, because both the check and the final remainder are based on it. When
    // nothing is left to split, every positive amount is refused.
    const Amount remainder = RowAmount(c, k, l.line, kRemainder);
    if (amount > remainder)
        return c.fail(S("L'importo %1 supera quanto resta da ripartire sul Centro di Costo \"0\" (%2).")
                          .arg(amount.toWireText(), remainder.toWireText()));
    // An insert on a centre that already has a row adds to it. With 60.00 there and 40.00 on "0",
    // inserting 15.00 gives 75.00 and 25.00. In the sibling split, the action sent with this call
    // goes with the whole row.
    SetRow(c, k, l.line, centre, RowAmount(c, k, l.line, centre) + amount, Action(c, k));
    SetRow(c, k, l.line, kRemainder, remainder - amount);
    return 1;
}

// The amount sent is the centre's new total, not an increase, and the row must already exist.
int UpdateSplit(CallContext& c, const SplitKind& k)
{
    const LineOfSplit l = SplitLine(c);
    const QString centre = CheckedCentre(c, k);
    if (!RowExists(c, k, l.line, centre))
        return c.fail(S("Il dettaglio non è ripartito sul Centro di Costo %1.").arg(centre));
    CheckCentreKnown(c, k, centre);
    const Amount amount = CheckedAmount(c);
    // The change is signed and is worked out before the row is overwritten. With 30.00 on the
    // centre and 20.00 on "0", a new amount of 45.00 takes 15.00 and leaves 5.00, while 10.00
    // gives -20.00 and raises the remainder to 40.00.
    const Amount remainder = RowAmount(c, k, l.line, kRemainder), grows = amount - RowAmount(c, k, l.line, centre);
    if (grows > remainder)
        return c.fail(S("L'importo %1 supera quanto resta da ripartire sul Centro di Costo \"0\" (%2).")
                          .arg(amount.toWireText(), remainder.toWireText()));
    SetRow(c, k, l.line, centre, amount, Action(c, k));
    SetRow(c, k, l.line, kRemainder, remainder - grows);
    return 1;
}

// The centre is not looked up in its registry, so a row whose centre has since disappeared from
// there can still be removed.
int DeleteSplit(CallContext& c, const SplitKind& k)
{
    const LineOfSplit l = SplitLine(c);
    const QString centre = c.text(k.centre).trimmed();
    if (centre == kRemainder)
        return c.fail(S("Il Centro di Costo \"0\" raccoglie l'importo ancora da ripartire e non può essere cancellato."));
    if (!RowExists(c, k, l.line, centre))
        return c.fail(S("Il dettaglio non è ripartito sul Centro di Costo %1.").arg(centre));
    // Must be read before the row is deleted, or there would be nothing to give back.
    const Amount back = RowAmount(c, k, l.line, centre);
    SetRow(c, k, l.line, centre, Amount());
    // Creates the "0" row again if the line had been fully split.
    SetRow(c, k, l.line, kRemainder, RowAmount(c, k, l.line, kRemainder) + back);
    return 1;
}

} // namespace

// The caller passes the centre already trimmed, as CheckedCentre does, because the owner is
// trimmed before the two are compared. A null action is accepted once the centre is found.
void CheckSiblingCentre(CallContext& c, const QString& centre, const QVariant& action)
{
    const QString schema = SiblingSchema(c);
    if (schema.isEmpty())
        c.refuse(S("Il controllo di gestione non è collegato: manca l'opzione SCHEMAZORAK."));
    if (!c.sql().exists(S("SELECT 1 FROM %1.CGCENTRODICOSTO WHERE CODCDC = ?").arg(schema), {centre}))
        c.refuse(S("Il Centro di Costo %1 non esiste nel controllo di gestione.").arg(centre));
    if (action.isNull())
        return;
    // An action belongs to a centre through its objective. The inner join also yields nothing when
    // the objective is missing, and that is reported as an unknown action.
    const QVariant owner = c.sql().scalar(
        S("SELECT o.CODCDC FROM %1.CGAZIONE a JOIN %1.CGOBIETTIVO o ON o.IDOBIETTIVO = a.IDOBIETTIVO WHERE a.IDAZIONE = ?").arg(schema), {action});
    if (owner.isNull())
        c.refuse(S("L'azione %1 non esiste nel controllo di gestione.").arg(action.toString()));
    if (owner.toString().trimmed() != centre)
        c.refuse(S("L'azione %1 non è di un obiettivo del Centro di Costo %2.").arg(action.toString(), centre));
}

// Ledger and amount come from the caller and are not read from the line here, so they must be the
// values the line is meant to have. Both splits follow the same pair.
void FollowLineAmount(CallContext& c, qint64 line, const QString& ledger, Amount amount)
{
    const bool split = SplitLedger(ledger);
    FollowAmount(c, kOwn, line, split, amount);
    // the sibling split only where the body is linked to the sibling product
    if (!SiblingSchema(c).isEmpty() || c.sql().exists(S("SELECT 1 FROM CEPRINOTCDCZORAK WHERE IDRIGHEPRINOT = ?"), {line}))
        FollowAmount(c, kSibling, line, split, amount);
}

void RegisterSplitFunctions()
{
    const QString pk = S("pkEcon"), held = S("il blocco della registrazione del dettaglio, preso con fnCEPrimaNotaRLkDph");
    const Param line = In(S("IDRIGHEPRINOT"), ParamType::Integer), amount = In(S("IMPORTO"), ParamType::Amount),
                action = In(S("IDAZIONE"), ParamType::Integer), session = SessionParam(S("CODSES"));
    // The handlers keep the pointer k beyond this loop, which works because both constants have
    // static storage.
    for (const SplitKind* k : {&kOwn, &kSibling}) {
        const QString name = k->sibling ? S("fnCEPriNotCdCZorak") : S("fnCEPriNotCdC");
        // The centre parameter takes the name of the kind's own column, the same name
        // CheckedCentre and DeleteSplit read it by.
        std::vector<Param> write{line, In(k->centre), amount};
        if (k->sibling)
            write.push_back(action);
        write.push_back(session);
        RegisterFunction(pk, name + S("Ins"), write, [k](CallContext& c) { return InsertSplit(c, *k); });
        RegisterFunction(pk, name + S("Upd"), write, [k](CallContext& c) { return UpdateSplit(c, *k); }).underHeldLock(held);
        RegisterFunction(pk, name + S("Del"), {line, In(k->centre), session}, [k](CallContext& c) { return DeleteSplit(c, *k); })
            .underHeldLock(held);
    }
}

} // namespace corvan::db::journal
