#pragma once
// What a movement detail amounts to and what its children take of it, as SQL over the rows (never
// stored), shared by the detail views and by the stored functions that check a write against them.
// Annulled movements count for nothing; variations and reductions count with their sign.

#include "database/budget/structure/ActTables.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"

#include <QString>

namespace corvan::db::movementsql {

// The act of `idAtto` as a, its type as ta, and the act columns every movement list reads.
inline QString ActJoin(const QString& idAtto)
{
    return QStringLiteral(" LEFT JOIN CFATTI a ON a.IDATTO = %1 LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO").arg(idAtto);
}
inline QString ActColumns(const QString& idAtto)
{
    return QStringLiteral("%1 AS IDATTO, a.NUMATTO, a.DTAATTO, ").arg(idAtto) + DesEstesaSql() + QStringLiteral(" AS DESESTESA, a.IDTIPOATTO");
}

// A commitment detail (alias of a CFDETTIMPEGNI row) with its variations.
inline QString CommitmentDetailAmount(const QString& d) { return figures::DetailCommitted(figures::Side::Expenditure, d); }

// What the liquidations not annulled take of a commitment detail.
inline QString Liquidated(const QString& idImp, const QString& numDettImp) { return figures::DetailLiquidated(idImp, numDettImp); }

// An order detail (alias `d` of a row of the details its `reductions` reduce) net of them.
inline QString ReducedAmount(const QString& d, const QString& reductions, const QString&, const QString&)
{
    return figures::OrderDetailAmount(reductions == QLatin1String("CFSTORNIREV") ? figures::Side::Revenue : figures::Side::Expenditure, d);
}

// What the orders not annulled (`details` of `headers` with their `reductions`, keyed by `key` and
// `num`) take of the parent detail whose keys are `parentKey` = `idValue` and `parentNum` = `numValue`.
inline QString DrawnByOrders(const QString& details, const QString& headers, const QString& reductions, const QString& key,
                             const QString& num, const QString& parentKey, const QString& parentNum, const QString& idValue,
                             const QString& numValue)
{
    const QString where = QStringLiteral("zo.DTAANN IS NULL AND zm.%1 = %2 AND zm.%3 = %4").arg(parentKey, idValue, parentNum, numValue);
    return QStringLiteral("((SELECT COALESCE(SUM(zm.IMPINI), 0) FROM %1 zm JOIN %2 zo ON zo.%3 = zm.%3 WHERE %5) - "
                          "(SELECT COALESCE(SUM(COALESCE(zr.IMPDIMCOMP, 0) + COALESCE(zr.IMPDIMRES, 0)), 0) FROM %6 zr "
                          "JOIN %1 zm ON zm.%3 = zr.%3 AND zm.%4 = zr.%4 JOIN %2 zo ON zo.%3 = zm.%3 WHERE %5))")
        .arg(details, headers, key, num, where, reductions);
}

// A payment-order detail (alias of a CFDETTMANDATI row) net of its reductions.
inline QString OrderDetailAmount(const QString& d) { return figures::OrderDetailAmount(figures::Side::Expenditure, d); }

// What the payment orders not annulled take of a liquidation detail, net of their reductions.
inline QString Ordered(const QString& idLiq, const QString& numDettLiq)
{
    return DrawnByOrders(QStringLiteral("CFDETTMANDATI"), QStringLiteral("CFMANDATI"), QStringLiteral("CFSTORNIMAND"), QStringLiteral("IDMAND"),
                         QStringLiteral("NUMDETTMAND"), QStringLiteral("IDLIQ"), QStringLiteral("NUMDETTLIQ"), idLiq, numDettLiq);
}

// Every signed variation of a commitment (alias of a CFIMPEGNI row) and what it is worth with them;
// with `asAt` (an SQL date expression) only those dated on or before it.
inline QString CommitmentVariations(const QString& i, const QString& asAt = QString())
{
    return figures::Variations(figures::Side::Expenditure, i, asAt);
}
inline QString CommitmentAmount(const QString& i) { return figures::Committed(figures::Side::Expenditure, i); }

// What the orders (`details` of `headers` keyed by `key` and `num`, dated by `date`, with their
// `reductions`) took of the movement `h` (joined on `parentKey`) as things stood at the end of `asAt`
// (an SQL date expression): orders issued by then and not annulled by then, net of the reductions
// made by then.
// With `parentNum` only the orders' details on that detail of the movement (`h` then being a detail row).
inline QString DrawnOnMovementAsAt(const QString& details, const QString& headers, const QString& reductions, const QString& key,
                                   const QString& num, const QString& date, const QString& parentKey, const QString& h,
                                   const QString& asAt, const QString& parentNum = QString())
{
    QString live = QStringLiteral("zo.%1 <= %2 AND (zo.DTAANN IS NULL OR zo.DTAANN > %2)").arg(date, asAt);
    if (!parentNum.isEmpty())
        live += QStringLiteral(" AND zm.%1 = %2.%1").arg(parentNum, h);
    return QStringLiteral("((SELECT COALESCE(SUM(zm.IMPINI), 0) FROM %4 zm JOIN %5 zo ON zo.%7 = zm.%7 "
                          "WHERE zm.%9 = %1.%9 AND %2) - (SELECT COALESCE(SUM(COALESCE(zr.IMPDIMCOMP, 0) + COALESCE(zr.IMPDIMRES, 0)), 0) "
                          "FROM %6 zr JOIN %4 zm ON zm.%7 = zr.%7 AND zm.%8 = zr.%8 "
                          "JOIN %5 zo ON zo.%7 = zm.%7 WHERE zm.%9 = %1.%9 AND %2 "
                          "AND (zr.DTAMOV IS NULL OR zr.DTAMOV <= %3)))")
        .arg(h, live, asAt, details, headers, reductions, key, num, parentKey);
}

// What the collection orders took of an assessment detail (alias of a CFDETTACCERTAMENTI row) as
// things stood at the end of `asAt`.
inline QString CollectedOnAssessmentDetailAsAt(const QString& d, const QString& asAt)
{
    return DrawnOnMovementAsAt(QStringLiteral("CFDETTREVERSALI"), QStringLiteral("CFREVERSALI"), QStringLiteral("CFSTORNIREV"),
                               QStringLiteral("IDREV"), QStringLiteral("NUMDETTREV"), QStringLiteral("DTAREV"), QStringLiteral("IDACC"), d, asAt,
                               QStringLiteral("NUMDETTACC"));
}

// What a liquidation (alias of a CFLIQUIDAZIONI row) still waits for: its details less what the
// payment orders not annulled took of them.
inline QString LiquidationToOrder(const QString& l)
{
    return QStringLiteral("(SELECT COALESCE(SUM(zq.IMPINI - %2), 0) FROM CFDETTLIQUIDAZIONI zq WHERE zq.IDLIQ = %1.IDLIQ)")
        .arg(l, Ordered(QStringLiteral("zq.IDLIQ"), QStringLiteral("zq.NUMDETTLIQ")));
}

// An assessment detail (alias of a CFDETTACCERTAMENTI row) with its variations; with `asAt` (an SQL
// date expression) only those dated on or before it.
inline QString AssessmentDetailAmount(const QString& d, const QString& asAt = QString())
{
    return figures::DetailCommitted(figures::Side::Revenue, d, asAt);
}

// Every signed variation of an assessment (alias of a CFACCERTAMENTI row) and what it is worth with
// them; with `asAt` only those dated on or before it.
inline QString AssessmentVariations(const QString& e, const QString& asAt = QString())
{
    return figures::Variations(figures::Side::Revenue, e, asAt);
}
inline QString AssessmentAmount(const QString& e, const QString& asAt = QString())
{
    return figures::Committed(figures::Side::Revenue, e, asAt);
}

// What of an assessment's destined amount (alias of a CFACCERTAMENTI row) its collection orders not
// annulled leave: IMPDEST less the destined amounts of those orders.
inline QString DestinedLeft(const QString& e)
{
    return QStringLiteral("(COALESCE(%1.IMPDEST, 0) - (SELECT COALESCE(SUM(zr.IMPDEST), 0) FROM CFREVERSALI zr "
                          "WHERE zr.IDACC = %1.IDACC AND zr.DTAANN IS NULL))")
        .arg(e);
}

// A collection-order detail (alias of a CFDETTREVERSALI row) net of its reductions.
inline QString CollectionDetailAmount(const QString& d) { return figures::OrderDetailAmount(figures::Side::Revenue, d); }

// What the collection orders not annulled take of an assessment detail, net of their reductions.
inline QString Collected(const QString& idAcc, const QString& numDettAcc)
{
    return DrawnByOrders(QStringLiteral("CFDETTREVERSALI"), QStringLiteral("CFREVERSALI"), QStringLiteral("CFSTORNIREV"), QStringLiteral("IDREV"),
                         QStringLiteral("NUMDETTREV"), QStringLiteral("IDACC"), QStringLiteral("NUMDETTACC"), idAcc, numDettAcc);
}

// What is still to pay on a commitment (alias of a CFIMPEGNI row) and to collect on an assessment
// (of a CFACCERTAMENTI row): figures::ToOrder.
inline QString CommitmentToPay(const QString& i) { return figures::ToOrder(figures::Side::Expenditure, i); }
inline QString AssessmentToCollect(const QString& e) { return figures::ToOrder(figures::Side::Revenue, e); }

// The classification of a movement's chapter (a level the chapter leaves empty is its unit's) and the
// description of the movement's own management code under it: "SELECT ..." columns CODTIT, the
// intervention (expenditure) or category (revenue), CODVOCE, `codeAs` and `desAs`, and the joins, for
// a header `h` with IDCAPITOLO and CODGEST. The description is looked up for the rows read (one code
// at most by the keys of the item and of the code), which keeps the lists' joins few.
inline QString ManagementCodeColumns(const QString& h, bool revenue, const QString& codeAs, const QString& desAs)
{
    const QString middle = revenue ? QStringLiteral("CODCAT") : QStringLiteral("CODINT");
    return QStringLiteral("COALESCE(zc.CODTIT, zu.CODTIT) AS CODTIT, COALESCE(zc.%1, zu.%1) AS %1, "
                          "COALESCE(zc.CODVOCE, zu.CODVOCE) AS CODVOCE, %2.CODGEST AS %3, (SELECT %5 FROM %6 zg JOIN %7 zv "
                          "ON zv.CODVOCEESTESO = zg.CODVOCEESTESO WHERE zg.CODGEST = %2.CODGEST AND zv.CODTIT = COALESCE(zc.CODTIT, zu.CODTIT) "
                          "AND zv.%1 = COALESCE(zc.%1, zu.%1) AND zv.CODVOCE = COALESCE(zc.CODVOCE, zu.CODVOCE)) AS %4")
        .arg(middle, h, codeAs, desAs, MlJoinSql(QStringLiteral("DESGEST"), QStringLiteral("zg")),
             revenue ? QStringLiteral("CFCODGESTE") : QStringLiteral("CFCODGESTS"), revenue ? QStringLiteral("CFVOCIECENTRATE") : QStringLiteral("CFVOCIECSPESE"));
}
inline QString ManagementCodeJoins(const QString& h)
{
    return QStringLiteral(" LEFT JOIN CFCAPITOLIPEG zc ON zc.IDCAPITOLO = %1.IDCAPITOLO LEFT JOIN CFANAGRAFICAUEB zu ON zu.UEB = zc.UEB").arg(h);
}

// `expression` over the row `alias` of `table` that `on` finds for the row of the query (at most one,
// by its key), exactly as a LEFT JOIN would give it, null columns where none is found. A lookup in
// the select list is done only for the rows read: a list's first block does not wait for it over
// the whole result, and it leaves the query few enough joins for the server to apply the list's
// conditions before them.
inline QString LookedUp(const QString& expression, const QString& table, const QString& alias, const QString& on)
{
    return QStringLiteral("(SELECT %1 FROM (SELECT 1 AS fone) fq LEFT JOIN %2 %3 ON %4)").arg(expression, table, alias, on);
}

// The description of an order's treasury account (alias of a CFMANDATI or CFREVERSALI row), in every
// language, as DESCONTOTESOR; null without an account.
inline QString TreasuryAccountDescription(const QString& h)
{
    const QString t = QStringLiteral("zt") + h;
    return LookedUp(QStringLiteral("CASE WHEN %1.CODCONTO IS NULL THEN NULL ELSE ").arg(t) + MlJoinSql(QStringLiteral("DESCONTO"), t) + QStringLiteral(" END"),
               QStringLiteral("CFCONTITESORERIA"), t, QStringLiteral("%1.CODCONTO = %2.CODCONTOTESOR").arg(t, h)) +
        QStringLiteral(" AS DESCONTOTESOR");
}

// The chapter columns of the chapter lists, for a CFCAPITOLIPEG row c joined by ChapterJoins.
inline QString ChapterColumns()
{
    return QStringLiteral("c.ESER, c.IDCAPITOLO, c.CAP, c.ART, c.UEB, ") + MlAs(QStringLiteral("DESANAGRCAP"), QStringLiteral("g")) +
        QStringLiteral(", c.UEB118, COALESCE(c.FLCOPFPLUR, 'N') AS FLCOPFPLUR, COALESCE(c.FLFONDOPLUR, g.FLFONDOPLUR, 'N') AS FLFONDOPLUR");
}
inline QString ChapterJoins()
{
    return QStringLiteral(" LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART");
}

// The head of the assessment lists (VWFRMCFACC and the residual session views): the assessment with
// its variations (IMPINI; `amount`, an SQL expression over the row e, where given), what is left of
// its destined amount (DISPIMPDEST), and what is still to collect (IMPRES).
inline QString AssessmentHead(const QString& amount = QString())
{
    return QStringLiteral("SELECT e.IDACC AS ID, e.IDACC, e.ESER, e.NUMACC, e.DTAACC, ") + ActColumns(QStringLiteral("e.IDATTO")) + QStringLiteral(", ") +
        MlAs(QStringLiteral("OGGETTO"), QStringLiteral("e")) +
        QStringLiteral(", e.NUMCDR, e.CODRESP, e.CODCDR, e.IDCAPITOLO, zc.CAP, zc.ART, zc.UEB, ") +
        ManagementCodeColumns(QStringLiteral("e"), true, QStringLiteral("CODGESTACC"), QStringLiteral("DESGESTACC")) + QStringLiteral(", zc.CODGEST AS CODGESTCAP, ") +
        (amount.isEmpty() ? AssessmentAmount(QStringLiteral("e")) : amount) + QStringLiteral(" AS IMPINI, COALESCE(e.IMPDEST, 0) AS IMPDEST, ") +
        DestinedLeft(QStringLiteral("e")) + QStringLiteral(" AS DISPIMPDEST, ") + AssessmentToCollect(QStringLiteral("e")) + QStringLiteral(" AS IMPRES, ") + AssessmentVariations(QStringLiteral("e")) +
        QStringLiteral(" AS IMPSTORNO, e.DTAANN, e.CODSES, e.TMSLOCK FROM CFACCERTAMENTI e") +
        ManagementCodeJoins(QStringLiteral("e")) + ActJoin(QStringLiteral("e.IDATTO"));
}

// The head of the commitment lists (VWFRMCFIMP and the residual session views): the commitment with
// its variations (IMPINI; `amount`, an SQL expression over the row i, where given) and what is still
// to pay (IMPRES).
inline QString CommitmentHead(const QString& amount = QString())
{
    return QStringLiteral("SELECT i.IDIMP AS ID, i.IDIMP, i.ESER, i.NUMIMP, i.DTAIMP, ") + ActColumns(QStringLiteral("i.IDATTO")) + QStringLiteral(", ") +
        MlAs(QStringLiteral("OGGETTO"), QStringLiteral("i")) + QStringLiteral(", i.NUMCDR, i.CODRESP, i.CODCDR, i.IDCAPITOLO, zc.CAP, zc.ART, zc.UEB, ") +
        ManagementCodeColumns(QStringLiteral("i"), false, QStringLiteral("CODGESTIMP"), QStringLiteral("DESGESTIMP")) +
        QStringLiteral(", zc.CODGEST AS CODGESTCAP, i.IDDESTUSO, ") + (amount.isEmpty() ? CommitmentAmount(QStringLiteral("i")) : amount) + QStringLiteral(" AS IMPINI, ") +
        CommitmentToPay(QStringLiteral("i")) + QStringLiteral(" AS IMPRES, ") + CommitmentVariations(QStringLiteral("i")) + QStringLiteral(" AS IMPSTORNO, i.DTAANN, i.CODSES, i.TMSLOCK FROM CFIMPEGNI i") +
        ManagementCodeJoins(QStringLiteral("i")) + ActJoin(QStringLiteral("i.IDATTO"));
}

// Every chapter of a side ("S" or "E") with the manager of its assignment; `flag` ("FLCONIMP",
// "FLCONACC") is "S" on those that carry a movement of `movements`. The flag looks for one movement
// of each chapter read (an EXISTS may be planned as a scan of every movement before the first row).
inline QString ChaptersWithMovements(const QString& side, const QString& flag, const QString& movements)
{
    return QStringLiteral("SELECT c.IDCAPITOLO AS ID, ") + ChapterColumns() +
        QStringLiteral(", r.CODRESP, COALESCE((SELECT 'S' FROM %1 zi WHERE zi.IDCAPITOLO = c.IDCAPITOLO LIMIT 1), 'N') "
                       "AS %2 FROM CFCAPITOLIPEG c LEFT JOIN CFCENTRIRESPONSABILITA r ON r.CODCDR = c.CODCDR")
            .arg(movements, flag) +
        ChapterJoins() + QStringLiteral(" WHERE c.APP = '%1'").arg(side == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("S"));
}

// The printed orders (`headers` keyed by `key`, numbered by `number`, dated by `date`, reduced by
// `reductions` numbered by `reductionNumber`) that a treasury list still has to carry: those in no
// list yet, those annulled after their list whose annulment is in no list, and those with a
// reduction in no list. NUMDISSTOR is that of the reduction shown, so always empty.
inline QString TreasuryListPending(const QString& headers, const QString& key, const QString& number, const QString& date,
                                   const QString& reductions, const QString& reductionNumber)
{
    const QString pending = QStringLiteral("FROM %1 zs WHERE zs.%2 = o.%2 AND zs.NUMDISSTOR IS NULL").arg(reductions, key);
    return QStringLiteral("SELECT o.%1 AS ID, o.%1, o.ESER, o.%2, o.%3, ").arg(key, number, date) + MlAs(QStringLiteral("OGGETTO"), QStringLiteral("o")) +
        QStringLiteral(", o.IMPINI, o.DTASTAMPA, o.NUMDISTINTA, o.DTADISTINTA, o.DTAANN, o.NUMDISANN, o.DTADISANN, "
                       "(SELECT MIN(zs.%1) %2) AS %1, CAST(NULL AS BIGINT) AS NUMDISSTOR FROM %3 o WHERE o.DTASTAMPA IS NOT NULL "
                       "AND (o.NUMDISTINTA IS NULL OR (o.DTAANN IS NOT NULL AND o.NUMDISANN IS NULL) OR EXISTS (SELECT 1 %2))")
            .arg(reductionNumber, pending, headers);
}

} // namespace corvan::db::movementsql
