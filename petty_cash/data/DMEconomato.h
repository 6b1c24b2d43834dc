#pragma once
// TDMEconomato: the petty-cash data module, open while the voucher form is. VwFrmCfImpCap stands on
// the chapter of the current voucher (its parameter IDCAPITOLO); the availability summary takes its
// heading from there. VWFRMCFIMP lists the commitments that vouchers may be charged on, with what they
// still have available; the commitment picker searches it and leaves its filter as it found it.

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

    TCVOraQuery* VwFrmCfImpCap = nullptr;
    TDataSource* DSVwFrmCfImpCap = nullptr;
    TCVOraTable* VWFRMCFIMP = nullptr;
    TDataSource* DsVWFRMCFIMP = nullptr;
};

} // namespace corvan::petty_cash
