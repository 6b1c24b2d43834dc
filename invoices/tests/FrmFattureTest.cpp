// The invoice form: opening by the menu and on one invoice, the rights, the list and its search,
// a new invoice with its rates and totals, its confirmation and protocol, abandoning and closing,
// and the locks of a changed invoice.

#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/menu/CommandDispatcher.h"
#include "invoices/tests/FrmFattureFixture.h"
#include "values/PrivateFiles.h"

#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

using namespace corvan;
using corvan::invoices::TDMIva;
using corvan::invoices::TFormFatture;

namespace
{

// The tests drive the real form and then check it from both sides: its controls, and the rows in
// the database. Dialogs and message boxes open inside the call that raises them, so a test
// installs the dialog's reply or pushes the box's answer first, then calls the form. Invoices come
// either from storedInvoice(), which puts one in place directly, or from newInvoice() followed by
// a rate row and BtnConfermaClick(), which goes the way a user does.
class FrmFatture : public corvan::invoices::testing::FrmFattureTest
{
protected:
    // A purchase invoice of 100,00 at 22% confirmed on the open form, which then shows it; its id.
    QString confirmedPurchase(const QString& number)
    {
        // Replaces the fixture's onDialog handler, so a test with its own handler has to install
        // it again after calling this helper.
        rateDialogWrites(L("100,00"));
        newInvoice(number);
        form->DettaglioInserisci(TFormFatture::DetailRates);
        boxes.push(ResultNo); // not of immediate VAT
        // EXPECT and not ASSERT, because ASSERT_TRUE returns without a value and would not compile
        // in a function that returns a QString. Callers check the returned id for being empty.
        EXPECT_TRUE(form->BtnConfermaClick());
        return form->GetIdFattura();
    }
};

TEST_F(FrmFatture, TheMenuOpensEachKindOnItsOwnModulesAndFreesThemOnClose)
{
    // Has to come before CallProcedure, which is given the form's procedure only by name.
    corvan::invoices::RegisterInvoiceForms();
    // The tab captions are compared exactly, so their two trailing spaces count.
    struct Case {
        const char* code;
        int kind;
        const char* tab;
    } cases[] = { { "DOCQCQU", 9, "Fatture di Acquisto  " }, { "DOCVEND", 10, "Fatture di Vendita  " } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int kind = 0;
        QString tab, mode;
        bool ownModule = false;
        // CallProcedure does not return until the form is closed, so the form is inspected from a
        // zero timer that fires in the form's own event loop. The lambda copies what it sees into
        // the locals above and closes the form, which lets the call return. A failed ASSERT here
        // leaves only the lambda; kind then stays 0 and the checks below fail too.
        QTimer::singleShot(0, [&] {
            TFormFatture* f = TFormFatture::instance();
            ASSERT_NE(f, nullptr);
            kind = f->FormKind;
            mode = f->Mode;
            tab = f->PCFatture->tabText(0);
            // Compared while the form is open, since the module's instance is gone once the form
            // closes.
            ownModule = TDMIva::instance() == f->Iva();
            f->close();
        });
        ShowFormArgs a;
        a.code = L(c.code);
        a.procedure = L("TFormFatture.ShowForm");
        a.shape = CommandArgs::Rights;
        a.caption = L("Fatture");
        a.user = L("ADMIN");
        a.rights = L("11111");
        // The first constant chooses the kind of form and comes back as FormKind: 9 for purchases,
        // 10 for sales.
        a.constants = { c.kind, 0, 0 };
        CommandDispatcher::instance().CallProcedure(a.procedure, a);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(mode, L("VISTE"));
        EXPECT_EQ(tab, L(c.tab));
        EXPECT_TRUE(ownModule);
        EXPECT_EQ(TDMIva::instance(), nullptr);
        EXPECT_EQ(TFormFatture::instance(), nullptr);
    }
}

TEST_F(FrmFatture, TheSpecialFunctionsAndTheShowOneCallFollowTheRights)
{
    storedInvoice(900001, "V");
    // The sixth digit of the rights brings the special functions: "111111" shows them, "11111"
    // does not. Opening on one invoice reduces "111111" to "10101", dropping the second, fourth
    // and sixth rights, so the special functions go as well. An id that matches no invoice,
    // 999999, leaves the form in "VISTE" but with the same reduced rights.
    struct Case {
        const char* rights;
        bool showOne;
        qint64 id;
        bool special;
        const char* mode;
        const char* shownRights;
    } cases[] = {
        { "111111", false, 0, true, "VISTE", "111111" },
        { "11111", false, 0, false, "VISTE", "11111" },
        { "111111", true, 900001, false, "RICERCA", "10101" },
        { "111111", true, 999999, false, "VISTE", "10101" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rights) + (c.showOne ? " one " : " menu ") + std::to_string(c.id));
        // Id 0 stands for no invoice and is passed as an empty string.
        open(10, L(c.rights), c.showOne, c.id ? QString::number(c.id) : QString());
        EXPECT_EQ(form->Mode, L(c.mode));
        EXPECT_EQ(form->FormRights, L(c.shownRights));
        // indexOf gives -1 when the menu is not in the bar, so this tests its presence and not
        // whether it is enabled.
        EXPECT_EQ(form->MainBar->indexOf(form->MFuncSpec) >= 0, c.special);
        EXPECT_EQ(form->StatusBar->Panel(2)->text(), L(c.mode));
        if (c.showOne) {
            // one invoice: no insert, no navigation, no going back to a list
            EXPECT_FALSE(form->BtnInserimento->isEnabled());
            EXPECT_FALSE(form->btnRicerche->isEnabled());
            EXPECT_FALSE(form->btnNext->isEnabled());
        }
        if (c.id == 900001) {
            EXPECT_EQ(form->EdtNumFat->GetText(), L("900001"));
        }
        closeForm();
    }
}

TEST_F(FrmFatture, APurchaseRateRowGivesTheTotalAndTheTaxableAmount)
{
    open(9);
    newInvoice();
    rateDialogWrites(L("100,00"));
    form->DettaglioInserisci(TFormFatture::DetailRates);
    // The exact list also proves that inserting one row opened the dialog once and no other
    // dialog.
    EXPECT_EQ(opened, QList<Dialog> { Dialog::DettAliq });
    // 100,00 of taxable amount plus 22% of tax, 22,00, gives 122,00.
    EXPECT_EQ(form->EdtTotale->GetText(), L("122,00"));
    EXPECT_EQ(form->EdtImponibile->GetText(), L("100,00"));
    EXPECT_EQ(form->Mode, L("INSERIMENTO"));
    // the last rate row deleted: the sums of nothing
    form->DettaglioCancella(TFormFatture::DetailRates);
    // Compares the amount in cents and not the text, so the test does not depend on how the form
    // writes a zero.
    EXPECT_EQ(form->EdtTotale->GetAmount().cents(), 0);
    EXPECT_EQ(form->EdtImponibile->GetAmount().cents(), 0);
}

TEST_F(FrmFatture, ConfirmingGivesTheProtocolAndTheVatYearOneAfterTheOther)
{
    open(9);
    // One handler serves both passes of the loop, whereas the answer about immediate VAT is used
    // up by each confirmation and is pushed again inside it.
    rateDialogWrites(L("100,00"));
    for (const char* expected : { "1", "2" }) {
        SCOPED_TRACE(expected);
        newInvoice(L("F") + L(expected));
        EXPECT_EQ(form->LNumProt->text(), L("Non Assegnato"));
        // the section gives the registration date of the working day
        EXPECT_EQ(form->EdtDataReg->GetText(), today());
        form->DettaglioInserisci(TFormFatture::DetailRates);
        boxes.push(ResultNo); // not of immediate VAT
        ASSERT_TRUE(form->BtnConfermaClick());
        // One question is expected in the second pass too, so the texts of the first pass must not
        // carry over.
        EXPECT_EQ(texts(), QStringList { L("Fattura ad esigibilita` immediata ?") });
        EXPECT_EQ(form->Mode, L("RICERCA"));
        EXPECT_EQ(form->LNumProt->text(), L(expected));
        EXPECT_EQ(form->LEserIva->text(), year());
        EXPECT_EQ(form->EdtTotale->GetText(), L("122,00"));
        const QString id = form->GetIdFattura();
        // The amount is stored in cents: 122,00 becomes 12200.
        EXPECT_EQ(
            value(L("SELECT IMPFATT FROM CIFATTURE WHERE IDFATT = ?"), { id.toLongLong() }), L("12200"));
        // The "No" given to the question on immediate VAT is what ends up here as "N".
        EXPECT_EQ(value(L("SELECT FLESIGIB FROM CIFATTURE WHERE IDFATT = ?"), { id.toLongLong() }), L("N"));
        // Back to the list, so that the second pass starts its new invoice from the same mode as
        // the first.
        form->BtnRicercheClick();
        EXPECT_EQ(form->Mode, L("VISTE"));
    }
}

// "Buoni Economali" appears when a petty-cash voucher line takes the invoice, and lists it read-only.
TEST_F(FrmFatture, TheVouchersTabListsThePettyCashLinesThatTakeTheInvoice)
{
    open(9);
    const QString invoice = confirmedPurchase(L("F1"));
    ASSERT_FALSE(invoice.isEmpty());
    // The tab is hidden and not removed, so this index stays good for the second visibility check.
    const int tab = form->PCFattDett->indexOf(form->TSBuoni);
    EXPECT_FALSE(form->PCFattDett->isTabVisible(tab)) << "no voucher takes it yet";

    // a voucher of the demo's expense box with a line that takes the invoice, as the vouchers form writes them
    const QString ses = body->sessionText();
    const db::CallResult voucher = call(L("pkEconomatoSpese"), L("fnECBEcSpesaIns"),
        { L("101"), year(), QString(), today(), creditor, L("Cancelleria"), QString(), QString(), ses, L("?") });
    ASSERT_EQ(voucher.result, 1) << voucher.errDiag.toStdString();
    // The new voucher's id comes back as the last of the values.
    const QString id = voucher.values.constLast();
    // Read after the insert, because the next call must be given the voucher's current TMSLOCK.
    const QString stamp = value(L("SELECT TMSLOCK FROM ECBECSPESA WHERE IDBECSPESA = ?"), { id.toLongLong() });
    ASSERT_EQ(call(L("pkEconomatoSpese"), L("fnECBEcSpesaRLkDph"), { id, ses, stamp, L("S"), L("?") }).result, 1);
    // The invoice's id among these arguments ties the voucher line to the invoice, which is what
    // makes the tab appear.
    const db::CallResult line = call(L("pkEconomatoSpese"), L("fnECDettBEcSpesaIns"),
        { id, L("Penne e carta"), L("35,50"), L("1"), QString(), QString(), invoice, ses, L("?") });
    ASSERT_EQ(line.result, 1) << line.errDiag.toStdString();

    // The line was written by direct calls that the form's dataset knows nothing of. It is
    // refreshed first, then MostraFattura shows the invoice again and decides anew whether the tab
    // is visible.
    iva->CIFatBecSpesa->refresh();
    ASSERT_TRUE(form->MostraFattura());
    EXPECT_TRUE(form->PCFattDett->isTabVisible(tab));
    QAbstractItemModel* rows = form->DBGridBuoni->model();
    ASSERT_EQ(rows->rowCount(), 1);
    QStringList titles, cells;
    // Titles and cells are gathered in the same order, so an index below is a column's position: 7
    // is "Oggetto", 8 is "Importo".
    for (int c = 0; c < rows->columnCount(); ++c) {
        titles << rows->headerData(c, Qt::Horizontal).toString();
        cells << rows->index(0, c).data().toString();
    }
    EXPECT_EQ(titles, (QStringList { L("Eser."), L("N°"), L("Data"), L("N° Dettaglio"), L("Eser. Mand/Rev"), L("N° Mand/Rev"),
                          L("Data Mand/Rev"), L("Oggetto"), L("Importo") }));
    // value() gives an empty string past the end instead of failing, so the check on the titles
    // above is what proves that the columns exist.
    EXPECT_EQ(cells.value(0), year());
    EXPECT_EQ(cells.value(3), L("1"));
    EXPECT_EQ(cells.value(7), L("Penne e carta"));
    EXPECT_TRUE(cells.value(8).contains(L("35,50"))) << cells.value(8).toStdString();
    EXPECT_TRUE(cells.value(5).isEmpty()) << "not refunded yet";
}

// "Esporta in Excel" writes the list shown as SYLK, named after its grid, in the session's folder.
TEST_F(FrmFatture, TheListIsExportedForTheSpreadsheetNamedAfterItsGrid)
{
    open(9);
    ASSERT_FALSE(confirmedPurchase(L("FX-77")).isEmpty());
    // Confirming leaves the form on the single invoice; the export needs the list.
    form->BtnRicercheClick();
    const QString path = form->EsportaClick();
    ASSERT_EQ(path, QDir(SessionTempFolder()).filePath(L("DBGridFattAcq.slk")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // A SYLK file opens with an ID record.
    EXPECT_TRUE(text.startsWith("ID;")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains("FX-77"));
    EXPECT_TRUE(text.contains("Data Reg."));
    f.close();
    QFile::remove(path);
}

// The party detail button shows the invoice's party; without a party it opens nothing.
TEST_F(FrmFatture, ThePartyDetailButtonShowsTheInvoicesParty)
{
    open(9);
    QStringList shown;
    // Notes the first string handed to the party dialog, which is the party's id, and ignores
    // other dialogs.
    const auto recordParty = [&](Dialog which, QStringList& io) {
        if (which == Dialog::DettCredDeb)
            shown << io.value(0);
        return 2;
    };
    onDialog = recordParty;
    form->BtnDettCredDeb->click();
    EXPECT_TRUE(shown.isEmpty()) << "no invoice, no party";
    ASSERT_FALSE(confirmedPurchase(L("F9")).isEmpty());
    onDialog = recordParty; // the rates' dialog had it meanwhile
    form->BtnDettCredDeb->click();
    // A single entry shows that the earlier click, made without a party, added nothing.
    EXPECT_EQ(shown, QStringList { creditor });
}

TEST_F(FrmFatture, AbandoningOrClosingANewInvoiceLeavesNoWorkingRows)
{
    for (const bool closing : { false, true }) {
        SCOPED_TRACE(closing ? "close" : "abandon");
        open(9);
        newInvoice();
        rateDialogWrites(L("100,00"));
        form->DettaglioInserisci(TFormFatture::DetailRates);
        // Taken while the invoice is still on the form, because the rows are counted again after
        // it has been left.
        const QString id = form->GetIdFattura();
        // Before confirmation the rate row is held as a working row under the invoice's id.
        ASSERT_EQ(workingRows(id), 1);
        if (closing) {
            boxes.push(ResultNo);
            form->close();
            EXPECT_TRUE(form->isVisible()); // "No" keeps it open
            EXPECT_EQ(workingRows(id), 1);
            boxes.push(ResultYes);
            form->close();
            EXPECT_FALSE(form->isVisible());
            // The question is put at each attempt to close, so it is listed twice: once for "No"
            // and once for "Yes".
            EXPECT_EQ(texts(),
                (QStringList { L("Sicuro di voler abbandonare?"), L("Sicuro di voler abbandonare?") }));
        } else {
            form->BtnAnnullaClick();
            EXPECT_EQ(form->Mode, L("VISTE"));
        }
        EXPECT_EQ(workingRows(id), 0);
        // The invoice itself was not stored either, not just its working rows removed.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT = ?"), { id.toLongLong() }), L("0"));
        closeForm();
    }
}

TEST_F(FrmFatture, InvoicesWithoutRegistrationListUnderNonProtocollate)
{
    storedInvoice(900001, "A");
    storedInvoice(900002, "A",
        { { L("IDSEZIVA"), 1 }, { L("ESER"), year().toInt() }, { L("NUMPROT"), 1 },
            { L("DTAREG"), QDate::currentDate().toString(Qt::ISODate) } });
    // A sales invoice, which must appear in neither of the purchase lists below.
    storedInvoice(900003, "V");
    open(9);
    // Walks the form's own dataset, so the ids are those the current filter lets through, and the
    // cursor is left at the end.
    const auto listed = [this] {
        QStringList ids;
        iva->CIFatture->fetchAll();
        for (iva->CIFatture->first(); !iva->CIFatture->eof(); iva->CIFatture->next())
            ids << iva->CIFatture->fieldByName(L("IDFATT"))->asString();
        return ids;
    };
    EXPECT_EQ(form->ChosenYear(), year());
    EXPECT_EQ(listed(), QStringList { L("900002") });
    // Key "0" selects the invoices that have no registration, in place of a year.
    form->DBLKEser->SetLookupValue(L("0"));
    EXPECT_EQ(form->DBLKEser->currentText(), L("Non Protocollate"));
    EXPECT_EQ(listed(), QStringList { L("900001") });
    // the tree's creditor is the search picker's
    EXPECT_EQ(form->FramCredDebFlt->EdtIdCredDeb->GetText(), creditor);
}

TEST_F(FrmFatture, TheSearchBindsWhatIsTypedAndIgnoresAPartialDate)
{
    // The apostrophes are the point: they would break a query that pasted the typed text between
    // quotes, but not one that binds it.
    storedInvoice(
        900001, "A", { { L("NUMFAT"), L("O'Brien 7") }, { L("NOTE"), L("Cancelleria d'ufficio") } });
    storedInvoice(900002, "A", { { L("NUMFAT"), L("B2") } });
    open(9);
    form->DBLKEser->SetLookupValue(L("0"));
    form->BtnViewAll->setChecked(true);
    // Called by hand because setChecked does not emit clicked in Qt.
    form->BtnViewAllClick();
    const auto count = [this] {
        iva->CIFatture->fetchAll();
        return iva->CIFatture->recordCount();
    };
    EXPECT_EQ(count(), 2);
    form->EdtNumFatFlt->SetText(L("O'Brien 7"));
    form->ApplicaRicerca();
    EXPECT_EQ(count(), 1);
    form->EdtNumFatFlt->SetText(QString());
    // A fragment from the middle of "Cancelleria d'ufficio" is enough to find the note. The number
    // filter was emptied first, since the filters that are filled in apply together.
    form->EdtOggettoFlt->SetText(L("d'uff"));
    form->ApplicaRicerca();
    EXPECT_EQ(count(), 1);
    form->EdtOggettoFlt->SetText(QString());
    // 12200 cents, 122,00, is the total both stored invoices have by default, so both are found.
    form->EdtImportoFlt->SetAmount(Amount::fromCents(12200));
    form->ApplicaRicerca();
    EXPECT_EQ(count(), 2);
    // The amount filter is still on and matched two invoices; adding this one leaves none, as
    // neither is cancelled.
    form->ChkAnnullate->setChecked(true);
    form->ApplicaRicerca();
    EXPECT_EQ(count(), 0);
}

TEST_F(FrmFatture, ASecondSessionIsRefusedTheChangeNamingTheUser)
{
    storedInvoice(900001, "A");
    open(9);
    showStored(900001);
    form->BtnModificaClick();
    ASSERT_EQ(form->Mode, L("MODIFICA"));
    EXPECT_EQ(locks(900001), 1);
    // another session asks the same invoice
    const QString other = QString::number(body->openSession());
    const db::CallResult r
        = call(L("pkIVAFatt"), L("fnCIFattureRLkDph"), { L("900001"), other, L("T1"), L("?") });
    // 0 is a refusal and 1 a success. The diagnostic names the user who holds the invoice.
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(L("ADMIN"))) << r.errDiag.toStdString();
    form->BtnAnnullaClick();
    EXPECT_EQ(form->Mode, L("RICERCA"));
    EXPECT_EQ(locks(900001), 0);

    // and the other way round: the form refused while the other session holds it
    ASSERT_EQ(
        call(L("pkIVAFatt"), L("fnCIFattureRLkDph"), { L("900001"), other, L("T1"), L("?") }).result, 1);
    // Set before the click, because the refusal is shown as an error box.
    errorsExpected = true;
    form->BtnModificaClick();
    // A refused change leaves the form where it was, showing the invoice.
    EXPECT_EQ(form->Mode, L("RICERCA"));
    const QStringList shown = texts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(L("ADMIN"))) << shown.first().toStdString();
}

TEST_F(FrmFatture, EveryWayOutOfAChangeGivesTheLockBack)
{
    storedInvoice(900001, "A");
    enum Way { Ricerche, Abbandona, Conferma, Chiusura };
    for (const Way way : { Ricerche, Abbandona, Conferma, Chiusura }) {
        SCOPED_TRACE(int(way));
        open(9);
        showStored(900001);
        form->BtnModificaClick();
        ASSERT_EQ(form->Mode, L("MODIFICA"));
        ASSERT_EQ(locks(900001), 1);
        switch (way) {
        case Ricerche:
            form->BtnRicercheClick();
            break;
        case Abbandona:
            form->BtnAnnullaClick();
            break;
        case Conferma:
            // The number is changed so that the query below can tell a real save from a mere
            // release of the lock.
            form->EdtNumFat->SetText(L("F900001-bis"));
            ASSERT_TRUE(form->BtnConfermaClick());
            EXPECT_EQ(value(L("SELECT NUMFAT FROM CIFATTURE WHERE IDFATT = 900001")), L("F900001-bis"));
            break;
        case Chiusura:
            boxes.push(ResultYes);
            form->close();
            break;
        }
        // Checked before closeForm(), so that the release is owed to the way out being tested and
        // not to the clean-up.
        EXPECT_EQ(locks(900001), 0);
        closeForm();
        // Keeps the answers and texts of one way from reaching the next.
        boxes.clear();
    }
}

// A detail command on a shown invoice changes it, and the form stays in "MODIFICA" until it is left.
TEST_F(FrmFatture, ADetailCommandOnAShownInvoiceLocksItUntilItIsLeft)
{
    storedInvoice(900001, "A");
    open(9);
    showStored(900001);
    rateDialogWrites(L("50,00"), 10);
    // No BtnModificaClick comes first: the detail command itself takes the lock and changes the
    // mode.
    form->DettaglioInserisci(TFormFatture::DetailRates);
    EXPECT_EQ(form->Mode, L("MODIFICA"));
    EXPECT_EQ(locks(900001), 1);
    // 50,00 plus 10% is 55,00. The total is summed from the rate rows alone, and the stored
    // invoice has none, so its 122,00 is replaced and not added to.
    EXPECT_EQ(form->EdtTotale->GetText(), L("55,00"));
    form->BtnAnnullaClick();
    EXPECT_EQ(locks(900001), 0);
    // the stored invoice did not take the row
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTALIQ WHERE IDFATT = 900001")), L("0"));
    // Abandoning shows the stored total again in place of the sum of the dropped row.
    EXPECT_EQ(form->EdtTotale->GetText(), L("122,00"));
}

} // namespace
