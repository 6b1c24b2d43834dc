#pragma once
// TFormStampaRevMand: the print of payment orders (kind "M") and collection orders (kind "R") on
// their official form, as a two-step wizard. A first print ("Stampa") takes the orders of the year
// and range never printed, a reprint ("Ristampa") those printed already. The server prepares the
// session's rows; the user may leave orders out and previews, prints or writes a PDF file. Only an
// order really printed or written is recorded, when the form closes; a preview, a cancelled dialog
// or a failed call records nothing. "Annulla Stampa" gives a range of orders back their unprinted
// state.

#include "platform/report/Document.h"
#include "platform/report/ReportModel.h"
#include "print/PrintWizard.h"

#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TCVOraTable;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::treasury {

class TFormStampaRevMand : public print::TPrintWizard {
    Q_OBJECT
public:
    enum Kind { Reversali = 0, Mandati = 1 };

    // The data sets of the kind's data module the print works on.
    struct KindData {
        TCVOraTable* detail = nullptr;   // CFDettaglio, pointed at the print view
        TDataSource* detailSource = nullptr;
        TCVOraQuery* query = nullptr;    // Query: the calculated orders of the tree
        TDataSource* querySource = nullptr;
        TCVOraQuery* lookup = nullptr;   // CFPrnMandati or CFPrnReversali
        TDataSource* lookupSource = nullptr;
        QString currentNumber;           // of the order current in the caller; "" from the menu
    };

    explicit TFormStampaRevMand(QWidget* parent = nullptr);
    ~TFormStampaRevMand() override;

    // kind "M" or "R"; `createData`: the form holds a data module of its own (from the menu), else
    // it works on the caller's and starts at the caller's current order.
    static void ShowForm(const QString& caption, const QString& user, const QString& kind, bool createData);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaRevMand&)>;
    static Driver SetDriver(Driver driver);
    // The file a print is written to (the save dialog, filter "*.pdf"); "" when cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static FileChooser SetFileChooser(FileChooser chooser);
    // The first and last value of `field` over the year's rows of the query text; both "" when none.
    static QPair<QString, QString> PrimoUltimoNumero(const QString& sql, const QString& field, const QString& year);

    void Setup(const QString& caption, const QString& user, bool fromMenu, const KindData& data);
    void ImpostaTipo(int kind);
    int Tipo() const { return m_kind; }
    void FormShow() override;

    // --- the wizard
    void BtnNextClick() override;
    void BtnPriorClick() override;
    void YearLeft();
    void LblDaClick();
    void LblAClick();

    // --- the print
    bool CalcolaOrdini();
    bool Calculated() const { return m_calculated; }
    // The keys of the orders selected in the tree: left out of the print.
    QStringList Excluded() const;
    bool Anteprima();
    bool Stampa();
    void StampaSuFile(bool on);
    bool ModificaReport();
    void Abbandona();
    bool AnnullaStampa();
    void BtnAnnullaClick() override;
    bool Printed() const { return m_printed; }
    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    // The language digit of the print ('0' Italian first, '1' German first).
    QChar PrintLanguage() const;

    void done(int result) override;
    void reject() override;

    QWidget *TS1 = nullptr, *TS2 = nullptr;
    // TS1
    QLabel* LblTitolo = nullptr;
    // TS2
    controls::TCVEdit *EdtEsercizio = nullptr, *EdtNumDa = nullptr, *EdtNumA = nullptr;
    QPushButton *LblDa = nullptr, *LblA = nullptr;
    QLabel *LblDesDa = nullptr, *LblDesA = nullptr;
    QLineEdit* EdtDtaStampa = nullptr; // the print date of the order the look-up "Da" chose
    QPushButton *BtnCalcola = nullptr, *BtnAbbandona = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAnnullaStampa = nullptr,
                *BtnModReport = nullptr;
    controls::TCVDBTreeView* DBTreeOrdini = nullptr;
    QGroupBox* GbOpzioni = nullptr;
    QSpinBox* EdtNumCopie = nullptr;
    QCheckBox *ChkCopia = nullptr, *ChkStpFile = nullptr, *ChkStpPers = nullptr;
    QToolButton* BtnOrdineLingue = nullptr;
    QAction *ItaTed = nullptr, *TedIta = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* fcStatusBarTs2 = nullptr;

protected:
    void retranslateUi() override;

private:
    enum class Device { Screen, Printer, PdfFile };
    void buildUi();
    QWidget* buildTs1();
    QWidget* buildTs2();
    void showPage(QWidget* page);
    void InizializzaPasso();
    void AggiornaPulsanti();
    void enableSelection();
    bool valuesGiven();
    void ApplicaEsclusioni();
    void restoreFilter();
    bool StampaOrdini(Device device);
    // The kind's template with what the code sets on it; null after its message.
    std::shared_ptr<report::ReportDefinition> prepareTemplate(bool custom);
    bool output(Device device, const std::shared_ptr<report::Document>& doc, const QString& file);
    // Reports the excluded orders and records the print; false when a call failed.
    bool RegistraEsclusioni();
    bool ConfermaStampa();
    // The calculation given up: nothing of it is recorded.
    void giveUp();
    void closePrint();
    void lookUp(bool first);
    int defaultCopies() const;
    QString chooseFile();
    QString kindText(const char* collection, const char* payment) const;

    KindData m_data;
    int m_kind = Mandati;
    QString m_caption, m_user, m_session, m_lastYear, m_calcChoice;
    bool m_fromMenu = false;
    bool m_bilingual = false;
    bool m_calculated = false;
    bool m_printed = false;
    bool m_closed = false;
    std::shared_ptr<report::Document> m_lastDocument;
};

} // namespace corvan::treasury
