// The registers and sections form and the pro-rata dialog: the two pages and what each writes, a
// takings register with the rates of its sections, the centres of a section, the self-invoice
// section of a purchase section, the rate locks around a link, the section's lock kept through a
// cancelled look-up and given back on every way out, and the yearly pro-rata written then changed.

#include "VatTablesFixture.h"
#include "database/invoices/VatTableCalls.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "invoices/DMIva.h"
#include "invoices/FrmDlgProRata.h"
#include "invoices/FrmSezionali.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

using namespace corvan;
using corvan::invoices::TDMIva;
using corvan::invoices::TFormDlgProRata;
using corvan::invoices::TFormSezionali;

namespace {

// Runs the registers and sections form on the data sets of the shared iva module. A test moves
// those sets to a row with atRegister() or atSection(), picks the page, and calls the form's own
// commands, which act on the page shown. Results are read back from the tables, and locks() shows
// whether a row is still held. Answers to boxes and look-ups have to be queued before the command
// that asks for them.
class FrmSezionaliTest : public corvan::invoices::testing::VatTablesTest<TFormSezionali> {
protected:
    // Moves the shared list itself, and with it the sections, which are those of the current
    // register. Returns false when no such number exists, so callers assert it.
    bool atRegister(qint64 numReg) { return iva->CIRegIva->locate(S("NUMREG"), numReg); }
    // Searches just the sections of the current register, so atRegister() has to come first.
    bool atSection(const char* code) { return iva->CISezionaliIVA->locate(S("CODAERARIA"), S(code)); }
    // Keeps the order of the nodes, so a comparison with its result checks the sorting as well as
    // the contents.
    static QStringList texts(const controls::TCVDBTreeView* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->NodeCount(); ++i)
            out << tree->NodeAt(i)->text(0);
        return out;
    }
    // A takings register (number 3) with section CORR, made through the form's pages.
    void takingsRegister()
    {
        // The page is chosen before Inserimento, because the page shown decides whether a register
        // or a section is started.
        form->SetPage(TFormSezionali::PageRegistri);
        form->Inserimento();
        ASSERT_EQ(form->Mode(), table::ModeInserimento);
        form->EdtNumReg->SetText(S("3"));
        form->EdtDescrReg->SetText(S("Registro dei corrispettivi"));
        form->RGAcqVen->SetValue(S("C"));
        form->RGTipoGest->SetValue(S("T"));
        // A failed ASSERT leaves this helper and not the calling test, which would then go on
        // without the register.
        ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
        // The new register must be current before the section is inserted, since the section is
        // created under it.
        ASSERT_TRUE(atRegister(3));
        form->SetPage(TFormSezionali::PageSezionali);
        form->Inserimento();
        ASSERT_EQ(form->Mode(), table::ModeInserimento);
        form->EdtCodSez->SetText(S("CORR"));
        form->EdtDescrSez->SetText(S("Corrispettivi giornalieri"));
        form->CBRilIVA->setChecked(true);
        ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
        ASSERT_TRUE(atSection("CORR"));
        // Shows the row just located again, so that the caller starts from CORR under the new
        // register.
        form->LoadRecord();
    }
    // Gives the key as text, or whatever value() returns for no row when the code is unknown.
    QString sectionId(const char* code) { return value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = ?"), {S(code)}); }
};

TEST_F(FrmSezionaliTest, EachPageShowsAndWritesItsOwnRowsAndTheOtherWaitsMeanwhile)
{
    open();
    ASSERT_EQ(form->ActivePage(), TFormSezionali::PageRegistri);
    ASSERT_TRUE(atRegister(2));
    EXPECT_EQ(form->EdtNumReg->GetText(), S("2"));
    EXPECT_EQ(form->RGAcqVen->GetValue(), S("V"));
    EXPECT_EQ(form->RGTipoGest->GetValue(), S("M"));
    // The list carries the readable word while the radio group above works with the code V.
    EXPECT_EQ(iva->CIRegIva->fieldByName(S("ACQVEN"))->asString(), S("Vendita"));
    // the sections are those of the current register
    EXPECT_EQ(iva->CISezionaliIVA->recordCount(), 1);
    EXPECT_EQ(iva->CISezionaliIVA->fieldByName(S("CODAERARIA"))->asString(), S("VEN"));

    // a register changed: the page of sections waits until the mode ends
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    EXPECT_EQ(locks("CIREGIVA"), 1);
    // The other page and the grid are both shut off, so the current register can't change under an
    // open edit.
    EXPECT_FALSE(form->Pages->isTabEnabled(TFormSezionali::PageSezionali));
    EXPECT_FALSE(form->GrdRegistri->isEnabled());
    form->EdtDescrReg->SetText(S("Registro vendite"));
    form->RGTipoGest->SetValue(S("T"));
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    // Joins two columns to check both edits at once: the description "Registro vendite" followed
    // by the new period T.
    EXPECT_EQ(value(S("SELECT DESREG || FLPERIODO FROM CIREGIVA WHERE NUMREG = 2")), S("Registro venditeT"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CISEZIVA WHERE IDREGIVA = 2")), S("1")) << "a register's write leaves its sections";
    EXPECT_EQ(locks("CIREGIVA"), 0);
    EXPECT_TRUE(form->Pages->isTabEnabled(TFormSezionali::PageSezionali));

    // a section changed on its page: the register's page waits
    form->SetPage(TFormSezionali::PageSezionali);
    EXPECT_EQ(form->EdtCodSez->GetText(), S("VEN"));
    // The section's page names its register with the description saved a moment ago, not the one
    // read at opening.
    EXPECT_TRUE(form->LblRegistro->text().contains(S("Registro vendite"))) << form->LblRegistro->text().toStdString();
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    EXPECT_EQ(locks("CISEZIVA"), 1);
    EXPECT_FALSE(form->Pages->isTabEnabled(TFormSezionali::PageRegistri));
    form->EdtDescrSez->SetText(S("Fatture emesse"));
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(S("SELECT DESSEZ FROM CISEZIVA WHERE CODAERARIA = 'VEN'")), S("Fatture emesse"));
    // Still the text from the first half of the test, so saving the section didn't write the
    // register again.
    EXPECT_EQ(value(S("SELECT DESREG FROM CIREGIVA WHERE NUMREG = 2")), S("Registro vendite")) << "a section's write leaves its register";
    EXPECT_EQ(locks("CISEZIVA"), 0);

    // mandatory fields of the page shown only
    form->Inserimento();
    // The description is left empty, which is enough for a refusal. The mode and the typed code
    // must survive it.
    form->EdtCodSez->SetText(S("NUOVA"));
    EXPECT_FALSE(form->Conferma());
    EXPECT_TRUE(lastText().startsWith(S("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), table::ModeInserimento);
    EXPECT_EQ(form->EdtCodSez->GetText(), S("NUOVA"));
    form->Abbandona();
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    // Abandoning brings back the row that was current before the insertion.
    EXPECT_EQ(form->EdtCodSez->GetText(), S("VEN"));
}

TEST_F(FrmSezionaliTest, ATakingsRegisterShowsTheRatesOfItsSectionsAndTheRatesGoBackUnlocked)
{
    open();
    ASSERT_TRUE(atRegister(1));
    // Visibility is asked relative to the form, so the answer doesn't depend on the form itself
    // being on screen.
    EXPECT_FALSE(form->PnlAliquote->isVisibleTo(form.get())) << "a purchase register has no rates";
    takingsRegister();
    EXPECT_TRUE(form->PnlAliquote->isVisibleTo(form.get()));
    EXPECT_FALSE(form->GBAutofattura->isVisibleTo(form.get())) << "only purchases have self-invoices";
    EXPECT_EQ(form->DBTreeAliq->NodeCount(), 0);
    // A link needs the section's lock, and in the search mode none is held.
    EXPECT_FALSE(form->BtnAggAliq->isEnabled()) << "rates only while the section is modified";

    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    ASSERT_TRUE(form->BtnAggAliq->isEnabled());
    // a cancelled choice keeps the section locked and links nothing
    cancelLookUps();
    EXPECT_FALSE(form->AggiungiAliquota());
    EXPECT_EQ(form->Mode(), table::ModeModifica);
    EXPECT_EQ(locks("CISEZIVA"), 1);
    // Sets the row that the next look-up will return, so it has to come before AggiungiAliquota().
    choose(S("IDALIQ"), 22);
    ASSERT_TRUE(form->AggiungiAliquota()) << lastText().toStdString();
    choose(S("IDALIQ"), 10);
    ASSERT_TRUE(form->AggiungiAliquota()) << lastText().toStdString();
    // Rate 22 was linked first and 10 second, yet 10 is listed first: the tree doesn't follow the
    // order of linking.
    EXPECT_EQ(texts(form->DBTreeAliq), (QStringList{S("Aliquota : 10 % - Descrizione : IVA ridotta 10%"),
                                                    S("Aliquota : 22 % - Descrizione : IVA ordinaria 22%")}));
    // Linking locks the rate for a moment, and that lock must be gone while the section's own
    // remains.
    EXPECT_EQ(locks("CIALIQUOTE"), 0) << "each rate is given back once linked";
    EXPECT_EQ(locks("CISEZIVA"), 1);
    // Both links are already in the table although Conferma hasn't been called: each is written by
    // its own command.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CISEZIVAALIQ WHERE IDSEZIVA = ?"), {sectionId("CORR")}), S("2"));

    // a rate another session holds is not linked, and its holder is named
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO-PC"));
    const QString stamp = value(S("SELECT TMSLOCK FROM CIALIQUOTE WHERE IDALIQ = 5"));
    // The last argument makes the call run for the other session, which now holds rate 5.
    ASSERT_EQ(call<sf::fnCIAliquoteRLkDph>({ .IDALIQ = 5, .TMSLOCK = stamp }, other).result, 1);
    choose(S("IDALIQ"), 5);
    EXPECT_FALSE(form->AggiungiAliquota());
    EXPECT_TRUE(lastText().contains(S("ADMIN"))) << lastText().toStdString();
    // The refusal adds no node and doesn't end the change of the section.
    EXPECT_EQ(form->DBTreeAliq->NodeCount(), 2);
    EXPECT_EQ(form->Mode(), table::ModeModifica);

    // removing asks nothing
    const int asked = boxes.count();
    // EliminaAliquota works on the selected node. Node 0 is the 10 % rate, so the 22 % one is
    // left.
    form->DBTreeAliq->setCurrentItem(form->DBTreeAliq->NodeAt(0));
    ASSERT_TRUE(form->EliminaAliquota()) << lastText().toStdString();
    // The number of boxes hasn't grown, so nothing was asked on the way.
    EXPECT_EQ(boxes.count(), asked);
    EXPECT_EQ(texts(form->DBTreeAliq), QStringList{S("Aliquota : 22 % - Descrizione : IVA ordinaria 22%")});
    EXPECT_EQ(locks("CIALIQUOTE"), 1) << "only the other session's";

    form->Abbandona();
    EXPECT_EQ(locks("CISEZIVA"), 0);
    // the rates follow the register last shown: a purchase register hides them
    form->SetPage(TFormSezionali::PageRegistri);
    ASSERT_TRUE(atRegister(1));
    EXPECT_FALSE(form->PnlAliquote->isVisibleTo(form.get()));
}

TEST_F(FrmSezionaliTest, TheCentresOfASectionAreAddedAndRemovedWithoutAsking)
{
    // the demo's sections hold every centre: one is taken out to be added again
    exec(S("DELETE FROM CFSEZIVACDR WHERE IDSEZIVA = 1 AND NUMCDR = (SELECT MAX(NUMCDR) FROM CFSEZIVACDR WHERE IDSEZIVA = 1)"));
    open();
    ASSERT_TRUE(atRegister(1));
    form->SetPage(TFormSezionali::PageSezionali);
    ASSERT_TRUE(atSection("ACQ"));
    // Counted before the change, because the number of centres depends on the demo data.
    const int before = form->DBTreeCDR->NodeCount();
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    // Picks the lowest centre not yet linked to section 1. The delete at the top guarantees that
    // there is one, and the check below stops the test if it didn't work.
    const QString centre = value(S("SELECT MIN(NUMCDR) FROM CFDESCENTRIRESP WHERE NUMCDR NOT IN "
                                   "(SELECT NUMCDR FROM CFSEZIVACDR WHERE IDSEZIVA = 1)"));
    ASSERT_FALSE(centre.isEmpty());
    choose(S("NUMCDR"), centre.toLongLong());
    ASSERT_TRUE(form->AggiungiCentro()) << lastText().toStdString();
    EXPECT_EQ(form->DBTreeCDR->NodeCount(), before + 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSEZIVACDR WHERE IDSEZIVA = 1 AND NUMCDR = ?"), {centre.toLongLong()}), S("1"));
    const int asked = boxes.count();
    // EliminaCentro removes the current row of this list, so the centre just added is made
    // current; otherwise one of the demo's own links could go.
    ASSERT_TRUE(iva->CfCDRSezIVA->locate(S("NUMCDR"), centre.toLongLong()));
    ASSERT_TRUE(form->EliminaCentro()) << lastText().toStdString();
    EXPECT_EQ(boxes.count(), asked);
    EXPECT_EQ(form->DBTreeCDR->NodeCount(), before);
    // Adding and removing centres leaves the section locked; the lock goes with Abbandona.
    EXPECT_EQ(locks("CISEZIVA"), 1);
    form->Abbandona();
    EXPECT_EQ(locks("CISEZIVA"), 0);
}

TEST_F(FrmSezionaliTest, ThePurchaseSectionsSelfInvoiceSectionFollowsItsCodeAndGoesWithTheRelevance)
{
    open();
    ASSERT_TRUE(atRegister(2));
    form->SetPage(TFormSezionali::PageSezionali);
    EXPECT_FALSE(form->GBAutofattura->isVisibleTo(form.get())) << "a sales register has no self-invoices";
    form->SetPage(TFormSezionali::PageRegistri);
    ASSERT_TRUE(atRegister(1));
    form->SetPage(TFormSezionali::PageSezionali);
    ASSERT_TRUE(atSection("ACQ"));
    form->LoadRecord();
    EXPECT_TRUE(form->GBAutofattura->isVisibleTo(form.get()));
    // The same section is shown three ways, as id, combo and code. The rest of the test changes
    // one and checks that the others follow.
    EXPECT_EQ(form->EdtIdSezAutof->GetText(), S("2"));
    EXPECT_EQ(form->CBSezVen->LookupValue(), S("2"));
    EXPECT_EQ(form->EdtCodSezVen->GetText(), S("VEN"));
    // Visible but not yet usable: the group opens with Modifica.
    EXPECT_FALSE(form->GBAutofattura->isEnabled());

    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    EXPECT_TRUE(form->GBAutofattura->isEnabled());
    EXPECT_TRUE(form->BtnCancSezVen->isEnabled());
    // a code of no sales section empties the choice and keeps what was typed
    form->EdtCodSezVen->setText(S("XYZ"));
    // The handler is called by hand after the text is set, in place of a user leaving the field.
    form->SezVenTyped();
    EXPECT_TRUE(form->CBSezVen->LookupValue().isEmpty());
    EXPECT_TRUE(form->EdtIdSezAutof->GetText().isEmpty());
    EXPECT_EQ(form->EdtCodSezVen->GetText(), S("XYZ"));
    // Lower case finds VEN all the same, and the id and the combo are filled again.
    form->EdtCodSezVen->setText(S("ven"));
    form->SezVenTyped();
    EXPECT_EQ(form->CBSezVen->LookupValue(), S("2"));
    EXPECT_EQ(form->EdtIdSezAutof->GetText(), S("2"));
    form->CancellaSezVen();
    EXPECT_TRUE(form->EdtIdSezAutof->GetText().isEmpty() && form->EdtCodSezVen->GetText().isEmpty() && form->CBSezVen->LookupValue().isEmpty());
    // Now the other direction: a choice in the combo fills in both the code and the id.
    form->CBSezVen->SetLookupValue(S("2"));
    EXPECT_EQ(form->EdtCodSezVen->GetText(), S("VEN"));
    EXPECT_EQ(form->EdtIdSezAutof->GetText(), S("2"));

    // not relevant for VAT: no self-invoices, on the form and in the row
    form->CBRilIVA->click();
    EXPECT_FALSE(form->GBAutofattura->isEnabled());
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    // COALESCE turns a null link into "-", so "N-" means not relevant and no self-invoice section.
    // Without it the whole joined text would be null.
    EXPECT_EQ(value(S("SELECT FLRILIVA || COALESCE(CAST(IDSEZIVAAUTOF AS VARCHAR(10)), '-') FROM CISEZIVA WHERE CODAERARIA = 'ACQ'")), S("N-"));
    EXPECT_TRUE(form->EdtIdSezAutof->GetText().isEmpty());
    EXPECT_TRUE(form->EdtCodSezVen->GetText().isEmpty());
    EXPECT_TRUE(form->CBSezVen->LookupValue().isEmpty());
}

TEST_F(FrmSezionaliTest, EveryLockOfTheFormIsGivenBackOnLeavingModificaAndOnClosing)
{
    open();
    ASSERT_TRUE(atRegister(1));
    form->SetPage(TFormSezionali::PageSezionali);
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    EXPECT_EQ(locks("CISEZIVA"), 1);
    // a refused save keeps the mode, the lock and what was typed
    {
        // Makes the update function refuse until the end of the block; the lock must outlast the
        // refusal so that the user can try again.
        corvan::invoices::testing::RefusingFunction refused(sf::fnSezIvaRegIvaUpd::fn, "Sezionale in uso");
        form->EdtDescrSez->SetText(S("Acquisti servizi"));
        EXPECT_FALSE(form->Conferma());
        EXPECT_EQ(lastText(), S("Sezionale in uso"));
        EXPECT_EQ(form->Mode(), table::ModeModifica);
        EXPECT_EQ(form->EdtDescrSez->GetText(), S("Acquisti servizi"));
        EXPECT_EQ(locks("CISEZIVA"), 1);
    }
    boxes.push(ResultCancel);
    // Cancel keeps the form open and returns false, with the section still locked.
    EXPECT_FALSE(form->Esci());
    EXPECT_EQ(boxes.last().text, S("Annullare l'operazione in corso ?"));
    EXPECT_EQ(locks("CISEZIVA"), 1);
    boxes.push(ResultOk);
    // This time the answer is OK: closing drops the unsaved description and gives the lock back.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(locks("CISEZIVA"), 0);
    EXPECT_FALSE(iva->CIRegIva->active()) << "closing closes the lists";

    // a register another session holds is refused, naming its user
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO-PC"));
    const QString stamp = value(S("SELECT TMSLOCK FROM CIREGIVA WHERE IDREGIVA = 1"));
    // Locks register 1 for the other session, with the stamp just read from that register, before
    // the form is opened again.
    const db::CallResult r = call<sf::fnSezIvaRegIvaRlkDph>(
        { .PAGINA = 0, .IDSEZIVA = 1, .IDREGIVA = 1, .TMSLOCK = stamp }, other);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    open();
    ASSERT_TRUE(atRegister(1));
    EXPECT_FALSE(form->Modifica());
    // A refused lock leaves the form in the search mode, so nothing can be typed into a row that
    // someone else holds.
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_TRUE(lastText().contains(S("ADMIN"))) << lastText().toStdString();
}

TEST_F(FrmSezionaliTest, TheProRataOfASectionIsWrittenThenChangedForTheSameYear)
{
    // Fixes the current year in the options, because the dialog proposes it; the test then doesn't
    // depend on the demo data.
    exec(S("UPDATE CFOPZIONI SET OPZIONE = '2026' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    const QString acq = sectionId("ACQ");
    {
        // Opened straight on the data module with the section's key, without the form behind it.
        TFormDlgProRata dialog(iva.get(), acq, table::ModeInserimento);
        dialog.Open();
        EXPECT_EQ(dialog.windowTitle(), S("Percentuale prorata"));
        EXPECT_EQ(dialog.EdtAnno->GetText(), S("2026"));
        EXPECT_EQ(dialog.EdtPercent->GetText(), S("0,00"));
        EXPECT_EQ(iva->CiProRata->recordCount(), 0);
        dialog.EdtPercent->SetText(S("12,5"));
        ASSERT_TRUE(dialog.Conferma()) << lastText().toStdString();
        dialog.EdtPercent->SetText(S("20"));
        // A second save for 2026, although the dialog was opened for insertion. It changes the row
        // from 12,5 to 20, and the count stays at one.
        ASSERT_TRUE(dialog.Conferma()) << lastText().toStdString();
        EXPECT_EQ(iva->CiProRata->recordCount(), 1);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIPRORATA WHERE IDSEZIVA = ?"), {acq}), S("1"));
        EXPECT_DOUBLE_EQ(value(S("SELECT PERCENT FROM CIPRORATA WHERE IDSEZIVA = ? AND ESER = 2026"), {acq}).toDouble(), 20.0);
        // Another year makes another row for the same section, so the list grows to two.
        dialog.EdtAnno->SetText(S("2025"));
        dialog.EdtPercent->SetText(S("8"));
        ASSERT_TRUE(dialog.Conferma()) << lastText().toStdString();
        EXPECT_EQ(iva->CiProRata->recordCount(), 2);
        EXPECT_EQ(dialog.EdtAnno->GetText(), S("2025")) << "the year written stays shown";
        boxes.push(ResultYes);
        ASSERT_TRUE(dialog.Cancella()) << lastText().toStdString();
        EXPECT_EQ(boxes.last().caption, S("Percentuale prorata"));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIPRORATA WHERE IDSEZIVA = ? AND ESER = 2025"), {acq}), S("0"));
        // With 2025 deleted, the dialog goes back to the year that is left and shows its
        // percentage.
        EXPECT_EQ(dialog.EdtAnno->GetText(), S("2026"));
        // The value is scaled by 10000, so 20 percent reads 200000.
        EXPECT_EQ(dialog.EdtPercent->GetValue4(), 200000);
    }
    // from the section being modified: the dialog opens on its year
    open();
    ASSERT_TRUE(atRegister(1));
    form->SetPage(TFormSezionali::PageSezionali);
    // The dialog is reached from a section being modified, so the button is off until Modifica.
    EXPECT_FALSE(form->BtnProrata->isEnabled());
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    QString shown;
    // The driver is set before Prorata(), which opens the dialog and hands it over. The cast holds
    // because the dialog opened here is the pro-rata one, and the 2 it returns becomes the result
    // of Prorata().
    forms::TAttributeDialog::SetDriver([&shown](forms::TAttributeDialog& d) {
        auto& dialog = static_cast<TFormDlgProRata&>(d);
        shown = dialog.SectionId() + S(" ") + dialog.EdtAnno->GetText() + S(" ") + dialog.EdtPercent->GetText();
        return 2;
    });
    EXPECT_EQ(form->Prorata(), 2);
    // The 20 saved in the first half is read back: section key, year and percentage in one text.
    EXPECT_EQ(shown, acq + S(" 2026 20,00"));
    EXPECT_FALSE(iva->CiProRata->active()) << "closing the dialog closes its list";
    form->Abbandona();
}

} // namespace
