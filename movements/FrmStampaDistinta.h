#pragma once
// TFormStampaDistinta: the numbered list (distinta) with which the body hands its printed orders to
// the treasurer, as a small wizard, for either side. "Stampa": the user chooses the orders by period
// and number, the server makes the year's next list and the user prints it (to the printer or a PDF
// file); the list is kept when the form closes after a real print or file, and given up otherwise.
// Collection orders: the server prepares the list for the session, the user may leave orders out,
// and the list is recorded at the close. Payment orders: the server makes the list at once under the
// lock of the lists' table, which the form holds until it closes. "Ristampa": lists already made are
// printed again. "Annulla Ultima Distinta" annuls the year's last list.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "platform/report/Document.h"
#include "print/PrintWizard.h"

#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolBar;

namespace corvan {
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::movements {

// What tells the two sides' lists apart: texts, names, fields, template and stored functions.
struct TDistintaSide;
const TDistintaSide& CollectionListSide();
const TDistintaSide& PaymentListSide();

// The data module's data sets the list works on: the candidate orders, the lists' heads and rows.
struct TDistintaData {
    TCVOraQuery* candidates;
    TDataSource* candidatesSource;
    TCVOraTable *heads, *rows;
    TDataSource* headsSource;
};

class TFormStampaDistinta : public print::TPrintWizard {
    Q_OBJECT
public:
    TFormStampaDistinta(const TDistintaSide& side, const TDistintaData& data, QWidget* parent = nullptr);
    ~TFormStampaDistinta() override;
    const TDistintaSide& Side() const { return m_side; }
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaDistinta&)>;
    static Driver SetDriver(Driver driver);
    // The driver of a form of the side's own class.
    template <class Form>
    static void SetDriverOf(std::function<int(Form&)> driver)
    {
        SetDriver(driver ? Driver([driver](TFormStampaDistinta& f) { return driver(static_cast<Form&>(f)); }) : Driver());
    }
    // The file a list is written to: the save dialog (filter "*.pdf"); "" when cancelled. Tests put
    // their own; returns the previous one.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    // Runs the form modally (or through the tests' driver).
    static void Run(TFormStampaDistinta& form, const QString& caption, const QString& user);
    void Setup(const QString& caption, const QString& user);
    void FormShow() override;

    // --- navigation (the buttons call them)
    void BtnNextClick() override;
    void BtnPriorClick() override;
    void BtnAnnullaClick() override;

    // --- a new list
    void Abbandona();
    // The orders of the period: the first and last number, or "0" and "0" when there is none.
    void ComputeOrderRange();
    bool CheckNewList() const;
    // "Calcola le reversali che verranno incluse nella distinta"; a list of payment orders is made
    // under the lock of the lists' table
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

    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr;
    // TS1: what each choice is for, on the page above the choice
    QLabel* LblScelta = nullptr;
    // TS2
    controls::TCVEdit *CVEEsercizioS = nullptr, *CVEDataInizio = nullptr, *CVEDataFine = nullptr, *CVEOrdInizio = nullptr,
                      *CVEOrdFine = nullptr;
    QLabel *LblDesOrdInizio = nullptr, *LblDesOrdFine = nullptr;
    QGroupBox *GBPeriodo = nullptr, *GBOrdinativi = nullptr, *GBEsercizioS = nullptr;
    QSpinBox* EdtNumCopie = nullptr;
    QCheckBox *ChkStpFile = nullptr, *ChkStpPersS = nullptr;
    QPushButton *BtnRicalcola = nullptr, *BtnAbbandonaS = nullptr, *BtnAnteprimaS = nullptr, *BtnStampaS = nullptr,
                *BtnAnnullaDistinta = nullptr;
    controls::TCVDBTreeView* DBTree = nullptr;
    QToolBar* ToolBarLang = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar *fcStatusBarTs2 = nullptr, *fcStatusBarTs3 = nullptr;
    // TS3
    controls::TCVEdit *CVEEsercizioR = nullptr, *CVEDistintaInizio = nullptr, *CVEDistintaFine = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    QPushButton *BtnModReport = nullptr, *BtnAbbandonaR = nullptr, *BtnAnteprimaR = nullptr, *BtnStampaR = nullptr;

    // The form's own data sets: the recorded lists of the year, the orders of the prepared list for
    // the tree.
    TCVOraQuery *QDistinte = nullptr, *Query = nullptr;
    TDataSource *DSDistinte = nullptr, *DSQuery = nullptr;

protected:
    void retranslateUi() override;

private:
    enum class Device { Screen, Printer, PdfFile };
    void buildUi();
    QWidget* buildTs1();
    QWidget* buildTs2();
    QWidget* buildTs3();
    void showPage(QWidget* page);
    void setButtons();
    void pageDefaults(QWidget* page);
    void datesLeft(controls::TCVEdit* left);
    bool prepareReprint();
    // Leaves the tree's selected orders out of the list on the server and in the client filter.
    bool applyLeftOut();
    void restoreFilter();
    // Produces the report and sends it to the device; true when it was printed or written (or, for
    // the screen, printed or exported from the preview).
    bool produce(Device device, bool reprint);
    void recordOrDiscard();
    void closeData();
    void labelCandidates();
    void lookUpOrder(bool first, bool byDate);
    void lookUpList(bool first);

    bool lockLists();
    void unlockLists();
    bool annulList(const QString& number, const QString& year);
    bool openMadeLists(const QString& year, const QString& first, const QString& last);
    void clearList();

    const TDistintaSide& m_side;
    TDistintaData m_data;
    bool m_lockAsked = false;
    QString m_caption, m_user, m_sessionCode, m_listNumber, m_listYear;
    QStringList m_views;
    bool m_prepared = false;
    bool m_printed = false;
    bool m_discarded = false;
    bool m_closed = false;
    bool m_printConfirmed = false;
    QChar m_language;
    std::shared_ptr<report::Document> m_lastDocument;
};

} // namespace corvan::movements
