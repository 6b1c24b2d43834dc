/*
 * Prints the financial situation at the working date, either in detail by title or as totals only.
 * The summary amounts arrive from the caller as text and go into labels in both layouts; the
 * detailed one also reads revenue and expenditure rows from two views the server makes on request.
 * For a print, prepara opens the views, loads the template, fills the labels, runs the report and
 * drops the views again. ModificaReport feeds the same data to the layout editor's preview. The
 * chosen print type decides the template, the need for server data and whether a personal layout
 * is offered.
 */
#include "treasury/FrmStampaSitFinanz.h"

#include "base/MsgDlg.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/RightsPanel.h"
#include "database/treasury/FinancialSituationCalls.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"
#include "treasury/CashSupport.h"
#include "values/Formats.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// When set, it receives the form in place of exec().
TFormStampaSitFinanz::Driver g_driver;

const char* const kDetailed = "RptSitFinanz.rtm";
const char* const kTotals = "RptSitFinanzTot.rtm";

// "#,0.00" of an amount's text; the text itself when it is no amount.
QString Formatted(const QString& text)
{
    const std::optional<Amount> a = Amount::parse(text);
    return a ? FormatAmount(*a) : text;
}

} // namespace

// Returns the former driver so that the caller can restore it.
TFormStampaSitFinanz::Driver TFormStampaSitFinanz::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// The seven amounts are all strings and fill SituationAmounts by position. Swapping two of them
// still compiles and prints figures under the wrong labels, so the order here must follow the
// struct.
void TFormStampaSitFinanz::ShowPrintForm(const QString& user, const QString& orders, const QString& paid, const QString& collectionOrders,
                                         const QString& collected, const QString& fundOnOrders, const QString& fundOnCash, const QString& balance,
                                         QWidget* parent)
{
    TFormStampaSitFinanz form(user, {orders, paid, collectionOrders, collected, fundOnOrders, fundOnCash, balance}, parent);
    if (g_driver) {
        g_driver(form);
        // Runs even if the driver has already closed the form; the clean-up in done() can be
        // repeated because it empties its list of views.
        form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

TFormStampaSitFinanz::TFormStampaSitFinanz(const QString& user, const SituationAmounts& amounts, QWidget* parent)
    : QDialog(parent), m_user(user), m_amounts(amounts)
{
    setObjectName(L("FormStampaSitFinanz"));
    // Goes through the addresses of the two members so that both queries are set up alike. Their
    // SQL stays empty until apriTitoli knows the view names, while the column types are set once
    // here.
    for (TCVOraQuery** q : {&QEntrate, &QSpese}) {
        *q = new TCVOraQuery(TreasurySession(), QString(), this);
        for (const char* a : {"IMPREV", "IMPMAND", "IMPCASSA"})
            (*q)->setColumnType(L(a), FieldType::Amount);
        (*q)->setMultiLanguageFields({L("DESTIT")});
    }
    QEntrate->setObjectName(L("QEntrate"));
    QSpese->setObjectName(L("QSpese"));

    auto* root = new QVBoxLayout(this);
    AddCashFormMenu(this, root, false);

    auto* top = new QHBoxLayout;
    ToolBar = NewCashToolBar(this, BtnEsci, BtnAiuto);
    BtnModificaReport = TrCaption(new QPushButton(ToolBar), QT_TR_NOOP("Modifica Report"), tr);
    BtnModificaReport->setObjectName(L("BtnModificaReport"));
    BtnModificaReport->setAutoDefault(false);
    ToolBar->addWidget(BtnModificaReport);
    ChkStpPers = TrCaption(new QCheckBox(ToolBar), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    ToolBar->addWidget(ChkStpPers);
    top->addWidget(ToolBar, 1);
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    top->addWidget(FrmFramLang1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    RGTipoStampa = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP(" Tipo di stampa "), tr);
    RGTipoStampa->setObjectName(L("RGTipoStampa"));
    body->addWidget(RGTipoStampa, 1);
    auto* bar = TrCaption(new QGroupBox(this), QT_TR_NOOP("Menù Gestione"), tr);
    bar->setObjectName(L("OutlookBar"));
    auto* barLayout = new QVBoxLayout(bar);
    const auto command = [&](QPushButton*& b, const char* name, const char* caption) { b = CommandButton(bar, barLayout, name, caption, tr); };
    command(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"));
    command(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    barLayout->addStretch(1);
    body->addWidget(bar);
    root->addLayout(body, 1);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Utente"));
    root->addWidget(StatusBar);

    connect(BtnModificaReport, &QPushButton::clicked, this, [this] { ModificaReport(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    // Connected before the first choice is set, so every later change of print type renews the
    // template-dependent controls.
    connect(RGTipoStampa, &controls::TCVRadioGroup::OnChange, this, [this] { SceltaStampa(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
    RGTipoStampa->SetItemIndex(Detailed);
    // Called directly because retranslateUi has already selected Detailed, so setting the same
    // index again may bring no change event.
    SceltaStampa();
}

TFormStampaSitFinanz::~TFormStampaSitFinanz() { chiudiTitoli(); }

// Everything except Totals, even no selection, means the detailed template. prepara and
// ModificaReport use the same test, so template and data stay in step.
QString TFormStampaSitFinanz::TemplateName() const { return L(RGTipoStampa->ItemIndex() == Totals ? kTotals : kDetailed); }

// Brings the controls in line with the user's rights and the chosen template. The check box is
// shown and ticked exactly when a personal layout exists, so changing the print type discards a
// tick the user had removed.
void TFormStampaSitFinanz::SceltaStampa()
{
    BtnModificaReport->setVisible(print::IsUtenteStampePers(TreasurySession(), GetSessionCode()));
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguageOf(FrmFramLang1));
    const bool personal = print::EsisteReportPers(print::PrintOptions(), TemplateName(), &menu, false);
    ChkStpPers->setVisible(personal);
    ChkStpPers->setChecked(personal);
}

// Has the server make the two views for the working date and opens a query on each. On success the
// caller must call chiudiTitoli when done; on failure nothing is left open.
bool TFormStampaSitFinanz::apriTitoli()
{
    // Must come before m_views is overwritten, or the names of earlier views would be lost and
    // those views never dropped.
    chiudiTitoli();
    const auto out = Call<sf::fnVwPrnSituazFinanz>(TreasuryProc(), { .DTALAVORO = CurrentWorkDate() });
    if (!out)
        return false;
    // Stored before the names are checked, so that chiudiTitoli knows both on the way out. The
    // first is for revenue, the second for expenditure.
    m_views = QStringList { out->VISTAENTRATE.text(), out->VISTASPESE.text() };
    const std::pair<TCVOraQuery*, QString> sets[] = {{QEntrate, m_views.value(0)}, {QSpese, m_views.value(1)}};
    for (const auto& [q, view] : sets) {
        // only a plain name the server gave is spelled into the selection
        if (!IsSqlIdentifier(view)) {
            ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
            // If the second name is refused, the first query is already open; this closes it too.
            chiudiTitoli();
            return false;
        }
        q->setSql(L("SELECT * FROM %1 ORDER BY CODTIT").arg(view));
        q->open();
    }
    return true;
}

// Closes the queries before dropping the views they read. It is called before opening, after use,
// in done() and in the destructor; clearing the list keeps a view from being dropped twice.
void TFormStampaSitFinanz::chiudiTitoli()
{
    QEntrate->close();
    QSpese->close();
    DropPrintViews(m_views);
    m_views.clear();
}

// Fills the labels for both the print and the editor's preview, so the two show the same values.
// It changes only the definition it is given; the language affects only the heading.
void TFormStampaSitFinanz::impostaEtichette(report::ReportDefinition& r, QChar language) const
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    if (auto* c = r.component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    const QString date = CurrentWorkDate().toString(L("dd/MM/yyyy"));
    // Year and date come from the working date, and the amounts from the caller, not from the rows
    // of the views. In the detailed layout they are therefore not recalculated from what is
    // listed.
    const std::pair<const char*, QString> labels[] = {
        {"LabelComune", print::GetIntestazioneEnteLingue(options, false, &menu).value(0)},
        {"LblEsercizio", QString::number(CurrentWorkDate().year())},
        {"LblDataLavoro", date},
        {"LblDataLavoro2", date},
        {"LblMandati", Formatted(m_amounts.orders)},
        {"LblPagati", Formatted(m_amounts.paid)},
        {"LblReversali", Formatted(m_amounts.collectionOrders)},
        {"LblRiscossi", Formatted(m_amounts.collected)},
        {"LblFondoMandati", Formatted(m_amounts.fundOnOrders)},
        {"LblFondoCassa", Formatted(m_amounts.fundOnCash)},
        {"LblSaldoIniziale", Formatted(m_amounts.balance)},
    };
    // A label the template does not have is passed over, so a personal layout may leave some out.
    for (const auto& [name, text] : labels)
        if (auto* c = r.component(L(name)))
            c->text = text;
}

// Returns null when any step fails, and drops the views on every path that opened them.
std::shared_ptr<report::Document> TFormStampaSitFinanz::prepara()
{
    const bool detailed = RGTipoStampa->ItemIndex() != Totals;
    // the totals are those shown: the server is asked nothing
    if (detailed && !apriTitoli())
        return {};
    const QChar language = PrintLanguageOf(FrmFramLang1);
    // The tick chooses between personal and standard layout; SceltaStampa clears it when no
    // personal layout exists.
    std::shared_ptr<report::ReportDefinition> t = LoadFormTemplate(this, TemplateName(), language, ChkStpPers->isChecked());
    if (!t) {
        // The views are already open at this point in a detailed print, so a missing template has
        // to release them as well.
        chiudiTitoli();
        return {};
    }
    impostaEtichette(*t, language);
    // Built for both print types, but given to the runner only in the detailed one; for totals the
    // two queries are closed.
    report::DataSetPipeline revenue(L("DBEntrate"), QEntrate), expenditure(L("DBSpese"), QSpese);
    // An empty pipeline under the name the template expects: the totals layout gets its main
    // pipeline with no fields or rows, and shows only its labels.
    report::MemoryPipeline none(t->pipeline, {});
    report::ReportRunner runner(t);
    if (detailed) {
        runner.setPipeline(&revenue);
        runner.setPipeline(&expenditure);
    } else {
        runner.setPipeline(&none);
    }
    report::RunResult r = runner.run();
    // The rows are needed only while the runner works, so the views go before a possible error
    // message, which would keep them alive until the user answers.
    chiudiTitoli();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// Preview and print share prepara and differ only in the last argument.
bool TFormStampaSitFinanz::Anteprima() { return ShowOrPrint(this, [this] { return prepara(); }, false); }

bool TFormStampaSitFinanz::Stampa() { return ShowOrPrint(this, [this] { return prepara(); }, true); }

// Opens the editor on the layout of the current print type, with real data behind its preview. If
// the views cannot be opened, the editor does not start.
bool TFormStampaSitFinanz::ModificaReport()
{
    const bool detailed = RGTipoStampa->ItemIndex() != Totals;
    if (detailed && !apriTitoli())
        return false;
    const QChar language = PrintLanguageOf(FrmFramLang1);
    report::DataSetPipeline revenue(L("DBEntrate"), QEntrate), expenditure(L("DBSpese"), QSpese);
    report::TemplatePreviewData preview;
    // For totals the list stays empty and the preview has only the labels.
    if (detailed)
        preview.pipelines = {&revenue, &expenditure};
    // The language is captured by value, so the preview's labels keep the language with which the
    // editor was opened.
    preview.prepare = [this, language](report::ReportDefinition& r) { impostaEtichette(r, language); };
    const bool personal = print::EditPersonalLayout(windowTitle(), print::PrintOptions(), TemplateName(), language, this, preview);
    // Only after the editor has returned, because its preview reads the two open queries through
    // the local pipelines.
    chiudiTitoli();
    // Editing can change whether a personal layout exists, so the check box is brought up to date.
    SceltaStampa();
    return personal;
}

// Drops any views still listed before the dialog ends; the destructor repeats this without effect.
void TFormStampaSitFinanz::done(int result)
{
    chiudiTitoli();
    QDialog::done(result);
}

void TFormStampaSitFinanz::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Stampa situazione finanziaria"));
    // The choice is saved because the items are replaced to change their language. On the first
    // call nothing is selected, the index is negative and Detailed is taken.
    const int choice = RGTipoStampa->ItemIndex();
    // The order of the texts must match Detailed and Totals, since ItemIndex is compared with
    // those values elsewhere.
    RGTipoStampa->SetItems({tr("Dettagliata per titoli"), tr("Totali")});
    RGTipoStampa->SetItemIndex(choice < 0 ? Detailed : choice);
    if (StatusBar->PanelCount() > 0)
        StatusBar->Panel(0)->setText(table::UserPanelText(m_user));
}

void TFormStampaSitFinanz::changeEvent(QEvent* event)
{
    // Switching the language renews captions and choices but keeps the selected print type.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
