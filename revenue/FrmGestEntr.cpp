// The revenue form: opening and closing, the states and their rights, the enabling of every command,
// the frame's commands, navigation and the start of new movements.

#include "revenue/FrmGestEntr.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/forms/GestErr.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/prints/FrmStampaAvvisoPag.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementPrint.h"
#include "print/PrintClass.h"
#include "revenue/FrmDlgImpDest.h"
#include "revenue/FrmGestQuietanze.h"
#include "revenue/FrmNewAcc.h"
#include "revenue/FrmNewRev.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"
#include "revenue/RevenueSearch.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <memory>

namespace corvan::revenue {

namespace form = corvan::movements::form;

namespace {

// The form built last. instance() hands it out, and it is null once that form has been destroyed.
TFormGestEntr* g_form = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }
// The state of the view face, where the lists are shown in place of a single movement. The other
// states come from the table module.
const QString StateViste = QStringLiteral("VISTE");

// A static inside a function is built at first use, so a wizard can be registered at any moment of
// the start-up. While the slot is empty, callers fall back on TFormNewAcc.
TFormGestEntr::AssessmentWizard& AssessmentWizardSlot()
{
    static TFormGestEntr::AssessmentWizard wizard;
    return wizard;
}

// Same arrangement for collection orders, with TFormNewRev as the fallback.
TFormGestEntr::CollectionOrderWizard& CollectionOrderWizardSlot()
{
    static TFormGestEntr::CollectionOrderWizard wizard;
    return wizard;
}

// Gives an empty text both when there is no row and when the field is empty, so callers can test a
// date or an id with isEmpty() without first asking whether a movement is there.
QString FieldText(TDataSet* d, const char* field)
{
    if (!form::HasRows(d))
        return QString();
    return table::ShownText(d->findField(L(field))).trimmed();
}

} // namespace

// The menu passes {mode, 0, 0, 0}; a form that shows one movement {mode, number, year, flag}
// (flag 1: from another form, the invoice form).
void RegisterRevenueForms()
{
    TFormGestEntr::RegisterShowForm(L("TFormGestEntr.ShowForm"), &TFormGestEntr::ShowForm);
    RegisterReceiptForms();
    // the petty-cash statements' collection orders take their destination here
    CommandDispatcher::instance().RegisterDialog(L("ChooseOrdersDestination"), [](QVariantList& io) {
        QString idDest, impDest, desDest;
        const int result = ChooseOrdersDestination(idDest, impDest, desDest);
        // The list is replaced whatever the result, so the caller has to look at the returned
        // value before using the three texts.
        io = {idDest, impDest, desDest};
        return result;
    });
    // the collection notices read this side's orders
    expenditure::TFormStampaAvvisoPag::SetCollectionNoticesMaker([](TCVOraSession* session, const auto& run) {
        // This data module lives only while run() executes; the datasets handed over must not be
        // kept after it returns.
        revenue::TDMGestEntrata entrata(session);
        run({ entrata.CfReversali, entrata.DSReversali, entrata.CFTestata });
    });
    // the automatic generation's collection orders take theirs here: {destined, free, chapter, kind, id,
    // amount}
    CommandDispatcher::instance().RegisterDialog(L("TFormDlgImpDest.ShowForm"), [](QVariantList& io) {
        // A shorter list is padded with null values, which read as empty texts, so the indexes 0
        // to 5 below are valid.
        io.resize(6);
        QString idDest = io[4].toString(), impDest = io[5].toString();
        const int result = TFormDlgImpDest::ShowForm(
            io[0].toString(), io[1].toString(), io[2].toString(), io[3].toString(), idDest, impDest);
        io[4] = idDest;
        io[5] = impDest;
        return result;
    });
}

// Replaces the wizard set before; passing an empty one brings TFormNewAcc back.
void TFormGestEntr::SetAssessmentWizard(AssessmentWizard wizard) { AssessmentWizardSlot() = std::move(wizard); }

void TFormGestEntr::SetCollectionOrderWizard(CollectionOrderWizard wizard) { CollectionOrderWizardSlot() = std::move(wizard); }

int TFormGestEntr::runAssessmentWizard(QString& idAcc, QString& idRev, int mode, bool cyclic)
{
    const AssessmentWizard& wizard = AssessmentWizardSlot();
    return wizard ? wizard(idAcc, idRev, mode, cyclic) : TFormNewAcc::ShowForm(idAcc, idRev, mode, cyclic);
}

// --- open procedure -----------------------------------------------------------------------------------

int TFormGestEntr::ShowForm(const QString& caption, const QString& user, const QString& rights, int mode, bool fromOtherForm,
                            const QString& year, const QString& number)
{
    return form::RunManagementForm<TFormGestEntr, TDMGestEntrata, TDMVwGestEntrata>(caption, user, rights, mode, fromOtherForm, year, number);
}

TFormGestEntr* TFormGestEntr::instance() { return g_form; }

TFormGestEntr::TFormGestEntr(QWidget* parent) : TMovementManagementForm(parent)
{
    // Set before buildForm, so that code run while the form is being built already finds it
    // through instance().
    g_form = this;
    buildForm("FormGestEntr");
}

TFormGestEntr::~TFormGestEntr()
{
    // A form opened later may have taken the pointer over; only the form it still points to clears
    // it.
    if (g_form == this)
        g_form = nullptr;
    // Done here, while the members of this class still exist. Left to the base destructor, the
    // children would go after those members, and a signal sent on their way out could reach a
    // handler of a half-destroyed form.
    forms::DeleteChildWidgets(this);
}

bool TFormGestEntr::openSafe(TDataSet* d) { return form::OpenSafe(d, tr("Gestione Entrate")); }

void TFormGestEntr::refreshKeep(TDataSet* d) { form::RefreshKeep(d, tr("Gestione Entrate")); }

void TFormGestEntr::Setup(TDMGestEntrata* data, TDMVwGestEntrata* views, const QString& caption, const QString& user,
                          const QString& rights, int mode, bool fromOtherForm, const QString& year, const QString& number)
{
    // The two data modules are only borrowed. They are stored before anything else because the
    // pages, the grids and the states read them, and many methods return at once while m_data is
    // null.
    m_data = data;
    m_views = views;
    buildPages();
    connectOperations();
    setGridColumns();
    // One query serves the whole life of the form: FormShow opens it for the working year, and
    // CurrentOrderIsLast opens it again for the year of the order shown.
    CfLastRev = new TCVOraQuery(session(), L("SELECT MAX(NUMREV) AS NUMREV FROM CFREVERSALI WHERE ESER = :ESER"), this);
    CfLastRev->setObjectName(L("CfLastRev"));
    FromOtherForm = fromOtherForm;
    takeOpening(caption, user, rights, fromOtherForm, year, number);
    table::ShowRightsAndUser(StatusBar, FormRights, FormUser, table::UserBlanks::Two);
    // A call from another form, or any mode but ModeCollectionOrders, gives assessments.
    FormMode = fromOtherForm || mode != ModeCollectionOrders ? ModeAssessments : ModeCollectionOrders;
    const bool assessments = FormMode == ModeAssessments;
    retranslateUi();
    // No state is requested in this branch: SetRevenueState would turn it into "MODIFICA" and try
    // to lock a movement not yet read. FormShow makes the request after loading.
    if (FromOtherForm) {
        BtnViewAll->setChecked(true);
        BtnViewAllClick();
    } else {
        SetRevenueState(StateViste);
    }
    MainBar->setCurrentWidget(MGestione);
    // The empty state counts as the view face here, because the branch for another form has not
    // requested a state.
    PView->setVisible(State == StateViste || State.isEmpty());
    RGPrenotati->setVisible(assessments);
    for (QWidget* w : std::initializer_list<QWidget*>{RGFlt, RGDistFlt, EdtNumDistFlt, RGStampaFlt, EdtDataStampaFlt})
        w->setVisible(!assessments);
    EdtNumDistFlt->setEnabled(false);
    EdtDataStampaFlt->setEnabled(false);
    setPage(assessments ? 0 : 1);
    ChkFiltroCollegati->setVisible(assessments);
    ChkFiltroCollegati->setChecked(false);
    ApplyChapterTreeFilter();
    // With "A" the requests from the menu and after a save return at once in BtnPrimaNotaClick;
    // the button still opens the entries.
    AutoPrimaNota = option(L("CARICAMENTOPN")).trimmed() == QLatin1String("A");
    OptCambioCap = option(L("FLCAMBIOCAP")).trimmed();
}

void TFormGestEntr::FormShow()
{
    m_shown = true;
    // Stays set through all the loading below, which changes combos, grids and states, and is
    // dropped just before the wait frame is hidden.
    m_loading = true;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    FramCredDebGestEntr->SetSession(session());
    FramCredDebGestEntr->Inizializza(L("D"));
    // The parameter must have its value before the query opens. An option that is not a number
    // becomes year 0.
    CfLastRev->paramByName(L("ESER")).setValue(option(L("ESERCORSO")).trimmed().toLongLong());
    openSafe(CfLastRev);
    openSafe(m_views->CfRespAcc);
    // The shared lookups are prepared only if their data module exists; the form's own datasets
    // are opened in either case.
    if (g) {
        for (TCVOraQuery* q : {g->CFTipiVar, g->CfTipiAtto})
            restoreLookUp(q, true);
        restoreLookUp(g->CfAnagraficaCapitoli, false);
        g->CfAnagraficaCapitoli->setFilterSql(L("APP = 'E'"));
        openSafe(g->CfAnagraficaCapitoli);
        // the destinations of the chapter shown, read by the pages with its id
        restoreLookUp(g->VwFrmCfDestUso, false);
        // The condition names a parameter and not a value, so the same query can serve each
        // chapter shown.
        g->VwFrmCfDestUso->setFilterSql(L("IDCAPITOLOE = :IDCAPITOLO"));
        for (TCVOraQuery* q : {g->CfAtti, g->CfCentriResp, g->CfResponsabili, g->CfAnagrDebNoOrd, g->CfCentroCostoRicavo})
            restoreLookUp(q, true);
        restoreLookUp(g->CfCapitoliPeg, false);
    }
    openSafe(m_data->CfDestinazCap);
    openSafe(m_views->CFResponsabili);
    if (FromOtherForm) {
        openCallerYearChapters("E");
        LoadRevenueMovements();
        // the assessment is read before it is locked: its lock is asked with the stamp read
        ShowCurrentRevenueMovement();
        SetRevenueState(table::ModeModifica);
    } else {
        openSafe(m_views->CFEser);
        if (g) {
            g->CfCapitoliPeg->setMasterSource(m_views->DSEser);
            // :ESER is taken from the master source set just above, so the chapters follow the row
            // on which CFEser stands.
            g->CfCapitoliPeg->setFilterSql(L("ESER = :ESER AND APP = 'E'"));
        }
        // The year is chosen twice, in the combo and as the current row of CFEser, because
        // ChosenYear() reads the first and the chapters follow the second. Both must be in place
        // before the chapters open and the movements load.
        DBLKEser->SetLookupValue(form::WorkingYear());
        if (m_views->CFEser->active())
            m_views->CFEser->locate(L("ESER"), form::WorkingYear().toLongLong());
        if (g)
            openSafe(g->CfCapitoliPeg);
        m_lastYear = ChosenYear();
        LoadRevenueMovements();
        SetChapterTree();
    }
    // Opening on one movement of the lists, for example year 2024 and number 15: the year is
    // chosen, the complete list is shown and narrowed to number 15, and that row is opened as by a
    // double click. If the year or the number is not found, the form stays on its lists.
    if (!FromOtherForm && !OpenEser.isEmpty() && !OpenNum.isEmpty()) {
        TCVOraQuery* years = m_views->CFEser;
        if (years->active() && years->locate(L("ESER"), OpenEser.toLongLong())) {
            DBLKEser->SetLookupValue(OpenEser);
            m_lastYear = OpenEser;
            BtnViewAll->setChecked(true);
            BtnViewAllClick();
            auto* list = qobject_cast<TCVOraQuery*>(CurrentRevenueDataSet());
            const char* number = FormMode == ModeAssessments ? "NUMACC" : "NUMREV";
            if (form::HasRows(list) && list->locate(L(number), OpenNum.toLongLong())) {
                // the grid shows that one movement
                movements::BoundCondition only;
                only.add(L(number) + L(" = :OPENNUM"));
                // The number is bound as a parameter; the condition's text holds only the field
                // name.
                only.bind(L("OPENNUM"), OpenNum.toLongLong());
                movements::ApplyBoundCondition(list, only);
                GridDblClick();
            }
        }
    }
    ModificaReport->setVisible(print::IsUtenteStampePers(session(), GetSessionCode()));
    const bool zorak = m_data->SetSchemaZorak(GetSchemaZorak());
    if (zorak) {
        // A failure here is shown to the user and loading goes on, so the rest of the form still
        // opens.
        try {
            m_data->OpenDettFinPerCdCZorak();
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(tr("Gestione Entrate"), e.message(), IconError, BtnOk);
        }
    }
    // Opened with or without the other schema, because the TSCorvan page is shown in both cases.
    openSafe(m_data->CfDettFinPerCdC);
    QTabWidget* centres = PanelAcc->PageControl1;
    centres->setTabVisible(centres->indexOf(PanelAcc->TSZorak), zorak);
    centres->setTabVisible(centres->indexOf(PanelAcc->TSCorvan), true);
    centres->setCurrentWidget(zorak ? PanelAcc->TSZorak : PanelAcc->TSCorvan);
    m_loading = false;
    forms::HideWaitFrame();
}

// Returning false keeps the form open. The question is asked only while a movement is being
// changed or inserted, and any answer but yes refuses the closing before anything has been
// released.
bool TFormGestEntr::FormClose()
{
    if ((State == table::ModeModifica || State == table::ModeInserimento) &&
        ShowMsgDlg(tr("Gestione Entrate"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // From here on SetRevenueState no longer turns every request into "MODIFICA" for a form opened
    // by another one, so the closing cannot ask for a new lock.
    m_closing = true;
    FramCredDebGestEntr->Chiudi();
    // only the movement this form locked goes back
    ReleaseRevenueMovement();
    State.clear();
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance())
        for (TCVOraQuery* q : {g->CFTipiVar, g->CfTipiAtto, g->CfAnagraficaCapitoli, g->VwFrmCfDestUso, g->CfAtti, g->CfCentriResp,
                               g->CfResponsabili, g->CfAnagrDebNoOrd, g->CfCentroCostoRicavo, g->CfCapitoliPeg}) {
            // These lookups belong to the shared module, not to this form. The master source is
            // removed as well, since CfCapitoliPeg would otherwise stay tied to the years dataset
            // of this form.
            q->close();
            q->setMasterSource(nullptr);
        }
    for (TDataSet* d : std::initializer_list<TDataSet*>{CfLastRev, m_views->CfRespAcc, m_data->CfDestinazCap, m_data->CFAccReimp,
                                                        m_data->CfAccertamenti, m_views->CfAccertamenti, m_data->CTQuietanze,
                                                        m_data->CfReversali, m_data->CfCodGestRev, m_data->CFCodGestAcc, m_data->CFRevSost,
                                                        m_views->CfReversali, m_views->CFEser, m_views->CFAccPEG, m_views->CFRevPEG,
                                                        m_views->CFAccResidui})
        d->close();
    form::SetColumnTitles(DBGridAcc, {{"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Accertato")}});
    return true;
}

// --- rights -------------------------------------------------------------------------------------------

QString TFormGestEntr::YearRights() const
{
    // The year matters only for assessments; collection orders, or no chosen year, keep the form's
    // rights.
    const QString year = ChosenYear();
    if (FormMode != ModeAssessments || year.isEmpty())
        return FormRights;
    // a year whose final account is closed
    bool ok = false;
    const int closed = option(L("ESERCONSCHIUSO")).trimmed().toInt(&ok);
    // With 2022 as the last closed year, 2021 and 2022 get the fixed rights "11110" and 2023 keeps
    // the form's own. An option that is not a number closes no year.
    return ok && closed >= year.toInt() ? L("11110") : FormRights;
}

bool TFormGestEntr::YearRight(int position) const { return form::RightAt(YearRights(), position); }

// --- current movement ---------------------------------------------------------------------------------

int TFormGestEntr::CurrentPage() const { return PCAccRev->currentWidget() == TSReversali && TSReversali ? 1 : 0; }

void TFormGestEntr::setPage(int page)
{
    // While this is set PCAccRevChanging() answers true, so code can turn the page in any state. A
    // user can do so only in "RICERCA".
    m_changingPage = true;
    PCAccRev->setCurrentWidget(page == 1 ? TSReversali : TSAccertamenti);
    m_changingPage = false;
    m_lastPage = PCAccRev->currentWidget();
}

// The id comes from the list the grid is really showing: the assessments of the view, the
// residuals, or the complete list when the grid is bound to neither. In collection order mode the
// complete list is read.
QString TFormGestEntr::CurrentAssessmentId() const
{
    if (!m_data)
        return QString();
    TDataSet* list = m_data->CfAccertamenti;
    if (FormMode == ModeAssessments) {
        if (DBGridAcc->DataSource() == m_views->DSAccertamenti)
            list = m_views->CfAccertamenti;
        else if (DBGridAcc->DataSource() == m_views->DsAccResidui)
            list = m_views->CFAccResidui;
    }
    return FieldText(list, "IDACC");
}

QString TFormGestEntr::CurrentCollectionOrderId() const
{
    if (!m_data)
        return QString();
    // The view's own list counts only in collection order mode and while the grid is bound to it;
    // otherwise the id is that of the complete list.
    TDataSet* list = m_data->CfReversali;
    if (FormMode == ModeCollectionOrders && DBGridRev->DataSource() == m_views->DSReversali)
        list = m_views->CfReversali;
    return FieldText(list, "IDREV");
}

TDataSet* TFormGestEntr::CurrentRevenueDataSet() const
{
    // Follows the buttons and the page, whereas the two methods above follow the grid's data
    // source. In assessment mode on page 0, "view all" off gives the list of the view, on gives
    // the complete list, and on with the residuals button gives the residuals. A page that is not
    // the mode's own uses the complete list.
    if (!m_data)
        return nullptr;
    const bool all = BtnViewAll->isChecked();
    if (CurrentPage() == 1)
        return FormMode == ModeCollectionOrders && !all ? static_cast<TDataSet*>(m_views->CfReversali) : m_data->CfReversali;
    if (FormMode == ModeAssessments) {
        if (!all)
            return m_views->CfAccertamenti;
        if (BtnResidui->isChecked())
            return m_views->CFAccResidui;
    }
    return m_data->CfAccertamenti;
}

controls::TCVwwDBGrid* TFormGestEntr::ModeGrid() const { return FormMode == ModeCollectionOrders ? DBGridRev : DBGridAcc; }

QString TFormGestEntr::ChosenYear() const { return DBLKEser->LookupValue().trimmed(); }

void TFormGestEntr::PositionOnShownMovement()
{
    // Finds the list row from the year and the number written on the panel, not from an id. Both
    // must be numbers, or the list stays where it is.
    TDataSet* list = CurrentRevenueDataSet();
    if (!list || !list->active() || !PanelAcc)
        return;
    const bool orders = CurrentPage() == 1;
    const controls::TCVEdit* year = orders ? PanelRev->EdtEserRev : PanelAcc->EdtEserAcc;
    const controls::TCVEdit* number = orders ? PanelRev->EdtNumRev : PanelAcc->EdtNumAcc;
    bool yearOk = false, numberOk = false;
    const qint64 y = year->GetText().trimmed().toLongLong(&yearOk), n = number->GetText().trimmed().toLongLong(&numberOk);
    if (yearOk && numberOk)
        list->locate(orders ? L("ESER;NUMREV") : L("ESER;NUMACC"), {y, n});
}

// Cancelled, printed and listed are each told by a date being filled in. With no current order all
// three answer false.
bool TFormGestEntr::CurrentOrderCancelled() const { return !FieldText(m_data ? m_data->CfReversali : nullptr, "DTAANN").isEmpty(); }

bool TFormGestEntr::CurrentOrderPrinted() const { return !FieldText(m_data ? m_data->CfReversali : nullptr, "DTASTAMPA").isEmpty(); }

bool TFormGestEntr::CurrentOrderListed() const { return !FieldText(m_data ? m_data->CfReversali : nullptr, "DTADISTINTA").isEmpty(); }

bool TFormGestEntr::CurrentOrderIsLast() const
{
    TDataSet* orders = m_data ? m_data->CfReversali : nullptr;
    const QString number = FieldText(orders, "NUMREV");
    if (number.isEmpty() || !CfLastRev)
        return false;
    // read again at each test: another user may have issued one meanwhile; the order's own year
    try {
        // A new parameter value takes effect only when the query is opened again, hence the close
        // first.
        CfLastRev->close();
        CfLastRev->paramByName(L("ESER")).setValue(FieldText(orders, "ESER").toLongLong());
        CfLastRev->open();
    } catch (const EDatabaseError&) {
        // When the maximum cannot be read, the order counts as not the last one, so its delete
        // command stays hidden.
        return false;
    }
    // The test covers the order's own year: if the highest number is 120, order 120 is the last
    // and order 119 is not. The numbers are compared as trimmed texts.
    return !CfLastRev->isEmpty() && CfLastRev->fieldByName(L("NUMREV"))->asString().trimmed() == number;
}

// --- states ---------------------------------------------------------------------------------------------

void TFormGestEntr::SetRevenueState(const QString& requested)
{
    // A request that arrives while another is being decided is dropped, so that locking or
    // releasing cannot start a second change of state inside the first.
    if (m_settingState || !m_data)
        return;
    m_settingState = true;
    // from another form the one movement stays in change
    const QString wanted = FromOtherForm && !m_closing ? table::ModeModifica : requested;
    bool changes = false;
    if (wanted == table::ModeInserimento)
        changes = Right(2);
    else if (wanted == table::ModeModifica)
        changes = State == table::ModeModifica || ((Right(3) || Right(4)) && LockRevenueMovement());
    else if (wanted == table::ModeRicerca || wanted == StateViste)
        changes = true;
    // the lock goes only when the state really leaves "MODIFICA"
    if (changes && State == table::ModeModifica && wanted != table::ModeModifica)
        ReleaseRevenueMovement();
    // Worked out before State is overwritten, since it compares the old state with the new:
    // entering the views reads the lists again, staying in them does not.
    const bool enteringViews = changes && wanted == StateViste && State != StateViste;
    if (changes)
        State = wanted;
    m_settingState = false;
    if (enteringViews)
        BtnRefreshClick();
    // Reached for refused requests too: State is then unchanged, and the faces, commands and
    // status bar are brought in line with it.
    PView->setVisible(State == StateViste);
    PCAccRev->setVisible(State != StateViste);
    // The act can be edited only while the assessment has no details.
    PanelAcc->EdtIdAttoAcc->setEnabled(FormMode == ModeAssessments && !form::HasRows(m_data->CFDettAcc));
    SetRevenueButtonStates();
    StatusBar->Panel(2)->setText(State);
}

void TFormGestEntr::refreshYearTitle()
{
    const QString year = ChosenYear();
    if (!year.isEmpty() && FormMode == ModeAssessments) {
        const int chosen = year.toInt(), current = option(L("ESERCORSO")).trimmed().toInt();
        QString title;
        // The residuals button comes first. Otherwise the chosen year is compared with the current
        // one: with 2024 current, 2024 is "esercizio di competenza", 2023 "su residui" and 2025
        // "su pluriennale".
        if (BtnResidui->isChecked())
            title = RevenueResidualTitle(year);
        else if (chosen == current)
            title = tr("esercizio di competenza");
        else if (chosen < current)
            title = tr("su residui");
        else
            title = tr("su pluriennale");
        LTitle->setText(title);
        LTitle->setStyleSheet(BtnResidui->isChecked() ? L("color: #800000") : L("color: #004080"));
        LTitle->show();
    } else {
        LTitle->hide();
    }
    // Shows the rights valid for the chosen year, so a closed year can be seen in the status bar.
    table::ShowRightsPanel(StatusBar->Panel(0), YearRights());
}

// The single place where the commands are set from the state, the page, the mode and the rights.
// It reads everything afresh, so it can be called after any change, and it must be called when one
// of these changes outside SetRevenueState.
void TFormGestEntr::SetRevenueButtonStates()
{
    if (!m_data || !PanelAcc)
        return;
    refreshYearTitle();
    const QString& s = State;
    const int page = CurrentPage();
    const bool viewing = s == table::ModeRicerca || s == StateViste;
    const bool r2 = Right(2), r3 = Right(3), r4 = Right(4), r5 = Right(5), r6 = Right(6);
    // Inserting and changing need both the form's right and the year's right, so a closed year can
    // stop them for a user who has them elsewhere.
    const bool y2 = YearRight(2), y3 = YearRight(3);
    const bool assessments = FormMode == ModeAssessments;
    form::ShowBarGroup(MainBar, MFuncSpec, r6 && s != StateViste, tr("Funzioni Speciali"));
    // The special commands act on collection orders: they need right 6 and either the order page
    // outside the views, or the views in collection order mode.
    const bool special = r6 && ((page == 1 && s != StateViste) || (!assessments && s == StateViste));
    for (QPushButton* b : {BtnAnnRev, BtnAnnStampa, BtnCancellaComp})
        b->setEnabled(special);
    BtnCambioCap->setEnabled(page == 0 && OptCambioCap == QLatin1String("S"));
    BtnCambioAccertamento->setEnabled(page == 1);
    BtnFiltraPerDettaglio->setEnabled(assessments && page == 0);
    btnRicerche->setText(s == StateViste ? tr("Visualizza") : tr("Ricerche"));
    // A form opened on one movement, from another form or by year and number, does not go back to
    // the lists.
    btnRicerche->setEnabled(!FromOtherForm && OpenEser.isEmpty() && OpenNum.isEmpty());
    Trova1->setEnabled(btnRicerche->isEnabled());
    BtnCancella->setText(tr("Cancella"));
    // An assessment can show the command whatever its number, a collection order only when it is
    // the last of its year. On the order page each pass through here therefore runs the query of
    // the highest number.
    BtnCancella->setVisible(page == 0 || CurrentOrderIsLast());
    BtnCancella->setEnabled(r4 && s == table::ModeModifica);
    Cancella1->setVisible(BtnCancella->isVisible());
    Cancella1->setEnabled(BtnCancella->isEnabled());
    BtnResidui->setVisible(assessments && PGGestEntr->currentWidget() == TSCapitolo);
    BtnAnagrDeb->setEnabled(viewing);
    // Nothing is inserted from the residuals list. The menu items for a new assessment and a new
    // order also depend on the mode.
    const bool insert = r2 && y2 && viewing && !BtnResidui->isChecked();
    BtnInserimento->setEnabled(insert);
    Inserisci1->setEnabled(insert);
    NewAcc->setEnabled(assessments && insert);
    NewRev->setEnabled(!assessments && insert);
    BtnModifica->setEnabled(r3 && y3 && viewing);
    Modifica1->setEnabled(BtnModifica->isEnabled());
    btnStampa->setEnabled(r5 && (page == 1 || s == table::ModeRicerca));
    BtnMovimentoPers->setEnabled(btnStampa->isEnabled() && page == 0);
    if (page == 0)
        RefreshPersonalPrint();
    else
        movements::SetPersonalPrintItems(StampaStd, StampaPers, false);
    BtnAnnulla->setEnabled(s != StateViste && !FromOtherForm);
    Abbandona1->setEnabled(BtnAnnulla->isEnabled());
    BtnPrimaNota->setEnabled(s != table::ModeModifica && s != table::ModeInserimento);
    // The menu item is stricter than the button: it is off in the views as well.
    Conferma1->setEnabled(BtnPrimaNota->isEnabled() && s != StateViste);
    BtnGenRev->setEnabled(s == table::ModeRicerca);
    GeneraNuovaReversale1->setEnabled(BtnGenRev->isEnabled());
    const bool cancelled = CurrentOrderCancelled();
    BtnEC->setEnabled(page == 1 && !cancelled);
    PanelRev->BtnBollo->setEnabled(!cancelled && r3);
    updateDetailButtons();
    // A first setting by state alone; updateNavigator, called next, refines it by the position in
    // the list and so has to come last.
    for (QToolButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        b->setEnabled(s == table::ModeRicerca);
    updateNavigator();
}

void TFormGestEntr::updateNavigator()
{
    if (State != table::ModeRicerca)
        return;
    TDataSet* d = CurrentRevenueDataSet();
    // Positions start from 1: on row 1 of 5 the two backward buttons go off and the forward ones
    // stay on. An empty or closed list gives 0 and 0, which turns all four off.
    const int at = d && d->active() ? d->recNo() : 0;
    const int count = form::HasRows(d) ? d->recordCount() : 0;
    btnFirst->setEnabled(at > 1);
    btnPrior->setEnabled(at > 1);
    btnNext->setEnabled(at < count);
    btnLast->setEnabled(at < count);
}

void TFormGestEntr::updateDetailButtons()
{
    // assessment: details change once there is one; variations of the detail shown
    const bool details = form::HasRows(m_data->CFDettAcc), variations = form::HasRows(m_data->CFVarAcc);
    // A variation or an invoice is added to a detail, so with no details these commands have
    // nothing to work on.
    for (QPushButton* b : {PanelAcc->BtnUpdAccImp, PanelAcc->BtnDelAccImp, PanelAcc->BtnInsAccVar, PanelAcc->BtnInsAccFat})
        b->setEnabled(details);
    for (QPushButton* b : {PanelAcc->BtnUpdAccVar, PanelAcc->BtnDelAccVar})
        b->setEnabled(variations);
    for (QPushButton* b : {PanelAcc->BtnUpdAccFat, PanelAcc->BtnDelAccFat})
        b->setEnabled(form::HasRows(m_data->CFFattAcc));
    // collection order: a printed, listed or cancelled order takes no new detail and loses none
    const bool orderDetails = form::HasRows(m_data->CFDettRev);
    const bool cancelled = CurrentOrderCancelled(), frozen = cancelled || CurrentOrderPrinted() || CurrentOrderListed();
    PanelRev->BtnInsRevImp->setEnabled(!frozen);
    // Printing or listing an order does not stop changes to its details; only a cancelled order
    // refuses them.
    PanelRev->BtnUpdRevImp->setEnabled(orderDetails && !cancelled);
    PanelRev->BtnDelRevImp->setEnabled(orderDetails && !frozen);
    PanelRev->BtnInsRevFat->setEnabled(orderDetails);
    for (QPushButton* b : {PanelRev->BtnUpdRevFat, PanelRev->BtnDelRevFat})
        b->setEnabled(form::HasRows(m_data->CFFattRev));
    // reductions of the detail shown; a cancelled order is no longer reduced
    const bool reductions = orderDetails && form::HasRows(m_data->CfVarRev);
    PanelRev->BtnInsRevVar->setEnabled(orderDetails && !cancelled);
    PanelRev->BtnUpdRevVar->setEnabled(reductions && !cancelled);
    PanelRev->BtnDelRevVar->setEnabled(reductions && !cancelled);
    // a withholding is paid over once
    PanelRev->BtnGeneraMand->setEnabled(orderDetails && !cancelled && !FieldText(m_data->CFDettRev, "IDMAND").isEmpty() &&
                                        FieldText(m_data->CFDettRev, "IDMANDDAREV").isEmpty());
}

// Brings the complete list to the movement chosen in the current list and has the panel show it.
// The answer is false when no movement is chosen or the complete list does not contain it; callers
// enter "RICERCA" or "MODIFICA" only on true.
bool TFormGestEntr::ShowCurrentRevenueMovement()
{
    if (!m_data || !PanelAcc)
        return false;
    bool found = false;
    if (CurrentPage() == 0) {
        const QString id = CurrentAssessmentId();
        TCVOraQuery* head = m_data->CfAccertamenti;
        // The row is searched for only if the complete list is not already on it, which avoids a
        // needless move of the cursor and of whatever follows it.
        found = !id.isEmpty() && form::HasRows(head) && (FieldText(head, "IDACC") == id || head->locate(L("IDACC"), id.toLongLong()));
        if (found)
            PanelAcc->ShowCurrent();
    } else {
        const QString id = CurrentCollectionOrderId();
        TCVOraQuery* head = m_data->CfReversali;
        found = !id.isEmpty() && form::HasRows(head) && (FieldText(head, "IDREV") == id || head->locate(L("IDREV"), id.toLongLong()));
        if (found)
            PanelRev->ShowCurrent();
    }
    if (found) {
        PCAccRev->currentWidget()->update();
        updateDetailButtons();
    }
    // Done whether or not the movement was found: a page without rows loses its tab, and a form
    // opened from another one never shows the order tab.
    PCAccRev->setTabVisible(PCAccRev->indexOf(TSAccertamenti), form::HasRows(m_data->CfAccertamenti));
    PCAccRev->setTabVisible(PCAccRev->indexOf(TSReversali), form::HasRows(m_data->CfReversali) && !FromOtherForm);
    return found;
}

// --- page control of the movement face --------------------------------------------------------------------

bool TFormGestEntr::PCAccRevChanging() const { return m_changingPage || State == table::ModeRicerca; }

void TFormGestEntr::PCAccRevChange()
{
    if (!m_data)
        return;
    // In the views there is no movement to show; the commands are still set again, because they
    // depend on the page.
    if (State != StateViste && !State.isEmpty())
        ShowCurrentRevenueMovement();
    SetRevenueButtonStates();
}

// --- frame commands ---------------------------------------------------------------------------------------

void TFormGestEntr::BtnInserimentoClick()
{
    ClearSearchFields();
    // setChecked does not send clicked, the signal these buttons are connected to, so the handler
    // has to be called by hand. The same holds for the detail filter below.
    BtnViewAll->setChecked(true);
    BtnViewAllClick();
    BtnFiltraPerDettaglio->setChecked(false);
    BtnFiltraPerDettaglioClick();
    if (FormMode == ModeAssessments)
        NewAccClick();
    else
        NewRevClick();
}

void TFormGestEntr::BtnModificaClick()
{
    (CurrentPage() == 1 ? PanelRev->PCDettagliRev : PanelAcc->PCDettagliAcc)->setCurrentIndex(0);
    // The movement is read first and the change of state follows, because the lock is requested
    // for the movement just shown.
    if (ShowCurrentRevenueMovement())
        SetRevenueState(table::ModeModifica);
}

// "Abbandona": leaving "MODIFICA" gives the lock back (the state request does it once).
void TFormGestEntr::BtnAnnullaClick()
{
    // Three ways out: a change goes back to "RICERCA", any other state goes to the views, and a
    // form opened on a given year or number stays where it is.
    if (State == table::ModeModifica)
        SetRevenueState(table::ModeRicerca);
    else if (OpenEser.isEmpty() && OpenNum.isEmpty())
        SetRevenueState(StateViste);
}

void TFormGestEntr::BtnRicercheClick()
{
    if (FormMode == ModeAssessments) {
        refreshKeep(m_views->CfAccertamenti);
        refreshKeep(m_views->CFAccResidui);
    }
    // The button works as a switch. From a movement it returns to the lists; from the lists it
    // opens the chosen movement, and stays there if that one cannot be shown.
    if (State != StateViste) {
        SetRevenueState(StateViste);
    } else {
        setPage(FormMode == ModeAssessments ? 0 : 1);
        if (ShowCurrentRevenueMovement())
            SetRevenueState(table::ModeRicerca);
    }
    update();
}

void TFormGestEntr::GridDblClick()
{
    // The page is set before the movement is shown, because ShowCurrentRevenueMovement decides by
    // the page whether to look for an assessment or an order.
    setPage(FormMode == ModeAssessments ? 0 : 1);
    if (ShowCurrentRevenueMovement())
        SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::afterNavigation()
{
    // The navigation has moved the list only; the panel and then the commands, which depend on the
    // new row, must follow.
    ShowCurrentRevenueMovement();
    SetRevenueButtonStates();
}

void TFormGestEntr::BtnRefreshClick()
{
    if (!m_data)
        return;
    // The head is read again before its details, so that these are read for the row on which the
    // head comes to rest.
    if (CurrentPage() == 0)
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfAccertamenti, m_data->CFDettAcc, m_data->CFVarAcc, m_data->CFFattAcc})
            refreshKeep(d);
    else
        for (TDataSet* d :
             std::initializer_list<TDataSet*>{m_data->CfReversali, m_data->CFDettRev, m_data->CfVarRev, m_data->CFFattRev, m_data->CfDettRevMand})
            refreshKeep(d);
    if (State == StateViste) {
        // the lists of the view face: the chapters and the grid of the mode
        refreshKeep(FormMode == ModeAssessments ? m_views->CFAccPEG : m_views->CFRevPEG);
        if (TDataSource* shown = ModeGrid()->DataSource())
            refreshKeep(shown->dataSet());
    } else {
        // The panel is filled again, since the rows it was showing have just been reread.
        ShowCurrentRevenueMovement();
    }
}

void TFormGestEntr::BtnPrimaNotaClick(JournalCall how)
{
    const bool button = how == JournalCall::Button;
    // The button is refused while disabled or while the journal entries are already open. The menu
    // and the call after a save are refused only when the entries are made automatically.
    if (button ? (!BtnPrimaNota->isEnabled() || form::JournalEntriesOpen()) : AutoPrimaNota)
        return;
    const bool order = CurrentPage() == 1;
    const QString id = order ? CurrentCollectionOrderId() : CurrentAssessmentId();
    if (id.isEmpty())
        return;
    // Kept off during the call so that a second click cannot ask for the same entries twice.
    if (button)
        BtnPrimaNota->setEnabled(false);
    form::OpenJournalEntries(FormCaption, FormUser, FormRights, order ? 3 : 2, id,
                             how == JournalCall::AfterSave ? form::JournalRequest::FollowUp : form::JournalRequest::Asked);
    if (button)
        BtnPrimaNota->setEnabled(true);
}

void TFormGestEntr::NewAccClick()
{
    bool yearOk = false;
    const int chosen = ChosenYear().toInt(&yearOk);
    // With 2024 as the working year, 2023 is refused while 2024 and 2025 pass. Without a chosen
    // year the test is skipped.
    if (yearOk && chosen < form::WorkingYear().toInt()) {
        ShowMsgDlg(FormCaption, tr("L'anno della data di lavoro è maggiore di quello dell'accertamento che si vuole inserire"), IconWarning,
                   BtnOk);
        return;
    }
    QString idAcc, idRev;
    // Starts from 0 so that a wizard ended by an exception, which never assigns it, counts as
    // having made nothing.
    int result = 0;
    const QString failed = forms::FailureOf([&] {
        const AssessmentWizard& wizard = AssessmentWizardSlot();
        result = wizard ? wizard(idAcc, idRev, 0, LoopIns->isChecked()) : TFormNewAcc::ShowForm(idAcc, idRev, 0, LoopIns->isChecked());
    });
    // The lists of both kinds are reread, because the wizard can return an order's id beside the
    // assessment's.
    afterWizard(failed, result == 1, {m_views->CfAccertamenti, m_views->CfReversali, m_data->CfAccertamenti, m_data->CFDettAcc, m_data->CfReversali},
                m_data->CfAccertamenti, "IDACC", idAcc, 0);
}

// After a wizard: a failure is said and ends the cyclic insertion (the wizard gave back its locks and
// staging rows on its way out); the lists are read again; a movement made is shown.
void TFormGestEntr::afterWizard(const QString& failed, bool made, std::initializer_list<TDataSet*> lists, TDataSet* movements,
                                const char* key, const QString& id, int page)
{
    if (!failed.isEmpty()) {
        // Unchecking from code sends no triggered signal, so LoopInsClick does not run.
        LoopIns->setChecked(false);
        ShowMsgDlg(FormCaption, failed, IconError, BtnOk);
    }
    // The lists are read again after a failure or a cancel too, before the early return below.
    for (TDataSet* d : lists)
        refreshKeep(d);
    if (!made)
        return;
    // The search fields are cleared and the complete list chosen first, since a filter left on
    // could hide the new movement from locate.
    ClearSearchFields();
    BtnViewAll->setChecked(true);
    BtnViewAllClick();
    // If the new movement is not in the list, the form keeps its state and asks for no journal
    // entries.
    if (form::HasRows(movements) && movements->locate(L(key), id.toLongLong())) {
        setPage(page);
        ShowCurrentRevenueMovement();
        SetRevenueState(table::ModeRicerca);
        // as after a commitment or a payment order, the movement's entries follow
        BtnPrimaNotaClick(JournalCall::AfterSave);
    }
}

void TFormGestEntr::NewRevClick()
{
    QString idRev;
    int result = 0;
    const QString failed = forms::FailureOf([&] {
        const CollectionOrderWizard& wizard = CollectionOrderWizardSlot();
        // The cyclic flag is read when the wizard starts; unchecking the menu item later does not
        // reach a wizard already running.
        result = wizard ? wizard(idRev, LoopIns->isChecked()) : TFormNewRev::ShowForm(idRev, LoopIns->isChecked());
    });
    afterWizard(failed, result == 1,
                {m_views->CfReversali, m_views->CfAccertamenti, m_data->CfReversali, m_data->CFDettRev, m_data->CfAccertamenti, m_data->CFDettAcc},
                m_data->CfReversali, "IDREV", idRev, 1);
}

// The menu item checks and unchecks itself before it is triggered.
void TFormGestEntr::LoopInsClick()
{
    // Unchecking the item needs no action. Checking it explains how to stop and then starts the
    // wizard of the mode at once, which finds LoopIns already checked.
    if (!LoopIns->isChecked())
        return;
    ShowMsgDlg(FormCaption, tr("Nota : Per terminare l'inserimento ciclico basta premere ") + QStringLiteral("\"%1\"").arg(tr("Annulla")),
               IconInfo, BtnOk);
    if (FormMode == ModeAssessments)
        NewAccClick();
    else
        NewRevClick();
}

// --- wiring ---------------------------------------------------------------------------------------------

void TFormGestEntr::connectCommands()
{
    // The lambda drops the checked argument that clicked carries, so handlers without parameters
    // can be connected through one helper; the next helper does the same for menu items.
    const auto on = [this](QAbstractButton* b, void (TFormGestEntr::*handler)()) { connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); }); };
    const auto item = [this](QAction* a, void (TFormGestEntr::*handler)()) { connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); }); };
    on(BtnInserimento, &TFormGestEntr::BtnInserimentoClick);
    // Button and menu item share the handler, so whatever one does the other does too; only their
    // enabling is set separately.
    item(Inserisci1, &TFormGestEntr::BtnInserimentoClick);
    on(BtnModifica, &TFormGestEntr::BtnModificaClick);
    item(Modifica1, &TFormGestEntr::BtnModificaClick);
    on(BtnAnnulla, &TFormGestEntr::BtnAnnullaClick);
    item(Abbandona1, &TFormGestEntr::BtnAnnullaClick);
    on(btnRicerche, &TFormGestEntr::BtnRicercheClick);
    item(Trova1, &TFormGestEntr::BtnRicercheClick);
    on(btnFirst, &TFormGestEntr::BtnFirstClick);
    on(btnPrior, &TFormGestEntr::BtnPriorClick);
    on(btnNext, &TFormGestEntr::BtnNextClick);
    on(btnLast, &TFormGestEntr::BtnLastClick);
    on(btnRefresh, &TFormGestEntr::BtnRefreshClick);
    // Connected directly because the handler needs to know who is calling: the button and the menu
    // follow different rules on when to refuse.
    connect(BtnPrimaNota, &QPushButton::clicked, this, [this] { BtnPrimaNotaClick(JournalCall::Button); });
    connect(Conferma1, &QAction::triggered, this, [this] { BtnPrimaNotaClick(JournalCall::Menu); });
    item(NewAcc, &TFormGestEntr::NewAccClick);
    item(NewRev, &TFormGestEntr::NewRevClick);
    item(LoopIns, &TFormGestEntr::LoopInsClick);
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    connect(Esc1, &QAction::triggered, this, [this] { close(); });
    for (controls::TCVwwDBGrid* g : {DBGridAcc, DBGridRev}) {
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { GridDblClick(); });
        // The grid is captured by value because the loop variable ends with each turn. The point
        // arrives in viewport coordinates, so it is mapped from the viewport and not from the
        // grid, whose header and frame would shift the menu.
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) { PMExport->popup(g->viewport()->mapToGlobal(p)); });
    }
    connect(ExpHtml, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Html); });
    connect(ExpExcel, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Excel); });
    connect(ExpTesto, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Text); });
    // a change of page is refused outside "RICERCA": the page shown comes back
    keepMovementPage(PCAccRev, [this] { return PCAccRevChanging(); }, [this] { PCAccRevChange(); });
    connect(PGGestEntr, &QTabWidget::currentChanged, this, [this] { PGGestEntrChange(); });
    // This signal also comes when code fills or clears the tree, not just when the user picks a
    // chapter.
    connect(DBTreePEG, &QTreeWidget::currentItemChanged, this, [this] { DBTreePEGChange(); });
    connect(DBTreeCDR, &QTreeWidget::currentItemChanged, this, [this] { DBTreeCDRChange(); });
    on(BtnFiltraPerDettaglio, &TFormGestEntr::BtnFiltraPerDettaglioClick);
    on(BtnRicerca, &TFormGestEntr::BtnRicercaClick);
    on(BtnViewAll, &TFormGestEntr::BtnViewAllClick);
    on(BtnResidui, &TFormGestEntr::BtnResiduiClick);
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { yearChosen(); });
    connect(RGDistFlt, &controls::TCVRadioGroup::OnChange, this, [this] { RGDistFltClick(); });
    connect(RGStampaFlt, &controls::TCVRadioGroup::OnChange, this, [this] { RGStampaFltClick(); });
    connectChapterSearch();
    on(BtnAnagrDeb, &TFormGestEntr::BtnAnagrDebClick);
    connect(MainBar, &QToolBox::currentChanged, this, [this] { update(); });
}

} // namespace corvan::revenue
