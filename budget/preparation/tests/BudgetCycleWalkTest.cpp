// The yearly cycle walked through its forms and the real server functions, as the office does it on
// a small year: the plan of 2024 duplicated into 2025 with the revenue revalued, the plan of 2025
// confirmed, the budget generated from it and approved, after which the state frame shows 2025 as
// the approved year. Each step taken too early is refused with the operation check's message and
// leaves the year where it was.

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/FrmApprBilancio.h"
#include "budget/preparation/FrmConfPeg.h"
#include "budget/preparation/FrmDuplicaPeg.h"
#include "budget/preparation/FrmGeneraBilancio.h"
#include "budget/preparation/tests/CycleFormsFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QTreeWidgetItem>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Texts are decoded as UTF-8 because the expected messages contain accented letters.
QString L(const char* s) { return QString::fromUtf8(s); }

class BudgetCycleWalkTest : public corvan::budget::testing::BudgetCycleTest {
protected:
    // The walk runs functions of more areas than the base registers, so the three further modules
    // are added once for the suite, after the base's own.
    static void SetUpTestSuite()
    {
        BudgetCycleTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        BudgetCycleTest::SetUp();
        // With 2024 as the approved year, 2025 is the year the cycle works on. The options that
        // date the confirmation and the generation are then deleted, so none of these steps counts
        // as already done; the refusals in the second test depend on that.
        option("ANNOAPPBIL", L("2024"));
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) IN ('DTACONFPEGPREV', 'DTAGENBILPREV', 'DTAGENBILPLUR') "
               "OR UPPER(DESOPZIONE) LIKE 'DTACONFPEGPLUR%'"));
        exec(L("DELETE FROM CFCAPITOLIPEG WHERE ESER >= 2024"));
        exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER >= 2024"));
        // revenue of title I and the expenditure it pays for, each under a unit of the register
        chapter(9901, "E", "1", "1010010", 123456);
        // The amounts are in cents and chosen to meet: the expenditure of 1.358,00 is what the
        // revenue of 1.234,56 becomes after the revaluation, so the plan of 2025 balances.
        chapter(9902, "S", "1", "1010203", 135800);
    }
    // The id also serves as the chapter number, which lets the tests look a chapter up by CAP
    // after it has been copied to 2025. Proposal and appropriation get the same amount.
    void chapter(int id, const char* app, const char* title, const char* ueb, qint64 amount)
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODTIT, UEB, PROPOSTA, STANZINI, TMSLOCK) "
               "VALUES (?, 2024, ?, ?, 1, ?, ?, ?, ?, 'T')"),
             {id, L(app), id, L(title), L(ueb), amount, amount});
    }

    // The year entered is the source, 2024; the copy lands in 2025. The 10 is the percentage for
    // the revenue and no percentage is entered for the expenditure. The check box asks for
    // rounding.
    bool duplicate()
    {
        TFormDuplicaPeg f;
        f.Setup(L("Duplicazione PEG"), L("ADMIN"), L("11111"), false);
        f.Open();
        f.EdtAnno->SetText(L("2024"));
        f.EdtEntrata[0]->SetText(L("10"));
        f.CBArrotonda->setChecked(true);
        return f.Esegui();
    }
    bool confirm(QStringList* tree = nullptr)
    {
        TFrmConfPeg f;
        f.Setup(L("Conferma PEG"), L("ADMIN"), L("11111"), false);
        f.show();
        const bool done = f.btnEseguiClick();
        // The tree belongs to the form, which is destroyed when this function returns, so its
        // nodes are copied out as text before that.
        if (tree)
            *tree = Nodes(f.TreeControllo);
        return done;
    }
    bool generate(QStringList* tree = nullptr, QString* title = nullptr)
    {
        TFormGeneraBilancio f;
        f.Setup(L("Generazione Bilancio"), L("ADMIN"), L("11111"));
        f.show();
        // The form is a sequence of pages, so the choice of the budget has to be passed before the
        // generation is started.
        f.BtnNextClick(); // the budget of the old layout, annual
        const bool done = f.btnGeneraBilancioClick();
        if (tree)
            *tree = Nodes(f.DBTContBilPrev);
        // The title is written just when a label with that text is visible within the form. If it
        // is absent or hidden, the caller's string stays empty and its comparison fails.
        if (title)
            for (const QLabel* label : f.findChildren<QLabel*>())
                if (label->isVisibleTo(&f) && label->text() == L("RISULTANZE SUL CONTROLLO DI BILANCIO"))
                    *title = label->text();
        return done;
    }
    bool approve(QString* approvedYear = nullptr)
    {
        TFormApprBilancio f;
        f.Setup(L("Approvazione Bilancio"), L("ADMIN"), L("11111"), false);
        f.show();
        f.EdtNumDel->SetText(L("12"));
        f.EdtDataAppBil->SetText(L("20/12/2024"));
        // The answer to the confirmation question is queued before the click, since the click does
        // not return until the approval has been answered and run.
        boxes.push(ResultYes);
        const bool done = f.btnEseguiClick();
        // The year comes from the state frame inside the form after the click, so it shows whether
        // the frame was refreshed, whereas approved() reads the option from the database.
        if (approvedYear)
            *approvedYear = f.FrQuadroConsuntivo->LblBilApp->text();
        return done;
    }
    // Each node as "text:image" with its ESITO read back, so that the picture can be checked against it.
    static QStringList Nodes(const controls::TCVDBTreeView* tree)
    {
        QStringList out;
        // The walk goes depth first, a parent before its children. It is held in a std::function
        // and captured by reference because the lambda has to call itself.
        std::function<void(const QTreeWidgetItem*)> walk = [&](const QTreeWidgetItem* item) {
            out << QStringLiteral("%1:%2").arg(item->text(0)).arg(tree->NodeImage(item));
            for (int k = 0; k < item->childCount(); ++k)
                walk(item->child(k));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        return out;
    }
    QString approved() { return value(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ANNOAPPBIL'")).trimmed(); }
};

// Each step uses what the one before it stored, so a failed step ends the test with the last
// message shown instead of producing further failures.
TEST_F(BudgetCycleWalkTest, TheYearGoesFromDuplicationToApproval)
{
    ASSERT_TRUE(duplicate()) << lastText().toStdString();
    // 123456 cents plus 10 % are 135801.6, and to the whole euro 135800. The expenditure chapter
    // on the next line must come through with its amount unchanged.
    EXPECT_EQ(value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE ESER = 2025 AND CAP = 9901")), L("135800")) << "1.234,56 + 10 % to the euro";
    EXPECT_EQ(value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE ESER = 2025 AND CAP = 9902")), L("135800"));

    QStringList confirmation;
    ASSERT_TRUE(confirm(&confirmation)) << lastText().toStdString();
    ASSERT_FALSE(confirmation.isEmpty());
    // Pictures 0 and 1 are accepted, so a remark does not fail the confirmation but a blocking
    // result does.
    for (const QString& node : confirmation)
        EXPECT_TRUE(node.endsWith(L(":0")) || node.endsWith(L(":1"))) << node.toStdString();
    EXPECT_NE(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'DTACONFPEGPREV'")), L("<none>"));

    QStringList checks;
    QString title;
    ASSERT_TRUE(generate(&checks, &title)) << lastText().toStdString();
    EXPECT_EQ(title, L("RISULTANZE SUL CONTROLLO DI BILANCIO"));
    ASSERT_FALSE(checks.isEmpty());
    // The generated revenue must carry the revalued amount of the 2025 plan, not the 123456 of
    // 2024.
    EXPECT_EQ(value(L("SELECT PREV1 FROM CFBILANCIOPREVISIONE WHERE ESER = 2025 AND APP = 'E' AND UEB = '1010010'")), L("135800"));
    // every picture follows its result: 0 correct, 1 to be checked, 2 blocking
    QSqlQuery q(body->connection());
    // The table of checks is filtered by session, so the rows compared are those this run wrote.
    q.prepare(L("SELECT DESVERIFICA, ESITO FROM CFCONTROLLOBILPREV WHERE CODSES = ? ORDER BY IDCONTROLLO"));
    q.addBindValue(body->sessionText());
    ASSERT_TRUE(q.exec());
    while (q.next()) {
        const QString esito = q.value(1).toString();
        // P gives picture 0, N gives 1, and whatever else is stored counts as blocking, 2. The
        // comparison goes from the table to the tree: each stored check must have its node, while
        // the tree may hold further nodes, such as headings.
        const int image = esito == L("P") ? 0 : esito == L("N") ? 1 : 2;
        const QString shown = q.value(0).toString();
        EXPECT_TRUE(checks.contains(QStringLiteral("%1:%2").arg(shown).arg(image)))
            << shown.toStdString() << " " << esito.toStdString() << "\n" << checks.join(L("\n")).toStdString();
    }

    QString frame;
    ASSERT_TRUE(approve(&frame)) << lastText().toStdString();
    EXPECT_EQ(approved(), L("2025"));
    EXPECT_EQ(frame, L("2025"));
}

// Both refusals are tried on one year: generation before the confirmation, then approval after the
// confirmation but before the generation. Besides the message, the stored data is checked, since a
// refused step must write nothing.
TEST_F(BudgetCycleWalkTest, AStepTakenTooEarlyIsRefusedWithTheCheckMessage)
{
    ASSERT_TRUE(duplicate()) << lastText().toStdString();
    // The boxes of the successful step are dropped first, so that the text checked below comes
    // from the refused one.
    boxes.clear();
    EXPECT_FALSE(generate());
    EXPECT_TRUE(lastText().contains(L("non è stato confermato: eseguire prima la conferma del P.E.G."))) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFBILANCIOPREVISIONE WHERE ESER = 2025")), L("0"));

    ASSERT_TRUE(confirm()) << lastText().toStdString();
    boxes.clear();
    // The helper has queued a Yes as usual, so the refusal comes from the check on the year and
    // not from the user's answer.
    EXPECT_FALSE(approve());
    EXPECT_TRUE(lastText().contains(L("non è stato generato: eseguire prima la generazione del bilancio."))) << lastText().toStdString();
    EXPECT_EQ(approved(), L("2024"));
}

} // namespace
