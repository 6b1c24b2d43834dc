#pragma once
// TFormStampaEntr_Spese: the account of the budget of a formed year in the traditional layout: revenue
// by title, category and resource, expenditure by title, function, service and intervention, each with
// or without its general summary, the two special expenditure statements, and their XML certificates.
// Every figure comes from the formed statement rows.

#include "budget/preparation/BudgetPrintForm.h"
#include "print/XmlCertificate.h"

#include <optional>
#include <vector>

class QGroupBox;
class QPushButton;
class QTabWidget;
class QWidget;

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVRadioGroup;
}

namespace corvan::budget {
class TFrQuadroConsuntivo;
}

namespace corvan::final_accounts {

class TDMConsuntivo;

class TFormStampaEntr_Spese : public budget::TBudgetPrintForm {
    Q_OBJECT
public:
    // The statements, by the kind of data they read.
    enum Statement { Entrate = 1, Spese = 2, RiepilogoEntrate = 3, RiepilogoSpese = 4, FunzioniDelegate = 5, FondiComunitari = 6 };

    explicit TFormStampaEntr_Spese(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaEntr_Spese() override;

    static void ShowForm(const QString& caption, const QString& user);

    QString Year() const;
    // What "Anteprima" and "Stampa" print for the current choice, in order.
    std::vector<Statement> Sequence() const;
    // The main statements of a side ("Entrate", "Spese", "Entrambe") and a summary choice ("Senza
    // Riepilogo", "Solo Riepilogo", "Tutto"), in the order they print.
    static std::vector<Statement> MainSequence(int side, int summary);
    static QString TemplateOf(Statement s, bool specialStatute);
    QString TemplateName() const override;
    QStringList TemplateNames() const override;
    // The certificate of the current choice; none for "Entrambe" or a summary.
    std::optional<print::AccountCertificate> CertificateKind() const;
    // The certificate's content after its head; nullopt after a message ("Dati non trovati", the
    // server's diagnostics).
    std::optional<QStringList> BuildXml();
    bool AnteprimaXml();
    bool SalvaXml();
    bool ValidaXml();
    // The statements printed by the last "Anteprima" or "Stampa" (the empty ones left out).
    const std::vector<Statement>& Printed() const { return m_printed; }

    void RGEntr_SpeseClick();
    void RGRiepilogoClick();
    void RGCap_BilancioClick();
    void RgpAltreClick();
    void PageChange();

    controls::TCVDBLookupCombo* EdtEsercizio = nullptr;
    QTabWidget* PCSceltaStampe = nullptr;
    QWidget *TSPrincipali = nullptr, *TSAltre = nullptr;
    controls::TCVRadioGroup *RGEntr_Spese = nullptr, *RGRiepilogo = nullptr, *RGCap_Bilancio = nullptr, *RgpAltre = nullptr, *RGMov = nullptr,
                            *RGValuta = nullptr;
    QGroupBox* GBCreazioneXml = nullptr;
    QPushButton *BtnAnteprimaXml = nullptr, *BtnSalvaXml = nullptr, *BtnValidate = nullptr;
    budget::TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The data of a statement, its data set opened for the year.
    PrintData PrepareStatementData(Statement s);
    bool certificate(bool (print::TXmlCertificateWriter::*action)(const print::XmlCertificate&, const print::CoverValues&,
                                                                    const print::TXmlCertificateWriter::Build&));

    TDMConsuntivo* m_dm = nullptr;
    QString m_specialStatute;
    Statement m_current = Entrate;
    std::vector<Statement> m_printed;
};

} // namespace corvan::final_accounts
