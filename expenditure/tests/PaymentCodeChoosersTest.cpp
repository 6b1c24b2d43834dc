// The three code choosers of payment orders on the test host: what the code edit finds in the code
// tables, what "Conferma" hands back (the typed code, trimmed, also when no row has it; the key of the
// attachment and its flag) and that "Annulla" leaves the caller's values alone.

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "expenditure/FrmDlgAllegPag.h"
#include "expenditure/FrmDlgCodVers.h"
#include "expenditure/FrmDlgCup.h"
#include "movements/tests/MovementHost.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using namespace corvan;
using namespace corvan::expenditure;
using forms::TAttributeDialog;

namespace {

// Fixture with one known row per code table and two attachments, so that a chosen or typed
// attachment can differ from the given one. The tests compare against these codes, keys and
// descriptions literally.
class PaymentCodeChoosersTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        insert(S("CFVERSAMENTI"), {{S("IDVERS"), 9001}, {S("CODVERS"), S("TSTV1")}, {S("DESVERS"), S("Versamento di prova")}});
        insert(S("CFCUP"), {{S("IDCUP"), 9001}, {S("CODCUP"), S("TSTCUP000000001")}, {S("DESCUP"), S("Progetto di prova")}});
        insert(S("CFCIG"), {{S("IDCIG"), 9001}, {S("CODCIG"), S("TSTCIG0001")}, {S("DESCIG"), S("Gara di prova")}});
        insert(S("CFALLEGPAG"), {{S("IDALLEGPAG"), 9001}, {S("CODALLEG"), S("77")}, {S("DESALLEG"), S("Allegato di prova")}});
        insert(S("CFALLEGPAG"), {{S("IDALLEGPAG"), 9002}, {S("CODALLEG"), S("78")}, {S("DESALLEG"), S("Secondo allegato")}});
    }
    void TearDown() override
    {
        // The driver is static and its callback holds references to locals of the test, so it is
        // taken away before the next test can open a dialog.
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    // Runs the next dialog: `act` on it, then the button.
    template <typename Dialog>
    static void drive(std::function<void(Dialog&)> act, const char* button = "BtnConferma")
    {
        // The driver stays set until the next SetDriver. It copies act and button, but what act
        // itself captures by reference must live until ShowForm returns.
        TAttributeDialog::SetDriver([act, button](TAttributeDialog& d) {
            // The cast gives null when another kind of dialog opens. The expectation then fails
            // and act is skipped, but the button is still clicked so that the test can go on.
            auto* dialog = qobject_cast<Dialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (dialog && act)
                act(*dialog);
            d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            // This is the result the tests compare with what ShowForm returns: 1 after
            // "BtnConferma", 2 after "BtnAnnulla".
            return d.result();
        });
    }
    // The user picks the row the list shows with that text.
    static void choose(controls::TCVDBLookupCombo* combo, const QString& shown)
    {
        const int at = combo->findText(shown);
        // Stops before an index of -1 is used, which findText gives when no row has the text.
        ASSERT_GE(at, 0) << shown.toStdString();
        combo->setCurrentIndex(at);
        // Qt emits activated for a user's choice only, not for setCurrentIndex. Without this line
        // handlers of a user's choice would not run.
        emit combo->activated(at);
    }
};

TEST_F(PaymentCodeChoosersTest, APaymentCodeComesBackAsTypedAndTheComboShowsOnlyAKnownOne)
{
    // The code is handed back whether or not a row has it, while the combo needs an exact match:
    // "TSTV" is only a prefix of "TSTV1", so it comes back but shows no row.
    const struct {
        const char* name;
        QString typed;
        QString comboKey; // the row the description shows
        QString handedBack;
    } cases[] = {
        {"known code", S("TSTV1"), S("TSTV1"), S("TSTV1")},
        {"known code with blanks", S("  TSTV1 "), S("TSTV1"), S("TSTV1")},
        {"code of no row", S("NOSUCH"), QString(), S("NOSUCH")},
        {"prefix of a code", S("TSTV"), QString(), S("TSTV")},
        {"nothing", QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "unset" start values tell a callback that never ran from a combo that is really
        // empty.
        QString combo = S("unset"), description = S("unset");
        drive<TFormDlgCodVers>([&](TFormDlgCodVers& d) {
            d.EdtCodVers->SetText(c.typed);
            // Read right after the text is set, so the look-up has to follow the edit at once and
            // not wait for "Conferma".
            combo = d.DbLkDesCodVers->LookupValue();
            description = d.DbLkDesCodVers->currentText();
        });
        // Starts from a known code in every case, so "NOSUCH" or an empty text can only come back
        // if the dialog wrote it.
        QString code = S("TSTV1");
        EXPECT_EQ(TFormDlgCodVers::ShowForm(code), 1);
        EXPECT_EQ(combo, c.comboKey);
        // The description is filled exactly when a row was found.
        EXPECT_EQ(description.isEmpty(), c.comboKey.isEmpty()) << description.toStdString();
        EXPECT_EQ(code, c.handedBack);
    }
}

TEST_F(PaymentCodeChoosersTest, APaymentCodeIsShownChosenClearedAndKeptOnAnnulla)
{
    // Filled inside the dialog and compared after it has closed.
    QString shownKey, chosenCode, clearedCode, clearedKey;
    drive<TFormDlgCodVers>([&](TFormDlgCodVers& d) {
        EXPECT_EQ(d.windowTitle(), S("Modifica codice di versamento"));
        EXPECT_EQ(d.BtnDelCodVers->toolTip(), S("Cancella codice associato"));
        shownKey = d.DbLkDesCodVers->LookupValue();
        // The edit is emptied first, so the "TSTV1" read after the choice can come only from the
        // chosen row.
        d.EdtCodVers->SetText(QString());
        choose(d.DbLkDesCodVers, S("Versamento di prova"));
        chosenCode = d.EdtCodVers->GetText();
        // One click clears both the edit and the combo. "Conferma" follows, so the caller's code
        // comes back empty.
        d.BtnDelCodVers->click();
        clearedCode = d.EdtCodVers->GetText();
        clearedKey = d.DbLkDesCodVers->LookupValue();
    });
    // The blanks around the code show that it is trimmed before the look-up on opening.
    QString code = S(" TSTV1 ");
    ASSERT_EQ(TFormDlgCodVers::ShowForm(code), 1);
    EXPECT_EQ(shownKey, S("TSTV1")); // the given code looks itself up
    EXPECT_EQ(chosenCode, S("TSTV1"));
    EXPECT_EQ(clearedCode, QString());
    EXPECT_EQ(clearedKey, QString());
    EXPECT_EQ(code, QString());
    // the look-up is open only while the dialog is
    EXPECT_FALSE(spese->CFCodVersamenti->active());

    // The text is changed before "Annulla", otherwise an unchanged code would prove nothing.
    drive<TFormDlgCodVers>([](TFormDlgCodVers& d) { d.EdtCodVers->SetText(S("OTHER")); }, "BtnAnnulla");
    code = S("TSTV1");
    EXPECT_EQ(TFormDlgCodVers::ShowForm(code), 2);
    EXPECT_EQ(code, S("TSTV1"));
}

TEST_F(PaymentCodeChoosersTest, CupAndCigComeBackTrimmedEachFoundInItsOwnTable)
{
    struct Case {
        const char* name;
        QString cup, cig; // as the caller gives them
        // Runs before the keys are read, so they describe the dialog after it. An empty function
        // confirms the dialog as it opened.
        std::function<void(TFormDlgCup&)> act;
        QString cupKey, cigKey;
        QString cupBack, cigBack;
    };
    // In the first case " TSTCUP000000001 " finds its row and comes back without blanks. An
    // unknown code such as " NEWCUP " is trimmed in the same way but gives an empty key.
    const Case cases[] = {
        {"both known, given with blanks", S(" TSTCUP000000001 "), S("TSTCIG0001  "), {}, S("TSTCUP000000001"), S("TSTCIG0001"),
         S("TSTCUP000000001"), S("TSTCIG0001")},
        {"unknown codes still come back", S(" NEWCUP "), S("NEWCIG"), {}, QString(), QString(), S("NEWCUP"), S("NEWCIG")},
        // each code is looked up in its own table only
        {"a CIG given as CUP", S("TSTCIG0001"), S("TSTCIG0001"), {}, QString(), S("TSTCIG0001"), S("TSTCIG0001"), S("TSTCIG0001")},
        {"codes typed", QString(), QString(),
         [](TFormDlgCup& d) {
             d.EdtCodCup->SetText(S("TSTCUP000000001"));
             // No row has this code: the CIG key stays empty, yet "XCIG" is handed back.
             d.EdtCodCig->SetText(S("XCIG"));
         },
         S("TSTCUP000000001"), QString(), S("TSTCUP000000001"), S("XCIG")},
        {"CUP cleared, CIG kept", S("TSTCUP000000001"), S("TSTCIG0001"), [](TFormDlgCup& d) { d.BtnDelCup->click(); }, QString(),
         S("TSTCIG0001"), QString(), S("TSTCIG0001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString cupKey, cigKey;
        drive<TFormDlgCup>([&](TFormDlgCup& d) {
            if (c.act)
                c.act(d);
            cupKey = d.DbLkDesCup->LookupValue();
            cigKey = d.DbLkDesCig->LookupValue();
        });
        // ShowForm writes into its arguments, so it gets copies and the table of cases stays as it
        // is.
        QString cup = c.cup, cig = c.cig;
        EXPECT_EQ(TFormDlgCup::ShowForm(cup, cig), 1);
        EXPECT_EQ(cupKey, c.cupKey);
        EXPECT_EQ(cigKey, c.cigKey);
        EXPECT_EQ(cup, c.cupBack);
        EXPECT_EQ(cig, c.cigBack);
    }

    // the given codes are shown; a choice writes its code; "Annulla" hands nothing back
    QString shownCup, shownCig, chosenCig;
    drive<TFormDlgCup>([&](TFormDlgCup& d) {
        EXPECT_EQ(d.windowTitle(), S("Modifica codice unico progetto\\codice identificativo gara"));
        shownCup = d.DbLkDesCup->currentText();
        shownCig = d.DbLkDesCig->LookupValue();
        // Clearing first makes sure that the code read below was written by the choice.
        d.BtnDelCig->click();
        choose(d.DbLkDesCig, S("Gara di prova"));
        chosenCig = d.EdtCodCig->GetText();
    }, "BtnAnnulla");
    QString cup = S("TSTCUP000000001"), cig = S("TSTCIG0001");
    EXPECT_EQ(TFormDlgCup::ShowForm(cup, cig), 2);
    EXPECT_EQ(shownCup, S("Progetto di prova"));
    EXPECT_EQ(shownCig, S("TSTCIG0001"));
    EXPECT_EQ(chosenCig, S("TSTCIG0001"));
    EXPECT_EQ(cup, S("TSTCUP000000001"));
    // Both look-ups have to be closed after "Annulla" as well.
    EXPECT_FALSE(spese->CfCup->active());
    EXPECT_FALSE(spese->CfCig->active());
}

TEST_F(PaymentCodeChoosersTest, TheAttachmentComesBackAsItsKeyAndTheFlagOnEveryConferma)
{
    // Here the caller holds the row's key while the user sees its code: key 9001 shows code 77 and
    // key 9002 shows code 78.
    struct Case {
        const char* name;
        QString key, flag;
        std::function<void(TFormDlgAllegPag&)> act;
        QString shownCode; // the code the given key shows
        QString codeAfter; // the edit once `act` ran
        QString keyBack, flagBack;
    };
    // The flag comes back as "S" or "N" whatever was given: "s" turns into "S" and an empty flag
    // into "N".
    const Case cases[] = {
        {"kept as given", S("9001"), S("S"), {}, S("77"), S("77"), S("9001"), S("S")},
        {"flag given lower case", S("9001"), S("s"), {}, S("77"), S("77"), S("9001"), S("S")},
        {"flag not given", S("9001"), QString(), {}, S("77"), S("77"), S("9001"), S("N")},
        {"cleared", S("9001"), S("N"), [](TFormDlgAllegPag& d) { d.BtnDelAlleg->click(); }, S("77"), QString(), QString(), S("N")},
        {"code typed", QString(), S("N"),
         [](TFormDlgAllegPag& d) {
             // Typing 78 with no key given finds row 9002, and the ticked box turns the flag from
             // "N" to "S".
             d.EdtCodAlleg->SetText(S("78"));
             d.ChkSommeLex->setChecked(true);
         },
         QString(), S("78"), S("9002"), S("S")},
        {"code of no row", S("9001"), S("S"),
         [](TFormDlgAllegPag& d) {
             // Unlike the other two choosers, a code of no row is not handed back: the edit keeps
             // 999 but the key comes back empty.
             d.EdtCodAlleg->SetText(S("999"));
             d.ChkSommeLex->setChecked(false);
         },
         S("77"), S("999"), QString(), S("N")},
        {"row chosen", QString(), QString(), [](TFormDlgAllegPag& d) { choose(d.DbLkDesAlleg, S("Secondo allegato")); }, QString(),
         S("78"), S("9002"), S("N")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shownCode, codeAfter;
        bool checked = false;
        drive<TFormDlgAllegPag>([&](TFormDlgAllegPag& d) {
            // The code and the box are read before act, to see what the given values show;
            // codeAfter is read once it has run.
            shownCode = d.EdtCodAlleg->GetText();
            checked = d.ChkSommeLex->isChecked();
            if (c.act)
                c.act(d);
            codeAfter = d.EdtCodAlleg->GetText();
        });
        QString key = c.key, flag = c.flag;
        EXPECT_EQ(TFormDlgAllegPag::ShowForm(key, flag), 1);
        EXPECT_EQ(shownCode, c.shownCode);
        // The box is ticked for "S" in either case and clear for everything else, an empty flag
        // included.
        EXPECT_EQ(checked, c.flag.toUpper() == S("S"));
        EXPECT_EQ(key, c.keyBack);
        EXPECT_EQ(flag, c.flagBack);
        EXPECT_EQ(codeAfter, c.codeAfter);
    }

    drive<TFormDlgAllegPag>([](TFormDlgAllegPag& d) {
        EXPECT_EQ(d.windowTitle(), S("Modifica allegati ai pagamenti"));
        EXPECT_EQ(d.ChkSommeLex->text(), S("Utilizzo somme impignorabili"));
        // Both values are changed before "Annulla", so finding them unchanged below means
        // something.
        d.BtnDelAlleg->click();
        d.ChkSommeLex->setChecked(true);
    }, "BtnAnnulla");
    QString key = S("9001"), flag = S("N");
    EXPECT_EQ(TFormDlgAllegPag::ShowForm(key, flag), 2);
    EXPECT_EQ(key, S("9001"));
    EXPECT_EQ(flag, S("N"));
    EXPECT_FALSE(spese->CfAllegPag->active());
}

} // namespace
