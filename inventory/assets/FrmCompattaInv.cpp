/*
 * Runs a modal dialog in which the user ticks groups of assets and has the server renumber each
 * one through a stored function. ShowForm stores the caption, user and rights through Setup, then
 * calls FormShow, which ticks the boxes and works out whether the run button is usable; that order
 * matters because the button depends on the stored rights. Esegui then walks a table that pairs
 * each check box with its server function and arguments. The rights string is shared state: it
 * drives the button, the guard in Esegui and the status bar.
 */
#include "inventory/assets/FrmCompattaInv.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DialogHelpers.h"
#include "core/table/RightsPanel.h"
#include "inventory/assets/FormUsings.h"
#include "movements/DMGestGenerale.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

TFormCompattaInv::TFormCompattaInv(TCVStoredProc* proc, QWidget* parent) : TInventoryDialog(parent), m_proc(proc)
{
    setObjectName(L("FormCompattaInv"));
    auto* root = new QVBoxLayout(this);
    GBProgressivi = TrCaption(Named(new QGroupBox(this), "GBProgressivi"), QT_TR_NOOP("Progressivi da Ricompattare"), tr);
    auto* groups = new QVBoxLayout(GBProgressivi);
    // Each box reports its toggles to enableRun, which uses BtnEsegui. The button is created
    // further down, so a box must not be ticked before then.
    const auto box = [&](const char* name, const char* caption) {
        auto* c = TrCaption(Named(new QCheckBox(GBProgressivi), name), caption, tr);
        groups->addWidget(c);
        connect(c, &QCheckBox::toggled, this, &TFormCompattaInv::enableRun);
        return c;
    };
    CBBIDeman = box("CBBIDeman", QT_TR_NOOP("Beni Immobili Demaniali"));
    CBBIDemStrade = box("CBBIDemStrade", QT_TR_NOOP("Beni Immobili Demaniali - Strade e Piazze (Mod. 1/A)"));
    CBBIUsoPubblDest = box("CBBIUsoPubblDest", QT_TR_NOOP("Beni Immobili di Uso Pubblico per Destinazione"));
    CBBIDisp = box("CBBIDisp", QT_TR_NOOP("Beni Immobili Patrimoniali Disponibili"));
    CBBM = box("CBBM", QT_TR_NOOP("Beni Mobili"));
    root->addWidget(GBProgressivi);
    auto* running = new QHBoxLayout;
    LCompInCorso = TrCaption(Named(new QLabel(this), "LCompInCorso"), QT_TR_NOOP("Compattazione in corso ..."), tr);
    LBeneInComp = Named(new QLabel(this), "LBeneInComp");
    running->addWidget(LCompInCorso);
    running->addWidget(LBeneInComp, 1);
    root->addLayout(running);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnEsegui = CommandButton(this, buttons, "BtnEsegui", QT_TR_NOOP("Esegui"), tr);
    BtnChiudi = CommandButton(this, buttons, "BtnChiudi", QT_TR_NOOP("Chiudi"), tr);
    root->addLayout(buttons);
    fcStatusBar = Named(new controls::TCVStatusBar(this), "fcStatusBar");
    fcStatusBar->AddPanel(L("Hint"));
    root->addWidget(fcStatusBar);
    StatusBar = table::NewRightsStatusBar(this);
    root->addWidget(StatusBar);
    LCompInCorso->hide();
    LBeneInComp->hide();
    resize(600, sizeHint().height());
    connect(BtnEsegui, &QPushButton::clicked, this, &TFormCompattaInv::Esegui);
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it uses StatusBar, which must already exist. The rights and user are still
    // empty here; Setup calls it again once they are known.
    retranslateUi();
}

// Without a data module instance the form is still built, with a null procedure. The form lives on
// the stack, so it is gone once the modal loop or the driver returns.
void TFormCompattaInv::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    TFormCompattaInv form(dm ? dm->Proc() : nullptr);
    form.Setup(caption, user, rights);
    form.FormShow();
    if (driver())
        driver()(form);
    else
        form.exec();
}

void TFormCompattaInv::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    retranslateUi();
}

void TFormCompattaInv::FormShow()
{
    for (QCheckBox* c : { CBBIDeman, CBBIDemStrade, CBBIUsoPubblDest, CBBIDisp, CBBM })
        c->setChecked(true);
    if (controls::TCVStatusPanel* mode = StatusBar->PanelByName(L("Stato")))
        mode->setText(L("MODIFICA"));
    // Called directly as well, since setChecked emits toggled only on a change: boxes that were
    // already ticked would leave the button state stale.
    enableRun();
    forms::HideWaitFrame();
}

// The right to modify is the third character of the rights: "001" allows it, "110" does not. A
// shorter string such as "11" yields an empty piece and so refuses.
bool TFormCompattaInv::mayModify() const { return m_rights.mid(2, 1) == QLatin1String("1"); }

void TFormCompattaInv::enableRun()
{
    bool any = false;
    for (QCheckBox* c : { CBBIDeman, CBBIDemStrade, CBBIUsoPubblDest, CBBIDisp, CBBM })
        any = any || c->isChecked();
    BtnEsegui->setEnabled(mayModify() && any);
}

void TFormCompattaInv::Esegui()
{
    // the button's state is not the only guard: a run needs the right to modify
    if (!mayModify())
        return;
    if (ShowMsgDlg(windowTitle(), tr("L'operazione potrebbe richiedere alcuni minuti. Si desidera continuare ?"), IconWarning, BtnSi | BtnNo) !=
        ResultYes)
        return;
    LCompInCorso->show();
    // Clears the group name left by a previous run before the label is shown again.
    LBeneInComp->setText(QString());
    LBeneInComp->show();
    forms::ShowWaitFrame(fcStatusBar, forms::WaitWorking);
    struct Group {
        QCheckBox* box;
        const char* function;
        const char* group; // nullptr: the function takes only the session
    };
    // The row order is the order of the calls. Three rows share one function and differ only in
    // the group argument.
    const Group groups[] = { { CBBIDeman, "fnPIBeniImmobiliCompatta", "1" }, { CBBIDemStrade, "fnPIReteViariaCompatta", "" },
        { CBBIUsoPubblDest, "fnPIBeniImmobiliCompatta", "2" }, { CBBIDisp, "fnPIBeniImmobiliCompatta", "3" },
        { CBBM, "fnPIBeniMobiliCompatta", nullptr } };
    for (const Group& g : groups) {
        if (!g.box->isChecked())
            continue;
        LBeneInComp->setText(g.box->text());
        QStringList args;
        // Tests the pointer, not the text: CBBIDisp sends "3" and then the session code, while
        // CBBM, with nullptr, sends the session code alone.
        if (g.group)
            args << L(g.group);
        args << GetSessionCode();
        // Leaves the loop rather than the method, so the wait frame and the progress labels are
        // still hidden after a failure.
        if (!CallStoredFunction(m_proc, L("PkInventario"), L(g.function), args))
            break;
    }
    forms::HideWaitFrame();
    LCompInCorso->hide();
    LBeneInComp->hide();
}

// A caption passed by the caller wins over the translated default title and stays as given when
// the language changes.
void TFormCompattaInv::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption.isEmpty() ? tr("Ricompattazione Progressivi di Inventario") : m_caption);
    table::ShowRightsAndUser(StatusBar, m_rights, m_user, table::UserBlanks::Two);
}

void RegisterRenumberingForms()
{
    CommandDispatcher::instance().RegisterShowForm(L("TFormCompattaInv.ShowForm"), [](const ShowFormArgs& a) {
        TFormCompattaInv::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::inventory
