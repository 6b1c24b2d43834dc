#include "revenue/FrmNewRev.h"

#include "core/base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/DialogHelpers.h"
#include "movements/MovementFormTools.h"
#include "movements/WizardParts.h"
#include "revenue/FrameGeneraRev.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/FrmNewAcc.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace corvan::revenue {

using namespace movements::dialogs;
using movements::TDMGestGenerale;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormNewRev::Driver g_driver;

TCVOraSession* Session()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

} // namespace

TFormNewRev::TFormNewRev(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormNewRev"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CFAccertamenti = expenditure::AddMovementQuery(this, Session(), L("CFAccertamenti"),
                                                         L("SELECT * FROM VWFRMCFACCDISPREV WHERE ESER = :ESER ORDER BY NUMACC"),
                                                         &DSAccertamenti, {L("DESESTESA"), L("OGGETTO")}, nullptr, L("IDACC"));
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormNewRev::~TFormNewRev() = default;

TFormNewRev::Driver TFormNewRev::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

void TFormNewRev::buildUi()
{
    auto* top = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");

    TS1 = Named(new QWidget(WizardPages), "TS1");
    auto* row = new QHBoxLayout(TS1);
    Image1 = movements::NewWizardPicture(TS1, "Image1", 180, 330);
    row->addWidget(Image1);
    auto* right = new QVBoxLayout;
    LblTipoRev = NewLabel(TS1, "LblTipoRev");
    LblTipoRev->setWordWrap(true);
    right->addWidget(LblTipoRev);
    RGTipoRev = Named(new controls::TCVRadioGroup(TS1), "RGTipoRev");
    right->addWidget(RGTipoRev);
    right->addStretch();
    row->addLayout(right, 1);

    TS2 = Named(new QWidget(WizardPages), "TS2");
    auto* box = new QVBoxLayout(TS2);
    LblAcc = NewLabel(TS2, "LblAcc");
    box->addWidget(LblAcc);
    DBGridAcc = new controls::TCVwwDBGrid(TS2);
    DBGridAcc->setObjectName(L("DBGridAcc"));
    DBGridAcc->SetDataSource(DSAccertamenti);
    movements::form::SetColumnTitles(DBGridAcc, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                                 {"NUMACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Acc.")},
                                                 {"CODRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Resp.")},
                                                 {"DTAACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                                 {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}});
    DBGridAcc->SetColumns({L("ESER"), L("NUMACC"), L("CODRESP"), L("DTAACC"), L("DESESTESA")}, {5, 7, 6, 10, 50});
    // the description takes what the other columns leave: it is what tells the assessments apart
    DBGridAcc->horizontalHeader()->setStretchLastSection(true);
    DBGridAcc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridAcc->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridAcc->setSelectionMode(QAbstractItemView::SingleSelection);
    table::ApplyGridColours(DBGridAcc);
    box->addWidget(DBGridAcc, 1);

    TS5 = Named(new QWidget(WizardPages), "TS5");
    auto* l5 = new QVBoxLayout(TS5);
    l5->setContentsMargins(0, 0, 0, 0);
    FrameGenera = new TFrameGeneraRev(TS5);
    l5->addWidget(FrameGenera);

    for (QWidget* p : {TS1, TS2, TS5})
        WizardPages->addWidget(p);
    top->addWidget(WizardPages, 1);
    const movements::WizardButtons b = movements::AddWizardButtons(this, top);
    BtnInfo = b.BtnInfo;
    BtnAnnulla = b.BtnAnnulla;
    BtnPrior = b.BtnPrior;
    BtnNext = b.BtnNext;
    BtnFine = b.BtnFine;
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { BtnFineClick(); });
    connect(FrameGenera, &expenditure::TFrameGenera::stateChanged, this, [this] { UpdateButtons(); });
    connect(FrameGenera, &expenditure::TFrameGenera::confirmationSucceeded, this, [this] {
        UpdateButtons();
        BtnFineClick();
    });
    resize(900, 640);
}

void TFormNewRev::retranslateUi()
{
    RetranslateCaptions(this);
    movements::RetranslateWizardButtons({BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine});
    LblTipoRev->setText(tr("Inserimento guidato per la reversale : Specificare la tipologia e andare avanti"));
    RGTipoRev->setTitle(tr(" Tipologia Reversale "));
    const int kind = RGTipoRev->ItemIndex();
    RGTipoRev->SetItems({tr("Reversale da accertamento esistente"), tr("Reversale con generazione accertamento automatico")});
    RGTipoRev->SetItemIndex(kind < 0 ? KindExisting : kind);
    LblAcc->setText(tr("Testata Accertamento"));
    setCaption();
}

void TFormNewRev::setCaption()
{
    static const char* steps[] = {"1", "2", "3"};
    setWindowTitle(tr("Autocomposizione Reversali Passo - ") + L(steps[qBound(0, CurrentPage(), 2)]));
}

void TFormNewRev::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

QString TFormNewRev::workingYear() const
{
    if (TFormGestEntr* f = TFormGestEntr::instance())
        if (!f->ChosenYear().trimmed().isEmpty())
            return f->ChosenYear().trimmed();
    return QString::number(CurrentWorkDate().year());
}

void TFormNewRev::Setup(bool cyclic)
{
    m_cyclic = cyclic;
    m_history.clear();
    m_back = false;
    m_locked = false;
    m_idAcc.clear();
    m_idRev.clear();
    m_lockStamp.clear();
    FrameGenera->ClearFlags();
    WizardPages->setCurrentWidget(TS1);
    PageChange();
}

int TFormNewRev::ShowForm(QString& IdRev, bool Cyclic)
{
    int result = 2;
    QString idRev;
    bool newAssessment = false;
    {
        TFormNewRev form;
        form.Setup(Cyclic);
        if (g_driver) {
            form.show();
            result = g_driver(form);
            if (!form.m_closed)
                form.done(result == 1 ? 1 : 2);
        } else {
            form.exec();
        }
        result = form.result();
        idRev = form.m_idRev;
        newAssessment = result == 3;
    }
    if (newAssessment) {
        // the new assessment, its debtor rows and its orders: the assessment wizard's own pages
        QString idAcc;
        result = TFormNewAcc::ShowForm(idAcc, idRev, 2, Cyclic);
    }
    if (result != 1)
        return 2;
    IdRev = idRev;
    return 1;
}

// --- navigation -------------------------------------------------------------------------------------

int TFormNewRev::CurrentPage() const { return WizardPages->currentIndex(); }

bool TFormNewRev::PageValid(int page) const
{
    switch (page) {
    case PageKind: return true;
    case PageAssessment: return CFAccertamenti->active() && !CFAccertamenti->isEmpty();
    case PageGeneration: return FrameGenera->Complete();
    default: return false;
    }
}

void TFormNewRev::UpdateButtons()
{
    const int page = CurrentPage();
    const bool valid = PageValid(page);
    BtnNext->setEnabled(valid && page != PageGeneration);
    BtnFine->setEnabled(page == PageGeneration && valid);
    BtnPrior->setEnabled(!m_history.isEmpty() && !FrameGenera->Generated() && FrameGenera->DetailMode() == QLatin1String("RICERCA"));
    BtnAnnulla->setEnabled(!FrameGenera->Confirmed());
}

void TFormNewRev::openAssessments()
{
    CFAccertamenti->close();
    CFAccertamenti->paramByName(L("ESER")).setValue(workingYear().toLongLong());
    try {
        CFAccertamenti->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
}

void TFormNewRev::PageChange()
{
    setCaption();
    switch (CurrentPage()) {
    case PageAssessment:
        if (!m_back)
            openAssessments();
        break;
    case PageGeneration:
        if (!FrameGenera->Enter(m_idAcc, m_lockStamp, m_locked)) {
            // held by someone else: back to the list
            m_back = true;
            WizardPages->setCurrentIndex(m_history.isEmpty() ? int(PageAssessment) : m_history.takeLast());
            PageChange();
            return;
        }
        break;
    default:
        break;
    }
    UpdateButtons();
}

void TFormNewRev::goForward(int page)
{
    m_history.append(CurrentPage());
    m_back = false;
    WizardPages->setCurrentIndex(page);
    PageChange();
}

void TFormNewRev::BtnNextClick()
{
    if (!BtnNext->isEnabled())
        return;
    m_back = false;
    switch (CurrentPage()) {
    case PageKind:
        if (RGTipoRev->ItemIndex() == KindNewAssessment) {
            // handed to the assessment wizard by ShowForm
            done(3);
            return;
        }
        goForward(PageAssessment);
        break;
    case PageAssessment:
        m_idAcc = CFAccertamenti->fieldByName(L("IDACC"))->asString();
        m_lockStamp = CFAccertamenti->fieldByName(L("TMSLOCK"))->asString();
        m_locked = false;
        goForward(PageGeneration);
        break;
    default:
        break;
    }
    UpdateButtons();
}

void TFormNewRev::BtnPriorClick()
{
    if (m_history.isEmpty() || !BtnPrior->isEnabled())
        return;
    if (CurrentPage() == PageGeneration) {
        // entered backwards the list undoes what the generation page took: its rows and the lock
        FrameGenera->Leave();
        releaseAssessment();
    }
    m_back = true;
    WizardPages->setCurrentIndex(m_history.takeLast());
    PageChange();
    if (CurrentPage() == PageAssessment)
        table::RefreshKeepingPosition(CFAccertamenti);
}

bool TFormNewRev::releaseAssessment()
{
    if (!m_locked)
        return true;
    QStringList args{m_idAcc, GetSessionCode()};
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g || !CallStoredFunction(g->Proc(), L("pkGestEntrateAcc"), L("fnCFAccCFRevRls"), args))
        return false;
    m_locked = false;
    return true;
}

void TFormNewRev::BtnAnnullaClick()
{
    if (!BtnAnnulla->isEnabled())
        return;
    done(2);
}

void TFormNewRev::reject()
{
    if (BtnAnnulla->isEnabled())
        BtnAnnullaClick();
}

void TFormNewRev::BtnFineClick()
{
    if (!BtnFine->isEnabled() || CurrentPage() != PageGeneration)
        return;
    m_idRev = FrameGenera->ResultId();
    releaseAssessment();
    if (!m_cyclic) {
        done(1);
        return;
    }
    // the next order, from the list of assessments
    FrameGenera->ClearFlags();
    m_history = {PageKind};
    m_back = false;
    WizardPages->setCurrentWidget(TS2);
    PageChange();
}

void TFormNewRev::done(int result)
{
    closeRun();
    QDialog::done(result);
}

void TFormNewRev::closeRun()
{
    if (m_closed)
        return;
    m_closed = true;
    // nothing the page took outlives the window
    if (!FrameGenera->Confirmed())
        FrameGenera->Leave();
    releaseAssessment();
    CFAccertamenti->close();
}

} // namespace corvan::revenue
