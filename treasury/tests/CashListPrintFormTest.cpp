// The day-by-day list of payments (ELPAGAMENTI) and of collections (ELINCASSI) on the orders of 2025
// of CashDbFixture.h with four movements, both sides by the same cases: the range it proposes for the
// year, a year without movements, the checks before printing, what the print shows for the whole
// year and for a narrower range, its totals against the database's, and the views dropped at the close.

#include "corvan_paths.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateReader.h"
#include "platform/report/ReportPreview.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "treasury/FrmStampaElencoIncPag.h"
#include "treasury/tests/CashFormHost.h"
#include "treasury/tests/PreviewLooker.h"

#include <QPushButton>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::treasury;

namespace {

struct Side {
    const db::testing::CashNames* names;
    int kind;
    const char* title;
    const char* day; // the caption of a day's group
    const char* noRows;
    const char* view;
};

const Side kSides[] = {
    {&db::testing::kPayments, TFormStampaElencoIncPag::Payments, "Giornale di Cassa - Spesa", "Pagamenti del ",
     "Non ci sono mandati di pagamento per questo esercizio", "VWPRNPAGAMENTI"},
    {&db::testing::kCollections, TFormStampaElencoIncPag::Collections, "Giornale di Cassa - Entrata", "Incassi del ",
     "Non ci sono reversali incassate per questo esercizio", "VWPRNRISCOSSIONI"},
};

using Looker = treasury::testing::PreviewLooker;

// gtest names the case by its side
void PrintTo(const Side& s, std::ostream* os) { *os << s.names->name; }

class CashListPrintFormTest : public treasury::testing::CashFormHost, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override
    {
        CashFormHost::SetUp();
        orders(*GetParam().names);
        // 10/1 in full on 15/03, 10/2 in full on 10/03, 11/1 once more on 15/03 (besides 50,00 on 12/03)
        movement(9002, 510, 1, "2025-03-15", 10000);
        movement(9003, 510, 2, "2025-03-10", 4000);
        movement(9004, 511, 1, "2025-03-15", 2000);
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2025' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        looker = std::make_shared<Looker>();
        folder.setUp(session, {"RptElencoPagamenti.rtm", "RptElencoIncassi.rtm"}, looker);
    }
    void TearDown() override
    {
        TFormStampaElencoIncPag::SetDriver({});
        folder.tearDown();
        CashFormHost::TearDown();
    }
    // Runs the form through its open procedure.
    void run(const std::function<void(TFormStampaElencoIncPag&)>& body)
    {
        TFormStampaElencoIncPag::SetDriver(body);
        TFormStampaElencoIncPag::ShowForm(S("Elenco"), S("ADMIN"), GetParam().kind);
    }
    // numbers and dates, a blank date mask as empty
    static QStringList range(TFormStampaElencoIncPag& f)
    {
        return {f.EdtDaNumero->GetText(), f.EdtANumero->GetText(), BlankEmptyDate(f.EdtDaData->GetText()).trimmed(),
                BlankEmptyDate(f.EdtAData->GetText()).trimmed()};
    }
    static QString Money(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

    std::shared_ptr<Looker> looker;
    revenue::testing::PrintFolder folder;
};

INSTANTIATE_TEST_SUITE_P(Sides, CashListPrintFormTest, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<Side>& i) { return std::string(i.param.names->name); });

TEST_P(CashListPrintFormTest, TheYearsRangeIsProposedAndAYearWithoutMovementsSaysSo)
{
    run([&](TFormStampaElencoIncPag& f) {
        EXPECT_EQ(f.CVEEsercizio->GetText(), S("2025"));
        // the earliest and the latest day, although the rows go by number
        EXPECT_EQ(range(f), (QStringList{S("10"), S("11"), S("10/03/2025"), S("15/03/2025")}));
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), S("UTENTE : ADMIN"));
        EXPECT_EQ(boxes.count(), 0);

        f.CVEEsercizio->SetText(S("2024"));
        f.CalcolaIntervallo();
        EXPECT_EQ(range(f), (QStringList{S("0"), S("0"), QString(), QString()}));
        EXPECT_EQ(boxTexts(), QStringList{S(GetParam().noRows)});
        // a print of it finds nothing
        EXPECT_FALSE(f.Anteprima());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("Dati non trovati"));
        EXPECT_EQ(boxes.last().caption, S(GetParam().title));
        EXPECT_EQ(looker->shown, 0);
        boxes.clear();

        // "Abbandona" goes back to the current year
        f.BtnAbbandona->click();
        EXPECT_EQ(range(f).mid(0, 2), (QStringList{S("10"), S("11")}));
    });
}

TEST_P(CashListPrintFormTest, ThePrintShowsEachDayAndOrderWithTotalsThatAreTheDatabases)
{
    const QString png = QDir::temp().filePath(S("cash-list-%1.png").arg(S(GetParam().names->name)));
    looker->png = png;
    const auto& n = *GetParam().names;
    run([&](TFormStampaElencoIncPag& f) {
        ASSERT_TRUE(f.Anteprima()) << boxTexts().join(S(" | ")).toStdString();
        const QString& t = looker->text;
        EXPECT_TRUE(t.contains(S(GetParam().title))) << t.toStdString();
        for (const char* day : {"10/03/2025", "12/03/2025", "15/03/2025"})
            EXPECT_TRUE(t.contains(S(GetParam().day) + S(day))) << day;
        // the days in order, each once
        EXPECT_LT(t.indexOf(S("10/03/2025")), t.indexOf(S("12/03/2025")));
        EXPECT_LT(t.indexOf(S("12/03/2025")), t.indexOf(S("15/03/2025")));
        EXPECT_EQ(t.count(S(GetParam().day)), 3);
        // each detail listed counts once: its amount, what was recorded on it, what is left
        const qint64 amounts = cents(S("SELECT SUM(IMPINI) FROM %1 WHERE %2 IN (510, 511)").arg(S(n.details), S(n.key))) - 1000;
        const qint64 recorded = cents(S("SELECT SUM(%1) FROM %2").arg(S(n.amount), S(n.movements)));
        EXPECT_EQ(amounts, 34000);
        EXPECT_TRUE(t.contains(S("Totali ") + Money(amounts) + S(" ") + Money(recorded) + S(" ") + Money(amounts - recorded))) << t.toStdString();
    });
    EXPECT_EQ(looker->shown, 1);
    // the views of the session go at the close
    EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(S("%1_%2").arg(S(GetParam().view), body->sessionText())));
}

TEST_P(CashListPrintFormTest, ANarrowerRangePrintsOnlyItsMovementsAndTheChecksComeFirst)
{
    run([&](TFormStampaElencoIncPag& f) {
        f.EdtDaNumero->SetText(S("11"));
        f.EdtANumero->SetText(S("11"));
        f.EdtDaData->SetText(S("12/03/2025"));
        f.EdtAData->SetText(S("15/03/2025"));
        ASSERT_TRUE(f.Anteprima());
        EXPECT_FALSE(looker->text.contains(S("10/03/2025"))) << looker->text.toStdString();
        EXPECT_EQ(looker->text.count(S(GetParam().day)), 2);
        // the detail's total and what is left after the last day listed
        EXPECT_TRUE(looker->text.contains(S("Totali ") + Money(20000) + S(" ") + Money(7000) + S(" ") + Money(13000))) << looker->text.toStdString();

        // numbers emptied: the dates alone make the range
        f.EdtDaNumero->SetText(QString());
        f.EdtANumero->SetText(QString());
        ASSERT_TRUE(f.Anteprima());
        EXPECT_EQ(looker->text.count(S(GetParam().day)), 2);
        EXPECT_TRUE(looker->text.contains(S(GetParam().day) + S("15/03/2025"))) << "order 10 on 15/03 too";
        EXPECT_TRUE(looker->text.contains(S("Totali ") + Money(30000))) << looker->text.toStdString();

        // neither numbers nor dates: refused before any call
        f.EdtDaData->SetText(QString());
        boxes.clear();
        EXPECT_FALSE(f.Anteprima());
        EXPECT_EQ(boxTexts(), QStringList{S("Campi obbligatori non inseriti o errati")});
        EXPECT_EQ(looker->shown, 2);
    });
}

TEST(CashListTemplates, EveryLanguageHasBothLists)
{
    for (const char* folder : {"Report", "Report__1"})
        for (const char* file : {"RptElencoPagamenti.rtm", "RptElencoIncassi.rtm"}) {
            const report::TemplateResult t = report::loadTemplate(CorvanPath(CORVAN_SOURCE_DIR, "/reports/%1/%2").arg(QLatin1String(folder), QLatin1String(file)));
            EXPECT_TRUE(t) << folder << "/" << file << ": " << t.error.toStdString();
        }
}

} // namespace
