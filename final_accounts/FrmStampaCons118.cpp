/*
 * Prints one chosen statement of the harmonised final account for one year. The item index of the
 * radio group picks a row of kCatalogue, and the same index picks the query built on that row's
 * view, so catalogue, queries and captions have to keep one order. A print checks the year, opens
 * the side queries the row asks for, opens and sorts the main query, and hands them to
 * EseguiReport of the base form. The queries and pipelines stay alive after a print, until the
 * next one replaces them or the form closes.
 */
#include "final_accounts/FrmStampaCons118.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "final_accounts/DMConsuntivo.h"
#include "print/DataSetPipeline.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

// Turns a UTF-8 literal into a QString for object names, SQL and file names. Texts the user reads
// go through tr() instead, so that they follow the language.
QString L(const char* s) { return QString::fromUtf8(s); }

// in the order of RGCons118, whose item index is the statement's number
const Statement118 kCatalogue[kStatements118] = {
    {"ReportConsE118.rtm", "VWPRNCFCONSE118", "CodTit,CodTip", true, true, false, false},
    {"ReportConsETit118.rtm", "VWPRNCFCONSETIT118", "CodTit", true, true, false, false},
    {"ReportConsS118.rtm", "VWPRNCFCONSS118", "CodMis, CodProgr, CodTit", false, false, true, false},
    {"ReportConsSMis118.rtm", "VWPRNCFCONSSMIS118", "CodMis", false, false, true, false},
    {"ReportConsSTit118.rtm", "VWPRNCFCONSSTIT118", "CodTit", false, false, true, false},
    {"ReportConsQGenRiass118.rtm", "VWPRNCONS118QGENRIAS", "Gruppo, CodTit, CodTitS, FlFondo", true, true, true, true},
    {"ReportConsEqBil118.rtm", "VWPRNCFCONSEQBIL118", "NumRiga", false, false, false, true},
    {"ReportConsRisAmm118.rtm", "VWPRNCFCONSRISAMM118", "NumRiga", false, false, false, false},
    {"ReportConsFPV118.rtm", "VWPRNCFCONSFPV118", "CodMis, CodProgr", false, false, false, false},
    {"ReportConsFSC118.rtm", "VWPRNCFCONSFSC118", "UEB118", false, false, false, false},
    {"ReportConsECat118.rtm", "VWPRNCFCONSECAT118", "CodTit, CodTip, CodCat", false, false, false, false},
    {"ReportConsSMacCorr118.rtm", "VWPRNCFCONSSMACCORR118", "CodMis, CodProgr", false, false, false, false},
    {"ReportConsSMacCapFin118.rtm", "VWPRNCFCONSSMACCAPFIN118", "CodMis, CodProgr", false, false, false, false},
    {"ReportConsSMacRimb118.rtm", "VWPRNCFCONSSMACRIMB118", "CodMis, CodProgr", false, false, false, false},
    {"ReportConsSMacServCTerzi118.rtm", "VWPRNCFCONSSMACSERVCTERZI118", "CodMis, CodProgr", false, false, false, false},
    {"ReportConsSRiepMac118.rtm", "VWPRNCFCONSSRIEPMAC118", "CodTit, CodMacr", false, false, false, false},
    {"ReportConsEAccPlur118.rtm", "VWPRNCFCONSEACCPLUR118", "CodTit, CodTip", false, false, false, false},
    {"ReportConsSImpPlur118.rtm", "VWPRNCFCONSSIMPPLUR118", "CodTit, CodMacr", false, false, false, false},
    {"ReportConsSFunDelReg118.rtm", "VWPRNCFCONSSFUNDELREG118", "CodMis, CodProgr, CodTit", false, false, false, false},
    {"ReportConsSFondiUE118.rtm", "VWPRNCFCONSSFONDIUE118", "CodMis, CodProgr, CodTit", false, false, false, false},
    {"ReportConsPFin118.rtm", "VWPRNCFCONSPFIN118", "App, Codice, NumLivello ", false, false, false, false},
};

// the amounts of every statement and side view, in cents
const char* const kAmounts[] = {"IMPRES",        "IMPASSEST",     "IMPASSESTCAS",  "IMPRESRISC",   "IMPCOMPRISC", "IMPTOTRISC",  "IMPRIACRES",
                                "IMPACC",        "IMPMAGMINCAS",  "IMPMAGMINCOMP", "IMPRESPRECRIP", "IMPRESCOMPRIP", "IMPRESTOTRIP", "IMPRESPAG",
                                "IMPCOMPPAG",    "IMPTOTPAG",     "IMPIMP",        "IMPFPV",       "IMPECOCOMP",  "IMPORTO",     "IMPCASSA",
                                "IMPRESIDUI",    "IMPCOMPETENZA", "IMPTOTALE",     "FPVCONS_TIT1", "FPVCONS_TIT2", "IMPAPPLPREV", "IMPATTUALEPREV",
                                "IMPORTOPREC",   "IMPRESCORR",    "IMPRESPREC",    "IMPTOTRES",    "IMPMINIMO",   "IMPFONDO",    "IMPCOMP",
                                "IMPTOT",        "IMPORTOFINE"};

// Accepts exactly four digits: "2023" passes, while "23", "20234" and an empty text do not.
// InviaStampa relies on this before it puts the text into a filter.
bool IsYear(const QString& text) { return QRegularExpression(L("^\\d{4}$")).match(text).hasMatch(); }

} // namespace

// The number is clamped to the catalogue, so -1 (no item chosen) gives the first row and 30 gives
// row 20, the last one.
const Statement118& Statement118Of(int number) { return kCatalogue[std::clamp(number, 0, kStatements118 - 1)]; }

// Builds the controls, one query for each catalogue row and the four side queries. The queries are
// children of the form: m_statements and the side pointers refer to them without owning them, so
// nothing here deletes them. None is opened yet; that waits for a print, when the year is known.
TFormStampaCons118::TFormStampaCons118(TDMConsuntivo* dm, QWidget* parent) : TBudgetPrintForm(L("FormStampaCons118"), parent), m_dm(dm)
{
    auto* year = new QGroupBox(this);
    year->setObjectName(L("GBEsercizio"));
    auto* yearRow = new QHBoxLayout(year);
    EdtEsercizio = new controls::TCVDBLookupCombo(year);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetLookupTable(m_dm->DSQAnniGenerati118);
    EdtEsercizio->SetLookupField(L("ESER"));
    yearRow->addWidget(EdtEsercizio);
    yearRow->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(year, 1);
    FrQuadroConsuntivo = new budget::TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    top->addWidget(FrQuadroConsuntivo);
    Parametri->addLayout(top);
    RGCons118 = new controls::TCVRadioGroup(this);
    RGCons118->setObjectName(L("RGCons118"));
    RGCons118->SetColumns(2);
    // One empty caption for each of the 21 statements creates the buttons. retranslateUi writes
    // their texts later, so a change of language rewrites the captions and leaves the chosen item
    // alone.
    RGCons118->SetItems(QStringList(kStatements118, QString()));
    RGCons118->SetItemIndex(0);
    Parametri->addWidget(RGCons118);
    // the choice of the detail band stays hidden on its first item: every statement prints without it
    RGCap_Bilancio = new controls::TCVRadioGroup(this);
    RGCap_Bilancio->setObjectName(L("RGCap_Bilancio"));
    RGCap_Bilancio->SetItems({QString(), QString()});
    RGCap_Bilancio->SetItemIndex(0);
    RGCap_Bilancio->hide();
    Parametri->addWidget(RGCap_Bilancio);
    Parametri->addStretch();
    // Connected after the first items were chosen, so that setting them does not call
    // RefreshCustom while the form is still being built. Later changes do call it, since
    // TemplateName follows the chosen item.
    connect(RGCons118, &controls::TCVRadioGroup::OnChange, this, [this] { RefreshCustom(); });
    connect(RGCap_Bilancio, &controls::TCVRadioGroup::OnChange, this, [this] { RefreshCustom(); });

    // The loop keeps the catalogue's order, so m_statements[k] reads the view of kCatalogue[k]:
    // index 5, for instance, reads VWPRNCONS118QGENRIAS. InviaStampa counts on this match when it
    // uses one index for both.
    for (const Statement118& s : kCatalogue) {
        auto* q = new TCVOraQuery(m_dm->Session(), L("SELECT * FROM %1").arg(L(s.view)), this);
        q->setObjectName(L(s.view));
        // One list of amount columns serves all the statements and the side views. A new amount
        // column in a view has to be added to that list, or it is not declared as an amount here.
        for (const char* a : kAmounts)
            q->setColumnType(L(a), FieldType::Amount);
        m_statements.push_back(q);
    }
    // Makes a side query with the same amount columns as the statements. These four are shared:
    // one object serves whichever statements ask for it, and InviaStampa filters it again by year
    // at each print.
    const auto side = [this](const char* name, const QString& sql) {
        auto* q = new TCVOraQuery(m_dm->Session(), sql, this);
        q->setObjectName(L(name));
        for (const char* a : kAmounts)
            q->setColumnType(L(a), FieldType::Amount);
        return q;
    };
    m_fpv = side("VwPRNFPVConsE118", L("SELECT * FROM VWPRNFPVCONSE118"));
    m_surplus = side("VwPRNAvanzo118", L("SELECT * FROM VWPRNAVANZO118"));
    m_deficit = side("VwPRNDisavanzo118", L("SELECT * FROM VWPRNDISAVANZO118"));
    // each year's cash fund at 1 January beside the year before's, and its cash at 31 December
    m_cash = side("CFSaldiCassa118", L("SELECT * FROM VWPRNSALDICASSA118"));
    // two columns of the statements' names side by side
    resize(820, 520);
    // Last, because it looks the year's group box up by object name and writes on the buttons of
    // both radio groups, which must exist by then.
    retranslateUi();
}

TFormStampaCons118::~TFormStampaCons118() = default;

// The data module is declared before the form and so is destroyed after it. The form needs that
// order, because its queries use the module's session and done() still closes one of the module's
// queries.
void TFormStampaCons118::ShowForm(const QString& caption, const QString& user)
{
    TDMConsuntivo dm;
    TFormStampaCons118 form(&dm);
    form.Setup(caption, user);
    form.exec();
}

void TFormStampaCons118::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    if (auto* g = findChild<QGroupBox*>(L("GBEsercizio")))
        g->setTitle(tr(" Esercizio "));
    RGCons118->setTitle(tr("Selezione Stampa"));
    // The texts follow the rows of kCatalogue one by one. A statement added, removed or moved
    // there must be changed here at the same place, or the caption would name a different print
    // from the one produced.
    const QStringList items{tr("Entrate"),
                            tr("Riepilogo Entrate - Titoli"),
                            tr("Spese"),
                            tr("Riepilogo Spese - Missioni"),
                            tr("Riepilogo Spese - Titoli"),
                            tr("Quadro Generale Riassuntivo"),
                            tr("Equilibri di Bilancio"),
                            tr("Risultato di amministrazione"),
                            tr("Fondo Pluriennale Vincolato "),
                            tr("Fondo Crediti di Dubbia Esigibilità"),
                            tr("Prospetto Entrate per categorie"),
                            tr("Spese per Macroag. - Titolo 1"),
                            tr("Spese per Macroag. - Titolo 2 e 3"),
                            tr("Spese per Macroag. - Titolo 4"),
                            tr("Spese per Macroag. - Titolo 7"),
                            tr("Riepilogo macroaggregati"),
                            tr("Accertamenti pluriennali"),
                            tr("Impegni pluriennali"),
                            tr("Spese - Funz. delegate dalle Regioni"),
                            tr("Spese - Utilizzo fondi Comunitari"),
                            tr("Previsioni secondo il piano dei conti")};
    for (int i = 0; i < items.size(); ++i)
        RGCons118->ItemButton(i)->setText(items.at(i));
    RGCap_Bilancio->setTitle(tr("Codici di Bilancio"));
    RGCap_Bilancio->ItemButton(0)->setText(tr("Codici di Bilancio"));
    RGCap_Bilancio->ItemButton(1)->setText(tr("Esplosione Capitoli"));
}

// The work below is done once, at the first showing. The list of formed years is closed and opened
// again, so that it is read afresh even if the module had it open.
void TFormStampaCons118::showEvent(QShowEvent* event)
{
    TBudgetPrintForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_dm->QueryAnniGenerati118->close();
    m_dm->QueryAnniGenerati118->open();
    // With no formed year the form stays open after the message, but no year is chosen here, and
    // InviaStampa checks the year again before it prints. Otherwise the year of the query's
    // current row is proposed.
    if (m_dm->QueryAnniGenerati118->isEmpty())
        ShowMsgDlg(windowTitle(), tr("Non è stato generato il Bilancio consuntivo per nessun Anno.Non sarà possibile procedere con le stampe"), IconInfo,
                   BtnOk);
    else
        EdtEsercizio->SetLookupValue(m_dm->QueryAnniGenerati118->fieldByName(L("ESER"))->asString());
    // the designer only for a user who may change layouts
    RefreshCustom();
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    forms::HideWaitFrame();
}

void TFormStampaCons118::done(int result)
{
    // The pipelines go first: they were built on the side queries that are closed just below.
    m_pipelines.clear();
    m_dm->QueryAnniGenerati118->close();
    for (TCVOraQuery* q : m_statements)
        q->close();
    for (TCVOraQuery* q : {m_fpv, m_surplus, m_deficit, m_cash})
        q->close();
    // the base form drops the session's views
    TBudgetPrintForm::done(result);
}

// Trimmed, so that blanks around the combo's value do not make IsYear refuse a good year.
QString TFormStampaCons118::Year() const { return EdtEsercizio->LookupValue().trimmed(); }

QString TFormStampaCons118::TemplateName() const { return L(Statement118Of(RGCons118->ItemIndex()).templateFile); }

// Prints the chosen statement and returns what EseguiReport answers, or false when the year is
// refused. The wait frame covers only the reading of the data and is hidden again before the
// report starts.
bool TFormStampaCons118::InviaStampa()
{
    const QString y = Year();
    // the year reaches the filters only as four digits
    if (!IsYear(y)) {
        ShowMsgDlg(tr("Errore"), tr("Attenzione anno di pluriennale non valido, o anno non presente"), IconWarning, BtnOk);
        return false;
    }
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    // The same limits as in Statement118Of, because k also indexes m_statements, where an index of
    // -1 would read outside the vector.
    const int k = std::clamp(RGCons118->ItemIndex(), 0, kStatements118 - 1);
    const Statement118& s = kCatalogue[k];
    PrintData data;
    // Drops the pipelines of the previous print. The new ones are owned by m_pipelines, while data
    // holds plain pointers to them, so the vector must not be cleared again before EseguiReport
    // has returned.
    m_pipelines.clear();
    // For 2023 the filter reads "ESER = 2023". The year is joined as text here, which is why the
    // check above has to come first.
    const QString condition = L("ESER = ") + y;
    // Reads a side query for the year and offers it to the report under the given pipeline name,
    // which is the name the template has to use. Closing first matters because the same query may
    // still be open, with another year's filter, from an earlier print.
    const auto aux = [&](const char* pipeline, TCVOraQuery* q) {
        q->close();
        q->setFilter(condition);
        q->setFiltered(true);
        q->open();
        m_pipelines.push_back(std::make_unique<report::DataSetPipeline>(L(pipeline), q));
        data.otherPipelines.push_back(m_pipelines.back().get());
    };
    // The flags of the row decide what is read. Item 0 takes the tied fund and the surplus, item 2
    // the deficit alone, item 5 all four, and item 6 only the cash balances.
    if (s.fpv)
        aux("DBFpv118", m_fpv);
    if (s.surplus)
        aux("DBAvanzo118", m_surplus);
    if (s.deficit)
        aux("DBDisavanzo118", m_deficit);
    if (s.cash)
        aux("DBSaldiCassa118", m_cash);
    TCVOraQuery* q = m_statements[k];
    q->close();
    // The main query takes the year as a bound parameter in its SQL condition, unlike the side
    // queries, whose filter is a text. The condition is set before paramByName because it is what
    // brings in :ESER.
    q->setFilterSql(L("ESER = :ESER"));
    q->paramByName(L("ESER")).setAsInteger(y.toLongLong());
    data.filterValues.insert(L("ESER"), y.toInt());
    q->open();
    // The view is selected without an ORDER BY, so the order comes from here, once the rows are
    // open. For item 0 it is CodTit, then CodTip.
    table::SortDataSetBy(q, L(s.order));
    data.dataSet = q;
    data.templateFile = TemplateName();
    data.emptyTitle = windowTitle();
    forms::HideWaitFrame();
    const bool printed = EseguiReport(data, Progettazione());
    // Brings the custom controls in line with the chosen statement again, whether or not the print
    // succeeded.
    RefreshCustom();
    return printed;
}

// Adjusts the loaded template before it is printed. The year is added after the heading's own
// text, and a template without that label or without a detail band is left as it is.
void TFormStampaCons118::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    // the heading's caption is the template's, the year the form's
    if (auto* c = report.component(L("LblEsercizio")))
        c->text = c->text + L(" ") + Year();
    if (report.detail)
        report.detail->visible = RGCap_Bilancio->ItemIndex() == 1;
}

} // namespace corvan::final_accounts
