/*
 * Runs a paged dialog that enters commitments (mode 4) or mandates (mode 6) and keeps the database
 * in step with the page shown. ShowForm builds the form, Setup picks the mode and the first page,
 * and FormShow opens the lists and ends in PageChange. Going forward, nextFrom stores and locks
 * what the page has produced before it moves on; PageChange then prepares the new page and, when
 * it was reached backwards, undoes what leaving it had done. The ids, lock stamps and lock flags
 * of the commitment and the liquidation are shared by these steps, by cancelOn and by finishRun,
 * so each must be set before the next step reads it.
 */
#include "expenditure/FrmNewImp.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/FrameGenera.h"
#include "expenditure/FrmGestSpesa.h"
#include "expenditure/PanelCastelletto.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementChoicePage.h"
#include "movements/MovementFormTools.h"
#include "movements/WizardParts.h"
#include "values/Formats.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::expenditure {

using namespace table;
using movements::TDMGestGenerale;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }


// Makes a query and its data source as children of parent, so both are freed with it. The source's
// name swaps the first two letters of the query's for DS: "CfLiq" gives "DSLiq". Without the
// general data module the query gets a null session.
TCVOraQuery* Query(QObject* parent, const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {})
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    auto* q = new TCVOraQuery(dm ? dm->Session() : nullptr, sql, parent);
    q->setObjectName(L(name));
    q->setLanguageFields(languages);
    *source = new TDataSource(q, parent);
    (*source)->setObjectName(QStringLiteral("DS") + L(name).mid(2));
    return q;
}

} // namespace

void RegisterCommitmentWizard()
{
    // ShowForm takes id and resultId by reference, so what it writes into them lands in the
    // caller's WizardCall.
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), [](TFormGestSpesa::WizardCall& call) {
        return TFormNewImp::ShowForm(call.id, call.resultId, call.generation, call.mode, call.loop);
    });
}


// The queries are created first and the lookups are bound after buildUi, because binding needs
// both the widget and its source. The captions come after the connections, so a signal raised
// while they are filled in already finds its handler.
TFormNewImp::TFormNewImp(QWidget* parent) : TMovementWizardOf(parent, "FormNewImp")
{
    CfImpegni = Query(this, "CfImpegni", L("SELECT * FROM VWFRMCFIMP WHERE IDIMP = :IDIMP"), &DSImpegni, {L("DESESTESA"), L("OGGETTO")});
    // No statement is given here; for a mandate generated from outside the wizard, Setup supplies
    // one through openLiquidationList.
    CfLiq = Query(this, "CfLiq", QString(), &DSLiq, {L("DESESTESA"), L("OGGETTO")});
    CFEser = Query(this, "CFEser", L("SELECT * FROM VWFRMESERPEG ORDER BY ESER DESC"), &DSEser);
    CFLiqCDR = Query(this, "CFLiqCDR", L("SELECT * FROM VWFRMCFLIQCDR WHERE ESER = :ESER ORDER BY NUMCDR"), &DSLiqCDR, {L("DESCDR")});
    CFCodGestCap = Query(this, "CFCodGestCap",
                         L("Select * from VwFrmCfCodGestS Where CODTIT =:CodTit and CODint =:Codint and CODVOCEESTESO =:CodVoce"),
                         &DSCodGestCap, {L("DESGEST")});
    buildUi();
    EdtDesCodGestImp->SetLookupTable(DSCodGestCap);
    EdtDesCodGestImp->SetLookupField(L("CODGEST"));
    // a new detail starts from the header; the acts offered are those of the chapter's centre
    FrameDettImp->SetDefaults([this] {
        // Runs each time defaults are asked for, so it reads the header as it stands then and not
        // as it was at construction.
        return TFrameDettImp::Defaults{EdtIdAttoImp->GetText().trimmed(), MOggettoImp->GetMLText(), FramCapArt->GetNumCdr(),
                                       FramCapArt->GetCodResp()};
    });
    FrameDettImp->SetActCentre([this] { return FramCapArt->GetNumCdr(); });
    FrameDettImp->SetConfirmFocus(BtnAnnulla);
    connectControls();
    retranslateUi();
    resize(980, 640);
    forms::ApplySessionLanguage(this);
}

TFormNewImp::~TFormNewImp()
{
    // the widgets go before the data sets they are bound to
    forms::DeleteChildWidgets(this);
}

// Looks the data module up on every call instead of keeping a pointer; the result is null while no
// module exists.
TCVStoredProc* TFormNewImp::proc() const
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

// Runs once from the constructor and again from Setup, since several captions depend on m_mode,
// which is known only then.
void TFormNewImp::retranslateUi()
{
    retranslateFrame();
    fcLabel10->setText(m_mode == 6 ? tr("Inserimento Mandato") : tr("Inserimento Impegno"));
    RGTipoImp->setTitle(tr(" Tipologia Impegno "));
    LblTipoImp->setText(tr("Inserimento guidato per l' impegno : Specificare la tipologia e andare avanti"));
    // Both choices are read before SetItems replaces the lists and are put back afterwards. A
    // negative index, meaning no choice, becomes 0, so the first kind is preselected. The order of
    // the items is part of the logic: Kind returns the index, and LastPage, nextFrom and finishRun
    // compare it with fixed numbers.
    const int kindImp = RGTipoImp->ItemIndex(), kindMand = RGTipoMand->ItemIndex();
    RGTipoImp->SetItems({tr("Impegno"), tr("Impegno con generazione automatica del mandato"),
                         tr("Impegno con generazione automatica della liquidazione"), tr("Prenotazione d' impegno")});
    RGTipoImp->SetItemIndex(kindImp < 0 ? 0 : kindImp);
    GBTipoMand->setTitle(tr(" Mandati "));
    LblTipoMand->setText(tr("Inserimento guidato per la generazione di mandati : Specificare la tipologia e andare avanti"));
    RGTipoMand->setTitle(tr(" Tipologia Mandato "));
    RGTipoMand->SetItems({tr("Mandato da liquidazione esistente"), tr("Mandato con generazione automatica dell'impegno")});
    RGTipoMand->SetItemIndex(kindMand < 0 ? 0 : kindMand);
    GBTestata->setTitle(m_mode == 6 ? tr(" Testata Mandato ") : tr(" Testata Impegno "));
    LEserImp->setText(tr("Eser."));
    LNumImp->setText(tr("N°"));
    LDataImp->setText(tr("Data"));
    LAttoImp->setText(LinkCaption(tr("Atto")));
    LAttoImp->setToolTip(tr("Atto con data esecutivita' avvalorata"));
    LOggettoImp->setText(tr("Ogg."));
    LImpImp->setText(tr("Importo iniziale "));
    LDest->setText(tr("Destinazione"));
    LCapArtDest->setText(tr("Cap.\\Art."));
    BtnDel->setToolTip(tr("Cancella destinazione"));
    LCodGestImp->setText(tr("Cod.Gestionale"));
    EdtDesCodGestImp->SetSelected({L("DESGEST\t30\t") + tr(" Descrizione"), L("DTAINIZIO\t10\t") + tr("Data Inizio"),
                                   L("DTAFINE\t10\t") + tr("Data Fine")});
    PSceltaLiq->SetMovementCaptions(tr(" Testata Liquidazione "), tr("  Liquidazione dell' anno : "), tr("Centri di Responsabilita'"),
                                    tr("Liquidazione"), tr("non selezionata"));
    CBCdRLiq->SetSelected({L("DESCDR\t40\t") + tr("Centro di Responsabilità")});
    // QT_TR_NOOP only marks the literals for the translation tools; the translation itself happens
    // in tr(title) on each pass. A column that CfLiq does not have at this moment is skipped.
    for (auto [field, title] : {std::pair{"ESER", QT_TR_NOOP("Esercizio")}, {"NUMLIQ", QT_TR_NOOP("Num.")}, {"DTALIQ", QT_TR_NOOP("Data")},
                                {"CAP", QT_TR_NOOP("Cap.")}, {"ART", QT_TR_NOOP("Art.")}, {"OGGETTO", QT_TR_NOOP("Oggetto")},
                                {"IMPINI", QT_TR_NOOP("Importo")}})
        if (TField* f = CfLiq->findField(L(field)))
            f->setDisplayLabel(tr(title));
    if (CfLiq->active())
        DBGrid->SetColumns({L("ESER"), L("NUMLIQ"), L("DTALIQ"), L("CAP"), L("ART"), L("OGGETTO"), L("IMPINI")}, {6, 6, 12, 5, 4, 28, 12});
}

// Nearly every input ends in UpdateButtons, directly or through its handler, because the buttons
// are worked out from the fields and are not tracked one by one. Handlers that write to other
// controls raise m_syncing so that the echo can be told from a user's change.
void TFormNewImp::connectControls()
{
    connectWizardButtons();
    connect(RGTipoImp, &controls::TCVRadioGroup::OnChange, this, [this] { UpdateButtons(); });
    connect(RGTipoMand, &controls::TCVRadioGroup::OnChange, this, [this] { UpdateButtons(); });
    // the header
    connect(LAttoImp, &QLabel::linkActivated, this, [this] { LAttoImpClick(); });
    connect(EdtIdAttoImp, &QLineEdit::textChanged, this, [this] { EdtIdAttoImpChange(); });
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { FramCapArtIdCapitoloChange(); });
    MirrorCodeAndCombo(this, EdtCodGestImp, EdtDesCodGestImp, m_syncing, [this] { EdtCodGestImpChange(); });
    connect(EdtDest, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtDestChange(); });
    connect(EdtCapArtDest, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtCapArtDestChange(); });
    connect(BtnDel, &QToolButton::clicked, this, [this] { BtnDelClick(); });
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{EdtNumImp, EdtEserImp, EdtImpImp})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(EdtDataImp, &QDateTimeEdit::dateChanged, this, [this] { UpdateButtons(); });
    // the details
    connect(FrameDettImp, &TFrameDettImp::modeChanged, this, [this] { UpdateButtons(); });
    connect(FrameDettImp, &TFrameDettImp::detailsChanged, this, [this] { UpdateButtons(); });
    // the liquidations
    connect(DBTreeCDR, &QTreeWidget::currentItemChanged, this, [this] { DBTreeCDRChange(); });
    connect(BtnViewAll, &QToolButton::clicked, this, [this] { BtnViewAllClick(); });
    connect(BtnRicerca, &QPushButton::clicked, this, [this] { BtnRicercaClick(); });
    connect(DSLiq, &TDataSource::scrolled, this, [this] { CfLiqRowChange(); });
    // FormShow sets the year with m_syncing raised and opens CFLiqCDR itself; the test here keeps
    // that from loading the list twice.
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!CFLiqCDR || m_syncing)
            return;
        CFLiqCDR->close();
        CFLiqCDR->paramByName(L("ESER")).setValue(DBLKEser->LookupValue().toLongLong());
        CFLiqCDR->open();
    });
    // A typed centre code moves the tree while m_syncing is up. DBTreeCDRChange is then called by
    // hand with the flag down, so it runs even when the node was already the current one and the
    // tree sent no signal.
    MirrorCodeAndCombo(this, EdtCdRLiq, CBCdRLiq, m_syncing, [this] {
        m_syncing = true;
        DBTreeCDR->LocateNode(L("NUMCDR"), EdtCdRLiq->GetText().trimmed().toLongLong());
        m_syncing = false;
        DBTreeCDRChange();
    });
    // the generation
    connect(FrameGenera, &TFrameGenera::stateChanged, this, [this] { UpdateButtons(); });
    // The id is taken before finishing, because ShowForm hands m_resultId to the caller once the
    // run is over. finishAllowed accepts a confirmed generation even if BtnFine is disabled.
    connect(FrameGenera, &TFrameGenera::confirmationSucceeded, this, [this] {
        m_resultId = FrameGenera->ResultId();
        BtnFineClick();
    });
}

// --- opening ----------------------------------------------------------------------------------------

int TFormNewImp::Kind() const { return m_mode == 6 ? RGTipoMand->ItemIndex() : RGTipoImp->ItemIndex(); }

// Passes the year chosen in the expenditure form to WizardYear, or an empty string when that form
// does not exist.
QString TFormNewImp::workingYear() const
{
    TFormGestSpesa* f = TFormGestSpesa::instance();
    return movements::WizardYear(f ? f->ChosenYear() : QString());
}

// Must run before the form is shown. It returns false in one case only: a generation run whose
// preparation fails, after telling the user that nothing is available. ShowForm then leaves
// without running the dialog.
bool TFormNewImp::Setup(const QString& idImp, int generation, int mode, bool cyclic)
{
    m_path.history.clear();
    m_generation = generation != 0;
    // Whatever is not 6 counts as 4, so a mode of 0 also enters commitments and the rest of the
    // class has just two values to deal with.
    m_mode = mode == 6 ? 6 : 4;
    m_cyclic = cyclic;
    m_idImp = idImp.trimmed();
    m_resultId.clear();
    retranslateUi();
    GBTipoImp->setVisible(m_mode == 4);
    EdtNumImp->setVisible(m_mode == 4);
    LNumImp->setVisible(m_mode == 4);
    GBTipoMand->setVisible(m_mode == 6);
    // A generation run opens on the generation page and stays there, so the buttons for moving
    // between pages are hidden.
    BtnNext->setVisible(!m_generation);
    BtnPrior->setVisible(!m_generation);
    TFormGestSpesa* form = TFormGestSpesa::instance();
    TDMGestSpese* data = TDMGestSpese::instance();
    if (form)
        FrameDettImp->SetRegisterCaller(form->FormCaption, form->FormUser, form->FormRights);
    if (m_mode == 4) {
        m_lockStampImp.clear();
        m_lockStampLiq.clear();
        // The chapter chosen in the expenditure form is only remembered here; EdtIdAttoImpChange
        // puts it forward once an act has been picked.
        m_proposedChapter = form && !m_generation ? form->ChosenChapter() : QString();
        FrameDettImp->SetMode(table::ModeRicerca);
        // An id passed in for a new commitment is dropped: from here on m_idImp must name one made
        // by this run, since deleteCommitment deletes whatever it names.
        if (!m_generation)
            m_idImp.clear();
        WizardPages->setCurrentWidget(m_generation ? TS5 : TS1);
    } else if (m_generation) {
        openLiquidationList(L("SELECT * FROM VWFRMCFLIQ"));
        WizardPages->setCurrentWidget(TS5);
        m_idLiq = form ? form->CurrentIdLiq() : QString();
    } else {
        m_idLiq.clear();
        WizardPages->setCurrentWidget(TS1);
        // the details follow the wizard's own commitment while it runs
        if (data) {
            data->CFDettImp->close();
            data->CFDettImp->setMasterSource(DSImpegni);
            // A null IDIMP matches no row, so the master opens empty, and its details with it,
            // until showCommitment reopens it with the id of the commitment made.
            CfImpegni->paramByName(L("IDIMP")).setValue(QVariant());
            CfImpegni->open();
            data->CFDettImp->open();
        }
    }
    if (m_generation) {
        if (!prepareGeneration()) {
            ShowMsgDlg(m_mode == 6 ? tr("Generazione Mandato") : tr("Generazione Liquidazione"),
                       tr("Generazione impossibile : disponibilità non presente."), IconWarning, BtnOk);
            return false;
        }
        // FormShow ends in PageChange, which prepares the generation when it enters that page. The
        // flag makes it skip this once, as the work has just been done; later entries prepare
        // again.
        m_prepared = true;
    }
    return true;
}

void TFormNewImp::FormShow()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    TDMGestSpese* data = TDMGestSpese::instance();
    FrameDettImp->Open();
    if (dm) {
        dm->CfResponsabili->close();
        // Puts the default statement back, so that a narrower one left in this shared query does
        // not limit the managers on offer.
        dm->CfResponsabili->setSql(dm->DefaultSql(dm->CfResponsabili));
        dm->CfResponsabili->open();
    }
    FrameGenera->ClearFlags();
    if (m_mode == 4 && data) {
        // Read before the list is closed, so the row that was current can be found again once the
        // filter is gone.
        const QString id = Field(data->CfImpegni, "IDIMP");
        if (!m_generation) {
            // the new commitment must be found in the list the form shows
            data->CfImpegni->close();
            data->CfImpegni->setFilterSql(QString());
            OpenIfClosed(data->CfImpegni);
            if (!id.isEmpty())
                data->CfImpegni->locate(L("IDIMP"), id.toLongLong());
        } else if (FrameGenera->TreeN) {
            FrameGenera->TreeN->setFocus();
        }
    }
    // the destinations follow the chapter of the frame (also for a commitment made in mode 6)
    if (dm && !m_generation) {
        for (TCVOraQuery* q : {dm->VwFrmCfDestUso, dm->VwFrmCfDestUsoDest}) {
            // Closed before the master changes and reopened after, so no rows of the former master
            // remain. A query that has no statement yet is left closed, as there is nothing to
            // run.
            q->close();
            q->setMasterSource(FramCapArt->GetDSCapitoliPeg());
            if (!q->sql().trimmed().isEmpty())
                q->open();
        }
        table::RefreshKeepingPosition(dm->VwFrmCfDestUsoCap);
    }
    if (m_mode == 6) {
        CFEser->open();
        m_syncing = true;
        DBLKEser->SetLookupValue(QString::number(CurrentWorkDate().year()));
        m_syncing = false;
        CFLiqCDR->close();
        CFLiqCDR->paramByName(L("ESER")).setValue(CurrentWorkDate().year());
        CFLiqCDR->open();
        if (!m_generation)
            EdtDataFlt->SetText(QString());
        fcLabel10->setText(tr("Inserimento Mandato"));
    }
    // Setup has already put the first page in place; this prepares it like any other page and sets
    // the buttons.
    PageChange();
}

// Returns 1 when the dialog ended with 1, and 2 for any other ending. After a run both ids are
// written back, whatever the result. When Setup refuses, IdImp keeps the caller's value and
// ResultId is emptied. An exception first goes through abandon and is then thrown on to the
// caller.
int TFormNewImp::ShowForm(QString& IdImp, QString& ResultId, int Generation, int Mode, bool Cyclic)
{
    int result = 2;
    {
        TFormNewImp form;
        try {
            if (!form.Setup(IdImp, Generation, Mode, Cyclic)) {
                form.closeLists();
                ResultId.clear();
                return 2;
            }
            form.run();
        } catch (...) {
            form.abandon();
            throw;
        }
        result = form.result() == 1 ? 1 : 2;
        IdImp = form.m_idImp;
        ResultId = form.m_resultId;
    }
    return result;
}

// The full list can run whatever page the failure came from, since both release calls return at
// once when their lock flag is down.
void TFormNewImp::abandon()
{
    // each step on its own, and what the caller is told is the failure that ended the run, not one
    // of the clean-up
    const std::function<void()> steps[] = {[this] { deleteStaging(); }, [this] { releaseLiquidation(); },
                                           [this] { releaseCommitment(); }, [this] { done(2); }};
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
        }
    }
}

// --- navigation -------------------------------------------------------------------------------------

int TFormNewImp::LastPage() const
{
    // A mandate always ends on the generation page. In mode 4 the kind decides: 0, the plain
    // commitment, ends with its details; 3, the reservation, ends with the header alone; 1 and 2
    // go on to generate a mandate or a liquidation.
    if (m_mode == 6)
        return PageGeneration;
    switch (Kind()) {
    case 0: return PageDetails;
    case 3: return PageHeader;
    default: return PageGeneration;
    }
}

bool TFormNewImp::PageValid(int page) const
{
    switch (page) {
    case PageKind: return true;
    case PageHeader:
        // Number, year, date, act, a valid chapter and an amount other than zero are all needed;
        // the subject, the destination and the management code may stay empty.
        return !EdtNumImp->GetText().trimmed().isEmpty() && !EdtEserImp->GetText().trimmed().isEmpty() && !EdtDataImp->IsEmpty() &&
               !EdtIdAttoImp->GetText().trimmed().isEmpty() && FramCapArt->CapitoloValido() && !EdtImpImp->GetAmount().isZero();
    // At least one detail must exist and none may be in the middle of an edit: any mode other than
    // ModeRicerca keeps the page from being left.
    case PageDetails: return FrameDettImp->HasDetails() && FrameDettImp->Mode() == table::ModeRicerca;
    case PageLiquidation: return CfLiq->active() && !CfLiq->isEmpty();
    case PageGeneration: return FrameGenera->Complete();
    default: return false;
    }
}

void TFormNewImp::UpdateButtons()
{
    const int page = CurrentPage();
    const bool valid = PageValid(page);
    const bool generated = FrameGenera->Generated();
    BtnNext->setEnabled(valid && page != LastPage() && !m_generation);
    const bool browsing = m_mode == 6 || FrameDettImp->Mode() == table::ModeRicerca;
    // Going back needs a page in the history. Before the generation page it is held only by an
    // open detail edit, and in mode 6 not even by that. On the generation page it also closes as
    // soon as something has been generated.
    BtnPrior->setEnabled(!m_generation && !m_path.history.isEmpty() &&
                         ((page < PageGeneration && browsing) ||
                          (page == PageGeneration && FrameGenera->DetailMode() == table::ModeRicerca && !generated)));
    // Reads the state just given to BtnNext, so it has to come after it. A plain commitment on its
    // details page shows the rule: LastPage is PageDetails, Next goes off, and Finish comes on if
    // the page is valid.
    BtnFine->setEnabled(valid && (!BtnNext->isEnabled() || m_generation));
    BtnAnnulla->setEnabled(!generated);
}

// Prepares the page just reached. m_path.back tells the direction: forwards a page is filled
// afresh, backwards the effects of having left it are undone.
void TFormNewImp::PageChange()
{
    const int page = CurrentPage();
    // Indexed by page, not by steps taken. The liquidation page is also step 2, because it takes
    // the place of the header. Generation is step 4 after kind, header and details, but only step
    // 3 after kind and liquidation, which the test below corrects.
    static const char* const steps[] = {"1", "2", "3", "2", "4"};
    QString step = L(steps[page]);
    if (page == PageGeneration && m_mode == 6 && Kind() == 0)
        step = L("3");
    if (m_generation)
        setWindowTitle(m_mode == 6 ? tr("Generazione Mandato") : tr("Generazione Liquidazione"));
    else
        setWindowTitle((m_mode == 6 ? tr("Autocomposizione Mandati Passo - ") : tr("Autocomposizione Impegni Passo - ")) + step);
    FrameDettImp->GBFLAut->setVisible(RGTipoImp->ItemIndex() == 0);
    switch (page) {
    case PageHeader: {
        placePanel(false);
        for (QWidget* w : std::initializer_list<QWidget*>{EdtDest, BtnDel, EdtCapArtDest})
            w->setEnabled(false);
        if (!m_path.back) {
            initHeader();
            FramCapArt->IdCapitolo->SetText(QString());
        } else {
            // back over the header: the commitment that leaving it made goes
            deleteCommitment();
            if (TDMGestSpese* data = TDMGestSpese::instance())
                table::RefreshKeepingPosition(data->CFDettImp);
            // Comes after the deletion, so the figures are read without the commitment that has
            // just gone.
            refreshChapterFigures();
        }
        const bool chosen = !FramCapArt->IdCapitolo->GetText().trimmed().isEmpty();
        EdtCodGestImp->setEnabled(chosen);
        EdtDesCodGestImp->setEnabled(chosen);
        clearDestination();
        break;
    }
    case PageDetails:
        placePanel(true);
        PCastelletto->SetPageVisible(PCastelletto->CastellettoCdC, true);
        // Set in both directions: the page must open with no detail being edited, or PageValid
        // would refuse it.
        FrameDettImp->SetMode(table::ModeRicerca);
        if (!m_path.back) {
            FrameDettImp->Svuota();
            refreshChapterFigures();
            FrameDettImp->ApplyChapterCostCentres(m_idCapitolo);
            FrameDettImp->CaricaDaDettaglio();
        } else {
            // The details already entered are not emptied on the way back, so the user finds them
            // as they were left.
            deleteStaging();
        }
        break;
    case PageLiquidation:
        if (m_path.back) {
            CfLiq->close();
            CfLiq->setFilterSql(QString());
            CfLiq->open();
            // m_idLiq still names the liquidation locked on the way forward, whatever row the
            // reopened list stands on. nextFrom overwrites that id with the next choice, so the
            // lock must be given back before then.
            releaseLiquidation();
            deleteStaging();
            CfLiqRowChange();
        }
        break;
    case PageGeneration:
        FrameGenera->ClearFlags();
        if (!m_prepared)
            prepareGeneration();
        m_prepared = false;
        break;
    default:
        break;
    }
    // Comes last, because the buttons are judged on the state that the branches above have just
    // set.
    UpdateButtons();
}

// The database work comes before goForward, and a failed call returns early, so the user stays on
// the same page with the input intact.
void TFormNewImp::nextFrom(int page)
{
    switch (page) {
    case PageKind:
        goForward(m_mode == 6 && Kind() == 0 ? PageLiquidation : PageHeader);
        break;
    case PageHeader:
        if (!insertHeader())
            return;
        if (!lockCommitment()) {
            // a commitment that cannot be held is not left behind
            deleteCommitment();
            return;
        }
        PCastelletto->RefreshCommitment(m_idImp, EdtImpImp->GetAmount());
        goForward(PageDetails);
        break;
    case PageDetails:
        goForward(PageGeneration);
        break;
    case PageLiquidation: {
        m_idLiq = Field(CfLiq, "IDLIQ");
        // This commitment belongs to the liquidation and was not made by this run, which is why
        // deleteCommitment refuses to act for mandates of kind 0.
        m_idImp = Field(CfLiq, "IDIMP");
        m_lockStampLiq = Field(CfLiq, "TMSLOCK");
        if (!lockLiquidation()) {
            // The lock may be refused because the row has changed since it was read. Reading the
            // list again brings a current TMSLOCK, so a second try does not send the old stamp.
            table::RefreshKeepingPosition(CfLiq);
            CfLiqRowChange();
            return;
        }
        goForward(PageGeneration);
        break;
    }
    default:
        break;
    }
}

// Undoes only what the run has stored by the given page. The kind, header and liquidation pages
// need nothing, as rows and locks are made on leaving them. On the generation page the staging
// goes first; then a commitment made here is deleted, or a liquidation picked here is released. In
// a generation run only the staging goes.
void TFormNewImp::cancelOn(int page)
{
    switch (page) {
    case PageDetails:
        deleteCommitment();
        break;
    case PageGeneration:
        deleteStaging();
        if (m_mode == 4 && !m_generation)
            deleteCommitment();
        else if (m_mode == 6 && !m_generation && Kind() == 0)
            releaseLiquidation();
        else if (m_mode == 6 && !m_generation && Kind() == 1)
            deleteCommitment();
        break;
    default:
        break;
    }
}

bool TFormNewImp::finishAllowed() const { return BtnFine->isEnabled() || FrameGenera->Confirmed(); }

bool TFormNewImp::finishRun()
{
    // A generation run has not been through nextFrom, so it holds neither of the locks taken
    // there.
    if (m_generation)
        return true;
    // Only a reservation can finish on the header, since for the other kinds LastPage lies further
    // on. insertHeader has not run yet at that point, so it is called here.
    if (CurrentPage() == PageHeader)
        return insertHeader(); // the reservation: the header alone, without a lock
    // Each run holds one lock at most: the liquidation for a mandate of kind 0, the commitment
    // otherwise. False means that the release failed.
    if (m_mode == 6 && Kind() == 0)
        return releaseLiquidation();
    return releaseCommitment();
}

void TFormNewImp::nextRun()
{
    // a new run from the first page after the kind
    FrameGenera->ClearFlags();
    // Rereads the liquidations, so the next choice is made from the rows and stamps as they are
    // after the run just ended.
    if (m_mode == 6)
        table::RefreshKeepingPosition(CfLiq);
    m_path.restart();
    m_idLiq.clear();
    goTo(m_mode == 6 && Kind() == 0 ? PageLiquidation : PageHeader);
}

// --- the header -------------------------------------------------------------------------------------

void TFormNewImp::placePanel(bool onDetails)
{
    // Both pages share a single panel, which moves to whichever is shown: to the left of the
    // details, or at the end of the header's row.
    QWidget* host = onDetails ? TS3 : TS2;
    if (PCastelletto->parentWidget() != host) {
        auto* row = qobject_cast<QBoxLayout*>(host->layout());
        PCastelletto->setParent(host);
        if (onDetails)
            row->insertWidget(0, PCastelletto, 0);
        else
            row->addWidget(PCastelletto, 0, Qt::AlignTop);
        // In Qt, setParent hides the widget it moves, so without this call the panel would stay
        // invisible on its new page.
        PCastelletto->show();
    }
    PCastelletto->setFixedWidth(onDetails ? 300 : 260);
    if (onDetails) {
        // setFixedHeight on the header page pins both the minimum and the maximum to 431. Both
        // have to be lifted here, or the panel could not grow with the details page.
        PCastelletto->setMinimumHeight(0);
        PCastelletto->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        PCastelletto->setFixedHeight(271 + 160);
    }
    if (!onDetails) {
        PCastelletto->SetPageVisible(PCastelletto->CastellettoCdC, false);
        PCastelletto->SetPageVisible(PCastelletto->CastellettoDest, false);
        PCastelletto->OpenPage(PCastelletto->CastellettoUEB);
    }
}

void TFormNewImp::initHeader()
{
    const QString year = workingYear();
    EdtEserImp->SetText(year);
    PCastelletto->SetYear(year);
    // If an act was set, this runs EdtIdAttoImpChange through textChanged, which also empties the
    // subject and lifts the filter on the chapters.
    EdtIdAttoImp->SetText(QString());
    EdtAttoImp->SetMLText(QString());
    EdtImpImp->SetAmount(Amount());
    m_path.back = false;
    EdtDataImp->SetDate(CurrentWorkDate());
    FramCapArt->Inizializza(L("S"), year);
    FramCapArt->PCCapitolo->setVisible(false); // until an act is chosen
    CFCodGestCap->close();
    // The query's parameters follow the current chapter of the frame through the master source, so
    // the codes offered are those for that chapter.
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    CFCodGestCap->open();
    // Comes last because the proposal is worked out from the year and the date set above.
    ProposeNumber();
}

bool TFormNewImp::ProposeNumber()
{
    if (!movements::ProposeMovementNumber(proc(), "pkGestSpeseImp", "fnCfImpegniMax", EdtEserImp->GetText(), EdtDataImp, EdtNumImp,
                                          windowTitle()))
        return false;
    // Kept so that insertHeader can tell a number proposed here from one the user typed. When no
    // proposal can be had, the former value stays.
    m_proposedNumber = EdtNumImp->GetText().trimmed();
    return true;
}

void TFormNewImp::LAttoImpClick() { movements::ChooseAct(EdtIdAttoImp, [this] { EdtIdAttoImpChange(); }); }

// The act drives the rest of the header: its description, the subject if still empty, and the
// centre and manager that limit the chapters. Without an act the filter is lifted and the chapter
// choice is hidden.
void TFormNewImp::EdtIdAttoImpChange()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const QString id = EdtIdAttoImp->GetText().trimmed();
    if (id.isEmpty()) {
        EdtAttoImp->SetMLText(QString());
        MOggettoImp->SetMLText(QString());
        FramCapArt->FiltraPerCentroResp(QString(), QString());
    } else if (dm) {
        OpenIfClosed(dm->CfAtti);
        if (dm->CfAtti->locate(L("IDATTO"), id)) {
            EdtAttoImp->SetMLText(Field(dm->CfAtti, "DESESTESA"));
            // a subject already typed stays
            if (MOggettoImp->GetMLText().trimmed().isEmpty())
                MOggettoImp->SetMLText(Field(dm->CfAtti, "OGGETTO"));
            FramCapArt->FiltraPerCentroResp(Field(dm->CfAtti, "NUMCDR"), Field(dm->CfAtti, "CODRESP"));
            // the chapter proposed stays out when the act's centre and manager do not hold it
            if (FramCapArt->IdCapitolo->GetText().trimmed().isEmpty() && !m_proposedChapter.isEmpty())
                FramCapArt->PosizionaCapitolo(m_proposedChapter);
        }
    }
    FramCapArt->PCCapitolo->setVisible(!id.isEmpty());
    UpdateButtons();
}

void TFormNewImp::refreshChapterFigures()
{
    if (!m_idCapitolo.isEmpty())
        PCastelletto->RefreshChapter(m_idCapitolo);
}

void TFormNewImp::FramCapArtIdCapitoloChange()
{
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    m_idCapitolo = id;
    if (!id.isEmpty()) {
        // The last chapter chosen becomes the one to propose, so in a following run it comes up
        // again as soon as an act is picked.
        m_proposedChapter = id;
        PCastelletto->RefreshChapter(id);
        TDataSource* source = FramCapArt->GetDSCapitoliPeg();
        TDataSet* chapter = source ? source->dataSet() : nullptr;
        if (chapter && chapter->active())
            chapter->locate(L("IDCAPITOLO"), id.toLongLong());
        m_codGestImp = Field(chapter, "CODGEST").trimmed();
        // The chapter's own code is only a starting value and the user may change it. m_codGestImp
        // is assigned directly above, so it does not depend on the two fields, which are written
        // here with m_syncing raised.
        m_syncing = true;
        EdtCodGestImp->SetText(m_codGestImp);
        EdtDesCodGestImp->SetLookupValue(m_codGestImp);
        m_syncing = false;
        PCastelletto->SetChapterCaption(FramCapArt->GetCap() + L("/") + FramCapArt->GetArt() + L(" - ") + FramCapArt->GetDesArt());
    } else {
        PCastelletto->Clear();
        m_syncing = true;
        EdtDesCodGestImp->SetLookupValue(QString());
        EdtCodGestImp->SetText(QString());
        m_syncing = false;
        m_codGestImp.clear();
    }
    EdtCodGestImp->setEnabled(!id.isEmpty());
    EdtDesCodGestImp->setEnabled(!id.isEmpty());
    // A destination belongs to one chapter, so the one chosen before must not survive the change
    // and be stored with the new chapter.
    clearDestination();
    bool destinations = false;
    if (dm && !id.isEmpty()) {
        // The comma makes both calls the single statement under the if: an open query is reread
        // and a closed one is opened.
        for (TCVOraQuery* q : {dm->VwFrmCfDestUso, dm->VwFrmCfDestUsoDest})
            if (!q->sql().trimmed().isEmpty())
                table::RefreshKeepingPosition(q), OpenIfClosed(q);
        // The destination controls are enabled only if the chapter has at least one destination;
        // with no chapter they stay off.
        destinations = dm->VwFrmCfDestUso->active() && !dm->VwFrmCfDestUso->isEmpty();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EdtDest, BtnDel, EdtCapArtDest})
        w->setEnabled(destinations);
    UpdateButtons();
}

void TFormNewImp::EdtCodGestImpChange() { m_codGestImp = EdtCodGestImp->GetText().trimmed(); }

void TFormNewImp::clearDestination()
{
    // With the flag raised, EdtDestChange and EdtCapArtDestChange return at once, so the panel is
    // cleared once, by the explicit call at the end.
    m_syncing = true;
    EdtDest->SetLookupValue(QString());
    EdtCapArtDest->SetLookupValue(QString());
    LDesCapArtDest->clear();
    m_syncing = false;
    PCastelletto->ClearDestination();
}

void TFormNewImp::EdtDestChange()
{
    if (m_syncing)
        return;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    // the chapters-and-articles of the destination chosen
    if (dm && dm->VwFrmCfDestUsoDest->active() && !EdtDest->LookupValue().isEmpty())
        dm->VwFrmCfDestUsoDest->locate(L("IDDEST"), EdtDest->LookupValue().toLongLong());
    // The chapter and article chosen before belonged to the former destination. They are emptied
    // without running EdtCapArtDestChange, so the panel is cleared by hand below.
    m_syncing = true;
    EdtCapArtDest->SetLookupValue(QString());
    LDesCapArtDest->clear();
    m_syncing = false;
    PCastelletto->ClearDestination();
}

void TFormNewImp::EdtCapArtDestChange()
{
    if (m_syncing)
        return;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    // This value, the IDDESTUSO key, is what insertHeader stores; the choice in EdtDest only
    // narrows the list and is not sent itself.
    const QString use = EdtCapArtDest->LookupValue().trimmed();
    LDesCapArtDest->clear();
    if (use.isEmpty()) {
        PCastelletto->ClearDestination();
        return;
    }
    if (dm && dm->VwFrmCfDestUsoCap->active() && dm->VwFrmCfDestUsoCap->locate(L("IDDESTUSO"), use.toLongLong()))
        LDesCapArtDest->setText(Shown(dm->VwFrmCfDestUsoCap, "DESANAGRCAPS"));
    PCastelletto->RefreshDestination(use);
}

void TFormNewImp::BtnDelClick() { clearDestination(); }

bool TFormNewImp::insertHeader()
{
    // The stored function takes its arguments by position, so the order must not change. Entries 0
    // to 10 carry the header and the session; the two "?" at 11 and 12 are placeholders, and after
    // the call entry 11 holds the id of the new commitment.
    QStringList args{EdtEserImp->GetText().trimmed(),
                     EdtNumImp->GetText().trimmed(),
                     EdtDataImp->IsEmpty() ? QString() : EdtDataImp->GetText(),
                     EdtIdAttoImp->GetText().trimmed(),
                     MOggettoImp->GetMLText(),
                     FramCapArt->GetCodCdr(),
                     FramCapArt->IdCapitolo->GetText().trimmed(),
                     EdtCapArtDest->LookupValue().trimmed(),
                     EdtImpImp->GetAmount().toWireText(),
                     m_codGestImp,
                     GetSessionCode(),
                     L("?"),
                     L("?")};
    if (!CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCfImpegniIns"), args)) {
        // the number proposed may have gone to another session meanwhile; one the user typed, and
        // everything else typed, stays for the user to correct
        if (EdtNumImp->GetText().trimmed() == m_proposedNumber)
            ProposeNumber();
        return false;
    }
    m_idImp = args.at(11);
    // A new commitment starts without a lock. nextFrom takes one straight away, while a
    // reservation is finished at this point and never needs it.
    m_impLocked = false;
    showCommitment(m_idImp);
    return true;
}

// The commitment made is the current row of the list its details follow.
void TFormNewImp::showCommitment(const QString& idImp)
{
    // In mode 4 the row is looked up in the list shared with the expenditure form, in mode 6 in
    // the wizard's own query. Either way TMSLOCK is read from that row, and lockCommitment depends
    // on it.
    if (m_mode == 4) {
        if (TDMGestSpese* data = TDMGestSpese::instance()) {
            table::RefreshKeepingPosition(data->CfImpegni);
            OpenIfClosed(data->CfImpegni);
            data->CfImpegni->locate(L("IDIMP"), idImp.toLongLong());
            m_lockStampImp = Field(data->CfImpegni, "TMSLOCK");
            OpenIfClosed(data->CFDettImp);
        }
    } else {
        CfImpegni->close();
        // The parameter counts only when the query is opened, hence the close before and the open
        // after.
        CfImpegni->paramByName(L("IDIMP")).setValue(idImp.toLongLong());
        CfImpegni->open();
        m_lockStampImp = Field(CfImpegni, "TMSLOCK");
    }
    FrameDettImp->SetCommitment(idImp, m_idCapitolo);
}

// Needs the id and stamp left by showCommitment. The stamp goes in as entry 2, and the one that
// comes back in entry 3 replaces it. The flag is raised only on success, so a refused lock is
// never released later.
bool TFormNewImp::lockCommitment()
{
    QStringList args{m_idImp, GetSessionCode(), m_lockStampImp, L("?")};
    if (m_idImp.isEmpty() || !CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCFImpCFLiqCFMandRlkDph"), args))
        return false;
    m_lockStampImp = args.at(3);
    m_impLocked = true;
    return true;
}

bool TFormNewImp::releaseCommitment()
{
    // Without a lock there is nothing to do and the answer is true, so callers need not know
    // whether one was taken. After a failed call the flag stays up and a later call can try again.
    if (!m_impLocked)
        return true;
    QStringList args{m_idImp, GetSessionCode()};
    if (!CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCFImpCFLiqCFMandRls"), args))
        return false;
    m_impLocked = false;
    return true;
}

bool TFormNewImp::deleteCommitment()
{
    // only the commitment this run made, while the run holds it
    if (m_idImp.isEmpty() || m_generation || (m_mode == 6 && Kind() == 0))
        return true;
    QStringList args{m_idImp, GetSessionCode()};
    if (!CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCFImpegniDel"), args))
        return false;
    // Cleared at once, so a second call, such as a cancel after going back, finds no id and does
    // nothing. The lock flag goes down too, since a deleted row has no lock to give back.
    m_idImp.clear();
    m_impLocked = false;
    FrameDettImp->SetCommitment(QString(), m_idCapitolo);
    if (TDMGestSpese* data = TDMGestSpese::instance())
        table::RefreshKeepingPosition(data->CfImpegni);
    return true;
}

// Uses the id and stamp that nextFrom has just read from the selected row, so those must be set
// first. An empty id is refused without a call.
bool TFormNewImp::lockLiquidation()
{
    QStringList args{m_idLiq, GetSessionCode(), m_lockStampLiq, L("?")};
    if (m_idLiq.isEmpty() || !CallStoredFunction(proc(), L("PkGestSpeseLiq"), L("fnCFLiqCFImpCFMandRLkDph"), args))
        return false;
    m_lockStampLiq = args.at(3);
    m_liqLocked = true;
    return true;
}

// Lowers only the flag and leaves m_idLiq as it is. Going back, cancelling, finishing and abandon
// can each call it, and after the first success the rest have no effect.
bool TFormNewImp::releaseLiquidation()
{
    if (!m_liqLocked)
        return true;
    QStringList args{m_idLiq, GetSessionCode()};
    if (!CallStoredFunction(proc(), L("PkGestSpeseLiq"), L("fnCFLiqCFImpCFMandRls"), args))
        return false;
    m_liqLocked = false;
    return true;
}

} // namespace corvan::expenditure
