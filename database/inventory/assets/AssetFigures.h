#pragma once
// The inventory's figures that more than one print or form shows, each defined here once.

#include <QString>

namespace corvan::db::inventory {

// What is left of the debt or credit `d` (a row of PIDEBCRED) at the ISO date `date`: its amount less
// the capital of the instalments paid or collected by then.
inline QString DebtCreditResidual(const QString& d, const QString& date)
{
    return QStringLiteral("(%1.IMPORTO - COALESCE((SELECT SUM(r.IMPQUOTACAPIT) FROM PIDEBCREDRATE r WHERE r.IDDEBCRED = %1.IDDEBCRED "
                          "AND r.FLRISCPAG = 'S' AND r.DTASCADRATA <= '%2'), 0))")
        .arg(d, date);
}

// The value of the asset `a` of `table` (key `key`, cost `cost`) at the ISO date `date`: nothing before it
// came in or after it ceased; else its cost, plus its variations up to the date, less the booked
// instalments of the years up to `closedYear`, and for a movable asset the share of its quantity not
// disposed of by the date. `expr` reads the joins, which group the variations, the instalments and the
// disposals once (`tag` names them apart): a lookup per asset would read those tables whole for each one.
struct AssetValue {
    QString expr, joins;
};

// The quantity of the movable asset `a` (joined with AssetValueAt's tag) left at the date.
inline QString MovableQuantityLeft(const QString& tag)
{
    return QStringLiteral("(COALESCE(a.QUANTITA, 0) - COALESCE(%1c.S, 0))").arg(tag);
}

inline AssetValue AssetValueAt(const QString& key, const QString& cost, const QString& date, int closedYear, const QString& tag)
{
    const bool movable = key == QLatin1String("IDBENEMOBILE");
    // whole cents in both engines (a sum of BIGINT is NUMERIC on PostgreSQL)
    const QString full = QStringLiteral("CAST(COALESCE(a.%1, 0) + COALESCE(%2v.S, 0) - COALESCE(%2p.S, 0) AS BIGINT)").arg(cost, tag);
    const QString in = QStringLiteral("(a.DTAPROVEN IS NULL OR a.DTAPROVEN <= '%1')").arg(date);
    QString expr, joins = QStringLiteral(" LEFT JOIN (SELECT %1, SUM(IMPVARVALORE) AS S FROM PIVARIAZBENI WHERE %1 IS NOT NULL AND (DTAVARIAZ IS NULL OR DTAVARIAZ <= '%2') GROUP BY %1) %3v "
                                         "ON %3v.%1 = a.%1 LEFT JOIN (SELECT %1, SUM(IMPAMMORT) AS S FROM PIPIANIAMMORT WHERE %1 IS NOT NULL AND FLCONTABIL = 'S' "
                                         "AND ANNOAMMORT <= %4 GROUP BY %1) %3p ON %3p.%1 = a.%1")
                                 .arg(key, date, tag)
                                 .arg(closedYear);
    if (movable) {
        // the units left at the asset's own rate, rounded to the cent alike on both engines
        expr = QStringLiteral("CASE WHEN NOT %1 OR %2 <= 0 THEN 0 WHEN COALESCE(%3c.S, 0) = 0 THEN %4 ELSE CAST(ROUND(%4 * 1.0 * %2 / a.QUANTITA, 0) AS BIGINT) END")
                   .arg(in, MovableQuantityLeft(tag), tag, full);
        joins += QStringLiteral(" LEFT JOIN (SELECT IDBENEMOBILE, SUM(QUANTITA) AS S FROM PIBENIMOBCESSAZ WHERE FLTIPO = 'F' AND (DTACESSAZ IS NULL OR DTACESSAZ <= '%1') "
                                "GROUP BY IDBENEMOBILE) %2c ON %2c.IDBENEMOBILE = a.IDBENEMOBILE")
                     .arg(date, tag);
    } else {
        expr = QStringLiteral("CASE WHEN %1 AND (a.DTACESSAZ IS NULL OR a.DTACESSAZ > '%2') THEN %3 ELSE 0 END").arg(in, date, full);
    }
    return { expr, joins };
}

} // namespace corvan::db::inventory
