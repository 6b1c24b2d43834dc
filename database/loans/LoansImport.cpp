// The import of the lender's instalment files, line by line or a set of lines a call as the import form
// sends them, written all or nothing: the lines wait in the session's rows of MUIMPORTMUTUI (every line announced by
// fnImportMutuiDel, then given by fnImportMutuiIns) and fnImportMutuiAbil writes them in one
// transaction only when every line announced was given; otherwise it drops them and nothing changes.
// The three loan tables are held by the session meanwhile (pkUtilityCont.fnRlkTables).

#include "database/loans/LoansDatabase.h"

#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

namespace corvan::db::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kStaging = S("MUIMPORTMUTUI");
const QStringList kTables{kLoans, kPlan, kInterest};

// "T1§T2§T3§" with its count: the names, each checked to be a declared table.
QStringList TableList(CallContext& c)
{
    const QStringList names = c.text(S("TABELLE")).split(QChar(0x00A7), Qt::SkipEmptyParts);
    const std::optional<qint64> count = c.integer(S("NUMTABELLE"));
    if (!count || *count != names.size())
        c.refuse(S("Il numero delle tabelle (%1) non corrisponde all'elenco (%2).").arg(c.text(S("NUMTABELLE"))).arg(names.size()));
    return names;
}

// pkUtilityCont.fnRlkTables: every table of the list locked, or none.
int LockTables(CallContext& c)
{
    for (const QString& t : TableList(c)) {
        const CallResult r = c.call(S("pkUtilityCont"), S("fnRLkTab"), {t.trimmed(), QString::number(c.sessionCode())});
        if (r.result < 1)
            c.refuse(r.errDiag);
    }
    return 1;
}

int ReleaseTables(CallContext& c)
{
    for (const QString& t : TableList(c))
        c.call(S("pkUtilityCont"), S("fnRlsTab"), {t.trimmed(), QString::number(c.sessionCode())});
    return 1;
}

void RequireTablesHeld(CallContext& c)
{
    for (const QString& t : kTables) {
        const std::optional<LockHolder> h = FindLock(c.sql(), t, S("*"));
        if (!h || h->session != c.sessionCode())
            c.refuse(S("La tabella %1 non è bloccata da questa sessione: l'importazione non può procedere.").arg(t));
    }
}

// The names of the fields a line announces and gives.
const QStringList& kAnnouncedFieldNames()
{
    static const QStringList names{S("POSIZIONE"), S("NUMRATA"), S("DTASCADRATA")};
    return names;
}
const QStringList& kGivenFieldNames()
{
    static const QStringList names{S("POSIZIONE"), S("DTAINIZIO"), S("DESTIPOOPERA"), S("IMPCAPITALENOM"), S("DTACONCESSIONE"), S("NUMDURATA"),
                                   S("PERCSAGGIO"), S("NUMRATA"), S("DTASCADRATA"), S("IMPQUOTACAPIT"), S("IMPQUOTAINTER"), S("IMPDEBITORES")};
    return names;
}

// The fields of one line of the file by the names of the per-line functions' parameters.
using FieldText = std::function<QString(const char*)>;

QString Line(const FieldText& f)
{
    return S("posizione %1, rata %2").arg(f("POSIZIONE").trimmed(), f("NUMRATA").trimmed());
}

// A date of the file: dd/mm/yyyy or ddmmyyyy, of a year a loan can stand in; empty gives null.
QVariant FileDate(const FieldText& f, const char* field, const QString& what)
{
    const QString t = f(field).trimmed();
    if (t.isEmpty())
        return NullValue();
    QDate d = QDate::fromString(t, S("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, S("ddMMyyyy"));
    if (!d.isValid() || d.year() < 1900 || d.year() > 2199)
        throw Refusal(S("%1: %2 non valida: '%3'.").arg(Line(f), what, t));
    return d.toString(Qt::ISODate);
}

// Every field of a line is plain text: a control character (NUL among them) refuses the file.
void RequirePlainText(const FieldText& f, const QStringList& names)
{
    for (const QString& n : names) {
        const QString t = f(n.toUtf8().constData());
        if (std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; }))
            throw Refusal(S("%1: il campo %2 contiene caratteri di controllo.").arg(Line(f), n));
    }
}

// A number of the file as the form sends it: decimal comma, no grouping.
QVariant FileAmount(const FieldText& f, const char* field, const QString& what)
{
    const QString t = f(field).trimmed();
    if (t.isEmpty())
        return qint64(0);
    const std::optional<Amount> a = Amount::parse(t);
    if (!a || t.contains(QLatin1Char('.')))
        throw Refusal(S("%1: %2 non valido: '%3'.").arg(Line(f), what, t));
    if (a->cents() < 0)
        throw Refusal(S("%1: %2 negativo: '%3'.").arg(Line(f), what, t));
    CheckAmountLimit(*a, what);
    return QVariant(qlonglong(a->cents()));
}

std::optional<qint64> FileInteger(const FieldText& f, const char* field)
{
    bool ok = false;
    const qint64 v = f(field).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// The numbering of the session's lines of one kind in the run: kept as a sequence of its own, so that
// each call takes its numbers without reading the lines staged before it.
QString LineSequence(qint64 session, const char* kind)
{
    return S("MUIMPORTMUTUI_%1_%2").arg(S(kind)).arg(session);
}

void ForgetLineNumbers(SqlRunner& sql, qint64 session)
{
    sql.exec(S("DELETE FROM CFSEQUENZE WHERE NOMESEQ IN (?, ?)"),
        { LineSequence(session, "D"), LineSequence(session, "I") });
}

int Prepare(CallContext& c)
{
    RequireTablesHeld(c);
    c.sql().exec(S("DELETE FROM MUIMPORTMUTUI WHERE CODSES = ?"), {c.sessionCode()});
    ForgetLineNumbers(c.sql(), c.sessionCode());
    c.registerWorkTable(kStaging);
    return 1;
}

// The session's rows of one kind, numbered after those of the run, a statement for each few hundred.
void Keep(CallContext& c, const char* kind, const QStringList& columns, const std::vector<QVariantList>& rows)
{
    if (rows.empty())
        return;
    SqlRunner& sql = c.sql();
    const qint64 session = c.sessionCode();
    qint64 number = ReserveIds(sql, LineSequence(session, kind), qint64(rows.size())) - 1;
    const QString head = S("INSERT INTO MUIMPORTMUTUI (CODSES, TIPORIGA, NUMRIGA, %1) VALUES ").arg(columns.join(S(", ")));
    const QString one = S("(?, ?, ?") + S(", ?").repeated(columns.size()) + S(")");
    const size_t perStatement = size_t(std::max<qsizetype>(1, 4000 / (columns.size() + 3)));
    for (size_t from = 0; from < rows.size(); from += perStatement) {
        const size_t n = std::min(perStatement, rows.size() - from);
        QStringList tuples;
        QVariantList values;
        values.reserve(qsizetype(n) * (columns.size() + 3));
        for (size_t i = from; i < from + n; ++i) {
            tuples << one;
            values << session << S(kind) << ++number;
            values += rows[i];
        }
        sql.later(head + tuples.join(S(", ")), values);
    }
}

const QStringList kAnnounced{S("POSIZIONE"), S("NUMRATA")};
const QStringList kGiven{S("POSIZIONE"), S("NUMRATA"), S("IDENTEMUTUANTE"), S("DTAINIZIO"), S("DESTIPOOPERA"), S("IMPCAPITALENOM"),
                         S("DTACONCESSIONE"), S("NUMDURATA"), S("PERCSAGGIO"), S("DTASCADRATA"), S("IMPQUOTACAPIT"), S("IMPQUOTAINTER"),
                         S("IMPDEBITORES")};

// A line announced: its instalment, which the file replaces.
QVariantList Announced(const FieldText& f)
{
    RequirePlainText(f, kAnnouncedFieldNames());
    const QString position = f("POSIZIONE").trimmed();
    const std::optional<qint64> number = FileInteger(f, "NUMRATA");
    if (position.isEmpty())
        throw Refusal(S("Riga senza posizione."));
    if (!number || *number < 1)
        throw Refusal(S("%1: il numero della rata deve essere almeno 1.").arg(Line(f)));
    return {position, *number};
}

// A line given: checked, its values in the order of kGiven.
QVariantList Given(const FieldText& f, const std::optional<qint64>& lender, const QString& lenderText)
{
    RequirePlainText(f, kGivenFieldNames());
    const QString position = f("POSIZIONE").trimmed();
    if (position.isEmpty() || position.size() > 20)
        throw Refusal(S("Posizione non valida: '%1'.").arg(position));
    if (!lender)
        throw Refusal(S("Ente mutuante non valido: '%1'.").arg(lenderText));
    const std::optional<qint64> number = FileInteger(f, "NUMRATA");
    if (!number || *number < 1)
        throw Refusal(S("%1: il numero della rata deve essere almeno 1.").arg(Line(f)));
    const QString years = f("NUMDURATA").trimmed();
    const std::optional<qint64> duration = FileInteger(f, "NUMDURATA");
    if (!duration || *duration < 1 || *duration > 99)
        throw Refusal(S("%1: durata non valida: '%2'.").arg(Line(f), years));
    const QString rateText = f("PERCSAGGIO").trimmed();
    bool rateOk = rateText.isEmpty();
    const double rate = rateText.isEmpty() ? 0 : QString(rateText).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&rateOk);
    if (!rateOk || rate < 0 || rate > 100 || rateText.contains(QLatin1Char('.')))
        throw Refusal(S("%1: saggio non valido: '%2'.").arg(Line(f), rateText));
    const QString description = f("DESTIPOOPERA").trimmed();
    // read in the order their faults are told
    const QVariant start = FileDate(f, "DTAINIZIO", S("data di inizio"));
    const QVariant capital = FileAmount(f, "IMPCAPITALENOM", S("capitale nominale"));
    const QVariant granted = FileDate(f, "DTACONCESSIONE", S("data di concessione"));
    const QVariant due = FileDate(f, "DTASCADRATA", S("data di scadenza"));
    const QVariant capitalQuota = FileAmount(f, "IMPQUOTACAPIT", S("quota capitale"));
    const QVariant interestQuota = FileAmount(f, "IMPQUOTAINTER", S("quota interessi"));
    const QVariant residual = FileAmount(f, "IMPDEBITORES", S("debito residuo"));
    if (due.isNull())
        throw Refusal(S("%1: manca la data di scadenza.").arg(Line(f)));
    return {position, *number, *lender, start, description.isEmpty() ? QVariant(position) : QVariant(description.left(255)), capital, granted,
            *duration, QString::number(rate, 'f', 4), due, capitalQuota, interestQuota, residual};
}

FieldText Parameters(CallContext& c)
{
    return [&c](const char* name) { return c.text(S(name)); };
}

// A set of lines of the file: a JSON array of arrays of `names.size()` texts, field k named names[k].
std::vector<QStringList> LinesOf(CallContext& c, const QStringList& names)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(c.text(S("RIGHE")).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        c.refuse(S("Elenco delle righe non leggibile: %1.").arg(error.errorString()));
    std::vector<QStringList> out;
    const QJsonArray lines = doc.array();
    out.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonArray fields = lines.at(i).toArray();
        if (!lines.at(i).isArray() || fields.size() != names.size())
            c.refuse(S("Riga %1 dell'elenco: attesi %2 campi.").arg(i + 1).arg(names.size()));
        QStringList texts;
        for (const QJsonValue& v : fields) {
            if (!v.isString() && !v.isNull())
                c.refuse(S("Riga %1 dell'elenco: i campi sono testi.").arg(i + 1));
            texts << v.toString();
        }
        out.push_back(texts);
    }
    return out;
}

FieldText Named(const QStringList& names, const QStringList& fields)
{
    return [&names, &fields](const char* name) { return fields.value(names.indexOf(S(name))); };
}

// fnImportMutuiDel: the line's instalment is announced; the file replaces it.
int Announce(CallContext& c)
{
    Keep(c, "D", kAnnounced, {Announced(Parameters(c))});
    return 1;
}

// fnImportMutuiIns: the line, checked and kept for the writing.
int Stage(CallContext& c)
{
    Keep(c, "I", kGiven, {Given(Parameters(c), c.integer(S("IDENTEMUTUANTE")), c.text(S("IDENTEMUTUANTE")))});
    return 1;
}

// The per-line functions over a set of lines in one call: position, instalment number, due date...
const QStringList kAnnouncedFields = kAnnouncedFieldNames();
// ...and the twelve fields of the file in their order.
const QStringList kGivenFields = kGivenFieldNames();

int AnnounceSet(CallContext& c)
{
    std::vector<QVariantList> rows;
    for (const QStringList& fields : LinesOf(c, kAnnouncedFields))
        rows.push_back(Announced(Named(kAnnouncedFields, fields)));
    Keep(c, "D", kAnnounced, rows);
    return 1;
}

int StageSet(CallContext& c)
{
    const std::optional<qint64> lender = c.integer(S("IDENTEMUTUANTE"));
    std::vector<QVariantList> rows;
    for (const QStringList& fields : LinesOf(c, kGivenFields))
        rows.push_back(Given(Named(kGivenFields, fields), lender, c.text(S("IDENTEMUTUANTE"))));
    Keep(c, "I", kGiven, rows);
    return 1;
}

// fnImportMutuiAbil: the lines written when the file came whole, then the session's rows dropped.
int Finish(CallContext& c)
{
    SqlRunner& sql = c.sql();
    RequireTablesHeld(c);
    const qint64 announced = sql.scalar(S("SELECT COUNT(*) FROM MUIMPORTMUTUI WHERE CODSES = ? AND TIPORIGA = 'D'"), {c.sessionCode()}).toLongLong();
    const qint64 given = sql.scalar(S("SELECT COUNT(*) FROM MUIMPORTMUTUI WHERE CODSES = ? AND TIPORIGA = 'I'"), {c.sessionCode()}).toLongLong();
    // the rows were just written: the planner is told how many before it joins them
    if (sql.isPostgres())
        sql.execDirect(S("ANALYZE %1").arg(kStaging));
    // each line announced and given once: a pair of rows of the same number, position and instalment
    const bool matched = announced == given &&
        !sql.exists(S("SELECT 1 FROM MUIMPORTMUTUI WHERE CODSES = ? GROUP BY NUMRIGA, POSIZIONE, NUMRATA HAVING COUNT(*) <> 2"), {c.sessionCode()});
    if (!matched || given == 0) {
        // nothing is written, and never told as an import done; the rows waiting go all the same
        if (announced + given == 0)
            return c.fail(S("Nessuna rata da importare: il file non è stato importato."));
        sql.exec(S("DELETE FROM MUIMPORTMUTUI WHERE CODSES = ?"), {c.sessionCode()});
        ForgetLineNumbers(sql, c.sessionCode());
        return c.warn(S("Le rate date, %1, non corrispondono alle %2 annunciate: il file non è stato importato.").arg(given).arg(announced));
    }
    if (const auto unknown = sql.firstRow(S("SELECT i.IDENTEMUTUANTE FROM MUIMPORTMUTUI i WHERE i.CODSES = ? AND i.TIPORIGA = 'I' AND NOT EXISTS "
                                            "(SELECT 1 FROM MUENTIMUTUANTI e WHERE e.IDENTEMUTUANTE = i.IDENTEMUTUANTE) LIMIT 1"),
                                          {c.sessionCode()}))
        return c.fail(S("Ente mutuante non valido: '%1'.").arg(unknown->at(0).toString()));
    if (const auto twice = sql.firstRow(S("SELECT POSIZIONE, NUMRATA FROM MUIMPORTMUTUI WHERE CODSES = ? AND TIPORIGA = 'I' "
                                          "GROUP BY POSIZIONE, NUMRATA HAVING COUNT(*) > 1"),
                                        {c.sessionCode()}))
        return c.fail(S("Il file riporta due volte la rata %1 della posizione %2.").arg(twice->at(1).toString(), twice->at(0).toString()));
    // an instalment already paid by an order keeps its amounts
    if (const auto paid = sql.firstRow(
            S("SELECT i.POSIZIONE, i.NUMRATA FROM MUIMPORTMUTUI i JOIN MUPIANIAMMORT p ON p.POSIZIONE = i.POSIZIONE AND p.NUMRATA = i.NUMRATA "
              "WHERE i.CODSES = ? AND i.TIPORIGA = 'I' AND (p.IMPQUOTACAPIT <> i.IMPQUOTACAPIT OR p.IMPQUOTAINTER <> i.IMPQUOTAINTER) "
              "AND (p.IDMANDQUOTACAPIT IS NOT NULL OR EXISTS (SELECT 1 FROM MUMANDMUTUI m WHERE m.POSIZIONE = p.POSIZIONE "
              "AND m.NUMRATA = p.NUMRATA AND m.IDMANDQUOTAINTER IS NOT NULL)) ORDER BY i.NUMRIGA LIMIT 1"),
            {c.sessionCode()}))
        return c.fail(S("La rata %1 della posizione %2 è già pagata con mandato: il file ne cambia le quote e non viene importato.")
                          .arg(paid->at(1).toString(), paid->at(0).toString()));
    // the loans: the values of each position's first line
    const QString first = S("MUIMPORTMUTUI i JOIN (SELECT POSIZIONE AS FIRSTPOS, MIN(NUMRIGA) AS FIRSTRIGA FROM MUIMPORTMUTUI WHERE CODSES = ? "
                            "AND TIPORIGA = 'I' GROUP BY POSIZIONE) f ON f.FIRSTPOS = i.POSIZIONE AND f.FIRSTRIGA = i.NUMRIGA "
                            "WHERE i.CODSES = ? AND i.TIPORIGA = 'I'");
    sql.exec(S("UPDATE MUANAGRMUTUI SET IDENTEMUTUANTE = i.IDENTEMUTUANTE, DTAINIZIO = i.DTAINIZIO, DESTIPOOPERA = i.DESTIPOOPERA, "
               "IMPCAPITALENOM = i.IMPCAPITALENOM, DTACONCESSIONE = i.DTACONCESSIONE, NUMDURATA = i.NUMDURATA, PERCSAGGIO = i.PERCSAGGIO, "
               "FLIMPORT = 'S', CODSES = i.CODSES, TMSLOCK = ? FROM ") + first + S(" AND i.POSIZIONE = MUANAGRMUTUI.POSIZIONE"),
             {NewLockStamp(), c.sessionCode(), c.sessionCode()});
    sql.exec(S("INSERT INTO MUANAGRMUTUI (POSIZIONE, IDENTEMUTUANTE, DTAINIZIO, DESTIPOOPERA, IMPCAPITALENOM, DTACONCESSIONE, NUMDURATA, PERCSAGGIO, "
               "FLIMPORT, CODSES, TMSLOCK) SELECT i.POSIZIONE, i.IDENTEMUTUANTE, i.DTAINIZIO, i.DESTIPOOPERA, i.IMPCAPITALENOM, i.DTACONCESSIONE, "
               "i.NUMDURATA, i.PERCSAGGIO, 'S', i.CODSES, ? FROM ") + first +
                 S(" AND NOT EXISTS (SELECT 1 FROM MUANAGRMUTUI a WHERE a.POSIZIONE = i.POSIZIONE)"),
             {NewLockStamp(), c.sessionCode(), c.sessionCode()});
    // the instalments: amounts and dates from the file, the quotas' assignments kept
    sql.exec(S("UPDATE MUPIANIAMMORT SET DTASCADRATA = i.DTASCADRATA, IMPQUOTACAPIT = i.IMPQUOTACAPIT, IMPQUOTAINTER = i.IMPQUOTAINTER, "
               "IMPDEBITORES = i.IMPDEBITORES, CODSES = i.CODSES, TMSLOCK = ? FROM MUIMPORTMUTUI i WHERE i.CODSES = ? AND i.TIPORIGA = 'I' "
               "AND i.POSIZIONE = MUPIANIAMMORT.POSIZIONE AND i.NUMRATA = MUPIANIAMMORT.NUMRATA"),
             {NewLockStamp(), c.sessionCode()});
    sql.exec(S("INSERT INTO MUPIANIAMMORT (POSIZIONE, NUMRATA, DTASCADRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES, CODSES, TMSLOCK) "
               "SELECT i.POSIZIONE, i.NUMRATA, i.DTASCADRATA, i.IMPQUOTACAPIT, i.IMPQUOTAINTER, i.IMPDEBITORES, i.CODSES, ? FROM MUIMPORTMUTUI i "
               "WHERE i.CODSES = ? AND i.TIPORIGA = 'I' AND NOT EXISTS (SELECT 1 FROM MUPIANIAMMORT p WHERE p.POSIZIONE = i.POSIZIONE "
               "AND p.NUMRATA = i.NUMRATA)"),
             {NewLockStamp(), c.sessionCode()});
    sql.exec(S("DELETE FROM MUIMPORTMUTUI WHERE CODSES = ?"), {c.sessionCode()});
    ForgetLineNumbers(sql, c.sessionCode());
    return c.succeed(S("Righe lette: %1, rate importate: %1.").arg(given));
}

} // namespace

void RegisterImportFunctions(Module& m)
{
    // One row per line of the file being imported by a session: TIPORIGA "D" a line announced, "I"
    // the line given (the values of the loan and of its instalment).
    Columns(m.table(kStaging), S("*CODSES:i *TIPORIGA:t1 *NUMRIGA:i POSIZIONE:t20 NUMRATA:i IDENTEMUTUANTE:i DTAINIZIO:d DESTIPOOPERA:t255 "
                                 "IMPCAPITALENOM:a DTACONCESSIONE:d NUMDURATA:i DTASCADRATA:d IMPQUOTACAPIT:a IMPQUOTAINTER:a IMPDEBITORES:a"))
        .rate(S("PERCSAGGIO"))
        // each position's first line, found when the lines are written
        .index({S("CODSES"), S("TIPORIGA"), S("POSIZIONE"), S("NUMRIGA")});
    const Param ses = SessionParam(), tables = In(S("TABELLE")), count = In(S("NUMTABELLE"), ParamType::Integer);
    RegisterFunction(S("pkUtilityCont"), S("fnRlkTables"), {tables, count, ses}, LockTables);
    RegisterFunction(S("pkUtilityCont"), S("fnRlsTables"), {tables, count, ses}, ReleaseTables);
    RegisterFunction(kPackage, S("fnImportMutuiDisabil"), {ses}, Prepare);
    RegisterFunction(kPackage, S("fnImportMutuiDel"), {In(S("POSIZIONE")), In(S("NUMRATA")), In(S("DTASCADRATA")), ses}, Announce)
        .withoutLock(S("only announces the line: the tables are held whole by the import"));
    std::vector<Param> line{In(S("POSIZIONE")), In(S("IDENTEMUTUANTE"), ParamType::Integer)};
    for (const char* f : {"DTAINIZIO", "DESTIPOOPERA", "IMPCAPITALENOM", "DTACONCESSIONE", "NUMDURATA", "PERCSAGGIO", "NUMRATA", "DTASCADRATA",
                          "IMPQUOTACAPIT", "IMPQUOTAINTER", "IMPDEBITORES"})
        line.push_back(In(S(f)));
    line.push_back(ses);
    RegisterFunction(kPackage, S("fnImportMutuiIns"), line, Stage);
    RegisterFunction(kPackage, S("fnImportMutuiAbil"), {ses}, Finish);
    // the same for a set of lines at once (a JSON array of the lines' fields)
    RegisterFunction(kPackage, S("fnImportMutuiDelRighe"), {In(S("RIGHE")), ses}, AnnounceSet)
        .withoutLock(S("only announces the lines: the tables are held whole by the import"));
    RegisterFunction(kPackage, S("fnImportMutuiInsRighe"), {In(S("IDENTEMUTUANTE"), ParamType::Integer), In(S("RIGHE")), ses}, StageSet);
}

} // namespace corvan::db::loans
