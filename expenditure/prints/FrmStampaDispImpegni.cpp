#include "expenditure/prints/FrmStampaDispImpegni.h"

#include "budget/structure/DMTabBase.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "platform/report/DataSetPipeline.h"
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

// the managers of every centre, heads first
const char* const kManagersSql = "SELECT * FROM VWFRMCFCENTRIRESP ORDER BY FLDIRIGENTE DESC ,CODRESP, CODCDR";

} // namespace

TFormStampaDispImpegni::TFormStampaDispImpegni(TDMGestSpese* data, QWidget* parent)
    : print::TPrintForm("FormStampaDispImpegni", false, General() ? General()->Session() : nullptr, General() ? General()->Proc() : nullptr,
                        L("pkGestStampeSpese"), parent),
      m_data(data), m_tabBase(budget::TDMTabBase::Acquire())
{
    UseTr(&TFormStampaDispImpegni::tr);
    movements::TDMGestGenerale* g = General();
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;

    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    CVEEsercizio = AddEdit(year, 0, 0, "CVEEsercizio", 4, true);

    // "Da"/"A" pairs over a look-up; each edit shows the description of the row it names
    const auto pair = [this](QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& edit, const char* name,
                             int digits, bool mandatory, TDataSource* source, const char* field, QLabel** label, const char* labelName,
                             const char* shown, std::function<void()> click) {
        AddLink(grid, row, 0, link, caption, std::move(click));
        edit = AddEdit(grid, row, 1, name, digits, mandatory, source, field);
        if (label) {
            *label = AddLabel(grid, row, 3, labelName);
            edit->SetShowLabel(*label);
            edit->ShowField = QString::fromLatin1(shown);
        }
        grid->setColumnStretch(3, 1);
    };
    const auto lookUp = [this](TDataSource* source, std::initializer_list<std::pair<QWidget*, const char*>> entries, QWidget* next) {
        table::TPar par;
        for (const auto& [control, field] : entries)
            Entry(par, control, field);
        LookUp(source, par, next);
    };

    QGridLayout* ueb = AddBox(QT_TR_NOOP(" Codice di Bilancio "), "GBUeb");
    pair(ueb, 0, "LblUebInizio", QT_TR_NOOP("Da"), CVEUEBInizio, "CVEUEBInizio", 7, true, chapters, "UEB", nullptr, "", "",
         [=, this] { lookUp(chapters, {{CVEUEBInizio, "UEB"}}, nullptr); });
    pair(ueb, 1, "LblUebFine", QT_TR_NOOP("A"), CVEUEBFine, "CVEUEBFine", 7, true, chapters, "UEB", nullptr, "", "",
         [=, this] { lookUp(chapters, {{CVEUEBFine, "UEB"}}, nullptr); });

    QGridLayout* chapter = AddBox(QT_TR_NOOP(" Capitolo "), "GBCapitolo");
    pair(chapter, 0, "LblCapInizio", QT_TR_NOOP("Da"), CVECapitoloInizio, "CVECapitoloInizio", 8, true, chapters, "CAP", &LblDesCapInizio,
         "LblDesCapInizio", "DESANAGRCAP",
         [=, this] { lookUp(chapters, {{CVECapitoloInizio, "CAP"}, {CVEArticoloInizio, "ART"}, {LblDesCapInizio, "DESANAGRCAP"}}, nullptr); });
    CVEArticoloInizio = AddEdit(chapter, 0, 2, "CVEArticoloInizio", 3, true);
    pair(chapter, 1, "LblCapFine", QT_TR_NOOP("A"), CVECapitoloFine, "CVECapitoloFine", 8, true, chapters, "CAP", &LblDesCapFine, "LblDesCapFine",
         "DESANAGRCAP",
         [=, this] { lookUp(chapters, {{CVECapitoloFine, "CAP"}, {CVEArticoloFine, "ART"}, {LblDesCapFine, "DESANAGRCAP"}}, nullptr); });
    CVEArticoloFine = AddEdit(chapter, 1, 2, "CVEArticoloFine", 3, true);
    for (controls::TCVEdit* e : {CVEArticoloInizio, CVEArticoloFine}) {
        e->SetLookupSource(chapters);
        e->SetLookupField(L("ART"));
    }

    QGridLayout* cdr = AddBox(QT_TR_NOOP(" Centro di Responsabilità "), "GBCdr");
    pair(cdr, 0, "LblCdrInizio", QT_TR_NOOP("Da"), CVECodCdrInizio, "CVECodCdrInizio", 9, true, m_tabBase->DSCentriResp, "NUMCDR", &LblDesCdrInizio,
         "LblDesCdrInizio", "DESCDR", [=, this] { lookUp(m_tabBase->DSCentriResp, {{CVECodCdrInizio, "NUMCDR"}, {LblDesCdrInizio, "DESCDR"}}, nullptr); });
    pair(cdr, 1, "LblCdrFine", QT_TR_NOOP("A"), CVECodCdrFine, "CVECodCdrFine", 9, true, m_tabBase->DSCentriResp, "NUMCDR", &LblDesCdrFine,
         "LblDesCdrFine", "DESCDR", [=, this] { lookUp(m_tabBase->DSCentriResp, {{CVECodCdrFine, "NUMCDR"}, {LblDesCdrFine, "DESCDR"}}, nullptr); });

    QGridLayout* resp = AddBox(QT_TR_NOOP(" Responsabili "), "GBResp");
    pair(resp, 0, "LblRespInizio", QT_TR_NOOP("Da"), EdtRespInizio, "EdtRespInizio", 4, true, m_tabBase->DSCDRToResp, "CODRESP", &LblDesRespInizio,
         "LblDesRespInizio", "DESRESP",
         [=, this] { lookUp(m_tabBase->DSCDRToResp, {{EdtRespInizio, "CODRESP"}, {LblDesRespInizio, "DESRESP"}}, nullptr); });
    pair(resp, 1, "LblRespFine", QT_TR_NOOP("A"), EdtRespFine, "EdtRespFine", 4, true, m_tabBase->DSCDRToResp, "CODRESP", &LblDesRespFine,
         "LblDesRespFine", "DESRESP", [=, this] { lookUp(m_tabBase->DSCDRToResp, {{EdtRespFine, "CODRESP"}, {LblDesRespFine, "DESRESP"}}, nullptr); });

    QGridLayout* cdc = AddBox(QT_TR_NOOP(" Centro di Costo "), "GBCdc");
    pair(cdc, 0, "LblCdcInizio", QT_TR_NOOP("Da"), CVECodCdcInizio, "CVECodCdcInizio", 9, false, m_tabBase->DsCentroCostoRicavo, "CODCDC",
         &lblDesCDCInizio, "lblDesCDCInizio", "DESCDC",
         [=, this] { lookUp(m_tabBase->DsCentroCostoRicavo, {{CVECodCdcInizio, "CODCDC"}, {lblDesCDCInizio, "DESCDC"}}, nullptr); });
    pair(cdc, 1, "LblCdcFine", QT_TR_NOOP("A"), CVECodCdcFine, "CVECodCdcFine", 9, false, m_tabBase->DsCentroCostoRicavo, "CODCDC", &lblDesCDCFine,
         "lblDesCDCFine", "DESCDC",
         [=, this] { lookUp(m_tabBase->DsCentroCostoRicavo, {{CVECodCdcFine, "CODCDC"}, {lblDesCDCFine, "DESCDC"}}, nullptr); });

    QGridLayout* date = AddBox(QT_TR_NOOP(" Data di riferimento "), "GBDataRif");
    EdtDataRif = new controls::TCVDBDateTime(date->parentWidget());
    EdtDataRif->setObjectName(L("EdtDataRif"));
    date->addWidget(EdtDataRif, 0, 0);
    Criteria()->addStretch(1);

    BtnStampaAnteprima = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Stampa copertina"), &TFormStampaDispImpegni::tr);
    BtnStampaAnteprima->setObjectName(L("BtnStampaAnteprima"));
    connect(BtnStampaAnteprima, &QAction::triggered, this, [this] { StampaCopertina(); });
    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] {
        if (CVEEsercizio->IsModified())
            YearChanged();
    });
    retranslateUi();
}

TFormStampaDispImpegni::~TFormStampaDispImpegni()
{
    done(QDialog::Rejected);
    budget::TDMTabBase::Release();
}

void TFormStampaDispImpegni::ShowForm(const QString& caption, const QString& user)
{
    movements::TDMGestGenerale* g = General();
    if (g)
        g->RipristinaQuery();
    TDMGestSpese data(g ? g->Session() : nullptr);
    TFormStampaDispImpegni form(&data);
    Run(form, caption, user);
}

QString TFormStampaDispImpegni::TemplateName() const { return L("RptDispImpegni.rtm"); }

void TFormStampaDispImpegni::OnShow()
{
    m_tabBase->CfCentriResp->open();
    m_tabBase->CfCentroCostoRicavo->open();
    TCVOraQuery* managers = m_tabBase->CfCDRToResp;
    managers->close();
    if (m_savedRespSql.isEmpty()) {
        m_savedRespSql = managers->sql();
        m_savedRespMaster = managers->masterSource();
    }
    managers->setMasterSource(nullptr);
    managers->setSql(L(kManagersSql));
    managers->open();
    Abbandona();
}

void TFormStampaDispImpegni::Abbandona()
{
    CVEEsercizio->SetText(QString());
    bool ok = false;
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    if (ok)
        CVEEsercizio->SetText(QString::number(year));
    EdtDataRif->SetDate(CurrentWorkDate());
    YearChanged();
}

void TFormStampaDispImpegni::YearChanged()
{
    bool chapters = false;
    if (movements::TDMGestGenerale* g = General()) {
        TCVOraQuery* q = g->CfCapitoliPeg;
        q->close();
        q->setSql(g->DefaultSql(q));
        q->setFilterSql(L("APP = 'S' AND ESER = :ESERSTAMPA"));
        q->paramByName(L("ESERSTAMPA")).setValue(YearOf(CVEEsercizio));
        q->open();
        chapters = !q->isEmpty();
    }
    const bool filled = chapters && !m_tabBase->CfCentriResp->isEmpty();
    const std::pair<controls::TCVEdit*, controls::TCVEdit*> ranges[] = {{CVECodCdrInizio, CVECodCdrFine}, {EdtRespInizio, EdtRespFine},
                                                                        {CVECapitoloInizio, CVECapitoloFine}, {CVEArticoloInizio, CVEArticoloFine},
                                                                        {CVEUEBInizio, CVEUEBFine}};
    for (const auto& [from, to] : ranges) {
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
}

bool TFormStampaDispImpegni::Check()
{
    if (EdtDataRif->IsEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormStampaDispImpegni::PreparaDati()
{
    QStringList args{GetSessionCode(), CVEEsercizio->GetText()};
    for (controls::TCVEdit* e : {CVECodCdrInizio, CVECodCdrFine, EdtRespInizio, EdtRespFine, CVECapitoloInizio, CVECapitoloFine, CVEArticoloInizio,
                                 CVEArticoloFine, CVEUEBInizio, CVEUEBFine, CVECodCdcInizio, CVECodCdcFine})
        args << e->GetText().trimmed();
    args << EdtDataRif->GetText() << L("?") << L("?") << L("?") << L("?");
    TCVOraTable* const tables[] = {m_data->CFTestata, m_data->CFDettaglio, m_data->CFTotali, m_data->CFTotali2};
    if (!CallPrintFunction(L("fnVWDispImpegni"), args, {15, 16, 17, 18}, {tables[0], tables[1], tables[2], tables[3]}))
        return false;
    const QStringList amounts{L("TOT_TESTIMP"), L("TOT_IMP"), L("TOTMANDATI"), L("TOTDISPMAND"), L("STANZINI"), L("STANZATT"),
                              L("VARAUM"),      L("VARDIM"),  L("DISPADIMP")};
    for (TCVOraTable* t : tables)
        TypeColumns(t, amounts, {L("DATAIMP")}, {L("NUMDETTIMP")});
    const bool opened =
        OpenOnView(tables[0], Views().value(0), L("NUMCDR;CODRESP;UEB;CODVOCE;CAP;ART;ESER;NUMIMP;NUMDETTIMP"), L("NUMCDR"),
                   {L("DESCDR"), L("DESANAGRCAP"), L("OGGETTOTEST"), L("OGGETTODETT")}) &&
        OpenOnView(tables[1], Views().value(1), L("NUMCDR;CAP;ART;UEB;CODVOCE"), L("NUMCDR"), {},
                   L("NUMCDR=:NUMCDR AND CAP=:CAP AND ART=:ART AND UEB=:UEB AND CODVOCE=:CODVOCE"), {}, m_data->DSTestata) &&
        OpenOnView(tables[2], Views().value(2), L("NUMCDR;CODRESP;UEB;CODVOCE"), L("NUMCDR"), {},
                   L("NUMCDR=:NUMCDR AND CODRESP=:CODRESP AND UEB=:UEB AND CODVOCE=:CODVOCE"), {}, m_data->DSTestata) &&
        OpenOnView(tables[3], Views().value(3), L("NUMCDR"), L("NUMCDR"), {}, L("NUMCDR=:NUMCDR"), {}, m_data->DSTestata);
    if (!opened)
        for (TCVOraTable* t : tables)
            t->close();
    return opened;
}

bool TFormStampaDispImpegni::HasData()
{
    // the first heading row must have its chapter, U.E.B. and centre totals
    for (TCVOraTable* t : {m_data->CFTestata, m_data->CFDettaglio, m_data->CFTotali, m_data->CFTotali2})
        if (!t->active() || t->isEmpty())
            return false;
    return true;
}

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaDispImpegni::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), m_data->CFTestata));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotCap"), m_data->CFDettaglio));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotUeb"), m_data->CFTotali));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotCdr"), m_data->CFTotali2));
    return p;
}

std::shared_ptr<report::Document> TFormStampaDispImpegni::Cover()
{
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L("CopStampaDispImp.rtm"), PrintLanguage(), false);
    if (!t)
        return {};
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const auto set = [&](const char* name, const QString& text) {
        if (auto* c = t->component(L(name)))
            c->text = text;
    };
    set("ppEser", CVEEsercizio->GetText().trimmed());
    set("ppLblDtaLavoro", CurrentWorkDate().toString(L("dd/MM/yyyy")));
    set("LabelFirstPageComune", print::GetIntestazioneEnteLingue(options, false, &menu).value(0));
    if (auto* c = t->component(L("StemmaFirstPageComune")))
        print::CaricaStemma(options, *c);
    report::MemoryPipeline none(t->pipeline, {});
    report::ReportRunner runner(t);
    runner.setPipeline(&none);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TFormStampaDispImpegni::StampaCopertina()
{
    std::shared_ptr<report::Document> doc = Cover();
    if (!doc)
        return false;
    return report::showPreview(doc, this);
}

void TFormStampaDispImpegni::CloseData()
{
    for (TCVOraTable* t : {m_data->CFTotali2, m_data->CFTotali, m_data->CFDettaglio, m_data->CFTestata})
        t->close();
    m_tabBase->CfCentriResp->close();
    m_tabBase->CfCentroCostoRicavo->close();
    // the managers' query goes back to those of the current centre, as the other forms read it
    TCVOraQuery* managers = m_tabBase->CfCDRToResp;
    managers->close();
    if (!m_savedRespSql.isEmpty()) {
        managers->setSql(m_savedRespSql);
        managers->setMasterSource(m_savedRespMaster);
    }
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        g->CfCapitoliPeg->setFilterSql(QString());
    }
}

} // namespace corvan::expenditure
