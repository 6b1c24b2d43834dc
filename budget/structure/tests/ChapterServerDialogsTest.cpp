// The two dialogs that change the current chapter directly on the server: its adjusted amounts of
// other years, and its centre and manager, which every movement on the chapter follows.

#include "budget/structure/DMPEG.h"
#include "budget/structure/FrmDlgAssestato.h"
#include "budget/structure/FrmDlgCodCdrUpd.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"

#include <QPushButton>

namespace corvan::budget::testing {

namespace {

// Lets the tables of cases and rows keep plain char literals, which are turned into QString at the
// point of use.
QString S(const char* s) { return QString::fromUtf8(s); }

// The one chapter the tests work on: the movements, the lock and the queries that read results
// back all refer to this key.
constexpr qint64 Chapter = 9600001;

// Prepares a chapter assigned to centre 9611 with manager 9621, two movements on it, and a second
// centre, 9612, to move it to. The tests operate a dialog's edits and buttons and then read the
// tables, so they check what reached the server and not just what the dialog shows.
class ChapterServerDialogs : public BudgetBodyTest {
protected:
    // Registers the movements once for the suite, before SetUp inserts into CFIMPEGNI: insert
    // looks the table up by name and needs to find it.
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
    }
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        // The rows go in from the bottom up: managers and centres, the assignments that join them,
        // the chapter that names an assignment, and last the movements that name the chapter.
        for (const char* code : { "9621", "9622", "9623" })
            insert(S("CFRESPONSABILI"), { { S("CODRESP"), S(code) }, { S("DESRESP"), S("Responsabile %1").arg(S(code)) } });
        for (int centre : { 9611, 9612 })
            insert(S("CFDESCENTRIRESP"), { { S("NUMCDR"), centre }, { S("DESCDR"), S("Centro %1").arg(centre) } });
        // centre 9612: the managing official 9623 after 9622 in code order
        for (auto [code, centre, manager, head] :
            { std::tuple { 9601, 9611, "9621", "S" }, { 9602, 9612, "9622", "N" }, { 9603, 9612, "9623", "S" } })
            insert(S("CFCENTRIRESPONSABILITA"),
                { { S("CODCDR"), code }, { S("NUMCDR"), centre }, { S("CODRESP"), S(manager) }, { S("FLDIRIGENTE"), S(head) } });
        // Amounts are stored in cents, so 123456 stands for 1.234,56. Code 9601 is the assignment
        // of centre 9611 to manager 9621.
        insert(S("CFCAPITOLIPEG"), { { S("IDCAPITOLO"), Chapter }, { S("ESER"), 2026 }, { S("APP"), S("S") }, { S("CAP"), 960 },
                                     { S("ART"), 1 }, { S("CODCDR"), 9601 }, { S("ASSESTANNPREC"), 123456 },
                                     { S("ASSESTANNPLUR"), 50000 }, { S("ASSESTCASSAPLUR"), 0 } });
        // One movement belongs to the year before the chapter's and one to the same year, so a
        // change limited to the current year would show. Movements carry centre and manager
        // themselves, besides the assignment code.
        for (auto [imp, year] : { std::pair { 9600011, 2025 }, { 9600012, 2026 } })
            insert(S("CFIMPEGNI"), { { S("IDIMP"), imp }, { S("ESER"), year }, { S("IDCAPITOLO"), Chapter }, { S("CODCDR"), 9601 },
                                     { S("NUMCDR"), 9611 }, { S("CODRESP"), S("9621") } });
        // the chapters form holds the chapter while either dialog is open
        hold(body->sessionCode());
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) { db::InsertRow(sql, *db::FindTable(table), v); });
    }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql); }
    // Passes the lock on the chapter to the given session. The body's own lock is released first,
    // so that another session can take the same key; given the body's own session, the lock simply
    // ends up there again.
    void hold(qint64 session)
    {
        db::SqlRunner sql(body->connection());
        db::ReleaseLock(sql, S("CFCAPITOLIPEG"), db::LockKey({ Chapter }), body->sessionCode());
        db::TakeLock(sql, S("CFCAPITOLIPEG"), db::LockKey({ Chapter }), session);
        sql.flush();
    }
    // Joins the chapter's assignment with the managers of the 2025 and 2026 movements,
    // 9601/9621/9621 at the start. A single comparison thus shows whether the three moved together
    // or stayed together.
    QString assignments()
    {
        return value(S("SELECT c.CODCDR FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO = ?"), { Chapter }) + S("/") +
               value(S("SELECT CODRESP FROM CFIMPEGNI WHERE IDIMP = 9600011")) + S("/") +
               value(S("SELECT CODRESP FROM CFIMPEGNI WHERE IDIMP = 9600012"));
    }
    // Reads in the data set's own order, so the order can be checked too. It leaves the data set
    // at its end, not on the row where it stood.
    static QStringList codes(TDataSet* ds, const char* field)
    {
        QStringList out;
        ds->first();
        while (!ds->eof()) {
            out << ds->fieldByName(S(field))->asString();
            ds->next();
        }
        return out;
    }
};

TEST_F(ChapterServerDialogs, TheCentreChangeListsTheOfficialFirstAndMovesMovementsOfTwoYears)
{
    TFormDlgCodCdrUpd dlg(QString::number(Chapter), nullptr);
    dlg.show();
    dlg.EdtCodCDR->SetText(S("9612"));
    EXPECT_EQ(dlg.EdtCDR->LookupValue(), S("9612"));
    // Typing the centre has filled the list with its managers. 9623 is flagged S and comes before
    // 9622, although its code is higher.
    EXPECT_EQ(codes(dlg.CfCDRToResp, "CODRESP"), (QStringList { S("9623"), S("9622") }));
    dlg.EdtResponsabile->SetLookupValue(S("9622"));
    EXPECT_EQ(dlg.EdtCodResp->GetText(), S("9622"));
    // A confirmation that succeeds closes the dialog with result 1; Annulla gives 2.
    dlg.BtnConferma->click();
    ASSERT_EQ(dlg.result(), 1) << lastText().toStdString();
    EXPECT_EQ(lastText(), S("Modifica effettuata con successo"));
    EXPECT_EQ(boxes.last().icon, IconInfo);
    // 9602 is the assignment that joins centre 9612 with manager 9622. The chapter takes that
    // code, and both movements take the manager.
    EXPECT_EQ(assignments(), S("9602/9622/9622"));
}

TEST_F(ChapterServerDialogs, TheCentreChangeRefusesCodesThatAreNotFound)
{
    struct Case {
        const char* name;
        QString centre, manager;
        bool changeCentreAfter; // another centre typed once the manager is chosen
    };
    // The third case uses two codes that both exist, but 9621 is assigned to centre 9611 and not
    // to 9612. The fourth starts from a valid pair and breaks it by changing the centre.
    const Case cases[] = {
        { "nothing chosen", {}, {}, false },
        { "an unknown centre", S("9699"), {}, false },
        { "a manager of another centre", S("9612"), S("9621"), false },
        { "the centre changed after the manager", S("9612"), S("9623"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the later count of one box refers to this case alone.
        boxes.clear();
        TFormDlgCodCdrUpd dlg(QString::number(Chapter), nullptr);
        dlg.show();
        dlg.EdtCodCDR->SetText(c.centre);
        dlg.EdtCodResp->SetText(c.manager);
        if (c.changeCentreAfter) {
            dlg.EdtCDR->SetLookupValue(S("9611"));
            EXPECT_EQ(dlg.EdtCodCDR->GetText(), S("9611"));
            EXPECT_TRUE(dlg.EdtCodResp->GetText().isEmpty()) << "a new centre empties the manager";
        }
        dlg.BtnConferma->click();
        // The refusal leaves the dialog open with its warning, and the tables must still hold the
        // starting assignment.
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(lastText(), S("Campi obbligatori non inseriti o errati"));
        EXPECT_EQ(boxes.last().icon, IconWarning);
        EXPECT_EQ(assignments(), S("9601/9621/9621"));
        dlg.BtnAnnulla->click();
        EXPECT_EQ(dlg.result(), 2);
    }
}

TEST_F(ChapterServerDialogs, ARefusedCentreChangeKeepsTheDialogOpenAndChangesNothing)
{
    // Another session now holds the chapter. The centre and manager typed below form a valid pair,
    // so the refusal can be put down to the lock.
    hold(body->openSession());
    TFormDlgCodCdrUpd dlg(QString::number(Chapter), nullptr);
    dlg.show();
    dlg.EdtCodCDR->SetText(S("9612"));
    dlg.EdtCodResp->SetText(S("9623"));
    dlg.BtnConferma->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_NE(lastText(), S("Modifica effettuata con successo"));
    EXPECT_EQ(assignments(), S("9601/9621/9621"));
}

// Adds the data module that the amounts dialog reads the current chapter from; the dialog is given
// no chapter key of its own.
class AdjustedAmountsDialog : public ChapterServerDialogs {
protected:
    void SetUp() override
    {
        ChapterServerDialogs::SetUp();
        peg = std::make_unique<TDMPEG>();
        // The query is narrowed to the test's chapter before it is opened, so the row on which it
        // opens is the one the dialog must show.
        peg->CfCapitoliPegLkp->setSql(S("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = %1").arg(Chapter));
        peg->CfCapitoliPegLkp->open();
    }
    // Destroys the data module before the base tear-down, so its data sets are gone while the body
    // is still there.
    void TearDown() override
    {
        peg.reset();
        ChapterServerDialogs::TearDown();
    }
    // Gives the three stored amounts in cents, in the order of the dialog's edits in the case
    // table: 123456/50000/0 at the start.
    QString stored()
    {
        return value(S("SELECT CAST(ASSESTANNPREC AS VARCHAR(20)) || '/' || CAST(ASSESTANNPLUR AS VARCHAR(20)) || '/' || "
                       "CAST(ASSESTCASSAPLUR AS VARCHAR(20)) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"),
            { Chapter });
    }
    std::unique_ptr<TDMPEG> peg;
};

TEST_F(AdjustedAmountsDialog, ShowsTheChaptersAmountsAndSavesWhatIsConfirmed)
{
    struct Case {
        const char* name;
        QString prec, plur, cassa; // empty: left as shown
        int result;
        QString stored, message;
    };
    // Text is typed with a decimal comma and stored in cents: 2000,00 becomes 200000 and 750,25
    // becomes 75025. A result of 0 means here that the dialog must stay open.
    const Case cases[] = {
        { "confirmed unchanged", {}, {}, {}, 1, S("123456/50000/0"), {} },
        { "three new amounts", S("2000,00"), S("0,00"), S("750,25"), 1, S("200000/0/75025"), {} },
        { "a negative amount", S("-1,00"), {}, {}, 0, S("123456/50000/0"), S("Gli importi assestati non possono essere negativi.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        TFormDlgAssestato dlg(peg.get(), S("Capitoli PEG"), S("ADMIN"), S("111111"), nullptr);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), S("Capitoli PEG"));
        EXPECT_EQ(dlg.EdtAssestato->GetAmount(), Amount::fromCents(123456));
        EXPECT_EQ(dlg.EdtAssPlur->GetAmount(), Amount::fromCents(50000));
        EXPECT_EQ(dlg.EdtAssCassaPlur->GetAmount(), Amount::fromCents(0));
        if (!c.prec.isEmpty())
            dlg.EdtAssestato->SetText(c.prec);
        if (!c.plur.isEmpty())
            dlg.EdtAssPlur->SetText(c.plur);
        if (!c.cassa.isEmpty())
            dlg.EdtAssCassaPlur->SetText(c.cassa);
        dlg.BtnConferma->click();
        EXPECT_EQ(dlg.isVisible(), c.result != 1);
        // The dialog's result is read only where it should have closed; for a refused amount,
        // being still visible is the check.
        if (c.result == 1) {
            EXPECT_EQ(dlg.result(), 1);
        }
        EXPECT_EQ(stored(), c.stored);
        if (!c.message.isEmpty()) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_TRUE(lastText().contains(c.message)) << lastText().toStdString();
        } else {
            // Saving amounts is silent, unlike the change of centre, which reports its success in
            // a box.
            EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
        }
        // the next case starts from the stored amounts
        exec(S("UPDATE CFCAPITOLIPEG SET ASSESTANNPREC = 123456, ASSESTANNPLUR = 50000, ASSESTCASSAPLUR = 0 WHERE IDCAPITOLO = %1").arg(Chapter));
    }
}

TEST_F(AdjustedAmountsDialog, AChapterNotHeldIsNotWritten)
{
    // The lock goes to another session, and the amount typed is a valid one, so the box and the
    // unchanged row come from the lock and not from the check on negative amounts.
    hold(body->openSession());
    TFormDlgAssestato dlg(peg.get(), S("Capitoli PEG"), S("ADMIN"), S("111111"), nullptr);
    dlg.show();
    dlg.EdtAssestato->SetText(S("10,00"));
    dlg.BtnConferma->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(stored(), S("123456/50000/0"));
    dlg.BtnAnnulla->click();
    EXPECT_EQ(dlg.result(), 2);
}

} // namespace

} // namespace corvan::budget::testing
