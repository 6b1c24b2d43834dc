// A list of a year carries, each with the list's number: the printed orders in no list yet (at their
// amount net of their reductions, nothing when annulled before any list), the annulments of orders
// listed before (less what had been listed for them) and the reductions of listed orders (less their
// amount). Ordinary lists, annulments and reductions share one numbering per year. An amount is of
// competence when the order's movement (commitment, assessment) is of the order's year, else of
// residues.
//
// Preparing writes the list's rows for the session under the year's next number and changes nothing
// else (two sessions preparing at once get the same number; the first to record keeps it, the other
// is asked to prepare again); leaving out marks rows of it; recording writes the list with its rows
// and its number on the orders and reductions, refused when one of them changed since it was
// prepared; annulling discards the session's prepared list, or annuls the last recorded list of the
// year. The views name the rows and the lists' heads with their totals (those of the lists before,
// of the list, and the sum).

#include "database/expenditure/prints/TreasuryLists.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Serialise.h"

#include <QSqlQuery>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The side's names in a statement: {ORD} orders, {KEY} their key, {NUM} number, {DTA} date, {DET}
// their details, {DK} a detail's number, {RED} reductions, {RK} a reduction's number, {MOV} the
// movements the details draw on, {MK} their key, {COMP} {RES} the amounts' columns, {LISTS}
// {LROWS} {WORK} {REPR} the list tables.
QString Sub(const TreasuryListSide& s, QString sql)
{
    const figures::SideTables& t = figures::TablesOf(s.side);
    const QString suffix = t.orderKey.mid(2);
    const std::pair<const char*, QString> names[] = {
        {"{ORD}", t.orders}, {"{KEY}", t.orderKey}, {"{NUM}", S("NUM") + suffix}, {"{DTA}", t.orderDate},
        {"{DET}", t.orderDetails}, {"{DK}", S("NUMDETT") + suffix}, {"{RED}", t.reductions}, {"{RK}", S("NUMSTORNO") + suffix},
        {"{MOV}", t.head}, {"{MK}", t.key}, {"{COMP}", s.competence}, {"{RES}", s.residues}, {"{LISTS}", s.lists},
        {"{LROWS}", s.listRows}, {"{WORK}", s.prepared}, {"{REPR}", s.reprint}};
    for (const auto& [key, value] : names)
        sql.replace(QLatin1String(key), value);
    return sql;
}

// The rows a list of `year` may carry now, as TIPO ("N" order, "A" annulment, "S" reduction), the
// order's key, its detail, the reduction (for an order the last reduction of the detail), its number
// and the two amounts; `values` receives the bound values in order.
QString Candidates(const TreasuryListSide& s, const QVariant& year, const TreasuryListFilters& f, QVariantList& values)
{
    QString orderFilter = S("r.ESER = ? AND r.DTASTAMPA IS NOT NULL");
    QVariantList orderValues{year};
    const auto add = [&](const QVariant& v, const QString& condition) {
        if (v.isNull())
            return;
        orderFilter += S(" AND ") + condition;
        orderValues << v;
    };
    add(f.firstNumber, S("r.{NUM} >= ?"));
    add(f.lastNumber, S("r.{NUM} <= ?"));
    add(f.firstDate, S("r.{DTA} >= ?"));
    add(f.lastDate, S("r.{DTA} <= ?"));
    // who made the order: the user of the session that wrote it
    add(f.user, S("EXISTS (SELECT 1 FROM CFSESSIONI zs WHERE zs.CODSESSIONE = r.CODSES AND zs.IDRUTENTE = ?)"));
    add(f.group, S("EXISTS (SELECT 1 FROM CFSESSIONI zs JOIN CFUTENTI zu ON zu.IDRUTENTE = zs.IDRUTENTE "
                   "WHERE zs.CODSESSIONE = r.CODSES AND zu.IDRGRUTENTI = ?)"));
    const QString competence = S("(ea.ESER IS NULL OR ea.ESER = r.ESER)");
    const auto split = [&](const QString& amount) {
        return S("CASE WHEN %1 THEN %2 ELSE 0 END AS {COMP}, CASE WHEN %1 THEN 0 ELSE %2 END AS {RES}").arg(competence, amount);
    };
    const QString detailJoins = S(" LEFT JOIN {DET} d ON d.{KEY} = r.{KEY} LEFT JOIN {MOV} ea ON ea.{MK} = COALESCE(d.{MK}, r.{MK})");
    const QString lastReduction = S("(SELECT MAX(zr.{RK}) FROM {RED} zr WHERE zr.{KEY} = d.{KEY} AND zr.{DK} = d.{DK})");
    const QString listedReductions = S("(SELECT COALESCE(SUM(COALESCE(zr.IMPDIMCOMP, 0) + COALESCE(zr.IMPDIMRES, 0)), 0) FROM {RED} zr "
                                       "WHERE zr.{KEY} = d.{KEY} AND zr.{DK} = d.{DK} AND zr.NUMDISSTOR IS NOT NULL)");
    const QString sql =
        S("SELECT 'N' AS TIPO, r.{KEY} AS {KEY}, d.{DK} AS {DK}, ") + lastReduction + S(" AS {RK}, r.{NUM} AS {NUM}, ") +
        split(S("CASE WHEN r.DTAANN IS NOT NULL OR d.{KEY} IS NULL THEN 0 ELSE ") + figures::OrderDetailAmount(s.side, S("d")) + S(" END")) +
        S(" FROM {ORD} r") + detailJoins + S(" WHERE ") + orderFilter + S(" AND r.NUMDISTINTA IS NULL") +
        S(" UNION ALL SELECT 'A', r.{KEY}, d.{DK}, CAST(NULL AS BIGINT), r.{NUM}, ") +
        split(S("CASE WHEN d.{KEY} IS NULL THEN 0 ELSE ") + listedReductions + S(" - COALESCE(d.IMPINI, 0) END")) + S(" FROM {ORD} r") +
        detailJoins + S(" WHERE ") + orderFilter + S(" AND r.NUMDISTINTA IS NOT NULL AND r.DTAANN IS NOT NULL AND r.NUMDISANN IS NULL") +
        S(" UNION ALL SELECT 'S', r.{KEY}, s.{DK}, s.{RK}, r.{NUM}, ") + split(S("-(COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0))")) +
        S(" FROM {RED} s JOIN {ORD} r ON r.{KEY} = s.{KEY} LEFT JOIN {DET} d ON d.{KEY} = s.{KEY} AND d.{DK} = s.{DK} "
          "LEFT JOIN {MOV} ea ON ea.{MK} = COALESCE(d.{MK}, r.{MK}) WHERE ") +
        orderFilter + S(" AND r.NUMDISTINTA IS NOT NULL AND r.DTAANN IS NULL AND s.NUMDISSTOR IS NULL");
    for (int i = 0; i < 3; ++i)
        values << orderValues;
    return Sub(s, sql);
}

// The greatest list number of the year among the recorded lists, the orders, annulments and
// reductions.
qint64 LastListNumber(SqlRunner& sql, const TreasuryListSide& s, const QVariant& year)
{
    return sql
        .scalar(Sub(s, S("SELECT MAX(N) FROM (SELECT MAX(NUMDISTINTA) AS N FROM {ORD} WHERE ESER = ? "
                         "UNION ALL SELECT MAX(NUMDISANN) FROM {ORD} WHERE ESER = ? "
                         "UNION ALL SELECT MAX(s.NUMDISSTOR) FROM {RED} s JOIN {ORD} r ON r.{KEY} = s.{KEY} WHERE r.ESER = ? "
                         "UNION ALL SELECT MAX(NUMDISTINTA) FROM {LISTS} WHERE ESER = ?) q")),
                {year, year, year, year})
        .toLongLong();
}

// The printable rows of `source` (a selection of list rows with NUMDISTINTA, ESER, DTADISTINTA, RIGA,
// TIPO, the order's key, detail and reduction, the two amounts, FLESCLUSA and CODSES): the order's
// number, date, chapter, subject and party; PROGRESSIVO numbers the orders of the list that are not
// left out; the annulment with its reason on an annulled order, the reduction's date on a reduction's
// row. A payment detail shows its withholdings and its net.
QString PrintableRows(const TreasuryListSide& s, const QString& source)
{
    const bool payments = s.side == figures::Side::Expenditure;
    const QString kept = S("COALESCE(q.FLESCLUSA, 'N') <> 'S'");
    const QString annulled = S("q.TIPO <> 'S' AND r.DTAANN IS NOT NULL");
    const QString withheld = S("(SELECT COALESCE(SUM(COALESCE(zt.IMPRIT, 0)), 0) FROM CFDETTRIT zt WHERE zt.IDMAND = q.IDMAND "
                               "AND zt.NUMDETTMAND = q.NUMDETTMAND AND q.TIPO = 'N' AND r.DTAANN IS NULL)");
    const QString extra = payments ? S("%1 AS IMPRIT, q.IMPCOMP + q.IMPRES - %1 AS IMPNETTO, ").arg(withheld) : QString();
    const QString subjectAs = payments ? S("OGGETTO") : S("OGGREVERSALE");
    return Sub(s, S("SELECT q.NUMDISTINTA, q.DTADISTINTA, CASE WHEN %1 THEN DENSE_RANK() OVER (PARTITION BY q.ESER, q.NUMDISTINTA, "
                    "CASE WHEN %1 THEN 0 ELSE 1 END ORDER BY r.{NUM}) END AS PROGRESSIVO, q.ESER, q.{KEY}, r.{NUM}, r.{DTA} AS DATA%2, "
                    "c.UEB, c.CODVOCE, c.CAP, c.ART, ")
                      .arg(kept, figures::TablesOf(s.side).orderKey.mid(2)) +
                      MlAs(S("DESANAGRCAP"), S("g")) + S(", ") + MlAs(S("OGGETTO"), S("r"), subjectAs) +
                      S(", d.IDCREDDEB, cr.DENOMINAZIONE AS DEBITORE, q.{COMP}, q.{COMP} AS {COMP}EURO, q.{RES}, "
                        "q.{RES} AS {RES}EURO, ") +
                      extra + S("CASE WHEN %1 THEN r.DTAANN END AS DTAANN, CASE WHEN %1 THEN ").arg(annulled) + MlJoinSql(S("MOTIVAZANN"), S("r")) +
                      S(" END AS MOTIVAZANN, CASE WHEN q.TIPO = 'S' THEN (SELECT zr.DTAMOV FROM {RED} zr WHERE zr.{KEY} = q.{KEY} "
                        "AND zr.{DK} = q.{DK} AND zr.{RK} = q.{RK}) END AS DTASTOR, q.TIPO, q.{DK}, q.{RK}, q.RIGA, q.FLESCLUSA, q.CODSES FROM (") +
                      source +
                      S(") q JOIN {ORD} r ON r.{KEY} = q.{KEY} "
                        "LEFT JOIN {DET} d ON d.{KEY} = q.{KEY} AND d.{DK} = q.{DK} "
                        "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
                        "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                        "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB"));
}

// The totals of the lists recorded before the list `h` of its year.
QString Before(const TreasuryListSide& s, const QString& h, const QString& column)
{
    return Sub(s, S("(SELECT CAST(COALESCE(SUM(zh.%2), 0) AS BIGINT) FROM {LISTS} zh WHERE zh.ESER = %1.ESER AND zh.NUMDISTINTA < %1.NUMDISTINTA)")
                      .arg(h, column));
}

QString HeadColumns(const TreasuryListSide& s, const QString& h, const QString& comp, const QString& res)
{
    const QString compBefore = Before(s, h, s.competence), resBefore = Before(s, h, s.residues);
    return Sub(s, S("%1 AS {COMP}PREC, %2 AS {RES}PREC, %3 AS {COMP}, %4 AS {RES}, %1 + %3 AS {COMP}TOT, %2 + %4 AS {RES}TOT")
                      .arg(compBefore, resBefore, comp, res));
}

QString RecordedRowsSource(const TreasuryListSide& s, const QString& reprintJoin)
{
    return Sub(s, S("SELECT x.NUMDISTINTA, x.ESER, h.DTADISTINTA, x.RIGA, x.TIPO, x.{KEY}, x.{DK}, x.{RK}, x.{COMP}, "
                    "x.{RES}, CAST(NULL AS VARCHAR(1)) AS FLESCLUSA, %1 AS CODSES FROM {LROWS} x "
                    "JOIN {LISTS} h ON h.ESER = x.ESER AND h.NUMDISTINTA = x.NUMDISTINTA")
                      .arg(reprintJoin.isEmpty() ? S("CAST(NULL AS BIGINT)") : S("z.CODSES")) +
                      reprintJoin);
}

// Names the session's views of the rows and of the heads: those of the prepared list, or of the
// lists chosen for a reprint.
void CreateListViews(CallContext& c, const TreasuryListSide& s, bool reprint)
{
    QString rows, heads;
    if (!reprint) {
        rows = Sub(s, S("SELECT w.NUMDISTINTA, w.ESER, w.DTADISTINTA, w.RIGA, w.TIPO, w.{KEY}, w.{DK}, w.{RK}, w.{COMP}, "
                        "w.{RES}, w.FLESCLUSA, w.CODSES FROM {WORK} w WHERE w.CODSES = :CODSESSIONE"));
        heads = S("SELECT w.NUMDISTINTA, w.ESER, MAX(w.DTADISTINTA) AS DTADISTINTA, ") +
                HeadColumns(s, S("w"), S("CAST(SUM(w.%1) AS BIGINT)").arg(s.competence), S("CAST(SUM(w.%1) AS BIGINT)").arg(s.residues)) +
                Sub(s, S(" FROM {WORK} w WHERE w.CODSES = :CODSESSIONE AND COALESCE(w.FLESCLUSA, 'N') <> 'S' GROUP BY w.NUMDISTINTA, w.ESER"));
    } else {
        rows = RecordedRowsSource(s, Sub(s, S(" JOIN {REPR} z ON z.ESER = x.ESER AND z.NUMDISTINTA = x.NUMDISTINTA WHERE z.CODSES = :CODSESSIONE")));
        heads = S("SELECT h.NUMDISTINTA, h.ESER, h.DTADISTINTA, ") + HeadColumns(s, S("h"), S("h.") + s.competence, S("h.") + s.residues) +
                Sub(s, S(" FROM {LISTS} h JOIN {REPR} z ON z.ESER = h.ESER AND z.NUMDISTINTA = h.NUMDISTINTA WHERE z.CODSES = :CODSESSIONE"));
    }
    c.setOutput(S("VISTADETT"), c.createSessionView(s.rowsView, PrintableRows(s, rows)));
    c.setOutput(S("VISTATEST"), c.createSessionView(s.headsView, heads));
}

// The orders whose rows in the session's list no longer match what a list would carry for them now
// ("n° 12, n° 15"); empty when all still do.
QString ChangedOrders(SqlRunner& sql, const TreasuryListSide& s, qint64 session, const QVariant& year)
{
    QVariantList values;
    const QString now = Candidates(s, year, {}, values);
    values << session;
    QSqlQuery q = sql.query(Sub(s, S("SELECT DISTINCT w.{NUM} FROM {WORK} w LEFT JOIN (%1) k ON k.TIPO = w.TIPO AND k.{KEY} = w.{KEY} "
                                     "AND COALESCE(k.{DK}, -1) = COALESCE(w.{DK}, -1) AND COALESCE(k.{RK}, -1) = COALESCE(w.{RK}, -1) "
                                     "WHERE w.CODSES = ? AND COALESCE(w.FLESCLUSA, 'N') <> 'S' "
                                     "AND (k.{KEY} IS NULL OR k.{COMP} <> w.{COMP} OR k.{RES} <> w.{RES}) ORDER BY w.{NUM}"))
                                .arg(now),
                            values);
    QStringList numbers;
    while (q.next())
        numbers << S("n° ") + q.value(0).toString();
    return numbers.join(S(", "));
}

} // namespace

const TreasuryListSide& PaymentListSide()
{
    static const TreasuryListSide side{figures::Side::Expenditure, S("CFSTAMPADISTMAND"), S("CFDETTSTAMPADISTMAND"), S("CFLAVDISTMAND"),
                                       S("CFRISTAMPADISTMAND"), S("IMPCOMP"), S("IMPRES"), S("VWPRNCFSTAMPADISTMANDSES"),
                                       S("VWPRNDISTMANDTEST"), S("dei mandati"), S("Il mandato %1"),
                                       S("I mandati %1 sono cambiati"), S("i mandati sono stati tutti esclusi")};
    return side;
}

const TreasuryListSide& CollectionListSide()
{
    static const TreasuryListSide side{figures::Side::Revenue, S("CFDISTINTEREV"), S("CFDETTDISTINTEREV"), S("CFSTAMPADISTREV"),
                                       S("CFRISTAMPADISTREV"), S("IMPREVCOMP"), S("IMPREVRES"), S("VWPRNCFSTAMPADISTREV"),
                                       S("VWPRNDISTREVTEST"), S("delle reversali"), S("La reversale %1"),
                                       S("Le reversali %1 sono cambiate"), S("le reversali sono state tutte escluse")};
    return side;
}

void DeclareTreasuryListTables(Module& m, const TreasuryListSide& s)
{
    Columns(m.table(s.lists), Sub(s, S("*ESER:i *NUMDISTINTA:i DTADISTINTA:d {COMP}:a {RES}:a")));
    Columns(m.table(s.listRows), Sub(s, S("*ESER:i *NUMDISTINTA:i *RIGA:i TIPO:t1 {KEY}:i {DK}:i {RK}:i {COMP}:a {RES}:a")))
        .index({figures::TablesOf(s.side).orderKey});
    Columns(m.table(s.prepared), Sub(s, S("*CODSES:i *RIGA:i NUMDISTINTA:i ESER:i DTADISTINTA:d TIPO:t1 {KEY}:i {DK}:i {RK}:i "
                                          "{NUM}:i {COMP}:a {RES}:a FLESCLUSA:f")));
    Columns(m.table(s.reprint), S("*CODSES:i *ESER:i *NUMDISTINTA:i"));
}

QString RecordedListRows(const TreasuryListSide& s) { return PrintableRows(s, RecordedRowsSource(s, QString())); }

QString RecordedListHeads(const TreasuryListSide& s)
{
    return S("SELECT h.NUMDISTINTA, h.ESER, h.DTADISTINTA, ") + HeadColumns(s, S("h"), S("h.") + s.competence, S("h.") + s.residues) +
           S(" FROM %1 h").arg(s.lists);
}

// The session code, the list's number and year go into the statements as the integers they are (a
// bound value in a SELECT list would reach PostgreSQL without a type).
int PrepareTreasuryList(CallContext& c, const TreasuryListSide& s, const QVariant& year, const TreasuryListFilters& f,
                        const QString& numberOut, bool views)
{
    SqlRunner& sql = c.sql();
    if (year.isNull())
        return c.fail(S("L'esercizio è obbligatorio."));
    if (!c.date(S("DTALAVORO")))
        return c.fail(S("La data di lavoro è obbligatoria."));
    bool okFirst = false, okLast = false;
    const qint64 first = f.firstNumber.toLongLong(&okFirst), last = f.lastNumber.toLongLong(&okLast);
    if (!okFirst || !okLast || first < 1 || last < first)
        return c.fail(S("L'intervallo %1 non è valido.").arg(s.plural));
    if (!f.firstDate.isNull() && !f.lastDate.isNull() && f.lastDate.toString() < f.firstDate.toString())
        return c.fail(S("La data di fine precede la data di inizio."));
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(s.prepared), {c.sessionCode()});
    c.registerWorkTable(s.prepared);
    const qint64 number = LastListNumber(sql, s, year) + 1;
    QVariantList values{c.value(S("DTALAVORO"))};
    const QString candidates = Candidates(s, year, f, values);
    sql.exec(Sub(s, S("INSERT INTO {WORK} (CODSES, RIGA, NUMDISTINTA, ESER, DTADISTINTA, TIPO, {KEY}, {DK}, {RK}, {NUM}, {COMP}, "
                      "{RES}) SELECT %2, ROW_NUMBER() OVER (ORDER BY k.{NUM}, k.TIPO, k.{DK}, k.{RK}), %3, %4, "
                      "CAST(? AS VARCHAR(10)), k.TIPO, k.{KEY}, k.{DK}, k.{RK}, k.{NUM}, k.{COMP}, k.{RES} FROM (%1) k"))
                 .arg(candidates)
                 .arg(c.sessionCode())
                 .arg(number)
                 .arg(year.toLongLong()),
             values);
    c.setOutput(numberOut, QString::number(number));
    if (views)
        CreateListViews(c, s, false);
    return 1;
}

int SelectTreasuryListsForReprint(CallContext& c, const TreasuryListSide& s, const QVariant& year, const QVariant& first,
                                  const QVariant& last)
{
    SqlRunner& sql = c.sql();
    if (year.isNull() || first.isNull() || last.isNull() || last.toLongLong() < first.toLongLong())
        return c.fail(S("L'esercizio e l'intervallo delle distinte sono obbligatori."));
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(s.reprint), {c.sessionCode()});
    c.registerWorkTable(s.reprint);
    sql.exec(S("INSERT INTO %1 (CODSES, ESER, NUMDISTINTA) SELECT %2, ESER, NUMDISTINTA FROM %3 WHERE ESER = ? AND NUMDISTINTA BETWEEN ? AND ?")
                 .arg(s.reprint)
                 .arg(c.sessionCode())
                 .arg(s.lists),
             {year, first, last});
    CreateListViews(c, s, true);
    return 1;
}

int LeaveOutOfTreasuryList(CallContext& c, const TreasuryListSide& s, const QVariant& order)
{
    SqlRunner& sql = c.sql();
    if (order.isNull()) {
        sql.exec(S("UPDATE %1 SET FLESCLUSA = NULL WHERE CODSES = ?").arg(s.prepared), {c.sessionCode()});
        return 1;
    }
    if (sql.exec(Sub(s, S("UPDATE {WORK} SET FLESCLUSA = 'S' WHERE CODSES = ? AND {KEY} = ?")), {c.sessionCode(), order}) == 0)
        return c.fail(s.one.arg(order.toString()) + S(" non è nella distinta preparata."));
    return 1;
}

int RecordTreasuryList(CallContext& c, const TreasuryListSide& s)
{
    SqlRunner& sql = c.sql();
    const qint64 session = c.sessionCode();
    // the totals as integers: PostgreSQL's SUM is NUMERIC, which the driver reads as a double and a
    // large one would go back into the INSERT as "1e+08"
    const auto head = sql.firstRow(Sub(s, S("SELECT MIN(NUMDISTINTA), MIN(ESER), MIN(DTADISTINTA), CAST(COALESCE(SUM({COMP}), 0) AS BIGINT), "
                                            "CAST(COALESCE(SUM({RES}), 0) AS BIGINT), COUNT(*) FROM {WORK} WHERE CODSES = ? AND COALESCE(FLESCLUSA, 'N') <> 'S'")),
                                   {session});
    if (!head || head->value(5).toLongLong() == 0)
        return c.fail(S("Nessuna distinta preparata da registrare: %1 o la distinta non è stata calcolata.").arg(s.allLeftOut));
    const QVariant number = head->value(0), year = head->value(1), date = head->value(2);
    // the year's lists are recorded and annulled one at a time, so that two never take one number
    SerialiseNumbering(sql, s.lists, year.toInt());
    // another session recorded a list of the year since: the numbering stays without gaps
    if (LastListNumber(sql, s, year) + 1 != number.toLongLong())
        return c.fail(S("Il numero %1 è già stato dato a un'altra distinta del %2: ripetere il calcolo della distinta.")
                          .arg(number.toString(), year.toString()));
    const QString changed = ChangedOrders(sql, s, session, year);
    if (!changed.isEmpty())
        return c.fail((s.changed.arg(changed) + S(" dopo il calcolo della distinta: ripetere il calcolo.")));

    sql.exec(Sub(s, S("INSERT INTO {LISTS} (ESER, NUMDISTINTA, DTADISTINTA, {COMP}, {RES}) VALUES (?, ?, ?, ?, ?)")),
             {year, number, date, head->value(3), head->value(4)});
    sql.exec(Sub(s, S("INSERT INTO {LROWS} (ESER, NUMDISTINTA, RIGA, TIPO, {KEY}, {DK}, {RK}, {COMP}, {RES}) "
                      "SELECT ESER, NUMDISTINTA, ROW_NUMBER() OVER (ORDER BY RIGA), TIPO, {KEY}, {DK}, {RK}, {COMP}, {RES} "
                      "FROM {WORK} WHERE CODSES = ? AND COALESCE(FLESCLUSA, 'N') <> 'S'")),
             {session});
    const QString stamp = NewLockStamp();
    const QString mine = Sub(s, S("SELECT {KEY} FROM {WORK} WHERE CODSES = ? AND TIPO = ? AND COALESCE(FLESCLUSA, 'N') <> 'S'"));
    // an order: its list, and its annulment when it was annulled before any list
    sql.exec(Sub(s, S("UPDATE {ORD} SET NUMDISTINTA = ?, DTADISTINTA = ?, TMSLOCK = ? WHERE {KEY} IN (%1)")).arg(mine),
             {number, date, stamp, session, S("N")});
    sql.exec(Sub(s, S("UPDATE {ORD} SET NUMDISANN = ?, DTADISANN = ? WHERE DTAANN IS NOT NULL AND NUMDISANN IS NULL AND NUMDISTINTA = ? "
                      "AND ESER = ? AND {KEY} IN (%1)"))
                 .arg(mine),
             {number, date, number, year, session, S("N")});
    sql.exec(Sub(s, S("UPDATE {ORD} SET NUMDISANN = ?, DTADISANN = ?, TMSLOCK = ? WHERE {KEY} IN (%1)")).arg(mine),
             {number, date, stamp, session, S("A")});
    // the reductions a listed order or annulment takes along, and those listed on their own
    sql.exec(Sub(s, S("UPDATE {RED} SET NUMDISSTOR = ?, DTADISSTOR = ?, TMSLOCK = ? WHERE NUMDISSTOR IS NULL AND {KEY} IN "
                      "(SELECT {KEY} FROM {WORK} WHERE CODSES = ? AND TIPO IN ('N', 'A') AND COALESCE(FLESCLUSA, 'N') <> 'S')")),
             {number, date, stamp, session});
    sql.exec(Sub(s, S("UPDATE {RED} SET NUMDISSTOR = ?, DTADISSTOR = ?, TMSLOCK = ? WHERE EXISTS (SELECT 1 FROM {WORK} w WHERE w.CODSES = ? "
                      "AND w.TIPO = 'S' AND COALESCE(w.FLESCLUSA, 'N') <> 'S' AND w.{KEY} = {RED}.{KEY} "
                      "AND w.{DK} = {RED}.{DK} AND w.{RK} = {RED}.{RK})")),
             {number, date, stamp, session});
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(s.prepared), {session});
    return 1;
}

int AnnulTreasuryList(CallContext& c, const TreasuryListSide& s, const QVariant& number, const QVariant& year)
{
    SqlRunner& sql = c.sql();
    if (number.isNull() || year.isNull())
        return c.fail(S("Il numero e l'esercizio della distinta sono obbligatori."));
    // a list only prepared by this session is discarded
    if (sql.exec(S("DELETE FROM %1 WHERE CODSES = ? AND NUMDISTINTA = ? AND ESER = ?").arg(s.prepared), {c.sessionCode(), number, year}) > 0)
        return 1;
    SerialiseNumbering(sql, s.lists, year.toInt());
    const qint64 last = LastListNumber(sql, s, year);
    if (last == 0 || number.toLongLong() > last)
        return c.fail(S("La distinta n° %1 del %2 non esiste.").arg(number.toString(), year.toString()));
    // an earlier one would leave a gap in the numbering and change the totals of those after it
    if (number.toLongLong() < last)
        return c.fail(S("Si può annullare solo l'ultima distinta dell'esercizio %1 (n° %2).").arg(year.toString()).arg(last));
    const QString stamp = NewLockStamp();
    sql.exec(Sub(s, S("UPDATE {ORD} SET NUMDISTINTA = NULL, DTADISTINTA = NULL, TMSLOCK = ? WHERE ESER = ? AND NUMDISTINTA = ?")),
             {stamp, year, number});
    sql.exec(Sub(s, S("UPDATE {ORD} SET NUMDISANN = NULL, DTADISANN = NULL, TMSLOCK = ? WHERE ESER = ? AND NUMDISANN = ?")), {stamp, year, number});
    sql.exec(Sub(s, S("UPDATE {RED} SET NUMDISSTOR = NULL, DTADISSTOR = NULL, TMSLOCK = ? WHERE NUMDISSTOR = ? "
                      "AND {KEY} IN (SELECT {KEY} FROM {ORD} WHERE ESER = ?)")),
             {stamp, number, year});
    sql.exec(S("DELETE FROM %1 WHERE ESER = ? AND NUMDISTINTA = ?").arg(s.listRows), {year, number});
    sql.exec(S("DELETE FROM %1 WHERE ESER = ? AND NUMDISTINTA = ?").arg(s.lists), {year, number});
    return 1;
}

} // namespace corvan::db
