#pragma once
// TFormStampaFatture ("Stampa Fatture"): the body's sale invoices on paper, the bank payment slips
// (modello Freccia) that go with them, or both, for a range of protocol numbers, registration and
// document dates, a document type and a section. Opened by the menu (STPFATVEN) on a data module of
// its own, or by the invoice form's print button on the invoice form's data module with the
// invoice's protocol number and document type.

#include "platform/report/Document.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolBar;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace report {
struct ReportDefinition;
}
}

namespace corvan::invoices {

class TDMIva;

// Registers the open procedure with the command dispatcher (STPFATVEN passes 0, 0).
void RegisterInvoicePrintForms();

class TFormStampaFatture : public QDialog {
    Q_OBJECT
public:
    enum Modello { SoloFattura = 0, SoloFreccia = 1, Entrambi = 2 };

    // Empty (or "0") protocol number and document type: the menu, on a data module of its own.
    static void ShowForm(const QString& caption, const QString& user, const QString& numProt, const QString& idTipDoc);
    // The sale-invoice layout of one invoice, for the invoice form's image tab; empty (after saying
    // why) when the invoice has no heading or the layout cannot be read.
    static std::shared_ptr<report::Document> ImmagineFattura(TDMIva* iva, qint64 idFatt, const QString& caption);

    TFormStampaFatture(TDMIva* iva, bool fromInvoices, QWidget* parent = nullptr);
    ~TFormStampaFatture() override;

    void Setup(const QString& caption, const QString& user, const QString& numProt, const QString& idTipDoc);
    void FormShow();

    bool FromInvoices() const { return m_fromInvoices; }
    int ModelloScelto() const;
    // "01/01/" and the year of the working date, to the working date, for both ranges.
    void ImpostaDatePredefinite();
    void CambioModello();
    // The four dates and the document type, then the form's mandatory edits.
    bool ControllaCampiFatture();
    // Opens the invoices (models 0, 2) and the slips (models 1, 2) of the choices.
    void SelezionaFatture();
    bool Anteprima();
    bool Stampa();
    bool ModificaReport();

    // Tests run the form through a driver in place of the modal loop.
    using Driver = std::function<void(TFormStampaFatture&)>;
    static Driver SetDriver(Driver driver);

    controls::TCVEdit *EdtDaProt = nullptr, *EdtAProt = nullptr, *EdtDaDataReg = nullptr, *EdtADataReg = nullptr,
                      *EdtDaDataDoc = nullptr, *EdtADataDoc = nullptr, *EdtCodSez = nullptr;
    QPushButton *LblDa = nullptr, *LblA = nullptr;
    controls::TCVDBLookupCombo *CBTipDoc = nullptr, *CBSezionale = nullptr;
    controls::TCVRadioGroup* RGModello = nullptr;
    QGroupBox *GBProtocollo = nullptr, *GBDataReg = nullptr, *GBDataDoc = nullptr, *GBSezionale = nullptr;
    QPushButton *BtnAbbandona = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnModificaReport = nullptr;
    QCheckBox* CBStampaPers = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* BtnEsci = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar *StatusBar = nullptr, *StatusBarDown = nullptr;
    TCVOraQuery* CFLookup = nullptr;
    TDataSource* DSLookup = nullptr;

    TDMIva* Iva() const { return m_iva; }

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool InviaStampa(bool printer);
    // One template over the data selected; null when there is nothing to print or it failed (said).
    std::shared_ptr<report::Document> StampaModelloFatture(const QString& file, bool slip, bool custom);
    void impostaIntestazione(report::ReportDefinition& r) const;
    void lookUp(controls::TCVEdit* edit, controls::TCVEdit* next);
    void sezioneDaCodice();
    bool bilingue() const;
    QChar lingua() const;
    void closeData();

    TDMIva* m_iva;
    bool m_fromInvoices;
    QString m_caption, m_user, m_testataSql, m_frecciaSql;
    bool m_shown = false, m_closed = false, m_syncing = false;
};

} // namespace corvan::invoices
