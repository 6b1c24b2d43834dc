/*
 * Lets the user record a council's approval and passes it to the server. TFormCouncilApproval
 * builds the number, the date, the state frame and the wait bar, and leaves the work behind
 * "Esegui" to its subclass. TFormApprBilancio supplies that work: it asks, checks the input, has
 * the step checked by CycleStepAllowed and only then calls the stored function. The state frame is
 * read when the form is shown and again after a successful approval.
 */
#include "budget/preparation/FrmApprBilancio.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/CycleFormParts.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormCouncilApproval::TFormCouncilApproval(const char* groupCaption, QWidget* parent) : TFormYearService(parent)
{
    BtnEsegui->setObjectName(L("btnEsegui"));
    BtnEsci->setObjectName(L("btnAbbandona"));
    TrCaption(BtnEsci, QT_TR_NOOP("Chiudi"), tr);
    StatusBar->setObjectName(L("fcStatusBar1"));

    auto* row = new QHBoxLayout;
    auto* box = TrCaption(new QGroupBox(this), groupCaption, tr);
    box->setObjectName(L("GBApprovazione"));
    m_grid = new QGridLayout(box);
    m_grid->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Numero Delibera Consiglio"), tr), 0, 0);
    EdtNumDel = new controls::TCVEdit(box);
    EdtNumDel->setObjectName(L("EdtNumDel"));
    // The mask has ten places, in step with the maximum length of ten set below.
    EdtNumDel->SetEditMask(L("9999999999;1;_"));
    EdtNumDel->setMaxLength(10);
    EdtNumDel->SetMandatory(true);
    m_grid->addWidget(EdtNumDel, 0, 1);
    m_grid->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Data Delibera Consiglio"), tr), 1, 0);
    EdtDataAppBil = new controls::TCVDBDateTime(box);
    EdtDataAppBil->setObjectName(L("EdtDataAppBil"));
    EdtDataAppBil->SetMandatory(true);
    EdtDataAppBil->SetEpoch(1950);
    m_grid->addWidget(EdtDataAppBil, 1, 1);
    m_grid->setColumnStretch(2, 1);
    row->addWidget(box, 1);
    FrQuadroConsuntivo = new TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    row->addWidget(FrQuadroConsuntivo, 0, Qt::AlignTop);
    Body()->addLayout(row);

    // the wait frame's own bar, below the rights and the user
    fcStatusBar = new controls::TCVStatusBar(this);
    fcStatusBar->setObjectName(L("fcStatusBar"));
    fcStatusBar->AddPanel(L("Hint"));
    layout()->addWidget(fcStatusBar);

    // The call is virtual and made at click time, when the subclass is complete, so its own
    // version runs. The returned bool is dropped here.
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { btnEseguiClick(); });
}

TFormCouncilApproval::~TFormCouncilApproval() = default;

// The caption is marked under the base class's context because the base constructor translates it
// with its own tr.
TFormApprBilancio::TFormApprBilancio(QWidget* parent)
    : TFormCouncilApproval(QT_TRANSLATE_NOOP("corvan::budget::TFormCouncilApproval", " Approvazione Bilancio Previsione Consiglio "), parent)
{
    setObjectName(L("FormApprBilancio"));
    AddCycleMenu(this);
    // The base constructor has already put the approval group into the body; index 0 places the
    // tool row above it.
    Body()->insertLayout(0, NewCycleToolRow(this));
    forms::ApplySessionLanguage(this);
    // Has to be called in this constructor: while the base one runs, a virtual call would not yet
    // reach this override.
    retranslateUi();
}

TFormApprBilancio::~TFormApprBilancio() = default;

void TFormApprBilancio::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormApprBilancio form;
    form.Setup(caption, user, rights, false);
    form.exec();
}

void TFormApprBilancio::retranslateUi()
{
    TFormCouncilApproval::retranslateUi();
    // A caption already held in m_caption wins over the default title, also when the language
    // changes.
    if (m_caption.isEmpty())
        setWindowTitle(tr("Approvazione Bilancio"));
}

void TFormApprBilancio::showEvent(QShowEvent* event)
{
    TFormCouncilApproval::showEvent(event);
    FrQuadroConsuntivo->MostraStatoBilancio(1);
    forms::HideWaitFrame();
}

bool TFormApprBilancio::btnEseguiClick()
{
    const QString question = tr("L'anno di Approvazione indicato sarà incrementato. ") + QLatin1Char('\n') + tr("Sicuri di voler proseguire?");
    // Any answer but Yes ends here, before the input is looked at.
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    const QString number = EdtNumDel->GetText().trimmed();
    const QString date = EdtDataAppBil->GetText();
    // A number of blanks alone counts as missing, since it was trimmed.
    if (number.isEmpty() || date.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Attenzione.Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    const QString session = GetSessionCode();
    forms::ShowWaitFrame(fcStatusBar, forms::WaitWorking);
    bool approved = false;
    // the same number and date go twice, as the server checks them against each other
    QStringList check{L("4"), QString(), QString(), date, number, date, number, session, L("?")};
    if (CycleStepAllowed(check, windowTitle())) {
        // Draws at once; an update() would wait for the event loop, which gets control back only
        // after this method ends.
        repaint();
        QStringList args{date, number, date, number, session};
        approved = CallStoredFunction(BudgetProc(), L("PKContPEG"), L("fnApprovBil"), args);
    }
    if (approved)
        FrQuadroConsuntivo->MostraStatoBilancio(1);
    // Reached whether the step was refused, failed or succeeded; the earlier returns come before
    // the wait frame is shown.
    forms::HideWaitFrame();
    return approved;
}

} // namespace corvan::budget
