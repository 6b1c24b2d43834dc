#pragma once
// The five wizards that print the indicators of the final account: the indispensable, the other and
// the on-demand services (efficacy, efficiency and, for the last two, the revenues' coverage), the
// financial and economic indicators and the revenue indicators. The first page chooses the year and
// has the server prepare its rows; the second shows each service or indicator with the numerators and
// denominators of its parameters, lets the office correct them for the year and the two years before
// (each correction written when its edit is left, the result then read back from the view), and
// prints the year beside its two previous years.

#include "print/PrintClass.h"
#include "print/PrintWizard.h"
#include "platform/report/Document.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::final_accounts {

class TDMConsuntivo;
struct IndicatorPrint;

class TFormStampaIndicatori : public print::TPrintWizard {
    Q_OBJECT
public:
    using Driver = std::function<void(TFormStampaIndicatori&)>;
    // Tests run the wizards through a driver in place of the modal loop; returns the previous one.
    static Driver SetDriver(Driver driver);

    TFormStampaIndicatori(const IndicatorPrint& print, TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaIndicatori() override;

    void FormShow() override;
    void BtnNextClick() override;
    void BtnPriorClick() override;
    void BtnAnnullaClick() override;

    // The year of the first page; empty when none is chosen.
    QString Year() const;
    // The year whose rows the second page lists.
    QString ListedYear() const;
    // The list's navigation (first, previous, next, last service or indicator).
    void Navigate(int step);
    // Writes the corrections of a shown row when they differ from the row read, then reads it back;
    // false when the database refused them (its error shown).
    bool PostCorrection(int row);
    // The print of the first page's year and its two previous years; null after a message.
    std::shared_ptr<report::Document> Document();
    bool Anteprima();
    bool Stampa();

    // One shown row: its panels, one per parameter, and their edits.
    struct ParameterPanel {
        QGroupBox* box = nullptr;
        QLabel* absent = nullptr; // "NON PRESENTE"
        controls::TCVEdit *numerator = nullptr, *denominator = nullptr, *result = nullptr;
        controls::TCVCurrencyEdit *numeratorAmount = nullptr, *denominatorAmount = nullptr;
    };
    struct RowPanel {
        QGroupBox* box = nullptr;
        QLabel* absent = nullptr;
        std::vector<ParameterPanel> parameters;
    };

    QWidget *TS1 = nullptr, *TS2 = nullptr;
    controls::TCVDBLookupCombo* CBEser = nullptr;
    QCheckBox* ChkRicalcola = nullptr;
    QLabel *LbEser = nullptr, *LblDescrizione = nullptr, *LblFrecce = nullptr;
    QComboBox* CBEserPrec = nullptr;
    QPushButton *BtnPrimo = nullptr, *BtnPrecedente = nullptr, *BtnSuccessivo = nullptr, *BtnUltimo = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr;
    QToolBar* ToolBarLang = nullptr;
    QToolButton* BtnMultiLang = nullptr;
    QMenu* PMBiLang = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* fcStatusBarTs2 = nullptr;
    std::vector<RowPanel> Rows;
    // the list of the second page, the shown rows, the print's year and its two previous years
    TCVOraQuery *List = nullptr, *Testata = nullptr, *DettaglioPrec1 = nullptr, *DettaglioPrec2 = nullptr;
    std::vector<TCVOraQuery*> RowQueries;

protected:
    static void Run(const IndicatorPrint& print, const QString& caption);
    void retranslateUi() override;
    void reject() override;

private:
    void goTo(QWidget* page);
    void refreshButtons();
    void enterSecondPage();
    void applyListedYear();
    void loadRows();
    void showRow(int row);
    void refreshArrows();
    print::LanguageMenu languageMenu() const;

    const IndicatorPrint& m_print;
    TDMConsuntivo* m_dm;
    QList<QWidget*> m_history;
    QLabel *m_title = nullptr, *m_prompt = nullptr;
    bool m_loading = false;
};

// STPINDSERINDISP
class TFormStampaServInd : public TFormStampaIndicatori {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user);
};
// STPINDSERDIV
class TFormStampaServDiv : public TFormStampaIndicatori {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user);
};
// STPINDSERDOMIND
class TFormStampaServDomInd : public TFormStampaIndicatori {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user);
};
// STPINDFINECO
class TFormStampaIndFinEco : public TFormStampaIndicatori {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user);
};
// STPINDENTRATA
class TFormStampaIndEntrata : public TFormStampaIndicatori {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user);
};

// The descriptions of the five prints, for the open procedures and the tests.
const IndicatorPrint& IndispensableServicesPrint();
const IndicatorPrint& OtherServicesPrint();
const IndicatorPrint& OnDemandServicesPrint();
const IndicatorPrint& FinancialIndicatorsPrint();
const IndicatorPrint& RevenueIndicatorsPrint();

// INFOBASE and the five indicator prints.
void RegisterIndicatorForms();

} // namespace corvan::final_accounts
