// The reasons form on the demo body: insert, change and delete under the reason's lock; a second
// session's lock refused and named; a code that exists turns light red while inserting and the server
// refuses it, keeping what was typed; deleting the last reason leaves the form inserting.

#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "database/petty_cash/PettyCashBoxCalls.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmCausaliEconomato.h"
#include "testing/DeclaredCalls.h"

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Gives each test a freshly opened form over exactly two reasons, S/1 "Cancelleria" and E/2
// "Diritti". The inherited message boxes are both checked for their texts and loaded with answers
// in advance.
class CausaliEconomatoTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the database body and the data module used below
        // belong to it. The reasons are written before Open() so that the form starts with them.
        MovementHost::SetUp();
        exec(S("DELETE FROM ECCAUSALI"));
        for (auto [app, code, text] : { std::tuple { "S", 1, "Cancelleria" }, { "E", 2, "Diritti" } })
            insert(S("ECCAUSALI"), { { S("APP"), S(app) }, { S("CODCAUSALE"), code }, { S("DESCAUSALE"), S(text) } });
        form = std::make_unique<TFormCausaliEconomato>(economato.get());
        form->Setup(S("Causali Economato"), S("ADMIN"), S("11111"));
        form->Open();
    }
    void TearDown() override
    {
        // The form works on the data module passed to it as a raw pointer, so it has to go before
        // the base class tears down.
        form.reset();
        MovementHost::TearDown();
    }
    void exec(const QString& sql) { db::RunInTransaction(body->connection(), [&](db::SqlRunner& r) { r.exec(sql); }); }
    bool select(const char* app, int code)
    {
        // The view's ID joins side and code, as in "S-1". LoadRecord runs even when nothing was
        // found, so tests assert the result before going on.
        const bool found = form->DM()->ECCAUSALI->locate(S("ID"), S("%1-%2").arg(S(app)).arg(code));
        form->LoadRecord();
        return found;
    }
    // Packs the row count and the text of reason S/1 into one string, so one comparison catches
    // both a stray row and a changed text. The starting rows give "2:Cancelleria".
    QString reasons() { return value(S("SELECT COUNT(*) FROM ECCAUSALI")) + S(":") + value(S("SELECT MAX(DESCAUSALE) FROM ECCAUSALI WHERE APP = 'S' AND CODCAUSALE = 1")); }

    std::unique_ptr<TFormCausaliEconomato> form;
};

// The steps build on each other: E/7 is inserted, S/1 is changed under its lock, then E/7 is
// deleted, which leaves the two starting reasons.
TEST_F(CausaliEconomatoTest, AReasonIsInsertedChangedAndDeletedUnderItsLock)
{
    form->Inserimento();
    ASSERT_EQ(form->Mode(), table::ModeInserimento);
    EXPECT_TRUE(form->RgpTipoCausale->isEnabled());
    form->RgpTipoCausale->SetValue(S("E"));
    form->EdtCodCausale->SetText(S("7"));
    form->EdtDesCausale->SetText(S("Fotocopie"));
    ASSERT_TRUE(form->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT DESCAUSALE FROM ECCAUSALI WHERE APP = 'E' AND CODCAUSALE = 7")), S("Fotocopie"));

    ASSERT_TRUE(select("S", 1));
    ASSERT_TRUE(form->Modifica());
    EXPECT_FALSE(form->RgpTipoCausale->isEnabled()) << "the side is not changed";
    EXPECT_FALSE(form->EdtCodCausale->isEnabled()) << "nor the code";
    // another session cannot take the reason meanwhile, and is told who holds it
    const qint64 other = body->openSession(S("ADMIN"), S("ALTROPC"));
    // This has to run between Modifica and Conferma, while the form holds the lock. The second
    // session is opened for ADMIN too, which shows that the lock belongs to the session and not to
    // the user. The current TMSLOCK is passed so that a stale stamp can't be the cause of the
    // refusal.
    const db::CallResult refused
        = corvan::testing::CallDeclared<sf::fnECCausaliRLkDph>(body->connection(), body->bodyUser(),
            { .APP = S("S"),
                .CODCAUSALE = 1,
                .TMSLOCK = value(S("SELECT TMSLOCK FROM ECCAUSALI WHERE APP = 'S' AND CODCAUSALE = 1")) },
            other);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    form->EdtDesCausale->SetText(S("Cancelleria e stampati"));
    ASSERT_TRUE(form->Conferma());
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECCAUSALI'")), S("0")) << "the change released the lock";
    // Two starting reasons plus the inserted E/7 make three.
    EXPECT_EQ(reasons(), S("3:Cancelleria e stampati"));

    ASSERT_TRUE(select("E", 7));
    ASSERT_TRUE(form->Modifica());
    // The answer is queued beforehand because Cancella asks for confirmation before it returns.
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Cancella());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECCAUSALI WHERE CODCAUSALE = 7")), S("0"));
    EXPECT_EQ(form->Mode(), table::ModeRicerca) << "reasons are left";
}

TEST_F(CausaliEconomatoTest, AReasonHeldByAnotherSessionIsNotEntered)
{
    const qint64 other = body->openSession(S("ADMIN"), S("ALTROPC"));
    // The reverse of the previous test: here the other session locks the reason first and the form
    // comes second.
    const db::CallResult held
        = corvan::testing::CallDeclared<sf::fnECCausaliRLkDph>(body->connection(), body->bodyUser(),
            { .APP = S("S"),
                .CODCAUSALE = 1,
                .TMSLOCK = value(S("SELECT TMSLOCK FROM ECCAUSALI WHERE APP = 'S' AND CODCAUSALE = 1")) },
            other);
    // A result of 1 means the lock was granted. Without it the refusal expected below would prove
    // nothing.
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    ASSERT_TRUE(select("S", 1));
    // Empties the record so that the message checked below can only come from Modifica.
    boxes.clear();
    EXPECT_FALSE(form->Modifica());
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(S("ADMIN"))) << boxes.last().text.toStdString();
}

TEST_F(CausaliEconomatoTest, ARefusedInsertKeepsWhatWasTypedAndAnEmptyDescriptionIsMandatory)
{
    form->Inserimento();
    form->RgpTipoCausale->SetValue(S("S"));
    // a code of the other side's reason is light red too
    form->EdtCodCausale->SetText(S("2"));
    // Code 2 exists only on side E while the form is set to S, so the check looks at the code
    // alone.
    form->EdtCodCausale->Validate();
    EXPECT_EQ(controls::ControlColor(form->EdtCodCausale), controls::ColorNotFound);
    form->EdtCodCausale->SetText(S("1"));
    form->EdtCodCausale->Validate();
    EXPECT_EQ(controls::ControlColor(form->EdtCodCausale), controls::ColorNotFound);

    boxes.clear();
    EXPECT_FALSE(form->Conferma()) << "no description";
    // Exactly one message shows that the save stopped at the missing description, although the
    // code is a duplicate as well.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(S("Campi obbligatori non inseriti o errati"))) << boxes.last().text.toStdString();

    form->EdtDesCausale->SetText(S("Doppione"));
    // the code exists: the save goes ahead and the server decides
    boxes.clear();
    // With the description filled in, the red code does not hold back the save; the refusal names
    // code 1.
    EXPECT_FALSE(form->Conferma());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, S("La causale 1 esiste già."));
    EXPECT_EQ(form->Mode(), table::ModeInserimento);
    EXPECT_EQ(form->EdtCodCausale->GetText(), S("1"));
    EXPECT_EQ(form->EdtDesCausale->GetText(), S("Doppione"));
    // Still two rows and the old text: the refused insert neither added a reason nor overwrote S/1
    // with "Doppione".
    EXPECT_EQ(reasons(), S("2:Cancelleria"));
}

TEST_F(CausaliEconomatoTest, DeletingTheLastReasonLeavesTheFormInserting)
{
    exec(S("DELETE FROM ECCAUSALI WHERE APP = 'E'"));
    // The row was deleted directly in the database, so the form's data set must be read again to
    // see S/1 as the only reason left.
    form->DM()->ECCAUSALI->refresh();
    ASSERT_TRUE(select("S", 1));
    ASSERT_TRUE(form->Modifica());
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Cancella()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // Compare the first test, where other reasons remained and the form went back to ModeRicerca.
    EXPECT_EQ(form->Mode(), table::ModeInserimento);
    EXPECT_TRUE(form->EdtCodCausale->GetText().isEmpty());
}

} // namespace
