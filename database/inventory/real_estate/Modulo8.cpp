// The general summary of the inventories of a year (package "pkInventStampe"): its rows, computed from
// the registers at the close of the year before (the value at 1 January) and at 31 December, corrected
// by the user under the lock of the year, and the net worth row computed again from them.
//
// An asset counts at a date when it came in on or before it (inventory number given, not prepared)
// and had not ceased by then. Its value there is what it cost, plus its variations dated up to the
// date, less the depreciation booked for the years up to the date's year; a title is its quantity at
// its unit amount; a credit or a debt its amount less the capital of the instalments paid by then.

#include "database/inventory/real_estate/Modulo8.h"

#include "database/engine/ColumnList.h"
#include "database/inventory/assets/AssetFigures.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db::realestate {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = S("pkInventStampe");
const QString kTable = S("PISTAMPAMODULO8");
// the row of the net worth: assets less liabilities
constexpr int kNetWorth = 8;

struct Row {
    int number;
    const char* side; // "A" assets, "P" liabilities
    const char* italian;
    const char* german;
};

const Row kRows[] = {
    { 1, "A", "Beni immobili: fabbricati", "Liegenschaften: Gebäude" },
    { 2, "A", "Beni immobili: terreni", "Liegenschaften: Grundstücke" },
    { 3, "A", "Beni immobili: rete viaria e opere pubbliche", "Liegenschaften: Straßennetz und öffentliche Bauten" },
    { 4, "A", "Beni mobili", "Bewegliche Güter" },
    { 5, "A", "Titoli, partecipazioni e obbligazioni", "Wertpapiere, Beteiligungen und Anleihen" },
    { 6, "A", "Crediti", "Forderungen" },
    { 7, "P", "Debiti", "Verbindlichkeiten" },
    { kNetWorth, "P", "Patrimonio netto", "Reinvermögen" },
};

// The value at the close of `date` (ISO) of the assets of a real-estate or movable table.
QString AssetsValue(const char* table, const char* key, const char* cost, const QString& date)
{
    const QString year = date.left(4);
    QString standing = S("a.PROGRINVENT IS NOT NULL AND COALESCE(a.CODSTATO, 'I') <> 'P' AND a.DTAPROVEN <= '%1'").arg(date);
    if (QString::fromLatin1(table) == QLatin1String("PIBENIMOBILI"))
        standing += S(" AND NOT (a.CODSTATO = 'F' AND EXISTS (SELECT 1 FROM PIBENIMOBCESSAZ d WHERE d.IDBENEMOBILE = a.IDBENEMOBILE AND "
                      "d.DTACESSAZ <= '%1'))")
                        .arg(date);
    else
        standing += S(" AND (a.DTACESSAZ IS NULL OR a.DTACESSAZ > '%1')").arg(date);
    const inventory::AssetValue value = inventory::AssetValueAt(S(key), S(cost), date, year.toInt(), S("m"));
    return S("SELECT COALESCE(SUM(%1), 0) FROM %2 a%3 WHERE %4").arg(value.expr, S(table), value.joins, standing);
}

QString Standing(const QString& date)
{
    return S("a.PROGRINVENT IS NOT NULL AND COALESCE(a.CODSTATO, 'I') <> 'P' AND a.DTAPROVEN <= '%1' AND (a.DTACESSAZ IS NULL OR a.DTACESSAZ > '%1')")
        .arg(date);
}

QString TitlesValue(const QString& date)
{
    return S("SELECT COALESCE(SUM(COALESCE(a.QTAORI, 0) * COALESCE(a.IMPORIUNIT, 0)), 0) FROM PITITPARTOBB a WHERE ") + Standing(date);
}

QString DebtsOrCreditsValue(const char* side, const QString& date)
{
    return S("SELECT COALESCE(SUM(%1), 0) FROM PIDEBCRED a JOIN PINATBENE n ON n.IDNATBENE = a.IDNATBENE WHERE n.FLDEBCRED = '%2' AND ")
               .arg(inventory::DebtCreditResidual(S("a"), date), S(side)) +
        Standing(date);
}

qint64 Value(SqlRunner& sql, const QString& text) { return sql.scalar(text).toLongLong(); }

// The value of each computed row at the close of `date`; the net worth row last.
std::vector<qint64> RowValues(SqlRunner& sql, const QString& date)
{
    std::vector<qint64> v;
    const auto table = [&](const char* name, const QString& text) { v.push_back(FindTable(S(name)) ? Value(sql, text) : 0); };
    table("PIFABBRICATI", AssetsValue("PIFABBRICATI", "IDFABBRICATO", "IMPACQUCOSTR", date));
    table("PITERRENI", AssetsValue("PITERRENI", "IDTERRENO", "IMPACQUISTO", date));
    v.push_back((FindTable(S("PIRETEVIARIA")) ? Value(sql, AssetsValue("PIRETEVIARIA", "IDRETEVIARIA", "IMPACQUCOSTR", date)) : 0) +
                (FindTable(S("PIOPEREPUBBL")) ? Value(sql, AssetsValue("PIOPEREPUBBL", "IDOPERAPUBBL", "IMPACQUCOSTR", date)) : 0));
    table("PIBENIMOBILI", AssetsValue("PIBENIMOBILI", "IDBENEMOBILE", "IMPTOTALE", date));
    table("PITITPARTOBB", TitlesValue(date));
    table("PIDEBCRED", DebtsOrCreditsValue("C", date));
    table("PIDEBCRED", DebtsOrCreditsValue("D", date));
    v.push_back(v[0] + v[1] + v[2] + v[3] + v[4] + v[5] - v[6]);
    return v;
}

qint64 Year(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 9999)
        c.refuse(S("Esercizio non valido."));
    return *year;
}

QString YearKey(qint64 year) { return LockKey({ year }); }

// The rows of the year are this session's to change: it holds their lock.
void RequireYearLock(CallContext& c, qint64 year)
{
    const std::optional<LockHolder> holder = FindLock(c.sql(), kTable, YearKey(year));
    if (!holder || holder->session != c.sessionCode())
        c.refuse(S("Le righe dell'esercizio %1 vanno prima bloccate per la modifica.").arg(year));
}

int Compute(CallContext& c)
{
    const qint64 year = Year(c);
    CheckNotHeldByOthers(c.sql(), kTable, YearKey(year), c.sessionCode());
    const std::vector<qint64> opening = RowValues(c.sql(), S("%1-12-31").arg(year - 1)),
                              closing = RowValues(c.sql(), S("%1-12-31").arg(year));
    c.sql().exec(S("DELETE FROM PISTAMPAMODULO8 WHERE ESER = ?"), { year });
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        c.sql().later(S("INSERT INTO PISTAMPAMODULO8 (ESER, NUMRIGA, DES, DES__1, IMPGENNAIO, IMPDICEMBRE, FLATTPASS, CODSES, TMSLOCK) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { year, r.number, S(r.italian), S(r.german), opening[i], closing[i], S(r.side), c.sessionCode(), NewLockStamp() });
    }
    c.sql().flush();
    return 1;
}

int Lock(CallContext& c)
{
    const qint64 year = Year(c);
    // the stamp the form read is still the row's: nobody changed the rows meanwhile
    if (!c.sql().exists(S("SELECT 1 FROM PISTAMPAMODULO8 WHERE ESER = ? AND TMSLOCK = ?"), { year, c.text(S("TMSLOCK")) }))
        return c.fail(S("Le righe dell'esercizio %1 sono cambiate: aggiornare i dati.").arg(year));
    TakeLock(c.sql(), kTable, YearKey(year), c.sessionCode(), c.text(S("TMSLOCK")));
    return 1;
}

int Update(CallContext& c)
{
    const qint64 year = Year(c);
    RequireYearLock(c, year);
    const std::optional<Amount> january = c.amount(S("IMPGENNAIO")), december = c.amount(S("IMPDICEMBRE"));
    if (!january || !december)
        c.refuse(S("Indicare i due valori della riga."));
    const int changed = c.sql().exec(S("UPDATE PISTAMPAMODULO8 SET IMPGENNAIO = ?, IMPDICEMBRE = ?, CODSES = ?, TMSLOCK = ? WHERE ESER = ? AND NUMRIGA = ?"),
        { qint64(january->cents()), qint64(december->cents()), c.sessionCode(), NewLockStamp(), year, c.integer(S("NUMRIGA")).value_or(0) });
    if (changed != 1)
        c.refuse(S("La riga non esiste più: aggiornare i dati."));
    ReleaseLock(c.sql(), kTable, YearKey(year), c.sessionCode());
    return 1;
}

int Release(CallContext& c)
{
    ReleaseLock(c.sql(), kTable, YearKey(Year(c)), c.sessionCode());
    return 1;
}

int NetWorth(CallContext& c)
{
    const qint64 year = Year(c);
    RequireYearLock(c, year);
    // from the rows as they stand, the user's corrections included
    QSqlQuery q = c.sql().query(S("SELECT COALESCE(SUM(CASE WHEN FLATTPASS = 'A' THEN IMPGENNAIO ELSE -IMPGENNAIO END), 0), "
                                  "COALESCE(SUM(CASE WHEN FLATTPASS = 'A' THEN IMPDICEMBRE ELSE -IMPDICEMBRE END), 0) FROM PISTAMPAMODULO8 "
                                  "WHERE ESER = ? AND NUMRIGA <> ?"),
        { year, kNetWorth });
    q.next();
    const qint64 january = q.value(0).toLongLong(), december = q.value(1).toLongLong();
    if (c.sql().exec(S("UPDATE PISTAMPAMODULO8 SET IMPGENNAIO = ?, IMPDICEMBRE = ?, CODSES = ?, TMSLOCK = ? WHERE ESER = ? AND NUMRIGA = ?"),
            { january, december, c.sessionCode(), NewLockStamp(), year, kNetWorth }) != 1)
        c.refuse(S("La riga del patrimonio netto dell'esercizio %1 non c'è: calcolare le righe.").arg(year));
    ReleaseLock(c.sql(), kTable, YearKey(year), c.sessionCode());
    return 1;
}

int PrintView(CallContext& c)
{
    const qint64 year = Year(c);
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNMODULO8"), S("SELECT * FROM PISTAMPAMODULO8 WHERE ESER = %1").arg(year)));
    return 1;
}

} // namespace

void DeclareModulo8(Module& m)
{
    Columns(m.table(kTable), S("*ESER:i *NUMRIGA:i DES:m1023 IMPGENNAIO:a IMPDICEMBRE:a FLATTPASS:t1"))
        .values(S("FLATTPASS"), { S("A"), S("P") })
        .lockStamp(S("CODSES"));
    const Param year = In(S("ESER"), ParamType::Integer);
    RegisterFunction(kPackage, S("fnPIStampaModulo8Iniz"), { year, SessionParam() }, Compute)
        .withoutLock(S("rifiutata mentre un altro utente ha bloccato le righe dell'esercizio"));
    RegisterFunction(kPackage, S("fnPIStampaModulo8RLkDph"), { year, SessionParam(), In(S("TMSLOCK")), Out(S("ALTRO")) }, Lock);
    RegisterFunction(kPackage, S("fnPIStampaModulo8Upd"),
        { year, In(S("NUMRIGA"), ParamType::Integer), In(S("IMPGENNAIO"), ParamType::Amount), In(S("IMPDICEMBRE"), ParamType::Amount), SessionParam() },
        Update)
        .underHeldLock(S("il blocco delle righe dell'esercizio"));
    RegisterFunction(kPackage, S("fnPIStampaModulo8Rls"), { year, SessionParam() }, Release);
    RegisterFunction(kPackage, S("fnPIStampaModulo8PatrNetto"), { year, SessionParam() }, NetWorth).underHeldLock(S("il blocco delle righe dell'esercizio"));
    RegisterFunction(kPackage, S("fnVwPRNModulo8"), { year, SessionParam(), Out(S("NOMEVISTA")) }, PrintView);
}

} // namespace corvan::db::realestate
