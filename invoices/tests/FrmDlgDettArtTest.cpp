// The article row of a sale invoice: a price-list entry fills the article with the quantity 1,00, the
// amount follows price and quantity, the discount applies once to the price it started from, the row
// written into the invoice and modified, and a refused insert that keeps what was typed.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "invoices/FrmDlgDettArt.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QPushButton>
#include <QSpinBox>

using namespace corvan;
using corvan::invoices::TFormDlgDettArt;

namespace {

// Price list: "ART01" copies at 100,00 with 22 %, "ART02" binding at 25,50 with 10 %.
class FrmDlgDettArtTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    // The price list is filled before any dialog is shown, so its entries can be found by code.
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        // Prices are stored in cents: 10000 is the 100,00 the dialog shows.
        insert(S("CILISTINO"), {{S("IDLISTINO"), 1}, {S("CODART"), S("ART01")}, {S("IMPUNI"), qint64(10000)}, {S("IDALIQ"), 22},
                                {S("DESDETTART"), S("Fotocopie")}});
        insert(S("CILISTINO"), {{S("IDLISTINO"), 2}, {S("CODART"), S("ART02")}, {S("IMPUNI"), qint64(2550)}, {S("IDALIQ"), 10},
                                {S("DESDETTART"), S("Rilegatura")}});
        id = newInvoice();
        openRows(id);
    }
    // Arms the actions before the dialog runs, since ShowForm returns only when they have closed
    // it: 1 after Conferma, 2 after Annulla.
    int show(const char* mode, std::function<void(TFormDlgDettArt&)> act)
    {
        drive<TFormDlgDettArt>(std::move(act));
        return TFormDlgDettArt::ShowForm(id, S(mode));
    }
    // Joins the six fields in the order code, description, rate, unit price, quantity, amount, so
    // that one comparison covers the whole article. An empty field leaves its place between the
    // bars.
    static QString article(TFormDlgDettArt& d)
    {
        return QStringList{d.EdtCodArt->GetText(), d.MDesArt->GetMLText(), d.EdtCodIva->GetText(), d.EdtImpUni->GetText(),
                           d.EdtQuantita->GetText(), d.EdtImporto->GetText()}
            .join(S(" | "));
    }
    // The articles as stored, with the unit price in cents but the quantity in units: "9000 3" is
    // 90,00 times 3. The discount is not a column here; it shows only in the price already
    // reduced.
    QString lines()
    {
        return rows(S("SELECT IDLISTINO, CODART, DESDETTART, IDALIQ, IMPUNI, QUANTITA FROM CIDETTART WHERE IDFATT = ? ORDER BY IDDETTART"), id);
    }
    // The invoice's totals for each rate, in cents. No test here writes them directly, so they
    // show what storing an article does to the rates.
    QString rateLines() { return rows(S("SELECT IDALIQ, IMPONIBILE, IMPOSTA FROM CIFATTALIQTMP WHERE IDFATT = ? ORDER BY IDALIQ"), id); }
    QString id;
};

TEST_F(FrmDlgDettArtTest, APriceListEntryFillsTheArticleWithTheQuantityOne)
{
    show("INSERIMENTO", [&](TFormDlgDettArt& d) {
        EXPECT_EQ(d.windowTitle(), S("Dettaglio Articolo"));
        // Typed before the entry is chosen, to show that the entry puts the quantity back to 1,00.
        d.EdtQuantita->SetText(S("4,00"));
        d.EdtCodListino->SetText(S("ART01"));
        EXPECT_EQ(d.DBLkListino->LookupValue(), S("ART01"));
        EXPECT_EQ(article(d), S("ART01 | Fotocopie | 22 | 100,00 | 1,00 | 100,00"));
        EXPECT_EQ(d.DBLkAliq->LookupValue(), S("22"));
        // by the combo
        d.DBLkListino->SetLookupValue(S("ART02"));
        EXPECT_EQ(d.EdtCodListino->GetText(), S("ART02"));
        EXPECT_EQ(article(d), S("ART02 | Rilegatura | 10 | 25,50 | 1,00 | 25,50"));
        // a code the list does not hold fills nothing
        d.EdtCodListino->SetText(S("ART99"));
        // The combo empties, yet the article fields keep the values of ART02 from the step before.
        EXPECT_TRUE(d.DBLkListino->LookupValue().isEmpty());
        EXPECT_EQ(article(d), S("ART02 | Rilegatura | 10 | 25,50 | 1,00 | 25,50"));
        d.BtnAnnulla->click();
    });
}

TEST_F(FrmDlgDettArtTest, TheAmountFollowsPriceAndQuantity)
{
    // 0,33 times 0,50 is 0,165 and rounds up to 0,17. An empty quantity counts as zero.
    const struct {
        const char *price, *quantity, *amount;
    } cases[] = {
        {"12,50", "3,00", "37,50"}, {"10,00", "1,50", "15,00"}, {"0,33", "0,50", "0,17"}, {"0", "5,00", "0,00"}, {"12,50", "", "0,00"},
    };
    // One dialog serves all the cases. Each sets both fields before it looks at the amount, so
    // values left by the case before do not matter.
    show("INSERIMENTO", [&](TFormDlgDettArt& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.price) + " x " + c.quantity);
            d.EdtImpUni->SetText(S(c.price));
            d.EdtQuantita->SetText(S(c.quantity));
            EXPECT_EQ(d.EdtImporto->GetText(), S(c.amount));
        }
        d.BtnAnnulla->click();
    });
}

// 10 % on 100 is 90 however often the discount is left; another discount starts from 100 again, and
// a price typed is the new start.
TEST_F(FrmDlgDettArtTest, TheDiscountAppliesOnceToThePriceItStartedFrom)
{
    show("INSERIMENTO", [&](TFormDlgDettArt& d) {
        d.EdtCodListino->SetText(S("ART01"));
        // Set after the price-list code, which would otherwise put it back to 1,00.
        d.EdtQuantita->SetText(S("2,00"));
        // From 100,00, 10 % gives 90,00 twice over, and 20 % then gives 80,00, not the 72,00 of a
        // discount on 90,00; 0 brings 100,00 back. Typing 50,00 makes that the new start, so 15 %
        // gives 42,50. Half of 0,99 is 0,495, shown as 0,50, and the amount is 1,00 because it
        // multiplies the rounded price.
        const struct {
            const char* price; // typed before leaving the discount, if any
            int discount;
            const char* shown;
            const char* amount;
        } steps[] = {
            {nullptr, 10, "90,00", "180,00"}, {nullptr, 10, "90,00", "180,00"}, {nullptr, 20, "80,00", "160,00"},
            {nullptr, 0, "100,00", "200,00"}, {"50,00", 20, "40,00", "80,00"},   {nullptr, 15, "42,50", "85,00"},
            {"0,99", 50, "0,50", "1,00"},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(std::to_string(s.discount) + (s.price ? std::string(" after ") + s.price : std::string()));
            if (s.price)
                d.EdtImpUni->SetText(S(s.price));
            d.SpinSconto->setValue(s.discount);
            // In Qt, setValue does not emit editingFinished, which comes with Enter or the loss of
            // focus. The signal is emitted by hand to stand for leaving the field, even when the
            // value is the same as before.
            emit d.SpinSconto->editingFinished();
            EXPECT_EQ(d.EdtImpUni->GetText(), S(s.shown));
            EXPECT_EQ(d.EdtImporto->GetText(), S(s.amount));
        }
        d.BtnAnnulla->click();
    });
}

TEST_F(FrmDlgDettArtTest, InsertsTheArticleAndModifiesItAsStored)
{
    int result = show("INSERIMENTO", [&](TFormDlgDettArt& d) {
        d.EdtCodListino->SetText(S("ART01"));
        // Overwrites the description the entry filled in, so the stored row can be told apart from
        // the price list.
        d.MDesArt->SetMLText(S("Fotocopie A3"));
        d.EdtQuantita->SetText(S("3,00"));
        d.SpinSconto->setValue(10);
        emit d.SpinSconto->editingFinished();
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lines(), S("1 ART01 Fotocopie A3 22 9000 3"));
    // Three at 90,00 make 270,00, and 22 % of that is 59,40.
    EXPECT_EQ(rateLines(), S("22 27000 5940")) << "the invoice's rates follow its articles";
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Reads the rows again, so that the modification starts from the article just inserted.
    openRows(id);
    result = show("MODIFICA", [&](TFormDlgDettArt& d) {
        // the row's values, not the price list's
        EXPECT_EQ(article(d), S("ART01 | Fotocopie A3 | 22 | 90,00 | 3,00 | 270,00"));
        EXPECT_EQ(d.EdtCodListino->GetText(), S("ART01"));
        // The price-list entry cannot be changed on a stored row; the rate and the quantity still
        // can, as the next lines do.
        EXPECT_FALSE(d.EdtCodListino->isEnabled());
        EXPECT_FALSE(d.DBLkListino->isEnabled());
        d.EdtCodIva->SetText(S("10"));
        d.EdtQuantita->SetText(S("2,00"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lines(), S("1 ART01 Fotocopie A3 10 9000 2"));
    // Two at 90,00 make 180,00 with 18,00 of tax at 10 %. The row of rate 22 is gone, as no
    // article uses it any more.
    EXPECT_EQ(rateLines(), S("10 18000 1800"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FrmDlgDettArtTest, ARefusedInsertKeepsWhatWasTyped)
{
    const int result = show("INSERIMENTO", [&](TFormDlgDettArt& d) {
        // The list does not hold this code, so it fills nothing and the other fields are typed by
        // hand.
        d.EdtCodListino->SetText(S("ART99"));
        d.EdtCodArt->SetText(S("X1"));
        d.EdtCodIva->SetText(S("22"));
        d.EdtImpUni->SetText(S("7,00"));
        d.EdtQuantita->SetText(S("2,00"));
        d.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(S("listino"))) << boxes.last().text.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.EdtCodListino->GetText(), S("ART99"));
        // The two spaces between the bars are the description, which was never typed. The amount
        // is still 7,00 times 2.
        EXPECT_EQ(article(d), S("X1 |  | 22 | 7,00 | 2,00 | 14,00"));
        d.BtnAnnulla->click();
    });
    EXPECT_EQ(result, 2);
    // The refused insert must leave no article behind.
    EXPECT_TRUE(lines().isEmpty());
}

} // namespace
