// The cash situation at the working date 20/03/2025 on the orders of 2025 of CashDbFixture.h on both
// sides, and a collection order n. 16 of 90,00 besides: payment orders 440,00 (n. 10 net of its
// reduction, 11, 13, 14; n. 12 annulled), paid 50,00; collection orders 530,00, collected 80,00. The
// situation without and with the initial balance, its dialog, and the print by title and in total.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "corvan_paths.h"
#include "database/engine/Function.h"
#include "database/treasury/FinancialSituationCalls.h"
#include "platform/report/TemplateReader.h"
#include "treasury/FrmDlgSaldo.h"
#include "treasury/FrmSitFinanz.h"
#include "treasury/FrmStampaSitFinanz.h"
#include "treasury/tests/CashFormHost.h"
#include "treasury/tests/PreviewLooker.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace corvan;
using namespace corvan::treasury;

namespace {

// Both sides are recorded at once here, because the situation sets one against the other. The
// forms open one from inside another, so the tests nest their drivers in the same way.
class CashSituationFormsTest : public treasury::testing::CashFormHost {
protected:
    void SetUp() override
    {
        CashFormHost::SetUp();
        // The order counts: movement() writes on the side given last to orders(). The 30,00 below
        // therefore go to the collections and bring them from 50,00 to 80,00, while the payments
        // stay at 50,00.
        orders(db::testing::kPayments);
        orders(db::testing::kCollections);
        movement(9002, 510, 1, "2025-03-15", 3000);
        insert(S("CFREVERSALI"), {{S("IDREV"), 516}, {S("ESER"), 2025}, {S("NUMREV"), 16}, {S("DTAREV"), S("2025-03-06")}, {S("OGGETTO"), S("Ordine 16")},
                                  {S("IDCAPITOLO"), chapter(db::testing::kCollections)}});
        // The amount is in cents: 9000 is the 90,00 that takes the collection orders from 440,00
        // to 530,00.
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), 516}, {S("NUMDETTREV"), 1}, {S("IMPINI"), qint64(9000)}, {S("IDCREDDEB"), subject.toLongLong()},
                                      {S("OGGETTO"), S("Dettaglio 1")}});
        looker = std::make_shared<treasury::testing::PreviewLooker>();
        folder.setUp(session, {"RptSitFinanz.rtm", "RptSitFinanzTot.rtm"}, looker);
        // the titles' print is counted on its way to the server
        original = *db::FindFunction(
            sf::fnVwPrnSituazFinanz::fn.packageName(), sf::fnVwPrnSituazFinanz::fn.functionName());
        db::ReplaceFunction(original.package, original.name, original.params, [this](db::CallContext& c) {
            ++titleCalls;
            return original.impl(c);
        });
    }
    void TearDown() override
    {
        // The replacement holds this test's address and the table of functions outlives it, so the
        // original goes back before anything else is taken down. The static drivers are emptied
        // for the same reason.
        db::ReplaceFunction(original.package, original.name, original.params, original.impl);
        TFormSitFinanz::SetDriver({});
        TFormDlgSaldo::SetDriver({});
        TFormStampaSitFinanz::SetDriver({});
        folder.tearDown();
        CashFormHost::TearDown();
    }
    // the bare numbers of the situation's fields: balance, orders, paid, collection orders, collected, funds
    static QStringList shown(TFormSitFinanz& f)
    {
        QStringList out;
        for (controls::TCVCurrencyEdit* e : {f.EdtSaldo, f.EdtMandati, f.EdtPagati, f.EdtReversali, f.EdtRiscossi, f.EdtFondoMandati, f.EdtFondoCassa})
            out << e->GetText();
        return out;
    }

    // Shared with the print folder: it receives each preview, and the tests read the printed text
    // from it.
    std::shared_ptr<treasury::testing::PreviewLooker> looker;
    revenue::testing::PrintFolder folder;
    db::StoredFunction original;
    int titleCalls = 0;
};

TEST_F(CashSituationFormsTest, WithoutAWorkingDateNothingIsShown)
{
    // The form gives up before it is built: the driver, which would run with the form, must not be
    // called, and the only trace is the box.
    main->WorkDate.clear();
    bool opened = false;
    TFormSitFinanz::SetDriver([&](TFormSitFinanz&) { opened = true; });
    TFormSitFinanz::ShowForm(S("ADMIN"));
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, S("Non è stata specificata la data di lavoro"));
    EXPECT_EQ(boxes.last().caption, S("Situazione Finanziaria alla data "));
}

TEST_F(CashSituationFormsTest, TheFundsAreTheBalanceLessThePaymentsPlusTheCollections)
{
    bool opened = false;
    TFormSitFinanz::SetDriver([&](TFormSitFinanz& f) {
        opened = true;
        EXPECT_EQ(f.windowTitle(), S("Situazione Finanziaria alla data 20/03/2025"));
        EXPECT_EQ(f.LblSaldo->text(), S("Saldo di cassa iniziale al 01/01/2025"));
        // no balance yet: none shown, the funds on the orders and movements alone
        EXPECT_EQ(shown(f), (QStringList{QString(), S("440,00"), S("50,00"), S("530,00"), S("80,00"), S("90,00"), S("30,00")}));

        // "Annulla" writes nothing; "Conferma" writes the balance and the funds follow it
        TFormDlgSaldo::SetDriver([](TFormDlgSaldo& d) {
            EXPECT_EQ(d.windowTitle(), S("Saldo di cassa iniziale al 01/01/2025"));
            d.EdtImporto->SetText(S("1000,00"));
            d.BtnAnnulla->click();
        });
        // The result tells whether a balance was written. The count in the table confirms that the
        // amount typed before "Annulla" went nowhere.
        EXPECT_FALSE(f.ModificaSaldo());
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSALDICASSA WHERE ESER = 2025")), S("0"));
        QString offered;
        TFormDlgSaldo::SetDriver([&](TFormDlgSaldo& d) {
            offered = d.EdtImporto->GetText();
            d.EdtImporto->SetText(S("1000,00"));
            EXPECT_TRUE(d.Conferma());
        });
        EXPECT_TRUE(f.ModificaSaldo());
        // 1000,00 is kept as 100000 cents. Both funds rise by the same amount: 90,00 to 1090,00
        // and 30,00 to 1030,00.
        EXPECT_EQ(value(S("SELECT IMPORTO FROM CFSALDICASSA WHERE ESER = 2025")), S("100000"));
        EXPECT_EQ(shown(f), (QStringList{S("1000,00"), S("440,00"), S("50,00"), S("530,00"), S("80,00"), S("1090,00"), S("1030,00")}));

        // the dialog offers the balance shown, and a change of it is the one written
        TFormDlgSaldo::SetDriver([&](TFormDlgSaldo& d) {
            offered = d.EdtImporto->GetText();
            d.EdtImporto->SetText(S("-250,50"));
            d.Conferma();
        });
        EXPECT_TRUE(f.ModificaSaldo());
        EXPECT_EQ(offered, S("1000,00"));
        // The last two values are the funds. A negative balance is allowed and replaces the
        // earlier one: -250,50 + 90,00 = -160,50 and -250,50 + 30,00 = -220,50.
        EXPECT_EQ(shown(f).mid(5), (QStringList{S("-160,50"), S("-220,50")}));
    });
    TFormSitFinanz::ShowForm(S("ADMIN"));
    // The checks above are inside the driver; if it never ran they would all be skipped in
    // silence, and this line makes that a failure.
    EXPECT_TRUE(opened);
    EXPECT_EQ(boxes.count(), 0) << boxTexts().join(S(" | ")).toStdString();
}

TEST_F(CashSituationFormsTest, ThePrintByTitleAndTheTotalsShowTheSituationsAmounts)
{
    // Written straight into the table, in cents, before the form opens: the situation shows
    // 1.000,00 from the start, without going through the balance dialog.
    insert(S("CFSALDICASSA"), {{S("ESER"), 2025}, {S("IMPORTO"), qint64(100000)}});
    QStringList texts;
    TFormSitFinanz::SetDriver([&](TFormSitFinanz& f) {
        TFormStampaSitFinanz::SetDriver([&](TFormStampaSitFinanz& p) {
            EXPECT_EQ(p.StatusBar->Panel(0)->text(), S("UTENTE : ADMIN"));
            EXPECT_EQ(p.RGTipoStampa->ItemIndex(), int(TFormStampaSitFinanz::Detailed));
            // The path is set before each preview, and the text is copied right after it, because
            // the next preview uses the same looker.
            looker->png = QDir::temp().filePath(S("cash-situation-titles.png"));
            ASSERT_TRUE(p.Anteprima()) << boxTexts().join(S(" | ")).toStdString();
            texts << looker->text;
            p.RGTipoStampa->SetItemIndex(TFormStampaSitFinanz::Totals);
            looker->png = QDir::temp().filePath(S("cash-situation-totals.png"));
            ASSERT_TRUE(p.Anteprima()) << boxTexts().join(S(" | ")).toStdString();
            texts << looker->text;
        });
        f.BtnStampa->click();
    });
    TFormSitFinanz::ShowForm(S("ADMIN"));
    // An ASSERT that fails inside the driver leaves only the lambda, not the test. This check
    // stops the test here, before at(0) and at(1) read texts that were not collected.
    ASSERT_EQ(texts.size(), 2);
    const QString& titles = texts.at(0);
    // every title's orders and movements add up to the situation's
    EXPECT_TRUE(titles.contains(S("Totale spese 440,00 50,00"))) << titles.toStdString();
    EXPECT_TRUE(titles.contains(S("Totale entrate 530,00 80,00"))) << titles.toStdString();
    // The printed text may have a space between the date's last slash and the year, so both forms
    // are accepted.
    EXPECT_TRUE(titles.contains(S("Saldo di cassa iniziale al 01/01/ 2025 1.000,00")) || titles.contains(S("01/01/2025 1.000,00"))) << titles.toStdString();
    EXPECT_TRUE(titles.contains(S("1.090,00")) && titles.contains(S("1.030,00"))) << titles.toStdString();
    const QString& totals = texts.at(1);
    for (const char* t : {"Uscite 440,00 50,00", "Entrate 530,00 80,00", "1.090,00 1.030,00", "Situazione finanziaria al 20/03/2025"})
        EXPECT_TRUE(totals.contains(S(t))) << t << "\n" << totals.toStdString();
    // the titles once, the totals without the server; nothing is left of the titles' views
    EXPECT_EQ(titleCalls, 1);
    for (const char* view : {"VWPRNSITFINANZE", "VWPRNSITFINANZS"})
        EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(S("%1_%2").arg(S(view), body->sessionText()))) << view;
}

TEST_F(CashSituationFormsTest, APersonalLayoutIsOfferedWhenItExistsAndMadeByModificaReport)
{
    // Built directly with seven amounts as text, as many as the situation shows. Their values do
    // not matter here, since nothing is printed.
    TFormStampaSitFinanz form(S("ADMIN"), {S("0,00"), S("0,00"), S("0,00"), S("0,00"), S("0,00"), S("0,00"), S("0,00")});
    form.SceltaStampa();
    // isHidden() is used because the form is never shown: isVisible() would be false for every
    // control, while isHidden() is true only for those hidden on purpose.
    EXPECT_TRUE(form.BtnModificaReport->isHidden()) << "the user may not change layouts";
    EXPECT_TRUE(form.ChkStpPers->isHidden());

    revenue::testing::GrantCustomPrints(body->connection(), body->sessionCode());
    // The folder of the personal layouts must exist before the file can be written. The copy is of
    // the totals' layout alone, so the two choices below give different answers.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.personalPath("RptSitFinanzTot.rtm")).path()));
    ASSERT_TRUE(revenue::testing::PrintFolder::write(folder.personalPath("RptSitFinanzTot.rtm"),
                                                     revenue::testing::PrintFolder::read(folder.program.filePath(S("Report/RptSitFinanzTot.rtm")))));
    // The detailed layout comes last on purpose: it is still the one chosen when ModificaReport()
    // is called after the loop. The right just granted shows the button for both, while the box
    // depends on the personal file of each layout.
    const struct {
        int layout;
        bool personal;
    } cases[] = {{TFormStampaSitFinanz::Totals, true}, {TFormStampaSitFinanz::Detailed, false}};
    for (const auto& c : cases) {
        form.RGTipoStampa->SetItemIndex(c.layout);
        form.SceltaStampa();
        EXPECT_FALSE(form.BtnModificaReport->isHidden()) << c.layout;
        EXPECT_EQ(!form.ChkStpPers->isHidden(), c.personal) << c.layout;
        EXPECT_EQ(form.ChkStpPers->isChecked(), c.personal) << c.layout;
    }
    // the editor saves the detailed layout as it opened it: from then on it is offered
    EXPECT_TRUE(form.ModificaReport());
    EXPECT_FALSE(form.ChkStpPers->isHidden());
    EXPECT_TRUE(form.ChkStpPers->isChecked());
    EXPECT_TRUE(QFileInfo::exists(folder.personalPath("RptSitFinanz.rtm")));
}

// Needs no database and no form, only the four files in the source tree. A layout that is missing
// or cannot be read fails with its folder, its name and the reader's error, and the others are
// still tried.
TEST(CashSituationTemplates, EveryLanguageHasBothLayouts)
{
    for (const char* folder : {"Report", "Report__1"})
        for (const char* file : {"RptSitFinanz.rtm", "RptSitFinanzTot.rtm"}) {
            const report::TemplateResult t =
                report::loadTemplate(CorvanPath(CORVAN_SOURCE_DIR, "/reports/%1/%2").arg(QLatin1String(folder), QLatin1String(file)));
            EXPECT_TRUE(t) << folder << "/" << file << ": " << t.error.toStdString();
        }
}

} // namespace
