// The expenditure form: opening and closing, the state and its modes, the enabling of every command,
// the frame's commands and the start of new movements.

#include "expenditure/FrmGestSpesa.h"

#include "core/forms/ChildWidgets.h"
#include "core/table/FormTable.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/forms/GestErr.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "expenditure/FrmCastelletto.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/FrmNewImp.h"
#include "expenditure/FrmNewLiq.h"
#include "expenditure/FrmGestPlur.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <memory>

namespace corvan::expenditure {

using table::ModeModifica;
using table::ModeRicerca;

namespace form = corvan::movements::form;

namespace {

// The form that instance() hands out. The constructor sets it and the destructor clears it, so it
// is null whenever no such form exists, and callers of instance() have to test for that.
TFormGestSpesa* g_form = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }
// The mode in which PView with its lists is shown and the movement pages are hidden. FormMode can
// also be empty, before the first SetFormMode and after FormClose, and several tests treat that as
// a state of its own.
const QString ModeViste = QStringLiteral("VISTE");

} // namespace

// The menu passes {function, 0, 0, 0}; a form that shows one movement {function, number, year, flag}
// (flag 1: from an invoice).
void RegisterExpenditureForms()
{
    RegisterCommitmentWizard();
    TFormGestSpesa::RegisterShowForm(L("TFormGestSpesa.ShowForm"), &TFormGestSpesa::ShowForm);
    RegisterLiquidationWizard();
    RegisterMultiYearForms();
    RegisterCastellettoForm();
}

// --- open procedure -----------------------------------------------------------------------------------

int TFormGestSpesa::ShowForm(const QString& caption, const QString& user, const QString& rights, int function, bool fromInvoice,
                             const QString& year, const QString& number)
{
    return form::RunManagementForm<TFormGestSpesa, TDMGestSpese, TDMVwGestSpese>(caption, user, rights, function, fromInvoice, year, number);
}

TFormGestSpesa* TFormGestSpesa::instance() { return g_form; }

TFormGestSpesa::TFormGestSpesa(QWidget* parent) : TMovementManagementForm(parent)
{
    // Set before the widgets are built, so that code run from buildForm already gets this form
    // from instance().
    g_form = this;
    buildForm("FormGestSpesa");
}

TFormGestSpesa::~TFormGestSpesa()
{
    // If a second form was constructed meanwhile, the pointer belongs to that one and must stay;
    // only the form that still owns it may clear it.
    if (g_form == this)
        g_form = nullptr;
    forms::DeleteChildWidgets(this);
}

// Must run before FormShow, which uses the two data modules stored here. Until m_data is set,
// UpdateControls, PCImpLiqManChange and CurrentDataSet return at once, so signals raised while the
// form is being built do no work.
void TFormGestSpesa::Setup(TDMGestSpese* data, TDMVwGestSpese* views, const QString& caption, const QString& user,
                           const QString& rights, int function, bool fromInvoice, const QString& year, const QString& number)
{
    m_data = data;
    m_views = views;
    // Gives the highest payment order number of one year. The year is bound at each opening:
    // FormShow uses the current year from the options, CurrentOrderIsLast the year of the order
    // shown.
    CfLastMand = new TCVOraQuery(session(), L("SELECT MAX(NUMMAND) AS NUMMAND FROM CFMANDATI WHERE ESER = :ESER"), this);
    CfLastMand->setObjectName(L("CfLastMand"));
    FromInvoice = fromInvoice;
    takeOpening(caption, user, rights, fromInvoice, year, number);
    setGridColumns();

    ImgFlt->hide();
    table::ShowRightsAndUser(StatusBar, FormRights, FormUser, table::UserBlanks::Two);
    setGroupVisible(MFuncSpec, Right(6));
    if (FromInvoice) {
        // A form opened from an invoice works on commitments whatever function was passed in. It
        // is not put into a mode here: FormShow asks for the change mode after it has read the
        // commitment.
        FormFunction = FunctionCommitments;
        retranslateUi();
        BtnViewAll->setChecked(true);
        BtnViewAllClick();
    } else {
        FormFunction = function;
        retranslateUi();
        // FormFunction has to be set by now, because SetFormMode picks the page to show from it.
        SetFormMode(ModeViste);
    }
    // An empty mode counts like VISTE here, so the lists are visible until a mode has been chosen.
    PView->setVisible(FormMode == ModeViste || FormMode.isEmpty());
    RGFlt->setVisible(FormFunction != FunctionLiquidations);
    switch (FormFunction) {
    case FunctionCommitments:
        PCImpLiqMan->setCurrentWidget(TSImpegni);
        break;
    case FunctionLiquidations:
        PCImpLiqMan->setCurrentWidget(TSLiquidazioni);
        break;
    // Payment orders, and any function value other than the first two, end on the page of the
    // orders.
    default:
        PCImpLiqMan->setCurrentWidget(TSMandati);
        break;
    }
    PCImpLiqManChange();
    ChkFiltroCollegati->setVisible(FormFunction == FunctionCommitments);
    ChkFiltroCollegati->setChecked(false);
    ApplyChapterTreeFilter();
    // An option missing from the table leaves the member at its present value; one that is there
    // decides alone, so any text other than "A" turns AutoPrimaNota off.
    if (m_options.contains(L("CARICAMENTOPN")))
        AutoPrimaNota = option(L("CARICAMENTOPN")).trimmed() == QLatin1String("A");
    if (m_options.contains(L("FLCAMBIOCAP")))
        OptCambioCap = option(L("FLCAMBIOCAP")).trimmed();
}

// Prepares the queries first and opens those that depend on a year or a movement afterwards. There
// are three ways in: from an invoice it goes straight to the change mode, with a year and number
// it goes to that movement, otherwise it stays on the lists of the working year.
void TFormGestSpesa::FormShow()
{
    m_shown = true;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // the commitments by chapter, on the session's view of what the user may see
    const QString view = GetCommitmentView();
    m_views->CfImpegni->close();
    // The view name is part of the statement because a table name cannot be a bound parameter.
    // With no view for the session the statement is left empty. IDCAPITOLO stays a parameter, so
    // the same text serves each chapter.
    m_views->CfImpegni->setSql(view.isEmpty() ? QString()
                                              : L("SELECT ") + CommitmentHeadColumns() + L(" FROM ") + view +
                                                    L(" WHERE IDCAPITOLO = :IDCAPITOLO"));
    FramCredDeb1->SetSession(session());
    FramCredDeb1->Inizializza(L("C"));
    CfLastMand->paramByName(L("ESER")).setValue(option(L("ESERCORSO")).trimmed().toLongLong());
    openSafe(CfLastMand);
    openSafe(m_views->CFRespImp);
    if (g) {
        restoreLookUp(g->CFTipiVar, true);
        restoreLookUp(g->CfTipiAtto, true);
        restoreLookUp(g->CfAnagraficaCapitoli, false);
        g->CfAnagraficaCapitoli->setFilterSql(L("APP = 'S'"));
        openSafe(g->CfAnagraficaCapitoli);
        // Only the statement and its key are replaced here. The query is opened further down,
        // together with the two other destination queries, once the year and the movement chain
        // are in place.
        g->VwFrmCfDestUsoDest->close();
        g->VwFrmCfDestUsoDest->setSql(
            L("SELECT DISTINCT IDDEST, DESDEST, IDCAPITOLOS, IDDESTUSO FROM VWFRMCFDESTUSO WHERE IDCAPITOLOS = :IDCAPITOLO"));
        g->VwFrmCfDestUsoDest->setKeyFields(L("IDDESTUSO"));
        restoreLookUp(g->VwFrmCfDestUsoCap, false);
        g->VwFrmCfDestUsoCap->setFilterSql(L("IDCAPITOLOS = :IDCAPITOLOS AND IDDEST = :IDDEST"));
        restoreLookUp(g->VwFrmCfDestUso, false);
        g->VwFrmCfDestUso->setFilterSql(L("IDCAPITOLOS = :IDCAPITOLO"));
        for (TCVOraQuery* q : {g->CfAtti, g->CfCentriResp, g->CfResponsabili, g->CfAnagrCredNoOrd, g->CfCentroCostoRicavo})
            restoreLookUp(q, true);
        restoreLookUp(g->CfCapitoliPeg, false);
        // The chapters follow the year record of the views module: the filter set below takes
        // :ESER from this master. FormClose has to undo the link.
        g->CfCapitoliPeg->setMasterSource(m_views->DSEser);
    }
    if (FromInvoice) {
        openCallerYearChapters("S");
        SetMovementChain();
        // the commitment is read before it is locked: its lock is asked with the stamp read
        ShowCurrentMovement();
        SetFormMode(ModeModifica);
    } else {
        openSafe(m_views->CFEser);
        if (g) {
            g->CfCapitoliPeg->setFilterSql(L("ESER = :ESER AND APP = 'S'"));
            openSafe(g->CfCapitoliPeg);
        }
        // The combo and the year query are moved together. If the query stayed on another record,
        // the chapters, whose master is the year source, would belong to a year other than the one
        // displayed.
        DBLKEser->SetLookupValue(WorkingYear());
        if (m_views->CFEser->active())
            m_views->CFEser->locate(L("ESER"), WorkingYear().toLongLong());
        SetMovementChain();
        SetChapterTree();
        DBLKEserCloseUp();
    }
    if (g) {
        openSafe(g->VwFrmCfDestUsoDest);
        openSafe(g->VwFrmCfDestUsoCap);
        openSafe(g->VwFrmCfDestUso);
    }
    // Opening on a given movement needs both the year and the number. If the year is not in the
    // list, or the movement is not found, the form simply stays on its lists.
    if (!FromInvoice && !OpenEser.isEmpty() && !OpenNum.isEmpty()) {
        TCVOraQuery* years = m_views->CFEser;
        if (years->active() && years->locate(L("ESER"), OpenEser.toLongLong())) {
            DBLKEser->SetLookupValue(OpenEser);
            BtnViewAll->setChecked(true);
            // Setting the button by code raises no clicked signal, so the handler is called by
            // hand. The full list is needed because the movement may lie outside the chapter
            // selected in the tree.
            BtnViewAllClick();
            if (FormFunction == FunctionCommitments) {
                TDataSet* list = CurrentDataSet();
                if (hasRows(list) && list->locate(L("NUMIMP"), OpenNum.toLongLong())) {
                    if (auto* q = qobject_cast<TCVOraQuery*>(list)) {
                        q->close();
                        // The commitment list is narrowed to the one number and read again: with
                        // OpenNum "57" the filter becomes "NUMIMP = 57". Going through toLongLong
                        // means that only digits and a sign can reach the filter text. Payment
                        // orders, below, are just located and their list stays whole.
                        q->setFilterSql(L("NUMIMP = %1").arg(OpenNum.toLongLong()));
                        openSafe(q);
                    }
                    GridDblClick();
                }
            } else if (FormFunction == FunctionPaymentOrders) {
                TDataSet* list = CurrentDataSet();
                if (hasRows(list) && list->locate(L("NUMMAND"), OpenNum.toLongLong()))
                    GridDblClick();
            }
        }
    }
    const bool custom = print::IsUtenteStampePers(session(), GetSessionCode());
    ModificaReport->setVisible(custom);
    ModificaReportOrd->setVisible(custom);
    // When a personal layout of the order exists it becomes the ticked choice, otherwise the
    // standard one is ticked and the personal one cannot be chosen.
    const bool ownOrder = print::EsisteReportPers(form::FormOptions(m_options), L("RptOrdine.rtm"), nullptr, false);
    StampaOrdPers->setEnabled(ownOrder);
    StampaOrdPers->setChecked(ownOrder);
    StampaOrdStd->setChecked(!ownOrder);
    const QString zorak = GetSchemaZorak().trimmed();
    // The schema name goes into the statement as text, since it cannot be bound, so it has to pass
    // as a plain identifier first. Otherwise the statement keeps its placeholder and the query is
    // not opened.
    if (!zorak.isEmpty() && IsSqlIdentifier(zorak)) {
        QString sql = m_data->CfDettFinPerCdCZorak->sql();
        // The placeholder SCHEMAZORAK is 11 characters long, the length given to replace. Once it
        // has been replaced indexOf gives -1 and the statement is left alone, so a second showing
        // of the form does no harm.
        const int at = sql.indexOf(L("SCHEMAZORAK"));
        if (at >= 0)
            sql.replace(at, 11, zorak);
        m_data->CfDettFinPerCdCZorak->setSql(sql);
        openSafe(m_data->CfDettFinPerCdCZorak);
    }
    openSafe(m_data->CfDettFinPerCdC);
    PageControl1->setTabVisible(PageControl1->indexOf(TSZorak), !zorak.isEmpty());
    PageControl1->setTabVisible(PageControl1->indexOf(TSCorvan), true);
    PageControl1->setCurrentIndex(0);
    PCDettagliImp->setCurrentIndex(0);
    forms::HideWaitFrame();
}

// Returns false when the user chooses to stay, and nothing has been closed or released at that
// point. The question is asked only in change mode, and not for a form opened from an invoice,
// which is in that mode by its nature.
bool TFormGestSpesa::FormClose()
{
    if (FormMode == ModeModifica && !FromInvoice &&
        ShowMsgDlg(tr("Gestione Spese"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // Set before the rest is taken down: SetFormMode reads it and then no longer asks for the lock
    // again on behalf of a form opened from an invoice.
    m_closing = true;
    FramCredDeb1->Chiudi();
    // the lock of the page shown goes whatever the mode: the form never keeps one it took
    if (FormMode == ModeModifica)
        ReleaseCurrentMovement();
    // With an empty mode a late page change no longer tries to show a movement. It is cleared
    // after the release, because the test above needs the mode.
    FormMode.clear();
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    CfLastMand->close();
    m_views->CFRespImp->close();
    // These queries belong to the general data module and not to this form. Closing them is not
    // enough: CfCapitoliPeg would go on pointing at the year source of this form's views, so the
    // master links are cut too.
    if (g)
        for (TCVOraQuery* q : {g->CFTipiVar, g->CfTipiAtto, g->CfAnagraficaCapitoli, g->VwFrmCfDestUsoDest, g->VwFrmCfDestUsoCap,
                               g->VwFrmCfDestUso, g->CfAtti, g->CfCentriResp, g->CfResponsabili, g->CfAnagrCredNoOrd,
                               g->CfCentroCostoRicavo, g->CfCapitoliPeg}) {
            q->close();
            q->setMasterSource(nullptr);
        }
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfImpegni, m_data->CfLiquidazioni, m_data->CfMandati,
                                                        m_views->CfImpegni, m_views->CfLiquidazioni, m_views->CfMandati,
                                                        m_data->CfCodGestMand, m_data->CFCodGestImp, m_data->CFMandSost,
                                                        m_data->CFImpReimp, m_views->CFEser, m_views->CFResponsabili,
                                                        m_views->CFImpPEG, m_data->CFTestata, m_views->CFLiqPEG, m_data->CFDettRit})
        d->close();
    return true;
}

// --- helpers ------------------------------------------------------------------------------------------

bool TFormGestSpesa::hasRows(TDataSet* d) const { return form::HasRows(d); }

bool TFormGestSpesa::openSafe(TDataSet* d) { return form::OpenSafe(d, tr("Gestione Spese")); }

// Closing first makes the query run again with its present parameters; opening a query that is
// still active might leave the old rows. A null dataset is accepted and ignored.
void TFormGestSpesa::reopen(TDataSet* d)
{
    if (!d)
        return;
    d->close();
    openSafe(d);
}

void TFormGestSpesa::refreshKeep(TDataSet* d) { form::RefreshKeep(d, tr("Gestione Spese")); }

void TFormGestSpesa::setGroupVisible(QWidget* group, bool on) { form::ShowBarGroup(MainBar, group, on, tr("Funzioni Speciali")); }

QString TFormGestSpesa::fieldText(TDataSet* d, const char* field) const
{
    // An empty result stands for "no row" as well as for "no value". The callers rely on this: an
    // empty id means no movement, an empty date means the event has not happened.
    if (!hasRows(d))
        return QString();
    TField* f = d->findField(L(field));
    return table::ShownText(f).trimmed();
}

// --- rights -------------------------------------------------------------------------------------------

bool TFormGestSpesa::CommitmentRight() const
{
    // Right 10 is needed as soon as either the page or the form's function is that of the
    // commitments. In the commitment function it therefore also governs the liquidation and order
    // pages, while a form for orders showing an order is not subject to it.
    if (PCImpLiqMan->currentWidget() == TSImpegni || FormFunction == FunctionCommitments)
        return Right(10);
    return true;
}

// --- current movement ---------------------------------------------------------------------------------

int TFormGestSpesa::CurrentKind() const
{
    // The kind comes from the page shown, not from FormFunction: a form for commitments that is
    // turned to the liquidation page works on a liquidation. Any other page counts as a
    // commitment.
    QWidget* page = PCImpLiqMan->currentWidget();
    if (page == TSLiquidazioni)
        return KindLiquidation;
    if (page == TSMandati)
        return KindPaymentOrder;
    return KindCommitment;
}

QString TFormGestSpesa::CurrentIdImp() const
{
    TDataSet* list = m_data ? m_data->CfImpegni : nullptr;
    // The source the grid is bound to decides which list holds the selected row. CurrentDataSet
    // reaches its answer from the buttons instead, so a change to how the grid is bound has to
    // keep the two in agreement.
    if (FormFunction == FunctionCommitments && DBGridImp->DataSource()) {
        if (DBGridImp->DataSource() == m_views->DSImpegni)
            list = m_views->CfImpegni;
        else if (DBGridImp->DataSource() == m_views->DsImpResidui)
            list = m_views->CfImpResidui;
    }
    return fieldText(list, "IDIMP");
}

QString TFormGestSpesa::CurrentIdLiq() const
{
    TDataSet* list = m_data ? m_data->CfLiquidazioni : nullptr;
    // The list by chapter counts only in the liquidation function and only while the grid shows
    // it. In the other functions the page displays the liquidations held by m_data.
    if (FormFunction == FunctionLiquidations && DBGridLiq->DataSource() == m_views->DSLiquidazioni)
        list = m_views->CfLiquidazioni;
    return fieldText(list, "IDLIQ");
}

QString TFormGestSpesa::ChosenChapter() const
{
    // The chapter is meaningful only while the commitment function shows its chapter tree. On any
    // other page of PCViste the answer is empty, even if the tree still has a selected row.
    if (FormFunction != FunctionCommitments || !m_views || PCViste->currentWidget() != TSCapitoli)
        return QString();
    return fieldText(m_views->CFImpPEG, "IDCAPITOLO");
}

QString TFormGestSpesa::CurrentIdMand() const
{
    TDataSet* list = m_data ? m_data->CfMandati : nullptr;
    if (FormFunction == FunctionPaymentOrders && DBGridMan->DataSource() == m_views->DSMandati)
        list = m_views->CfMandati;
    return fieldText(list, "IDMAND");
}

void TFormGestSpesa::PositionOnShownMovement()
{
    // Brings the list back to the movement whose year and number stand in the edit boxes, for the
    // kind of the page shown.
    TDataSet* list = CurrentDataSet();
    if (!list || !list->active())
        return;
    const int kind = CurrentKind();
    const controls::TCVEdit* year = kind == KindLiquidation ? EdtEserLiq : kind == KindPaymentOrder ? EdtEserMan : EdtEserImp;
    const controls::TCVEdit* number = kind == KindLiquidation ? EdtNumLiq : kind == KindPaymentOrder ? EdtNumMan : EdtNumImp;
    const QString fields = kind == KindLiquidation ? L("ESER;NUMLIQ") : kind == KindPaymentOrder ? L("ESER;NUMMAND") : L("ESER;NUMIMP");
    bool yearOk = false, numberOk = false;
    const qint64 y = year->GetText().trimmed().toLongLong(&yearOk), n = number->GetText().trimmed().toLongLong(&numberOk);
    // Both parts are needed because numbers are counted by year. With "2024" and "15" in the
    // commitment boxes the call is locate("ESER;NUMIMP", {2024, 15}). If either box is empty or
    // not a whole number the list stays where it is.
    if (yearOk && numberOk)
        list->locate(fields, {y, n});
}

TDataSet* TFormGestSpesa::CurrentDataSet() const
{
    if (!m_data)
        return nullptr;
    // Two things choose the list: whether the page is that of the form's own function, and whether
    // all movements are wanted. On its own page with the button up the list by chapter is used; in
    // the other cases it is the one in m_data, with the exception of the residuals below.
    const bool all = BtnViewAll->isChecked();
    switch (CurrentKind()) {
    case KindLiquidation:
        if (FormFunction == FunctionLiquidations && !all)
            return m_views->CfLiquidazioni;
        return m_data->CfLiquidazioni;
    case KindPaymentOrder:
        if (FormFunction == FunctionPaymentOrders && !all)
            return m_views->CfMandati;
        return m_data->CfMandati;
    default:
        if (FormFunction == FunctionCommitments) {
            if (!all)
                return m_views->CfImpegni;
            // The residuals list is considered only when all movements are shown; with BtnViewAll
            // up the list by chapter wins, even if BtnResidui is down.
            if (BtnResidui->isChecked())
                return m_views->CfImpResidui;
        }
        return m_data->CfImpegni;
    }
}

controls::TCVwwDBGrid* TFormGestSpesa::CurrentGrid() const
{
    // Chosen by the function and not by the page, unlike CurrentKind: this is the grid of the
    // lists, which does not change when the user turns to another kind of movement.
    switch (FormFunction) {
    case FunctionLiquidations:
        return DBGridLiq;
    case FunctionPaymentOrders:
        return DBGridMan;
    default:
        return DBGridImp;
    }
}

QString TFormGestSpesa::ChosenYear() const { return DBLKEser->LookupValue().trimmed(); }

QString TFormGestSpesa::WorkingYear() const { return form::WorkingYear(); }

// Without a current order the date reads as empty and the answer is false. The same holds for
// CurrentOrderListed, so false alone does not prove that an order is there.
bool TFormGestSpesa::CurrentOrderCancelled() const { return !fieldText(m_data ? m_data->CfMandati : nullptr, "DTAANN").isEmpty(); }

bool TFormGestSpesa::CurrentOrderListed() const { return !fieldText(m_data ? m_data->CfMandati : nullptr, "DTADISTINTA").isEmpty(); }

bool TFormGestSpesa::CurrentOrderFromWithholding() const
{
    const QString id = fieldText(m_data ? m_data->CfMandati : nullptr, "IDMAND");
    if (id.isEmpty())
        return false;
    // The order comes from a withholding when at least one collection detail names it in
    // IDMANDDAREV. The query is local and reads the database at each call; a failed read answers
    // false, like a count of zero.
    TCVOraQuery q(session(), L("SELECT COUNT(*) AS NUMREC FROM CFDETTREVERSALI WHERE IDMANDDAREV = :IDMAND"));
    q.paramByName(L("IDMAND")).setValue(id.toLongLong());
    try {
        q.open();
        return q.fieldByName(L("NUMREC"))->asInteger() > 0;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// UpdateControls calls this on the order page to decide whether the delete button appears, so a
// query runs each time the controls are refreshed there. A missing order or a failed read answers
// false, which keeps the button hidden.
bool TFormGestSpesa::CurrentOrderIsLast() const
{
    const QString number = fieldText(m_data ? m_data->CfMandati : nullptr, "NUMMAND");
    if (number.isEmpty() || !CfLastMand)
        return false;
    // read again at each test: another user may have issued one meanwhile
    try {
        CfLastMand->close();
        // the year of the order shown, not the working year: an order of another year is last of its own
        QString year = fieldText(m_data->CfMandati, "ESER");
        if (year.isEmpty())
            year = ChosenYear();
        CfLastMand->paramByName(L("ESER")).setValue(year.toLongLong());
        CfLastMand->open();
    } catch (const EDatabaseError&) {
        return false;
    }
    // The numbers are compared as texts, so both sides must write them alike. If the highest order
    // of the year is 120, the order shown as "120" is the last and "119" is not.
    return !CfLastMand->isEmpty() && CfLastMand->fieldByName(L("NUMMAND"))->asString().trimmed() == number;
}

// --- modes ----------------------------------------------------------------------------------------------

void TFormGestSpesa::SetFormMode(const QString& mode)
{
    // Locking, releasing or showing messages may lead back into this method. While the flag is up
    // such a nested call is ignored, so that the mode is not changed halfway through a change.
    if (m_settingMode)
        return;
    m_settingMode = true;
    // The lock belongs to the change mode and is given back before the mode moves on, while
    // FormMode still says that there is one to release.
    if (FormMode == ModeModifica && mode != ModeModifica)
        ReleaseCurrentMovement();
    if (mode == ModeModifica) {
        // the lock is asked only when the rights allow a change
        // a refused lock or missing rights keep the mode as it was
        if ((Right(3) || Right(4)) && (FormMode == ModeModifica || LockCurrentMovement()))
            FormMode = ModeModifica;
    } else if (mode == ModeRicerca || mode == ModeViste) {
        FormMode = mode;
    }
    m_settingMode = false;
    if (FromInvoice && FormMode != ModeModifica && !m_closing) {
        // a form opened from an invoice always comes back to its change mode
        m_settingMode = true;
        // Example: a form opened from an invoice is told to go to RICERCA. The block above has
        // released the lock and set RICERCA; here the lock is asked for again and, if granted, the
        // mode returns to MODIFICA. A refusal leaves the form in RICERCA.
        if ((Right(3) || Right(4)) && LockCurrentMovement())
            FormMode = ModeModifica;
        m_settingMode = false;
    }
    if (FormMode == ModeViste && FormFunction == FunctionPaymentOrders)
        DBGridMan->viewport()->update();
    PView->setVisible(FormMode == ModeViste);
    PCImpLiqMan->setVisible(FormMode != ModeViste);
    if (FormMode == ModeViste) {
        // Marks the page change as made by the code, which PCImpLiqManChanging accepts in any
        // mode. The flag must go down again straight after, or a click of the user would be let
        // through as well.
        m_changingPage = true;
        PCImpLiqMan->setCurrentWidget(FormFunction == FunctionLiquidations    ? TSLiquidazioni
                                      : FormFunction == FunctionPaymentOrders ? TSMandati
                                                                              : TSImpegni);
        m_changingPage = false;
    }
    // Called after FormMode is final, because it uses the mode to decide whether the current
    // movement is to be shown. In VISTE it only opens and closes the detail queries.
    PCImpLiqManChange();
    StatusBar->Panel(2)->setText(FormMode);
    UpdateControls();
}

QString TFormGestSpesa::RefreshYearTitle()
{
    // The title compares the chosen year with ESERCORSO. With 2024 as the current year, 2024 gives
    // "esercizio di competenza", 2023 "su residui" and 2025 "su pluriennale". The residuals button
    // takes precedence: with 2024 chosen the title is "residui al 31/12/2023".
    const QString year = ChosenYear();
    if (!year.isEmpty() && FormFunction == FunctionCommitments) {
        const int chosen = year.toInt(), current = option(L("ESERCORSO")).trimmed().toInt();
        QString title;
        if (BtnResidui->isChecked())
            title = tr("residui al 31/12/") + QString::number(chosen - 1);
        else if (chosen == current)
            title = tr("esercizio di competenza");
        else if (chosen < current)
            title = tr("su residui");
        else
            title = tr("su pluriennale");
        LTitle->setText(title);
        LTitle->show();
        table::ShowRightsPanel(StatusBar->Panel(0), FormRights);
        ShowVisibilityMark();
    } else {
        LTitle->hide();
    }
    return FormRights;
}

// The one place that derives the state of the commands from the mode, the function, the page and
// the rights. Code that changes any of these has to end with a call to it. It changes no mode
// itself, so it can be called at any time.
void TFormGestSpesa::UpdateControls()
{
    if (!m_data)
        return;
    RefreshYearTitle();
    const QString& m = FormMode;
    const int f = FormFunction, k = CurrentKind();
    const bool viewing = m == ModeRicerca || m == ModeViste;
    const bool u = CommitmentRight();
    const bool r2 = Right(2), r3 = Right(3), r4 = Right(4), r5 = Right(5);
    btnRicerche->setText(m == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    // A form opened on one given movement, or from an invoice, has no way back to the lists, so
    // the command that switches between them is off.
    btnRicerche->setEnabled(!FromInvoice && OpenEser.isEmpty() && OpenNum.isEmpty());
    Trova1->setEnabled(btnRicerche->isEnabled());
    const bool insert = r2 && viewing && u && !BtnResidui->isChecked();
    BtnInserimento->setEnabled(insert);
    Inserisci1->setEnabled(insert);
    NewImp->setEnabled(f == FunctionCommitments && r2 && viewing && u);
    NewLiq->setEnabled(f == FunctionLiquidations && r2 && viewing);
    NewMan->setEnabled(f == FunctionPaymentOrders && r2 && viewing);
    BtnModifica->setEnabled(r3 && viewing && u);
    Modifica1->setEnabled(BtnModifica->isEnabled());
    const bool orderPage = PCImpLiqMan->currentWidget() == TSMandati;
    // An order can be deleted only when it is the last of its year, since removing an earlier one
    // would leave a gap in the numbering. Commitments and liquidations have no such condition
    // here.
    BtnCancella->setVisible(k != KindPaymentOrder || (orderPage && CurrentOrderIsLast()));
    BtnCancella->setText(tr("Cancella"));
    BtnCancella->setEnabled(r4 && m == ModeModifica && u);
    Cancella1->setVisible(BtnCancella->isVisible());
    Cancella1->setEnabled(BtnCancella->isEnabled());
    BtnAnnulla->setEnabled(m != ModeViste && !FromInvoice);
    Abbandona1->setEnabled(BtnAnnulla->isEnabled());
    Conferma1->setEnabled(false);
    BtnPrimaNota->setVisible(k != KindLiquidation);
    // Open only outside the change mode, so that the entries are not made on a movement that is
    // still being edited. Liquidations have no entries of their own: BtnPrimaNotaClick has no kind
    // for them.
    BtnPrimaNota->setEnabled(m != ModeModifica && k != KindLiquidation && f != FunctionLiquidations);
    BtnAnagrCred->setEnabled(viewing);
    LblCodGestImp->setEnabled(u);
    // PCImpLiqManChange sets the same button by the same condition; the two have to be changed
    // together.
    BtnFiltraPerDettaglio->setEnabled((f == FunctionCommitments && k == KindCommitment) ||
                                      (f == FunctionLiquidations && k == KindLiquidation));
    BtnResidui->setVisible(f == FunctionCommitments && PCViste->currentWidget() == TSCapitoli);
    // An order can be printed in any mode, also straight from the lists; the other kinds must
    // first be open in RICERCA.
    btnStampa->setEnabled(r5 && (k == KindPaymentOrder || m == ModeRicerca));
    BtnMovimentoPers->setEnabled(btnStampa->isEnabled() && k != KindPaymentOrder);
    RefreshPersonalPrint();
    // A first, coarse setting. UpdateNavigator, called further down, switches off the buttons that
    // lead nowhere from the present row and so has to come after this loop.
    for (QToolButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        b->setEnabled(m == ModeRicerca);
    BtnGenLiq->setEnabled(m == ModeRicerca && r2);
    GeneraLiquidazione1->setEnabled(BtnGenLiq->isEnabled());
    // A payment order is generated from liquidations, so at least one has to be in the list of the
    // movement shown.
    btnGenMan->setEnabled(m == ModeRicerca && hasRows(m_data->CfLiquidazioni) && r2);
    GeneraMandato1->setEnabled(btnGenMan->isEnabled());
    BtnStornaTest->setEnabled(k == KindCommitment && u);
    BtnModificaOggettoImp->setEnabled(r3 && u);
    BtnModificaOggettoLiq->setEnabled(r3);
    BtnModificaOggettoMan->setEnabled(r3);
    BtnMandatoSost->setEnabled(r3);
    BtnEC->setEnabled(k == KindPaymentOrder && m == ModeRicerca && r3);
    // The order commands also work on the row selected in the lists, but only if the form's
    // function is that of the orders. The single commands are then narrowed further by the state
    // of the order.
    const bool orderCommands = k == KindPaymentOrder || (f == FunctionPaymentOrders && m == ModeViste);
    BtnAnnMan->setEnabled(orderCommands);
    BtnAnnStampa->setEnabled(orderCommands);
    BtnCancellaComp->setEnabled(orderCommands && !CurrentOrderCancelled() && !CurrentOrderListed());
    BtnBollo->setEnabled(!CurrentOrderCancelled() && r3);
    BtnClassificazioni->setEnabled(m == ModeRicerca && (k == KindCommitment || k == KindPaymentOrder));
    BtnCambioCap->setEnabled(k == KindCommitment && m == ModeRicerca && u && OptCambioCap == QLatin1String("S"));
    BtnCambioImpegno->setEnabled(k == KindLiquidation && m == ModeRicerca);
    setGroupVisible(MFuncSpec, Right(6) && m != ModeViste);
    UpdateOrderOpsControls();
    UpdateNavigator();
    switch (k) {
    case KindCommitment:
    case KindLiquidation:
    case KindPaymentOrder:
        UpdateDetailButtons();
        UpdateVariationInvoiceButtons();
        break;
    }
}

void TFormGestSpesa::UpdateNavigator()
{
    if (FormMode != ModeRicerca && FormMode != ModeViste)
        return;
    TDataSet* d = CurrentDataSet();
    const int at = d && d->active() ? d->recNo() : 0;
    const int count = hasRows(d) ? d->recordCount() : 0;
    if (FormMode == ModeRicerca) {
        // Rows are counted from 1. On row 1 of 5 only next and last are on, on row 5 only first
        // and prior. A closed or empty list gives a count of 0, so next and last are off.
        btnFirst->setEnabled(at > 1);
        btnPrior->setEnabled(at > 1);
        btnNext->setEnabled(at < count);
        btnLast->setEnabled(at < count);
    }
}

// --- frame commands ---------------------------------------------------------------------------------

void TFormGestSpesa::BtnInserimentoClick()
{
    // The detail filter is lifted before the wizard starts, since it could hide the new movement
    // from the list afterwards. The handler is called explicitly because setChecked raises no
    // clicked signal.
    if (BtnFiltraPerDettaglio->isChecked()) {
        BtnFiltraPerDettaglio->setChecked(false);
        BtnFiltraPerDettaglioClick();
    }
    switch (FormFunction) {
    case FunctionCommitments:
        NewImpClick();
        break;
    case FunctionLiquidations:
        NewLiqClick();
        break;
    default:
        NewManClick();
        break;
    }
}

// Goes back to the first detail tab, reads the movement again and only then asks for the change
// mode. The order matters, because the lock is requested with the stamp just read. If the movement
// cannot be shown, the mode stays as it was.
void TFormGestSpesa::BtnModificaClick()
{
    m_changingPage = true;
    if (PCImpLiqMan->currentWidget() == TSImpegni)
        PCDettagliImp->setCurrentIndex(0);
    else if (PCImpLiqMan->currentWidget() == TSMandati)
        PCDettagliMan->setCurrentIndex(0);
    m_changingPage = false;
    PCImpLiqManChange();
    if (ShowCurrentMovement())
        SetFormMode(ModeModifica);
}

// Works in two steps: from the change mode back to the movement, releasing its lock, and from the
// movement back to the lists. A form opened on one given movement stops at the first step.
void TFormGestSpesa::BtnAnnullaClick()
{
    if (FormMode == ModeModifica)
        SetFormMode(ModeRicerca);
    else if (OpenEser.isEmpty() && OpenNum.isEmpty())
        SetFormMode(ModeViste);
}

void TFormGestSpesa::BtnRicercheClick()
{
    if (FormFunction == FunctionCommitments) {
        refreshKeep(m_views->CfImpegni);
        refreshKeep(m_views->CfImpResidui);
    }
    // The button goes both ways: from a movement to the lists, and from the lists to the movement
    // selected there. In the second case RICERCA is entered only if the movement could be shown.
    if (FormMode != ModeViste) {
        SetFormMode(ModeViste);
    } else {
        m_changingPage = true;
        PCImpLiqMan->setCurrentWidget(FormFunction == FunctionLiquidations    ? TSLiquidazioni
                                      : FormFunction == FunctionPaymentOrders ? TSMandati
                                                                              : TSImpegni);
        m_changingPage = false;
        if (ShowCurrentMovement())
            SetFormMode(ModeRicerca);
    }
    update();
}

void TFormGestSpesa::GridDblClick()
{
    // The page has to be chosen before the movement is shown, because CurrentKind and
    // CurrentDataSet take the kind from it. FormShow uses this method as well, to open the
    // movement it was asked for.
    m_changingPage = true;
    PCImpLiqMan->setCurrentWidget(FormFunction == FunctionLiquidations    ? TSLiquidazioni
                                  : FormFunction == FunctionPaymentOrders ? TSMandati
                                                                          : TSImpegni);
    m_changingPage = false;
    if (ShowCurrentMovement())
        SetFormMode(ModeRicerca);
}

void TFormGestSpesa::afterNavigation()
{
    ShowCurrentMovement();
    UpdateControls();
}

void TFormGestSpesa::BtnRefreshClick()
{
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfImpegni, m_data->CFDettImp, m_data->CFVarImp, m_views->CfImpegni,
                                                        m_data->CfLiquidazioni, m_data->CFDettLiq, m_views->CfLiquidazioni,
                                                        m_data->CfMandati, m_data->CfDettMan, m_data->CfVarMan, m_views->CfMandati})
        refreshKeep(d);
    // The chapter trees are visible only in VISTE, so just the one belonging to the form's
    // function is read again, and only in that mode.
    if (FormMode == ModeViste)
        refreshKeep(FormFunction == FunctionLiquidations    ? m_views->CFLiqPEG
                    : FormFunction == FunctionPaymentOrders ? m_views->CFManPEG
                                                            : m_views->CFImpPEG);
}

void TFormGestSpesa::BtnPrimaNotaClick(bool newMovement)
{
    // With newMovement the call comes from newMovement() after an insertion. When AutoPrimaNota is
    // on nothing is opened for it; a click of the user is not affected by that option.
    if (newMovement && AutoPrimaNota)
        return;
    if (!newMovement && !BtnPrimaNota->isEnabled())
        return;
    if (form::JournalEntriesOpen())
        return;
    int kind = 0;
    QString id;
    if (PCImpLiqMan->currentWidget() == TSImpegni && !CurrentIdImp().isEmpty()) {
        // The kinds 4 and 6 are the same numbers that NewImpClick and NewManClick pass as the mode
        // of their wizard. On the liquidation page the kind stays 0 and nothing is opened.
        kind = 4;
        id = CurrentIdImp();
    } else if (PCImpLiqMan->currentWidget() == TSMandati && !CurrentIdMand().isEmpty()) {
        kind = 6;
        id = CurrentIdMand();
    }
    if (!kind)
        return;
    if (newMovement) {
        FollowUpJournal(kind, id);
        return;
    }
    // While the journal entries are open the button is off, and the test at the top refuses
    // further calls, so a second click cannot open them twice.
    BtnPrimaNota->setEnabled(false);
    form::OpenJournalEntries(FormCaption, FormUser, FormRights, kind, id, form::JournalRequest::Asked);
    BtnPrimaNota->setEnabled(true);
}

void TFormGestSpesa::FollowUpJournal(int kind, const QString& id)
{
    // Repeats the tests of BtnPrimaNotaClick, so that the method also holds when it is called on
    // its own with a kind and an id.
    if (AutoPrimaNota || id.trimmed().isEmpty() || form::JournalEntriesOpen())
        return;
    form::OpenJournalEntries(
        FormCaption, FormUser, FormRights, kind, id.trimmed(), form::JournalRequest::FollowUp);
}

namespace {
QHash<QString, TFormGestSpesa::WizardProc>& Wizards()
{
    // Built at the first call and not at program start, so a wizard may register itself at any
    // moment, even during static initialisation of another unit.
    static QHash<QString, TFormGestSpesa::WizardProc> wizards;
    return wizards;
}
} // namespace

// Registering a name again replaces the former procedure, and an empty procedure removes the
// entry, after which openWizard reports the command as not available.
void TFormGestSpesa::RegisterWizard(const QString& procedure, WizardProc proc)
{
    if (proc)
        Wizards().insert(procedure, std::move(proc));
    else
        Wizards().remove(procedure);
}

bool TFormGestSpesa::openWizard(const QString& procedure, const char* description, WizardCall& call)
{
    const auto it = Wizards().constFind(procedure);
    if (it == Wizards().constEnd()) {
        ShowMsgDlg(FormCaption, CommandNotAvailableText(tr(description)), IconInfo, BtnOk);
        return false;
    }
    // Only a result of 1 means that a movement was made; the wizard leaves its id in call. A
    // wizard must not register or remove others while it runs, since it is being called through
    // its entry in the table.
    return (*it)(call) == 1;
}

void TFormGestSpesa::NewImpClick()
{
    // both years as four-digit texts: the chosen one below the working one is refused
    if (ChosenYear() < WorkingYear()) {
        // A year not yet chosen ends here too, because an empty text sorts before any year.
        ShowMsgDlg(FormCaption, tr("L'anno della data di lavoro è maggiore di quello dell'impegno che si vuole inserire."), IconWarning,
                   BtnOk);
        return;
    }
    newMovement({TSImpegni, "TFormNewImp.ShowForm", QT_TR_NOOP("Autocomposizione Impegno"), 4,
                 {m_data->CfImpegni, m_data->CFDettImp, m_data->CfLiquidazioni, m_data->CfMandati}, m_data->CfImpegni, "IDIMP", true});
}

void TFormGestSpesa::NewLiqClick()
{
    // Liquidations run with mode 0 and without the journal step, since no journal kind exists for
    // them.
    newMovement({TSLiquidazioni, "TFormNewLiq.ShowForm", QT_TR_NOOP("Autocomposizione Liquidazione"), 0,
                 {m_data->CfImpegni, m_data->CfLiquidazioni, m_data->CFDettLiq, m_data->CfMandati}, m_data->CfLiquidazioni, "IDLIQ", false});
}

void TFormGestSpesa::NewManClick()
{
    // Orders go through the same procedure name as commitments; mode 6 instead of 4 is what tells
    // the wizard which one to make.
    newMovement({TSMandati, "TFormNewImp.ShowForm", QT_TR_NOOP("Autocomposizione Mandato"), 6,
                 {m_data->CfImpegni, m_data->CfLiquidazioni, m_data->CfMandati, m_data->CfDettMan}, m_data->CfMandati, "IDMAND", true});
}

// The common path of the three insertions: turn to the page of the kind, run the wizard, refresh
// the lists, then find the new movement and show it. The differences between the kinds lie
// entirely in the run record.
void TFormGestSpesa::newMovement(const NewMovementRun& run)
{
    WizardCall call;
    call.mode = run.mode;
    call.loop = LoopIns->isChecked();
    bool done = false;
    const QString failed = forms::FailureOf([&] {
        m_changingPage = true;
        PCImpLiqMan->setCurrentWidget(run.page);
        m_changingPage = false;
        PCImpLiqManChange();
        done = openWizard(L(run.procedure), run.description, call);
    });
    if (!failed.isEmpty()) {
        // The failure may have struck while the flag was up. Left that way, it would let the user
        // change page in any mode.
        m_changingPage = false;
        // the wizard gave back its locks and staging rows on its way out; the cyclic insertion ends here
        LoopIns->setChecked(false);
        ShowMsgDlg(FormCaption, failed, IconError, BtnOk);
    }
    // the commitment wizard hands back the commitment it made as its first argument
    const QString id = run.mode == 4 ? call.id : call.resultId;
    // The lists are refreshed even after a failure or when the user gave up, because a wizard run
    // may have changed data before it ended.
    for (TDataSet* d : run.lists)
        refreshKeep(d);
    if (!done)
        return;
    // Search values or a chapter selection could keep the new movement out of the list, and the
    // locate below would then miss it. So the searches are emptied and all movements are shown
    // first.
    ClearSearchFields();
    BtnViewAll->setChecked(true);
    BtnViewAllClick();
    if (hasRows(run.made) && run.made->locate(L(run.key), id.toLongLong())) {
        ShowCurrentMovement();
        // RICERCA is set before the journal step, which depends on the page and the id of the
        // movement now shown.
        SetFormMode(ModeRicerca);
        if (run.journal)
            BtnPrimaNotaClick(true);
    }
}

// --- page control of the kinds ----------------------------------------------------------------------------

bool TFormGestSpesa::PCImpLiqManChanging() const { return m_changingPage || FormMode == ModeRicerca; }

void TFormGestSpesa::PCImpLiqManChange()
{
    if (!m_data)
        return;
    // A form opened from an invoice skips the opening of the detail queries and the new reading of
    // the movement; only the controls are refreshed.
    if (!FromInvoice) {
        PCImpLiqMan->currentWidget()->update();
        const int k = CurrentKind();
        // The main detail query of each kind is opened the first time its page is reached and then
        // stays open. Variations, invoices and notes are closed again as soon as another kind is
        // shown.
        if (k == KindCommitment && !m_data->CFDettImp->active())
            openSafe(m_data->CFDettImp);
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CFVarImp, m_data->CFFattImp, m_data->CfNoteImp})
            k == KindCommitment ? void(openSafe(d)) : d->close();
        if (k == KindLiquidation && !m_data->CFDettLiq->active())
            openSafe(m_data->CFDettLiq);
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CFFattLiq, m_data->CfNoteLiq})
            k == KindLiquidation ? void(openSafe(d)) : d->close();
        if (k == KindPaymentOrder && !m_data->CfDettMan->active())
            openSafe(m_data->CfDettMan);
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfVarMan, m_data->CFFattMan, m_data->CfNoteMan, m_data->CFDettRit,
                                                            m_data->CFDettRitRev})
            k == KindPaymentOrder ? void(openSafe(d)) : d->close();
        BtnFiltraPerDettaglio->setEnabled((FormFunction == FunctionCommitments && k == KindCommitment) ||
                                          (FormFunction == FunctionLiquidations && k == KindLiquidation));
        // In VISTE the pages are hidden, and with an empty mode the form is still opening or
        // already closing, so no movement is read in either case.
        if (FormMode != ModeViste && !FormMode.isEmpty()) {
            ShowCurrentMovement();
            UpdateNavigator();
        }
    }
    m_lastPage = PCImpLiqMan->currentWidget();
    UpdateControls();
}

// Menu items and buttons for the same command lead to the same handler. The lambdas drop the
// arguments of the Qt signals, so the handlers can also be called directly from code, as several
// methods here do.
void TFormGestSpesa::connectCommands()
{
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { BtnInserimentoClick(); });
    connect(Inserisci1, &QAction::triggered, this, [this] { BtnInserimentoClick(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { BtnModificaClick(); });
    connect(Modifica1, &QAction::triggered, this, [this] { BtnModificaClick(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { BtnCancellaClick(); });
    connect(Cancella1, &QAction::triggered, this, [this] { BtnCancellaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(Abbandona1, &QAction::triggered, this, [this] { BtnAnnullaClick(); });
    connect(btnRicerche, &QPushButton::clicked, this, [this] { BtnRicercheClick(); });
    connect(Trova1, &QAction::triggered, this, [this] { BtnRicercheClick(); });
    for (controls::TCVwwDBGrid* g : {DBGridImp, DBGridLiq, DBGridMan}) {
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { GridDblClick(); });
        // The point arrives in the coordinates of the grid's viewport, so it is the viewport that
        // maps it to the screen; the grid itself would be off by its headers and frame.
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) { PMExport->popup(g->viewport()->mapToGlobal(p)); });
    }
    connect(ExpHtml, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Html); });
    connect(ExpExcel, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Excel); });
    connect(ExpTesto, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Text); });
    connect(btnFirst, &QToolButton::clicked, this, [this] { BtnFirstClick(); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { BtnPriorClick(); });
    connect(btnNext, &QToolButton::clicked, this, [this] { BtnNextClick(); });
    connect(btnLast, &QToolButton::clicked, this, [this] { BtnLastClick(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { BtnRefreshClick(); });
    connect(BtnPrimaNota, &QPushButton::clicked, this, [this] { BtnPrimaNotaClick(false); });
    connect(NewImp, &QAction::triggered, this, [this] { NewImpClick(); });
    connect(NewLiq, &QAction::triggered, this, [this] { NewLiqClick(); });
    connect(NewMan, &QAction::triggered, this, [this] { NewManClick(); });
    // The argument tells what is generated: false a liquidation, true a payment order.
    connect(BtnGenLiq, &QToolButton::clicked, this, [this] { GenerateClick(false); });
    connect(GeneraLiquidazione1, &QAction::triggered, this, [this] { GenerateClick(false); });
    connect(btnGenMan, &QToolButton::clicked, this, [this] { GenerateClick(true); });
    connect(GeneraMandato1, &QAction::triggered, this, [this] { GenerateClick(true); });
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    // the print of the movement of the page and its layouts
    connect(btnStampa, &QToolButton::clicked, this, [this] { MovementPrintClick(); });
    connect(StampaStd, &QAction::triggered, this, [this] { StampaStdClick(); });
    connect(StampaPers, &QAction::triggered, this, [this] { StampaPersClick(); });
    connect(ModificaReport, &QAction::triggered, this, [this] { ModificaReportClick(); });
    connect(Esc1, &QAction::triggered, this, [this] { close(); });
    connect(MainBar, &QToolBox::currentChanged, this, [this] { update(); });
    // a change of page is refused outside "RICERCA": the page shown comes back
    connect(PCImpLiqMan, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0 && !PCImpLiqManChanging())
            PCImpLiqMan->tabBar()->setProperty("refused", index);
    });
    // VISTE and the empty mode are admitted besides RICERCA because the code itself changes the
    // page in those states, for instance in Setup and SetFormMode. In change mode the page has to
    // stay, since the lock belongs to the movement shown on it.
    keepMovementPage(
        PCImpLiqMan, [this] { return FormMode == ModeRicerca || FormMode == ModeViste || FormMode.isEmpty(); },
        [this] { PCImpLiqManChange(); });
    connect(PCViste, &QTabWidget::currentChanged, this, [this] { PCVisteChange(); });
    connect(BtnFiltraPerDettaglio, &QToolButton::clicked, this, [this] { BtnFiltraPerDettaglioClick(); });
    connect(DbTreeCredImp, &QTreeWidget::currentItemChanged, this, [this] { DbTreeCredImpChange(); });
    connect(DBTreeCredLiq, &QTreeWidget::currentItemChanged, this, [this] { DBTreeCredLiqChange(); });
    connect(DBTreeCredMan, &QTreeWidget::currentItemChanged, this, [this] { DBTreeCredManChange(); });
    connect(BtnRicerca, &QPushButton::clicked, this, [this] { BtnRicercaClick(); });
    connect(BtnViewAll, &QToolButton::clicked, this, [this] { BtnViewAllClick(); });
    connect(Visualizzatutti1, &QAction::triggered, this, [this] { VisualizzatuttiClick(); });
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { yearChosen(); });
    connect(RGFlt, &controls::TCVRadioGroup::OnChange, this, [this] { RGFltClick(); });
    connectChapterSearch();
    connect(EdtIdCapMan, &QLineEdit::textChanged, this, [this] { EdtIdCapManChange(); });
    connect(BtnAnagrCred, &QPushButton::clicked, this, [this] { BtnAnagrCredClick(); });
    connect(BtnDettCredDebImp, &QPushButton::clicked, this, [this] { BtnDettCredClick(KindCommitment); });
    connect(BtnDettCredLiq, &QPushButton::clicked, this, [this] { BtnDettCredClick(KindLiquidation); });
    connect(BtnDettCredMand, &QPushButton::clicked, this, [this] { BtnDettCredClick(KindPaymentOrder); });
    connect(LoopIns, &QAction::triggered, this, [this] { LoopInsClick(); });
    connect(BtnDelImpImp, &QPushButton::clicked, this, [this] { BtnDelImpImpClick(); });
    connect(BtnDelImpVar, &QPushButton::clicked, this, [this] { BtnDelImpVarClick(); });
    connect(BtnDelLiqImp, &QPushButton::clicked, this, [this] { BtnDelLiqImpClick(); });
    connect(BtnDelManImp, &QPushButton::clicked, this, [this] { BtnDelManImpClick(); });
    connect(BtnDelManVar, &QPushButton::clicked, this, [this] { BtnDelManVarClick(); });
    connect(BtnCancellaComp, &QPushButton::clicked, this, [this] { BtnCancellaCompClick(); });
    // The three buttons share one handler that receives no kind, unlike the creditor detail
    // buttons above, which pass theirs.
    for (QPushButton* b : {BtnDelImpFat, BtnDelLiqFat, BtnDelManFat})
        connect(b, &QPushButton::clicked, this, [this] { BtnDelFatClick(); });
    connect(BtnDelImpOrd, &QPushButton::clicked, this, [this] { BtnDelImpOrdClick(); });
    connectCommitmentOps();
    connectOrderOps();
}

} // namespace corvan::expenditure
