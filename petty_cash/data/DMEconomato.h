#pragma once
// TDMEconomato: the petty-cash data module, open while the voucher form is. VwFrmCfImpCap stands on
// the chapter of the current voucher (its parameter IDCAPITOLO); the availability summary takes its
// heading from there.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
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
};

} // namespace corvan::petty_cash
