// The numbered lists (distinte) with which the body hands its printed collection orders to the
// treasurer.
//
// A list of a year carries, each with the list's number: the printed orders in no list yet (at their
// amount net of their reductions, nothing when annulled before any list), the annulments of orders
// listed before (less what had been listed for them) and the reductions of listed orders (less their
// amount). Ordinary lists, annulments and reductions share one numbering per year. An amount is of
// competence when the order's assessment is of the order's year, else of residues.
//
// Preparing (fnVWDistReversali "N") writes the list's rows for the session (CFSTAMPADISTREV) under the
// year's next number and changes nothing else (two sessions preparing at once get the same number;
// the first to record keeps it, the other is asked to prepare again); fnUpdCfStampaDistRev leaves orders out of it;
// fnUpdDistReversali records it: the list (CFDISTINTEREV with its rows CFDETTDISTINTEREV) and its
// number on the orders and reductions, refused when one of them changed since it was prepared;
// fnCFStampaDistRevAnnulla discards the session's prepared list, or annuls the last recorded list of
// the year. A reprint (fnVWDistReversali "S") selects recorded lists for the session. Both name a
// view of the rows and one of the lists' heads with their totals (those of the lists before, of the
// list, and the sum).

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/expenditure/MovementSql.h"

#include <QSqlQuery>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPrepared = QStringLiteral("CFSTAMPADISTREV");
const QString kReprint = QStringLiteral("CFRISTAMPADISTREV");
const QString kPackage = QStringLiteral("pkGestStampeEntrate");

// The conditions a candidate row is chosen by; empty ones are left out.
struct Filters {
    QVariant firstNumber, lastNumber, firstDate, lastDate, user, group;
};

// The rows a list of `year` may carry now, as TIPO ("N" order, "A" annulment, "S" reduction), IDREV,
// NUMDETTREV, NUMSTORNOREV (of a reduction; for an order the last reduction of the detail), NUMREV,
// IMPREVCOMP and IMPREVRES; `values` receives the bound values in order.
QString Candidates(const QVariant& year, const Filters& f, QVariantList& values)
{
    using movementsql::CollectionDetailAmount;
    QString orderFilter = S("r.ESER = ? AND r.DTASTAMPA IS NOT NULL");
    QVariantList orderValues{year};
    const auto add = [&](const QVariant& v, const QString& condition) {
        if (v.isNull())
            return;
        orderFilter += S(" AND ") + condition;
        orderValues << v;
    };
    add(f.firstNumber, S("r.NUMREV >= ?"));
    add(f.lastNumber, S("r.NUMREV <= ?"));
    add(f.firstDate, S("r.DTAREV >= ?"));
    add(f.lastDate, S("r.DTAREV <= ?"));
    // who made the order: the user of the session that wrote it
    add(f.user, S("EXISTS (SELECT 1 FROM CFSESSIONI zs WHERE zs.CODSESSIONE = r.CODSES AND zs.IDRUTENTE = ?)"));
    add(f.group, S("EXISTS (SELECT 1 FROM CFSESSIONI zs JOIN CFUTENTI zu ON zu.IDRUTENTE = zs.IDRUTENTE "
                   "WHERE zs.CODSESSIONE = r.CODSES AND zu.IDRGRUTENTI = ?)"));
    const QString competence = S("(ea.ESER IS NULL OR ea.ESER = r.ESER)");
    const auto split = [&](const QString& amount) {
        return S("CASE WHEN %1 THEN %2 ELSE 0 END AS IMPREVCOMP, CASE WHEN %1 THEN 0 ELSE %2 END AS IMPREVRES").arg(competence, amount);
    };
    const QString detailJoins = S(" LEFT JOIN CFDETTREVERSALI d ON d.IDREV = r.IDREV "
                                  "LEFT JOIN CFACCERTAMENTI ea ON ea.IDACC = COALESCE(d.IDACC, r.IDACC)");
    const QString lastReduction = S("(SELECT MAX(zr.NUMSTORNOREV) FROM CFSTORNIREV zr WHERE zr.IDREV = d.IDREV AND zr.NUMDETTREV = d.NUMDETTREV)");
    const QString listedReductions = S("(SELECT COALESCE(SUM(COALESCE(zr.IMPDIMCOMP, 0) + COALESCE(zr.IMPDIMRES, 0)), 0) FROM CFSTORNIREV zr "
                                       "WHERE zr.IDREV = d.IDREV AND zr.NUMDETTREV = d.NUMDETTREV AND zr.NUMDISSTOR IS NOT NULL)");
    const QString sql =
        S("SELECT 'N' AS TIPO, r.IDREV AS IDREV, d.NUMDETTREV AS NUMDETTREV, ") + lastReduction + S(" AS NUMSTORNOREV, r.NUMREV AS NUMREV, ") +
        split(S("CASE WHEN r.DTAANN IS NOT NULL OR d.IDREV IS NULL THEN 0 ELSE ") + CollectionDetailAmount(S("d")) +
              S(" END")) +
        S(" FROM CFREVERSALI r") + detailJoins + S(" WHERE ") + orderFilter + S(" AND r.NUMDISTINTA IS NULL") +
        S(" UNION ALL SELECT 'A', r.IDREV, d.NUMDETTREV, CAST(NULL AS BIGINT), r.NUMREV, ") +
        split(S("CASE WHEN d.IDREV IS NULL THEN 0 ELSE ") + listedReductions + S(" - COALESCE(d.IMPINI, 0) END")) + S(" FROM CFREVERSALI r") +
        detailJoins + S(" WHERE ") + orderFilter + S(" AND r.NUMDISTINTA IS NOT NULL AND r.DTAANN IS NOT NULL AND r.NUMDISANN IS NULL") +
        S(" UNION ALL SELECT 'S', r.IDREV, s.NUMDETTREV, s.NUMSTORNOREV, r.NUMREV, ") +
        split(S("-(COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0))")) +
        S(" FROM CFSTORNIREV s JOIN CFREVERSALI r ON r.IDREV = s.IDREV "
          "LEFT JOIN CFDETTREVERSALI d ON d.IDREV = s.IDREV AND d.NUMDETTREV = s.NUMDETTREV "
          "LEFT JOIN CFACCERTAMENTI ea ON ea.IDACC = COALESCE(d.IDACC, r.IDACC) WHERE ") +
        orderFilter + S(" AND r.NUMDISTINTA IS NOT NULL AND r.DTAANN IS NULL AND s.NUMDISSTOR IS NULL");
    for (int i = 0; i < 3; ++i)
        values << orderValues;
    return sql;
}

// The greatest list number of the year among the recorded lists, the orders, annulments and
// reductions.
qint64 LastListNumber(SqlRunner& sql, const QVariant& year)
{
    return sql
        .scalar(S("SELECT MAX(N) FROM (SELECT MAX(NUMDISTINTA) AS N FROM CFREVERSALI WHERE ESER = ? "
                  "UNION ALL SELECT MAX(NUMDISANN) FROM CFREVERSALI WHERE ESER = ? "
                  "UNION ALL SELECT MAX(s.NUMDISSTOR) FROM CFSTORNIREV s JOIN CFREVERSALI r ON r.IDREV = s.IDREV WHERE r.ESER = ? "
                  "UNION ALL SELECT MAX(NUMDISTINTA) FROM CFDISTINTEREV WHERE ESER = ?) q"),
                {year, year, year, year})
        .toLongLong();
}

// The printable rows of `source` (a selection of list rows with NUMDISTINTA, ESER, DTADISTINTA, RIGA,
// TIPO, IDREV, NUMDETTREV, NUMSTORNOREV, IMPREVCOMP, IMPREVRES, FLESCLUSA and CODSES): the order's
// number, date, chapter, subject and debtor; PROGRESSIVO numbers the orders of the list that are not
// left out; the annulment with its reason on an annulled order.
QString PrintableRows(const QString& source)
{
    const QString kept = S("COALESCE(q.FLESCLUSA, 'N') <> 'S'");
    const QString annulled = S("q.TIPO <> 'S' AND r.DTAANN IS NOT NULL");
    return S("SELECT q.NUMDISTINTA, q.DTADISTINTA, CASE WHEN %1 THEN DENSE_RANK() OVER (PARTITION BY q.NUMDISTINTA, "
             "CASE WHEN %1 THEN 0 ELSE 1 END ORDER BY r.NUMREV) END AS PROGRESSIVO, q.ESER, q.IDREV, r.NUMREV, r.DTAREV AS DATAREV, "
             "c.UEB, c.CODVOCE, c.CAP, c.ART, ")
               .arg(kept) +
        MlAs(S("DESANAGRCAP"), S("g")) + S(", ") + MlAs(S("OGGETTO"), S("r"), S("OGGREVERSALE")) +
        S(", d.IDCREDDEB, cr.DENOMINAZIONE AS DEBITORE, q.IMPREVCOMP, q.IMPREVCOMP AS IMPREVCOMPEURO, q.IMPREVRES, "
          "q.IMPREVRES AS IMPREVRESEURO, CASE WHEN %1 THEN r.DTAANN END AS DTAANN, CASE WHEN %1 THEN ")
            .arg(annulled) +
        MlJoinSql(S("MOTIVAZANN"), S("r")) +
        S(" END AS MOTIVAZANN, q.TIPO, q.NUMDETTREV, q.NUMSTORNOREV, q.RIGA, q.FLESCLUSA, q.CODSES FROM (") + source +
        S(") q JOIN CFREVERSALI r ON r.IDREV = q.IDREV "
          "LEFT JOIN CFDETTREVERSALI d ON d.IDREV = q.IDREV AND d.NUMDETTREV = q.NUMDETTREV "
          "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
          "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB");
}

// The totals of the lists recorded before the list `h` of its year.
QString Before(const QString& h, const char* column)
{
    return S("(SELECT CAST(COALESCE(SUM(zh.%2), 0) AS BIGINT) FROM CFDISTINTEREV zh WHERE zh.ESER = %1.ESER AND zh.NUMDISTINTA < %1.NUMDISTINTA)")
        .arg(h, S(column));
}

QString HeadColumns(const QString& h, const QString& comp, const QString& res)
{
    const QString compBefore = Before(h, "IMPREVCOMP"), resBefore = Before(h, "IMPREVRES");
    return S("%1 AS IMPREVCOMPPREC, %2 AS IMPREVRESPREC, %3 AS IMPREVCOMP, %4 AS IMPREVRES, %1 + %3 AS IMPREVCOMPTOT, %2 + %4 AS IMPREVRESTOT")
        .arg(compBefore, resBefore, comp, res);
}

// Names the session's views of the rows and of the heads: those of the prepared list, or of the
// lists chosen for a reprint.
void CreateListViews(CallContext& c, bool reprint)
{
    QString rows, heads;
    if (!reprint) {
        rows = S("SELECT w.NUMDISTINTA, w.ESER, w.DTADISTINTA, w.RIGA, w.TIPO, w.IDREV, w.NUMDETTREV, w.NUMSTORNOREV, w.IMPREVCOMP, "
                 "w.IMPREVRES, w.FLESCLUSA, w.CODSES FROM CFSTAMPADISTREV w WHERE w.CODSES = :CODSESSIONE");
        heads = S("SELECT w.NUMDISTINTA, w.ESER, MAX(w.DTADISTINTA) AS DTADISTINTA, ") +
                HeadColumns(S("w"), S("CAST(SUM(w.IMPREVCOMP) AS BIGINT)"), S("CAST(SUM(w.IMPREVRES) AS BIGINT)")) +
                S(" FROM CFSTAMPADISTREV w WHERE w.CODSES = :CODSESSIONE AND COALESCE(w.FLESCLUSA, 'N') <> 'S' GROUP BY w.NUMDISTINTA, w.ESER");
    } else {
        rows = S("SELECT x.NUMDISTINTA, x.ESER, h.DTADISTINTA, x.RIGA, x.TIPO, x.IDREV, x.NUMDETTREV, x.NUMSTORNOREV, x.IMPREVCOMP, "
                 "x.IMPREVRES, CAST(NULL AS VARCHAR(1)) AS FLESCLUSA, z.CODSES FROM CFDETTDISTINTEREV x "
                 "JOIN CFDISTINTEREV h ON h.ESER = x.ESER AND h.NUMDISTINTA = x.NUMDISTINTA "
                 "JOIN CFRISTAMPADISTREV z ON z.ESER = x.ESER AND z.NUMDISTINTA = x.NUMDISTINTA WHERE z.CODSES = :CODSESSIONE");
        heads = S("SELECT h.NUMDISTINTA, h.ESER, h.DTADISTINTA, ") + HeadColumns(S("h"), S("h.IMPREVCOMP"), S("h.IMPREVRES")) +
                S(" FROM CFDISTINTEREV h JOIN CFRISTAMPADISTREV z ON z.ESER = h.ESER AND z.NUMDISTINTA = h.NUMDISTINTA "
                  "WHERE z.CODSES = :CODSESSIONE");
    }
    c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNCFSTAMPADISTREV"), PrintableRows(rows)));
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNDISTREVTEST"), heads));
}

// The session code, the list's number and year go into the statements as the integers they are (a
// bound value in a SELECT list would reach PostgreSQL without a type).
int Prepare(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant year = c.value(S("ESER"));
    if (year.isNull())
        return c.fail(S("L'esercizio è obbligatorio."));
    if (!c.date(S("DTALAVORO")))
        return c.fail(S("La data di lavoro è obbligatoria."));
    const std::optional<qint64> first = c.integer(S("REVDA")), last = c.integer(S("REVA"));
    if (!first || !last || *first < 1 || *last < *first)
        return c.fail(S("L'intervallo delle reversali non è valido."));
    if (c.date(S("DTADA")) && c.date(S("DTAA")) && *c.date(S("DTAA")) < *c.date(S("DTADA")))
        return c.fail(S("La data di fine precede la data di inizio."));
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kPrepared), {c.sessionCode()});
    c.registerWorkTable(kPrepared);
    const qint64 number = LastListNumber(sql, year) + 1;
    QVariantList values{c.value(S("DTALAVORO"))};
    const QString candidates = Candidates(year,
                                          {c.value(S("REVDA")), c.value(S("REVA")), c.value(S("DTADA")), c.value(S("DTAA")),
                                           c.value(S("IDRUTENTE")), c.value(S("IDRGRUTENTI"))},
                                          values);
    sql.exec(S("INSERT INTO %1 (CODSES, RIGA, NUMDISTINTA, ESER, DTADISTINTA, TIPO, IDREV, NUMDETTREV, NUMSTORNOREV, NUMREV, IMPREVCOMP, "
               "IMPREVRES) SELECT %3, ROW_NUMBER() OVER (ORDER BY k.NUMREV, k.TIPO, k.NUMDETTREV, k.NUMSTORNOREV), %4, %5, "
               "CAST(? AS VARCHAR(10)), k.TIPO, k.IDREV, k.NUMDETTREV, k.NUMSTORNOREV, k.NUMREV, k.IMPREVCOMP, k.IMPREVRES FROM (%2) k")
                 .arg(kPrepared, candidates)
                 .arg(c.sessionCode())
                 .arg(number)
                 .arg(year.toLongLong()),
             values);
    c.setOutput(S("NUMDISTINTA"), QString::number(number));
    CreateListViews(c, false);
    return 1;
}

int SelectForReprint(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant year = c.value(S("ESER"));
    const std::optional<qint64> first = c.integer(S("DISTDA")), last = c.integer(S("DISTA"));
    if (year.isNull() || !first || !last || *last < *first)
        return c.fail(S("L'esercizio e l'intervallo delle distinte sono obbligatori."));
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kReprint), {c.sessionCode()});
    c.registerWorkTable(kReprint);
    sql.exec(S("INSERT INTO %1 (CODSES, ESER, NUMDISTINTA) SELECT %2, ESER, NUMDISTINTA FROM CFDISTINTEREV "
               "WHERE ESER = ? AND NUMDISTINTA BETWEEN ? AND ?")
                 .arg(kReprint)
                 .arg(c.sessionCode()),
             {year, *first, *last});
    c.setOutput(S("NUMDISTINTA"), QString());
    CreateListViews(c, true);
    return 1;
}

// The orders whose rows in the session's list no longer match what a list would carry for them now
// ("n° 12, n° 15"); empty when all still do.
QString ChangedOrders(SqlRunner& sql, qint64 session, const QVariant& year)
{
    QVariantList values;
    const QString now = Candidates(year, {}, values);
    values << session;
    QSqlQuery q = sql.query(S("SELECT DISTINCT w.NUMREV FROM CFSTAMPADISTREV w LEFT JOIN (%1) k ON k.TIPO = w.TIPO AND k.IDREV = w.IDREV "
                              "AND COALESCE(k.NUMDETTREV, -1) = COALESCE(w.NUMDETTREV, -1) "
                              "AND COALESCE(k.NUMSTORNOREV, -1) = COALESCE(w.NUMSTORNOREV, -1) "
                              "WHERE w.CODSES = ? AND COALESCE(w.FLESCLUSA, 'N') <> 'S' "
                              "AND (k.IDREV IS NULL OR k.IMPREVCOMP <> w.IMPREVCOMP OR k.IMPREVRES <> w.IMPREVRES) ORDER BY w.NUMREV")
                                .arg(now),
                            values);
    QStringList numbers;
    while (q.next())
        numbers << S("n° ") + q.value(0).toString();
    return numbers.join(S(", "));
}

int Record(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const qint64 session = c.sessionCode();
    // the totals as integers: PostgreSQL's SUM is NUMERIC, which the driver reads as a double and a
    // large one would go back into the INSERT as "1e+08"
    const auto head = sql.firstRow(S("SELECT MIN(NUMDISTINTA), MIN(ESER), MIN(DTADISTINTA), CAST(COALESCE(SUM(IMPREVCOMP), 0) AS BIGINT), "
                                     "CAST(COALESCE(SUM(IMPREVRES), 0) AS BIGINT), COUNT(*) FROM %1 WHERE CODSES = ? AND COALESCE(FLESCLUSA, 'N') <> 'S'")
                                       .arg(kPrepared),
                                   {session});
    if (!head || head->value(5).toLongLong() == 0)
        return c.fail(S("Nessuna distinta preparata da registrare: le reversali sono state tutte escluse o la distinta non è stata calcolata."));
    const QVariant number = head->value(0), year = head->value(1), date = head->value(2);
    // another session recorded a list of the year since: the numbering stays without gaps
    if (LastListNumber(sql, year) + 1 != number.toLongLong())
        return c.fail(S("Il numero %1 è già stato dato a un'altra distinta del %2: ripetere il calcolo della distinta.")
                          .arg(number.toString(), year.toString()));
    const QString changed = ChangedOrders(sql, session, year);
    if (!changed.isEmpty())
        return c.fail(S("Le reversali %1 sono cambiate dopo il calcolo della distinta: ripetere il calcolo.").arg(changed));

    sql.exec(S("INSERT INTO CFDISTINTEREV (ESER, NUMDISTINTA, DTADISTINTA, IMPREVCOMP, IMPREVRES) VALUES (?, ?, ?, ?, ?)"),
             {year, number, date, head->value(3), head->value(4)});
    sql.exec(S("INSERT INTO CFDETTDISTINTEREV (ESER, NUMDISTINTA, RIGA, TIPO, IDREV, NUMDETTREV, NUMSTORNOREV, IMPREVCOMP, IMPREVRES) "
               "SELECT ESER, NUMDISTINTA, ROW_NUMBER() OVER (ORDER BY RIGA), TIPO, IDREV, NUMDETTREV, NUMSTORNOREV, IMPREVCOMP, IMPREVRES "
               "FROM %1 WHERE CODSES = ? AND COALESCE(FLESCLUSA, 'N') <> 'S'")
                 .arg(kPrepared),
             {session});
    const QString stamp = NewLockStamp();
    const QString mine = S("SELECT IDREV FROM %1 WHERE CODSES = ? AND TIPO = ? AND COALESCE(FLESCLUSA, 'N') <> 'S'").arg(kPrepared);
    // an order: its list, and its annulment when it was annulled before any list
    sql.exec(S("UPDATE CFREVERSALI SET NUMDISTINTA = ?, DTADISTINTA = ?, TMSLOCK = ? WHERE IDREV IN (%1)").arg(mine),
             {number, date, stamp, session, S("N")});
    sql.exec(S("UPDATE CFREVERSALI SET NUMDISANN = ?, DTADISANN = ? WHERE DTAANN IS NOT NULL AND NUMDISANN IS NULL AND NUMDISTINTA = ? "
               "AND ESER = ? AND IDREV IN (%1)")
                 .arg(mine),
             {number, date, number, year, session, S("N")});
    sql.exec(S("UPDATE CFREVERSALI SET NUMDISANN = ?, DTADISANN = ?, TMSLOCK = ? WHERE IDREV IN (%1)").arg(mine),
             {number, date, stamp, session, S("A")});
    // the reductions a listed order or annulment takes along, and those listed on their own
    sql.exec(S("UPDATE CFSTORNIREV SET NUMDISSTOR = ?, DTADISSTOR = ?, TMSLOCK = ? WHERE NUMDISSTOR IS NULL AND IDREV IN "
               "(SELECT IDREV FROM %1 WHERE CODSES = ? AND TIPO IN ('N', 'A') AND COALESCE(FLESCLUSA, 'N') <> 'S')")
                 .arg(kPrepared),
             {number, date, stamp, session});
    sql.exec(S("UPDATE CFSTORNIREV SET NUMDISSTOR = ?, DTADISSTOR = ?, TMSLOCK = ? WHERE EXISTS (SELECT 1 FROM %1 w WHERE w.CODSES = ? "
               "AND w.TIPO = 'S' AND COALESCE(w.FLESCLUSA, 'N') <> 'S' AND w.IDREV = CFSTORNIREV.IDREV "
               "AND w.NUMDETTREV = CFSTORNIREV.NUMDETTREV AND w.NUMSTORNOREV = CFSTORNIREV.NUMSTORNOREV)")
                 .arg(kPrepared),
             {number, date, stamp, session});
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kPrepared), {session});
    return 1;
}

int Annul(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant number = c.value(S("NUMDISTINTA")), year = c.value(S("ESER"));
    if (number.isNull() || year.isNull())
        return c.fail(S("Il numero e l'esercizio della distinta sono obbligatori."));
    // a list only prepared by this session is discarded
    if (sql.exec(S("DELETE FROM %1 WHERE CODSES = ? AND NUMDISTINTA = ? AND ESER = ?").arg(kPrepared), {c.sessionCode(), number, year}) > 0)
        return 1;
    const qint64 last = LastListNumber(sql, year);
    if (last == 0 || number.toLongLong() > last)
        return c.fail(S("La distinta n° %1 del %2 non esiste.").arg(number.toString(), year.toString()));
    // an earlier one would leave a gap in the numbering and change the totals of those after it
    if (number.toLongLong() < last)
        return c.fail(S("Si può annullare solo l'ultima distinta dell'esercizio %1 (n° %2).").arg(year.toString()).arg(last));
    const QString stamp = NewLockStamp();
    sql.exec(S("UPDATE CFREVERSALI SET NUMDISTINTA = NULL, DTADISTINTA = NULL, TMSLOCK = ? WHERE ESER = ? AND NUMDISTINTA = ?"),
             {stamp, year, number});
    sql.exec(S("UPDATE CFREVERSALI SET NUMDISANN = NULL, DTADISANN = NULL, TMSLOCK = ? WHERE ESER = ? AND NUMDISANN = ?"), {stamp, year, number});
    sql.exec(S("UPDATE CFSTORNIREV SET NUMDISSTOR = NULL, DTADISSTOR = NULL, TMSLOCK = ? WHERE NUMDISSTOR = ? "
               "AND IDREV IN (SELECT IDREV FROM CFREVERSALI WHERE ESER = ?)"),
             {stamp, number, year});
    sql.exec(S("DELETE FROM CFDETTDISTINTEREV WHERE ESER = ? AND NUMDISTINTA = ?"), {year, number});
    sql.exec(S("DELETE FROM CFDISTINTEREV WHERE ESER = ? AND NUMDISTINTA = ?"), {year, number});
    return 1;
}

} // namespace

void DeclareTreasuryList(Module& m)
{
    // the recorded lists and their rows
    Columns(m.table(S("CFDISTINTEREV")), S("*ESER:i *NUMDISTINTA:i DTADISTINTA:d IMPREVCOMP:a IMPREVRES:a"));
    Columns(m.table(S("CFDETTDISTINTEREV")),
            S("*ESER:i *NUMDISTINTA:i *RIGA:i TIPO:t1 IDREV:i NUMDETTREV:i NUMSTORNOREV:i IMPREVCOMP:a IMPREVRES:a"))
        .index({S("IDREV")});
    // the list a session prepares, and the lists it reprints
    Columns(m.table(kPrepared), S("*CODSES:i *RIGA:i NUMDISTINTA:i ESER:i DTADISTINTA:d TIPO:t1 IDREV:i NUMDETTREV:i NUMSTORNOREV:i "
                                  "NUMREV:i IMPREVCOMP:a IMPREVRES:a FLESCLUSA:f"));
    Columns(m.table(kReprint), S("*CODSES:i *ESER:i *NUMDISTINTA:i"));
}

void RegisterTreasuryList()
{
    RegisterFunction(kPackage, S("fnVWDistReversali"),
                     {SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer), In(S("DTALAVORO"), ParamType::Date),
                      In(S("REVDA"), ParamType::Integer), In(S("REVA"), ParamType::Integer), In(S("DTADA"), ParamType::Date),
                      In(S("DTAA"), ParamType::Date), In(S("FLRISTAMPA"), ParamType::Flag), In(S("DISTDA"), ParamType::Integer),
                      In(S("DISTA"), ParamType::Integer), In(S("IDRUTENTE"), ParamType::Integer), In(S("IDRGRUTENTI"), ParamType::Integer),
                      Out(S("NUMDISTINTA")), Out(S("VISTADETT")), Out(S("VISTATEST"))},
                     [](CallContext& c) {
                         const QString kind = c.text(S("FLRISTAMPA")).trimmed().toUpper();
                         if (kind == QLatin1String("N"))
                             return Prepare(c);
                         if (kind == QLatin1String("S"))
                             return SelectForReprint(c);
                         return c.fail(S("Scelta non valida: 'N' stampa, 'S' ristampa."));
                     });
    RegisterFunction(kPackage, S("fnUpdCfStampaDistRev"), {SessionParam(S("CODSES")), In(S("IDREV"), ParamType::Integer)},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         // no order: none is left out
                         if (c.isNull(S("IDREV"))) {
                             sql.exec(S("UPDATE %1 SET FLESCLUSA = NULL WHERE CODSES = ?").arg(kPrepared), {c.sessionCode()});
                             return 1;
                         }
                         if (sql.exec(S("UPDATE %1 SET FLESCLUSA = 'S' WHERE CODSES = ? AND IDREV = ?").arg(kPrepared),
                                      {c.sessionCode(), c.value(S("IDREV"))}) == 0)
                             return c.fail(S("La reversale %1 non è nella distinta preparata.").arg(c.text(S("IDREV"))));
                         return 1;
                     })
        .withoutLock(S("changes only the session's own prepared list"));
    RegisterFunction(kPackage, S("fnUpdDistReversali"), {SessionParam(S("CODSES"))}, &Record)
        .withoutLock(S("writes only the list fields of printed orders, which no form edits; their new stamp refuses a form's stale write"));
    RegisterFunction(kPackage, S("fnCFStampaDistRevAnnulla"),
                     {In(S("NUMDISTINTA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, &Annul);
}

} // namespace corvan::db
