// The withholding row of an invoice: the result panels by the type's rates, the server's calculation
// (on a type chosen while inserting, on leaving the taxable amount, on "Calcola Ritenute" while
// modifying), the refusal to confirm before a calculation of what is shown, the row written, and a
// refused write that keeps what was typed.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "invoices/FrmDlgDettRit.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QGroupBox>
#include <QPushButton>

using namespace corvan;
using corvan::invoices::TFormDlgDettRit;

namespace {

// Type 31 withholds 20 % of the whole amount with 1,5 % of INPS; type 32 20 % of the 80 % subject to
// it; type 33 only the regional (0,9 %) and municipal (0,8 %) surcharges.
class FrmDlgDettRitTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    // Runs after the base set-up and before the invoice is opened, so that the three types are
    // already there when a dialog looks them up.
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        const struct {
            int id;
            const char *ass, *rit, *inps, *reg, *com;
        } types[] = {{31, "100", "20", "1.5", "0", "0"}, {32, "80", "20", "0", "0", "0"}, {33, "0", "0", "0", "0.9", "0.8"}};
        // IDTIPORIT is the code typed and shown in the dialog ("31"), while CODTIPORIT is 1000
        // more (1031), so a mix-up of the two would find no type.
        for (const auto& t : types)
            insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), t.id}, {S("CODTIPORIT"), QString::number(1000 + t.id)},
                                         {S("DESTIPORIT"), S("Ritenuta %1").arg(t.id)}, {S("PERCASS"), S(t.ass)}, {S("PERCRIT"), S(t.rit)},
                                         {S("PERCINPS"), S(t.inps)}, {S("PERCREG1"), S(t.reg)}, {S("PERCPROV1"), S("0")},
                                         {S("PERCCOM"), S(t.com)}});
        id = newInvoice();
        openRows(id);
    }
    // The driver is set before ShowForm, which returns only once the dialog is closed; `act` must
    // therefore end by closing it. The result is 1 after a successful "Conferma" and 2 after
    // "Annulla".
    int show(const char* mode, std::function<void(TFormDlgDettRit&)> act)
    {
        drive<TFormDlgDettRit>(std::move(act));
        return TFormDlgDettRit::ShowForm(id, S(mode));
    }
    // subject, withholding, INPS, regional, provincial, municipal
    static QString results(TFormDlgDettRit& d)
    {
        QStringList out;
        for (controls::TCVCurrencyEdit* e : {d.EdtImpAss, d.EdtImpEffRit, d.EdtImpINPS, d.EdtImpReg, d.EdtImpProv, d.EdtImpCom})
            out << e->GetText();
        return out.join(S(" "));
    }
    // One word for each panel, in a fixed order: "-" if hidden, else its object name without the
    // first three letters, so GrpImpINPS gives "ImpINPS". isHidden() reads the widget's own flag
    // and does not depend on its parents being shown.
    static QString panels(TFormDlgDettRit& d)
    {
        QStringList out;
        for (QWidget* w : {d.PnlRit, static_cast<QWidget*>(d.GrpImpINPS), static_cast<QWidget*>(d.GrpImpReg),
                           static_cast<QWidget*>(d.GrpImpProv), static_cast<QWidget*>(d.GrpImpCom)})
            out << (w->isHidden() ? S("-") : w->objectName().mid(3));
        return out.join(S(" "));
    }
    // The working rows of the invoice, amounts in cents. IMPNSOGG holds the amount subject to the
    // withholding: type 32 on 2000,00 gives 200000 and then 160000.
    QString lines()
    {
        return rows(S("SELECT IDTIPORIT, IMPORTO, IMPNSOGG, IMPRIT, IMPINPS, IMPREG1, IMPPROV1, IMPCOM FROM CIDETTRITTMP WHERE IDFATT = ? "
                      "ORDER BY IDTIPORIT"),
                    id);
    }
    // Looks at the last box only, so a test checks the count first to know that a new box has
    // come. The count also guards last() when no box was shown.
    bool warnedNotCalculated() const
    {
        return boxes.count() > 0 && boxes.last().caption == QLatin1String("Dettaglio Ritenute")
            && boxes.last().text == QLatin1String("Non e` stata calcolata la ritenuta e/o l`importo della ritenuta e` nullo")
            && boxes.last().icon == IconWarning;
    }
    // The invoice made in SetUp, used as text by ShowForm, the server calls and the query.
    QString id;
};

// For 1000,00, type 31 gives 1000,00 subject, 200,00 withheld and 15,00 of INPS; type 32 gives
// 800,00 subject and 20 % of that, 160,00. Type 33 has nothing subject: its two panels appear,
// with all amounts at zero.
TEST_F(FrmDlgDettRitTest, ATypeChosenWhileInsertingShowsItsPanelsAndCalculates)
{
    const struct {
        const char* name;
        const char* code;
        const char* panels;
        const char* results;
    } cases[] = {
        {"whole amount subject", "31", "Rit ImpINPS - - -", "1000,00 200,00 15,00 0,00 0,00 0,00"},
        {"80 % subject", "32", "Rit - - - -", "800,00 160,00 0,00 0,00 0,00 0,00"},
        {"surcharges only", "33", "- - ImpReg - ImpCom", "0,00 0,00 0,00 0,00 0,00 0,00"},
        {"no such type", "99", "- - - - -", "0,00 0,00 0,00 0,00 0,00 0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show("INSERIMENTO", [&](TFormDlgDettRit& d) {
            EXPECT_EQ(panels(d), S("- - - - -")) << "hidden until a valid type";
            EXPECT_TRUE(d.BtnCalcola->isHidden()) << "while inserting";
            // The amount goes in before the code, because a type chosen without a taxable amount
            // calculates nothing.
            d.EdtImponibile->SetText(S("1000,00"));
            d.EdtCodRit->SetText(S(c.code));
            EXPECT_EQ(panels(d), S(c.panels));
            EXPECT_EQ(results(d), S(c.results));
            d.BtnAnnulla->click();
        });
    }
}

// The mark read by Calculated() must belong to the amount on screen: a zero amount never sets it
// and a changed amount clears it. A withholding typed over the proposal leaves it standing.
TEST_F(FrmDlgDettRitTest, NoConfirmationBeforeACalculationOfWhatIsShown)
{
    const int result = show("INSERIMENTO", [&](TFormDlgDettRit& d) {
        // no taxable amount: no calculation, and so no confirmation
        d.EdtCodRit->SetText(S("31"));
        EXPECT_FALSE(d.Calculated());
        d.EdtImponibile->SetText(S("0"));
        EXPECT_FALSE(d.Calcola());
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(warnedNotCalculated());
        EXPECT_TRUE(d.isVisible());
        // calculated, then the amount changed without leaving it: that calculation no longer stands
        d.EdtImponibile->SetText(S("1000,00"));
        EXPECT_TRUE(d.Calcola());
        // SetText does not emit editingFinished, so the amount changes as if the user were still
        // in the field: the 1000,00 calculation lapses and no new one replaces it.
        d.EdtImponibile->SetText(S("500,00"));
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_TRUE(warnedNotCalculated());
        EXPECT_EQ(d.EdtImponibile->GetText(), S("500,00"));
        // leaving the amount calculates again
        emit d.EdtImponibile->editingFinished();
        // 20 % of 500,00 is 100,00 and 1,5 % is 7,50.
        EXPECT_EQ(results(d), S("500,00 100,00 7,50 0,00 0,00 0,00"));
        d.EdtImpEffRit->SetText(S("99,00")); // typed over the proposal
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    // Still the two refusals: the last confirmation raised no box.
    EXPECT_EQ(boxes.count(), 2);
    // The typed 99,00 is written instead of the calculated 100,00, while INPS stays at the
    // calculated 7,50.
    EXPECT_EQ(lines(), S("31 50000 50000 9900 750 0 0 0"));
}

TEST_F(FrmDlgDettRitTest, ModifyingLoadsTheRowAndWantsCalcolaBeforeConfirming)
{
    // The server function takes the withholding before the subject amount, here 160,00 and then
    // 800,00, the reverse of the order in results() and lines().
    write("pkIVAFattAliqRit", "fnCIDettRitTmpIns",
          {id, S("32"), S("1000,00"), S("160,00"), S("800,00"), S("0"), S("0"), S("0"), S("0"), body->sessionText()});
    // SetUp opened the rows before this one was written, so they are opened again for the dialog
    // to load it.
    openRows(id);
    const int result = show("MODIFICA", [&](TFormDlgDettRit& d) {
        EXPECT_EQ(d.EdtCodRit->GetText(), S("32"));
        EXPECT_EQ(d.DBLkRit->LookupValue(), S("32"));
        // The type of an existing row is fixed; only its amounts can change.
        EXPECT_FALSE(d.EdtCodRit->isEnabled());
        EXPECT_FALSE(d.DBLkRit->isEnabled());
        EXPECT_FALSE(d.BtnCalcola->isHidden());
        EXPECT_EQ(d.EdtImponibile->GetText(), S("1000,00"));
        EXPECT_EQ(results(d), S("800,00 160,00 0,00 0,00 0,00 0,00"));
        EXPECT_EQ(panels(d), S("Rit - - - -"));
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1) << "the mark is clear when the dialog opens";
        EXPECT_TRUE(warnedNotCalculated());
        d.EdtImponibile->SetText(S("2000,00"));
        d.BtnCalcola->click();
        // 80 % of 2000,00 is 1600,00, and 20 % of that is 320,00.
        EXPECT_EQ(results(d), S("1600,00 320,00 0,00 0,00 0,00 0,00"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lines(), S("32 200000 160000 32000 0 0 0 0"));
}

// An invoice takes a withholding type once: with type 31 already there, the second insert is
// refused by the server, after the dialog's own check on the calculation has passed.
TEST_F(FrmDlgDettRitTest, ARefusedInsertKeepsWhatWasTyped)
{
    write("pkIVAFattAliqRit", "fnCIDettRitTmpIns",
          {id, S("31"), S("100,00"), S("20,00"), S("100,00"), S("1,50"), S("0"), S("0"), S("0"), body->sessionText()});
    const int result = show("INSERIMENTO", [&](TFormDlgDettRit& d) {
        d.EdtImponibile->SetText(S("300,00"));
        // Choosing in the combo fills the code and calculates, just as typing the code does.
        d.DBLkRit->SetLookupValue(S("31"));
        EXPECT_EQ(d.EdtCodRit->GetText(), S("31"));
        EXPECT_TRUE(d.Calculated());
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(S("già nella fattura"))) << boxes.last().text.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.EdtImponibile->GetText(), S("300,00"));
        EXPECT_EQ(results(d), S("300,00 60,00 4,50 0,00 0,00 0,00"));
        d.BtnAnnulla->click();
    });
    EXPECT_EQ(result, 2);
    // Only the first row is left, with its own 100,00 and not the 300,00 typed.
    EXPECT_EQ(lines(), S("31 10000 10000 2000 150 0 0 0"));
}

} // namespace
