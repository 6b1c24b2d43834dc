/*
 * Shows a dialog that prints a caller's data set as a list, by code or by description, with an
 * optional cover. Preview and print both start in prepare(), which sorts the data set, runs the
 * report over it and puts the cursor back; a result without a list means the user has already been
 * told why. The data set belongs to the caller: the destructor closes it if the dialog opened it,
 * and otherwise gives it back its former order. ShowForm runs the dialog only if the constructor
 * got as far as setting m_ready.
 */
#include "print/FrmStampaTabBase.h"

#include "core/controls/Captions.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/RightsPanel.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportPreview.h"

#include <QEvent>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::print {

namespace {

// Stands in until SetPrintOptions is called: each option reads as not set, so callers of
// PrintOptions() need no null test.
class NoOptions : public OptionSource {
public:
    std::optional<QString> option(const QString&, QChar) const override { return std::nullopt; }
};

// Borrowed, not owned: the object must stay alive while prints can still ask for options.
const OptionSource* g_options = nullptr;

// The hourglass and the wait frame for as long as a print is being prepared.
struct Busy {
    // Qt stacks override cursors, so each one set needs its own restore. Doing that in the
    // destructor covers every return from prepare(), exceptions included.
    explicit Busy(controls::TCVStatusBar* bar)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        forms::ShowWaitFrame(bar, forms::WaitPrinting);
    }
    ~Busy()
    {
        forms::HideWaitFrame();
        QApplication::restoreOverrideCursor();
    }
};

// An empty result means either that no order is set or that the data set is of another kind;
// restoreOrder tells these apart by casting again.
QString currentOrder(TDataSet* ds)
{
    if (auto* q = qobject_cast<TCVOraQuery*>(ds)) return q->orderBy();
    if (auto* t = qobject_cast<TCVOraTable*>(ds)) return t->orderFields();
    return {};
}

} // namespace

void SetPrintOptions(const OptionSource* options) { g_options = options; }

const OptionSource& PrintOptions()
{
    // Static, so the returned reference stays valid after the call.
    static const NoOptions none;
    return g_options ? *g_options : none;
}

// A null source is accepted and ends in a message. The early returns leave m_ready false; the
// window then exists but cannot print.
TFormStampaTabBase::TFormStampaTabBase(const QString& title, const QStringList& descriptors, TDataSource* source, QWidget* parent)
    : QDialog(parent), m_title(title), m_descriptors(descriptors), m_dataSet(source ? source->dataSet() : nullptr)
{
    setObjectName(QStringLiteral("FormStampaTabBase"));
    setWindowTitle(title);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* gest = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    TrCaption(gest->addAction(QString(), this, [this] { Anteprima(); }), QT_TR_NOOP("Anteprima"), tr);
    TrCaption(gest->addAction(QString(), this, [this] { Stampa(); }), QT_TR_NOOP("Stampa"), tr);
    gest->addSeparator();
    TrCaption(gest->addAction(QString(), this, [this] { Esci(); }), QT_TR_NOOP("Esci"), tr);
    root->setMenuBar(menu);

    auto* heading = new QLabel(title, this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    root->addWidget(heading);

    auto* order = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Ordinamento "), tr);
    auto* ol = new QHBoxLayout(order);
    RBCodice = TrCaption(new QRadioButton(order), QT_TR_NOOP("Codice"), tr);
    RBCodice->setObjectName(QStringLiteral("RBCodice"));
    // Code is the initial choice, in line with prepare(), which sorts by code unless the
    // description button is checked.
    RBCodice->setChecked(true);
    RBDescrizione = TrCaption(new QRadioButton(order), QT_TR_NOOP("Descrizione"), tr);
    RBDescrizione->setObjectName(QStringLiteral("RBDescrizione"));
    ol->addWidget(RBCodice);
    ol->addWidget(RBDescrizione);
    root->addWidget(order);

    CBCopertina = TrCaption(new QCheckBox(this), QT_TR_NOOP("Stampa Copertina"), tr);
    CBCopertina->setObjectName(QStringLiteral("CBCopertina"));
    CBCopertina->setChecked(true);
    root->addWidget(CBCopertina);

    auto* buttons = new QHBoxLayout;
    BtnAnteprima = TrCaption(new QPushButton(this), QT_TR_NOOP("Anteprima"), tr);
    BtnAnteprima->setObjectName(QStringLiteral("BtnAnteprima"));
    BtnStampa = TrCaption(new QPushButton(this), QT_TR_NOOP("Stampa"), tr);
    BtnStampa->setObjectName(QStringLiteral("BtnStampa"));
    BtnEsci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    BtnEsci->setObjectName(QStringLiteral("BtnEsci"));
    buttons->addWidget(BtnAnteprima);
    buttons->addWidget(BtnStampa);
    buttons->addStretch();
    buttons->addWidget(BtnEsci);
    root->addLayout(buttons);
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { Esci(); });

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel(QStringLiteral("Utente"), 220);
    StatusBar->AddPanel(QStringLiteral("Hint"));
    root->addWidget(StatusBar);

    if (!m_dataSet) {
        ShowMsgDlg(objectName(), tr("Nessun dato da stampare"), IconError, BtnOk);
        return;
    }
    if (!m_dataSet->active()) {
        try {
            m_dataSet->open();
            // Tells the destructor to close the data set again; one that was already open stays
            // open.
            m_openedHere = true;
        } catch (const EDatabaseError& e) {
            forms::HideWaitFrame();
            ShowMsgDlg(objectName(), e.message(), IconError, BtnOk);
            return;
        }
    }
    forms::HideWaitFrame();
    // Read before prepare() can sort, as this is the order restoreOrder goes back to.
    m_originalOrder = currentOrder(m_dataSet);
    m_ready = true;
}

TFormStampaTabBase::~TFormStampaTabBase()
{
    if (!m_dataSet) return;
    // A data set opened here is simply closed, without sorting it back first.
    if (m_openedHere) {
        m_dataSet->close();
        return;
    }
    restoreOrder();
}

void TFormStampaTabBase::restoreOrder()
{
    // the caller's data set gets its own order back
    if (!m_sorted || !m_dataSet) return;
    // This runs from the destructor, where an escaping exception would end the program, so
    // database errors stop here.
    try {
        if (!m_originalOrder.isEmpty()) {
            table::SortDataSetBy(m_dataSet, m_originalOrder);
        } else if (auto* q = qobject_cast<TCVOraQuery*>(m_dataSet)) {
            // An empty order cannot go through the sort helper, so the query is closed, its order
            // cleared, and then reopened only if it was open before.
            const bool wasActive = q->active();
            q->close();
            q->setOrderBy(QString());
            if (wasActive) q->open();
        } else if (auto* t = qobject_cast<TCVOraTable*>(m_dataSet)) {
            t->setOrderFields(QString());
            table::RefreshKeepingPosition(t);
        }
    } catch (const EDatabaseError&) {
        // the data set keeps the print's order; nothing is lost
    }
    m_sorted = false;
}

// The dialog lives on the stack and exec() blocks, so the caller's data set has its order back by
// the time this returns.
void TFormStampaTabBase::ShowForm(const QString& title, const QString& user, const QStringList& descriptors, TDataSource* source)
{
    TFormStampaTabBase form(title, descriptors, source);
    if (!form.Ready()) return;
    form.SetUser(user);
    form.exec();
}

void TFormStampaTabBase::SetUser(const QString& user) { StatusBar->Panel(0)->setText(table::UserPanelText(user, table::UserBlanks::Two)); }

// Each failure shows its own message and returns a result without a list, which is what Anteprima
// and Stampa test. The exception is a dialog that is not ready: its message came from the
// constructor.
StampaTabBaseResult TFormStampaTabBase::prepare()
{
    StampaTabBaseResult none;
    if (!m_ready) return none;
    Busy busy(StatusBar);
    const auto cols = ParseDescrittori(m_descriptors);
    const bool byCode = !RBDescrizione->isChecked();
    const OrdineTabBase order = byCode ? OrdineTabBase::Codice : OrdineTabBase::Descrizione;
    // the data set itself takes the order, as the grid behind the window shows it
    if (cols.size() >= 2) {
        // The first descriptor column is the code and the second the description. With columns A
        // and B and the description button checked, the data set is sorted by B. With fewer than
        // two columns it keeps its present order.
        try {
            table::SortDataSetBy(m_dataSet, byCode ? cols[0].field : cols[1].field);
            // Set only after a successful sort, so that restoreOrder does nothing if the order was
            // never changed.
            m_sorted = true;
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
            return none;
        }
    }
    // The pipeline moves the data set's own cursor, so the position is marked after the sort and
    // restored before the result is examined, whether the report succeeded or not.
    const TDataSet::Bookmark mark = m_dataSet->bookmark();
    report::DataSetPipeline pipe(QStringLiteral("main"), m_dataSet);
    StampaTabBaseResult r = PreparaStampaTabBase(PrintOptions(), m_title, m_descriptors, pipe, order);
    m_dataSet->gotoBookmark(mark);
    if (!r.error.isEmpty()) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return none;
    }
    if (r.empty) {
        ShowMsgDlg(windowTitle(), tr("Report Vuoto"), IconWarning, BtnOk);
        return none;
    }
    return r;
}

bool TFormStampaTabBase::Anteprima()
{
    const StampaTabBaseResult r = prepare();
    if (!r.list) return false;
    // Read once here, so the preview keeps the choice made when it was opened.
    const bool withCover = CBCopertina->isChecked();
    // The result is captured by value, so the callbacks do not depend on this function's local
    // variables.
    return report::showPreview(r.list, this, [this, r, withCover](report::ReportPreview& w) {
        w.setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        // printing from the preview goes to the printer: the cover rule of the print applies
        w.beforePrint = [this, r, withCover](QPrinter& printer) {
            // The cover is sent only to a real printer. Output to a file, such as a PDF, has a
            // file name and skips it.
            if (withCover && r.cover && printer.outputFileName().isEmpty()) {
                QString err;
                // Uses the printer the preview passes in, so the cover goes to the same device as
                // the list.
                if (report::printDocument(*r.cover, this, false, &err, &printer) == report::PrintOutcome::Failed)
                    ShowMsgDlg(windowTitle(), err, IconError, BtnOk);
            }
        };
    });
}

report::PrintOutcome TFormStampaTabBase::Stampa()
{
    const StampaTabBaseResult r = prepare();
    // Reported as cancelled and not as failed, because prepare() has already shown the reason.
    if (!r.list) return report::PrintOutcome::Cancelled;
    QString err;
    const report::PrintOutcome o = StampaTabBase(r, this, CBCopertina->isChecked(), &err);
    // A cancelled print stays silent; a failure without a text gets a general message.
    if (o == report::PrintOutcome::Failed)
        ShowMsgDlg(windowTitle(), err.isEmpty() ? tr("Stampa non riuscita") : err, IconError, BtnOk);
    return o;
}


void TFormStampaTabBase::retranslateUi() { RetranslateCaptions(this); }

void TFormStampaTabBase::changeEvent(QEvent* event)
{
    // Qt sends this event when the application's translator changes, so an open dialog switches
    // language at once. The base class still receives every event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::print
