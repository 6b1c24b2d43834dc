// The control list of the withholdings: the year of the working date proposed, the order range given
// on one side, the other, both or neither, the orders' dates compared as dates, the invoice beside
// each withholding with the totals by type and year, and what is missing asked for.

#include "withholding/tests/AgentPrintsFixture.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "withholding/FrmStampaElContrRit.h"

#include <QCheckBox>

using namespace corvan;
using corvan::withholding::TFormStampaElContrRit;

namespace {

// Every test starts from the same complete criteria: the year taken from a fixed working date, no
// order range, and all types chosen. Report then fills the CFFATRIT dataset of the shared data
// module, not one of the form's own, and returns the document or null with a message.
class FrmStampaElContrRitTest : public corvan::withholding::testing::AgentPrintsTest {
protected:
    void SetUp() override
    {
        AgentPrintsTest::SetUp();
        // Set before the form is built and shown, because the year and dates it proposes come from
        // the working date and not from the clock.
        main->WorkDate = S("20/06/2026");
        // This tax code is looked for in the heading of the printed list further down.
        setOption(S("CODFISCENTE"), S("00123450210"));
        form = std::make_unique<TFormStampaElContrRit>(data.get());
        form->Setup(S("Elenco Controllo Ritenute"), S("ADMIN"));
        form->FormShow();
        // Ticked after FormShow, so that a test which sets no criteria of its own still prints
        // every type with rows.
        form->CBSelezionaTutti->setChecked(true);
    }
    void TearDown() override
    {
        form.reset();
        AgentPrintsTest::TearDown();
    }
    std::unique_ptr<TFormStampaElContrRit> form;
};

TEST_F(FrmStampaElContrRitTest, ListsTheOrdersOfTheRangeAndTheDates)
{
    picture(form.get(), S("FrmStampaElContrRit"));
    // The empty pair of brackets shows that no order range is proposed; an empty end leaves that
    // side open.
    EXPECT_EQ((form->Esercizio->LookupValue() + S(" ") + form->DataInizio->GetText() + S("-") + form->DataFine->GetText() + S(" [") +
               form->EdtMandI->GetText() + S("-") + form->EdtMandF->GetText() + S("]"))
                  .toStdString(),
              "2026 01/01/2026-31/12/2026 [-]");
    // Order 99002 carries both types and so appears once under each. From 99002 upwards drops
    // 99001, up to 99002 drops 99003, and with both ends at 99002 only its two rows remain.
    // February leaves the same two rows through the dates alone.
    const struct {
        const char *name, *from, *to, *start, *end;
        const char* numbers; // NUMMAND of the rows, by type; "" for "Dati non trovati"
    } cases[] = {
        {"every_order", "", "", "01/01/2026", "31/12/2026", "99001 99002 99003 99002"},
        {"from_only", "99002", "", "01/01/2026", "31/12/2026", "99002 99003 99002"},
        {"to_only", "", "99002", "01/01/2026", "31/12/2026", "99001 99002 99002"},
        {"both", "99002", "99002", "01/01/2026", "31/12/2026", "99002 99002"},
        {"february", "", "", "01/02/2026", "28/02/2026", "99002 99002"},
        {"none_in_range", "99005", "", "01/01/2026", "31/12/2026", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->EdtMandI->SetText(S(c.from));
        form->EdtMandF->SetText(S(c.to));
        // The dates are written in each case although most use the whole year, since the February
        // case would otherwise narrow the one after it.
        form->DataInizio->SetText(S(c.start));
        form->DataFine->SetText(S(c.end));
        boxes.clear();
        const std::shared_ptr<report::Document> doc = form->Report();
        // An empty list stands for a report that must return null with its message; the loop then
        // goes on without reading the dataset.
        if (!*c.numbers) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(lastText(), S("Dati non trovati"));
            continue;
        }
        ASSERT_TRUE(doc) << lastText().toStdString();
        EXPECT_EQ(column(data->CFFATRIT, "NUMMAND"), S(c.numbers));
    }
}

TEST_F(FrmStampaElContrRitTest, PrintsTheInvoiceBesideEachWithholdingWithTheTotals)
{
    const std::shared_ptr<report::Document> doc = form->Report();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString printed = text(*doc, S("RptElContrRit"));
    // The first type totals 3.000,00 at 20 %, which gives 600,00. The year adds the other type's
    // 500,00 and 20,00, making 3.500,00 and 620,00.
    for (const char* expected : {"Elenco Controllo Ritenute", "Cod.Fisc. 00123450210", "99031 - Ritenuta T31 20,00 %",
                                 "99002 10/02/2026 F-99 01/02/2026", "Totali per ritenuta 3.000,00 600,00 0,00 0,00",
                                 "Totali per esercizio 3.500,00 620,00 0,00 0,00"})
        EXPECT_TRUE(printed.contains(S(expected))) << expected << "\n" << printed.toStdString();
    // each type starts its page
    EXPECT_EQ(doc->pages.size(), 2u);

    // The same form prints again with unchanged criteria, so only the language accounts for the
    // German wording.
    form->SetPrintLanguage(QLatin1Char('1'));
    const std::shared_ptr<report::Document> german = form->Report();
    ASSERT_TRUE(german) << lastText().toStdString();
    EXPECT_TRUE(text(*german, S("RptElContrRitDe")).contains(S("Summen des Einbehalts")));
}

TEST_F(FrmStampaElContrRitTest, AsksForWhatIsMissing)
{
    const struct {
        const char* name;
        std::function<void(TFormStampaElContrRit&)> spoil;
    } cases[] = {
        {"no_year", [](TFormStampaElContrRit& f) { f.Esercizio->SetLookupValue(QString()); }},
        {"no_date", [](TFormStampaElContrRit& f) { f.DataInizio->SetText(QString()); }},
        {"no_type", [](TFormStampaElContrRit& f) { f.ChooseTypes({}); }},
    };
    // Each case starts from complete criteria and spoils one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->Abbandona();
        // Qt signals a check box only when its state changes. Unticking first makes the second
        // call a real change, so the types are chosen again even if the box was still ticked after
        // the case that emptied them.
        form->CBSelezionaTutti->setChecked(false);
        form->CBSelezionaTutti->setChecked(true);
        c.spoil(*form);
        boxes.clear();
        EXPECT_FALSE(form->Report());
        EXPECT_EQ(lastText(), S("Attenzione. Dati obbligatori non inseriti o errati"));
    }
}

} // namespace
