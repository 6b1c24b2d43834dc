// The withholding agent's register: the criteria proposed and put back, the rows of the year's
// dates, creditors and types in each of the three orders within the type, "Dati non trovati" for
// criteria without rows, the paying-over order's payee only where the withholding was paid over.

#include "withholding/tests/AgentPrintsFixture.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "withholding/FrmSostImpPrev.h"

#include <QCheckBox>

using namespace corvan;
using corvan::withholding::TFormSostImpPrev;

namespace {

// The base fixture supplies the register's orders, the two creditors and the recorded message
// boxes, and this class adds a form built over that data, set up and shown anew for each test.
// Tests change the criteria through the form's controls, call Report, then read either the form's
// dataset or the text of the returned document. Changes made by one test therefore never reach the
// next.
class FrmSostImpPrevTest : public corvan::withholding::testing::AgentPrintsTest {
protected:
    void SetUp() override
    {
        // The base goes first because the form is built on the data it creates.
        AgentPrintsTest::SetUp();
        form = std::make_unique<TFormSostImpPrev>(data.get());
        form->Setup(S("Situazione Sostituto d'Imposta"), S("ADMIN"));
        form->FormShow();
    }
    void TearDown() override
    {
        // The form goes before the base is torn down, since it was given a plain pointer to data
        // and must not outlive it.
        form.reset();
        AgentPrintsTest::TearDown();
    }
    std::unique_ptr<TFormSostImpPrev> form;
};

TEST_F(FrmSostImpPrevTest, ProposesTheYearAndPutsTheCriteriaBackKeepingTheTypes)
{
    picture(form.get(), S("FrmSostImpPrev"));
    // Reads the controls anew at each call, so the same expectation serves for the criteria first
    // proposed and for those put back by Abbandona.
    const auto proposed = [&] {
        return (form->Esercizio->LookupValue() + S(" ") + form->DataInizio->GetText() + S("-") + form->DataFine->GetText() + S(" ") +
                form->EdtCreditoreInizio->GetText() + S("-") + form->EdtCreditoreFine->GetText())
            .toStdString();
    };
    // The proposal is the whole year and the span from creditorA to creditorB, which takes in both
    // creditors of the test data.
    const std::string expected = (S("2026 01/01/2026-31/12/2026 ") + creditorA + S("-") + creditorB).toStdString();
    EXPECT_EQ(proposed(), expected);
    EXPECT_TRUE(form->ChosenTypes().isEmpty()) << "no type is chosen for the user";
    // the links look the creditors up and write the one chosen
    chooseCreditor(form.get(), "LblRevInizio", creditorB);
    // The ends are deliberately crossed, B to A: had a link written to the wrong edit, or left the
    // proposal standing, the next check would fail.
    chooseCreditor(form.get(), "LblRevFine", creditorA);
    EXPECT_EQ((form->EdtCreditoreInizio->GetText() + S("-") + form->EdtCreditoreFine->GetText()), creditorB + S("-") + creditorA);
    form->ChooseTypes({S("99032")});
    // Every criterion is now moved off its proposal, with a leap day of another year as the start
    // date, so that Abbandona has something to put back in each.
    form->DataInizio->SetText(S("29/02/2028"));
    form->EdtCreditoreFine->SetText(creditorA);
    form->RGOrdinamento->SetItemIndex(2);
    form->Abbandona();
    EXPECT_EQ(proposed(), expected);
    EXPECT_EQ(form->RGOrdinamento->ItemIndex(), 0);
    EXPECT_EQ(form->ChosenTypes(), QStringList{S("99032")}) << "the types chosen stay";
    // Other types may exist in the table besides the two of the test, so the check is that both
    // are contained and not that the list equals them.
    form->CBSelezionaTutti->setChecked(true);
    EXPECT_TRUE(form->ChosenTypes().contains(S("99031")));
    EXPECT_TRUE(form->ChosenTypes().contains(S("99032")));
}

TEST_F(FrmSostImpPrevTest, PrintsTheRowsOfTheCriteriaInTheOrderChosenWithinEachType)
{
    // Type 99031 has orders 99001, 99002 and 99003, type 99032 only 99002, so the last number
    // stays last in whichever order is chosen. By creditor, A's 99002 comes before B's 99001 and
    // 99003; by date 99003 is first, and a start on 01/02/2026 drops just that one.
    const struct {
        const char* name;
        int order;
        const char *from, *to;
        bool onlyA;
        QStringList types;
        const char* numbers; // NUMMANDRIT of the rows; "" for "Dati non trovati"
    } cases[] = {
        {"by_creditor", 0, "01/01/2026", "31/12/2026", false, {S("99031"), S("99032")}, "99002 99001 99003 99002"},
        {"by_date", 1, "01/01/2026", "31/12/2026", false, {S("99031"), S("99032")}, "99003 99002 99001 99002"},
        {"by_withholding", 2, "01/01/2026", "31/12/2026", false, {S("99031"), S("99032")}, "99001 99002 99003 99002"},
        {"from_february", 1, "01/02/2026", "31/12/2026", false, {S("99031")}, "99002 99001"},
        {"creditor_a", 0, "01/01/2026", "31/12/2026", true, {S("99031")}, "99002"},
        {"one_type", 0, "01/01/2026", "31/12/2026", false, {S("99032")}, "99002"},
        {"nothing_paid", 0, "01/04/2026", "31/12/2026", false, {S("99031"), S("99032")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->RGOrdinamento->SetItemIndex(c.order);
        form->DataInizio->SetText(S(c.from));
        form->DataFine->SetText(S(c.to));
        form->EdtCreditoreFine->SetText(c.onlyA ? creditorA : creditorB);
        form->ChooseTypes(c.types);
        // Without this, a "Dati non trovati" left by an earlier case could pass for the message of
        // this one.
        boxes.clear();
        const std::shared_ptr<report::Document> doc = form->Report();
        // An empty numbers string marks the case without rows: Report must return null and leave
        // the message, and the dataset is not looked at.
        if (!*c.numbers) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(lastText(), S("Dati non trovati"));
            continue;
        }
        ASSERT_TRUE(doc) << lastText().toStdString();
        // The order is checked on the rows behind the print, across both types in one string, so a
        // row too many or too few fails as well.
        EXPECT_EQ(column(form->CFTestata, "NUMMANDRIT"), S(c.numbers));
    }
}

TEST_F(FrmSostImpPrevTest, NamesThePayeeOfTheOrderThatPaidTheWithholdingOver)
{
    form->ChooseTypes({S("99031")});
    form->RGOrdinamento->SetItemIndex(1);
    const std::shared_ptr<report::Document> doc = form->Report();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString printed = text(*doc, S("RptSostImpPrev"));
    // The name is read from the table instead of being written here, and simplified() reduces its
    // runs of blanks to single ones before it is looked for in the printed text.
    const QString payee = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {creditorA.toLongLong()});
    EXPECT_TRUE(printed.contains(S("99101"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(S("Creditore: %1 %2").arg(creditorA, payee.simplified()))) << printed.toStdString();
    // three orders with withholding, one paid over
    EXPECT_EQ(printed.count(S("Creditore:")), 4) << printed.toStdString();
    EXPECT_TRUE(printed.contains(S("Imposta: 600,00"))) << printed.toStdString();
}

TEST_F(FrmSostImpPrevTest, AsksForWhatIsMissing)
{
    // Each case takes away one criterion from a complete set, so the refusal can only come from
    // that one. A creditor made of blanks counts as missing.
    const struct {
        const char* name;
        std::function<void(TFormSostImpPrev&)> spoil;
    } cases[] = {
        {"no_type", [](TFormSostImpPrev& f) { f.ChooseTypes({}); }},
        {"no_date", [](TFormSostImpPrev& f) { f.DataFine->SetText(QString()); }},
        {"no_creditor", [](TFormSostImpPrev& f) { f.EdtCreditoreInizio->SetText(S("  ")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Abbandona restores dates and creditors but keeps the types, so the types have to be
        // chosen again after the case that emptied them.
        form->Abbandona();
        form->ChooseTypes({S("99031")});
        c.spoil(*form);
        boxes.clear();
        EXPECT_FALSE(form->Report());
        EXPECT_EQ(lastText(), S("Campi obbligatori non inseriti o errati"));
    }
}

// Needs neither form nor database, hence a plain TEST.
TEST(WithholdingPrintDates, ANewYearKeepsDayAndMonth)
{
    // 29 February falls back to the 28th in a year without it, while 28 February moved into leap
    // year 2028 stays the 28th and does not become the last day of the month.
    const struct {
        const char *date, *moved;
        int year;
    } cases[] = {{"2028-02-29", "2026-02-28", 2026}, {"2026-03-31", "2025-03-31", 2025}, {"2025-02-28", "2028-02-28", 2028}};
    for (const auto& c : cases)
        EXPECT_EQ(corvan::withholding::SameDayIn(QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate), c.year).toString(Qt::ISODate).toStdString(),
                  c.moved);
}

} // namespace
