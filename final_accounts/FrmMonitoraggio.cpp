/*
 * Previews or prints the monitoring statements of a year, with figures calculated at a chosen day:
 * revenue, expenditure and their summaries. Both commands go through Reports, which checks the
 * criteria, has the server compute the figures once and then builds one document for each entry of
 * StatementSequence. m_statement is the state that ties the steps together: Reports sets it before
 * each Report call, and the methods choosing the template, query and component names read it. The
 * rows are found again by year and session code, so the computation and the queries must use the
 * same pair.
 */
#include "final_accounts/FrmMonitoraggio.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "final_accounts/DMConsuntivo.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportPreview.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// With IsSummary this splits the four statements along two independent lines, side and kind:
// RevenueSummary answers true to both.
bool IsRevenue(Statement s) { return s == Statement::Revenue || s == Statement::RevenueSummary; }
// One list serves all four statements: PreparaDati declares every name on whichever query it is
// about to open. A new amount column has to be added here to be typed as an amount.
const char* const kAmounts[] = {
    "STANZINI", "IMPRESBIL", "IMPCOMPBIL", "IMPTOTBIL", "IMPRESRIP", "IMPCOMPRIP", "IMPTOTRIP", "IMPRESRISC", "IMPCOMPRISC", "IMPTOTRISC",
    "IMPRESACC", "IMPCOMPACC", "IMPTOTACC", "IMPMAGGMINRES", "IMPMAGGMINCOMP", "IMPMAGGMINRESSEGN", "IMPMAGGMINCOMPSEGN", "IMPRESMAND",
    "IMPCOMPMAND", "IMPTOTMAND", "IMPRESIMP", "IMPCOMPIMP", "IMPTOTIMP", "IMPMINRES", "IMPMINCOMP", "IMPMINRESSEGN", "IMPMINCOMPSEGN", "IMPORTO"};

bool IsSummary(Statement s) { return s == Statement::RevenueSummary || s == Statement::ExpenditureSummary; }

} // namespace

// The arguments are the item indexes of RGEntr_Spese and RGRiepilogo. For sides, 0 is revenue, 1
// expenditure and anything else both; for summary, 1 is summaries alone, 2 each statement followed
// by its summary, and anything else statements alone. So (2, 2) gives Revenue, RevenueSummary,
// Expenditure, ExpenditureSummary, while (2, 1) gives ExpenditureSummary, RevenueSummary.
std::vector<Statement> StatementSequence(int sides, int summary)
{
    using S = Statement;
    const bool revenue = sides != 1, expenditure = sides != 0;
    std::vector<S> out;
    if (summary == 1) {
        // the summaries alone: expenditure first
        if (expenditure)
            out.push_back(S::ExpenditureSummary);
        if (revenue)
            out.push_back(S::RevenueSummary);
        return out;
    }
    if (revenue) {
        out.push_back(S::Revenue);
        if (summary == 2)
            out.push_back(S::RevenueSummary);
    }
    if (expenditure) {
        out.push_back(S::Expenditure);
        if (summary == 2)
            out.push_back(S::ExpenditureSummary);
    }
    return out;
}

TFormStampaMonitoraggio::TFormStampaMonitoraggio(TDMConsuntivo* dm, QWidget* parent)
    : print::TPrintForm("FormStampaMonitoraggio", false, budget::BudgetSession(), budget::BudgetProc(), L("PKSTAMPECHIUSURA"), parent), m_dm(dm)
{
    UseTr(&TFormStampaMonitoraggio::tr);
    HeadingLabel = L("LabelComuneItaEntrate");
    QGroupBox* yearBox = nullptr;
    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio", &yearBox);
    SetTrCaption(yearBox, QT_TR_NOOP("Esercizio di cui stampare il bilancio"), &TFormStampaMonitoraggio::tr, CaptionRole::ToolTip);
    EdtEsercizio = new controls::TCVDBLookupCombo(this);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetLookupTable(m_dm->DSAnno);
    EdtEsercizio->SetLookupField(L("ESER"));
    year->addWidget(EdtEsercizio, 0, 0);
    year->setColumnStretch(1, 1);
    QGridLayout* day = AddBox(QT_TR_NOOP("Calcolato alla"), "GBDataCalc");
    AddLabel(day, 0, 0, "LblDataCalc", QT_TR_NOOP("Data"));
    EdtDataCalc = new controls::TCVDBDateTime(this);
    EdtDataCalc->setObjectName(L("EdtDataCalc"));
    EdtDataCalc->SetEpoch(1950);
    day->addWidget(EdtDataCalc, 0, 1);
    day->setColumnStretch(2, 1);
    // The position of the items is their meaning: StatementSequence and compute test the index, so
    // reordering the choices here would change what is computed and printed.
    RGEntr_Spese = AddRadio(QT_TR_NOOP("Stampa"), "RGEntr_Spese", {{QT_TR_NOOP("Entrate"), "0"}, {QT_TR_NOOP("Spese"), "1"}, {QT_TR_NOOP("Entrambe"), "2"}});
    RGRiepilogo = AddRadio(QT_TR_NOOP("Riepilogo"), "RGRiepilogo",
                           {{QT_TR_NOOP("Senza Riepilogo"), "0"}, {QT_TR_NOOP("Solo Riepilogo"), "1"}, {QT_TR_NOOP("Tutto"), "2"}});
    RGCap_Bilancio = AddRadio(QT_TR_NOOP("Selezione di : "), "RGCap_Bilancio",
                              {{QT_TR_NOOP("Codici di Bilancio"), "0"}, {QT_TR_NOOP("Esplosione Capitoli"), "1"}});
    // it changes nothing of what is printed
    RGMov_Tutti = AddRadio(QT_TR_NOOP("Movimenti"), "RGMov_Tutti", {{QT_TR_NOOP("Tutti "), "0"}, {QT_TR_NOOP("Solo i Movimenti"), "1"}});
    Criteria()->addStretch(1);
    // With summaries alone the choice has no effect, as Adapt applies it only to the full
    // statements. OnShow repeats the rule for the initial state.
    connect(RGRiepilogo, &controls::TCVRadioGroup::OnChange, this, [this] { RGCap_Bilancio->setEnabled(RGRiepilogo->ItemIndex() != 1); });
    // the statements are a sequence: the commands print all of it
    QObject::disconnect(BtnAnteprima, &QPushButton::clicked, this, nullptr);
    QObject::disconnect(BtnStampa, &QPushButton::clicked, this, nullptr);
    // The new connections must come after the disconnects. A null slot drops every connection from
    // that signal to this form, and these two, having the form as their context, would be dropped
    // as well.
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { AnteprimaSequenza(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { StampaSequenza(); });
}

// Done here, while the object is still of this class, so that virtual calls made on the way reach
// its overrides; from a base destructor they no longer would. The data module must still exist at
// this point.
TFormStampaMonitoraggio::~TFormStampaMonitoraggio() { done(QDialog::Rejected); }

void TFormStampaMonitoraggio::ShowForm(const QString& caption, const QString& user)
{
    // Must outlive the form, hence the order of the two declarations.
    TDMConsuntivo dm;
    TFormStampaMonitoraggio form(&dm);
    Run(form, caption, user);
}

void TFormStampaMonitoraggio::OnShow()
{
    // No year limit applies here. Year and day start empty, so Check refuses to go on until both
    // have been chosen.
    m_dm->SetYearCondition(QString());
    m_dm->CFAnno->open();
    EdtEsercizio->SetLookupValue(QString());
    EdtDataCalc->SetDate(QDate());
    RGCap_Bilancio->setEnabled(RGRiepilogo->ItemIndex() != 1);
}

QString TFormStampaMonitoraggio::TemplateName() const
{
    switch (m_statement) {
    case Statement::Revenue: return L("RptGestEntrate.rtm");
    case Statement::RevenueSummary: return L("RptGestRiep_Entrate.rtm");
    case Statement::Expenditure: return L("RptGestSpese.rtm");
    case Statement::ExpenditureSummary: return L("RptGestRiep_Spese.rtm");
    }
    return QString();
}

// The day must fall in the chosen year: for 2023, 31 December 2023 passes and 1 January 2024 is
// refused.
bool TFormStampaMonitoraggio::Check()
{
    const QString year = EdtEsercizio->LookupValue().trimmed();
    if (year.isEmpty() || EdtDataCalc->IsEmpty()) {
        ShowMsgDlg(tr("Errore"), tr("Inserire Anno e Data"), IconWarning, BtnOk);
        return false;
    }
    if (QString::number(EdtDataCalc->Date().year()) != year) {
        ShowMsgDlg(tr("Errore"), tr("Non si può inserire una data che non sia relativa all'anno"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

// Runs the server functions for the chosen sides: index 0 calls only the one ending in E, 1 only
// the one ending in S, 2 both. The summary choice plays no part, so summaries alone need the same
// computation. The side is read from the last letter of the function name, which a renamed
// function would have to keep.
bool TFormStampaMonitoraggio::compute()
{
    const int sides = RGEntr_Spese->ItemIndex();
    const QStringList given{EdtEsercizio->LookupValue().trimmed(), EdtDataCalc->GetText(), GetSessionCode()};
    // expenditure before revenue; a refusal (its message shown) prints nothing of what the views held
    for (const char* fn : {"fnMonitoraggioS", "fnMonitoraggioE"}) {
        const bool revenue = QLatin1String(fn).endsWith(QLatin1Char('E'));
        if ((revenue && sides == 1) || (!revenue && sides == 0))
            continue;
        // A fresh copy for each call, so that nothing done to the list in one call can reach the
        // next.
        QStringList args = given;
        if (!CallStoredFunction(Proc(), L("PKSTAMPECHIUSURA"), L(fn), args))
            return false;
    }
    return true;
}

// Returns an empty list when the check or the computation fails; the callers' loops then do
// nothing and report false. All documents are built before the first is shown or printed.
std::vector<std::shared_ptr<report::Document>> TFormStampaMonitoraggio::Reports()
{
    if (!Check())
        return {};
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool computed = compute();
        // Override cursors stack in Qt, so the restore comes before the failure return to keep the
        // pair balanced.
        QApplication::restoreOverrideCursor();
        if (!computed)
            return {};
    }
    std::vector<std::shared_ptr<report::Document>> out;
    for (Statement s : StatementSequence(RGEntr_Spese->ItemIndex(), RGRiepilogo->ItemIndex())) {
        // Must precede Report(), since the template, the query and the adaptations all depend on
        // it.
        m_statement = s;
        out.push_back(Report());
    }
    return out;
}

bool TFormStampaMonitoraggio::AnteprimaSequenza()
{
    bool shown = false;
    for (const auto& doc : Reports())
        if (doc)
            shown = report::showPreview(doc, this) || shown;
    return shown;
}

bool TFormStampaMonitoraggio::StampaSequenza()
{
    bool printed = false;
    for (const auto& doc : Reports()) {
        if (!doc)
            continue;
        QString error;
        const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
        if (o == report::PrintOutcome::Failed && !error.isEmpty())
            ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        // Cancelling drops the rest of the sequence, whereas a failure moves on to the next
        // document. If the first prints and the second is cancelled, the third is not attempted
        // and the result is still true.
        if (o == report::PrintOutcome::Cancelled)
            break;
        printed = printed || o == report::PrintOutcome::Printed;
    }
    return printed;
}

// The two summaries share one query, so only one of them can be open at a time; the full
// statements have a query each.
TCVOraQuery* TFormStampaMonitoraggio::current() const
{
    if (IsSummary(m_statement))
        return m_dm->QueryStampeRiep;
    return IsRevenue(m_statement) ? m_dm->CFSTAMPAMONITORAGGIOE : m_dm->CFSTAMPAMONITORAGGIOS;
}

// Closes the query of the current statement and opens it again, so that it reads the figures just
// computed. It returns true even without rows; HasData tells whether there are any.
bool TFormStampaMonitoraggio::PreparaDati()
{
    const QString year = EdtEsercizio->LookupValue().trimmed(), session = GetSessionCode();
    TCVOraQuery* q = m_dm->QueryStampeRiep;
    if (IsSummary(m_statement)) {
        q->close();
        // The view name is put into the text because an identifier cannot be a bound parameter;
        // year and session stay bound. The parameters are set further down, after the text that
        // names them.
        q->setSql(L("SELECT * FROM %1 WHERE ESER = :ESER AND CODSES = :CODSES ORDER BY CODTIT")
                      .arg(IsRevenue(m_statement) ? L("VWPRNMONITRIEPGENE") : L("VWPRNMONITRIEPGENS")));
        q->setLanguageFields({L("DESTIT")});
    } else {
        q = IsRevenue(m_statement) ? m_dm->CFSTAMPAMONITORAGGIOE : m_dm->CFSTAMPAMONITORAGGIOS;
        q->close();
    }
    // the statements' amounts are cents
    for (const char* column : kAmounts)
        q->setColumnType(L(column), FieldType::Amount);
    q->setColumnType(L("DTACALCOLO"), FieldType::Date);
    q->paramByName(L("ESER")).setAsString(year);
    q->paramByName(L("CODSES")).setAsString(session);
    q->open();
    return true;
}

bool TFormStampaMonitoraggio::HasData() { return current()->active() && !current()->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaMonitoraggio::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), current()));
    return p;
}

bool TFormStampaMonitoraggio::BilingualTemplate() const { return true; }

void TFormStampaMonitoraggio::Adapt(report::ReportDefinition& t)
{
    // The expenditure summary uses other component names than the remaining three statements. Each
    // lookup is tested, so a component absent from the template is passed over.
    const bool second = m_statement == Statement::ExpenditureSummary;
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool bilingual = print::IsInstallazioneBilingue(options);
    if (auto* c = t.component(second ? L("StemmaComuneItappreport2") : L("StemmaComuneItaEntrate")))
        print::CaricaStemma(options, *c);
    // Blank lines are removed before joining: "A", "" and "B" become "A - B", without a doubled
    // separator.
    if (auto* c = t.component(second ? L("LabelComuneItappreport2") : L("LabelComuneItaEntrate")))
        c->text = print::GetIntestazioneEnteLingue(options, bilingual, &menu).filter(QRegularExpression(L("\\S"))).join(L(" - "));
    if (auto* c = t.component(L("LblEsercizio")))
        c->text = EdtEsercizio->LookupValue().trimmed();
    // the day the figures stand at, not the working day
    if (auto* c = t.component(second ? L("ppLblDtLav2") : L("ppLblDtLav")))
        c->text = EdtDataCalc->GetText();
    // Choosing budget codes hides the detail band and choosing chapters shows it; the summaries
    // keep the template's own setting.
    if (!IsSummary(m_statement))
        if (t.detail)
            t.detail->visible = RGCap_Bilancio->ItemIndex() == 1;
    // Comes last, when the heading, year and day texts are already filled in.
    if (bilingual)
        print::AdattaReportBilingue(options, t, PrintLanguage());
}

void TFormStampaMonitoraggio::AfterPrint()
{
    // Only the shared summary query is closed here. Those of the full statements stay open until
    // PreparaDati reopens them or CloseData runs.
    if (IsSummary(m_statement))
        m_dm->QueryStampeRiep->close();
}

// Also closes the year list, which OnShow opens again.
void TFormStampaMonitoraggio::CloseData()
{
    m_dm->CFSTAMPAMONITORAGGIOE->close();
    m_dm->CFSTAMPAMONITORAGGIOS->close();
    m_dm->QueryStampeRiep->close();
    m_dm->CFAnno->close();
}

} // namespace corvan::final_accounts
