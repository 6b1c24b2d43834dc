/*
 * Collects the criteria for a list of purchase orders, has a stored function prepare the rows, and
 * prints heads with their lines. The year drives the range of orders, and the search choice
 * decides whether centres or managers can be entered. PreparaDati passes the criteria with the
 * session code and opens two views linked by IDORDINE, which Pipelines hands to the report.
 * Meanwhile the form borrows two look-up queries of the general data module: OnShow saves and
 * replaces their SQL, and CloseData must run afterwards to put it back.
 */
#include "expenditure/prints/FrmStampaElencoOrdini.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportModel.h"

#include <QGridLayout>
#include <QLabel>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
// May be null, so callers test it before touching the shared queries.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }
} // namespace

void TFormStampaElencoOrdini::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    TFormStampaElencoOrdini form;
    Run(form, tr("Stampa %1").arg(caption), user);
}

TFormStampaElencoOrdini::TFormStampaElencoOrdini(QWidget* parent) : TRegisterPrintForm("FormStampaElencoOrdini", false, L("pkStampeMagazzino"), parent)
{
    // The captions below are merely marked with QT_TR_NOOP, so the base needs this class's tr to
    // find them in the right context.
    UseTr(&TFormStampaElencoOrdini::tr);
    movements::TDMGestGenerale* g = General();
    TDataSource* centres = g ? g->DSCentriResp : nullptr;
    TDataSource* managers = g ? g->DSResponsabili : nullptr;
    CMOrdini = new TCVOraQuery(Session(), L("SELECT IDORDINE AS ID, CMORDINI.* FROM CMORDINI ORDER BY ESER, NUMORDINE"), this);
    CMOrdini->setObjectName(L("CMOrdini"));
    m_orders = new TDataSource(CMOrdini, this);
    m_orders->setObjectName(L("DSOrdini"));
    // Both tables start without a name; PreparaDati gives them the session's views once the stored
    // function has run.
    CMTestata = new TCVOraTable(Session(), QString(), this);
    CMTestata->setObjectName(L("CMTestata"));
    m_testata = new TDataSource(CMTestata, this);
    m_testata->setObjectName(L("DSTestata"));
    CMDettaglio = new TCVOraTable(Session(), QString(), this);
    CMDettaglio->setObjectName(L("CMDettaglio"));

    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    EdtEser = AddEdit(year, 0, 0, "EdtEser", 4, true);

    QGridLayout* numbers = AddBox(QT_TR_NOOP(" Ordine "), "GBOrdine");
    // The year is read when the look-up opens, not when the form is built, so the list follows
    // what the user has typed since.
    const auto orderLookUp = [this](controls::TCVEdit* edit) {
        table::TPar par;
        par.AddParam(QString(), L("ESER"), EdtEser->GetText().trimmed(), L("IN"), true);
        Entry(par, edit, "NUMORDINE", "INOUT");
        LookUp(m_orders, par);
    };
    // EdtOrdineIn is a member, so the lambda reads it through this when it runs and sees the edit
    // that Pair has created.
    Pair(numbers, 0, "LbOrdineIn", QT_TR_NOOP("Da"), EdtOrdineIn, "EdtOrdineIn", 9, false, m_orders, "NUMORDINE", &LblOrdInizio, "LblOrdInizio",
         "DESORDINE", [=, this] { orderLookUp(EdtOrdineIn); });
    Pair(numbers, 1, "LbOrdineFine", QT_TR_NOOP("A"), EdtOrdineFine, "EdtOrdineFine", 9, false, m_orders, "NUMORDINE", &LblOrdFine, "LblOrdFine",
         "DESORDINE", [=, this] { orderLookUp(EdtOrdineFine); });

    QGridLayout* dates = AddBox(QT_TR_NOOP(" Data dell'ordine "), "GBData");
    EdtDataIn = DateEdit(dates, 0, 0, "LblDataIn", QT_TR_NOOP("Dal"), "EdtDataIn");
    EdtDataFine = DateEdit(dates, 0, 2, "LblDataFine", QT_TR_NOOP("Al"), "EdtDataFine");

    RGRicerca = AddRadio(QT_TR_NOOP(" Ricerca per "), "RGRicerca", {{QT_TR_NOOP("Centro di Resp."), "C"}, {QT_TR_NOOP("Responsabile"), "R"}});
    const auto inOut = [this](TDataSource* source, controls::TCVEdit* edit, const char* field) {
        table::TPar par;
        Entry(par, edit, field, "INOUT");
        LookUp(source, par);
    };
    QGridLayout* cdr = AddBox(QT_TR_NOOP(" Centro di Resp. "), "GBCdR");
    Pair(cdr, 0, "LbCdRIn", QT_TR_NOOP("Da"), EdtCdRIn, "EdtCdRIn", 4, false, centres, "NUMCDR", &Label9, "Label9", "DESCDR",
         [=, this] { inOut(centres, EdtCdRIn, "NUMCDR"); });
    Pair(cdr, 1, "LbCdRFine", QT_TR_NOOP("A"), EdtCdRFine, "EdtCdRFine", 4, false, centres, "NUMCDR", &Label10, "Label10", "DESCDR",
         [=, this] { inOut(centres, EdtCdRFine, "NUMCDR"); });
    QGridLayout* resp = AddBox(QT_TR_NOOP(" Responsabile "), "GBResp");
    Pair(resp, 0, "LbRespIn", QT_TR_NOOP("Da"), EdtRespIn, "EdtRespIn", 4, false, managers, "CODRESP", &Label5, "Label5", "DESRESP",
         [=, this] { inOut(managers, EdtRespIn, "CODRESP"); });
    Pair(resp, 1, "LbRespFine", QT_TR_NOOP("A"), EdtRespFine, "EdtRespFine", 4, false, managers, "CODRESP", &Label6, "Label6", "DESRESP",
         [=, this] { inOut(managers, EdtRespFine, "CODRESP"); });
    // The second text of a choice is its value, sent as it stands to the stored function; an empty
    // one stands for no choice by fulfilment.
    RGEvasione = AddRadio("", "RGEvasione",
                          {{QT_TR_NOOP("Tutti"), ""}, {QT_TR_NOOP("Non evasi"), "N"}, {QT_TR_NOOP("Parzialmente evasi "), "P"}, {QT_TR_NOOP("Totalmente evasi"), "S"}});
    Criteria()->addStretch(1);

    connect(RGRicerca, &controls::TCVRadioGroup::OnChange, this, [this] { SearchChanged(); });
    connect(EdtEser, &controls::TCVEdit::OnExit, this, [this] { YearChanged(); });
    retranslateUi();
}

// Closing here, while this class's part still exists, lets virtual calls made by done reach its
// overrides; from a base destructor they no longer would.
TFormStampaElencoOrdini::~TFormStampaElencoOrdini() { done(QDialog::Rejected); }

QString TFormStampaElencoOrdini::TemplateName() const { return L("RptElencoOrdini.rtm"); }

void TFormStampaElencoOrdini::OnShow()
{
    if (movements::TDMGestGenerale* g = General()) {
        // Saved before Narrow replaces them. A second OnShow without CloseData in between would
        // save the narrowed texts as if they were the originals.
        m_centresSql = g->CfCentriResp->sql();
        m_managersSql = g->CfResponsabili->sql();
        m_managersMaster = g->CfResponsabili->masterSource();
        g->CfResponsabili->close();
        // The managers are detached from their master so that the list offered here does not
        // depend on the master's current row.
        g->CfResponsabili->setMasterSource(nullptr);
        Narrow(g->CfResponsabili, QString(), {}, L("SELECT CODRESP AS ID, CODRESP, DESRESP FROM CFRESPONSABILI ORDER BY CODRESP"));
        Narrow(g->CfCentriResp, QString(), {}, L("SELECT NUMCDR AS ID, NUMCDR, DESCDR FROM CFDESCENTRIRESP ORDER BY NUMCDR"));
    }
    // Must be open before Abbandona, which ends up picking the first and last order of the year.
    CMOrdini->open();
    Abbandona();
}

// Puts the criteria back to their starting state. Without a current year the field stays blank,
// and YearChanged then leaves no order to choose.
void TFormStampaElencoOrdini::Abbandona()
{
    EdtEser->SetText(QString());
    if (const int year = CurrentYearOption(); year > 0)
        EdtEser->SetText(QString::number(year));
    YearChanged();
    {
        // Setting the index could fire OnChange and run SearchChanged early. It is called once at
        // the end instead, which also covers an index that was already 0.
        const QSignalBlocker block(RGRicerca);
        RGRicerca->SetItemIndex(0);
    }
    RGEvasione->SetItemIndex(0);
    EdtDataIn->SetDate(QDate());
    EdtDataFine->SetDate(QDate());
    SearchChanged();
}

// For 2024 the filter becomes "ESER = 2024"; with no valid year it is "1 = 0", which matches
// nothing. Filters are set and old texts cleared before the first and last values are selected, so
// the selection works on the new year.
void TFormStampaElencoOrdini::YearChanged()
{
    // the year is four digits or nothing: the edits' own filter may spell it
    const int year = YearOf(EdtEser);
    for (controls::TCVEdit* e : {EdtOrdineIn, EdtOrdineFine}) {
        e->Filter = year > 0 ? L("ESER = %1").arg(year) : L("1 = 0");
        e->SetText(QString());
    }
    LblOrdInizio->clear();
    LblOrdFine->clear();
    EdtOrdineIn->SelectFirstValue();
    EdtOrdineFine->SelectLastValue();
}

void TFormStampaElencoOrdini::SearchChanged()
{
    const bool managers = RGRicerca->GetValue() == QLatin1String("R");
    for (controls::TCVEdit* e : {EdtRespIn, EdtRespFine})
        e->setEnabled(managers);
    for (controls::TCVEdit* e : {EdtCdRIn, EdtCdRFine})
        e->setEnabled(!managers);
    // The captions "LbResp..." and "LbCdR..." have no member pointing to them, so they are found
    // by object name. The description labels do not share those prefixes and are compared by
    // pointer.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().startsWith(L("LbResp")) || w == Label5 || w == Label6)
            w->setEnabled(managers);
        else if (w->objectName().startsWith(L("LbCdR")) || w == Label9 || w == Label10)
            w->setEnabled(!managers);
    // Both ranges are emptied, because PreparaDati sends all four edits whether enabled or not,
    // and a leftover centre would still narrow a search by manager.
    for (controls::TCVEdit* e : {EdtRespIn, EdtRespFine, EdtCdRIn, EdtCdRFine})
        e->SetText(QString());
    for (QLabel* l : {Label5, Label6, Label9, Label10})
        l->clear();
}

bool TFormStampaElencoOrdini::Check()
{
    return table::CheckMandatoryEdits(this) &&
        PairsComplete({{EdtDataIn, EdtDataFine}, {EdtOrdineIn, EdtOrdineFine}, {EdtCdRIn, EdtCdRFine}, {EdtRespIn, EdtRespFine}});
}

bool TFormStampaElencoOrdini::PreparaDati()
{
    // The order is that of the function's parameters. Counting from 0, the year is 0, the session
    // code 10 and the two "?" are 11 and 12, the positions named in the call below; a parameter
    // added earlier shifts them.
    const QStringList args{EdtEser->GetText().trimmed(), EdtDataIn->GetText(),     EdtDataFine->GetText(),
                           EdtOrdineIn->GetText().trimmed(), EdtOrdineFine->GetText().trimmed(), EdtRespIn->GetText().trimmed(),
                           EdtRespFine->GetText().trimmed(), EdtCdRIn->GetText().trimmed(), EdtCdRFine->GetText().trimmed(),
                           RGEvasione->GetValue(), GetSessionCode(), L("?"), L("?")};
    if (!CallPrintFunction(L("fnVwPRNCMOrdElenco"), args, {11, 12}, {CMTestata, CMDettaglio}))
        return false;
    const QStringList amounts{L("IMPTOTORD"), L("IMPUNITA"), L("IMPDETTORD")};
    for (TCVOraTable* t : {CMTestata, CMDettaglio})
        TypeColumns(t, amounts, {L("DTAORDINE"), L("DTAIMP"), L("DTAFAT")}, {L("IDORDINE"), L("NUMORDINE"), L("NUMDETTORD"), L("QTADETTORD")});
    // The heads open first because the lines take :IDORDINE from their current row: on order 57
    // the lines are those with IDORDINE=57. If the heads fail to open, the lines are not tried.
    return OpenOnView(CMTestata, Views().value(0), L("NUMORDINE"), L("ID"), {}) &&
        OpenOnView(CMDettaglio, Views().value(1), L("IDORDINE;NUMDETTORD"), L("IDORDINE"), {}, L("IDORDINE=:IDORDINE"), {}, m_testata);
}

// an empty list says so rather than printing a blank page
bool TFormStampaElencoOrdini::HasData() { return CMTestata->active() && !CMTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaElencoOrdini::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // These names are how the report refers to the heads and the lines, so they have to agree with
    // the template.
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), CMTestata));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("ppDBPipeline1"), CMDettaglio));
    return p;
}

void TFormStampaElencoOrdini::Adapt(report::ReportDefinition& t)
{
    // the heading names the year even on a page of no order
    if (report::Component* c = t.component(L("LblTitolo")))
        c->text += L(" ") + EdtEser->GetText().trimmed();
}

void TFormStampaElencoOrdini::CloseData()
{
    // The lines go before the heads they are linked to.
    CMDettaglio->close();
    CMTestata->close();
    CMOrdini->close();
    if (movements::TDMGestGenerale* g = General()) {
        // the shared look-ups go back to their own texts
        for (TCVOraQuery* q : {g->CfCentriResp, g->CfResponsabili})
            q->close();
        // An empty text means OnShow saved nothing, so the query keeps what it has.
        if (!m_centresSql.isEmpty())
            g->CfCentriResp->setSql(m_centresSql);
        // The saved master may itself be null, so the saved SQL is what tells whether there is
        // anything to restore.
        if (!m_managersSql.isEmpty()) {
            g->CfResponsabili->setSql(m_managersSql);
            g->CfResponsabili->setMasterSource(m_managersMaster);
        }
    }
}

} // namespace corvan::expenditure
