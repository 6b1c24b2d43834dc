#include "revenue/FrmNewAcc.h"
#include "revenue/FrameGeneraRev.h"

#include "budget/structure/FramCapArt.h"
#include "core/base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/DialogHelpers.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementLabels.h"
#include "movements/WizardParts.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/FrmNewAccPanel.h"
#include "revenue/data/DMGestEntrata.h"
#include "revenue/data/RevenueQueries.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace corvan::revenue {

using namespace movements::dialogs;
using movements::TDMGestGenerale;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kRicerca = QStringLiteral("RICERCA");

TFormNewAcc::Driver g_driver;

// A date the server gives ("dd/mm/yyyy" or ISO).
QDate ServerDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

// The last year whose final account is closed (option ESERCONSCHIUSO), 0 when none is given.
int ClosedYear(TCVOraSession* session)
{
    if (!session)
        return 0;
    TCVOraQuery q(session, QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = :NOME"));
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ESERCONSCHIUSO"));
    q.open();
    if (!q.active() || q.isEmpty())
        return 0;
    return q.fieldByName(QStringLiteral("OPZIONE"))->asString().trimmed().toInt();
}

} // namespace

TFormNewAcc::Driver TFormNewAcc::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

TFormNewAcc::TFormNewAcc(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormNewAcc"));
    // no border icons: the run ends through its own buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    TCVOraSession* session = dm ? dm->Session() : nullptr;
    CFCodGestCap = expenditure::AddMovementQuery(
        this, session, L("CFCodGestCap"),
        L("Select * from VwFrmCfCodGestE Where CODTIT =:CodTit and CODCAT =:CodCat and CODVOCEESTESO =:CodVoce"), &DSCodGestCap,
        {L("DESTIT"), L("DESCAT"), L("DESVOCE"), L("DESGEST")});
    // The wizard's own assessment and its details: the revenue form's list may stand on another year
    // or follow a collection order, where the new assessment is not found.
    CfAccertamenti = TypedRevenue(expenditure::AddMovementQuery(
        this, session, L("CfAccertamenti"), L("SELECT ") + AssessmentHeadColumns() + L(" FROM VWFRMCFACC WHERE IDACC = :IDACC"),
        &DSAccertamenti, {L("DESESTESA"), L("OGGETTO")}, nullptr, L("IDACC")));
    CFDettAcc = TypedRevenue(expenditure::AddMovementQuery(
        this, session, L("CFDettAcc"), L("SELECT * FROM VWFRMCFDETTACC WHERE IDACC = :IDACC ORDER BY DENOMINAZIONE"), &DSDettAcc,
        {L("DESTIPOATTO"), L("OGGETTO"), L("DESCDC")}, DSAccertamenti, L("IDACC;NUMDETTACC")));
    buildUi();
    EdtDesCodGestAcc->SetLookupTable(DSCodGestCap);
    EdtDesCodGestAcc->SetLookupField(L("CODGEST"));
    FrameDettAcc->SetDetails(CFDettAcc, DSDettAcc);
    // a new detail starts from the header; the acts offered are those of the chapter's centre
    FrameDettAcc->SetDefaults([this] {
        return expenditure::TFrameDettImp::Defaults{EdtIdAtto->GetText().trimmed(), Field(CfAccertamenti, "OGGETTO"),
                                                    FramCapArt->GetNumCdr(), FramCapArt->GetCodResp()};
    });
    FrameDettAcc->SetActCentre([this] { return FramCapArt->EdtCdrImp1->LookupValue(); });
    FrameDettAcc->SetConfirmFocus(BtnAnnulla);
    connectControls();
    retranslateUi();
    resize(1000, 660);
    forms::ApplySessionLanguage(this);
}

TFormNewAcc::~TFormNewAcc()
{
    // the widgets go before the data sets they are bound to
    for (QObject* child : children())
        if (child->isWidgetType())
            delete child;
}

TCVStoredProc* TFormNewAcc::proc() const
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

void TFormNewAcc::retranslateUi()
{
    RetranslateCaptions(this);
    movements::RetranslateWizardButtons({BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine});
    fcLabel10->setText(tr("Accertamenti"));
    LblTipoAcc->setText(tr("Inserimento guidato per l'accertamento : Specificare la tipologia e andare avanti"));
    RGTipoAcc->setTitle(tr(" Tipologia Accertamento "));
    const int kind = RGTipoAcc->ItemIndex();
    m_kindGuard = true;
    RGTipoAcc->SetItems({tr("Accertamento"), tr("Accertamento con generazione reversale"), tr("Accertamento prenotato"),
                         tr("Accertamento su residuo")});
    RGTipoAcc->SetItemIndex(kind < 0 ? KindAccertamento : kind);
    m_kindGuard = false;
    GBTestata->setTitle(tr(" Testata Accertamento "));
    LEserAcc->setText(tr("Eser."));
    LNumAcc->setText(tr("N°"));
    LDataAcc->setText(tr("Data"));
    LKAttoAcc->setText(LinkCaption(tr("Atto")));
    LOggettoAcc->setText(tr("Ogg."));
    LImpAcc->setText(tr("Importo iniziale accertamento"));
    LblImpDest->setText(tr("Importo destinato"));
    LCodGestAcc->setText(tr("Cod. Gestionale"));
    EdtDesCodGestAcc->SetSelected({L("DESGEST\t30\t") + tr(" Descrizione"), L("DTAINIZIO\t10\t") + tr("Data Inizio"),
                                   L("DTAFINE\t10\t") + tr("Data fine")});
    setCaption();
}

void TFormNewAcc::setCaption()
{
    setWindowTitle(m_mode == 1 ? tr("Generazione reversali")
                               : tr("Autocomposizione Accertamenti Passo - ") + QString::number(WizardPages->currentIndex() + 1));
}

void TFormNewAcc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormNewAcc::connectControls()
{
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { BtnFineClick(); });
    connect(RGTipoAcc, &controls::TCVRadioGroup::OnChange, this, [this] { RGTipoAccChange(); });
    // the header
    connect(LKAttoAcc, &QLabel::linkActivated, this, [this] { LKAttoAccClick(); });
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { EdtIdAttoChange(); });
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { FramCapArtIdCapitoloChange(); });
    MirrorCodeAndCombo(this, EdtCodGestAcc, EdtDesCodGestAcc, m_syncing);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{EdtNumAcc, EdtEserAcc, EdtImpAcc})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(EdtDataAcc, &QDateTimeEdit::dateChanged, this, [this] { UpdateButtons(); });
    connect(MOggettoAcc, &QPlainTextEdit::textChanged, this, [this] { UpdateButtons(); });
    // the details
    connect(FrameDettAcc, &expenditure::TFrameDettImp::modeChanged, this, [this] { UpdateButtons(); });
    connect(FrameDettAcc, &expenditure::TFrameDettImp::detailsChanged, this, [this] { UpdateButtons(); });
    // the generation
    connect(FrameGenera, &expenditure::TFrameGenera::stateChanged, this, [this] { UpdateButtons(); });
    connect(FrameGenera, &expenditure::TFrameGenera::confirmationSucceeded, this, [this] {
        UpdateButtons();
        BtnFineClick();
    });
}

// --- opening ----------------------------------------------------------------------------------------

int TFormNewAcc::Kind() const { return RGTipoAcc->ItemIndex(); }

const QString& TFormNewAcc::DetailMode() const { return FrameDettAcc->Mode(); }

QString TFormNewAcc::workingYear() const
{
    if (TFormGestEntr* f = TFormGestEntr::instance())
        if (!f->ChosenYear().trimmed().isEmpty())
            return f->ChosenYear().trimmed();
    return QString::number(CurrentWorkDate().year());
}

void TFormNewAcc::Setup(int mode, bool cyclic)
{
    m_mode = mode;
    m_cyclic = cyclic;
    m_history.clear();
    m_back = false;
    m_lockStamp.clear();
    m_locked = false;
    m_idAcc.clear();
    m_idRev.clear();
    FrameDettAcc->SetMovement(QString(), QString());
    FrameDettAcc->SetMode(kRicerca);
    BtnNext->setVisible(m_mode == 0);
    BtnPrior->setVisible(m_mode == 0);
    WizardPages->setCurrentWidget(TS1);
    if (TFormGestEntr* f = TFormGestEntr::instance())
        FrameDettAcc->SetRegisterCaller(f->windowTitle(), QString(), QString());
}

void TFormNewAcc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormNewAcc::FormShow()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    FrameDettAcc->Open();
    // in a year whose final account is closed only the assessment on residues is offered
    const int closed = ClosedYear(dm ? dm->Session() : nullptr);
    m_residueYear = closed > 0 && closed >= CurrentWorkDate().year();
    m_kindGuard = true;
    RGTipoAcc->SetItemIndex(m_residueYear ? KindResiduo : KindAccertamento);
    m_kindGuard = false;
    if (TDMGestEntrata* data = TDMGestEntrata::instance()) {
        // the new assessment must be found in the revenue form's list
        m_listFiltered = data->CfAccertamenti->filtered();
        data->CfAccertamenti->setFiltered(false);
    }
    if (dm) {
        dm->VwFrmCfDestUso->close();
        dm->VwFrmCfDestUso->setMasterSource(FramCapArt->GetDSCapitoliPeg());
        table::RefreshKeepingPosition(dm->VwFrmCfDestUso);
    }
    if (m_mode == 1)
        showAssessment(); // the stamp to lock it on
    PageChange();
    if (m_startWithOrder && !m_residueYear) {
        RGTipoAcc->SetItemIndex(KindConReversale);
        goForward(PageHeader);
    }
}

int TFormNewAcc::ShowForm(QString& IdAcc, QString& IdRev, int Mode, bool Cyclic)
{
    IdRev.clear();
    int result = 2;
    {
        TFormNewAcc form;
        form.Setup(Mode == 1 ? 1 : 0, Cyclic);
        if (Mode == 1) {
            form.m_idAcc = IdAcc.trimmed();
            form.WizardPages->setCurrentWidget(form.TS4);
        }
        form.m_startWithOrder = Mode == 2;
        if (g_driver) {
            form.show();
            result = g_driver(form);
            if (!form.m_closed)
                form.done(result == 1 ? 1 : 2);
        } else {
            form.exec();
        }
        result = form.result() == 1 ? 1 : 2;
        IdAcc = form.m_idAcc;
        IdRev = form.m_idRev;
    }
    return result;
}

// --- navigation -------------------------------------------------------------------------------------

int TFormNewAcc::CurrentPage() const { return WizardPages->currentIndex(); }

int TFormNewAcc::LastPage() const
{
    if (m_mode == 1)
        return PageGeneration;
    switch (Kind()) {
    case KindPrenotato:
    case KindResiduo: return PageHeader;
    case KindConReversale: return PageGeneration;
    default: return PageDetails;
    }
}

bool TFormNewAcc::PageValid(int page) const
{
    switch (page) {
    case PageKind: return true;
    case PageHeader: {
        const bool zero = EdtImpAcc->GetAmount().isZero();
        const bool residue = Kind() == KindResiduo;
        return !EdtNumAcc->GetText().trimmed().isEmpty() && !EdtEserAcc->GetText().trimmed().isEmpty() && !EdtDataAcc->IsEmpty() &&
               !EdtIdAtto->GetText().trimmed().isEmpty() && !FramCapArt->IdCapitolo->GetText().trimmed().isEmpty() && zero == residue;
    }
    case PageDetails: return FrameDettAcc->HasDetails() && FrameDettAcc->Mode() == kRicerca;
    case PageGeneration: return FrameGenera->Complete();
    default: return false;
    }
}

void TFormNewAcc::UpdateButtons()
{
    const int page = CurrentPage();
    const bool valid = PageValid(page);
    BtnNext->setEnabled(m_mode == 0 && valid && page != LastPage());
    const bool generating = page == PageGeneration;
    BtnPrior->setEnabled(m_mode == 0 && !m_history.isEmpty() && FrameDettAcc->Mode() == kRicerca &&
                         (!generating || (!FrameGenera->Generated() && FrameGenera->DetailMode() == kRicerca)));
    BtnFine->setEnabled(valid && (!BtnNext->isEnabled() || m_mode == 1));
    BtnAnnulla->setEnabled(!(generating && FrameGenera->Confirmed()));
}

void TFormNewAcc::goTo(int page)
{
    WizardPages->setCurrentIndex(page);
    PageChange();
}

void TFormNewAcc::goForward(int page)
{
    m_history.append(CurrentPage());
    m_back = false;
    goTo(page);
}

void TFormNewAcc::RGTipoAccChange()
{
    if (m_kindGuard)
        return;
    const int kind = Kind();
    m_kindGuard = true;
    if (kind == KindResiduo && !m_residueYear) {
        ShowMsgDlg(windowTitle(), tr("Opzione disponibile solo per esercizi per i quali è stato chiuso il consuntivo"), IconInfo, BtnOk);
        RGTipoAcc->SetItemIndex(KindAccertamento);
    } else if (kind != KindResiduo && kind >= 0 && m_residueYear) {
        ShowMsgDlg(windowTitle(), tr("Opzione non disponibile per esercizi precedenti o uguali all'ultimo consuntivo chiuso"), IconInfo, BtnOk);
        RGTipoAcc->SetItemIndex(KindResiduo);
    }
    m_kindGuard = false;
    UpdateButtons();
}

void TFormNewAcc::PageChange()
{
    const int page = CurrentPage();
    setCaption();
    switch (page) {
    case PageKind:
        FrameDettAcc->Svuota();
        PCastelletto->ClearHarmonised();
        break;
    case PageHeader: {
        placePanel(false);
        const bool amount = Kind() != KindResiduo;
        EdtImpAcc->setEnabled(amount);
        EdtImpDest->setEnabled(amount);
        const QString year = workingYear();
        EdtEserAcc->SetText(year);
        PCastelletto->SetYear(year);
        if (!m_back) {
            initHeader();
        } else {
            // back over the header: the assessment that leaving it made goes
            deleteAssessment();
            refreshChapterFigures();
            FramCapArtIdCapitoloChange();
        }
        break;
    }
    case PageDetails:
        placePanel(true);
        FrameDettAcc->SetMode(kRicerca);
        if (!m_back) {
            refreshChapterFigures();
            FrameDettAcc->ApplyChapterCostCentres(m_idCapitolo);
            FrameDettAcc->CaricaDaDettaglio();
        }
        break;
    case PageGeneration:
        if (!FrameGenera->Enter(m_idAcc, m_lockStamp, m_locked)) {
            // held by someone else: back where the run came from, or nothing to do in mode 1
            if (m_mode == 1) {
                done(2);
                return;
            }
            if (!m_history.isEmpty()) {
                m_back = true;
                WizardPages->setCurrentIndex(m_history.takeLast());
                PageChange();
                return;
            }
        }
        break;
    default:
        break;
    }
    UpdateButtons();
}

void TFormNewAcc::BtnNextClick()
{
    if (!BtnNext->isEnabled())
        return;
    m_back = false;
    switch (CurrentPage()) {
    case PageKind:
        goForward(PageHeader);
        break;
    case PageDetails:
        goForward(PageGeneration);
        break;
    case PageHeader:
        EdtImpAcc->setFocus();
        if (!insertHeader())
            break;
        if (!lockAssessment()) {
            // an assessment that cannot be held is not left behind
            deleteAssessment();
            break;
        }
        PCastelletto->RefreshAssessment(m_idAcc, EdtImpAcc->GetAmount());
        refreshChapterFigures();
        goForward(PageDetails);
        break;
    default:
        break;
    }
    UpdateButtons();
}

void TFormNewAcc::BtnPriorClick()
{
    if (m_history.isEmpty() || !BtnPrior->isEnabled())
        return;
    // leaving the generation backwards: its rows and invoice locks go, the assessment stays held
    if (CurrentPage() == PageGeneration)
        FrameGenera->Leave();
    m_back = true;
    WizardPages->setCurrentIndex(m_history.takeLast());
    BtnPrior->setEnabled(!m_history.isEmpty());
    PageChange();
}

void TFormNewAcc::BtnAnnullaClick()
{
    if (!BtnAnnulla->isEnabled())
        return;
    if (CurrentPage() == PageGeneration)
        FrameGenera->Leave();
    // the assessment this run made goes with it; mode 1's was there before
    if (m_mode == 0 && (CurrentPage() == PageDetails || CurrentPage() == PageGeneration))
        deleteAssessment();
    done(2);
}

void TFormNewAcc::reject()
{
    // Esc is "Annulla", and only while it is allowed
    if (BtnAnnulla->isEnabled())
        BtnAnnullaClick();
}

void TFormNewAcc::BtnFineClick()
{
    if (!BtnFine->isEnabled())
        return;
    bool ok = false;
    if (CurrentPage() == PageGeneration) {
        m_idRev = FrameGenera->ResultId();
        ok = releaseAssessment();
    } else if (m_mode == 1)
        ok = true;
    else if (CurrentPage() == PageHeader)
        ok = insertHeader(); // booked or on residues: the header alone, without a lock
    else
        ok = releaseAssessment();
    if (!ok)
        return;
    if (!m_cyclic) {
        done(1);
        return;
    }
    if (m_mode == 1) {
        // another generation on the same assessment
        FrameGenera->ClearFlags();
        goTo(PageGeneration);
        return;
    }
    // the next assessment, from its header
    FrameGenera->ClearFlags();
    m_history.clear();
    m_back = false;
    goTo(PageHeader);
}

// --- the header -------------------------------------------------------------------------------------

void TFormNewAcc::placePanel(bool onDetails)
{
    QWidget* host = onDetails ? P3 : TS2;
    if (PCastelletto->parentWidget() != host) {
        auto* layout = qobject_cast<QBoxLayout*>(host->layout());
        PCastelletto->setParent(host);
        if (onDetails)
            layout->addWidget(PCastelletto, 1);
        else
            layout->addWidget(PCastelletto, 0, Qt::AlignTop);
        PCastelletto->show();
    }
    PCastelletto->setFixedWidth(onDetails ? 300 : 270);
    if (onDetails) {
        PCastelletto->setMinimumHeight(0);
        PCastelletto->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    PCastelletto->setFixedHeight(440);
    PCastelletto->SetPageVisible(PCastelletto->CastellettoCdC, false);
    PCastelletto->SetPageVisible(PCastelletto->CastellettoDest, false);
    PCastelletto->OpenPage(PCastelletto->fcShapeBtn2);
    LblImpDest->hide();
    EdtImpDest->hide();
}

void TFormNewAcc::initHeader()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FramCapArt->Inizializza(L("E"), EdtEserAcc->GetText().trimmed());
    FramCapArt->IdCapitolo->SetText(QString());
    CFCodGestCap->close();
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    CFCodGestCap->open();
    QApplication::restoreOverrideCursor();
    EdtDataAcc->SetDate(CurrentWorkDate());
    // "0": no act chosen yet, which the server may accept
    if (EdtIdAtto->GetText() == QLatin1String("0"))
        EdtIdAttoChange();
    else
        EdtIdAtto->SetText(L("0"));
    EdtImpAcc->SetAmount(Amount());
    EdtImpDest->SetAmount(Amount());
    ProposeNumber();
    if (dm)
        dm->CfAtti->setFilterSql(QString());
    FramCapArtIdCapitoloChange();
}

bool TFormNewAcc::ProposeNumber()
{
    QStringList args{EdtEserAcc->GetText().trimmed(), L("?"), L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCfAccertamentiMax"), args))
        return false;
    EdtNumAcc->SetText(args.at(1));
    const QDate server = ServerDate(args.at(2));
    if (server.isValid() && server != EdtDataAcc->Date())
        ShowMsgDlg(windowTitle(), tr("Attenzione: la data di lavoro differisce dalla data odierna"), IconWarning, BtnOk);
    return true;
}

void TFormNewAcc::LKAttoAccClick()
{
    if (TDMGestGenerale* dm = TDMGestGenerale::instance())
        dm->CfAtti->setFilterSql(QString());
    movements::ChooseAct(EdtIdAtto, [this] { EdtIdAttoChange(); });
}

void TFormNewAcc::EdtIdAttoChange()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const QString id = EdtIdAtto->GetText().trimmed();
    if (id.isEmpty()) {
        EdtAttoAcc->SetMLText(QString());
        MOggettoAcc->SetMLText(QString());
        FramCapArt->FiltraPerCentroResp(QString(), QString());
    } else if (dm) {
        OpenIfClosed(dm->CfAtti);
        if (dm->CfAtti->locate(L("IDATTO"), id, LocateCaseInsensitive)) {
            EdtAttoAcc->SetMLText(Field(dm->CfAtti, "DESESTESA"));
            // a subject already typed stays
            // the first language decides whether the subject is the placeholder of no act
            const QString subject = MOggettoAcc->GetMLText().section(QChar(0x2021), 0, 0).trimmed();
            if (subject.isEmpty() || subject == QLatin1String("Atto non specificato"))
                MOggettoAcc->SetMLText(Field(dm->CfAtti, "OGGETTO"));
            if (m_mode == 0)
                FramCapArt->FiltraPerCentroResp(Field(dm->CfAtti, "NUMCDR"), Field(dm->CfAtti, "CODRESP"));
        }
    }
    FramCapArt->PCCapitolo->setVisible(!id.isEmpty());
    UpdateButtons();
}

bool TFormNewAcc::chapterHasDestinations() const
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return dm && !movements::ChapterDestinationOfUse(dm->Session(), m_idCapitolo).isEmpty();
}

void TFormNewAcc::refreshChapterFigures()
{
    if (m_idCapitolo.isEmpty())
        return;
    PCastelletto->RefreshChapter(m_idCapitolo);
    PCastelletto->RefreshHarmonised(m_idCapitolo);
}

void TFormNewAcc::FramCapArtIdCapitoloChange()
{
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    m_idCapitolo = id;
    m_syncing = true;
    if (!id.isEmpty()) {
        refreshChapterFigures();
        PCastelletto->SetChapterCaption(FramCapArt->GetCap() + L("/") + FramCapArt->GetArt() + L(" - ") + FramCapArt->GetDesArt());
        TDataSource* source = FramCapArt->GetDSCapitoliPeg();
        TDataSet* chapter = source ? source->dataSet() : nullptr;
        if (chapter && chapter->active())
            chapter->locate(L("IDCAPITOLO"), id.toLongLong());
        const QString code = Field(chapter, "CODGEST").trimmed();
        EdtCodGestAcc->SetText(code);
        EdtDesCodGestAcc->SetLookupValue(code);
    } else {
        PCastelletto->Clear();
        EdtDesCodGestAcc->SetLookupValue(QString());
        EdtCodGestAcc->SetText(QString());
    }
    m_syncing = false;
    EdtCodGestAcc->setEnabled(!id.isEmpty());
    EdtDesCodGestAcc->setEnabled(!id.isEmpty());
    // the destined amount only for a chapter with destinations of use
    const bool destinations = !id.isEmpty() && chapterHasDestinations();
    LblImpDest->setVisible(destinations);
    EdtImpDest->setVisible(destinations);
    if (!destinations)
        EdtImpDest->SetAmount(Amount());
    PCastelletto->SetPageVisible(PCastelletto->CastellettoDest, destinations);
    UpdateButtons();
}

// --- the assessment ---------------------------------------------------------------------------------

bool TFormNewAcc::insertHeader()
{
    QStringList args{EdtEserAcc->GetText().trimmed(),
                     EdtNumAcc->GetText().trimmed(),
                     EdtDataAcc->IsEmpty() ? QString() : EdtDataAcc->GetText(),
                     EdtIdAtto->GetText().trimmed(),
                     MOggettoAcc->GetMLText(),
                     FramCapArt->GetCodCdr(),
                     FramCapArt->IdCapitolo->GetText().trimmed(),
                     EdtImpAcc->GetAmount().toWireText(),
                     EdtImpDest->isVisibleTo(this) ? EdtImpDest->GetAmount().toWireText() : L("0"),
                     EdtCodGestAcc->GetText().trimmed(),
                     GetSessionCode(),
                     L("?"),
                     L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCfAccertamentiIns"), args)) {
        // the number may have gone to another session meanwhile
        ProposeNumber();
        return false;
    }
    m_idAcc = args.at(11);
    m_locked = false;
    showAssessment();
    return true;
}

// The assessment made is the wizard's current one, and the revenue form's list stands on it.
void TFormNewAcc::showAssessment()
{
    if (TDMGestEntrata* data = TDMGestEntrata::instance()) {
        table::RefreshKeepingPosition(data->CfAccertamenti);
        if (data->CfAccertamenti->active())
            data->CfAccertamenti->locate(L("IDACC"), m_idAcc.toLongLong());
    }
    CfAccertamenti->close();
    CfAccertamenti->paramByName(L("IDACC")).setValue(m_idAcc.isEmpty() ? QVariant() : QVariant(m_idAcc.toLongLong()));
    CfAccertamenti->open();
    CFDettAcc->close();
    CFDettAcc->open();
    m_lockStamp = Field(CfAccertamenti, "TMSLOCK");
    FrameDettAcc->SetMovement(m_idAcc, m_idCapitolo);
    FrameDettAcc->CaricaDaDettaglio();
}

bool TFormNewAcc::lockAssessment()
{
    QStringList args{m_idAcc, GetSessionCode(), m_lockStamp, L("?")};
    if (m_idAcc.isEmpty() || !CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccCFRevRlkDph"), args))
        return false;
    m_lockStamp = args.at(3);
    m_locked = true;
    return true;
}

bool TFormNewAcc::releaseAssessment()
{
    if (!m_locked)
        return true;
    QStringList args{m_idAcc, GetSessionCode()};
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccCFRevRls"), args))
        return false;
    m_locked = false;
    return true;
}

bool TFormNewAcc::deleteAssessment()
{
    // only the assessment this run made and still holds
    if (m_idAcc.isEmpty())
        return true;
    QStringList args{m_idAcc, GetSessionCode(), L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccertamentiDel"), args))
        return false;
    m_idAcc.clear();
    m_locked = false;
    m_lockStamp.clear();
    showAssessment();
    return true;
}

// --- closing ----------------------------------------------------------------------------------------

void TFormNewAcc::done(int result)
{
    closeRun(result);
    QDialog::done(result);
}

void TFormNewAcc::closeRun(int result)
{
    if (m_closed)
        return;
    m_closed = true;
    // the session rows and invoice locks of the generation never outlive the window
    if (!FrameGenera->Confirmed())
        FrameGenera->Leave();
    // a lock the run still holds goes back with it
    releaseAssessment();
    FrameDettAcc->Close();
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (dm) {
        dm->VwFrmCfDestUso->close();
        dm->VwFrmCfDestUso->setMasterSource(dm->DSCapitoliPeg);
        table::RefreshKeepingPosition(dm->VwFrmCfDestUso);
    }
    if (TDMGestEntrata* data = TDMGestEntrata::instance())
        data->CfAccertamenti->setFiltered(m_listFiltered);
    if (result != 1)
        if (TFormGestEntr* f = TFormGestEntr::instance())
            f->PositionOnShownMovement();
    CFCodGestCap->close();
    CFDettAcc->close();
    CfAccertamenti->close();
}

} // namespace corvan::revenue
