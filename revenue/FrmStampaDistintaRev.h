#pragma once
// TFormStampaDistintaRev: the numbered list (distinta) with which the body hands its printed
// collection orders to the treasurer, as a small wizard. "Stampa": the user chooses the orders by
// period and number, the server prepares the year's next list for the session, the user may leave
// orders out and prints it (to the printer or a PDF file) through "RptDistintaRev.rtm"; the list is
// recorded when the form closes after a real print or file, and discarded otherwise. "Ristampa":
// lists already recorded are printed again. "Annulla Ultima Distinta" annuls the year's last list.

#include "platform/report/Document.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolBar;

namespace corvan {
class TCVOraQuery;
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

namespace corvan::revenue {

class TDMGestEntrata;

class TFormStampaDistintaRev : public QDialog {
    Q_OBJECT
public:
    explicit TFormStampaDistintaRev(TDMGestEntrata* data, QWidget* parent = nullptr);
    ~TFormStampaDistintaRev() override;

    // The open procedure of DISTREV: with `createData` the form holds a revenue data module of its own,
    // else it works on the one that exists.
    static void ShowForm(const QString& caption, const QString& user, bool createData);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaDistintaRev&)>;
    static Driver SetDriver(Driver driver);
    // The file a list is written to: the save dialog (filter "*.pdf"); "" when cancelled. Tests put
    // their own; returns the previous one.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    void Setup(const QString& caption, const QString& user);
    void FormShow();

    // --- navigation (the buttons call them)
    void BtnNextClick();
    void BtnPriorClick();
    void BtnAnnullaClick();
    QWidget* CurrentPage() const;
    bool Reprint() const;

    // --- a new list
    void Abbandona();
    // The orders of the period: the first and last number, or "0" and "0" when there is none.
    void ComputeOrderRange();
    bool CheckNewList() const;
    // "Calcola le reversali che verranno incluse nella distinta"
    bool Calcola();
    bool Prepared() const { return m_prepared; }
    QString ListNumber() const { return m_listNumber; }
    bool AnteprimaNew();
    bool StampaNew();
    void StampaSuFile(bool on);
    bool AnnullaUltimaDistinta();
    // The orders selected in the tree, left out of the list.
    QStringList LeftOut() const;

    // --- a reprint
    void ComputeListRange();
    bool CheckReprint() const;
    bool AnteprimaReprint();
    bool StampaReprint();
    bool ModificaReport();

    // The report produced last (null when none was).
    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    // Whether the list was really printed or written to a file (it is then recorded at the close).
    bool Printed() const { return m_printed; }
    const QStringList& Views() const { return m_views; }
    // "0" Italian, "1" German: a language set here wins over the language menu.
    void SetPrintLanguage(QChar digit) { m_language = digit; }
    // Closing runs what the close must do, whatever closed the form.
    void done(int result) override;
    // Escape: "Annulla" while it may be used.
    void reject() override;
    QChar PrintLanguage() const;

    QStackedWidget* WizardPages = nullptr;
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr;
    // TS1
    QLabel* Image = nullptr;
    controls::TCVRadioGroup* CVRGScelta = nullptr;
    // TS2
    controls::TCVEdit *CVEEsercizioS = nullptr, *CVEDataInizio = nullptr, *CVEDataFine = nullptr, *CVERevInizio = nullptr,
                      *CVERevFine = nullptr;
    QLabel *LblDesRevInizio = nullptr, *LblDesRevFine = nullptr;
    QGroupBox *GBPeriodo = nullptr, *GBReversali = nullptr, *GBEsercizioS = nullptr;
    controls::TCVDBLookupCombo *CBUtente = nullptr, *CbGruppo = nullptr;
    QSpinBox* EdtNumCopie = nullptr;
    QCheckBox *ChkStpFile = nullptr, *ChkStpPersS = nullptr;
    QPushButton *BtnRicalcola = nullptr, *BtnAbbandonaS = nullptr, *BtnAnteprimaS = nullptr, *BtnStampaS = nullptr,
                *BtnAnnullaDistinta = nullptr;
    controls::TCVDBTreeView* DBTreeDebN = nullptr;
    QToolBar* ToolBarLang = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar *fcStatusBarTs2 = nullptr, *fcStatusBarTs3 = nullptr, *StatusInfo = nullptr;
    // TS3
    controls::TCVEdit *CVEEsercizioR = nullptr, *CVEDistintaInizio = nullptr, *CVEDistintaFine = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    QPushButton *BtnModReport = nullptr, *BtnAbbandonaR = nullptr, *BtnAnteprimaR = nullptr, *BtnStampaR = nullptr;

    // The form's own data sets: the recorded lists of the year, the orders of the prepared list for
    // the tree, the users and groups of the filters.
    TCVOraQuery *QReversali = nullptr, *Query = nullptr, *CfUtentiPerFiltri = nullptr, *CfGruppiPerFiltri = nullptr;
    TDataSource *DSQReversali = nullptr, *DSQuery = nullptr, *DsUtentiPerFiltri = nullptr, *DsGruppiPerFiltri = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Device { Screen, Printer, PdfFile };
    void buildUi();
    QWidget* buildTs1();
    QWidget* buildTs2();
    QWidget* buildTs3();
    void showPage(QWidget* page);
    void setButtons();
    void pageDefaults(QWidget* page);
    void datesLeft();
    bool prepareReprint();
    // Leaves the tree's selected orders out of the list on the server and in the client filter.
    bool applyLeftOut();
    void restoreFilter();
    // Produces the report and sends it to the device; true when it was printed or written (or, for
    // the screen, printed or exported from the preview).
    bool produce(Device device, bool reprint);
    void recordOrDiscard();
    void closeData();
    void lookUpOrder(bool first, bool byDate);
    void lookUpList(bool first);

    TDMGestEntrata* m_data;
    QString m_caption, m_user, m_sessionCode, m_listNumber, m_listYear;
    QStringList m_views;
    bool m_prepared = false;
    bool m_printed = false;
    bool m_discarded = false;
    bool m_closed = false;
    bool m_shown = false;
    bool m_printConfirmed = false;
    QChar m_language;
    std::shared_ptr<report::Document> m_lastDocument;
};

} // namespace corvan::revenue
