// The account of the budget of a year as it stood at a day of that year: the rows of the traditional
// statement worked out from the movements up to that day, as work rows of the session that asked
// (two users monitoring at different days never see each other's figures), with the totals by title
// the summaries print beside the year's surplus or deficit.

#include "database/final_accounts/FormationInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QString MonitoringTable(figures::Side side)
{
    return side == figures::Side::Revenue ? S("CFSTAMPAMONITORAGGIOE") : S("CFSTAMPAMONITORAGGIOS");
}

int Monitor(CallContext& c, figures::Side side)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    const std::optional<QDate> day = c.date(S("DTACALCOLO"));
    if (!year || !day)
        return c.fail(S("Inserire Anno e Data"));
    if (day->year() != *year)
        return c.fail(S("Non si può inserire una data che non sia relativa all'anno"));
    const QString table = MonitoringTable(side);
    const QString session = QString::number(c.sessionCode());
    c.registerWorkTable(table);
    formation::WriteStatement(c.sql(), side, table, *year, day, S("CODSES = %1").arg(session), {S("CODSES"), S("DTACALCOLO")},
                              {session, S("'%1'").arg(day->toString(Qt::ISODate))});
    return 1;
}

// The totals by title of the session's rows, with the surplus (revenue) or deficit (expenditure) of
// the administration result of the year in IMPORTO.
QString SummaryByTitle(const QString& table, const QStringList& amounts, const char* flag)
{
    QStringList sums;
    for (const QString& a : amounts)
        sums << S("CAST(SUM(t.%1) AS BIGINT) AS %1").arg(a);
    return S("SELECT t.ESER, t.CODSES, t.CODTIT, MIN(t.DESTIT) AS DESTIT, MIN(t.DTACALCOLO) AS DTACALCOLO, %1, "
             "COALESCE(MIN(a.IMPORTO), 0) AS IMPORTO FROM %2 t LEFT JOIN (SELECT ESER, CAST(SUM(IMPORTO) AS BIGINT) AS IMPORTO "
             "FROM VWPRNAVDISAV WHERE FLAVDISAV = '%3' GROUP BY ESER) a ON a.ESER = t.ESER GROUP BY t.ESER, t.CODSES, t.CODTIT")
        .arg(sums.join(S(", ")), table, S(flag));
}

} // namespace

void DeclareMonitoring(Module& m)
{
    // the statement's columns with the day of the computation
    QString revenue = formation::StatementColumns(figures::Side::Revenue);
    revenue.replace(S("ESER:i "), S("ESER:i DTACALCOLO:d "));
    const QString expenditure = formation::StatementColumns(figures::Side::Expenditure).replace(S("IMPMINCOMPSEGN:a "),
                                                                                                 S("IMPMINCOMPSEGN:a DTACALCOLO:d "));
    Columns(m.table(S("CFSTAMPAMONITORAGGIOE")), revenue).index({S("CODSES"), S("ESER")});
    Columns(m.table(S("CFSTAMPAMONITORAGGIOS")), expenditure).index({S("CODSES"), S("ESER")});
    m.view(S("VWPRNCFMONITORAGGIOE"), S("SELECT t.* FROM CFSTAMPAMONITORAGGIOE t"));
    m.view(S("VWPRNCFMONITORAGGIOS"), S("SELECT t.* FROM CFSTAMPAMONITORAGGIOS t"));
    const QStringList budget{S("IMPRESBIL"), S("IMPCOMPBIL"), S("IMPTOTBIL"), S("IMPRESRIP"), S("IMPCOMPRIP"), S("IMPTOTRIP")};
    m.view(S("VWPRNMONITRIEPGENE"),
           SummaryByTitle(S("CFSTAMPAMONITORAGGIOE"),
                          budget + QStringList{S("IMPRESRISC"), S("IMPCOMPRISC"), S("IMPTOTRISC"), S("IMPRESACC"), S("IMPCOMPACC"),
                                               S("IMPTOTACC"), S("IMPMAGGMINRESSEGN"), S("IMPMAGGMINCOMPSEGN")},
                          "A"));
    m.view(S("VWPRNMONITRIEPGENS"),
           SummaryByTitle(S("CFSTAMPAMONITORAGGIOS"),
                          budget + QStringList{S("IMPRESMAND"), S("IMPCOMPMAND"), S("IMPTOTMAND"), S("IMPRESIMP"), S("IMPCOMPIMP"),
                                               S("IMPTOTIMP"), S("IMPMINRESSEGN"), S("IMPMINCOMPSEGN")},
                          "D"));

    const std::vector<Param> params{In(S("ESER"), ParamType::Integer), In(S("DTACALCOLO"), ParamType::Date), SessionParam(S("CODSES"))};
    const QString own = S("work rows of the calling session only");
    RegisterFunction(S("PKSTAMPECHIUSURA"), S("fnMonitoraggioE"), params, [](CallContext& c) { return Monitor(c, figures::Side::Revenue); })
        .withoutLock(own);
    RegisterFunction(S("PKSTAMPECHIUSURA"), S("fnMonitoraggioS"), params,
                     [](CallContext& c) { return Monitor(c, figures::Side::Expenditure); })
        .withoutLock(own);
}

} // namespace corvan::db
