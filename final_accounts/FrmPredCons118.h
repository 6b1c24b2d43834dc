#pragma once
// TFormPredCons118 "Predisposizione Consuntivo 118": the three harmonised statements the finance
// office corrects before printing (fund for doubtful receivables, balances, result of
// administration) of a formed year, one page each; one row's amounts corrected at a time under the
// row's lock (mode "MODIFICA"), and the fund set aside again for every year by the server.

#include "core/table/RowCorrectionForm.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSet;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::final_accounts {

class TDMConsuntivo;

class TFormPredCons118 : public table::TRowCorrectionForm {
    Q_OBJECT
public:
    enum Page { PgFSC, PgEqBil, PgRisAmm, PageCount };

    explicit TFormPredCons118(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormPredCons118() override;

    // The open procedure: the data module and the form, shown modally, both freed however it ends.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // What the open procedure does before showing.
    void Setup(const QString& caption, const QString& user, const QString& rights);

    // --- state
    QString ESER; // the chosen year
    Page CurrentPage() const;
    int PageIndex() const override { return CurrentPage(); }
    controls::TCVwwDBGrid* ActiveGrid() const override;
    TCVOraQuery* PageQuery(int page) const override;

    // --- showing, year, pages
    void EdtAnnoCloseUp();
    void PageControlChange();
    // Restricts the fund's page to the type typed (on the server, the code bound); blank: every type.
    void CondizioneTipologia();
    void MostraRiga() override;
    void btnRefreshClick();
    bool RicalcolaFSC();

    // --- modes
    bool ImpostaModo(const QString& mode) override;
    void AbilitaControlli();

    // --- controls
    QWidget* PnlAnno = nullptr;
    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    QTabWidget* PageControl = nullptr;
    controls::TCVwwDBGrid *DBGrid118FSC = nullptr, *DBGrid118EqBil = nullptr, *DBGrid118RisAmmPres = nullptr;
    controls::TCVEdit* EdtUEB118FSC = nullptr;
    QPushButton* BtRicalcolaFSC = nullptr;
    QLabel *LBImp1 = nullptr, *LBImp2 = nullptr, *LBImp3 = nullptr;
    controls::TCVCurrencyEdit *EdtImp1 = nullptr, *EdtImp2 = nullptr, *EdtImp3 = nullptr;
    QAction* InserimentoAct = nullptr;
    QToolBar *TBNavigator = nullptr, *TBExport = nullptr, *TBLingua = nullptr;
    QToolButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr, *btnRefresh = nullptr, *btnStampa = nullptr,
                *btnHelp = nullptr;
    controls::TCVStatusBar *StatusBar = nullptr, *fcStatusBar = nullptr;

protected:
    void FormShow() override;
    void retranslateUi() override;
    void closeQueries() override;
    QString entityOf(int page) const override;
    QStringList rowKeys(int page) const override;
    QStringList typedAmounts(int page) const override;
    bool pageAllowsModifica(int page) const override;
    controls::TCVStatusBar* waitBar() const override { return fcStatusBar; }

private:
    void buildUi();
    QWidget* buildToolRow();
    void buildPages();
    void connectCommands();
    void setYear(const QString& year);
    void openPage(int page);

    TDMConsuntivo* m_dm;
    bool m_showingRow = false;
};

} // namespace corvan::final_accounts
