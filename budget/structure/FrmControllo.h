#pragma once
// TFormControllo "Controllo Bilancio": the outcome of the server's budget checks of a year as a tree
// (printable), and the panel that checks the multi-year restricted fund from one year to the next:
// the fund set aside in a year must come back as revenue from the fund in the next.

#include "values/Amount.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVDBTreeView;
class TCVRadioGroup;
}
namespace forms {
class TFrmFramLang;
}
namespace report {
class Document;
}
}

namespace corvan::budget {

// The session's own budget check results (CFCONTROLLOBILPREV) as the two queries of a check tree:
// `top` the top-level rows, `details` those under the current one, each with its data source.
struct BudgetCheckQueries {
    TCVOraQuery* top = nullptr;
    TCVOraQuery* details = nullptr;
    TDataSource* topSource = nullptr;
    TDataSource* detailSource = nullptr;
};
BudgetCheckQueries CreateBudgetCheckQueries(QObject* owner);

class TFormControllo : public QDialog {
    Q_OBJECT
public:
    explicit TFormControllo(const QString& year, QWidget* parent = nullptr);
    ~TFormControllo() override;

    static void ShowForm(const QString& year);

    // The checks run again and the panel filled (what showing does).
    void FormShow();
    void FillFundPanel();
    void Aggiorna();
    // The print of the checks in the language of the language frame; null after showing why.
    std::shared_ptr<report::Document> Prepare();
    void Stampa();
    // Whether an arrow (1 to 3) shows the two sides differ.
    bool ArrowWarns(int arrow) const;

    TCVOraQuery *CfContrBilPrev, *CfContrBilPrev1, *QFPV, *QStampa;
    controls::TCVDBTreeView* DBTContBilPrev = nullptr;
    controls::TCVRadioGroup* RGPrevAssest = nullptr;
    QLabel *LbEserPrec = nullptr, *LbEser = nullptr, *LbEserPlur1 = nullptr, *LbEserPlur2 = nullptr, *Label4 = nullptr;
    // rows 10, 20, 50, 60, 70, 80 by columns Prec, Prev, Plur1, Plur2, Succ
    controls::TCVCurrencyEdit* Edt[6][5] = {};
    controls::TCVCurrencyEdit *EdtTotFPVPrec = nullptr, *EdtTotFPV = nullptr, *EdtTotFPVP1 = nullptr, *EdtTotFPVP2 = nullptr;
    QLabel* Arrow[3][4] = {};
    QLabel* Escl[3] = {};
    QToolButton *btnRefresh = nullptr, *BtnStampa = nullptr, *btnExit = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildUi();
    bool RunChecks();
    void OpenTree();
    void MarkArrow(int arrow, bool differ);
    void PictureNodes();

    QString m_year;
    bool m_shown = false;
    TDataSource *m_dsTop, *m_dsSub;
};

} // namespace corvan::budget
