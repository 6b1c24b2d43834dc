#pragma once
// TFormPattoStab: the wizard that produces the stability pact of a year and quarter. The user
// chooses the year, the quarter, the day and the annexes; the server locks their items and prepares
// the session's run; typed amounts are stored row by row; "Calcola" has the server compute the run
// and then evaluates the calculated items on the client; "Consolida Patto" freezes it. Going back or
// leaving before that deletes the session's run and releases the items.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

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
    QPushButton *BtnModifica = nullptr, *BtnAnnullaImp = nullptr, *BtnConfermaImp = nullptr, *BtnCalcola = nullptr, *BtnConsolida = nullptr,
                *BtnAnnullaCalcolo = nullptr;
    QPushButton *BtnAnnulla = nullptr, *BtnIndietro = nullptr, *BtnAvanti = nullptr, *BtnFine = nullptr;
    // the consolidated pacts
    QComboBox *EdtEserRist = nullptr, *EdtPeriodoRist = nullptr, *EdtDataRist = nullptr;
    QPushButton* BtnAnnullaPatto = nullptr;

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

    TDMPattoStabilita* m_dm = nullptr;
    QString m_caption, m_user, m_rights;
    bool m_searching = true, m_computed = false, m_consolidated = false, m_shown = false;
    QStringList m_annexes;
    QLabel *m_title0 = nullptr, *m_title1 = nullptr, *m_choice = nullptr, *m_note = nullptr, *m_lblEser = nullptr, *m_lblPeriodo = nullptr,
           *m_lblData = nullptr, *m_lblAllegati = nullptr, *m_lblAllegato = nullptr, *m_lblImporto = nullptr, *m_title2 = nullptr,
           *m_title3 = nullptr, *m_lblEserRist = nullptr, *m_lblPeriodoRist = nullptr, *m_lblDataRist = nullptr;
    QRadioButton* m_quarters[4] = {};
};

void RegisterPactForms();

} // namespace corvan::final_accounts::pact
