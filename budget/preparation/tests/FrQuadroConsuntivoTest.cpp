// The state frame over a body's options and generated budget: what each face shows for each kind,
// which panel a call leaves visible, and that a call sees options changed a moment before.

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"

#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace corvan;
using namespace corvan::budget;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The members are declared so that the body is destroyed last, after the data module whose
// connection uses its database.
class FrQuadroConsuntivoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db::RegisterEconomicDatabase();
        db::RegisterBudgetStructureDatabase();
        db::RegisterBudgetPreparationDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        main = std::make_unique<TDMMain>();
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        // The global pointer is set before the frame is created and used, because the frame reads
        // the options through the main data module. TearDown goes the other way: the frame first,
        // then the pointer, then the module it pointed to.
        DMMain = main.get();
        frame = std::make_unique<TFrQuadroConsuntivo>();
    }
    void TearDown() override
    {
        frame.reset();
        DMMain = nullptr;
        main.reset();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // Null removes the option.
    void option(const char* name, const char* text)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        if (text)
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), L(text)});
    }
    // One revenue row is enough to make a year count as generated; the unit code has no part in
    // these tests.
    void generated(int year) { exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB) VALUES (?, 'E', '1')"), {year}); }
    // The frame is never shown on screen here, so isVisible() would be false for both panels.
    // isHidden() tells whether the panel itself was hidden.
    bool shown(QFrame* panel) const { return !panel->isHidden(); }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TFrQuadroConsuntivo> frame;
};

TEST_F(FrQuadroConsuntivoTest, TheBudgetFaceShowsTheDatesOfTheKind)
{
    // Kind 1 shows the annual date, 2 the multi-year date, and 0 or another number both. The date
    // is cut at the time: "10/01/2025 14.32.00" becomes "10/01/2025". A missing or empty option
    // leaves its label with nothing after it. The generated year is the highest, not the last
    // inserted: 2023, 2025, 2024 give "2025".
    struct Case {
        const char* name;
        qint16 kind;
        const char* annual;    // DTAGENBILPREV, null: missing
        const char* multiYear; // DTAGENBILPLUR
        std::vector<int> years; // of the generated budget
        const char* approved;  // ANNOAPPBIL
        const char* date;      // LblDate
        const char* latest;    // LblBilGen
    };
    const Case cases[] = {
        {"annual: the date without its time", 1, "10/01/2025 14.32.00", "12/02/2025 09.00.00", {2025}, "2024", "PREVISIONE 10/01/2025", "2025"},
        {"multi-year", 2, "10/01/2025 14.32.00", "12/02/2025 09.00.00", {2025}, "2024", "PLURIENNALE 12/02/2025", "2025"},
        {"both", 0, "10/01/2025 14.32.00", "12/02/2025 09.00.00", {2025}, "2024", "PREVISIONE 10/01/2025 PLURIENNALE 12/02/2025", "2025"},
        {"any other kind is both", 5, "10/01/2025", "12/02/2025", {2023, 2025, 2024}, "2024", "PREVISIONE 10/01/2025 PLURIENNALE 12/02/2025",
         "2025"},
        {"no budget generated yet", 0, "10/01/2025", nullptr, {}, "2024", "PREVISIONE 10/01/2025 PLURIENNALE ", ""},
        {"no dates, no approved year", 1, nullptr, nullptr, {2030}, nullptr, "PREVISIONE ", "2030"},
        {"an empty date", 2, "10/01/2025", "", {2030}, "2029", "PLURIENNALE ", "2030"},
    };
    // One frame serves all the cases, so the budget rows and the three options are rewritten each
    // time; a text left over from the case before would show up as a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(L("DELETE FROM CFBILANCIOPREVISIONE"));
        for (int year : c.years)
            generated(year);
        option("DTAGENBILPREV", c.annual);
        option("DTAGENBILPLUR", c.multiYear);
        option("ANNOAPPBIL", c.approved);
        frame->MostraStatoBilancio(c.kind);
        EXPECT_EQ(frame->LblDate->text(), L(c.date));
        EXPECT_EQ(frame->LblBilGen->text(), L(c.latest));
        EXPECT_EQ(frame->LblBilApp->text(), L(c.approved ? c.approved : ""));
        EXPECT_TRUE(shown(frame->PnlBilancio));
        EXPECT_FALSE(shown(frame->PnlConsuntivo));
    }
}

// Unlike the budget face, this one shows the option's text as stored, with the time.
TEST_F(FrQuadroConsuntivoTest, TheFinalAccountFaceShowsTheWholeDate)
{
    option("ESERCONSCHIUSO", "2023");
    option("ESERCONSGEN", "2024");
    option("DTAGENPRNCONS", "10/01/2025 14.32.00");
    frame->MostraStatoConsuntivo();
    EXPECT_EQ(frame->LblEserApp->text(), L("2023"));
    EXPECT_EQ(frame->LblEserGen->text(), L("2024"));
    EXPECT_EQ(frame->LblDtaGen->text(), L("10/01/2025 14.32.00"));
    EXPECT_TRUE(shown(frame->PnlConsuntivo));
    EXPECT_FALSE(shown(frame->PnlBilancio));

    // The option is removed after its year has been displayed, so the second call must clear the
    // label and not leave "2023" in it.
    option("ESERCONSCHIUSO", nullptr);
    frame->MostraStatoConsuntivo();
    EXPECT_EQ(frame->LblEserApp->text(), QString()) << "a missing option gives an empty text";
}

TEST_F(FrQuadroConsuntivoTest, EachCallSwapsThePanelsAndReadsTheOptionsAfresh)
{
    option("ANNOAPPBIL", "2024");
    option("DTAGENBILPREV", "10/01/2025 14.32.00");
    option("ESERCONSCHIUSO", "2022");
    // The options are opened beforehand so that the data set already holds rows. A frame that
    // relied on those rows would go on showing 2024 after the change below.
    main->CFOpzioni->open();
    frame->MostraStatoBilancio(1);
    ASSERT_EQ(frame->LblBilApp->text(), L("2024"));

    // a stored call approves the next year while the options are open
    option("ANNOAPPBIL", "2025");
    option("ESERCONSCHIUSO", "2023");
    // Two options change but one face is called. Its own year moves to 2023, while the approved
    // year on the hidden face stays at 2024 until that face is called again.
    frame->MostraStatoConsuntivo();
    EXPECT_TRUE(shown(frame->PnlConsuntivo));
    EXPECT_FALSE(shown(frame->PnlBilancio));
    EXPECT_EQ(frame->LblEserApp->text(), L("2023"));
    EXPECT_EQ(frame->LblBilApp->text(), L("2024")) << "the hidden panel keeps its texts";
    EXPECT_EQ(frame->LblDate->text(), L("PREVISIONE 10/01/2025"));

    // The second call to the budget face picks up 2025, which proves that the options are read
    // again per call and not just at the first one.
    frame->MostraStatoBilancio(1);
    EXPECT_TRUE(shown(frame->PnlBilancio));
    EXPECT_FALSE(shown(frame->PnlConsuntivo));
    EXPECT_EQ(frame->LblBilApp->text(), L("2025"));
    EXPECT_EQ(frame->LblEserApp->text(), L("2023"));
}

} // namespace
