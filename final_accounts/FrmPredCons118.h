#pragma once
// TFormPredCons118 "Predisposizione Consuntivo 118": the three harmonised statements the finance
// office corrects before printing (fund for doubtful receivables, balances, result of
// administration) of a formed year, one page each; one row's amounts corrected at a time under the
// row's lock (mode "MODIFICA"), and the fund set aside again for every year by the server.

#include "core/table/RowLock.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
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

class TFormPredCons118 : public QDialog {
    Q_OBJECT
public:
    enum Page { PgFSC, PgEqBil, PgRisAmm, PageCount };
    enum class ExportFormat { Html, Excel, Text };

    explicit TFormPredCons118(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormPredCons118() override;

    // The open procedure: the data module and the form, shown modally, both freed however it ends.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // What the open procedure does before showing.
    void Setup(const QString& caption, const QString& user, const QString& rights);

    // --- state
    QString FormMode, FormCaption, FormUser, FormRights;
    QString ESER; // the chosen year
    bool Right(int position) const;
    Page CurrentPage() const;
    controls::TCVwwDBGrid* ActiveGrid() const;
    TCVOraQuery* PageQuery(int page) const;

    // --- showing, year, pages
    void FormShow();
    void EdtAnnoCloseUp();
    void PageControlChange();
    // Restricts the fund's page to the type typed (on the server, the code bound); blank: every type.
    void CondizioneTipologia();
    void MostraRiga();
    void btnRefreshClick();
    bool ExportGrid(ExportFormat format);
    bool RicalcolaFSC();

    // --- modes and rows
    bool ImpostaModo(const QString& mode);
    void AbilitaControlli();
    void ModificaActExecute();
    void AbbandonaActExecute();
    void ConfermaActExecute();
    // false when the form stays open.
    bool EsciActExecute();
    void DBGridDblClick();

    // --- controls
    QWidget* PnlAnno = nullptr;
    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    QTabWidget* PageControl = nullptr;
    controls::TCVwwDBGrid *DBGrid118FSC = nullptr, *DBGrid118EqBil = nullptr, *DBGrid118RisAmmPres = nullptr;
    controls::TCVEdit* EdtUEB118FSC = nullptr;
    QPushButton* BtRicalcolaFSC = nullptr;
    QLabel *LBImp1 = nullptr, *LBImp2 = nullptr, *LBImp3 = nullptr;
    controls::TCVCurrencyEdit *EdtImp1 = nullptr, *EdtImp2 = nullptr, *EdtImp3 = nullptr;
    QAction *TrovaAct = nullptr, *InserimentoAct = nullptr, *InserisciAct = nullptr, *CancellaAct = nullptr, *ModificaAct = nullptr,
            *AbbandonaAct = nullptr, *ConfermaAct = nullptr, *EsciAct = nullptr;
    QToolBar *TBNavigator = nullptr, *TBExport = nullptr, *TBLingua = nullptr;
    QToolButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr, *btnRefresh = nullptr, *btnStampa = nullptr,
                *btnHelp = nullptr;
    QMenu* PMExport = nullptr;
    QAction *Htlm = nullptr, *Excel = nullptr, *Testo = nullptr;
    controls::TCVStatusBar *StatusBar = nullptr, *fcStatusBar = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildUi();
    QWidget* buildToolRow();
    QWidget* buildSideBar();
    void buildPages();
    void connectCommands();
    void setYear(const QString& year);
    void moveGrid(void (TDataSet::*step)());
    void closeQueries();
    QStringList rowKeys(int page) const;
    QStringList typedAmounts(int page) const;
    bool BloccaRiga();
    bool RilasciaRiga();
    bool AggiornaRiga();

    TDMConsuntivo* m_dm;
    bool m_shown = false;
    bool m_closing = false;
    bool m_showingRow = false;
    // the row this form locked, tagged with its page
    table::TRowLock m_lock;
};

} // namespace corvan::final_accounts
