// The delivery reports register: the proposal of the first free number, its warning without kind or
// date, and a confirmation without date refused with the mode and input kept.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "inventory/assets/FrmVerbali.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/ScriptedResponder.h"

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Takes the register form through one insertion: proposing a number, refusing an incomplete
// confirmation, saving, and refusing a duplicate. The steps share one form and one set of stored
// reports, so their order matters: the number 3 is free when proposed, is then saved, and is taken
// at the end. Modes show whether a confirmation went through, since success returns to search and
// refusal stays in insertion.
class FrmVerbaliTest : public corvan::inventory::testing::InventoryHost { };

TEST_F(FrmVerbaliTest, TheNumberProposalAndTheChecksOfAConfirmation)
{
    // Numbers 1, 2 and 4 leave a gap at 3, which tells the first free number from the highest plus
    // one, 5.
    for (auto [id, number] : { std::pair { 9901, 1 }, { 9902, 2 }, { 9903, 4 } })
        insert(S("PIVERBALI"), { { S("IDVERBALE"), id }, { S("NUMVERBALE"), number }, { S("DTAVERBALE"), S("2026-01-10") }, { S("IDTIPOVERBALE"), 1 } });
    // Declared before the form, so it is there for each message the form raises and outlives it.
    corvan::testing::ScriptedResponder responder;
    TFormVerbali form;
    form.Setup(S("Verbali"), S("ADMIN"), S("11111"));
    form.Inserimento();
    ASSERT_EQ(form.Mode(), table::ModeInserimento);

    // (kind, date, proposed number or the warning)
    const struct {
        // A null number marks a case that must end in the warning and not in a proposal.
        const char* name;
        const char* kind;
        const char* date;
        const char* number;
    } cases[] = {
        { "no kind", "", "01/05/2026", nullptr },
        { "no date", "1", "", nullptr },
        { "a year with numbers 1, 2 and 4", "1", "01/05/2026", "3" },
        { "a year with none", "1", "01/05/2025", "1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        responder.clear();
        // Cleared for each case, so a number left by the one before cannot pass for a new
        // proposal.
        form.EdtNum->SetText(QString());
        form.EdtVerb->SetText(S(c.kind));
        form.EdtData->SetText(S(c.date));
        form.ProponiNumero();
        if (c.number) {
            // The year of the date decides which numbers count: 2026 gives 3, while 2025 has no
            // reports and starts at 1.
            EXPECT_EQ(form.EdtNum->GetText(), S(c.number));
            EXPECT_EQ(responder.count(), 0);
        } else {
            ASSERT_EQ(responder.count(), 1);
            EXPECT_EQ(responder.last().text, S("Specificare data e tipo del verbale."));
        }
    }

    form.EdtVerb->SetText(S("1"));
    form.EdtNum->SetText(S("3"));
    // Kind and number are valid here, so the empty date alone causes the refusal.
    form.EdtData->SetText(QString());
    responder.clear();
    EXPECT_FALSE(form.Conferma());
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
    EXPECT_EQ(form.Mode(), table::ModeInserimento);
    EXPECT_EQ(form.EdtNum->GetText(), S("3"));

    // Only the date is added. Kind and number are still those of the refused attempt, which shows
    // that the input was kept in a usable state.
    form.EdtData->SetText(S("01/05/2026"));
    ASSERT_TRUE(form.Conferma());
    EXPECT_EQ(form.Mode(), table::ModeRicerca);
    // None of the reports stored at the start has number 3, so the single row found is the one
    // just confirmed.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIVERBALI WHERE NUMVERBALE = 3 AND IDTIPOVERBALE = 1")), S("1"));
    // the same number again in that year and kind is refused
    form.Inserimento();
    form.EdtVerb->SetText(S("1"));
    form.EdtNum->SetText(S("3"));
    // Another day of the same year, so the refusal rests on year, kind and number and not on an
    // equal date.
    form.EdtData->SetText(S("02/05/2026"));
    EXPECT_FALSE(form.Conferma());
    EXPECT_EQ(form.Mode(), table::ModeInserimento);
    // Drops the refused input and ends the insertion before the form is destroyed.
    form.Abbandona();
}

} // namespace
