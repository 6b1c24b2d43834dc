// The front page and supply of form 770: the supply code checked against a four-digit declaration
// year before anything is sent, the codes the lists store and read back, the values of both records
// by position, both saved together under the front page's lock, a refused save that keeps the input
// and the mode, another session's lock named, the question on closing with unsaved input.

#include "core/controls/CVEdit.h"
#include "core/table/FormTable.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/withholding/WithholdingDatabase.h"
#include "invoices/tests/VatTablesFixture.h"
#include "movements/tests/MovementHost.h"
#include "corvan_paths.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"
#include "withholding/DM770RecH.h"
#include "withholding/FrmFront770.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTest>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace corvan;
using corvan::withholding::TFormFront770;

namespace {

// The fixture behind these tests: each test gets the host's body and session, a data module on
// that session and, through open(), a form on that module. ScriptedResponder stands in for the
// user at message boxes: a test pushes the answers beforehand and reads back the texts and
// captions shown. Results are then checked in the database rather than through the form alone,
// with rows() for the two records and CFLOCKS for the lock.
class FrmFront770Test : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
        db::RegisterWithholdingDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        // The form takes its year from this option when it opens, so the option must be set before
        // open(). The supply code "77S14" used throughout these tests fits only because the year
        // is 2014.
        db::SqlRunner(body->connection()).exec(S("UPDATE CFOPZIONI SET OPZIONE = '2014' WHERE DESOPZIONE = 'ESERCORSO'"));
        dm = std::make_unique<withholding::TDM770RecH>(&session);
    }
    void TearDown() override
    {
        // The form holds a plain pointer to the data module, and the module one to the session of
        // the host. They are therefore destroyed from the outside in, before the base class tears
        // down.
        form.reset();
        dm.reset();
        MovementHost::TearDown();
    }
    // Returns a plain pointer; the fixture keeps ownership. A test that opens a second time resets
    // the form first, because make_unique would otherwise build the new form while the old one
    // still exists.
    TFormFront770* open(const QString& rights = S("11111"))
    {
        form = std::make_unique<TFormFront770>(dm.get());
        form->Setup(S("Gestione 770"), S("ADMIN"), rights);
        form->Open();
        form->show();
        return form.get();
    }
    // a supply of the body and its front page, typed
    void type(const char* supply)
    {
        // Fills what a valid save needs, except the year, which stays as the form has it; a test
        // that varies the year sets it itself. The form must already be in modification mode. The
        // same denomination goes into PNF.DESDENOMIN for the supply and DESDENOM for the front
        // page, and both value lists are later checked for it.
        form->edtCodFornitura->SetText(S(supply));
        form->cmbTpForn->setCurrentIndex(0);
        form->edtCFForn->SetText(S("00123450789"));
        form->rgrpFornitore[TFormFront770::PersonaNonFisica]->click();
        form->Edit(S("PNF.DESDENOMIN"))->SetText(S("COMUNE DI PROVA"));
        form->Edit(S("CFSSOGGDICH"))->SetText(S("00123450789"));
        form->Edit(S("DESDENOM"))->SetText(S("COMUNE DI PROVA"));
    }
    // An empty string means that no box was shown, and the count is tested first so that last() is
    // not asked of an empty list.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // The two counts are joined as text, not added: "00" is neither record, "11" is one of each,
    // and "10" or "01" would be a half-finished save.
    QString rows() { return value(S("SELECT COUNT(*) FROM CF770RECA")) + value(S("SELECT COUNT(*) FROM CF770RECB")); }

    corvan::testing::ScriptedResponder boxes;
    std::unique_ptr<withholding::TDM770RecH> dm;
    std::unique_ptr<TFormFront770> form;
};

// All cases run on one form and one database, so their order matters: the three refusals come
// first, while both tables are still empty, then the two saves.
TEST_F(FrmFront770Test, TheSupplyCodeIsCheckedAgainstTheYearBeforeAnythingIsSent)
{
    open();
    EXPECT_EQ(form->EdtCodAnno->GetText(), S("2014"));
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    // a wrong code says the one the year expects and offers it: No keeps what was typed, Si saves it
    const QString offer = S(" Il codice del modello 770S del 2014 è \"77S14\": inserirlo e salvare?");
    // For 2014 the expected code is "77S14", ending in the last two digits of the year. Year "14"
    // with that same code is still refused with the message on the year, so two digits are not
    // enough even when the code would agree.
    const struct {
        const char* year;
        const char* supply;
        MsgResult answer;
        QString message; // the last one shown
        bool saved;
        const char* kept; // the supply code afterwards
    } cases[] = {
        { "2014", "77S13", ResultNo,
            S("Il Codice Fornitura \"77S13\" non è congruente con il modello 770S corrente.") + offer, false,
            "77S13" },
        { "2014", "", ResultNo,
            S("Il Codice Fornitura non è congruente con il modello 770S corrente.") + offer, false, "" },
        { "14", "77S14", ResultOk, S("Indicare l'anno della dichiarazione con quattro cifre."), false,
            "77S14" },
        { "2014", "77S13", ResultYes, S("Frontespizio e fornitura del modello 770 salvati."), true, "77S14" },
        { "2014", "77S14", ResultOk, S("Frontespizio e fornitura del modello 770 salvati."), true, "77S14" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply);
        // A refused save leaves the form in modification mode and a successful one returns it to
        // consultation, so the mode has to be requested again before the last case.
        if (form->Mode() != table::ModeModifica)
            ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
        // The year is set again in each case because the third one leaves "14" in the field.
        form->EdtCodAnno->SetText(S(c.year));
        type(c.supply);
        boxes.clear();
        // One answer is queued per case. With ResultYes it goes to the question offering the right
        // code, and the confirmation of the save follows as a further box.
        boxes.push(c.answer);
        const bool saved = form->Salva();
        EXPECT_EQ(saved, c.saved);
        // Compares the last box only: after Yes the question has already been replaced by the
        // message of the successful save.
        EXPECT_EQ(lastText(), c.message);
        EXPECT_EQ(form->edtCodFornitura->GetText(), S(c.kept));
        if (!c.saved) {
            EXPECT_EQ(rows(), S("00"));
            EXPECT_EQ(form->Mode(), table::ModeModifica);
        }
    }
    // The row holds the corrected code, although "77S13" was typed in the fourth case.
    EXPECT_EQ(value(S("SELECT CODFORNITURA FROM CF770RECA")), S("77S14"));
    // Two successful saves have run by now and still leave one row per table, so the second save
    // updated the records instead of adding new ones.
    EXPECT_EQ(rows(), S("11"));
    EXPECT_EQ(form->Mode(), withholding::ModeConsultazione);
    // The lock is taken under the name CF770RECB although two tables are written; a successful
    // save gives it back.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CF770RECB'")), S("0"));
}

// The e-mail takes up to 100 characters on the page but record B of the file only 97: a longer one
// is refused when the clerk saves, naming the field, and nothing is saved; 97 are saved whole.
TEST_F(FrmFront770Test, AnEmailLongerThanTheFileTakesIsRefusedOnSaving)
{
    open();
    // The accepted length comes last on purpose: the two refusals assert empty tables, which would
    // no longer hold after a save.
    for (const int length : { 98, 100, 97 }) {
        SCOPED_TRACE(length);
        if (form->Mode() != table::ModeModifica)
            QTest::mouseClick(form->BtnModifica, Qt::LeftButton);
        type("77S14");
        controls::TCVEdit* mail = form->Edit(S("DESEMAIL"));
        // The address is typed key by key instead of being set, so that whatever limit the field
        // puts on input takes part. Select all and Delete first remove the address left by the
        // previous pass.
        mail->setFocus();
        mail->selectAll();
        QTest::keyClick(mail, Qt::Key_Delete);
        // "@prova.it" has 9 characters, so the address comes out at exactly the wanted length: for
        // 98, 89 letters and the 9 of the domain.
        const QString typed = QString(S("a")).repeated(length - 9) + S("@prova.it");
        QTest::keyClicks(mail, typed);
        // Shows that the field itself accepted all the characters, even 100. Without this a field
        // that cut the input would make the refusal below look like a fault of the save.
        ASSERT_EQ(mail->GetText(), typed);
        boxes.clear();
        QTest::mouseClick(form->BtnConferma, Qt::LeftButton);
        if (length == 97) {
            EXPECT_EQ(lastText(), S("Frontespizio e fornitura del modello 770 salvati."));
            EXPECT_EQ(value(S("SELECT DESEMAIL FROM CF770RECB")), typed);
            continue;
        }
        EXPECT_TRUE(lastText().contains(S("\"Indirizzo di posta elettronica\""))) << lastText().toStdString();
        // The message gives the actual length, so with 98 characters it ends in "ne contiene 98".
        EXPECT_TRUE(lastText().contains(S("al massimo 97 caratteri: ne contiene %1").arg(length)))
            << lastText().toStdString();
        EXPECT_EQ(rows(), S("00")) << "neither record";
        EXPECT_EQ(form->Mode(), table::ModeModifica);
        EXPECT_EQ(mail->GetText(), typed) << "what was typed stays";
    }
}

TEST_F(FrmFront770Test, TheListsStoreTheirCodesAndReadThemBack)
{
    // Several supplier items share code "10", so reading back cannot tell them apart and settles
    // on the first: item 7 stores "10" and returns as item 4. The other listed codes return to
    // their own item.
    const struct {
        int item;
        const char* code;
        int readBack;
    } supplier[] = {{0, "01", 0}, {1, "06", 1}, {2, "07", 2}, {3, "08", 3}, {4, "10", 4}, {7, "10", 4}};
    for (const auto& c : supplier) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(TFormFront770::CodiceTpForn(c.item), S(c.code));
        EXPECT_EQ(TFormFront770::ItemTpForn(S(c.code)), c.readBack);
    }
    // At the points checked, items up to 45 store their own number and those from 46 on store the
    // number plus 4: 46 gives "50" and 55 gives "59". Item 0 is the empty choice and stores an
    // empty code. The mapping has no shared codes here, so it must hold in both directions.
    const struct {
        int item;
        const char* code;
    } nature[] = {{0, ""}, {1, "1"}, {45, "45"}, {46, "50"}, {55, "59"}};
    for (const auto& c : nature) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(TFormFront770::CodiceNatGiur(c.item), S(c.code));
        EXPECT_EQ(TFormFront770::ItemNatGiur(S(c.code)), c.item);
    }

    // stored rows read into the form and sent back as they were
    open();
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    type("77S14");
    // Item 6 is another of those that store "10"; after reopening, the list is expected on item 4.
    form->cmbTpForn->setCurrentIndex(6);
    form->Combo(S("CODNATGIUR"))->setCurrentIndex(46);
    form->Combo(S("CODSITUAZ"))->setCurrentIndex(4);
    form->Combo(S("CODSOGG5"))->setCurrentIndex(4);
    form->Box(S("INDCONFERMA"))->setChecked(true);
    ASSERT_TRUE(form->Salva()) << lastText().toStdString();
    EXPECT_EQ(value(S("SELECT CODTPFORNITORE FROM CF770RECA")), S("10"));
    // The three codes joined: "50" from item 46, "5" from item 4 of CODSITUAZ and "4" from item 4
    // of CODSOGG5. In CODSITUAZ the stored code therefore differs from the item's position, and
    // storing the index would give "5044".
    EXPECT_EQ(value(S("SELECT CODNATGIUR || CODSITUAZ || CODSOGG5 FROM CF770RECB")), S("5054"));
    // The form is discarded so that what follows can come only from the stored rows and not from
    // controls still holding the input.
    form.reset();
    open();
    EXPECT_EQ(form->cmbTpForn->currentIndex(), 4);
    EXPECT_EQ(form->Combo(S("CODNATGIUR"))->currentIndex(), 46);
    EXPECT_EQ(form->Combo(S("CODSITUAZ"))->currentIndex(), 4);
    EXPECT_EQ(form->Combo(S("CODSOGG5"))->currentIndex(), 4);
    EXPECT_TRUE(form->Box(S("INDCONFERMA"))->isChecked());
    const QStringList a = form->ValoriFornitura(), b = form->ValoriFrontespizio();
    // The values are matched by position, so one added, dropped or moved shifts all those after
    // it. The sizes are asserted first, which also stops the test before at() is given an index
    // beyond the end.
    ASSERT_EQ(a.size(), 26);
    ASSERT_EQ(b.size(), 103);
    EXPECT_EQ(a.at(23), S("0"));
    EXPECT_EQ(a.at(24), S("0"));
    EXPECT_EQ(a.at(14), S("COMUNE DI PROVA"));
    EXPECT_EQ(b.at(5), S("E"));
    // Position 27 carries the stored code "50" and not 46, the item chosen in the list.
    EXPECT_EQ(b.at(27), S("50"));
    EXPECT_EQ(b.at(12), S("COMUNE DI PROVA"));
    // With this variable set to a folder, a picture of the form is saved there to be looked at; no
    // check depends on it.
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty()) {
        form->resize(1366, 768);
        form->grab().save(QString::fromLocal8Bit(keep) + S("/FormFront770.png"));
    }
}

TEST_F(FrmFront770Test, BothRecordsOrNeitherUnderTheLockAndUnsavedInputAsks)
{
    // A second session of the same body takes the table lock directly through the stored function,
    // as another workstation would.
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO-PC"));
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("CF770RECB"), QString::number(other)}).result, 1);
    open();
    // The refusal comes as a false result and a message, and the form stays in consultation.
    EXPECT_FALSE(form->ImpostaModo(table::ModeModifica));
    EXPECT_EQ(form->Mode(), withholding::ModeConsultazione);
    EXPECT_TRUE(lastText().contains(S("ALTRO-PC")) || lastText().contains(S("ADMIN"))) << lastText().toStdString();
    // The lock is released with the same session number that took it; otherwise the modifications
    // further down would be refused as well.
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRlsTab"), {S("CF770RECB"), QString::number(other)}).result, 1);

    // without the right to modify there is no modification
    form.reset();
    open(S("11000"));
    EXPECT_FALSE(form->BtnModifica->isEnabled());
    // The method is called directly as well, because a disabled button alone would not show that
    // the right is checked when the mode changes.
    EXPECT_FALSE(form->ImpostaModo(table::ModeModifica));
    form.reset();

    open();
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    type("77S14");
    {
        // The braces limit how long the refusal lasts. The function that writes CF770RECB fails
        // with a known text, which must reach the user unchanged.
        corvan::invoices::testing::RefusingFunction refused("pk770", "fnCF770RECBInsUpd", "Frontespizio rifiutato");
        EXPECT_FALSE(form->Salva());
        EXPECT_EQ(lastText(), S("Frontespizio rifiutato"));
    }
    // Only the second record's function was made to refuse, yet CF770RECA is empty too: the two
    // records stand or fall together.
    EXPECT_EQ(rows(), S("00"));
    EXPECT_EQ(form->Mode(), table::ModeModifica);
    EXPECT_EQ(form->Edit(S("PNF.DESDENOMIN"))->GetText(), S("COMUNE DI PROVA"));

    // Closing is tried twice with the input still unsaved: Cancel leaves the window open and the
    // lock held, OK closes the window and releases the lock.
    boxes.push(ResultCancel);
    form->reject();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(lastText(), S(" Annullare l'operazione in corso ?"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CF770RECB'")), S("1"));
    boxes.push(ResultOk);
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CF770RECB'")), S("0"));
}

} // namespace

namespace {

// Both prints read the stored records as last saved, also while the form holds other input, under the
// year of the declaration; with no front page both say "Dati non trovati.".
TEST_F(FrmFront770Test, ThePrintsShowTheStoredRecordsUnderTheYear)
{
    // The layouts are read from the source tree. This is a program-wide setting, so it is put back
    // at the end of the test.
    print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    std::vector<std::shared_ptr<report::Document>> printed;
    // The hook receives each document by reference, so a copy is kept for the checks below. The
    // hook is static and refers to the local vector, which is why it is removed before the test
    // ends.
    TFormFront770::SetPrintHook([&](const report::Document& d) { printed.push_back(std::make_shared<report::Document>(d)); });
    open();
    EXPECT_FALSE(form->StampaFrontespizio());
    EXPECT_EQ(lastText(), S("Dati non trovati."));
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    type("77S14");
    form->Box(S("INDQUADROSS"))->setChecked(true);
    form->Box(S("INDCONFERMA"))->setChecked(true);
    ASSERT_TRUE(form->Salva()) << lastText().toStdString();
    // Saving returned the form to consultation, so the mode is requested again in order to leave
    // an unsaved name on the page while printing.
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    form->Edit(S("DESDENOM"))->SetText(S("NON ANCORA SALVATO"));
    ASSERT_TRUE(form->StampaFrontespizio());
    ASSERT_TRUE(form->StampaFornitura());
    ASSERT_EQ(printed.size(), 2u);
    // The documents arrive in the order of the two calls above: the front page at 0, the supply at
    // 1.
    const QString front = printed.at(0)->plainText(), supply = printed.at(1)->plainText();
    for (const char* e : {"Modello 770 Semplificato 2014 - Frontespizio", "Dati relativi al Sostituto", "COMUNE DI PROVA", "00123450789",
                          "Soggetto 5 che sottoscrive la relazione di revisione"})
        EXPECT_TRUE(front.contains(S(e))) << e;
    // This is the check that tells stored data from screen data: the form shows this name at the
    // time of printing, the record does not.
    EXPECT_FALSE(front.contains(S("NON ANCORA SALVATO")));
    for (const char* e : {"Modello 770 Semplificato 2014  - Fornitura", "77S14", "Persona non fisica", "COMUNE DI PROVA"})
        EXPECT_TRUE(supply.contains(S(e))) << e;
    // the box of schedule SS saved ticked prints ticked
    int ticked = 0;
    // Counts the ticked boxes over all the pages of the front page. The expected 2 are INDQUADROSS
    // and INDCONFERMA, so any further box printed as ticked breaks the test, not just a missing
    // one.
    for (const report::Page& page : printed.at(0)->pages)
        for (const report::DrawItem& it : page.items)
            ticked += it.kind == report::DrawItem::Check && it.checked;
    EXPECT_EQ(ticked, 2) << "SS and the confirmed return, as saved";
    if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
        for (int i = 0; i < 2; ++i)
            report::exportPng(*printed.at(size_t(i)), keep + (i ? S("/RptFornitura770.png") : S("/RptFrontespizio770.png")));
    TFormFront770::SetPrintHook({});
    print::setProgramFolder({});
}

// The representative's fiscal code and the auditor sections warn on what the user does, never block,
// and loading warns of nothing.
TEST_F(FrmFront770Test, TheCrossChecksWarnOnTheUsersChanges)
{
    open();
    // Setup is repeated with another title so that the captions can be told apart: open() used
    // "Gestione 770", the very title one of the warnings carries by itself.
    form->Setup(S("Modello 770"), S("ADMIN"), S("11111"));
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    const QString lengthWarning = S("Se il Codice fiscale è numerico oppure ha lunghezza inferiore a 16, è obbligatorio inserire solo la Denominazione "
                                    "alternativamente ai campi Cognome, Nome, Sesso, Data-Comune-Prov. di nascita.");
    // The warning needs both halves: a surname and a code that is numeric or shorter than 16. The
    // 11 digits warn with ROSSI and not without a surname; the 16 characters of the last code do
    // not warn.
    const struct {
        const char* surname;
        const char* code;
        bool warns;
    } representative[] = {{"ROSSI", "01234567890", true}, {"", "01234567890", false}, {"ROSSI", "RSSMRA80A01H501U", false}};
    for (const auto& c : representative) {
        SCOPED_TRACE(c.code);
        boxes.clear();
        form->Edit(S("DESCOGNOMERF"))->SetText(S(c.surname));
        // All but the last character is set by program and the last one is typed, so the check is
        // reached by a user's change. In the third case the 15 characters set here would be too
        // short beside the surname, so a warning raised by SetText would show up as a failure.
        form->Edit(S("CODFISRF"))->SetText(S(c.code).chopped(1));
        QTest::keyClicks(form->Edit(S("CODFISRF")), S(c.code).right(1));
        EXPECT_EQ(!boxes.boxes().isEmpty() && boxes.last().text == lengthWarning, c.warns);
        EXPECT_EQ(form->Edit(S("CODFISRF"))->GetText(), S(c.code)) << "the value stays as typed";
    }
    const QString needsCode = S("Attenzione: se è stato selezionato un valore per la casella \"Soggetto\" deve essere presente il \"Codice Fiscale\".");
    const QString needsSubject = S("Attenzione: se presente il \"Codice Fiscale\" selezionare un valore per la casella \"Soggetto\".");
    const QString noSignature = S("Attenzione: selezionando la casella \"Soggetto\" a \"3\" non deve essere selezionata la \"Firma\".");
    const QString needsSignature = S("Attenzione: se è stato selezionato un valore per la casella \"Soggetto\" oppure è presente il \"Codice Fiscale\" deve "
                                     "essere selezionata la \"Firma\".");
    const QString numeric = S("Attenzione: il \"Codice Fiscale\" del Soggetto deve essere numerico.");
    // The four things a user can do in an auditor section. Each row of the table first puts the
    // section into a state and then performs one of them, since the warnings depend on the action
    // as well as on the data.
    enum Act { Subject, Sign, Unsign, LeaveCode };
    const struct {
        int section;
        const char* code;
        int subject;
        Act act;
        QStringList said;
        bool ownTitle; // the last box has the subject list's own title, not the form's
    } auditors[] = {
        {1, "", 0, LeaveCode, {}, false}, // an empty section never warns
        {2, "01234567890", 3, Subject, {numeric}, false}, // (3) asks a numeric code
        {2, "01234567890", 3, Unsign, {}, false}, // (3) without signature: nothing
        {2, "01234567890", 3, Sign, {noSignature}, false}, // (3) signed warns
        {3, "RSSMRA80A01H501U", 1, Unsign, {needsSignature}, false}, // (1) with the signature cleared
        {4, "RSSMRA80A01H501U", 0, Subject, {needsSubject}, true},
        {5, "", 4, LeaveCode, {needsCode, needsSignature}, false}, // a subject without code, nor signed
    };
    // The control names are built from the section number: section 3 uses CODSOGG3, INDFIRMASOGG3
    // and CFSSOGG3.
    for (const auto& c : auditors) {
        SCOPED_TRACE(c.section);
        const QString n = QString::number(c.section);
        QComboBox* subject = form->Combo(S("CODSOGG") + n);
        QCheckBox* signature = form->Box(S("INDFIRMASOGG") + n);
        form->Edit(S("CFSSOGG") + n)->SetText(S(c.code));
        subject->setCurrentIndex(c.subject);
        // The signature starts opposite to what the click must produce: ticked for Unsign, clear
        // for Sign. For the other two actions it stays clear, which is why section 5 also reports
        // the missing signature.
        signature->setChecked(c.act == Unsign);
        // Cleared after the state is prepared, so that only the boxes raised by the action itself
        // are compared.
        boxes.clear();
        switch (c.act) {
        case Subject:
            // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
            // sent by hand. The same goes for editingFinished, which setting the text does not
            // emit, while click() on the signature emits its own signals.
            emit subject->activated(c.subject);
            break;
        case Sign:
        case Unsign:
            signature->click();
            break;
        case LeaveCode:
            emit form->Edit(S("CFSSOGG") + n)->editingFinished();
            break;
        }
        QStringList said;
        for (const MsgRequest& b : boxes.boxes())
            said << b.text;
        // The whole list is compared, so number and order count: in section 5 the missing code is
        // reported before the missing signature.
        EXPECT_EQ(said, c.said);
        if (!said.isEmpty())
            EXPECT_EQ(boxes.last().caption, c.ownTitle ? S("Gestione 770") : S("Modello 770"));
    }
    // loading what was typed raises none of them
    form->Abbandona();
    // Cleared after the input is abandoned, so that the count below covers the loading alone.
    boxes.clear();
    form->CaricaFrontespizio();
    EXPECT_EQ(boxes.count(), 0);
}

// The "Ente" page groups the declarant, the natural person and the other subject; a group takes input
// only for its kind of declarant.
TEST_F(FrmFront770Test, TheEntePageGroupsItsDataByKindOfDeclarant)
{
    open();
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    // parentWidget() is the immediate parent, so these checks fail if a field is moved into
    // another container, even one nested in the right group.
    EXPECT_EQ(form->Edit(S("DESDENOM"))->parentWidget(), form->GBSostituto);
    EXPECT_EQ(form->Edit(S("DTANASC"))->parentWidget(), form->GBPersoneFisiche);
    EXPECT_EQ(form->Edit(S("RES.DESCITTA"))->parentWidget(), form->GBPersoneFisiche);
    EXPECT_EQ(form->Edit(S("DOM.DESCITTA"))->parentWidget(), form->GBAltriSoggetti);
    EXPECT_EQ(form->Combo(S("CODNATGIUR"))->parentWidget(), form->GBAltriSoggetti);
    // A denomination opens the group of other subjects, a surname that of natural persons, and
    // with neither both stay closed. Both fields are written in each case, since the form keeps
    // the values of the previous one.
    const struct {
        const char *surname, *denomination;
        bool natural, other;
    } cases[] = {{"", "COMUNE DI PROVA", false, true}, {"ROSSI", "", true, false}, {"", "", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surname);
        form->Edit(S("DESCOGNOME"))->SetText(S(c.surname));
        form->Edit(S("DESDENOM"))->SetText(S(c.denomination));
        EXPECT_EQ(form->GBPersoneFisiche->isEnabled(), c.natural);
        EXPECT_EQ(form->GBAltriSoggetti->isEnabled(), c.other);
    }
}

// The body is the declarant: a front page not yet saved offers the body's fiscal code, name and seat
// from its options; what a saved front page holds stays, and a natural declarant gets no body's name.
TEST_F(FrmFront770Test, TheFrontPageOffersTheBodysOwnData)
{
    db::SqlRunner sql(body->connection());
    const auto option = [&](const char* name) { return sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {S(name)}).toString(); };
    // With an empty option the comparison below could succeed on empty fields and prove nothing.
    ASSERT_FALSE(option("CODFISCENTE").isEmpty());
    // The name is put together as the form is expected to do it: type, space, name, in capitals. A
    // type "Comune di" and a name "Prova" would give "COMUNE DI PROVA"; trimming removes the space
    // left when one of the two is empty.
    const QString name = (option("TIPENTE") + S(" ") + option("NOMENTE")).trimmed().toUpper();
    const auto shown = [&] {
        QStringList out;
        for (const char* c : {"CFSSOGGDICH", "DESDENOM", "DESCITTASEDE", "DESPROVSEDE", "DESINDIRSEDE", "CODCAPSEDE", "DESCOGNOME"})
            out << form->Edit(S(c))->GetText();
        return out.join(S("|"));
    };
    open();
    // The order follows the columns listed in shown(). The last value, the surname, must be empty,
    // since the body is not a natural person.
    EXPECT_EQ(shown(), QStringList({option("CODFISCENTE"), name, option("COMUNEENTE").toUpper(), option("PROVENTE").toUpper(),
                                    option("INDENTE").toUpper(), option("CAPENTE"), QString()})
                           .join(S("|")));
    EXPECT_TRUE(form->GBAltriSoggetti->isEnabled()) << "the body's name opens its group";
    // saved once, the front page shows what it holds
    ASSERT_TRUE(form->ImpostaModo(table::ModeModifica));
    // Replaces the offered fiscal code and name with other values; together with the changed town
    // they show whether reopening keeps the stored data or offers the options again.
    type("77S14");
    form->Edit(S("DESCITTASEDE"))->SetText(S("ALTROVE"));
    ASSERT_TRUE(form->Salva()) << lastText().toStdString();
    form.reset();
    open();
    EXPECT_EQ(form->Edit(S("CFSSOGGDICH"))->GetText(), S("00123450789"));
    EXPECT_EQ(form->Edit(S("DESDENOM"))->GetText(), S("COMUNE DI PROVA"));
    EXPECT_EQ(form->Edit(S("DESCITTASEDE"))->GetText(), S("ALTROVE"));
    // a natural declarant keeps surname and name, with the body's fiscal code only where none is stored
    sql.exec(S("UPDATE CF770RECB SET DESDENOM = NULL, DESCITTASEDE = NULL, DESPROVSEDE = NULL, DESINDIRSEDE = NULL, CODCAPSEDE = NULL, "
               "DESCOGNOME = 'ROSSI', DESNOME = 'MARIO', CFSSOGGDICH = NULL"));
    form.reset();
    open();
    // Only the missing fiscal code is filled in. Denomination and seat are NULL in the row as
    // well, but with a surname stored they stay empty instead of taking the body's data.
    EXPECT_EQ(shown(), QStringList({option("CODFISCENTE"), QString(), QString(), QString(), QString(), QString(), S("ROSSI")}).join(S("|")));
}

// The coded lists show each code with its description, and what they store stays the code.
TEST_F(FrmFront770Test, TheCodedListsShowCodeAndDescription)
{
    open();
    // Items are given by position, which is not the code: in CODNATGIUR item 46 shows code 50.
    // CODSEZIONE has a real entry at position 0, where other lists have the empty item.
    const struct {
        const char* column;
        int item;
        const char* text;
    } cases[] = { { "CODSTATO", 1, "1 - Soggetto in normale attività" },
        { "CODSTATO", 4, "4 - Soggetto estinto" },
        { "CODCARICARF", 14,
            "14 - Soggetto che sottoscrive la dichiarazione per conto di una pubblica amministrazione" },
        { "CODSEZIONE", 0, "SEZIONE I - Trasmissione integrale modello 770 Semplificato" },
        { "CODSOGG5", 4, "(4) - Collegio sindacale" },
        { "CODIMPTEL", 2, "(2) - La dichiarazione è stata predisposta da chi effettua l'invio" },
        { "CODNATGIUR", 1, "1 - Società in accomandita per azioni" },
        { "CODNATGIUR", 15, "15 - Enti pubblici non economici" },
        { "CODNATGIUR", 46,
            "50 - Società per azioni, aziende speciali e consorzi degli enti locali (artt. 31, 113, 114, 115 "
            "e 116 del D.Lgs. n. 267/2000)" },
        { "CODNATGIUR", 55, "59. Rete di imprese" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // A column without a list is stopped here, before the pointer is used.
        ASSERT_NE(form->Combo(S(c.column)), nullptr);
        EXPECT_EQ(form->Combo(S(c.column))->itemText(c.item), S(c.text));
    }
    EXPECT_EQ(form->Combo(S("CODCARICARF"))->count(), 16) << "the empty item and the fifteen roles";
    // One empty item, 45 items up to code 45 and ten more from code 50 to 59. The loop below
    // starts at 1 to skip the empty one and compares the code alone, since the separator varies:
    // "50 - " but "59. ".
    EXPECT_EQ(form->Combo(S("CODNATGIUR"))->count(), 56) << "the empty item and the 55 legal natures";
    // every legal nature and every supplier type shows the code it stores before its description
    for (int i = 1; i < form->Combo(S("CODNATGIUR"))->count(); ++i)
        EXPECT_TRUE(form->Combo(S("CODNATGIUR"))->itemText(i).startsWith(TFormFront770::CodiceNatGiur(i)))
            << i;
    ASSERT_EQ(form->cmbTpForn->count(), 8);
    for (int i = 0; i < 8; ++i) {
        const QString text = form->cmbTpForn->itemText(i);
        EXPECT_TRUE(text.startsWith(TFormFront770::CodiceTpForn(i) + S(" - "))) << text.toStdString();
        // Code and separator, such as "10 - ", take 5 characters, so more than 8 means at least
        // four of description. This matters for the items that share code "10", where the code
        // alone does not distinguish them.
        EXPECT_GT(text.size(), 8) << "a description after the code";
    }
}

} // namespace
