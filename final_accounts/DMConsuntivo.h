#pragma once
// TDMConsuntivo: the data sets the final-account forms share, read only: the years (of the plan,
// and those with a formed account), the formed account of the budget by side, the region's delegated
// functions and the community funds, the summary query each print writes its SELECT into, the users
// and the base data of the formed year chosen. Created by the form that opens it and freed after it.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::final_accounts {

class TDMConsuntivo : public QObject {
    Q_OBJECT
public:
    explicit TDMConsuntivo(QObject* parent = nullptr);
    ~TDMConsuntivo() override;
    // The instance while one exists.
    static TDMConsuntivo* instance();

    TCVOraSession* Session() const { return m_session; }
    // The plan's years, latest first, with `where` (a condition on ESER, or empty) between the FROM
    // and the ORDER BY lines.
    void SetYearCondition(const QString& where);

    TCVOraQuery *CFAnno = nullptr, *QueryAnniGenerati = nullptr;
    TDataSource *DSAnno = nullptr, *DSQAnniGenerati = nullptr;
    TCVOraQuery *CFStampaConsE = nullptr, *CFStampaConsS = nullptr, *VWCFSTAMPACONSSREG = nullptr, *VWCFSTAMPACONSSCOM = nullptr,
                *QueryStampeRiep = nullptr, *CFUtenti = nullptr, *CFInfoBase = nullptr;
    // the monitoring statements of the session (ESER and CODSES bound)
    TCVOraQuery *CFSTAMPAMONITORAGGIOE = nullptr, *CFSTAMPAMONITORAGGIOS = nullptr;
    TDataSource *DsMonitoraggioE = nullptr, *DsMonitoraggioS = nullptr;
    TDataSource *DsStampaConsE = nullptr, *DsStampaConsS = nullptr, *DsVWCFSTAMPACONSSREG = nullptr, *DsVWCFSTAMPACONSSCOM = nullptr,
                *DsQueryStampeRiep = nullptr, *DsUtenti = nullptr, *DsInfoBase = nullptr;

    // the years with a formed harmonised account, latest first
    TCVOraQuery* QueryAnniGenerati118 = nullptr;
    TDataSource* DSQAnniGenerati118 = nullptr;
    // the statements the office corrects before printing: the fund for doubtful receivables, the
    // balances and the result of administration, of every formed year (the forms filter the year)
    TCVOraQuery *VwPRNCFConsFSC118 = nullptr, *VwPRNCFConsEqBil118 = nullptr, *VwPRNCFConsRisAmm118 = nullptr;
    TDataSource *DsVwPRNCFConsFSC118 = nullptr, *DsVwPRNCFConsEqBil118 = nullptr, *DsVwPRNCFConsRisAmm118 = nullptr;

private:
    TCVOraSession* m_session = nullptr;
};

} // namespace corvan::final_accounts
