// The print of the movement from the expenditure form (GestSpesaFormFixture.h, MovementPrintHost.h):
// "Stampa" on the commitments and liquidations pages previews RptDettImp.rtm / RptDettLiq.rtm with
// the movement's details and figures; a failing stored call prints nothing; "Modifica Report" makes
// the personal copy once from the standard layout, never touching the standard file, and the print
// items follow the personal layout of the page shown.

#include "core/controls/CVDBDateTime.h"
#include "core/data/CVOraQuery.h"
#include "expenditure/tests/GestSpesaFormFixture.h"
#include "movements/tests/MovementPrintHost.h"

namespace corvan::expenditure::testing {

namespace {

class MovementPrintFormTest : public movements::testing::MovementPrintHost<GestSpesaFormTest> {
protected:
    void SetUp() override
    {
        GestSpesaFormTest::SetUp();
        prints.setUp(session, {"RptDettImp.rtm", "RptDettLiq.rtm"}, watcher);
    }
    // The movement shown on its page, as a double click on the grid shows it.
    void shown(int function)
    {
        open(function);
        showMovement(function == 4 ? "NUMIMP" : "NUMLIQ", 701);
        ASSERT_EQ(form->FormMode, L("RICERCA"));
    }
};

TEST_F(MovementPrintFormTest, StampaPreviewsTheMovementOfThePageShown)
{
    const struct {
        int function;
        const char* why;
        QStringList texts;
        std::vector<std::pair<const char*, const char*>> amounts;
        const char* view;
    } cases[] = {
        // 701: details 200,00 and 100,00; orders 301 and 303 took 100,00 each of its first detail
        {4, "commitment", {L("Settore Ragioneria"), L("Impegno n. 701"), L("CODIFICHE DL/267/2000 Art. 165"), L("Dettaglio di prova"),
                           L("Creditore :"), L("SITUAZIONE DEL MOVIMENTO")},
         {{"Totale dettagli", "300,00"}, {"Totale mandati emessi", "200,00"}, {"n. 2", "100,00"}}, "VWPRNDETTIMP"},
        // 701 on commitment 701: one detail of 100,00
        {5, "liquidation", {L("Liquidazione n. 701"), L("Impegno n. 701"), L("Dettaglio di prova")},
         {{"Totale dettagli", "100,00"}, {"n. 1", "100,00"}}, "VWPRNDETTLIQ"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        form.reset();
        shown(k.function);
        const int before = watcher->shown;
        form->btnStampa->click();
        ASSERT_EQ(watcher->shown, before + 1) << (boxes.count() ? boxes.last().text.toStdString() : "");
        for (const QString& e : k.texts)
            EXPECT_TRUE(watcher->text.contains(e)) << e.toStdString() << "\n" << watcher->text.toStdString();
        for (const auto& [caption, amount] : k.amounts)
            EXPECT_EQ(amountAfter(L(caption)), L(amount)) << caption;
        nothingLeftBehind(k.view);
    }
}

TEST_F(MovementPrintFormTest, AFailingCallShowsItsDiagnosticAndPrintsNothing)
{
    aFailingCallPrintsNothing([this] { shown(4); }, [this] { exec(L("UPDATE CFIMPEGNI SET DTAANN = ? WHERE IDIMP = 101"), {date("06-01")}); },
                              L("L'impegno 101 non esiste o è annullato."));
}

// On the payment-orders page "Stampa" is the treasury's print of the orders: its stand-in here stamps
// the order's print date, as the real print does, and the page shows it at once.
TEST_F(MovementPrintFormTest, OnThePaymentOrdersPageTheTreasuryPrintsAndThePrintDateShowsAtOnce)
{
    open(6);
    showMovement("NUMMAND", 701);
    EXPECT_FALSE(form->BtnMovimentoPers->isEnabled());
    EXPECT_FALSE(form->StampaPers->isEnabled());
    EXPECT_TRUE(form->StampaStd->isChecked());
    ASSERT_TRUE(form->btnStampa->isEnabled());
    ASSERT_TRUE(form->EdtDataStampa->GetText().trimmed().isEmpty() || form->EdtDataStampa->GetText().contains(L("/  /")));
    QStringList asked;
    bool waitShown = false;
    TFormGestSpesa::SetDialogHook([&](TFormGestSpesa::Dialog which, QStringList& io) {
        if (which != TFormGestSpesa::Dialog::StampaRevMand)
            return 2;
        asked = io.mid(0, 3);
        waitShown = forms::CurrentWaitFrame() != nullptr;
        exec(L("UPDATE CFMANDATI SET DTASTAMPA = ? WHERE IDMAND = 301"), {date("06-15")});
        return 1;
    });
    form->btnStampa->click();
    TFormGestSpesa::SetDialogHook({});
    EXPECT_EQ(asked, (QStringList{L("Gestione Spese"), L("ADMIN"), L("M")}));
    EXPECT_TRUE(waitShown);
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_EQ(watcher->shown, 0);
    EXPECT_EQ(form->EdtDataStampa->GetText(), QStringLiteral("15/06/%1").arg(year));
    EXPECT_EQ(form->FormMode, L("RICERCA"));
}

TEST_F(MovementPrintFormTest, ModificaReportCopiesThePagesLayoutOnceAndTheMenuFollows)
{
    const auto commitment = [this] { shown(4); };
    modificaReportCopiesTheLayoutOnce("RptDettImp.rtm", commitment, commitment);
    EXPECT_FALSE(QFile::exists(personalPath("RptDettLiq.rtm"))) << "only the page's layout";

    // the liquidations page has no personal layout yet: its items say so
    form.reset();
    shown(5);
    EXPECT_FALSE(form->StampaPers->isEnabled());
    EXPECT_FALSE(form->StampaPers->isChecked());
    EXPECT_TRUE(form->StampaStd->isChecked());
    form->StampaStd->trigger();
    EXPECT_TRUE(watcher->text.contains(L("Liquidazione n. 701"))) << watcher->text.toStdString();
}

} // namespace

} // namespace corvan::expenditure::testing
