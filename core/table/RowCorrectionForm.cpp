/*
 * Runs the correction of one locked row at a time for forms that supply their own pages, queries
 * and mode switching. Commands, double clicks and row changes all end in the derived form's
 * MostraRiga and ImpostaModo, which show the row and change between "RICERCA" and "MODIFICA". A
 * confirmation writes through the lock, refreshes the page's rows and returns to "RICERCA". Every
 * way of closing passes through EsciActExecute, which sets m_closing so that the question is asked
 * once. A derived form has to call buildCommandMenu before buildSideBar and connectRows, since
 * both use the actions it creates.
 */
#include "core/forms/ChildWidgets.h"
#include "core/table/RowCorrectionForm.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/RightsPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::table {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kRicerca = QStringLiteral("RICERCA");
const QString kModifica = QStringLiteral("MODIFICA");

// Accepts null and closed data sets, so callers can test a page's query directly.
bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(L(name));
    return w;
}

} // namespace

TRowCorrectionForm::TRowCorrectionForm(const char* name, std::function<TCVStoredProc*()> proc, const QString& package, QWidget* parent)
    : QDialog(parent), m_lock(std::move(proc), package)
{
    setObjectName(L(name));
    PMExport = new QMenu(this);
    Htlm = Named(TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Htlm"), tr), "Htlm");
    Excel = Named(TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Excel"), tr), "Excel");
    Testo = Named(TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Testo"), tr), "Testo");
}

TRowCorrectionForm::~TRowCorrectionForm() = default;

void TRowCorrectionForm::deleteWidgets()
{
    forms::DeleteChildWidgets(this);
}

bool TRowCorrectionForm::Right(int position) const
{
    // The range test comes first because at() must not be given an index outside the string; a
    // position beyond its end counts as not granted.
    return position >= 1 && position <= FormRights.size() && FormRights.at(position - 1) == QLatin1Char('1');
}

void TRowCorrectionForm::setupState(const QString& defaultCaption, const QString& caption, const QString& user, const QString& rights,
                                    controls::TCVStatusBar* status)
{
    FormCaption = caption.isEmpty() ? defaultCaption : caption;
    FormUser = user;
    FormRights = rights;
    setWindowTitle(FormCaption);
    ShowRightsAndUser(status, FormRights, FormUser, UserBlanks::Two);
}

// --- layout ----------------------------------------------------------------------------------------------

QMenuBar* TRowCorrectionForm::buildCommandMenu()
{
    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    EsciAct = Named(TrCaption(file->addAction(QString()), QT_TR_NOOP("Esci"), tr), "EsciAct");
    QMenu* manage = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    TrovaAct = Named(TrCaption(manage->addAction(QString()), QT_TR_NOOP("&Trova"), tr), "TrovaAct");
    InserisciAct = Named(TrCaption(manage->addAction(QString()), QT_TR_NOOP("&Inserisci"), tr), "InserisciAct");
    ModificaAct = Named(TrCaption(manage->addAction(QString()), QT_TR_NOOP("Modifica"), tr), "ModificaAct");
    CancellaAct = Named(TrCaption(manage->addAction(QString()), QT_TR_NOOP("&Cancella"), tr), "CancellaAct");
    manage->addSeparator();
    AbbandonaAct = Named(TrCaption(manage->addAction(QString()), QT_TR_NOOP("Abbandona"), tr), "AbbandonaAct");
    ConfermaAct = Named(TrCaption(manage->addAction(QString()), QT_TR_NOOP("Conferma"), tr), "ConfermaAct");
    // nothing here finds, inserts or deletes a row
    for (QAction* a : {TrovaAct, InserisciAct, CancellaAct})
        a->setEnabled(false);
    return menu;
}

QWidget* TRowCorrectionForm::buildSideBar(const QList<QAction*>& actions, const char* exitName)
{
    auto* side = Named(new QWidget(this), "PnlComandi");
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    for (QAction* a : actions) {
        auto* b = new QToolButton(side);
        // chopped(3) cuts three characters whatever they are, so each action's name has to end in
        // "Act" already: "ModificaAct" gives "BtnModifica".
        b->setObjectName(L("Btn") + a->objectName().chopped(3));
        // The button takes its text and enabled state from the action, so enabling or disabling
        // the action is enough.
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(110);
        v->addWidget(b);
    }
    v->addStretch(1);
    auto* exit = Named(new QToolButton(side), exitName);
    exit->setDefaultAction(EsciAct);
    exit->setMinimumWidth(110);
    v->addWidget(exit);
    return side;
}

void TRowCorrectionForm::connectRows(const QList<controls::TCVwwDBGrid*>& grids, int pages)
{
    connect(ModificaAct, &QAction::triggered, this, [this] { ModificaActExecute(); });
    connect(AbbandonaAct, &QAction::triggered, this, [this] { AbbandonaActExecute(); });
    connect(ConfermaAct, &QAction::triggered, this, [this] { ConfermaActExecute(); });
    connect(EsciAct, &QAction::triggered, this, [this] { close(); });
    connect(Htlm, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Html); });
    connect(Excel, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Excel); });
    connect(Testo, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Text); });
    for (controls::TCVwwDBGrid* g : grids) {
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { DBGridDblClick(); });
        // Qt emits this signal only when the widget's context menu policy is
        // Qt::CustomContextMenu. For a scroll area the point is in viewport coordinates, hence the
        // mapping through the viewport.
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) { PMExport->popup(g->viewport()->mapToGlobal(at)); });
        connect(g, &controls::TCVwwDBGrid::TitleButtonClick, this, [this] { MostraRiga(); });
    }
    for (int page = 0; page < pages; ++page)
        for (TDataSource* source : PageQuery(page)->dataSources()) {
            auto show = [this, page] {
                // Ignores signals that come before the first show and those of pages not in view,
                // which would otherwise redraw the row for the wrong page.
                if (m_shown && PageIndex() == page)
                    MostraRiga();
            };
            connect(source, &TDataSource::scrolled, this, show);
            connect(source, &TDataSource::dataChanged, this, show);
        }
}

// --- the row, locked -------------------------------------------------------------------------------------

bool TRowCorrectionForm::BloccaRiga()
{
    const int page = PageIndex();
    TDataSet* row = PageQuery(page);
    // The checks run from left to right, so an empty page or a row that may not be corrected never
    // asks for a lock. The page goes in as the lock's tag, by which the later steps find the
    // locked row's page again.
    return HasRows(row) && pageAllowsModifica(page)
        && m_lock.Lock(page, entityOf(page), rowKeys(page), Field(row, "TMSLOCK"), FormCaption);
}

bool TRowCorrectionForm::RilasciaRiga() { return m_lock.Release(); }

// The amounts are taken by the lock's tag and not by PageIndex(), so they belong to the locked
// page even if another one is in view.
bool TRowCorrectionForm::AggiornaRiga() { return m_lock.Held() && m_lock.Update(typedAmounts(m_lock.Tag())); }

void TRowCorrectionForm::moveGrid(void (TDataSet::*step)())
{
    if (TDataSet* d = PageQuery(PageIndex()); HasRows(d))
        (d->*step)();
    // Also runs when the page is empty and nothing has moved.
    MostraRiga();
}

bool TRowCorrectionForm::ExportGrid(ExportFormat format)
{
    if (!HasRows(PageQuery(PageIndex()))) {
        ShowMsgDlg(FormCaption, tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const GridExportKind kind = format == ExportFormat::Html    ? GridExportKind::Html
                                : format == ExportFormat::Excel ? GridExportKind::Slk
                                                                : GridExportKind::Text;
    // An empty result from ExportGridNamed is reported as nothing written.
    const bool written = !ExportGridNamed(ActiveGrid(), kind).isEmpty();
    QApplication::restoreOverrideCursor();
    return written;
}

// --- commands --------------------------------------------------------------------------------------------

void TRowCorrectionForm::ModificaActExecute()
{
    // A double click calls this method directly, not through the action, so a disabled action has
    // to be checked here.
    if (!ModificaAct->isEnabled())
        return;
    // a refused lock leaves "RICERCA": the server's diagnostic has been shown
    ImpostaModo(kModifica);
}

void TRowCorrectionForm::DBGridDblClick()
{
    // Shows the clicked row before the mode changes, so that the correction starts from its
    // values.
    MostraRiga();
    ModificaActExecute();
}

void TRowCorrectionForm::ConfermaActExecute()
{
    if (FormMode != kModifica)
        return;
    TCVOraQuery* rows = PageQuery(m_lock.Tag());
    // Read before the write and the refresh, so that locate() can go back to the corrected row
    // afterwards.
    const QString id = Field(rows, "ID");
    forms::ShowWaitFrame(waitBar(), forms::WaitWorking);
    const bool written = AggiornaRiga();
    if (written) {
        RefreshKeep(rows, FormCaption);
        if (HasRows(rows) && !id.isEmpty())
            rows->locate(L("ID"), id);
    }
    // Stands before the check of the result so that the wait frame goes away after a refused write
    // too.
    forms::HideWaitFrame();
    // a refused update keeps the lock and the typed amounts: the user corrects or abandons
    if (!written)
        return;
    ImpostaModo(kRicerca);
    MostraRiga();
}

void TRowCorrectionForm::AbbandonaActExecute()
{
    if (FormMode != kModifica)
        return;
    ImpostaModo(kRicerca);
    MostraRiga();
}

bool TRowCorrectionForm::EsciActExecute()
{
    // In "MODIFICA" the user must confirm losing the correction; in "RICERCA" the form closes
    // without a question; in another mode it stays open.
    if (FormMode == kModifica) {
        if (ShowMsgDlg(FormCaption, tr(" Annullare l'operazione in corso ?"), IconWarning, BtnOk | BtnAnnulla) != ResultOk)
            return false;
        ImpostaModo(kRicerca);
    } else if (FormMode != kRicerca) {
        return false;
    }
    // From here on closeEvent and reject let the dialog go without asking again. This method does
    // not close the window itself; its callers do.
    m_closing = true;
    closeQueries();
    return true;
}

// --- events ----------------------------------------------------------------------------------------------

void TRowCorrectionForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TRowCorrectionForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // A dialog gets a show event each time it is shown again, but FormShow is to run once. The
        // flag is set before the call so that row signals raised while FormShow runs already reach
        // MostraRiga.
        m_shown = true;
        FormShow();
    }
}

void TRowCorrectionForm::closeEvent(QCloseEvent* event)
{
    // the close box asks as "Esci" does, and gives the lock back too
    if (!m_closing && !EsciActExecute()) {
        event->ignore();
        return;
    }
    // On a visible dialog QDialog::closeEvent calls reject(), which finds m_closing set and does
    // not repeat the question.
    QDialog::closeEvent(event);
}

void TRowCorrectionForm::reject()
{
    // The Escape key arrives here without a close event, so the same check is needed to keep a
    // correction from being dropped unasked.
    if (!m_closing && !EsciActExecute())
        return;
    QDialog::reject();
}

} // namespace corvan::table
