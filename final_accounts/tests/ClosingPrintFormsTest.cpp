// The monitoring of the account of the budget at a day and the general summary of the classification
// of expenditure, through the real server functions on the demo body: the criteria are refused before
// any call, the statements follow the choices in their order with the day of the computation, a
// computation the server refuses prints nothing of what the views held, an empty statement says
// "Dati non trovati" while the next still prints, and the summary's rows go with the form. Each
// print is written as PDF, in a single-language and in a bilingual body.

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/tests/CycleFormsFixture.h"
#include "final_accounts/tests/FinalAccountFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "corvan_paths.h"
#include "database/economic/EconomicDatabase.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "economic/DMEconomica.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmGestBilCons.h"
#include "final_accounts/FrmMonitoraggio.h"
#include "final_accounts/FrmRiepGen.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QDate>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::final_accounts;
using corvan::budget::testing::CallSpy;

namespace {

// Drives the monitoring print, the expenditure summary print and the formation form, checking the
// documents they return and the text of the PDFs made from them. The fixture adds to the final
// accounts one an options query that the print layer reads through a global pointer, and a switch
// between one and two languages. Within a test the steps build on each other: rows stored by a
// successful print are what later steps use to show that a refused computation prints nothing. A
// CallSpy stands in for the named server functions, recording their calls, and given 0 it makes
// them refuse.
QString L(const char* s) { return QString::fromUtf8(s); }

// Exports the document, then has pdftotext write the text to standard output, which the "-"
// argument asks for. The simplified() call turns each run of blanks and line breaks into one
// space, so a heading can be searched for whatever the column layout. A failed export returns its
// error in angle brackets, which then shows up in the message of the failing check.
QString PdfText(const report::Document& doc, const QString& pdf)
{
    QString error;
    if (!report::exportPdf(doc, pdf, &error))
        return L("<%1>").arg(error);
    QProcess p;
    p.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
    // Reading waits for the process to end, for 30 seconds at the longest; read earlier, the
    // output could be cut short.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Holds what the prints need for the length of one test. The option source works on a raw pointer
// to the options query, and the print layer on a raw pointer to the source, so they are built in
// that order and taken down in reverse.
class ClosingPrintFormsTest : public corvan::final_accounts::testing::FinalAccountTest {
protected:
    // A static function hides the one of the base class, so the base's registrations have to be
    // called by name before the economic ones are added.
    static void SetUpTestSuite()
    {
        FinalAccountTest::SetUpTestSuite();
        db::RegisterEconomicDatabase();
        // the economic data module opens the journal's print of the balance sheet
        db::RegisterEconomicJournalDatabase();
    }
    void SetUp() override
    {
        FinalAccountTest::SetUp();
        option("ESERCORSO", QString::number(year));
        // the program's templates, the body's options as the prints read them
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        // The query is made anew for each test, so no option row read by one test can reach the
        // next.
        options = std::make_unique<TCVOraQuery>(budget::BudgetSession(), L("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
    }
    void TearDown() override
    {
        // The session comes from a global accessor and not from this fixture, so its language
        // setting is cleared here; otherwise a test that ended bilingual would pass it on.
        budget::BudgetSession()->setMultiLangOrd(QString());
        // The global pointer is cleared before the source it points to is destroyed.
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        optionSource.reset();
        options.reset();
        FinalAccountTest::TearDown();
    }
    // A single-language or a bilingual body, its options read again.
    void bilingual(bool on)
    {
        // Two places hold the language choice, the stored option that prints read and the
        // session's own setting, and both have to change together. Closing the query drops the
        // rows already fetched, which would still carry the old value.
        option("ORDCOLLANG", on ? L("01------") : L("--------"));
        options->close();
        // the session splits the descriptions into their languages
        budget::BudgetSession()->setMultiLangOrd(on ? L("0S1S----0") : QString());
    }
    // Gives a day of the test year in the form the date field takes and the prints show: date(6,
    // 30) is "30/06/" followed by the year.
    QString date(int month, int day) const { return QDate(year, month, day).toString(L("dd/MM/yyyy")); }

    // Removed with its files when the test ends. File names carry the language flag and the
    // statement or title, so one pass does not overwrite the PDF of another.
    QTemporaryDir dir;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
};

// Covers the nine pairs of the two radio groups without form or database. The order is not
// uniform: with both sides chosen (2), revenue leads for summary 0 and 2, but with summaries alone
// (2/1) the expenditure summary comes first.
TEST(StatementSequence, FollowsTheChoicesInTheirOrder)
{
    using S = Statement;
    struct Case {
        int sides, summary;
        std::vector<Statement> expected;
    };
    for (const Case& c : {Case{0, 0, {S::Revenue}}, Case{0, 1, {S::RevenueSummary}}, Case{0, 2, {S::Revenue, S::RevenueSummary}},
                          Case{1, 0, {S::Expenditure}}, Case{1, 1, {S::ExpenditureSummary}}, Case{1, 2, {S::Expenditure, S::ExpenditureSummary}},
                          Case{2, 0, {S::Revenue, S::Expenditure}}, Case{2, 1, {S::ExpenditureSummary, S::RevenueSummary}},
                          Case{2, 2, {S::Revenue, S::RevenueSummary, S::Expenditure, S::ExpenditureSummary}}}) {
        SCOPED_TRACE(::testing::Message() << c.sides << "/" << c.summary);
        EXPECT_EQ(StatementSequence(c.sides, c.summary), c.expected);
    }
}

// The steps share one form and one session, and their order matters: the refused criteria come
// first, while nothing is computed, then the full print fills the tables that the refusal and the
// empty statement start from.
TEST_F(ClosingPrintFormsTest, TheMonitoringChecksItsCriteriaAndPrintsTheStatementsAtTheDay)
{
    TDMConsuntivo dm;
    TFormStampaMonitoraggio form(&dm);
    form.Setup(L("Stampa Monitoraggio"), L("ADMIN"));
    form.FormShow();
    EXPECT_TRUE(form.EdtEsercizio->LookupValue().isEmpty()) << "the year starts empty";
    {
        struct Refused {
            QString year, day;
            const char* message;
        };
        // Both functions are watched, so a call for either side would be noticed. The third case
        // fills both fields and fails only because 31 December belongs to the year before.
        CallSpy spy({{"PKSTAMPECHIUSURA", "fnMonitoraggioE"}, {"PKSTAMPECHIUSURA", "fnMonitoraggioS"}});
        for (const Refused& r : {Refused{QString(), date(6, 30), "Inserire Anno e Data"}, Refused{QString::number(year), QString(), "Inserire Anno e Data"},
                                 Refused{QString::number(year), QDate(year - 1, 12, 31).toString(L("dd/MM/yyyy")),
                                         "Non si può inserire una data che non sia relativa all'anno"}}) {
            SCOPED_TRACE(r.message);
            boxes.clear();
            form.EdtEsercizio->SetLookupValue(r.year);
            form.EdtDataCalc->SetText(r.day);
            // An empty vector means that the print did not start, unlike a vector with a null
            // entry, which stands for a single statement without rows.
            EXPECT_TRUE(form.Reports().empty());
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.boxes().at(0).caption, L("Errore"));
            EXPECT_EQ(lastText(), L(r.message));
        }
        EXPECT_TRUE(spy.calls.isEmpty()) << "nothing computed";
    }

    form.EdtEsercizio->SetLookupValue(QString::number(year));
    ASSERT_TRUE(form.EdtDataCalc->SetText(date(6, 30)));
    // Index 2 in both groups asks for both sides, each with its summary: four documents in the
    // order of the headings array below.
    form.RGEntr_Spese->SetItemIndex(2);
    form.RGRiepilogo->SetItemIndex(2);
    form.RGCap_Bilancio->SetItemIndex(1);
    for (bool twoLanguages : {false, true}) {
        SCOPED_TRACE(twoLanguages ? "bilingual" : "single-language");
        bilingual(twoLanguages);
        boxes.clear();
        const std::vector<std::shared_ptr<report::Document>> docs = form.Reports();
        // Has to stop the test on a mismatch, because the loop uses the document's index to read
        // the four headings.
        ASSERT_EQ(docs.size(), 4u) << lastText().toStdString();
        const char* headings[] = {"Gestione delle entrate", "Riepilogo generale delle entrate", "Gestione della spesa",
                                  "Riepilogo generale delle spese"};
        for (size_t i = 0; i < docs.size(); ++i) {
            ASSERT_TRUE(docs[i]) << headings[i] << ": " << lastText().toStdString();
            const QString text = PdfText(*docs[i], dir.filePath(L("monitoraggio-%1-%2.pdf").arg(twoLanguages).arg(i)));
            EXPECT_TRUE(text.contains(L(headings[i]), Qt::CaseInsensitive)) << text.left(300).toStdString();
            EXPECT_TRUE(text.contains(date(6, 30))) << "the day of the computation, not the working day";
            // The German words must appear in the bilingual pass and be absent in the other, so
            // the comparison with the flag also catches a second language left in a
            // single-language print.
            EXPECT_EQ(text.contains(L("Einnahmen"), Qt::CaseInsensitive) || text.contains(L("Ausgaben"), Qt::CaseInsensitive), twoLanguages);
        }
    }
    const QString session = GetSessionCode();
    EXPECT_GT(value(L("SELECT COUNT(*) FROM CFSTAMPAMONITORAGGIOS WHERE CODSES = ? AND DTACALCOLO = ?"), {session, QDate(year, 6, 30).toString(Qt::ISODate)})
                  .toInt(),
              0);

    // expenditure is computed first; a refusal prints nothing of what the views still hold
    {
        // The rows counted just above are still stored, so the empty result comes from the refusal
        // and not from a lack of data. The single call shows that no second computation of
        // expenditure was tried.
        CallSpy spy({{"PKSTAMPECHIUSURA", "fnMonitoraggioS"}}, 0);
        boxes.clear();
        EXPECT_TRUE(form.Reports().empty());
        EXPECT_EQ(spy.calls.size(), 1);
        EXPECT_EQ(lastText(), L("Operazione non consentita."));
    }
    // revenue computed to nothing: "Dati non trovati", and the expenditure still prints
    exec(L("DELETE FROM CFSTAMPAMONITORAGGIOE WHERE CODSES = ?"), {session});
    {
        // Without a given result the spy lets the call succeed but computes nothing, so the
        // revenue table emptied above stays empty. Expenditure is not spied and is really
        // computed.
        CallSpy spy({{"PKSTAMPECHIUSURA", "fnMonitoraggioE"}});
        // Both sides stay chosen and only the summaries go, which leaves two statements: revenue,
        // then expenditure.
        form.RGRiepilogo->SetItemIndex(0);
        boxes.clear();
        const std::vector<std::shared_ptr<report::Document>> docs = form.Reports();
        ASSERT_EQ(docs.size(), 2u);
        // The empty statement keeps its place as a null pointer, so positions still match the
        // sequence and callers must test each entry before using it.
        EXPECT_FALSE(docs[0]);
        EXPECT_TRUE(docs[1]);
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(lastText(), L("Dati non trovati"));
        EXPECT_EQ(spy.calls.size(), 1);
    }
}

// The inner block sets the life of the form: the last check counts the rows after it has gone. The
// data module is declared before the form and so outlives it.
TEST_F(ClosingPrintFormsTest, TheClassificationSummaryPrintsOneTitleAndItsRowsGoWithTheForm)
{
    const QString session = GetSessionCode();
    {
        economic::TDMEconomica dm(nullptr, budget::BudgetSession(), budget::BudgetProc());
        TFormStampaRiepGenSpese form(&dm);
        form.Setup(L("Rendiconto Generale"), L("ADMIN"));
        form.FormShow();
        EXPECT_EQ(form.LkpEsercizio->LookupValue(), QString::number(year)) << "the current year of the options";
        {
            CallSpy spy({{"pkStampeChiusura", "fnPrnRiepGenClassS"}});
            // An empty year has to be stopped by the form itself, before the server function is
            // called.
            form.LkpEsercizio->SetLookupValue(QString());
            boxes.clear();
            EXPECT_FALSE(form.Report());
            EXPECT_EQ(lastText(), L("Campi obbligatori non inseriti o errati"));
            EXPECT_TRUE(spy.calls.isEmpty());
        }
        // Abandoning puts the year emptied above back to its default, which the prints below rely
        // on.
        form.Abbandona();
        EXPECT_EQ(form.LkpEsercizio->LookupValue(), QString::number(year));

        for (bool twoLanguages : {false, true}) {
            SCOPED_TRACE(twoLanguages ? "bilingual" : "single-language");
            bilingual(twoLanguages);
            for (const char* title : {"1", "2"}) {
                SCOPED_TRACE(title);
                // The group is set by value and not by index, because the value goes into the
                // template's name: "2" gives RptRiepGenSpese2.rtm.
                form.RGTitolo->SetValue(L(title));
                EXPECT_EQ(form.TemplateName(), L("RptRiepGenSpese%1.rtm").arg(L(title)));
                boxes.clear();
                const std::shared_ptr<report::Document> doc = form.Report();
                ASSERT_TRUE(doc) << lastText().toStdString();
                EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFRIEPGENCLASSS WHERE CODSES = ? AND CODTIT <> ?"), {session, L(title)}).toInt() > 0, true)
                    << "every title is computed";
                // The table holds the rows of the other titles too, so equal counts show that the
                // dataset behind the print is narrowed to the chosen title.
                EXPECT_EQ(dm.CFTestata->recordCount(),
                          value(L("SELECT COUNT(*) FROM CFRIEPGENCLASSS WHERE CODSES = ? AND CODTIT = ?"), {session, L(title)}).toInt())
                    << "only the title's rows print";
                const QString text = PdfText(*doc, dir.filePath(L("riepgen-%1-%2.pdf").arg(twoLanguages).arg(L(title))));
                EXPECT_TRUE(text.contains(L("RENDICONTO GENERALE"))) << text.left(300).toStdString();
            }
        }
        // a refused computation prints nothing of the rows made before
        {
            CallSpy spy({{"pkStampeChiusura", "fnPrnRiepGenClassS"}}, 0);
            boxes.clear();
            EXPECT_FALSE(form.Report());
            EXPECT_EQ(lastText(), L("Operazione non consentita."));
        }
        // The earlier rows are still there, so the refusal alone stopped the print; it also gives
        // the zero count after the block something to prove.
        EXPECT_GT(value(L("SELECT COUNT(*) FROM CFRIEPGENCLASSS WHERE CODSES = ?"), {session}).toInt(), 0);
    }
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFRIEPGENCLASSS WHERE CODSES = ?"), {session}).toInt(), 0) << "closing deletes the session's rows";
}

// The formation form's second layout forms the harmonised account of the year, revenue first.
TEST_F(ClosingPrintFormsTest, TheFormationFormFormsTheHarmonisedAccount)
{
    // With the year before marked as closed, the form works on the test year, as its label
    // confirms at the end.
    option("ESERCONSCHIUSO", QString::number(year - 1));
    TDMConsuntivo dm;
    TFormGestBilCons form(&dm);
    form.Setup(L("Formazione Consuntivo"), L("ADMIN"), L("11111"), false);
    form.show();
    form.RGDL->SetItemIndex(1);
    // The answer is queued before the click, since the question comes up while the click is still
    // running.
    boxes.push(ResultYes);
    ASSERT_TRUE(form.btnEseguiClick()) << lastText().toStdString();
    // The seventh character of the table's name is the side: mid(6, 1) gives "E" for CFCONSE118
    // and "S" for CFCONSS118, the value that APP holds for the chapters.
    for (const char* table : {"CFCONSE118", "CFCONSS118"})
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM %1 WHERE ESER = ?").arg(L(table)), {year}).toInt(),
                  value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = ?"), {year, L(table).mid(6, 1)}).toInt())
            << table << ": one row per chapter of the side";
    EXPECT_EQ(form.FrQuadroConsuntivo->LblEserGen->text(), QString::number(year));
}

} // namespace
