// The confirmation of a coming year's plan: each chapter's proposal becomes its initial
// appropriation, the year's confirmation date is recorded, and the session's check rows say what
// the office should look at before the budget is generated.

#include "database/budget/preparation/PreparationInternal.h"

#include "values/Amount.h"
#include "values/Formats.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db {

namespace {

// Literals are decoded as UTF-8, which keeps the accented Italian and German texts intact.
QString S(const char* s) { return QString::fromUtf8(s); }

// Numbers the check rows of one run from 1 upwards. The count lives in the object, so a run needs
// a single instance shared by all its checks, and the session's earlier rows must be gone before
// the first add.
class ConfirmationChecks {
public:
    explicit ConfirmationChecks(CallContext& c) : m_c(c) { }
    // Adds a check (under `parent` when not 0) and answers its number.
    qint64 add(qint64 parent, const QString& esito, const QString& italian, const QString& german, const QVariant& chapter = QVariant())
    {
        // Incremented before use, so no check is ever numbered 0 and a `parent` of 0 can mean "top
        // level", stored as a NULL LIVELLO.
        const qint64 id = ++m_next;
        m_c.sql().exec(S("INSERT INTO CFCONTROLLOCONFPEG (CODSES, IDCONTROLLO, LIVELLO, ESITO, IDCAPITOLO, DESBREVE, DESBREVE__1, "
                         "DESESTESA, DESESTESA__1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {m_c.sessionCode(), id, parent ? QVariant(parent) : QVariant(), esito, chapter, italian, german, italian, german});
        return id;
    }

private:
    CallContext& m_c;
    qint64 m_next = 0;
};

// Sum in cents of the initial appropriations of one side, "E" or "S"; a side without chapters
// gives 0 because SUM over no rows is NULL.
qint64 SideTotal(SqlRunner& sql, qint64 year, const char* app)
{
    return sql.scalar(S("SELECT COALESCE(SUM(STANZINI), 0) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = ?"), {year, S(app)}).toLongLong();
}

QString Euro(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

// What was carried over, side by side, and whether the two sides balance.
void CheckTotals(ConfirmationChecks& w, SqlRunner& sql, qint64 year)
{
    // These totals read STANZINI, so they show the carried-over figures only once the proposals
    // have been copied there.
    const qint64 revenue = SideTotal(sql, year, "E");
    const qint64 spending = SideTotal(sql, year, "S");
    const qint64 chapters = sql.scalar(S("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}).toLongLong();
    const qint64 done = w.add(0, S("P"), S("Proposte riportate negli stanziamenti iniziali"), S("Vorschläge in die Anfangsansätze übernommen"));
    w.add(done, S("P"), S("Capitoli/Articoli elaborati: %1").arg(chapters), S("Bearbeitete Kapitel/Artikel: %1").arg(chapters));
    // The comparison is exact to the cent: revenue 100000 and spending 95000 give "N" and a
    // difference of 50 euros, which turns negative when spending is the larger.
    const QString balanced = revenue == spending ? S("P") : S("N");
    const qint64 top = w.add(0, balanced, S("Pareggio tra entrate e spese"), S("Ausgleich zwischen Einnahmen und Ausgaben"));
    w.add(top, S("P"), S("Entrate: ") + Euro(revenue), S("Einnahmen: ") + Euro(revenue));
    w.add(top, S("P"), S("Spese: ") + Euro(spending), S("Ausgaben: ") + Euro(spending));
    w.add(top, balanced, S("Differenza: ") + Euro(revenue - spending), S("Differenz: ") + Euro(revenue - spending));
}

// Chapters that the office should look at: "N" when any matches, each listed below.
void CheckChapters(ConfirmationChecks& w, SqlRunner& sql, qint64 year, const QString& condition, const QString& italian,
                   const QString& german)
{
    // `condition` is pasted into the statement as SQL, so it must be fixed text written against
    // the alias `c`, never a value from the caller; the year alone is bound.
    QSqlQuery q = sql.query(S("SELECT IDCAPITOLO, APP, CAP, ART FROM CFCAPITOLIPEG c WHERE c.ESER = ? AND (") + condition +
                                S(") ORDER BY APP, CAP, ART"),
                            {year});
    // The matches are collected before anything is written: the heading's outcome depends on
    // whether there are any, and its number must exist before the rows below it can refer to it.
    QList<QPair<QVariant, QString>> found;
    while (q.next())
        found.append({q.value(0), QStringLiteral("%1 %2/%3").arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString())});
    const qint64 top = w.add(0, found.isEmpty() ? S("P") : S("N"), italian, german);
    for (const auto& [id, chapter] : found)
        w.add(top, S("N"), S("Capitolo ") + chapter, S("Kapitel ") + chapter, id);
}

// Refusals come first, then the copy of the proposals, the confirmation date and finally the
// checks, which report on the figures just written. An "N" among them does not undo the
// confirmation: the result is still 1.
int ConfirmPeg(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    SqlRunner& sql = c.sql();
    const QString approvedText = ReadOption(sql, S("ANNOAPPBIL"));
    // An empty option converts to 0, so the text itself is tested wherever "no approved year"
    // matters.
    const qint64 approved = approvedText.toLongLong();
    // an approved budget's appropriations are the approved figures: a new run would overwrite them
    if (!approvedText.isEmpty() && approved >= *year)
        return c.fail(S("Il bilancio dell'esercizio %1 è già approvato: il P.E.G. non può essere confermato.").arg(*year));
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {*year}))
        return c.fail(S("Il P.E.G. dell'esercizio %1 non ha capitoli.").arg(*year));

    // nobody may be editing a chapter of the year while its appropriations are rewritten
    CheckNotHeldByOthers(sql, S("CFCAPITOLIPEG"), S("*"), c.sessionCode());
    // Lock keys are text, hence the cast of the chapter number. The session's own locks are left
    // out, so they do not stop it.
    QSqlQuery held = sql.query(S("SELECT l.CHIAVE FROM CFLOCKS l WHERE l.TABELLA = 'CFCAPITOLIPEG' AND l.CODSESSIONE <> ? AND l.CHIAVE IN "
                                 "(SELECT CAST(IDCAPITOLO AS VARCHAR(20)) FROM CFCAPITOLIPEG WHERE ESER = ?)"),
                               {c.sessionCode(), *year});
    QStringList keys;
    while (held.next())
        keys << held.value(0).toString();
    for (const QString& key : keys)
        CheckNotHeldByOthers(sql, S("CFCAPITOLIPEG"), key, c.sessionCode());

    // A missing proposal becomes 0, and whatever STANZINI held before is overwritten, also when
    // the year is confirmed again. All the year's chapters receive the same new TMSLOCK.
    sql.exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = COALESCE(PROPOSTA, 0), TMSLOCK = ? WHERE ESER = ?"), {NewLockStamp(), *year});
    // The option name depends on the distance from the first year not yet approved. With 2024
    // approved, `first` is 2025: confirming 2025 writes DTACONFPEGPREV, 2027 writes
    // DTACONFPEGPLUR2. Without an approved year, the confirmed year counts as the first.
    const qint64 first = approvedText.isEmpty() ? *year : approved + 1;
    const QString option = *year == first ? S("DTACONFPEGPREV") : S("DTACONFPEGPLUR%1").arg(*year - first);
    WriteOption(sql, option, QDate::currentDate().toString(Qt::ISODate), S("Data di conferma del P.E.G. %1").arg(*year));

    c.registerWorkTable(S("CFCONTROLLOCONFPEG"));
    // Numbering restarts at 1 on each run, so rows left from the session's previous run would
    // clash with the new ones.
    sql.exec(S("DELETE FROM CFCONTROLLOCONFPEG WHERE CODSES = ?"), {c.sessionCode()});
    ConfirmationChecks w(c);
    CheckTotals(w, sql, *year);
    CheckChapters(w, sql, *year, S("COALESCE(c.PROPOSTA, 0) = 0"), S("Capitoli senza importo proposto"), S("Kapitel ohne Vorschlag"));
    // Catches both a chapter with no centre and one whose code no longer matches any centre.
    CheckChapters(w, sql, *year, S("c.CODCDR IS NULL OR NOT EXISTS (SELECT 1 FROM CFCENTRIRESPONSABILITA a WHERE a.CODCDR = c.CODCDR)"),
                  S("Capitoli senza centro di responsabilità"), S("Kapitel ohne Verantwortungszentrum"));
    return 1;
}

} // namespace

// Only the stored name is upper-cased in the comparison, so `name` must be passed in capitals or
// nothing matches.
QString ReadOption(SqlRunner& sql, const QString& name)
{
    return sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {name}).toString().trimmed();
}

// Updates first and inserts only when no row was changed. The description is therefore stored just
// at creation; an existing option keeps its own and only its value is replaced.
void WriteOption(SqlRunner& sql, const QString& name, const QString& value, const QString& description)
{
    if (sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE UPPER(DESOPZIONE) = ?"), {value, name}) == 0)
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES (?, ?, ?, 0, 1)"),
                 {name, value, description});
}

void DeclarePegConfirmation(Module& m)
{
    Columns(m.table(S("CFCONTROLLOCONFPEG")),
            S("*CODSES:i *IDCONTROLLO:i LIVELLO:i ESITO:t1 IDCAPITOLO:i DESBREVE:m255 DESESTESA:m1023 TMSLOCK:t25"));
    RegisterFunction(S("PkContPeg"), S("fnConfPEG"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, ConfirmPeg)
        .withoutLock(S("the whole year at once, refused while another session holds one of its chapters"));
}

} // namespace corvan::db
