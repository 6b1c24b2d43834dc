// The register of property deeds: a deed entered with two parties and its card printed in either
// language; the deed's and the parties' locks taken, refused and released however their windows
// close; a location chosen on the card shown saved at once; the list narrowed by its trees and search; the municipality routine serving the creditor
// editor with no register open; an asset's card naming its deed; the cadastre prints with their
// required filter.

#include "inventory/real_estate/FrmAttiPr.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "corvan_paths.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDlgCredDeb.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "inventory/common/RecordTexts.h"
#include "inventory/real_estate/FrmDlgAttori.h"
#include "inventory/real_estate/FrmGestBI.h"
#include "inventory/real_estate/FrmStampaCatasto.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Drives the deed register's form through its own methods and controls, and checks the outcome in
// the tables, in the form's mode and in the last message the responder caught. SetUp stores one
// deed type, one transfer type and the subjects 9791 and 9792; entered() saves a deed on top of
// them and party() prepares the answer to the party dialog. Dialogs and questions open inside a
// call on the form, so their driver or answer has to be in place before that call. The tests of
// the municipality routine and of the cadastre prints leave `form` empty.
class FrmAttiPrTest : public corvan::inventory::testing::RealEstatePrintHost {
protected:
    void SetUp() override
    {
        // The host comes up first because the lines below already insert and query through it;
        // TearDown takes it down last for the same reason.
        PrintHostOn::SetUp();
        options.values.insert(S("ORDCOLLANG"), S("01------"));
        // Postcode and province must both be filled, since later tests compare them with what the
        // controls show and two empty texts would prove nothing. MIN keeps the choice the same for
        // the same data.
        city = value(S("SELECT MIN(IDRCITTA) FROM VWFRMCPCITTA WHERE INDESTERO = 'N' AND LENGTH(CODCAP) = 5 AND DESSIGLAPROV IS NOT NULL"));
        // The sign ‡ parts the Italian text from the German one; the card printed with language
        // '0' must show "Compravendita".
        insert(S("PITIPIATTOPR"), { { S("IDTIPOATTOPR"), 901 }, { S("DESTIPOATTOPR"), S("Compravendita‡Kaufvertrag") } });
        insert(S("PITIPITRANS"), { { S("IDTIPOTRANS"), 901 }, { S("DESTIPOTRANS"), S("Acquisto‡Erwerb") } });
        // The two kinds matter: the party of kind F gets the details button, the one of kind G
        // does not. `city` must be read before this, as person() stores it.
        person(9791, "F", "Rossi Mario");
        person(9792, "G", "Edilizia Alpina");
        // The hooks are static, so they belong to the class and not to one form; they must be set
        // before a form opens a party window.
        TFormAttiPr::SetPartyDialogs([](TFormAttiPr& f, const QString& mode) { return TFormDlgAttori::ShowForm(f, mode); },
            [](TFormAttiPr& f) { TFormDlgDettAttore::ShowForm(f); });
    }
    void TearDown() override
    {
        // The form goes while its database and hooks still exist. The hooks and the driver are
        // then emptied because they outlive the test, and the driver of the lock test holds
        // references to that test's local variables.
        form.reset();
        TFormAttiPr::SetPartyDialogs({}, {});
        TFormDlgAttori::SetDriver({});
        PrintHostOn::TearDown();
    }
    void person(qint64 id, const char* kind, const char* name)
    {
        // Both subjects get the same address, tax code and birth data whatever their kind, so only
        // key, kind and name tell them apart. The residence is `city`, which the creditor editor
        // test reads back.
        insert(S("CFANAGRCREDDEB"), { { S("IDCREDDEB"), id }, { S("FLCREDDEB"), S("D") }, { S("FLTIPOSOGG"), S(kind) }, { S("RAGSOC"), S(name) },
                                        { S("DENOMINAZIONE"), S(name) }, { S("INDATTIVO"), S("S") }, { S("INDIRIZZO"), S("Via Alta 3") },
                                        { S("FLAVVPAG"), S("N") }, { S("IDRCITTARES"), city.toLongLong() }, { S("CODFISC"), S("RSSMRA70A01H501U") },
                                        { S("SESSO"), S("M") }, { S("DTANAS"), S("1970-01-01") }, { S("IDRCITTANAS"), city.toLongLong() } });
    }
    void open(const char* rights = "11111") { form = std::make_unique<TFormAttiPr>(S("Atti di Proprietà"), S("ADMIN"), S(rights)); }
    // A deed entered through the card.
    QString entered(const char* number, const char* subject)
    {
        // Works from the list as well as from a card: a second deed is entered while the form
        // still stands in ModeRicerca on the first.
        form->Inserimento();
        EXPECT_EQ(form->Mode(), TFormAttiPr::ModeInserimento);
        form->EdtNumAtto->SetText(S(number));
        form->CBTipoAtto->SetLookupValue(S("901"));
        form->CBTipoTrans->SetLookupValue(S("901"));
        // The deed's date and the registration's differ by a day on purpose: a search for
        // 11/03/2024 must find nothing, which shows that the deed's date is the one compared.
        form->EdtDataAtto->SetText(S("10/03/2024"));
        form->MOggetto->SetMLText(S(subject));
        form->MNotaio->SetMLText(S("Notaio Bianchi"));
        form->EdtIdCittaReg->SetText(city);
        form->EdtNumReg->SetText(S("44"));
        form->EdtDataReg->SetText(S("11/03/2024"));
        // The count is looked at before the last message is read, as a failure may have left no
        // message.
        EXPECT_TRUE(form->Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
        EXPECT_EQ(form->Mode(), TFormAttiPr::ModeRicerca);
        // The key comes from the card shown after the save, so the caller need not know which
        // number the database gave.
        return form->ChiaveAtto();
    }
    // The party dialog as the user fills it.
    void party(const char* subject, const char* flag, bool confirm = true)
    {
        // Only prepares the answer: the dialog opens later, in InserisciAttore(), when this
        // function has returned. The lambda therefore copies its values. A null subject or flag
        // leaves what the dialog proposes, and the driver stays in force until another replaces
        // it.
        TFormDlgAttori::SetDriver([=](TFormDlgAttori& d) {
            if (subject)
                d.EdtIdCredDeb->SetText(S(subject));
            if (flag)
                d.RGAttivoPass->SetValue(S(flag));
            if (confirm)
                d.Conferma();
            else
                d.close(); // the window's close icon
        });
    }
    int locks(const char* table, const QString& key)
    {
        // The key is matched by its beginning because a party's lock has a longer key that starts
        // with the deed's, so the deed's key alone serves both tables.
        return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE LIKE ?"), { S(table), key + S("%") }).toInt();
    }

    std::unique_ptr<TFormAttiPr> form;
    // Kept as text because the controls take it so; the inserts and queries turn it into a number.
    QString city;
};

TEST_F(FrmAttiPrTest, ADeedWithTwoPartiesIsSavedAndItsCardPrintedInEitherLanguage)
{
    open();
    // the mandatory fields first: nothing is sent without them
    form->Inserimento();
    form->EdtNumAtto->SetText(QString());
    EXPECT_FALSE(form->Conferma());
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati."));
    EXPECT_EQ(form->EdtProgrInv->GetText(), S("1")) << "the inventory number proposed";
    form->CBTipoAtto->SetLookupValue(S("901"));
    form->EdtDataAtto->SetText(S("01/05/2024"));
    // Type and date are set before the number is asked for. No deed is stored yet, so the answer
    // is 1.
    form->CalcolaNumero();
    EXPECT_EQ(form->EdtNumAtto->GetText(), S("1"));
    // The answer is queued before Abbandona() asks its question. An insert begun from the list
    // goes back to ModeViste, while a change abandoned in the lock test goes back to ModeRicerca.
    responder.push(ResultYes);
    form->Abbandona();
    EXPECT_EQ(form->Mode(), TFormAttiPr::ModeViste);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIATTIPROPR")), S("0"));

    const QString deed = entered("17", "Terreno di via Roma‡Grundstück Romstraße");
    ASSERT_FALSE(deed.isEmpty());
    EXPECT_FALSE(form->BtnInsAttore->isHidden());
    // a new party defaults to "Attivo"; a code not in the register blocks the save
    party("12345", nullptr);
    form->InserisciAttore();
    // The dialog's text has no final full stop, unlike the deed form's message above; both
    // comparisons are exact.
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIATTORIATTOPR")), S("0"));
    party("9791", nullptr);
    form->InserisciAttore();
    party("9792", "P");
    form->InserisciAttore();
    // No flag was given for 9791, so the "A" stored is the dialog's own default.
    EXPECT_EQ(value(S("SELECT FLATTIVOPASS FROM PIATTORIATTOPR WHERE IDCREDDEB = 9791")), S("A"));
    // The tree does not follow the order of entry: 9792, entered second, is item 0 and 9791 is
    // item 1. The selections below count on these positions, hence the ASSERT on the number of
    // items.
    ASSERT_EQ(form->TreeAttoriAtto->topLevelItemCount(), 2);
    QStringList tree;
    for (int i = 0; i < 2; ++i)
        tree << form->TreeAttoriAtto->topLevelItem(i)->text(0);
    EXPECT_EQ(tree, QStringList({ S("9792 Edilizia Alpina : Passivo"), S("9791 Rossi Mario : Attivo") }));
    // only a natural person has details
    form->TreeAttoriAtto->setCurrentItem(form->TreeAttoriAtto->topLevelItem(1));
    EXPECT_EQ(form->LblDenom->text(), S("Rossi Mario"));
    EXPECT_TRUE(form->BtnDettagli->isEnabled());
    form->TreeAttoriAtto->setCurrentItem(form->TreeAttoriAtto->topLevelItem(0));
    EXPECT_FALSE(form->BtnDettagli->isEnabled());

    // Each list holds texts that must appear somewhere in the print; their order is not checked
    // here. Language '0' is the Italian card and '1' the German one, down to the page footer.
    const struct {
        QChar language;
        QStringList printed;
    } prints[] = {
        { QLatin1Char('0'), { S("ATTO DI PROPRIETA'"), S("TIPOLOGIA"), S("Compravendita"), S("17"), S("10/03/2024"), S("Terreno di via Roma"),
                                S("REGISTRAZIONE"), S("11/03/2024"), S("Notaio Bianchi"), S("ATTORI"), S("Rossi Mario"), S("Edilizia Alpina"),
                                S("RSSMRA70A01H501U"), S("Pagina 1 di 1") } },
        { QLatin1Char('1'), { S("EIGENTUMSAKT"), S("PARTEIEN"), S("Rossi Mario"), S("Edilizia Alpina"), S("Seite 1 von 1") } },
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.language.toLatin1());
        std::shared_ptr<report::Document> doc = form->StampaScheda(p.language);
        // Stops here on a null document, because the next line dereferences it.
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = Text(*doc, S("AttoPropr%1").arg(p.language));
        for (const QString& s : p.printed)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        // the passive party after the active one
        EXPECT_LT(text.indexOf(S("Rossi Mario")), text.indexOf(S("Edilizia Alpina")));
    }
    EXPECT_EQ(form->ChiaveAtto(), deed) << "the card stays on its deed";
}

TEST_F(FrmAttiPrTest, TheDeedsAndThePartiesLocksAreReleasedHoweverTheirWindowsClose)
{
    open();
    const QString deed = entered("3", "Fabbricato‡Gebäude");
    party("9791", "A");
    form->InserisciAttore();
    EXPECT_EQ(locks("PIATTIPROPR", deed), 0) << "the insert holds no lock";

    // a party is changed under its own lock; the dialog's cancel and its close icon both release it
    for (bool confirm : { false, true }) {
        SCOPED_TRACE(confirm);
        // Set again in each pass with that pass's `confirm` copied in. The lock is counted inside
        // the driver because that is the only moment the dialog is open; once ModificaAttore()
        // returns the count must be 0.
        TFormDlgAttori::SetDriver([&, confirm](TFormDlgAttori& d) {
            EXPECT_EQ(locks("PIATTORIATTOPR", deed), 1) << "locked while the dialog is open";
            EXPECT_EQ(d.EdtIdCredDeb->GetText(), S("9791"));
            if (confirm) {
                // Only the second pass changes the flag. The first closes the window with "A"
                // still stored, so the "P" read after the loop comes from the confirmed dialog.
                d.RGAttivoPass->SetValue(S("P"));
                d.Conferma();
            } else {
                d.close();
            }
        });
        form->ModificaAttore();
        EXPECT_EQ(locks("PIATTORIATTOPR", deed), 0);
    }
    EXPECT_EQ(value(S("SELECT FLATTIVOPASS FROM PIATTORIATTOPR WHERE IDCREDDEB = 9791")), S("P"));

    // another session holding the deed keeps this one in RICERCA; then its own lock, released by each exit
    const qint64 other = body->openSession();
    // The lock function takes the row's current TMSLOCK along with the key and the session, so the
    // stamp is read just before the call.
    const QString stamp = value(S("SELECT TMSLOCK FROM PIATTIPROPR WHERE IDATTOPROPR = ?"), { deed.toLongLong() });
    // A result of 1 means the other session now holds the deed. Without that the refusal below
    // would not be tested, so the test stops here.
    ASSERT_EQ(call(S("PkInventTabBase"), S("fnPIAttiProprRLkDph"), { deed, QString::number(other), stamp, S("?") }).result, 1);
    // Back to the list first, so that the refused Modifica() has to move the form from ModeViste
    // to the card in ModeRicerca.
    form->Ricerche();
    ASSERT_EQ(form->Mode(), TFormAttiPr::ModeViste);
    form->Modifica();
    EXPECT_EQ(form->Mode(), TFormAttiPr::ModeRicerca);
    EXPECT_EQ(form->EdtNumAtto->GetText(), S("3")) << "the card of the deed refused";
    // Released for the same session that took it; otherwise the exits below could not get a lock
    // of their own.
    call(S("PkInventTabBase"), S("fnPIAttiProprRls"), { deed, QString::number(other) });
    struct Exit {
        const char* name;
        std::function<void()> run;
        QString mode;
    };
    // `mode` is the mode expected after the exit, and it decides the lock as well: still in
    // ModeModifica means one lock, any other mode none. The answers are pushed inside each lambda,
    // right before the question they are for. A cancelled close question keeps the window and the
    // lock, an accepted one gives up both.
    const Exit exits[] = {
        { "abandon", [&] { responder.push(ResultYes); form->Abbandona(); }, TFormAttiPr::ModeRicerca },
        { "a refused save", [&] { form->EdtNumAtto->SetText(QString()); form->Conferma(); }, TFormAttiPr::ModeModifica },
        { "the close question kept", [&] { responder.push(ResultCancel); form->close(); }, TFormAttiPr::ModeModifica },
        { "the close", [&] { responder.push(ResultOk); form->close(); }, TFormAttiPr::ModeViste },
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        // The rows follow on from one another. After "abandon" the change is started again; after
        // the refused save and the kept question the form is still in ModeModifica, so the next
        // row goes on under the same lock.
        if (form->Mode() != TFormAttiPr::ModeModifica)
            form->Modifica();
        ASSERT_EQ(form->Mode(), TFormAttiPr::ModeModifica);
        EXPECT_EQ(locks("PIATTIPROPR", deed), 1);
        e.run();
        EXPECT_EQ(form->Mode(), e.mode);
        EXPECT_EQ(locks("PIATTIPROPR", deed), e.mode == TFormAttiPr::ModeModifica ? 1 : 0);
    }
    // The text begins with a space, and the comparison counts it.
    EXPECT_EQ(responder.last().text, S(" Annullare l'operazione in corso ?"));
}

TEST_F(FrmAttiPrTest, ALocationChosenOnTheCardShownIsSavedAtOnceUnderTheDeedsLock)
{
    // Three rows, each naming the one before: the kind of street, the street and the house number.
    // Together they give the label "Via Roma n° 5" checked below.
    insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 901 }, { S("DESTOPONIMO"), S("Via") } });
    insert(S("PISTRADE"), { { S("IDSTRADA"), 901 }, { S("IDTOPONIMO"), 901 }, { S("DESSTRADA"), S("Roma") } });
    insert(S("PILOCALIZZAZ"), { { S("IDLOCALIZZAZ"), 901 }, { S("IDSTRADA"), 901 }, { S("NUMCIVICO"), S("5") } });
    open();
    const QString deed = entered("4", "Casa‡Haus");
    // The driver stands in for the user's choice: it accepts when 901 is among the rows and
    // rejects otherwise, in which case the stored key checked below would be missing. The casts
    // give the lambda an int to return. The previous driver is kept and put back right after the
    // call.
    const auto previous = table::SetLookUpDriver([](table::TFrmLookUp& l) {
        return l.DataSet()->locate(S("IDLOCALIZZAZ"), 901) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // Called straight from the card, with no Modifica() before it. The form must still be in
    // ModeRicerca afterwards, with the key stored and no lock left.
    form->LocalizzazioneEsistente();
    table::SetLookUpDriver(previous);
    EXPECT_EQ(form->Mode(), TFormAttiPr::ModeRicerca);
    EXPECT_EQ(value(S("SELECT IDLOCALIZZAZ FROM PIATTIPROPR WHERE IDATTOPROPR = ?"), { deed.toLongLong() }), S("901"));
    EXPECT_EQ(form->LblLocaliz->text(), S("Via Roma n° 5"));
    EXPECT_EQ(locks("PIATTIPROPR", deed), 0);
    // its deletion empties the key and saves it too
    responder.push(ResultYes);
    form->CancellaLocalizzazione();
    // Counts the row by its key and by IS NULL together, so a deed that had vanished or kept a
    // zero would give 0 and fail.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIATTIPROPR WHERE IDATTOPROPR = ? AND IDLOCALIZZAZ IS NULL"), { deed.toLongLong() }), S("1"));
    EXPECT_EQ(locks("PIATTIPROPR", deed), 0);
}

TEST_F(FrmAttiPrTest, TheTreesNarrowTheListUnlessAllAreShownAndTheSearchTakesACompleteDate)
{
    open();
    // Each of the two deeds gets a different active party, so choosing one party in the tree
    // leaves exactly one deed.
    const QString first = entered("1", "Primo‡Erster");
    party("9791", "A");
    form->InserisciAttore();
    entered("2", "Secondo‡Zweiter");
    party("9792", "A");
    form->InserisciAttore();
    form->Ricerche();
    ASSERT_EQ(form->Mode(), TFormAttiPr::ModeViste);
    // The trees act on the list only while this button is off.
    form->BtnViewAll->setChecked(false);
    form->PCAlberi->setCurrentIndex(1);
    ASSERT_EQ(form->TreeAttori->topLevelItemCount(), 2);
    form->TreeAttori->setCurrentItem(form->TreeAttori->topLevelItem(1));
    EXPECT_EQ(form->TreeAttori->currentItem()->text(0), S("9791 Rossi Mario"));
    EXPECT_EQ(form->Lista()->recordCount(), 1);
    EXPECT_EQ(form->ChiaveAtto(), first);
    // The party stays selected in the tree, yet the list grows from 1 to 2 rows.
    form->BtnViewAll->setChecked(true);
    EXPECT_EQ(form->Lista()->recordCount(), 2) << "the trees do not narrow all the deeds";
    // Number and date are tried alone, together and both empty. "2" finds one deed, 10/03/2024
    // finds both, "1" with that date finds one, and two empty boxes find both again.
    struct Search {
        const char *number, *date;
        int rows;
    } searches[] = { { "2", "", 1 }, { "", "10/03/2024", 2 }, { "", "11/03/2024", 0 }, { "1", "10/03/2024", 1 }, { "", "", 2 } };
    for (const Search& s : searches) {
        SCOPED_TRACE(std::string(s.number) + " " + s.date);
        // Both boxes are written in each round, the empty ones too, so no condition is carried
        // over from the round before.
        form->EdtNumRic->SetText(S(s.number));
        form->EdtDataRic->SetText(S(s.date));
        form->ApplicaRicerca();
        EXPECT_EQ(form->Lista()->recordCount(), s.rows);
    }
    // the list of the location tree, nothing chosen there, by a date
    form->BtnViewAll->setChecked(false);
    form->PCAlberi->setCurrentIndex(0);
    // The number box is still empty from the last search, so the date is the only condition.
    form->EdtDataRic->SetText(S("11/03/2024"));
    form->ApplicaRicerca();
    EXPECT_EQ(form->Lista()->recordCount(), 0);
    form->EdtDataRic->SetText(S("10/03/2024"));
    form->ApplicaRicerca();
    EXPECT_EQ(form->Lista()->recordCount(), 2);
}

TEST_F(FrmAttiPrTest, TheMunicipalityRoutineServesTheCreditorEditorWithNoRegisterOpen)
{
    // The data module is built on the session alone and only its municipalities are opened, which
    // is what the routine searches.
    TDMInventario inv(&session);
    inv.CPCitta->open();
    // The expected texts are read by plain SQL, so the routine is not compared with itself.
    const QString cap = value(S("SELECT CODCAP FROM VWFRMCPCITTA WHERE IDRCITTA = ?"), { city.toLongLong() });
    const QString prov = value(S("SELECT DESSIGLAPROV FROM VWFRMCPCITTA WHERE IDRCITTA = ?"), { city.toLongLong() });
    {
        // the creditor editor shows the residence through it
        TFormDlgCredDeb editor(&inv, S("9791"));
        EXPECT_EQ(editor.CVECAPRF->GetText(), cap);
        EXPECT_EQ(editor.CVEProvRF->GetText(), prov);
        EXPECT_FALSE(editor.CVEComRF->GetText().isEmpty());
    }
    controls::TCVEdit a, b, c;
    QLabel la, lb, lc;
    struct Case {
        const char* name;
        QString key;
        bool edits;
        QString cap;
    } cases[] = { { "a key into edits", city, true, cap }, { "a key into labels", city, false, cap }, { "an unknown key", S("99999991"), true, {} },
        { "no key", QString(), false, {} } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A filler goes in first, so that an unknown or empty key has to wipe the control and not
        // merely leave it empty. The province controls need none: the first two cases leave the
        // province in them and the last two must clear it.
        a.SetText(S("x"));
        la.setText(S("x"));
        // `edits` has to agree with the kind of widgets passed, as it decides whether they are
        // written as edits or as labels. The casts give both arms of each choice the common type
        // QWidget*.
        ImpostaDatiCitta(inv.CPCitta, k.edits ? static_cast<QWidget*>(&a) : &la,
            k.edits ? static_cast<QWidget*>(&b) : &lb, k.edits ? static_cast<QWidget*>(&c) : &lc, k.key,
            k.edits);
        EXPECT_EQ(k.edits ? a.GetText() : la.text(), k.cap);
        EXPECT_EQ(k.edits ? c.GetText() : lc.text(), k.cap.isEmpty() ? QString() : prov);
    }
}

TEST_F(FrmAttiPrTest, AnAssetsCardNamesItsDeedByNumberDateTypeAndSubject)
{
    open();
    const QString deed = entered("17", "Terreno di via Roma‡Grundstück Romstraße");
    // The register is closed before the asset's card opens, so the description cannot come from a
    // form still showing the deed.
    form.reset();
    TFormGestBI card(S("Beni Immobili"), S("ADMIN"), S("11111"));
    const struct {
        QString key, shown;
    } cases[] = { { deed, S("N° 17 del 10/03/2024 Tipo : Compravendita Oggetto : Terreno di via Roma") }, { S("99999991"), QString() },
        { QString(), QString() } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Another key is written first, so that each case is a real change of the text, the empty
        // key included.
        card.EdtIdAttoPr->SetText(S("1"));
        card.EdtIdAttoPr->SetText(c.key);
        EXPECT_EQ(card.EdtDesAttoPr->GetText(), c.shown);
    }
}

TEST_F(FrmAttiPrTest, TheCadastrePrintsNeedAFilterAndPrintTheRecordsItChooses)
{
    insert(S("PICATCATEGORIE"), { { S("IDCATCATEGORIA"), 901 }, { S("DESCATCATEGORIA"), S("Uffici") }, { S("CODCATGRUPPO"), S("B") },
                                    { S("NUMCATCATEGORIA"), S("4") } });
    insert(S("PICATQUALTERRENI"), { { S("IDCATQUALTERRENI"), 901 }, { S("DESCATQUALTERRENI"), S("Seminativo") } });
    // Two records for each register, alike but for sheet and parcel: P901 on sheet 12 and P902 on
    // sheet 13. The parcel printed tells which record the filter chose.
    for (const auto& [id, foglio] : { std::pair { 901, "12" }, std::pair { 902, "13" } }) {
        // The amount is stored in hundredths: 123456 must print as 1.234,56, and the 98765 of the
        // land record as 987,65.
        insert(S("PICATASTOURBANO"), { { S("IDCATASTOURBANO"), id }, { S("IDRCITTA"), city.toLongLong() }, { S("IDCATCATEGORIA"), 901 },
                                         { S("FOGLIO"), S(foglio) }, { S("PARTICELLA"), S("P%1").arg(id) }, { S("IMPRENDITA"), qint64(123456) },
                                         { S("UNITACONSIST"), S("Q") } });
        insert(S("PICATASTOTERRENI"), { { S("IDCATASTOTERRENI"), id }, { S("IDRCITTA"), city.toLongLong() }, { S("IDCATQUALTERRENI"), 901 },
                                          { S("FOGLIO"), S(foglio) }, { S("PARTICELLA"), S("P%1").arg(id) }, { S("IMPREDDITODOM"), qint64(98765) },
                                          { S("UNITACONSIST"), S("Q") } });
    }
    TDMInventario inv(&session);
    inv.CPCitta->open();
    // Only the municipalities are lent; the other four look-ups stay null by the struct's
    // defaults.
    const CadastreLookUps lookUps { inv.DSCitta };
    const struct {
        bool urban;
        QChar language;
        QStringList printed;
    } cases[] = {
        { true, QLatin1Char('0'), { S("STAMPA CATASTO URBANO"), S("P901"), S("Uffici"), S("1.234,56") } },
        { false, QLatin1Char('1'), { S("DRUCK GRUNDSTÜCKSKATASTER"), S("P901"), S("Seminativo"), S("987,65") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.urban);
        std::unique_ptr<TFormStampaCatasto> f;
        if (c.urban)
            f = std::make_unique<TFormStampaCatastoUrbano>(lookUps, &session, dm->Proc());
        else
            f = std::make_unique<TFormStampaCatastoTerreni>(lookUps, &session, dm->Proc());
        f->Setup(S("Stampa Catasto"), S("ADMIN"));
        f->FormShow();
        // Cleared so that the refusal below is the only message counted.
        responder.clear();
        EXPECT_EQ(f->Report(), nullptr) << "no filter";
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
        EXPECT_TRUE(f->Views().isEmpty()) << "nothing ran";
        f->SetPrintLanguage(c.language);
        // Sheet 12 alone is enough as a filter, and it must leave out P902 on sheet 13.
        f->EdtFoglio->SetText(S("12"));
        std::shared_ptr<report::Document> doc = f->Report();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = Text(*doc, S("Catasto%1").arg(c.urban ? 'U' : 'T'));
        for (const QString& s : c.printed)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(S("P902"))) << "another sheet";
        // the municipality chosen is the filter sent
        f->Abbandona();
        // Writing the key also fills the postcode beside it, through the look-up lent above. The
        // key then serves as the filter of a second report.
        f->EdtIdCitta->SetText(city);
        EXPECT_FALSE(f->EdtCap->GetText().isEmpty());
        ASSERT_NE(f->Report(), nullptr);
    }
}

} // namespace
