// The import of the lender's instalment files, line by line as the import form sends them, written all
// or nothing: the lines wait in the session's rows of MUIMPORTMUTUI (every line announced by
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
#include <QSqlQuery>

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

QString Line(CallContext& c)
{
    return S("posizione %1, rata %2").arg(c.text(S("POSIZIONE")).trimmed(), c.text(S("NUMRATA")).trimmed());
}

// A date of the file: dd/mm/yyyy or ddmmyyyy; empty gives null.
QVariant FileDate(CallContext& c, const char* field, const QString& what)
{
    const QString t = c.text(S(field)).trimmed();
    if (t.isEmpty())
        return NullValue();
    QDate d = QDate::fromString(t, S("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, S("ddMMyyyy"));
    if (!d.isValid())
        c.refuse(S("%1: %2 non valida: '%3'.").arg(Line(c), what, t));
    return d.toString(Qt::ISODate);
}

// A number of the file as the form sends it: decimal comma, no grouping.
QVariant FileAmount(CallContext& c, const char* field, const QString& what)
{
    const QString t = c.text(S(field)).trimmed();
    if (t.isEmpty())
        return qint64(0);
    const std::optional<Amount> a = Amount::parse(t);
    if (!a || t.contains(QLatin1Char('.')))
        c.refuse(S("%1: %2 non valido: '%3'.").arg(Line(c), what, t));
    CheckAmountLimit(*a, what);
    return QVariant(qlonglong(a->cents()));
}

std::optional<qint64> FileInteger(CallContext& c, const char* field)
{
    bool ok = false;
    const qint64 v = c.text(S(field)).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

int Prepare(CallContext& c)
{
    RequireTablesHeld(c);
    c.sql().exec(S("DELETE FROM MUIMPORTMUTUI WHERE CODSES = ?"), {c.sessionCode()});
    c.registerWorkTable(kStaging);
    return 1;
}

// fnImportMutuiDel: the line's instalment is announced; the file replaces it.
int Announce(CallContext& c)
{
    const QString position = c.text(S("POSIZIONE")).trimmed();
    const std::optional<qint64> number = FileInteger(c, "NUMRATA");
    if (position.isEmpty())
        return c.fail(S("Riga senza posizione."));
    if (!number || *number < 1)
        return c.fail(S("%1: il numero della rata deve essere almeno 1.").arg(Line(c)));
    c.sql().exec(S("INSERT INTO MUIMPORTMUTUI (CODSES, TIPORIGA, NUMRIGA, POSIZIONE, NUMRATA) "
                   "SELECT ?, 'D', COALESCE(MAX(NUMRIGA), 0) + 1, ?, ? FROM MUIMPORTMUTUI WHERE CODSES = ? AND TIPORIGA = 'D'"),
                 {c.sessionCode(), position, *number, c.sessionCode()});
    return 1;
}

// fnImportMutuiIns: the line, checked and kept for the writing.
int Stage(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    if (position.isEmpty() || position.size() > 20)
        return c.fail(S("Posizione non valida: '%1'.").arg(position));
    const std::optional<qint64> lender = c.integer(S("IDENTEMUTUANTE"));
    if (!lender)
        return c.fail(S("Ente mutuante non valido: '%1'.").arg(c.text(S("IDENTEMUTUANTE"))));
    const std::optional<qint64> number = FileInteger(c, "NUMRATA");
    if (!number || *number < 1)
        return c.fail(S("%1: il numero della rata deve essere almeno 1.").arg(Line(c)));
    const QString years = c.text(S("NUMDURATA")).trimmed();
    std::optional<qint64> duration = years.isEmpty() ? std::optional<qint64>(0) : FileInteger(c, "NUMDURATA");
    if (!duration || *duration < 0)
        return c.fail(S("%1: durata non valida: '%2'.").arg(Line(c), years));
    const QString rateText = c.text(S("PERCSAGGIO")).trimmed();
    bool rateOk = rateText.isEmpty();
    const double rate = rateText.isEmpty() ? 0 : QString(rateText).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&rateOk);
    if (!rateOk || rate < 0 || rate > 100 || rateText.contains(QLatin1Char('.')))
        return c.fail(S("%1: saggio non valido: '%2'.").arg(Line(c), rateText));
    const QString description = c.text(S("DESTIPOOPERA")).trimmed();
    const QVariantList row{c.sessionCode(), S("I"), *number, position, *number, *lender, FileDate(c, "DTAINIZIO", S("data di inizio")),
                           description.isEmpty() ? QVariant(position) : QVariant(description.left(255)),
                           FileAmount(c, "IMPCAPITALENOM", S("capitale nominale")), FileDate(c, "DTACONCESSIONE", S("data di concessione")),
                           *duration, QString::number(rate, 'f', 4), FileDate(c, "DTASCADRATA", S("data di scadenza")),
                           FileAmount(c, "IMPQUOTACAPIT", S("quota capitale")), FileAmount(c, "IMPQUOTAINTER", S("quota interessi")),
                           FileAmount(c, "IMPDEBITORES", S("debito residuo"))};
    if (row.at(12).isNull())
        return c.fail(S("%1: manca la data di scadenza.").arg(Line(c)));
    sql.exec(S("INSERT INTO MUIMPORTMUTUI (CODSES, TIPORIGA, NUMRIGA, POSIZIONE, NUMRATA, IDENTEMUTUANTE, DTAINIZIO, DESTIPOOPERA, IMPCAPITALENOM, "
               "DTACONCESSIONE, NUMDURATA, PERCSAGGIO, DTASCADRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES) "
               "VALUES (?, ?, (SELECT COALESCE(MAX(NUMRIGA), 0) + 1 FROM MUIMPORTMUTUI WHERE CODSES = ? AND TIPORIGA = 'I'), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {row.at(0), row.at(1), c.sessionCode(), row.at(3), row.at(4), row.at(5), row.at(6), row.at(7), row.at(8), row.at(9), row.at(10), row.at(11),
              row.at(12), row.at(13), row.at(14), row.at(15)});
    return 1;
}

// fnImportMutuiAbil: the lines written when the file came whole, then the session's rows dropped.
int Finish(CallContext& c)
{
    SqlRunner& sql = c.sql();
    RequireTablesHeld(c);
    const qint64 announced = sql.scalar(S("SELECT COUNT(*) FROM MUIMPORTMUTUI WHERE CODSES = ? AND TIPORIGA = 'D'"), {c.sessionCode()}).toLongLong();
    const qint64 given = sql.scalar(S("SELECT COUNT(*) FROM MUIMPORTMUTUI WHERE CODSES = ? AND TIPORIGA = 'I'"), {c.sessionCode()}).toLongLong();
    const bool matched = announced == given &&
        !sql.exists(S("SELECT 1 FROM MUIMPORTMUTUI d WHERE d.CODSES = ? AND d.TIPORIGA = 'D' AND NOT EXISTS (SELECT 1 FROM MUIMPORTMUTUI i "
                      "WHERE i.CODSES = d.CODSES AND i.TIPORIGA = 'I' AND i.NUMRIGA = d.NUMRIGA AND i.POSIZIONE = d.POSIZIONE AND i.NUMRATA = d.NUMRATA)"),
                    {c.sessionCode()});
    if (!matched || given == 0) {
        sql.exec(S("DELETE FROM MUIMPORTMUTUI WHERE CODSES = ?"), {c.sessionCode()});
        return 1;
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
    const QString ses = S("i.CODSES = ? AND i.TIPORIGA = 'I' AND i.NUMRIGA = (SELECT MIN(f.NUMRIGA) FROM MUIMPORTMUTUI f WHERE f.CODSES = i.CODSES "
                          "AND f.TIPORIGA = 'I' AND f.POSIZIONE = i.POSIZIONE)");
    sql.exec(S("UPDATE MUANAGRMUTUI SET IDENTEMUTUANTE = i.IDENTEMUTUANTE, DTAINIZIO = i.DTAINIZIO, DESTIPOOPERA = i.DESTIPOOPERA, "
               "IMPCAPITALENOM = i.IMPCAPITALENOM, DTACONCESSIONE = i.DTACONCESSIONE, NUMDURATA = i.NUMDURATA, PERCSAGGIO = i.PERCSAGGIO, "
               "FLIMPORT = 'S', CODSES = i.CODSES, TMSLOCK = ? FROM MUIMPORTMUTUI i WHERE i.POSIZIONE = MUANAGRMUTUI.POSIZIONE AND ") + ses,
             {NewLockStamp(), c.sessionCode()});
    sql.exec(S("INSERT INTO MUANAGRMUTUI (POSIZIONE, IDENTEMUTUANTE, DTAINIZIO, DESTIPOOPERA, IMPCAPITALENOM, DTACONCESSIONE, NUMDURATA, PERCSAGGIO, "
               "FLIMPORT, CODSES, TMSLOCK) SELECT i.POSIZIONE, i.IDENTEMUTUANTE, i.DTAINIZIO, i.DESTIPOOPERA, i.IMPCAPITALENOM, i.DTACONCESSIONE, "
               "i.NUMDURATA, i.PERCSAGGIO, 'S', i.CODSES, ? FROM MUIMPORTMUTUI i WHERE ") + ses +
                 S(" AND NOT EXISTS (SELECT 1 FROM MUANAGRMUTUI a WHERE a.POSIZIONE = i.POSIZIONE)"),
             {NewLockStamp(), c.sessionCode()});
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
    return 1;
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
}

} // namespace corvan::db::loans
