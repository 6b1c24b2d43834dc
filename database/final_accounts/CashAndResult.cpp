// The cash fund at 1 January, the cash at 31 December and the administration result of a year, from
// the formed rows of either layout and the initial balances the treasury records.

#include "database/final_accounts/FormationInternal.h"

namespace corvan::db::formation {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Each total as the sum of its residues' and its competence's parts.
struct Rows {
    QString revenue, collected, active;
    QString expenditure, paid, passive;
};

QString Both(const char* residues, const char* competence)
{
    return S("COALESCE(x.%1, 0) + COALESCE(x.%2, 0)").arg(S(residues), S(competence));
}

const Rows& RowsOf(Layout layout)
{
    static const Rows traditional{S("CFSTAMPACONSE"), Both("IMPRESRISC", "IMPCOMPRISC"), Both("IMPRESRIP", "IMPCOMPRIP"),
                                  S("CFSTAMPACONSS"), Both("IMPRESMAND", "IMPCOMPMAND"), Both("IMPRESRIP", "IMPCOMPRIP")};
    static const Rows harmonised{S("CFCONSE118"), Both("IMPRESRISC", "IMPCOMPRISC"), Both("IMPRESPRECRIP", "IMPRESCOMPRIP"),
                                 S("CFCONSS118"), Both("IMPRESPAG", "IMPCOMPPAG"), Both("IMPRESPRECRIP", "IMPRESCOMPRIP")};
    return layout == Layout::Harmonised ? harmonised : traditional;
}

// The sum of `figure` (over the alias "x") of `table` over the formed rows `where` names.
QString Over(const QString& table, const QString& figure, const QString& where)
{
    return S("(SELECT COALESCE(SUM(%1), 0) FROM %2 x WHERE %3)").arg(figure, table, where);
}

// The year of the latest balance recorded up to `yearSql`.
QString LatestBalanceYear(const QString& yearSql)
{
    return S("(SELECT MAX(b.ESER) FROM CFSALDICASSA b WHERE b.ESER <= %1)").arg(yearSql);
}

} // namespace

QString CashFundAtStart(Layout layout, const QString& yearSql)
{
    const Rows& r = RowsOf(layout);
    const QString since = S("x.ESER < %1 AND x.ESER >= COALESCE(%2, 0)").arg(yearSql, LatestBalanceYear(yearSql));
    return S("CAST(COALESCE((SELECT COALESCE(s.IMPORTO, 0) FROM CFSALDICASSA s WHERE s.ESER = %1), 0) + %2 - %3 AS BIGINT)")
        .arg(LatestBalanceYear(yearSql), Over(r.revenue, r.collected, since), Over(r.expenditure, r.paid, since));
}

QString CashAtEnd(Layout layout, const QString& yearSql)
{
    const Rows& r = RowsOf(layout);
    const QString year = S("x.ESER = %1").arg(yearSql);
    return S("CAST(%1 + %2 - %3 AS BIGINT)").arg(CashFundAtStart(layout, yearSql), Over(r.revenue, r.collected, year), Over(r.expenditure, r.paid, year));
}

QString UnregularisedPayments(const QString& yearSql)
{
    return S("COALESCE((SELECT COALESCE(d.PAGAZIONIESECNREG, 0) FROM CFDATIQUADRIESER d WHERE d.ESER = %1), 0)").arg(yearSql);
}

QString AdministrationResult(Layout layout, const QString& yearSql)
{
    const Rows& r = RowsOf(layout);
    const QString year = S("x.ESER = %1").arg(yearSql);
    return S("CAST(%1 - %2 + %3 - %4 AS BIGINT)")
        .arg(CashAtEnd(layout, yearSql), UnregularisedPayments(yearSql), Over(r.revenue, r.active, year), Over(r.expenditure, r.passive, year));
}

} // namespace corvan::db::formation
