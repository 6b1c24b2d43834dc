/*
 * Checks the options form TFormPersonalizzazioni and the server functions behind it against the
 * CFOPZIONI table. What may be seen or changed depends on three things: the user's type, the
 * option's FLVISIBIL code and the rights string given to the form. The form moves between the
 * modes RICERCA, MODIFICA and INSERIMENTO, and the tests follow it through selection, editing and
 * confirmation, then read the table to see what was written. OptionsSuite also calls the server
 * functions directly, past the form. The two language tests use static functions and need no
 * database.
 */
#include "core/admin/AdminSupport.h"
#include "core/admin/FrmPersonalizzazioni.h"
#include "database/admin/AdminDatabase.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QAction>
#include <QLineEdit>
#include <memory>
#include <gtest/gtest.h>

using namespace corvan;

TEST(OptionsForm, VisibilityAndModifyByUserType)
{
    db::RegisterAdminDatabase();
    corvan::testing::BodyFixture body;
    TCVStoredProc proc(body.connectionName(), body.bodyUser());
    SetAdminStoredProc(&proc);
    SetSessionCode(body.sessionText());
    corvan::testing::ScriptedResponder responder;
    db::SqlRunner sql(body.connection());
    // Code 0 hides CODISTAT from this user and code 3 leaves SIGLAPROV listed but locked. Both are
    // written before the form is built, since the form takes its list from the table.
    sql.exec(QStringLiteral("UPDATE CFOPZIONI SET FLVISIBIL = 0 WHERE DESOPZIONE = 'CODISTAT'"));
    sql.exec(QStringLiteral("UPDATE CFOPZIONI SET FLVISIBIL = 3 WHERE DESOPZIONE = 'SIGLAPROV'"));
    // Counted in the table instead of written as a number, so the test holds however many options
    // the body starts with.
    const int all = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFOPZIONI")).toInt();

    // ADMIN is of type A: the hidden option is not listed, the one of code 3 cannot be modified.
    TFormPersonalizzazioni form(QStringLiteral("1111100000000000000"));
    EXPECT_EQ(form.rowCount(), all - 1);
    EXPECT_FALSE(form.selectOption(QStringLiteral("CODISTAT")));
    ASSERT_TRUE(form.selectOption(QStringLiteral("SIGLAPROV")));
    EXPECT_FALSE(form.canModify());
    EXPECT_FALSE(form.SetMode(QStringLiteral("INSERIMENTO")));

    // The right to modify belongs to the selected option, so the selection comes first. SIGLAPROV
    // refused it just above; FLCITRIX, with the same user and the same rights string, grants it.
    ASSERT_TRUE(form.selectOption(QStringLiteral("FLCITRIX")));
    ASSERT_TRUE(form.canModify());
    ASSERT_TRUE(form.SetMode(QStringLiteral("MODIFICA")));
    form.findChild<QLineEdit*>(QStringLiteral("EdtValore"))->setText(QStringLiteral("S"));
    EXPECT_TRUE(form.Conferma());
    // Tells that something was stored. The mode is back to RICERCA, and the value is read from the
    // table to prove the write reached it.
    EXPECT_TRUE(form.written());
    EXPECT_EQ(form.mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'FLCITRIX'")).toString(), QStringLiteral("S"));

    // Without the modify right the mode is not taken.
    TFormPersonalizzazioni readOnly(QStringLiteral("1000100000000000000"));
    // The same option was modifiable above. This rights string differs from the first in its
    // second to fourth characters, so the refusal comes from the rights and not from the option.
    ASSERT_TRUE(readOnly.selectOption(QStringLiteral("FLCITRIX")));
    EXPECT_FALSE(readOnly.canModify());
    EXPECT_FALSE(readOnly.SetMode(QStringLiteral("MODIFICA")));
    // proc is a local of this test, so the global pointer to it is cleared before it goes out of
    // scope.
    SetAdminStoredProc(nullptr);
}

namespace {

// Gives each test a new body with one hidden and one locked option, and puts the global pointer
// and session code back afterwards.
class OptionsSuite : public ::testing::Test {
protected:
    OptionsSuite()
    {
        db::RegisterAdminDatabase();
        // The order matters: registration, then the body, then proc, which takes connection name
        // and user from the body.
        body = std::make_unique<corvan::testing::BodyFixture>();
        proc = std::make_unique<TCVStoredProc>(body->connectionName(), body->bodyUser());
        SetAdminStoredProc(proc.get());
        SetSessionCode(body->sessionText());
        sql().exec(QStringLiteral("UPDATE CFOPZIONI SET FLVISIBIL = 0 WHERE DESOPZIONE = 'CODISTAT'"));
        sql().exec(QStringLiteral("UPDATE CFOPZIONI SET FLVISIBIL = 3 WHERE DESOPZIONE = 'SIGLAPROV'"));
    }
    ~OptionsSuite() override
    {
        // Runs before the unique_ptr members release their objects, so the global pointer never
        // outlives proc.
        SetAdminStoredProc(nullptr);
        SetSessionCode(QString());
    }
    db::SqlRunner sql() { return db::SqlRunner(body->connection()); }
    // Counts the table itself, hidden options included, so comparing it with the form's rowCount
    // shows whether something was left out.
    int count() { return sql().scalar(QStringLiteral("SELECT COUNT(*) FROM CFOPZIONI")).toInt(); }
    // Calls a pkContPerson function without the form. In these tests a result of 1 or more means
    // accepted, and anything lower means refused.
    db::CallResult call(const QString& fn, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkContPerson"), fn, args);
    }
    // Declared before proc and therefore destroyed after it.
    std::unique_ptr<corvan::testing::BodyFixture> body;
    std::unique_ptr<TCVStoredProc> proc;
};

} // namespace

TEST_F(OptionsSuite, SupportUserSeesAllInsertsAndDeletes)
{
    corvan::testing::ScriptedResponder responder;
    // Turns the session's user from type A into M, the support type. It has to precede the form,
    // whose list and rights depend on the type.
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'M' WHERE IDRUTENTE = 1"));
    const int all = count();
    TFormPersonalizzazioni form(QStringLiteral("1111100000000000000"));
    // Equal to the full count: CODISTAT, hidden from type A, is listed for this user.
    EXPECT_EQ(form.rowCount(), all);
    ASSERT_TRUE(form.selectOption(QStringLiteral("SIGLAPROV")));
    EXPECT_TRUE(form.canModify());

    form.Inserimento();
    ASSERT_EQ(form.mode(), QStringLiteral("INSERIMENTO"));
    // Insertion starts from a blank label, not from that of the option selected before.
    EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("EdtEtichetta"))->text().isEmpty());
    form.findChild<QLineEdit*>(QStringLiteral("EdtEtichetta"))->setText(QStringLiteral("NUOVAOPZ"));
    form.findChild<QLineEdit*>(QStringLiteral("EdtValore"))->setText(QStringLiteral("42"));
    ASSERT_TRUE(form.Conferma());
    EXPECT_EQ(count(), all + 1);
    // After the insert the form stands on the new option.
    EXPECT_EQ(form.currentOption(), QStringLiteral("NUOVAOPZ"));

    // A second insert of the same label is refused: mode and what was typed stay.
    form.Inserimento();
    form.findChild<QLineEdit*>(QStringLiteral("EdtEtichetta"))->setText(QStringLiteral("NUOVAOPZ"));
    EXPECT_FALSE(form.Conferma());
    EXPECT_EQ(form.mode(), QStringLiteral("INSERIMENTO"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("EdtEtichetta"))->text(), QStringLiteral("NUOVAOPZ"));
    // Leaves the insertion that the refusal kept open, so that an option can be selected and
    // modified again.
    form.Abbandona();

    // Deleting asks first; "No" keeps the option.
    ASSERT_TRUE(form.selectOption(QStringLiteral("NUOVAOPZ")));
    // Deletion starts from MODIFICA, so the option is first opened for change.
    ASSERT_TRUE(form.Modifica());
    EXPECT_TRUE(form.canDelete());
    // The answer is queued before the call, because Cancella asks its question while it runs.
    // After "No" the second Cancella works without another Modifica.
    responder.push(ResultNo);
    EXPECT_FALSE(form.Cancella());
    EXPECT_EQ(responder.last().text, QStringLiteral("Confermi la cancellazione ?"));
    EXPECT_EQ(responder.last().caption, QStringLiteral("Personalizzazioni"));
    responder.push(ResultYes);
    ASSERT_TRUE(form.Cancella());
    EXPECT_EQ(count(), all);
    EXPECT_EQ(form.mode(), QStringLiteral("RICERCA"));
    EXPECT_FALSE(form.selectOption(QStringLiteral("NUOVAOPZ")));
}

TEST_F(OptionsSuite, DeletingTheOnlyOptionLeavesInsertion)
{
    corvan::testing::ScriptedResponder responder;
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'M' WHERE IDRUTENTE = 1"));
    // Leaves FLCITRIX as the one row, so deleting it empties the list.
    sql().exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE <> 'FLCITRIX'"));
    TFormPersonalizzazioni form(QStringLiteral("1111100000000000000"));
    ASSERT_EQ(form.rowCount(), 1);
    ASSERT_TRUE(form.selectOption(QStringLiteral("FLCITRIX")));
    ASSERT_TRUE(form.Modifica());
    responder.push(ResultYes);
    ASSERT_TRUE(form.Cancella());
    EXPECT_EQ(form.rowCount(), 0);
    // With nothing left to select the form goes to insertion, where a deletion that leaves options
    // behind returns to RICERCA.
    EXPECT_EQ(form.mode(), QStringLiteral("INSERIMENTO"));
}

TEST_F(OptionsSuite, ServerKeepsReservedOptionsToSupport)
{
    // ADMIN is of type A: what the form does not offer, the functions refuse as well.
    const QString s = body->sessionText();
    // The update is refused for the locked and the hidden option and accepted for FLCITRIX.
    // Insertion and deletion are refused to type A altogether here: the deletion names the same
    // FLCITRIX whose update has just passed.
    const struct {
        const char* fn;
        QStringList args;
        bool accepted;
    } cases[] = {
        { "fncfOpzioniUpd", { QStringLiteral("SIGLAPROV"), QStringLiteral("TN"), QString(), s }, false },
        { "fncfOpzioniUpd", { QStringLiteral("CODISTAT"), QStringLiteral("000000"), QString(), s }, false },
        { "fncfOpzioniUpd", { QStringLiteral("FLCITRIX"), QStringLiteral("S"), QString(), s }, true },
        { "fncfOpzioniIns", { QStringLiteral("ALTRA"), QStringLiteral("1"), QString(), s, QStringLiteral("?") }, false },
        { "fncfOpzioniDel", { QStringLiteral("FLCITRIX"), s }, false },
    };
    // held as the form holds them in "MODIFICA": a refusal comes from the option's rule, not the lock
    for (const char* option : { "SIGLAPROV", "CODISTAT", "FLCITRIX" }) {
        // The lock call wants the row's current TMSLOCK, so it is read just before.
        const QString stamp = sql().scalar(QStringLiteral("SELECT TMSLOCK FROM CFOPZIONI WHERE DESOPZIONE = ?"), { QString::fromLatin1(option) }).toString();
        // An assertion, because with a lock missing the refusals below would prove nothing about
        // the option's rule.
        ASSERT_EQ(call(QStringLiteral("fncfOpzioniRLkDph"), { QString::fromLatin1(option), s, stamp, QString() }).result, 1) << option;
    }
    for (const auto& c : cases)
        EXPECT_EQ(call(QString::fromLatin1(c.fn), c.args).result >= 1, c.accepted) << c.fn << " " << c.args.first().toStdString();
    // "TN" was sent for this option; the old value shows that the refusal wrote nothing.
    EXPECT_EQ(sql().scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'SIGLAPROV'")).toString(), QStringLiteral("BZ"));
}

TEST(OptionsForm, LanguageOrderFromTheOption)
{
    // The result is the value followed by its own first character: "1S0-----" gives "1S0-----1". A
    // value that starts with a dash, or an empty one, names no language and gives an empty order.
    const struct {
        const char* value;
        const char* order;
    } cases[] = { { "1S0-----", "1S0-----1" }, { "0S1S----", "0S1S----0" }, { "--------", "" }, { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(TFormPersonalizzazioni::LanguageOrderFromOption(QString::fromLatin1(c.value)), QString::fromLatin1(c.order)) << c.value;
}

// Closing the options keeps the language the user chose to work in, where the body still has it.
TEST(OptionsForm, TheSessionKeepsItsLanguageWhenTheOptionIsReadAgain)
{
    // The last character of the order is the language in use. It is kept while the option still
    // lists it: session "0S1-----1" stays on 1. With "0S------" language 1 is gone, and the first
    // one, 0, takes its place, as it does when the session has no order yet. An option without
    // languages gives an empty order.
    const struct {
        const char* value;
        const char* session;
        const char* order;
    } cases[] = { { "0S1-----", "0S1-----1", "0S1-----1" }, { "0S1-----", "0S1-----0", "0S1-----0" }, { "0S1-----", "", "0S1-----0" },
        { "0S------", "0S1-----1", "0S------0" }, { "1S0-----", "1S0-----0", "1S0-----0" }, { "--------", "0S1-----1", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(TFormPersonalizzazioni::SessionOrderAfterOption(QString::fromLatin1(c.value), QString::fromLatin1(c.session)).toStdString(), c.order)
            << c.value << " " << c.session;
}

// The menu's commands are those of the buttons: what a button refuses, its menu item refuses too.
TEST_F(OptionsSuite, MenuCommandsFollowTheButtons)
{
    corvan::testing::ScriptedResponder responder;
    TFormPersonalizzazioni form(QStringLiteral("1111100000000000000")); // ADMIN, type A
    auto* ins = form.findChild<QAction*>(QStringLiteral("MnuInserisci"));
    auto* mod = form.findChild<QAction*>(QStringLiteral("MnuModifica"));
    auto* ok = form.findChild<QAction*>(QStringLiteral("MnuConferma"));
    // Checked at once, since the pointers are used without further tests below.
    ASSERT_TRUE(ins && mod && ok);
    EXPECT_FALSE(ins->isEnabled());
    // Triggering the disabled item must leave the mode as it was.
    ins->trigger();
    EXPECT_EQ(form.mode(), QStringLiteral("RICERCA"));
    ASSERT_TRUE(form.selectOption(QStringLiteral("SIGLAPROV")));
    // The item follows the selection: off for the locked SIGLAPROV, on again for FLCITRIX.
    EXPECT_FALSE(mod->isEnabled());
    ASSERT_TRUE(form.selectOption(QStringLiteral("FLCITRIX")));
    ASSERT_TRUE(mod->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    mod->trigger();
    EXPECT_EQ(form.mode(), QStringLiteral("MODIFICA"));
    EXPECT_TRUE(ok->isEnabled());
    // The label stays fixed during a change, as it is the key by which the update finds its
    // option.
    EXPECT_FALSE(form.findChild<QLineEdit*>(QStringLiteral("EdtEtichetta"))->isEnabled());
}
