// The invoice form while an invoice is edited and around it: the checks before saving with their
// texts, the fields that fill themselves (due date, number of a sale), a save the server refuses,
// the rights read by position, the enabling and navigation of each mode, the stamping state, and
// the commands that delete, cancel, compact or move a protocolled invoice.

#include "core/controls/CVMemo.h"
#include "invoices/FrmFattureLinks.h"
#include "invoices/tests/FrmFattureFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace corvan;
using corvan::invoices::TFormFatture;

namespace
{

class FrmFattureEdit : public corvan::invoices::testing::FrmFattureTest
{
protected:
    static QString dateText(int days) { return QDate::currentDate().addDays(days).toString(L("dd/MM/yyyy")); }
    static QString iso(int days = 0) { return QDate::currentDate().addDays(days).toString(Qt::ISODate); }
    // A stored purchase invoice protocolled in the section `section` (1 is "ACQ") with `protocol`.
    void protocolled(qint64 id, int protocol, int section = 1, const QVariantHash& more = {})
    {
        QVariantHash v { { L("IDSEZIVA"), section }, { L("ESER"), year().toInt() },
            { L("NUMPROT"), protocol }, { L("DTAREG"), iso() } };
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        storedInvoice(id, "A", v);
    }
    // A subject that is a debtor only, never a creditor.
    QString onlyDebtor()
    {
        return value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'D'"));
    }
    QString protocolOf(qint64 id)
    {
        return value(L("SELECT NUMPROT FROM CIFATTURE WHERE IDFATT = ?"), { id });
    }
};

// Each check before saving, with what it shows; only the IPA code lets the save go on. A refused
// save keeps what was typed and the mode.
TEST_F(FrmFattureEdit, TheChecksBeforeSavingShowTheirTextsAndKeepWhatWasTyped)
{
    const QString mandatory = L("Campi obbligatori non inseriti o errati ");
    const QString esigib = L("Fattura ad esigibilita` immediata ?");
    const QString future = L("La Data di Registrazione è maggiore della data odierna. Proseguire?");
    struct Case {
        const char* name;
        int kind;
        std::function<void(TFormFatture*)> change;
        QList<int> answers;
        QStringList shown;
        bool saved;
        const char* ipa = nullptr; // the addressee code stored
    };
    const QList<Case> cases = {
        { "a credit note with a positive total", 9,
            [](TFormFatture* f) {
                f->DBLkTipDoc->SetLookupValue(L("4"));
                f->ChkNCSenzaFatt->setChecked(true);
            },
            {}, { L("Impossibile inserire una nota di credito con importo positivo") }, false },
        { "a credit note naming no invoice", 9,
            [](TFormFatture* f) { f->DBLkTipDoc->SetLookupValue(L("4")); }, {}, { mandatory }, false },
        { "a debit note naming no invoice", 9, [](TFormFatture* f) { f->DBLkTipDoc->SetLookupValue(L("5")); },
            {}, { mandatory }, false },
        { "a section without registration date", 9, [](TFormFatture* f) { f->EdtDataReg->SetDate(QDate()); },
            {}, { mandatory }, false },
        { "no invoice number", 9, [](TFormFatture* f) { f->EdtNumFat->SetText(QString()); }, {},
            { mandatory }, false },
        { "a debtor on a purchase", 9,
            [this](TFormFatture* f) { f->FramCredDebFatt->EdtIdCredDeb->SetText(onlyDebtor()); }, {},
            { L("Il codice %1 è di un debitore, non di un creditore.").arg(onlyDebtor()), mandatory }, false },
        { "a future registration date, not confirmed", 9,
            [](TFormFatture* f) { f->EdtDataReg->SetText(dateText(1)); }, { ResultNo }, { future }, false },
        { "a future registration date, confirmed", 9,
            [](TFormFatture* f) { f->EdtDataReg->SetText(dateText(1)); }, { ResultYes, ResultNo },
            { future, esigib }, true },
        { "today's registration date", 9, [](TFormFatture*) {}, { ResultNo }, { esigib }, true },
        { "neither section nor registration date", 9,
            [](TFormFatture* f) {
                f->EdtCodSez->SetText(QString());
                f->EdtDataReg->SetDate(QDate());
            },
            { ResultNo }, { esigib }, true },
        { "an IPA code of five characters", 10, [](TFormFatture* f) { f->EdtCodIPA->SetText(L("UFABC")); },
            { ResultNo },
            { L("Verificare la correttezza del Codice IPA essendo inferiore a 6 caratteri."), esigib },
            true, "UFABC" },
        { "a private addressee's code of seven characters", 10,
            [](TFormFatture* f) { f->EdtCodIPA->SetText(L("abc1234")); }, { ResultNo }, { esigib }, true,
            "ABC1234" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.kind);
        newInvoice(c.kind == 9 ? L("F-77") : L("77"));
        rateDialogWrites(L("100,00"));
        form->DettaglioInserisci(TFormFatture::DetailRates);
        c.change(form.get());
        const QString id = form->GetIdFattura();
        const QString number = form->EdtNumFat->GetText();
        for (int a : c.answers)
            boxes.push(a);
        boxes.clear();
        EXPECT_EQ(form->BtnConfermaClick(), c.saved);
        // every box is the form's own, none an error of the server
        for (const MsgRequest& b : boxes.boxes()) {
            // the subject's frame speaks under the window's title
            EXPECT_TRUE(b.caption == L("Gestione Fatture") || b.caption == form->windowTitle()) << b.text.toStdString();
            EXPECT_NE(b.icon, int(IconError)) << b.text.toStdString();
        }
        EXPECT_EQ(texts(), c.shown);
        const QString stored
            = value(L("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT = ?"), { id.toLongLong() });
        EXPECT_EQ(stored, c.saved ? L("1") : L("0"));
        if (c.saved) {
            EXPECT_EQ(form->Mode, L("RICERCA"));
        } else {
            EXPECT_EQ(form->Mode, L("INSERIMENTO"));
            EXPECT_EQ(form->EdtNumFat->GetText(), number);
            EXPECT_EQ(form->EdtTotale->GetText(), L("122,00"));
            EXPECT_EQ(workingRows(id), 1);
        }
        if (c.ipa) {
            EXPECT_EQ(value(L("SELECT CODUFFIPA FROM CIFATTURE WHERE IDFATT = ?"), { id.toLongLong() }),
                L(c.ipa));
        }
        closeForm();
    }
}

// A supplier's invoice number is free text and is stored as typed, letters and signs with it; the
// number of a sale, which the body gives itself, takes digits only.
TEST_F(FrmFattureEdit, TheNumberTypedIsStoredAsTypedOnAPurchaseAndInDigitsOnASale)
{
    // a sale keeps the number typed when the next one is computed only on request
    option("MODNUMFAT", L("3"));
    const struct {
        int kind;
        const char* typed;
        const char* stored;
    } cases[] = {
        { 9, "W98-1", "W98-1" },
        { 9, "FT 2026/0015-a", "FT 2026/0015-a" },
        { 10, "W98-1", "981" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open(c.kind);
        newInvoice(QString());
        form->EdtNumFat->setFocus();
        form->EdtNumFat->selectAll();
        QTest::keyClicks(form->EdtNumFat, L(c.typed));
        form->EdtDataFat->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(form->EdtNumFat->GetText().trimmed(), L(c.stored));
        rateDialogWrites(L("100,00"));
        form->DettaglioInserisci(TFormFatture::DetailRates);
        const QString id = form->GetIdFattura();
        boxes.push(ResultNo);
        ASSERT_TRUE(form->BtnConfermaClick());
        EXPECT_EQ(value(L("SELECT NUMFAT FROM CIFATTURE WHERE IDFATT = ?"), { id.toLongLong() }), L(c.stored));
        closeForm();
    }
}

// The invoice's creditor found by the name typed beside its code: a name no creditor has is refused
// on leaving it and the invoice is not saved without a creditor; a name that one creditor has fills
// the code and the invoice is saved for it.
TEST_F(FrmFattureEdit, TheCreditorIsFoundByTheNameTypedAndAnUnknownNameIsNotSaved)
{
    open(9);
    newInvoice(L("F-78"));
    rateDialogWrites(L("100,00"));
    form->DettaglioInserisci(TFormFatture::DetailRates);
    const QString id = form->GetIdFattura();
    creditors::TFramCredDeb* c = form->FramCredDebFatt;
    c->EdtIdCredDeb->SetText(QString());
    c->EdtDenominazione->SetText(QString());
    boxes.clear();
    QTest::keyClicks(c->EdtDenominazione, L("nessun creditore noto"));
    emit c->EdtDenominazione->OnExit();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(L("Nessun creditore ha un nome che inizia con \"nessun creditore noto\".")))
        << boxes.last().text.toStdString();
    boxes.clear();
    EXPECT_FALSE(form->BtnConfermaClick());
    EXPECT_EQ(texts(), QStringList{L("Campi obbligatori non inseriti o errati ")});
    EXPECT_EQ(form->Mode, L("INSERIMENTO"));

    const QString name = value(L("SELECT DENOMINAZIONE FROM VWFRMCFANAGRCREDDEB WHERE IDCREDDEB = ?"), {creditor.toLongLong()});
    c->EdtDenominazione->SetText(QString());
    QTest::keyClicks(c->EdtDenominazione, name.toLower());
    emit c->EdtDenominazione->OnExit();
    EXPECT_EQ(c->EdtIdCredDeb->GetText(), creditor);
    boxes.clear();
    boxes.push(ResultNo);
    EXPECT_TRUE(form->BtnConfermaClick());
    EXPECT_EQ(value(L("SELECT IDCREDDEB FROM CIFATTURE WHERE IDFATT = ?"), {id.toLongLong()}), creditor);
}

// A sale goes out as an electronic invoice: a number or a reference its schema cannot carry is
// refused before the server is asked, naming the field, and what was typed stays; a recipient code
// of 7 characters and a fiscal regime, digits among them, are typed and saved whole; a purchase's
// number is the supplier's and not checked.
TEST_F(FrmFattureEdit, ASaleTheElectronicInvoiceCannotCarryIsRefusedNamingTheField)
{
    // the number typed is the one saved
    option("MODNUMFAT", L("3"));
    const QString esigib = L("Fattura ad esigibilita` immediata ?");
    const QString plain = L("al massimo %1 caratteri, senza lettere accentate né simboli come «°» o «€».");
    const auto reference = [this](const QString& document) {
        return [this, document](Dialog which, QStringList& io) {
            if (which == Dialog::DettAliq)
                write("pkIVAFattAliqRit", "fnCIFattAliqTmpIns", { io.value(0), L("22"), L("0"), L("100,00"), QString(), QString(), body->sessionText() });
            else if (which == Dialog::DettCigCup)
                write("pkIVAFattAliqRit", "fnCIFattCigCupTmpIns", { io.value(0), L("1"), document, QString(), L("Z1A2B3C4D5"), QString(), body->sessionText() });
            return 1;
        };
    };
    const struct {
        const char* name;
        int kind;
        QString number, ipa, document;
        QString refusal; // none: saved
    } cases[] = {
        // the sale's mask takes digits only: what other clients may send is the server's to refuse
        { "a number of 21 digits", 10, L("123456789012345678901"), QString(), L("Ord. 5"),
            L("N° Fattura «123456789012345678901» non ammesso dalla fattura elettronica: ") + plain.arg(20) },
        { "a reference with a degree sign", 10, L("12"), QString(), L("Ord. n° 5"),
            L("CIG/CUP, riga 1: Doc. Rif. «Ord. n° 5» non ammesso dalla fattura elettronica: ") + plain.arg(20) },
        { "a recipient code of seven characters", 10, L("13"), L("abc1234"), L("Ord. 5"), QString() },
        { "a purchase's own number", 9, L("N°12 è"), QString(), L("Ord. n° 5"), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool saved = c.refusal.isEmpty();
        open(c.kind);
        newInvoice(c.number);
        onDialog = reference(c.document);
        form->DettaglioInserisci(TFormFatture::DetailRates);
        form->DettaglioInserisci(TFormFatture::DetailCigCup);
        form->EdtCodIPA->SetText(c.ipa);
        form->DBLkRegFisc->SetLookupValue(L("RF19"));
        const QString id = form->GetIdFattura();
        boxes.push(ResultNo);
        boxes.clear();
        EXPECT_EQ(form->BtnConfermaClick(), saved);
        // the form's own boxes: nothing was asked of the server before the refusal
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.last().caption, L("Gestione Fatture"));
        EXPECT_EQ(boxes.last().icon, saved ? int(IconInfo) : int(IconWarning));
        EXPECT_EQ(texts(), (saved ? QStringList { esigib } : QStringList { esigib, c.refusal }));
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT = ?"), { id.toLongLong() }), saved ? L("1") : L("0"));
        if (saved) {
            EXPECT_EQ(value(L("SELECT NUMFAT || '|' || COALESCE(CODUFFIPA, '') || '|' || IDREGFISC FROM CIFATTURE WHERE IDFATT = ?"),
                          { id.toLongLong() }),
                c.number + L("|") + c.ipa.toUpper() + L("|RF19"));
        } else {
            EXPECT_EQ(form->Mode, L("INSERIMENTO"));
            EXPECT_EQ(form->EdtNumFat->GetText(), c.number);
            EXPECT_EQ(workingRows(id), 2);
        }
        closeForm();
    }
}

// The server refuses the change of a protocolled invoice's VAT year: the form shows why and stays
// as it was, with what was typed and the lock.
TEST_F(FrmFattureEdit, ASaveTheServerRefusesKeepsTheValuesTheModeAndTheLock)
{
    protocolled(900001, 1);
    open(9);
    showStored(900001);
    form->BtnModificaClick();
    ASSERT_EQ(form->Mode, L("MODIFICA"));
    form->EdtNumFat->SetText(L("F-nuovo"));
    form->EdtDataReg->SetText(QDate(QDate::currentDate().year() - 1, 12, 1).toString(L("dd/MM/yyyy")));
    errorsExpected = true;
    boxes.clear();
    EXPECT_FALSE(form->BtnConfermaClick());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, int(IconError));
    EXPECT_TRUE(boxes.last().text.contains(year())) << boxes.last().text.toStdString();
    EXPECT_EQ(form->Mode, L("MODIFICA"));
    EXPECT_EQ(form->EdtNumFat->GetText(), L("F-nuovo"));
    EXPECT_EQ(locks(900001), 1);
    EXPECT_EQ(value(L("SELECT NUMFAT FROM CIFATTURE WHERE IDFATT = 900001")), L("F900001"));
}

// Purchases: thirty days from the general protocol, else from the registration; sales: from the
// invoice date.
TEST_F(FrmFattureEdit, TheDueDateIsThirtyDaysFromItsDate)
{
    struct Case {
        const char* name;
        int kind;
        std::function<void(TFormFatture*)> change;
        QString due;
    };
    const QList<Case> cases = {
        { "purchase, general protocol date", 9,
            [](TFormFatture* f) { f->EdtDataProtGen->SetText(dateText(-10)); }, dateText(20) },
        { "purchase, registration date only", 9,
            [](TFormFatture* f) { f->EdtDataReg->SetText(dateText(-5)); }, dateText(25) },
        { "purchase, neither", 9,
            [](TFormFatture* f) {
                f->EdtDataProtGen->SetDate(QDate());
                f->EdtCodSez->SetText(QString());
            },
            QString() },
        { "sale, invoice date", 10, [](TFormFatture* f) { f->EdtDataFat->SetText(dateText(-3)); },
            dateText(27) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.kind);
        newInvoice(c.kind == 9 ? L("F1") : L("1"));
        c.change(form.get());
        EXPECT_EQ(form->EdtDataScad->GetText().trimmed(), c.due);
        closeForm();
    }
}

// A change of document type runs the section code's rule again: with a code, a registration date
// the user emptied takes the working date again.
TEST_F(FrmFattureEdit, AChangeOfDocumentTypeRunsTheSectionCodesRuleAgain)
{
    open(9);
    newInvoice();
    ASSERT_EQ(form->EdtDataReg->GetText().trimmed(), today());
    form->EdtDataReg->SetDate(QDate());
    ASSERT_TRUE(form->EdtDataReg->IsEmpty());
    form->DBLkTipDoc->SetLookupValue(L("9"));
    EXPECT_EQ(form->EdtTipDocXML->GetText().trimmed(), L("TD06"));
    EXPECT_EQ(form->EdtDataReg->GetText().trimmed(), today());
    EXPECT_EQ(form->DBLkSez->LookupValue().trimmed(), L("1")) << "the section of the code stays chosen";
}

// With MODNUMFAT "3" a sale gets its number only on request; otherwise as soon as section,
// registration date and invoice date are there. Purchases never get one.
TEST_F(FrmFattureEdit, TheNumberOfASaleFollowsTheOption)
{
    storedInvoice(900001, "V",
        { { L("IDSEZIVA"), 2 }, { L("ESER"), year().toInt() }, { L("NUMPROT"), 1 }, { L("DTAREG"), iso() },
            { L("NUMFAT"), L("41") } });
    struct Case {
        const char* option;
        int kind;
        bool button;
        QString afterSection, afterRequest;
    };
    const Case cases[] = {
        { "3", 10, true, QString(), L("42") },
        { "1", 10, false, L("42"), L("42") },
        { "3", 9, false, QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.kind));
        option("MODNUMFAT", L(c.option));
        open(c.kind);
        form->BtnInserimentoClick();
        form->FramCredDebFatt->EdtIdCredDeb->SetText(c.kind == 9 ? creditor : debtor);
        form->EdtCodSez->SetText(c.kind == 9 ? L("ACQ") : L("VEN"));
        EXPECT_EQ(form->BtnCalcNumFat->isVisibleTo(form.get()), c.button);
        EXPECT_EQ(form->EdtNumFat->GetText().trimmed(), c.afterSection);
        form->BtnCalcNumFatClick();
        EXPECT_EQ(form->EdtNumFat->GetText().trimmed(), c.afterRequest);
        closeForm();
    }
}

// The rights string read by position: 2 inserts, 3 changes, 4 deletes (and also changes), 19
// shows the inventory tab.
TEST_F(FrmFattureEdit, TheRightsByPositionDecideTheCommands)
{
    storedInvoice(900001, "A");
    struct Case {
        const char* rights;
        bool insert, modify, compact;
        const char* afterModify;
        bool deleteInModify, inventory;
    };
    const Case cases[] = {
        { "10000", false, false, false, "RICERCA", false, false },
        { "11000", true, false, false, "RICERCA", false, false },
        { "10100", false, true, false, "MODIFICA", false, false },
        { "10010", false, false, true, "MODIFICA", true, false },
        { "1111100000000000001", true, true, true, "MODIFICA", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        open(9, L(c.rights));
        showStored(900001);
        EXPECT_EQ(form->BtnInserimento->isEnabled(), c.insert);
        EXPECT_EQ(form->BtnModifica->isEnabled(), c.modify);
        EXPECT_EQ(form->BtnCancellaCompatta->isEnabled(), c.compact);
        EXPECT_EQ(form->PCFatture->isTabVisible(form->PCFatture->indexOf(form->TSInventario)), c.inventory);
        // a mode the rights do not give is not taken
        EXPECT_EQ(form->ImpostaModo(L("INSERIMENTO")), c.insert);
        if (c.insert)
            form->ImpostaModo(L("RICERCA"));
        form->ImpostaModo(L("MODIFICA"));
        EXPECT_EQ(form->Mode, L(c.afterModify));
        EXPECT_EQ(locks(900001), form->Mode == L("MODIFICA") ? 1 : 0);
        EXPECT_EQ(form->BtnCancella->isEnabled(), c.deleteInModify);
        form->BtnAnnullaClick();
        closeForm();
        EXPECT_EQ(locks(900001), 0);
    }
}

// What can be typed in each mode, by the table of the form.
TEST_F(FrmFattureEdit, TheFieldsAreEnabledByModeKindAndOptions)
{
    storedInvoice(900001, "A");
    protocolled(900002, 1);
    storedInvoice(900003, "V");
    option("MODPROTFAT", L("3"));
    option("FLABILITACAMBIOSEZ", L("S"));
    struct Case {
        const char* name;
        int kind;
        qint64 id; // 0: a new invoice
        const char* mode;
        bool header, section, documentType, registration, saleOnly, change, tabs;
    };
    const Case cases[] = {
        { "shown", 9, 900002, "RICERCA", false, false, false, false, false, true, true },
        { "changed, protocolled", 9, 900002, "MODIFICA", true, false, false, true, false, false, false },
        { "changed, no section", 9, 900001, "MODIFICA", true, true, false, false, false, false, false },
        { "new", 9, 0, "INSERIMENTO", true, true, true, true, false, false, false },
        { "new sale", 10, 0, "INSERIMENTO", true, true, true, true, true, false, false },
        { "sale shown", 10, 900003, "RICERCA", false, false, false, false, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.kind);
        if (c.id) {
            showStored(c.id);
            if (L(c.mode) == QLatin1String("MODIFICA"))
                form->BtnModificaClick();
        } else {
            newInvoice(c.kind == 9 ? L("F1") : L("1"));
        }
        ASSERT_EQ(form->Mode, L(c.mode));
        for (QWidget* w : std::initializer_list<QWidget*> { form->EdtNumFat, form->EdtDataFat,
                 form->EdtNumProtGen, form->FramCredDebFatt, form->ChkSplit, form->MNote, form->EdtTotale })
            EXPECT_EQ(w->isEnabled(), c.header) << w->objectName().toStdString();
        EXPECT_EQ(form->EdtCodSez->isEnabled(), c.section);
        EXPECT_EQ(form->DBLkTipDoc->isEnabled(), c.documentType);
        EXPECT_EQ(form->EdtDataReg->isEnabled(), c.registration);
        for (QWidget* w :
            std::initializer_list<QWidget*> { form->EdtBollo, form->EdtRegFisc, form->EdtCodIPA })
            EXPECT_EQ(w->isEnabled(), c.saleOnly) << w->objectName().toStdString();
        EXPECT_EQ(form->BtnCambiaSez->isEnabled(), c.change);
        EXPECT_EQ(form->BtnCalcNumFat->isEnabled(), L(c.mode) == QLatin1String("INSERIMENTO"));
        EXPECT_EQ(form->PCFatture->tabBar()->isEnabled(), c.tabs);
        if (L(c.mode) == QLatin1String("MODIFICA"))
            form->BtnAnnullaClick();
        closeForm();
    }
}

// First and prior from the second row, next and last before the last one, only while browsing.
TEST_F(FrmFattureEdit, NavigationFollowsTheRowAndTheMode)
{
    for (qint64 id : { 900001, 900002, 900003 })
        storedInvoice(id, "A");
    open(9);
    showStored(900001);
    const auto buttons = [this] {
        return QString::fromLatin1("%1%2%3%4")
            .arg(form->btnFirst->isEnabled())
            .arg(form->btnPrior->isEnabled())
            .arg(form->btnNext->isEnabled())
            .arg(form->btnLast->isEnabled());
    };
    iva->CIFatture->first();
    form->MostraFattura();
    form->AbilitaNavigazione();
    EXPECT_EQ(buttons(), L("0011"));
    const QString first = form->EdtNumFat->GetText();
    form->BtnNextClick();
    EXPECT_EQ(buttons(), L("1111"));
    EXPECT_NE(form->EdtNumFat->GetText(), first);
    EXPECT_EQ(form->EdtNumFat->GetText(), iva->CIFatture->fieldByName(L("NUMFAT"))->asString());
    form->BtnLastClick();
    EXPECT_EQ(buttons(), L("1100"));
    form->BtnFirstClick();
    EXPECT_EQ(form->EdtNumFat->GetText(), first);
    form->BtnModificaClick();
    EXPECT_EQ(buttons(), L("0000"));
    form->BtnAnnullaClick();
    form->BtnInserimentoClick();
    EXPECT_EQ(buttons(), L("0000"));
}

// A purchase names the electronic invoice's payment terms it shows; the calculated tab heads the
// rows still to generate and the movements generated of the kind's side.
TEST_F(FrmFattureEdit, EachKindCaptionsItsPaymentTermsAndTheTwoListsOfItsCalculatedTab)
{
    storedInvoice(900001, "A");
    insert(L("CIFATTPAGXML"), { { L("IDFATT"), 900001 }, { L("CODMODPAGXML"), L("MP05") } });
    storedInvoice(900002, "V", { { L("IDMODALITAPAG"), 1 } });
    const struct {
        int kind;
        qint64 id;
        bool terms;
        const char *toGenerate, *generated;
    } cases[] = {
        { 9, 900001, true, "Impegni da generare", "Dati degli impegni generati" },
        { 10, 900002, false, "Accertamenti da generare", "Dati degli accertamenti generati" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        open(c.kind);
        showStored(c.id);
        ASSERT_TRUE(form->PCFatture->isVisible());
        EXPECT_EQ(form->LCapModPagXML->isVisible(), c.terms);
        EXPECT_EQ(form->LModPagXML->isVisible(), c.terms);
        EXPECT_EQ(form->LCapModPagXML->text(), L("Modalità Pag. in Fattura"));
        EXPECT_EQ(form->Links->LImpGen->text(), L(c.toGenerate));
        EXPECT_EQ(form->Links->LImpGenerati->text(), L(c.generated));
        closeForm();
    }
}

// The window holds the larger of its faces from the start: going from the list to an invoice of
// either kind, with the payment texts it shows, to a new one and back never resizes it.
TEST_F(FrmFattureEdit, TheWindowKeepsItsSizeFromTheListToAnInvoiceAndBack)
{
    storedInvoice(900001, "A");
    insert(L("CIFATTPAGXML"),
        { { L("IDFATT"), 900001 }, { L("CODMODPAGXML"), L("MP05") },
            { L("CODIBAN"), L("IT60X0542811101000000123456") } });
    storedInvoice(900002, "V", { { L("IDMODALITAPAG"), 1 } });
    for (const auto& [kind, id] : { std::pair { 9, 900001 }, std::pair { 10, 900002 } }) {
        SCOPED_TRACE(kind);
        open(kind);
        const QSize listSize = form->size();
        showStored(id);
        ASSERT_TRUE(form->PCFatture->isVisible());
        // the payment texts the invoice shows
        EXPECT_TRUE((kind == 9 ? form->LModPagXML : form->LCodModPagXML)->text().startsWith(L("MP05")));
        EXPECT_EQ(form->size(), listSize);
        form->BtnRicercheClick();
        ASSERT_EQ(form->Mode, L("VISTE"));
        EXPECT_EQ(form->size(), listSize);
        form->BtnInserimentoClick();
        ASSERT_EQ(form->Mode, L("INSERIMENTO"));
        EXPECT_EQ(form->size(), listSize);
        form->BtnAnnullaClick();
        ASSERT_EQ(form->Mode, L("VISTE"));
        EXPECT_EQ(form->size(), listSize);
        closeForm();
    }
}

// The stamping state, and what a note hides on a sale.
TEST_F(FrmFattureEdit, TheDisplayShowsTheStateAndHidesWhatANoteHasNot)
{
    storedInvoice(900001, "V");
    storedInvoice(900002, "V", { { L("NUMREGDEF"), 7 } });
    storedInvoice(900003, "V", { { L("DTAANN"), iso() }, { L("MOTIVAZANN"), L("Errata") } });
    storedInvoice(900004, "V", { { L("IDTIPDOC"), 6 }, { L("IMPFATT"), qint64(0) } });
    struct Case {
        qint64 id;
        const char* state;
        bool paymentMethod, calculated, immediate;
    };
    const Case cases[] = {
        { 900001, "Non Bollata", true, true, false },
        { 900002, "Bollata", true, true, false },
        { 900003, "Annullata", true, true, false },
        { 900004, "Non Bollata", false, false, true },
    };
    open(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        showStored(c.id);
        EXPECT_EQ(form->LStatoBollatura->text(), L(c.state));
        EXPECT_EQ(form->LEserIva->text(), L("Non assegnato"));
        EXPECT_EQ(form->LNumProt->text(), L("Non Assegnato"));
        EXPECT_EQ(form->GrpModPag->isVisibleTo(form.get()), c.paymentMethod);
        EXPECT_EQ(form->ChkSpeseCalc->isVisibleTo(form.get()), c.calculated);
        EXPECT_EQ(form->ChkEsigib->isChecked(), c.immediate);
        EXPECT_EQ(form->FramCredDebFatt->EdtDenominazione->GetText().isEmpty(), false);
        form->BtnRicercheClick();
    }
}

// "Cancella" in "MODIFICA" asks, deletes and goes back to the list.
TEST_F(FrmFattureEdit, DeletingAChangedInvoiceAsksFirst)
{
    storedInvoice(900001, "A");
    open(9);
    showStored(900001);
    form->BtnModificaClick();
    boxes.clear();
    boxes.push(ResultNo);
    form->BtnCancellaClick();
    EXPECT_EQ(form->Mode, L("MODIFICA"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT = 900001")), L("1"));
    boxes.push(ResultYes);
    form->BtnCancellaClick();
    EXPECT_EQ(texts(), (QStringList { L("Confermi la cancellazione ?"), L("Confermi la cancellazione ?") }));
    EXPECT_EQ(form->Mode, L("VISTE"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT = 900001")), L("0"));
    EXPECT_EQ(locks(900001), 0);
}

// "Annulla Fattura" locks the invoice for the dialog and gives the lock back whatever the answer.
TEST_F(FrmFattureEdit, CancellingAnInvoiceGivesItsLockBack)
{
    struct Case {
        const char* name;
        int answer;
        int dialog;
        bool cancelled;
    };
    const Case cases[] = {
        { "confirmed", ResultYes, 1, true },
        { "dialog closed", ResultYes, 2, false },
        { "not wanted", ResultNo, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storedInvoice(900001, "A");
        open(9);
        showStored(900001);
        QStringList given;
        onDialog = [&](Dialog which, QStringList& io) {
            if (which != Dialog::Annullamento)
                return 2;
            given = io;
            EXPECT_EQ(locks(900001), 1);
            io = QStringList { io.value(0), io.value(1), today(), L("Doppia registrazione") };
            return c.dialog;
        };
        boxes.clear();
        boxes.push(c.answer);
        form->BtnAnnullaFatturaClick();
        EXPECT_EQ(texts().value(0),
            L("Annullando la fattura verrà eliminato, anche l`eventuale pagamento. Continuare ?"));
        EXPECT_EQ(given.isEmpty(), c.dialog == 0);
        if (!given.isEmpty()) {
            EXPECT_EQ(given.value(0), L("5"));
            EXPECT_EQ(given.value(1), L("900001"));
        }
        EXPECT_EQ(locks(900001), 0);
        EXPECT_EQ(value(L("SELECT DTAANN FROM CIFATTURE WHERE IDFATT = 900001")).isEmpty(), !c.cancelled);
        EXPECT_EQ(form->Mode, L("RICERCA"));
        EXPECT_EQ(form->LStatoBollatura->text(), c.cancelled ? L("Annullata") : L("Non Bollata"));
        closeForm();
        exec(L("DELETE FROM CIFATTURE"));
        onDialog = {};
    }
}

// Protocol 2 of 3 deleted and compacted leaves 1 and 2; an invoice another session holds stays.
TEST_F(FrmFattureEdit, DeleteAndCompactClosesTheGapUnlessAnotherSessionHoldsTheInvoice)
{
    protocolled(900001, 1);
    protocolled(900002, 2);
    protocolled(900003, 3);
    open(9);
    showStored(900002);
    const QString other = QString::number(body->openSession());
    ASSERT_EQ(
        call(L("pkIVAFatt"), L("fnCIFattureRLkDph"), { L("900002"), other, L("T1"), L("?") }).result, 1);
    errorsExpected = true;
    boxes.clear();
    boxes.push(ResultOk);
    form->BtnCancellaCompattaClick();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.boxes().at(1).icon, int(IconError));
    EXPECT_TRUE(boxes.boxes().at(1).text.contains(L("ADMIN"))) << boxes.boxes().at(1).text.toStdString();
    EXPECT_EQ(protocolOf(900002), L("2"));
    EXPECT_EQ(form->Mode, L("RICERCA"));

    ASSERT_EQ(call(L("pkIVAFatt"), L("fnCIFattureRls"), { L("900002"), other }).result, 1);
    boxes.clear();
    boxes.push(ResultOk);
    form->BtnCancellaCompattaClick();
    EXPECT_EQ(texts(),
        (QStringList {
            L("Sicuro di voler cancellare la fattura ?"), L("Cancellazione avvenuta con successo") }));
    EXPECT_EQ(form->Mode, L("VISTE"));
    EXPECT_EQ(protocolOf(900001), L("1"));
    EXPECT_EQ(protocolOf(900002), QString());
    EXPECT_EQ(protocolOf(900003), L("2"));
}

// "Cambia" locks the invoice for the dialog, moves it and renumbers both sections, and goes back to
// "RICERCA"; without the option the button stays off.
TEST_F(FrmFattureEdit, TheChangeOfSectionMovesTheInvoiceAndRenumbers)
{
    insert(L("CISEZIVA"),
        { { L("IDSEZIVA"), 3 }, { L("IDREGIVA"), 1 }, { L("DESSEZ"), L("Acquisti istituzionali") },
            { L("FLRILIVA"), L("N") }, { L("CODAERARIA"), L("AC2") }, { L("TMSLOCK"), L("T1") } });
    protocolled(900001, 1);
    protocolled(900002, 2);
    open(9);
    showStored(900001);
    EXPECT_FALSE(form->BtnCambiaSez->isEnabled());
    form->BtnCambiaSezClick();
    EXPECT_TRUE(opened.isEmpty());
    closeForm();

    option("FLABILITACAMBIOSEZ", L("S"));
    open(9);
    showStored(900001);
    ASSERT_TRUE(form->BtnCambiaSez->isEnabled());
    QString shownSection;
    onDialog = [&](Dialog which, QStringList& io) {
        if (which != Dialog::CambioSez)
            return 2;
        shownSection = io.value(0);
        EXPECT_EQ(locks(900001), 1);
        io = QStringList { L("3") };
        return 1;
    };
    form->BtnCambiaSezClick();
    EXPECT_EQ(shownSection, L("1"));
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(900001), 0);
    EXPECT_EQ(value(L("SELECT IDSEZIVA FROM CIFATTURE WHERE IDFATT = 900001")), L("3"));
    EXPECT_EQ(protocolOf(900001), L("1"));
    EXPECT_EQ(protocolOf(900002), L("1"));
    EXPECT_EQ(form->EdtCodSez->GetText(), L("AC2"));
    EXPECT_EQ(form->LNumProt->text(), L("1"));
}

} // namespace
