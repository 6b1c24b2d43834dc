#pragma once
// TRowCorrectionForm: what the forms share that show prepared rows page by page and correct one row at
// a time under its lock (mode "MODIFICA"), with nothing to find, insert or delete: the state given to
// the open procedure, the commands' menu and side bar, the export pop-up of the grids, and the
// correction itself. A refused write keeps the mode, the lock and what was typed; leaving "MODIFICA"
// by "Abbandona", by a confirmed exit or by the close box gives the lock back.

#include "core/table/RowLock.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;

namespace corvan {
class TCVOraQuery;
class TDataSet;
namespace controls {
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::table {

class TRowCorrectionForm : public QDialog {
    Q_OBJECT
public:
    enum class ExportFormat { Html, Excel, Text };
    ~TRowCorrectionForm() override;

    // --- state
    QString FormMode, FormCaption, FormUser, FormRights;
    // Whether the rights string has "1" at `position` (1 the first).
    bool Right(int position) const;

    // --- the pages, as the form has them
    virtual int PageIndex() const = 0;
    virtual TCVOraQuery* PageQuery(int page) const = 0;
    virtual controls::TCVwwDBGrid* ActiveGrid() const = 0;

    // --- commands
    virtual bool ImpostaModo(const QString& mode) = 0;
    virtual void MostraRiga() = 0;
    void ModificaActExecute();
    void AbbandonaActExecute();
    void ConfermaActExecute();
    // false when the form stays open.
    bool EsciActExecute();
    void DBGridDblClick();
    // false when nothing was written (an empty page, or the file could not be written).
    bool ExportGrid(ExportFormat format);

    QAction *TrovaAct = nullptr, *InserisciAct = nullptr, *CancellaAct = nullptr, *ModificaAct = nullptr, *AbbandonaAct = nullptr,
            *ConfermaAct = nullptr, *EsciAct = nullptr;
    QMenu* PMExport = nullptr;
    QAction *Htlm = nullptr, *Excel = nullptr, *Testo = nullptr;

protected:
    // `proc` and `package` reach the entities whose rows are corrected.
    TRowCorrectionForm(const char* name, std::function<TCVStoredProc*()> proc, const QString& package, QWidget* parent);

    // The menu of "&File" and "&Gestione" with the commands; finding, inserting and deleting stay disabled.
    QMenuBar* buildCommandMenu();
    // The side bar: a button per action (named "Btn" and the action's name less "Act"), then exit.
    QWidget* buildSideBar(const QList<QAction*>& actions, const char* exitName);
    // The commands, and each grid's double click, export pop-up and title click; a row change of a
    // page's rows shows the row when the page is the one shown.
    void connectRows(const QList<controls::TCVwwDBGrid*>& grids, int pages);
    // The state given to the open procedure; `caption` when the procedure gives none.
    void setupState(const QString& defaultCaption, const QString& caption, const QString& user, const QString& rights,
                    controls::TCVStatusBar* status);
    void moveGrid(void (TDataSet::*step)());
    // The widgets, deleted by the form's own destructor while its parts still stand: they go before
    // the data sets they are bound to, and their last signals still reach a whole form.
    void deleteWidgets();

    // What a page's row is locked, keyed and written with.
    virtual QString entityOf(int page) const = 0;
    virtual QStringList rowKeys(int page) const = 0;
    virtual QStringList typedAmounts(int page) const = 0;
    // Whether the page's current row may be corrected at all.
    virtual bool pageAllowsModifica(int page) const = 0;
    virtual void FormShow() = 0;
    virtual void closeQueries() = 0;
    virtual void retranslateUi() = 0;
    // Where the wait frame of a confirmation shows.
    virtual controls::TCVStatusBar* waitBar() const = 0;

    bool BloccaRiga();
    bool RilasciaRiga();
    bool AggiornaRiga();

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    bool m_shown = false;
    bool m_closing = false;
    // the row this form locked, tagged with its page
    TRowLock m_lock;
};

} // namespace corvan::table
