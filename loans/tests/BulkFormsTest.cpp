// The quota chapters of many loans at once: the parts sent for each loan as the boxes say, a word when
// no loan is chosen, the loans done named when one is refused; the duplication into the next year
// asked before it removes links, and the loan table released whatever the outcome.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "expenditure/FrmDlgDestUso.h"
#include "loans/FrmCapImpMutui.h"
#include "movements/DMGestGenerale.h"
#include "core/controls/CVDBLookupCombo.h"
#include "loans/tests/LoanFormsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::loans;
using corvan::db::testing::kSes;

namespace {

// P0 and P1 of 1000,00 at 4 % from 01/01/2025 over 2 years, 2 a year.
class BulkFormsTest : public corvan::loans::testing::LoanFormsDb {
protected:
    // Every test starts from two equal loans of four instalments each. The expectations below
    // count instalments 2 and 3 as those of 2026 and instalment 4 as that of 2027. Chapter 9801 is
    // added for 2027 so that there is a later year the look-ups must not offer and the duplication
    // can carry a link into.
    void SetUp() override
    {
        LoanFormsDb::SetUp();
        for (const char* p : {"P0", "P1"}) {
            ASSERT_EQ(loan(S(p), "1000,00", "4", "2", "01/01/2025", "15/12/2024").result, 1);
            ASSERT_EQ(plan(S(p), S("2")).result, 1);
        }
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9801}, {S("ESER"), 2027}, {S("APP"), S("S")}, {S("CAP"), 9701}, {S("ART"), 1}});
    }
    // One text of every instalment of every loan, with '-' for one without a capital chapter, so
    // that comparing it before and after shows whether anything was written. The fixed order keeps
    // two equal tables equal as text.
    QString chapters() { return rows(S("SELECT POSIZIONE, NUMRATA, COALESCE(CAST(IDCAPQUOTACAPIT AS VARCHAR(10)), '-') FROM MUPIANIAMMORT ORDER BY 1, 2")); }
    // Counts the locks with key '*' whoever holds them, so "0" also says that no other session
    // kept one.
    QString locksOfTheTable() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI' AND CHIAVE = '*'")); }
};

// The first index of the form's arrays is the quota (0 capital, 1 interest), the second the line:
// 0 chapter, 1 commitment, 2 cost centre, 3 destination of use.
TEST_F(BulkFormsTest, ChaptersCommitmentsAndCentresAreChosenThroughTheirLookUps)
{
    using corvan::loans::testing::ChooseInLookUp;
    TFormCapImpMutui form;
    form.Open();
    form.CBEserFlt->setCurrentText(S("2026"));
    ASSERT_EQ(form.CBEserFlt->currentText(), S("2026"));
    EXPECT_TRUE(form.Value[0][0]->isReadOnly() && form.Value[1][1]->isReadOnly() && form.Value[0][2]->isReadOnly()) << "never typed";

    EXPECT_EQ(ChooseInLookUp(form.Lkp[1][2], "CODCDC", S("C1")), QStringList{S("<none>")}) << "no centre look-up without a chapter";
    EXPECT_FALSE(form.Assign[1][2]->isChecked());

    // Returns the ESER of the rows offered while choosing 9701. The list must not be empty, or the
    // count of 2026 would equal its size as 0 = 0 and the next check would prove nothing.
    const QStringList years = ChooseInLookUp(form.Lkp[0][0], "IDCAPITOLO", S("9701"), "ESER");
    ASSERT_FALSE(years.isEmpty());
    EXPECT_EQ(years.count(S("2026")), years.size()) << "the chapters of the year chosen, not 2027's";
    EXPECT_EQ(form.Value[0][0]->GetText(), S("9701"));
    EXPECT_TRUE(form.Assign[0][0]->isChecked());

    // The second case goes on from the state the first one leaves, so their order matters.
    // Choosing 101 fills both fields but ticks only the commitment; leaving the next look-up
    // without a choice keeps 101 and 9701 in the fields and moves the tick from the commitment to
    // the chapter.
    const struct {
        const char* name;
        const char* commitment; // chosen, or none
        const char* value, *chapter;
        bool assignCommitment, assignChapter;
    } cases[] = {
        {"a commitment brings its chapter", "101", "101", "9701", true, false},
        {"none chosen: the chapter goes alone", "", "101", "9701", false, true},
    };
    for (const auto& c : cases) {
        const QStringList offered = ChooseInLookUp(form.Lkp[0][1], "IDIMP", S(c.commitment), "ESER");
        EXPECT_EQ(offered.filter(S("2027")).size(), 0) << c.name << ": no commitment of a later year";
        EXPECT_EQ(form.Value[0][1]->GetText(), S(c.value)) << c.name;
        EXPECT_EQ(form.Value[0][0]->GetText(), S(c.chapter)) << c.name;
        EXPECT_EQ(form.Assign[0][1]->isChecked(), c.assignCommitment) << c.name;
        EXPECT_EQ(form.Assign[0][0]->isChecked(), c.assignChapter) << c.name;
    }
    // a chapter chosen again empties the commitment it would contradict
    ChooseInLookUp(form.Lkp[0][0], "IDCAPITOLO", S("9701"));
    EXPECT_TRUE(form.Value[0][1]->GetText().isEmpty());
    EXPECT_FALSE(form.Assign[0][1]->isChecked());
}

// The destination of use of a quota: offered only for a chapter some revenue destines and no
// commitment beside it, chosen in the destination dialog, sent as the boxes say and lost with its chapter.
TEST_F(BulkFormsTest, ADestinationOfUseGoesWithItsChapter)
{
    using corvan::loans::testing::ChooseInLookUp;
    destinedChapters();
    // Declared before the form, so that it is destroyed after it.
    movements::TDMGestGenerale general;
    general.SetSession(main->Connection, &main->Stored);
    int opened = 0;
    // The driver answers in place of the user: it counts the openings, chooses 9911 and returns 1
    // as Ok. The cast holds only while the destination dialog is the one that reaches it.
    forms::TAttributeDialog::SetDriver([&](forms::TAttributeDialog& d) {
        ++opened;
        auto& dialog = static_cast<expenditure::TFormDlgDestUso&>(d);
        dialog.EdtDest->SetLookupValue(S("9600901"));
        dialog.EdtCapArtDest->SetLookupValue(S("9911"));
        return 1;
    });
    TFormCapImpMutui form;
    form.Open();
    form.CBEserFlt->setCurrentText(S("2026"));
    // The last case chooses 9701 again without a commitment: choosing the chapter empties the 102
    // left by the case before, and that is what makes the destination available.
    const struct {
        const char* name;
        const char* chapter; // chosen for the interest quota
        const char* commitment;
        bool offered;
    } cases[] = {{"a chapter nobody destines", "9703", "", false}, {"beside a commitment", "9701", "102", false}, {"a destined chapter", "9701", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseInLookUp(form.Lkp[1][0], "IDCAPITOLO", S(c.chapter));
        if (*c.commitment)
            ChooseInLookUp(form.Lkp[1][1], "IDIMP", S(c.commitment));
        EXPECT_EQ(form.Lkp[1][3]->isEnabled(), c.offered);
        // Zeroed just before the press, so the count belongs to this button alone. The press is
        // tried on a disabled button too, to show that it opens nothing.
        opened = 0;
        ChooseInLookUp(form.Lkp[1][3], "", QString());
        EXPECT_EQ(opened, c.offered ? 1 : 0);
        EXPECT_EQ(form.Assign[1][3]->isChecked(), c.offered);
    }
    EXPECT_EQ(form.Shown[1][3]->text(), S("Opere pubbliche Cap : E 9702/1 - UE2 "));
    // Parts holds a flag and a value for each of the 4 lines of the 2 quotas, 16 texts in all; the
    // last pair, at 14 and 15, is the interest quota's destination.
    EXPECT_EQ(form.Parts().mid(14, 2), (QStringList{S("S"), S("9911")})) << "the interest quota's destination, last of the parts";
    form.Remove[1][3]->setChecked(true);
    // "S" with an empty value asks for the destination to be removed, while "N" with an empty
    // value, as below, asks for no change.
    EXPECT_EQ(form.Parts().mid(14, 2), (QStringList{S("S"), QString()})) << "taken away: sent empty";
    EXPECT_TRUE(form.Shown[1][3]->text().isEmpty());
    // another chapter takes the destination with it
    form.Remove[1][3]->setChecked(false);
    // Chosen afresh, because after the removal there would be no destination left for the new
    // chapter to take away.
    ChooseInLookUp(form.Lkp[1][3], "", QString());
    ASSERT_TRUE(form.Assign[1][3]->isChecked());
    ChooseInLookUp(form.Lkp[1][0], "IDCAPITOLO", S("9703"));
    EXPECT_EQ(form.Parts().mid(14, 2), (QStringList{S("N"), QString()}));
    // The driver is set for the class, not for one dialog, and refers to the local `opened`, so it
    // is taken away before that goes out of scope.
    forms::TAttributeDialog::SetDriver({});
}

TEST_F(BulkFormsTest, TheBoxesSayWhatIsSentForEachLoan)
{
    TFormCapImpMutui form;
    form.Open();
    ASSERT_EQ(form.CBEserFlt->currentText(), S("2027")) << "the newest year first";
    // The year is set before the fields, since a change of year empties the chapter and clears its
    // box, as the end of this test shows.
    form.CBEserFlt->setCurrentText(S("2026"));
    form.Value[0][0]->SetText(S("9701"));
    // Writing the text directly does not go through the look-up, so the box is ticked by hand.
    form.Assign[0][0]->setChecked(true);
    form.Value[1][3]->SetText(S("77"));
    form.Assign[1][3]->setChecked(true);
    form.Remove[1][3]->setChecked(true);
    EXPECT_FALSE(form.Assign[1][3]->isChecked()) << "the two boxes of a line exclude each other";
    EXPECT_TRUE(form.Value[1][3]->GetText().isEmpty()) << "removing empties the destination";
    const QStringList parts = form.Parts();
    ASSERT_EQ(parts.size(), 16) << "with position, year and session: 19 values a loan";
    EXPECT_EQ(parts, (QStringList{S("S"), S("9701"), S("N"), QString(), S("N"), QString(), S("N"), QString(), S("N"), QString(), S("N"), QString(),
                                  S("N"), QString(), S("S"), QString()}));
    // nothing chosen: said, nothing sent
    const QString before = chapters();
    EXPECT_FALSE(form.Assegna());
    EXPECT_EQ(last(), S("Nessun mutuo selezionato: scegliere i mutui da assegnare."));
    EXPECT_EQ(chapters(), before);
    form.BtnSelTutti->click();
    ASSERT_EQ(form.Chosen(), (QStringList{S("P0"), S("P1")}));
    ASSERT_TRUE(form.Assegna()) << last().toStdString();
    EXPECT_EQ(last(), S("Operazione terminata con successo"));
    // Two loans with two instalments in 2026 each make 4; instalments 1 and 4 fall in other years
    // and stay without the chapter.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE IDCAPQUOTACAPIT = 9701")), S("4")) << "instalments 2 and 3 of each";
    // a new year empties the chapter and its boxes
    form.CBEserFlt->setCurrentText(S("2025"));
    EXPECT_TRUE(form.Value[0][0]->GetText().isEmpty());
    EXPECT_FALSE(form.Assign[0][0]->isChecked());
}

TEST_F(BulkFormsTest, ARefusedLoanNamesTheLoansDone)
{
    // Another session holds P1, so the form's own session is refused on it after P0 has gone
    // through. The lock itself is asserted, or the refusal would have no cause.
    ASSERT_EQ(lockLoan(S("P1"), rossi).result, 1);
    TFormCapImpMutui form;
    form.Open();
    form.CBEserFlt->setCurrentText(S("2026"));
    form.Value[0][0]->SetText(S("9701"));
    form.Assign[0][0]->setChecked(true);
    form.BtnSelTutti->click();
    EXPECT_FALSE(form.Assegna());
    EXPECT_EQ(last(), S("Sono stati aggiornati soltanto i mutui: P0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE IDCAPQUOTACAPIT = 9701 AND POSIZIONE = 'P1'")), S("0"));
}

TEST_F(BulkFormsTest, TheDuplicationAsksBeforeRemovingAndReleasesTheTable)
{
    // The same 16 texts that the form's Parts gives, with only the capital chapter set; position,
    // year and session around them make the 19 values of the call.
    const QStringList parts{S("S"), S("9701"), S("N"), QString(), S("N"), QString(), S("N"), QString(),
                            S("N"), QString(), S("N"), QString(), S("N"), QString(), S("N"), QString()};
    ASSERT_EQ(call(kMu, S("fnMUMandMutuiAssegnaCI"), QStringList{S("P0"), S("2026")} + parts + QStringList{kSes}).result, 1);
    TFormDlgDuplCapMutui dialog;
    dialog.Open();
    dialog.CBEser->setCurrentText(S("2026"));
    ASSERT_TRUE(dialog.Duplica()) << last().toStdString();
    // The link is not copied as it is: 9701 of 2026 becomes 9801, the 2027 chapter that SetUp gave
    // number 9701, article 1.
    EXPECT_EQ(value(S("SELECT IDCAPQUOTACAPIT FROM MUPIANIAMMORT WHERE POSIZIONE = 'P0' AND NUMRATA = 4")), S("9801"));
    EXPECT_EQ(locksOfTheTable(), S("0"));
    TFormDlgDuplCapMutui removal;
    removal.Open();
    removal.CBEser->setCurrentText(S("2026"));
    removal.RBCancella->setChecked(true);
    // The answer is queued before the call, because Duplica asks its question while it runs; each
    // removal below needs its own.
    boxes.push(ResultNo);
    EXPECT_FALSE(removal.Duplica());
    EXPECT_EQ(value(S("SELECT IDCAPQUOTACAPIT FROM MUPIANIAMMORT WHERE POSIZIONE = 'P0' AND NUMRATA = 4")), S("9801")) << "answered No";
    // another session holds the table: refused, nothing held afterwards
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("MUANAGRMUTUI"), kSes}, rossi).result, 1);
    boxes.push(ResultYes);
    EXPECT_FALSE(removal.Duplica());
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRlsTab"), {S("MUANAGRMUTUI"), kSes}, rossi).result, 1);
    boxes.push(ResultYes);
    ASSERT_TRUE(removal.Duplica()) << last().toStdString();
    // '-' stands for null: the removal cleared the 2027 link that the duplication had written.
    EXPECT_EQ(value(S("SELECT COALESCE(CAST(IDCAPQUOTACAPIT AS VARCHAR(10)), '-') FROM MUPIANIAMMORT WHERE POSIZIONE = 'P0' AND NUMRATA = 4")), S("-"));
    EXPECT_EQ(locksOfTheTable(), S("0"));
}

TEST_F(BulkFormsTest, TheSiblingCentresAreCarriedOnlyFromADueDate)
{
    // Only instalment 1 of P0 has centres: one heading row, and one detail row under the same key
    // that takes its whole amount.
    insert(S("CFFINPERCDCZORAK"), {{S("IDFINPERCDCZORAK"), 8001}, {S("POSIZIONE"), S("P0")}, {S("NUMRATA"), 1}, {S("IMPORTO"), qint64(10000)},
                                   {S("INDPRC"), S("N")}});
    insert(S("CFDETTFINPERCDCZORAK"), {{S("IDFINPERCDCZORAK"), 8001}, {S("CODCDCZORAK"), S("Z1")}, {S("IMPORTO"), qint64(10000)}});
    const QString before = value(S("SELECT COUNT(*) FROM CFFINPERCDCZORAK"));
    TFormDlgDuplCdcZorakMutui dialog;
    EXPECT_FALSE(dialog.Duplica()) << "no due date";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFFINPERCDCZORAK")), before);
    dialog.EdtDataScad->SetText(S("01/01/2026"));
    ASSERT_TRUE(dialog.Duplica()) << last().toStdString();
    // The row of instalment 1 stays and instalments 2, 3 and 4 gain one each: 1 + 3 = 4.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFFINPERCDCZORAK WHERE POSIZIONE = 'P0'")), S("4")) << "instalments 2 to 4 of P0";
    EXPECT_EQ(locksOfTheTable(), S("0"));
}

} // namespace
