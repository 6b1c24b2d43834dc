// The periodic VAT settlement print, opened through its menu command on the demo registers (1
// purchases, 2 sales) and a takings register 3, in 2029: the masks that enable the periods, the checks
// before a run, a definitive run recorded only when it went to the printer (not on a cancelled
// printer dialog, never previewed) and carried as the next period's credit, a trial run that records
// nothing, the figures and the signed balance on the page, the rows of the session gone after every
// run, the cancellation of the last period, and the section and cumulative prints.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/print/FirmeDatabase.h"
#include "invoices/FrmStampaLiqIVA.h"
#include "invoices/tests/VatPrintFixture.h"
#include "invoices/VatTableForms.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace corvan;
using corvan::invoices::TFormStampaLiqIVA;
using corvan::revenue::testing::PdfText;
using corvan::revenue::testing::PreviewUser;

namespace {

class FrmStampaLiqIVATest : public invoices::testing::VatPrintHost {
protected:
    void SetUp() override
    {
        VatPrintHost::SetUp();
        insert(S("CIREGIVA"), {{S("IDREGIVA"), 3}, {S("FLACQVEN"), S("C")}, {S("NUMREG"), 3}, {S("DESREG"), S("Corrispettivi del bar")},
                               {S("FLPERIODO"), S("M")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 3}, {S("IDREGIVA"), 3}, {S("DESSEZ"), S("Bar")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("COR")}});
    }
    // A definitive period of the three registers recorded as the form records it.
    void recorded(int period)
    {
        const QStringList args{S("2029"), S("1"), S("2"), S("3"), QString::number(period), S(""), S(""), S(""), S(""), S(""), S("B"),
                               body->sessionText(), S("?"), S("?")};
        ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkStampeIVA"), S("fnVwPrnLiqIva"), args).result, 1);
        ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkStampeIVA"), S("fnStpLiqIvaDef"), {body->sessionText()}).result, 1);
    }
    // Opens the form through its menu command and runs `test` on it.
    void run(const std::function<void(TFormStampaLiqIVA&)>& test) { VatPrintHost::run<TFormStampaLiqIVA>("STPLIQIVA", test); }
    static void registers(TFormStampaLiqIVA& f)
    {
        f.EdtNumRegA->SetText(S("1"));
        f.EdtNumRegV->SetText(S("2"));
        f.EdtNumRegC->SetText(S("3"));
    }
    qint64 recordedCount() { return cents(S("SELECT COUNT(*) FROM CISTPLIQPERIOD WHERE CODSES = 0")); }
    qint64 sessionRows()
    {
        return cents(S("SELECT (SELECT COUNT(*) FROM CISTPLIQPERIOD WHERE CODSES <> 0) + (SELECT COUNT(*) FROM CIDETTLIQPERIOD WHERE CODSES <> 0) "
                       "+ (SELECT COUNT(*) FROM CIRIEPLIQSEZ WHERE CODSES <> 0)"));
    }
};

TEST_F(FrmStampaLiqIVATest, TheMaskOfTheServerEnablesThePeriodsAndChecksTheFirst)
{
    option("FLLIQIVA", "T");
    exec(S("UPDATE CIREGIVA SET FLPERIODO = 'T'"));
    recorded(1);
    recorded(2);
    run([&](TFormStampaLiqIVA& f) {
        EXPECT_EQ(f.StatusInfo->Panel(0)->text(), S("UTENTE : ADMIN"));
        EXPECT_EQ(f.Year(), S("2029"));
        EXPECT_EQ(f.Kind(), S("R"));
        registers(f);
        EXPECT_TRUE(f.GBTrimestre->isVisibleTo(&f));
        EXPECT_FALSE(f.GBMese->isVisibleTo(&f));
        // a trial: the quarters after the last definitive one ("0011")
        EXPECT_EQ(state(f.RB), S("--xe"));
        EXPECT_EQ(f.Period(), S("3"));
        EXPECT_EQ(f.PeriodCaption(), S("  3°  Trimestre"));
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_EQ(state(f.RB), S("--x-"));
        EXPECT_FALSE(f.BtnAnteprima->isEnabled()) << "a definitive run is not previewed";
        f.RGTipoStampa->SetValue(S("R"));
        EXPECT_EQ(state(f.RB), S("xe--"));
        EXPECT_FALSE(f.EdtCredIVA->isEnabled()) << "a reprint takes no credit";
        EXPECT_TRUE(f.BtnAnteprima->isEnabled());
    });

    // monthly: after November only December
    option("FLLIQIVA", "M");
    exec(S("DELETE FROM CIDETTLIQPERIOD"));
    exec(S("DELETE FROM CISTPLIQPERIOD"));
    exec(S("UPDATE CIREGIVA SET FLPERIODO = 'M'"));
    for (int m = 1; m <= 11; ++m)
        recorded(m);
    run([&](TFormStampaLiqIVA& f) {
        registers(f);
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_TRUE(f.GBMese->isVisibleTo(&f));
        EXPECT_FALSE(f.GBTrimestre->isVisibleTo(&f));
        EXPECT_EQ(state(f.RG), S("-----------x"));
        EXPECT_EQ(f.PeriodCaption(), S("Dicembre"));
    });
}

TEST_F(FrmStampaLiqIVATest, AFailingMaskHidesBothGroupsAndMissingRegistersPrintNothing)
{
    run([&](TFormStampaLiqIVA& f) {
        // a register that is not of its kind: the server refuses the mask
        f.EdtNumRegA->SetText(S("1"));
        f.EdtNumRegV->SetText(S("2"));
        f.EdtNumRegC->SetText(S("7"));
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(lastText(), S("Attenzione. Campi obbligatori non inseriti o errati."));
        EXPECT_EQ(jobs.size(), 0);
        // the takings register changed kind meanwhile
        exec(S("UPDATE CIREGIVA SET FLACQVEN = 'A' WHERE IDREGIVA = 3"));
        f.EdtNumRegC->SetText(S("3"));
        EXPECT_FALSE(f.GBMese->isVisibleTo(&f));
        EXPECT_FALSE(f.GBTrimestre->isVisibleTo(&f));
        EXPECT_TRUE(lastText().contains(S("registro corrispettivi"))) << lastText().toStdString();
    });
}

TEST_F(FrmStampaLiqIVATest, ADefinitiveRunIsRecordedOnlyWhenPrintedAndFeedsTheNextCredit)
{
    invoice(1, "2029-01-10", 22, 300000, 66000); // 660,00 of VAT on purchases
    invoice(2, "2029-01-11", 22, 100000, 22000); // 220,00 on sales
    run([&](TFormStampaLiqIVA& f) {
        registers(f);
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_EQ(f.Period(), S("1"));
        EXPECT_FALSE(f.Anteprima());
        // the printer dialog cancelled: nothing recorded, nothing left of the run
        dialogAnswer = false;
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(recordedCount(), 0);
        EXPECT_EQ(sessionRows(), 0);
        EXPECT_EQ(state(f.RG).left(2), S("x-"));
        // printed: January recorded with its credit of 440,00, February next
        dialogAnswer = true;
        EXPECT_TRUE(f.Stampa());
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(recordedCount(), 1);
        EXPECT_EQ(sessionRows(), 0);
        EXPECT_EQ(value(S("SELECT CREDIVASUCC || ' ' || DEBIVA || ' ' || FLSTPBOL FROM CISTPLIQPERIOD WHERE CODSES = 0")), S("44000 0 S"));
        EXPECT_EQ(state(f.RG).left(3), S("-x-"));
        const QString page = PdfText(jobs.first()).simplified();
        for (const char* text : {"RIEPILOGO I.V.A.", "IVA PER ACQUISTI", "660,00", "220,00", "Gennaio", "Registro degli acquisti",
                                 "Corrispettivi del bar"})
            EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
        EXPECT_TRUE(page.contains(S("-€440,00")) ||
                    page.contains(S("€ -440,00")))
            << "the balance keeps its sign:\n"
            << page.toStdString();
        // the credit of January offered for February
        f.CreditoPrecedente();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 44000);
    });
}

TEST_F(FrmStampaLiqIVATest, ATrialIsPreviewedAndRecordsNothingAndAnEmptyPeriodSaysSo)
{
    option("FLLIQIVA", "M");
    invoice(2, "2029-01-11", 22, 100000, 22000);
    auto viewer = std::make_shared<PreviewUser>(true);
    report::registerPreviewPlugin(viewer);
    run([&](TFormStampaLiqIVA& f) {
        registers(f);
        ASSERT_EQ(f.PrintType(), S("P"));
        // printed from the preview of a trial: still nothing recorded
        f.Anteprima();
        EXPECT_EQ(viewer->shown, 1);
        EXPECT_EQ(recordedCount(), 0);
        EXPECT_EQ(sessionRows(), 0);
        ASSERT_TRUE(f.LastDocument());
        const QString png = dir.filePath(S("liq.png"));
        ASSERT_TRUE(report::exportPng(*f.LastDocument(), png, 60));
        EXPECT_TRUE(QFile::exists(png));
        keepPng(*f.LastDocument(), "RptLiqIVA");
        EXPECT_TRUE(pdfOf(*f.LastDocument(), "trial").contains(S("220,00")));

        // February had no operations: it is settled all the same, at zero
        f.RG[1]->setChecked(true);
        EXPECT_TRUE(f.Stampa());
        ASSERT_EQ(jobs.size(), 2);
        const QString february = PdfText(jobs.last()).simplified();
        EXPECT_TRUE(february.contains(S("RIEPILOGO I.V.A."))) << february.toStdString();
        EXPECT_FALSE(february.contains(S("Fattura di vendita"))) << february.toStdString();
        EXPECT_EQ(recordedCount(), 0);
        // a cumulative settlement of a period with nothing recorded has nothing to print
        f.RGTipoLiq->SetValue(S("C"));
        boxes.clear();
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(lastText(), S("Dati non trovati"));
        EXPECT_EQ(sessionRows(), 0);
        EXPECT_EQ(jobs.size(), 2);
    });
}

TEST_F(FrmStampaLiqIVATest, TheLastDefinitivePeriodIsCancelledAfterTheQuestion)
{
    recorded(1);
    recorded(2);
    run([&](TFormStampaLiqIVA& f) {
        f.RGTipoStampa->SetValue(S("B"));
        // the only register of each kind is proposed; without the purchases one nothing is cancelled
        EXPECT_EQ(f.EdtNumRegV->GetText(), S("2"));
        f.EdtNumRegA->SetText(QString());
        boxes.push(ResultYes);
        EXPECT_FALSE(f.AnnullaUltimoPeriodo()) << "no registers";
        EXPECT_EQ(lastText(), S("Registri mancanti"));
        registers(f);
        EXPECT_EQ(state(f.RG).left(3), S("--x"));
        boxes.push(ResultNo);
        EXPECT_FALSE(f.AnnullaUltimoPeriodo());
        EXPECT_EQ(recordedCount(), 2);
        boxes.push(ResultYes);
        EXPECT_TRUE(f.AnnullaUltimoPeriodo());
        EXPECT_EQ(lastText(), S("Annullamento effettuato"));
        EXPECT_EQ(recordedCount(), 1);
        EXPECT_EQ(state(f.RG).left(3), S("-x-"));
    });
}

TEST_F(FrmStampaLiqIVATest, ThePreviousCreditOfEachKindIsTheOneItsSettlementsCarriedNeverBelowZero)
{
    option("FLLIQIVA", "M");
    invoice(2, "2029-01-11", 22, 100000, 22000); // January owes 220,00
    recorded(1);
    run([&](TFormStampaLiqIVA& f) {
        // the first period has none before it: the credit is left empty
        f.RGTipoLiq->SetValue(S("C"));
        f.RG[0]->setChecked(true);
        f.EdtCredIVA->SetText(S("5"));
        f.CreditoPrecedente();
        EXPECT_EQ(f.EdtCredIVA->GetText(), QString());
        // what January carried less what it owed is negative: no credit, not a debt
        f.RG[1]->setChecked(true);
        f.CreditoPrecedente();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 0);
        // a settlement by section has none recorded
        f.RGTipoLiq->SetValue(S("S"));
        f.RG[1]->setChecked(true);
        f.CreditoPrecedente();
        EXPECT_EQ(f.EdtCredIVA->GetText(), QString());
    });
    exec(S("UPDATE CISTPLIQPERIOD SET CREDIVASUCC = 30000, DEBIVA = 10000 WHERE CODSES = 0"));
    run([&](TFormStampaLiqIVA& f) {
        f.RGTipoLiq->SetValue(S("C"));
        f.RG[1]->setChecked(true);
        f.CreditoPrecedente();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 20000);
        // by registers: the credit carried by the settlement of those registers
        f.RGTipoLiq->SetValue(S("R"));
        registers(f);
        f.RG[1]->setChecked(true);
        f.CreditoPrecedente();
        EXPECT_EQ(f.EdtCredIVA->GetAmount().cents(), 30000);
    });
}

TEST_F(FrmStampaLiqIVATest, TheSectionAndCumulativePrintsShowTheirBlocks)
{
    option("FLLIQIVA", "M");
    invoice(1, "2029-01-10", 22, 300000, 66000);
    invoice(2, "2029-01-11", 22, 100000, 22000);
    recorded(1);
    run([&](TFormStampaLiqIVA& f) {
        f.RGTipoLiq->SetValue(S("S"));
        EXPECT_FALSE(f.GBRegistri->isEnabled());
        EXPECT_FALSE(f.EdtAccVers->isEnabled());
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        keepPng(*f.LastDocument(), "RptLiqIVASez");
        const QString bySection = PdfText(jobs.last()).simplified();
        for (const char* text : {"ACQ", "VEN", "Riepilogo del sezionale", "660,00", "220,00"})
            EXPECT_TRUE(bySection.contains(S(text))) << text << "\n" << bySection.toStdString();

        f.RGTipoLiq->SetValue(S("C"));
        EXPECT_FALSE(f.BtnAnnulla->isEnabled());
        EXPECT_FALSE(f.RGTipoStampa->isEnabled());
        EXPECT_EQ(f.Period(), S("1"));
        f.EdtCredIVA->SetText(S("10"));
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        keepPng(*f.LastDocument(), "RptLiqIVACum");
        const QString cumulative = PdfText(jobs.last()).simplified();
        for (const char* text : {"Registro degli acquisti - Registro delle fatture emesse - Corrispettivi del bar", "440,00",
                                 "Credito IVA del periodo precedente", "450,00"})
            EXPECT_TRUE(cumulative.contains(S(text))) << text << "\n" << cumulative.toStdString();
        EXPECT_EQ(recordedCount(), 1) << "the cumulative print records nothing";
        EXPECT_EQ(sessionRows(), 0);
        // the cover goes where the last run went
        EXPECT_TRUE(f.StampaCopertina());
        ASSERT_TRUE(f.LastCover());
        keepPng(*f.LastCover(), "CopLiqIVA");
        EXPECT_TRUE(PdfText(jobs.last()).contains(S("Liquidazione IVA")));
    });
}

} // namespace
