// The annual VAT summary print (STPRIEPANNIVA): the year's figures of the three registers on the page
// with the pro-rata as typed, the credit proposed from the last definitive settlement of the year before
// that includes one of the registers, the missing fields, an empty year, and the session's rows gone.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "invoices/FrmStampaRiepAnnIVA.h"
#include "invoices/tests/VatPrintFixture.h"

#include <QComboBox>

using namespace corvan;
using corvan::invoices::TFormStampaRiepAnnIVA;

namespace {

class FrmStampaRiepAnnIVATest : public invoices::testing::VatQuarterlyHost {
protected:
    void run(const std::function<void(TFormStampaRiepAnnIVA&)>& test) { VatQuarterlyHost::run<TFormStampaRiepAnnIVA>("STPRIEPANNIVA", test); }
    static void registers(TFormStampaRiepAnnIVA& f)
    {
        f.EdtNumRegA->SetText(S("11"));
        f.EdtNumRegV->SetText(S("12"));
        f.EdtNumRegC->SetText(S("13"));
    }
};

TEST_F(FrmStampaRiepAnnIVATest, TheYearsFiguresArePrintedWithTheProRataAsTyped)
{
    invoice(11, "2029-02-10", 50, 100000, 22000); // 1.000,00 + 220,00 at 40 % not deductible
    invoice(11, "2029-11-10", 22, 100000, 22000);
    invoice(12, "2029-12-31", 22, 500000, 110000);
    invoice(12, "2030-01-02", 22, 900000, 198000); // another year
    run([&](TFormStampaRiepAnnIVA& f) {
        EXPECT_EQ(f.StatusInfo->Panel(0)->text(), S("UTENTE : ADMIN"));
        EXPECT_EQ(f.Year(), S("2029"));
        // two purchase and two sales registers: none proposed; the only takings one is
        EXPECT_TRUE(f.EdtNumRegA->GetText().isEmpty());
        EXPECT_EQ(f.EdtNumRegC->GetText(), S("13"));
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(lastText(), S("Errore : campi obbligatori errati o non inseriti."));
        f.EdtNumRegA->SetText(S("999"));
        f.EdtNumRegV->SetText(S("12"));
        EXPECT_FALSE(f.Stampa()) << "a number not in its list";
        EXPECT_EQ(jobs.size(), 0);

        registers(f);
        f.EdtProRata->SetText(S("50"));
        EXPECT_EQ(f.EdtProRata->GetText(), S("50,00"));
        f.EdtCredIVA->SetText(S("100"));
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        keepPng(*f.LastDocument(), "RptRiepAnnIVA");
        const QString page = lastJob();
        // purchases 132 + 220 = 352, after the pro-rata 176; sales 1.100; credits 100 + 176; to pay 824
        for (const char* text : {"Riepilogo Annuale I.V.A.", "2029", "Acquisti trimestrali - Vendite trimestrali - Corrispettivi trimestrali",
                                 "1.000,00", "352,00", "176,00", "1.100,00", "276,00", "824,00", "PRORATA 50,00% "})
            EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains(S("1.980,00"))) << page.toStdString();
        EXPECT_EQ(sessionRows(), 0);
        EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPLIQPERIODREGT")), 0) << "a summary records nothing";

        // an empty year
        f.EdtEsercizio->addItem(S("2031"));
        f.EdtEsercizio->setCurrentText(S("2031"));
        boxes.clear();
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(lastText(), S("Dati non trovati"));
        EXPECT_EQ(jobs.size(), 1);
        EXPECT_EQ(sessionRows(), 0);
    });
}

TEST_F(FrmStampaRiepAnnIVATest, ABodyWithoutTakingsGivesNoTakingsRegister)
{
    exec(S("DELETE FROM CISEZIVA WHERE IDREGIVA IN (SELECT IDREGIVA FROM CIREGIVA WHERE FLACQVEN = 'C')"));
    exec(S("DELETE FROM CIREGIVA WHERE FLACQVEN = 'C'"));
    invoice(12, "2029-03-31", 22, 500000, 110000);
    run([&](TFormStampaRiepAnnIVA& f) {
        f.EdtNumRegA->SetText(S("11"));
        EXPECT_FALSE(f.Stampa()) << "the sales register is still missing";
        EXPECT_EQ(lastText(), S("Errore : campi obbligatori errati o non inseriti."));
        f.EdtNumRegV->SetText(S("12"));
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        EXPECT_TRUE(lastJob().contains(S("1.100,00"))) << lastJob().toStdString();
        // a number typed for a kind the body does not keep is still wrong
        f.EdtNumRegC->SetText(S("13"));
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(jobs.size(), 1);
    });
}

TEST_F(FrmStampaRiepAnnIVATest, TheCreditIsTheOneOfTheLastDefinitiveSettlementOfTheYearBefore)
{
    quarterly(2027, 4, "N", 11100, {11, 12, 13}); // the first row of the table, two years before
    monthly(2028, 11, 10000, {11});
    quarterly(2028, 3, "N", 20000, {11, 12, 13});
    monthly(2028, 12, 99900, {1, 2});             // of other registers
    quarterly(2028, 4, "S", 88800, {});            // cumulative: of no register
    monthly(2029, 1, 55500, {11});                 // the year itself
    run([&](TFormStampaRiepAnnIVA& f) {
        registers(f);
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 10000) << "November's month is later than the third quarter";
    });
    quarterly(2028, 4, "N", 25000, {12});
    run([&](TFormStampaRiepAnnIVA& f) {
        registers(f);
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 25000) << "the fourth quarter ends the year";
        // other registers: nothing in the year before
        f.EdtNumRegA->SetText(S("1"));
        f.EdtNumRegV->SetText(S("2"));
        f.EdtNumRegC->SetText(QString());
        f.EdtCredIVA->SetText(S("5"));
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 99900);
        f.EdtEsercizio->addItem(S("2027"));
        f.EdtEsercizio->setCurrentText(S("2027"));
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetText(), QString()) << "no settlement in 2026";
    });
}

} // namespace
