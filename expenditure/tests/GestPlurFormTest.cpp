// The multi-year form and its dialogs: an insertion over three years through the header dialog, the
// completeness check and the cascades of the dialog, the page of a row, the rights, the lock of the
// reference number, the search, the details and the deletions.

#include "GestPlurFixture.h"

#include "values/Formats.h"
#include "core/controls/CVMemo.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/FrmGestSpesa.h"
#include "expenditure/PlurYears.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::expenditure::testing {

namespace {

// What the header dialog is given in a test, as a user types it.
void FillHeader(TFormDlgTestImpPlur& d, const QString& act, const QString& numCdr, const QString& codResp, int cap, int art,
                const char* ueb, const char* item, const char* code, const QString& amount)
{
    // The order matters, because the dialog's edits act on one another. The act can bring its own
    // object and responsible, a change of centre empties the responsible, and a change of UEB
    // empties item and management code. So act comes before centre, centre before responsible, and
    // UEB before item and code; in another order a value already typed could be wiped.
    d.EdtIdAttoImp->SetText(act);
    d.EdtCodCDR->SetText(numCdr);
    d.EdtCodRespImp->SetText(codResp);
    d.EdtCapitolo->SetText(QString::number(cap));
    d.EdtArticolo->SetText(QString::number(art));
    d.EdtUeb->SetLookupValue(QString::fromUtf8(ueb));
    d.EdtCodVoce->SetLookupValue(QString::fromUtf8(item));
    d.EdtCodGestImp->SetText(QString::fromUtf8(code));
    d.EdtImportoImp->SetText(amount);
}

} // namespace

// Goes through the whole insertion: the driver fills and confirms the dialog, then the test reads
// the table and the form behind it. SetUp empties the multi-year tables, so the plan inserted here
// can be looked up as reference number 1.
TEST_F(GestPlurTest, TheHeaderDialogInsertsOneRowForEachYearOfTheRangeAndTheFormShowsTheFirst)
{
    open();
    bool boxWasEnabled = true;
    QString presetFirst, presetLast;
    // The driver runs while the dialog is open, so the presets are copied into locals here and
    // checked after the click has returned. Its return value is the dialog's result, which tells
    // the form whether something was confirmed.
    Driven<TFormDlgTestImpPlur> driver([&](TFormDlgTestImpPlur& d) {
        EXPECT_EQ(d.windowTitle(), L("Gestione Imputazioni"));
        boxWasEnabled = d.GBEsercizio->ChkSelPlur->isEnabled();
        presetFirst = d.GBEsercizio->First();
        presetLast = d.GBEsercizio->Last();
        // Asks for the next free reference number. The table is empty at this point, so it gives
        // 1, the number looked for in the queries below.
        d.BtnMaxNRifClick();
        FillHeader(d, act, numCdr, codResp, kInPlan.cap, kInPlan.art, kInPlan.ueb, kInPlan.item, kInPlan.code, L("1500,00"));
        // Set after FillHeader, since typing the act replaces the object with the act's own.
        d.MOggettoImp->SetMLText(L("Servizio triennale"));
        // Only the last year is changed. The first stays at its preset, so the range runs from
        // year to year + 2 and makes three rows.
        d.GBEsercizio->EdtEserA->SetText(QString::number(year + 2));
        EXPECT_TRUE(d.BtnConfermaClick());
        return d.result();
    });
    form->BtnInserimentoClick();

    EXPECT_FALSE(boxWasEnabled) << "every year cannot be ticked while inserting";
    EXPECT_EQ(presetFirst, QString::number(year));
    EXPECT_EQ(presetLast, QString::number(year));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFIMPEGNIPLUR WHERE NUMRIF = 1")), 3);
    // The amount typed is a yearly one: 1500,00 is stored as 150000 cents in each of the three
    // rows, not divided among them.
    for (int y = year; y <= year + 2; ++y)
        EXPECT_EQ(count(L("SELECT IMPINI FROM CFIMPEGNIPLUR WHERE NUMRIF = 1 AND ESER = ?"), {y}), 150000) << y;
    EXPECT_EQ(value(L("SELECT CODVOCE FROM CFIMPEGNIPLUR WHERE NUMRIF = 1 AND ESER = ?"), {year}), L("103301"));
    // The dialog is given the centre's number (numCdr) while the row keeps its code (codCdr), so
    // this also checks the translation from one to the other.
    EXPECT_EQ(value(L("SELECT CODCDR FROM CFIMPEGNIPLUR WHERE NUMRIF = 1 AND ESER = ?"), {year}), codCdr);
    // back in the form: every row of the year, the new one shown
    EXPECT_TRUE(form->BtnViewAll->isChecked());
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    EXPECT_EQ(form->EdtNumRif->text(), L("1"));
    EXPECT_EQ(form->EdtEserImp->text(), QString::number(year));
    EXPECT_EQ(form->EdtImportoTest->GetAmount().cents(), 150000);
    // The page shows the item without its first three characters: 103301 becomes 301.
    EXPECT_EQ(form->EdtVoceEc->text(), L("301"));
    EXPECT_EQ(form->EdtOggettoImp->GetLanguageText(), L("Servizio triennale"));
    EXPECT_TRUE(form->LEmptyImpImp->isVisibleTo(form.get()));
    // The message is evaluated only when the expectation fails, so last() is not called on an
    // empty list of boxes.
    EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
}

// Each confirmed dialog makes the form open another one, until a dialog is cancelled. Two
// confirmed runs and a cancelled third must leave exactly two plans, with the second one on the
// page.
TEST_F(GestPlurTest, TheCyclicInsertionStartsAgainAfterEachPlanUntilAnnulla)
{
    open();
    int runs = 0;
    Driven<TFormDlgTestImpPlur> driver([&](TFormDlgTestImpPlur& d) {
        // The only way out of the loop: without a cancelled run the form would go on opening
        // dialogs and the test would not end.
        if (++runs == 3)
            return 2; // "Annulla"
        d.BtnMaxNRifClick();
        FillHeader(d, act, numCdr, codResp, kInPlan.cap, kInPlan.art, kInPlan.ueb, kInPlan.item, kInPlan.code, L("10,00"));
        EXPECT_TRUE(d.BtnConfermaClick());
        return d.result();
    });
    form->LoopIns->setChecked(true);
    form->LoopInsClick();
    // An ASSERT, because first() on the next lines needs at least one box.
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().text, L("Nota : Per terminare l'inserimento ciclico basta premere \"Annulla\""));
    EXPECT_EQ(boxes.boxes().first().icon, int(IconInfo));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(count(L("SELECT COUNT(DISTINCT NUMRIF) FROM CFIMPEGNIPLUR")), 2);
    EXPECT_FALSE(form->LoopIns->isChecked());
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    EXPECT_EQ(form->EdtNumRif->text(), L("2"));
}

// Each case starts from a complete header and spoils one thing, so a refusal can only come from
// that one. All of them must end in the same single warning, with the dialog still open and
// nothing written.
TEST_F(GestPlurTest, AnIncompleteHeaderIsRefusedWithItsMessageAndTheDialogStaysOpen)
{
    open();
    struct Case {
        const char* name;
        std::function<void(TFormDlgTestImpPlur&)> spoil;
    };
    // The functions run after the header has been filled and before the confirmation. In the first
    // case only the first year is emptied, so the preset last year stands alone.
    const Case cases[] = {
        {"last year without the first, box not ticked", [](TFormDlgTestImpPlur& d) { d.GBEsercizio->EdtEserDa->SetText(QString()); }},
        {"no year at all", [](TFormDlgTestImpPlur& d) { d.GBEsercizio->SetYears(QString(), QString()); }},
        {"no reference number", [](TFormDlgTestImpPlur& d) { d.EdtNumRif->SetText(QString()); }},
        {"no amount", [](TFormDlgTestImpPlur& d) { d.EdtImportoImp->SetText(L("0")); }},
        {"a chapter the register lacks", [](TFormDlgTestImpPlur& d) { d.EdtCapitolo->SetText(L("9999")); }},
        {"a responsible of another centre", [](TFormDlgTestImpPlur& d) { d.EdtCodRespImp->SetText(L("0999")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes of the previous case must go, since each case expects exactly one.
        boxes.clear();
        bool confirmed = true;
        bool visibleAfter = false;
        Driven<TFormDlgTestImpPlur> driver([&](TFormDlgTestImpPlur& d) {
            // Shown explicitly, because isVisible() after the refusal says something only if the
            // dialog was visible before it.
            d.show();
            d.EdtNumRif->SetText(L("7"));
            FillHeader(d, act, numCdr, codResp, kInPlan.cap, kInPlan.art, kInPlan.ueb, kInPlan.item, kInPlan.code, L("10,00"));
            c.spoil(d);
            confirmed = d.BtnConfermaClick();
            visibleAfter = d.isVisible();
            // Cancels whatever the confirmation answered, so that the dialog ends even though it
            // refused to close by itself.
            return 2;
        });
        QString id;
        EXPECT_EQ(TFormDlgTestImpPlur::ShowForm(id, QString::number(year), L("INSERIMENTO")), 2);
        EXPECT_FALSE(confirmed);
        EXPECT_TRUE(visibleAfter);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, L("Gestione Imputazioni"));
        EXPECT_EQ(boxes.last().text, L("Attenzione. Dati obbligatori non inseriti o errati"));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFIMPEGNIPLUR")), 0);
    }
}

// Follows the dependencies among the dialog's edits one after another: act to object and
// responsible, centre to responsible, UEB to item and management code. Each step relies on the
// values left by the one before, so the steps cannot be reordered freely.
TEST_F(GestPlurTest, TheHeaderDialogsCascadesClearWhatNoLongerFits)
{
    open();
    // an act with a responsible of its own
    exec(L("UPDATE CFATTI SET OGGETTO = 'Oggetto dell''atto', CODCDR = ? WHERE IDATTO = ?"), {codCdr.toLongLong(), act.toLongLong()});
    // The act was changed by direct SQL. Closing the list makes the dialog read it again; rows
    // already fetched would still lack the new object and centre.
    dm->CfAtti->close();
    Driven<TFormDlgTestImpPlur> driver([&](TFormDlgTestImpPlur& d) {
        // The centre goes first, because changing it afterwards would empty the responsible that
        // the act brings in.
        d.EdtCodCDR->SetText(numCdr);
        d.EdtIdAttoImp->SetText(act);
        EXPECT_EQ(d.MOggettoImp->GetLanguageText(), L("Oggetto dell'atto"));
        EXPECT_EQ(d.EdtCodRespImp->GetText(), codResp);
        EXPECT_EQ(d.EdtRespImp->LookupValue(), codResp);
        EXPECT_FALSE(d.EdtAttoImp->GetMLText().isEmpty());
        // an act not in the list empties act text, object and responsible
        d.EdtIdAttoImp->SetText(L("999999"));
        EXPECT_TRUE(d.EdtAttoImp->GetMLText().isEmpty());
        EXPECT_TRUE(d.MOggettoImp->GetMLText().isEmpty());
        EXPECT_TRUE(d.EdtCodRespImp->GetText().isEmpty());
        // another valid centre empties the responsible chosen
        d.EdtCodRespImp->SetText(codResp);
        // Any existing centre other than the test's own will do. It has to exist, as the combo is
        // expected to follow the number typed.
        const QString otherCentre = value(L("SELECT MIN(NUMCDR) FROM VWFRMCFCDRCONCAP WHERE NUMCDR <> ?"), {numCdr.toLongLong()});
        d.EdtCodCDR->SetText(otherCentre);
        EXPECT_EQ(d.EdtCdrImp->LookupValue(), otherCentre);
        EXPECT_TRUE(d.EdtCodRespImp->GetText().isEmpty());
        EXPECT_TRUE(d.EdtRespImp->LookupValue().isEmpty());
        // the combo of the management code mirrors its edit; another UEB empties item and code
        d.EdtUeb->SetLookupValue(L(kInPlan.ueb));
        d.EdtCodVoce->SetLookupValue(L(kInPlan.item));
        d.EdtDesCodGestImp->SetLookupValue(L(kInPlan.code));
        EXPECT_EQ(d.EdtCodGestImp->GetText(), L(kInPlan.code));
        d.EdtUeb->SetLookupValue(L(kNotInPlan.ueb));
        EXPECT_TRUE(d.EdtCodVoce->LookupValue().isEmpty());
        EXPECT_TRUE(d.EdtCodGestImp->GetText().isEmpty());
        EXPECT_TRUE(d.EdtDesCodGestImp->LookupValue().isEmpty());
        return 2;
    });
    QString id;
    TFormDlgTestImpPlur::ShowForm(id, QString::number(year), L("INSERIMENTO"));
}

// Opens the change dialog on a plan of three years, checks that it shows the stored row, and
// confirms a new amount with every year ticked. The box can be ticked here, unlike while
// inserting.
TEST_F(GestPlurTest, TheChangeDialogFillsTheRowAndSendsEveryYearWhenTicked)
{
    plan(4, year, year + 2);
    open();
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(4);
    Driven<TFormDlgTestImpPlur> driver([&](TFormDlgTestImpPlur& d) {
        // the row as stored, the cascades notwithstanding
        EXPECT_EQ(d.EdtNumRif->GetText(), L("4"));
        EXPECT_EQ(d.EdtCodCDR->GetText(), numCdr);
        EXPECT_EQ(d.EdtCodRespImp->GetText(), codResp);
        EXPECT_EQ(d.EdtUeb->LookupValue(), L(kInPlan.ueb));
        EXPECT_EQ(d.EdtCodVoce->LookupValue(), L(kInPlan.item));
        EXPECT_EQ(d.EdtCodGestImp->GetText(), L(kInPlan.code));
        EXPECT_EQ(d.EdtImportoImp->GetAmount().cents(), 100000);
        EXPECT_EQ(d.MOggettoImp->GetLanguageText(), L("Canone"));
        EXPECT_TRUE(d.GBEsercizio->ChkSelPlur->isEnabled());
        // With the box ticked the range no longer counts and its edits are disabled. The change
        // then reaches all three rows, although the page shows only the current year.
        d.GBEsercizio->ChkSelPlur->setChecked(true);
        EXPECT_FALSE(d.GBEsercizio->EdtEserA->isEnabled());
        d.EdtImportoImp->SetText(L("2000,00"));
        EXPECT_TRUE(d.BtnConfermaClick());
        return d.result();
    });
    form->BtnModificaClick();
    // 2000,00 is 200000 cents; a count of 1 would mean that only the year shown had been changed.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFIMPEGNIPLUR WHERE NUMRIF = 4 AND IMPINI = 200000")), 3);
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    EXPECT_FALSE(lockedByUs(4));
    EXPECT_EQ(form->EdtImportoTest->GetAmount().cents(), 200000);
    EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
}

// The rest of the item is shown as a number: 1030005 without 103 leaves 0005, which appears as 5.
// The stored value is changed before the form opens, so that the form reads the longer item.
TEST_F(GestPlurTest, ThePageShowsTheItemNumberAfterTheFirstThreeCharactersOfTheExtendedItem)
{
    plan(2, year, year);
    exec(L("UPDATE CFIMPEGNIPLUR SET CODVOCE = '1030005' WHERE NUMRIF = 2"));
    open();
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(2);
    EXPECT_EQ(form->EdtVoceEc->text(), L("5"));
    EXPECT_EQ(form->EdtUEB->text(), L(kInPlan.ueb));
    EXPECT_EQ(form->EdtCapImp->text(), L("1040"));
    EXPECT_FALSE(form->EdtDesCapitolo->text().contains(MultiLangSeparator));
    EXPECT_EQ(form->EdtCdrImp->LookupValue(), numCdr);
    EXPECT_EQ(form->EdtRespImp->LookupValue(), codResp);
    EXPECT_EQ(form->StatusBar->Panel(2)->text(), L("RICERCA"));
}

// Opens the form once for each string of rights and compares the enabled commands, then tries the
// deletion with the delete right alone. The calls go straight to the click methods, so the
// refusals are checked in the methods too and not just in the disabled buttons.
TEST_F(GestPlurTest, TheRightsDecideTheCommandsAndADeleteRightAloneTakesTheLock)
{
    plan(3, year, year);
    struct Case {
        const char* rights;
        bool insert, modify, del, details;
    };
    // Reading the cases together, the second digit grants the insertion and the fourth the
    // deletion, while the first alone grants none of these commands. A string shorter than five
    // digits, as in the last case, grants nothing for the digits it lacks.
    const Case cases[] = {
        {"11000", true, false, false, false},
        {"10010", false, false, true, false},
        {"11111", true, true, true, true},
        {"1", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        open(L(c.rights));
        EXPECT_EQ(form->BtnInserimento->isEnabled(), c.insert);
        EXPECT_EQ(form->NewImp->isEnabled(), c.insert);
        EXPECT_EQ(form->BtnModifica->isEnabled(), c.modify);
        EXPECT_EQ(form->BtnCancella->isEnabled(), c.del);
        EXPECT_EQ(form->btnInsImpImp->isEnabled(), c.details);
        EXPECT_FALSE(form->btnStampa->isEnabled());
        ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
        showPlan(3);
        // without the modify right neither a change nor a detail starts
        int dialogs = 0;
        // The comma expression counts the dialog and then cancels it. Both drivers share the
        // counter, so with the modify right the two clicks below make 2 and without it 0.
        Driven<TFormDlgTestImpPlur> header([&](TFormDlgTestImpPlur&) { return ++dialogs, 2; });
        Driven<TFormDlgImpPlur> detail([&](TFormDlgImpPlur&) { return ++dialogs, 2; });
        form->BtnModificaClick();
        form->BtnInsDettClick();
        EXPECT_EQ(dialogs, c.modify ? 2 : 0);
        EXPECT_EQ(form->FormMode, L("RICERCA"));
        EXPECT_FALSE(lockedByUs(3));
        // The form goes before its data module. open() replaces the module first, so a form left
        // here would still be alive when the module it was set up on is destroyed.
        form.reset();
        data.reset();
    }
    // the delete right alone: "Cancella" takes the lock while its years are asked
    open(L("10010"));
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(3);
    bool lockedMeanwhile = false;
    QString modeMeanwhile;
    Driven<TFormDlgDelDettImpPlur> driver([&](TFormDlgDelDettImpPlur& d) {
        // Read inside the driver because the lock exists only while the dialog is open; before the
        // click and after the cancellation there is none.
        lockedMeanwhile = lockedByUs(3);
        modeMeanwhile = form->FormMode;
        EXPECT_EQ(d.windowTitle(), L("Cancella dettaglio impegni pluriennali"));
        return 2;
    });
    form->BtnCancellaClick();
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_EQ(modeMeanwhile, L("MODIFICA"));
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    EXPECT_FALSE(lockedByUs(3)) << "a cancelled deletion gives the lock back";
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFIMPEGNIPLUR WHERE NUMRIF = 3")), 1);
}

// The same plan is contended in both directions: first this form holds the lock and another
// session is refused, then another session holds it and this form's change must not start.
TEST_F(GestPlurTest, AnotherSessionCannotLockAPlanBeingChangedAndCanOnceItIsLeft)
{
    plan(5, year, year + 1);
    open();
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(5);
    QString refused;
    Driven<TFormDlgTestImpPlur> driver([&](TFormDlgTestImpPlur&) {
        // Asked while the dialog is open, the moment at which the form holds the lock. The helper
        // returns an empty text when the lock is granted, so a text that is not empty means a
        // refusal.
        refused = otherSessionLocks(5);
        return 2;
    });
    form->BtnModificaClick();
    EXPECT_FALSE(refused.isEmpty()) << "the other session got the lock";
    EXPECT_TRUE(refused.contains(L("ADMIN"))) << refused.toStdString();
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    EXPECT_FALSE(lockedByUs(5));
    // This is also the setup for the second half: the lock is granted to the other session and not
    // given back, so the form meets it at the next click.
    EXPECT_EQ(otherSessionLocks(5), QString());
    // now the other session holds it: this form's change is refused and does not start
    boxes.clear();
    bool opened = false;
    Driven<TFormDlgTestImpPlur> second([&](TFormDlgTestImpPlur&) {
        opened = true;
        return 2;
    });
    form->BtnModificaClick();
    EXPECT_FALSE(opened);
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(L("ADMIN"))) << boxes.last().text.toStdString();
    // The refusal was expected. TearDown fails on a box with an error or exception icon, so the
    // box is not left for it to judge.
    boxes.clear();
}

// Runs one search after another on the same form, so a condition that survived from an earlier
// search would show up as missing rows. Plans 10 and 12 share the amount 1000,00 and the word
// Pulizia; 11 differs in both.
TEST_F(GestPlurTest, ApplyingTheSearchReplacesTheOneInForceAndBindsWhatIsTyped)
{
    plan(10, year, year, kInPlan, 100000, L("Pulizia uffici"));
    plan(11, year, year, kInPlan, 250000, L("Manutenzione dell'impianto"));
    plan(12, year, year, kInPlan, 100000, L("Pulizia scuole"));
    open();
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    EXPECT_EQ(gridNumbers(), (QList<int>{10, 11, 12}));
    form->EdtImporto->SetText(L("1000,00"));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{10, 12}));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{10, 12})) << "the same search twice";
    // Zero means no condition on the amount: the next search finds plans of 1000,00 with the edit
    // at 0.
    form->EdtImporto->SetText(L("0"));
    form->EdtNote->setText(L("pulizia"));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{10, 12})) << "an object found whatever its case";
    form->EdtNote->setText(L("dell'imp"));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{11})) << "a quote is a character like any other";
    // Bound as a value, this is plain text that no object contains, so the list is empty. Joined
    // into the statement it would alter the condition itself.
    form->EdtNote->setText(L("x' OR '1'='1"));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{}));
    form->EdtNote->setText(QString());
    form->EdtNumRifImpPlur->SetText(L("12"));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{12}));
    form->EdtNumRifImpPlur->SetText(QString());
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{10, 11, 12})) << "emptied edits show every row";
    // the responsible as a whole number, whatever zeros were typed
    form->EdtRespCap->SetText(QString::number(codResp.toInt()));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{10, 11, 12}));
    form->EdtRespCap->SetText(L("999"));
    form->BtnRicercaClick();
    EXPECT_EQ(gridNumbers(), (QList<int>{}));
}

// Three rows are enough to tell the filters apart: plan 20 in two years on one chapter and plan 21
// in the current year on another. The filters are then set, combined and lifted in turn.
TEST_F(GestPlurTest, TheChapterFilterTheYearsAndViewAllChooseTheRowsListed)
{
    plan(20, year, year + 1, kInPlan);
    plan(21, year, year, kNotInPlan);
    open();
    EXPECT_EQ(form->DBTreeCapitoliPlur->NodeCount(), 2);
    form->EdtCapitolo->SetText(L("1300"));
    // The chapter edit filters the tree as soon as it is set, with no search pressed, and the grid
    // follows the node that remains.
    EXPECT_EQ(form->DBTreeCapitoliPlur->NodeCount(), 1);
    EXPECT_EQ(gridNumbers(), (QList<int>{21}));
    form->EdtArticolo->SetText(L("9"));
    EXPECT_EQ(form->DBTreeCapitoliPlur->NodeCount(), 0);
    form->EdtCapitolo->SetText(QString());
    EXPECT_TRUE(form->EdtArticolo->GetText().isEmpty());
    EXPECT_EQ(form->DBTreeCapitoliPlur->NodeCount(), 2);
    // "Visualizza tutti": every row of the year, the tree and the chapter edits set aside
    form->BtnViewAll->setChecked(true);
    form->BtnViewAllClick();
    EXPECT_FALSE(form->DBTreeCapitoliPlur->isEnabled());
    EXPECT_FALSE(form->EdtCapitolo->isEnabled());
    EXPECT_EQ(gridNumbers(), (QList<int>{20, 21}));
    // ticking every year first lets "Visualizza tutti" go; pressed again it lists every year's rows
    form->ChkTuttiEser->setChecked(true);
    form->ChkTuttiEserClick();
    EXPECT_FALSE(form->BtnViewAll->isChecked());
    EXPECT_FALSE(form->DBLKEser->isEnabled());
    // Over every year the tree has a node for each chapter and year: 1040/1 in two years and
    // 1300/2 in one make 3.
    EXPECT_EQ(form->DBTreeCapitoliPlur->NodeCount(), 3);
    form->BtnViewAll->setChecked(true);
    form->BtnViewAllClick();
    // The current year's rows come first, 20 and 21, then the row that plan 20 has in the
    // following year.
    EXPECT_EQ(gridNumbers(), (QList<int>{20, 21, 20}));
    // an empty list exports nothing
    form->EdtNumRifImpPlur->SetText(L("99"));
    form->BtnRicercaClick();
    boxes.clear();
    form->ExportGrid(TFormGestPlur::ExportFormat::Html);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Impegni Pluriennali"));
}

// Takes one creditor's detail through its life on a plan of three years: inserted in all of them,
// changed in one, deleted from all. Each dialog has its driver in a block of its own, so the
// previous one is uninstalled before the next step.
TEST_F(GestPlurTest, DetailsAreInsertedChangedAndDeletedForTheYearsChosenUnderThePlansLock)
{
    plan(30, year, year + 2, kInPlan, 100000, L("Fornitura"));
    open();
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(30);
    EXPECT_TRUE(form->LEmptyImpImp->isVisibleTo(form.get()));
    bool lockedMeanwhile = false;
    {
        Driven<TFormDlgImpPlur> driver([&](TFormDlgImpPlur& d) {
            lockedMeanwhile = lockedByUs(30);
            EXPECT_EQ(d.windowTitle(), L("Gestione Imputazioni"));
            EXPECT_EQ(d.EdtOggettoImp->GetLanguageText(), L("Fornitura")) << "the object of the row";
            EXPECT_EQ(d.EdtImportoImp->GetAmount().cents(), 100000) << "the amount of the row";
            EXPECT_FALSE(d.GBEsercizio->ChkSelPlur->isEnabled());
            d.FramCredDebDlgImp->EdtIdCredDeb->SetText(subject);
            d.FramCredDebDlgImp->EdtIdCredDebChange();
            d.EdtImportoImp->SetText(L("400,00"));
            d.GBEsercizio->EdtEserA->SetText(QString::number(year + 2));
            EXPECT_TRUE(d.BtnConfermaClick());
            return d.result();
        });
        form->BtnInsDettClick();
    }
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_FALSE(lockedByUs(30));
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFDETTIMPPLUR x JOIN CFIMPEGNIPLUR p ON p.IDIMPPLUR = x.IDIMPPLUR "
                      "WHERE p.NUMRIF = 30 AND x.IDCREDDEB = ? AND x.IMPINI = 40000"),
                    {subject.toLongLong()}),
              3);
    EXPECT_FALSE(form->LEmptyImpImp->isVisibleTo(form.get()));
    EXPECT_EQ(form->LCodCredImp->text(), subject);
    EXPECT_TRUE(form->BtnUpdImpImp->isEnabled());
    // a change in this year only
    {
        // The years are left at their preset, the current one, so confirming changes one detail of
        // the three. The two queries below check both sides: 30000 cents in this year, still 40000
        // in the next.
        Driven<TFormDlgImpPlur> driver([&](TFormDlgImpPlur& d) {
            EXPECT_TRUE(d.windowTitle().startsWith(L("Gestione dettaglio - "))) << d.windowTitle().toStdString();
            EXPECT_EQ(d.FramCredDebDlgImp->EdtIdCredDeb->GetText(), subject);
            EXPECT_EQ(d.EdtImportoImp->GetAmount().cents(), 40000);
            d.EdtImportoImp->SetText(L("300,00"));
            EXPECT_TRUE(d.BtnConfermaClick());
            return d.result();
        });
        form->BtnUpdDettClick();
    }
    EXPECT_EQ(count(L("SELECT x.IMPINI FROM CFDETTIMPPLUR x JOIN CFIMPEGNIPLUR p ON p.IDIMPPLUR = x.IDIMPPLUR "
                      "WHERE p.NUMRIF = 30 AND p.ESER = ?"),
                    {year}),
              30000);
    EXPECT_EQ(count(L("SELECT x.IMPINI FROM CFDETTIMPPLUR x JOIN CFIMPEGNIPLUR p ON p.IDIMPPLUR = x.IDIMPPLUR "
                      "WHERE p.NUMRIF = 30 AND p.ESER = ?"),
                    {year + 1}),
              40000);
    EXPECT_EQ(form->LImportoDettImp->text(), FormatCurrency(Amount::fromCents(30000)));
    // the years dialog stays open with one year missing and the box unticked; then every year goes
    {
        bool closedIncomplete = true;
        Driven<TFormDlgDelDettImpPlur> driver([&](TFormDlgDelDettImpPlur& d) {
            // The first year stays filled and the last is emptied, so the range is incomplete and
            // the confirmation returns false. Ticking the box then makes the years unnecessary,
            // and the same dialog can be confirmed.
            d.GBEsercizio->EdtEserA->SetText(QString());
            closedIncomplete = d.BtnConfermaClick();
            d.GBEsercizio->ChkSelPlur->setChecked(true);
            EXPECT_FALSE(d.GBEsercizio->EdtEserDa->isEnabled());
            EXPECT_TRUE(d.BtnConfermaClick());
            return d.result();
        });
        boxes.clear();
        form->BtnDelDettClick();
        EXPECT_FALSE(closedIncomplete);
        EXPECT_EQ(boxes.count(), 0) << "the years dialog says nothing";
    }
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFDETTIMPPLUR")), 0);
    EXPECT_TRUE(form->LEmptyImpImp->isVisibleTo(form.get()));
    EXPECT_FALSE(form->BtnDelImpImp->isEnabled());
    EXPECT_FALSE(lockedByUs(30));
}

// The dialog proposes only the year shown, so confirming it unchanged deletes one of the plan's
// two rows. The plan lives on in the following year, but the current year's list is empty and the
// form leaves the page for the list.
TEST_F(GestPlurTest, DeletingTheYearsOfAPlanAndTheLastOneReturnsToTheList)
{
    plan(40, year, year + 1);
    open();
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(40);
    Driven<TFormDlgDelDettImpPlur> driver([&](TFormDlgDelDettImpPlur& d) {
        EXPECT_EQ(d.GBEsercizio->First(), QString::number(year));
        EXPECT_EQ(d.GBEsercizio->Last(), QString::number(year));
        EXPECT_TRUE(d.BtnConfermaClick());
        return d.result();
    });
    form->BtnCancellaClick();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFIMPEGNIPLUR WHERE NUMRIF = 40")), 1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFIMPEGNIPLUR WHERE NUMRIF = 40 AND ESER = ?"), {year + 1}), 1);
    EXPECT_EQ(form->FormMode, L("VISTE")) << "the year has no row left";
    EXPECT_FALSE(lockedByUs(40));
}

TEST_F(GestPlurTest, LeavingTheFormWhileChangingAsksFirstAndGivesTheLockBack)
{
    plan(50, year, year);
    open();
    ASSERT_TRUE(chooseChapter(kInPlan.cap, kInPlan.art));
    showPlan(50);
    // Enters the change mode directly, without a dialog, so that the form is still changing and
    // holding the lock when it is closed.
    ASSERT_TRUE(form->ImpostaModo(L("MODIFICA")));
    ASSERT_TRUE(lockedByUs(50));
    // Queues the answer to the question that close() is about to ask. With No the form must stay
    // open and keep its lock; with Yes, further down, it closes and the lock goes.
    boxes.push(ResultNo);
    form->close();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Sicuro di voler abbandonare?"));
    EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
    EXPECT_TRUE(lockedByUs(50));
    boxes.push(ResultYes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(lockedByUs(50));
}

// The menu code depends on the registered procedure: it is unavailable before
// RegisterExpenditureForms and available after it.
TEST_F(GestPlurTest, TheMenuCodeOfTheMultiYearCommitmentsOpensTheForm)
{
    EXPECT_FALSE(CommandDispatcher::instance().IsAvailable(L("IMPEGNIPLUR")));
    RegisterExpenditureForms();
    EXPECT_TRUE(CommandDispatcher::instance().IsProcedureRegistered(L("TFormGestPlur.ShowForm")));
    EXPECT_TRUE(CommandDispatcher::instance().IsAvailable(L("IMPEGNIPLUR")));
    // The dispatcher is a single instance shared by the whole process, so the registrations are
    // undone here. Left in place, they would make the first expectation fail if the test ran again
    // in the same process.
    CommandDispatcher::instance().Unregister(L("TFormGestPlur.ShowForm"));
    CommandDispatcher::instance().Unregister(L("TFormGestSpesa.ShowForm"));
}

} // namespace corvan::expenditure::testing
