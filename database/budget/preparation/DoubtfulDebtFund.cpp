/*
 * Sums assessments and collections from the database, divides them into yearly ratios, and reduces
 * one typology's ratios to a percentage; past the queries, everything is integer arithmetic.
 */
#include "database/budget/preparation/DoubtfulDebtFund.h"

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/Figures.h"
#include "database/budget/structure/MovementSql.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/Sql.h"

#include <algorithm>

namespace corvan::db::doubtfulfund {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
qint64 Cents(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

} // namespace

Ratios CollectionRatios(SqlRunner& sql, qint64 year)
{
    Ratios assessed, collected;
    // Shared by both queries, which must alias the chapter as `c`; the inner join drops chapters
    // whose unit is not registered.
    const QString unit = S(" JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118");
    if (sql.viewExists(S("VWFRMCFACC")))
        for (const QVariantList& r : budget::AllRows(sql,
                 S("SELECT u.IDCLASS2, m.ESER, COALESCE(SUM(") + figures::Committed(figures::Side::Revenue, S("m"))
                     + S("), 0) FROM VWFRMCFACC m JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO")
                     + unit + S(" WHERE m.DTAANN IS NULL AND m.ESER BETWEEN ? AND ? GROUP BY u.IDCLASS2, m.ESER"),
                 {year - 5, year - 1}))
            assessed[r.at(0).toLongLong()][r.at(1).toLongLong()] = Cents(r.at(2));
    // The year is the collection order's own, so residuals count when collected and a ratio can
    // exceed 1000000. Without this table every assessed year gets ratio 0.
    if (sql.tableExists(S("CFDETTREVERSALI")))
        for (const QVariantList& r : budget::AllRows(sql,
                 S("SELECT u.IDCLASS2, o.ESER, COALESCE(SUM(") + movementsql::CollectionDetailAmount(S("d"))
                     + S("), 0) FROM CFDETTREVERSALI d JOIN CFREVERSALI o ON o.IDREV = d.IDREV "
                         "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = o.IDCAPITOLO")
                     + unit + S(" WHERE o.DTAANN IS NULL AND o.ESER BETWEEN ? AND ? GROUP BY u.IDCLASS2, o.ESER"),
                 {year - 5, year - 1}))
            collected[r.at(0).toLongLong()][r.at(1).toLongLong()] = Cents(r.at(2));
    Ratios ratios;
    // Assessed years drive the result: collections without a positive assessed total are dropped,
    // which also avoids dividing by zero. 80000 collected of 100000 gives 800000.
    for (auto t = assessed.cbegin(); t != assessed.cend(); ++t)
        for (auto y = t.value().cbegin(); y != t.value().cend(); ++y)
            if (y.value() > 0)
                ratios[t.key()][y.key()] = MulDivRound(collected.value(t.key()).value(y.key()), 1000000, y.value());
    return ratios;
}

qint64 SetAsidePercentage(const QHash<qint64, qint64>& ratios)
{
    if (ratios.isEmpty())
        return 0;
    qint64 sum = 0;
    for (qint64 r : ratios)
        sum += r;
    // Multiplying by 1 makes this a rounded division: 800000 and 900000 average 850000, then 8500,
    // leaving 1500 to set aside.
    const qint64 average = MulDivRound(sum, 1, ratios.size()); // ten-thousandths of a percent
    const qint64 collected = MulDivRound(average, 1, 100); // hundredths
    // An average above 100 % would otherwise turn negative.
    return std::clamp<qint64>(10000 - collected, 0, 10000);
}

qint64 ShareOf(qint64 part, qint64 whole)
{
    return whole <= 0 ? 0 : std::clamp<qint64>(MulDivRound(part, 10000, whole), 0, 10000);
}

} // namespace corvan::db::doubtfulfund
