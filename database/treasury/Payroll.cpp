// The payroll movements (Payroll.h): their table, the booking of a kind P file and the import from a
// personnel schema, the lock of a year's side, the marks, the availability check, the generation of
// one order per marked movement (in runs, a run for the movements that follow one another on one
// commitment or assessment) and the session views of years, groups and generated orders.

#include "database/treasury/Payroll.h"
#include "database/treasury/PayrollLinkCalls.h"

#include "values/Formats.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/generation/OrdersFromCommitment.h"
#include "database/treasury/Staging.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QUuid>
#include <map>
#include <vector>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The same name serves the SQL, the lock scope (TakeLock, FindLock, ReleaseLock) and the id
// reservation in WriteMovements. Most statements below spell the table out as text, so a rename
// has to touch both.
const QString kTable = S("CPDISPONIBMANDREV");
const QString kGroups = S("CPGRUPPIPAGHE");
const QString kSiblingTable = S("CPPAGHEMOV");
// Used both as INDTRAC, to find the staged lines, and as CODAPPL on the booked rows. It must stay
// equal to the letter of the file source in Sources(), or BookFile's rows would be invisible to
// that source's functions.
const QString kKind = S("P");

// The three personnel sources: the option's letter, the package, whether calls carry year and group,
// and the option naming the sibling schema (none for the file).
struct Source {
    // The letter is stored in CODAPPL and is the first part of the lock key, so each source's rows
    // and locks stay apart from those of the others.
    QString appl, package;
    // When false, year and group are null on the rows, are not read from the call, and one lock
    // covers the whole side.
    bool grouped;
    // An empty schemaOption is the test used throughout for "this source is the file": it decides
    // which functions are registered and whether GroupsView reads a sibling schema.
    QString schemaOption, serviceOption;
};
const std::vector<Source>& Sources()
{
    // Built once and kept for the life of the program, so the pointers SourceOf hands out stay
    // valid.
    static const std::vector<Source> s{{S("E"), S("pkContabDromal"), true, S("SCHEMADROMAL"), S("SERVIZIODROMAL")},
                                       {S("A"), S("pkContabAmbrel"), false, S("SCHEMAAMBREL"), S("SERVIZIOAMBREL")},
                                       {S("P"), S("pkContabPaghe"), true, QString(), QString()}};
    return s;
}
const Source* SourceOf(const QString& appl)
{
    // The match is exact, case included. An unknown or empty letter ends in the null below, which
    // LinkedSource turns into a refusal.
    for (const Source& s : Sources())
        if (s.appl == appl)
            return &s;
    return nullptr;
}

// Empty texts are stored as NULL, so the queries have one form of "not given" to deal with.
QVariant TextOrNull(const QString& t) { return t.isEmpty() ? NullValue() : QVariant(t); }
QVariant OrNull(const std::optional<qint64>& v) { return v ? QVariant(*v) : NullValue(); }
// A value as a call's argument: a null (of whatever type the driver gave it) is the empty text.
QString Arg(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An option's value in the first language, trimmed.
QString ReadOption(SqlRunner& sql, const QString& name)
{
    // The option may hold its text in several languages separated by the character U+2021. Section
    // 0 is everything before the first separator, or the whole text when there is none. An option
    // that does not exist reads as empty, which callers take as not configured.
    const QString v = sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {name}).toString();
    return v.section(QChar(0x2021), 0, 0).trimmed();
}

int CurrentYear(SqlRunner& sql)
{
    // Falls back to the calendar year when the option is absent, not a number, or 1900 or less:
    // "2024" gives 2024, while "" or "0" gives today's year. Chapter lookups and order dates both
    // depend on this year.
    bool ok = false;
    const int y = ReadOption(sql, S("ESERCORSO")).toInt(&ok);
    return ok && y > 1900 ? y : QDate::currentDate().year();
}

// The order date follows the working year of the body, not the pay year of the movements being
// posted.
QString GenerationDate(SqlRunner& sql) { return generation::OrderDateIn(CurrentYear(sql)); }

bool ValidIdentifier(const QString& name)
{
    // A schema name cannot be a bound value: ReadSibling writes it into the SQL text and also
    // builds a file name from it. Only letters, digits and underscores are let through, not
    // starting with a digit, so it can carry no dot, quote or path separator.
    static const QRegularExpression re(S("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// The lock of the movements of one side of a pay year (the whole side for a source without years).
QString SideKey(const QString& appl, const QVariant& year, const QString& side)
{
    // Every lock call here builds its key through this function; a key put together differently
    // would never meet the others. Source E, year 2024, expenditure gives the parts E, 2024, S;
    // source A gives A, an empty part, S.
    return LockKey({appl, year.isNull() ? QString() : year.toString(), side});
}

QString SideLabel(const QString& side) { return side == QLatin1String("E") ? S("entrata") : S("spesa"); }

void RequireSide(CallContext& c, const QString& side)
{
    // The comparison is case-sensitive, so callers trim and upper-case the value first.
    if (side != QLatin1String("S") && side != QLatin1String("E"))
        c.refuse(S("Appartenenza non valida: '%1' (S spesa, E entrata).").arg(side));
}

void RequirePostingLock(CallContext& c, const QString& appl, const QVariant& year, const QString& side)
{
    // Only checks, never takes: the session must already hold the lock through Lock or
    // ImportSibling. A side that nobody holds is refused just like one held by another session.
    const std::optional<LockHolder> h = FindLock(c.sql(), kTable, SideKey(appl, year, side));
    if (!h || h->session != c.sessionCode())
        c.refuse(S("I movimenti di %1 dell'anno %2 non sono bloccati da questa sessione: riaprire la contabilizzazione.")
                     .arg(SideLabel(side), year.isNull() ? S("-") : year.toString()));
}

// ---------------------------------------------------------------- resolution of the given codes

// Looks up what the payroll gives by number (chapter, commitment or assessment, beneficiary, cost
// centre), each key once per call, so that a file of many lines costs few queries.
class Resolver {
public:
    // The working year is read once here, so all chapters resolved by one instance belong to the
    // same year.
    explicit Resolver(SqlRunner& sql) : m_sql(sql), m_year(CurrentYear(sql)) { }

    QVariant chapter(const QString& side, const std::optional<qint64>& cap, const std::optional<qint64>& art)
    {
        // A chapter is identified by number and article together; with either one absent there is
        // nothing to look up.
        if (!cap || !art)
            return NullValue();
        // For side S, chapter 100, article 2 the key is "S|100|2". The separators keep 1 and 12
        // distinct from 11 and 2. A lookup that finds nothing is stored as well, so an unknown
        // chapter repeated on many lines costs one query.
        const QString key = S("%1|%2|%3").arg(side).arg(*cap).arg(*art);
        if (!m_chapters.contains(key))
            m_chapters.insert(key, m_sql.scalar(S("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = ? AND CAP = ? AND ART = ?"),
                                                {m_year, side, *cap, *art}));
        return m_chapters.value(key);
    }
    // (id, chapter) of the commitment (side S) or assessment (side E) of the year and number.
    std::pair<QVariant, QVariant> movement(const QString& side, const std::optional<qint64>& year, const std::optional<qint64>& number)
    {
        // A number without its year, or a year without its number, does not identify a commitment;
        // both results are then null.
        if (!year || !number)
            return {NullValue(), NullValue()};
        const QString key = S("%1|%2|%3").arg(side).arg(*year).arg(*number);
        if (!m_movements.contains(key)) {
            // The side chooses the table: assessments for E, commitments for anything else. This
            // is why the side is also part of the key, since the same year and number can exist in
            // both.
            const bool revenue = side == QLatin1String("E");
            const auto row = m_sql.firstRow(revenue ? S("SELECT IDACC, IDCAPITOLO FROM CFACCERTAMENTI WHERE ESER = ? AND NUMACC = ?")
                                                    : S("SELECT IDIMP, IDCAPITOLO FROM CFIMPEGNI WHERE ESER = ? AND NUMIMP = ?"),
                                            {*year, *number});
            // When no row is found a pair of nulls is stored, so the miss is remembered too.
            m_movements.insert(key, row ? std::pair{row->at(0), row->at(1)} : std::pair{NullValue(), NullValue()});
        }
        return m_movements.value(key);
    }
    // The register's subject whose code the payroll gives, when it is one of the register.
    QVariant subject(const QString& code)
    {
        // The payroll's code is read as the register's numeric id, so padding zeros do not matter:
        // "000000123" looks up 123. A code that is not a number gives null without a query.
        bool ok = false;
        const qint64 id = code.trimmed().toLongLong(&ok);
        if (!ok)
            return NullValue();
        if (!m_subjects.contains(id))
            m_subjects.insert(id, m_sql.scalar(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id}));
        return m_subjects.value(id);
    }
    QString costCentre(const QString& code)
    {
        // An unknown code gives an empty name, not a refusal; WriteMovements then stores NULL
        // beside the code.
        if (code.isEmpty())
            return QString();
        if (!m_centres.contains(code))
            m_centres.insert(code, m_sql.scalar(S("SELECT DESCDC FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {code})
                                       .toString()
                                       .section(QChar(0x2021), 0, 0));
        return m_centres.value(code);
    }

private:
    SqlRunner& m_sql;
    // The working year from ESERCORSO, used for chapters only. Commitments and assessments are
    // sought in the year the movement itself gives.
    int m_year;
    QHash<QString, QVariant> m_chapters;
    QHash<QString, std::pair<QVariant, QVariant>> m_movements;
    QHash<qint64, QVariant> m_subjects;
    QHash<QString, QString> m_centres;
};

// One movement to write, as a source gives it.
struct Movement {
    // Null for movements of the file, which have no source row; ImportSibling compares it to avoid
    // taking a posted row twice.
    QVariant origin; // the personnel schema's row
    QVariant year, group;
    QString body, side;
    // An empty optional means "not given", which is different from "given but not found":
    // WriteMovements borrows the commitment's chapter only in the first case.
    std::optional<qint64> cap, art, movYear, movNumber;
    QString beneficiary, beneficiaryName, costCentre, codGest, cause, dueDate;
    // Signed: a payroll record may carry a negative amount, which is booked but cannot be marked
    // for an order.
    qint64 cents = 0;
};

// The order is a contract with the value list in WriteMovements, which is one flat sequence of 26
// values per row. A column added or moved here has to be added or moved there at the same place.
// Note that the movement's number comes before its year.
const QStringList kInserted{S("IDDISPONIB"),    S("CODAPPL"),         S("IDORIGINE"),       S("CODANNOGRUPPOCONT"), S("QTAGRUPPOCONT"),
                            S("CODENTEAZ"),     S("CODPARTE"),        S("IDCAPITOLO"),      S("CAP"),               S("ART"),
                            S("IDACCIMP"),      S("NUMACCIMP"),       S("ESERACCIMP"),      S("IDDEBBEN"),          S("CODBENEFICIARIO"),
                            S("DESBENEFICIARIO"), S("CODCDC"),        S("DESCDC"),          S("IMPMANREV"),         S("DTASCADENZA"),
                            S("DESELAB"),       S("CODGEST"),         S("INDCONTABILIZZATO"), S("FLSELEZIONE"),     S("CODSES"),
                            S("TMSLOCK")};

// Writes the movements under the session, resolving their codes; ids from one reservation.
void WriteMovements(CallContext& c, const QString& appl, const std::vector<Movement>& rows)
{
    // Leaves before nextId, so an empty source consumes no id.
    if (rows.empty())
        return;
    SqlRunner& sql = c.sql();
    Resolver r(sql);
    // nextId reserves one id and the sequence is then raised over the rest of the block. With
    // three rows and a first id of 101 it is raised to 101 + 3 - 1 = 103, and the rows take 101,
    // 102 and 103.
    const qint64 first = c.nextId(kTable);
    if (rows.size() > 1)
        RaiseSequence(sql, kTable, first + qint64(rows.size()) - 1);
    // One stamp for the whole batch.
    const QString stamp = NewLockStamp();
    qint64 id = first;
    QVariantList values;
    values.reserve(qsizetype(rows.size()) * kInserted.size());
    for (const Movement& m : rows) {
        // A chapter given by number but not found stays null and is not replaced by the
        // commitment's, so the mismatch remains visible on the row.
        QVariant chapter = r.chapter(m.side, m.cap, m.art);
        const auto [movement, movementChapter] = r.movement(m.side, m.movYear, m.movNumber);
        // a movement given without chapter goes on its commitment's
        if (chapter.isNull() && !m.cap && !movement.isNull())
            chapter = movementChapter;
        // The given codes and names are stored beside the resolved ids. A row whose commitment or
        // beneficiary is not found is therefore still booked, with a null id; CheckAvailability
        // later reports it as IMP or BEN, and the movement dialog can correct it. Rows start
        // neither posted nor marked.
        values << id++ << appl << m.origin << m.year << m.group << TextOrNull(m.body) << m.side << chapter << OrNull(m.cap) << OrNull(m.art)
               << movement << OrNull(m.movNumber) << OrNull(m.movYear) << r.subject(m.beneficiary) << TextOrNull(m.beneficiary)
               << TextOrNull(m.beneficiaryName) << TextOrNull(m.costCentre) << TextOrNull(r.costCentre(m.costCentre)) << m.cents
               << TextOrNull(m.dueDate) << TextOrNull(m.cause) << TextOrNull(m.codGest) << S("N") << S("N") << c.sessionCode() << stamp;
    }
    InsertRows(sql, kTable, kInserted, values);
    sql.flush();
}

// ---------------------------------------------------------------- kind P: the payroll file

std::optional<qint64> Digits(const QString& field, bool& bad)
{
    // There are three outcomes: a blank field gives no value and leaves `bad` alone, digits give
    // the number, anything else sets `bad`. The flag is never reset here, so callers must start it
    // at false. A sign counts as bad; the amount's minus is removed before the call.
    const QString t = field.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression digits(S("^[0-9]+$"));
    if (!digits.match(t).hasMatch()) {
        bad = true;
        return std::nullopt;
    }
    // No overflow check is needed for the fields read here: the longest has 15 digits, which fits
    // a 64-bit integer.
    return t.toLongLong();
}

} // namespace

// Returns the first error found, or a complete record. Year and group are set only when there is
// no error, so a caller must look at `error` before using them.
PayrollRecord ParsePayrollRecord(const QString& raw)
{
    PayrollRecord r;
    // Pads short lines with blanks so that the optional fields at the end read as blank. A longer
    // line is not cut.
    const QString line = raw.leftJustified(PayrollRecordFixed, QLatin1Char(' '));
    // Positions are counted from 1, as in a record layout, while mid counts from 0: field(15, 1)
    // reads the character at index 14.
    const auto field = [&](int pos, int len) { return line.mid(pos - 1, len); };
    // Keeps only the first non-numeric field's message; later ones do not overwrite it. A blank
    // field is no error here, and the checks further down decide which fields must be present.
    const auto number = [&](int pos, int len, const char* name) {
        bool bad = false;
        const std::optional<qint64> v = Digits(field(pos, len), bad);
        if (bad && r.error.isEmpty())
            r.error = S("%1 non numerico: '%2'").arg(S(name), field(pos, len).trimmed());
        return v;
    };
    // 126 is the last position of the amount (112 + 15 - 1), the last field that must be there;
    // due date and management code may be missing. The trimmed length is measured, so trailing
    // blanks do not make up for absent fields.
    if (raw.trimmed().size() < 126) {
        r.error = S("record troppo corto (%1 caratteri, ne servono almeno 126)").arg(raw.trimmed().size());
        return r;
    }
    const std::optional<qint64> year = number(1, 4, "Anno");
    const std::optional<qint64> group = number(5, 4, "Gruppo");
    r.body = field(9, 6).trimmed();
    r.side = field(15, 1).trimmed().toUpper();
    r.chapter = number(16, 7, "Capitolo");
    r.article = number(23, 3, "Articolo");
    r.movementYear = number(26, 4, "Anno dell'impegno");
    r.movementNumber = number(30, 9, "Numero dell'impegno");
    r.beneficiary = field(39, 9).trimmed();
    r.beneficiaryName = field(48, 60).trimmed();
    r.costCentre = field(108, 4).trimmed();
    // Only a leading minus is understood. "-00000000012345" loses its sign, the digits give 12345,
    // and the result is -12345 cents, that is -123.45. A minus after the digits makes the amount
    // invalid.
    QString amount = field(112, 15).trimmed();
    const bool negative = amount.startsWith(QLatin1Char('-'));
    if (negative)
        amount.remove(0, 1);
    // The amount has its own flag, not the `number` helper, because the sign must go first and its
    // error is reported with a text of its own below.
    bool bad = false;
    const std::optional<qint64> cents = Digits(amount, bad);
    // A blank amount becomes 0 only for the moment: the chain below refuses it through `!cents`.
    // An amount written as zeros is a value and passes.
    r.cents = cents ? (negative ? -*cents : *cents) : 0;
    const QString due = field(127, 8).trimmed();
    r.codGest = field(135, 10).trimmed();
    // The cause is whatever follows the fixed part, taken from the unpadded line, so its length is
    // free up to the limit checked below.
    r.cause = raw.mid(PayrollRecordFixed).trimmed();
    // A non-numeric field is reported before any check on ranges or missing values.
    if (!r.error.isEmpty())
        return r;
    // The checks form one chain, so one message comes out even when several fields are wrong. The
    // bounds are inclusive: 1900 and 2100 are both accepted.
    if (!year || *year < 1900 || *year > 2100)
        r.error = S("anno del gruppo mancante o non valido");
    else if (!group)
        r.error = S("gruppo mancante");
    else if (r.side != QLatin1String("S") && r.side != QLatin1String("E"))
        r.error = S("appartenenza '%1' non valida (S spesa, E entrata)").arg(r.side);
    else if (bad || !cents)
        r.error = S("importo non valido: '%1'").arg(field(112, 15).trimmed());
    else if (!Amount::fromCents(r.cents).withinLimit())
        r.error = S("importo ") + AmountBeyondLimitText(Amount::fromCents(r.cents));
    else if (r.cause.size() > PayrollCauseSize)
        r.error = QCoreApplication::translate("corvan::db::Payroll", "causale di %1 caratteri, al più %2").arg(r.cause.size()).arg(PayrollCauseSize);
    else if (!due.isEmpty()) {
        // "20240131" becomes 2024-01-31, while "20240230" is no real day and is refused. A blank
        // due date never gets here and leaves the field empty.
        const QDate d = QDate::fromString(due, S("yyyyMMdd"));
        if (!d.isValid())
            r.error = S("data di scadenza non valida: '%1'").arg(due);
        else
            r.dueDate = d.toString(Qt::ISODate);
    }
    if (r.error.isEmpty()) {
        r.year = int(*year);
        r.group = *group;
    }
    return r;
}

// ImportSibling reads these columns by position, 0 for IDMOVPAGHE up to 15 for DESELAB. Changing
// the order or inserting a column here means renumbering there.
QString PayrollSiblingColumns()
{
    return S("IDMOVPAGHE, CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODENTEAZ, CODPARTE, CAP, ART, ESERACCIMP, NUMACCIMP, CODBENEFICIARIO, "
             "DESBENEFICIARIO, CODCDC, IMPMANREV, DTASCADENZA, CODGEST, DESELAB");
}

namespace {

// fnCPDisponibMandRevImp(overwrite, session): the session's kind P lines become movements. A group
// already booked is replaced only when asked ("S") and only while none of its movements is posted;
// a bad line refuses the whole file with its number, so that nothing is booked halfway.
int BookFile(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString overwrite = c.text(S("FLSOVRASCRIVI")).trimmed().toUpper();
    if (overwrite != QLatin1String("S") && overwrite != QLatin1String("N"))
        return c.fail(S("Scelta di sovrascrittura non valida: '%1' (S o N).").arg(c.text(S("FLSOVRASCRIVI"))));
    // The order by NUM makes the first bad line reported the first one in the file.
    QSqlQuery q = sql.query(S("SELECT NUM, TRACCIATO, TRACCIATO1 FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = ? ORDER BY NUM, NUMDETT, CODORD"),
                            {c.sessionCode(), kKind});
    // Lines are only collected in this loop; deleting and writing start after the last one has
    // been parsed, so a bad line is refused before any movement is touched.
    std::vector<Movement> rows;
    // Both maps serve as ordered sets, their values are not read. Groups decide what is replaced,
    // sides which locks are looked at.
    std::map<std::pair<int, qint64>, bool> groups;
    std::map<std::pair<int, QString>, bool> sides;
    qsizetype read = 0;
    while (q.next()) {
        // A record is stored in two columns and is whole only when both are joined, in this order.
        const QString line = q.value(1).toString() + q.value(2).toString();
        if (line.trimmed().isEmpty())
            continue;
        // Blank lines are not counted. Since each counted line is either booked or ends the call,
        // this count equals the number of rows at the end.
        ++read;
        const PayrollRecord r = ParsePayrollRecord(line);
        if (!r.error.isEmpty())
            return c.fail(S("Riga %1 del tracciato delle retribuzioni: %2.").arg(q.value(0).toLongLong() + 1).arg(r.error));
        Movement m;
        m.year = r.year;
        m.group = r.group;
        m.body = r.body;
        m.side = r.side;
        m.cap = r.chapter;
        m.art = r.article;
        m.movYear = r.movementYear;
        m.movNumber = r.movementNumber;
        m.beneficiary = r.beneficiary;
        m.beneficiaryName = r.beneficiaryName;
        m.costCentre = r.costCentre;
        m.codGest = r.codGest;
        m.cause = r.cause;
        m.dueDate = r.dueDate;
        m.cents = r.cents;
        groups[{r.year, r.group}] = true;
        sides[{r.year, r.side}] = true;
        rows.push_back(std::move(m));
    }
    // Checks the locks without taking them: a side being posted by another session stops the
    // booking, a lock of this same session does not.
    for (const auto& [ys, unused] : sides)
        CheckNotHeldByOthers(sql, kTable, SideKey(kKind, ys.first, ys.second), c.sessionCode());
    for (const auto& [g, unused] : groups) {
        const QVariantList key{kKind, g.first, g.second};
        const QString where = S("CODAPPL = ? AND CODANNOGRUPPOCONT = ? AND QTAGRUPPOCONT = ?");
        if (!sql.exists(S("SELECT 1 FROM CPDISPONIBMANDREV WHERE ") + where, key))
            continue;
        // The text names %2 before %1, but arg fills the lowest number first: the year goes to %1
        // and the group to %2.
        if (overwrite == QLatin1String("N"))
            return c.fail(S("Il gruppo %2 dell'anno %1 è già stato importato: per sostituirlo scegliere \"Sovrascrivi dati\" Si.")
                              .arg(g.first)
                              .arg(g.second));
        // Looked at before the delete, because a posted movement holds the link to the order made
        // from it.
        if (sql.exists(S("SELECT 1 FROM CPDISPONIBMANDREV WHERE INDCONTABILIZZATO = 'S' AND ") + where, key))
            return c.fail(S("Il gruppo %2 dell'anno %1 ha movimenti già contabilizzati: non può essere sostituito.").arg(g.first).arg(g.second));
        sql.exec(S("DELETE FROM CPDISPONIBMANDREV WHERE ") + where, key);
    }
    // A staging without records writes nothing and still succeeds, with counts of zero in the
    // note.
    WriteMovements(c, kKind, rows);
    return c.succeed(RecordsBookedNote(read, qsizetype(rows.size())));
}

// ---------------------------------------------------------------- kinds E and A: the personnel schema

// The sibling schema's rows of the pay table that match `where` (over its own columns), read on the
// body's connection (PostgreSQL schema, or SQLite file already attached) or from the SQLite file of
// that name beside the body's, opened read-only.
std::vector<QVariantList> ReadSibling(CallContext& c, const Source& s, const QString& columns, const QString& where, const QVariantList& values)
{
    SqlRunner& sql = c.sql();
    // There are three ways to the rows: on PostgreSQL a schema of the same database, on SQLite a
    // database attached under that name, otherwise a separate file opened for this one read. All
    // three give the rows in the same form, and whichever fails ends in a refusal.
    const QString schema = ReadOption(sql, s.schemaOption);
    if (schema.isEmpty())
        c.refuse(S("Il collegamento alla gestione del personale non è stato creato (opzione %1).").arg(s.schemaOption));
    if (!ValidIdentifier(schema))
        c.refuse(S("Il nome dello schema del personale non è valido: %1").arg(schema));
    // `columns` and `where` become part of the statement, so callers pass fixed texts only;
    // whatever comes from the user travels in `values`. An empty `where` reads the whole table.
    const QString text = S("SELECT %1 FROM %2.%3%4").arg(columns, schema, kSiblingTable, where.isEmpty() ? QString() : S(" WHERE ") + where);
    std::vector<QVariantList> out;
    const auto take = [&](QSqlQuery& q) {
        // The width is taken from the result, so the same helper serves the full column list, the
        // DISTINCT groups and a plain COUNT(*).
        const int n = q.record().count();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < n; ++i)
                row << q.value(i);
            out.push_back(row);
        }
    };
    const bool attached = sql.isPostgres() ||
        sql.exists(S("SELECT 1 FROM pragma_database_list WHERE name = ?"), {schema});
    if (attached) {
        // On PostgreSQL a failed statement makes the rest of its transaction unusable, so the
        // table is looked for first and its absence becomes a readable refusal. Both names are
        // compared in lower case because PostgreSQL folds unquoted names.
        if (sql.isPostgres() &&
            !sql.exists(S("SELECT 1 FROM information_schema.tables WHERE lower(table_schema) = lower(?) AND lower(table_name) = lower(?)"),
                        {schema, kSiblingTable}))
            c.refuse(S("Lo schema del personale %1 non è raggiungibile o non ha la tabella %2.").arg(schema, kSiblingTable));
        QSqlQuery q = sql.query(text, values);
        take(q);
        return out;
    }
    // The file is sought in the directory of the body's own database, under the schema's name: a
    // schema "personale" means personale.sqlite.
    const QString file = QFileInfo(sql.database().databaseName()).absoluteDir().filePath(schema + S(".sqlite"));
    if (!QFileInfo::exists(file))
        c.refuse(S("Lo schema del personale %1 non è raggiungibile o non ha la tabella %2.").arg(schema, kSiblingTable));
    // A fresh connection name for each read, because addDatabase replaces an existing connection
    // of the same name, which would disturb a read still using it.
    const QString name = S("corvan-personale-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Declared outside the block so that the outcome survives it: the connection and query objects
    // must be gone before removeDatabase is called, or Qt warns that the connection is still in
    // use.
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), name);
        db.setDatabaseName(file);
        // Has to be set before open to take effect. Read-only also means SQLite does not create or
        // change the file.
        db.setConnectOptions(S("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // In this connection the file is the main database and has no schema prefix, so
            // "personale.CPPAGHEMOV" is reduced to "CPPAGHEMOV" before preparing.
            QString local = text;
            local.replace(schema + S(".") + kSiblingTable, kSiblingTable);
            if (!q.prepare(local)) {
                failure = q.lastError().text();
            } else {
                // The placeholders are positional: the values must be bound in the order in which
                // `where` names them.
                for (const QVariant& v : values)
                    q.addBindValue(v);
                if (!q.exec())
                    failure = q.lastError().text();
                else
                    take(q);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The refusal waits until the connection has been removed; refusing inside the block would
    // leave the connection registered. The driver's own text only tells that something failed and
    // is not shown.
    if (!failure.isEmpty())
        c.refuse(S("Lo schema del personale %1 non è raggiungibile o non ha la tabella %2.").arg(schema, kSiblingTable));
    return out;
}

// fnCPDisponibMandRevImport: the personnel schema's rows of the year, group (when given) and side
// replace the movements of that side not yet posted; a row already posted is not taken again. The
// session takes the side's lock and its code on the rows.
int ImportSibling(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    const QString side = c.text(S("CODPARTE")).trimmed().toUpper();
    RequireSide(c, side);
    QVariant year, group;
    QString where = S("CODPARTE = ?");
    QVariantList values{side};
    if (s.grouped) {
        // A grouped source is locked by pay year, so without the year there is no side to lock.
        year = c.value(S("CODANNOGRUPPOCONT"));
        if (year.isNull())
            return c.fail(S("Specificare l'anno del gruppo da contabilizzare."));
        // A null group means all groups of the year, both for what is read and for what is
        // replaced.
        group = c.value(S("QTAGRUPPOCONT"));
        where += S(" AND CODANNOGRUPPOCONT = ?");
        values << year;
        if (!group.isNull()) {
            where += S(" AND QTAGRUPPOCONT = ?");
            values << group;
        }
        if (!c.isNull(S("CODENTEAZ"))) {
            where += S(" AND CODENTEAZ = ?");
            values << c.value(S("CODENTEAZ"));
        }
    }
    // The sibling is read before the lock is taken and before anything is deleted, so an
    // unreachable schema leaves the body's movements as they were.
    const std::vector<QVariantList> read = ReadSibling(c, s, PayrollSiblingColumns(), where, values);
    TakeLock(sql, kTable, SideKey(s.appl, year, side), c.sessionCode());
    // The same choice as `where`, but over the body's own table, where the rows of all sources lie
    // together; hence the additional condition on the source letter.
    QString mine = S("CODAPPL = ? AND CODPARTE = ?");
    QVariantList mineValues{s.appl, side};
    if (s.grouped) {
        mine += S(" AND CODANNOGRUPPOCONT = ?");
        mineValues << year;
        if (!group.isNull()) {
            mine += S(" AND QTAGRUPPOCONT = ?");
            mineValues << group;
        }
    }
    // Ids are compared as text, because IDORIGINE is a text column while the sibling's key may
    // come back as a number.
    QSet<QString> posted;
    QSqlQuery q = sql.query(S("SELECT IDORIGINE FROM CPDISPONIBMANDREV WHERE INDCONTABILIZZATO = 'S' AND IDORIGINE IS NOT NULL AND ") + mine,
                            mineValues);
    while (q.next())
        posted.insert(q.value(0).toString());
    // Unposted rows go whichever session last took them; the lock just taken covers the side. The
    // condition skips rows with a null flag, so it relies on WriteMovements and InsertMovement
    // both writing 'N'.
    sql.exec(S("DELETE FROM CPDISPONIBMANDREV WHERE INDCONTABILIZZATO <> 'S' AND ") + mine, mineValues);
    std::vector<Movement> rows;
    // Keeps a null apart from a zero, which toLongLong alone would merge.
    const auto opt = [](const QVariant& v) { return v.isNull() ? std::optional<qint64>() : std::optional<qint64>(v.toLongLong()); };
    for (const QVariantList& r : read) {
        // The posted row was kept by the delete above; taking it again would offer the same pay
        // for a second order.
        if (posted.contains(r.at(0).toString()))
            continue;
        Movement m;
        m.origin = r.at(0);
        m.year = s.grouped ? r.at(1) : NullValue();
        m.group = s.grouped ? r.at(2) : NullValue();
        m.body = r.at(3).toString().trimmed();
        m.side = r.at(4).toString().trimmed().toUpper();
        m.cap = opt(r.at(5));
        m.art = opt(r.at(6));
        m.movYear = opt(r.at(7));
        m.movNumber = opt(r.at(8));
        m.beneficiary = r.at(9).toString().trimmed();
        m.beneficiaryName = r.at(10).toString().trimmed();
        m.costCentre = r.at(11).toString().trimmed();
        // Amounts are integers in cents, in the sibling's table as in this one.
        m.cents = r.at(12).toLongLong();
        // Ten characters keep the date of a driver value that also carries a time:
        // "2024-01-31T00:00:00" becomes "2024-01-31". A null gives an empty text, stored as NULL.
        m.dueDate = r.at(13).toString().left(10);
        m.codGest = r.at(14).toString().trimmed();
        m.cause = r.at(15).toString();
        // a movement of the personnel product is taken whole or the import is refused
        const QString where = QCoreApplication::translate("corvan::db::Payroll", "Movimento %1 della gestione del personale").arg(m.origin.toString());
        if (!Amount::fromCents(m.cents).withinLimit())
            c.refuse(S("%1: importo %2.").arg(where, AmountBeyondLimitText(Amount::fromCents(m.cents))));
        if (m.cause.size() > PayrollCauseSize)
            c.refuse(QCoreApplication::translate("corvan::db::Payroll", "%1: causale di %2 caratteri, al più %3.")
                         .arg(where)
                         .arg(m.cause.size())
                         .arg(PayrollCauseSize));
        rows.push_back(std::move(m));
    }
    // The new rows get the session code as they are written; the statement after this one is
    // needed for the posted rows that were kept.
    WriteMovements(c, s.appl, rows);
    // the rows of the side kept from earlier posting are this session's too now
    sql.exec(S("UPDATE CPDISPONIBMANDREV SET CODSES = ? WHERE ") + mine, QVariantList{c.sessionCode()} + mineValues);
    return 1;
}

// ---------------------------------------------------------------- locks and marks

// Year (null for a source without years) and side of the call.
std::pair<QVariant, QString> YearAndSide(CallContext& c, const Source& s)
{
    // Validates the side but not the year: for a grouped source the year may come back null, and
    // callers that cannot do without it check for themselves.
    const QString side = c.text(S("CODPARTE")).trimmed().toUpper();
    RequireSide(c, side);
    return {s.grouped ? c.value(S("CODANNOGRUPPOCONT")) : NullValue(), side};
}

QString SideRows(const Source& s, const QVariant& year)
{
    // Must be paired with SideValues called with the same source and year: both test the same
    // condition, so that the placeholders, two or three, match the values.
    return s.grouped && !year.isNull() ? S("CODAPPL = ? AND CODPARTE = ? AND CODANNOGRUPPOCONT = ?") : S("CODAPPL = ? AND CODPARTE = ?");
}
QVariantList SideValues(const Source& s, const QVariant& year, const QString& side)
{
    QVariantList v{s.appl, side};
    if (s.grouped && !year.isNull())
        v << year;
    return v;
}

int Lock(CallContext& c, const Source& s)
{
    const auto [year, side] = YearAndSide(c, s);
    if (s.grouped && year.isNull())
        return c.fail(S("Specificare l'anno del gruppo da contabilizzare."));
    // The lock comes first; the session code is then put on the rows because marking, checking and
    // generating select by CODSES besides asking for the lock.
    TakeLock(c.sql(), kTable, SideKey(s.appl, year, side), c.sessionCode());
    c.sql().exec(S("UPDATE CPDISPONIBMANDREV SET CODSES = ? WHERE ") + SideRows(s, year), QVariantList{c.sessionCode()} + SideValues(s, year, side));
    return 1;
}

int Release(CallContext& c, const Source& s)
{
    const auto [year, side] = YearAndSide(c, s);
    // Only the lock goes. CODSES and the marks stay on the rows, so the views of generated orders
    // still find them until another session takes the side.
    ReleaseLock(c.sql(), kTable, SideKey(s.appl, year, side), c.sessionCode());
    return 1;
}

int Unmark(CallContext& c, const Source& s)
{
    const auto [year, side] = YearAndSide(c, s);
    // The results of the availability check are cleared along with the marks, since they were
    // worked out for that particular set of marked movements.
    RequirePostingLock(c, s.appl, year, side);
    c.sql().exec(S("UPDATE CPDISPONIBMANDREV SET FLSELEZIONE = 'N', RISDISPONIB = NULL, IMPDISPONIB = NULL, DESRISDISPONIB = NULL "
                   "WHERE CODSES = ? AND ") + SideRows(s, year),
                 QVariantList{c.sessionCode()} + SideValues(s, year, side));
    return 1;
}

struct Row {
    // Values stay variants so that a null column remains null when it is compared or passed on to
    // the order generation.
    QVariant id, year, group, side, chapter, movement, movNumber, movYear, subject, act, codGest, costCentre, cause;
    qint64 cents = 0;
    bool posted = false;
    QVariant session;
};

// RowFrom reads these columns by position, 0 to 15; the two must change together.
const QString kRowColumns = S("IDDISPONIB, CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODPARTE, IDCAPITOLO, IDACCIMP, NUMACCIMP, ESERACCIMP, IDDEBBEN, "
                              "IDATTO, CODGEST, CODCDC, DESELAB, IMPMANREV, INDCONTABILIZZATO, CODSES");
// The query must already stand on a row; nothing here moves it.
Row RowFrom(const QSqlQuery& q)
{
    Row r;
    r.id = q.value(0);
    r.year = q.value(1);
    r.group = q.value(2);
    r.side = q.value(3);
    r.chapter = q.value(4);
    r.movement = q.value(5);
    r.movNumber = q.value(6);
    r.movYear = q.value(7);
    r.subject = q.value(8);
    r.act = q.value(9);
    r.codGest = q.value(10);
    r.costCentre = q.value(11);
    r.cause = q.value(12);
    r.cents = q.value(13).toLongLong();
    r.posted = q.value(14).toString() == QLatin1String("S");
    r.session = q.value(15);
    return r;
}

// The movement of the id, which the session must have taken; refused when posted, if asked.
Row TakenRow(CallContext& c, const Source& s, const QVariant& id, bool refusePosted)
{
    if (id.isNull())
        c.refuse(S("Movimento non specificato."));
    // The source letter is part of the search, so an id belonging to another source is answered as
    // if it did not exist.
    QSqlQuery q = c.sql().query(S("SELECT %1 FROM CPDISPONIBMANDREV WHERE IDDISPONIB = ? AND CODAPPL = ?").arg(kRowColumns), {id, s.appl});
    if (!q.next())
        c.refuse(S("Il movimento %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    const Row r = RowFrom(q);
    // The lock is worked out from the stored row's year and side, not from what the call says, so
    // a session cannot reach a movement of a side it does not hold by naming another one.
    RequirePostingLock(c, s.appl, s.grouped ? r.year : NullValue(), r.side.toString());
    if (refusePosted && r.posted)
        c.refuse(S("Il movimento %1 è già contabilizzato.").arg(id.toString()));
    return r;
}

int Mark(CallContext& c, const Source& s)
{
    const Row r = TakenRow(c, s, c.value(S("IDDISPONIB")), true);
    // Negative and zero movements may be booked, but an order needs a positive amount, so they are
    // kept out of the marks here.
    if (r.cents <= 0)
        return c.fail(S("Il movimento %1 ha un importo non positivo: non se ne genera un ordinativo.").arg(r.id.toString()));
    c.sql().exec(S("UPDATE CPDISPONIBMANDREV SET FLSELEZIONE = 'S', CODSES = ? WHERE IDDISPONIB = ?"), {c.sessionCode(), r.id});
    return 1;
}

// The session's marked movements of the side, in the order the orders are made.
std::vector<Row> Marked(CallContext& c, const Source& s, const QString& side, const QString& order = QString())
{
    // `order` becomes part of the statement and must be one of the texts in kOrders. IDDISPONIB
    // always comes last, which makes the sequence the same at each reading. In the usual order,
    // movements on one commitment stand next to each other within a group and due date, and
    // GenerateOrders can then join them.
    QSqlQuery q = c.sql().query(S("SELECT %1 FROM CPDISPONIBMANDREV WHERE CODAPPL = ? AND CODPARTE = ? AND CODSES = ? AND FLSELEZIONE = 'S' "
                                  "ORDER BY %2IDDISPONIB")
                                    .arg(kRowColumns, order.isEmpty() ? S("QTAGRUPPOCONT, DTASCADENZA, ESERACCIMP, NUMACCIMP, CAP, ART, ") : order + S(", ")),
                                {s.appl, side, c.sessionCode()});
    std::vector<Row> out;
    while (q.next())
        out.push_back(RowFrom(q));
    return out;
}

// What each detail of a commitment still has to liquidate, read once per commitment.
class Availability {
public:
    explicit Availability(SqlRunner& sql) : m_sql(sql) { }
    // The detail (number) that takes the amount, or 0; `before` gets the commitment's total still free.
    qint64 take(const QVariant& commitment, qint64 cents, qint64& before)
    {
        // The figures are read at the first movement on a commitment and afterwards only reduced
        // in memory, so each movement sees what the ones before it have taken although nothing has
        // been liquidated yet. A new check needs a new instance.
        const qint64 key = commitment.toLongLong();
        if (!m_details.contains(key)) {
            QSqlQuery q = m_sql.query(S("SELECT NUMDETTIMP, DISPLIQ FROM VWFRMCFDETTIMP WHERE IDIMP = ? ORDER BY NUMDETTIMP"), {commitment});
            std::vector<std::pair<qint64, qint64>> d;
            while (q.next())
                d.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong());
            m_details.insert(key, d);
        }
        auto& d = m_details[key];
        // The total is taken before this movement's amount is subtracted and is set even when no
        // detail is large enough.
        before = 0;
        for (const auto& x : d)
            before += x.second;
        // The first detail that can hold the whole amount takes it; an amount is never split. With
        // 500 on detail 1 and 1500 on detail 2, an 800 goes to detail 2 and leaves 700 there. A
        // following 600 also goes to detail 2 and leaves 100. Another 600 is then refused,
        // although 500 + 100 are free in all.
        for (auto& x : d)
            if (x.second >= cents) {
                x.second -= cents;
                return x.first;
            }
        return 0;
    }

private:
    SqlRunner& m_sql;
    // For each commitment, its details as pairs of number and cents still free, in the order of
    // the detail numbers. take changes the second value.
    QHash<qint64, std::vector<std::pair<qint64, qint64>>> m_details;
};

// fnCPControlloDisponib: each marked expenditure movement, in the order of the generation, is
// available ("S") when it has its commitment, a beneficiary of the register and a detail of the
// commitment with enough left after the movements before it; otherwise "N" with why: "IMP" no
// commitment found, "ANN" the commitment is annulled, "BEN" no beneficiary, "DIS" not enough left.
// The slot gets how many are without availability.
int CheckAvailability(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    const QVariant year = s.grouped ? c.value(S("CODANNOGRUPPOCONT")) : NullValue();
    if (s.grouped && year.isNull())
        return c.fail(S("Specificare l'anno del gruppo da contabilizzare."));
    // Always the expenditure side: collection orders have no availability check.
    RequirePostingLock(c, s.appl, year, S("S"));
    // a posted movement, or one of no amount, is never among the marks
    sql.exec(S("UPDATE CPDISPONIBMANDREV SET FLSELEZIONE = 'N' WHERE CODAPPL = ? AND CODPARTE = 'S' AND CODSES = ? AND FLSELEZIONE = 'S' "
               "AND (INDCONTABILIZZATO = 'S' OR IMPMANREV <= 0)"),
             {s.appl, c.sessionCode()});
    const std::vector<Row> rows = Marked(c, s, S("S"));
    if (rows.empty())
        return c.fail(S("Bisogna selezionare i movimenti dai quali generare i mandati."));
    Availability available(sql);
    int without = 0;
    for (const Row& r : rows) {
        // The order of the tests matters. The annulment can be looked up only with a commitment,
        // and take is reached only when nothing else is wrong, so a movement that fails for
        // another reason uses up no availability.
        QString why;
        qint64 before = 0;
        if (r.movement.isNull())
            why = S("IMP");
        else if (!sql.scalar(S("SELECT DTAANN FROM CFIMPEGNI WHERE IDIMP = ?"), {r.movement}).isNull())
            why = S("ANN");
        else if (r.subject.isNull())
            why = S("BEN");
        else if (available.take(r.movement, r.cents, before) == 0)
            why = S("DIS");
        if (!why.isEmpty())
            ++without;
        // IMPDISPONIB shows what was free on the commitment before this movement. It is NULL when
        // there is no commitment, and 0 for ANN and BEN, where take was not called and `before`
        // kept its start value.
        sql.later(S("UPDATE CPDISPONIBMANDREV SET RISDISPONIB = ?, DESRISDISPONIB = ?, IMPDISPONIB = ? WHERE IDDISPONIB = ?"),
                  {why.isEmpty() ? S("S") : S("N"), TextOrNull(why), r.movement.isNull() ? NullValue() : QVariant(before), r.id});
    }
    // Sends the queued updates now, because the generation reads RISDISPONIB from the table.
    sql.flush();
    c.setOutput(S("NUMSENZADISP"), QString::number(without));
    return 1;
}

// ---------------------------------------------------------------- generation

QString Subject(const QString& given, const Row& r)
{
    // A subject given for the whole run replaces every movement's own cause; left blank, each
    // order carries its movement's cause. Either is cut to 1000 characters.
    const QString t = given.trimmed();
    return (t.isEmpty() ? r.cause.toString().trimmed() : t).left(1000);
}

// These texts go straight into an ORDER BY, so the list is also the filter on what a call may put
// there. An ordering added for the wizard must be written here exactly as OrderOf normalises it:
// upper case, single spaces.
const QStringList kOrders{S("IDDEBBEN, CODCDC"), S("CAP, ART, CODCDC"), S("ESERACCIMP, NUMACCIMP"), S("DTASCADENZA"), S("IMPMANREV")};

// The ordering a kind A call names, one of the wizard's; anything else keeps the usual order.
QString OrderOf(CallContext& c)
{
    // The parameter is declared only for the source without years, so its presence is tested
    // before it is read. For the others the usual order applies.
    const int i = c.function().indexOf(S("ORDINAMENTO"));
    if (i < 0)
        return QString();
    // Case and repeated blanks are evened out: "cap,  art, codcdc" matches "CAP, ART, CODCDC".
    // Without the blanks after the commas it would not match, and the usual order would be used.
    const QString o = c.text(S("ORDINAMENTO")).simplified().toUpper();
    return kOrders.contains(o) ? o : QString();
}

qint64 NextRun(SqlRunner& sql)
{
    // The number runs over all sources and both sides together, starting from 1 on an empty table.
    return sql.scalar(S("SELECT COALESCE(MAX(NUMGRUPPOGENERATO), 0) + 1 FROM CPDISPONIBMANDREV")).toLongLong();
}

// A movement posted with the order made of it.
void Post(const Row& r, const QVariant& order, const QVariant& number, const QVariant& year, qint64 run, RowUpdates& posted)
{
    // The update is only queued; GenerateOrders flushes it. The mark is removed in the same update
    // that posts the row, so a second generation does not pick the movement up again.
    posted.add({{S("IDDISPONIB"), r.id}, {S("INDCONTABILIZZATO"), S("S")}, {S("IDMANREV"), order}, {S("NUMMANREV"), number},
                {S("ESERMANREV"), year}, {S("NUMGRUPPOGENERATO"), run}, {S("FLSELEZIONE"), S("N")}, {S("TMSLOCK"), NewLockStamp()}});
}

// What a generation of either side is given.
struct Posting {
    generation::OrderSide side;
    // `destination` is used by collection orders only. An empty `subject` means each order takes
    // its movement's cause.
    QString date, stamp, subject, destination;
    // Filled in by GenerateOrders; the callers leave it at 0.
    qint64 run = 0;
};

// The marked movements rows[from, to), one after the other on one commitment or assessment under one
// management code: one order for each, for the movement's beneficiary or debtor, cost centre, act and
// amount.
void GenerateRun(CallContext& c, const std::vector<Row>& rows, size_t from, size_t to, const Posting& p, RowUpdates& posted)
{
    // Testing the first row is enough, as the whole run shares one movement. The expenditure side
    // needs no such test: a movement without commitment fails the availability check and is
    // stopped before the generation.
    if (p.side == generation::OrderSide::Revenue && rows[from].movement.isNull())
        c.refuse(S("Movimento %1: manca l'accertamento (numero e anno non trovati o non indicati).").arg(rows[from].id.toString()));
    std::vector<generation::OrderLine> lines;
    for (size_t i = from; i < to; ++i) {
        const Row& r = rows[i];
        lines.push_back({S("Movimento %1").arg(r.id.toString()), r.cents, r.subject, r.costCentre, r.act, Subject(p.subject, r)});
    }
    // The result is read by position: one order for each line, in the order of the lines.
    const std::vector<generation::MadeOrder> made =
        generation::OrdersFromMovement(c, p.side, rows[from].movement, Arg(rows[from].codGest), lines, p.date, p.stamp, p.destination);
    // For a run of rows 3 and 4, `from` is 3, so row 3 takes made[0] and row 4 takes made[1].
    for (size_t i = from; i < to; ++i)
        Post(rows[i], made[i - from].id, made[i - from].number, made[i - from].year, p.run, posted);
}

// The orders of the marked movements of a side, the movements that follow one another on one
// commitment or assessment under one management code through one generation. All or nothing: a
// movement that cannot be ordered refuses the run.
int GenerateOrders(CallContext& c, const std::vector<Row>& rows, Posting p)
{
    SqlRunner& sql = c.sql();
    // One number for the whole call, however many runs of movements it is split into; the wizard
    // uses it to list all the orders made.
    p.run = NextRun(sql);
    RowUpdates posted(sql, *FindTable(kTable), S("IDDISPONIB"));
    for (size_t from = 0; from < rows.size();) {
        size_t to = from + 1;
        // Only neighbours are joined, so the orders keep the sequence of the rows. Commitments 7,
        // 7, 9, 7 under one management code give the runs [0,2), [2,3) and [3,4): the last 7 is
        // not moved up to the first two.
        while (to < rows.size() && rows[to].movement == rows[from].movement && rows[to].codGest == rows[from].codGest)
            ++to;
        GenerateRun(c, rows, from, to, p, posted);
        from = to;
    }
    // The movements are marked as posted only after every run has produced its orders.
    posted.flush();
    c.setOutput(S("IDGENERAZIONE"), QString::number(p.run));
    return 1;
}

// fnCPGeneraMand: one liquidation and payment order per marked movement, through the generation from
// a commitment: the detail chosen as the check chose it, for the movement's beneficiary, cost centre,
// act and amount.
int GeneratePaymentOrders(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    const QVariant year = s.grouped ? c.value(S("CODANNOGRUPPOCONT")) : NullValue();
    // A missing year needs no test of its own: a grouped source's lock is never taken without a
    // year, so the key with an empty year is not found and the call is refused.
    RequirePostingLock(c, s.appl, year, S("S"));
    const std::vector<Row> rows = Marked(c, s, S("S"), OrderOf(c));
    if (rows.empty())
        return c.fail(S("Bisogna selezionare i movimenti dai quali generare i mandati."));
    // The COALESCE makes a movement that was never checked count as unavailable. That covers one
    // marked after the last check and one edited since, because UpdateMovement clears the result.
    if (sql.exists(S("SELECT 1 FROM CPDISPONIBMANDREV WHERE CODAPPL = ? AND CODPARTE = 'S' AND CODSES = ? AND FLSELEZIONE = 'S' "
                     "AND COALESCE(RISDISPONIB, 'N') <> 'S'"),
                   {s.appl, c.sessionCode()}))
        return c.fail(S("Ci sono movimenti senza disponibilità: eseguire il controllo della disponibilità."));
    // OGGETTO is read only for a grouped source, since the other's function does not declare that
    // parameter. The destination stays empty for payment orders.
    return GenerateOrders(c, rows,
                          {generation::OrderSide::Expenditure, GenerationDate(sql), c.text(S("BOLLO")).trimmed(),
                           s.grouped ? c.text(S("OGGETTO")) : QString(), QString()});
}

// fnCPGeneraRev: one collection order per marked revenue movement, through the generation from its
// assessment (the first detail that still has something to collect).
int GenerateCollectionOrders(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    const QVariant year = s.grouped ? c.value(S("CODANNOGRUPPOCONT")) : NullValue();
    RequirePostingLock(c, s.appl, year, S("E"));
    // The revenue side has no separate check to clear unusable marks, so it is done here. The
    // movement dialog accepts a negative amount and can set the mark on it, which Mark itself
    // would refuse.
    sql.exec(S("UPDATE CPDISPONIBMANDREV SET FLSELEZIONE = 'N' WHERE CODAPPL = ? AND CODPARTE = 'E' AND CODSES = ? AND FLSELEZIONE = 'S' "
               "AND (INDCONTABILIZZATO = 'S' OR IMPMANREV <= 0)"),
             {s.appl, c.sessionCode()});
    const std::vector<Row> rows = Marked(c, s, S("E"), OrderOf(c));
    if (rows.empty())
        return c.fail(S("Bisogna selezionare i movimenti dai quali generare le reversali."));
    return GenerateOrders(c, rows,
                          {generation::OrderSide::Revenue, GenerationDate(sql), c.text(S("BOLLO")).trimmed(),
                           s.grouped ? c.text(S("OGGETTO")) : QString(), c.text(S("IDDEST")).trimmed()});
}

// The orders of one generation run of the session's movements, as the wizard's last page lists them.
QString GeneratedViewSql(bool revenue, qint64 run)
{
    const QString t = revenue ? S("REV") : S("MAND");
    const QString view = revenue ? S("VWFRMCFREV") : S("VWFRMCFMAND");
    const QString detail = revenue ? S("CFDETTREVERSALI") : S("CFDETTMANDATI");
    // %1 completes the column names: ID%1 becomes IDMAND or IDREV. IDMANREV holds the ids of both
    // kinds of order, so the side in the join keeps a payment order from matching a collection
    // order of the same id. Joining only detail 1 gives one line per order, with that detail's
    // subject. The run number is filled in by the second arg call as %6.
    return S("SELECT o.ID%1, o.ESER, o.NUM%1, o.DTA%1, o.IMPINI, o.IDATTO, o.OGGETTO, o.NUMCDR, c.DESCDR, o.CODRESP, c.DESRESP, o.IDCAPITOLO, "
             "o.CAP, o.ART, c.DESANAGRCAP, d.IDCREDDEB, cr.DENOMINAZIONE AS %2, o.CODGEST%1 AS CODGEST, o.DESGEST%1 AS DESGEST "
             "FROM %3 o JOIN CPDISPONIBMANDREV p ON p.IDMANREV = o.ID%1 AND p.CODPARTE = '%4' "
             "LEFT JOIN %5 d ON d.ID%1 = o.ID%1 AND d.NUMDETT%1 = 1 LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
             "LEFT JOIN VWFRMCAPPEGDES c ON c.IDCAPITOLO = o.IDCAPITOLO WHERE p.NUMGRUPPOGENERATO = %6 AND p.CODSES = :CODSESSIONE")
        .arg(t, revenue ? S("DESDEB") : S("DESCRED"), view, revenue ? S("E") : S("S"), detail)
        .arg(run);
}

int GeneratedView(CallContext& c, bool revenue)
{
    // Read as an integer, so what goes into the view's text can only be a number.
    const std::optional<qint64> run = c.integer(S("IDGENERAZIONE"));
    if (!run)
        return c.fail(S("Generazione non specificata."));
    c.setOutput(S("NOMEVISTA"), c.createSessionView(revenue ? S("VWCPREVGENERATE") : S("VWCPMANDGENERATI"), GeneratedViewSql(revenue, *run)));
    return 1;
}

// fnVwCPGruppiPaghe: the years and groups that can be posted, as a session view: for the file those
// booked, for a personnel schema those it holds and those already taken from it.
int GroupsView(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    c.registerWorkTable(kGroups);
    // The table keeps rows by session, so only this session's earlier list is removed.
    sql.exec(S("DELETE FROM CPGRUPPIPAGHE WHERE CODSES = ?"), {c.sessionCode()});
    // The work table's key is session, year and group, while the queries are distinct on CODENTEAZ
    // too and could give the same group twice. The map leaves one entry per group; the last value
    // read wins, so the sibling's body code replaces the one from the booked rows.
    std::map<std::pair<qint64, qint64>, QString> groups;
    QSqlQuery q = sql.query(S("SELECT DISTINCT CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODENTEAZ FROM CPDISPONIBMANDREV WHERE CODAPPL = ? "
                              "AND CODANNOGRUPPOCONT IS NOT NULL"),
                            {s.appl});
    while (q.next())
        groups[{q.value(0).toLongLong(), q.value(1).toLongLong()}] = q.value(2).toString();
    // The file source has no schema to read, so its list consists of the booked groups only.
    if (!s.schemaOption.isEmpty())
        for (const QVariantList& r : ReadSibling(c, s, S("DISTINCT CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODENTEAZ"), QString(), {}))
            groups[{r.at(0).toLongLong(), r.at(1).toLongLong()}] = r.at(2).toString();
    for (const auto& [g, body] : groups)
        sql.later(S("INSERT INTO CPGRUPPIPAGHE (CODSES, CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODENTEAZ) VALUES (?, ?, ?, ?)"),
                  {c.sessionCode(), g.first, g.second, TextOrNull(body.trimmed())});
    // The queued rows must be in the table before the view is opened over them.
    sql.flush();
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWCPGRUPPIPAGHE"), S("SELECT CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODENTEAZ FROM CPGRUPPIPAGHE "
                                                                             "WHERE CODSES = :CODSESSIONE")));
    return 1;
}

// ---------------------------------------------------------------- the movement dialog's writes

struct Given {
    // What the movement dialog sends, already checked and completed by ReadGiven. Insert and
    // update both go through it, so the same rules hold for both.
    QVariant chapter, movement, subject, act, due;
    QString side, codGest, costCentre, costCentreName, subjectName, cause;
    std::optional<qint64> cap, art, movNumber, movYear;
    qint64 cents = 0;
};

Given ReadGiven(CallContext& c)
{
    Given g;
    g.side = c.text(S("CODPARTE")).trimmed().toUpper();
    RequireSide(c, g.side);
    g.chapter = c.value(S("IDCAPITOLO"));
    g.cap = c.integer(S("CAP"));
    g.art = c.integer(S("ART"));
    g.codGest = c.text(S("CODGEST")).trimmed();
    g.costCentre = c.text(S("CODCDC")).trimmed();
    g.costCentreName = c.text(S("DESCDC")).trimmed();
    g.movement = c.value(S("IDACCIMP"));
    g.movNumber = c.integer(S("NUMACCIMP"));
    g.movYear = c.integer(S("ESERACCIMP"));
    g.subjectName = c.text(S("DESBENEFICIARIO")).trimmed();
    g.subject = c.value(S("IDDEBBEN"));
    g.due = c.value(S("DTASCADENZA"));
    g.cause = c.text(S("DESELAB"));
    if (g.cause.size() > PayrollCauseSize)
        c.refuse(QCoreApplication::translate("corvan::db::Payroll", "La causale è lunga %1 caratteri: al più %2.").arg(g.cause.size()).arg(PayrollCauseSize));
    g.act = c.value(S("IDATTO"));
    const std::optional<Amount> amount = c.amount(S("IMPMANREV"));
    // An amount not given becomes 0 and meets the same refusal as a typed zero. Negative amounts
    // pass.
    g.cents = amount ? amount->cents() : 0;
    if (g.cents == 0)
        c.refuse(S("Dati errati o incompleti: l'importo deve essere diverso da zero."));
    if (g.subject.isNull())
        c.refuse(S("Dati errati o incompleti: manca il %1.").arg(g.side == QLatin1String("E") ? S("debitore") : S("creditore")));
    SqlRunner& sql = c.sql();
    if (!sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {g.subject}))
        c.refuse(S("Il soggetto %1 non esiste.").arg(g.subject.toString()));
    // The chapter must belong to the movement's own side: an expenditure chapter on a revenue
    // movement is refused as if it did not exist.
    if (!g.chapter.isNull() && !sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND APP = ?"), {g.chapter, g.side}))
        c.refuse(S("Il capitolo %1 non esiste o non è di %2.").arg(g.chapter.toString(), SideLabel(g.side)));
    if (!g.movement.isNull()) {
        const bool revenue = g.side == QLatin1String("E");
        const auto m = sql.firstRow(revenue ? S("SELECT NUMACC, ESER, IDCAPITOLO FROM CFACCERTAMENTI WHERE IDACC = ?")
                                            : S("SELECT NUMIMP, ESER, IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"),
                                    {g.movement});
        // The lines after this one read the row without a further test, so they rely on refuse not
        // returning.
        if (!m)
            c.refuse(S("%1 %2 non esiste.").arg(revenue ? S("L'accertamento") : S("L'impegno"), g.movement.toString()));
        // The number and year of the stored commitment or assessment replace whatever was typed,
        // so they cannot disagree with the id. The chapter, on the contrary, is only filled in
        // when none was given.
        g.movNumber = m->at(0).toLongLong();
        g.movYear = m->at(1).toLongLong();
        if (g.chapter.isNull())
            g.chapter = m->at(2);
    }
    if (!g.act.isNull() && !sql.exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {g.act}))
        c.refuse(S("L'atto %1 non esiste.").arg(g.act.toString()));
    // A name typed in the dialog is kept; the lookup only fills an empty one.
    if (g.costCentreName.isEmpty() && !g.costCentre.isEmpty())
        g.costCentreName = Resolver(sql).costCentre(g.costCentre);
    if (g.subjectName.isEmpty())
        g.subjectName = sql.scalar(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {g.subject}).toString();
    return g;
}

QVariantHash GivenColumns(const Given& g)
{
    // All the dialog's columns are present, null ones included, so on an update a field left empty
    // clears its column. CODBENEFICIARIO receives the id from the register and so replaces the
    // code the payroll originally gave.
    return {{S("CODPARTE"), g.side},
            {S("IDCAPITOLO"), g.chapter},
            {S("CAP"), OrNull(g.cap)},
            {S("ART"), OrNull(g.art)},
            {S("CODGEST"), TextOrNull(g.codGest)},
            {S("CODCDC"), TextOrNull(g.costCentre)},
            {S("DESCDC"), TextOrNull(g.costCentreName)},
            {S("IDACCIMP"), g.movement},
            {S("NUMACCIMP"), OrNull(g.movNumber)},
            {S("ESERACCIMP"), OrNull(g.movYear)},
            {S("IDDEBBEN"), g.subject},
            {S("CODBENEFICIARIO"), g.subject.toString()},
            {S("DESBENEFICIARIO"), TextOrNull(g.subjectName)},
            {S("DTASCADENZA"), g.due},
            {S("IMPMANREV"), g.cents},
            {S("DESELAB"), TextOrNull(g.cause)},
            {S("IDATTO"), g.act}};
}

int InsertMovement(CallContext& c, const Source& s)
{
    const Given g = ReadGiven(c);
    const QVariant year = s.grouped ? c.value(S("CODANNOGRUPPOCONT")) : NullValue();
    if (s.grouped && (year.isNull() || c.isNull(S("QTAGRUPPOCONT"))))
        return c.fail(S("Dati errati o incompleti: mancano l'anno e il gruppo del movimento."));
    // The lock is asked for with the year and side just given, because there is no stored row yet
    // to take them from.
    RequirePostingLock(c, s.appl, year, g.side);
    QVariantHash v = GivenColumns(g);
    const qint64 id = c.nextId(kTable);
    v.insert(S("IDDISPONIB"), id);
    v.insert(S("CODAPPL"), s.appl);
    v.insert(S("CODANNOGRUPPOCONT"), year);
    v.insert(S("QTAGRUPPOCONT"), s.grouped ? c.value(S("QTAGRUPPOCONT")) : NullValue());
    v.insert(S("INDCONTABILIZZATO"), S("N"));
    v.insert(S("FLSELEZIONE"), S("N"));
    // Puts the new row among those the session can mark and generate at once, without taking the
    // side again.
    v.insert(S("CODSES"), c.sessionCode());
    InsertRow(c.sql(), *FindTable(kTable), v);
    c.setOutput(S("IDDISPONIBNEW"), QString::number(id));
    return 1;
}

int UpdateMovement(CallContext& c, const Source& s)
{
    // Reading the row first also establishes that it exists, is not posted and lies on a side this
    // session holds, before the new values are looked at.
    const Row r = TakenRow(c, s, c.value(S("IDDISPONIB")), true);
    const Given g = ReadGiven(c);
    // The side is part of the lock key: changing it would move the row under a lock this session
    // may not hold.
    if (g.side != r.side.toString())
        return c.fail(S("L'appartenenza di un movimento non si cambia."));
    QVariantHash v = GivenColumns(g);
    v.insert(S("IDDISPONIB"), r.id);
    // Anything other than S, a missing value included, removes the mark.
    const QString mark = c.text(S("FLSELEZIONE")).trimmed().toUpper();
    v.insert(S("FLSELEZIONE"), mark == QLatin1String("S") ? S("S") : S("N"));
    v.insert(S("CODSES"), c.sessionCode());
    // a corrected movement is checked again
    v.insert(S("RISDISPONIB"), NullValue());
    v.insert(S("DESRISDISPONIB"), NullValue());
    v.insert(S("IMPDISPONIB"), NullValue());
    UpdateRow(c.sql(), *FindTable(kTable), {S("IDDISPONIB")}, v);
    return 1;
}

int DeleteMovement(CallContext& c, const Source& s)
{
    // A posted movement is refused here, so the link from an order back to its movement cannot be
    // deleted this way.
    const Row r = TakenRow(c, s, c.value(S("IDDISPONIB")), true);
    c.sql().exec(S("DELETE FROM CPDISPONIBMANDREV WHERE IDDISPONIB = ?"), {r.id});
    return 1;
}

int UpdateActAndDueDate(CallContext& c, const Source& s)
{
    const Row r = TakenRow(c, s, c.value(S("IDDISPONIB")), true);
    // A clear flag wins over a value sent with it: act 12 together with FLCANCATTO 'S' leaves the
    // act null. With neither flag nor value the column is left out of the update, which is how the
    // dialog changes only one of the two.
    const bool clearAct = c.text(S("FLCANCATTO")).trimmed().toUpper() == QLatin1String("S");
    const bool clearDate = c.text(S("FLCANCDTA")).trimmed().toUpper() == QLatin1String("S");
    const QVariant act = c.value(S("IDATTO"));
    if (!act.isNull() && !c.sql().exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {act}))
        return c.fail(S("L'atto %1 non esiste.").arg(act.toString()));
    QVariantHash v{{S("IDDISPONIB"), r.id}, {S("CODSES"), c.sessionCode()}};
    if (clearAct)
        v.insert(S("IDATTO"), NullValue());
    else if (!act.isNull())
        v.insert(S("IDATTO"), act);
    if (clearDate)
        v.insert(S("DTASCADENZA"), NullValue());
    else if (!c.isNull(S("DTASCADENZA")))
        v.insert(S("DTASCADENZA"), c.value(S("DTASCADENZA")));
    UpdateRow(c.sql(), *FindTable(kTable), {S("IDDISPONIB")}, v);
    return 1;
}

// ---------------------------------------------------------------- the personnel link (pkUtilityCont)

const Source* LinkedSource(CallContext& c)
{
    // Serves the functions that belong to no single source: the option says which product is in
    // use. The file source is turned away because it has no schema to link, so the pointer
    // returned always has a schema option.
    const Source* s = SourceOf(ReadOption(c.sql(), S("APPLPERSONALE")));
    if (!s || s->schemaOption.isEmpty())
        c.refuse(S("Nessuna sorgente del personale da collegare è configurata (opzione APPLPERSONALE \"E\" o \"A\")."));
    return s;
}

void WriteOption(CallContext& c, const QString& name, const QString& value, const QString& description)
{
    SqlRunner& sql = c.sql();
    // Another session may be editing the same option; its lock is respected before the row is
    // written.
    CheckNotHeldByOthers(sql, S("CFOPZIONI"), LockKey({name}), c.sessionCode());
    if (sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ?, TMSLOCK = ? WHERE DESOPZIONE = ?"), {value, NewLockStamp(), name}) == 0)
        InsertRow(sql, *FindTable(S("CFOPZIONI")),
                  {{S("DESOPZIONE"), name}, {S("OPZIONE"), value}, {S("DESESTESA"), description}, {S("FLOMOGEN"), 0}, {S("FLVISIBIL"), 1}});
}

// fnAggCFOpzioniDromal(service, user, session): the service and the schema user of the personnel
// product into the body's options. The user names the sibling schema, so it must be an identifier.
int RecordLink(CallContext& c)
{
    const Source* s = LinkedSource(c);
    const QString service = c.text(S("SERVIZIO")).trimmed(), user = c.text(S("UTENTE")).trimmed();
    if (service.isEmpty() || user.isEmpty())
        return c.fail(S("I campi obbligatori non avvalorati"));
    // The same test ReadSibling applies when it reads the option, made here so that an unusable
    // name is not recorded at all.
    if (!ValidIdentifier(user))
        return c.fail(S("Il nome dello schema del personale non è valido: %1").arg(user));
    // Two separate options; only the second is used to reach the rows. The first records the
    // service name.
    WriteOption(c, s->serviceOption, service, S("Servizio della gestione del personale"));
    WriteOption(c, s->schemaOption, user, S("Schema della gestione del personale"));
    return 1;
}

// fnCPDBLinkPagheTest: the pay table of the recorded personnel schema can be read.
int TestLink(CallContext& c)
{
    const Source* s = LinkedSource(c);
    // The count is discarded: the test is that ReadSibling does not refuse. COUNT(*) works on an
    // empty table as well, so a schema without pay rows counts as reachable.
    ReadSibling(c, *s, S("COUNT(*)"), QString(), {});
    return 1;
}

// ---------------------------------------------------------------- registration

void RegisterSource(const Source& s)
{
    const QString pk = s.package;
    const Param ses = SessionParam(S("CODSES"));
    const Param year = In(S("CODANNOGRUPPOCONT"), ParamType::Integer), group = In(S("QTAGRUPPOCONT"), ParamType::Integer);
    const Param side = In(S("CODPARTE"), ParamType::Flag);
    const Param id = In(S("IDDISPONIB"), ParamType::Integer);
    // Picks the signature with or without year and group. The functions themselves read those two
    // only when the source is grouped, so declaration and reading must stay in step.
    const auto grouped = [&](std::vector<Param> withYear, std::vector<Param> without) { return s.grouped ? withYear : without; };
    // The source is captured by value, so each registered function carries its own copy and does
    // not depend on the reference passed here.
    const auto bind = [s](int (*f)(CallContext&, const Source&)) { return [s, f](CallContext& c) { return f(c, s); }; };
    // Given to the functions that change movements or make orders; each of them reaches
    // RequirePostingLock, directly or through TakenRow.
    const QString byLock = S("guarded by the session's lock of the movements of the pay year's side (RequirePostingLock)");

    if (!s.schemaOption.isEmpty()) {
        RegisterFunction(pk, S("fnCPDisponibMandRevImport"),
                         grouped({In(S("CODENTEAZ")), year, group, side, ses}, {side, ses}), bind(ImportSibling));
        // The same test as TestLink, but for the source of this package, whatever APPLPERSONALE
        // says.
        RegisterFunction(pk, S("fnCPDBLinkPagheTest"), {}, [s](CallContext& c) {
            ReadSibling(c, s, S("COUNT(*)"), QString(), {});
            return 1;
        });
    } else {
        RegisterFunction(pk, S("fnCPDisponibMandRevImp"), {In(S("FLSOVRASCRIVI"), ParamType::Flag), ses}, [](CallContext& c) { return BookFile(c); });
        // The file source has no link that could fail, so the test succeeds without reading
        // anything.
        RegisterFunction(pk, S("fnCPDBLinkPagheTest"), {}, [](CallContext&) { return 1; });
    }
    // Without years and groups there is nothing to choose from, so that source gets no list of
    // groups.
    if (s.grouped)
        RegisterFunction(pk, S("fnVwCPGruppiPaghe"), {ses, Out(S("NOMEVISTA"))}, bind(GroupsView));
    RegisterFunction(pk, S("fnCPDisponibMandRevRLkDph"), grouped({year, group, side, ses, In(S("TMSLOCK")), Out(S("ESITO"))},
                                                                 {side, ses, In(S("TMSLOCK")), Out(S("ESITO"))}),
                     bind(Lock));
    RegisterFunction(pk, S("fnCPDisponibMandRevRls"), grouped({year, group, side, ses}, {side, ses}), bind(Release));
    RegisterFunction(pk, S("fnCPDisponibMandRevDesel"),
                     grouped({In(S("FLSELEZIONE"), ParamType::Flag), year, group, side, ses}, {In(S("FLSELEZIONE"), ParamType::Flag), side, ses}),
                     bind(Unmark))
        .underHeldLock(byLock);
    RegisterFunction(pk, S("fnCPDisponibMandRevSel"), {id, ses}, bind(Mark)).underHeldLock(byLock);
    RegisterFunction(pk, S("fnCPControlloDisponib"), grouped({year, group, ses, Out(S("NUMSENZADISP"))}, {ses, Out(S("NUMSENZADISP"))}),
                     bind(CheckAvailability))
        .underHeldLock(byLock);
    // OGGETTO is declared only in the form with years and ORDINAMENTO only in the form without;
    // OrderOf and the two generating functions rely on this when they decide what to read.
    const Param subject = In(S("OGGETTO")), stamp = In(S("BOLLO")), order = In(S("ORDINAMENTO"));
    const Param run = Out(S("IDGENERAZIONE")), unused = Out(S("ESITO"));
    RegisterFunction(pk, S("fnCPGeneraMand"), grouped({year, group, subject, stamp, ses, run, unused}, {stamp, order, ses, run, unused}),
                     bind(GeneratePaymentOrders))
        .underHeldLock(byLock);
    const Param empty = In(S("UEB")), dest = In(S("IDDEST"), ParamType::Integer);
    RegisterFunction(pk, S("fnCPGeneraRev"),
                     grouped({year, group, subject, stamp, empty, dest, ses, run, unused}, {stamp, empty, dest, order, ses, run, unused}),
                     bind(GenerateCollectionOrders))
        .underHeldLock(byLock);
    const Param generation = In(S("IDGENERAZIONE"), ParamType::Integer), view = Out(S("NOMEVISTA"));
    RegisterFunction(pk, S("fnVwCPMandGenerati"), grouped({year, group, generation, ses, view}, {generation, ses, view}),
                     [](CallContext& c) { return GeneratedView(c, false); });
    RegisterFunction(pk, S("fnVwCPRevGenerate"), grouped({year, group, generation, ses, view}, {generation, ses, view}),
                     [](CallContext& c) { return GeneratedView(c, true); });
    RegisterFunction(pk, S("fnCPDisponibMandRevDel"), {id, ses}, bind(DeleteMovement)).underHeldLock(byLock);
    RegisterFunction(pk, S("fnCPDispMandRevAttoDtaScadUpd"),
                     {id, In(S("IDATTO"), ParamType::Integer), In(S("FLCANCATTO"), ParamType::Flag), In(S("DTASCADENZA"), ParamType::Date),
                      In(S("FLCANCDTA"), ParamType::Flag), ses},
                     bind(UpdateActAndDueDate))
        .underHeldLock(byLock);

    // the movement dialog: the fields after the chapter are the same for every source
    const std::vector<Param> fields{In(S("IDCAPITOLO"), ParamType::Integer), side, In(S("CAP"), ParamType::Integer),
                                    In(S("ART"), ParamType::Integer), In(S("CODGEST")), In(S("CODCDC")), In(S("DESCDC")),
                                    In(S("IDACCIMP"), ParamType::Integer), In(S("NUMACCIMP"), ParamType::Integer),
                                    In(S("ESERACCIMP"), ParamType::Integer), In(S("DESBENEFICIARIO")), In(S("IDDEBBEN"), ParamType::Integer),
                                    In(S("DTASCADENZA"), ParamType::Date), In(S("IMPMANREV"), ParamType::Amount), In(S("DESELAB")),
                                    In(S("IDATTO"), ParamType::Integer)};
    std::vector<Param> ins = s.grouped ? std::vector<Param>{year, group} : std::vector<Param>{};
    // The dialog's fields stand between the identifying parameters and the closing ones; insert
    // and update share the same list, so a new field is added to both at once.
    ins.insert(ins.end(), fields.begin(), fields.end());
    ins.insert(ins.end(), {ses, Out(S("IDDISPONIBNEW"))});
    RegisterFunction(pk, S("fnCPDisponibMandRevIns"), ins, bind(InsertMovement));
    // The year sent here does not choose the lock: UpdateMovement takes year and side from the
    // stored row.
    std::vector<Param> upd{id, year};
    upd.insert(upd.end(), fields.begin(), fields.end());
    upd.insert(upd.end(), {In(S("FLSELEZIONE"), ParamType::Flag), ses});
    RegisterFunction(pk, S("fnCPDisponibMandRevUpd"), upd, bind(UpdateMovement)).underHeldLock(byLock);
}

} // namespace

void DeclarePayroll(Module& m)
{
    // One row per amount to post. CODAPPL is the source that gave it (E, A, P), IDORIGINE its row in
    // the personnel schema; CODSES the session that took it last (lock, import or marks).
    Table& t = Columns(m.table(kTable),
                       S("*IDDISPONIB:i CODAPPL:t1 IDORIGINE:t40 CODANNOGRUPPOCONT:i QTAGRUPPOCONT:i CODENTEAZ:t10 CODPARTE:t1 IDCAPITOLO:i "
                         "CAP:i ART:i IDACCIMP:i NUMACCIMP:i ESERACCIMP:i IDDEBBEN:i CODBENEFICIARIO:t20 DESBENEFICIARIO:t200 IDCDC:i "
                         "CODCDC:t4 DESCDC:t255 IMPMANREV:a IMPDISPONIB:a RISDISPONIB:f DESRISDISPONIB:t3 DTASCADENZA:d DESELAB:t2000 "
                         "IDATTO:i CODGEST:t10 INDCONTABILIZZATO:f IDMANREV:i NUMMANREV:i ESERMANREV:i NUMGRUPPOGENERATO:i FLSELEZIONE:f"))
                   .lockStamp(S("CODSES"))
                   .index({S("CODAPPL"), S("CODANNOGRUPPOCONT"), S("QTAGRUPPOCONT")})
                   .index({S("CODSES"), S("CODPARTE"), S("FLSELEZIONE")})
                   .index({S("IDMANREV")});
    // Provides the ids that WriteMovements reserves in blocks and InsertMovement one at a time.
    DeclareTableSequence(t, S("IDDISPONIB"));
    // All three key columns are needed: several sessions may have their lists in the table
    // together, each with one row per year and group.
    Columns(m.table(kGroups), S("*CODSES:i *CODANNOGRUPPOCONT:i *QTAGRUPPOCONT:i CODENTEAZ:t10"));

    // The demo body posts payroll from the file of the generic import.
    m.demo([](DemoContext& d) {
        // Inserted only when the option is absent, so a choice already recorded is kept.
        if (!d.sql().exists(S("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = 'APPLPERSONALE'")))
            d.insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S("APPLPERSONALE")}, {S("OPZIONE"), S("P")},
                                      {S("DESESTESA"), S("Sorgente delle retribuzioni: E Dromal, A Ambrel, P tracciato importato")},
                                      {S("FLOMOGEN"), 0}, {S("FLVISIBIL"), 1}});
    });
    // Each source gets its own package with the same set of functions, apart from the differences
    // RegisterSource makes for the file and for the source without years.
    for (const Source& s : Sources())
        RegisterSource(s);
    Register<sf::fnAggCFOpzioniDromal>([](CallContext& c) { return RecordLink(c); });
    // The password of the personnel schema stays in the client's secret store: this function only
    // says whether the link is recorded, and never reads, keeps or reports the text it is given.
    Register<sf::fnCPDBLinkPaghe>([](CallContext& c) {
        // A file source is already refused inside LinkedSource, so the test below concerns only
        // whether a schema name has been recorded; it does not try to reach the schema, which is
        // left to TestLink.
        const Source* s = LinkedSource(c);
        if (ReadOption(c.sql(), s->schemaOption).isEmpty())
            return c.fail(S("Il collegamento alla gestione del personale non è stato registrato nelle opzioni."));
        return 1;
    });
    Register<sf::fnCPDBLinkPagheTest>([](CallContext& c) { return TestLink(c); });
}

} // namespace corvan::db
