// Linking invoices to a commitment detail: the invoices of the creditor's centre still open (not
// cancelled, not yet on the detail), the amount typed for one kept when moving to another, an amount
// capped at what the invoice has left, the search by number in capitals compared as a value (a
// number with a quote finds its invoice), two invoices linked at once, the change of a link's
// amount under the invoice's lock, and nothing to offer.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "invoices/FrmCollegaFat.h"
#include "invoices/tests/InvoiceDialogHost.h"
#include "testing/DemoRows.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace corvan;
using corvan::invoices::TFormCollegaFat;

namespace {

// Four invoices of one creditor cover the cases of the list: 801 and 802 are open, 803 is
// cancelled and 804 is already linked to detail 1 of commitment 101. The rows are stored before
// the expenditure is opened, whose CFFattImp is the dataset of links that the dialog receives and
// refreshes. Each test then drives the dialog through show() and reads the links back from the
// table.
class FrmCollegaFatTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        commitmentDetail(S("1000,00"), subject);
        // Section 1 is tied to the creditor's centre only when it is not yet, so the pair is not
        // inserted twice.
        if (value(S("SELECT COUNT(*) FROM CFSEZIVACDR WHERE IDSEZIVA = 1 AND NUMCDR = ?"), {numCdr.toLongLong()}) == QLatin1String("0"))
            insert(S("CFSEZIVACDR"), {{S("IDSEZIVA"), 1}, {S("NUMCDR"), numCdr.toLongLong()}});
        // The number contains a quote for the search test. Amounts are in cents, so 801 has 300,00
        // to link and 802 has 500,00.
        storedInvoice(801, "A", {{S("NUMFAT"), S("A'1")}, {S("IMPFATT"), qint64(30000)}});
        storedInvoice(802, "A", {{S("NUMFAT"), S("B2")}, {S("IMPFATT"), qint64(50000)}});
        storedInvoice(803, "A", {{S("NUMFAT"), S("C3")}, {S("DTAANN"), S("2026-03-02")}});
        storedInvoice(804, "A", {{S("NUMFAT"), S("D4")}});
        // The existing link takes 122,00 of invoice 804; the modification test changes this row.
        insert(S("CFFATFIN"), {{S("IDFATFIN"), 1}, {S("IDFATT"), 804}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()},
                               {S("IMPFIN"), qint64(12200)}});
        // Opened last, so that the links' dataset already finds the row of 804.
        openExpenditure();
        openAll({spese->CFFattImp});
    }
    void TearDown() override
    {
        boxes.clear();
        InvoiceDialogHost::TearDown();
    }
    int show(const QString& mode, std::function<void(TFormCollegaFat&)> act, const QString& party = QString())
    {
        // The driver must be in place before ShowForm, which returns only when the dialog is
        // closed. An empty party stands for the creditor of the fixture.
        drive<TFormCollegaFat>(std::move(act));
        return TFormCollegaFat::ShowForm(party.isEmpty() ? subject : party, numCdr, {}, {}, {}, {}, S("101"), S("1"), {}, {}, {}, {}, 4, mode,
                                         spese->CFFattImp);
    }
    static QStringList shown(TFormCollegaFat& d)
    {
        QStringList out;
        // The id of each invoice is kept in the user data of the first column. Sorting makes the
        // comparison independent of the order in the tree.
        for (int i = 0; i < d.TVFatture->topLevelItemCount(); ++i)
            out << d.TVFatture->topLevelItem(i)->data(0, Qt::UserRole).toString();
        out.sort();
        return out;
    }
    QString links()
    {
        // Invoice 804 is left out because its link comes from SetUp; what remains was written by
        // the test.
        return rows(S("SELECT IDFATT, IMPFIN FROM CFFATFIN WHERE IDIMP = ? AND IDFATT <> 804 ORDER BY IDFATT"), S("101"));
    }
};

TEST_F(FrmCollegaFatTest, TypedAmountsAreKeptPerInvoiceAndTwoInvoicesLinkAtOnce)
{
    const int result = show(S("INSERIMENTO"), [&](TFormCollegaFat& d) {
        EXPECT_EQ(d.windowTitle(), S("Procedura collegamento fatture"));
        EXPECT_EQ(shown(d), (QStringList{S("801"), S("802")})) << "cancelled and linked invoices are not offered";
        d.SelectInvoice(S("801"));
        // The limit is what the invoice has left, 300,00, expressed in the edit's own scale.
        EXPECT_EQ(d.EdtImporto->MaxValue4(), 300 * controls::TCVCurrencyEdit::Scale);
        d.EdtImporto->SetText(S("50,00"));
        // The exit handler is what stores the typed amount for the current invoice. It is called
        // by hand because setting the text moves no focus.
        d.EdtImportoExit();
        d.SelectInvoice(S("802"));
        EXPECT_EQ(d.EdtImporto->GetAmount(), Amount::fromCents(50000)) << "an invoice never typed links its availability";
        d.EdtImporto->SetText(S("120,00"));
        d.EdtImportoExit();
        // The 50,00 typed for 801 is still held after moving to 802 and typing there.
        EXPECT_EQ(d.ImportoDaCollegare(S("801")), Amount::fromCents(5000));
        d.BtnConfermaClick();
        EXPECT_TRUE(d.isVisible() || d.result() == 0) << "the dialog stays open";
        EXPECT_TRUE(shown(d).isEmpty()) << "the linked invoices leave the list";
        d.BtnChiudi->click();
    });
    // Closing with Chiudi gives 2 even though links were written, so the caller cannot rely on the
    // result to know whether anything changed.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(links(), S("801 5000; 802 12000"));
    // The link of 804 plus the two new ones.
    EXPECT_EQ(spese->CFFattImp->recordCount(), 3) << "the caller's links are read again";
}

TEST_F(FrmCollegaFatTest, TheSearchComparesTheNumberInCapitalsAsAValue)
{
    show(S("INSERIMENTO"), [&](TFormCollegaFat& d) {
        // Lower case finds the number stored in capitals, and the quote is matched as part of it.
        // The text with OR finds nothing because it is compared whole as one number; an empty
        // filter brings back both open invoices.
        const struct {
            const char* number;
            QStringList found;
        } cases[] = {
            {"a'1", {S("801")}},
            {"A'1' OR '1'='1", {}},
            {"b2", {S("802")}},
            {"", {S("801"), S("802")}},
        };
        for (const auto& c : cases) {
            d.EdtNumFlt->SetText(S(c.number));
            EXPECT_EQ(shown(d), c.found) << c.number;
        }
        d.BtnChiudi->click();
    });
    EXPECT_EQ(links(), QString());
}

TEST_F(FrmCollegaFatTest, NoInvoiceToOfferSaysSoAndOpensNothing)
{
    bool ran = false;
    // The highest creditor id serves as a party without open invoices. The callback only records
    // that it ran, which must not happen.
    const int result = show(S("INSERIMENTO"), [&](TFormCollegaFat&) { ran = true; }, value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB")));
    EXPECT_FALSE(ran);
    // The same 2 as when the dialog is closed without confirming.
    EXPECT_EQ(result, 2);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, S("Non ci sono fatture disponibili"));
}

TEST_F(FrmCollegaFatTest, AModifiedLinkIsWrittenUnderTheInvoicesLockAndGivesItBack)
{
    // The link to change is the current row of the caller's dataset, so it has to be found before
    // the dialog opens.
    ASSERT_TRUE(spese->CFFattImp->locate(S("IDFATT"), 804));
    const int result = show(S("MODIFICA"), [&](TFormCollegaFat& d) {
        EXPECT_FALSE(d.TVFatture->isVisibleTo(&d));
        EXPECT_EQ(d.LNumFat->text(), S("D4"));
        // The edit starts on the amount already linked, 122,00, and not on what the invoice has
        // left.
        EXPECT_EQ(d.EdtImporto->GetAmount(), Amount::fromCents(12200));
        d.EdtImporto->SetText(S("100,00"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value(S("SELECT IMPFIN FROM CFFATFIN WHERE IDFATFIN = 1")), S("10000"));
    // No lock on invoice 804 remains once the change is written.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CIFATTURE' AND CHIAVE = '804'")), S("0"));
}

} // namespace
