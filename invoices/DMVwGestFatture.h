#pragma once
// TDMVwGestFatture: the side of the invoice list: the registration years that have invoices (the entry
// with an empty year stands for the invoices not yet protocolled) and, for the year chosen, the
// creditors of purchase invoices and the debtors of sale invoices.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::invoices {

class TDMVwGestFatture : public QObject {
    Q_OBJECT
public:
    // The key of the entry of the invoices not protocolled yet.
    static constexpr const char* NotProtocolled = "0";

    explicit TDMVwGestFatture(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMVwGestFatture() override;

    void CloseAll();

    // ID (the year, "0" for "not protocolled"), ESERREG (year as text, empty for "not protocolled") and
    // DESESER; calculated DESANNO, the year or "Non Protocollate"; latest first.
    TCVOraQuery* CIEser = nullptr;
    // IDCREDDEB, DENOMINAZIONE, FLCREDDEB, INDATTIVO, CODFISC, PARTIVA of the year of CIEser's row.
    TCVOraQuery *CIFattCred = nullptr, *CIFattDeb = nullptr;
    TDataSource *DSEser = nullptr, *DSFattCred = nullptr, *DSFattDeb = nullptr;
};

} // namespace corvan::invoices
