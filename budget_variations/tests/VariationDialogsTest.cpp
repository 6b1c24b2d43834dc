// The small dialogs of the variations: the reversal date, the re-assessment of residual items, the
// surplus split and what a budget row applies, the balance trees, and the detail dialog writing
// chapter, cost-centre and programme rows of real variations through the server functions.

#include "budget_variations/tests/FrmVariazioniFixture.h"

#include "budget/structure/FramCapArt.h"
#include "budget_variations/FrmAvanzoVar.h"
#include "budget_variations/FrmControlloQuad.h"
#include "budget_variations/FrmDlgAvAppli.h"
#include "budget_variations/FrmDlgDettVar.h"
#include "budget_variations/FrmDlgVarDaRiac.h"
#include "budget_variations/FrmStorno.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "values/Formats.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace corvan;
using namespace corvan::budget;
using corvan::budget::testing::CallSpy;
using corvan::budget::testing::MadeVariation;
using corvan::budget::testing::StandIn;

// A registered function that records "name: arg;arg;..." of each call and then does its real work.
struct PassThroughSpy {
    // Takes the function's current entry and puts a recording lambda under the same package, name
    // and parameters until the destructor runs. Callers can pass the data of a temporary byte
    // array, because both names are converted to QString before the constructor returns.
    PassThroughSpy(const char* package, const char* name)
    {
        // The function must already be registered, since the lookup's result is dereferenced at
        // once. The entry is copied by value because the next statement replaces the registered
        // one.
        saved = *db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name));
        // The lambda holds a pointer to this object, which is why copying is deleted: the registry
        // must keep calling the one object whose destructor takes the lambda out again.
        db::ReplaceFunction(saved.package, saved.name, saved.params, [this](db::CallContext& c) {
            QStringList args;
            // Each argument is recorded at its index in the parameter list, before the real
            // function runs. Tests therefore read a slot by position, for example 0 for the first
            // argument.
            for (size_t i = 0; i < saved.params.size(); ++i)
                args << c.value(int(i)).toString();
            calls << args;
            return saved.impl(c);
        });
    }
    // Registers the real function again, then assigns the whole saved copy over what the call
    // gives back, so that fields of the entry other than the four arguments return to their old
    // state too.
    ~PassThroughSpy() { db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl) = saved; }
    PassThroughSpy(const PassThroughSpy&) = delete;
    PassThroughSpy& operator=(const PassThroughSpy&) = delete;
    db::StoredFunction saved;
    QList<QStringList> calls;
};

class VariationDialogsTest : public corvan::budget::testing::FrmVariazioniTest {
protected:
    // The drivers are set through static functions and outlive a test body, while many of them
    // capture its locals by reference. They are emptied after every test, even one that ended
    // early on an ASSERT, so that no later dialog runs a lambda with dead references. The
    // fixture's own clean-up comes last.
    void TearDown() override
    {
        TFormStorno::SetDriver({});
        TFormDlgVarDaRiac::SetDriver({});
        TFormAvanzoVar::SetDriver({});
        TFormDlgAvAppli::SetDriver({});
        TFormControlloQuad::SetDriver({});
        TFormDlgDettVar::SetDriver({});
        FrmVariazioniTest::TearDown();
    }

    // an amount as the trees and grids show it
    static QString Money(qint64 cents) { return FormatAmount(Amount::fromCents(cents)); }

    // The data module alone standing on a budget variation's rows, as the variations form leaves it.
    void onBudgetRows(const MadeVariation& v)
    {
        // Without this reset, make_unique would build the second module while the first still
        // existed, because the old object is destroyed only when the new pointer is assigned.
        dm.reset(); // the dialogs find the one instance there is
        dm = std::make_unique<TDMVariazioni>();
        // The filter to the variation's number is set before the query is opened, so that the
        // dialogs find only its rows. The leading true selects the budget side; a plan variation
        // passes false.
        dm->FiltraRighe(true, yearText(), v.number);
        dm->CFVarBilCap->open();
    }
};

// --- reversal date ------------------------------------------------------------------------------

TEST_F(VariationDialogsTest, StornoHandsBackTheDateOnlyWhenConfirmedWithOne)
{
    const QString date = L("20/03/") + yearText();
    const struct {
        const char* what;
        QString typed;
        bool confirm;
        int result;
        QString handedBack;
        int warnings;
    } cases[] = {
        {"confirmed with a date", date, true, 1, date, 0},
        {"confirmed without a date: warned and still open, then cancelled", QString(), true, 2, QString(), 1},
        {"cancelled after a date was chosen: the date is emptied", date, false, 2, QString(), 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        boxes.clear();
        bool stayedOpen = false;
        // The driver plays the user. It receives the dialog, types and clicks, and the value it
        // returns is expected back from ShowForm: 1 for confirmed, 2 for cancelled. A result of 0
        // means that the dialog has not been closed yet.
        TFormStorno::SetDriver([&](TFormStorno& d) {
            EXPECT_EQ(d.windowTitle(), L("Storno "));
            EXPECT_EQ(d.LblStorno->text(), L("La variazione scelta verrà stornata in riferimento alla seguete data  : "));
            d.EdtDataStorno->SetText(t.typed);
            if (t.confirm) {
                d.BtnConferma->click();
                // Read straight after the click, because the cancel below would hide whether the
                // refused confirmation had left the dialog open.
                stayedOpen = d.result() == 0;
            }
            // Cancels only a dialog that is still open. After a good confirmation the result is
            // already 1 and must not be overwritten with 2.
            if (d.result() == 0)
                d.BtnAnnulla->click();
            return d.result();
        });
        // A starting text that no case expects separates a dialog that empties the argument from
        // one that merely leaves it alone.
        QString handedBack = L("untouched");
        EXPECT_EQ(TFormStorno::ShowForm(handedBack), t.result);
        EXPECT_EQ(handedBack, t.handedBack);
        // This has to be an ASSERT: the checks below read the last box, and there is none if the
        // count is wrong.
        ASSERT_EQ(boxes.count(), t.warnings);
        if (t.warnings) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(boxes.last().text, L("La data di storno non è avvalorata"));
            EXPECT_EQ(boxes.last().icon, IconWarning);
            EXPECT_EQ(boxes.last().buttons, BtnOk);
        }
    }
}

// --- variation from the re-assessment -----------------------------------------------------------

TEST_F(VariationDialogsTest, ReassessmentProposesTheYearOfTheWorkingDateUpToIt)
{
    // The proposed range runs from the first day of the exercise to the working date, so
    // 15/03/2014 must give 01/01/2014 to 15/03/2014. A fixed date keeps the expected texts
    // independent of the day the test runs.
    DMMain->WorkDate = L("15/03/2014");
    QStringList shown;
    TFormDlgVarDaRiac::SetDriver([&](TFormDlgVarDaRiac& d) {
        shown << d.windowTitle() << d.LblEsercizio->text() << d.EdtDaData->GetText() << d.EdtAData->GetText();
        d.BtnAnnulla->click();
        return d.result();
    });
    EXPECT_EQ(TFormDlgVarDaRiac::ShowForm(L("2014")), 2);
    EXPECT_EQ(shown, (QStringList{L("Imposta Variazione da Riaccertamento"), L("Esercizio  2014"), L("01/01/2014"), L("15/03/2014")}));
}

// Replaces the server function by one whose answer and variation number come from the case. Number
// 0 with answer 1 means success with nothing made, which must look different from both a refusal
// and an announced variation.
TEST_F(VariationDialogsTest, ReassessmentAnnouncesTheVariationItMadeAndElseStaysOpen)
{
    DMMain->WorkDate = L("15/03/2014");
    const struct {
        const char* what;
        bool startDate;
        int answer; // the function's result
        const char* number;
        int result;
        QStringList calls;
        QString box;
        int icon;
    } cases[] = {
        {"a variation made: announced, closed with 1", true, 1, "7", 1, {L("2014;2014-01-01;2014-03-15")},
         L("E' stata predisposta la Variazione n. 7"), IconInfo},
        {"nothing to re-assess: no message, still open", true, 1, "0", 0, {L("2014;2014-01-01;2014-03-15")}, QString(), -1},
        {"refused by the server: its message, still open", true, 0, "", 0, {L("2014;2014-01-01;2014-03-15")}, L("Riaccertamento non eseguito"),
         IconError},
        {"a date missing: told, nothing called", false, 1, "7", 0, {}, L("Bisogna specificare entrambe le date"), IconInfo},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        boxes.clear();
        QStringList calls;
        // The order of the parameters fixes the indexes used below: 0 to 2 are the year and the
        // two dates, 3 is the session, and the outputs follow. The outputs are filled by name.
        StandIn riacc("pkGestVarBil", "fnCFVarBilDaRiacc",
                      {db::In(L("ESER"), db::ParamType::Integer), db::In(L("DTADA"), db::ParamType::Date), db::In(L("DTAA"), db::ParamType::Date),
                       db::SessionParam(L("CODSES")), db::Out(L("NUMVARBIL")), db::Out(L("ESITO"))},
                      [&](db::CallContext& c) {
                          // Records the inputs before deciding the answer, so a refused call is
                          // counted as well. The dates typed as dd/mm/yyyy arrive here in ISO
                          // form, for example 2014-01-01.
                          calls << QStringList{c.value(0).toString(), c.value(1).toString(), c.value(2).toString()}.join(L(";"));
                          if (!t.answer)
                              return c.fail(L("Riaccertamento non eseguito"));
                          c.setOutput(L("NUMVARBIL"), L(t.number));
                          return 1;
                      });
        TFormDlgVarDaRiac::SetDriver([&](TFormDlgVarDaRiac& d) {
            if (!t.startDate)
                d.EdtDaData->SetText(QString());
            d.BtnConferma->click();
            // The dialog is not cancelled here, so a confirmation that did not close it gives 0,
            // and ShowForm must hand back that same 0.
            return d.result();
        });
        EXPECT_EQ(TFormDlgVarDaRiac::ShowForm(L("2014")), t.result);
        EXPECT_EQ(calls, t.calls);
        if (t.box.isEmpty()) {
            // With no message expected the case ends here, because the checks below need a last
            // box. The text of an unexpected box is printed to explain the failure.
            EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
            continue;
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, t.box);
        EXPECT_EQ(boxes.last().icon, t.icon);
    }
}

// --- surplus ------------------------------------------------------------------------------------

class SurplusDialogsTest : public VariationDialogsTest {
protected:
    // Builds the surplus the dialogs read. Amounts are stored in cents, so 100000 and 50000 are 1
    // 000,00 and 500,00, and the available total is 1 500,00. ShowForm is given no year, so the
    // module is first placed on the year's row.
    void SetUp() override
    {
        VariationDialogsTest::SetUp();
        // the year's surplus: 1 000,00 bound (type 1), 500,00 not bound (type 4)
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 100000, 0)"), {year});
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 4, 50000, 0)"), {year});
        dm = std::make_unique<TDMVariazioni>();
        dm->CFEser->open();
        ASSERT_TRUE(dm->CFEser->locate(L("ESER"), year));
    }
    // Reads the headings from the model, column by column, so the result also fixes the order of
    // the columns and not just which ones exist.
    QStringList titles(controls::TCVwwDBGrid* grid)
    {
        QStringList t;
        for (int c = 0; c < grid->Model()->columnCount(); ++c)
            t << grid->Model()->headerData(c, Qt::Horizontal).toString();
        return t;
    }
};

// The mode text alone decides whether the applied column and its total appear. The available total
// must be the same in both modes: 100000 + 50000 = 150000 cents.
TEST_F(SurplusDialogsTest, TheYearsGridShowsWhatIsAppliedExceptWhileARowIsInserted)
{
    const struct {
        const char* mode;
        QStringList titles;
        bool appliedFooter;
    } cases[] = {
        {"INSERIMENTO", {L("Tipo"), L("Disponibile")}, false},
        {"MODIFICA", {L("Tipo"), L("Applicato"), L("Disponibile")}, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.mode);
        TFormAvanzoVar::SetDriver([&](TFormAvanzoVar& d) {
            EXPECT_EQ(titles(d.DBGridAvanzo), t.titles);
            // isHidden tells whether the label itself was hidden. isVisible would also be false as
            // long as its window is not on screen, and so could not tell the two modes apart here.
            EXPECT_EQ(!d.LblTotAppli->isHidden(), t.appliedFooter);
            EXPECT_EQ(d.LblTotDisp->text(), FormatCurrency(Amount::fromCents(150000)));
            return 2;
        });
        QStringList amounts{L("0"), L("0"), L("0"), L("0"), L("0")};
        TFormAvanzoVar::ShowForm(amounts, L(t.mode));
    }
}

// The list is both input and output, with surplus type n at index n - 1. Cancelling changes the
// result to 2 but still hands back the typed amounts, so a caller cannot rely on the list being
// untouched after a cancel.
TEST_F(SurplusDialogsTest, TheAmountsComeBackAsLastTypedWhicheverButtonCloses)
{
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "Conferma" : "Annulla");
        QString shownTotal;
        QVariant typeShown;
        TFormAvanzoVar::SetDriver([&](TFormAvanzoVar& d) {
            // The total and the grid's current type are copied before anything is typed, since the
            // steps below change both. They are compared after the dialog has closed.
            shownTotal = d.EdtTotale->GetText();
            typeShown = dm->CfAvanzoAppl->fieldByName(L("CODTIPOAVDISAV"))->value();
            d.EdtApplica[3]->SetText(L("250,50"));
            // SetText does not move the focus, so the exit handler is called directly. It takes
            // the type, counted from 1, while the edits are indexed from 0: type 4 is
            // EdtApplica[3]. The total then becomes 100,00 + 250,50 = 350,50, which is 35050
            // cents.
            d.EdtApplicaExit(4);
            EXPECT_EQ(dm->CfAvanzoAppl->fieldByName(L("CODTIPOAVDISAV"))->asString(), L("4"));
            EXPECT_EQ(d.EdtTotale->GetAmount(), Amount::fromCents(35050));
            (confirm ? d.BtnConferma : d.BtnAnnulla)->click();
            return d.result();
        });
        QStringList amounts{L("100,00"), L("0"), L("0"), L("0"), L("0")};
        EXPECT_EQ(TFormAvanzoVar::ShowForm(amounts, L("MODIFICA")), confirm ? 1 : 2);
        // on showing: the total of what came in, the grid left on the deficit
        EXPECT_EQ(shownTotal, L("100,00"));
        EXPECT_EQ(typeShown.toString(), L("5"));
        ASSERT_EQ(amounts.size(), 5);
        // The amounts are compared after parsing, so the test does not depend on how the dialog
        // writes them back as text.
        EXPECT_EQ(Amount::parse(amounts[0]), Amount::fromCents(10000));
        EXPECT_EQ(Amount::parse(amounts[3]), Amount::fromCents(25050));
    }
}

// The radio group splits the five edits: the first four belong to the surplus and the fifth to the
// deficit, and one side is enabled at a time. Going to the deficit and back shows that the switch
// works in both directions.
TEST_F(SurplusDialogsTest, SurplusAndDeficitAreTypedApart)
{
    TFormAvanzoVar::SetDriver([&](TFormAvanzoVar& d) {
        const auto enabled = [&] {
            QList<bool> e;
            for (auto* edit : d.EdtApplica)
                e << edit->isEnabled();
            return e;
        };
        d.show();
        EXPECT_EQ(d.RGAvDisav->GetValue(), L("A"));
        EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true, false}));
        d.RGAvDisav->ItemButton(1)->click();
        EXPECT_EQ(enabled(), (QList<bool>{false, false, false, false, true}));
        d.RGAvDisav->ItemButton(0)->click();
        EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true, false}));
        return 2;
    });
    QStringList amounts{L("0"), L("0"), L("0"), L("0"), L("0")};
    TFormAvanzoVar::ShowForm(amounts, L("INSERIMENTO"));
}

// Only the second row gets entries, of 123,45 for type 2 and 1,00 for type 5. Types without an
// entry must read as zero, and the deficit is added to the total like the others: 12345 + 100 =
// 12445 cents.
TEST_F(SurplusDialogsTest, WhatABudgetRowAppliesIsShownByType)
{
    const MadeVariation v = variation(true, {{9801, "100,00", ""}, {9802, "200,00", ""}});
    exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 2, 12345)"), {v.ids[1].toLongLong()});
    exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 5, 100)"), {v.ids[1].toLongLong()});
    const struct {
        const char* what;
        int row;
        QList<qint64> applied;
    } cases[] = {
        {"a row with nothing applied: five zeros", 0, {0, 0, 0, 0, 0}},
        {"a row with a surplus and a deficit", 1, {0, 12345, 0, 0, 100}},
    };
    onBudgetRows(v);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The dialog takes no row argument, so it depends on the module's current chapter row.
        // Without a successful locate it would show another row's amounts.
        ASSERT_TRUE(dm->CFVarBilCap->locate(L("IDVARBIL"), v.ids[t.row]));
        QList<qint64> shown;
        // Starts at -1 so that a driver that never ran could not pass for the total of 0 expected
        // in the first case.
        Amount total = Amount::fromCents(-1);
        TFormDlgAvAppli::SetDriver([&](TFormDlgAvAppli& d) {
            for (auto* e : d.EdtAppli)
                shown << e->GetAmount().cents();
            total = d.EdtTotale->GetAmount();
            d.BtnChiudi->click();
            return d.result();
        });
        TFormDlgAvAppli::ShowForm();
        EXPECT_EQ(shown, t.applied);
        qint64 sum = 0;
        for (qint64 a : t.applied)
            sum += a;
        EXPECT_EQ(total, Amount::fromCents(sum));
        // The dialog must close its query on the way out, because the module outlives it and the
        // next case opens the dialog again on another row.
        EXPECT_FALSE(dm->CfAvanzoCap->active());
    }
}

// --- balance ------------------------------------------------------------------------------------

TEST_F(VariationDialogsTest, TheBalanceTreesNarrowToTheChapterChosen)
{
    // 100,00 more on an expenditure and on a revenue chapter, each shared on one cost centre
    const MadeVariation v = variation(true, {{9801, "100,00", ""}, {9803, "100,00", ""}});
    costCentre(true, v.ids[0], 9801, "60,00", "");
    costCentre(true, v.ids[1], 9803, "100,00", "");
    onBudgetRows(v);
    // The checks sit in a lambda returning nothing because ASSERT macros leave the function with a
    // plain return, which the driver, having to return an int, could not compile.
    const auto check = [&](TFormControlloQuad& d) {
        EXPECT_EQ(d.windowTitle(), L("Controllo Quadratura"));
        auto* tree = d.TreeQuadratura;
        ASSERT_EQ(tree->NodeCount(), 1);
        QTreeWidgetItem* totals = tree->NodeAt(0);
        EXPECT_TRUE(totals->text(0).startsWith(L("Variazione N° ") + v.number + L(" : Totale su capitoli ") + Money(20000) +
                                               L(" * Totale sui C.di C. R. ") + Money(16000)))
            << totals->text(0).toStdString();
        EXPECT_EQ(tree->NodeImage(totals), 0);
        ASSERT_EQ(totals->childCount(), 2);
        QTreeWidgetItem* spending = nullptr;
        // The children are identified by the values attached to their nodes and not by position,
        // so the test does not fix the order of the chapters. Image 1 goes with an APP of E and
        // image 2 with anything else.
        for (int i = 0; i < 2; ++i) {
            const auto n = tree->NodeOf(totals->child(i));
            EXPECT_EQ(tree->NodeImage(totals->child(i)), n.values.value(L("APP")).toString() == L("E") ? 1 : 2);
            if (n.values.value(L("IDCAPITOLO")).toString() == L("9801"))
                spending = totals->child(i);
        }
        ASSERT_TRUE(spending);
        EXPECT_TRUE(spending->text(0).startsWith(L("Spesa 10 101 \\ 1"))) << spending->text(0).toStdString();
        // Reads the cost-centre tree afresh at each call, because changing the current item of the
        // other tree rebuilds its contents. Every node must carry image 3.
        const auto costCentres = [&] {
            QStringList t;
            for (int i = 0; i < d.TreeCdc->NodeCount(); ++i) {
                t << d.TreeCdc->NodeAt(i)->text(0);
                EXPECT_EQ(d.TreeCdc->NodeImage(d.TreeCdc->NodeAt(i)), 3);
            }
            return t;
        };
        // The root is current when the dialog opens, so both cost centres are listed. Choosing the
        // expenditure chapter leaves its one centre with 60,00 up and 0 down, and going back to
        // the root must lift that restriction.
        EXPECT_EQ(costCentres().size(), 2);
        tree->setCurrentItem(spending);
        ASSERT_EQ(costCentres().size(), 1);
        EXPECT_TRUE(costCentres().first().endsWith(L(": Var.(+) ") + Money(6000) + L(" - Var.(-) ") + Money(0))) << costCentres().first().toStdString();
        tree->setCurrentItem(totals);
        EXPECT_EQ(costCentres().size(), 2);
    };
    TFormControlloQuad::SetDriver([&](TFormControlloQuad& d) {
        check(d);
        d.BtnChiudi->click();
        return d.result();
    });
    TFormControlloQuad::ShowForm(TFormVariazioni::KindBil);
    // The four queries belong to the module, which outlives the dialog. A query left open, or a
    // filter left from the last chosen node, would carry over into the next use.
    for (TCVOraQuery* q : {dm->CFVarBILQuadrTot, dm->CFVarBILQuadrCAP, dm->CFVarBILQuadrCdC, dm->CFVarBILQuadrPrg}) {
        EXPECT_FALSE(q->active()) << q->objectName().toStdString();
        EXPECT_TRUE(q->filterSql().isEmpty()) << q->objectName().toStdString();
    }
}

// --- detail rows ---------------------------------------------------------------------------------

class DetailDialogTest : public VariationDialogsTest {
protected:
    // Gives chapter 9801 one cost centre and two programmes with one project each, and 70000 cents
    // on either project. Two programmes are needed so that a test can change from one to the other
    // and see the project list follow.
    void SetUp() override
    {
        VariationDialogsTest::SetUp();
        // the chapter frame fixes a chapter by its economic item and fund cover too
        exec(L("UPDATE CFCAPITOLIPEG SET CODVOCE = '1030201', FLCOPFPLUR = 'N' WHERE IDCAPITOLO IN (9801, 9802, 9803)"));
        // the year's surplus of types 1, 2 and 4, and what chapter 9801 has on a cost centre and a project
        for (const auto& [type, amount] : {std::pair{1, 100000}, std::pair{2, 100000}, std::pair{4, 100000}})
            exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, ?, ?, 0)"), {year, type, amount});
        exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, TMSLOCK) VALUES (9801, '0001', 250000, 'T')"));
        exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM, TMSLOCK) VALUES (9901, ?, 1, 'Scuole', 'T')"), {year});
        exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM, TMSLOCK) VALUES (9902, ?, 2, 'Strade', 'T')"), {year});
        exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, TMSLOCK) VALUES (9911, 9901, 1, 'Tetto', 'T')"));
        exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, TMSLOCK) VALUES (9921, 9902, 1, 'Ponte', 'T')"));
        for (const auto& [project, programme] : {std::pair{9911, 9901}, std::pair{9921, 9902}})
            exec(L("INSERT INTO CFPEGPERPROGR (IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, TMSLOCK) VALUES (9801, ?, ?, 70000, 'T')"),
                 {project, programme});
    }

    // The variation shown and opened for changes, on a detail tab.
    std::unique_ptr<TFormVariazioni> changing(int kind, const QString& number, int tab = TFormVariazioni::TabCapitoli)
    {
        auto f = open(kind);
        show(*f, number);
        f->BtnModificaClick();
        EXPECT_EQ(f->Mode(), L("MODIFICA"));
        (f->Budget() ? f->PCVarBil : f->PCVarPEG)->setCurrentIndex(tab);
        return f;
    }
    // The dialog the form opens, driven by `drive`, which says how it closes.
    static void Drive(std::function<void(TFormDlgDettVar&)> drive)
    {
        TFormDlgDettVar::SetDriver([drive](TFormDlgDettVar& d) {
            drive(d);
            return d.result();
        });
    }
    int rowsOf(const QString& number) { return value(L("SELECT COUNT(*) FROM CFVARBIL WHERE ESER = ? AND NUMVARBIL = ?"), {year, number.toLongLong()}).toInt(); }
    // Plan and budget rows lie in different tables with different keys, so the flag picks both
    // together. The column name goes into the SQL as text and only the id is bound.
    QString rowValue(const char* column, const QString& id, bool budget = true)
    {
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(L(column), budget ? L("CFVARBIL") : L("CFVARPEG"), budget ? L("IDVARBIL") : L("IDVARPEG")),
                     {id.toLongLong()});
    }
    // What a budget row applies by type, "type:cents" in type order.
    QStringList applied(const QString& id)
    {
        // Runs on the body's own connection and sorts by type, so the result can be compared with
        // a fixed list such as 1:1000, 3:0. A type without a stored entry is absent, which differs
        // from an entry of 0.
        QSqlQuery q(body->connection());
        q.prepare(L("SELECT CODTIPOAVDISAV, APPLI FROM CFVARBILAV WHERE IDVARBIL = ? ORDER BY CODTIPOAVDISAV"));
        q.addBindValue(id.toLongLong());
        EXPECT_TRUE(q.exec());
        QStringList t;
        while (q.next())
            t << q.value(0).toString() + L(":") + q.value(1).toString();
        return t;
    }
    QString lastBox() const { return boxes.count() ? boxes.last().text : QString(); }
};

// Runs the same insertion and change on a plan variation (kind 11) and a budget one (kind 12). The
// real server functions do the writing, so both the arguments sent and the stored rows can be
// checked.
TEST_F(DetailDialogTest, AChapterRowIsInsertedAndThenChangedWithTheFormsHeaderAndActs)
{
    for (const bool budget : {false, true}) {
        SCOPED_TRACE(budget ? "budget" : "plan");
        const MadeVariation v = variation(budget, {{9801, "100,00", ""}});
        auto f = changing(budget ? 12 : 11, v.number);
        const QString entity = budget ? L("fnCFVarBil") : L("fnCFVarPEG");
        PassThroughSpy ins(budget ? "pkGestVarBil" : "pkGestVarPeg", (entity + L("Ins")).toLatin1().constData());
        PassThroughSpy upd(budget ? "pkGestVarBil" : "pkGestVarPeg", (entity + L("Upd")).toLatin1().constData());
        Drive([&](TFormDlgDettVar& d) {
            EXPECT_EQ(d.windowTitle(), L("Dettaglio variazione sul Capitolo di PEG"));
            EXPECT_EQ(!d.RGApp->isHidden(), budget);
            EXPECT_EQ(!d.PnlAvanzo->isHidden(), budget);
            d.FramCapArt->PosizionaCapitolo(L("9802"));
            d.VarDim->SetText(L("100"));
            d.VarDimCassa->SetText(L("40"));
            d.BtnConferma->click();
        });
        f->BtnNuovoDettaglioClick();
        ASSERT_EQ(ins.calls.size(), 1) << lastBox().toStdString();
        const QStringList& a = ins.calls.first();
        EXPECT_EQ(a.mid(0, 4), (QStringList{yearText(), v.number, yearText() + L("-03-10"), L("9802")}));
        // the first-row slot: the variation has its rows already
        EXPECT_EQ(a.value(budget ? 8 : 6), L("N"));
        EXPECT_EQ(a.value(budget ? 11 : 8), body->sessionText());
        // After the insertion the form's chapter rows must stand on the new row. The id read here
        // serves to check the stored values, and the change below must act on that same row.
        const QString id = table::Field(f->ChapterRows(), budget ? "IDVARBIL" : "IDVARPEG");
        ASSERT_NE(id, v.ids.first());
        EXPECT_EQ(rowValue("IDCAPITOLO", id, budget), L("9802"));
        EXPECT_EQ(rowValue("VARDIM", id, budget), L("10000"));
        if (budget) {
            EXPECT_EQ(rowValue("VARDIMCAS", id), L("4000"));
            // Although no surplus was chosen, the insertion stores an entry of 0 for each of the
            // five types, so a later read finds a complete set.
            EXPECT_EQ(applied(id), (QStringList{L("1:0"), L("2:0"), L("3:0"), L("4:0"), L("5:0")}));
        }

        Drive([&](TFormDlgDettVar& d) {
            EXPECT_EQ(d.Mode(), L("MODIFICA"));
            EXPECT_EQ(d.VarDim->GetAmount(), Amount::fromCents(10000));
            d.VarDim->SetText(L("150"));
            d.BtnConferma->click();
        });
        f->BtnModificaDettaglioClick();
        ASSERT_EQ(upd.calls.size(), 1) << lastBox().toStdString();
        // The change function takes the row's id first, which moves the year, number, date and
        // chapter one place to the right compared with the insertion.
        EXPECT_EQ(upd.calls.first().mid(0, 5), (QStringList{id, yearText(), v.number, yearText() + L("-03-10"), L("9802")}));
        EXPECT_EQ(rowValue("VARDIM", id, budget), L("15000"));
        EXPECT_EQ(ins.calls.size(), 1);
        f->BtnAnnullaClick();
        // Leaving change mode must release the session's locks. Otherwise the second pass of the
        // loop would start with locks still held.
        EXPECT_EQ(locksOf(body->sessionText()), 0);
    }
}

// The first-row flag follows the rows the module currently shows and not a count in the database.
// In the second case the variation does have a row, but it is filtered away before the insertion.
TEST_F(DetailDialogTest, OnlyTheFirstChapterRowOfAVariationSaysItIsTheFirst)
{
    const struct {
        const char* what;
        bool rowsShown;
        const char* first;
    } cases[] = {
        {"the variation shows its rows", true, "N"},
        {"no chapter row shown yet", false, "S"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        const MadeVariation v = variation(false, {{9801, "100,00", ""}});
        auto f = changing(11, v.number);
        // Filtering on number 0 leaves the module without chapter rows, while the variation itself
        // stays open for changes in the form.
        if (!t.rowsShown)
            dm->FiltraRighe(false, yearText(), L("0"));
        PassThroughSpy ins("pkGestVarPeg", "fnCFVarPEGIns");
        Drive([&](TFormDlgDettVar& d) {
            d.FramCapArt->PosizionaCapitolo(L("9802"));
            d.VarAum->SetText(L("5"));
            d.BtnConferma->click();
        });
        f->BtnNuovoDettaglioClick();
        ASSERT_EQ(ins.calls.size(), 1) << lastBox().toStdString();
        EXPECT_EQ(ins.calls.first().value(6), L(t.first));
        f->BtnAnnullaClick();
    }
}

TEST_F(DetailDialogTest, APlanVariationsRowsStayOnItsSideAndUnit)
{
    // 9801 and 9802: expenditure of unit 10, like the variation; 9803: revenue of unit 20
    const MadeVariation v = variation(false, {{9801, "100,00", ""}});
    auto f = changing(11, v.number);
    QStringList chosen;
    Drive([&](TFormDlgDettVar& d) {
        // The chapter that must be refused is tried first, so it cannot be masked by an earlier
        // valid choice: the frame has to read empty after 9803 and then still accept 9802.
        for (const char* id : {"9803", "9802"}) {
            d.FramCapArt->PosizionaCapitolo(L(id));
            chosen << d.FramCapArt->IdCapitolo->GetText();
        }
        d.BtnAnnulla->click();
    });
    f->BtnNuovoDettaglioClick();
    EXPECT_EQ(chosen, (QStringList{QString(), L("9802")}));
}

// A chapter row may have both amounts at 0, but a cost-centre or programme row may not, and each
// kind needs its own choice. Programme rows need both halves: 9901 alone is refused, 9901 with
// 9911 is accepted.
TEST_F(DetailDialogTest, ARowNeedsItsChoiceAndADetailRowAnAmount)
{
    const MadeVariation v = variation(true, {{9801, "100,00", ""}});
    const struct {
        const char* what;
        int tab;
        const char* choice; // chapter, cost centre, or programme|project
        const char* aum;
        bool accepted;
    } cases[] = {
        {"a chapter row with both amounts 0", TFormVariazioni::TabCapitoli, "9802", "0", true},
        {"a chapter row without a chapter", TFormVariazioni::TabCapitoli, "", "10", false},
        {"a cost-centre row with both amounts 0", TFormVariazioni::TabCentriCosto, "0001", "0", false},
        {"a cost-centre row without its centre", TFormVariazioni::TabCentriCosto, "", "10", false},
        {"a cost-centre row with an increase", TFormVariazioni::TabCentriCosto, "0001", "10", true},
        {"a programme row without its project", TFormVariazioni::TabProgrammi, "9901|", "10", false},
        {"a programme row with both amounts 0", TFormVariazioni::TabProgrammi, "9901|9911", "0", false},
        {"a programme row with an increase", TFormVariazioni::TabProgrammi, "9901|9911", "10", true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        auto f = changing(12, v.number, t.tab);
        boxes.clear();
        int result = -1;
        QString kept;
        Drive([&](TFormDlgDettVar& d) {
            // Splitting always gives at least one part, even for an empty text, so first() is
            // valid in every case. For 9901| the second part is empty, which leaves the project
            // unchosen.
            const QStringList choice = L(t.choice).split(L("|"));
            if (t.tab == TFormVariazioni::TabCapitoli)
                d.FramCapArt->PosizionaCapitolo(choice.first());
            else if (t.tab == TFormVariazioni::TabCentriCosto)
                d.LkCdc->SetLookupValue(choice.first());
            else {
                d.LkPrgm->SetLookupValue(choice.first());
                d.LkPrgt->SetLookupValue(choice.value(1));
            }
            d.VarAum->SetText(L(t.aum));
            d.BtnConferma->click();
            result = d.result();
            // Kept before any cancel, to show that a refused confirmation leaves the typed amount
            // in place.
            kept = d.VarAum->GetText();
            if (!result)
                d.BtnAnnulla->click();
        });
        // Adds up the three tables a row could go to and compares the sum before and after. A
        // difference of exactly 1 means that no second row was written, whichever tab was used,
        // and rows left by earlier accepted cases do not matter.
        const int details = value(L("SELECT (SELECT COUNT(*) FROM CFVARBILCDC) + (SELECT COUNT(*) FROM CFVARBILPRG) + (SELECT COUNT(*) FROM CFVARBIL)")).toInt();
        f->BtnNuovoDettaglioClick();
        const int written = value(L("SELECT (SELECT COUNT(*) FROM CFVARBILCDC) + (SELECT COUNT(*) FROM CFVARBILPRG) + (SELECT COUNT(*) FROM CFVARBIL)")).toInt() - details;
        if (t.accepted) {
            EXPECT_EQ(result, 1) << lastBox().toStdString();
            EXPECT_EQ(written, 1);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(written, 0);
            ASSERT_GE(boxes.count(), 1);
            EXPECT_EQ(lastBox(), L("Campi obbligatori non inseriti o errati"));
            EXPECT_EQ(boxes.last().icon, IconWarning);
            EXPECT_EQ(boxes.last().buttons, BtnOk);
            // Compared as amounts, so a field that rewrites 10 as 10,00 still counts as unchanged.
            EXPECT_EQ(Amount::parse(kept), Amount::parse(L(t.aum)));
        }
        f->BtnAnnullaClick();
    }
}

// The variation first gets one row on every tab, so the change button has something to open. Each
// kind is then opened both for insertion and for change, and only the choosers may differ.
TEST_F(DetailDialogTest, InModificaOnlyTheAmountsCanChange)
{
    const MadeVariation v = variation(true, {{9801, "100,00", ""}});
    costCentre(true, v.ids.first(), 9801, "100,00", "");
    exec(L("INSERT INTO CFVARBILPRG (IDVARBIL, NUMVARBILPRG, IDPROGETTO, IDCAPITOLO, VARAUM, VARDIM) VALUES (?, 1, 9911, 9801, 10000, 0)"),
         {v.ids.first().toLongLong()});
    const struct {
        const char* what;
        int tab;
        const char* title;
    } cases[] = {
        {"chapter row", TFormVariazioni::TabCapitoli, "Dettaglio variazione sul Capitolo di PEG"},
        {"cost-centre row", TFormVariazioni::TabCentriCosto, "Dettaglio variazione sul Centro di Costo R."},
        {"programme row", TFormVariazioni::TabProgrammi, "Dettaglio variazione sul Programma"},
    };
    for (const auto& t : cases)
        for (const bool modify : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (modify ? " changed" : " inserted"));
            auto f = changing(12, v.number, t.tab);
            QList<bool> choosers, amounts;
            QString title;
            Drive([&](TFormDlgDettVar& d) {
                title = d.windowTitle();
                // All five choosers are checked on every tab, including those that belong to
                // another kind of row, because the mode enables or disables them together.
                choosers << d.FramCapArt->isEnabled() << d.RGApp->isEnabled() << d.LkCdc->isEnabled() << d.LkPrgm->isEnabled()
                         << d.LkPrgt->isEnabled();
                amounts << d.VarAum->isEnabled() << d.VarDim->isEnabled();
                d.BtnAnnulla->click();
            });
            if (modify)
                f->BtnModificaDettaglioClick();
            else
                f->BtnNuovoDettaglioClick();
            EXPECT_EQ(title, L(t.title));
            EXPECT_EQ(choosers, QList<bool>(5, !modify));
            EXPECT_EQ(amounts, (QList<bool>{true, true}));
            f->BtnAnnullaClick();
        }
}

TEST_F(DetailDialogTest, AChangedProgrammeEmptiesTheProjectAndAProjectShowsItsAppropriation)
{
    const MadeVariation v = variation(true, {{9801, "100,00", ""}});
    auto f = changing(12, v.number, TFormVariazioni::TabProgrammi);
    Drive([&](TFormDlgDettVar& d) {
        d.LkPrgm->SetLookupValue(L("9901"));
        d.LkPrgt->SetLookupValue(L("9911"));
        // The 700,00 is what the fixture stored for project 9911 on chapter 9801, so the figure
        // depends on the variation's chapter row as well as on the project.
        EXPECT_EQ(d.EdtAssestato->GetAmount(), Amount::fromCents(70000));
        d.LkPrgm->SetLookupValue(L("9902"));
        // Keeping 9911 here would pair programme 9902 with a project of 9901, so the choice must
        // be emptied as soon as the programme changes.
        EXPECT_EQ(d.LkPrgt->LookupValue(), QString());
        EXPECT_EQ(d.LkPrgt->count(), 1); // the projects of the programme now chosen
        d.BtnAnnulla->click();
    });
    f->BtnNuovoDettaglioClick();
}

// The row is written before its lock is taken again, so a refused lock comes too late to undo the
// write. The dialog must then treat the row as existing, or a second confirmation would insert it
// twice.
TEST_F(DetailDialogTest, ARefusedRowLockAfterTheWriteKeepsTheDialogOnTheWrittenRow)
{
    for (const bool modify : {false, true}) {
        SCOPED_TRACE(modify ? "a changed row" : "an inserted row");
        const MadeVariation v = variation(true, {{9801, "100,00", ""}});
        auto f = changing(12, v.number);
        // An optional, because the refusal has to start and end inside the driver: it is put in
        // place just before the first confirmation and removed before the second.
        std::optional<CallSpy> refuse;
        QString id;
        Drive([&](TFormDlgDettVar& d) {
            if (!modify)
                d.FramCapArt->PosizionaCapitolo(L("9802"));
            d.VarAum->SetText(L("50"));
            refuse.emplace(std::initializer_list<std::pair<const char*, const char*>>{{"pkGestVarBil", "fnCFVarBilRLkDph"}}, 0);
            boxes.clear();
            d.BtnConferma->click();
            EXPECT_EQ(d.result(), 0);
            EXPECT_EQ(lastBox(), L("Operazione non consentita."));
            // Even a dialog opened for insertion must now be in change mode. This is what turns
            // the second confirmation into a change of the row whose id is read below.
            EXPECT_EQ(d.Mode(), L("MODIFICA"));
            EXPECT_EQ(d.VarAum->GetAmount(), Amount::fromCents(5000));
            id = d.IdVar();
            EXPECT_EQ(rowValue("VARAUM", id), L("5000"));
            // The surplus entries are stored only after the lock is obtained, so none exist yet.
            // After the second confirmation all five must be there.
            EXPECT_TRUE(applied(id).isEmpty());
            // the lock given again: the second "Conferma" changes the same row and stores its surplus
            refuse.reset();
            d.VarAum->SetText(L("60"));
            d.BtnConferma->click();
        });
        if (modify)
            f->BtnModificaDettaglioClick();
        else
            f->BtnNuovoDettaglioClick();
        // The variation starts with one row. A change keeps it at 1 and an insertion makes it 2; a
        // count of 3 would mean that the second confirmation had inserted again.
        EXPECT_EQ(rowsOf(v.number), modify ? 1 : 2);
        EXPECT_EQ(rowValue("VARAUM", id), L("6000"));
        EXPECT_EQ(applied(id).size(), 5);
        f->BtnAnnullaClick();
        EXPECT_EQ(locksOf(body->sessionText()), 0);
    }
}

// The surplus types are stored one call at a time, and a refusal of one neither stops the
// remaining calls nor removes what was stored. The dialog stays open so that the user can confirm
// again.
TEST_F(DetailDialogTest, EverySurplusTypeIsTriedAndAFailedOneKeepsTheDialogOpen)
{
    const MadeVariation v = variation(true, {{9801, "100,00", ""}});
    auto f = changing(12, v.number);
    const db::StoredFunction real = *db::FindFunction(L("pkGestVarBil"), L("fnCFVarBilAvInsOrUpd"));
    QStringList tried;
    bool refuseType2 = true;
    StandIn store("pkGestVarBil", "fnCFVarBilAvInsOrUpd", real.params, [&](db::CallContext& c) {
        tried << c.value(1).toString();
        if (refuseType2 && c.value(1).toString() == L("2"))
            return c.fail(L("Tipo 2 non disponibile"));
        return real.impl(c);
    });
    // This second dialog opens from inside the first when the surplus button is clicked, so its
    // driver must be set beforehand. It applies 10 + 20 + 30 = 60, the same amount as the row's
    // increase.
    TFormAvanzoVar::SetDriver([](TFormAvanzoVar& d) {
        d.EdtApplica[0]->SetText(L("10"));
        d.EdtApplica[1]->SetText(L("20"));
        d.EdtApplica[3]->SetText(L("30"));
        d.BtnConferma->click();
        return d.result();
    });
    QString id;
    Drive([&](TFormDlgDettVar& d) {
        d.FramCapArt->PosizionaCapitolo(L("9802"));
        d.VarAum->SetText(L("60"));
        d.BtnApplicaAvanzo->click();
        EXPECT_EQ(d.EdtAvanzo->GetAmount(), Amount::fromCents(6000));
        d.BtnConferma->click();
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(lastBox(), L("Tipo 2 non disponibile"));
        id = d.IdVar();
        EXPECT_EQ(tried, (QStringList{L("1"), L("2"), L("3"), L("4"), L("5")}));
        // Type 2 is missing altogether and not stored as 0, while types 3, 4 and 5 show that the
        // loop went on after the failure.
        EXPECT_EQ(applied(id), (QStringList{L("1:1000"), L("3:0"), L("4:3000"), L("5:0")}));
        refuseType2 = false;
        d.BtnConferma->click();
    });
    f->BtnNuovoDettaglioClick();
    // The second confirmation changed the row already inserted, so there are 2 rows and not 3, and
    // it filled in the missing type 2 while the other entries kept their amounts.
    EXPECT_EQ(rowsOf(v.number), 2);
    EXPECT_EQ(applied(id), (QStringList{L("1:1000"), L("2:2000"), L("3:0"), L("4:3000"), L("5:0")}));
    f->BtnAnnullaClick();
}

} // namespace
