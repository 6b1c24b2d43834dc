/*
 * Prints the statements of the multi-year budget, one chosen by radio button from a table that
 * pairs each with its template, view and sort order. Choosing a statement or year adjusts the
 * multi-year year and the adjusted-forecast tick, which together decide the data set and view
 * name. On printing, InviaStampa has PreparaDati open the rows and the auxiliary pipelines for the
 * year, hands them to the report, then releases them. PreparaTemplate writes the same years into
 * the template's texts. The data sets belong to a data module passed in by the caller, which must
 * outlive the form.
 */
#include "budget/preparation/FrmStampaBilaPlur118.h"
#include "core/data/CallFeedback.h"

#include "budget/preparation/DMStampePEG.h"
#include "budget/structure/DMTabBase.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "base/MsgDlg.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The statements of RGStampa in the order of its items.
struct Statement {
    // Marked for extraction only; retranslateUi translates it on each call. The context given to
    // QT_TRANSLATE_NOOP must stay equal to the form's class name, or tr() finds no translation.
    const char* caption;
    const char* templ;
    // Passed on as data.view, by which PreparaTemplate tells apart the two statements that share a
    // template. It must name the same rows as the entry DataSet() holds at this position.
    const char* view;
    const char* viewAssest; // the adjusted forecasts, null when the statement has none
    const char* order; // the columns SortDataSetBy orders by
    // Semicolon-separated column names. PreparaDati splits them for the statement by categories,
    // where they become both the summed columns and the amount fields of the totals pipeline.
    const char* amounts;
    const char* languages;
};

// Amount columns shared by the first seven statements, revenue and expenditure with their
// summaries and the two restricted expenditure prints.
constexpr const char* kKinds = "RESPRESUNTI;ASSESTATO;PREV1;PREV2;PREV3";

// The position of a row is its identity: the radio buttons, the array in DataSet(), the switch in
// PreparaDati, kFpv and the items 0 and 2 in AbilitaAssestato all count on it. Inserting or moving
// a row means changing all of them together.
const Statement kStatements[] = {
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Entrate"), "RptBilPlurEntrate118.rtm", "VWPRNCFBILPREE118", "VWPRNCFBILPREE118ASSEST",
     "CODICE,NUMRIGA", kKinds, "DESTIT;DESTIPOLOG;DESNUMRIGA"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Entrate - Riepilogo per Titoli"), "RptBilPlurEntrateRiep118.rtm", "VWPRNCFBILPRERIEPE118",
     nullptr, "CODTIT,NUMRIGA", kKinds, "DESTIT;DESNUMRIGA"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Spese"), "RptBilPlurSpese118.rtm", "VWPRNCFBILPRES118", "VWPRNCFBILPRES118ASSEST",
     "CODMISPROGRSTR,CODTIT,NUMRIGA", kKinds, "DESMIS;DESPROGR;DESTIT;DESNUMRIGA"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Spese - Riepilogo per Titoli"), "RptBilPlurSpeseRiepTit118.rtm", "VWPRNCFBILPRERIEPTS118",
     nullptr, "CODTIT,NUMRIGA", kKinds, "DESTIT;DESNUMRIGA"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Spese - Riepilogo per Missioni"), "RptBilPlurSpeseRiepMis118.rtm",
     "VWPRNCFBILPRERIEPMS118", nullptr, "CODMIS,NUMRIGA", kKinds, "DESMIS;DESNUMRIGA"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Spese - Funz. delegate dalle Regioni"), "RptBilPlurSpesaFDeUE118.rtm",
     "VWPRNCFBILPRESFDEL118", nullptr, "CODMISPROGRSTR,CODTIT,NUMRIGA", kKinds, "DESMIS;DESPROGR;DESTIT;DESNUMRIGA"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Spese - Utilizzo fondi Comunitari"), "RptBilPlurSpesaFDeUE118.rtm",
     "VWPRNCFBILPRESFONDIUE118", nullptr, "CODMISPROGRSTR,CODTIT,NUMRIGA", kKinds, "DESMIS;DESPROGR;DESTIT;DESNUMRIGA"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Quadro Generale Riassuntivo"), "RptBilPlurQGenRiss118.rtm", "VWPRN118QGENRIAS", nullptr,
     "CODTIT,FLFONDO", "CASSA;PREV1;PREV2;PREV3;CASSAS;PREV1S;PREV2S;PREV3S", "DESTIT;DESTITS"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Equilibri di Bilancio"), "RptBilPlurEquilBil118.rtm", "VWPRNCFBILPRE118EQBIL", nullptr,
     "ESER,NUMRIGA", "PREV1;PREV2;PREV3;SEGNOPREV1;SEGNOPREV2;SEGNOPREV3", "DES"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Entrate per categorie"), "RptBilPlurEPerCat118.rtm", "VWPRNCFBILPRE118EPERCAT", nullptr,
     "COD_ORDERBY", "PREV1;PREV2;PREV3;ENTRNORICOR1;ENTRNORICOR2;ENTRNORICOR3", "DESTIT;DESTIPOL;DESCAT"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Fondo pluriennale vincolato"), "RptBilPlurFPV118.rtm", "VWPRNFPV", nullptr,
     "CODMIS,CODPROGR", "A;B;D;E;F;H", "DESMIS;DESPROGR"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPlur118", "Riepilogo macroaggregati"), "RptBilPlurRiepMAC118.rtm", "VWPRNCFBILPLURRIEPMAC118",
     nullptr, "ESER,CODTIT,CODMAC,CODSTRTITMAC", "IMPPREV1;IMPPREV2;IMPPREV3", "DESTIT;DESMAC"},
};
// Taken from the table, so the number of radio buttons and the clamping of the index follow it
// when a row is added.
constexpr int kStatementCount = int(std::size(kStatements));
// Index of the "Fondo pluriennale vincolato" row, the one statement restricted by ESERPLUR as well
// as ESER. It is a plain number and does not follow the row if the table is reordered.
constexpr int kFpv = 10;

// Splits a semicolon list and drops empty parts, so "DESTIT;DESMAC" gives two names and a stray
// trailing semicolon adds none.
QStringList List(const char* s) { return L(s).split(QLatin1Char(';'), Qt::SkipEmptyParts); }

// Accepts exactly four digits: "2025" passes, while an empty choice or "25" does not. PreparaDati
// relies on this before it joins the year into filter text.
bool IsYear(const QString& s)
{
    static const QRegularExpression year(L("^[0-9]{4}$"));
    return year.match(s).hasMatch();
}

} // namespace

// Builds the queries, then the controls that look up in them, and connects the signals last, so
// the handlers cannot run before the controls they touch exist. The data module is only referenced
// here, not created.
TFormStampaBilaPlur118::TFormStampaBilaPlur118(TDMStampePEG* data, QWidget* parent)
    : TBudgetPrintForm(L("FormStampaBilaPlur118"), parent), m_dm(data)
{
    // a bilingual installation prints the bilingual layouts, in the order of the language menu
    SetCartellaBilingue(true);
    // Offers the years up to the one after the last approved budget, newest first: with ANNOAPPBIL
    // at 2024 the list starts no later than 2025.
    CFAnno = new TCVOraQuery(BudgetSession(),
                             L("SELECT * FROM VWFRMESERPEG WHERE ESER <= (SELECT CAST(OPZIONE AS INTEGER) + 1 FROM CFOPZIONI "
                               "WHERE DESOPZIONE = 'ANNOAPPBIL') ORDER BY ESER DESC"),
                             this);
    CFAnno->setObjectName(L("CFAnno"));
    dsanno = new TDataSource(CFAnno, this);
    // The multi-year years available for one budget year. It stays closed until DBLKEserChange
    // binds ESER and opens it.
    EserFSC = new TCVOraQuery(BudgetSession(),
                              L("SELECT DISTINCT ESER, ESERPLUR FROM VWFRMCFBILPREFSC118 WHERE ESER = :ESER ORDER BY ESERPLUR"), this);
    EserFSC->setObjectName(L("EserFSC"));
    DSEserFSC = new TDataSource(EserFSC, this);

    auto* years = new QHBoxLayout;
    auto* GBEsercizio = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    GBEsercizio->setObjectName(L("GBEsercizio"));
    DBLKEser = new controls::TCVDBLookupCombo(GBEsercizio);
    DBLKEser->setObjectName(L("DBLKEser"));
    DBLKEser->SetLookupTable(dsanno);
    DBLKEser->SetLookupField(L("ESER"));
    (new QVBoxLayout(GBEsercizio))->addWidget(DBLKEser);
    years->addWidget(GBEsercizio);
    CBEserPlur = new controls::TCVDBLookupCombo(this);
    CBEserPlur->setObjectName(L("CBEserPlur"));
    CBEserPlur->SetLookupTable(DSEserFSC);
    CBEserPlur->SetLookupField(L("ESERPLUR"));
    years->addWidget(CBEserPlur, 0, Qt::AlignBottom);
    Parametri->addLayout(years);

    RGStampa = new controls::TCVRadioGroup(this);
    RGStampa->setObjectName(L("RGStampa"));
    QStringList blanks;
    // The buttons are created without text, one per statement, and retranslateUi fills in the
    // captions, so a change of language needs no rebuilding of the group.
    for (int i = 0; i < kStatementCount; ++i)
        blanks << QString();
    RGStampa->SetItems(blanks);
    RGStampa->SetColumns(2);
    RGStampa->SetItemIndex(0);
    Parametri->addWidget(RGStampa);
    CBAssest = TrCaption(new QCheckBox(this), QT_TR_NOOP("importi Assestati nelle previsioni"), tr);
    CBAssest->setObjectName(L("CBAssest"));
    Parametri->addWidget(CBAssest);
    // the order's choice may find another custom copy
    AggiungiOrdineLingue([this] { RGStampaClick(); });
    // the cover's button has no action here
    BtnStampaAnteprima = AggiungiCopertina();
    BtnStampaAnteprima->setEnabled(false);
    Parametri->addStretch();

    // A change of choice toggles two buttons, the one left and the one entered. Reacting only to
    // the one switched on runs RGStampaClick once per change.
    for (int i = 0; i < kStatementCount; ++i)
        connect(RGStampa->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGStampaClick();
        });
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { DBLKEserChange(); });
    connect(CBEserPlur, &controls::TCVDBLookupCombo::OnChange, this, [this] { CBEserPlurChange(); });
    // Comes last because it writes to the radio buttons and to the tooltips of buttons made above.
    retranslateUi();
}

// The pipelines were built on the module's data sets, so they are dropped before those sets are
// closed. The module must still exist at this point.
TFormStampaBilaPlur118::~TFormStampaBilaPlur118()
{
    m_pipelines.clear();
    if (m_dm)
        m_dm->ChiudiTutto();
}

void TFormStampaBilaPlur118::ShowForm(QWidget* owner, const QString& caption, const QString& user)
{
    // Declared before the form so that it is destroyed after it; the form's destructor still
    // closes data sets in the module.
    TDMStampePEG dm;
    TFormStampaBilaPlur118 form(&dm, owner);
    form.Setup(caption, user);
    form.FormShow();
    form.exec();
}

// Called by ShowForm before exec. It reloads the year list, proposes a year and brings the
// dependent controls into line with it.
void TFormStampaBilaPlur118::FormShow()
{
    CFAnno->close();
    CFAnno->open();
    // The proposed year is the one after the last approved budget: "2024" gives 2025. A missing or
    // unreadable option converts to 0 and gives 1, which the tests for greater than 1 treat as no
    // proposal, leaving the year blank.
    m_annoProposto = print::PrintOptions().option(L("ANNOAPPBIL")).value_or(QString()).trimmed().toInt() + 1;
    const QString year = m_annoProposto > 1 ? QString::number(m_annoProposto) : QString();
    DBLKEser->SetLookupValue(year);
    // Called directly so that the multi-year list is loaded for the proposed year without
    // depending on a change signal from the combo.
    DBLKEserChange();
    forms::HideWaitFrame();
    RGStampaClick();
}

// The index is clamped to the table, so with nothing selected (-1) the first statement's template
// is returned.
QString TFormStampaBilaPlur118::TemplateName() const { return L(kStatements[qBound(0, RGStampa->ItemIndex(), kStatementCount - 1)].templ); }

// Gives the name of the view behind DataSet(). Both use the same test on the tick box and must
// change together, otherwise the name passed to the print would not match the rows.
QString TFormStampaBilaPlur118::Vista() const
{
    const Statement& s = kStatements[qBound(0, RGStampa->ItemIndex(), kStatementCount - 1)];
    return L(s.viewAssest && CBAssest->isEnabled() && CBAssest->isChecked() ? s.viewAssest : s.view);
}

// Lists the module's data sets in the order of kStatements. Only the entries for revenue (0) and
// expenditure (2) switch to the adjusted forecasts, the same two rows that have a viewAssest.
TCVOraDataSet* TFormStampaBilaPlur118::DataSet() const
{
    const bool assest = CBAssest->isEnabled() && CBAssest->isChecked();
    TCVOraDataSet* sets[] = {assest ? m_dm->VWCFBilPre118EAssest : m_dm->VWCFBilPre118E,
                             m_dm->VWCFBilPreERiep118,
                             assest ? m_dm->VWCFBilPreS118Assest : m_dm->VWCFBilPreS118,
                             m_dm->VWCFBilPreRiepTS118,
                             m_dm->VWCFBilPreRiepMS118,
                             m_dm->VWCFBilPreSFDel118,
                             m_dm->VWCFBilPreSFondiUE118,
                             m_dm->VW118QGenRias,
                             m_dm->VWCFBilPre118EqBil,
                             m_dm->VWCFBilPre118EPerCat,
                             m_dm->VWFPV,
                             m_dm->VWCFBilPlurRiepMAC118};
    return sets[qBound(0, RGStampa->ItemIndex(), kStatementCount - 1)];
}

void TFormStampaBilaPlur118::RGStampaClick()
{
    AbilitaAssestato();
    const bool multiYear = RGStampa->ItemIndex() == kFpv;
    CBEserPlur->setEnabled(multiYear);
    // Outside the multi-year fund statement the second year cannot be chosen, so it is put back to
    // the budget year and no earlier choice lingers in the disabled combo.
    if (!multiYear)
        CBEserPlur->SetLookupValue(DBLKEser->LookupValue());
    RefreshCustom();
}

void TFormStampaBilaPlur118::AbilitaAssestato()
{
    // only the revenue and expenditure statements of the last approved budget have adjusted forecasts
    const int item = RGStampa->ItemIndex();
    // The approved year is one before the proposed one: with 2025 proposed, only 2024 qualifies.
    // Without a proposal nothing qualifies.
    const bool approved = m_annoProposto > 1 && DBLKEser->LookupValue().trimmed() == QString::number(m_annoProposto - 1);
    const bool on = approved && (item == 0 || item == 2);
    // The tick is removed as well as disabled, so returning to a statement that allows it starts
    // from the plain forecasts.
    if (!on)
        CBAssest->setChecked(false);
    CBAssest->setEnabled(on);
}

// Reopens the multi-year list for the new budget year; a blank year is bound as 0. The list is
// loaded before the combo is set to the budget year, its default choice.
void TFormStampaBilaPlur118::DBLKEserChange()
{
    EserFSC->close();
    EserFSC->paramByName(L("ESER")).setValue(DBLKEser->LookupValue().trimmed().toInt());
    EserFSC->open();
    AbilitaAssestato();
    CBEserPlur->SetLookupValue(DBLKEser->LookupValue());
}

void TFormStampaBilaPlur118::CBEserPlurChange()
{
    // Replaces a cleared multi-year year with the budget year. When the budget year is blank too
    // nothing is set, so the handler does not keep assigning blanks to its own combo.
    if (CBEserPlur->LookupValue().trimmed().isEmpty() && !DBLKEser->LookupValue().trimmed().isEmpty())
        CBEserPlur->SetLookupValue(DBLKEser->LookupValue());
}

// Fills the print data for the selected statement: main rows, view and template names, and the
// extra pipelines. It returns false, after a message, when a year it needs is not valid; the
// multi-year year matters only for the fund statement.
bool TFormStampaBilaPlur118::PreparaDati(PrintData& data)
{
    const int item = RGStampa->ItemIndex();
    const Statement& s = kStatements[qBound(0, item, kStatementCount - 1)];
    const QString y = DBLKEser->LookupValue().trimmed();
    const QString p = CBEserPlur->LookupValue().trimmed();
    // the years reach the server bound and the client filters only as four digits
    if (!IsYear(y) || (item == kFpv && !IsYear(p))) {
        // The wait frame raised by InviaStampa is taken down before the message box opens.
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    TCVOraDataSet* ds = DataSet();
    ds->close();
    // The clause names the parameters, so it is set before they are bound below. The fund
    // statement needs both years, the others just the budget year.
    ds->setFilterSql(item == kFpv ? L("ESER = :ESER AND ESERPLUR = :ESERPLUR") : L("ESER = :ESER"));
    ds->paramByName(L("ESER")).setAsInteger(y.toLongLong());
    // Also read by PreparaTemplate, which takes from here the years it writes into the captions.
    // ESERPLUR is added for the fund statement alone.
    data.filterValues.insert(L("ESER"), y.toInt());
    if (item == kFpv) {
        ds->paramByName(L("ESERPLUR")).setAsInteger(p.toLongLong());
        data.filterValues.insert(L("ESERPLUR"), p.toInt());
    }
    table::SortDataSetBy(ds, L(s.order));
    if (!ds->active())
        ds->open();
    data.dataSet = ds;
    data.view = Vista();
    data.templateFile = TemplateName();
    data.emptyTitle = windowTitle();

    // the auxiliary data sets the statement's template reads, by the names it reads them under
    m_pipelines.clear();
    m_memory.reset();
    m_dm->ChiudiTutto();
    // Joined as text, for example "ESER = 2025", which is possible because IsYear has already
    // accepted the value.
    const QString year = L("ESER = ") + y;
    // Opens one auxiliary set under its filter and registers it under the name the template uses.
    // The pipeline is owned by m_pipelines, while data keeps a bare pointer, so m_pipelines must
    // not be cleared until the report has run.
    auto aux = [&](const char* name, TCVOraQuery* ds, const QString& filter) {
        ds->close();
        ds->setFilter(filter);
        ds->setFiltered(true);
        ds->open();
        m_pipelines.push_back(std::make_unique<report::DataSetPipeline>(L(name), ds));
        data.otherPipelines.push_back(m_pipelines.back().get());
    };
    // Rows flagged 'A' go to the revenue statements and rows flagged 'D' to the expenditure ones;
    // the general summary (7) takes both.
    const QString surplus = year + L(" AND FLAVDISAV = 'A'"), deficit = year + L(" AND FLAVDISAV = 'D'");
    switch (item) {
    case 0:
    case 1:
        aux("TotAvDis", m_dm->TotAvDis118, surplus);
        aux("PlurSCorr", m_dm->FPlurSCor, year);
        aux("PlurSConCap", m_dm->FPlurSCC, year);
        aux("ppSaldiCassa", m_dm->CFSaldiCassa, year);
        break;
    case 2:
    case 3:
    case 4:
        aux("TotDisav", m_dm->TblAvDisav118, deficit);
        break;
    case 7:
        aux("TotAvDis", m_dm->TotAvDis118, surplus);
        aux("TotDisav", m_dm->TblAvDisav118, deficit);
        aux("ppSaldiCassa", m_dm->CFSaldiCassa, year);
        aux("FPlutTot", m_dm->FPlutTot, year);
        break;
    case 8:
        aux("ppSaldiCassa", m_dm->CFSaldiCassa, year);
        break;
    case 9: {
        // a type's sums print in its header, ahead of its categories
        QSqlQuery q(BudgetSession()->database());
        QString sums;
        // Adds one column per amount, such as ", CAST(SUM(COALESCE(PREV1, 0)) AS BIGINT) AS
        // PREV1". Nulls count as zero, and the alias keeps the original name so the pipeline's
        // amount fields are found. The names come from the table above, and the year is bound
        // separately.
        for (const QString& c : List(s.amounts))
            sums += L(", CAST(SUM(COALESCE(%1, 0)) AS BIGINT) AS %1").arg(c);
        q.prepare(L("SELECT CODTIT, CODTIPOL") + sums + L(" FROM VWPRNCFBILPRE118EPERCAT WHERE ESER = ? GROUP BY CODTIT, CODTIPOL"));
        q.addBindValue(y.toInt());
        if (!q.exec())
            throw EDatabaseError(FailureReason(q.lastError()));
        // Held in a member because data stores only a pointer to it, which must stay valid after
        // this method returns.
        m_memory = report::pipelineFromQuery(L("TotTipol"), q, List(s.amounts));
        data.otherPipelines.push_back(m_memory.get());
        break;
    }
    default:
        break;
    }
    return true;
}

bool TFormStampaBilaPlur118::InviaStampa()
{
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    PrintData data;
    // The report runs only if the data was prepared. The pipelines are released after it, since
    // data points into them.
    const bool ok = PreparaDati(data) && EseguiReport(data);
    m_pipelines.clear();
    m_memory.reset();
    m_dm->ChiudiTutto();
    forms::HideWaitFrame();
    return ok;
}

void TFormStampaBilaPlur118::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    // one template for the regions' delegated functions and the European funds: the title follows the data
    const bool fondiUE = data.view == QLatin1String("VWPRNCFBILPRESFONDIUE118");
    // A component missing from the loaded template comes back null and is skipped, which lets one
    // routine serve all the statements.
    if (auto* c = report.component(L("LblTitoloFDel")))
        c->visible = !fondiUE;
    if (auto* c = report.component(L("LblTitoloFondiUE")))
        c->visible = fondiUE;
    // the captions name the years around the budget year and the multi-year year: the page headers
    // print before any row is read, so the years are written into their texts here
    const int y = data.filterValues.value(L("ESER")).toInt();
    // Statements without a multi-year year use the budget year for it.
    const int n = data.filterValues.value(L("ESERPLUR"), y).toInt();
    // For budget year 2025 and multi-year year 2026, "{ESER+2}" becomes 2027 and "{N-1}" becomes
    // 2025. Each mark includes its closing brace, so "{N}" never matches inside "{N+1}" and the
    // order of the list does not matter.
    const std::pair<const char*, int> years[] = {{"{ESER}", y},      {"{ESER+1}", y + 1}, {"{ESER+2}", y + 2}, {"{N-1}", n - 1},
                                                 {"{N}", n},         {"{N+1}", n + 1},    {"{N+2}", n + 2}};
    for (report::Band* band : report.allBands())
        for (report::Component& c : band->components)
            if (c.text.contains(QLatin1Char('{')) && c.kind != report::ComponentKind::PageNumber)
                for (const auto& [mark, value] : years)
                    c.text.replace(L(mark), QString::number(value));
    // the revenue and balances statements carry a heading of their own for the first page
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    // Uses the first heading line in the print language; value(0) gives an empty text if there is
    // none.
    if (auto* c = report.component(L("LabelFirstPageComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (auto* c = report.component(L("StemmaFirstPageComune")))
        print::CaricaStemma(options, *c);
}

// Runs however the dialog is ended through accept, reject or done. Everything is closed before the
// base class finishes the dialog; the destructor repeats part of this for a form destroyed without
// passing here.
void TFormStampaBilaPlur118::done(int result)
{
    EserFSC->close();
    CFAnno->close();
    m_pipelines.clear();
    m_memory.reset();
    m_dm->ChiudiTutto();
    TBudgetPrintForm::done(result);
}

void TFormStampaBilaPlur118::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    DBLKEser->setToolTip(tr("Esercizio di cui stampare il bilancio"));
    BtnAnteprima->setToolTip(tr("Anteprima dei dati da stampare"));
    BtnStampa->setToolTip(tr("Invio della stampa"));
    BtnAnnulla->setToolTip(tr("Annulla digitazione"));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
    // The captions are translated here from the table, by the same index as the buttons.
    for (int i = 0; i < kStatementCount; ++i)
        RGStampa->ItemButton(i)->setText(tr(kStatements[i].caption));
}

} // namespace corvan::budget
