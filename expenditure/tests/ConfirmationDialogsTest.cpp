// The small dialogs of the expenditure form and of the bulk generations: what they show from their
// arguments and options, what "Conferma" hands back and what "Annulla" leaves alone.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "expenditure/FrmConfermaGen.h"
#include "expenditure/FrmDlgData.h"
#include "expenditure/FrmDlgDestUso.h"
#include "movements/FrmBolloMand.h"
#include "movements/tests/MovementHost.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <optional>

using namespace corvan;
using namespace corvan::expenditure;
using forms::TAttributeDialog;
using movements::TFormBolloMand;

namespace {

// These tests drive three modal dialogs without a user: each case installs a callback through
// TAttributeDialog::SetDriver, calls the dialog's static ShowForm, and the callback reads the
// controls, acts on them and clicks a button. What the callback read goes into locals captured by
// reference, which are compared with the case's expectations once ShowForm returns. Arguments
// passed by reference start with known values, so a case can tell an output that was written from
// one left alone. Database rows and options must be in place before ShowForm is called.
QString L(const char* s) { return QString::fromUtf8(s); }

class ConfirmationDialogsTest : public corvan::movements::testing::MovementHost {
protected:
    void TearDown() override
    {
        // The driver is static and its lambda refers to locals of a finished loop iteration, so it
        // has to be dropped before another test can open a dialog.
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    void option(const char* name, const char* value)
    {
        // Deleting first makes every call start from no row, whatever case the stored name has. A
        // null value then simply leaves the option absent, which differs from a row holding an
        // empty string.
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        if (value)
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), L(value)});
    }
    // Finds the button by its Qt object name. The result is not checked for null, so a misspelt
    // name crashes the test instead of failing an expectation.
    static void click(QWidget& d, const char* button) { d.findChild<QAbstractButton*>(L(button))->click(); }
};

TEST_F(ConfirmationDialogsTest, TheGenerationConfirmationFollowsItsKindAndOptionsAndHandsBackWhatWasChosen)
{
    exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9800901, 'Opere pubbliche')"));
    // The rows below fill this struct by position, so a new field has to go in at the same place
    // in every row.
    struct Case {
        const char* name;
        const char* kind;
        const char* subjectIn;
        const char* modMand; // nullptr: no option row
        const char* modRev;
        // An empty function means the dialog is confirmed or abandoned exactly as it opened.
        std::function<void(TFormConfermaGen&)> act;
        // Optional because an empty string is itself a choice, no stamp duty. A row whose act
        // opens the stamp dialog must set it, since the driver dereferences it unchecked.
        std::optional<const char*> stampChoice; // chosen in the stamp-duty dialog opened by "Bollo"
        const char* stampButton;
        const char* button;
        // expected
        bool subjectShown, destinationShown;
        // Rows that hide the subject panel expect 122 less, for example 231 - 122 = 109. Height
        // does not follow from destinationShown alone: kind "T" expects 231 with the destination
        // hidden, while "E" expects 231 - 39 = 192.
        int height;
        const char* description;
        const char* labelAtOpening;
        const char* labelAtEnd;
        // 1 goes with BtnConferma and 2 with BtnAnnulla.
        int result;
        const char* subjectOut;
        const char* stampOut;
        const char* destinationOut;
    };
    // The returned lambda keeps only the pointer, which is fine for the string literals passed
    // here because they live as long as the program.
    const auto type = [](const char* text) { return [text](TFormConfermaGen& d) { d.EdtOggetto->SetMLText(L(text)); }; };
    const auto destination = [](TFormConfermaGen& d) { d.EdtDest->SetLookupValue(L("9800901")); };
    const auto bollo = [](TFormConfermaGen& d) { d.LblBolloLnkClick(); };
    const char* mandati = "Da tutti i movimenti scelti verranno generati dei Mandati con il seguente oggetto.";
    const char* reversali = "Da tutti i movimenti scelti verranno generati Reversali con il seguente oggetto.";
    // The two options usually hold different codes so that the stamp handed back shows which one
    // was read: "S", "T" and "C" follow MODBOLLOMAND, "E" follows MODBOLLOREV. Order matters too,
    // as the row without an option only proves its point when it runs after one that ended with
    // "T". An unknown code such as "X" is labelled "Nessun Bollo" yet still comes back as "X".
    const Case cases[] = {
        {"payment orders, fictitious subject", "S", "Oggetto Fittizio", "T", "E", destination, {}, "", "BtnConferma",
         false, false, 192 - 122, mandati, "Bollo a carico Tesoreria", "Bollo a carico Tesoreria", 1, "Oggetto Fittizio", "T", ""},
        // the previous use chose "T": without the option the orders get no stamp duty, not the leftover
        {"no option row", "S", "", nullptr, "E", {}, {}, "", "BtnConferma",
         true, false, 192, mandati, "Nessun Bollo", "Nessun Bollo", 1, "", "", ""},
        {"assessments keep the subject panel", "T", "Oggetto Fittizio", "C", "E", {}, {}, "", "BtnConferma",
         true, false, 231, reversali, "Bollo a Carico Cliente", "Bollo a Carico Cliente", 1, "Oggetto Fittizio", "C", ""},
        {"subject trimmed", "S", "", "N", "E", type("  Lavori di manutenzione  "), {}, "", "BtnConferma",
         true, false, 192, mandati, "Esente Da Bollo", "Esente Da Bollo", 1, "Lavori di manutenzione", "N", ""},
        {"revenue reads its own option; blanks only", "E", "Proposto", "C", "E", type("   "), {}, "", "BtnConferma",
         true, false, 231 - 39, reversali, "Bollo a Carico Ente", "Bollo a Carico Ente", 1, "", "E", ""},
        {"destination chosen", "C", "", "C", "E", destination, {}, "", "BtnConferma",
         true, true, 231, reversali, "Bollo a Carico Cliente", "Bollo a Carico Cliente", 1, "", "C", "9800901"},
        {"destination none", "C", "Oggetto Fittizio", "C", "E", {}, {}, "", "BtnConferma",
         false, true, 231 - 122, reversali, "Bollo a Carico Cliente", "Bollo a Carico Cliente", 1, "Oggetto Fittizio", "C", ""},
        {"another mode confirmed", "S", "", "E", "E", bollo, "I", "BtnConferma", "BtnConferma",
         true, false, 192, mandati, "Bollo a Carico Ente", "Esente Bollo per IVA", 1, "", "I", ""},
        {"another mode abandoned", "S", "", "E", "E", bollo, "T", "BtnAnnulla", "BtnConferma",
         true, false, 192, mandati, "Bollo a Carico Ente", "Bollo a Carico Ente", 1, "", "E", ""},
        {"no stamp duty chosen", "S", "", "E", "E", bollo, "", "BtnConferma", "BtnConferma",
         true, false, 192, mandati, "Bollo a Carico Ente", "Nessun Bollo", 1, "", "", ""},
        {"Annulla still writes the outputs", "S", "", "T", "E", type(" Nuovo "), {}, "", "BtnAnnulla",
         true, false, 192, mandati, "Bollo a carico Tesoreria", "Bollo a carico Tesoreria", 2, "Nuovo", "T", ""},
        {"a code outside the table", "S", "", "X", "E", {}, {}, "", "BtnConferma",
         true, false, 192, mandati, "Nessun Bollo", "Nessun Bollo", 1, "", "X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        option("MODBOLLOMAND", c.modMand);
        option("MODBOLLOREV", c.modRev);
        bool subjectShown = false, destinationShown = false;
        int height = 0;
        QString description, atOpening, atEnd, stampOffered;
        // The same driver serves both dialogs. When act triggers "Bollo", the stamp dialog opens
        // while the outer call is still running, and this lambda is entered a second time.
        TAttributeDialog::SetDriver([&](TAttributeDialog& d) {
            // The type has to be tested first, because anything that is not the stamp dialog is
            // cast to TFormConfermaGen without a check.
            if (auto* bolloDialog = qobject_cast<TFormBolloMand*>(&d)) {
                // Read before SetValue below overwrites the code the dialog was opened with.
                stampOffered = bolloDialog->RGBollo->GetValue();
                EXPECT_FALSE(bolloDialog->GbCodSpesa->isVisible());
                bolloDialog->RGBollo->SetValue(L(*c.stampChoice));
                click(d, c.stampButton);
                return d.result();
            }
            auto& dialog = static_cast<TFormConfermaGen&>(d);
            // The opening state is captured before act runs, since act may change the stamp label.
            subjectShown = dialog.POggetto->isVisible();
            destinationShown = dialog.PDest->isVisible();
            height = dialog.height();
            description = dialog.LblDesc->text();
            atOpening = dialog.LblBollo->text();
            if (c.act)
                c.act(dialog);
            // Taken after act but before the click, so it shows whether the stamp dialog's outcome
            // reached the label.
            atEnd = dialog.LblBollo->text();
            click(d, c.button);
            return d.result();
        });
        // The placeholders make empty expectations meaningful: "?" or "resto" would survive if
        // ShowForm did not write that argument. In the first row a destination is set under kind
        // "S", where its panel is hidden, and dest must still come back empty.
        QString subject = L(c.subjectIn), second = L("resto"), stamp = L("?"), dest = L("?");
        EXPECT_EQ(TFormConfermaGen::ShowForm(subject, second, stamp, dest, L(c.kind)), c.result);
        EXPECT_EQ(subjectShown, c.subjectShown);
        EXPECT_EQ(destinationShown, c.destinationShown);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(description, L(c.description));
        EXPECT_EQ(atOpening, L(c.labelAtOpening));
        EXPECT_EQ(atEnd, L(c.labelAtEnd));
        EXPECT_EQ(subject, L(c.subjectOut));
        // The second subject is expected to be emptied in every case, including the one closed
        // with Annulla.
        EXPECT_EQ(second, QString());
        EXPECT_EQ(stamp, L(c.stampOut));
        EXPECT_EQ(dest, L(c.destinationOut));
        // Tests that a choice was given, not that it is non-empty, so the row choosing "" is
        // covered as well. The stamp dialog must open on the code behind the current label. The
        // comparison uses modMand, which fits because the rows that open it are all of kind "S".
        if (c.stampChoice)
            EXPECT_EQ(stampOffered, atOpening == L("Nessun Bollo") ? QString() : L(c.modMand));
    }
}

TEST_F(ConfirmationDialogsTest, TheDueDateComesBackOnlyWithConfermaAndMayComeBackEmpty)
{
    // A true result does not promise a date: the emptied row returns true with an empty string, so
    // callers have to handle both.
    const struct {
        const char* name;
        const char* typed; // nullptr: the picker emptied
        const char* button;
        bool result;
        const char* date;
    } cases[] = {
        {"changed and confirmed", "15/03/2026", "BtnConferma", true, "15/03/2026"},
        {"changed and abandoned", "15/03/2026", "BtnAnnulla", false, "01/02/2026"},
        {"emptied and confirmed", nullptr, "BtnConferma", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        TAttributeDialog::SetDriver([&](TAttributeDialog& d) {
            auto& dialog = static_cast<TFormDlgData&>(d);
            // Read before SetText, to prove that the date passed in is what the picker opens with.
            shown = dialog.EdtDataScad->GetText();
            dialog.EdtDataScad->SetText(c.typed ? L(c.typed) : QString());
            click(d, c.button);
            return d.result();
        });
        // In and out argument. After Annulla it must still hold 01/02/2026 although the picker was
        // changed to 15/03/2026.
        QString date = L("01/02/2026");
        EXPECT_EQ(TFormDlgData::ShowForm(date), c.result);
        EXPECT_EQ(shown, L("01/02/2026"));
        EXPECT_EQ(date, L(c.date));
    }
}

class DestinationOfUseTest : public ConfirmationDialogsTest {
protected:
    void SetUp() override
    {
        // The base goes first because the statements below rely on inherited members: the
        // connection reached through body, dm and chapterS.
        ConfirmationDialogsTest::SetUp();
        // the expenditure chapter is financed through two destinations, each by its revenue chapter
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB) VALUES (9800001, 2026, 'E', 980, 1, 'UE1')"));
        // Chapter, article and UEB all differ from the first row, so showing the wrong chapter
        // cannot pass unnoticed.
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB) VALUES (9800002, 2026, 'E', 981, 2, 'UE2')"));
        exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9800901, 'Opere pubbliche')"));
        exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9800902, 'Mutui')"));
        // IDDESTUSO is the value the dialog takes and returns. 9800911 links revenue chapter
        // 9800001 and destination 9800901 to chapterS, and 9800912 does the same for 9800002 and
        // 9800902.
        exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (9800911, 9800001, ?, 9800901, 100)"),
             {chapterS.toLongLong()});
        exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (9800912, 9800002, ?, 9800902, 100)"),
             {chapterS.toLongLong()});
        // as the expenditure form points the shared look-ups at the commitment's chapter
        dm->VwFrmCfDestUsoDest->setSql(
            L("SELECT DISTINCT IDDEST, DESDEST, IDCAPITOLOS FROM VWFRMCFDESTUSO WHERE IDCAPITOLOS = :IDCAPITOLO"));
        // Chapters are narrowed by destination as well, so of the rows inserted here 9800902
        // leaves only 9800912 to choose.
        dm->VwFrmCfDestUsoCap->setSql(L("SELECT * FROM VWFRMCFDESTUSO WHERE IDCAPITOLOS = :IDCAPITOLOS AND IDDEST = :IDDEST"));
        dm->CfCapitoliPeg->open();
        // Leaves the dataset positioned on the expenditure chapter. A failed assertion in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(dm->CfCapitoliPeg->locate(L("IDCAPITOLO"), chapterS.toLongLong()));
    }
};

TEST_F(DestinationOfUseTest, TheChapterOfTheDestinationIsChosenTakenAwayOrLostWithAnotherDestination)
{
    struct Case {
        const char* name;
        const char* side;
        const char* destination;
        const char* use;
        std::function<void(TFormDlgDestUso&)> act;
        const char* button;
        // Values at opening, before act, which is why rows that change the destination still
        // expect 980\1 and UE1.
        const char *chapterShown, *uebShown;
        int result;
        const char* useOut;
    };
    const auto other = [](TFormDlgDestUso& d) { d.EdtDest->SetLookupValue(L("9800902")); };
    const auto cleared = [](TFormDlgDestUso& d) { d.BtnDelDest->click(); };
    // The destination must be set first: changing it empties the chapter, so the reverse order
    // would lose the choice of 9800912.
    const auto chosen = [](TFormDlgDestUso& d) {
        d.EdtDest->SetLookupValue(L("9800902"));
        d.EdtCapArtDest->SetLookupValue(L("9800912"));
    };
    // The last two rows make the same choices and differ only in the button: Conferma hands back
    // 9800912, Annulla leaves 9800911 in place.
    const Case cases[] = {
        {"kept", "S", "9800901", "9800911", {}, "BtnConferma", "980\\1", "UE1", 1, "9800911"},
        {"none at opening", "S", "", "", {}, "BtnConferma", "", "", 1, ""},
        {"taken away", "S", "9800901", "9800911", cleared, "BtnConferma", "980\\1", "UE1", 1, ""},
        {"another destination empties the chapter", "S", "9800901", "9800911", other, "BtnConferma", "980\\1", "UE1", 1, ""},
        {"another destination and its chapter", "S", "9800901", "9800911", chosen, "BtnConferma", "980\\1", "UE1", 1, "9800912"},
        {"abandoned", "S", "9800901", "9800911", chosen, "BtnAnnulla", "980\\1", "UE1", 2, "9800911"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString capArt, ueb, destShown, heading, sideLabel;
        TAttributeDialog::SetDriver([&](TAttributeDialog& d) {
            auto& dialog = static_cast<TFormDlgDestUso&>(d);
            capArt = dialog.EdtCapArtDest->currentText();
            ueb = dialog.LUeb->text();
            destShown = dialog.EdtDest->LookupValue();
            heading = dialog.LblDesCap->text();
            sideLabel = dialog.LblCap->text();
            if (c.act)
                c.act(dialog);
            // Checked after act, so it covers the chapter being absent from the start, removed
            // with the button, or lost through another destination. In each case the UEB and
            // description labels must be empty too.
            if (dialog.EdtCapArtDest->LookupValue().isEmpty()) {
                EXPECT_TRUE(dialog.LUeb->text().isEmpty());
                EXPECT_TRUE(dialog.LDesCapArtDest->text().isEmpty());
            }
            click(d, c.button);
            return d.result();
        });
        // Passed by reference and rewritten on Conferma, where an empty string means that no
        // chapter is linked.
        QString use = L(c.use);
        EXPECT_EQ(TFormDlgDestUso::ShowForm(L(" Cap/Art: 1/1 - UEB:U - Spese"), L(c.side), L(c.destination), use), c.result);
        EXPECT_EQ(heading, L(" Cap/Art: 1/1 - UEB:U - Spese"));
        EXPECT_EQ(sideLabel, L("Capitolo di spesa"));
        EXPECT_EQ(destShown, L(c.destination));
        EXPECT_EQ(capArt, L(c.chapterShown));
        EXPECT_EQ(ueb, L(c.uebShown));
        EXPECT_EQ(use, L(c.useOut));
    }
}

} // namespace
