/*
 * Prints the statements of revenue and expenditure of a final account, their summaries and two
 * special statements, and produces the matching XML certificates. The radio groups and the current
 * tab are turned by Sequence into a list of statements; InviaStampa goes through it, opening the
 * data with PrepareStatementData and handing it to the base form's report run. m_current tells
 * TemplateName and PreparaTemplate which statement is meant, so it is set before each print and
 * set again when a choice changes. The XML buttons share certificate, which picks the kind with
 * CertificateKind and passes BuildXml to the writer as a callback.
 */
#include "final_accounts/FrmContoBilancio.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/SummaryPrintForm.h"
#include "platform/report/ReportModel.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The fourteen amounts of a side: a chapter is "Movimentati" when any of them is not zero.
const char* const kRevenueAmounts[] = {"IMPRESBIL", "IMPCOMPBIL", "IMPTOTBIL", "IMPRESRISC", "IMPCOMPRISC", "IMPTOTRISC", "IMPRESRIP",
                                       "IMPCOMPRIP", "IMPTOTRIP", "IMPRESACC", "IMPCOMPACC", "IMPTOTACC", "IMPMAGGMINRES", "IMPMAGGMINCOMP"};
const char* const kExpenditureAmounts[] = {"IMPRESBIL", "IMPCOMPBIL", "IMPTOTBIL", "IMPRESMAND", "IMPCOMPMAND", "IMPTOTMAND", "IMPRESRIP",
                                           "IMPCOMPRIP", "IMPTOTRIP", "IMPRESIMP", "IMPCOMPIMP", "IMPTOTIMP", "IMPMINRES", "IMPMINCOMP"};

// Gives a condition such as (ESER = :ESER) and (IMPRESBIL <> 0 or IMPCOMPBIL <> 0 or ...). The
// inner brackets are needed: "and" binds tighter than "or", so without them rows of other years
// would come through. An amount that is null in the database does not count as different from
// zero.
QString Moved(bool revenue)
{
    QStringList any;
    for (const char* c : revenue ? kRevenueAmounts : kExpenditureAmounts)
        any << L("%1 <> 0").arg(L(c));
    return L("(ESER = :ESER) and (%1)").arg(any.join(L(" or ")));
}

// Creates the items without text, because retranslateUi writes the captions. The first item is
// selected here, before the constructor connects the signals, so this choice starts no handler.
controls::TCVRadioGroup* Radio(QWidget* parent, const char* name, int items)
{
    auto* g = new controls::TCVRadioGroup(parent);
    g->setObjectName(L(name));
    g->SetItems(QStringList(items, QString()));
    g->SetItemIndex(0);
    return g;
}

} // namespace

// Builds the parameters inside the base form's Parametri layout. The signals are connected only
// after all groups exist, because the handlers read and enable several of them at once.
TFormStampaEntr_Spese::TFormStampaEntr_Spese(TDMConsuntivo* dm, QWidget* parent) : TBudgetPrintForm(L("FormStampaEntr_Spese"), parent), m_dm(dm)
{
    auto* year = new QGroupBox(this);
    year->setObjectName(L("GBEsercizio"));
    auto* yearRow = new QHBoxLayout(year);
    EdtEsercizio = new controls::TCVDBLookupCombo(year);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetLookupTable(m_dm->DSQAnniGenerati);
    EdtEsercizio->SetLookupField(L("ESER"));
    yearRow->addWidget(EdtEsercizio);
    yearRow->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(year, 1);
    FrQuadroConsuntivo = new budget::TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    top->addWidget(FrQuadroConsuntivo);
    Parametri->addLayout(top);

    PCSceltaStampe = new QTabWidget(this);
    PCSceltaStampe->setObjectName(L("PCSceltaStampe"));
    TSPrincipali = new QWidget;
    TSPrincipali->setObjectName(L("TSPrincipali"));
    auto* main = new QVBoxLayout(TSPrincipali);
    auto* stampa = new QGroupBox(TSPrincipali);
    stampa->setObjectName(L("GBStampa"));
    auto* stampaRow = new QHBoxLayout(stampa);
    RGEntr_Spese = Radio(stampa, "RGEntr_Spese", 3);
    RGRiepilogo = Radio(stampa, "RGRiepilogo", 3);
    stampaRow->addWidget(RGEntr_Spese);
    stampaRow->addWidget(RGRiepilogo);
    main->addWidget(stampa);
    auto* selection = new QGroupBox(TSPrincipali);
    selection->setObjectName(L("GBSelezione"));
    auto* selectionRow = new QHBoxLayout(selection);
    RGCap_Bilancio = Radio(selection, "RGCap_Bilancio", 2);
    selectionRow->addWidget(RGCap_Bilancio);
    main->addWidget(selection);
    TSAltre = new QWidget;
    TSAltre->setObjectName(L("TSAltre"));
    auto* other = new QVBoxLayout(TSAltre);
    RgpAltre = Radio(TSAltre, "RgpAltre", 2);
    other->addWidget(RgpAltre);
    other->addStretch();
    PCSceltaStampe->addTab(TSPrincipali, QString());
    PCSceltaStampe->addTab(TSAltre, QString());
    Parametri->addWidget(PCSceltaStampe);
    RGMov = Radio(this, "RGMov", 2);
    Parametri->addWidget(RGMov);
    // only the currency mode of the summaries' totals
    RGValuta = Radio(this, "RGValuta", 2);
    RGValuta->setVisible(false);

    GBCreazioneXml = new QGroupBox(this);
    GBCreazioneXml->setObjectName(L("GBCreazioneXml"));
    auto* xml = new QHBoxLayout(GBCreazioneXml);
    // The action is a member function of the form, called through its pointer at the click. Its
    // result is dropped here.
    const auto button = [&](QPushButton*& b, const char* name, bool (TFormStampaEntr_Spese::*action)()) {
        b = new QPushButton(GBCreazioneXml);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        xml->addWidget(b);
    };
    button(BtnAnteprimaXml, "BtnAnteprimaXml", &TFormStampaEntr_Spese::AnteprimaXml);
    button(BtnSalvaXml, "BtnSalvaXml", &TFormStampaEntr_Spese::SalvaXml);
    button(BtnValidate, "BtnValidate", &TFormStampaEntr_Spese::ValidaXml);
    Parametri->addWidget(GBCreazioneXml);
    Parametri->addStretch();

    connect(RGEntr_Spese, &controls::TCVRadioGroup::OnChange, this, &TFormStampaEntr_Spese::RGEntr_SpeseClick);
    connect(RGRiepilogo, &controls::TCVRadioGroup::OnChange, this, &TFormStampaEntr_Spese::RGRiepilogoClick);
    connect(RGCap_Bilancio, &controls::TCVRadioGroup::OnChange, this, &TFormStampaEntr_Spese::RGCap_BilancioClick);
    connect(RgpAltre, &controls::TCVRadioGroup::OnChange, this, &TFormStampaEntr_Spese::RgpAltreClick);
    // Adding the first tab to an empty tab widget already changes its current index. Connected
    // after the tabs, the signal cannot reach PageChange before RGMov and GBCreazioneXml are
    // there.
    connect(PCSceltaStampe, &QTabWidget::currentChanged, this, &TFormStampaEntr_Spese::PageChange);
    retranslateUi();
}

TFormStampaEntr_Spese::~TFormStampaEntr_Spese() = default;

void TFormStampaEntr_Spese::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form and so destroyed after it, since the form uses the module's queries
    // until it closes.
    TDMConsuntivo dm;
    TFormStampaEntr_Spese form(&dm);
    form.Setup(caption, user);
    form.exec();
}

// Called from the constructor and again from showEvent, because one caption depends on an option
// that is read only when the form is shown.
void TFormStampaEntr_Spese::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    if (auto* g = findChild<QGroupBox*>(L("GBEsercizio"))) {
        g->setTitle(tr(" Esercizio "));
        g->setToolTip(tr("Esercizio di cui stampare il bilancio"));
    }
    if (auto* g = findChild<QGroupBox*>(L("GBStampa")))
        g->setTitle(tr("Stampa"));
    if (auto* g = findChild<QGroupBox*>(L("GBSelezione")))
        g->setTitle(tr("Selezione di : "));
    PCSceltaStampe->setTabText(0, tr("Principali"));
    PCSceltaStampe->setTabText(1, tr("Altre"));
    // The texts go to the items by position, so their order has to agree with the indexes tested
    // in the code, for example 2 for both sides in RGEntr_Spese, and their number with the count
    // given to Radio.
    const auto items = [](controls::TCVRadioGroup* g, const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i)
            g->ItemButton(i)->setText(texts.at(i));
    };
    items(RGEntr_Spese, {tr("Entrate"), tr("Spese"), tr("Entrambe")});
    items(RGRiepilogo, {tr("Senza Riepilogo"), tr("Solo Riepilogo"), tr("Tutto")});
    items(RGCap_Bilancio, {tr("Codici di Bilancio"), tr("Esplosione Capitoli")});
    // Until showEvent has read the option, m_specialStatute is not "1" and the text for the region
    // is used.
    items(RgpAltre, {m_specialStatute == QLatin1String("1") ? tr("Funzioni delegate dalla provincia autonoma") : tr("Funzioni delegate dalla regione"),
                     tr("Utilizzo fondi da parte di organismi comunitari e internazionali")});
    RgpAltre->setTitle(tr("Spese particolari"));
    RGMov->setTitle(RGCap_Bilancio->ItemIndex() == 1 ? tr("Capitoli") : tr("Codici di bilancio"));
    items(RGMov, {tr("Tutti"), tr("Movimentati")});
    RGValuta->setTitle(tr(" Valuta "));
    items(RGValuta, {tr("Lire £"), tr("Euro €")});
    GBCreazioneXml->setTitle(tr("Creazione XML"));
    BtnAnteprimaXml->setText(tr("Anteprima Xml"));
    BtnAnteprimaXml->setToolTip(tr("Anteprima nel Browser dell'xml"));
    BtnSalvaXml->setText(tr("Salva Xml su file"));
    BtnSalvaXml->setToolTip(tr("Salva Xml su file"));
    BtnValidate->setText(tr("Valida Xml"));
    BtnValidate->setToolTip(tr("Valida Xml generato"));
}

// Loads the years, then the options, then refreshes the captions and the controls, since the last
// two depend on what was read before. Without a generated year the form still opens, but printing
// and the XML stop at the empty year.
void TFormStampaEntr_Spese::showEvent(QShowEvent* event)
{
    TBudgetPrintForm::showEvent(event);
    m_dm->CFUtenti->open();
    m_dm->QueryAnniGenerati->close();
    m_dm->QueryAnniGenerati->open();
    if (m_dm->QueryAnniGenerati->isEmpty())
        ShowMsgDlg(windowTitle(), tr("Non è stato generato il Bilancio consuntivo per nessun Anno.Non sarà possibile procedere con le stampe"), IconInfo,
                   BtnOk);
    else
        EdtEsercizio->SetLookupValue(m_dm->QueryAnniGenerati->fieldByName(L("ESER"))->asString());
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    const print::OptionSource& options = print::PrintOptions();
    // Item 1 is euro and is chosen only for the value S; a missing option gives lire. The group is
    // hidden, so this is where its value comes from, and PreparaTemplate reads it for the format
    // of the totals.
    RGValuta->SetItemIndex(options.option(L("FLAGEURO")).value_or(QString()).trimmed() == QLatin1String("S") ? 1 : 0);
    m_specialStatute = options.option(L("INDSTATSPECIALE")).value_or(QString()).trimmed();
    retranslateUi();
    PCSceltaStampe->setCurrentIndex(0);
    // Selecting tab 0 sends no signal when it is already the current one, so the controls are
    // brought into line by a direct call.
    PageChange();
    forms::HideWaitFrame();
}

// The queries are closed before the base form does its part, so that none of these four is still
// open when the views are dropped.
void TFormStampaEntr_Spese::done(int result)
{
    for (TCVOraQuery* q : {m_dm->CFUtenti, m_dm->CFStampaConsE, m_dm->CFStampaConsS, m_dm->QueryAnniGenerati})
        q->close();
    // the base form drops the session's views
    TBudgetPrintForm::done(result);
}

QString TFormStampaEntr_Spese::Year() const { return EdtEsercizio->LookupValue().trimmed(); }

// The second tab gives a single special statement; the first combines two radio groups through
// MainSequence. TemplateNames and InviaStampa both start from this list, so they agree on what is
// printed and in which order.
std::vector<TFormStampaEntr_Spese::Statement> TFormStampaEntr_Spese::Sequence() const
{
    if (PCSceltaStampe->currentIndex() == 1)
        return {RgpAltre->ItemIndex() == 1 ? FondiComunitari : FunzioniDelegate};
    return MainSequence(RGEntr_Spese->ItemIndex(), RGRiepilogo->ItemIndex());
}

// The first index is the side and the second the summary choice. Side 2 with summary 2 gives four
// statements, each side followed by its own summary; side 2 with summary 1 gives the summary of
// expenditure before that of revenue.
std::vector<TFormStampaEntr_Spese::Statement> TFormStampaEntr_Spese::MainSequence(int side, int summary)
{
    static const std::vector<Statement> table[3][3] = {
        {{Entrate}, {RiepilogoEntrate}, {Entrate, RiepilogoEntrate}},
        {{Spese}, {RiepilogoSpese}, {Spese, RiepilogoSpese}},
        {{Entrate, Spese}, {RiepilogoSpese, RiepilogoEntrate}, {Entrate, RiepilogoEntrate, Spese, RiepilogoSpese}}};
    // A radio group with nothing selected can give -1; the clamp turns it into 0, and an index
    // above 2 into 2, so the table is not read outside its bounds.
    return table[std::clamp(side, 0, 2)][std::clamp(summary, 0, 2)];
}

// The statute matters for the delegated functions alone; the other statements have one template. A
// new statement needs a case here and one in PrepareStatementData.
QString TFormStampaEntr_Spese::TemplateOf(Statement s, bool specialStatute)
{
    switch (s) {
    case Entrate: return L("RptGestEntrate.rtm");
    case Spese: return L("RptGestSpese.rtm");
    case RiepilogoEntrate: return L("RptGestRiep_Entrate.rtm");
    case RiepilogoSpese: return L("RptGestRiep_Spese.rtm");
    case FunzioniDelegate: return specialStatute ? L("RptFunzDelRegioneValdora.rtm") : L("RptFunzDelRegione.rtm");
    case FondiComunitari: return L("RptFondiOrgComunitari.rtm");
    }
    return {};
}

// Names the template of the one statement in m_current, while TemplateNames lists those of the
// whole selection.
QString TFormStampaEntr_Spese::TemplateName() const { return TemplateOf(m_current, m_specialStatute == QLatin1String("1")); }

QStringList TFormStampaEntr_Spese::TemplateNames() const
{
    QStringList names;
    for (const Statement s : Sequence())
        names << TemplateOf(s, m_specialStatute == QLatin1String("1"));
    return names;
}

// Chooses the query of the statement, sets its text and column types, binds the year and opens it.
// The returned data points to a query owned by the data module: InviaStampa closes it after the
// print, and it must not be deleted.
budget::TBudgetPrintForm::PrintData TFormStampaEntr_Spese::PrepareStatementData(Statement s)
{
    PrintData d;
    d.templateFile = TemplateOf(s, m_specialStatute == QLatin1String("1"));
    d.emptyTitle = windowTitle();
    // The template of the expenditure summary has other names for the heading and the coat of arms
    // than those used for the remaining statements.
    d.headingLabel = s == RiepilogoSpese ? L("LabelComuneItappreport2") : L("LabelComuneItaEntrate");
    d.coatOfArms = s == RiepilogoSpese ? L("StemmaComuneItappreport2") : L("StemmaComuneItaEntrate");
    const qint64 year = Year().toLongLong();
    TCVOraQuery* q = nullptr;
    switch (s) {
    case Entrate:
    case Spese: {
        const bool revenue = s == Entrate;
        q = revenue ? m_dm->CFStampaConsE : m_dm->CFStampaConsS;
        const QString view = revenue ? L("VWPRNCFSTAMPACONSE") : L("VWPRNCFSTAMPACONSS");
        q->close();
        // The text is set anew at each print, so the current choice of RGMov counts. Both
        // conditions contain :ESER, which the common code below binds without knowing which one
        // was used. The order by UEB, CAP and ART keeps a budget code's chapters together.
        q->setSql(L("SELECT * FROM %1 WHERE %2 ORDER BY UEB, CAP, ART").arg(view, RGMov->ItemIndex() == 1 ? Moved(revenue) : L("ESER = :ESER")));
        break;
    }
    case RiepilogoEntrate:
    case RiepilogoSpese: {
        const bool revenue = s == RiepilogoEntrate;
        // Both summaries use this one query with a different text, so one has to be finished
        // before the next is prepared; the loop in InviaStampa works that way.
        q = m_dm->QueryStampeRiep;
        q->close();
        q->setSql(SummaryByTitleSql(revenue ? L("VWPRNRIEPGENE") : L("VWPRNRIEPGENS"), revenue, {L("IMPORTO")}));
        q->setMultiLanguageFields({L("DESTIT")});
        break;
    }
    case FunzioniDelegate: q = m_dm->VWCFSTAMPACONSSREG; break;
    case FondiComunitari: q = m_dm->VWCFSTAMPACONSSCOM; break;
    }
    // Needed for the two special statements, whose queries are not closed in the switch: reopening
    // with another year must not show the rows of the earlier one.
    q->close();
    // Both lists have fourteen names, which the fixed limit relies on. They are set on whichever
    // query was chosen, revenue or expenditure alike, and before it is opened.
    for (const char* const* list : {kRevenueAmounts, kExpenditureAmounts})
        for (int i = 0; i < 14; ++i)
            q->setColumnType(L(list[i]), FieldType::Amount);
    for (const char* c : {"IMPMAGGMINRESSEGN", "IMPMAGGMINCOMPSEGN", "IMPMINRESSEGN", "IMPMINCOMPSEGN", "STANZINI", "IMPORTO"})
        q->setColumnType(L(c), FieldType::Amount);
    q->paramByName(L("ESER")).setAsInteger(year);
    q->open();
    d.dataSet = q;
    return d;
}

// Adapts the loaded template to m_current and to the options chosen. The named components are
// tested for null, since the templates do not all have to contain them.
void TFormStampaEntr_Spese::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    // the chapter rows only with "Esplosione Capitoli": "Codici di Bilancio" prints the totals by budget code
    if (m_current != RiepilogoEntrate && m_current != RiepilogoSpese)
        report.band(report::BandKind::Detail).visible = RGCap_Bilancio->ItemIndex() == 1;
    if (auto* c = report.component(L("LblEsercizio")))
        c->text = tr("Esercizio %1").arg(Year());
    // the summaries' totals without decimals for an account kept in lire
    const QString format = RGValuta->ItemIndex() == 1 ? L("#,0.00;(#,0.00)") : L("#,0;(#,0)");
    for (const char* name : {"ppVariable1", "ppVariable2", "ppVariable3"})
        if (auto* c = report.component(L(name)))
            c->format = format;
    // the working date in a single-language installation, and always in the summary of revenue and the special statements
    if (!CartellaBilingue() || m_current == RiepilogoEntrate || m_current == FunzioniDelegate || m_current == FondiComunitari)
        for (const char* name : {"ppLblDtLav", "ppLblDtLav2"})
            if (auto* c = report.component(L(name)))
                c->text = CurrentWorkDate().toString(L("dd/MM/yyyy"));
}

// Prints the chosen statements one after the other and returns true if at least one came out, so a
// partly empty selection still counts as printed. m_printed keeps those that succeeded, in order.
bool TFormStampaEntr_Spese::InviaStampa()
{
    m_printed.clear();
    if (Year().isEmpty()) {
        ShowMsgDlg(tr("Errore"), tr("Attenzione anno di pluriennale non valido, o anno non presente"), IconWarning, BtnOk);
        return false;
    }
    std::vector<Statement> sequence = Sequence();
    if (Progettazione()) {
        // the designer opens on the four main templates alone, one at a time
        const bool designable = PCSceltaStampe->currentIndex() == 0 && RGEntr_Spese->ItemIndex() != 2 && RGRiepilogo->ItemIndex() != 2;
        if (!designable)
            return false;
    }
    bool any = false;
    // each empty statement says so and the next ones are still printed
    for (const Statement s : sequence) {
        // Set before the data is prepared and the report is run: TemplateName and PreparaTemplate
        // read m_current and not the loop variable.
        m_current = s;
        // Also set per statement, because PreparaTemplate asks for it when it decides on the
        // working date. The two special statements are not bilingual.
        SetCartellaBilingue(s != FunzioniDelegate && s != FondiComunitari);
        forms::ShowWaitFrame(fcStatusBarDown, 2);
        const PrintData data = PrepareStatementData(s);
        if (EseguiReport(data)) {
            m_printed.push_back(s);
            any = true;
        }
        // Closed whether or not the report was printed; the next statement may use the same query
        // with another text.
        data.dataSet->close();
        forms::HideWaitFrame();
    }
    // The loop leaves m_current at the last statement printed, for example the expenditure
    // summary. This puts back the first one of the selection and the folder that goes with the
    // current tab.
    RGEntr_SpeseClick();
    return any;
}

// The common refresh for the choices of the first tab, also called by the other handlers and after
// a print. The first statement of the sequence becomes the current one, which decides the template
// that RefreshCustom finds.
void TFormStampaEntr_Spese::RGEntr_SpeseClick()
{
    const std::vector<Statement> seq = Sequence();
    m_current = seq.empty() ? Entrate : seq.front();
    SetCartellaBilingue(PCSceltaStampe->currentIndex() == 0);
    RefreshCustom();
    // On the first tab the XML needs a single side, no summary and the budget codes: Entrate or
    // Spese with the first item of the other two groups. On the second tab the state is left to
    // PageChange.
    if (PCSceltaStampe->currentIndex() == 0)
        GBCreazioneXml->setEnabled(RGRiepilogo->ItemIndex() == 0 && RGCap_Bilancio->ItemIndex() == 0 && RGEntr_Spese->ItemIndex() != 2);
}

// The summaries ignore the choice by chapters and the one of moved rows, so both groups are closed
// for "Solo Riepilogo". RGMov also goes back to "Tutti", so that no disabled filter remains
// selected.
void TFormStampaEntr_Spese::RGRiepilogoClick()
{
    const bool summaryOnly = RGRiepilogo->ItemIndex() == 1;
    RGCap_Bilancio->setEnabled(!summaryOnly);
    RGMov->setEnabled(!summaryOnly);
    if (summaryOnly)
        RGMov->SetItemIndex(0);
    RGEntr_SpeseClick();
}

// The group's title names what is being filtered, so it changes together with the level of detail;
// retranslateUi applies the same rule.
void TFormStampaEntr_Spese::RGCap_BilancioClick()
{
    RGMov->setTitle(RGCap_Bilancio->ItemIndex() == 1 ? tr("Capitoli") : tr("Codici di bilancio"));
    RGEntr_SpeseClick();
}

// Does for the second tab what RGEntr_SpeseClick does for the first, with the bilingual folder
// switched off.
void TFormStampaEntr_Spese::RgpAltreClick()
{
    m_current = RgpAltre->ItemIndex() == 1 ? FondiComunitari : FunzioniDelegate;
    SetCartellaBilingue(false);
    RefreshCustom();
}

// Brings the controls into line with the tab shown. The special statements use fixed queries
// without the filter on moved rows, so RGMov is closed and reset there; back on the first tab it
// stays at "Tutti" until chosen again.
void TFormStampaEntr_Spese::PageChange()
{
    if (PCSceltaStampe->currentIndex() == 0) {
        RGMov->setEnabled(RGRiepilogo->ItemIndex() != 1);
        RGEntr_SpeseClick();
    } else {
        RGMov->setEnabled(false);
        RGMov->SetItemIndex(0);
        RgpAltreClick();
        // Both special statements have a certificate, so the XML is open whatever was chosen on
        // the first tab. It comes after RgpAltreClick, which does not touch this group.
        GBCreazioneXml->setEnabled(true);
    }
}

// --- certificates -----------------------------------------------------------------------------------

std::optional<print::AccountCertificate> TFormStampaEntr_Spese::CertificateKind() const
{
    if (PCSceltaStampe->currentIndex() == 1)
        return RgpAltre->ItemIndex() == 1 ? print::AccountCertificate::FondiComunitari : print::AccountCertificate::FunzioniDelegate;
    // A certificate covers one side. With both chosen there is no kind, and BuildXml and
    // certificate give up on the empty value.
    if (RGEntr_Spese->ItemIndex() == 2)
        return std::nullopt;
    return RGEntr_Spese->ItemIndex() == 0 ? print::AccountCertificate::Entrate : print::AccountCertificate::Spese;
}

// Collects the rows to report and has the body built from them; an empty result means that no XML
// is to be produced. A probe comes first, so that a year without data stops before the form is
// disabled and the rows are read.
std::optional<QStringList> TFormStampaEntr_Spese::BuildXml()
{
    const std::optional<print::AccountCertificate> kind = CertificateKind();
    if (!kind)
        return std::nullopt;
    using K = print::AccountCertificate;
    const QString function = *kind == K::Entrate ? L("fnVWXMLConsEntrata") : *kind == K::Spese ? L("fnVWXMLConsSpesa") : L("fnVWXMLFunDelFondiCom");
    // the probe: the total of title 1
    QStringList probe{Year(), L("1"), QString()};
    if (*kind != K::Entrate)
        probe << QString();
    probe << L("S");
    if (*kind == K::FunzioniDelegate || *kind == K::FondiComunitari)
        probe << (*kind == K::FunzioniDelegate ? L("D") : L("C"));
    if (!print::CertificateViewLines(budget::BudgetProc(), m_dm->Session(), function, probe))
        return std::nullopt;
    // the form comes back and the wait frame goes in every case, also when the walk fails
    struct Busy {
        TFormStampaEntr_Spese* form;
        explicit Busy(TFormStampaEntr_Spese* f) : form(f)
        {
            // The destructor undoes both steps in reverse order. The object is created after the
            // probe, so the earlier exits leave the form untouched.
            form->setEnabled(false);
            forms::ShowWaitFrame(form->fcStatusBarDown, 1);
        }
        ~Busy()
        {
            forms::HideWaitFrame();
            form->setEnabled(true);
        }
    } busy(this);
    print::AccountWalk walk;
    walk.kind = *kind;
    walk.kindOfBody = print::GetSiglaTipoEnte(print::PrintOptions());
    walk.year = Year();
    // The walk asks for its amounts through this callback. The function name is captured by value,
    // and the form has to outlive the walk, which it does because the body is built before
    // BuildXml returns.
    walk.lines = [this, function](const QStringList& args) { return print::CertificateViewLines(budget::BudgetProc(), m_dm->Session(), function, args); };
    // the rows walked: the chart of revenue, the chart of expenditure, the special statement's rows
    const QString rows = *kind == K::Entrate
        ? L("Select t.CODTIT, c.CODCAT from CFTITOLI t join CFCATEGORIE c on c.APP = t.APP and c.CODTIT = t.CODTIT where t.APP = 'E'\n"
            "order by LENGTH(t.CODTIT), t.CODTIT, LENGTH(c.CODCAT), c.CODCAT")
        : *kind == K::Spese ? L("select CODTIT, CODFNZ, CODSER from CFXMLS order by LENGTH(CODTIT), CODTIT, LENGTH(CODFNZ), CODFNZ, LENGTH(CODSER), CODSER")
                            : L("select CODTIT, CODFNZ, CODSER from %1 where ESER = :ESER order by UEB, CAP, ART")
                                  .arg(*kind == K::FunzioniDelegate ? L("VWCFSTAMPACONSSREG") : L("VWCFSTAMPACONSSCOM"));
    // The codes are texts, hence the ordering by length first in the two chart queries: "2" comes
    // before "10", which a plain text order would reverse.
    TCVOraQuery q(m_dm->Session(), rows);
    q.setObjectName(*kind == K::Entrate ? L("QAnagrafica") : L("CFXMLUEB"));
    // The two charts are read without a year and have no such parameter; only the rows of the
    // special statements depend on it.
    if (*kind == K::FunzioniDelegate || *kind == K::FondiComunitari)
        q.paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    q.open();
    // The levels name the columns that make up a row, from the outer to the inner. Revenue has
    // two, title and category; the others have three, and they must be among the columns selected
    // above.
    const QStringList levels = *kind == K::Entrate ? QStringList{L("CODTIT"), L("CODCAT")} : QStringList{L("CODTIT"), L("CODFNZ"), L("CODSER")};
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString& level : levels)
            row << q.fieldValue(level).toString().trimmed();
        walk.rows.push_back(row);
    }
    q.close();
    // An empty chart means there is nothing to build on, so revenue and expenditure end without
    // XML. For the special statements having no rows is a valid case, and a body with zero totals
    // is returned after the message.
    if (walk.rows.empty()) {
        if (*kind == K::Entrate || *kind == K::Spese) {
            ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
            return std::nullopt;
        }
        ShowMsgDlg(windowTitle(), tr("Dati non trovati.Verrà generato un xml con i totali a 0"), IconWarning, BtnOk);
        return print::EmptyFunzioniBody();
    }
    return print::AccountCertificateBody(walk);
}

bool TFormStampaEntr_Spese::certificate(bool (print::TXmlCertificateWriter::*action)(const print::XmlCertificate&, const print::CoverValues&,
                                                                                       const print::TXmlCertificateWriter::Build&))
{
    // The three buttons differ only in the writer's method, passed as a pointer. Without a kind or
    // a year it returns false before a writer is created. BuildXml is handed over as a callback,
    // so it runs when the writer asks for the body, on the choices the form has at that moment.
    const std::optional<print::AccountCertificate> kind = CertificateKind();
    if (!kind || Year().isEmpty())
        return false;
    const print::OptionSource& options = print::PrintOptions();
    print::TXmlCertificateWriter writer(this, options);
    return (writer.*action)(print::AccountCertificateOf(*kind, print::GetSiglaTipoEnte(options)), print::CertificateCover(m_dm->Session(), Year()), [this] { return BuildXml(); });
}

bool TFormStampaEntr_Spese::AnteprimaXml() { return certificate(&print::TXmlCertificateWriter::Anteprima); }
bool TFormStampaEntr_Spese::SalvaXml() { return certificate(&print::TXmlCertificateWriter::Salva); }
bool TFormStampaEntr_Spese::ValidaXml() { return certificate(&print::TXmlCertificateWriter::Valida); }

} // namespace corvan::final_accounts
