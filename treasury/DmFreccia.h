#pragma once
// TDmFreccia: the bank's payment-slip flows of a year, their slips with the invoices, assessments and
// collection orders behind them, and the data sets of the summary print. Queries only: every write
// is a stored call of pkFreccia.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::treasury {

class TDmFreccia : public QObject {
    Q_OBJECT
public:
    explicit TDmFreccia(TCVOraSession* session, QObject* parent = nullptr);
    ~TDmFreccia() override;

    TCVOraSession* Session() const { return m_session; }

    // the years with flows, latest first; the flows of a year (parameter ESER); their numbers and names
    TCVOraQuery *CiAnniFreccia = nullptr, *CIFRECCIA = nullptr, *CiFrecciaFiltro = nullptr;
    TDataSource *DSAnniFreccia = nullptr, *DSCIFRECCIA = nullptr, *DSFrecciaFiltro = nullptr;
    // the slips of the current flow, the assessments of the current slip's invoice, their orders
    TCVOraQuery *CIDettFrecciaFat = nullptr, *CIDettFrecciaAcc = nullptr, *CIDettFrecciaRev = nullptr;
    TDataSource *DSDettFrecciaFat = nullptr, *DSDettFrecciaAcc = nullptr, *DSDettFrecciaRev = nullptr;
    // the summary print: the slips of its view, the flow totals and the slip totals (SQL set by the print)
    TCVOraQuery *CiStmpRiepTracFreccia = nullptr, *CiStpTotTrac = nullptr, *CiStpTotProgr = nullptr;
    TDataSource *DSStmpRiepTracFreccia = nullptr, *DSStpTotTrac = nullptr, *DSStpTotProgr = nullptr;
    // the assessments and orders of the print's slips
    TCVOraQuery *CiStpAcc = nullptr, *CiStpRev = nullptr;
    TDataSource *DSStpAcc = nullptr, *DSStpRev = nullptr;

    // Sets the flows' year (reopening the flows and the look-ups).
    void SetYear(int year);
    int Year() const { return m_year; }

    void CloseAll();

private:
    TCVOraSession* m_session;
    int m_year = 0;
};

} // namespace corvan::treasury
