#pragma once
// What the certificate and the letter of withholdings paid share: the year, the range of creditors,
// the protocol and the date typed for the page, the rows of the year's withholdings on payment orders
// with the creditor of the current row, and the body's heading with its address, fiscal code and VAT
// number. A page group per creditor.

#include "withholding/WithholdingPrintForm.h"

namespace corvan::withholding {

class TCertificatePrintForm : public TWithholdingPrintForm {
    Q_OBJECT
public:
    ~TCertificatePrintForm() override;

    void Abbandona() override;
    // The date the page carries: the one typed, else the working date.
    QDate PrintDate() const;

    // The year and the creditors are the base's controls under these prints' names.
    controls::TCVDBLookupCombo* CBEser = nullptr;
    controls::TCVEdit *EdtCredI = nullptr, *EdtCredF = nullptr, *EdtNumProt = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    QPushButton *CVLabel1 = nullptr, *CVLabel2 = nullptr;

protected:
    TCertificatePrintForm(const char* objectName, TDMSostImposta* dm, QWidget* parent);
    void OnShow() override;
    bool Check() override;
    bool HasData() override;
    void CloseData() override;
    // The rows, the creditor of the current row and its two places.
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    // Opens the rows of the criteria in `order`, with the further condition and values given.
    bool OpenRows(const QString& order, const QString& condition = QString(), const QVariantHash& values = {});
    // The heading's option labels of one language ('0', '1'): the address, "Cod.Fisc. " and "Partita
    // I.V.A. " (in German "Steuernr. ", "Mwst. Nr. ") followed by the options' values, each only when
    // the option exists; `suffix` names the twins ("Ita", "Deu").
    static void SetOptionLabels(report::ReportDefinition& t, const QString& suffix, QChar language);
    // The protocol trimmed and the date typed, empty when none, into the labels named.
    void SetProtocol(report::ReportDefinition& t, const QString& number, const QString& date) const;
};

} // namespace corvan::withholding
