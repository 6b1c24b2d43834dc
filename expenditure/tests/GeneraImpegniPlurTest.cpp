// The generation of the year's commitments from the multi-year plan: the hold of the year, the
// association that colours the rows, the generation of the green ones only, and the release.

#include "GestPlurFixture.h"

#include "database/engine/Call.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace corvan::expenditure::testing {

namespace {

// The node helper and the SQL readers below let a test look at one plan row both as the wizard
// shows it and as the database holds it.
class GeneraImpegniPlurTest : public GestPlurTest {
protected:
    // Row 60 is planned on kInPlan and gets a detail, while row 61 is on kNotInPlan and has none,
    // so one run meets both outcomes of the association. The rows are written before open(), and
    // the amounts are cents: 120000 is 1.200,00.
    void SetUp() override
    {
        GestPlurTest::SetUp();
        green = plan(60, year, year + 1, kInPlan, 120000, L("Rete dati"));
        red = plan(61, year, year, kNotInPlan, 80000, L("Materiale"));
        detail(60, year, year + 1, subject, 120000);
        open();
    }
    // The node of a yearly row in the wizard's first tree.
    QTreeWidgetItem* node(TFormGeneraImpegniPlur& w, const QString& id)
    {
        // Walks the nodes by index and compares the IDIMPPLUR of each as text. An id the tree does
        // not list gives nullptr, so callers ask for rows that are still offered.
        controls::TCVDBTreeView* tree = w.DBTreeImpDaGen;
        for (int i = 0; i < tree->NodeCount(); ++i)
            if (tree->NodeOf(tree->NodeAt(i)).values.value(L("IDIMPPLUR")).toString() == id)
                return tree->NodeAt(i);
        return nullptr;
    }
    // COALESCE turns a null CODSES into 0, so 0 means that no session holds the row.
    qint64 heldBy(const QString& id) { return count(L("SELECT COALESCE(CODSES, 0) FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"), {id.toLongLong()}); }
    // Rows without a NUMIMP are left out, so the count moves when a numbered commitment of the
    // year appears.
    qint64 commitments() { return count(L("SELECT COUNT(*) FROM CFIMPEGNI WHERE ESER = ? AND NUMIMP IS NOT NULL"), {year}); }

    QString green, red;
};

} // namespace

TEST_F(GeneraImpegniPlurTest, OnlyTheRowsThatFoundTheirChapterBecomeCommitments)
{
    // Taken before the wizard runs, because the test checks the growth by one and not an absolute
    // count.
    const qint64 before = commitments();
    // These start at values the checks after the run reject, so a wizard that never opened fails
    // the test instead of passing unseen.
    bool greenColoured = false, redColoured = false, treeDisabled = false, noQuestionLeftItAssociated = false;
    int generatedNodes = -1;
    // The driver must exist before BtnGenLiqClick opens the wizard: its function works the open
    // window, and the checks after the click read what it recorded.
    Driven<TFormGeneraImpegniPlur> driver([&](TFormGeneraImpegniPlur& w) {
        EXPECT_EQ(w.EdtEsercizio->GetText(), QString::number(year));
        EXPECT_TRUE(w.windowTitle().startsWith(L("Generazione impegni da gestione pluriennale"))) << w.windowTitle().toStdString();
        EXPECT_EQ(w.DBTreeImpDaGen->NodeCount(), 2) << "the rows of the year with no commitment";
        EXPECT_FALSE(w.BtnGeneraImp->isEnabled());
        EXPECT_FALSE(w.BtnFine->isEnabled());
        EXPECT_TRUE(w.BtnAnnulla->isEnabled());
        EXPECT_FALSE(w.BtnInformazioni->isVisibleTo(&w));
        // nothing chosen yet
        w.BtnAssociaCapClick();
        EXPECT_FALSE(w.Associated());
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.count() ? boxes.last().text : QString(), L("Non sono state selezionati movimenti"));
        // setChecked does not emit clicked, so the state is set first and the handler is then
        // called by hand.
        w.BtnSelectAllM->setChecked(true);
        w.BtnSelectAllMClick();
        w.BtnAssociaCapClick();
        EXPECT_TRUE(w.Associated());
        treeDisabled = !w.DBTreeImpDaGen->isEnabled();
        // The colours tell the outcomes apart: 008000 for the row whose chapter was found, C00000
        // for the one without.
        greenColoured = w.DBTreeImpDaGen->NodeColor(node(w, green), false) == QColor(0x00, 0x80, 0x00);
        redColoured = w.DBTreeImpDaGen->NodeColor(node(w, red), false) == QColor(0xC0, 0x00, 0x00);
        EXPECT_TRUE(w.BtnGeneraImp->isEnabled());
        EXPECT_FALSE(w.BtnAssociaCap->isEnabled());
        EXPECT_FALSE(w.BtnSelectAllM->isEnabled());
        // "No" to the question: still associated, no message
        const int shown = boxes.count();
        // The answer is queued before the click because the question comes up inside the handler.
        // The count must then grow by exactly one, which is the question itself with no message
        // after it.
        boxes.push(ResultNo);
        w.BtnGeneraImpClick();
        EXPECT_EQ(boxes.count(), shown + 1);
        // Three conditions together: the association is kept, nothing is generated and the first
        // page is still current.
        noQuestionLeftItAssociated = w.Associated() && !w.Generated() && w.PCWizard->currentWidget() == w.TSMovimenti;
        boxes.push(ResultYes);
        w.BtnGeneraImpClick();
        // The question is still the last box after "Yes", so a successful generation adds no
        // message of its own.
        EXPECT_EQ(boxes.last().text, L("Verranno generati gli impegni solo per i movimenti contrassegnati in verde.Procedere?"));
        EXPECT_TRUE(w.Generated());
        EXPECT_EQ(w.PCWizard->currentWidget(), w.TSImpegniGen);
        generatedNodes = w.DBTreeImpGen->NodeCount();
        EXPECT_TRUE(w.BtnFine->isEnabled());
        EXPECT_FALSE(w.BtnAnnulla->isEnabled());
        EXPECT_EQ(w.LUebPeg->text(), L(kInPlan.ueb));
        EXPECT_EQ(w.LEserGen->text(), QString::number(year));
        w.BtnFineClick();
        return w.result();
    });
    form->BtnGenLiqClick();
    EXPECT_TRUE(treeDisabled);
    EXPECT_TRUE(greenColoured);
    EXPECT_TRUE(redColoured);
    EXPECT_TRUE(noQuestionLeftItAssociated);
    // Two rows were associated, but the generated tree lists the green one alone.
    EXPECT_EQ(generatedNodes, 1);
    EXPECT_EQ(commitments(), before + 1);
    // IDIMPGEN links the plan row to its commitment. An empty value stops the test here, since the
    // queries below look the commitment up by this id.
    const QString idImp = value(L("SELECT IDIMPGEN FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"), {green.toLongLong()});
    ASSERT_FALSE(idImp.isEmpty());
    EXPECT_EQ(count(L("SELECT IMPINI FROM CFIMPEGNI WHERE IDIMP = ?"), {idImp.toLongLong()}), 120000);
    // The generated detail carries the creditor that SetUp gave to the detail of row 60.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = ? AND IDCREDDEB = ?"), {idImp.toLongLong(), subject.toLongLong()}), 1);
    EXPECT_TRUE(value(L("SELECT IDIMPGEN FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"), {red.toLongLong()}).isEmpty());
    // "Fine" gave the rows back, and the form shows the commitment generated
    EXPECT_EQ(heldBy(red), 0);
    // The chapter is chosen and the plan shown again so that the form's fields are read after the
    // generation.
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(60);
    const QString number = value(L("SELECT NUMIMP FROM CFIMPEGNI WHERE IDIMP = ?"), {idImp.toLongLong()});
    EXPECT_EQ(form->EdtNumImp->text(), number);
    EXPECT_EQ(form->EdtImpGen->GetAmount().cents(), 120000);
    // The cell joins year and number, so commitment 7 of the year 2030 would read "2030 / 7".
    EXPECT_EQ(form->GridDataSet()->fieldByName(L("IMPGEN_1"))->asString(), QString::number(year) + L(" / ") + number)
        << "the grid's \"Impegno Generato\"";
    // a generated row is not offered again
    int offered = -1;
    // Row 60 now has its IDIMPGEN, which leaves row 61 as the one node expected. The -1 tells a
    // wizard that never opened from an empty tree.
    Driven<TFormGeneraImpegniPlur> again([&](TFormGeneraImpegniPlur& w) {
        offered = w.DBTreeImpDaGen->NodeCount();
        w.BtnAnnullaClick();
        return w.result();
    });
    form->BtnGenLiqClick();
    EXPECT_EQ(offered, 1);
}

// The hold is checked in three states: taken while the wizard is open, given back after "Annulla",
// then taken by a second session.
TEST_F(GeneraImpegniPlurTest, AnnullaGivesTheYearBackSoThatAnotherSessionCanHoldIt)
{
    qint64 heldMeanwhile = 0;
    Driven<TFormGeneraImpegniPlur> driver([&](TFormGeneraImpegniPlur& w) {
        // Read while the wizard is open, because the cancel on the next line sets the holder back
        // to 0.
        heldMeanwhile = heldBy(green);
        w.BtnAnnullaClick();
        return w.result();
    });
    form->BtnGenLiqClick();
    EXPECT_EQ(heldMeanwhile, body->sessionCode());
    EXPECT_EQ(heldBy(green), 0);
    EXPECT_EQ(heldBy(red), 0);
    const qint64 other = body->openSession();
    // The server function is called directly with the other session's code. A result of 1 means it
    // took the hold, and both rows must then carry that code.
    const db::CallResult r = call(L("pkGestPlur"), L("fnCFImpPlurGenRLkDph"), {QString::number(year), QString::number(other), QString(), L("S"), L("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(heldBy(green), other);
    EXPECT_EQ(heldBy(red), other);
}

// ShowForm is called directly so that each case can choose the year it passes, including an empty
// one.
TEST_F(GeneraImpegniPlurTest, ARefusedHoldStopsTheWizardBeforeItShows)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString year;
    };
    const Case cases[] = {
        {"another session locks the whole plan",
         [this] {
             // The session is opened and the lock taken when the case runs, not while the table is
             // built.
             const qint64 other = body->openSession();
             db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) { db::TakeLock(sql, L("CFIMPEGNIPLUR"), L("*"), other); });
         },
         QString::number(year)},
        {"no year", [] {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        boxes.clear();
        bool shown = false;
        // Should the wizard show after all, this records it and cancels the window, so the test
        // fails on the flag below instead of waiting on an open dialog.
        Driven<TFormGeneraImpegniPlur> driver([&](TFormGeneraImpegniPlur& w) {
            shown = true;
            w.BtnAnnullaClick();
            return w.result();
        });
        // A refused hold comes back as 2, with one error box and no row held.
        EXPECT_EQ(TFormGeneraImpegniPlur::ShowForm(c.year), 2);
        EXPECT_FALSE(shown);
        ASSERT_EQ(boxes.count(), 1) << "the refusal's own message";
        EXPECT_EQ(boxes.last().icon, int(IconError));
        EXPECT_EQ(heldBy(green), 0);
        boxes.clear();
    }
}

TEST_F(GeneraImpegniPlurTest, AGenerationWithNoGreenRowMakesNothingAndStaysOnTheFirstPage)
{
    Driven<TFormGeneraImpegniPlur> driver([&](TFormGeneraImpegniPlur& w) {
        // the red row alone: its association finds no chapter
        node(w, red)->setSelected(true);
        w.BtnAssociaCapClick();
        EXPECT_TRUE(w.Associated());
        // The association writes the selection to the database: "S" for the chosen row and "N" for
        // the one left out.
        EXPECT_EQ(value(L("SELECT FLSELIMPPLUR FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"), {red.toLongLong()}), L("S"));
        EXPECT_EQ(value(L("SELECT FLSELIMPPLUR FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"), {green.toLongLong()}), L("N"));
        boxes.push(ResultYes);
        w.BtnGeneraImpClick();
        EXPECT_FALSE(w.Generated()) << "no green row";
        EXPECT_EQ(w.PCWizard->currentWidget(), w.TSMovimenti);
        // With nothing generated the wizard is left by cancelling, which also gives back the hold
        // checked below.
        w.BtnAnnullaClick();
        return w.result();
    });
    // The driver's function has not run yet at this point, so this is the count before the
    // attempt.
    const qint64 before = commitments();
    form->BtnGenLiqClick();
    EXPECT_EQ(commitments(), before);
    EXPECT_EQ(heldBy(red), 0);
    // the refused generation showed the server's reason
    EXPECT_EQ(boxes.last().icon, int(IconError)) << boxes.last().text.toStdString();
    boxes.clear();
}

} // namespace corvan::expenditure::testing
