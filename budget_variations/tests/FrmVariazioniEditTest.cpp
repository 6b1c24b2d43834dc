// The variations form finding, changing and deleting: the trees and the search box with typed values,
// the deletion of a variation and of its rows, the row lock, the detail dialog, the exports, the
// print, the balance check and the budget's re-assessment and multi-year tools.

#include "budget_variations/tests/FrmVariazioniFixture.h"

#include "budget_variations/FrmDlgAvAppli.h"
#include "budget_variations/FrmDlgVarDaRiac.h"
#include "values/Formats.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVRadioGroup.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "testing/CaseName.h"

#include <QToolButton>

namespace corvan::budget::testing {

namespace {

// The three number strings stay empty until threeVariations() has run, so a test that compares
// against them has to call it first.
class FrmVariazioniEdit : public FrmVariazioniTest {
protected:
    // The numbers the list shows, in its order.
    static QStringList listed(TFormVariazioni& f)
    {
        // Each call starts again from the first row and leaves the dataset past the last one. A
        // test that needs a current row afterwards has to go through show() or locate() again. The
        // column read follows Budget(), so the same helper serves both kinds of form.
        QStringList numbers;
        TCVOraQuery* h = f.Headers();
        for (h->first(); !h->eof(); h->next())
            numbers << h->fieldByName(f.Budget() ? L("NUMVARBIL") : L("NUMVARPEG"))->asString();
        return numbers;
    }
    // Counts in the table itself, not in the form's dataset, so a deletion is proved on stored
    // rows even when the form still holds old ones. One variation can span several rows, hence a
    // count.
    int rowsOf(const QString& number) { return value(L("SELECT COUNT(*) FROM CFVARPEG WHERE ESER = ? AND NUMVARPEG = ?"), {year, number.toLongLong()}).toInt(); }
    void act(const QString& number, const QString& act, const QString& isoDate)
    {
        // A null QString is written as SQL NULL, which is how a variation gets an act number
        // without a date. The condition is on year and number, so every row of the variation
        // receives the same act.
        exec(L("UPDATE CFVARPEG SET NUMDELIBERA = ?, DTADELIBERA = ? WHERE ESER = ? AND NUMVARPEG = ?"),
             {act.isNull() ? QVariant() : QVariant(act), isoDate.isNull() ? QVariant() : QVariant(isoDate), year, number.toLongLong()});
    }
    // Three variations: one with act number and date, one with the number only, one without act.
    void threeVariations()
    {
        // The order of creation matters: the search cases compare whole lists in order, so withAct
        // is expected before numberOnly. The rows must also exist before act() can update them.
        withAct = variation(false, {{9801, "10,00", ""}}).number;
        numberOnly = variation(false, {{9801, "20,00", ""}}).number;
        noAct = variation(false, {{9801, "30,00", ""}}).number;
        // The apostrophe is deliberate. Pasted into SQL text it would close the literal early, so
        // finding this act again shows that the value travels as a parameter.
        act(withAct, L("12'A"), yearText() + L("-04-01"));
        act(numberOnly, L("7"), QString());
    }
    QString withAct, numberOnly, noAct;
};

// --- trees and search -------------------------------------------------------------------------------------

TEST_F(FrmVariazioniEdit, TheActsTreeWithoutAChoiceListsTheVariationsWithActNumberAndDate)
{
    threeVariations();
    auto f = open(11);
    ASSERT_FALSE(f->BtnViewAll->isChecked());
    f->PGRicerca->setCurrentIndex(3);
    // With no node current the tree still filters: numberOnly drops out because it lacks the date,
    // noAct because it lacks both, and withAct alone remains.
    f->DBTreeAtti->setCurrentItem(nullptr);
    f->ApplicaAlbero();
    EXPECT_EQ(listed(*f), QStringList{withAct});
    // the act chosen is bound, its quote and all
    ASSERT_TRUE(f->DBTreeAtti->LocateNode(L("NUMDELIBERA"), L("12'A")));
    f->ApplicaAlbero();
    EXPECT_EQ(listed(*f), QStringList{withAct});
    // The condition may hold a placeholder but not the typed value, so even the digits of 12'A
    // must be absent from it.
    EXPECT_FALSE(f->Headers()->filterSql().contains(L("12")));
    // "Visualizza tutti" lists the year and puts the trees out of reach
    f->BtnViewAll->click();
    EXPECT_EQ(listed(*f).size(), 3);
    EXPECT_FALSE(f->PGRicerca->isEnabled());
    // Releasing the button has to bring back the tree's filter, not an empty or full list, so the
    // result is again the single variation with the chosen act.
    f->BtnViewAll->click();
    EXPECT_EQ(listed(*f), QStringList{withAct});
    EXPECT_TRUE(f->PGRicerca->isEnabled());
}

TEST_F(FrmVariazioniEdit, TheCentresTreeBindsTheCentreChosen)
{
    threeVariations();
    auto f = open(11);
    f->PGRicerca->setCurrentIndex(0);
    ASSERT_TRUE(f->DBTreeCentri->LocateNode(L("NUMCDR"), numCdr));
    f->ApplicaAlbero();
    // The text is compared exactly, so renaming the parameter or adding a condition to the centres
    // tree breaks this line.
    EXPECT_EQ(f->Headers()->filterSql(), L("NUMCDR = :TNUMCDR"));
    EXPECT_EQ(listed(*f).size(), 3);
}

// The cases name the variations instead of giving their numbers, because the cases are built
// before any test body runs and the numbers exist only once threeVariations() has created the
// rows.
struct SearchCase {
    const char* name;
    const char* number; // "withAct", "numberOnly", "noAct" or nothing
    int act;            // item of " Con delibera ": 0 Tutte, 1 Sì, 2 No
    const char* actNumber;
    std::vector<const char*> expected;
};

class SearchBox : public FrmVariazioniEdit, public ::testing::WithParamInterface<SearchCase> {
protected:
    QString numberOf(const char* which) const
    {
        // Any other name, the empty one included, gives an empty string, which leaves the number
        // box blank. A new case must therefore spell the three names exactly.
        const QString w = L(which);
        return w == L("withAct") ? withAct : w == L("numberOnly") ? numberOnly : w == L("noAct") ? noAct : QString();
    }
};

TEST_P(SearchBox, FiltersTheListByWhatWasTyped)
{
    const SearchCase& c = GetParam();
    threeVariations();
    auto f = open(11);
    // Starting from the full list keeps the trees out of the result, so whatever is missing after
    // the search was removed by the search box. It also explains why the server's condition is
    // expected to be empty below.
    f->BtnViewAll->click();
    ASSERT_EQ(listed(*f).size(), 3);
    f->EdtNumRic->SetText(numberOf(c.number));
    f->RGDelibRic->SetItemIndex(c.act);
    // The act number can be typed only with item 1 chosen, so the radio group is set before the
    // text.
    EXPECT_EQ(f->EdtNumDelRic->isEnabled(), c.act == 1);
    f->EdtNumDelRic->SetText(L(c.actNumber));
    f->BtnRicercaClick();
    QStringList expected;
    for (const char* e : c.expected)
        expected << numberOf(e);
    EXPECT_EQ(listed(*f), expected);
    // a filter on the client: the server's condition stays as it was
    EXPECT_TRUE(f->Headers()->filterSql().isEmpty());
    // emptied, the search lists everything again
    f->EdtNumRic->SetText(QString());
    // The act number box is not emptied here. After the case that typed 12'A, going back to item 0
    // must be enough to list all three variations again.
    f->RGDelibRic->SetItemIndex(0);
    f->BtnRicercaClick();
    EXPECT_EQ(listed(*f).size(), 3);
}

// Item 1 asks for an act number alone, so numberOnly passes here although the acts tree leaves it
// out for want of a date. In the last case both conditions must hold at once: noAct has the right
// number but no act, so nothing is left.
INSTANTIATE_TEST_SUITE_P(Cases, SearchBox,
                         ::testing::Values(SearchCase{"Number", "noAct", 0, "", {"noAct"}},
                                           SearchCase{"WithAnyAct", "", 1, "", {"withAct", "numberOnly"}},
                                           SearchCase{"WithTheActTyped", "", 1, "12'A", {"withAct"}},
                                           SearchCase{"WithoutAct", "", 2, "", {"noAct"}},
                                           SearchCase{"NumberAndActDisagree", "noAct", 1, "", {}}),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

// --- deleting ---------------------------------------------------------------------------------------------

TEST_F(FrmVariazioniEdit, TheWholeVariationGoesOnlyWhenTheUserAgrees)
{
    const MadeVariation v = pegVariation();
    auto f = open(11);
    show(*f, v.number);
    f->BtnModificaClick();
    ASSERT_EQ(f->Mode(), L("MODIFICA"));
    ASSERT_TRUE(f->BtnCancella->isEnabled());
    {
        // The spy covers just the refused attempt. The agreed deletion runs after it has gone out
        // of scope and is checked on the table instead.
        CallSpy spy({{"pkGestVarPeg", "fnCFVarPEGCicloDelCasc"}});
        // The answer is queued before the click, because the question is asked while the handler
        // runs.
        boxes.push(ResultNo);
        f->BtnCancellaClick();
        EXPECT_TRUE(shown(L("Confermi la cancellazione di Tutta la Variazione?")));
        EXPECT_TRUE(spy.calls.isEmpty());
    }
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    EXPECT_EQ(rowsOf(v.number), 2);
    // Refusing must leave the change open with its lock still held, otherwise the second attempt
    // would start from a different state.
    EXPECT_GT(locksOf(sessionCode()), 0);
    boxes.push(ResultYes);
    f->BtnCancellaClick();
    EXPECT_EQ(rowsOf(v.number), 0);
    EXPECT_EQ(f->Mode(), L("VISTE"));
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

// rows is the count before the deletion. With 1 the table ends at 0 rows and the form returns to
// VISTE; with 2 one row remains and the form stays in MODIFICA.
struct RowDeleteCase {
    const char* name;
    int rows;
    const char* mode; // after the deletion
};

class RowDelete : public FrmVariazioniEdit, public ::testing::WithParamInterface<RowDeleteCase> {};

TEST_P(RowDelete, EndsTheChangeWithTheLastRow)
{
    const RowDeleteCase& c = GetParam();
    const MadeVariation v = c.rows == 1 ? variation(false, {{9801, "100,00", ""}}) : variation(false, {{9801, "100,00", ""}, {9802, "", "100,00"}});
    auto f = open(11);
    show(*f, v.number);
    f->BtnModificaClick();
    ASSERT_TRUE(f->BtnCancellaDettaglio->isEnabled());
    boxes.push(ResultYes);
    f->BtnCancellaDettaglioClick();
    EXPECT_TRUE(shown(L("Confermi la cancellazione ?")));
    EXPECT_EQ(rowsOf(v.number), c.rows - 1);
    EXPECT_EQ(f->Mode(), L(c.mode));
    // With a row left the change is still open and has to be cancelled to free the lock. After the
    // last row the form has already left the change, so the lock check below must hold without any
    // cancel.
    if (c.rows > 1) {
        EXPECT_EQ(f->ChapterRows()->recordCount(), c.rows - 1);
        f->BtnAnnullaClick();
    }
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowDelete, ::testing::Values(RowDeleteCase{"LastRow", 1, "VISTE"}, RowDeleteCase{"OneOfTwo", 2, "MODIFICA"}),
                         [](const ::testing::TestParamInfo<RowDeleteCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

// --- the row lock and the detail dialog ---------------------------------------------------------------------

TEST_F(FrmVariazioniEdit, TheRowLockHandsTheStampReadAndKeepsTheOneGiven)
{
    const MadeVariation v = pegVariation();
    auto f = open(11);
    show(*f, v.number);
    f->BtnModificaClick();
    ASSERT_EQ(f->Mode(), L("MODIFICA"));
    // Read after the change has begun, so it is the stamp that the next lock call is expected to
    // pass on.
    const QString stamp = value(L("SELECT TMSLOCK FROM CFVARPEG WHERE IDVARPEG = ?"), {v.ids.value(0).toLongLong()});
    // The lock concerns the current row, so the dataset is placed on the first id before the call
    // is compared with that id.
    ASSERT_TRUE(f->ChapterRows()->locate(L("IDVARPEG"), v.ids.value(0).toLongLong()));
    {
        CallSpy spy({{"pkGestVarPeg", "fnCFVarPEGRLkDph"}});
        EXPECT_TRUE(f->BloccaRiga());
        ASSERT_EQ(spy.calls.size(), 1);
        // The arguments are checked in order: row id, session, stamp. Comparing just the start
        // leaves whatever follows the stamp out of this test.
        EXPECT_TRUE(spy.calls.value(0).startsWith(L("fnCFVarPEGRLkDph: ") + v.ids.value(0) + L(";") + sessionCode() + L(";") + stamp + L(";")))
            << spy.calls.value(0).toStdString();
    }
    // the real call: the stamp it gives back is the one held
    EXPECT_TRUE(f->BloccaRiga());
    EXPECT_FALSE(f->LockStamp().isEmpty());
    f->BtnAnnullaClick();
    EXPECT_EQ(locksOf(sessionCode()), 0);
    // without rows nothing is asked
    f->BtnRicercheClick();
    ASSERT_EQ(f->Mode(), L("VISTE"));
    CallSpy spy({{"pkGestVarPeg", "fnCFVarPEGRLkDph"}});
    EXPECT_FALSE(f->BloccaRiga());
    EXPECT_TRUE(spy.calls.isEmpty());
}

TEST_F(FrmVariazioniEdit, TheDetailDialogOpensForTheTabAndTheRowAndRefreshesOnConfirmation)
{
    const MadeVariation v = pegVariation();
    auto f = open(11);
    show(*f, v.number);
    f->BtnModificaClick();
    ASSERT_EQ(f->Mode(), L("MODIFICA"));
    // The values are copied out while the driver runs, since the dialog is at hand only for the
    // length of that call.
    struct Seen {
        QString id, mode;
        int kind;
    };
    QList<Seen> seen;
    // The driver answers in place of a user, and 1 counts as confirming. It captures a local list
    // by reference, so the previous driver must be put back before the test ends.
    auto previous = TFormDlgDettVar::SetDriver([&](TFormDlgDettVar& d) {
        seen << Seen{d.IdVar(), d.Mode(), d.DetailKind()};
        return 1;
    });
    ASSERT_TRUE(f->ChapterRows()->locate(L("IDVARPEG"), v.ids.value(0).toLongLong()));
    f->BtnNuovoDettaglioClick();
    // The tab in view decides the kind of detail: the chapter tab gave KindCapitolo for the
    // insertion, and this one must give KindCdc for the change.
    f->PCVarPEG->setCurrentIndex(TFormVariazioni::TabCentriCosto);
    ASSERT_TRUE(f->BtnModificaCdc->isEnabled());
    f->BtnModificaDettaglioClick();
    TFormDlgDettVar::SetDriver(std::move(previous));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].mode, L("INSERIMENTO"));
    EXPECT_EQ(seen[0].kind, int(TFormDlgDettVar::KindCapitolo));
    EXPECT_EQ(seen[1].id, v.ids.value(0));
    EXPECT_EQ(seen[1].mode, L("MODIFICA"));
    EXPECT_EQ(seen[1].kind, int(TFormDlgDettVar::KindCdc));
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    f->BtnAnnullaClick();
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

// --- exports and print --------------------------------------------------------------------------------------

TEST_F(FrmVariazioniEdit, ExportsSayThatAnEmptyGridHasNoDataAndWriteAFullOneNamedAfterIt)
{
    QStringList opened;
    // Replacing the opener records each path instead of launching a program on the exported file.
    auto previous = table::SetDocumentOpener([&](const QString& path) { opened << path; });
    auto f = open(11);
    // "Visualizza" on an empty list stays there
    f->BtnRicercheClick();
    EXPECT_EQ(f->Mode(), L("VISTE"));
    // Kinds 0, 1 and 2 produce html, slk and txt, as the file names at the end show. On an empty
    // grid each gives one message and no file.
    for (int kind = 0; kind < 3; ++kind)
        f->Esporta(kind);
    EXPECT_EQ(texts(), (QStringList{L("Dati non trovati"), L("Dati non trovati"), L("Dati non trovati")}));
    EXPECT_TRUE(opened.isEmpty());
    // a variation without cost centres: its cost-centre tab has nothing to export
    const MadeVariation v = variation(false, {{9801, "100,00", ""}, {9802, "", "100,00"}});
    // The variation was created after the form had opened, so the list has to be read again before
    // show() can find it.
    f->BtnRefreshClick();
    show(*f, v.number);
    f->PCVarPEG->setCurrentIndex(TFormVariazioni::TabCentriCosto);
    f->Esporta(0);
    EXPECT_EQ(texts().size(), 4);
    f->PCVarPEG->setCurrentIndex(TFormVariazioni::TabCapitoli);
    f->Esporta(0);
    // Back in the list the exported grid changes, which is why the last two files are named after
    // DBGridVarPEG and the first after DBGridCapPEG.
    f->BtnRicercheClick();
    f->Esporta(1);
    f->Esporta(2);
    table::SetDocumentOpener(std::move(previous));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].endsWith(L("DBGridCapPEG.html"))) << opened[0].toStdString();
    EXPECT_TRUE(opened[1].endsWith(L("DBGridVarPEG.slk"))) << opened[1].toStdString();
    EXPECT_TRUE(opened[2].endsWith(L("DBGridVarPEG.txt"))) << opened[2].toStdString();
    // The messages add up over the test: three from the empty list and one from the empty tab.
    // Still four here means that the three full exports showed none.
    EXPECT_EQ(texts().size(), 4);
}

TEST_F(FrmVariazioniEdit, ThePrintGoesThroughTheDispatcherWithTheKind)
{
    const QString procedure = L("TFormStampaVariazioni.ShowForm");
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    // The command is removed first so that the first click meets the unavailable case, whatever
    // was registered before.
    dispatcher.Unregister(procedure);
    auto f = open(12);
    f->btnStampaClick();
    EXPECT_EQ(texts(), QStringList{CommandNotAvailableText(f->btnStampa->text())});
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);

    ShowFormArgs seen;
    bool waiting = false;
    ASSERT_TRUE(dispatcher.RegisterShowForm(procedure, [&](const ShowFormArgs& a) {
        seen = a;
        // The wait text has to be looked for inside the command, because by the time the click
        // returns the wait is over. One matching panel is enough.
        for (int i = 0; i < f->StatusBar->PanelCount(); ++i)
            waiting = waiting || f->StatusBar->Panel(i)->text() == forms::WaitText(forms::WaitPrinting);
        return QVariant(1);
    }));
    f->btnStampaClick();
    // The registered function refers to this test's form and locals, so it must not stay in the
    // shared dispatcher after them.
    dispatcher.Unregister(procedure);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(seen.caption, L("Comune di Prova - Variazioni"));
    EXPECT_EQ(seen.user, L("ADMIN"));
    // The first constant is the kind the form was opened with, here 12.
    EXPECT_EQ(seen.constants, (QVariantList{12, 0}));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_EQ(texts().size(), 1);
}

// --- balance check ------------------------------------------------------------------------------------------

struct BalanceCase {
    const char* name;
    bool balanced;
};

class BalanceCheck : public FrmVariazioniEdit, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceCheck, ShowsTheVerdictOrTheDialogOfTheTotals)
{
    const BalanceCase& c = GetParam();
    const MadeVariation v = c.balanced ? variation(false, {{9801, "100,00", ""}, {9802, "", "100,00"}}) : variation(false, {{9801, "100,00", ""}});
    auto f = open(11);
    show(*f, v.number);
    f->BtnModificaClick();
    ASSERT_TRUE(f->BtnControlloQuadPEG->isEnabled());
    // The total is the difference of the two sides: 100,00 against 100,00 gives 0, while the
    // single row leaves 10000 cents, that is 100,00.
    EXPECT_EQ(f->LblTotCapPEG->text(), FormatCurrency(Amount::fromCents(c.balanced ? 0 : 10000)));
    QList<int> dialogs;
    auto previous = TFormControlloQuad::SetDriver([&](TFormControlloQuad&) {
        dialogs << 1;
        return 1;
    });
    f->BtnControlloQuadClick();
    TFormControlloQuad::SetDriver(std::move(previous));
    // The two outcomes exclude each other: a balanced variation gives the message and no dialog,
    // an unbalanced one the dialog and no message.
    EXPECT_EQ(shown(L(" La quadratura dei dettagli inseriti risulta essere positiva ")), c.balanced);
    EXPECT_EQ(dialogs.size(), c.balanced ? 0 : 1);
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    f->BtnAnnullaClick();
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceCheck, ::testing::Values(BalanceCase{"Balanced", true}, BalanceCase{"Unbalanced", false}),
                         [](const ::testing::TestParamInfo<BalanceCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

// --- the budget's tools -------------------------------------------------------------------------------------

TEST_F(FrmVariazioniEdit, AVariationFromTheReassessmentIsListedWithAllTheOthers)
{
    variation(true, {{9803, "10,00", ""}, {9801, "10,00", ""}});
    auto f = open(12);
    ASSERT_TRUE(f->BtnImpVarRiacc->isEnabled());
    QStringList years;
    // Captured by reference, so changing it between the clicks changes the dialog's result. With 2
    // the list stays as it was; with 1 the form switches to the whole year, which also disables
    // the trees.
    int answer = 2;
    auto previous = TFormDlgVarDaRiac::SetDriver([&](TFormDlgVarDaRiac& d) {
        years << d.LblEsercizio->text();
        return answer;
    });
    f->BtnImpVarRiaccClick();
    EXPECT_FALSE(f->BtnViewAll->isChecked());
    answer = 1;
    f->BtnImpVarRiaccClick();
    TFormDlgVarDaRiac::SetDriver(std::move(previous));
    EXPECT_EQ(years.size(), 2);
    EXPECT_TRUE(f->BtnViewAll->isChecked());
    EXPECT_FALSE(f->PGRicerca->isEnabled());
    EXPECT_EQ(listed(*f).size(), 1);
    // only the budget has the tool, only in the list
    show(*f, listed(*f).value(0));
    EXPECT_FALSE(f->BtnImpVarRiacc->isEnabled());
    auto peg = open(11);
    // Either hidden or disabled is accepted for the other kind of form; what must not happen is a
    // button both visible and usable.
    EXPECT_FALSE(peg->BtnImpVarRiacc->isVisible() && peg->BtnImpVarRiacc->isEnabled());
}

TEST_F(FrmVariazioniEdit, TheMultiYearCancellationAsksFirstAndCoversBothKinds)
{
    auto f = open(11);
    ASSERT_TRUE(f->BtnCancellaVarPlur->isEnabled());
    CallSpy spy({{"pkGestVarBil", "fnCFVarBilPegPlurDel"}});
    // This question is answered with Ok or Cancel, unlike the deletions above, which take Yes or
    // No.
    boxes.push(ResultCancel);
    f->BtnCancellaVarPlurClick();
    EXPECT_TRUE(shown(L("Sicuri di voler cancellare tutte le Variazioni di Bilancio e di PEG sul Pluriennale?")));
    EXPECT_TRUE(spy.calls.isEmpty());
    boxes.push(ResultOk);
    f->BtnCancellaVarPlurClick();
    ASSERT_EQ(spy.calls.size(), 1);
    // The whole call is compared: year and session are its only arguments, with no variation
    // number or kind, and one call serves both kinds.
    EXPECT_EQ(spy.calls.value(0), L("fnCFVarBilPegPlurDel: ") + yearText() + L(";") + sessionCode());
    EXPECT_EQ(f->Mode(), L("VISTE"));
}

TEST_F(FrmVariazioniEdit, TheSurplusLabelOpensItsDialogOnABudgetRow)
{
    const MadeVariation v = variation(true, {{9803, "10,00", ""}, {9801, "10,00", ""}});
    auto f = open(12);
    show(*f, v.number);
    // The driver closes the dialog at once and counts it, so the test checks that one click on the
    // label opens it exactly once.
    int dialogs = 0;
    auto previous = TFormDlgAvAppli::SetDriver([&](TFormDlgAvAppli&) {
        ++dialogs;
        return 1;
    });
    ASSERT_TRUE(f->LblAvanzo->isEnabled());
    f->LblAvanzoClick();
    TFormDlgAvAppli::SetDriver(std::move(previous));
    EXPECT_EQ(dialogs, 1);
}

} // namespace

} // namespace corvan::budget::testing
