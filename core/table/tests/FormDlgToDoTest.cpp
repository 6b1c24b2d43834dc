/*
 * Runs the reminder dialog against a real schema with its stored functions, without a user. A
 * driver set before ShowForm receives the dialog, fills in its controls, confirms or cancels, and
 * returns the dialog's result. ShowForm is expected to give 1 after a confirmed write, 2 after a
 * cancel and 0 when the dialog was not opened. Locks are checked by counting rows in the lock
 * table while the dialog is up and after it has closed.
 */
#include "core/table/FormDlgToDo.h"
#include "core/table/FormTable.h"

#include "database/core/ReminderSchema.h"
#include "TableTestSupport.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/StoredCall.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QLabel>

using namespace corvan;
using namespace corvan::table;
using namespace corvan::table::testsupport;

namespace {

class ToDoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        // User 7 is the value expected later in IDUTENTE. The session number becomes the code
        // under which locks are taken.
        code1 = QString::number(db::BeginSession(db, 7, QStringLiteral("ROSSI"), QStringLiteral("PC1")));
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        proc = TCVStoredProc(db.connectionName(), tdb.schemaUser());
        SetSessionCode(code1);
        toDo = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT * FROM VWFRMCFMENULAVORI ORDER BY IDMENULAVORO"));
    }
    void TearDown() override
    {
        // The drivers capture locals of the test by reference, so none may stay set after it ends.
        // The session code is shared as well and is cleared for the next test.
        SetToDoDriver({});
        SetSessionCode(QString());
    }
    // Counts the locks of all sessions on the reminders, not just those of the current one.
    int locks() { return Count(db, QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFMENULAVORI'")); }
    void reopen()
    {
        toDo->close();
        toDo->open();
    }
    // Adds a personal reminder through the dialog and reads the list again so that the new row is
    // visible. An ASSERT failing here leaves only this helper; the calling test goes on.
    void insert(const QString& message)
    {
        SetToDoDriver([&](TFormDlgToDo& d) {
            d.MemMessaggio->SetMLText(message);
            d.RGDestinatario->SetValue(QStringLiteral("P"));
            d.DtpInizio->SetText(QStringLiteral("01/03/2024"));
            EXPECT_TRUE(d.Conferma());
            return d.result();
        });
        ASSERT_EQ(TFormDlgToDo::ShowForm(ModeInserimento, toDo.get(), &proc), 1);
        reopen();
    }

    // Static because it runs in the initialiser of tdb, before SetUp. The reminder tables must be
    // registered before the recipe is built from them.
    static corvan::testing::SchemaRecipe recipe()
    {
        db::RegisterReminderDatabase();
        return corvan::testing::ModulesRecipe(QStringLiteral("reminders"), db::SchemaKind::Body);
    }
    corvan::testing::TestDatabase tdb{QStringLiteral("CORVAN021008"), recipe()};
    QSqlDatabase db;
    QString code1;
    TCVOraSession session;
    TCVStoredProc proc;
    std::unique_ptr<TCVOraQuery> toDo;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(ToDoTest, InsertThenModifyUnderLock)
{
    insert(QStringLiteral("Chiudere il bilancio"));
    ASSERT_FALSE(toDo->isEmpty());
    EXPECT_EQ(toDo->fieldByName(QStringLiteral("IDUTENTE"))->asString(), QStringLiteral("7"));
    // Checks only the shape of the date: "2024-03-01" without its dashes leaves 8 characters. The
    // day itself is checked through the dialog below.
    EXPECT_EQ(toDo->fieldByName(QStringLiteral("DTAINIZIO"))->asString().left(10).remove(QLatin1Char('-')).size(), 8);

    SetToDoDriver([&](TFormDlgToDo& d) {
        // The row is already locked when the driver gets the dialog.
        EXPECT_EQ(locks(), 1);
        // Compares only the text before the first double dagger (U+2021); whatever follows it is
        // ignored.
        EXPECT_EQ(d.MemMessaggio->GetMLText().section(QChar(0x2021), 0, 0), QStringLiteral("Chiudere il bilancio"));
        EXPECT_EQ(d.DtpInizio->GetText(), QStringLiteral("01/03/2024"));
        EXPECT_EQ(d.RGDestinatario->GetValue(), QStringLiteral("P"));
        d.ChkEseguito->setChecked(true);
        // Changing P to T must empty IDUTENTE, which held 7 until now.
        d.RGDestinatario->SetValue(QStringLiteral("T"));
        EXPECT_TRUE(d.Conferma());
        return d.result();
    });
    EXPECT_EQ(TFormDlgToDo::ShowForm(ModeModifica, toDo.get(), &proc), 1);
    EXPECT_EQ(locks(), 0);
    reopen();
    EXPECT_EQ(toDo->fieldByName(QStringLiteral("FLESEGUITO"))->asString(), QStringLiteral("S"));
    EXPECT_TRUE(toDo->fieldByName(QStringLiteral("IDUTENTE"))->asString().isEmpty());

    // Annulla releases.
    SetToDoDriver([&](TFormDlgToDo& d) {
        EXPECT_EQ(locks(), 1);
        d.Annulla();
        return d.result();
    });
    EXPECT_EQ(TFormDlgToDo::ShowForm(ModeModifica, toDo.get(), &proc), 2);
    EXPECT_EQ(locks(), 0);
}

TEST_F(ToDoTest, AReminderLockedByAnotherSessionOpensNoDialog)
{
    insert(QStringLiteral("Promemoria"));
    QSqlDatabase other = tdb.connection(QStringLiteral("other"));
    const QString code2 = QString::number(db::BeginSession(other, 8, QStringLiteral("BIANCHI"), QStringLiteral("PC2")));
    TCVStoredProc proc2(other.connectionName(), tdb.schemaUser());
    // The session code is global to the process, so it is switched to the second session just for
    // taking the lock and then put back.
    SetSessionCode(code2);
    TFormDlgToDo holder(toDo.get(), &proc2);
    ASSERT_TRUE(holder.LockReminder());
    SetSessionCode(code1);

    bool shown = false;
    SetToDoDriver([&](TFormDlgToDo&) {
        shown = true;
        return 1;
    });
    boxes.clear();
    EXPECT_EQ(TFormDlgToDo::ShowForm(ModeModifica, toDo.get(), &proc), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(locks(), 1); // the other session's lock stays
    // The lock belongs to the second session, so it is released under that session's code.
    SetSessionCode(code2);
    EXPECT_TRUE(holder.ReleaseReminder());
    EXPECT_EQ(locks(), 0);
}

TEST_F(ToDoTest, SystemReminderCanBeDoneButKeepsItsMessage)
{
    // Written directly to the table, since it needs a system code and both a user and a group, a
    // state the dialog's choice cannot show.
    Exec(db, QStringLiteral("INSERT INTO CFMENULAVORI (IDMENULAVORO, IDUTENTE, IDRGRUTENTI, FLESEGUITO, DESMENULAVORO, "
                            "CODSISTEMA, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {90, 7, 3, QStringLiteral("N"), QStringLiteral("Aggiornare le aliquote"), QStringLiteral("ALIQ"), QStringLiteral("2024-01-01 00:00:00")});
    reopen();
    SetToDoDriver([&](TFormDlgToDo& d) {
        EXPECT_FALSE(d.ShSistema->isHidden());
        EXPECT_FALSE(d.MemMessaggio->isEnabled());
        EXPECT_EQ(d.RGDestinatario->ItemIndex(), -1); // both a user and a group
        // Setting the text from code works even on a disabled memo. The final count proves that
        // this text was not written, and that user 7 and group 3 survived although no choice was
        // selected.
        d.MemMessaggio->SetMLText(QStringLiteral("changed"));
        d.ChkEseguito->setChecked(true);
        EXPECT_TRUE(d.Conferma());
        return d.result();
    });
    EXPECT_EQ(TFormDlgToDo::ShowForm(ModeModifica, toDo.get(), &proc), 1);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM CFMENULAVORI WHERE IDMENULAVORO = 90 AND FLESEGUITO = 'S' "
                                       "AND DESMENULAVORO = 'Aggiornare le aliquote' AND IDUTENTE = 7 AND IDRGRUTENTI = 3")),
        1);
}

TEST_F(ToDoTest, AFailedInsertLeavesTheDialogOpen)
{
    SetToDoDriver([&](TFormDlgToDo& d) {
        d.MemMessaggio->SetMLText(QStringLiteral("Periodo rovesciato"));
        d.DtpInizio->SetText(QStringLiteral("10/03/2024"));
        // The end, 1 March, comes before the start, 10 March, so the write is refused. The result
        // stays 0 and the typed text remains until Annulla closes the dialog with 2.
        d.DtpFine->SetText(QStringLiteral("01/03/2024"));
        EXPECT_FALSE(d.Conferma());
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(d.MemMessaggio->GetMLText().section(QChar(0x2021), 0, 0), QStringLiteral("Periodo rovesciato"));
        d.Annulla();
        return d.result();
    });
    EXPECT_EQ(TFormDlgToDo::ShowForm(ModeInserimento, toDo.get(), &proc), 2);
    // The one box is the refusal; cancelling adds none.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM CFMENULAVORI")), 0);
}

} // namespace
