// The VAT registers print, opened through its menu command on the demo registers (1 purchases, 2
// sales) and a takings register 3, in 2029, quarterly: the masks that enable the periods and the
// choice rules, the summaries by rate (non-deductible shares, takings split into taxable and tax),
// the page numbers of a definitive register running on from the pages recorded before and the pages
// it records only once printed (not on a cancelled printer dialog), a cumulative reprint numbered
// from 1, the final summaries only for every section, the protocol list with a cancelled protocol,
// the cancel of the last definitive period and the cover.

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "database/engine/Function.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/print/FirmeDatabase.h"
#include "invoices/FrmStampaRegistriIVA.h"
#include "invoices/VatTableForms.h"
#include "invoices/tests/VatPrintFixture.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace corvan;
using corvan::invoices::TFormStampaRegistriIVA;
using corvan::revenue::testing::PdfText;
using corvan::revenue::testing::PreviewUser;

namespace {

// The invoices, the recorded pages and the page queries all take their year from here, but the
// dates, the year the form proposes and the page labels such as 38/2029 are written out in the
// tests, so the year cannot be changed here alone.
constexpr int kYear = 2029;

// Adds to the base fixture the data and the shortcuts the tests share. Helpers write invoices and
// takings straight to the tables, recorded() brings a period to the stamped state through the
// server functions, and run() opens the form and hands it to the test. Amounts are in cents
// throughout.
class FrmStampaRegistriIVATest : public invoices::testing::VatPrintHost {
protected:
    // The base goes first because the rows below are added to its demo data. Afterwards register 1
    // has section 5 beside section 1, and register 3 has sections 3 and 4, so a print of all
    // sections has more than one section to total on both registers.
    void SetUp() override
    {
        VatPrintHost::SetUp();
        insert(S("CIREGIVA"), {{S("IDREGIVA"), 3}, {S("FLACQVEN"), S("C")}, {S("NUMREG"), 3}, {S("DESREG"), S("Corrispettivi del bar")},
                               {S("FLPERIODO"), S("M")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 3}, {S("IDREGIVA"), 3}, {S("DESSEZ"), S("Bar")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("COR")}});
        option("FLLIQIVA", "T");
        // With no WHERE clause this reaches every register, including register 3 inserted as
        // monthly a few lines above. The tests rely on it: they choose periods through the four
        // quarter buttons, RB[0] to RB[3].
        exec(S("UPDATE CIREGIVA SET FLPERIODO = 'T'"));
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 4}, {S("IDREGIVA"), 3}, {S("DESSEZ"), S("Mensa")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("MEN")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 5}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Acquisti commerciali")}, {S("FLRILIVA"), S("S")},
                               {S("CODAERARIA"), S("ACO")}});
        // 22 % with 40 % and with 100 % not deductible
        for (const auto& [id, percent, des] : {std::tuple{140, 40, "Aliquota 22% indetraibile al 40%"}, {141, 100, "Aliquota 22% indetraibile"}})
            insert(S("CIALIQUOTE"), {{S("IDALIQ"), id}, {S("CODAERARIA"), QString::number(id)}, {S("DESIVA"), S(des)}, {S("ALIQ"), S("22")},
                                     {S("FLESEN"), S("N")}, {S("FLINDET"), S("S")}, {S("PERCINDET"), QString::number(percent)}, {S("FLCOMP"), S("N")}});
    }
    // The replaced server function and the form's driver are set through static calls and would
    // outlive the test. The driver also refers to the argument of a run() that has already
    // returned, so it must not stay installed for the next test.
    void TearDown() override
    {
        if (savedMask)
            db::ReplaceFunction(savedMask->package, savedMask->name, savedMask->params, savedMask->impl);
        TFormStampaRegistriIVA::SetDriver({});
        VatPrintHost::TearDown();
    }
    // An invoice of a section registered on that day, with one row per rate (taxable, tax in cents).
    qint64 invoice(int section, const char* dtareg, const std::vector<std::tuple<int, qint64, qint64>>& rates, const char* dtaann = nullptr)
    {
        // The counter is raised before use, so the first document gets id 91001 and protocol
        // number 1. Invoices and takings draw on the same counter, whatever their section, so
        // protocol numbers run on across sections.
        const qint64 id = ++m_id;
        // Only section 2 makes a sale; any other section is written as a purchase, with the
        // matching document type and flag. Sections 3 and 4 belong to the takings register and are
        // filled with takings() instead.
        const bool sale = section == 2;
        // The header amount is the sum of taxable and tax over all rates, so it agrees with the
        // rate rows. For {22, 50000, 11000} and {10, 20000, 2000} it is 61000 + 22000 = 83000, the
        // 830,00 expected in the cancelled protocol test.
        qint64 total = 0;
        for (const auto& [rate, taxable, tax] : rates)
            total += taxable + tax;
        // The header goes in before the rate rows that carry its id. Cancel date and reason are
        // set together or both left null, so an invoice counts as cancelled only when dtaann is
        // given.
        insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), sale ? 2 : 1}, {S("ESER"), kYear}, {S("NUMPROT"), id - 91000},
                                {S("DTAREG"), S(dtareg)}, {S("DTAFAT"), S(dtareg)}, {S("NUMFAT"), S("F-%1").arg(id)}, {S("IDCREDDEB"), subject.toLongLong()},
                                {S("FLACQVEN"), sale ? S("V") : S("A")}, {S("IMPFATT"), total},
                                {S("DTAANN"), dtaann ? QVariant(S(dtaann)) : QVariant()},
                                {S("MOTIVAZANN"), dtaann ? QVariant(S("Emessa per errore")) : QVariant()}});
        for (const auto& [rate, taxable, tax] : rates)
            insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
        return id;
    }
    // Only the gross amount is stored; the split into taxable and tax is left to the print, which
    // is what the takings test checks. Negative amounts are accepted.
    void takings(int section, const char* day, qint64 gross, int rate = 22)
    {
        const qint64 id = ++m_id;
        insert(S("CICORRISP"), {{S("IDCORRISP"), id}, {S("NUMCORR"), QString::number(id)}, {S("IDSEZIVA"), section}, {S("IDALIQ"), rate},
                                {S("DTACORR"), S(day)}, {S("DESCORR"), S("Incasso del giorno")}, {S("IMPLORDO"), gross}});
    }
    // A definitive register of a period printed before, as the form records it: the period frozen
    // and the last page of the section.
    void recorded(int period, int section, int page)
    {
        // The four calls share one session text and depend on their order: the definitive step
        // receives nothing but the session, so the period and the page must be there before it,
        // and the session's rows are deleted last. Parameters are period, section, page, while
        // recordedPages() takes the section first. A failed ASSERT leaves only this helper, and
        // the calling test goes on.
        QStringList view{S("1"), S(""), QString::number(kYear), QString::number(period), S("B"), S("N"), body->sessionText(), S("?")};
        ASSERT_EQ(call(S("fnVwPrnRegFatt"), view).result, 1);
        ASSERT_EQ(call(S("fnCIRegIvaNumPagIns"), {QString::number(kYear), QString::number(period), QString::number(section), QString::number(page),
                                                   body->sessionText()})
                      .result,
                  1);
        ASSERT_EQ(call(S("fnStpRegIvaDef"), {body->sessionText()}).result, 1);
        ASSERT_EQ(call(S("fnDelRegIvaSes"), {body->sessionText()}).result, 1);
    }
    db::CallResult call(const QString& function, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), S("pkStampeIVA"), function, args);
    }
    // The server's mask of the purchase and sales registers replaced by a fixed one.
    void fixMask(const QString& mask)
    {
        // Saved only the first time. The mask test calls this once per case, and a second save
        // would keep the fixed function instead of the server's own, which TearDown would then put
        // back.
        if (!savedMask)
            savedMask = *db::FindFunction(S("pkStampeIVA"), S("fnMskFrmRegFatt"));
        // Registered under the same package, name and parameters, so the form's own call reaches
        // it. The mask is captured by value because the function is called after fixMask() has
        // returned.
        db::ReplaceFunction(
            savedMask->package, savedMask->name, savedMask->params, [mask](db::CallContext& c) {
                c.setOutput(S("MASCHERA"), mask);
                return 1;
            });
    }
    // Opens the form through its menu command and runs `test` on it.
    void run(const std::function<void(TFormStampaRegistriIVA&)>& test)
    {
        // Done before the dispatch so that the command has a form to open. It runs at every call,
        // also when one test opens the form several times, as the mask test does.
        invoices::RegisterVatTableForms();
        // The driver runs the test on the open form and then closes it with Rejected, so no user
        // is needed. A failed ASSERT inside the test leaves only that function, and the driver
        // still returns normally.
        TFormStampaRegistriIVA::SetDriver([&](TFormStampaRegistriIVA& f) {
            f.show();
            test(f);
            return int(QDialog::Rejected);
        });
        DispatchContext context;
        context.userName = S("ADMIN");
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S("STPREGIVA"), S("Registri IVA"), S("11111"), context);
        // If the command did not open the form, the driver would not run and none of the test's
        // expectations would be evaluated. This check turns that silent pass into a failure.
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
    }
    // Returns the highest page recorded for the section in that period, or -1 when there is no
    // row, so "nothing recorded" differs from a recorded page 0. Rows still tied to a session
    // (CODSES other than 0) are left out.
    qint64 recordedPages(int section, int period)
    {
        return cents(S("SELECT COALESCE(MAX(NUMPAG), -1) FROM CIREGIVANUMPAG WHERE IDSEZIVA = ? AND ESER = ? AND PERIODO = ? AND CODSES = 0"),
                     {section, kYear, period});
    }
    // Counts rows of every session, unlike recordedPages(), so it also notices page rows that a
    // run has left behind under its own session.
    qint64 pageRows() { return cents(S("SELECT COUNT(*) FROM CIREGIVANUMPAG")); }
    // Counts periods, not rows: a period with several rows counts once.
    qint64 stampedPeriods() { return cents(S("SELECT COUNT(DISTINCT PERIODO) FROM CIREGIVADEF WHERE CODSES = 0")); }
    qint64 stagedRows() { return cents(S("SELECT COUNT(*) FROM CISTPREGIVA WHERE CODSES <> 0")); }
    // Joins the text items of one page in drawing order and collapses the spaces, so that a label
    // can be searched as plain text. Pages count from 0: index 4 is the section's fifth page. An
    // index past the end throws.
    static QString pageText(const report::Document& doc, int page)
    {
        QString out;
        const report::Page& p = doc.pages.at(size_t(page));
        for (const report::DrawItem& it : p.items)
            if (it.kind == report::DrawItem::Text)
                out += doc.textOf(p, it) + QLatin1Char(' ');
        return out.simplified();
    }

    // Empty until fixMask() is first called, so TearDown restores something only in the tests that
    // replaced the mask.
    std::optional<db::StoredFunction> savedMask;
    qint64 m_id = 91000;
};

// Each mask character stands for one period: 1 enables it, 0 disables it, and the first enabled
// one is chosen. In the expected states x is chosen, e enabled and - disabled, so "1011" gives
// "x-ee". Four characters show the quarters, twelve the months, and another length hides both
// groups.
TEST_F(FrmStampaRegistriIVATest, TheMaskEnablesThePeriodsAndAMissingPeriodIsAMissingField)
{
    struct Case {
        const char* mask;
        const char* quarters; // state of RB1..RB4, "" when the group is hidden
    } cases[] = {{"0100", "-x--"}, {"1011", "x-ee"}, {"0000", "----"}, {"01", ""}, {"010000000000", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        fixMask(S(c.mask));
        run([&](TFormStampaRegistriIVA& f) {
            EXPECT_EQ(f.StatusInfo->Panel(0)->text(), S("UTENTE : ADMIN"));
            EXPECT_EQ(f.Year(), S("2029"));
            EXPECT_EQ(f.RegProt(), S("R"));
            EXPECT_EQ(f.TipoRegistro(), S("A"));
            EXPECT_TRUE(f.ChkAllSez->isChecked());
            // the only purchase register is proposed
            EXPECT_EQ(f.EdtNumReg->GetText(), S("1"));
            const bool quarters = QString::fromLatin1(c.mask).size() == 4;
            EXPECT_EQ(f.GBTrimestre->isVisibleTo(&f), quarters);
            EXPECT_EQ(f.GBMese->isVisibleTo(&f), QString::fromLatin1(c.mask).size() == 12);
            if (quarters)
                EXPECT_EQ(state(f.RB), S(c.quarters));
            // no period enabled, or the groups hidden with the period chosen before: a missing field
            if (QString::fromLatin1(c.quarters) == QLatin1String("----") || !quarters) {
                // Emptied so that the count below covers only these two attempts: one warning from
                // the refused preview and one from the refused print.
                boxes.clear();
                EXPECT_FALSE(f.Anteprima());
                EXPECT_EQ(lastText(), S("Campi Mancanti"));
                EXPECT_EQ(boxes.last().icon, int(IconWarning));
                EXPECT_FALSE(f.Stampa());
                EXPECT_EQ(boxes.count(), 2);
                EXPECT_TRUE(jobs.isEmpty());
            }
        });
    }
}

// Walks through the choices on one open form, so each step starts from the state the previous one
// left. The print types are P for a trial, B for definitive and R for a reprint; RGRegProt is R
// for the registers and A for the protocol list.
TEST_F(FrmStampaRegistriIVATest, TheChoicesEnableWhatTheyAllow)
{
    run([&](TFormStampaRegistriIVA& f) {
        EXPECT_FALSE(f.EdtSezIVA->isEnabled()) << "\"Tutti\" is ticked";
        f.ChkAllSez->setChecked(false);
        EXPECT_TRUE(f.EdtSezIVA->isEnabled());
        EXPECT_TRUE(f.LkpSezIVA->isEnabled());
        // the section code and its description fill each other
        f.EdtSezIVA->SetText(S("ACO"));
        EXPECT_EQ(f.LkpSezIVA->currentText(), S("Acquisti commerciali"));
        EXPECT_EQ(f.IdSezIva(), S("5"));
        f.ChkAllSez->setChecked(true);
        // Ticking all sections must also empty the code and the id, otherwise a later print would
        // still be limited to section 5.
        EXPECT_EQ(f.EdtSezIVA->GetText(), QString());
        EXPECT_EQ(f.IdSezIva(), QString());

        // a definitive register is never previewed
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_FALSE(f.BtnAnteprima->isEnabled());
        // Called directly, past the disabled button, to show that the method refuses a definitive
        // preview by itself.
        EXPECT_FALSE(f.Anteprima());
        EXPECT_FALSE(f.CBCumMesi->isEnabled());
        f.RGTipoStampa->SetValue(S("P"));
        EXPECT_TRUE(f.BtnAnteprima->isEnabled());
        // the cumulative reprint only of registers
        f.RGTipoStampa->SetValue(S("R"));
        EXPECT_TRUE(f.CBCumMesi->isEnabled());
        // Cumulative is ticked and "all sections" unticked first, so that the change to the
        // protocol list has to reverse both. Left at their defaults, the checks below could pass
        // without the form doing anything.
        f.CBCumMesi->setChecked(true);
        f.ChkAllSez->setChecked(false);
        f.RGRegProt->SetValue(S("A"));
        EXPECT_TRUE(f.ChkAllSez->isChecked());
        EXPECT_FALSE(f.ChkAllSez->isEnabled());
        EXPECT_FALSE(f.CBCumMesi->isChecked());
        EXPECT_FALSE(f.CBCumMesi->isEnabled());
        EXPECT_FALSE(f.EdtNumReg->isEnabled());
        EXPECT_EQ(f.EdtNumReg->GetText(), QString());
        EXPECT_FALSE(f.RgRegistri->isEnabled());
        f.RGRegProt->SetValue(S("R"));
        EXPECT_TRUE(f.EdtNumReg->isEnabled());
        EXPECT_TRUE(f.RgRegistri->isEnabled());
        EXPECT_TRUE(f.CBCumMesi->isEnabled());
        // another kind of register: its own registers
        f.RgRegistri->SetValue(S("C"));
        EXPECT_EQ(f.EdtNumReg->GetText(), S("3"));
        EXPECT_EQ(f.DBLkpDesReg->currentText(), S("Corrispettivi del bar"));
        // a number of another kind is no register
        f.EdtNumReg->SetText(S("1"));
        // Register 1 exists but holds purchases, while the kind chosen is takings. The number is
        // therefore matched within the kind, the id stays empty and the fields are not valid.
        EXPECT_EQ(f.IdRegIva(), QString());
        EXPECT_FALSE(f.CampiValidi());
        // "Abbandona" puts the choices back
        f.Reimposta();
        EXPECT_EQ(f.TipoRegistro(), S("A"));
        EXPECT_EQ(f.PrintType(), S("P"));
        EXPECT_EQ(f.EdtNumReg->GetText(), S("1"));
    });
}

// Uses one invoice with a partly deductible rate and one with a fully non-deductible rate beside
// an ordinary one. At 40 % not deductible, 1.000,00 + 220,00 splits into 600,00 + 132,00 and
// 400,00 + 88,00.
TEST_F(FrmStampaRegistriIVATest, TheSummariesSplitTheNonDeductibleShares)
{
    invoice(1, "2029-04-10", {{140, 100000, 22000}});
    invoice(5, "2029-05-10", {{141, 100000, 22000}, {22, 50000, 11000}});
    // Receives the previews and counts them, so shown == 1 proves that exactly one was opened.
    auto viewer = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(viewer);
    // Offers only the second quarter, where both invoices fall, with no need to stamp the first
    // quarter beforehand.
    fixMask(S("0100"));
    run([&](TFormStampaRegistriIVA& f) {
        ASSERT_EQ(f.GetPeriodo(), S("2"));
        f.Anteprima();
        ASSERT_EQ(viewer->shown, 1) << lastText().toStdString();
        ASSERT_TRUE(f.LastDocument());
        keepPng(*f.LastDocument(), "RptRegIVAAcVe");
        const QString text = pdfOf(*f.LastDocument(), "summaries").simplified();
        // 40 %: deductible 600,00 + 132,00 flagged N, not deductible 400,00 + 88,00 flagged S; 100 %: one
        // line of the whole amounts flagged S
        const QString captions = S(" Codice IVA Descrizione Aliquota Imponibile mese Imposta mese Totale ");
        for (const QString& line : {S("Aliquote detraibili") + captions + S("140 22 % Aliquota 22% indetraibile al 40% 600,00 132,00 732,00 "
                                                                            "Totali Aliquote 600,00 132,00 732,00"),
                                    S("Aliquote indetraibili") + captions + S("140 22 % Aliquota 22% indetraibile al 40% 400,00 88,00 488,00 "
                                                                              "Totali Aliquote 400,00 88,00 488,00 Totali Riepilogo 1.000,00 220,00 1.220,00"),
                                    S("Aliquote detraibili") + captions + S("22 22 % IVA ordinaria 22% 500,00 110,00 610,00 Totali Aliquote"),
                                    S("Aliquote indetraibili") + captions + S("141 22 % Aliquota 22% indetraibile 1.000,00 220,00 1.220,00 "
                                                                              "Totali Aliquote 1.000,00 220,00 1.220,00 Totali Riepilogo 1.500,00")})
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        // the final summary of every section, by flag
        EXPECT_TRUE(text.contains(S("Totali Aliquote 1.100,00 242,00 1.342,00"))) << text.toStdString();
        // Adds both sections by flag: not deductible 400,00 + 1.000,00 = 1.400,00 with tax 88,00 +
        // 220,00 = 308,00. With the deductible 1.100,00 + 242,00 the whole comes to 2.500,00 +
        // 550,00 = 3.050,00.
        EXPECT_TRUE(text.contains(S("Totali Aliquote 1.400,00 308,00 1.708,00 Totali Riepilogo Dati Iva 2.500,00 550,00 3.050,00")));
        // The deductible share of the 100 % rate is nil, and it must not appear as a row of zeros.
        EXPECT_FALSE(text.contains(S("0,00 0,00 0,00")));
        EXPECT_TRUE(text.contains(S("PROVA")));
        EXPECT_TRUE(text.contains(S("Ostrevan S.p.A.")));
        // the final summary of every section, on its own page: the two rates of 22 %
        EXPECT_TRUE(text.contains(S("Totali Riepilogo Dati Iva")));
        EXPECT_EQ(stagedRows(), 0) << "the run's rows are gone";
        EXPECT_EQ(pageRows(), 0) << "a trial records nothing";

        // one section: no final or progressive summary
        f.ChkAllSez->setChecked(false);
        f.EdtSezIVA->SetText(S("ACO"));
        f.Anteprima();
        const QString one = pdfOf(*f.LastDocument(), "one").simplified();
        EXPECT_TRUE(one.contains(S("1.000,00 220,00 1.220,00")));
        // 600,00 is the deductible share of the invoice in section 1 and matches no amount of
        // section 5, so finding it would mean the section filter was ignored.
        EXPECT_FALSE(one.contains(S("600,00"))) << "only the section chosen";
        EXPECT_FALSE(one.contains(S("Totali Riepilogo Dati Iva")));
        EXPECT_FALSE(one.contains(S("Riepilogo dati Iva Progressivi fino a:")));
    });
}

// The final summary is grouped on the flag alone: a partly non-deductible rate whose code comes
// before a deductible one leaves the deductible rates in one group all the same.
TEST_F(FrmStampaRegistriIVATest, TheFinalSummaryKeepsTheDeductibleRatesTogetherWhateverTheirCodes)
{
    // Rate 9 is listed before rate 22 and has a share in both groups. Were the groups broken on
    // the rate too, the order 9 deductible, 9 not deductible, 22 deductible would print the
    // deductible heading twice.
    insert(S("CIALIQUOTE"), {{S("IDALIQ"), 9}, {S("CODAERARIA"), S("9")}, {S("DESIVA"), S("Aliquota 22% detraibile al 60%")}, {S("ALIQ"), S("22")},
                             {S("FLESEN"), S("N")}, {S("FLINDET"), S("S")}, {S("PERCINDET"), S("40")}, {S("FLCOMP"), S("N")}});
    invoice(1, "2029-04-10", {{9, 100000, 22000}, {22, 50000, 11000}});
    auto viewer = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(viewer);
    fixMask(S("0100"));
    run([&](TFormStampaRegistriIVA& f) {
        f.Anteprima();
        ASSERT_EQ(viewer->shown, 1) << lastText().toStdString();
        ASSERT_TRUE(f.LastDocument());
        const QString text = pdfOf(*f.LastDocument(), "final").simplified();
        const QString captions = S(" Codice IVA Descrizione Aliquota Imponibile Imposta Totale ");
        // Matched as one unbroken run of text, so a repeated heading or subtotal between rates 9
        // and 22 makes it fail. The captions lack the word "mese" of the section summaries, so
        // only the final summary can match. Deductible is 600,00 + 500,00 = 1.100,00, and the
        // total 1.500,00 + 330,00 = 1.830,00.
        const QString final = S("Aliquote detraibili") + captions +
                              S("9 22 % Aliquota 22% detraibile al 60% 600,00 132,00 732,00 22 22 % IVA ordinaria 22% 500,00 110,00 610,00 "
                                "Totali Aliquote 1.100,00 242,00 1.342,00 Aliquote indetraibili") +
                              captions +
                              S("9 22 % Aliquota 22% detraibile al 60% 400,00 88,00 488,00 Totali Aliquote 400,00 88,00 488,00 "
                                "Totali Riepilogo Dati Iva 1.500,00 330,00 1.830,00");
        EXPECT_TRUE(text.contains(final)) << text.toStdString();
    });
}

TEST_F(FrmStampaRegistriIVATest, TakingsAreSplitIntoTaxableAndTaxByTheirRate)
{
    // Two takings of one day and rate, expected as a single 100,00. The taxable part is 100,00 /
    // 1,22 = 81,967, rounded to 81,97, and the tax is the rest, 18,03, so the two parts always add
    // up to the gross.
    takings(3, "2029-01-10", 6000);
    takings(3, "2029-01-10", 4000);
    takings(4, "2029-02-11", 12200);
    // 0,13 at 4 % is 0,125 of taxable: half a cent, away from zero, on both engines
    takings(3, "2029-03-01", 13, 4);
    // The mirror case: -0,13 / 1,04 is -0,125 and must become -0,13 with no tax. Rounding half
    // upwards would give -0,12 instead.
    takings(4, "2029-03-02", -13, 4);
    auto viewer = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(viewer);
    run([&](TFormStampaRegistriIVA& f) {
        f.RgRegistri->SetValue(S("C"));
        ASSERT_EQ(f.IdRegIva(), S("3"));
        f.RB[0]->setChecked(true);
        f.Anteprima();
        ASSERT_EQ(viewer->shown, 1) << lastText().toStdString();
        keepPng(*f.LastDocument(), "RptRegistroIVACorr");
        const QString text = pdfOf(*f.LastDocument(), "takings").simplified();
        // 100,00 at 22 %: 81,97 + 18,03; 122,00: 100,00 + 22,00
        EXPECT_TRUE(text.contains(S("100,00 81,97 18,03 100,00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("122,00 100,00 22,00 122,00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("IVA minima 4% 4% 0,13 0,13 0,00 0,13"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("IVA minima 4% 4% -0,13 -0,13 0,00 -0,13"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("Totale Giornaliero del : 10/01/2029 100,00"))) << text.toStdString();
        // Section 3 alone: 100,00 + 0,13. In the final summary at 22 % both sections are added
        // after rounding: 100,00 + 122,00 = 222,00, taxable 81,97 + 100,00 = 181,97, tax 18,03 +
        // 22,00 = 40,03.
        EXPECT_TRUE(text.contains(S("Totale Sezionale 100,13"))) << text.toStdString();
        // every section: the final summary of both
        EXPECT_TRUE(text.contains(S("222,00 181,97 40,03 222,00"))) << text.toStdString();

        // stamped, then reprinted with the months before it: each month's summary and the progressive
        f.RGTipoStampa->SetValue(S("B"));
        // The quarter is chosen again after each change of print type, so the test does not depend
        // on which one the form then proposes.
        f.RB[0]->setChecked(true);
        // Answers are queued before the call that asks, because the question comes up inside
        // Stampa().
        boxes.push(ResultYes);
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        // Each section numbers its own pages: both end at page 1, rather than section 4 running on
        // from section 3.
        EXPECT_EQ(recordedPages(3, 1), 1);
        EXPECT_EQ(recordedPages(4, 1), 1);
        f.RGTipoStampa->SetValue(S("R"));
        f.CBCumMesi->setChecked(true);
        f.RB[0]->setChecked(true);
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        EXPECT_EQ(f.LastDocument()->templateName, S("RptRegistroIVACorrCum.rtm"));
        keepPng(*f.LastDocument(), "RptRegistroIVACorrCum");
        const QString cumulative = PdfText(jobs.last()).simplified();
        EXPECT_TRUE(cumulative.contains(S("Riepilogo dati Iva Progressivi fino a:"))) << cumulative.toStdString();
        EXPECT_TRUE(cumulative.contains(S("122,00 100,00 22,00 122,00"))) << cumulative.toStdString();
    });
}

TEST_F(FrmStampaRegistriIVATest, ADefinitiveRegisterRunsOnFromTheRecordedPagesAndRecordsOnlyWhenPrinted)
{
    // This first-quarter invoice is frozen by recorded(), which explains the counts of invoices
    // with a definitive number below: 1 before the print, and 1 + 33 = 34 after it.
    invoice(1, "2029-02-10", {{22, 10000, 2200}});
    recorded(1, 1, 37);
    // enough invoices in the second quarter for five pages of the section
    for (int i = 0; i < 33; ++i)
        invoice(1, "2029-04-10", {{22, 10000 + i, 2200}});
    run([&](TFormStampaRegistriIVA& f) {
        f.RGTipoStampa->SetValue(S("B"));
        ASSERT_EQ(f.GetPeriodo(), S("2"));
        // The value is the last page already used, not the next one: 37 here means that the first
        // sheet is numbered 38.
        EXPECT_EQ(f.GetPaginaIniziale(S("1")), 37);
        // the question answered No: nothing
        boxes.push(ResultNo);
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(dialogs, 0);
        // the printer dialog cancelled: the period stays open, no page recorded
        dialogAnswer = false;
        boxes.push(ResultYes);
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(dialogs, 1);
        // -1 means there is no row at all for the second quarter, not a row with an old page
        // number.
        EXPECT_EQ(recordedPages(1, 2), -1);
        EXPECT_EQ(stampedPeriods(), 1) << "only the first quarter is frozen";
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMREGDEF IS NOT NULL")), S("1"));
        EXPECT_EQ(stagedRows(), 0);
        EXPECT_EQ(f.GetPeriodo(), S("2")) << "the second quarter is still to be stamped";
        // The document is laid out before the printer dialog appears, so it exists, already
        // numbered from 38, even though the print was cancelled.
        ASSERT_TRUE(f.LastDocument());
        EXPECT_TRUE(pageText(*f.LastDocument(), 0).contains(S("Pagina 38/2029")));
        // printed: the section's five pages, 38 to 42, and 42 recorded
        dialogAnswer = true;
        boxes.push(ResultYes);
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        const report::Document& doc = *f.LastDocument();
        keepPng(doc, "RptRegIVAAcVeDef");
        ASSERT_EQ(doc.groupPages.size(), 1u);
        // Five pages after page 37 end at 42, the number expected on the last sheet, in the page
        // list and in the table.
        EXPECT_EQ(doc.groupPages[0].lastPage - doc.groupPages[0].firstPage + 1, 5);
        EXPECT_TRUE(pageText(doc, 0).contains(S("Pagina 38/2029")));
        EXPECT_TRUE(pageText(doc, 4).contains(S("Pagina 42/2029")));
        EXPECT_EQ(f.LastPageList().join(S(";")).toStdString(), "1|42|Acquisti servizi commerciali|ACQ");
        EXPECT_EQ(recordedPages(1, 2), 42);
        EXPECT_EQ(stampedPeriods(), 2);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMREGDEF IS NOT NULL")), S("34"));
        EXPECT_EQ(stagedRows(), 0);
        EXPECT_FALSE(PdfText(jobs.first()).contains(S("PROVA")));
        EXPECT_NE(f.GetPeriodo(), S("2")) << "a stamped period is no longer offered";

        // a reprint of the quarter numbers on from the first quarter's pages, and records nothing
        f.RGTipoStampa->SetValue(S("R"));
        f.RB[1]->setChecked(true);
        ASSERT_TRUE(f.Stampa());
        // Page 42 is on record by now, yet the reprint starts at 38 again: its start comes from
        // the periods before the one reprinted, not from the last page recorded.
        EXPECT_TRUE(pageText(*f.LastDocument(), 0).contains(S("Pagina 38/2029")));
        // cumulative: from page 1, the months before with it, nothing recorded
        f.CBCumMesi->setChecked(true);
        f.RB[1]->setChecked(true);
        // Taken just before the cumulative print, so that the comparison at the end concerns that
        // print alone.
        const qint64 before = pageRows();
        ASSERT_TRUE(f.Stampa());
        keepPng(*f.LastDocument(), "RptRegIVAAcVeCum");
        EXPECT_EQ(f.LastDocument()->templateName, S("RptRegIVAAcVeCum.rtm"));
        EXPECT_TRUE(pageText(*f.LastDocument(), 0).contains(S("Pagina 1/2029")));
        const QString cumulative = pdfOf(*f.LastDocument(), "cumulative").simplified();
        EXPECT_TRUE(cumulative.contains(S("Riepilogo dati Iva Progressivi fino a:")));
        EXPECT_TRUE(cumulative.contains(S("100,00 22,00 122,00"))) << "February's invoice";
        EXPECT_EQ(pageRows(), before);
    });
}

// The only invoice is in May, so the first quarter is empty and the second is not. Stamping an
// empty period needs a further consent, because it closes the period with nothing printed.
TEST_F(FrmStampaRegistriIVATest, APeriodWithoutOperationsIsStampedOnlyWhenTheUserSaysSo)
{
    invoice(1, "2029-05-10", {{22, 10000, 2200}});
    run([&](TFormStampaRegistriIVA& f) {
        f.RGTipoStampa->SetValue(S("B"));
        ASSERT_EQ(f.GetPeriodo(), S("1"));
        // the question of the definitive print, then the one of the empty period answered No
        boxes.push(ResultYes);
        // The three answers are used in order: Yes to the definitive print, Ok to the "Dati non
        // trovati" notice, then the choice on stamping the empty period. The notice is therefore
        // the last box but one.
        boxes.push(ResultOk);
        boxes.push(ResultNo);
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(boxes.boxes().at(boxes.count() - 2).text, S("Dati non trovati"));
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(stampedPeriods(), 0);
        EXPECT_EQ(f.GetPeriodo(), S("1"));
        // answered Yes: the first quarter stamped without pages, the second one with its invoice next
        boxes.push(ResultYes);
        boxes.push(ResultOk);
        boxes.push(ResultYes);
        EXPECT_TRUE(f.Stampa()) << lastText().toStdString();
        EXPECT_EQ(dialogs, 0) << "nothing went to the printer";
        EXPECT_EQ(stampedPeriods(), 1);
        EXPECT_EQ(pageRows(), 0);
        EXPECT_EQ(stagedRows(), 0);
        EXPECT_EQ(f.GetPeriodo(), S("2"));
        // No page has been recorded yet, so the start is 0 and the next register would open at
        // page 1.
        EXPECT_EQ(f.GetPaginaIniziale(S("1")), 0) << "the pages go on from where they were";
    });
}

// With quarters 1 and 2 stamped, only the third can be chosen ("--x-"). Cancelling reopens just
// the latest one: the state becomes "-x--", with the first quarter still closed. Answering No must
// leave the buttons as they were.
TEST_F(FrmStampaRegistriIVATest, TheLastDefinitivePeriodIsCancelledAfterTheQuestion)
{
    recorded(1, 1, 3);
    recorded(2, 1, 6);
    run([&](TFormStampaRegistriIVA& f) {
        f.RGTipoStampa->SetValue(S("B"));
        EXPECT_EQ(state(f.RB), S("--x-"));
        boxes.push(ResultNo);
        EXPECT_FALSE(f.AnnullaUltimoPeriodo());
        EXPECT_TRUE(lastText().startsWith(S("Questa operazione annullerà il registro definitivo delle fatture\nper l'ultimo mese bollato.")));
        EXPECT_EQ(state(f.RB), S("--x-"));
        boxes.push(ResultYes);
        EXPECT_TRUE(f.AnnullaUltimoPeriodo());
        EXPECT_EQ(state(f.RB), S("-x--"));
    });
}

TEST_F(FrmStampaRegistriIVATest, ACancelledProtocolIsStruckThroughAndLeftOutOfTheSectionTotal)
{
    invoice(1, "2029-01-10", {{22, 100000, 22000}});
    // Two rates, and cancelled on 20 January. The invoice still prints its own total, 500,00 +
    // 200,00 = 700,00 and 110,00 + 20,00 = 130,00, but the section total stays at the 1.000,00 of
    // the first invoice instead of 1.700,00.
    invoice(1, "2029-01-11", {{22, 50000, 11000}, {10, 20000, 2000}}, "2029-01-20");
    auto viewer = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(viewer);
    run([&](TFormStampaRegistriIVA& f) {
        f.RGRegProt->SetValue(S("A"));
        ASSERT_EQ(f.GetPeriodo(), S("1"));
        f.Anteprima();
        ASSERT_EQ(viewer->shown, 1) << lastText().toStdString();
        const report::Document& doc = *f.LastDocument();
        keepPng(doc, "RptRegistroIVA");
        const QString text = pdfOf(doc, "protocols").simplified();
        EXPECT_TRUE(text.contains(S("Protocollo acquisti per sezionale"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("Totale Fattura 700,00 130,00 830,00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("Totale Sezionale 1.000,00 220,00 1.220,00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("Annullato il 20/01/2029: Emessa per errore"))) << text.toStdString();
        // the strike: a line through the cancelled protocol's data and each of its rate rows
        int strikes = 0;
        // A strike is recognised as a horizontal line about 0.3 thick; the narrow range allows for
        // floating-point error and leaves out lines of another thickness. Changing the strike's
        // pen in the template means changing these bounds too.
        for (const report::DrawItem& it : doc.pages[0].items)
            if (it.kind == report::DrawItem::Line && it.rect.height() == 0 && it.pen > 0.29 && it.pen < 0.31)
                ++strikes;
        EXPECT_EQ(strikes, 4);
        EXPECT_TRUE(text.contains(S("Pagina 1 di 1")));
    });
}

// The cover has no destination of its own. Before any run it opens as a preview; after a print it
// goes to the printer, which makes two jobs, the register and then the cover.
TEST_F(FrmStampaRegistriIVATest, TheCoverIsTheItalianOneAndGoesWhereTheLastRunWent)
{
    auto viewer = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(viewer);
    invoice(1, "2029-01-10", {{22, 100000, 22000}});
    run([&](TFormStampaRegistriIVA& f) {
        // before any run it is shown
        EXPECT_TRUE(f.StampaCopertina());
        EXPECT_EQ(viewer->shown, 1);
        ASSERT_TRUE(f.LastCover());
        keepPng(*f.LastCover(), "CopRegistroIVA");
        const QString cover = pdfOf(*f.LastCover(), "cover").simplified();
        for (const char* text : {"Registro I.V.A.", "Esercizio :", "2029", "Data :", "20/06/2029"})
            EXPECT_TRUE(cover.contains(S(text))) << text << "\n" << cover.toStdString();
        // The form still has its default trial type, so no answer is queued for the question a
        // definitive print asks. The January invoice gives the run something to print.
        ASSERT_TRUE(f.Stampa());
        EXPECT_TRUE(f.StampaCopertina());
        EXPECT_EQ(jobs.size(), 2);
        EXPECT_TRUE(PdfText(jobs.last()).contains(S("Registro I.V.A.")));
    });
}

} // namespace
