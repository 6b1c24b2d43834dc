/*
 * Prints a yearly petty-cash account, month by month, either for the spending side or for the cash
 * agent. The flag m_agent, set once at construction, decides the package, view, template, voucher
 * table and group letter, so one form serves both. Check() accepts the year and the optional box,
 * then PreparaDati() opens three queries on the view that View() names: Main with the rows and
 * their month totals, TotA and TotV with the year's total of each column. HasData() and
 * Pipelines() have nothing to offer before that step. Adapt() then fills the heading and the box
 * labels of the loaded template, and CloseData() closes the queries.
 */
#include "petty_cash/FrmStampaAnticipazBEC.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "petty_cash/PettyCashForms.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace corvan::petty_cash {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// the months as the two languages print them
const char* const kMonths[12] = { "GENNAIO‡JÄNNER", "FEBBRAIO‡FEBRUAR", "MARZO‡MÄRZ", "APRILE‡APRIL", "MAGGIO‡MAI", "GIUGNO‡JUNI", "LUGLIO‡JULI",
    "AGOSTO‡AUGUST", "SETTEMBRE‡SEPTEMBER", "OTTOBRE‡OKTOBER", "NOVEMBRE‡NOVEMBER", "DICEMBRE‡DEZEMBER" };

// The month's name in the language of the print.
QString MonthNames(bool german)
{
    QString sql = L("CASE x.PERIODO");
    // PERIODO runs from 1 to 12, the array from 0 to 11, hence m + 1. Each entry is cut at the
    // double dagger (U+2021): for m = 2, section 0 gives MARZO and section 1 gives MÄRZ. The names
    // go into the SQL text as literals, so an apostrophe in one of them would end the literal
    // early.
    for (int m = 0; m < 12; ++m)
        sql += L(" WHEN %1 THEN '%2'").arg(m + 1).arg(L(kMonths[m]).section(QChar(0x2021), german ? 1 : 0, german ? 1 : 0));
    // There is no ELSE, so a PERIODO outside 1 to 12 gives a null month name.
    return sql + L(" END");
}

} // namespace

TFormStampaAnticipazBEC::TFormStampaAnticipazBEC(bool agent, QWidget* parent)
    : print::TPrintForm(agent ? "FormStampaGestAgCont" : "FormStampaAnticipazBEC", true, PettyCashSession(), PettyCashProc(),
          agent ? L("pkEconomatoEntrate") : L("pkEconomatoSpese"), parent),
      m_agent(agent)
{
    UseTr(&TFormStampaAnticipazBEC::tr);
    HeadingLabel = L("LblComune");
    Main = new TCVOraQuery(Session(), QString(), this);
    Main->setObjectName(L("Main"));
    for (TCVOraQuery** q : { &TotA, &TotV })
        *q = new TCVOraQuery(Session(), QString(), this);
    // The three queries share one list of amount columns, although TotA returns just TOTA and TotV
    // just TOTV. A total added to the SQL under a new name has to be added here too, or it isn't
    // declared as an amount.
    for (TCVOraQuery* q : { Main, TotA, TotV })
        for (const char* a : { "IMPORTO", "TOTALEA", "TOTALEV", "TOTA", "TOTV" })
            q->setColumnType(L(a), FieldType::Amount);
    Main->setColumnType(L("DATA"), FieldType::Date);
    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEser");
    CBEser = AddEdit(year, 0, 1, "CBEser", 4, true);
    RGTipo = AddRadio(QT_TR_NOOP("Tipo di Stampa"), "RGTipo", { { QT_TR_NOOP("Dettagliata"), "" }, { QT_TR_NOOP("Sintetica"), "Sint" } });
    RGTipo->SetColumns(2);
    QGridLayout* box = AddBox(QT_TR_NOOP("Cassa"), "GBCassa");
    EdtCodCassa = AddEdit(box, 0, 1, "EdtCodCassa", 9, false);
    Criteria()->addStretch(1);
}

// Called here rather than left to the base class because, while this destructor runs, virtual
// calls made from done() still reach the overrides of this class.
TFormStampaAnticipazBEC::~TFormStampaAnticipazBEC() { done(QDialog::Rejected); }

void TFormStampaAnticipazBEC::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaAnticipazBEC form(false);
    Run(form, caption, user);
}

void TFormStampaAnticipazBEC::ShowFormAgCont(const QString& caption, const QString& user)
{
    TFormStampaAnticipazBEC form(true);
    Run(form, caption, user);
}

bool TFormStampaAnticipazBEC::summary() const { return RGTipo->GetValue() == QLatin1String("Sint"); }

QString TFormStampaAnticipazBEC::TemplateName() const
{
    // The value of the radio button is itself part of the file name: the empty value gives
    // RptAnticipazBEC.rtm, "Sint" gives RptAnticipazBECSint.rtm. Changing a value in the
    // constructor changes the template that is looked for, as well as summary().
    return (m_agent ? L("RptAgenteCont") : L("RptAnticipazBEC")) + RGTipo->GetValue() + L(".rtm");
}

QString TFormStampaAnticipazBEC::PerBox(const QString& sql, const QString& view)
{
    // a whole name only: the summary view's name begins with the detailed one's
    QString out = sql;
    // The word boundaries keep vwPRNGestAntPiccS from matching inside vwPRNGestAntPiccSGr, where a
    // letter follows. The match ignores case, but the replacement is written in the case of
    // `view`.
    return out.replace(QRegularExpression(L("\\b%1\\b").arg(QRegularExpression::escape(view)), QRegularExpression::CaseInsensitiveOption), view + L("Cassa"));
}

QString TFormStampaAnticipazBEC::View() const
{
    const QString base = (m_agent ? L("vwPRNGestAgenteCont") : L("vwPRNGestAntPiccS")) + (summary() ? L("Gr") : QString());
    // The suffixes add up in a fixed order, first Gr for the summary and then Cassa for one box:
    // the agent's summary for a box reads vwPRNGestAgenteContGrCassa.
    return EdtCodCassa->GetText().trimmed().isEmpty() ? base : PerBox(base, base);
}

QString TFormStampaAnticipazBEC::DatePlace(const QString& heading) { return heading + L(", lì ") + QString(24, QLatin1Char('_')); }

void TFormStampaAnticipazBEC::OnShow()
{
    // the newest year with vouchers of the side, the working year without any
    const QString latest = FirstValue(Session(), m_agent ? L("SELECT MAX(ESER) FROM ECBECENTRATA") : L("SELECT MAX(ESER) FROM ECBECSPESA"));
    CBEser->SetText(latest.isEmpty() ? QString::number(CurrentWorkDate().year()) : latest);
}

void TFormStampaAnticipazBEC::Abbandona()
{
    // the agent's account keeps its choice; the advances go back to the current financial year
    if (m_agent)
        return;
    const std::optional<QString> current = print::PrintOptions().option(L("ESERCORSO"));
    // An option that is absent or blank falls back on OnShow(), so the year is filled in either
    // way.
    if (current && !current->trimmed().isEmpty())
        CBEser->SetText(current->trimmed());
    else
        OnShow();
}

bool TFormStampaAnticipazBEC::Check()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    // The box is optional. When given, it must exist in ECCASSE for the side being printed, E for
    // the agent and S for the advances, so a box of the other side is refused. Text that isn't a
    // number converts to 0 and is looked up as box 0.
    const QString box = EdtCodCassa->GetText().trimmed();
    const bool boxOk = box.isEmpty()
        || !FirstValue(Session(), L("SELECT IDCASSA FROM ECCASSE WHERE IDCASSA = :IDCASSA AND APP = :APP"), { box.toLongLong(), m_agent ? L("E") : L("S") })
                .isEmpty();
    if (YearOf(CBEser) <= 0 || !boxOk) {
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    return true;
}

bool TFormStampaAnticipazBEC::PreparaDati()
{
    const QString view = View();
    const QString box = EdtCodCassa->GetText().trimmed();
    // The IDCASSA parameter exists in the SQL just when a box is given. The bind lambda below
    // repeats the same test, and the two must stay in step.
    const QString where = L(" WHERE x.ESER = :ESER") + (box.isEmpty() ? QString() : L(" AND x.IDCASSA = :IDCASSA"));
    const QVariant year = YearOf(CBEser), cassa = box.isEmpty() ? QVariant() : QVariant(box.toLongLong());
    const auto bind = [&](TCVOraQuery* q) {
        q->paramByName(L("ESER")).setValue(year);
        if (!box.isEmpty())
            q->paramByName(L("IDCASSA")).setValue(cassa);
    };
    // All three are closed before their SQL is replaced, since a second print on the same form
    // finds them still open from the first.
    for (TCVOraQuery* q : { Main, TotA, TotV })
        q->close();
    // the agent's account has no particulars of a discharge
    Main->setMultiLanguageFields(m_agent ? QStringList { L("OGGETTO") } : QStringList { L("OGGETTO"), L("ESTREMI") });
    // the month's totals of each column beside its rows, as the month's footer prints them
    const QString month = L("SUM(CASE WHEN x.GRUPPO = '%1' THEN x.IMPORTO ELSE 0 END) OVER (PARTITION BY x.PERIODO)");
    // The window sums repeat the month's totals on each of its rows: January rows of 10000 in the
    // left group and 2500 and 1000 in group V all carry TOTALEA 10000 and TOTALEV 3500. The left
    // group is R for the agent, A otherwise, but the column stays TOTALEA. NCOL is numbered by the
    // same sort keys as the final ORDER BY, so change both together.
    Main->setSql(L("SELECT x.*, ") + MonthNames(PrintLanguage() == QLatin1Char('1')) + L(" AS DESPERIODO, CAST(") + month.arg(left()) +
        L(" AS BIGINT) AS TOTALEA, CAST(") + month.arg(L("V")) + L(" AS BIGINT) AS TOTALEV, ROW_NUMBER() OVER (ORDER BY x.PERIODO, ") +
        (summary() ? L("x.GRUPPO") : L("x.DATA, x.NUMERO, x.GRUPPO")) + L(") AS NCOL FROM ") + view + L(" x") + where + L(" ORDER BY x.PERIODO, ") +
        (summary() ? L("x.GRUPPO") : L("x.DATA, x.NUMERO, x.GRUPPO")));
    bind(Main);
    Main->open();
    const auto total = [&](TCVOraQuery* q, const QString& group, const QString& name) {
        // Without a GROUP BY the sum returns one row even when nothing matches, and COALESCE turns
        // its null into 0, so an empty column prints as zero.
        q->setSql(L("SELECT CAST(COALESCE(SUM(x.IMPORTO), 0) AS BIGINT) AS %1 FROM %2 x").arg(name, view) + where + L(" AND x.GRUPPO = '%1'").arg(group));
        bind(q);
        q->open();
    };
    total(TotA, left(), L("TOTA"));
    total(TotV, L("V"), L("TOTV"));
    return true;
}

// Only Main is asked, because the two total queries return a row even for a year with no vouchers.
bool TFormStampaAnticipazBEC::HasData() { return Main->active() && !Main->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaAnticipazBEC::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPipeline"), Main));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotA"), TotA));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotV"), TotV));
    return p;
}

void TFormStampaAnticipazBEC::Adapt(report::ReportDefinition& report)
{
    // the heading on every page, and with the date and place under the totals
    const print::OptionSource& options = print::PrintOptions();
    const bool bilingual = print::IsInstallazioneBilingue(options);
    // LabelComune takes the plain heading first. The date and place are added to LblComune
    // afterwards, so swapping the two steps would put the line for the date on the page heading
    // too.
    if (auto* c = report.component(L("LblComune"))) {
        if (auto* h = report.component(L("LabelComune")))
            h->text = c->text;
        // a bilingual installation signs with the body's name in both languages
        const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
        const QStringList names = bilingual ? print::GetNomeEnteLingue(options, true, &menu) : QStringList();
        c->text = DatePlace(names.isEmpty() ? c->text : names.join(L("/")));
    }
    if (bilingual && options.option(L("INDENTE")))
        print::AdattaReportBilingue(options, report, PrintLanguage());
    const QString box = EdtCodCassa->GetText().trimmed();
    // DESCASSA may hold two versions divided by the double dagger, Italian first. Without the
    // divider, section 1 is empty and section 0 is the whole text, which makes the Italian
    // fallback work for a name kept in one version.
    const QString versions = box.isEmpty() ? QString() : FirstValue(Session(), L("SELECT DESCASSA FROM ECCASSE WHERE IDCASSA = :IDCASSA"), { box.toLongLong() });
    // the box's name in the print's language, the Italian one where it has no other
    const QString german = versions.section(QChar(0x2021), 1, 1);
    const QString name = PrintLanguage() == QLatin1Char('1') && !german.isEmpty() ? german : versions.section(QChar(0x2021), 0, 0);
    for (const char* n : { "LblCassa", "LblDesCassa" })
        if (auto* c = report.component(L(n))) {
            // Without a box both labels are hidden. With one, LblDesCassa shows its name, or the
            // code typed when no name was found.
            c->visible = !box.isEmpty();
            if (QByteArray(n) == "LblDesCassa")
                c->text = name.isEmpty() ? box : name;
        }
}

void TFormStampaAnticipazBEC::CloseData()
{
    for (TCVOraQuery* q : { TotA, TotV, Main })
        q->close();
}

} // namespace corvan::petty_cash
