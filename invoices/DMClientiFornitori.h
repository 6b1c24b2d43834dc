#pragma once
// TDMClientiFornitori: the data module of the customers and suppliers communication: the headers of
// the years, the issued and received document rows and the types of the year's rows (details of the
// header), the subjects for the search, and the staged lines of the communication file.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::invoices {

class TDMClientiFornitori : public QObject {
    Q_OBJECT
public:
    explicit TDMClientiFornitori(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMClientiFornitori() override;

    TCVOraQuery *CTComPolRecAB = nullptr, *CTClienti = nullptr, *CTFornitori = nullptr, *CTTipoCampo = nullptr, *CfAnagrCredDeb = nullptr,
                *CTTracciati = nullptr;
    TDataSource *DSComPolRecAB = nullptr, *DSClienti = nullptr, *DSFornitori = nullptr, *DSTipoCampo = nullptr, *DSAnagrCredDeb = nullptr;
};

} // namespace corvan::invoices
