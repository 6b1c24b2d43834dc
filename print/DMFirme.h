#pragma once
// TDMFirme: the signature blocks at the bottom of payment and collection orders, their lists and
// purchase orders. A print form hands it the data source of the document it prints, its report and
// the band; the blocks of the officials who sign that kind of document on the document's date are
// added to the band as labels and a line (left: role 1, right: role 2).
//
// Created at start-up, before the log-in: it reaches the body's schema only through the session
// given with SetSession().

#include <QObject>
#include <QString>

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TDataSource;
}
namespace corvan::report {
struct ReportDefinition;
struct Band;
}

namespace corvan::print {

class TDMFirme : public QObject {
    Q_OBJECT
public:
    explicit TDMFirme(QObject* parent = nullptr);
    ~TDMFirme() override;

    // The one instance of the run (created at start-up); null before.
    static TDMFirme* instance();

    void SetSession(TCVOraSession* session);

    // kind 'E': a list of collection orders, 'S': a list of payment orders. Returns the blocks added.
    int ImpostaFirmeDistinta(TDataSource* source, report::ReportDefinition& report, QChar kind, bool bilingual, report::Band& band);
    // kind 'E': a collection order, 'S': a payment order.
    int ImpostaFirmeMandRev(TDataSource* source, report::ReportDefinition& report, QChar kind, bool bilingual, report::Band& band);
    // A purchase order, always in the one-language layout.
    int ImpostaFirmeOrdine(TDataSource* source, report::ReportDefinition& report, report::Band& band);

    TCVOraQuery* CFFirmeDistMand = nullptr;
    TCVOraQuery* CFFirmeDistRev = nullptr;
    TCVOraQuery* CFFirmeMand = nullptr;
    TCVOraQuery* CFFirmeRev = nullptr;
    TCVOraQuery* CFFirmeOrdine = nullptr;

private:
    int imposta(TCVOraQuery* query, const QString& dateColumn, TDataSource* source, report::ReportDefinition& report,
                bool bilingual, report::Band& band);
};

// The document date of the source's current row as ISO text ("" when missing or not a date); the
// column may hold a date, ISO text or "dd/mm/yyyy" text.
QString DocumentIsoDate(TDataSource* source, const QString& column);

} // namespace corvan::print
