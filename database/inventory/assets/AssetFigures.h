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

// The value of the asset `a` of `table` (key `key`, cost `cost`) at the ISO date `date`: its cost, plus
// its variations up to the date, less the booked instalments of the years up to `closedYear`. `expr`
// reads the joins, which group the variations and the instalments once (`tag` names them apart): a
// lookup per asset would read those tables whole for each one.
struct AssetValue {
    QString expr, joins;
};

inline AssetValue AssetValueAt(const QString& key, const QString& cost, const QString& date, int closedYear, const QString& tag)
{
    // whole cents in both engines (a sum of BIGINT is NUMERIC on PostgreSQL)
    return { QStringLiteral("CAST(COALESCE(a.%1, 0) + COALESCE(%2v.S, 0) - COALESCE(%2p.S, 0) AS BIGINT)").arg(cost, tag),
        QStringLiteral(" LEFT JOIN (SELECT %1, SUM(IMPVARVALORE) AS S FROM PIVARIAZBENI WHERE %1 IS NOT NULL AND DTAVARIAZ <= '%2' GROUP BY %1) %3v "
                       "ON %3v.%1 = a.%1 LEFT JOIN (SELECT %1, SUM(IMPAMMORT) AS S FROM PIPIANIAMMORT WHERE %1 IS NOT NULL AND FLCONTABIL = 'S' "
                       "AND ANNOAMMORT <= %4 GROUP BY %1) %3p ON %3p.%1 = a.%1")
            .arg(key, date, tag)
            .arg(closedYear) };
}

} // namespace corvan::db::inventory
