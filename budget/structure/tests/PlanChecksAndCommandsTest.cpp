// The balance and the check of a year's plan, and the commands of the chapters form that open the
// linked tables and run the special functions.

#include "PegLinkedFixture.h"

#include "database/budget/structure/DemoPlan.h"

#include "budget/structure/FrmControllo.h"
#include "budget/structure/FrmTotali.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace corvan::budget::testing {

namespace {
// Checks the yearly plan's totals form and control form against chapters inserted by SQL, then
// drives the chapters form's commands through their question boxes and modal dialogs. The plan
// tests write rows for a year far from the demo data, load a form and compare its labels, trees
// and printed text with sums worked out by hand in cents. The command tests select a chapter and
// check three things together: what the command returns, which mode the form ends in and how many
// locks remain on the chapter. Answers to boxes and dialogs have to be queued before the command
// is called, because the command does not return until it has them.
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// The plan tests use chapters built by the helper below, while the command tests use the fixture's
// own chapters in the 9001 range. The ids starting at 8001 keep the two groups apart.
class PlanChecksTest : public PegLinkedTest {
protected:
    // A chapter of a year of its own (no demo rows there): side, number, allocation, fund flags.
    void chapter(int id, int eser, const char* app, int cap, qint64 allocated, bool fund = false, bool covered = false,
                 const char* ueb118 = "0101.1.101")
    {
        // The side decides which classification columns are filled: revenue gets CODRIS and leaves
        // CODSER and CODINT NULL, and expenditure does the opposite. Title and category are the
        // same for both.
        const bool revenue = QLatin1String(app) == QLatin1String("E");
        // PROPOSTA and IMPCASSA are fixed at 0, so only STANZINI carries the amount, in cents. The
        // two flags are stored as 'S' or 'N'. The numbered markers are filled in ascending order,
        // and %1 appears twice, so the id also makes up the TMSLOCK value: id 8001 gives 'T8001'.
        // A null ueb118 is written as an SQL NULL without quotes, which the control test needs for
        // its chapter without a harmonised unit.
        exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODCAT, CODRIS, CODSER, CODINT, CODCDR, "
                            "PROPOSTA, STANZINI, IMPCASSA, FLFONDOPLUR, FLCOPFPLUR, UEB118, TMSLOCK) VALUES (%1, %2, '%3', %4, 1, '%5', '1', '01', "
                            "%6, %7, %8, %9, 0, %10, 0, '%11', '%12', %13, 'T%1')")
                 .arg(id)
                 .arg(eser)
                 .arg(QString::fromLatin1(app))
                 .arg(cap)
                 .arg(revenue ? L("1010010") : L("1010203"))
                 .arg(revenue ? L("'0010'") : L("NULL"))
                 .arg(revenue ? L("NULL") : L("'02'"))
                 .arg(revenue ? L("NULL") : L("'03'"))
                 .arg(assignment(revenue ? 2 : 1, revenue ? "0002" : "0001"))
                 .arg(allocated)
                 .arg(fund ? L("S") : L("N"))
                 .arg(covered ? L("S") : L("N"))
                 .arg(ueb118 ? QStringLiteral("'%1'").arg(QString::fromLatin1(ueb118)) : L("NULL")));
    }
    // Five years ahead stays clear of the demo plan, which covers last year, this year and the
    // next, even when a test also writes to plan - 1.
    const int plan = QDate::currentDate().year() + 5;
};

// Traces one balance by hand: revenue 100000 less expenditure 115000 gives -15000, the applied
// surplus adds 10000 and the fund-covered chapter adds 5000, which makes 0.
TEST_F(PlanChecksTest, SurplusRevenueExpenditureAndFundCoveredChaptersBalanceToZero)
{
    chapter(8001, plan, "E", 12, 100000);
    chapter(8002, plan, "S", 12, 110000);
    // Covered by the fund but not itself a fund chapter: its 5000 counts in the expenditure total
    // and again as cover, so it cancels itself out in the balance.
    chapter(8003, plan, "S", 31, 5000, false, true);
    // surplus 80 and 40 applied, deficit 20; a type beyond 5 is no surplus
    exec(QStringLiteral("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (%1, 1, 8000, 0), (%1, 2, 0, 4000), "
                        "(%1, 5, 2000, 0), (%1, 6, 99900, 0), (%2, 1, 55500, 0)")
             .arg(plan)
             .arg(plan - 1));
    // The surplus rows must be in place before Load. Of them 8000 + 4000 - 2000 = 10000 should
    // count; the 99900 of type 6 and the 55500 of the year before are there to show up in the
    // label if the filter on type or year were lost.
    TFormTotali f(QString::number(plan));
    f.Load(L("N"));
    const struct {
        QLabel* label;
        qint64 cents;
    } figures[] = {{f.lbtotpros, -15000}, {f.lbAvanzo, 10000}, {f.lbCopFondo, 5000}, {f.LbQuadratura, 0}, {f.LblTotESta, 100000},
                   {f.LblTotSSta, 115000}, {f.lbtotproe, 0}};
    for (const auto& fig : figures)
        EXPECT_EQ(fig.label->text(), Euro(fig.cents)) << fig.label->objectName().toStdString();
    // Both expenditure chapters carry title '1', so they fall under a single node.
    EXPECT_EQ(f.DBTreeS->NodeCount(), 1);
    EXPECT_EQ(f.CfTitoliS->fieldByName(L("CODTIT"))->displayLabel(), L("Titolo"));
    EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();

    // the harmonised layout sums the same chapters by mission and relabels the column
    f.DL118->trigger();
    // Triggering the action alone has to switch the layout and reload the figures; the test makes
    // no Load call of its own here.
    EXPECT_EQ(f.Layout(), L("S"));
    EXPECT_EQ(f.Label5->text(), L("D.Lgs. 118/2011"));
    EXPECT_EQ(f.CfTitoliS->fieldByName(L("CODTIT"))->displayLabel(), L("Missione"));
    EXPECT_EQ(f.LbQuadratura->text(), Euro(0));
    EXPECT_TRUE(f.DL118->isChecked());
    EXPECT_FALSE(f.DL194->isChecked());
    // Going back must restore the column label too, since the same field is relabelled for each
    // layout.
    f.DL194->trigger();
    EXPECT_EQ(f.CfTitoliS->fieldByName(L("CODTIT"))->displayLabel(), L("Titolo"));

    // one more euro of expenditure and the plan no longer balances
    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 110100 WHERE IDCAPITOLO = 8002"));
    // The form is still showing the old sums, so it has to load again. Expenditure is now 115100,
    // and -15100 + 10000 + 5000 leaves -100.
    f.Load(L("N"));
    EXPECT_EQ(f.LbQuadratura->text(), Euro(-100));
}

// The demo body balances as a clerk checks it: in the year with the surplus it applies, in the year
// before and the year after without, in either legislation's layout.
TEST_F(PlanChecksTest, TheDemoBodyBalancesInEachOfItsYears)
{
    // the demo's plan alone, without the fixture's chapters of the year
    exec(L("DELETE FROM CFCAPITOLIPEG WHERE IDCAPITOLO BETWEEN 9001 AND 9005"));
    const int year = QDate::currentDate().year();
    // Each year gets a form of its own, so no layout or total carries over from the year before it
    // in the loop.
    for (const int y : {year - 1, year, year + 1}) {
        SCOPED_TRACE(y);
        TFormTotali f(QString::number(y));
        f.Load(L("N"));
        EXPECT_EQ(f.LbQuadratura->text(), Euro(0));
        EXPECT_NE(f.LblTotESta->text(), Euro(0)) << "a plan to balance";
        // Only the current year applies a surplus. The neighbouring years must reach zero from
        // revenue and expenditure without one, so a surplus read for the wrong year would fail
        // here.
        EXPECT_EQ(f.lbAvanzo->text(), Euro(y == year ? db::budget::kDemoAppliedSurplus : 0));
        f.DL118->trigger();
        EXPECT_EQ(f.LbQuadratura->text(), Euro(0));
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
    }
}

// The control form sets the fund put aside in one year against the fund revenue of the next. Here
// 6000 + 1000 set aside in plan - 1 meets 7000 of revenue in plan, so the first pair of years
// agrees until the revenue is changed.
TEST_F(PlanChecksTest, TheFundSetAsideInAYearMustComeBackAsRevenueOfTheNext)
{
    // last year's fund: 60 from its own resources, 10 itself covered by the fund
    chapter(8101, plan - 1, "S", 30, 6000, true);
    chapter(8102, plan - 1, "S", 32, 1000, true, true);
    // The fund flag on a revenue chapter marks it as the return of last year's fund. The plain
    // expenditure of 7000 after it keeps the plan year itself in balance.
    chapter(8103, plan, "E", 5, 7000, true);
    chapter(8104, plan, "S", 12, 7000);
    TFormControllo f(QString::number(plan));
    f.show();
    EXPECT_EQ(f.LbEserPrec->text(), QStringLiteral("Assestato %1").arg(plan - 1));
    EXPECT_EQ(f.LbEserPlur2->text(), QString::number(plan + 2));
    // The second index is the year column: 0 is plan - 1 and 1 is plan. The two kinds of fund
    // expenditure are shown in separate rows, 6000 and 1000, and their total of 7000 is what the
    // next year's revenue has to match.
    EXPECT_EQ(f.Edt[4][0]->GetAmount().cents(), 6000);
    EXPECT_EQ(f.Edt[5][0]->GetAmount().cents(), 1000);
    EXPECT_EQ(f.EdtTotFPVPrec->GetAmount().cents(), 7000);
    EXPECT_EQ(f.Edt[1][1]->GetAmount().cents(), 7000);
    EXPECT_EQ(f.Edt[2][1]->GetAmount().cents(), 7000);
    EXPECT_FALSE(f.ArrowWarns(1));
    EXPECT_FALSE(f.ArrowWarns(2)) << "no fund and no revenue from it: nothing to tell";
    EXPECT_TRUE(f.Arrow[0][0]->styleSheet().contains(L("#008000")));

    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 7100 WHERE IDCAPITOLO = 8103"));
    // Nothing else reloads the form after the update, so changing the radio group has to make it
    // read the figures again. Revenue is now 7100 against a fund of 7000, and the difference of
    // 100 turns the first arrow to a warning.
    f.RGPrevAssest->SetItemIndex(1);
    EXPECT_TRUE(f.ArrowWarns(1));
    EXPECT_TRUE(f.Arrow[0][3]->styleSheet().contains(L("#ff0000")));
    EXPECT_FALSE(f.Escl[0]->isHidden());
    // The mismatch belongs to one pair of years and must not spread to a later pair that has no
    // fund.
    EXPECT_FALSE(f.ArrowWarns(3));
}

// Sets up one chapter for each kind of fault and follows the outcome codes from the tree to the
// printed words, then repairs one fault and runs the checks again.
TEST_F(PlanChecksTest, TheChecksOfTheSessionAreATreeAndTheirPrintSpellsTheOutcome)
{
    chapter(8201, plan, "E", 12, 100000);
    chapter(8202, plan, "S", 12, 100000, false, false, nullptr); // no harmonised unit: to verify
    // It carries the same amount as the revenue chapter, so the missing unit is its only fault and
    // the balance check still comes out positive.
    chapter(8203, plan, "S", 13, 0);
    // With an allocation of 0 this chapter can lose its centre without disturbing the balance.
    exec(L("UPDATE CFCAPITOLIPEG SET CODCDR = NULL WHERE IDCAPITOLO = 8203")); // no centre: negative
    // another session's checks are not this one's
    exec(L("INSERT INTO CFCONTROLLOBILPREV (CODSES, IDCONTROLLO, ESITO, DESVERIFICA) VALUES (-7, 1, 'N', 'Verifica di un altro utente')"));
    // Built after the foreign row with session code -7 is stored, so the checks run with another
    // session's data already in the table.
    TFormControllo f(QString::number(plan));
    f.show();
    QStringList top;
    QHash<QString, QString> outcome;
    for (int i = 0; i < f.DBTContBilPrev->NodeCount(); ++i) {
        const auto node = f.DBTContBilPrev->NodeOf(f.DBTContBilPrev->NodeAt(i));
        // A description can hold several language versions separated by U+2021. Keeping the part
        // before the first separator gives the text that the expected list is compared with.
        top << node.values.value(L("DESVERIFICA")).toString().section(QChar(0x2021), 0, 0);
        outcome.insert(top.last(), node.values.value(L("ESITO")).toString());
        EXPECT_FALSE(f.DBTContBilPrev->NodeAt(i)->icon(0).isNull()) << top.last().toStdString();
    }
    // The order matters as well as the content: the later assertions address the checks by
    // position, and node 2 is the one for chapters without a centre.
    EXPECT_EQ(top, (QStringList{L("Quadratura del bilancio"), L("Fondo pluriennale vincolato tra gli esercizi"),
                                L("Capitoli senza centro di responsabilità"), L("Capitoli senza U.E.B. armonizzata (D.Lgs. 118/2011)")}));
    EXPECT_EQ(outcome.value(top[0]), L("P"));
    EXPECT_EQ(outcome.value(top[1]), L("P")) << "no fund on either side of any pair of years";
    EXPECT_EQ(outcome.value(top[2]), L("N"));
    EXPECT_EQ(outcome.value(top[3]), L("A"));
    // Chapter 8203 is the only one without a centre, so the check has exactly one chapter beneath
    // it.
    EXPECT_EQ(f.DBTContBilPrev->NodeAt(2)->childCount(), 1);

    std::shared_ptr<report::Document> doc = f.Prepare();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString text = DocumentText(*doc, L("RptControlloBil"));
    // The print spells out the codes seen in the tree: P as POSITIVO, N as NEGATIVO and A as
    // VERIFICARE. Faulty chapters appear as side, number and article, so 8203 reads "S 13/1".
    for (const char* expected : {"Controllo Bilancio", "Descrizione verifica", "Esito", "Quadratura del bilancio", "POSITIVO", "NEGATIVO",
                                 "VERIFICARE", "Capitolo S 13/1", "Capitolo S 12/1"})
        EXPECT_TRUE(text.contains(L(expected))) << expected;
    EXPECT_FALSE(text.contains(L("altro utente")));

    // the check run again replaces the session's rows
    exec(L("UPDATE CFCAPITOLIPEG SET CODCDR = (SELECT CODCDR FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 8202) WHERE IDCAPITOLO = 8203"));
    // Chapter 8203 has just been given the centre of 8202, so the same check must now turn
    // positive.
    f.btnRefresh->click();
    EXPECT_EQ(f.DBTContBilPrev->NodeOf(f.DBTContBilPrev->NodeAt(2)).values.value(L("ESITO")).toString(), L("P"));
    // Counts only the session's top-level rows, where LIVELLO is null. A second run that added
    // rows instead of replacing them would leave 8 here.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCONTROLLOBILPREV WHERE CODSES = ? AND LIVELLO IS NULL"), {body->sessionCode()}),
              L("4"));
}

// --- the commands of the chapters form ------------------------------------------------------------

TEST_F(PlanChecksTest, TheCommandsFollowModeRightsAndTheLowerPanel)
{
    // Each row changes one condition against the first. Modify mode turns off the centre and
    // amounts buttons but not the print; without the fifth right only the print goes; without the
    // second to fourth rights only the centre button goes.
    const struct {
        const char* rights;
        bool modify;
        bool centre, amounts, print;
    } cases[] = {{"111111", false, true, true, true}, {"111111", true, false, false, true}, {"111101", false, true, true, false},
                 {"100011", false, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rights) + (c.modify ? " MODIFICA" : " RICERCA"));
        // One of the cases leaves its form in modify mode, so the old form is dropped before the
        // next one opens.
        form.reset();
        TFormCapitoliPEG* f = open(L(c.rights));
        ASSERT_TRUE(selectChapter(f->DBTreeCDR, L(kChapter12)));
        if (c.modify)
            ASSERT_TRUE(f->Modifica());
        EXPECT_EQ(f->BtnCodCdrUpd->isEnabled(), c.centre);
        EXPECT_EQ(f->BtnUpdAss->isEnabled(), c.amounts);
        EXPECT_EQ(f->btnStampa->isEnabled(), c.print);
        for (QWidget* always : std::initializer_list<QWidget*>{f->BtnRisorse, f->BtnAnagrCap, f->BtnClassificazioni, f->BtnInizCassa,
                                                               f->btnQuadratura, f->btnCalcolo})
            EXPECT_TRUE(always->isEnabled()) << always->objectName().toStdString();
    }
    // in "MODIFICA" the amounts button does nothing
    form.reset();
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, L(kChapter12)));
    ASSERT_TRUE(f->Modifica());
    EXPECT_FALSE(f->UpdAss());
    // The refusal must leave the edit in progress as it was, not fall back to search mode.
    EXPECT_EQ(f->Mode(), table::ModeModifica);
}

TEST_F(PlanChecksTest, TheCashInitialisationAsksTakesTheLockAndGivesItBack)
{
    // last year's 12/1 left 250,00 to pay
    exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, TMSLOCK) "
                        "SELECT 9101, ESER - 1, APP, CAP, ART, UEB, CODVOCE, CODCDR, 'T' FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9001"));
    exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (7401, 2000, 1, 9101, 25000)"));
    exec(L("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IMPINI) VALUES (7401, 1, 25000)"));
    exec(QStringLiteral("UPDATE CFCAPITOLIPEG SET STANZINI = 0 WHERE IDCAPITOLO = 9002 AND ESER = %1").arg(year));
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, L(kChapter12)));
    const QString before = value(L("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9001"));

    // The answer is queued first because InizCassa puts its question while it runs.
    boxes.push(ResultNo);
    EXPECT_FALSE(f->InizCassa());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, L("Inizializzazione Cassa"));
    EXPECT_EQ(boxes.last().buttons, BtnSi | BtnNo);
    EXPECT_EQ(value(L("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9001")), before);
    EXPECT_EQ(locksOn(L(kChapter12)), 0) << "the lock goes back at once";

    boxes.push(ResultYes);
    EXPECT_TRUE(f->InizCassa()) << lastText().toStdString();
    // residual plus allocation, the proposal where nothing is allocated yet
    EXPECT_EQ(value(L("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9001")), L("125000"));
    // 9002 had its allocation set to 0 above, so its 90000 can only come from the proposal. For
    // 9001 the result is the residual of 25000 plus an allocation of 100000.
    EXPECT_EQ(value(L("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9002")), L("90000"));
    EXPECT_EQ(value(L("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9101")), L("<null>")) << "another year";
    EXPECT_EQ(f->EdtImpCassa->GetAmount().cents(), 125000) << "the chapter reloaded";
    EXPECT_EQ(locksOn(L(kChapter12)), 0);
    // Another session can take the lock only if it is really free, so this confirms the release
    // and also sets up the refusal that follows.
    EXPECT_TRUE(otherSessionLocks(L(kChapter12)));

    // now that another session holds 12/1 nothing is overwritten
    exec(L("UPDATE CFCAPITOLIPEG SET IMPCASSA = 1 WHERE IDCAPITOLO = 9002"));
    // The chapter on show is now 9002, which nobody holds. The lock on 12/1 alone must stop the
    // whole run: the cash value of 1 would become 90000 if 9002 were still processed.
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, L("9002")));
    boxes.push(ResultYes);
    EXPECT_FALSE(f->InizCassa());
    EXPECT_EQ(value(L("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9002")), L("1"));
}

TEST_F(PlanChecksTest, TheCentreChangeNeedsTheShownChapterAndReleasesItsLock)
{
    // answers an earlier test left for a dialog that never came must not meet this one's
    QApplication::processEvents();
    TFormCapitoliPEG* f = open();
    EXPECT_TRUE(f->PPEG->isHidden());
    EXPECT_FALSE(f->CodCdrUpd()) << "nothing without the lower panel";
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, L(kChapter12)));
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        // The zero timer fires inside the dialog's own event loop, once CodCdrUpd has opened it.
        // It has to be armed before the call, which does not return until the dialog closes.
        QTimer::singleShot(0, [answer] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(answer);
        });
        // Only answer 1 counts as a change. Either way the lock is gone, the form is searching and
        // the lower panel still shows the chapter.
        EXPECT_EQ(f->CodCdrUpd(), answer == 1);
        EXPECT_EQ(locksOn(L(kChapter12)), 0);
        EXPECT_EQ(f->Mode(), table::ModeRicerca);
        EXPECT_FALSE(f->PPEG->isHidden());
    }
    // a later change asks for the lock again and gets it
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(locksOn(L(kChapter12)), 1);
}

} // namespace corvan::budget::testing

namespace corvan::budget::testing {

TEST_F(PlanChecksTest, TheAmountsButtonOpensTheDialogUnderTheLockAndAlwaysReturnsToSearch)
{
    // Fires timers left over from an earlier test while no dialog is open, so they cannot close
    // the one opened here.
    QApplication::processEvents();
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, L(kChapter12)));
    for (int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        // Starts at -1 so that a dialog that never opens fails the check for one lock, instead of
        // passing on a leftover value.
        int locksMeanwhile = -1;
        QString modeMeanwhile;
        QTimer::singleShot(0, [&, answer] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Lock and mode are recorded while the dialog is open, because both are back to
                // their resting state by the time UpdAss returns.
                locksMeanwhile = locksOn(L(kChapter12));
                modeMeanwhile = f->Mode();
                d->done(answer);
            }
        });
        EXPECT_EQ(f->UpdAss(), answer == 1);
        EXPECT_EQ(locksMeanwhile, 1) << "the dialog works under the chapter's lock";
        EXPECT_EQ(modeMeanwhile, table::ModeModifica);
        EXPECT_EQ(f->Mode(), table::ModeRicerca);
        EXPECT_EQ(locksOn(L(kChapter12)), 0);
    }
    // another session holds the chapter: no dialog, still searching
    ASSERT_TRUE(otherSessionLocks(L(kChapter12)));
    // The timer below also closes a dialog that opens against expectation, so a failure is
    // reported instead of leaving the test waiting on it.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            d->done(2);
        }
    });
    EXPECT_FALSE(f->UpdAss());
    // With no dialog there was no event loop to run the timer. It has to fire here, before opened
    // is read and while the variable still exists.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
}

} // namespace corvan::budget::testing
