// A variation posted, undone and reversed from the form through the real stored functions, the
// confirmation that stores only the act links, the totals under the budget grids, and the locks
// that each of these operations takes and gives back.

#include "budget_variations/tests/FrmVariazioniFixture.h"

#include "values/Formats.h"
#include "core/controls/CVMemo.h"
#include "testing/CaseName.h"

#include <QTest>

namespace corvan::budget::testing {

namespace {

class FrmVariazioniPosting : public FrmVariazioniTest {
protected:
    // The variation shown and opened for changes, the executive box ticked and the act typed.
    void changeWithAct(TFormVariazioni& f, const QString& number, const char* act, const char* date)
    {
        // The ASSERTs here and in show() end only the helper they are in, so a caller goes on
        // after a failure.
        show(f, number);
        f.BtnModificaClick();
        ASSERT_EQ(f.Mode(), L("MODIFICA"));
        QCheckBox* box = f.Budget() ? f.CBEsecBil : f.CBEsecPEG;
        ASSERT_TRUE(box->isEnabled());
        // click() is used because it emits clicked() as a user's click does; setChecked() would
        // only emit toggled().
        box->click();
        controls::TCVEdit* num = f.Budget() ? f.EdtNumDelBil : f.EdtNumDelPEG;
        controls::TCVDBDateTime* dt = f.Budget() ? f.EdtDataDelBil : f.EdtDataDelPEG;
        ASSERT_TRUE(num->isEnabled());
        num->SetText(L(act));
        dt->SetText(L(date) + yearText());
    }
    // Reads one header column of a variation whose rows each repeat it. MIN skips nulls, so
    // "<null>" means that no row has a value, while any other result proves only that at least one
    // row has it.
    QString header(const char* column, const QString& number, bool budget = false)
    {
        // Column and table names cannot be bound as parameters, so they are put into the text; the
        // year and the number are bound.
        return value(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE ESER = ? AND %3 = ?")
                         .arg(L(column), budget ? L("CFVARBIL") : L("CFVARPEG"), budget ? L("NUMVARBIL") : L("NUMVARPEG")),
                     {year, number.toLongLong()});
    }
};

TEST_F(FrmVariazioniPosting, APlanVariationIsPostedUndoneAndReversedOnTheChaptersWithItsLockGivenBack)
{
    const MadeVariation v = pegVariation();
    // Taken after the variation is made and before it is posted, so the differences below come
    // from the posting alone. Amounts are in cents: 100,00 is 10000.
    const qint64 up = adjusted(9801), down = adjusted(9802);
    auto f = open(11);
    changeWithAct(*f, v.number, "15", "20/04/");
    EXPECT_EQ(holder("CFVARPEG", v.ids[0]), sessionCode());

    // The answer is queued before the click, because the question is asked and answered within
    // BtnConfermaClick().
    boxes.push(ResultOk);
    EXPECT_TRUE(f->BtnConfermaClick());
    const QString question = L("La variazione verrà contabilizzata. Confermi?");
    ASSERT_TRUE(shown(question)) << texts().join(L(" | ")).toStdString();
    // The question is looked up by its text, so other boxes shown during the confirmation do not
    // disturb the check.
    for (const MsgRequest& b : boxes.boxes())
        if (b.text == question) {
            EXPECT_EQ(b.icon, IconInfo);
            EXPECT_EQ(b.buttons, BtnOk | corvan::BtnAnnulla);
        }
    EXPECT_EQ(adjusted(9801), up + 10000);
    EXPECT_EQ(adjusted(9802), down - 10000);
    EXPECT_EQ(header("NUMDELIBERA", v.number), L("15"));
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_TRUE(f->Esecutiva());
    EXPECT_TRUE(f->CBEsecPEG->isChecked());
    EXPECT_EQ(locksOf(sessionCode()), 0);
    // a later variation on the chapter starts from the appropriation as posted
    const MadeVariation later = variation(false, {{9801, "1,00", ""}});
    // The later variation's own 1,00 is not posted and so does not count: the view shows the old
    // appropriation plus 100,00 only.
    EXPECT_EQ(value(L("SELECT STANZIATO FROM VWFRMCFVARPEG WHERE IDVARPEG = ?"), {later.ids[0].toLongLong()}).toLongLong(), up + 10000);
    // an executive variation offers no change of its rows and no balance check
    f->BtnModificaClick();
    ASSERT_EQ(f->Mode(), L("MODIFICA"));
    for (QPushButton* b : {f->BtnNuovoDettaglio, f->BtnModificaDettaglio, f->BtnCancellaDettaglio, f->BtnNuovoCdc, f->BtnViewAllCdc,
                           f->BtnNuovoPrg, f->BtnControlloQuadPEG})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Once a plan variation is executive its box can no longer be cleared here, only through the
    // undo, but the act number stays open. For a budget variation the act number is closed too.
    EXPECT_FALSE(f->CBEsecPEG->isEnabled());
    EXPECT_TRUE(f->EdtNumDelPEG->isEnabled());
    f->BtnAnnullaClick();
    // BtnModificaClick() took the lock even though nothing was changed, so abandoning must release
    // it.
    EXPECT_EQ(locksOf(sessionCode()), 0);

    // undo
    ASSERT_TRUE(f->BtnAnnEsec->isEnabled());
    boxes.push(ResultOk);
    f->BtnAnnEsecClick();
    EXPECT_TRUE(shown(L("Sicuri di voler annullare l'Esecutività della variazione?")));
    // The undo takes off exactly what the posting added, so both chapters are back at the amounts
    // read at the start.
    EXPECT_EQ(adjusted(9801), up);
    EXPECT_EQ(adjusted(9802), down);
    EXPECT_FALSE(f->Esecutiva());
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_EQ(locksOf(sessionCode()), 0);
    // Only a posted variation can be reversed, so the undo withdraws the reversal as well.
    EXPECT_FALSE(f->BtnStornoVar->isEnabled());

    // posted again, then reversed: the date dialog keeps asking until it has a date
    f->BtnModificaClick();
    f->CBEsecPEG->click();
    f->EdtNumDelPEG->SetText(L("16"));
    f->EdtDataDelPEG->SetText(L("21/04/") + yearText());
    boxes.push(ResultOk);
    f->BtnConfermaClick();
    ASSERT_TRUE(f->Esecutiva());
    ASSERT_TRUE(f->BtnStornoVar->isEnabled());
    bool stayed = false;
    // Runs in place of the modal dialog. It is shown explicitly so that isVisible() means
    // something: the first confirmation has no date and must leave it open, the second has one and
    // ends it.
    auto previous = TFormStorno::SetDriver([&](TFormStorno& s) {
        s.show();
        s.BtnConfermaClick();
        stayed = s.isVisible();
        s.EdtDataStorno->SetText(L("30/04/") + yearText());
        s.BtnConfermaClick();
        return s.result();
    });
    // Forgets the boxes of the postings and the undo, so that the text looked for below can only
    // come from the reversal.
    boxes.clear();
    f->BtnStornoVarClick();
    TFormStorno::SetDriver(std::move(previous));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(shown(L("La data di storno non è avvalorata")));
    EXPECT_EQ(header("DTASTORNO", v.number), yearText() + L("-04-30"));
    // The reversal also brings the chapters back to the starting amounts, but unlike the undo it
    // leaves a date in DTASTORNO and sends the form back to the list.
    EXPECT_EQ(adjusted(9801), up);
    EXPECT_EQ(adjusted(9802), down);
    EXPECT_EQ(f->Mode(), L("VISTE"));
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

TEST_F(FrmVariazioniPosting, DecliningThePostingStoresTheActLinksAndLeavesTheVariationOpen)
{
    const MadeVariation v = pegVariation();
    const QString act = value(L("SELECT MIN(IDATTO) FROM CFATTI"));
    // MIN over an empty table still returns a row, holding null, so without an act to link the
    // test stops here.
    ASSERT_NE(act, L("<null>"));
    const qint64 up = adjusted(9801);
    auto f = open(11);
    changeWithAct(*f, v.number, "15", "20/04/");
    f->EdtIdDelibPEG->SetText(act);
    // Setting the act's id is enough to fill its description.
    EXPECT_FALSE(f->MDelibPEG->toPlainText().isEmpty());
    boxes.push(ResultCancel);
    // Declining is not a failure: the confirmation returns true and the change ends, with only the
    // link to the act stored.
    EXPECT_TRUE(f->BtnConfermaClick());
    EXPECT_TRUE(shown(L("La variazione verrà contabilizzata. Confermi?")));
    EXPECT_EQ(header("IDATTO", v.number), act);
    // The date was typed, but it is stored only by the posting. It must stay null, or the
    // variation would count as executive.
    EXPECT_EQ(header("DTADELIBERA", v.number), L("<null>"));
    EXPECT_EQ(adjusted(9801), up);
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_FALSE(f->Esecutiva());
    EXPECT_EQ(f->IdAttoPEG(), act);
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

TEST_F(FrmVariazioniPosting, AnUnbalancedVariationIsNotPostedAndTheChangeEnds)
{
    // 100,00 up against 60,00 down leaves 40,00 uncovered.
    const MadeVariation v = variation(false, {{9801, "100,00", ""}, {9802, "", "60,00"}});
    auto f = open(11);
    changeWithAct(*f, v.number, "15", "20/04/");
    EXPECT_TRUE(f->BtnConfermaClick());
    // The balance is checked before the question, so the user is not asked to confirm a posting
    // that cannot take place.
    EXPECT_FALSE(shown(L("La variazione verrà contabilizzata. Confermi?")));
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().icon, IconError);
    EXPECT_EQ(header("DTADELIBERA", v.number), L("<null>"));
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

TEST_F(FrmVariazioniPosting, AFailedPostingKeepsTheChangeItsLockAndWhatWasTyped)
{
    const MadeVariation v = pegVariation();
    auto f = open(11);
    changeWithAct(*f, v.number, "15", "20/04/");
    {
        // Makes the posting function answer 0, where 1 means success. The braces limit the refusal
        // to this one confirmation.
        CallSpy refuse({{"pkGestVarPeg", "fnCFVarPEGContab"}}, 0);
        boxes.push(ResultOk);
        // False tells the caller that the change is still on, unlike a declined or unbalanced
        // posting, which ends it and returns true.
        EXPECT_FALSE(f->BtnConfermaClick());
        EXPECT_EQ(refuse.calls.size(), 1);
    }
    EXPECT_TRUE(shown(L("Attenzione! La variazione non può essere contabilizzata.")));
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    EXPECT_EQ(f->EdtNumDelPEG->GetText(), L("15"));
    EXPECT_EQ(holder("CFVARPEG", v.ids[0]), sessionCode());
    // "Esci" confirms first and stays while the confirmation does not end the change
    {
        // This time the function that stores the act links is refused, so the confirmation made by
        // Esci() cannot finish either.
        CallSpy refuse({{"pkGestVarPeg", "fnCFVarPEGAttoUpd"}}, 0);
        EXPECT_FALSE(f->Esci());
    }
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    EXPECT_TRUE(f->isVisible());
    // closed otherwise, the form gives its lock back
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

// However the form goes while a variation is being changed, the variation's lock goes with it.
struct LeaveCase {
    const char* name;
    int how; // 0 Esc, 1 the window manager's close, 2 the form destroyed
};

class LeavingTheChange : public FrmVariazioniPosting, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheChange, GivesTheVariationLockBack)
{
    const MadeVariation v = pegVariation();
    auto f = open(11);
    show(*f, v.number);
    f->BtnModificaClick();
    ASSERT_EQ(f->Mode(), L("MODIFICA"));
    ASSERT_TRUE(f->BloccaRiga());
    // The lock must be seen to exist first; otherwise finding none at the end would prove nothing.
    ASSERT_EQ(holder("CFVARPEG", v.ids[0]), sessionCode());
    switch (GetParam().how) {
    case 0:
        QTest::keyClick(f.get(), Qt::Key_Escape);
        break;
    case 1:
        EXPECT_TRUE(f->close());
        break;
    default:
        // Destroys the form without closing it, so the lock has to be released by the destruction
        // itself. The pointer is null from here on, hence the test on f below.
        f.reset();
    }
    if (f) {
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_EQ(locksOf(sessionCode()), 0);
    // Leaving this way asks nothing and reports nothing, even with a change under way.
    EXPECT_TRUE(texts().isEmpty()) << texts().join(L(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingTheChange,
                         ::testing::Values(LeaveCase{"Escape", 0}, LeaveCase{"WindowClose", 1}, LeaveCase{"Destroyed", 2}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

TEST_F(FrmVariazioniPosting, ABudgetVariationWithoutTheBodyIsSavedUnposted)
{
    // Marks the chapter as a multi-year fund one, so that its 50,00 decrease also counts in the
    // LblFPV total.
    exec(L("UPDATE CFCAPITOLIPEG SET FLFONDOPLUR = 'S' WHERE IDCAPITOLO = 9802"));
    const MadeVariation v = variation(true, {{9803, "50,00", ""}, {9801, "100,00", ""}, {9802, "", "50,00"}});
    auto f = open(12);
    show(*f, v.number);
    auto money = [](qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); };
    // revenue +50,00 against expense +100,00 and -50,00 on a multi-year fund chapter: balanced
    EXPECT_EQ(f->LblMaggCap->text(), money(-5000));
    EXPECT_EQ(f->LblMinnCap->text(), money(-5000));
    EXPECT_EQ(f->LblFPV->text(), money(-5000));
    EXPECT_EQ(f->LblTotAppli->text(), money(0));
    // No cost-centre row was added to this variation, so its total stays at zero.
    EXPECT_EQ(f->LblMaggCdc->text(), money(0));
    EXPECT_EQ(f->BtnModifica->isEnabled(), true);
    f->BtnModificaClick();
    ASSERT_EQ(f->Mode(), L("MODIFICA"));
    // not executive: the act's edits are there from the start
    EXPECT_TRUE(f->EdtNumDelBil->isEnabled());
    EXPECT_TRUE(f->EdtOrgDelBil->isEnabled());
    f->CBEsecBil->click();
    f->EdtNumDelBil->SetText(L("31"));
    f->EdtDataDelBil->SetText(L("20/04/") + yearText());
    // The deciding body is left empty on purpose. The confirmation still ends the change and
    // returns true, but stores no act date and does not ask whether to post.
    EXPECT_TRUE(f->BtnConfermaClick());
    EXPECT_TRUE(shown(L("Attenzione! La variazione può essere contabilizzata solo se si inseriscono l'Atto, la Data e l'organo deliberante.")));
    EXPECT_FALSE(shown(L("La variazione verrà contabilizzata. Confermi?")));
    EXPECT_EQ(header("DTADELIBERA", v.number, true), L("<null>"));
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_FALSE(f->Esecutiva());
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

TEST_F(FrmVariazioniPosting, ABudgetVariationWithItsBodyIsPostedAndItsTotalsFollowTheRows)
{
    // Revenue and expense rise by the same 100,00, so the variation balances without any decrease.
    const MadeVariation v = variation(true, {{9803, "100,00", ""}, {9801, "100,00", ""}});
    const qint64 revenue = adjusted(9803);
    auto f = open(12);
    show(*f, v.number);
    EXPECT_EQ(f->LblFPV->text(), FormatCurrency(Amount()));
    f->BtnModificaClick();
    f->CBEsecBil->click();
    f->EdtNumDelBil->SetText(L("32"));
    f->EdtDataDelBil->SetText(L("22/04/") + yearText());
    // The field the previous test leaves empty; with it, the act is complete and the posting
    // question is reached.
    f->EdtOrgDelBil->SetText(L("Consiglio"));
    boxes.push(ResultOk);
    EXPECT_TRUE(f->BtnConfermaClick());
    EXPECT_EQ(header("ORGDELIBERA", v.number, true), L("Consiglio"));
    EXPECT_EQ(adjusted(9803), revenue + 10000);
    EXPECT_TRUE(f->Esecutiva());
    EXPECT_EQ(locksOf(sessionCode()), 0);
    // executive: the box and the act are no more to be changed
    f->BtnModificaClick();
    EXPECT_TRUE(f->CBEsecBil->isChecked());
    EXPECT_FALSE(f->CBEsecBil->isEnabled());
    EXPECT_FALSE(f->EdtNumDelBil->isEnabled());
    EXPECT_FALSE(f->BtnControlloQuadBil->isEnabled());
    f->BtnAnnullaClick();
}

// --- the locks of undo and reversal ---------------------------------------------------------------------

struct LockCase {
    const char* name;
    bool reversal;
    // Used twice: queued as the answer to the undo's question and returned by the driver of the
    // date dialog. Each case needs only one of the two.
    int answer; // what the question or the date dialog answers
};

class OperationLocks : public FrmVariazioniPosting, public ::testing::WithParamInterface<LockCase> {};

TEST_P(OperationLocks, AreGivenBackWhenTheUserDeclines)
{
    const LockCase& c = GetParam();
    const MadeVariation v = pegVariation();
    // The posted state is written directly, so no posting function runs and no lock is taken
    // before the operation under test.
    exec(L("UPDATE CFVARPEG SET NUMDELIBERA = '9', DTADELIBERA = ? WHERE ESER = ? AND NUMVARPEG = ?"),
         {yearText() + L("-04-01"), year, v.number.toLongLong()});
    auto f = open(11);
    show(*f, v.number);
    int dialogs = 0;
    auto previous = TFormStorno::SetDriver([&](TFormStorno& s) {
        ++dialogs;
        s.BtnAnnullaClick();
        return c.answer;
    });
    // Watches both package functions in either case, so the empty list below also shows that
    // neither operation calls the other's function.
    CallSpy spy({{"pkGestVarPeg", "fnCFVarPEGStorno"}, {"pkGestVarPeg", "fnCFVarPegContabAnn"}});
    boxes.push(c.answer);
    if (c.reversal)
        f->BtnStornoVarClick();
    else
        f->BtnAnnEsecClick();
    TFormStorno::SetDriver(std::move(previous));
    // The date dialog belongs to the reversal alone; the undo asks through a message box.
    EXPECT_EQ(dialogs, c.reversal ? 1 : 0);
    EXPECT_TRUE(spy.calls.isEmpty());
    // A declined operation must leave no lock behind, or the variation would stay blocked for
    // other sessions.
    EXPECT_EQ(locksOf(sessionCode()), 0);
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_TRUE(f->Esecutiva());
}

INSTANTIATE_TEST_SUITE_P(Cases, OperationLocks,
                         ::testing::Values(LockCase{"UndoDeclined", false, ResultCancel}, LockCase{"ReversalCancelled", true, 2}),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

TEST_F(FrmVariazioniPosting, AReversalHandsTheDialogsDateToThePackage)
{
    const MadeVariation v = pegVariation();
    exec(L("UPDATE CFVARPEG SET NUMDELIBERA = '9', DTADELIBERA = ? WHERE ESER = ? AND NUMVARPEG = ?"),
         {yearText() + L("-04-01"), year, v.number.toLongLong()});
    auto f = open(11);
    show(*f, v.number);
    auto previous = TFormStorno::SetDriver([&](TFormStorno& s) {
        s.EdtDataStorno->SetText(L("02/05/") + yearText());
        s.BtnConfermaClick();
        return s.result();
    });
    CallSpy spy({{"pkGestVarPeg", "fnCFVarPEGStorno"}});
    f->BtnStornoVarClick();
    TFormStorno::SetDriver(std::move(previous));
    ASSERT_EQ(spy.calls.size(), 1);
    // The arguments in order: year, variation number, act number, act date, reversal date and
    // session. The date typed as 02/05 arrives with the year first, as 05-02, and the act's number
    // and date are those stored on the variation.
    EXPECT_EQ(spy.calls[0], QStringLiteral("fnCFVarPEGStorno: %1;%2;9;%1-04-01;%1-05-02;%3").arg(yearText(), v.number, sessionCode()));
    EXPECT_EQ(f->Mode(), L("VISTE"));
    EXPECT_EQ(locksOf(sessionCode()), 0);
}

TEST_F(FrmVariazioniPosting, AnotherSessionsVariationLockLeavesTheFormShowingIt)
{
    const MadeVariation v = pegVariation();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("POSTAZIONE2")));
    // The second session takes the lock through the package's own function, so the form meets a
    // real lock and not a row written by the test.
    ASSERT_EQ(call("pkGestVarPeg", "fnCFVarPEGCicloRlkDph", {yearText(), v.number, other}).result, 1);
    auto f = open(11);
    show(*f, v.number);
    f->BtnModificaClick();
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, IconError);
    EXPECT_TRUE(boxes.last().text.contains(L("POSTAZIONE2"))) << boxes.last().text.toStdString();
    // The failed attempt must neither take over nor release the other session's lock.
    EXPECT_EQ(holder("CFVARPEG", v.ids[0]), other);
    // nor can it be reversed while the other holds it: nothing is called, the form shows the
    // variation as the other has left it
    exec(L("UPDATE CFVARPEG SET NUMDELIBERA = '9', DTADELIBERA = ? WHERE ESER = ? AND NUMVARPEG = ?"),
         {yearText() + L("-04-01"), year, v.number.toLongLong()});
    // The update above went past the form. Its rows, header and buttons are read again in this
    // order so that the reversal becomes available.
    f->BtnRefreshClick();
    f->CaricaTestata();
    f->AbilitaControlli();
    ASSERT_TRUE(f->BtnStornoVar->isEnabled());
    // Changed after the form has read 9, so finding 10 in the edit later proves that the refused
    // reversal reloaded the variation.
    exec(L("UPDATE CFVARPEG SET NUMDELIBERA = '10' WHERE ESER = ? AND NUMVARPEG = ?"), {year, v.number.toLongLong()});
    int dialogs = 0;
    // The comma expression counts the call and then answers 2. The count must stay at zero,
    // because the lock is tried before the date is asked for.
    auto previous = TFormStorno::SetDriver([&](TFormStorno&) { return ++dialogs, 2; });
    CallSpy spy({{"pkGestVarPeg", "fnCFVarPEGStorno"}});
    f->BtnStornoVarClick();
    TFormStorno::SetDriver(std::move(previous));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(spy.calls.isEmpty());
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_EQ(f->EdtNumDelPEG->GetText(), L("10"));
    EXPECT_EQ(holder("CFVARPEG", v.ids[0]), other);
    // and once the other has reversed it, neither a reversal nor an undo is offered any more
    exec(L("UPDATE CFVARPEG SET DTASTORNO = ? WHERE ESER = ? AND NUMVARPEG = ?"), {yearText() + L("-05-01"), year, v.number.toLongLong()});
    // The button is still enabled from the earlier state. The click finds the reversal date set
    // meanwhile and brings the buttons up to date.
    f->BtnStornoVarClick();
    EXPECT_FALSE(f->BtnStornoVar->isEnabled());
    EXPECT_FALSE(f->BtnAnnEsec->isEnabled());
    EXPECT_EQ(holder("CFVARPEG", v.ids[0]), other);
}

} // namespace

} // namespace corvan::budget::testing
