// The VAT rates form: the kinds and their flags, the fields each kind shows, browsing between kinds,
// deleting the only rate, the lock of "MODIFICA" taken on the row's stamp and given back on every way
// out, a refused save that keeps what was typed, and a rate another session holds.

#include "VatTablesFixture.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "invoices/DMIva.h"
#include "invoices/FrmAliquote.h"

#include <QPushButton>
#include <QRadioButton>

using namespace corvan;
using corvan::invoices::TDMIva;
using corvan::invoices::TFormAliquote;

namespace {

// Shortcuts over the shared fixture. A test moves the dataset or works the form's own controls,
// then compares two sides: what the form shows, read from its fields, and what was stored, read by
// a separate query. A save that only looked right on screen would therefore still fail.
class FrmAliquoteTest : public corvan::invoices::testing::VatTablesTest<TFormAliquote> {
protected:
    // Moves the dataset and not the form, so the checks that follow also prove that the form
    // follows the current row. It gives false when there is no such rate, hence the ASSERT_TRUE
    // around its calls.
    bool at(qint64 id) { return iva->CIAliquote->locate(S("IDALIQ"), id); }
    // Clicks the button instead of setting a value, so the form reacts as it does to a user. The
    // kind doubles as the button's index.
    void chooseKind(TFormAliquote::Kind kind) { form->RGTipoAliq->ItemButton(kind)->click(); }
    QString row(const char* columns, qint64 id)
    {
        // The columns are pasted into the statement, so a caller may pass an expression such as a
        // concatenation or a COALESCE; the id is bound as a parameter.
        return value(S("SELECT %1 FROM CIALIQUOTE WHERE IDALIQ = ?").arg(S(columns)), {id});
    }
};

TEST_F(FrmAliquoteTest, AStoredRowIsReadAsOneKindExemptFirst)
{
    struct Case {
        const char *esen, *indet, *comp;
        TFormAliquote::Kind kind;
    };
    // Exempt wins over non-deductible, which wins over compensation: N S S is read as
    // non-deductible and S S S as exempt. Three empty flags count as not set and give the normal
    // kind.
    const Case cases[] = {
        {"N", "N", "N", TFormAliquote::KindNormale},      {"S", "N", "N", TFormAliquote::KindEsente},
        {"N", "S", "N", TFormAliquote::KindIndetraibile}, {"N", "N", "S", TFormAliquote::KindCompensazione},
        {"S", "S", "N", TFormAliquote::KindEsente},       {"N", "S", "S", TFormAliquote::KindIndetraibile},
        {"S", "S", "S", TFormAliquote::KindEsente},       {"", "", "", TFormAliquote::KindNormale},
    };
    for (const Case& c : cases) {
        // The std::string makes the plus signs join text, since bare char pointers cannot be
        // added. A failure then names its case, for example NSS.
        SCOPED_TRACE(std::string(c.esen) + c.indet + c.comp);
        EXPECT_EQ(TFormAliquote::KindOfFlags(S(c.esen), S(c.indet), S(c.comp)), c.kind);
    }
    // The way back gives the flags in the same order KindOfFlags takes them: exempt,
    // non-deductible, compensation.
    EXPECT_EQ(TFormAliquote::FlagsOfKind(TFormAliquote::KindCompensazione), (QStringList{S("N"), S("N"), S("S")}));
}

TEST_F(FrmAliquoteTest, EachKindIsSavedWithItsFlagsAndShowsOnlyItsOwnFields)
{
    struct Case {
        TFormAliquote::Kind kind;
        qint64 code;
        const char* flags; // FLESEN FLINDET FLCOMP
        // The first three tell whether a field is visible, the last whether the nature's combo is
        // enabled.
        bool rate, indet, comp, nature;
        const char* share; // the share typed into the field the kind shows
        // Four values parted by single blanks, in this order; a dash stands for a null nature.
        const char* stored; // ALIQ, PERCINDET, PERCCOMP, IDNATURAESE as stored
    };
    const Case cases[] = {
        {TFormAliquote::KindNormale, 901, "N N N", true, false, false, false, nullptr, "4.5 0 0 -"},
        {TFormAliquote::KindEsente, 902, "S N N", false, false, false, true, nullptr, "0 0 0 N4"},
        {TFormAliquote::KindIndetraibile, 903, "N S N", true, true, false, false, "40", "4.5 40 0 -"},
        {TFormAliquote::KindCompensazione, 904, "N N S", true, false, true, false, "7,3", "4.5 0 7.3 -"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each pass starts from the search mode in which the previous pass's save left the form.
        form->Inserimento();
        ASSERT_EQ(form->Mode(), table::ModeInserimento);
        EXPECT_TRUE(form->EdtCodAliquota->isEnabled());
        EXPECT_FALSE(form->CBDesNaturaEse->isEnabled()) << "a new rate is normal";
        form->EdtCodAliquota->SetText(QString::number(c.code));
        form->EdtDescrAliquota->SetText(S("Prova"));
        // Typed before the kind is chosen, so that the change has something to zero. For the
        // exempt kind nothing is typed again afterwards, which is why 4,5 entered here ends up
        // stored as 0.
        form->EdtAliquota->SetText(S("4,5"));
        chooseKind(c.kind);
        // isVisibleTo asks whether the field would show if the form did, so the answer does not
        // depend on the window being on screen.
        EXPECT_EQ(form->EdtAliquota->isVisibleTo(form.get()), c.rate);
        EXPECT_EQ(form->EdtPercInd->isVisibleTo(form.get()), c.indet);
        EXPECT_EQ(form->EdtPercComp->isVisibleTo(form.get()), c.comp);
        EXPECT_EQ(form->CBDesNaturaEse->isEnabled(), c.nature);
        EXPECT_EQ(form->LblNaturaEse->isEnabled(), c.nature);
        if (c.kind != TFormAliquote::KindNormale) {
            EXPECT_EQ(form->EdtAliquota->GetValue4(), 0) << "a change of kind zeroes the rate";
        }
        if (c.rate)
            form->EdtAliquota->SetText(S("4,5"));
        if (c.indet)
            form->EdtPercInd->SetText(S(c.share));
        if (c.comp)
            form->EdtPercComp->SetText(S(c.share));
        // The exempt kind is the one case that fills in a nature; the others must store null
        // there.
        if (c.nature)
            form->CBDesNaturaEse->SetLookupValue(S("N4"));
        ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
        EXPECT_EQ(form->Mode(), table::ModeRicerca);
        EXPECT_EQ(row("FLESEN || ' ' || FLINDET || ' ' || FLCOMP", c.code), S(c.flags));
        const QStringList stored = S(c.stored).split(QLatin1Char(' '));
        // Compared as numbers, so that 4.5 and 4.50 count as equal whatever text the database
        // gives back.
        EXPECT_DOUBLE_EQ(row("ALIQ", c.code).toDouble(), stored.at(0).toDouble());
        EXPECT_DOUBLE_EQ(row("PERCINDET", c.code).toDouble(), stored.at(1).toDouble());
        EXPECT_DOUBLE_EQ(row("PERCCOMP", c.code).toDouble(), stored.at(2).toDouble());
        EXPECT_EQ(row("COALESCE(IDNATURAESE, '-')", c.code), stored.at(3));
        // the saved row is the one shown, read back as its kind
        EXPECT_EQ(form->EdtCodAliquota->GetText(), QString::number(c.code));
        EXPECT_EQ(form->CurrentKind(), c.kind);
    }
    // an exempt rate given another kind loses its nature
    ASSERT_TRUE(at(902));
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    EXPECT_EQ(form->CBDesNaturaEse->LookupValue(), S("N4"));
    // Checked on the form's fields alone: this change is not saved, so the stored row keeps its
    // nature.
    chooseKind(TFormAliquote::KindNormale);
    EXPECT_TRUE(form->CBDesNaturaEse->LookupValue().isEmpty());
    EXPECT_FALSE(form->CBDesNaturaEse->isEnabled());
}

TEST_F(FrmAliquoteTest, ARowFlaggedExemptAndNonDeductibleShowsAsExemptAndBrowsingShowsEachRowsOwnFigures)
{
    // Both rows are changed before the form opens, so it reads them already altered. Row 104 now
    // carries two flags at once, and row 10 becomes non-deductible with a share of 40.
    exec(S("UPDATE CIALIQUOTE SET FLINDET = 'S', PERCINDET = 50 WHERE IDALIQ = 104"));
    exec(S("UPDATE CIALIQUOTE SET FLINDET = 'S', PERCINDET = 40 WHERE IDALIQ = 10"));
    open();
    ASSERT_TRUE(at(104));
    EXPECT_EQ(form->CurrentKind(), TFormAliquote::KindEsente);
    EXPECT_TRUE(form->RGTipoAliq->ItemButton(TFormAliquote::KindEsente)->isChecked());
    EXPECT_FALSE(form->EdtAliquota->isVisibleTo(form.get()));
    // The stored share of 50 stays hidden, because the exempt kind decides which fields show.
    EXPECT_FALSE(form->EdtPercInd->isVisibleTo(form.get()));
    EXPECT_EQ(form->CBDesNaturaEse->LookupValue(), S("N4"));
    EXPECT_FALSE(form->CBDesNaturaEse->isEnabled()) << "nothing is edited while searching";

    // non-deductible, then normal, then back: each row's own rate and share
    ASSERT_TRUE(at(10));
    EXPECT_EQ(form->CurrentKind(), TFormAliquote::KindIndetraibile);
    // GetValue4 gives the figure times ten thousand: 10 reads as 100000 and a share of 40 as
    // 400000.
    EXPECT_EQ(form->EdtAliquota->GetValue4(), 100000);
    EXPECT_EQ(form->EdtPercInd->GetValue4(), 400000);
    ASSERT_TRUE(at(22));
    EXPECT_EQ(form->CurrentKind(), TFormAliquote::KindNormale);
    EXPECT_EQ(form->EdtAliquota->GetValue4(), 220000);
    EXPECT_FALSE(form->EdtPercInd->isVisibleTo(form.get()));
    // Row 22 hid the share in between, so coming back proves that the field is filled again from
    // the row and not left blank or stale.
    ASSERT_TRUE(at(10));
    EXPECT_EQ(form->EdtPercInd->GetValue4(), 400000);
    EXPECT_EQ(form->EdtAliquota->GetValue4(), 100000);
}

TEST_F(FrmAliquoteTest, DeletingTheOnlyRateLeavesTheFormReadyForANewOne)
{
    // Emptied before the rates are cut down to two. A table that FindTable does not find is
    // skipped, since a DELETE on it would fail.
    for (const char* table : {"CILISTINO", "CISEZIVAALIQ", "CIFATTALIQ", "CIFATTALIQTMP", "CIDETTART"})
        if (db::FindTable(S(table)))
            exec(S("DELETE FROM %1").arg(S(table)));
    exec(S("DELETE FROM CIALIQUOTE WHERE IDALIQ NOT IN (10, 22)"));
    open();
    // one of two: the next row is shown, searching
    ASSERT_TRUE(at(10));
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    // The answer is queued before the call that asks for it. A No leaves the row, the mode and the
    // modification as they were, so the Yes below can follow without a new Modifica.
    boxes.push(ResultNo);
    EXPECT_FALSE(form->Cancella());
    EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
    EXPECT_EQ(boxes.last().icon, IconDel);
    EXPECT_EQ(form->Mode(), table::ModeModifica);
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Cancella()) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_EQ(form->EdtCodAliquota->GetText(), S("22"));
    // the last one: ready for a new rate
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Cancella()) << lastText().toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIALIQUOTE")), S("0"));
    // The lock taken by Modifica must go even though its row no longer exists.
    EXPECT_EQ(locks("CIALIQUOTE"), 0);
    // With no row left to show, the form goes to insertion instead of search, with blank fields
    // and the normal kind. The save below proves that this state really works.
    EXPECT_EQ(form->Mode(), table::ModeInserimento);
    EXPECT_TRUE(form->EdtCodAliquota->isEnabled());
    EXPECT_TRUE(form->EdtCodAliquota->GetText().isEmpty());
    EXPECT_TRUE(form->EdtDescrAliquota->GetText().isEmpty());
    EXPECT_EQ(form->CurrentKind(), TFormAliquote::KindNormale);
    form->EdtCodAliquota->SetText(S("21"));
    form->EdtDescrAliquota->SetText(S("Nuova"));
    form->EdtAliquota->SetText(S("21"));
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(row("ALIQ", 21).toDouble(), 21.0);
}

TEST_F(FrmAliquoteTest, TheLockIsTakenOnTheRowsStampAndGivenBackOnEveryWayOut)
{
    open();
    ASSERT_TRUE(at(22));
    // Read before Modifica, so the lock is compared with the stamp the row had when it was shown.
    const QString stamp = row("TMSLOCK", 22);
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    EXPECT_EQ(locks("CIALIQUOTE"), 1);
    // The query has no filter on the row; it relies on the single lock counted just above.
    EXPECT_EQ(value(S("SELECT TMSLETTO FROM CFLOCKS WHERE TABELLA = 'CIALIQUOTE'")), stamp);
    EXPECT_FALSE(form->EdtCodAliquota->isEnabled()) << "the code of a rate is not changed";
    EXPECT_FALSE(form->DBGrid->isEnabled());
    form->Abbandona();
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_EQ(locks("CIALIQUOTE"), 0);

    // closing while modifying asks; Annulla keeps the form and its lock
    ASSERT_TRUE(form->Modifica());
    boxes.push(ResultCancel);
    EXPECT_FALSE(form->Esci());
    EXPECT_EQ(boxes.last().text, S(" Annullare l'operazione in corso ?"));
    EXPECT_EQ(boxes.last().buttons, BtnAnnulla | BtnOk);
    EXPECT_EQ(form->Mode(), table::ModeModifica);
    EXPECT_EQ(locks("CIALIQUOTE"), 1);
    boxes.push(ResultOk);
    EXPECT_TRUE(form->Esci());
    EXPECT_EQ(locks("CIALIQUOTE"), 0);

    // the window's own close asks too
    open();
    ASSERT_TRUE(at(22));
    ASSERT_TRUE(form->Modifica());
    boxes.push(ResultCancel);
    // The result is read from isVisible: a refused close leaves the window up and the lock held,
    // an accepted one hides it and frees the lock.
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(locks("CIALIQUOTE"), 1);
    boxes.push(ResultOk);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(locks("CIALIQUOTE"), 0);
}

TEST_F(FrmAliquoteTest, ARefusedSaveKeepsWhatWasTypedAndTheMode)
{
    open();
    // a code that exists is refused before anything is sent
    form->Inserimento();
    // Rate 22 is already in the table, so this new code is a duplicate.
    form->EdtCodAliquota->SetText(S("22"));
    form->EdtDescrAliquota->SetText(S("Doppione"));
    EXPECT_FALSE(form->Conferma());
    EXPECT_TRUE(lastText().startsWith(S("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), table::ModeInserimento);
    {
        // The refusal lasts as long as this object, hence the inner block. Here the form's own
        // checks pass and it is the database function that says no.
        corvan::invoices::testing::RefusingFunction refused("pkIvaTabBase", "fnCIAliquoteIns", "Aliquota non accettata");
        form->EdtCodAliquota->SetText(S("950"));
        // The kind comes before the figures, because changing it zeroes the rate.
        chooseKind(TFormAliquote::KindIndetraibile);
        form->EdtAliquota->SetText(S("10"));
        form->EdtPercInd->SetText(S("30"));
        EXPECT_FALSE(form->Conferma());
        EXPECT_EQ(lastText(), S("Aliquota non accettata"));
        EXPECT_EQ(form->Mode(), table::ModeInserimento);
        EXPECT_EQ(form->EdtCodAliquota->GetText(), S("950"));
        // Typed before the first refusal, the description has now outlived two of them.
        EXPECT_EQ(form->EdtDescrAliquota->GetText(), S("Doppione"));
        EXPECT_EQ(form->CurrentKind(), TFormAliquote::KindIndetraibile);
        EXPECT_EQ(form->EdtPercInd->GetValue4(), 300000);
    }
    form->Abbandona();
    ASSERT_TRUE(at(10));
    ASSERT_TRUE(form->Modifica());
    {
        corvan::invoices::testing::RefusingFunction refused("pkIvaTabBase", "fnCIAliquoteUpd", "Aliquota in uso");
        form->EdtDescrAliquota->SetText(S("Ridotta"));
        EXPECT_FALSE(form->Conferma());
        EXPECT_EQ(form->Mode(), table::ModeModifica);
        EXPECT_EQ(form->EdtDescrAliquota->GetText(), S("Ridotta"));
        // Giving the lock back here would let another session change the row while the user
        // corrects the entry.
        EXPECT_EQ(locks("CIALIQUOTE"), 1) << "still held for the next try";
    }
    // Nothing is typed again: once the refusal is gone, the text kept in the form is what gets
    // stored.
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(row("DESIVA", 10), S("Ridotta"));
    EXPECT_EQ(locks("CIALIQUOTE"), 0);
}

TEST_F(FrmAliquoteTest, ARateAnotherSessionHoldsIsRefusedNamingItsUser)
{
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO-PC"));
    // The second session takes the lock by calling the function directly with its own session
    // number and the row's current stamp. A result of 1 means it holds the rate, without which the
    // refusal below would prove nothing.
    const db::CallResult r = call(S("pkIvaTabBase"), S("fnCIAliquoteRLkDph"), {S("22"), QString::number(other), row("TMSLOCK", 22), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    open();
    ASSERT_TRUE(at(22));
    EXPECT_FALSE(form->Modifica());
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    // The name comes from the session opened above, so the message tells the user who holds the
    // rate.
    EXPECT_TRUE(lastText().contains(S("ADMIN"))) << lastText().toStdString();
    EXPECT_FALSE(form->EdtDescrAliquota->isEnabled());
}

} // namespace
