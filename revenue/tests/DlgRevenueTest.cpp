// The revenue attribute dialogs on the test host: the destined-amount dialog by kind (what it shows,
// the destination it proposes, what "Conferma" hands back), the collection-type dialog and its note,
// and the replacement-order dialog of collection orders (the cases in SubstituteDialogCases.h).

#include "values/Formats.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "database/engine/Function.h"
#include "movements/tests/MovementHost.h"
#include "movements/tests/SubstituteDialogCases.h"
#include "revenue/FrmDlgImpDest.h"
#include "revenue/FrmDlgRevSostitutiva.h"
#include "revenue/FrmDlgTipiRisc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <functional>

using namespace corvan;
using namespace corvan::revenue;
using forms::TAttributeDialog;

namespace {

// Fixture for the dialog tests. A test installs a driver with drive(), then calls the dialog's
// static ShowForm; the driver acts as the user on the open dialog, and the number it returns comes
// back as ShowForm's result: 1 for "Conferma", 2 for "Annulla".
class DlgRevenueTest : public corvan::movements::testing::MovementHost {
protected:
    void TearDown() override
    {
        // The driver is static state and usually refers to locals of the test that set it, so it
        // is cleared here before the base fixture is taken down and cannot run in a later test.
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    // Wraps an action on one dialog class as the general driver. The action is copied into the
    // wrapper, but whatever it captures by reference has to live until ShowForm has returned. D
    // must be the class of the dialog opened next, because the cast result is used directly.
    template <class D>
    static void drive(std::function<int(D&)> act)
    {
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) { return act(*qobject_cast<D*>(&d)); });
    }
};

// --- destined amount --------------------------------------------------------------------------

class ImpDestTest : public DlgRevenueTest {
protected:
    void SetUp() override
    {
        DlgRevenueTest::SetUp();
        // two destinations of the revenue chapter, one of no chapter
        for (const auto& [id, des] : {std::pair{9801, "Zeta opere pubbliche"}, {9802, "Beta servizi sociali"}, {9803, "Alfa scuole"}})
            insert(S("CFDESTINAZIONI"), {{S("IDDEST"), id}, {S("DESDEST"), S(des)}});
        // By description "Beta" (9802) comes before "Zeta" (9801), though its id is higher. A
        // proposal of 9802 therefore shows that the list is ordered by description and not by id.
        // 9803 gets no link row, which makes it the destination of no chapter.
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), 9811}, {S("IDCAPITOLOE"), chapterE.toLongLong()}, {S("IDDEST"), 9801}});
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), 9812}, {S("IDCAPITOLOE"), chapterE.toLongLong()}, {S("IDDEST"), 9802}});
    }
    // The first destination of the list the dialog left (the condition stays for the caller).
    QString firstOfList()
    {
        // Reads the same dataset that the dialog filtered, so it has to be called while the
        // dialog's condition is still in place. It moves the cursor to the first record and gives
        // an empty string when the query is closed or has no rows.
        TCVOraQuery* d = entrata->CfDestinazCap;
        if (!d->active() || d->isEmpty())
            return {};
        d->first();
        return d->fieldByName(S("IDDEST"))->asString();
    }
};

// Runs the dialog once per row of the table. The driver checks what is shown and confirms without
// touching anything, so the destination that comes back is the dialog's own proposal, and the
// amount must return as it was given.
TEST_F(ImpDestTest, EachKindShowsItsPartsAndProposesADestination)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* chapter; // "E": the revenue chapter, "S": a chapter with no destinations
        const char* destIn;
        // expected
        bool destination, warning;
        const char* caption;
        bool ticked, boxEnabled, amountEnabled;
        const char* chosen; // "*": the first of the list left
    };
    const char* both = "Modifica destinazione reversale e importo destinato ";
    // The box starts ticked when the given destination belongs to the chapter or when none is
    // given and the chapter has some. With 9803 it starts cleared but can still be ticked, and
    // 9803 is kept. On a chapter without destinations both the box and the amount are disabled,
    // and the first of the unfiltered list is proposed.
    const Case cases[] = {
        {"assessment", "A", "E", "9801", false, false, "Modifica importo destinato", false, true, true, "9801"},
        {"order with a destination of its chapter", "R", "E", "9801", true, false, both, true, true, true, "9801"},
        {"wizard orders with no destination: the chapter's first", "N", "E", "", true, true, both, true, true, true, "9802"},
        {"wizard orders with a destination of no chapter", "N", "E", "9803", true, true, both, false, true, true, "9803"},
        {"order on a chapter with no destinations", "R", "S", "", true, false, both, false, false, false, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expectations inside the driver count for nothing if the driver is never called. This
        // flag, checked after ShowForm, makes such a run fail instead of passing silently.
        bool seen = false;
        drive<TFormDlgImpDest>([&](TFormDlgImpDest& d) {
            seen = true;
            EXPECT_EQ(d.PDesDest->isVisible(), c.destination);
            EXPECT_EQ(d.GrpImp->isVisible(), c.destination);
            EXPECT_EQ(d.LblWarning->isVisible(), c.warning);
            EXPECT_EQ(d.windowTitle(), S(c.caption));
            // For kind "A" the destination parts are hidden, so their contents are not checked and
            // the driver confirms at once. The destination given, 9801, still has to come back.
            if (!c.destination) {
                EXPECT_EQ(d.height(), 96);
                return 1;
            }
            EXPECT_EQ(d.ChkFiltroPerCap->isChecked(), c.ticked);
            EXPECT_EQ(d.ChkFiltroPerCap->isEnabled(), c.boxEnabled);
            EXPECT_EQ(d.EdtImpDest->isEnabled(), c.amountEnabled);
            EXPECT_EQ(d.EdtImpAccDest->GetText(), S("500,00"));
            EXPECT_EQ(d.EdtImpDispDest->GetText(), S("300,00"));
            return 1;
        });
        QString dest = S(c.destIn), amount = S("150,00");
        const QString chapter = *c.chapter == 'E' ? chapterE : chapterS;
        EXPECT_EQ(TFormDlgImpDest::ShowForm(S("500,00"), S("300,00"), chapter, S(c.kind), dest, amount), 1);
        EXPECT_TRUE(seen);
        // For "*" the expected id is read from the list after the dialog has closed, since the
        // table cannot name it in advance. The other rows compare with a fixed id.
        EXPECT_EQ(dest, *c.chosen == '*' ? firstOfList() : S(c.chosen));
        EXPECT_EQ(amount, S("150,00"));
    }
}

// Follows the box through several clicks, reading the combo after each change of list. The values
// are kept in locals and compared after ShowForm, where the returned destination can be checked
// against them.
TEST_F(ImpDestTest, TheBoxProposesTheFirstOfTheNewListAndAnEmptyAmountComesBackEmpty)
{
    QString chapterFirst, otherFirst;
    drive<TFormDlgImpDest>([&](TFormDlgImpDest& d) {
        EXPECT_TRUE(d.EdtImpDest->GetText().isEmpty()); // 0 is shown empty
        d.ChkFiltroPerCap->click(); // cleared: the destinations of no chapter
        otherFirst = d.CmbDest->LookupValue();
        EXPECT_EQ(otherFirst, firstOfList());
        d.ChkFiltroPerCap->click(); // ticked again: the chapter's own
        chapterFirst = d.CmbDest->LookupValue();
        d.BtnDel->click();
        EXPECT_TRUE(d.CmbDest->LookupValue().isEmpty());
        // The box was ticked again and the combo emptied just before, so this click clears the
        // filter once more. The dialog must propose otherFirst again, even from an empty combo,
        // and that is the destination handed back on "Conferma".
        d.ChkFiltroPerCap->click();
        return 1;
    });
    QString dest = S("9801"), amount;
    ASSERT_EQ(TFormDlgImpDest::ShowForm(S("0"), S("0"), chapterE, S("R"), dest, amount), 1);
    EXPECT_EQ(chapterFirst, S("9802"));
    EXPECT_FALSE(otherFirst.isEmpty());
    EXPECT_EQ(dest, otherFirst);
    EXPECT_TRUE(amount.isEmpty());

    // "Annulla" leaves both as they were
    drive<TFormDlgImpDest>([](TFormDlgImpDest& d) {
        d.EdtImpDest->SetText(S("99,00"));
        d.BtnDel->click();
        return 2;
    });
    // The confirmed run above overwrote both variables, so they are set again to known values. The
    // driver then types 99,00 and empties the destination, and neither change may reach the
    // caller.
    dest = S("9801");
    amount = S("150,00");
    EXPECT_EQ(TFormDlgImpDest::ShowForm(S("0"), S("0"), chapterE, S("R"), dest, amount), 2);
    EXPECT_EQ(dest, S("9801"));
    EXPECT_EQ(amount, S("150,00"));
}

// --- collection types ---------------------------------------------------------------------------

// The demo kinds: 1 CON, 2 BON, 3 PAG without a note, 4 ALT with one.
TEST_F(DlgRevenueTest, TheCollectionTypeRulesTheNoteAndOnlyTheComboAndTheIdChooseAType)
{
    // One run of the dialog: the arguments passed in, what the user does, the button pressed and
    // the arguments expected back. An empty act means that the user changes nothing. noteEnabled
    // is compared for button 1 alone, so its value in the "Annulla" row has no effect.
    struct Case {
        const char* name;
        const char* flag;
        const char *idIn, *codIn, *noteIn;
        std::function<void(TFormDlgTipiRisc&)> act;
        int button;
        // expected
        bool noteEnabled;
        const char *idOut, *codOut, *noteOut;
    };
    // Builds an action that picks a type in the combo. The lambda keeps the bare pointer, which
    // stays valid because the ids passed are string literals.
    const auto choose = [](const char* id) { return [id](TFormDlgTipiRisc& d) { d.DbLkDesTipiRisc->SetLookupValue(S(id)); }; };
    // The code handed back follows the id: typing ALT over type 2 still returns 2 and BON, while
    // typing id 4 returns 4 and ALT. The note is opened by the combo and not by the id edit, so
    // after typing 4 it stays disabled, whereas choosing 4 enables it.
    const Case cases[] = {
        {"a type with a note keeps it", "S", "4", "ALT", "Contanti allo sportello", {}, 1, true, "4", "ALT", "Contanti allo sportello"},
        {"choosing a type without a note empties it", "S", "4", "ALT", "Nota", choose("2"), 1, false, "2", "BON", ""},
        {"choosing a type with a note enables it", "N", "2", "BON", "", choose("4"), 1, true, "4", "ALT", ""},
        {"a typed code chooses nothing", "N", "2", "BON", "",
         [](TFormDlgTipiRisc& d) { d.EdtCodTipoRisc->SetText(S("ALT")); }, 1, false, "2", "BON", ""},
        {"the id chooses the type and its code", "N", "", "", "",
         [](TFormDlgTipiRisc& d) { d.EdtIdTipoRisc->SetText(S("4")); }, 1, false, "4", "ALT", ""},
        {"the button empties everything", "S", "4", "ALT", "Nota", [](TFormDlgTipiRisc& d) { d.BtnDelTipiRisc->click(); }, 1, true, "", "", ""},
        {"Annulla leaves the arguments", "S", "4", "ALT", "Nota", choose("1"), 2, false, "4", "ALT", "Nota"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive<TFormDlgTipiRisc>([&](TFormDlgTipiRisc& d) {
            EXPECT_EQ(d.windowTitle(), S("Modifica Tipi di Riscossione"));
            EXPECT_EQ(d.DbLkDesTipiRisc->LookupValue(), S(c.idIn));
            if (c.act)
                c.act(d);
            if (c.button == 1) {
                EXPECT_EQ(d.EdtNoteRisc->isEnabled(), c.noteEnabled);
                EXPECT_EQ(d.LblNoteRisc->isEnabled(), c.noteEnabled);
            }
            return c.button;
        });
        QString id = S(c.idIn), cod = S(c.codIn), note = S(c.noteIn);
        EXPECT_EQ(TFormDlgTipiRisc::ShowForm(S(c.flag), id, cod, note), c.button);
        EXPECT_EQ(id, S(c.idOut));
        EXPECT_EQ(cod, S(c.codOut));
        EXPECT_EQ(note, S(c.noteOut));
    }
}

// --- replacement orders (the cases in SubstituteDialogCases.h) ----------------------------------

struct CollectionOrders {
    using Dialog = TFormDlgRevSostitutiva;
    static controls::TCVEdit* linkEdit(Dialog& d) { return d.EdtIdRevAnn; }
    static TCVOraQuery* orders(Dialog& d) { return d.CFReversali; }
    // The lock depends on a server function found by name at run time; this says whether the
    // database engine in use has it registered.
    static bool canLock() { return db::FindFunction(QStringLiteral("pkGestEntrateRev"), QStringLiteral("fnCFRevCFAccRlkDph")) != nullptr; }
    static const movements::testing::SubstituteSide& kind()
    {
        // The values are matched to SubstituteSide by position, and many neighbours share a type.
        // A change in the order of its members has to be repeated here, as the compiler would not
        // notice two swapped texts.
        static const movements::testing::SubstituteSide side{"CFREVERSALI",
                                                             "IDREV",
                                                             "NUMREV",
                                                             "IDREVSOST",
                                                             "CFDETTREVERSALI",
                                                             "NUMDETTREV",
                                                             {{QStringLiteral("IDACC"), 401}},
                                                             {{QStringLiteral("IDACC"), 401}, {QStringLiteral("NUMDETTACC"), 1}},
                                                             true,
                                                             true,
                                                             601,
                                                             602,
                                                             501,
                                                             603,
                                                             604,
                                                             "Reversale sostitutiva",
                                                             "Reversali sostitutive",
                                                             "Reversale",
                                                             "Reversale N°",
                                                             "ANNULLATA",
                                                             "DEBITORI",
                                                             "REVERSALI SOSTITUTIVE",
                                                             "Gestione Reversali",
                                                             "Nessuna reversale selezionata",
                                                             "E' necessario scegliere una reversale da associare.",
                                                             "EdtIdRevAnn"};
        return side;
    }
};

} // namespace

namespace corvan::movements::testing {
namespace {
// The suite's generated names live in this namespace, so the instantiation has to stand inside it.
// The leading :: reaches the CollectionOrders type declared above at global scope, outside the
// namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(CollectionOrders, SubstituteDialogTest, ::CollectionOrders);
} // namespace
} // namespace corvan::movements::testing
