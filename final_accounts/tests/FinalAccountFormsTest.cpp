// The formation and approval of the account of a year, through the real server functions on the
// demo body: the chooser starts after the last approved year, "Esegui" asks first and forms the year
// the state frame then shows; the approval fills the year to approve, refuses missing data before
// any call, closes the formed year and reports the server's refusal of one not formed.

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/tests/CycleFormsFixture.h"
#include "final_accounts/tests/FinalAccountFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "budget/structure/DMTabBase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmApprConsuntivo.h"
#include "final_accounts/FrmGestBilCons.h"

#include <QGroupBox>
#include <QDate>
#include <QLabel>

using namespace corvan;
using namespace corvan::final_accounts;
using corvan::budget::testing::CallSpy;

namespace {

// Drives the formation form, the approval form and their data module against the demo body, and
// compares what they show with what the tables then hold. SetUp makes the year before the planned
// one the last approved, so the planned year is the next to form and approve. Answers to message
// boxes are queued with push before the click that raises them, and the boxes shown are examined
// afterwards. Both the approval and the data set test need the account formed first, and do it by
// calling the two server functions directly.
QString L(const char* s) { return QString::fromUtf8(s); }

class FinalAccountFormsTest : public corvan::final_accounts::testing::FinalAccountTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base reads the planned year that the option below is derived
        // from.
        FinalAccountTest::SetUp();
        option("ESERCONSCHIUSO", QString::number(year - 1));
        // Without these two options, values already on the body cannot pass for the result of a
        // formation made by a test.
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE IN ('ESERCONSGEN', 'DTAGENPRNCONS')"));
    }
    // Reads the stored option directly, so an assertion sees what was written and not what a form
    // displays.
    QString optionOf(const char* name) { return value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {L(name)}); }

};

TEST_F(FinalAccountFormsTest, TheFormationOffersTheYearsAfterTheLastApprovedAndFormsTheChosenOne)
{
    TDMConsuntivo dm;
    TFormGestBilCons form(&dm);
    form.Setup(L("Formazione Consuntivo"), L("ADMIN"), L("11111"), false);
    form.show();
    EXPECT_EQ(form.Year(), QString::number(year));
    QStringList offered;
    // Walks the data set behind the chooser, so each offered year is checked and not only the one
    // selected.
    for (dm.CFAnno->first(); !dm.CFAnno->eof(); dm.CFAnno->next())
        offered << dm.CFAnno->fieldByName(L("ESER"))->asString();
    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(offered.isEmpty());
    for (const QString& y : offered)
        EXPECT_GE(y.toInt(), year) << "a year up to the last approved one is offered";
    EXPECT_TRUE(form.GBTipoDL->isVisibleTo(&form));
    form.RGDL->SetItemIndex(1);
    EXPECT_FALSE(form.GBTipoDL->isVisibleTo(&form)) << "the explanation is of the first layout";
    form.RGDL->SetItemIndex(0);
    EXPECT_TRUE(form.GBTipoDL->isVisibleTo(&form));

    {
        // The spy lives only in this block; the accepted run further down has to reach the real
        // functions.
        CallSpy spy({{"PKSTAMPECHIUSURA", "fnPRNConsEntr"}, {"PKSTAMPECHIUSURA", "fnPRNConsSpese"}});
        boxes.push(ResultNo);
        EXPECT_FALSE(form.btnEseguiClick());
        EXPECT_EQ(lastText(), L("ATTENZIONE : Le eventuali Formazioni precedenti verranno cancellate. Si desidera continuare?"));
        EXPECT_TRUE(spy.calls.isEmpty()) << "declined: nothing sent";
    }
    boxes.push(ResultYes);
    ASSERT_TRUE(form.btnEseguiClick()) << lastText().toStdString();
    // Counts the question declined above, the one just accepted and the closing message, as the
    // boxes are not cleared in between.
    ASSERT_EQ(boxes.count(), 3) << "the two questions and the word at the end";
    EXPECT_EQ(lastText(), L("Formazione del consuntivo %1 terminata.").arg(year));
    EXPECT_GT(value(L("SELECT COUNT(*) FROM CFSTAMPACONSE WHERE ESER = ?"), {year}).toInt(), 0);
    EXPECT_GT(value(L("SELECT COUNT(*) FROM CFSTAMPACONSS WHERE ESER = ?"), {year}).toInt(), 0);
    EXPECT_EQ(form.FrQuadroConsuntivo->LblEserGen->text(), QString::number(year));
    EXPECT_FALSE(form.FrQuadroConsuntivo->LblDtaGen->text().isEmpty());
    // a second formation replaces the first, row for row
    const QString before = value(L("SELECT COUNT(*) FROM CFSTAMPACONSS WHERE ESER = ?"), {year});
    boxes.push(ResultYes);
    ASSERT_TRUE(form.btnEseguiClick()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPACONSS WHERE ESER = ?"), {year}), before);
    // an expenditure part the server refuses: its reason, and no word of an end
    CallSpy refused({ { "PKSTAMPECHIUSURA", "fnPRNConsSpese" } }, 0);
    // Clearing first keeps the "terminata" messages of the two successful runs out of the loop
    // below, which would otherwise fail on them.
    boxes.clear();
    boxes.push(ResultYes);
    EXPECT_FALSE(form.btnEseguiClick());
    for (const auto& box : boxes.boxes())
        EXPECT_FALSE(box.text.contains(L("terminata"))) << box.text.toStdString();
    EXPECT_TRUE(lastText().contains(L("Operazione non consentita."))) << lastText().toStdString();
}

// With no account approved yet the formation starts on the working year, not on the latest planned.
TEST_F(FinalAccountFormsTest, WithNoApprovedYearTheFormationStartsOnTheWorkingYear)
{
    exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCONSCHIUSO'"));
    // With 2013 as the planned year, working year 2012 starts the form on 2012, while 2018 has no
    // planned chapters and falls back to 2013.
    for (const auto& [working, expected] : {std::pair{year - 1, year - 1}, std::pair{year + 5, year}}) {
        // The working date is set before the form is built, and each pass builds a new form,
        // because the starting year is chosen on opening.
        DMMain->WorkDate = QDate(working, 6, 15).toString(L("dd/MM/yyyy"));
        TDMConsuntivo dm;
        TFormGestBilCons form(&dm);
        form.Setup(L("Formazione Consuntivo"), L("ADMIN"), L("11111"), false);
        form.show();
        EXPECT_EQ(form.Year(), QString::number(expected)) << "working year " << working;
    }
}

TEST_F(FinalAccountFormsTest, TheApprovalClosesTheFormedYearAndReportsARefusal)
{
    TFormApprConsuntivo form;
    form.Setup(L("Approvazione Consuntivo"), L("ADMIN"), L("11111"), false);
    form.show();
    EXPECT_EQ(form.FrQuadroConsuntivo->LblEserApp->text(), QString::number(year - 1));
    EXPECT_EQ(form.EdtEser->GetText(), QString::number(year)) << "the year after the approved one";

    const QString question = L("L'esercizio indicato verrà memorizzato come approvato. \n\rSi desidera continuare ?");
    {
        CallSpy spy({{"PkContPeg", "fnApprovCons"}});
        // Only the number is filled in; the date stays empty, so the mandatory data check is what
        // stops this attempt.
        form.EdtNumDel->SetText(L("12"));
        boxes.push(ResultYes);
        EXPECT_FALSE(form.btnEseguiClick()) << "no date";
        // The question comes first and the complaint about missing data second, so a Yes does not
        // bypass the check.
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_EQ(boxes.boxes().at(0).text, question);
        EXPECT_EQ(lastText(), L("Attenzione.Dati obbligatori non inseriti o errati"));
        EXPECT_TRUE(spy.calls.isEmpty());
    }
    // Asserted because a date the edit rejected would stop the next click at the missing data
    // check, before the server could refuse the year.
    ASSERT_TRUE(form.EdtDataAppBil->SetText(L("05/05/") + QString::number(year + 1)));
    // not formed yet: the server refuses and the frame keeps the approved year
    boxes.clear();
    boxes.push(ResultYes);
    EXPECT_FALSE(form.btnEseguiClick());
    EXPECT_TRUE(lastText().contains(L("non è stato formato"))) << lastText().toStdString();
    EXPECT_EQ(optionOf("ESERCONSCHIUSO"), QString::number(year - 1));

    // Both parts are formed, revenue and expenditure, so that the same click which was refused
    // above can now succeed.
    for (const char* fn : {"fnPRNConsEntr", "fnPRNConsSpese"}) {
        QStringList args{QString::number(year), QString(), L("1")};
        ASSERT_TRUE(CallStoredFunction(budget::BudgetProc(), L("PKSTAMPECHIUSURA"), L(fn), args));
    }
    boxes.clear();
    boxes.push(ResultYes);
    ASSERT_TRUE(form.btnEseguiClick()) << lastText().toStdString();
    // A successful approval raises no closing message, unlike a formation; the refreshed frame is
    // the only sign of it.
    EXPECT_EQ(boxes.count(), 1) << "only the question";
    EXPECT_EQ(form.FrQuadroConsuntivo->LblEserApp->text(), QString::number(year));
    EXPECT_EQ(optionOf("ESERCONSCHIUSO"), QString::number(year));
    EXPECT_EQ(optionOf("NUMAPPCONSCONS"), L("12"));
    EXPECT_EQ(optionOf("DTAAPPCONSCONS"), L("05/05/") + QString::number(year + 1));
}

// Every text of the data module runs on the body, the formed year's rows and base data among them.
TEST_F(FinalAccountFormsTest, EveryDataSetOfTheModuleOpens)
{
    // Gives the year list and the stamp data sets rows to return; on an unformed year they could
    // open and still be empty.
    for (const char* fn : {"fnPRNConsEntr", "fnPRNConsSpese"}) {
        QStringList args{QString::number(year), QString(), L("1")};
        ASSERT_TRUE(CallStoredFunction(budget::BudgetProc(), L("PKSTAMPECHIUSURA"), L(fn), args));
    }
    exec(L("INSERT INTO CFINFOBASE (ESER, POPOLAZIONE, TMSLOCK) VALUES (?, 2300, 'T')"), {year});
    TDMConsuntivo dm;
    // Opened before the others because CFInfoBase gets no year from the loop; its population is
    // expected to be that of the year this query stands on.
    dm.QueryAnniGenerati->open();
    ASSERT_EQ(dm.QueryAnniGenerati->fieldByName(L("ESER"))->asString(), QString::number(year));
    for (TCVOraQuery* q : {dm.CFAnno, dm.CFStampaConsE, dm.CFStampaConsS, dm.VWCFSTAMPACONSSREG, dm.VWCFSTAMPACONSSCOM, dm.CFUtenti, dm.CFInfoBase}) {
        SCOPED_TRACE(q->objectName().toStdString());
        // A value is set only where the text names the parameter, as the list mixes queries with
        // and without a year.
        if (q != dm.CFInfoBase && q->sql().contains(L(":ESER")))
            q->paramByName(L("ESER")).setAsString(QString::number(year));
        q->open();
        EXPECT_TRUE(q->active());
    }
    EXPECT_FALSE(dm.CFStampaConsS->isEmpty());
    EXPECT_EQ(dm.CFInfoBase->fieldByName(L("POPOLAZIONE"))->asString(), L("2300"));
}

} // namespace
