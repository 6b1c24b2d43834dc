#pragma once
// TFormPattoStab: the wizard that produces the stability pact of a year and quarter. The user
// chooses the year, the quarter, the day and the annexes; the server locks their items and prepares
// the session's run; typed amounts are stored row by row; "Calcola" has the server compute the run
// and then evaluates the calculated items on the client; "Consolida Patto" freezes it. Going back or
// leaving before that deletes the session's run and releases the items.

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolBox;

namespace corvan::controls {
class TCVStatusBar;
}
namespace corvan::forms {
class TFrmFramLang;
}
namespace corvan::report {
class Document;
}

namespace corvan::final_accounts::pact {

class TDMPattoStabilita;

class TFormPattoStab : public QDialog {
    Q_OBJECT
public:
    explicit TFormPattoStab(QWidget* parent = nullptr);
    ~TFormPattoStab() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);

    QStackedWidget* PageControl = nullptr;
    // the title pages' pictures
    QLabel *Image0 = nullptr, *Image1 = nullptr;
    // TS1: the year, quarter and day of the preparation; the annexes to prepare
    QGroupBox *GBDati = nullptr, *GBAllegati = nullptr;
    // TS2: "Annulla" (the computation given up), "Anteprima", "Stampa"
    QToolBox* SideBar = nullptr;
    QRadioButton *RbStampa = nullptr, *RbRistampa = nullptr;
    QComboBox* EdtEser = nullptr;
    QButtonGroup* GrPeriodo = nullptr;
    QLineEdit* EdtDataStampa = nullptr;
    QListWidget* DBTreeAllegati = nullptr;
    QCheckBox* CbSelTutti = nullptr;
    QComboBox* CmbAllegati = nullptr;
    QLabel* LblRun = nullptr;
    QTableWidget* DBGrid = nullptr;
    QLineEdit* EdtImpEser = nullptr;
    // the previous year's amount of the row, hidden, written back as it shows
    QLineEdit* EdtImpEserMin = nullptr;
    QPushButton *BtnModifica = nullptr, *BtnAnnullaImp = nullptr, *BtnConfermaImp = nullptr, *BtnCalcola = nullptr, *BtnConsolida = nullptr,
                *BtnAnnullaCalcolo = nullptr;
    QPushButton *BtnAnnulla = nullptr, *BtnIndietro = nullptr, *BtnAvanti = nullptr, *BtnFine = nullptr;
    // the consolidated pacts
    QComboBox *EdtEserRist = nullptr, *EdtPeriodoRist = nullptr, *EdtDataRist = nullptr;
    QPushButton* BtnAnnullaPatto = nullptr;
    // the prints: the run on TS2, the chosen consolidated pact on TS3
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAnteprimaRist = nullptr, *BtnStampaRist = nullptr, *BtnModReport = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* fcStatusBarDown = nullptr;
    // TS2: rights, user and mode; the annex's code and the current row's code and description, read-only
    controls::TCVStatusBar* StatusInfo = nullptr;
    QLineEdit *EdtIdAllegato = nullptr, *EdtIndVoce = nullptr, *EdtDesVoce = nullptr;

    // Escape and the bottom "Annulla": a run in preparation is deleted and its items released first;
    // the wizard stays open when the deletion fails.
    void reject() override;

    // The reprint by centre keeps "RptPattoStab.rtm" for its own layout; the quarter's print has its own.
    static QString TemplateName() { return QStringLiteral("RptPattoStabTrim.rtm"); }
    // The print of the page shown: this session's run on TS2, the pact of the chosen year, quarter and
    // day on TS3; null after a message.
    std::shared_ptr<report::Document> Report();
    bool Anteprima();
    // True when it was printed (a cancelled printer dialog gives false).
    bool Stampa();
    // "Modifica Report": the personal copy of the layout; true when one exists afterwards.
    bool ModificaReport();
    // "0" Italian, "1" German: a language set here wins over the frame's menu.
    void SetPrintLanguage(QChar digit) { m_language = digit; }

    bool Computed() const { return m_computed; }
    bool Consolidated() const { return m_consolidated; }

    void BtnAvantiClick();
    void BtnIndietroClick();
    void BtnAnnullaClick();
    void BtnCalcolaClick();
    void BtnConsolidaClick();
    void BtnModificaClick();
    void BtnConfermaImpClick();
    void BtnAnnullaCalcoloClick();
    void BtnAnnullaPattoClick();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    void setQuarterDay();
    int quarter() const;
    QString annexList() const;
    QStringList runArgs() const;
    bool deleteRun();
    void releaseItems();
    void loadRows();
    void showRow();
    void aggiornaControlli();
    void loadFrozen();
    bool frozenChosen();
    bool preparaStampa();
    QChar printLanguage() const;
    void showCustomCheck();
    bool print(bool printer);

    TDMPattoStabilita* m_dm = nullptr;
    QString m_caption, m_user, m_rights;
    bool m_searching = true, m_computed = false, m_consolidated = false, m_shown = false;
    QStringList m_annexes;
    QChar m_language;
    QLabel *m_title0 = nullptr, *m_title1 = nullptr, *m_choice = nullptr, *m_note = nullptr,
           *m_lblEser = nullptr, *m_lblPeriodo = nullptr, *m_lblData = nullptr, *m_lblAllegato = nullptr,
           *m_lblImporto = nullptr, *m_lblVoce = nullptr, *m_title2 = nullptr, *m_title3 = nullptr,
           *m_lblEserRist = nullptr, *m_lblPeriodoRist = nullptr, *m_lblDataRist = nullptr;
    QRadioButton* m_quarters[4] = {};
};

void RegisterPactForms();

} // namespace corvan::final_accounts::pact
