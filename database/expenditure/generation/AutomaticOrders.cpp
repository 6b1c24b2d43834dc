// Orders in bulk from the details of automatic movements: commitment details marked automatic (or
// calculated expenses) that no liquidation draws on become payment orders, assessment details marked
// automatic (or calculated revenues), or reached by the bank's payment-slip flows, become collection
// orders. The session's selection rows (one per detail with something still to order) are made from
// the filters, marked, given a management code and, for collection orders, a destination; the
// generation makes one order per marked row for what its detail has still to order at that moment,
// read after the year's numbering is held, so that two sessions never order the same amount twice.
// The orders take their numbers through the confirmation of the generation engine (gapless per year).

#include "database/expenditure/generation/AutomaticOrders.h"

#include "database/budget/structure/ActTables.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/WorkingYear.h"
#include "database/expenditure/Generation.h"
#include "values/Formats.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace corvan::db::bulk {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Handed to withoutLock at registration as the reason why the functions that touch nothing but
// these rows take no lock.
const QString kWorkRows = S("the rows are the session's own work rows: no other session reads or writes them");
// The values Generate accepts for BOLLO after trimming and upper-casing; an empty BOLLO is
// accepted as well.
const QStringList kStampDuties{S("N"), S("E"), S("C"), S("I"), S("T")};

// What the detail `d` still has to order, as the figures define it.
QString ToOrderSql(const Side& s) { return figures::DetailToOrder(s.figures, S("d")); }

// MIN keeps the subquery to one value whatever the number of matches, and gives null when the code
// is null or unknown, so the outer row is kept.
QString CodeDescriptionSql(const Side& s, const QString& code)
{
    return S("(SELECT MIN(zc.DESGEST) FROM %1 zc WHERE zc.CODGEST = %2)").arg(s.codes, code);
}

// The candidates' list of a side: the session's rows not yet generated, with their detail.
QString CandidatesSql(const Side& s)
{
    // What is still to order is IMPDAREV for revenue and IMPDALIQ for expenditure. Revenue also
    // shows the destination chosen on the row and how much of the assessment can still be
    // destined.
    const QString revenue = s.figures == figures::Side::Revenue
        ? S(", g.IDDEST, g.IMPDEST, m.IMPDEST AS IMPDESTACC, %1 AS DISPDESTACC, %2 AS IMPDAREV").arg(movementsql::DestinedLeft(S("m")), ToOrderSql(s))
        : S(", %1 AS IMPDALIQ").arg(ToOrderSql(s));
    // The first arg call fills %1 to %9 in a single pass, and the second then finds %10 to %12 as
    // the lowest markers left. A column added here has to keep that split, or names land in the
    // wrong places. The view does not choose a session itself; it exposes CODSES. Acts, centres
    // and creditors are joined with LEFT JOIN, so a detail without them still shows.
    return S("SELECT g.IDGENMANDREV, m.%1 AS %2, m.%3, m.ESER, d.DTAMOV, d.IDATTO, a.NUMATTO, a.DTAATTO, %4, %5, d.NUMCDR, "
             "COALESCE(r.DESRESP, '') AS DESRESP, d.CODRESP, %6, d.IDCREDDEB, m.IDCAPITOLO, cr.DENOMINAZIONE AS DENOMINAZ, d.CODCDC, %7, "
             "g.FLAUTSC, %8 AS IMPINI, g.CODSES, g.CODGEST, %9 AS %10, g.IDMOV AS %11, g.NUMDETT AS %12, g.FLSELEZIONE")
               .arg(s.date, s.date, s.number, MlAs(S("DESTIPOATTO"), S("ta")), MlAs(S("OGGETTO"), S("d")), MlAs(S("DESCDR"), S("cd")),
                    MlAs(S("DESCDC"), S("cc")), figures::DetailCommitted(s.figures, S("d")), CodeDescriptionSql(s, S("g.CODGEST")))
               .arg(s.codeDescriptionAs, s.key, s.detailNumber) +
        revenue +
        S(" FROM CFGENMANDREVAUTSC g JOIN %1 m ON m.%2 = g.IDMOV JOIN %3 d ON d.%2 = g.IDMOV AND d.%4 = g.NUMDETT "
          "LEFT JOIN CFATTI a ON a.IDATTO = d.IDATTO LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO "
          "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = d.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = d.CODRESP "
          "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = d.CODCDC "
          "WHERE g.FLSE = '%5' AND g.IDORD IS NULL")
            .arg(s.head, s.key, s.details, s.detailNumber, s.letter);
}

// The orders the session generated: one row per order detail.
QString GeneratedSql(const Side& s)
{
    const bool revenue = s.figures == figures::Side::Revenue;
    // The join through g.IDORD leaves out rows that have no order yet. Order and order detail both
    // have an OGGETTO, so the detail's is renamed OGGETTOMOV. As above, nine values go in first
    // and the creditor's column name, which differs by side, takes %10.
    return S("SELECT o.ESER, o.%1, %2, o.%3, dm.%4, dm.%5, o.%6, dm.%7, dm.DTAMOV, %8, dm.NUMCDR, %9, dm.CODRESP, "
             "COALESCE(r.DESRESP, '') AS DESRESP, dm.CODCDC, dm.IDCREDDEB, cr.DENOMINAZIONE AS %10, dm.IMPINI, g.CODSES, o.CODGEST, ")
               .arg(s.orderNumber, MlAs(S("OGGETTO"), S("o")), s.orderDate, s.key, s.detailNumber, s.orderKey, s.orderDetailNumber,
                    MlAs(S("OGGETTO"), S("dm"), S("OGGETTOMOV")), MlAs(S("DESCDR"), S("cd")))
               .arg(revenue ? S("DENOMINAZIONE") : S("DENOMINAZ")) +
        S("%1 AS %2, o.IDCAPITOLO, o.BOLLO%3 FROM CFGENMANDREVAUTSC g JOIN %4 o ON o.%5 = g.IDORD JOIN %6 dm ON dm.%5 = o.%5 "
          "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = dm.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = dm.CODRESP "
          "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = dm.IDCREDDEB WHERE g.FLSE = '%7'")
            .arg(CodeDescriptionSql(s, S("o.CODGEST")), s.codeDescriptionAs, revenue ? S(", o.IDDEST, o.IMPDEST") : QString(), s.orders,
                 s.orderKey, s.orderDetails, s.letter);
}

// An end that is not given leaves the range open on that side.
struct Range {
    std::optional<qint64> first, last;
};

Range RangeOf(CallContext& c, const char* from, const char* to, const QString& what)
{
    Range r{c.integer(S(from)), c.integer(S(to))};
    // Refused only when both ends are given and reversed: 5 to 3 is refused, 5 to 5 selects one
    // number, and 5 with no end means 5 and above.
    if (r.first && r.last && *r.first > *r.last)
        c.refuse(S("Il primo %1 dell'intervallo supera l'ultimo.").arg(what));
    return r;
}

// Adds condition and value together, because the placeholders are matched by position: whatever is
// appended to the text must be appended to the values in the same order. The column goes into the
// text as it stands, so it has to be a name fixed in the code.
void AddRange(QString& where, QVariantList& values, const QString& column, const Range& r)
{
    if (r.first) {
        where += S(" AND %1 >= ?").arg(column);
        values << *r.first;
    }
    if (r.last) {
        where += S(" AND %1 <= ?").arg(column);
        values << *r.last;
    }
}

// fnCFGenMandRevAutSCIns: the session's rows made afresh from the filters.
int FillRows(CallContext& c)
{
    const Side& s = SideOf(c, c.text(S("FLSE")));
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Indicare l'esercizio."));
    const bool revenue = s.figures == figures::Side::Revenue;
    // Expenditure is forced to "A" whatever the caller sends, since flows are looked up through
    // assessments. For revenue an empty typology means "T".
    QString typology = c.text(S("TIPOLOGIA")).trimmed().toUpper();
    if (!revenue)
        typology = S("A");
    else if (typology.isEmpty())
        typology = S("T");
    if (typology != QLatin1String("T") && typology != QLatin1String("F") && typology != QLatin1String("A"))
        return c.fail(S("Tipologia non valida: '%1' (T tutte, F Freccia, A automatici ed entrate a calcolo).").arg(c.text(S("TIPOLOGIA"))));
    // Only the pair that belongs to the side is read. Both ranges are checked before the old rows
    // are deleted.
    const Range numbers = revenue ? RangeOf(c, "ACCDA", "ACCA", S("accertamento")) : RangeOf(c, "IMPDA", "IMPA", S("impegno"));
    const Range flows = RangeOf(c, "TRACDA", "TRACA", S("tracciato"));

    // Clears the session's rows of both sides, including those already tied to an order: a session
    // has one selection at a time, and a new search for collections also drops its payment
    // candidates.
    sql.exec(S("DELETE FROM CFGENMANDREVAUTSC WHERE CODSES = ?"), {c.sessionCode()});
    // Movements that carry a cancellation date and details with nothing left to order are kept
    // out. ToOrderSql expects the detail under the alias d, which the FROM below provides.
    QString where = S("m.ESER = ? AND m.DTAANN IS NULL AND %1 > 0").arg(ToOrderSql(s));
    QVariantList values{*year};
    // With "F" the movement numbers and the act are ignored, and the choice rests on the flows
    // alone.
    if (typology != QLatin1String("F")) {
        AddRange(where, values, S("m.") + s.number, numbers);
        if (!c.isNull(S("IDATTO"))) {
            where += S(" AND d.IDATTO = ?");
            values << c.value(S("IDATTO"));
        }
    }
    const QString automatic = S("COALESCE(d.FLAUT, 'N') = 'S'");
    // The flow conditions are built apart with their own values, because they enter the statement
    // only for "F" and "T". With "A" a flow range narrows nothing.
    QString flowWhere = S("zs.ESER = ?");
    QVariantList flowValues{*year};
    AddRange(flowWhere, flowValues, S("zs.NUMTRAC"), flows);
    // Names columns that details of assessments have and those of commitments lack. It may be
    // built for both sides because expenditure, fixed to "A", does not put it into the statement.
    const QString byFlow = S("EXISTS (SELECT 1 FROM CFFATFIN zf JOIN CIDETTFRECCIA zs ON zs.IDFATT = zf.IDFATT WHERE zf.IDACC = d.IDACC "
                             "AND zf.NUMDETTACC = d.NUMDETTACC AND %1)").arg(flowWhere);
    // flowValues go in last because their placeholders come after those of the number range and
    // the act. The liquidation condition added below has no placeholder, so it does not disturb
    // the order.
    if (typology == QLatin1String("A")) {
        where += S(" AND ") + automatic;
    } else if (typology == QLatin1String("F")) {
        where += S(" AND ") + byFlow;
        values << flowValues;
    } else {
        where += S(" AND (%1 OR %2)").arg(automatic, byFlow);
        values << flowValues;
    }
    // what a liquidation draws on is paid through it, not here
    if (!revenue)
        where += S(" AND NOT EXISTS (SELECT 1 FROM CFDETTLIQUIDAZIONI zl WHERE zl.IDIMP = d.IDIMP AND zl.NUMDETTIMP = d.NUMDETTIMP)");
    // The count and the insert share this text and the same values, so that the number of keys
    // reserved equals the number of rows numbered.
    const QString from = S(" FROM %1 d JOIN %2 m ON m.%3 = d.%3 WHERE ").arg(s.details, s.head, s.key) + where;
    const qint64 count = sql.scalar(S("SELECT COUNT(*)") + from, values).toLongLong();
    // A search that finds nothing is a success with an empty selection, not an error.
    if (count == 0)
        return 1;
    const qint64 first = ReserveIds(sql, kSelectionRows, count);
    // These three stand in the SELECT list, ahead of the WHERE, so they must precede the filter
    // values.
    QVariantList all{first, c.sessionCode(), s.letter};
    all << values;
    // Keys run from the reserved block: with first = 501 and three details, ROW_NUMBER gives 501,
    // 502 and 503, in the order of movement number and detail. PickedRows sorts by this key, so
    // the orders are later numbered in the same sequence. The casts give the bound values a type
    // that a bare placeholder in a SELECT list lacks. Rows start unmarked, with the movement's own
    // management code.
    sql.exec(S("INSERT INTO CFGENMANDREVAUTSC (IDGENMANDREV, CODSES, FLSE, IDMOV, NUMDETT, FLAUTSC, FLSELEZIONE, CODGEST) "
               "SELECT CAST(? AS BIGINT) - 1 + ROW_NUMBER() OVER (ORDER BY m.%1, d.%2), CAST(? AS BIGINT), CAST(? AS VARCHAR(1)), d.%3, d.%2, "
               "CASE WHEN COALESCE(d.FLAUT, 'N') = 'S' AND COALESCE(d.FLAUTSC, 'N') = 'S' THEN 'S' ELSE 'N' END, 'N', m.CODGEST")
                 .arg(s.number, s.detailNumber, s.key) +
                 from,
             all);
    return 1;
}

// The session's row `IDGENMANDREV`, refused when it is not one of its own.
void RequireOwnRow(CallContext& c)
{
    // Also catches a key from the session's own earlier search, since FillRows deletes those rows.
    // SetCode and SetDestination call this first and then read the row by key alone.
    if (!c.sql().exists(S("SELECT 1 FROM CFGENMANDREVAUTSC WHERE IDGENMANDREV = ? AND CODSES = ?"), {c.value(S("IDGENMANDREV")), c.sessionCode()}))
        c.refuse(S("La riga %1 non è più tra quelle della generazione: ripetere la ricerca.").arg(c.text(S("IDGENMANDREV"))));
}

// The rows given (one key, or several separated by commas, so that a wizard marks a large choice in a
// few calls): all of them the session's own, or none is marked.
int MarkRows(CallContext& c)
{
    QVariantList keys;
    // Empty parts are skipped and blanks trimmed, so "12,, 13," gives two keys. One part that is
    // not a number fails the call before anything is written.
    for (const QString& part : c.text(S("IDGENMANDREV")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 key = part.trimmed().toLongLong(&ok);
        if (!ok)
            return c.fail(S("Riga della generazione non valida: '%1'.").arg(part.trimmed()));
        keys << key;
    }
    if (keys.isEmpty())
        return c.fail(S("Nessuna riga da selezionare."));
    QStringList marks;
    // One placeholder for each key; the session comes first in the values, as in both statements
    // below.
    for (qsizetype i = 0; i < keys.size(); ++i)
        marks << S("?");
    QVariantList values{c.sessionCode()};
    values << keys;
    const QString in = marks.join(S(", "));
    const qint64 own = c.sql().scalar(S("SELECT COUNT(*) FROM CFGENMANDREVAUTSC WHERE CODSES = ? AND IDGENMANDREV IN (%1)").arg(in), values).toLongLong();
    // Keys have to be distinct: "5,5" finds one row for two keys and is refused like a missing
    // row.
    if (own != keys.size())
        return c.fail(S("Una riga scelta non è più tra quelle della generazione: ripetere la ricerca."));
    // Marks add up from call to call, because rows not named here keep theirs. A fresh choice
    // therefore starts with fnCFGenMandRevAutSCDesel.
    c.sql().exec(S("UPDATE CFGENMANDREVAUTSC SET FLSELEZIONE = 'S' WHERE CODSES = ? AND IDGENMANDREV IN (%1)").arg(in), values);
    return 1;
}

int SetCode(CallContext& c)
{
    RequireOwnRow(c);
    // The side is taken from the row and not from the caller, so the code is looked up among those
    // of the right side.
    const QString letter = c.sql().scalar(S("SELECT FLSE FROM CFGENMANDREVAUTSC WHERE IDGENMANDREV = ?"), {c.value(S("IDGENMANDREV"))}).toString();
    const Side& s = SideOf(c, letter);
    const QVariant code = c.value(S("CODGEST"));
    // A null code is allowed and empties the row's own; PickedRows then falls back on the
    // movement's code.
    if (!code.isNull() && !c.sql().exists(S("SELECT 1 FROM %1 WHERE CODGEST = ?").arg(s.codes), {code}))
        return c.fail(S("Il codice gestionale %1 non esiste.").arg(code.toString()));
    c.sql().exec(S("UPDATE CFGENMANDREVAUTSC SET CODGEST = ? WHERE IDGENMANDREV = ?"), {code, c.value(S("IDGENMANDREV"))});
    return 1;
}

// The destination of the collection order of a row: one of the destinations of use, an amount not
// negative, within what the detail has to collect and what the assessment has left to destine.
int SetDestination(CallContext& c)
{
    RequireOwnRow(c);
    // The LEFT JOINs bring back a record for a payment row too, so that it is refused below for
    // its letter. Position 1 is what the assessment has left to destine, position 2 what the
    // detail has to collect.
    const auto row = c.sql().firstRow(S("SELECT g.FLSE, %1, %2 FROM CFGENMANDREVAUTSC g LEFT JOIN CFACCERTAMENTI m ON m.IDACC = g.IDMOV "
                                        "LEFT JOIN CFDETTACCERTAMENTI d ON d.IDACC = g.IDMOV AND d.NUMDETTACC = g.NUMDETT WHERE g.IDGENMANDREV = ?")
                                          .arg(movementsql::DestinedLeft(S("m")), ToOrderSql(Revenue())),
                                      {c.value(S("IDGENMANDREV"))});
    if (row->at(0).toString() != Revenue().letter)
        return c.fail(S("La destinazione d'uso si indica solo per le reversali."));
    const QVariant dest = c.value(S("IDDEST"));
    // A missing amount counts as zero, and a destination may be given without an amount, but not
    // the reverse.
    const Amount amount = c.amount(S("IMPDEST")).value_or(Amount());
    if (!dest.isNull() && !c.sql().exists(S("SELECT 1 FROM CFDESTINAZIONI WHERE IDDEST = ?"), {dest}))
        return c.fail(S("La destinazione d'uso %1 non esiste.").arg(dest.toString()));
    if (amount.cents() < 0)
        return c.fail(S("L'importo destinato non può essere negativo."));
    if (amount.cents() > 0 && dest.isNull())
        return c.fail(S("Indicare la destinazione d'uso dell'importo destinato."));
    // Both limits apply, in cents. With 100.00 to collect and 60.00 left to destine, 80.00 passes
    // here and is refused by the next test.
    if (amount.cents() > row->at(2).toLongLong())
        return c.fail(S("L'importo destinato (%1) supera quanto resta da riscuotere (%2).")
                          .arg(FormatCurrency(amount), FormatCurrency(Amount::fromCents(row->at(2).toLongLong()))));
    if (amount.cents() > row->at(1).toLongLong())
        return c.fail(S("L'importo destinato (%1) supera quanto resta da destinare dell'accertamento (%2).")
                          .arg(FormatCurrency(amount), FormatCurrency(Amount::fromCents(row->at(1).toLongLong()))));
    // Zero is stored as null. The limits were tested for this row alone; several rows of one
    // assessment are added up in Generate.
    c.sql().exec(S("UPDATE CFGENMANDREVAUTSC SET IDDEST = ?, IMPDEST = ? WHERE IDGENMANDREV = ?"),
                 {dest, amount.cents() ? QVariant(qint64(amount.cents())) : QVariant(), c.value(S("IDGENMANDREV"))});
    return 1;
}

// A marked row with its detail as the order copies it.
struct Picked {
    // Kept as QVariant so that a null in the movement reaches the order as null, not as zero or
    // empty text.
    QVariant row, id, number, chapter, code, destination, act, creditor, centre, codCdr, numCdr, codResp, cig, cup, numPag, payType, destUse;
    // Amounts in cents. destinedLeft belongs to the whole assessment, so rows of the same
    // assessment carry the same figure.
    qint64 destined = 0, toOrder = 0, destinedLeft = 0;
    int year = 0;
    QDate date;
    QString label, subject;
    bool cancelled = false, liquidated = false;
};

std::vector<Picked> PickedRows(CallContext& c, const Side& s)
{
    const bool revenue = s.figures == figures::Side::Revenue;
    // Both texts must give seven columns, since the loop below reads them by position, 19 to 25;
    // each side fills with NULL or 0 what it does not have. The two payment subqueries sort alike
    // so that number and type come from the same record: the default one first, otherwise the
    // lowest NUMPAG. With records 1, 2 and 3 where 3 is the default, both take 3.
    const QString extra = revenue
        ? S("NULL, NULL, NULL, NULL, NULL, %1, 0").arg(movementsql::DestinedLeft(S("m")))
        : S("d.CODCIG, d.CODCUP, (SELECT zp.NUMPAG FROM CFANAGRCREDTIPIPAG zp WHERE zp.IDCREDDEB = d.IDCREDDEB "
            "ORDER BY CASE WHEN zp.FLDEFAULT = 'S' THEN 0 ELSE 1 END, zp.NUMPAG LIMIT 1), "
            "(SELECT zp.IDTIPOPAG FROM CFANAGRCREDTIPIPAG zp WHERE zp.IDCREDDEB = d.IDCREDDEB "
            "ORDER BY CASE WHEN zp.FLDEFAULT = 'S' THEN 0 ELSE 1 END, zp.NUMPAG LIMIT 1), m.IDDESTUSO, 0, "
            "CASE WHEN EXISTS (SELECT 1 FROM CFDETTLIQUIDAZIONI zl WHERE zl.IDIMP = d.IDIMP AND zl.NUMDETTIMP = d.NUMDETTIMP) THEN 1 ELSE 0 END");
    // Cancelled, liquidated or used-up movements are not filtered out here: they come back so that
    // Generate can refuse them by name. Rows that already have an IDORD are left out, so repeating
    // the call does not order them again. The subject is the detail's, or the movement's where the
    // detail has none.
    QSqlQuery q = c.sql().query(
        S("SELECT g.IDGENMANDREV, g.IDMOV, g.NUMDETT, m.IDCAPITOLO, COALESCE(g.CODGEST, m.CODGEST), g.IDDEST, COALESCE(g.IMPDEST, 0), d.IDATTO, "
          "d.IDCREDDEB, d.CODCDC, d.CODCDR, d.NUMCDR, d.CODRESP, m.ESER, m.%1, m.%2, m.DTAANN, %3, "
          "CASE WHEN d.OGGETTO IS NULL THEN %4 ELSE %5 END, %6 FROM CFGENMANDREVAUTSC g JOIN %7 m ON m.%8 = g.IDMOV "
          "JOIN %9 d ON d.%8 = g.IDMOV AND d.%10 = g.NUMDETT WHERE g.CODSES = ? AND g.FLSE = ? AND g.FLSELEZIONE = 'S' AND g.IDORD IS NULL "
          "ORDER BY g.IDGENMANDREV")
            .arg(s.number, s.date, ToOrderSql(s), MlJoinSql(S("OGGETTO"), S("m")), MlJoinSql(S("OGGETTO"), S("d")), extra, s.head, s.key, s.details)
            .arg(s.detailNumber),
        {c.sessionCode(), s.letter});
    std::vector<Picked> out;
    while (q.next()) {
        Picked p;
        p.row = q.value(0);
        p.id = q.value(1);
        p.number = q.value(2);
        p.chapter = q.value(3);
        p.code = q.value(4);
        p.destination = q.value(5);
        p.destined = q.value(6).toLongLong();
        p.act = q.value(7);
        p.creditor = q.value(8);
        p.centre = q.value(9);
        p.codCdr = q.value(10);
        p.numCdr = q.value(11);
        p.codResp = q.value(12);
        p.year = q.value(13).toInt();
        p.label = S("%1 n. %2/%3").arg(s.movementName, q.value(14).toString(), q.value(13).toString());
        // A null or unreadable date becomes an invalid QDate, and Generate then skips the
        // comparison with the movement's date.
        p.date = QDate::fromString(q.value(15).toString(), Qt::ISODate);
        p.cancelled = !q.value(16).isNull();
        p.toOrder = q.value(17).toLongLong();
        p.subject = q.value(18).toString();
        p.cig = q.value(19);
        p.cup = q.value(20);
        p.numPag = q.value(21);
        p.payType = q.value(22);
        // Positions 23 and 24 are each meaningful for one side; the other side has a filler there.
        if (revenue)
            p.destinedLeft = q.value(24).toLongLong();
        else
            p.destUse = q.value(23);
        p.liquidated = !revenue && q.value(25).toInt() == 1;
        out.push_back(p);
    }
    return out;
}

// fnGeneraMandAutSC, fnGeneraRevAutSC: one order per marked row, for all that its detail has still to
// order now; the orders are written provisional and made final by the engine's confirmation.
int Generate(CallContext& c, const Side& s)
{
    SqlRunner& sql = c.sql();
    const bool revenue = s.figures == figures::Side::Revenue;
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!date)
        return c.fail(S("Inserire la data di generazione."));
    const QString stamp = c.text(S("BOLLO")).trimmed().toUpper();
    if (!stamp.isEmpty() && !kStampDuties.contains(stamp))
        return c.fail(S("Modalità di bollo non valida: '%1'.").arg(c.text(S("BOLLO"))));
    RequireNotAfterWorkingYear(c, *date);
    // The orders belong to the year of the generation date, which may be later than that of the
    // movement.
    const int year = date->year();
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}))
        return c.fail(S("La data di generazione %1 cade nell'esercizio %2, che non ha il piano esecutivo.").arg(FormatDate(*date)).arg(year));
    // held before anything is read: a session generating the same year waits, and then reads what
    // the other one ordered
    generation::SerialiseNumbering(sql, s.orders, year);
    const std::vector<Picked> rows = PickedRows(c, s);
    if (rows.empty())
        return c.fail(S("Nessun movimento selezionato per la generazione."));
    // a movement another workstation has in hand is left to it
    QVariantList movements;
    // Several marked details can share a movement; it is passed on once.
    QSet<qint64> seen;
    for (const Picked& p : rows)
        if (!seen.contains(p.id.toLongLong())) {
            seen.insert(p.id.toLongLong());
            movements << p.id;
        }
    chain::RefuseHeldByOthers(c, chain::Movements(c, s.movement, movements));
    const QString subject = c.text(S("OGGETTO")).trimmed();
    QHash<qint64, qint64> destinedLeft;
    // All rows are tested before the first write, and one bad row stops the whole generation. The
    // tests are repeated here because the rows may have been filled well before, and the movements
    // can have changed since.
    for (const Picked& p : rows) {
        if (p.cancelled)
            return c.fail(S("%1 è annullato: non se ne generano ordinativi.").arg(p.label));
        if (p.liquidated)
            return c.fail(S("%1 ha ora una liquidazione: si paga con quella. Ripetere la ricerca.").arg(p.label));
        // The amount was read a moment ago, not when the selection was made, so it can have
        // dropped to zero in between.
        if (p.toOrder <= 0)
            return c.fail(S("%1 non ha più nulla da %2: ripetere la ricerca.").arg(p.label, revenue ? S("riscuotere") : S("pagare")));
        // A movement of 2023 can be ordered with a date in 2024; one of 2025 cannot.
        if (p.year > year)
            return c.fail(S("La data di generazione %1 precede l'esercizio %2 (%3).").arg(FormatDate(*date)).arg(p.year).arg(p.label));
        if (p.date.isValid() && *date < p.date)
            return c.fail(S("La data di generazione %1 precede la data %2 (%3).").arg(FormatDate(*date), FormatDate(p.date), p.label));
        if (revenue && p.destined > 0) {
            if (p.destined > p.toOrder)
                return c.fail(S("L'importo destinato di %1 supera l'importo della reversale.").arg(p.label));
            const qint64 key = p.id.toLongLong();
            // Keeps a running remainder for each assessment, since every row was read with the
            // same starting figure. With 100.00 left and two details destining 60.00 each, the
            // first leaves 40.00 and the second is refused, although each would pass alone.
            const qint64 left = destinedLeft.contains(key) ? destinedLeft.value(key) : p.destinedLeft;
            if (p.destined > left)
                return c.fail(S("L'importo destinato di %1 supera quanto resta da destinare (%2).").arg(p.label, FormatCurrency(Amount::fromCents(left))));
            destinedLeft.insert(key, left - p.destined);
        }
    }
    const QString day = date->toString(Qt::ISODate);
    // Read after the numbering is held, so the numbers that follow are free. With 41 as the
    // highest, three rows get 42, 43 and 44; a year without orders starts at 1.
    qint64 last = sql.scalar(S("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE ESER = ?").arg(s.orderNumber, s.orders), {year}).toLongLong();
    // One block of keys for all the orders; key is the first and is raised once per row.
    qint64 key = ReserveIds(sql, s.orders, qint64(rows.size()));
    const Table& orders = *FindTable(s.orders);
    const Table& details = *FindTable(s.orderDetails);
    std::vector<generation::Provisional> made;
    made.reserve(rows.size());
    // many rows to a statement: nothing below reads them before the check after the last
    RowInserts heads(sql, orders), lines(sql, details);
    RowUpdates picked(sql, *FindTable(kSelectionRows), S("IDGENMANDREV"));
    for (const Picked& p : rows) {
        const qint64 id = key++;
        // A subject given by the caller replaces that of every order; otherwise each order keeps
        // its movement's text.
        const QString text = subject.isEmpty() ? p.subject : subject;
        // last is raised inside this list, and the entry put into made further down relies on it.
        // The amount is all that the detail has still to order, with no partial orders.
        QVariantHash head{{s.orderKey, id},          {S("ESER"), year},          {s.orderNumber, ++last},  {s.orderDate, day},
                          {s.key, p.id},             {S("IDCAPITOLO"), p.chapter}, {S("IDATTO"), p.act},   {S("OGGETTO"), text},
                          {S("IMPINI"), p.toOrder},  {S("CODCDR"), p.codCdr},    {S("NUMCDR"), p.numCdr},  {S("CODRESP"), p.codResp},
                          {S("CODGEST"), p.code},    {S("CODSES"), c.sessionCode()}, {S("CODSESGEN"), c.sessionCode()}};
        // Each order has a single detail, number 1, with the same amount as its head, so head and
        // detail agree by construction.
        QVariantHash detail{{s.orderKey, id},          {s.orderDetailNumber, 1},     {s.key, p.id},          {s.detailNumber, p.number},
                            {S("DTAMOV"), day},        {S("IDATTO"), p.act},         {S("IDCREDDEB"), p.creditor}, {S("OGGETTO"), text},
                            {S("CODCDC"), p.centre},   {S("IMPINI"), p.toOrder},     {S("CODCDR"), p.codCdr}, {S("NUMCDR"), p.numCdr},
                            {S("CODRESP"), p.codResp}, {S("CODSES"), c.sessionCode()}};
        if (revenue) {
            head.insert(S("IDDEST"), p.destination);
            // Without a destined amount the column stays null, as SetDestination stores it.
            head.insert(S("IMPDEST"), p.destined > 0 ? QVariant(p.destined) : QVariant());
        } else {
            head.insert(S("IDDESTUSO"), p.destUse);
            detail.insert(S("CODCIG"), p.cig);
            detail.insert(S("CODCUP"), p.cup);
            detail.insert(S("NUMPAG"), p.numPag);
            detail.insert(S("IDTIPOPAG"), p.payType);
        }
        heads.add(head);
        lines.add(detail);
        // Ties the work row to its order: it leaves the candidates' view, which wants IDORD null,
        // and enters the view of generated orders.
        picked.add({ { S("IDGENMANDREV"), p.row }, { S("IDORD"), id } });
        made.push_back({id, year, last});
    }
    // The heads go first because the details carry their key. All three must be flushed before the
    // check, or its query would miss the rows still waiting to be written.
    heads.flush();
    lines.flush();
    picked.flush();
    // read once more with the orders written: none may have gone below zero
    const QString check = S("SELECT COUNT(*) FROM CFGENMANDREVAUTSC g JOIN %1 d ON d.%2 = g.IDMOV AND d.%3 = g.NUMDETT "
                            "WHERE g.CODSES = ? AND g.FLSE = ? AND g.IDORD IS NOT NULL AND %4 < 0")
                              .arg(s.details, s.key, s.detailNumber, ToOrderSql(s));
    // Zero is the expected result, as each order takes everything left. A figure below zero means
    // that more was ordered than the detail had.
    if (sql.scalar(check, {c.sessionCode(), s.letter}).toLongLong() > 0)
        return c.fail(S("Un movimento scelto è stato ordinato da un'altra sessione nel frattempo: ripetere la ricerca."));
    // Gets key, year and number of each order written above. The stamp duty is passed along here,
    // since the rows were inserted without it.
    generation::MakeFinal(c, s.order, made, {{S("BOLLO"), stamp}});
    return 1;
}

} // namespace

// Holds the names that turn the shared SQL into that of payments. The values are positional, so
// they must follow the field order of Side: letter and kinds, then the movement's tables and
// columns, then the order's, then codes and labels. Being static, the object outlives every
// reference handed out.
const Side& Expenditure()
{
    static const Side s{S("S"),           figures::Side::Expenditure, chain::Kind::Commitment, chain::Kind::PaymentOrder,
                        S("CFIMPEGNI"),   S("IDIMP"),   S("NUMIMP"),    S("DTAIMP"),   S("CFDETTIMPEGNI"), S("NUMDETTIMP"),
                        S("CFMANDATI"),   S("IDMAND"),  S("NUMMAND"),   S("DTAMAND"),  S("CFDETTMANDATI"), S("NUMDETTMAND"),
                        S("CFCODGESTS"),  S("DENOMINAZ"), S("DESGESTMAND"), S("L'impegno")};
    return s;
}

// The counterpart for collections, with the same positions. A value added to one side has to be
// added to the other, because the queries above read both through the same fields.
const Side& Revenue()
{
    static const Side s{S("E"),            figures::Side::Revenue, chain::Kind::Assessment, chain::Kind::CollectionOrder,
                        S("CFACCERTAMENTI"), S("IDACC"), S("NUMACC"),  S("DTAACC"),  S("CFDETTACCERTAMENTI"), S("NUMDETTACC"),
                        S("CFREVERSALI"),  S("IDREV"),  S("NUMREV"),   S("DTAREV"),  S("CFDETTREVERSALI"),    S("NUMDETTREV"),
                        S("CFCODGESTE"),   S("DENOMINAZIONE"), S("DESGESTREV"), S("L'accertamento")};
    return s;
}

const Side& SideOf(CallContext& c, const QString& letter)
{
    // Blanks and case do not matter: " s " is expenditure. Any other text, the empty one included,
    // is refused.
    const QString l = letter.trimmed().toUpper();
    if (l == Expenditure().letter)
        return Expenditure();
    if (l == Revenue().letter)
        return Revenue();
    c.refuse(S("Tipo di movimento non valido: '%1' (S spesa, E entrata).").arg(letter));
    return Expenditure();
}

// Both sides share one table of work rows, told apart by FLSE, and each has its own pair of views:
// candidates before the generation, orders after it. The index covers the session and side by
// which the rows are looked up.
void DeclareAutomaticOrders(Module& m)
{
    // FLSE: the side; IDMOV, NUMDETT: the movement detail; IDORD: the order generated from the row
    Columns(m.table(kSelectionRows), S("*IDGENMANDREV:i CODSES:i FLSE:f IDMOV:i NUMDETT:i FLAUTSC:f FLSELEZIONE:f CODGEST:t10 IDDEST:i "
                                       "IMPDEST:a IDORD:i"))
        .index({S("CODSES"), S("FLSE")});
    DeclareSessionRows(kSelectionRows);
    m.view(S("VWFRMCFGENMANDAUTSCIMP"), CandidatesSql(Expenditure()));
    m.view(S("VWFRMCFGENREVAUTSCACC"), CandidatesSql(Revenue()));
    m.view(S("VWFRMCFDETTMANDAUT"), GeneratedSql(Expenditure()));
    m.view(S("VWFRMCFDETTREVAUT"), GeneratedSql(Revenue()));
}

// The functions are meant to run in sequence: the insert fills the rows, the deselect and select
// calls set the marks, the code and destination calls complete single rows, and a generation turns
// the marked ones into orders. All of them find their rows through the session, so the steps must
// share one.
void RegisterAutomaticOrderFunctions()
{
    const QString pk = S("pkGestSpeseCalcolo");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    RegisterFunction(pk, S("fnCFGenMandRevAutSCIns"),
                     {In(S("FLSE")), id("ESER"), In(S("TIPOLOGIA")), id("IDATTO"), id("ACCDA"), id("ACCA"), id("IMPDA"), id("IMPA"), id("TRACDA"),
                      id("TRACA"), SessionParam()},
                     FillRows);
    // The key has no integer type here, unlike in the calls below, because it may be a list such
    // as "12,13,14".
    RegisterFunction(pk, S("fnCFGenMandRevAutSCSel"), {In(S("IDGENMANDREV")), SessionParam()}, MarkRows).withoutLock(kWorkRows);
    // every row of the session not picked, before the marks of a generation are sent
    RegisterFunction(pk, S("fnCFGenMandRevAutSCDesel"), {SessionParam()}, [](CallContext& c) {
        // Clears the marks alone; codes and destinations already set on the rows stay.
        c.sql().exec(S("UPDATE CFGENMANDREVAUTSC SET FLSELEZIONE = 'N' WHERE CODSES = ?"), {c.sessionCode()});
        return 1;
    }).withoutLock(kWorkRows);
    RegisterFunction(pk, S("fnCFGenMandRevAutSCCodGestUpd"), {id("IDGENMANDREV"), In(S("CODGEST")), SessionParam()}, SetCode).withoutLock(kWorkRows);
    RegisterFunction(pk, S("fnCFGenMandRevAutSCDestUpd"),
                     {id("IDGENMANDREV"), In(S("IMPDEST"), ParamType::Amount), id("IDDEST"), SessionParam()}, SetDestination)
        .withoutLock(kWorkRows);
    RegisterFunction(pk, S("fnCFGenMandRevAutSCDel"), {SessionParam()}, [](CallContext& c) {
        // Removes the work rows and not the orders made from them, but the generated orders' view
        // loses them, since it starts from these rows.
        c.sql().exec(S("DELETE FROM CFGENMANDREVAUTSC WHERE CODSES = ?"), {c.sessionCode()});
        return 1;
    }).withoutLock(kWorkRows);
    // The side is fixed by the function called, so there is no FLSE parameter, and marked rows of
    // the other side are left alone.
    RegisterFunction(pk, S("fnGeneraMandAutSC"), {In(S("DATA"), ParamType::Date), In(S("OGGETTO")), In(S("BOLLO")), SessionParam()},
                     [](CallContext& c) { return Generate(c, Expenditure()); });
    // UEB: the empty text the form passes
    RegisterFunction(pk, S("fnGeneraRevAutSC"),
                     {In(S("DATA"), ParamType::Date), In(S("OGGETTO")), In(S("BOLLO")), In(S("UEB")), SessionParam()},
                     [](CallContext& c) { return Generate(c, Revenue()); });
}

} // namespace corvan::db::bulk
