#pragma once
// What a movement and a chapter amount to, one rule per figure for both sides (expenditure's names,
// revenue's in brackets), as SQL over the rows; every view, stored function and print takes its
// figures from here rather than summing the movement columns itself.
//
// - committed (assessed): the movement's initial amount with every variation of it, those of its
//   details (the storno among them) and those of its header; a cancelled movement counts nothing.
//   With a date, only the variations dated up to it.
// - liquidated: the liquidations not cancelled of the commitment.
// - ordered (collected): the details of the orders not cancelled, net of their reductions; on a
//   chapter, the orders not cancelled on it of the chapter's own year, each its own amount (which
//   its details share out) net of the reductions of its details.
// - on a chapter: the committed (assessed) of the movements standing on it, the liquidations of its
//   commitments, and the orders as above.
// - still to liquidate: committed less liquidated; still to order (to pay, to collect): committed
//   (assessed) less ordered (collected), so that a header variation no detail carries yet counts
//   too; of a liquidation, its details less what the orders took of them.
// - available: the appropriation after variations (STANZINI + VARAUM - VARDIM) less what the
//   chapter has committed (assessed).
// - paid (collected): what the treasurer recorded as paid (collected) on the order's details.
// - an order's (a detail's) reductions: the reductions of its details (of it); what a payment-order
//   detail hands over: net of its reductions and its withholdings; a notice's total: the creditor's
//   (debtor's) details of the notice, each once.
// - residue at a date: what a movement was worth at the end of that day (its variations made by
//   then) less what the orders issued by then and not cancelled by then took of it, net of the
//   reductions made by then; a chapter's residues are those of the movements of its earlier years'
//   chapters of the same identity (side, chapter, article, unit, economic item and centre), made by then and not
//   cancelled by then.
//
// Sums are cast to BIGINT: PostgreSQL's SUM of integers is NUMERIC. Aliases f* are reserved to these
// rules.

#include "database/budget/structure/PlanChapters.h"
#include "database/engine/Schema.h"

#include <QString>
#include <QStringList>

namespace corvan::db::figures {

enum class Side { Expenditure, Revenue };

struct SideTables {
    QString head, key, date;                    // the movements
    QString detailVariations, detailVariation;  // their details' variations and the signed amount of one (alias fv)
    QString headerVariations, headerAmount, headerDate;
    QString orders, orderKey, orderDate, orderDetails, reductions;
};

inline const SideTables& TablesOf(Side side)
{
    static const SideTables expenditure { QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), QStringLiteral("DTAIMP"), QStringLiteral("CFSTORNIIMP"),
        QStringLiteral("CASE WHEN (SELECT ft.FLTIPOVAR FROM CFTIPIVAR ft WHERE ft.IDTIPOVAR = fv.IDTIPOVAR) = 'D' "
                       "THEN -fv.IMPVAR ELSE fv.IMPVAR END"),
        QStringLiteral("CFSTORNIIMPTESTATA"), QStringLiteral("IMPSTORNO"), QStringLiteral("DTASTORNO"), QStringLiteral("CFMANDATI"),
        QStringLiteral("IDMAND"), QStringLiteral("DTAMAND"), QStringLiteral("CFDETTMANDATI"), QStringLiteral("CFSTORNIMAND") };
    static const SideTables revenue { QStringLiteral("CFACCERTAMENTI"), QStringLiteral("IDACC"), QStringLiteral("DTAACC"), QStringLiteral("CFVARACC"),
        QStringLiteral("COALESCE(fv.IMPAUMCOMP, 0) + COALESCE(fv.IMPAUMRES, 0) - COALESCE(fv.IMPDIMCOMP, 0) - COALESCE(fv.IMPDIMRES, 0)"),
        QStringLiteral("CFVARACCTESTATA"), QStringLiteral("IMPVAR"), QStringLiteral("DTAVAR"), QStringLiteral("CFREVERSALI"),
        QStringLiteral("IDREV"), QStringLiteral("DTAREV"), QStringLiteral("CFDETTREVERSALI"), QStringLiteral("CFSTORNIREV") };
    return side == Side::Revenue ? revenue : expenditure;
}

inline Side SideOfApp(const QString& app) { return app == QLatin1String("E") ? Side::Revenue : Side::Expenditure; }

// Every variation of the movement `m` (an alias of a row of its table), signed, of those whose date
// meets `dated` (a condition where "@" stands for the variation's date, an undated one taken as '';
// empty for all of them).
inline QString VariationsWhere(Side side, const QString& m, const QString& dated)
{
    const SideTables& t = TablesOf(side);
    const auto when = [&](const QString& date) {
        return dated.isEmpty() ? QString() : QStringLiteral(" AND ") + QString(dated).replace(QLatin1Char('@'), QStringLiteral("COALESCE(%1, '')").arg(date));
    };
    // one sum over both tables: a list reading a movement's figures asks for its variations once a figure
    return QStringLiteral("(SELECT COALESCE(SUM(fw.V), 0) FROM (SELECT %1 AS V FROM %2 fv WHERE fv.%3 = %4.%3%5 UNION ALL "
                          "SELECT CASE WHEN (SELECT ft.FLTIPOVAR FROM CFTIPIVAR ft WHERE ft.IDTIPOVAR = fh.IDTIPOVAR) = 'D' "
                          "THEN -fh.%6 ELSE fh.%6 END FROM %7 fh WHERE fh.%3 = %4.%3%8) fw)")
        .arg(t.detailVariation, t.detailVariations, t.key, m, when(QStringLiteral("fv.DTAMOV")), t.headerAmount, t.headerVariations,
             when(QStringLiteral("fh.") + t.headerDate));
}

// Every variation of the movement `m`; with `asAt` (an SQL date expression) only those dated up to it.
inline QString Variations(Side side, const QString& m, const QString& asAt = QString())
{
    return VariationsWhere(side, m, asAt.isEmpty() ? QString() : QStringLiteral("@ <= %1").arg(asAt));
}

// Committed (assessed): what the movement `m` is worth, its initial amount with every variation.
inline QString Committed(Side side, const QString& m, const QString& asAt = QString())
{
    return QStringLiteral("(COALESCE(%1.IMPINI, 0) + %2)").arg(m, Variations(side, m, asAt));
}

// The reductions of the details of the order `o` (an alias of a row of the side's orders); with
// `asAt` only those made by then.
inline QString OrderReductions(Side side, const QString& o, const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    const QString dated = asAt.isEmpty() ? QString() : QStringLiteral(" AND COALESCE(fr.DTAMOV, '') <= %1").arg(asAt);
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(fr.IMPDIMCOMP, 0) + COALESCE(fr.IMPDIMRES, 0)), 0) FROM %1 fr WHERE fr.%2 = %3.%2%4)")
        .arg(t.reductions, t.orderKey, o, dated);
}

// What the details (of `detailTable`, keyed by the header's `key`) of the header `h` take of its own
// amount, before their reductions.
inline QString DetailsTotal(const QString& detailTable, const QString& key, const QString& h)
{
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(fd.IMPINI, 0)), 0) FROM %1 fd WHERE fd.%2 = %3.%2)").arg(detailTable, key, h);
}

// What the details of the order `o` take, before their reductions.
inline QString OrderDetailsTotal(Side side, const QString& o)
{
    const SideTables& t = TablesOf(side);
    return DetailsTotal(t.orderDetails, t.orderKey, o);
}

// What an order `o` amounts to: its own amount, which its details share out, less the reductions of
// its details.
inline QString OrderAmount(Side side, const QString& o, const QString& asAt = QString())
{
    return QStringLiteral("(COALESCE(%1.IMPINI, 0) - %2)").arg(o, OrderReductions(side, o, asAt));
}

// What the orders `o` of a list come to together, each of the sums as BIGINT: their own amounts, the
// reductions of their details, what they amount to, and what their movements `m` (joined to them,
// null where an order has none) commit (assess), a movement once for each of its orders.
struct OrderSums {
    QString own, reductions, net, committed;
};
inline OrderSums SumsOfOrders(Side side, const QString& o, const QString& m)
{
    const auto sum = [](const QString& figure) { return QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT)").arg(figure); };
    return {sum(QStringLiteral("COALESCE(%1.IMPINI, 0)").arg(o)), sum(OrderReductions(side, o)), sum(OrderAmount(side, o)),
            sum(QStringLiteral("CASE WHEN %1.%2 IS NULL THEN 0 ELSE %3 END").arg(m, TablesOf(side).key, Committed(side, m)))};
}

// The statement of what the orders of a list amount to together: `listView` lists them by the side's
// order key (its own columns free for a list's conditions), each order counted at OrderAmount, those
// cancelled left out.
inline QString OrdersListTotal(Side side, const QString& listView)
{
    const SideTables& t = TablesOf(side);
    return QStringLiteral("SELECT CAST(COALESCE(SUM((SELECT %1 FROM %2 fo WHERE fo.%3 = %4.%3)), 0) AS BIGINT) AS IMPINI FROM %4 WHERE DTAANN IS NULL")
        .arg(OrderAmount(side, QStringLiteral("fo")), t.orders, t.orderKey, listView);
}

// Ordered (collected) on the movement `m`: the details on it of the orders not cancelled, net of
// their reductions.
inline QString Ordered(Side side, const QString& m)
{
    const SideTables& t = TablesOf(side);
    return QStringLiteral("(SELECT COALESCE(SUM(fw.V), 0) FROM (SELECT COALESCE(fd.IMPINI, 0) AS V FROM %1 fd JOIN %2 fo ON fo.%3 = fd.%3 "
                          "WHERE fo.DTAANN IS NULL AND fd.%4 = %5.%4 UNION ALL "
                          "SELECT -(COALESCE(fr.IMPDIMCOMP, 0) + COALESCE(fr.IMPDIMRES, 0)) FROM %6 fr "
                          "JOIN %1 fd ON fd.%3 = fr.%3 AND fd.NUMDETT%7 = fr.NUMDETT%7 JOIN %2 fo ON fo.%3 = fd.%3 "
                          "WHERE fo.DTAANN IS NULL AND fd.%4 = %5.%4) fw)")
        .arg(t.orderDetails, t.orders, t.orderKey, t.key, m, t.reductions, t.orderKey.mid(2));
}

// Still to order (collect) on the movement `m`: its committed (assessed) less its ordered (collected).
inline QString ToOrder(Side side, const QString& m) { return QStringLiteral("(%1 - %2)").arg(Committed(side, m), Ordered(side, m)); }

// The reductions of the order detail `d` (an alias of a row of the side's order details); with `asAt`
// only those dated up to it.
inline QString DetailReductions(Side side, const QString& d, const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    const QString dated = asAt.isEmpty() ? QString() : QStringLiteral(" AND COALESCE(fr.DTAMOV, '') <= %1").arg(asAt);
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(fr.IMPDIMCOMP, 0) + COALESCE(fr.IMPDIMRES, 0)), 0) "
                          "FROM %1 fr WHERE fr.%2 = %3.%2 AND fr.NUMDETT%4 = %3.NUMDETT%4%5)")
        .arg(t.reductions, t.orderKey, d, t.orderKey.mid(2), dated);
}

// An order detail `d` net of its reductions; with `asAt` only the reductions dated up to it.
inline QString OrderDetailAmount(Side side, const QString& d, const QString& asAt = QString())
{
    return QStringLiteral("(COALESCE(%1.IMPINI, 0) - %2)").arg(d, DetailReductions(side, d, asAt));
}

// The withholdings on the payment-order detail `d` (an alias of a row of CFDETTMANDATI).
inline QString Withheld(const QString& d)
{
    return QStringLiteral("(SELECT COALESCE(SUM(fw.IMPRIT), 0) FROM CFDETTRIT fw WHERE fw.IDMAND = %1.IDMAND AND fw.NUMDETTMAND = %1.NUMDETTMAND)")
        .arg(d);
}

// What an order detail `d` hands over: net of its reductions and, for a payment order, of its
// withholdings.
inline QString OrderDetailNet(Side side, const QString& d)
{
    if (side == Side::Revenue)
        return OrderDetailAmount(side, d);
    return QStringLiteral("(%1 - %2)").arg(OrderDetailAmount(side, d), Withheld(d));
}

// The total of the notice of each creditor (debtor) over `rows`, an SQL source of notice rows: one or
// more for each order detail (one per payment way), with the order's key, the detail's number, the
// creditor CREDID and the detail's net amount IMPINI (OrderDetailNet). Every column of the rows with
// SUMIMPINI, the creditor's details summed, each detail once.
inline QString NoticeTotals(Side side, const QString& rows)
{
    const QString key = TablesOf(side).orderKey;
    return QStringLiteral("SELECT fw.*, CAST(SUM(CASE WHEN fw.FRIGADETT = 1 THEN fw.IMPINI ELSE 0 END) OVER (PARTITION BY fw.CREDID) AS BIGINT) "
                          "AS SUMIMPINI FROM (SELECT fn.*, ROW_NUMBER() OVER (PARTITION BY fn.%1, fn.NUMDETT%2 ORDER BY fn.%1) AS FRIGADETT "
                          "FROM %3 fn) fw")
        .arg(key, key.mid(2), rows);
}

// Paid (collected by the treasurer) on the order `o` (an alias of a row of the side's orders): the
// payments (collections) recorded on its details.
inline QString Paid(Side side, const QString& o)
{
    const SideTables& t = TablesOf(side);
    const bool revenue = side == Side::Revenue;
    return QStringLiteral("(SELECT CAST(COALESCE(SUM(fp.%1), 0) AS BIGINT) FROM %2 fp WHERE fp.%3 = %4.%3)")
        .arg(revenue ? QStringLiteral("IMPRISC") : QStringLiteral("IMPPAG"), revenue ? QStringLiteral("CFDETTREVRISC") : QStringLiteral("CFDETTMANDPAG"),
             t.orderKey, o);
}

// Ordered (collected) on the movement `m` as things stood at the end of `asAt`: the details on it of
// the orders issued by then (an undated one taken as issued) and not cancelled by then, net of the
// reductions made by then. With `detail` only the orders' details on that detail of the movement
// (`m` then being a row of its details).
inline QString OrderedAsAt(Side side, const QString& m, const QString& asAt, bool detail = false)
{
    const SideTables& t = TablesOf(side);
    QString live = QStringLiteral("COALESCE(fo.%1, '') <= %2 AND (fo.DTAANN IS NULL OR fo.DTAANN > %2) AND fd.%3 = %4.%3")
                       .arg(t.orderDate, asAt, t.key, m);
    if (detail)
        live += QStringLiteral(" AND fd.NUMDETT%1 = %2.NUMDETT%1").arg(t.key.mid(2), m);
    return QStringLiteral("((SELECT COALESCE(SUM(COALESCE(fd.IMPINI, 0)), 0) FROM %1 fd JOIN %2 fo ON fo.%3 = fd.%3 WHERE %4) - "
                          "(SELECT COALESCE(SUM(COALESCE(fr.IMPDIMCOMP, 0) + COALESCE(fr.IMPDIMRES, 0)), 0) FROM %5 fr "
                          "JOIN %1 fd ON fd.%3 = fr.%3 AND fd.NUMDETT%6 = fr.NUMDETT%6 JOIN %2 fo ON fo.%3 = fd.%3 "
                          "WHERE %4 AND COALESCE(fr.DTAMOV, '') <= %7))")
        .arg(t.orderDetails, t.orders, t.orderKey, live, t.reductions, t.orderKey.mid(2), asAt);
}

// Committed (assessed) on the detail `d` (a row of the side's movement details): its initial amount
// with its variations; with `asAt` only those dated up to it.
inline QString DetailCommitted(Side side, const QString& d, const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    const QString dated = asAt.isEmpty() ? QString() : QStringLiteral(" AND COALESCE(fv.DTAMOV, '') <= %1").arg(asAt);
    return QStringLiteral("(COALESCE(%1.IMPINI, 0) + (SELECT COALESCE(SUM(%2), 0) FROM %3 fv WHERE fv.%4 = %1.%4 "
                          "AND fv.NUMDETT%5 = %1.NUMDETT%5%6))")
        .arg(d, t.detailVariation, t.detailVariations, t.key, t.key.mid(2), dated);
}

// What the liquidation `l` comes to.
inline QString LiquidationAmount(const QString& l) { return QStringLiteral("COALESCE(%1.IMPINI, 0)").arg(l); }

// Liquidated on the commitment detail `numDettImp` of `idImp`: the liquidations not cancelled of it.
inline QString DetailLiquidated(const QString& idImp, const QString& numDettImp)
{
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM CFDETTLIQUIDAZIONI fl JOIN CFLIQUIDAZIONI fh ON fh.IDLIQ = fl.IDLIQ "
                          "WHERE fh.DTAANN IS NULL AND fl.IDIMP = %2 AND fl.NUMDETTIMP = %3)")
        .arg(LiquidationAmount(QStringLiteral("fl")), idImp, numDettImp);
}

// Still to order (collect) on the detail `d` of a movement: its committed (assessed) less what the
// orders not cancelled took of it, net of their reductions.
inline QString DetailToOrder(Side side, const QString& d)
{
    return QStringLiteral("(%1 - %2)").arg(DetailCommitted(side, d), OrderedAsAt(side, d, QStringLiteral("'9999-12-31'"), true));
}

// The residue of the movement `m` at the end of `asAt`.
inline QString Residue(Side side, const QString& m, const QString& asAt)
{
    return QStringLiteral("(%1 - %2)").arg(Committed(side, m, asAt), OrderedAsAt(side, m, asAt));
}

// Paid (collected by the treasurer) on the movement `m` at the end of `asAt`: the payments
// (collections) recorded by then on the details on it of the orders not cancelled by then. With
// `detail` only those on that detail of the movement (`m` then being a row of its details).
inline QString PaidAsAt(Side side, const QString& m, const QString& asAt, bool detail = false)
{
    const SideTables& t = TablesOf(side);
    const bool revenue = side == Side::Revenue;
    QString live = QStringLiteral("(fo.DTAANN IS NULL OR fo.DTAANN > %1) AND COALESCE(fp.%2, '') <= %1 AND fd.%3 = %4.%3")
                       .arg(asAt, revenue ? QStringLiteral("DTARISC") : QStringLiteral("DTAPAG"), t.key, m);
    if (detail)
        live += QStringLiteral(" AND fd.NUMDETT%1 = %2.NUMDETT%1").arg(t.key.mid(2), m);
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(fp.%1, 0)), 0) FROM %2 fp JOIN %3 fd ON fd.%4 = fp.%4 AND fd.NUMDETT%5 = fp.NUMDETT%5 "
                          "JOIN %6 fo ON fo.%4 = fd.%4 WHERE %7)")
        .arg(revenue ? QStringLiteral("IMPRISC") : QStringLiteral("IMPPAG"), revenue ? QStringLiteral("CFDETTREVRISC") : QStringLiteral("CFDETTMANDPAG"),
             t.orderDetails, t.orderKey, t.orderKey.mid(2), t.orders, live);
}

// What took the residues of the movement (detail) `m` by the end of `asAt`: the orders issued, or
// with `paid` what the treasurer paid (collected) on them.
inline QString SettledAsAt(Side side, const QString& m, const QString& asAt, bool paid, bool detail = false)
{
    return paid ? PaidAsAt(side, m, asAt, detail) : OrderedAsAt(side, m, asAt, detail);
}

// The residues at the end of `asAt` of the chapter row `c`: those of the movements standing then on
// the chapters of its earlier years of the same identity.
inline QString ChapterResidues(Side side, const QString& c, const QString& asAt)
{
    const SideTables& t = TablesOf(side);
    return QStringLiteral("SELECT CAST(SUM(%1) AS BIGINT) FROM %2 fm JOIN CFCAPITOLIPEG fp ON fp.IDCAPITOLO = fm.IDCAPITOLO WHERE fp.ESER < %3.ESER AND %4 "
                          "AND COALESCE(fm.%5, '') <= %6 AND (fm.DTAANN IS NULL OR fm.DTAANN > %6)")
        .arg(Residue(side, QStringLiteral("fm"), asAt), t.head, c, budget::SameChapterSql(QStringLiteral("fp"), c), t.date, asAt);
}

// The chapter figures set-wise, for many chapters at once: rows IDCAPITOLO, IMP of the chapters
// that carry something, each table read once and grouped, where the sums of a chapter at a time
// (below) work out every movement's own sums first. The same rules as those; `where` narrows the
// movements (alias fm) or orders (alias fo) and is repeated in each part, so it binds no "?".
inline QString ByChapter(const QStringList& parts)
{
    return QStringLiteral("SELECT fx.IDCAPITOLO, CAST(SUM(fx.IMP) AS BIGINT) AS IMP FROM (%1) fx GROUP BY fx.IDCAPITOLO")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

// Committed (assessed) of the movements not cancelled of each chapter: their initial amounts, the
// variations of their details and those of their headers. With `asAt` (an SQL date expression that
// binds no "?", such as a column of a WITH query) the movements standing at the end of that day, each
// with the variations made by then, as ChapterCommitted counts them.
inline QString CommittedByChapter(Side side, const QString& where = QString(), const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    const QString standing = asAt.isEmpty() ? QStringLiteral("fm.DTAANN IS NULL")
                                            : QStringLiteral("COALESCE(fm.%1, '') <= %2 AND (fm.DTAANN IS NULL OR fm.DTAANN > %2)").arg(t.date, asAt);
    const QString live = standing + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
    const auto dated = [&](const QString& date) {
        return asAt.isEmpty() ? QString() : QStringLiteral(" AND COALESCE(%1, '') <= %2").arg(date, asAt);
    };
    // the variations lead (SQLite keeps the order of a CROSS JOIN): they are far fewer than the
    // movements, which each would otherwise look up its own
    return ByChapter({QStringLiteral("SELECT fm.IDCAPITOLO, COALESCE(fm.IMPINI, 0) AS IMP FROM %1 fm WHERE %2").arg(t.head, live),
                      QStringLiteral("SELECT fm.IDCAPITOLO, %1 FROM %3 fv CROSS JOIN %2 fm WHERE fm.%4 = fv.%4 AND %5%6")
                          .arg(t.detailVariation, t.head, t.detailVariations, t.key, live, dated(QStringLiteral("fv.DTAMOV"))),
                      QStringLiteral("SELECT fm.IDCAPITOLO, CASE WHEN (SELECT ft.FLTIPOVAR FROM CFTIPIVAR ft WHERE ft.IDTIPOVAR = fh.IDTIPOVAR) = 'D' "
                                     "THEN -fh.%1 ELSE fh.%1 END FROM %3 fh CROSS JOIN %2 fm WHERE fm.%4 = fh.%4 AND %5%6")
                          .arg(t.headerAmount, t.head, t.headerVariations, t.key, live, dated(QStringLiteral("fh.") + t.headerDate))});
}

// Liquidated on each chapter: the liquidations not cancelled of its commitments (alias fm).
inline QString LiquidatedByChapter(const QString& where = QString())
{
    return ByChapter({QStringLiteral("SELECT fm.IDCAPITOLO, fl.IMPINI AS IMP FROM CFLIQUIDAZIONI fl JOIN CFIMPEGNI fm ON fm.IDIMP = fl.IDIMP "
                                     "WHERE fl.DTAANN IS NULL%1")
                          .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where)});
}

// Ordered (collected) on each chapter: its orders not cancelled of the chapter's own year, each its
// own amount less the reductions of its details. With `asAt` (an SQL date expression that binds no
// "?") the orders issued by the end of that day and not cancelled by then, net of the reductions made
// by then, as ChapterOrdered counts them.
inline QString OrderedByChapter(Side side, const QString& where = QString(), const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    const QString from = QStringLiteral("%1 fo JOIN CFCAPITOLIPEG fc ON fc.IDCAPITOLO = fo.IDCAPITOLO").arg(t.orders);
    const QString standing = asAt.isEmpty() ? QStringLiteral("fo.DTAANN IS NULL")
                                            : QStringLiteral("COALESCE(fo.%1, '') <= %2 AND (fo.DTAANN IS NULL OR fo.DTAANN > %2)").arg(t.orderDate, asAt);
    const QString live = QStringLiteral("fo.ESER = fc.ESER AND ") + standing + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
    const QString reduced = asAt.isEmpty() ? QString() : QStringLiteral(" AND COALESCE(fr.DTAMOV, '') <= %1").arg(asAt);
    return ByChapter({QStringLiteral("SELECT fo.IDCAPITOLO, COALESCE(fo.IMPINI, 0) AS IMP FROM %1 WHERE %2").arg(from, live),
                      QStringLiteral("SELECT fo.IDCAPITOLO, -(COALESCE(fr.IMPDIMCOMP, 0) + COALESCE(fr.IMPDIMRES, 0)) FROM %1 JOIN %2 fr "
                                     "ON fr.%3 = fo.%3 WHERE %4%5")
                          .arg(from, t.reductions, t.orderKey, live, reduced)});
}

// The figures of every movement (or detail) at once, for the lists that show many: each table read
// once and grouped, rows keyed as the movement (detail) to join to it, where the forms above work out
// their sums again for each row. The same rules; `asAt` (an SQL date expression that binds no "?",
// such as a column of a WITH query) as there.
namespace setwise {
inline QString Dated(const QString& date, const QString& asAt)
{
    return asAt.isEmpty() ? QString() : QStringLiteral(" AND COALESCE(%1, '') <= %2").arg(date, asAt);
}
// The grouped sums V of `rows` (a UNION ALL of rows K, V, with N too when `detail`) by movement.
inline QString Grouped(Side side, const QString& rows, bool detail)
{
    const QString key = TablesOf(side).key;
    return detail ? QStringLiteral("SELECT fw.K AS %1, fw.N AS NUMDETT%2, CAST(SUM(fw.V) AS BIGINT) AS IMP FROM (%3) fw GROUP BY fw.K, fw.N")
                        .arg(key, key.mid(2), rows)
                  : QStringLiteral("SELECT fw.K AS %1, CAST(SUM(fw.V) AS BIGINT) AS IMP FROM (%2) fw GROUP BY fw.K").arg(key, rows);
}
} // namespace setwise

// The variations of each movement that has any, rows <key>, IMP: what Variations sums for it.
inline QString VariationsByMovement(Side side, const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    return setwise::Grouped(side,
                            QStringLiteral("SELECT fv.%1 AS K, %2 AS V FROM %3 fv WHERE 1 = 1%4 UNION ALL "
                                           "SELECT fh.%1, CASE WHEN (SELECT ft.FLTIPOVAR FROM CFTIPIVAR ft WHERE ft.IDTIPOVAR = fh.IDTIPOVAR) = 'D' "
                                           "THEN -fh.%5 ELSE fh.%5 END FROM %6 fh WHERE 1 = 1%7")
                                .arg(t.key, t.detailVariation, t.detailVariations, setwise::Dated(QStringLiteral("fv.DTAMOV"), asAt), t.headerAmount,
                                     t.headerVariations, setwise::Dated(QStringLiteral("fh.") + t.headerDate, asAt)),
                            false);
}

// The variations of each detail of a movement that has any, rows <key>, NUMDETT<key>, IMP: what
// DetailCommitted adds to the detail's initial amount.
inline QString DetailVariationsByDetail(Side side, const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    return setwise::Grouped(side,
                            QStringLiteral("SELECT fv.%1 AS K, fv.NUMDETT%2 AS N, %3 AS V FROM %4 fv WHERE 1 = 1%5")
                                .arg(t.key, t.key.mid(2), t.detailVariation, t.detailVariations, setwise::Dated(QStringLiteral("fv.DTAMOV"), asAt)),
                            true);
}

// Committed (assessed) on the movement or detail `m` whose variations, joined from the grouped rows
// above, are `variations` (null for none): Committed and DetailCommitted set-wise.
inline QString CommittedWith(const QString& m, const QString& variations)
{
    return QStringLiteral("(COALESCE(%1.IMPINI, 0) + COALESCE(%2, 0))").arg(m, variations);
}

// What the orders took of each movement (with `detail` of each of its details) at the end of `asAt`,
// rows <key>[, NUMDETT<key>], IMP: OrderedAsAt of those that have any orders.
inline QString OrderedAsAtByMovement(Side side, const QString& asAt, bool detail = false)
{
    const SideTables& t = TablesOf(side);
    const QString live = QStringLiteral("COALESCE(fo.%1, '') <= %2 AND (fo.DTAANN IS NULL OR fo.DTAANN > %2)").arg(t.orderDate, asAt);
    const QString n = detail ? QStringLiteral(", fd.NUMDETT%1 AS N").arg(t.key.mid(2)) : QString();
    return setwise::Grouped(side,
                            QStringLiteral("SELECT fd.%1 AS K%2, COALESCE(fd.IMPINI, 0) AS V FROM %3 fd JOIN %4 fo ON fo.%5 = fd.%5 WHERE %6 UNION ALL "
                                           "SELECT fd.%1%2, -(COALESCE(fr.IMPDIMCOMP, 0) + COALESCE(fr.IMPDIMRES, 0)) FROM %7 fr "
                                           "JOIN %3 fd ON fd.%5 = fr.%5 AND fd.NUMDETT%8 = fr.NUMDETT%8 JOIN %4 fo ON fo.%5 = fd.%5 WHERE %6%9")
                                .arg(t.key, n, t.orderDetails, t.orders, t.orderKey, live, t.reductions, t.orderKey.mid(2),
                                     setwise::Dated(QStringLiteral("fr.DTAMOV"), asAt)),
                            detail);
}

// The chapter-level sums for the chapter `chapter` (a bound "?" or a column of an outer query, used
// once); null when nothing stands on it. With `asAt` the movements standing at the end of that day,
// each as it stood then.
inline QString ChapterCommitted(Side side, const QString& chapter, const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    const QString standing = asAt.isEmpty() ? QStringLiteral("fm.DTAANN IS NULL")
                                            : QStringLiteral("COALESCE(fm.%1, '') <= %2 AND (fm.DTAANN IS NULL OR fm.DTAANN > %2)").arg(t.date, asAt);
    return QStringLiteral("SELECT CAST(SUM(%1) AS BIGINT) FROM %2 fm WHERE fm.IDCAPITOLO = %3 AND %4")
        .arg(Committed(side, QStringLiteral("fm"), asAt), t.head, chapter, standing);
}

// What the details of the order `o` take of its movements: their amounts less their reductions.
inline QString OrderDetailsNet(Side side, const QString& o)
{
    return QStringLiteral("(%1 - %2)").arg(OrderDetailsTotal(side, o), OrderReductions(side, o));
}

// Ordered (collected) on the chapter `chapter` (a bound "?" or a column of an outer query) by the
// orders of the year `year` (the same): those not cancelled, each at OrderAmount. On a chapter of an
// earlier year these are the orders that paid (collected) its residues in that year.
inline QString ChapterOrderedInYear(Side side, const QString& chapter, const QString& year)
{
    return QStringLiteral("SELECT CAST(SUM(%1) AS BIGINT) FROM %2 fo WHERE fo.IDCAPITOLO = %3 AND fo.ESER = %4 AND fo.DTAANN IS NULL")
        .arg(OrderAmount(side, QStringLiteral("fo")), TablesOf(side).orders, chapter, year);
}

// What is left today of the residues of the chapter row `c`: those of the movements not cancelled of
// the chapters of its earlier years of the same identity, every variation and every order counted.
inline QString ChapterResiduesLeft(Side side, const QString& c) { return ChapterResidues(side, c, QStringLiteral("'9999-12-31'")); }

// What the orders issued after `from` and by `to` took of the residues of the chapter row `c`: of the
// movements standing at `from` on the chapters of its earlier years of the same identity.
inline QString ChapterResiduesOrdered(Side side, const QString& c, const QString& from, const QString& to)
{
    const SideTables& t = TablesOf(side);
    return QStringLiteral("SELECT CAST(SUM(%1 - %2) AS BIGINT) FROM %3 fm JOIN CFCAPITOLIPEG fp ON fp.IDCAPITOLO = fm.IDCAPITOLO "
                          "WHERE fp.ESER < %4.ESER AND %5 AND COALESCE(fm.%6, '') <= %7 AND (fm.DTAANN IS NULL OR fm.DTAANN > %7)")
        .arg(OrderedAsAt(side, QStringLiteral("fm"), to), OrderedAsAt(side, QStringLiteral("fm"), from), t.head, c,
             budget::SameChapterSql(QStringLiteral("fp"), c), t.date, from);
}
inline QString ChapterLiquidated(const QString& chapter)
{
    return QStringLiteral("SELECT CAST(SUM(fl.IMPINI) AS BIGINT) FROM CFLIQUIDAZIONI fl JOIN CFIMPEGNI fm ON fm.IDIMP = fl.IDIMP "
                          "WHERE fm.IDCAPITOLO = %1 AND fl.DTAANN IS NULL")
        .arg(chapter);
}
// With `asAt` the orders issued by the end of that day and not cancelled by then, net of the
// reductions made by then.
inline QString ChapterOrdered(Side side, const QString& chapter, const QString& asAt = QString())
{
    const SideTables& t = TablesOf(side);
    const QString live = asAt.isEmpty() ? QStringLiteral("fo.DTAANN IS NULL")
                                        : QStringLiteral("COALESCE(fo.%1, '') <= %2 AND (fo.DTAANN IS NULL OR fo.DTAANN > %2)").arg(t.orderDate, asAt);
    return QStringLiteral("SELECT CAST(SUM(%1) AS BIGINT) FROM %2 fo JOIN CFCAPITOLIPEG fc ON fc.IDCAPITOLO = fo.IDCAPITOLO "
                          "WHERE fo.IDCAPITOLO = %3 AND fo.ESER = fc.ESER AND %4")
        .arg(OrderAmount(side, QStringLiteral("fo"), asAt), t.orders, chapter, live);
}

// The appropriation after variations of the chapter row `c`.
inline QString Appropriation(const QString& c)
{
    return QStringLiteral("(COALESCE(%1.STANZINI, 0) + COALESCE(%1.VARAUM, 0) - COALESCE(%1.VARDIM, 0))").arg(c);
}

// The cash appropriation after its variations of the chapter row `c`.
inline QString CashAppropriation(const QString& c)
{
    return QStringLiteral("(COALESCE(%1.IMPCASSA, 0) + COALESCE(%1.VARAUMCAS, 0) - COALESCE(%1.VARDIMCAS, 0))").arg(c);
}

// The appropriation ("Assestato") of the chapter row `c` after the posted variations of both kinds,
// the plan's (CFVARPEG) and the budget's (CFVARBIL), whose posting moves the same chapter columns; a
// variation counts once its act is recorded, until it is reversed. With `cash` the cash forecast,
// which the budget's variations alone move. `own` (an alias of a row of `ownTable`, CFVARPEG or
// CFVARBIL, keyed by `ownKey`) leaves that variation row out: what the chapter stands at besides it.
// What the posted, unreversed variations of one kind (`table` CFVARPEG or CFVARBIL) changed on the
// chapter `chapter` (an SQL expression of its id): their rows' `aum` - `dim`, or with `detail` ("CDC",
// "PRG") their rows of the split whose `splitColumn` is `splitValue`. The variation row `own` of
// `ownTable` keyed by `ownKey` is left out.
inline QString PostedVariations(const QString& table, const QString& chapter, const QString& aum, const QString& dim, const QString& ownTable,
                                const QString& ownKey, const QString& own, const QString& detail = QString(),
                                const QString& splitColumn = QString(), const QString& splitValue = QString())
{
    const QString key = table == QLatin1String("CFVARBIL") ? QStringLiteral("IDVARBIL") : QStringLiteral("IDVARPEG");
    const QString except = table == ownTable ? QStringLiteral(" AND fp.%1 <> %2.%1").arg(ownKey, own) : QString();
    const QString rows = detail.isEmpty() ? QStringLiteral("%1 fp").arg(table)
                                          : QStringLiteral("%1%2 fx JOIN %1 fp ON fp.%3 = fx.%3").arg(table, detail, key);
    const QString line = detail.isEmpty() ? QStringLiteral("fp") : QStringLiteral("fx");
    const QString split = detail.isEmpty() ? QString() : QStringLiteral(" AND fx.%1 = %2").arg(splitColumn, splitValue);
    return QStringLiteral("(SELECT CAST(COALESCE(SUM(COALESCE(%1.%2, 0) - COALESCE(%1.%3, 0)), 0) AS BIGINT) FROM %4 WHERE fp.IDCAPITOLO = %5%6 "
                          "AND fp.DTADELIBERA IS NOT NULL AND fp.DTASTORNO IS NULL%7)")
        .arg(line, aum, dim, rows, chapter, split, except);
}

inline QString VariedAppropriation(const QString& c, bool cash = false, const QString& ownTable = QString(), const QString& ownKey = QString(),
                                   const QString& own = QString())
{
    const QString chapter = c + QStringLiteral(".IDCAPITOLO");
    const auto posted = [&](const QString& table, const QString& aum, const QString& dim) {
        return PostedVariations(table, chapter, aum, dim, ownTable, ownKey, own);
    };
    if (cash)
        return QStringLiteral("(COALESCE(%1.IMPCASSA, 0) + %2)").arg(c, posted(QStringLiteral("CFVARBIL"), QStringLiteral("VARAUMCAS"), QStringLiteral("VARDIMCAS")));
    return QStringLiteral("(COALESCE(%1.STANZINI, 0) + %2 + %3)")
        .arg(c, posted(QStringLiteral("CFVARPEG"), QStringLiteral("VARAUM"), QStringLiteral("VARDIM")),
             posted(QStringLiteral("CFVARBIL"), QStringLiteral("VARAUM"), QStringLiteral("VARDIM")));
}

// The "Assestato" of a share of the chapter `chapter` (a cost centre's, `detail` "CDC", or a project's,
// "PRG", whose key column `splitColumn` is `splitValue`): its initial amount `initial` with what the
// posted variations of both kinds changed on it, as for the chapter, besides the variation row `own`.
inline QString VariedShare(const QString& initial, const QString& chapter, const QString& detail, const QString& splitColumn,
                           const QString& splitValue, const QString& ownTable, const QString& ownKey, const QString& own)
{
    const auto posted = [&](const QString& table) {
        return PostedVariations(table, chapter, QStringLiteral("VARAUM"), QStringLiteral("VARDIM"), ownTable, ownKey, own, detail, splitColumn,
                                splitValue);
    };
    return QStringLiteral("(COALESCE(%1, 0) + %2 + %3)").arg(initial, posted(QStringLiteral("CFVARPEG")), posted(QStringLiteral("CFVARBIL")));
}

// Available on the chapter row `c` that has committed `committed` (an SQL expression, null for
// nothing): its appropriation after variations less that.
inline QString AvailableOf(const QString& c, const QString& committed)
{
    return QStringLiteral("(%1 - COALESCE(%2, 0))").arg(Appropriation(c), committed);
}

// Available on the chapter row `c`: its appropriation after variations less what it has committed;
// with `asAt` less what it had committed at the end of that day.
inline QString Available(Side side, const QString& c, const QString& asAt = QString())
{
    return AvailableOf(c, QStringLiteral("(%1)").arg(ChapterCommitted(side, c + QStringLiteral(".IDCAPITOLO"), asAt)));
}

// One row per chapter of the side with its figures, for the forms that show them beside their lists:
// TOTMOV committed (assessed), TOTLIQ liquidated (revenue: 0), TOTORD ordered (collected), TOTRES what
// the movements not cancelled still wait for (`toPay`, an expression over a movement fm), DISPONIBILE.
inline QString ChapterFiguresView(Side side, const QString& toPay)
{
    const QString app = side == Side::Revenue ? QStringLiteral("E") : QStringLiteral("S");
    return QStringLiteral("SELECT c.IDCAPITOLO, COALESCE((%1), 0) AS TOTMOV, COALESCE((%2), 0) AS TOTLIQ, COALESCE((%3), 0) AS TOTORD, "
                          "COALESCE((SELECT CAST(SUM(%4) AS BIGINT) FROM %5 fm WHERE fm.IDCAPITOLO = c.IDCAPITOLO AND fm.DTAANN IS NULL), 0) AS TOTRES, "
                          "CAST(%6 AS BIGINT) AS DISPONIBILE FROM CFCAPITOLIPEG c WHERE c.APP = '%7'")
        .arg(ChapterCommitted(side, QStringLiteral("c.IDCAPITOLO")),
             side == Side::Revenue ? QStringLiteral("SELECT 0") : ChapterLiquidated(QStringLiteral("c.IDCAPITOLO")),
             ChapterOrdered(side, QStringLiteral("c.IDCAPITOLO")), toPay, TablesOf(side).head, Available(side, QStringLiteral("c")), app);
}

// Charged by petty-cash vouchers on the movement `m` (a row of the side's movements): the voucher
// lines of the side that name it, expense lines their commitment, revenue lines their assessment; 0
// in a schema that keeps no vouchers.
inline QString Vouchers(Side side, const QString& m)
{
    const QString lines = side == Side::Revenue ? QStringLiteral("ECDETTBECENTRATA") : QStringLiteral("ECDETTBECSPESA");
    if (!FindTable(lines))
        return QStringLiteral("0");
    return QStringLiteral("(SELECT CAST(COALESCE(SUM(fb.IMPORTO), 0) AS BIGINT) FROM %1 fb WHERE fb.%2 = %3.%2)").arg(lines, TablesOf(side).key, m);
}

// The voucher lines `fb` (an alias of a row of the side's voucher lines) that no standing order
// settles yet: an expense line without a payment order not cancelled among its refunds, a revenue
// line without a collection order not cancelled. A settled line counts through its order instead.
inline QString VoucherLineUnsettled(Side side, const QString& fb)
{
    if (side == Side::Revenue)
        return QStringLiteral("NOT EXISTS (SELECT 1 FROM CFREVERSALI fo WHERE fo.IDREV = %1.IDREV AND fo.DTAANN IS NULL)").arg(fb);
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ECDETTBECSPESAMAND fx JOIN CFMANDATI fo ON fo.IDMAND = fx.IDMAND WHERE fo.DTAANN IS NULL "
                          "AND fx.IDBECSPESA = %1.IDBECSPESA AND fx.NUMDETTBEC = %1.NUMDETTBEC)")
        .arg(fb);
}

// Charged by petty-cash voucher lines on the movement `m` and still to settle: the lines that name it
// and that no standing order settles (VoucherLineUnsettled); 0 in a schema that keeps no vouchers.
inline QString VouchersToSettle(Side side, const QString& m)
{
    const QString lines = side == Side::Revenue ? QStringLiteral("ECDETTBECENTRATA") : QStringLiteral("ECDETTBECSPESA");
    if (!FindTable(lines))
        return QStringLiteral("0");
    return QStringLiteral("(SELECT CAST(COALESCE(SUM(fb.IMPORTO), 0) AS BIGINT) FROM %1 fb WHERE fb.%2 = %3.%2 AND %4)")
        .arg(lines, TablesOf(side).key, m, VoucherLineUnsettled(side, QStringLiteral("fb")));
}

// Free on the movement `m` for new details and voucher lines: committed (assessed) with every
// variation, less what its details hold with theirs and the voucher lines still to settle on it.
inline QString FreeForVouchers(Side side, const QString& m)
{
    const SideTables& t = TablesOf(side);
    const QString details = side == Side::Revenue ? QStringLiteral("CFDETTACCERTAMENTI") : QStringLiteral("CFDETTIMPEGNI");
    return QStringLiteral("(%1 - (SELECT COALESCE(SUM(%2), 0) FROM %3 fz WHERE fz.%4 = %5.%4) - %6)")
        .arg(Committed(side, m), DetailCommitted(side, QStringLiteral("fz")), details, t.key, m, VouchersToSettle(side, m));
}

// A petty-cash voucher's amount: the sum of its lines, the voucher `b` a row of the side's voucher
// headers (ECBECSPESA, ECBECENTRATA).
inline QString VoucherAmount(Side side, const QString& b)
{
    const QString suffix = side == Side::Revenue ? QStringLiteral("ENTRATA") : QStringLiteral("SPESA");
    return QStringLiteral("(SELECT CAST(COALESCE(SUM(fv.IMPORTO), 0) AS BIGINT) FROM ECDETTBEC%1 fv WHERE fv.IDBEC%1 = %2.IDBEC%1)").arg(suffix, b);
}

// The voucher lines `d` of a group summed (a GROUP BY of the caller's, such as the lines an order refunds).
inline QString VoucherLinesSum(const QString& d) { return QStringLiteral("CAST(SUM(%1.IMPORTO) AS BIGINT)").arg(d); }

// Taken by the petty-cash fund on the order detail `d` (a row of the side's order details): the draws
// recorded on a payment-order detail, the deposits on a collection-order detail; 0 in a schema that
// keeps no fund.
inline QString PettyCashFund(Side side, const QString& d)
{
    if (!FindTable(QStringLiteral("ECPRELMAND")))
        return QStringLiteral("0");
    const QString key = TablesOf(side).orderKey;
    return QStringLiteral("(SELECT CAST(COALESCE(SUM(fp.IMPPREL), 0) AS BIGINT) FROM ECPRELMAND fp WHERE fp.%1 = %2.%1 AND fp.NUMDETT%3 = %2.NUMDETT%3)")
        .arg(key, d, key.mid(2));
}

} // namespace corvan::db::figures
