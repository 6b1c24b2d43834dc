/*
 * Declares the tables, views, entities and functions of one package, and holds the functions'
 * bodies. Annexes and items are edited first and chapters are linked to the items; PrepareRun then
 * lays down a session's draft rows, ComputeRun and StoreTyped fill in amounts, and Consolidate
 * turns the drafts into final rows that DeleteRuns can remove. The functions share no state in
 * memory: they meet only in the tables, where the session code, the FLDEF flag and the key of
 * year, quarter and day decide which rows a call may touch. Edits of items are guarded by row
 * locks. RegisterPactDatabase is the entry point and hands everything to Declare.
 */
#include "database/final_accounts/pact/PactDatabase.h"

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/budget/structure/Figures.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/final_accounts/FinalAccountsDatabase.h"

#include <QDate>
#include <mutex>

// The pact's tables: annexes (CFALLEGPATSTAB) and items (CFVOCIPATSTAB) of a year, the chapters
// linked to an item (CFPATSTABPEG), and the computed rows of the runs (CFSTAMPAPATSTAB). A run is
// the rows of a session for a year, quarter and day, one per item of the annexes taken: prepared
// ("N"), computed from the linked chapters, and consolidated ("S"), after which it is only printed
// or cancelled. A chapter-linked item adds up its chapters' figures, each from the one definition
// of the figures: the appropriation after variations, the commitments (assessments) standing at
// the end of the day, or the payment (collection) orders issued by then.

namespace corvan::db {

namespace {

// Literals are decoded as UTF-8 because the messages hold accented letters, as in "esiste già".
QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkPattoStab");
// Stands between the annex ids in the lists the calls pass, as in "12§15".
const QChar kListSeparator = QChar(0x00A7);

// The quarter of a day, 1 to 4.
int QuarterOf(const QDate& d) { return (d.month() - 1) / 3 + 1; }

// The run's key as the calls give it: year, quarter, day; the day must lie in that quarter of that year.
struct RunKey {
    qint64 year = 0;
    qint64 period = 0;
    // Stored and compared as yyyy-MM-dd text. The print view cuts this text by character position,
    // so the format must stay as it is.
    QString day; // ISO
};

// All the run functions get their key through here, so a day outside its quarter cannot reach the
// tables by this key. For year 2024 and quarter 2, 15 May passes, since (5 - 1) / 3 + 1 = 2; 1
// July gives 3 and is refused.
RunKey CheckedRun(CallContext& c, std::optional<qint64> year, std::optional<qint64> period, std::optional<QDate> day)
{
    // The tests for missing values stand first, because the later ones dereference the optionals.
    // The return below does so too, and relies on refuse leaving the function.
    if (!year || !period || !day || !day->isValid() || *period < 1 || *period > 4 || day->year() != *year || QuarterOf(*day) != *period)
        c.refuse(S("Dati mancanti o data incoreerente col periodo"));
    return {*year, *period, day->toString(Qt::ISODate)};
}

// For functions whose arguments are declared with types; missing arguments are left to CheckedRun,
// which refuses them all with one message.
RunKey RunOf(CallContext& c, const QString& yearName, const QString& periodName, const QString& dayName)
{
    return CheckedRun(c, c.integer(yearName), c.integer(periodName), c.date(dayName));
}

// The same from texts (a function of two forms declares its arguments as texts).
RunKey RunOfTexts(CallContext& c, const QString& yearName, const QString& periodName, const QString& dayName)
{
    // A text that is no whole number becomes an empty optional, so it ends in the same refusal as
    // a missing argument instead of passing as 0.
    const auto number = [&](const QString& name) -> std::optional<qint64> {
        bool ok = false;
        const qint64 n = c.text(name).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    };
    // The day comes as dd/MM/yyyy here; a text of another shape gives an invalid date, which
    // CheckedRun refuses.
    return CheckedRun(c, number(yearName), number(periodName), QDate::fromString(c.text(dayName).trimmed(), S("dd/MM/yyyy")));
}

// Turns the list into numbers that can be bound to placeholders. One entry that is no number
// refuses the whole call, so a mistyped list never works on part of the annexes. A repeated id is
// kept, which does no harm inside an IN condition.
QVariantList AnnexIds(CallContext& c, const QString& name)
{
    QVariantList ids;
    for (const QString& part : pact::AnnexesOfList(c.text(name))) {
        bool ok = false;
        const qint64 id = part.toLongLong(&ok);
        if (!ok)
            c.refuse(S("Elenco degli allegati non valido: '%1'").arg(part));
        ids << id;
    }
    // An empty list must stop here: InAnnexes would otherwise build a condition with nothing
    // between its brackets.
    if (ids.isEmpty())
        c.refuse(S("Nessun allegato scelto."));
    return ids;
}

// One placeholder for each bound value: 3 gives "?, ?, ?". The count must match the ids bound with
// the statement.
QString Marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << S("?");
    return m.join(S(", "));
}

// The items of the listed annexes (a condition on the item alias v).
QString InAnnexes(const QVariantList& ids) { return S("v.IDALLEGATO IN (%1)").arg(Marks(ids.size())); }

// Gives the lock keys of the items that exist at this moment. Callers that delete must therefore
// ask before they delete, and the list of annexes must not be empty.
QStringList ItemKeys(SqlRunner& sql, const QVariantList& annexes)
{
    QStringList keys;
    QSqlQuery q = sql.query(S("SELECT v.IDVOCEPATSTAB FROM CFVOCIPATSTAB v WHERE ") + InAnnexes(annexes), annexes);
    while (q.next())
        keys << LockKey({q.value(0).toLongLong()});
    return keys;
}

// ---- annexes and items

void CheckAnnex(EntityWrite& w)
{
    // The code is trimmed and put in upper case before the duplicate test, and stored that way, so
    // " a" and "A" count as the same annex.
    const QString code = w.text(S("INDALLEG")).trimmed().toUpper();
    if (code.isEmpty() || w.value(S("ESER")).isNull())
        w.refuse(S("Codice dell'allegato ed esercizio sono obbligatori."));
    w.set(S("INDALLEG"), code);
    // A null id is replaced by 0, because a comparison with NULL is never true in SQL and would
    // hide an existing duplicate. When an annex is changed, its own id keeps it from clashing with
    // itself.
    if (w.sql().exists(S("SELECT 1 FROM CFALLEGPATSTAB WHERE ESER = ? AND INDALLEG = ? AND IDALLEGATO <> ?"),
                       {w.value(S("ESER")), code, w.value(S("IDALLEGATO")).isNull() ? QVariant(qint64(0)) : w.value(S("IDALLEGATO"))}))
        w.refuse(S("L'allegato %1 esiste già nell'esercizio %2.").arg(code, w.text(S("ESER"))));
}

// Brings an item into the form the run functions rely on: a code in upper case, a side of "E" or
// "S", a known kind and amount, and a formula only where the kind calls for one. Kind and amount
// may stay empty; the queries read a null kind as "N" and a null amount as "S".
void CheckItem(EntityWrite& w)
{
    const QString code = w.text(S("INDVOCE")).trimmed().toUpper();
    if (code.isEmpty() || w.value(S("IDALLEGATO")).isNull())
        w.refuse(S("Codice della voce e allegato sono obbligatori."));
    w.set(S("INDVOCE"), code);
    const QString app = w.text(S("APP"));
    if (app != S("E") && app != S("S"))
        w.refuse(S("Indicare se la voce è di entrata o di spesa."));
    // "N" items add up linked chapters, "S" items carry a formula, and "I" items are neither
    // summed from chapters nor given a formula; their amounts come through StoreTyped.
    const QString kind = w.text(S("FLCALC"));
    if (!kind.isEmpty() && kind != S("N") && kind != S("S") && kind != S("I"))
        w.refuse(S("Tipo di voce non valido: %1").arg(kind));
    // Chooses the figure LinkedSums takes for the item: "S" the appropriation, "A" the committed
    // amount, "I" the orders issued.
    const QString taken = w.text(S("FLENTSPE"));
    if (!taken.isEmpty() && taken != S("S") && taken != S("A") && taken != S("I"))
        w.refuse(S("Importo di riferimento non valido: %1").arg(taken));
    if (kind == S("S")) {
        if (w.text(S("FORMULA")).trimmed().isEmpty())
            w.refuse(S("Una voce di calcolo deve avere la formula."));
    } else {
        // An item changed from "S" to another kind loses its old formula here; otherwise the print
        // view would go on handing it out.
        w.set(S("FORMULA"), NullValue());
    }
    if (!w.sql().exists(S("SELECT 1 FROM CFALLEGPATSTAB WHERE IDALLEGATO = ?"), {w.value(S("IDALLEGATO"))}))
        w.refuse(S("L'allegato %1 non esiste.").arg(w.text(S("IDALLEGATO"))));
    // The code has to be unique only within its annex, so two annexes may both have an item "E1".
    // A null id becomes 0 for the same reason as in CheckAnnex.
    if (w.sql().exists(S("SELECT 1 FROM CFVOCIPATSTAB WHERE IDALLEGATO = ? AND INDVOCE = ? AND IDVOCEPATSTAB <> ?"),
                       {w.value(S("IDALLEGATO")), code,
                        w.value(S("IDVOCEPATSTAB")).isNull() ? QVariant(qint64(0)) : w.value(S("IDVOCEPATSTAB"))}))
        w.refuse(S("La voce %1 esiste già nell'allegato.").arg(code));
}

// Removes the items `where` (over alias v, values `values`) with their links and computed rows.
void DeleteItems(SqlRunner& sql, const QString& where, const QVariantList& values)
{
    // The three deletions share this subquery, which reads the items themselves, so the items must
    // go last: once they are gone, the links and computed rows could no longer be found. Computed
    // rows go whatever their session and whether or not they are consolidated.
    const QString items = S("SELECT v.IDVOCEPATSTAB FROM CFVOCIPATSTAB v WHERE ") + where;
    sql.exec(S("DELETE FROM CFPATSTABPEG WHERE IDVOCEPATSTAB IN (%1)").arg(items), values);
    sql.exec(S("DELETE FROM CFSTAMPAPATSTAB WHERE IDVOCEPATSTAB IN (%1)").arg(items), values);
    sql.exec(S("DELETE FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB IN (%1)").arg(items), values);
}

// The caller must hold the annex's lock, while its items need only be free of other sessions'
// locks. All of them are checked before the first deletion, so one item open elsewhere keeps the
// whole annex.
int DeleteAnnex(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(S("IDALLEGATO"));
    RequireHeldLock(sql, S("CFALLEGPATSTAB"), {id}, c.sessionCode());
    // Read before DeleteItems, because the keys are needed again to release the locks when the
    // items no longer exist.
    const QStringList items = ItemKeys(sql, {id});
    const LockChecks locks(sql, S("CFVOCIPATSTAB"), items);
    for (const QString& k : items)
        locks.refuseHeldByOthers(k, c.sessionCode());
    DeleteItems(sql, S("v.IDALLEGATO = ?"), {id});
    ReleaseLocks(sql, S("CFVOCIPATSTAB"), items, c.sessionCode());
    sql.exec(S("DELETE FROM CFALLEGPATSTAB WHERE IDALLEGATO = ?"), {id});
    ReleaseLock(sql, S("CFALLEGPATSTAB"), LockKey({id}), c.sessionCode());
    return 1;
}

// Needs the item's own lock, held by this session, and gives it up once the row is gone. The
// chapter links and computed rows go with the item.
int DeleteItem(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(S("IDVOCEPATSTAB"));
    RequireHeldLock(sql, S("CFVOCIPATSTAB"), {id}, c.sessionCode());
    DeleteItems(sql, S("v.IDVOCEPATSTAB = ?"), {id});
    ReleaseLock(sql, S("CFVOCIPATSTAB"), LockKey({id}), c.sessionCode());
    return 1;
}

// The item's lock on the stamp the form read; the fourth argument ("S") asks for the lock itself.
int LockItem(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(S("IDVOCEPATSTAB"));
    const QString key = LockKey({id});
    // The answer about another session's lock comes last, after the tests on the row and its
    // stamp. A user whose data are out of date is thus told to refresh even when somebody else
    // also holds the item.
    const LockCheck locks(sql, S("CFVOCIPATSTAB"), key);
    const QVariant current = sql.scalar(S("SELECT TMSLOCK FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {id});
    // Existence is asked for separately, since a missing row and a row without a stamp could look
    // alike in the value read above.
    if (!sql.exists(S("SELECT 1 FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {id}))
        return c.fail(S("Il record %1 non esiste più: aggiornare i dati").arg(id.toString()));
    const QString read = c.text(S("TMSLOCK"));
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
    // The stamp the form read must still be the one in the row. If another session has saved in
    // between, the lock is denied, so that the form cannot overwrite changes it has not shown.
    if (read != current.toString())
        return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
    locks.refuseHeldByOthers(c.sessionCode());
    // The lock is recorded with the stamp just verified, and the same stamp goes back to the
    // caller.
    RecordLock(sql, S("CFVOCIPATSTAB"), key, c.sessionCode(), current.toString());
    c.setOutput(S("TMSLOCKATTUALE"), current.toString());
    return 1;
}

// Locks the items of the listed annexes in one call. Unlike LockItem it compares no stamp from the
// caller: it records each item with the stamp found in the table now.
int LockAll(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariantList annexes = AnnexIds(c, S("ELENCOALLEGATI"));
    QSqlQuery q = sql.query(S("SELECT v.IDVOCEPATSTAB, v.TMSLOCK FROM CFVOCIPATSTAB v WHERE ") + InAnnexes(annexes), annexes);
    // Keys and stamps are gathered first, because the lock checks want the whole list of keys and
    // the locks are written only after the reading is done.
    std::vector<std::pair<QString, QString>> items;
    QStringList keys;
    while (q.next()) {
        items.emplace_back(LockKey({q.value(0).toLongLong()}), q.value(1).toString());
        keys << items.back().first;
    }
    const LockChecks locks(sql, S("CFVOCIPATSTAB"), keys);
    for (const auto& [key, stamp] : items) {
        locks.refuseHeldByOthers(key, c.sessionCode());
        // Past the refusal above, a lock found on the item can only be this session's own. It is
        // left alone, so the stamp recorded when it was taken is kept.
        if (!locks.rowLock(key))
            RecordLock(sql, S("CFVOCIPATSTAB"), key, c.sessionCode(), stamp);
    }
    return 1;
}

// The counterpart of LockAll. It works on the items the annexes have now, and passes the session
// code so that the release is for this session's locks.
int ReleaseAll(CallContext& c)
{
    ReleaseLocks(c.sql(), S("CFVOCIPATSTAB"), ItemKeys(c.sql(), AnnexIds(c, S("ELENCOALLEGATI"))), c.sessionCode());
    return 1;
}

// Before a change or deletion: consolidated pacts of the item (of the annex) are worth a question.
int Alert(CallContext& c)
{
    SqlRunner& sql = c.sql();
    // When both ids are given the item wins, and the question is about that item alone.
    const bool item = !c.isNull(S("IDVOCEPATSTAB"));
    const QVariant id = item ? c.value(S("IDVOCEPATSTAB")) : c.value(S("IDALLEGATO"));
    const QString where = item ? S("s.IDVOCEPATSTAB = ?") : S("v.IDALLEGATO = ?");
    // Counts periods, not rows: ten consolidated items of 2024-1 count once, and together with
    // rows of 2024-2 the answer is 2. The day plays no part.
    const QVariant frozen = sql.scalar(S("SELECT COUNT(DISTINCT s.ESER || '-' || s.PERIODO) FROM CFSTAMPAPATSTAB s "
                                         "JOIN CFVOCIPATSTAB v ON v.IDVOCEPATSTAB = s.IDVOCEPATSTAB WHERE s.FLDEF = 'S' AND ") +
                                           where,
                                       {id});
    // Only a question, not a refusal. With no consolidated period the call simply succeeds.
    if (frozen.toLongLong() > 0)
        return c.ask(S("Esistono %1 patti consolidati calcolati con %2: continuare?")
                         .arg(frozen.toLongLong())
                         .arg(item ? S("questa voce") : S("le voci di questo allegato")));
    return 1;
}

// ---- chapter links

// The item (kind "N") with its annex's year and its side.
struct LinkedItem {
    QVariant id, year, app;
};

// Gate for showing and adding links: the item must exist and be of kind "N", a null kind counting
// as "N". The year comes from the annex, because the item has none of its own.
LinkedItem ItemForLinks(CallContext& c)
{
    const std::optional<QVariantList> row =
        c.sql().firstRow(S("SELECT v.IDVOCEPATSTAB, a.ESER, v.APP, COALESCE(v.FLCALC, 'N') FROM CFVOCIPATSTAB v "
                           "JOIN CFALLEGPATSTAB a ON a.IDALLEGATO = v.IDALLEGATO WHERE v.IDVOCEPATSTAB = ?"),
                         {c.value(S("IDVOCEPATSTAB"))});
    if (!row)
        c.refuse(S("La voce %1 non esiste.").arg(c.text(S("IDVOCEPATSTAB"))));
    if (row->at(3).toString() != S("N"))
        c.refuse(S("Solo le voci di aggancio al P.E.G. si collegano ai capitoli."));
    return {row->at(0), row->at(1), row->at(2)};
}

// The chapters as the link forms show them (alias c).
QString ChapterColumns()
{
    // Needs the aliases a, d, r and g from ChapterJoins, and c from the caller's own FROM clause,
    // so the two functions have to be used together and changed together.
    return S("c.IDCAPITOLO, c.ESER, a.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) +
           S(", a.CODRESP, r.DESRESP, c.APP, c.UEB, c.CAP, c.ART, c.CODTIT, c.CODCAT, c.CODRIS, c.CODFNZ, c.CODSER, c.CODINT, c.CODVOCE, ") +
           MlAs(S("DESANAGRCAP"), S("g"));
}

// Outer joins throughout, so a chapter without a description, centre or responsible person still
// shows up, with nulls in those columns.
QString ChapterJoins()
{
    return S(" LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
             "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR "
             "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP");
}

int LinkableView(CallContext& c)
{
    SqlRunner& sql = c.sql();
    // Checked before the session's earlier choice is deleted, so a call with an unsuitable item
    // leaves that choice as it was.
    const LinkedItem item = ItemForLinks(c);
    // the item chosen is a work row of the session, so that the view binds nothing of the call
    sql.exec(S("DELETE FROM CFPATSTABSCELTA WHERE CODSES = ?"), {c.sessionCode()});
    c.registerWorkTable(S("CFPATSTABSCELTA"));
    // The session code is the whole key of this table, so a session has one chosen item at a time
    // and the earlier row must be deleted first.
    sql.exec(S("INSERT INTO CFPATSTABSCELTA (CODSES, IDVOCEPATSTAB, ESER, APP) VALUES (?, ?, ?, ?)"),
             {c.sessionCode(), item.id, item.year, item.app});
    // Offers the chapters of the item's year and side that are not yet linked to it. The NOT
    // EXISTS looks at this item only, so a chapter linked to another item is still offered.
    c.setOutput(S("NOMEVISTA"),
                c.createSessionView(S("VWPATSTABCAPDAAGG"),
                                    S("SELECT ") + ChapterColumns() + S(" FROM CFPATSTABSCELTA w JOIN CFCAPITOLIPEG c ON c.ESER = w.ESER AND c.APP = w.APP") +
                                        ChapterJoins() +
                                        S(" WHERE w.CODSES = :CODSESSIONE AND NOT EXISTS (SELECT 1 FROM CFPATSTABPEG l "
                                          "WHERE l.IDVOCEPATSTAB = w.IDVOCEPATSTAB AND l.IDCAPITOLO = c.IDCAPITOLO)")));
    return 1;
}

// Adding a link needs the item's lock held by this session, which is stricter than removing one.
// The new link carries the session code.
int LinkChapter(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const LinkedItem item = ItemForLinks(c);
    RequireHeldLock(sql, S("CFVOCIPATSTAB"), {item.id}, c.sessionCode());
    const QVariant chapter = c.value(S("IDCAPITOLO"));
    // Keeps the links consistent with the sums: LinkedSums chooses revenue or expenditure figures
    // by the item's side, and a chapter of the other side would not fit them.
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND ESER = ? AND APP = ?"), {chapter, item.year, item.app}))
        return c.fail(S("Il capitolo %1 non è del lato e dell'esercizio della voce.").arg(chapter.toString()));
    // Item and chapter together are the key of the link table. Testing first gives the user a
    // clear message instead of a key error.
    if (sql.exists(S("SELECT 1 FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ? AND IDCAPITOLO = ?"), {item.id, chapter}))
        return c.fail(S("Il capitolo %1 è già collegato alla voce.").arg(chapter.toString()));
    sql.exec(S("INSERT INTO CFPATSTABPEG (IDVOCEPATSTAB, IDCAPITOLO, CODSES) VALUES (?, ?, ?)"), {item.id, chapter, c.sessionCode()});
    return 1;
}

// Does not go through ItemForLinks, so links left on an item that has since changed kind can still
// be removed. Such links count for nothing meanwhile, because LinkedSums takes only items of kind
// "N".
int UnlinkChapters(CallContext& c, bool all)
{
    SqlRunner& sql = c.sql();
    const QVariant item = c.value(S("IDVOCEPATSTAB"));
    CheckNotHeldByOthers(sql, S("CFVOCIPATSTAB"), LockKey({item}), c.sessionCode());
    // Removing all links succeeds even when there are none; removing a single link that does not
    // exist is reported as a failure.
    if (all)
        sql.exec(S("DELETE FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ?"), {item});
    else if (sql.exec(S("DELETE FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ? AND IDCAPITOLO = ?"), {item, c.value(S("IDCAPITOLO"))}) == 0)
        return c.fail(S("Il capitolo non è collegato alla voce."));
    return 1;
}

// ---- runs

// The run's rows of the session for the listed annexes (alias s, with its item v).
QString SessionRun(const QVariantList& annexes)
{
    // The placeholders stand in the order session, year, quarter, day, annex ids. RunValues builds
    // its list in that same order, so a change here needs one there.
    return S("s.CODSES = ? AND s.FLDEF = 'N' AND s.ESER = ? AND s.PERIODO = ? AND s.DTASTAMPA = ? AND s.IDVOCEPATSTAB IN "
             "(SELECT v.IDVOCEPATSTAB FROM CFVOCIPATSTAB v WHERE %1)")
        .arg(InAnnexes(annexes));
}

QVariantList RunValues(CallContext& c, const RunKey& run, const QVariantList& annexes)
{
    return QVariantList{c.sessionCode(), run.year, run.period, run.day} + annexes;
}

// Creates one zero draft row per item for ComputeRun and StoreTyped to fill. Earlier drafts of the
// same session, year, quarter and annexes are dropped whatever their day: preparing 30 June
// discards a run prepared for 15 May. Drafts of other sessions are left alone.
int PrepareRun(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const RunKey run = RunOf(c, S("ESER"), S("PERIODO"), S("DTASTAMPA"));
    const QVariantList annexes = AnnexIds(c, S("ELENCOALLEGATI"));
    // Looks at neither day nor session: one consolidated row for the quarter, whoever made it and
    // for whichever day, blocks the chosen annexes until it is cancelled.
    if (sql.exists(S("SELECT 1 FROM CFSTAMPAPATSTAB s JOIN CFVOCIPATSTAB v ON v.IDVOCEPATSTAB = s.IDVOCEPATSTAB "
                     "WHERE s.FLDEF = 'S' AND s.ESER = ? AND s.PERIODO = ? AND ") +
                       InAnnexes(annexes),
                   QVariantList{run.year, run.period} + annexes))
        return c.fail(S("Il patto del periodo %1 dell'esercizio %2 è già consolidato: annullarlo prima di calcolarlo di nuovo.")
                          .arg(run.period)
                          .arg(run.year));
    // a run prepared again starts over
    sql.exec(S("DELETE FROM CFSTAMPAPATSTAB WHERE CODSES = ? AND FLDEF = 'N' AND ESER = ? AND PERIODO = ? AND IDVOCEPATSTAB IN "
               "(SELECT v.IDVOCEPATSTAB FROM CFVOCIPATSTAB v WHERE %1)")
                 .arg(InAnnexes(annexes)),
             QVariantList{c.sessionCode(), run.year, run.period} + annexes);
    QSqlQuery items = sql.query(S("SELECT v.IDVOCEPATSTAB FROM CFVOCIPATSTAB v WHERE ") + InAnnexes(annexes) + S(" ORDER BY v.IDALLEGATO, v.INDVOCE"),
                                annexes);
    // The ids are read to the end first, both to know how many row ids to reserve and to finish
    // the query before the inserts.
    QVariantList ids;
    while (items.next())
        ids << items.value(0);
    if (ids.isEmpty())
        return c.fail(S("Gli allegati scelti non hanno voci."));
    // The year to compare with is the one before unless the caller names another: 2024 gives 2023.
    const QVariant previous = c.isNull(S("ESERMIN")) ? QVariant(run.year - 1) : c.value(S("ESERMIN"));
    // Reserves the row ids in one go; the loop counts up from the first. Three items starting at
    // 41 take 41, 42 and 43.
    qint64 next = ReserveIds(sql, S("CFSTAMPAPATSTAB"), ids.size());
    for (const QVariant& item : ids)
        sql.later(S("INSERT INTO CFSTAMPAPATSTAB (IDSTAMPA, IDVOCEPATSTAB, ESER, ESERMIN, DTASTAMPA, PERIODO, IMPESER, IMPESERMIN, FLDEF, CODSES) "
                    "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 'N', ?)"),
                  {next++, item, run.year, previous, run.day, run.period, c.sessionCode()});
    return 1;
}

// What the linked chapters of one side come to by item, for the amount taken: rows IDVOCEPATSTAB, IMP.
QString LinkedSums(figures::Side side, const QString& taken, const QString& itemCondition)
{
    // Narrows the figures to chapters linked to some item, so that they are not worked out for the
    // whole budget. Which chapter belongs to which item is settled by the join further down.
    const QString linked = S("fm.IDCAPITOLO IN (SELECT fl.IDCAPITOLO FROM CFPATSTABPEG fl)");
    // The day is bound once, in PRM, and read from there wherever a figure needs it. The number of
    // placeholders thus does not depend on how often the figure uses the day.
    const QString asAt = S("(SELECT fq.DT FROM PRM fq)");
    QString figure;
    // The chapter condition is written for alias fm; for the orders it is rewritten to fo. The
    // last branch takes the appropriation, which is given no day, so for those items the day of
    // the run does not change the amount.
    if (taken == S("A"))
        figure = figures::CommittedByChapter(side, linked, asAt);
    else if (taken == S("I"))
        figure = figures::OrderedByChapter(side, QString(linked).replace(S("fm."), S("fo.")), asAt);
    else
        figure = S("SELECT c.IDCAPITOLO, CAST(%1 AS BIGINT) AS IMP FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO IN (SELECT fl.IDCAPITOLO FROM CFPATSTABPEG fl)")
                     .arg(figures::Appropriation(S("c")));
    // The placeholders are day, side, amount taken, then the annex ids, for all three figures
    // alike. A linked chapter without a figure counts as 0: 10000 and 2500 cents plus one such
    // chapter give 12500. A chapter linked to two items counts in both. Both texts go in through
    // one arg call, so a percent sign inside the figure is not taken for a place marker.
    return S("WITH PRM AS (SELECT CAST(? AS VARCHAR(10)) AS DT) "
             "SELECT l.IDVOCEPATSTAB, CAST(COALESCE(SUM(f.IMP), 0) AS BIGINT) FROM CFPATSTABPEG l JOIN CFVOCIPATSTAB v ON v.IDVOCEPATSTAB = l.IDVOCEPATSTAB "
             "LEFT JOIN (%1) f ON f.IDCAPITOLO = l.IDCAPITOLO WHERE v.APP = ? AND COALESCE(v.FLCALC, 'N') = 'N' AND COALESCE(v.FLENTSPE, 'S') = ? AND %2 "
             "GROUP BY l.IDVOCEPATSTAB")
        .arg(figure, itemCondition);
}

// Can be repeated on the same draft, for instance after links have changed, because chapter-linked
// rows are set to 0 first. LinkedSums returns no row for an item without links, which would
// otherwise keep its old amount. Rows of kinds "I" and "S" are not touched, so typed amounts
// survive.
int ComputeRun(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const RunKey run = RunOf(c, S("ESER"), S("PERIODO"), S("DTASTAMPA"));
    const QVariantList annexes = AnnexIds(c, S("ELENCOALLEGATI"));
    const QVariantList runValues = RunValues(c, run, annexes);
    // Tests for the exact day, so a run prepared for one day cannot be computed for another.
    if (!sql.exists(S("SELECT 1 FROM CFSTAMPAPATSTAB s WHERE ") + SessionRun(annexes), runValues))
        return c.fail(S("Nessun patto in preparazione per il periodo e la data scelti: prepararlo prima."));
    // chapter-linked items without chapters come to nothing
    sql.exec(S("UPDATE CFSTAMPAPATSTAB SET IMPESER = 0 WHERE IDSTAMPA IN (SELECT s.IDSTAMPA FROM CFSTAMPAPATSTAB s JOIN CFVOCIPATSTAB v0 "
               "ON v0.IDVOCEPATSTAB = s.IDVOCEPATSTAB WHERE COALESCE(v0.FLCALC, 'N') = 'N' AND %1)")
                 .arg(SessionRun(annexes)),
             runValues);
    // Six queries, two sides by three amounts. An item has one side and one amount taken, so it
    // falls into just one of them and no sum overwrites another.
    for (const figures::Side side : {figures::Side::Revenue, figures::Side::Expenditure}) {
        const QString app = side == figures::Side::Revenue ? S("E") : S("S");
        for (const QString& taken : {S("S"), S("A"), S("I")}) {
            // The sums are collected before any update is queued, so the query is finished by
            // then.
            std::vector<std::pair<QVariant, qint64>> sums;
            QSqlQuery q = sql.query(LinkedSums(side, taken, InAnnexes(annexes)), QVariantList{run.day, app, taken} + annexes);
            while (q.next())
                sums.emplace_back(q.value(0), q.value(1).toLongLong());
            for (const auto& [item, sum] : sums)
                sql.later(S("UPDATE CFSTAMPAPATSTAB SET IMPESER = ? WHERE CODSES = ? AND FLDEF = 'N' AND ESER = ? AND PERIODO = ? "
                            "AND DTASTAMPA = ? AND IDVOCEPATSTAB = ?"),
                          {sum, c.sessionCode(), run.year, run.period, run.day, item});
        }
    }
    return 1;
}

// Without an IDSTAMPA it inserts a draft row; with one it changes the amounts of that row and
// nothing else. The run key is checked in both cases.
int StoreTyped(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const RunKey run = RunOf(c, S("ESER"), S("PERIODO"), S("DTASTAMPA"));
    // Amounts are stored as whole cents, so 12.50 becomes 1250; a missing amount is stored as 0,
    // not as null.
    const QVariant amount = c.isNull(S("IMPESER")) ? QVariant(qint64(0)) : QVariant(qint64(c.amount(S("IMPESER"))->cents()));
    const QVariant before = c.isNull(S("IMPESERMIN")) ? QVariant(qint64(0)) : QVariant(qint64(c.amount(S("IMPESERMIN"))->cents()));
    if (!c.isNull(S("IDSTAMPA"))) {
        // The session and FLDEF = 'N' in the condition keep a caller from changing another
        // session's draft or a consolidated row by its id. No row changed means the id is not one
        // of this session's drafts.
        if (sql.exec(S("UPDATE CFSTAMPAPATSTAB SET IMPESER = ?, IMPESERMIN = ? WHERE IDSTAMPA = ? AND CODSES = ? AND FLDEF = 'N'"),
                     {amount, before, c.value(S("IDSTAMPA")), c.sessionCode()}) == 0)
            return c.fail(S("La riga %1 non è del patto in preparazione della sessione.").arg(c.text(S("IDSTAMPA"))));
        c.setOutput(S("IDSTAMPAOUT"), c.text(S("IDSTAMPA")));
        return 1;
    }
    if (!sql.exists(S("SELECT 1 FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {c.value(S("IDVOCEPATSTAB"))}))
        return c.fail(S("La voce %1 non esiste.").arg(c.text(S("IDVOCEPATSTAB"))));
    const qint64 id = c.nextId(S("CFSTAMPAPATSTAB"));
    sql.exec(S("INSERT INTO CFSTAMPAPATSTAB (IDSTAMPA, IDVOCEPATSTAB, ESER, ESERMIN, DTASTAMPA, PERIODO, IMPESER, IMPESERMIN, FLDEF, CODSES) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)"),
             {id, c.value(S("IDVOCEPATSTAB")), run.year, c.isNull(S("ESERMIN")) ? QVariant(run.year - 1) : c.value(S("ESERMIN")), run.day, run.period,
              amount, before, c.sessionCode()});
    c.setOutput(S("IDSTAMPAOUT"), QString::number(id));
    return 1;
}

// Takes no list of annexes: whatever this session has prepared for the year, quarter and day
// becomes final together.
int Consolidate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const RunKey run = RunOf(c, S("ESER"), S("PERIODO"), S("DTASTAMPA"));
    const QVariantList key{c.sessionCode(), run.year, run.period, run.day};
    const QString mine = S("CODSES = ? AND FLDEF = 'N' AND ESER = ? AND PERIODO = ? AND DTASTAMPA = ?");
    // PrepareRun made a similar test, but another session may have consolidated the same quarter
    // since. The join pairs each of this session's drafts with a final row of the same item, year
    // and quarter, whatever its day; a single pair stops the whole call.
    if (sql.exists(S("SELECT 1 FROM CFSTAMPAPATSTAB s JOIN CFSTAMPAPATSTAB t ON t.IDVOCEPATSTAB = s.IDVOCEPATSTAB AND t.FLDEF = 'S' "
                     "AND t.ESER = s.ESER AND t.PERIODO = s.PERIODO WHERE s.CODSES = ? AND s.FLDEF = 'N' AND s.ESER = ? AND s.PERIODO = ? "
                     "AND s.DTASTAMPA = ?"),
                   key))
        return c.fail(S("Il patto del periodo %1 dell'esercizio %2 è già consolidato.").arg(run.period).arg(run.year));
    // Only the flag changes; the amounts stay as last computed or typed. No row changed means
    // there was no draft for this key.
    if (sql.exec(S("UPDATE CFSTAMPAPATSTAB SET FLDEF = 'S' WHERE ") + mine, key) == 0)
        return c.fail(S("Nessun patto in preparazione da consolidare per il periodo e la data scelti."));
    return 1;
}

// Two forms told apart by the fourth argument: ("N"|"S") year, period, day, flag, session; otherwise
// the older reprint's annex, day, first and last centre, session.
int DeleteRuns(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString flag = c.text(S("P4"));
    // A flag of "N" drops this session's own drafts, and finding none is no error. "S" cancels the
    // consolidated rows of that day for all annexes and whichever session made them, and fails
    // when there are none.
    if (flag == S("N") || flag == S("S")) {
        const RunKey run = RunOfTexts(c, S("P1"), S("P2"), S("P3"));
        if (flag == S("N"))
            sql.exec(S("DELETE FROM CFSTAMPAPATSTAB WHERE CODSES = ? AND FLDEF = 'N' AND ESER = ? AND PERIODO = ? AND DTASTAMPA = ?"),
                     {c.sessionCode(), run.year, run.period, run.day});
        else if (sql.exec(S("DELETE FROM CFSTAMPAPATSTAB WHERE FLDEF = 'S' AND ESER = ? AND PERIODO = ? AND DTASTAMPA = ?"),
                          {run.year, run.period, run.day}) == 0)
            return c.fail(S("Nessun patto consolidato per il periodo e la data scelti."));
        return 1;
    }
    // In this form the fourth argument is the last centre, as in "12", "30/06/2024", "9", "10" for
    // annex 12 and centres 9 to 10, both included. Any part that cannot be read stops the call
    // before anything is deleted. Rows without a centre fall outside every range.
    bool ok = false;
    const qint64 annex = c.text(S("P1")).toLongLong(&ok);
    const QDate day = QDate::fromString(c.text(S("P2")), S("dd/MM/yyyy"));
    bool firstOk = false, lastOk = false;
    const qint64 first = c.text(S("P3")).toLongLong(&firstOk);
    const qint64 last = flag.toLongLong(&lastOk);
    if (!ok || !day.isValid() || !firstOk || !lastOk)
        return c.fail(S("Dati errati incompleti o errati"));
    // centres compared as numbers: "9" comes before "10"
    if (sql.exec(S("DELETE FROM CFSTAMPAPATSTAB WHERE FLDEF = 'S' AND DTASTAMPA = ? AND NUMCDR >= ? AND NUMCDR <= ? AND IDVOCEPATSTAB IN "
                   "(SELECT v.IDVOCEPATSTAB FROM CFVOCIPATSTAB v WHERE v.IDALLEGATO = ?)"),
                 {day.toString(Qt::ISODate), first, last, annex}) == 0)
        return c.fail(S("Nessun patto consolidato per l'allegato, la data e i centri scelti."));
    return 1;
}

// ---- duplication

// Copies the annex `from` as a new annex of `year` with `code` and `description` (null: its own);
// links go to the chapters of that year of the same identity.
void CopyAnnex(CallContext& c, const QVariant& from, const QVariant& year, const QVariant& code, const QVariant& description)
{
    SqlRunner& sql = c.sql();
    const qint64 annex = c.nextId(S("CFALLEGPATSTAB"));
    // The text columns of the description, one per language; the position in the list decides
    // which part of a given description goes where.
    QStringList ml{S("DESALLEG"), S("DESALLEG__1"), S("DESALLEG__2"), S("DESALLEG__3")};
    // The whole row is copied in SQL, and a null code keeps the source's own. The other branch
    // inserts the code as given, so a caller that passes a description must pass a code as well;
    // DuplicateAnnex does so.
    if (description.isNull()) {
        sql.exec(S("INSERT INTO CFALLEGPATSTAB (IDALLEGATO, ESER, INDALLEG, %1, CODSES, TMSLOCK) SELECT ?, ?, COALESCE(?, INDALLEG), %1, ?, ? "
                   "FROM CFALLEGPATSTAB WHERE IDALLEGATO = ?")
                     .arg(ml.join(S(", "))),
                 {annex, year, code, c.sessionCode(), NewLockStamp(), from});
    } else {
        // The description arrives as one text with the languages joined. It is padded to four
        // parts and cut at four, so that the values match the nine placeholders: three keys, four
        // texts, session and stamp. Two given languages leave two nulls.
        QStringList parts = description.toString().split(LangSeparator);
        while (parts.size() < 4)
            parts << QString();
        QVariantList values{annex, year, code};
        for (const QString& p : parts.mid(0, 4))
            values << (p.trimmed().isEmpty() ? NullValue() : QVariant(p.trimmed()));
        values << c.sessionCode() << NewLockStamp();
        sql.exec(S("INSERT INTO CFALLEGPATSTAB (IDALLEGATO, ESER, INDALLEG, %1, CODSES, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(ml.join(S(", "))),
                 values);
    }
    // Copied unchanged. Formulas can stay as they are, because the copies keep their item codes. A
    // new column of the items has to be added here, or duplicates lose it.
    const QString itemColumns = S("INDVOCE, APP, FLCALC, FLENTSPE, DESVOCE, DESVOCE__1, DESVOCE__2, DESVOCE__3, DESRIF, DESRIF__1, DESRIF__2, DESRIF__3, FORMULA");
    // read whole before writing: the connection serves the writes in between
    QVariantList olds;
    QSqlQuery items = sql.query(S("SELECT IDVOCEPATSTAB FROM CFVOCIPATSTAB WHERE IDALLEGATO = ? ORDER BY INDVOCE"), {from});
    while (items.next())
        olds << items.value(0);
    for (const QVariant& old : olds) {
        const qint64 item = c.nextId(S("CFVOCIPATSTAB"));
        // The copy gets its own id, session and lock stamp; taking over the old stamp would tie it
        // to the state of another row.
        sql.exec(S("INSERT INTO CFVOCIPATSTAB (IDVOCEPATSTAB, IDALLEGATO, %1, CODSES, TMSLOCK) SELECT ?, ?, %1, ?, ? FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?")
                     .arg(itemColumns),
                 {item, annex, c.sessionCode(), NewLockStamp(), old});
        // Each old link leads through its chapter o to the matching chapter n of the target year.
        // A chapter without a match there yields no row, so its link is left out of the copy
        // without a message.
        sql.exec(S("INSERT INTO CFPATSTABPEG (IDVOCEPATSTAB, IDCAPITOLO, CODSES) SELECT ?, n.IDCAPITOLO, ? FROM CFPATSTABPEG l "
                   "JOIN CFCAPITOLIPEG o ON o.IDCAPITOLO = l.IDCAPITOLO JOIN CFCAPITOLIPEG n ON n.ESER = ? AND %1 WHERE l.IDVOCEPATSTAB = ?")
                     .arg(budget::SameChapterSql(S("n"), S("o"))),
                 {item, c.sessionCode(), year, old});
    }
}

// Copies the year's annexes, with items and links, to the year after it. An existing structure
// there is replaced only when the caller passes "S", and only if no other session holds one of its
// items.
int DuplicateYear(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Indicare l'esercizio da duplicare."));
    const qint64 next = *year + 1;
    // Tested before the next year is touched, so an empty source year cannot wipe the structure
    // already there.
    if (!sql.exists(S("SELECT 1 FROM CFALLEGPATSTAB WHERE ESER = ?"), {*year}))
        return c.fail(S("L'esercizio %1 non ha allegati da duplicare.").arg(*year));
    if (sql.exists(S("SELECT 1 FROM CFALLEGPATSTAB WHERE ESER = ?"), {next})) {
        if (c.text(S("FLSOVRASCRIVI")) != S("S"))
            return c.fail(S("La struttura del patto dell'esercizio %1 esiste già.").arg(next));
        QVariantList annexes;
        QSqlQuery q = sql.query(S("SELECT IDALLEGATO FROM CFALLEGPATSTAB WHERE ESER = ?"), {next});
        while (q.next())
            annexes << q.value(0);
        // Read and checked before anything is deleted. The list of annexes cannot be empty here,
        // because the test above found at least one.
        const QStringList items = ItemKeys(sql, annexes);
        const LockChecks locks(sql, S("CFVOCIPATSTAB"), items);
        for (const QString& k : items)
            locks.refuseHeldByOthers(k, c.sessionCode());
        // The items go before their annexes, since the condition finds them through the annex
        // table. The computed rows of these items go too.
        DeleteItems(sql, S("v.IDALLEGATO IN (SELECT IDALLEGATO FROM CFALLEGPATSTAB WHERE ESER = ?)"), {next});
        sql.exec(S("DELETE FROM CFALLEGPATSTAB WHERE ESER = ?"), {next});
    }
    QSqlQuery annexes = sql.query(S("SELECT IDALLEGATO FROM CFALLEGPATSTAB WHERE ESER = ? ORDER BY INDALLEG"), {*year});
    // The ids are collected first, because CopyAnnex inserts into the very table this query reads.
    QVariantList ids;
    while (annexes.next())
        ids << annexes.value(0);
    // The two nulls keep each annex's own code and description. The codes cannot clash, as the
    // target year holds no annexes by now.
    for (const QVariant& a : ids)
        CopyAnnex(c, a, next, NullValue(), NullValue());
    return 1;
}

// Copies an annex within its own year, which is why a new code is required: year and code together
// identify an annex.
int DuplicateAnnex(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<QVariantList> annex = sql.firstRow(S("SELECT ESER FROM CFALLEGPATSTAB WHERE IDALLEGATO = ?"), {c.value(S("IDALLEGATO"))});
    if (!annex)
        return c.fail(S("L'allegato %1 non esiste.").arg(c.text(S("IDALLEGATO"))));
    const QString code = c.text(S("INDALLEG")).trimmed().toUpper();
    // Two characters is the width declared for INDALLEG.
    if (code.isEmpty() || code.size() > 2)
        return c.fail(S("Il codice del nuovo allegato è obbligatorio (al massimo due caratteri)."));
    if (sql.exists(S("SELECT 1 FROM CFALLEGPATSTAB WHERE ESER = ? AND INDALLEG = ?"), {annex->at(0), code}))
        return c.fail(S("L'allegato %1 esiste già nell'esercizio %2.").arg(code, annex->at(0).toString()));
    // A null description means the source's texts are taken over in all languages.
    CopyAnnex(c, c.value(S("IDALLEGATO")), annex->at(0), code, c.isNull(S("DESALLEG")) ? NullValue() : c.value(S("DESALLEG")));
    return 1;
}

// The demo body's pact of the working year: one annex whose current revenue (titles 1 to 3) and
// current expenditure (title 1) are linked to two items, an item typed by hand and their balance,
// so that a run can be prepared and computed and the chapters left over linked.
void DemoPact(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    const int year = QDate::currentDate().year();
    // Does nothing without chapters to link, or when the year already has annexes, so it does not
    // add a second demo annex.
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}) || sql.exists(S("SELECT 1 FROM CFALLEGPATSTAB WHERE ESER = ?"), {year}))
        return;
    const qint64 annex = d.nextId(S("CFALLEGPATSTAB"));
    d.insert(S("CFALLEGPATSTAB"), {{S("IDALLEGATO"), annex}, {S("ESER"), year}, {S("INDALLEG"), S("A")},
                                   {S("DESALLEG"), ItalianGerman("Saldo di finanza pubblica", "Saldo der öffentlichen Finanzen")}});
    // The kind and taken fields go to FLCALC and FLENTSPE. The formula must be a string, empty if
    // there is none, because its first character is read below; chapters may be null, which means
    // no links.
    const struct {
        const char *code, *app, *kind, *taken, *formula, *italian, *german, *chapters;
    } items[] = {
        {"E1", "E", "N", "A", "", "Entrate correnti accertate", "Festgestellte laufende Einnahmen", "APP = 'E' AND CAP < 400"},
        {"S1", "S", "N", "A", "", "Spese correnti impegnate", "Zweckgebundene laufende Ausgaben", "APP = 'S' AND CAP < 2000"},
        {"M1", "E", "I", "S", "", "Rettifiche comunicate dalla Regione", "Von der Region mitgeteilte Berichtigungen", nullptr},
        {"T1", "E", "S", "S", "E1 - S1 + M1", "Saldo finanziario", "Finanzsaldo", nullptr},
    };
    for (const auto& it : items) {
        const qint64 id = d.nextId(S("CFVOCIPATSTAB"));
        QVariantHash row{{S("IDVOCEPATSTAB"), id}, {S("IDALLEGATO"), annex},   {S("INDVOCE"), S(it.code)},
                         {S("APP"), S(it.app)},    {S("FLCALC"), S(it.kind)}, {S("FLENTSPE"), S(it.taken)},
                         {S("DESVOCE"), ItalianGerman(it.italian, it.german)}};
        // For items without a formula the column is left out of the row altogether.
        if (*it.formula)
            row.insert(S("FORMULA"), S(it.formula));
        d.insert(S("CFVOCIPATSTAB"), row);
        // The condition is appended to the statement as it stands, which works because it comes
        // from the constants above; only the item id and the year are bound.
        if (it.chapters)
            sql.exec(S("INSERT INTO CFPATSTABPEG (IDVOCEPATSTAB, IDCAPITOLO) SELECT ?, IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ? AND ") +
                         S(it.chapters),
                     {id, year});
    }
}

void Declare(Module& m)
{
    // The index over year and code follows the rule CheckAnnex enforces with a message; the one
    // over annex and code below does the same for CheckItem.
    Columns(m.table(S("CFALLEGPATSTAB")), S("*IDALLEGATO:i ESER:i INDALLEG:t2 DESALLEG:m255")).lockStamp(S("CODSES")).index({S("ESER"), S("INDALLEG")}, true);
    Columns(m.table(S("CFVOCIPATSTAB")), S("*IDVOCEPATSTAB:i INDVOCE:t3 IDALLEGATO:i APP:t1 FLCALC:t1 FLENTSPE:t1 DESVOCE:m255 DESRIF:m255 FORMULA:t2000"))
        .lockStamp(S("CODSES"))
        .index({S("IDALLEGATO"), S("INDVOCE")}, true);
    Columns(m.table(S("CFPATSTABPEG")), S("*IDVOCEPATSTAB:i *IDCAPITOLO:i CODSES:i")).index({S("IDCAPITOLO")});
    // The sequence on IDSTAMPA supplies the ids that PrepareRun reserves in a block and StoreTyped
    // takes one at a time.
    DeclareTableSequence(Columns(m.table(S("CFSTAMPAPATSTAB")),
                                 S("*IDSTAMPA:i IDVOCEPATSTAB:i ESER:i ESERMIN:i DTASTAMPA:d NUMCDR:i PERIODO:i IMPESER:a IMPESERMIN:a FLDEF:t1 "
                                   "NOTE:t255 CODSES:i"))
                             .index({S("CODSES"), S("ESER"), S("PERIODO")})
                             .index({S("IDVOCEPATSTAB")}),
                         S("IDSTAMPA"));
    // Holds the item chosen for LinkableView, one row per session.
    Columns(m.table(S("CFPATSTABSCELTA")), S("*CODSES:i IDVOCEPATSTAB:i ESER:i APP:t1"));

    // A link has no id of its own, so the view makes one from its two keys: item 7 and chapter 120
    // give "7-120".
    m.view(S("vwFRMCFPatStabPEGAgg"),
           S("SELECT CAST(l.IDVOCEPATSTAB AS VARCHAR(40)) || '-' || CAST(l.IDCAPITOLO AS VARCHAR(40)) AS ID, l.IDVOCEPATSTAB, ") + ChapterColumns() +
               S(" FROM CFPATSTABPEG l JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = l.IDCAPITOLO") + ChapterJoins());
    // Shows drafts and consolidated rows alike; FLDEF and CODSES are there to tell them apart. The
    // stored day is cut into the printed form, so "2024-06-30" becomes "30/06/2024", while DTARIF
    // keeps the original text for comparing and sorting. Null kinds and amounts are shown as the
    // "N" and "S" that the computation takes them for.
    m.view(S("VWPRNCFSTAMPAPATSTAB"),
           S("SELECT s.IDSTAMPA, s.IDVOCEPATSTAB, v.IDALLEGATO, a.INDALLEG, ") + MlAs(S("DESALLEG"), S("a")) + S(", s.ESER, v.INDVOCE, ") +
               MlAs(S("DESVOCE"), S("v")) + S(", ") + MlAs(S("DESRIF"), S("v")) +
               S(", COALESCE(v.FLCALC, 'N') AS FLCALC, COALESCE(v.FLENTSPE, 'S') AS FLENTSPE, v.APP, v.FORMULA, "
                 "SUBSTR(s.DTASTAMPA, 9, 2) || '/' || SUBSTR(s.DTASTAMPA, 6, 2) || '/' || SUBSTR(s.DTASTAMPA, 1, 4) AS DTASTAMPA, "
                 "s.DTASTAMPA AS DTARIF, s.NUMCDR, ") +
               MlAs(S("DESCDR"), S("d")) +
               S(", s.PERIODO, s.ESERMIN, s.IMPESER, s.IMPESERMIN, s.FLDEF, s.NOTE, s.CODSES FROM CFSTAMPAPATSTAB s "
                 "JOIN CFVOCIPATSTAB v ON v.IDVOCEPATSTAB = s.IDVOCEPATSTAB JOIN CFALLEGPATSTAB a ON a.IDALLEGATO = v.IDALLEGATO "
                 "LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = s.NUMCDR"));

    // CheckAnnex is attached to the entity, so the rules on code and year are kept in one place
    // rather than in each form.
    m.entity(kPackage, S("CFAllegPatStab"), S("CFALLEGPATSTAB"))
        .generatedKey()
        .ins({S("INDALLEG"), S("DESALLEG"), S("ESER")})
        .upd({S("INDALLEG"), S("DESALLEG"), S("ESER")})
        .check(CheckAnnex);
    m.entity(kPackage, S("CFVociPatStab"), S("CFVOCIPATSTAB"))
        .generatedKey()
        .ins({S("INDVOCE"), S("DESVOCE"), S("DESRIF"), S("IDALLEGATO"), S("APP"), S("FLCALC"), S("FLENTSPE"), S("FORMULA")})
        .upd({S("INDVOCE"), S("DESVOCE"), S("DESRIF"), S("IDALLEGATO"), S("APP"), S("FLCALC"), S("FLENTSPE"), S("FORMULA")})
        .check(CheckItem);
    // the deletions take what hangs on the row with it; the item's lock asks for one more flag
    ReplaceFunction(kPackage, S("fnCFAllegPatStabDel"),
        { In(S("IDALLEGATO"), ParamType::Integer), SessionParam() }, DeleteAnnex)
        .underHeldLock();
    // DeleteItem tests the held lock itself as well, before it removes anything.
    ReplaceFunction(kPackage, S("fnCFVociPatStabDel"),
        { In(S("IDVOCEPATSTAB"), ParamType::Integer), SessionParam() }, DeleteItem)
        .underHeldLock();
    ReplaceFunction(kPackage, S("fnCFVociPatStabRLkDph"),
        { In(S("IDVOCEPATSTAB"), ParamType::Integer), SessionParam(), In(S("TMSLOCK")), In(S("FLBLOCCO")),
            Out(S("TMSLOCKATTUALE")) },
        LockItem);
    RegisterFunction(kPackage, S("fnCFVociPatStabRlkAll"), {In(S("ELENCOALLEGATI")), SessionParam()}, LockAll);
    RegisterFunction(kPackage, S("fnCFVociPatStabRlsAll"), {In(S("ELENCOALLEGATI")), SessionParam()}, ReleaseAll);
    RegisterFunction(kPackage, S("fnPattoStabAlert"),
                     {In(S("IDVOCEPATSTAB"), ParamType::Integer), In(S("IDALLEGATO"), ParamType::Integer), SessionParam(), Out(S("OUT1")), Out(S("OUT2"))},
                     Alert);
    RegisterFunction(kPackage, S("fnVwFRMIdCapDaAgg"), {In(S("IDVOCEPATSTAB"), ParamType::Integer), SessionParam(), Out(S("NOMEVISTA"))}, LinkableView);
    RegisterFunction(kPackage, S("fnCFPatStabPEGIns"),
                     {In(S("IDVOCEPATSTAB"), ParamType::Integer), In(S("IDCAPITOLO"), ParamType::Integer), SessionParam()}, LinkChapter);
    // One function serves both removals; the flag chooses between the single chapter and the whole
    // list.
    RegisterFunction(kPackage, S("fnCFPatStabPEGDel"),
                     {In(S("IDVOCEPATSTAB"), ParamType::Integer), In(S("IDCAPITOLO"), ParamType::Integer), SessionParam()},
                     [](CallContext& c) { return UnlinkChapters(c, false); })
        .withoutLock(S("a link goes without the item's lock; another session's lock of the item refuses it"));
    RegisterFunction(kPackage, S("fnCFPatStabPEGAllDel"), {In(S("IDVOCEPATSTAB"), ParamType::Integer), SessionParam()},
                     [](CallContext& c) { return UnlinkChapters(c, true); })
        .withoutLock(S("the links go without the item's lock; another session's lock of the item refuses it"));

    // Preparing and computing take the same arguments, so a caller can pass one set to both in
    // turn.
    const std::vector<Param> run{In(S("ELENCOALLEGATI")), In(S("DTASTAMPA"), ParamType::Date), In(S("VUOTO")), In(S("ESER"), ParamType::Integer),
                                 In(S("ESERMIN"), ParamType::Integer), In(S("PERIODO"), ParamType::Integer), SessionParam()};
    RegisterFunction(kPackage, S("fnCFStampaPatStabIniz"), run, PrepareRun);
    RegisterFunction(kPackage, S("fnCFStampaPatStabCalc"), run, ComputeRun);
    RegisterFunction(kPackage, S("fnCFStampaPatStabInsUpd"),
                     {In(S("IDSTAMPA"), ParamType::Integer), In(S("IDVOCEPATSTAB"), ParamType::Integer), In(S("DTASTAMPA"), ParamType::Date),
                      In(S("VUOTO1")), In(S("ESER"), ParamType::Integer), In(S("ESERMIN"), ParamType::Integer), In(S("IMPESER"), ParamType::Amount),
                      In(S("IMPESERMIN"), ParamType::Amount), In(S("PERIODO"), ParamType::Integer), In(S("FLDEF")), In(S("VUOTO2")), In(S("FLAGG")),
                      SessionParam(), Out(S("IDSTAMPAOUT"))},
                     StoreTyped)
        .withoutLock(S("only the session's own rows of its run being prepared, whose items the session holds"));
    RegisterFunction(kPackage, S("fnCFStampaPatStabCons"),
                     {In(S("ESER"), ParamType::Integer), In(S("PERIODO"), ParamType::Integer), In(S("DTASTAMPA"), ParamType::Date), SessionParam()},
                     Consolidate);
    // The arguments are plain texts because their meaning depends on the fourth; DeleteRuns parses
    // them itself.
    RegisterFunction(kPackage, S("fnCFStampaPatStabDel"), {In(S("P1")), In(S("P2")), In(S("P3")), In(S("P4")), SessionParam()}, DeleteRuns)
        .withoutLock(S("the rows of a run belong to its session, a consolidated pact to no form's lock"));
    RegisterFunction(kPackage, S("fnDuplicaVoci"), {In(S("ESER"), ParamType::Integer), In(S("FLSOVRASCRIVI")), SessionParam()}, DuplicateYear);
    RegisterFunction(kPackage, S("fnDuplicaAllegato"),
                     {In(S("IDALLEGATO"), ParamType::Integer), In(S("INDALLEG")), In(S("DESALLEG")), SessionParam()}, DuplicateAnnex);
    m.demo(DemoPact);
}

} // namespace

namespace pact {
// Drops empty and blank entries and trims the others, so "3§ §5" gives "3" and "5". It does not
// test that they are numbers; AnnexIds does that.
QStringList AnnexesOfList(const QString& list)
{
    QStringList out;
    for (const QString& part : list.split(kListSeparator, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}
} // namespace pact

void RegisterPactDatabase()
{
    // Repeated or simultaneous calls register the module once. If the registration throws, the
    // flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        // The final accounts module is registered first, so callers of this function need not do
        // it themselves.
        RegisterFinalAccountsDatabase();
        Declare(DeclareModule(QStringLiteral("final_accounts_pact"), 1));
    });
}

} // namespace corvan::db
