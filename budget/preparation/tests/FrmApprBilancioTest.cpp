// The budget approval form: an approval through the real server functions that moves the state
// frame's approved year on by one, the slots of the check and the approval (number and date twice),
// and every way it stops (the question declined, data missing, a refusal) keeping what was typed.

#include "budget/preparation/FrmApprBilancio.h"
#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/tests/CycleFormsFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/forms/FrameGestAttesa.h"
#include "testing/PlanChapter.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace corvan;
using namespace corvan::budget;
using corvan::budget::testing::CallSpy;

namespace {

// Decodes UTF-8, which accented literals such as "sarà" need in order to compare equal to the
// form's text.
QString L(const char* s) { return QString::fromUtf8(s); }

// Gives each test a database where `approved` is the approved year, its plan counts as confirmed,
// and the following year holds one chapter and one budget row. An approval started from the form
// therefore has exactly one year to move to.
class FrmApprBilancioTest : public corvan::budget::testing::BudgetCycleTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below already work through its
        // session `body` and its database.
        BudgetCycleTest::SetUp();
        option("ANNOAPPBIL", QString::number(approved));
        // The confirmation date is what lets the server's check pass. The refusal test blanks this
        // same option to get "non è stato confermato".
        option("DTACONFPEGPREV", L("15/01/") + QString::number(approved));
        // Chapters of later years go first, so the one created next is the whole plan of approved
        // + 1.
        exec(L("DELETE FROM CFCAPITOLIPEG WHERE ESER > ?"), {approved});
        // a chapter under a unit of the register, so that the generated budget has no blocking error
        corvan::testing::NewChapter(*body,
            { { "ESER", QString::number(approved + 1) }, { "APP", L("E") }, { "CAP", L("1") },
                { "ART", L("1") }, { "UEB", L("1010010") }, { "CODVOCE", L("101") },
                { "CODCDR", value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")) } });
        // Clearing the later years before the insert leaves a single budget row for the year to be
        // approved, whatever the database held before.
        exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER > ?"), {approved});
        exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB) VALUES (?, 'E', '1')"), {approved + 1});
    }
    // Builds a new form on each call and shows it after Setup. The state frame is already filled
    // when this returns, so a test that wants other options in the frame sets them before calling.
    std::unique_ptr<TFormApprBilancio> form()
    {
        auto f = std::make_unique<TFormApprBilancio>();
        f->Setup(L("Comune di Prova - Approvazione Bilancio"), L("ADMIN"), L("11111"), false);
        f->show();
        return f;
    }
    // Reads the option back from its table, so a test can tell a stored change from one that only
    // reached the label.
    QString approvedYear() { return value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")); }

    // Counted from the clock, so the deletes in SetUp touch far years only. Run in 2030, the
    // approved year is 2041 and the budget being approved is that of 2042.
    const int approved = QDate::currentDate().year() + 11;
};

// Follows one approval from the opening state to the stored row, with neither server function
// replaced. The click has to ask, approve, store the new year and refresh the open frame.
TEST_F(FrmApprBilancioTest, AnApprovalMovesTheFrameToTheNextYear)
{
    auto f = form();
    EXPECT_EQ(f->windowTitle(), L("Comune di Prova - Approvazione Bilancio"));
    EXPECT_EQ(f->StatusBar->Panel(0)->text(), L("Controllo Completo"));
    EXPECT_EQ(f->StatusBar->Panel(1)->text(), L("UTENTE : ADMIN"));
    EXPECT_EQ(f->FrQuadroConsuntivo->LblBilApp->text(), QString::number(approved));
    EXPECT_TRUE(f->FrQuadroConsuntivo->LblDate->text().startsWith(L("PREVISIONE "))) << "kind 1: the annual date only";
    EXPECT_FALSE(f->FrQuadroConsuntivo->LblDate->text().contains(L("PLURIENNALE")));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);

    f->EdtNumDel->SetText(L("42"));
    // Asserted because a date the box does not accept would make the click fail for another
    // reason, namely missing data.
    ASSERT_TRUE(f->EdtDataAppBil->SetText(L("20/12/") + QString::number(approved)));
    // The answer is queued before the click because the question is asked, and answered, inside
    // it.
    boxes.push(ResultYes);
    ASSERT_TRUE(f->btnEseguiClick()) << lastText().toStdString();
    ASSERT_EQ(boxes.count(), 1) << "only the question";
    EXPECT_EQ(boxes.last().caption, f->windowTitle());
    EXPECT_EQ(boxes.last().text, L("L'anno di Approvazione indicato sarà incrementato. \nSicuri di voler proseguire?"));
    EXPECT_EQ(boxes.last().buttons, int(BtnSi | BtnNo));
    // The frame of the same open form must show the new year. The next line checks that the option
    // table agrees.
    EXPECT_EQ(f->FrQuadroConsuntivo->LblBilApp->text(), QString::number(approved + 1));
    EXPECT_EQ(approvedYear(), QString::number(approved + 1));
    // The resolution is filed under the year being approved, not under the year of its date. With
    // approved = 2041, the row of 2042 reads "42 2041-12-20", the day-first text having become a
    // year-first date.
    EXPECT_EQ(value(L("SELECT NUMDELIBERA || ' ' || DTADELIBERA FROM CFAPPROVBILPREV WHERE ESER = ?"), {approved + 1}),
              L("42 ") + QString::number(approved) + L("-12-20"));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_EQ(f->StatusBar->Panel(1)->text(), L("UTENTE : ADMIN")) << "the wait frame has its own bar";
}

// Replaces both server functions with spies and compares the text of their arguments, so a
// swapped, dropped or added slot shows as a difference.
TEST_F(FrmApprBilancioTest, TheCheckAndTheApprovalEachGetTheNumberAndDateTwice)
{
    // Both expected calls end with the session's text, so it is taken from the same `body` the
    // form works with.
    const QString ses = body->sessionText();
    const struct {
        int checkResult;
        QStringList calls;
    } cases[] = {
        {1, {L("fnValidOper: 4;;;01/03/2030;0000123;01/03/2030;0000123;") + ses + L(";"),
             L("fnApprovBil: 01/03/2030;0000123;01/03/2030;0000123;") + ses}},
        {0, {L("fnValidOper: 4;;;01/03/2030;0000123;01/03/2030;0000123;") + ses + L(";")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkResult);
        // Declared inside the loop, so each case has its own spies and starts with empty call
        // lists.
        CallSpy spy({{"PkContPeg", "fnApprovBil"}});
        CallSpy check({{"PkUtilityCont", "fnValidOper"}}, c.checkResult);
        auto f = form();
        // The leading zeros are deliberate test data: a number box that converted its text would
        // send 123 instead of 0000123.
        f->EdtNumDel->SetText(L("0000123"));
        f->EdtDataAppBil->SetText(L("01/03/2030"));
        boxes.push(ResultYes);
        EXPECT_EQ(f->btnEseguiClick(), c.checkResult == 1);
        // The two lists are joined check first, whatever the real order of the calls. That the
        // approval depends on the check is shown by the second case, where a result of 0 leaves
        // the approval's list empty.
        EXPECT_EQ((check.calls + spy.calls).join(L("\n")).toStdString(), c.calls.join(L("\n")).toStdString());
    }
}

// Each row breaks one condition of a good approval and expects a false result, no new approval
// row, an unchanged frame and the typed number and date still in their boxes.
TEST_F(FrmApprBilancioTest, WhatStopsTheApprovalKeepsWhatWasTyped)
{
    const QString year = QString::number(approved);
    const struct {
        const char* what;
        const char* number;
        const char* date; // empty: no date
        int answer;
        // Run after the form has opened, so the form starts from good data and the condition is
        // gone only at the click.
        std::function<void()> server; // what the server lacks
        const char* message;            // the box after the question; empty: none
        // The default lets the rows that need no refusing approval leave this field out.
        bool approvalRefuses = false;
    } cases[] = {
        {"the question declined", "42", "20/12/2030", ResultNo, {}, ""},
        {"no number", "", "20/12/2030", ResultYes, {}, "Attenzione.Dati obbligatori non inseriti o errati"},
        {"no date", "42", "", ResultYes, {}, "Attenzione.Dati obbligatori non inseriti o errati"},
        {"the check refuses: the plan is not confirmed", "42", "20/12/2030", ResultYes,
         [this] { option("DTACONFPEGPREV", QString()); }, "non è stato confermato"},
        {"the approval refuses", "42", "20/12/2030", ResultYes, {}, "Rifiutato dal server", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The box counts below are per case, so the boxes of the previous case must not be carried
        // over.
        boxes.clear();
        // Both options are written again in each pass, because one case blanks the confirmation
        // date and the case after it needs the plan confirmed to get as far as the approval.
        option("ANNOAPPBIL", year);
        option("DTACONFPEGPREV", L("15/01/") + year);
        auto f = form();
        f->EdtNumDel->SetText(L(c.number));
        f->EdtDataAppBil->SetText(L(c.date));
        if (c.server)
            c.server();
        // The optional keeps the real approval in place unless the case asks for a refusal, and
        // ends the refusal with the pass.
        std::optional<corvan::budget::testing::RefusingFunction> refusal;
        if (c.approvalRefuses)
            refusal.emplace("PkContPeg", "fnApprovBil", "Rifiutato dal server");
        boxes.push(c.answer);
        EXPECT_FALSE(f->btnEseguiClick());
        // Counts the years after the approved one, so 0 means that nothing was stored for the year
        // being approved.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFAPPROVBILPREV WHERE ESER > ?"), {approved}), L("0"));
        EXPECT_EQ(f->FrQuadroConsuntivo->LblBilApp->text(), year) << "the frame keeps the old state";
        EXPECT_EQ(f->EdtNumDel->GetText().trimmed(), L(c.number));
        EXPECT_EQ(f->EdtDataAppBil->GetText(), L(c.date));
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
        // Only the declined question ends with one box. In the other cases the question is
        // answered yes and a second box follows, which is why the last box is the one searched for
        // the message.
        if (QByteArray(c.message).isEmpty() && c.answer == ResultNo) {
            EXPECT_EQ(boxes.count(), 1) << "only the question";
        } else {
            ASSERT_EQ(boxes.count(), 2);
            EXPECT_TRUE(boxes.last().text.contains(L(c.message))) << boxes.last().text.toStdString();
        }
    }
}

// Types the year as a user would, since setting the text from code would not go through the
// keyboard editing that completes two digits.
TEST_F(FrmApprBilancioTest, ATwoDigitYearOfTheDateIsReadFrom1950)
{
    // The two digits fall in the hundred years from 1950 to 2049, so 50 gives 1950 and 49 gives
    // 2049, the two ends. A year typed with four digits is kept.
    const struct {
        const char* year;
        const char* read;
    } cases[] = {{"26", "12/03/2026"}, {"50", "12/03/1950"}, {"49", "12/03/2049"}, {"2027", "12/03/2027"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        auto f = form();
        // Focus, and with it the typed keys, needs an active window.
        QApplication::setActiveWindow(f.get());
        // A full date to start from: the day and month stay put, and 2000 differs from each
        // expected year, so an edit that did nothing would fail.
        f->EdtDataAppBil->SetText(L("12/03/2000"));
        f->EdtDataAppBil->setFocus();
        // With the year section selected, the keys replace the year and leave the day and month
        // alone.
        f->EdtDataAppBil->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(f->EdtDataAppBil, L(c.year));
        // Leaving the date box ends the edit. The pending events are then processed before the
        // date is read.
        f->EdtNumDel->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->EdtDataAppBil->GetText(), L(c.read));
    }
}

} // namespace
