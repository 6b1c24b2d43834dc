#pragma once
// TDMIva: the data module of invoices and VAT, as far as the movement dialogs read it: the
// withholding types with their rates.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::invoices {

class TDMIva : public QObject {
    Q_OBJECT
public:
    explicit TDMIva(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMIva() override;

    // IDTIPORIT, CODTIPORIT, DESTIPORIT (all languages) and the rates PERCASS, PERCRIT, PERCINPS,
    // PERCREG1, PERCPROV1, PERCCOM (percentages), in code order.
    TCVOraQuery* CfTipiRitenute = nullptr;
    TDataSource* DSTipiRitenute = nullptr;
};

} // namespace corvan::invoices
