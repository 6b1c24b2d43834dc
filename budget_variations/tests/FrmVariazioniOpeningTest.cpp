// The variations form opening on a year: which years are read-only, the rights and the buttons of
// each mode, the reserve-fund warnings and the harmonised accounting's refusal of plan variations.

#include "budget_variations/tests/FrmVariazioniFixture.h"

#include "budget_variations/BudgetVariationsForms.h"
#include "core/menu/CommandDispatcher.h"
#include "testing/CaseName.h"

namespace corvan::budget::testing {

namespace {

// --- read-only years ----------------------------------------------------------------------------------------

struct YearCase {
    const char* name;
    // 11 opens the form on plan variations (code VARPEG), 12 on budget variations (VARBIL).
    int kind;
    const char* approved; // ANNOAPPBIL: "Y", "Y-1", "Y+1" or a text as it is
    const char* closed;   // ESERCONSCHIUSO
    const char* current;  // ESERCORSO
    const char* workDate; // "dd/mm/" followed by the year, or a text as it is
    // The expected outcome. The test derives the rights, the status text, the enabled buttons and
    // whether the menu is asked at all from this one flag.
    bool editable;
};

// The one-argument yearText() below hides the fixture's yearText() without arguments, so the test
// has to name VariationsFormsTest to reach that one.
class ReadOnlyYears : public FrmVariazioniTest, public ::testing::WithParamInterface<YearCase> {
protected:
    // Turns a relative year into the option text, so the cases hold whatever the test year is:
    // with year 2024, "Y-1" gives "2023".
    QString yearText(const char* relative) const
    {
        const QString s = L(relative);
        if (s == L("Y"))
            return QString::number(year);
        if (s == L("Y-1"))
            return QString::number(year - 1);
        if (s == L("Y+1"))
            return QString::number(year + 1);
        // Malformed and empty texts such as "20x5", "anno" or "" must reach the options unchanged,
        // since they are cases of their own.
        return s;
    }
};

TEST_P(ReadOnlyYears, TakeTheMenuRightsOnlyWhereTheYearMayChange)
{
    const YearCase& c = GetParam();
    // Options and working date are set before open(), because open() builds the form and gives it
    // its year at once.
    option("ANNOAPPBIL", yearText(c.approved));
    option("ESERCONSCHIUSO", yearText(c.closed));
    option("ESERCORSO", yearText(c.current));
    const QString work = L(c.workDate);
    // Only a text ending in a slash gets the year. "31/02/" thus becomes a complete date whose day
    // does not exist, while "" stays an empty working date.
    DMMain->WorkDate = work.endsWith(L("/")) ? work + QVariant(year).toString() : work;
    auto f = open(c.kind);
    ASSERT_EQ(f->Year(), VariationsFormsTest::yearText());
    EXPECT_EQ(f->Editable(), c.editable);
    // The menu gives "1" x 7 followed by 13 zeros; without its first character that leaves six
    // ones and 13 zeros. A read-only year gets a fixed "100000" instead, whatever the menu holds.
    EXPECT_EQ(f->Rights(), c.editable ? L("1111110000000000000") : L("100000"));
    EXPECT_FALSE(f->ReserveFund());
    EXPECT_EQ(f->StatusBar->Panel(0)->text(), c.editable ? L("Controllo Completo") : L("Solo Lettura"));
    // of the buttons governed by rights only "Visualizza" is left on a read-only year
    EXPECT_TRUE(f->BtnRicerche->isEnabled());
    EXPECT_EQ(f->BtnInserimento->isEnabled(), c.editable);
    EXPECT_EQ(f->BtnModifica->isEnabled(), c.editable);
    EXPECT_EQ(f->BtnCancellaVarPlur->isEnabled(), c.editable);
    EXPECT_EQ(f->BtnCapPEG->isEnabled(), c.editable);
    // The two new-variation commands need both an editable year and their own kind, so at most one
    // of them is enabled.
    EXPECT_EQ(f->NewVarPEG->isEnabled(), c.editable && c.kind == 11);
    EXPECT_EQ(f->NewVarBil->isEnabled(), c.editable && c.kind == 12);
    // The fixture's rights source records each code it is asked for. An empty list proves that a
    // read-only year does not consult the menu.
    EXPECT_EQ(askedCodes.isEmpty(), !c.editable);
    // On a read-only year the list is empty and last() would have no element to return.
    if (c.editable) {
        EXPECT_EQ(askedCodes.last(), c.kind == 11 ? L("VARPEG") : L("VARBIL"));
    }
}

// The kinds part on the year after the approved budget: with the same options, "Y-1" approved
// leaves the plan read-only and the budget editable. An option or working date that is empty or
// cannot be read gives a read-only year, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyYears,
    ::testing::Values(YearCase{"PegOpenYear", 11, "Y", "Y-1", "Y", "15/03/", true},
                      YearCase{"PegClosedYear", 11, "Y", "Y", "Y", "15/03/", false},
                      YearCase{"PegYearAfterTheApprovedBudget", 11, "Y-1", "Y-2", "Y", "15/03/", false},
                      YearCase{"PegWithoutApprovedYear", 11, "", "Y-1", "Y", "15/03/", false},
                      YearCase{"BudgetYearOfTheApprovedBudget", 12, "Y", "Y-1", "Y", "15/03/", true},
                      YearCase{"BudgetYearAfterTheApprovedBudget", 12, "Y-1", "Y-2", "Y", "15/03/", true},
                      YearCase{"BudgetYearBeforeTheApprovedBudget", 12, "Y+1", "Y-1", "Y", "15/03/", false},
                      YearCase{"BudgetEmptyApprovedYear", 12, "", "Y-1", "Y", "15/03/", false},
                      YearCase{"BudgetMalformedApprovedYear", 12, "20x5", "Y-1", "Y", "15/03/", false},
                      YearCase{"BudgetMalformedCurrentYear", 12, "Y", "Y-1", "anno", "15/03/", false},
                      YearCase{"BudgetEmptyWorkingDate", 12, "Y", "Y-1", "Y", "", false},
                      YearCase{"BudgetMalformedWorkingDate", 12, "Y", "Y-1", "Y", "31/02/", false}),
    [](const ::testing::TestParamInfo<YearCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

// --- buttons by mode ----------------------------------------------------------------------------------------

struct ModeCase {
    const char* name;
    int kind;
    // The mode to bring the form to before the buttons are read; the status bar's third panel must
    // show the same text.
    const char* mode;
    bool posted;
    // Visualizza, Inserimento, Modifica, Cancella, Abbandona, Conferma, Storno, Annulla Esecut., Cancella Plur.,
    // Capitoli P.E.G.
    const char* enabled;
};

class ButtonsByMode : public FrmVariazioniTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ButtonsByMode, FollowTheModeTheRightsAndTheVariationsState)
{
    const ModeCase& c = GetParam();
    const bool budget = c.kind == 12;
    // Both kinds get a balanced variation: the budget one raises a revenue and an expense chapter
    // by 100,00 each, the plan one moves 100,00 between two chapters.
    const MadeVariation v = budget ? variation(true, {{9801, "100,00", ""}, {9803, "100,00", ""}}) : pegVariation();
    // The act columns are written straight to the table, which is enough for the form to treat the
    // variation as posted. The chapters' amounts stay as they were, so this setup suits tests of
    // state, not of totals.
    if (c.posted)
        exec(budget ? L("UPDATE CFVARBIL SET NUMDELIBERA = '7', DTADELIBERA = ?, ORGDELIBERA = 'Giunta' WHERE ESER = ?")
                    : L("UPDATE CFVARPEG SET NUMDELIBERA = '7', DTADELIBERA = ? WHERE ESER = ?"),
             {yearText() + L("-04-01"), year});
    auto f = open(c.kind);
    // The form opens in VISTE, so only the other modes need steps. show() ends in RICERCA, and
    // MODIFICA can be reached from there.
    if (L(c.mode) != L("VISTE")) {
        show(*f, v.number);
        // An ASSERT failing inside show() leaves only show(), not this test, so the mode is
        // asserted again after the click.
        if (L(c.mode) == L("MODIFICA")) {
            f->BtnModificaClick();
            ASSERT_EQ(f->Mode(), L("MODIFICA"));
        }
    }
    // The order must stay that of ModeCase::enabled, since each button is matched to its digit by
    // position alone.
    const QList<QWidget*> buttons{f->BtnRicerche,  f->BtnInserimento, f->BtnModifica,        f->BtnCancella, f->BtnAnnulla,
                                  f->BtnConferma,  f->BtnStornoVar,   f->BtnAnnEsec,         f->BtnCancellaVarPlur, f->BtnCapPEG};
    // One string for all ten buttons lets a failure show the whole pattern. "0001110000" means
    // that only Cancella, Abbandona and Conferma are enabled.
    QString states;
    for (QWidget* b : buttons)
        states += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_EQ(states, L(c.enabled));
    EXPECT_EQ(f->StatusBar->Panel(2)->text(), L(c.mode));
    EXPECT_EQ(f->BtnRicerche->text(), L(c.mode) == L("VISTE") ? L("Visualizza") : L("Ricerche"));
}

// Posting shows in the seventh and eighth digits: "1010000001" becomes "1010001101", adding Storno
// and Annulla Esecutività to a shown variation.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonsByMode,
                         ::testing::Values(ModeCase{"PegList", 11, "VISTE", false, "1110000011"},
                                           ModeCase{"PegShown", 11, "RICERCA", false, "1010000001"},
                                           ModeCase{"PegShownPosted", 11, "RICERCA", true, "1010001101"},
                                           ModeCase{"PegChanged", 11, "MODIFICA", false, "0001110000"},
                                           ModeCase{"BudgetList", 12, "VISTE", false, "1110000011"},
                                           ModeCase{"BudgetShownPosted", 12, "RICERCA", true, "1010001101"},
                                           ModeCase{"BudgetChanged", 12, "MODIFICA", false, "0001110000"}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

// --- reserve fund and D.Lgs 118/2011 ------------------------------------------------------------------------

struct ReserveCase {
    const char* name;
    const char* workDay; // dd/mm of the test year
    bool warned;
};

class ReserveFund : public FrmVariazioniTest, public ::testing::WithParamInterface<ReserveCase> {};

TEST_P(ReserveFund, IsAskedForFromTheFirstOfDecemberOfTheCurrentYear)
{
    const ReserveCase& c = GetParam();
    DMMain->WorkDate = L(c.workDay) + L("/") + yearText();
    const QString insert = L("Attenzione! Inserire solo variazioni su Fondo di Riserva.");
    const QString change = L("Attenzione! Modificare solo variazioni su Fondo di Riserva.");
    // Made before the form opens, so that it is among the rows show() looks through later.
    const MadeVariation v = variation(true, {{9801, "100,00", ""}, {9803, "100,00", ""}});
    auto f = open(12);
    EXPECT_EQ(f->ReserveFund(), c.warned);
    f->BtnInserimentoClick();
    // The wizard is reached in both cases, so the warning does not block the insertion. The
    // fixture's driver stands for the wizard and answers 2, which leaves the form in VISTE.
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(shown(insert), c.warned);
    EXPECT_EQ(f->Mode(), L("VISTE"));
    // a warning only: the change goes on
    show(*f, v.number);
    f->BtnModificaClick();
    EXPECT_EQ(shown(change), c.warned);
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    // Giving up the change returns to the shown variation, not to the list.
    f->BtnAnnullaClick();
    EXPECT_EQ(f->Mode(), L("RICERCA"));
}

// The two days on either side of the limit: 30/11 must stay silent, 01/12 must warn.
INSTANTIATE_TEST_SUITE_P(Cases, ReserveFund,
                         ::testing::Values(ReserveCase{"FirstOfDecember", "01/12", true}, ReserveCase{"LastOfNovember", "30/11", false}),
                         [](const ::testing::TestParamInfo<ReserveCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

// ReserveFund() depends on the date and stays true here; it is the message that ATTIVADLGS118 =
// "S" suppresses.
TEST_F(FrmVariazioniTest, TheReserveFundWarningNeedsTheOldAccounting)
{
    DMMain->WorkDate = L("01/12/") + yearText();
    option("ATTIVADLGS118", L("S"));
    auto f = open(12);
    EXPECT_TRUE(f->ReserveFund());
    f->BtnInserimentoClick();
    EXPECT_EQ(wizards, 1);
    EXPECT_FALSE(shown(L("Attenzione! Inserire solo variazioni su Fondo di Riserva.")));
}

TEST_F(FrmVariazioniTest, PlanVariationsAreRefusedUnderTheHarmonisedAccounting)
{
    option("ATTIVADLGS118", L("S"));
    auto f = open(11);
    // The option does not disable the button. The refusal comes on the click, before the wizard
    // would open.
    ASSERT_TRUE(f->BtnInserimento->isEnabled());
    f->BtnInserimentoClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("La variazioni al PEG non è attiva per il DLgs 118/2011"));
    EXPECT_EQ(boxes.last().icon, IconWarning);
    EXPECT_EQ(wizards, 0);
    EXPECT_EQ(f->Mode(), L("VISTE"));
    // F4 is the same
    f->NewVarPEGClick();
    EXPECT_EQ(wizards, 0);
    // The boxes add up over the test: one for the button and one for the command.
    EXPECT_EQ(boxes.count(), 2);
}

// --- the open procedure -------------------------------------------------------------------------------------

TEST_F(FrmVariazioniTest, TheMenuCommandsOpenTheFormOfTheirKindWithTheLeafsRights)
{
    // Both codes are freed first, so the commands dispatched below are those that
    // RegisterBudgetVariationsForms() puts in place.
    CommandDispatcher::instance().Unregister(L("VARPEG"));
    CommandDispatcher::instance().Unregister(L("VARBIL"));
    RegisterBudgetVariationsForms();
    // The values are copied while the driver runs, because the form is not to be relied on once
    // Dispatch() has returned.
    struct Seen {
        int kind;
        QString rights, caption, user;
        bool current;
    };
    QList<Seen> seen;
    auto previous = TFormVariazioni::SetDriver([&](TFormVariazioni& f) {
        seen.append({f.Kind(), f.Rights(), f.windowTitle(), f.User(), TFormVariazioni::Current() == &f});
        return 1;
    });
    DispatchContext context{L("COMUNE DI"), L("PROVA"), L("ADMIN"), L("A"), DMMain->WorkDate};
    const DispatchResult peg = CommandDispatcher::instance().Dispatch(L("VARPEG"), L("Variazioni PEG"), L("111110000000000000000"), context);
    const DispatchResult bil = CommandDispatcher::instance().Dispatch(L("VARBIL"), L("Variazioni di Bilancio"), L("110000000000000000000"), context);
    // Restored before the checks: the driver refers to the local list, and a failing ASSERT would
    // otherwise leave it installed after that list is gone.
    TFormVariazioni::SetDriver(std::move(previous));
    EXPECT_EQ(peg.outcome, DispatchOutcome::Opened);
    EXPECT_EQ(bil.outcome, DispatchOutcome::Opened);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].kind, 11);
    EXPECT_EQ(seen[1].kind, 12);
    // The rights come from the string given to Dispatch(): four ones are left after the first
    // character, where the fixture's menuPermessi would have left six.
    EXPECT_EQ(seen[0].rights, L("111110000000000000000").mid(1));
    EXPECT_EQ(seen[1].rights, L("110000000000000000000").mid(1));
    EXPECT_TRUE(seen[0].caption.endsWith(L("Variazioni PEG")));
    EXPECT_EQ(seen[0].user, L("ADMIN"));
    EXPECT_TRUE(seen[0].current);
    // Current() points to the form only while it is open; it was set inside the driver and must be
    // cleared by now.
    EXPECT_EQ(TFormVariazioni::Current(), nullptr);
}

} // namespace

} // namespace corvan::budget::testing
