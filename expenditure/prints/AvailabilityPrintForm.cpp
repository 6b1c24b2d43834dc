/*
 * Builds one criteria form for either the commitments or the assessments of a year, has the server
 * write the session's rows and hands them to the report engine. The constructor lays out the
 * controls; OnShow() opens the look-ups and proposes a year, and YearChanged() refills the ranges
 * from that year's chapters. For a print, Check() tests the criteria, PreparaDati() calls the
 * server and opens four tables, HasData() tests them and Pipelines() names them for the template.
 * The look-up queries belong to shared data modules, so CloseData() hands them back. The revenue
 * flag decides functions, columns, templates and whether article fields exist.
 */
#include "expenditure/prints/AvailabilityPrintForm.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

} // namespace

// Acquire() is matched by Release() in the destructor. Initialisers run in the order the members
// are declared, so m_tabBase must stay declared before m_managers, which takes CfCDRToResp through
// it.
TAvailabilityPrintForm::TAvailabilityPrintForm(bool revenue, const char* objectName, const Tables& tables, TCVOraSession* session,
                                               TCVStoredProc* proc, const QString& package, QWidget* parent)
    : print::TPrintForm(objectName, false, session, proc, package, parent), m_revenue(revenue), m_tables(tables),
      m_tabBase(budget::TDMTabBase::Acquire()), m_managers(m_tabBase->CfCDRToResp)
{
    UseTr(&TAvailabilityPrintForm::tr);
    movements::TDMGestGenerale* g = General();
    // Without the general data module the chapter source is null, and YearChanged() then puts "0"
    // in the ranges.
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;

    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    CVEEsercizio = AddEdit(year, 0, 0, "CVEEsercizio", 4, true);

    // "Da"/"A" pairs over a look-up; each edit shows the description of the row it names
    const auto pair = [this](QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& edit, const char* name,
                             int digits, bool mandatory, TDataSource* source, const char* field, QLabel** label, const char* labelName,
                             const char* shown, std::function<void()> click) {
        AddLink(grid, row, 0, link, caption, std::move(click));
        edit = AddEdit(grid, row, 1, name, digits, mandatory, source, field);
        // The U.E.B. pair passes no label, so its edits show no description; for the others
        // ShowField names the column shown in the label.
        if (label) {
            *label = AddLabel(grid, row, 3, labelName);
            edit->SetShowLabel(*label);
            edit->ShowField = QString::fromLatin1(shown);
        }
        grid->setColumnStretch(3, 1);
    };
    // The click handlers copy this lambda and the source pointer, because they run after the
    // constructor's locals are gone. The edits and labels are read from the form at the click, so
    // a control created after its handler, such as an article field, is still found.
    const auto lookUp = [this](TDataSource* source, std::initializer_list<std::pair<QWidget*, const char*>> entries) {
        table::TPar par;
        // A null control is skipped: on the assessments side the article edits are never created,
        // so a chosen chapter fills just its code and description.
        for (const auto& [control, field] : entries)
            if (control)
                Entry(par, control, field);
        LookUp(source, par, nullptr);
    };

    QGridLayout* ueb = AddBox(QT_TR_NOOP(" Codice di Bilancio "), "GBUeb");
    pair(ueb, 0, "LblUebInizio", QT_TR_NOOP("Da"), CVEUEBInizio, "CVEUEBInizio", 7, true, chapters, "UEB", nullptr, "", "",
         [=, this] { lookUp(chapters, {{CVEUEBInizio, "UEB"}}); });
    pair(ueb, 1, "LblUebFine", QT_TR_NOOP("A"), CVEUEBFine, "CVEUEBFine", 7, true, chapters, "UEB", nullptr, "", "",
         [=, this] { lookUp(chapters, {{CVEUEBFine, "UEB"}}); });

    // a chapter of the expenditure side is chosen with its article
    QGridLayout* chapter = AddBox(QT_TR_NOOP(" Capitolo "), "GBCapitolo");
    pair(chapter, 0, "LblCapInizio", QT_TR_NOOP("Da"), CVECapitoloInizio, "CVECapitoloInizio", 8, true, chapters, "CAP", &LblDesCapInizio,
         "LblDesCapInizio", "DESANAGRCAP",
         [=, this] { lookUp(chapters, {{CVECapitoloInizio, "CAP"}, {CVEArticoloInizio, "ART"}, {LblDesCapInizio, "DESANAGRCAP"}}); });
    pair(chapter, 1, "LblCapFine", QT_TR_NOOP("A"), CVECapitoloFine, "CVECapitoloFine", 8, true, chapters, "CAP", &LblDesCapFine, "LblDesCapFine",
         "DESANAGRCAP", [=, this] { lookUp(chapters, {{CVECapitoloFine, "CAP"}, {CVEArticoloFine, "ART"}, {LblDesCapFine, "DESANAGRCAP"}}); });
    // The article edits take grid column 2, left free between the chapter code and its
    // description. On the assessments side both pointers stay null, and code that walks the edits
    // must test for that, as YearChanged() and PreparaDati() do.
    if (!m_revenue) {
        CVEArticoloInizio = AddEdit(chapter, 0, 2, "CVEArticoloInizio", 3, true);
        CVEArticoloFine = AddEdit(chapter, 1, 2, "CVEArticoloFine", 3, true);
        for (controls::TCVEdit* e : {CVEArticoloInizio, CVEArticoloFine}) {
            e->SetLookupSource(chapters);
            e->SetLookupField(L("ART"));
        }
    }

    QGridLayout* cdr = AddBox(QT_TR_NOOP(" Centro di Responsabilità "), "GBCdr");
    pair(cdr, 0, "LblCdrInizio", QT_TR_NOOP("Da"), CVECodCdrInizio, "CVECodCdrInizio", 9, true, m_tabBase->DSCentriResp, "NUMCDR", &LblDesCdrInizio,
         "LblDesCdrInizio", "DESCDR", [=, this] { lookUp(m_tabBase->DSCentriResp, {{CVECodCdrInizio, "NUMCDR"}, {LblDesCdrInizio, "DESCDR"}}); });
    pair(cdr, 1, "LblCdrFine", QT_TR_NOOP("A"), CVECodCdrFine, "CVECodCdrFine", 9, true, m_tabBase->DSCentriResp, "NUMCDR", &LblDesCdrFine,
         "LblDesCdrFine", "DESCDR", [=, this] { lookUp(m_tabBase->DSCentriResp, {{CVECodCdrFine, "NUMCDR"}, {LblDesCdrFine, "DESCDR"}}); });

    QGridLayout* resp = AddBox(QT_TR_NOOP(" Responsabili "), "GBResp");
    pair(resp, 0, "LblRespInizio", QT_TR_NOOP("Da"), EdtRespInizio, "EdtRespInizio", 4, true, m_tabBase->DSCDRToResp, "CODRESP", &LblDesRespInizio,
         "LblDesRespInizio", "DESRESP", [=, this] { lookUp(m_tabBase->DSCDRToResp, {{EdtRespInizio, "CODRESP"}, {LblDesRespInizio, "DESRESP"}}); });
    pair(resp, 1, "LblRespFine", QT_TR_NOOP("A"), EdtRespFine, "EdtRespFine", 4, true, m_tabBase->DSCDRToResp, "CODRESP", &LblDesRespFine,
         "LblDesRespFine", "DESRESP", [=, this] { lookUp(m_tabBase->DSCDRToResp, {{EdtRespFine, "CODRESP"}, {LblDesRespFine, "DESRESP"}}); });

    QGridLayout* cdc = AddBox(QT_TR_NOOP(" Centro di Costo "), "GBCdc");
    // The cost centres are the one range that is not mandatory: left blank, they reach the server
    // as empty strings.
    pair(cdc, 0, "LblCdcInizio", QT_TR_NOOP("Da"), CVECodCdcInizio, "CVECodCdcInizio", 9, false, m_tabBase->DsCentroCostoRicavo, "CODCDC",
         &lblDesCDCInizio, "lblDesCDCInizio", "DESCDC",
         [=, this] { lookUp(m_tabBase->DsCentroCostoRicavo, {{CVECodCdcInizio, "CODCDC"}, {lblDesCDCInizio, "DESCDC"}}); });
    pair(cdc, 1, "LblCdcFine", QT_TR_NOOP("A"), CVECodCdcFine, "CVECodCdcFine", 9, false, m_tabBase->DsCentroCostoRicavo, "CODCDC", &lblDesCDCFine,
         "lblDesCDCFine", "DESCDC", [=, this] { lookUp(m_tabBase->DsCentroCostoRicavo, {{CVECodCdcFine, "CODCDC"}, {lblDesCDCFine, "DESCDC"}}); });

    QGridLayout* date = AddBox(QT_TR_NOOP(" Data di riferimento "), "GBDataRif");
    EdtDataRif = new controls::TCVDBDateTime(date->parentWidget());
    EdtDataRif->setObjectName(L("EdtDataRif"));
    date->addWidget(EdtDataRif, 0, 0);
    Criteria()->addStretch(1);

    BtnStampaAnteprima = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Stampa copertina"), &TAvailabilityPrintForm::tr);
    BtnStampaAnteprima->setObjectName(L("BtnStampaAnteprima"));
    connect(BtnStampaAnteprima, &QAction::triggered, this, [this] { StampaCopertina(); });
    // Only an edited year reloads the ranges; merely passing through the field would otherwise
    // overwrite the limits the user has already narrowed.
    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] {
        if (CVEEsercizio->IsModified())
            YearChanged();
    });
    retranslateUi();
}

TAvailabilityPrintForm::~TAvailabilityPrintForm()
{
    // The form is closed while m_tabBase is still held, so that whatever runs on closing can use
    // it; Release() must come after. Here virtual calls still reach this class's overrides, which
    // they would no longer do from the base destructor.
    done(QDialog::Rejected);
    budget::TDMTabBase::Release();
}

QString TAvailabilityPrintForm::TemplateName() const { return m_revenue ? L("RptDispAccertamenti.rtm") : L("RptDispImpegni.rtm"); }

void TAvailabilityPrintForm::OnShow()
{
    // The centres are opened before Abbandona(), because YearChanged(), which it calls, tests
    // whether CfCentriResp is empty.
    m_tabBase->CfCentriResp->open();
    m_tabBase->CfCentroCostoRicavo->open();
    m_managers.Offer();
    Abbandona();
}

// Goes back to the proposed criteria: the year of the ESERCORSO option, the work date and the
// widest ranges. An option that is missing or not a number leaves the year blank.
void TAvailabilityPrintForm::Abbandona()
{
    CVEEsercizio->SetText(QString());
    bool ok = false;
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    if (ok)
        CVEEsercizio->SetText(QString::number(year));
    EdtDataRif->SetDate(CurrentWorkDate());
    // Called directly, because the reload is otherwise tied to leaving the year field.
    YearChanged();
}

void TAvailabilityPrintForm::YearChanged()
{
    bool chapters = false;
    if (movements::TDMGestGenerale* g = General()) {
        TCVOraQuery* q = g->CfCapitoliPeg;
        // The query is closed before its statement and filter change, and the year is bound before
        // it opens because the filter names the parameter ESERSTAMPA. For the assessments of 2024
        // it keeps the rows with APP = 'E' and ESER = 2024.
        q->close();
        q->setSql(g->DefaultSql(q));
        q->setFilterSql(m_revenue ? L("APP = 'E' AND ESER = :ESERSTAMPA") : L("APP = 'S' AND ESER = :ESERSTAMPA"));
        q->paramByName(L("ESERSTAMPA")).setValue(YearOf(CVEEsercizio));
        q->open();
        chapters = !q->isEmpty();
    }
    // Chapters alone are not enough: with chapters but no centre every range gets "0", the
    // chapters' own included.
    const bool filled = chapters && !m_tabBase->CfCentriResp->isEmpty();
    const std::pair<controls::TCVEdit*, controls::TCVEdit*> ranges[] = {{CVECodCdrInizio, CVECodCdrFine}, {EdtRespInizio, EdtRespFine},
                                                                        {CVECapitoloInizio, CVECapitoloFine}, {CVEArticoloInizio, CVEArticoloFine},
                                                                        {CVEUEBInizio, CVEUEBFine}};
    for (const auto& [from, to] : ranges) {
        // The article pair is null on the assessments side; testing one end is enough because both
        // are created together.
        if (!from)
            continue;
        if (filled) {
            from->SelectFirstValue();
            to->SelectLastValue();
        } else {
            from->SetText(L("0"));
            to->SetText(L("0"));
        }
        from->Validate();
        to->Validate();
    }
    // the assessments' cost centres start again with the year
    if (m_revenue) {
        CVECodCdcInizio->SetText(QString());
        CVECodCdcFine->SetText(QString());
    }
}

bool TAvailabilityPrintForm::Check()
{
    // The date control is tested by itself and first, so a missing date is reported before the
    // mandatory edits are looked at.
    if (EdtDataRif->IsEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TAvailabilityPrintForm::PreparaDati()
{
    // The arguments go by position, so their order must match the server function's. Null article
    // edits are left out rather than sent blank: commitments pass twelve limits, assessments ten.
    QStringList args{GetSessionCode(), CVEEsercizio->GetText()};
    for (controls::TCVEdit* e : {CVECodCdrInizio, CVECodCdrFine, EdtRespInizio, EdtRespFine, CVECapitoloInizio, CVECapitoloFine, CVEArticoloInizio,
                                 CVEArticoloFine, CVEUEBInizio, CVEUEBFine, CVECodCdcInizio, CVECodCdcFine})
        if (e)
            args << e->GetText().trimmed();
    args << EdtDataRif->GetText();
    // The positions of the four "?" are computed because the list's length depends on the side: 2
    // + 12 + 1 arguments put them at 15 to 18 for commitments, 2 + 10 + 1 at 13 to 16 for
    // assessments.
    const int first = int(args.size());
    args << L("?") << L("?") << L("?") << L("?");
    // The order of this array must be kept: it pairs each table with its placeholder and with the
    // index used in Views() below.
    TCVOraTable* const tables[] = {m_tables.heads, m_tables.chapters, m_tables.units, m_tables.centres};
    if (!CallPrintFunction(m_revenue ? L("fnVWDispAccertamenti") : L("fnVWDispImpegni"), args, {first, first + 1, first + 2, first + 3},
                           {tables[0], tables[1], tables[2], tables[3]}))
        return false;
    const QString detail = m_revenue ? L("NUMDETTACC") : L("NUMDETTIMP");
    const QStringList amounts = m_revenue ? QStringList{L("IMPTESTATA"), L("TOT_ACC"), L("TOTACC"), L("TOTRISC"), L("TOTDISP"), L("DISPADACC")}
                                          : QStringList{L("TOT_TESTIMP"), L("TOT_IMP"), L("TOTMANDATI"), L("TOTDISPMAND"), L("DISPADIMP")};
    // The columns are typed before the tables are opened below, with one list of names for all
    // four.
    for (TCVOraTable* t : tables)
        TypeColumns(t, amounts + QStringList{L("STANZINI"), L("STANZATT"), L("VARAUM"), L("VARDIM")}, {m_revenue ? L("DATAACC") : L("DATAIMP")},
                    {detail});
    // the managers' group lies inside the centre's: the rows follow it, as the server numbered them
    // (by centre, manager, U.E.B., chapter and article, movement and detail: the year is one), so
    // that they are read in the order of their key. The totals are whole tables that the template's
    // sub-reports link to their group: a table following the heading's current row would give a
    // footer printed after the next row was read the next group's totals.
    const bool opened =
        OpenOnView(tables[0], Views().value(0), L("RIGA"), L("NUMCDR"),
                   {L("DESCDR"), L("DESANAGRCAP"), L("OGGETTOTEST"), L("OGGETTODETT")}) &&
        OpenOnView(tables[1], Views().value(1), L("NUMCDR;CODRESP;CAP;ART;UEB;CODVOCE"), L("NUMCDR"), {}) &&
        OpenOnView(tables[2], Views().value(2), L("NUMCDR;CODRESP;UEB;CODVOCE"), L("NUMCDR"), {}) &&
        OpenOnView(tables[3], Views().value(3), L("NUMCDR"), L("NUMCDR"), {});
    // The chain of && stops at the first table that fails and may leave earlier ones open; closing
    // all four keeps HasData() from meeting a half-opened set.
    if (!opened)
        for (TCVOraTable* t : tables)
            t->close();
    return opened;
}

bool TAvailabilityPrintForm::HasData()
{
    // the heading rows must have their chapter, U.E.B. and centre totals
    for (TCVOraTable* t : {m_tables.heads, m_tables.chapters, m_tables.units, m_tables.centres})
        if (!t->active() || t->isEmpty())
            return false;
    return true;
}

std::vector<std::unique_ptr<report::DataPipeline>> TAvailabilityPrintForm::Pipelines()
{
    // The template finds its data by these names, so they can change only together with it.
    // DBDettaglio carries the rows of the heads table, the other three the totals.
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), m_tables.heads));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotCap"), m_tables.chapters));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotUeb"), m_tables.units));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotCdr"), m_tables.centres));
    return p;
}

std::shared_ptr<report::Document> TAvailabilityPrintForm::Cover()
{
    std::shared_ptr<report::ReportDefinition> t =
        print::LoadFormTemplate(this, m_revenue ? L("CopStampaDispAcc.rtm") : L("CopStampaDispImp.rtm"), PrintLanguage(), false);
    if (!t)
        return {};
    // The cover carries the work date, not the reference date typed in EdtDataRif.
    return print::RunCover(this, t, PrintLanguage(),
                           {{L("ppEser"), CVEEsercizio->GetText().trimmed()}, {L("ppLblDtaLavoro"), CurrentWorkDate().toString(L("dd/MM/yyyy"))}});
}

bool TAvailabilityPrintForm::StampaCopertina()
{
    std::shared_ptr<report::Document> doc = Cover();
    if (!doc)
        return false;
    // A preview counts as done once it is shown. On the printer only Printed returns true, and a
    // message appears only for a failure that brings an error text.
    if (!LastSentToPrinter()) {
        report::showPreview(doc, this);
        return true;
    }
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

void TAvailabilityPrintForm::CloseData()
{
    // Closed in the reverse of the order in which PreparaDati() opens them.
    for (TCVOraTable* t : {m_tables.centres, m_tables.units, m_tables.chapters, m_tables.heads})
        t->close();
    m_tabBase->CfCentriResp->close();
    m_tabBase->CfCentroCostoRicavo->close();
    m_managers.GiveBack();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        // The filter is dropped because the query belongs to the shared module: left on, it would
        // hold the next user to one side and to the parameter ESERSTAMPA.
        g->CfCapitoliPeg->setFilterSql(QString());
    }
}

} // namespace corvan::expenditure
