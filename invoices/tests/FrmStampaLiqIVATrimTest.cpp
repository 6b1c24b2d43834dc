// The quarterly VAT settlement print (STPLIQIVATRI): the quarters the server's mask enables, the checks
// before a run, a definitive quarter recorded only when it went to the printer (a cancelled printer
// dialog leaves it open, and it is never previewed), the figures of a non-deductible purchase on the
// page, the cancel of the last definitive quarter, the credit proposals, the cumulative print and the
// cover; the session's rows gone after every run.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/table/FrmLookUp.h"
#include "invoices/FrmStampaLiqIVATrim.h"
#include "invoices/tests/VatPrintFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace corvan;
using corvan::invoices::TFormStampaLiqIVATrim;

namespace {

class FrmStampaLiqIVATrimTest : public invoices::testing::VatQuarterlyHost {
protected:
    void run(const std::function<void(TFormStampaLiqIVATrim&)>& test) { VatQuarterlyHost::run<TFormStampaLiqIVATrim>("STPLIQIVATRI", test); }
    qint64 recorded(const char* kind) { return cents(S("SELECT COUNT(*) FROM CISTPLIQPERIODREGT WHERE CODSES = 0 AND FLCUMULAT = ?"), {S(kind)}); }
};

TEST_F(FrmStampaLiqIVATrimTest, TheRegistersKeptByQuarterAreProposedAndTheMaskEnablesTheQuarters)
{
    quarterly(2029, 1, "N", 0, {11, 12, 13});
    run([&](TFormStampaLiqIVATrim& f) {
        EXPECT_EQ(f.StatusInfo->Panel(0)->text(), S("UTENTE : ADMIN"));
        EXPECT_EQ(f.Year(), S("2029"));
        // the registers kept by month are not offered
        EXPECT_EQ(f.DBLkpDesRegA->count(), 1);
        EXPECT_EQ(f.EdtNumRegA->GetText(), S("11"));
        EXPECT_EQ(f.DBLkpDesRegV->currentText(), S("Vendite trimestrali"));
        EXPECT_TRUE(f.GBTrimestre->isVisibleTo(&f));
        EXPECT_EQ(state(f.RB), S("-xee"));
        EXPECT_EQ(f.QuarterCaption(), S("  2°  Trimestre"));
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_EQ(state(f.RB), S("-x--"));
        EXPECT_FALSE(f.BtnAnteprima->isEnabled()) << "a definitive quarter is not previewed";
        EXPECT_FALSE(f.Anteprima());
        f.RGTipoStampa->SetValue(S("R"));
        EXPECT_EQ(state(f.RB), S("x---"));
        EXPECT_TRUE(f.BtnAnteprima->isEnabled());
        // another purchase register: its quarters are its own
        f.EdtNumRegA->SetText(S("1"));
        EXPECT_FALSE(f.EdtNumRegA->Validate()) << "a register kept by month is not in the list";
        boxes.clear();
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(lastText(), S("Errore : campi obbligatori errati o non inseriti."));
        EXPECT_EQ(boxes.last().caption, f.windowTitle());
        EXPECT_EQ(jobs.size(), 0);

        // cumulative: the registers emptied and disabled, the cumulative quarters
        f.ChkCumulativa->setChecked(true);
        EXPECT_TRUE(f.EdtNumRegA->GetText().isEmpty());
        EXPECT_FALSE(f.EdtNumRegV->isEnabled());
        EXPECT_FALSE(f.DBLkpDesRegC->isEnabled());
        EXPECT_EQ(state(f.RB), S("----")) << "no cumulative quarter recorded to reprint";
        f.RGTipoStampa->SetValue(S("P"));
        EXPECT_EQ(state(f.RB), S("xeee"));
        f.ChkCumulativa->setChecked(false);
        EXPECT_TRUE(f.EdtNumRegA->isEnabled());
        EXPECT_EQ(f.EdtNumRegA->GetText(), S("11"));

        // the pro-rata never takes more than 100
        f.EdtProRata->SetText(S("40"));
        EXPECT_EQ(f.EdtProRata->GetValue4(), 400000);
        f.EdtProRata->SetText(S("101"));
        EXPECT_EQ(f.EdtProRata->GetValue4(), 1000000);
        // "Abbandona" keeps the pro-rata and empties the amounts
        f.EdtProRata->SetText(S("40"));
        f.EdtCredIVA->SetText(S("12"));
        f.Reimposta();
        EXPECT_EQ(f.EdtProRata->GetValue4(), 400000);
        EXPECT_EQ(f.EdtCredIVA->GetText(), QString());
        EXPECT_EQ(f.PrintType(), S("P"));
    });
}

TEST_F(FrmStampaLiqIVATrimTest, ADefinitiveQuarterIsRecordedOnlyWhenPrintedWithItsFigures)
{
    invoice(11, "2029-02-10", 50, 100000, 22000); // 1.000,00 + 220,00 at 40 % not deductible
    invoice(12, "2029-03-11", 22, 100000, 22000);
    invoice(1, "2029-03-12", 22, 500000, 110000); // a register kept by month
    run([&](TFormStampaLiqIVATrim& f) {
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_EQ(f.Quarter(), S("1"));
        // the printer dialog cancelled: nothing recorded, the quarter still open
        dialogAnswer = false;
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(recorded("N"), 0);
        EXPECT_EQ(sessionRows(), 0);
        EXPECT_EQ(state(f.RB), S("x---"));
        // printed: the first quarter recorded, the second next
        dialogAnswer = true;
        EXPECT_TRUE(f.Stampa()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(recorded("N"), 1);
        EXPECT_EQ(sessionRows(), 0);
        EXPECT_EQ(state(f.RB), S("-x--"));
        EXPECT_EQ(value(S("SELECT CREDIVASUCC || ' ' || DEBIVA FROM CISTPLIQPERIODREGT WHERE CODSES = 0")), S("0 8800"));
        const QString page = lastJob();
        for (const char* text : {"Trimestrale", "1° Trimestre", "2029", "Acquisti trimestrali", "Vendite trimestrali", "Corrispettivi trimestrali",
                                 "1.000,00", "132,00", "220,00", "88,00", "IVA PER ACQUISTI"})
            EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains(S("Versamento su banca"))) << "no branch, no payment box";
        EXPECT_FALSE(page.contains(S("5.000,00"))) << "the register kept by month is not in the quarter";
        keepPng(*f.LastDocument(), "RptLiqIVATrim");

        // a quarter without operations still settles at zero, so that it can be stamped in its turn
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_EQ(f.Quarter(), S("2"));
        boxes.clear();
        EXPECT_TRUE(f.Stampa()) << lastText().toStdString();
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 2);
        EXPECT_TRUE(lastJob().contains(S("IVA PER ACQUISTI"))) << lastJob().toStdString();
        EXPECT_EQ(recorded("N"), 2);
        EXPECT_EQ(state(f.RB), S("--x-"));
        EXPECT_EQ(sessionRows(), 0);
        f.RGTipoStampa->SetValue(S("P"));

        // the cover goes where the last run went
        EXPECT_TRUE(f.StampaCopertina());
        ASSERT_TRUE(f.LastCover());
        keepPng(*f.LastCover(), "CopLiqIVATrim");
        const QString cover = lastJob();
        for (const char* text : {"Liquidazione IVA", "Prova", "3° Trimestre", "20/06/2029"})
            EXPECT_TRUE(cover.contains(S(text))) << text << "\n" << cover.toStdString();
    });
}

TEST_F(FrmStampaLiqIVATrimTest, TheLastDefinitiveQuarterIsCancelledAfterTheQuestion)
{
    quarterly(2029, 1, "N", 0, {11, 12, 13});
    quarterly(2029, 2, "N", 0, {11, 12, 13});
    quarterly(2029, 1, "S", 0, {});
    run([&](TFormStampaLiqIVATrim& f) {
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_EQ(state(f.RB), S("--x-"));
        boxes.push(ResultNo);
        EXPECT_FALSE(f.AnnullaUltimoPeriodo());
        EXPECT_EQ(boxes.last().text, S("Sei sicuro di voler procedere all'annullamento"));
        EXPECT_EQ(recorded("N"), 2);
        f.EdtNumRegC->SetText(QString());
        boxes.push(ResultYes);
        EXPECT_FALSE(f.AnnullaUltimoPeriodo());
        EXPECT_EQ(lastText(), S("Registri mancanti"));
        f.EdtNumRegC->SetText(S("13"));
        boxes.push(ResultYes);
        EXPECT_TRUE(f.AnnullaUltimoPeriodo());
        EXPECT_EQ(lastText(), S("Annullamento effettuato"));
        EXPECT_EQ(recorded("N"), 1);
        EXPECT_EQ(state(f.RB), S("-x--"));
        // cumulative: its own last quarter
        f.ChkCumulativa->setChecked(true);
        EXPECT_EQ(state(f.RB), S("-x--"));
        boxes.push(ResultYes);
        EXPECT_TRUE(f.AnnullaUltimoPeriodo());
        EXPECT_EQ(recorded("S"), 0);
        EXPECT_EQ(recorded("N"), 1);
        EXPECT_EQ(state(f.RB), S("x---"));
        // nothing left to cancel: the server says so, no success
        boxes.push(ResultYes);
        EXPECT_FALSE(f.AnnullaUltimoPeriodo());
        EXPECT_NE(lastText(), S("Annullamento effettuato"));
    });
}

TEST_F(FrmStampaLiqIVATrimTest, TheCreditProposalsReadThePreviousSettlements)
{
    quarterly(2029, 1, "N", 15000, {11, 12, 13});
    quarterly(2029, 1, "N", 99900, {1, 2}); // other registers
    quarterly(2029, 2, "S", 12000, {});
    monthly(2029, 8, 30000, {1, 2});
    monthly(2029, 9, 77700, {1, 2});
    run([&](TFormStampaLiqIVATrim& f) {
        // quarterly, first quarter: none before it
        f.RB[0]->setChecked(true);
        f.EdtCredIVA->SetText(S("5"));
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetText(), QString());
        // second quarter: the first one of these registers
        f.RB[1]->setChecked(true);
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 15000);
        // cumulative third quarter: the stamped month 8 and the cumulative second quarter
        f.ChkCumulativa->setChecked(true);
        f.RB[2]->setChecked(true);
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 42000);
        // fourth: month 11 not stamped, whatever the quarter before carried
        f.RB[3]->setChecked(true);
        f.EdtCredIVA->SetText(S("5"));
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetText(), QString());
    });
    exec(S("DELETE FROM CISTPLIQPERIODREGT WHERE FLCUMULAT = 'S'"));
    run([&](TFormStampaLiqIVATrim& f) {
        f.ChkCumulativa->setChecked(true);
        f.RB[2]->setChecked(true);
        f.SpeedButton1Click();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 30000) << "no cumulative second quarter: the month alone";
    });
}

TEST_F(FrmStampaLiqIVATrimTest, TheCumulativeSecondQuarterPrintsJuneAndNoRegisters)
{
    invoice(11, "2029-05-10", 22, 100000, 22000);
    invoice(2, "2029-04-10", 22, 300000, 66000);
    ASSERT_NO_FATAL_FAILURE(definitiveMonths(4));
    auto viewer = std::make_shared<revenue::testing::PreviewUser>(true);
    report::registerPreviewPlugin(viewer);
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    run([&](TFormStampaLiqIVATrim& f) {
        f.ChkCumulativa->setChecked(true);
        f.RB[1]->setChecked(true);
        f.EdtCredIVA->SetText(S("30"));
        // the bank and its branch chosen through their look-ups: the payment box is printed
        table::SetLookUpDriver([](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            const bool bank = rows->findField(S("CODABI")) && !rows->findField(S("CODCAB"));
            return rows->locate(bank ? S("CODABI") : S("CODCAB"), bank ? S("03069") : S("09606")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        ASSERT_TRUE(f.SceltaBanca());
        EXPECT_EQ(f.Versamento->LblCodAbi->text(), S("03069"));
        ASSERT_TRUE(f.SceltaAgenzia());
        EXPECT_EQ(f.Versamento->LblCodCab->text(), S("09606"));
        EXPECT_FALSE(f.Versamento->BranchKey().isEmpty());
        EXPECT_FALSE(f.Anteprima()) << "a preview is not printed";
        EXPECT_EQ(viewer->shown, 1);
        ASSERT_TRUE(f.LastDocument());
        const QString pdf = dir.filePath(S("cum.pdf"));
        ASSERT_TRUE(report::exportPdf(*f.LastDocument(), pdf));
        keepPng(*f.LastDocument(), "RptLiqIVACumTrim");
        const QString page = revenue::testing::PdfText(pdf).simplified();
        for (const char* text : {"Cumulativa", "Giugno", "220,00", "660,00", "30,00", "410,00", "Versamento su banca", "03069", "09606"})
            EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
        for (const char* text : {"Relativa a:", "trimestrali", "Registro degli acquisti"})
            EXPECT_FALSE(page.contains(S(text))) << text << "\n" << page.toStdString();
        EXPECT_EQ(sessionRows(), 0);
        EXPECT_EQ(recorded("S"), 0);
    });
}

// The three look-ups list the registers kept by quarter; a description chosen writes its number, and
// the preview of the chosen registers shows their settlement.
TEST_F(FrmStampaLiqIVATrimTest, TheChosenRegistersPreviewTheirSettlement)
{
    invoice(11, "2029-02-10", 22, 100000, 22000);
    invoice(12, "2029-03-11", 22, 300000, 66000);
    auto viewer = std::make_shared<revenue::testing::PreviewUser>(false, true);
    report::registerPreviewPlugin(viewer);
    run([&](TFormStampaLiqIVATrim& f) {
        for (QComboBox* c : {f.DBLkpDesRegA, f.DBLkpDesRegV, f.DBLkpDesRegC}) {
            EXPECT_EQ(c->count(), 1) << c->objectName().toStdString();
            EXPECT_TRUE(c->isEnabled());
            EXPECT_TRUE(c->placeholderText().isEmpty());
        }
        f.EdtNumRegV->SetText(QString());
        f.DBLkpDesRegV->setCurrentIndex(0);
        emit f.DBLkpDesRegV->activated(0);
        EXPECT_EQ(f.EdtNumRegV->GetText(), S("12"));
        boxes.clear();
        EXPECT_FALSE(f.Anteprima()) << "a preview is not printed";
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
        ASSERT_EQ(viewer->shown, 1);
        for (const char* text : {"Trimestrale", "1° Trimestre", "Acquisti trimestrali", "Vendite trimestrali", "1.000,00", "3.000,00", "440,00"})
            EXPECT_TRUE(viewer->text.contains(S(text))) << text << "\n" << viewer->text.toStdString();
        EXPECT_EQ(sessionRows(), 0);
    });
}

// The demo body keeps its registers by month: the quarterly look-ups have none to offer and say so,
// "Anteprima" tells the clerk that such registers are settled cumulatively, and the cumulative
// preview shows the quarter with the definitive months of those registers.
class LiqIVATrimMonthlyRegisters : public invoices::testing::VatPrintHost {};

TEST_F(LiqIVATrimMonthlyRegisters, NoRegisterKeptByQuarterPointsToTheCumulativeSettlement)
{
    invoice(1, "2029-01-10", 22, 100000, 22000);
    invoice(2, "2029-02-10", 22, 300000, 66000);
    ASSERT_NO_FATAL_FAILURE(definitiveMonths(3));
    auto viewer = std::make_shared<revenue::testing::PreviewUser>(false, true);
    report::registerPreviewPlugin(viewer);
    VatPrintHost::run<TFormStampaLiqIVATrim>("STPLIQIVATRI", [&](TFormStampaLiqIVATrim& f) {
        EXPECT_FALSE(f.KeepsRegistersByQuarter());
        for (QComboBox* c : {f.DBLkpDesRegA, f.DBLkpDesRegV, f.DBLkpDesRegC}) {
            EXPECT_EQ(c->count(), 0);
            EXPECT_FALSE(c->isEnabled());
            EXPECT_EQ(c->placeholderText(), S("Nessun registro tenuto a trimestre"));
        }
        EXPECT_FALSE(f.EdtNumRegA->isEnabled());
        boxes.clear();
        EXPECT_FALSE(f.Anteprima());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(lastText(), S("Nessun registro IVA è tenuto a trimestre: i registri tenuti a mese si liquidano con la liquidazione Cumulativa."));
        EXPECT_EQ(boxes.last().caption, f.windowTitle());
        EXPECT_EQ(viewer->shown, 0);

        f.ChkCumulativa->setChecked(true);
        f.RB[0]->setChecked(true);
        boxes.clear();
        EXPECT_FALSE(f.Anteprima());
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
        ASSERT_EQ(viewer->shown, 1);
        for (const char* text : {"Cumulativa", "Marzo", "1.000,00", "3.000,00", "440,00"})
            EXPECT_TRUE(viewer->text.contains(S(text))) << text << "\n" << viewer->text.toStdString();
        // back to the quarterly mode the look-ups stay closed
        f.ChkCumulativa->setChecked(false);
        EXPECT_FALSE(f.DBLkpDesRegV->isEnabled());
    });
}

} // namespace
