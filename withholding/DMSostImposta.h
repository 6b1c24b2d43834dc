#pragma once
// TDMSostImposta: the data sets of the withholding agent's lists: the years, the withholding types, the
// collection-order details that carry withholdings still to pay over, the payment orders made from
// them, and the chapter of the current row.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TDataSource;
}

namespace corvan::withholding {

class TDMSostImposta : public QObject {
    Q_OBJECT
public:
    explicit TDMSostImposta(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMSostImposta() override;

    TCVOraSession* Session() const { return m_session; }

    TCVOraQuery* CFAnno = nullptr;
    TDataSource* DSAnno = nullptr;
    TCVOraQuery* CFTipiRitenute = nullptr;
    TDataSource* DSTipiRitenute = nullptr;
    // Its SQL is set by the wizard from the criteria; the rows of vwFRMCFGenMandDaNRev.
    TCVOraQuery* vwFRMCFGenMandDaNRev = nullptr;
    TDataSource* DsCFGenMandDaNRev = nullptr;
    // Parameter CODSES: the orders of the session's last generation.
    TCVOraQuery* vwFRMCFMandDaRevRit = nullptr;
    TDataSource* DsMandDaRevRit = nullptr;
    // Parameter IDCAPITOLO.
    TCVOraQuery* CFCapitoliPeg = nullptr;
    TDataSource* DSCapitoliPeg = nullptr;
    // The certificates and letters of withholdings paid: the creditors of the range, the rows of
    // VWPRNFATRIT (each print sets its condition and order), the creditor of the current row with
    // its places of birth (or nation) and residence.
    TCVOraQuery* CFAnagrCred = nullptr;
    TDataSource* DSAnagrCred = nullptr;
    TCVOraTable* CFFATRIT = nullptr;
    TDataSource* DSFatRit = nullptr;
    TCVOraQuery* VwDatiCred = nullptr;
    TDataSource* DSDatiCred = nullptr;
    TCVOraQuery* CPCitta = nullptr;
    TDataSource* DSCitta = nullptr;
    TCVOraQuery* CPCittaRes = nullptr;
    TDataSource* DSCittaRes = nullptr;

private:
    TCVOraSession* m_session;
};

} // namespace corvan::withholding
