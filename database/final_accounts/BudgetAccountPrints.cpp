// The summaries of the account of the budget: the formed rows of a year by title, and the year's
// administration result as a surplus row "A" and a deficit row "D", one of them zero. The summary
// prints join a title's row with the row of their side; the certificates close with the management
// result of the same rows.

#include "database/final_accounts/FinalAccountsInternal.h"
#include "database/final_accounts/FormationInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"

#include <QStringList>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QString ByTitle(const QString& table, const QStringList& amounts)
{
    QStringList sums;
    for (const QString& a : amounts)
        sums << S("COALESCE(SUM(t.%1), 0) AS %1").arg(a);
    return S("SELECT t.ESER, t.CODTIT, MAX(t.DESTIT) AS DESTIT, %1 FROM %2 t GROUP BY t.ESER, t.CODTIT").arg(sums.join(S(", ")), table);
}

} // namespace

void DeclareBudgetAccountPrints(Module& m)
{
    m.view(S("VWPRNRIEPGENE"),
           ByTitle(S("CFSTAMPACONSE"), {S("IMPRESBIL"), S("IMPCOMPBIL"), S("IMPTOTBIL"), S("IMPRESRISC"), S("IMPCOMPRISC"), S("IMPTOTRISC"),
                                        S("IMPRESRIP"), S("IMPCOMPRIP"), S("IMPTOTRIP"), S("IMPRESACC"), S("IMPCOMPACC"), S("IMPTOTACC"),
                                        S("IMPMAGGMINRES"), S("IMPMAGGMINCOMP"), S("IMPMAGGMINRESSEGN"), S("IMPMAGGMINCOMPSEGN"), S("STANZINI")}));
    m.view(S("VWPRNRIEPGENS"),
           ByTitle(S("CFSTAMPACONSS"), {S("IMPRESBIL"), S("IMPCOMPBIL"), S("IMPTOTBIL"), S("IMPRESMAND"), S("IMPCOMPMAND"), S("IMPTOTMAND"),
                                        S("IMPRESRIP"), S("IMPCOMPRIP"), S("IMPTOTRIP"), S("IMPRESIMP"), S("IMPCOMPIMP"), S("IMPTOTIMP"),
                                        S("IMPMINRES"), S("IMPMINCOMP"), S("IMPMINRESSEGN"), S("IMPMINCOMPSEGN"), S("STANZINI")}));
    // the year's administration result (IMPORTO: the surplus on row "A", the deficit on row "D"), its
    // management result (IMPGESTIONE: what was assessed less what was committed, which the
    // certificates close with), for the summary tables the initial forecast of the side's kinds
    // (IMPPREV: surplus kinds 1 to 4, deficit kind 5) and the cash fund at 1 January (IMPCASSA)
    const auto split = [](const QString& result) {
        return S("CASE WHEN f.FLAVDISAV = 'A' THEN CASE WHEN %1 > 0 THEN %1 ELSE 0 END ELSE CASE WHEN %1 < 0 THEN -%1 ELSE 0 END END").arg(result);
    };
    m.view(S("VWPRNRIEPGENAVDIS"),
           S("SELECT r.ESER, f.FLAVDISAV, %1 AS IMPORTO, %2 AS IMPGESTIONE, "
             "CAST((SELECT COALESCE(SUM(q.IMPPREV), 0) FROM CFDATIQUADRI q WHERE q.ESER = r.ESER AND "
             "((f.FLAVDISAV = 'A' AND q.CODTIPOAVDISAV BETWEEN 1 AND 4) OR (f.FLAVDISAV = 'D' AND q.CODTIPOAVDISAV = 5))) AS BIGINT) AS IMPPREV, "
             "r.IMPCASSA FROM "
             "(SELECT y.ESER, COALESCE((SELECT SUM(e.IMPTOTACC) FROM CFSTAMPACONSE e WHERE e.ESER = y.ESER), 0) - "
             "COALESCE((SELECT SUM(s.IMPTOTIMP) FROM CFSTAMPACONSS s WHERE s.ESER = y.ESER), 0) AS GESTIONE, %3 AS RISULTATO, %4 AS IMPCASSA "
             "FROM (SELECT ESER FROM CFSTAMPACONSE UNION SELECT ESER FROM CFSTAMPACONSS) y) r "
             "CROSS JOIN (SELECT 'A' AS FLAVDISAV UNION ALL SELECT 'D' AS FLAVDISAV) f")
               .arg(split(S("r.RISULTATO")), S("CAST(%1 AS BIGINT)").arg(split(S("r.GESTIONE"))),
                    formation::AdministrationResult(formation::Layout::Traditional, S("y.ESER")),
                    formation::CashFundAtStart(formation::Layout::Traditional, S("y.ESER"))));
}

} // namespace corvan::db
