#pragma once
// TSummaryPrintForm: what the print forms of the summary tables of a formed year share: the year
// chooser over the formed years with the account's state beside it, the choice of table, and the
// page of the XML certificates whose lines the server writes for the session. A form states its
// tables, their data and their certificate.

#include "budget/preparation/BudgetPrintForm.h"
#include "print/XmlCertificate.h"

#include <optional>

class QGroupBox;
class QPushButton;

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVRadioGroup;
}

namespace corvan::budget {
class TFrQuadroConsuntivo;
}

namespace corvan::final_accounts {

class TDMConsuntivo;

// The rows by title of a side's view for the year :ESER, each with the columns of the year's surplus
// row (revenue, "A") or deficit row (expenditure, "D") when the year has one, zeros when it has not.
QString SummaryByTitleSql(const QString& view, bool revenue, const QStringList& surplusColumns);

class TSummaryPrintForm : public budget::TBudgetPrintForm {
    Q_OBJECT
public:
    QString Year() const;
    // The certificate of the current choice; none when the choice has no certificate.
    virtual std::optional<print::XmlCertificate> Certificate() const = 0;
    // The lines between the head and the root's closing tag; nullopt after a message.
    virtual std::optional<QStringList> BuildXml() = 0;
    bool AnteprimaXml();
    bool SalvaXml();
    bool ValidaXml();

    controls::TCVDBLookupCombo* EdtEsercizio = nullptr;
    controls::TCVRadioGroup* RGEntr_Spese = nullptr;
    QGroupBox* GBCreazioneXml = nullptr;
    QPushButton *BtnAnteprimaXml = nullptr, *BtnSalvaXml = nullptr, *BtnValidate = nullptr;
    budget::TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;

protected:
    TSummaryPrintForm(const QString& objectName, TDMConsuntivo* dm, QWidget* parent);
    // The server's lines of the certificate view that `function` names for `args`; nullopt after
    // the server's message.
    std::optional<QStringList> ViewLines(const QString& function, const QStringList& args);
    virtual void RGEntr_SpeseClick();
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    TDMConsuntivo* m_dm;

private:
    bool certificate(bool (print::TXmlCertificateWriter::*action)(const print::XmlCertificate&, const print::CoverValues&,
                                                                    const print::TXmlCertificateWriter::Build&));
    bool m_shown = false;
};

} // namespace corvan::final_accounts
