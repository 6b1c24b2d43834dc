#pragma once
// TDMEconomato: the petty-cash data module, created by the open procedure of each petty-cash command
// and freed with its form; the dialogs a petty-cash form opens (the commitment picker, the chapter
// overview among them) read the same instance. It opens nothing by itself: each form opens what it
// shows.
//
// VWFRMECCASSES / VWFRMECCASSEE list the boxes the user sees, each once: user 1 every box, any
// other user those linked to him and those linked to nobody (parameter IDRUTENTE, SetUser). The
// voucher lists and lines of each side, their years and next numbers (parameter ESER), the reasons of
// both sides, the commitments (VWFRMCFIMP) and assessments (VWFRMCFACC) lines may be charged on with
// what they have left, the cost centres, the invoices vouchers may still take, the banks, branches
// and nations of the box coordinates, and the draws and deposits with their shares over the boxes.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TDataSource;
}

namespace corvan::petty_cash {

class TDMEconomato : public QObject {
    Q_OBJECT
public:
    explicit TDMEconomato(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMEconomato() override;
    static TDMEconomato* instance();

    void SetSession(TCVOraSession* session);
    TCVOraSession* Session() const { return m_session; }
    // The user whose boxes the box queries list (the parameter of both).
    void SetUser(qint64 userId);
    // The user of the session code (0 when it has none).
    qint64 SessionUser() const;

    // Boxes, cash agents, banks
    TCVOraQuery *VWFRMECCASSES = nullptr, *VWFRMECCASSEE = nullptr, *ECVwCasseS = nullptr, *ECVwCasseE = nullptr;
    TDataSource *DSVWFRMECCASSES = nullptr, *DsVWFRMECCASSEE = nullptr, *DSVwCasseS = nullptr, *DsECVwCasseE = nullptr;
    TCVOraQuery *CFANAGRCRED = nullptr, *CFVwAnagrCredDeb = nullptr, *VWFRMCPBANCA = nullptr, *CPNazioni = nullptr;
    TDataSource *DSAnagrCred = nullptr, *DSVwAnagrCredDeb = nullptr, *DsVWFRMCPBANCA = nullptr, *DSNazioni = nullptr;
    TCVOraQuery* VWFRMCPAGENZIA = nullptr;
    TDataSource* DsVWFRMCPAGENZIA = nullptr;

    // Draws and deposits
    TCVOraQuery *QANNOPREL = nullptr, *VWFRMECPRELMAND = nullptr, *VWFRMECVERSREV = nullptr;
    TDataSource *DSANNOPREL = nullptr, *DsVWFRMECPRELMAND = nullptr, *DsVWFRMECVERSREV = nullptr;
    TCVOraQuery *VWFRMECPRELMANDCAS = nullptr, *VWFRMECVERSREVCAS = nullptr;
    TDataSource *DsVWFRMECPRELMANDCAS = nullptr, *DsVWFRMECVERSREVCAS = nullptr;

    // Reasons
    TCVOraQuery* ECCAUSALI = nullptr;
    TDataSource* DSCAUSALI = nullptr;

    // Vouchers
    TCVOraQuery *VWFRMECBECSPESA = nullptr, *VWFRMECBECENTRATA = nullptr;
    TDataSource *DsVWFRMECBECSPESA = nullptr, *DsVWFRMECBECENTRATA = nullptr;
    TCVOraQuery *VWFRMECDETTBECSPESA = nullptr, *VWFRMECDETTBECENTRATA = nullptr;
    TDataSource *DsVWFRMECDETTBECSPESA = nullptr, *DsVWFRMECDETTBECENTRATA = nullptr;
    TCVOraQuery *CFESERBECS = nullptr, *CFESERBECE = nullptr, *QMaxNum = nullptr, *QMaxNumEntrata = nullptr;
    TDataSource *DSCFESERBECS = nullptr, *DSCFESERBECE = nullptr, *DSQMaxNum = nullptr, *DsQMaxNumEntrata = nullptr;

    // What voucher lines point to
    TCVOraQuery* VwFrmCfImpCap = nullptr;
    TDataSource* DSVwFrmCfImpCap = nullptr;
    TCVOraTable* VWFRMCFIMP = nullptr;
    TDataSource* DsVWFRMCFIMP = nullptr;
    TCVOraTable* VWFRMCFACC = nullptr;
    TDataSource* DsVWFRMCFACC = nullptr;
    TCVOraQuery *vwfrmcfACCcap = nullptr, *CIFattAcq = nullptr, *VWFRMCFCENTRIDICOSTORICDES = nullptr, *CfCentriResp = nullptr;
    TDataSource *DsVWfrmcfACCcap = nullptr, *DsFattAcq = nullptr, *DSVWFRMCFCENTRIDICOSTORICDES = nullptr, *DSCentriResp = nullptr;

    // The next voucher number of the side ("S" or "E") in the year: 1 when the year has none.
    qint64 NextNumber(const QString& app, int year);

private:
    TCVOraSession* m_session = nullptr;
};

} // namespace corvan::petty_cash
