// The withholdings by creditor: the creditors in the order of name or code with the type innermost,
// the cost-centre variant on its own view and layout, the totals of creditor and year, and the German
// layout for a German print.

#include "withholding/tests/AgentPrintsFixture.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "withholding/FrmStampaRitPerCred.h"

#include <QCheckBox>

using namespace corvan;
using corvan::withholding::TFormStampaRitPerCred;

namespace {

// The fixture changes the base's data before the form opens: a name that reverses the alphabetical
// order of the creditors, and cost centres that split the orders along the creditors. Report then
// fills CFTestata or, with the cost-centre box ticked, CFRitenuteCdC, and the tests read whichever
// belongs to the variant.
class FrmStampaRitPerCredTest : public corvan::withholding::testing::AgentPrintsTest {
protected:
    void SetUp() override
    {
        AgentPrintsTest::SetUp();
        db::SqlRunner sql(body->connection());
        // A's name comes last: the order by name differs from the order by code
        sql.exec(S("UPDATE CFANAGRCREDDEB SET DENOMINAZIONE = 'ZETA SERVIZI SRL' WHERE IDCREDDEB = ?"), {creditorA.toLongLong()});
        // Each description holds the Italian and the German text on either side of the ‡ sign.
        for (const auto& [code, des] : {std::pair{"W1", "Scuole‡Schulen"}, std::pair{"W2", "Strade‡Straßen"}})
            insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S(code)}, {S("DESCDC"), S(des)}});
        // Order 99803 goes to W1 and the other two to W2. A's rows thus all fall in W1 and B's all
        // in W2, which the expected centres and totals rely on.
        sql.exec(S("UPDATE CFDETTMANDATI SET CODCDC = CASE WHEN IDMAND = 99803 THEN 'W1' ELSE 'W2' END WHERE IDMAND IN (99801, 99802, 99803)"));
        // Built only after the changes above, so anything the form reads on opening already
        // includes them.
        form = std::make_unique<TFormStampaRitPerCred>(data.get());
        form->Setup(S("Situazione Ritenute Per Creditore"), S("ADMIN"));
        form->FormShow();
        form->CBSelezionaTutti->setChecked(true);
    }
    void TearDown() override
    {
        form.reset();
        AgentPrintsTest::TearDown();
    }
    std::unique_ptr<TFormStampaRitPerCred> form;
};

TEST_F(FrmStampaRitPerCredTest, SortsTheCreditorsByNameOrCodeWithTheTypeInnermost)
{
    picture(form.get(), S("FrmStampaRitPerCred"));
    const QString a = creditorA, b = creditorB;
    // By name B precedes A, now "ZETA"; by code A precedes B. With cost centres A is first again
    // even by name, because the centre is the outer level and W1 comes before W2. Type 99032
    // belongs to A alone, so its position follows A's.
    const struct {
        const char* name;
        bool costCentres;
        int order;
        const char* layout;
        QString creditors, types, centres;
    } cases[] = {
        {"by_name", false, 0, "RptRitPerCred.rtm", b + S(" ") + b + S(" ") + a + S(" ") + a, S("99031 99031 99031 99032"), QString()},
        {"by_code", false, 1, "RptRitPerCred.rtm", a + S(" ") + a + S(" ") + b + S(" ") + b, S("99031 99032 99031 99031"), QString()},
        {"centres_by_name", true, 0, "RptRitPerCredCdC.rtm", a + S(" ") + a + S(" ") + b + S(" ") + b, S("99031 99032 99031 99031"),
         S("W1 W1 W2 W2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->CBCdC->setChecked(c.costCentres);
        form->RGOrdinamento->SetItemIndex(c.order);
        ASSERT_TRUE(form->Report()) << lastText().toStdString();
        // The layout is asked for after Report and must follow the cost-centre box, not the order
        // chosen.
        EXPECT_EQ(form->TemplateName(), S(c.layout));
        TDataSet* rows = c.costCentres ? form->CFRitenuteCdC : form->CFTestata;
        EXPECT_EQ(column(rows, "IDCREDDEB"), c.creditors);
        EXPECT_EQ(column(rows, "IDTIPORIT"), c.types);
        if (c.costCentres)
            EXPECT_EQ(column(rows, "CODCDC"), c.centres);
        // The first two cases fill CFTestata, so the third proves that changing the variant closes
        // the dataset of the previous one.
        EXPECT_FALSE((c.costCentres ? form->CFTestata : form->CFRitenuteCdC)->active()) << "the other variant holds nothing";
    }
}

TEST_F(FrmStampaRitPerCredTest, TotalsEachCreditorAndTheYear)
{
    const std::shared_ptr<report::Document> doc = form->Report();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString printed = text(*doc, S("RptRitPerCred"));
    // The two creditors add up to the general total: 2.000,00 + 1.500,00 = 3.500,00 and 400,00 +
    // 220,00 = 620,00.
    for (const char* expected : {"Situazione Ritenute Per Creditore 2026", "Dal 01/01/2026 Al 31/12/2026", "99031 - Ritenuta T31",
                                 "Totali 2.000,00 0,00 2.000,00 400,00", "Totali 1.500,00 0,00 1.500,00 220,00",
                                 "Totali generali 3.500,00 0,00 3.500,00 620,00"})
        EXPECT_TRUE(printed.contains(S(expected))) << expected << "\n" << printed.toStdString();

    // Variant and language are changed together on a form that has already printed, so nothing of
    // the first print may remain.
    form->CBCdC->setChecked(true);
    form->SetPrintLanguage(QLatin1Char('1'));
    const std::shared_ptr<report::Document> german = form->Report();
    ASSERT_TRUE(german) << lastText().toStdString();
    const QString centres = text(*german, S("RptRitPerCredCdC"));
    // W1 holds only A's rows, so its total repeats A's 1.500,00 and 220,00, and the grand total is
    // the same as without cost centres.
    for (const char* expected : {"Kostenstelle: W1 - ", "Summen der Kostenstelle 1.500,00 0,00 1.500,00 220,00", "Gesamtsummen 3.500,00"})
        EXPECT_TRUE(centres.contains(S(expected))) << expected << "\n" << centres.toStdString();
}

TEST_F(FrmStampaRitPerCredTest, FindsNothingOutsideTheCriteria)
{
    chooseCreditor(form.get(), "LblRevInizio", creditorB);
    EXPECT_EQ(form->EdtCreditoreInizio->GetText(), creditorB) << "the look-up reads the creditors on their code";
    // Type 99032 has rows for A only, so starting the range at B leaves nothing to print.
    form->ChooseTypes({S("99032")});
    EXPECT_FALSE(form->Report());
    EXPECT_EQ(lastText(), S("Dati non trovati"));
    // With no type chosen the message is another one: incomplete criteria are told apart from a
    // search that finds no rows.
    form->ChooseTypes({});
    EXPECT_FALSE(form->Report());
    EXPECT_EQ(lastText(), S("Campi obbligatori non inseriti o errati"));
}

} // namespace
