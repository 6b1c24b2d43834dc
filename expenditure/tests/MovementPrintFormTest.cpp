// The print of the movement from the expenditure form (GestSpesaFormFixture.h): "Stampa" on the
// commitments and liquidations pages previews RptDettImp.rtm / RptDettLiq.rtm with the movement's
// details and figures; a failing stored call prints nothing; "Modifica Report" makes the personal
// copy once from the standard layout, never touching the standard file, and the print items follow
// the personal layout of the page shown. The program folder is a copy of the templates, so that
// personal layouts land in the test's folder.

#include "core/controls/CVDBDateTime.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/tests/GestSpesaFormFixture.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace corvan::expenditure::testing {

namespace {

using revenue::testing::GrantCustomPrints;
using revenue::testing::PreviewUser;
using revenue::testing::PrintFolder;

class MovementPrintFormTest : public GestSpesaFormTest {
protected:
    void SetUp() override
    {
        GestSpesaFormTest::SetUp();
        prints.setUp(session, {"RptDettImp.rtm", "RptDettLiq.rtm"}, watcher);
    }
    void TearDown() override
    {
        form.reset();
        prints.tearDown();
        GestSpesaFormTest::TearDown();
    }
    // The movement shown on its page, as a double click on the grid shows it.
    void shown(int function)
    {
        open(function);
        showMovement(function == 4 ? "NUMIMP" : "NUMLIQ", 701);
        ASSERT_EQ(form->FormMode, L("RICERCA"));
    }
    QString personalPath(const char* file) const { return prints.personalPath(file); }
    static QString read(const QString& path) { return PrintFolder::read(path); }
    static void write(const QString& path, const QString& text) { ASSERT_TRUE(PrintFolder::write(path, text)); }
    QString amountAfter(const QString& caption) const { return PrintFolder::amountAfter(watcher->text, caption); }

    PrintFolder prints;
    std::shared_ptr<PreviewUser> watcher = std::make_shared<PreviewUser>(false, true);
    const QStringList& opened = prints.opened;
    QTemporaryDir& program = prints.program;
    std::unique_ptr<TCVOraQuery>& options = prints.options;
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
        // nothing of the print stays behind: the wait indication, the print table, the session's view
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
        EXPECT_FALSE(data->CFTestata->active());
        EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(L("%1_%2").arg(L(k.view)).arg(body->sessionCode())));
    }
}

TEST_F(MovementPrintFormTest, AFailingCallShowsItsDiagnosticAndPrintsNothing)
{
    shown(4);
    form->btnStampa->click();
    ASSERT_EQ(watcher->shown, 1);
    // another user annuls it meanwhile
    exec(L("UPDATE CFIMPEGNI SET DTAANN = ? WHERE IDIMP = 101"), {date("06-01")});
    boxes.clear();
    form->btnStampa->click();
    EXPECT_EQ(watcher->shown, 1) << "nothing printed, not even what the last print read";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("L'impegno 101 non esiste o è annullato."));
    EXPECT_EQ(boxes.last().icon, int(IconError));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_FALSE(data->CFTestata->active());
    boxes.clear(); // the error was expected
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
    // without the personalisation the item is hidden and does nothing
    shown(4);
    EXPECT_FALSE(form->ModificaReport->isVisible());
    form->ModificaReport->trigger();
    EXPECT_FALSE(QFile::exists(personalPath("RptDettImp.rtm")));
    EXPECT_TRUE(opened.isEmpty());

    GrantCustomPrints(body->connection(), body->sessionCode());
    form.reset();
    shown(4);
    EXPECT_TRUE(form->ModificaReport->isVisible());
    EXPECT_FALSE(form->StampaPers->isEnabled());
    EXPECT_TRUE(form->StampaStd->isChecked());
    const QString standard = program.filePath(L("Report/RptDettImp.rtm"));
    const QString original = read(standard);

    form->ModificaReport->trigger();
    EXPECT_EQ(read(personalPath("RptDettImp.rtm")), original) << "the personal copy starts as the standard layout";
    EXPECT_EQ(opened, QStringList{personalPath("RptDettImp.rtm")}) << "the standard file is never opened for editing";
    EXPECT_TRUE(form->StampaPers->isEnabled());
    EXPECT_TRUE(form->StampaPers->isChecked());
    EXPECT_FALSE(form->StampaStd->isChecked());
    EXPECT_FALSE(QFile::exists(personalPath("RptDettLiq.rtm"))) << "only the page's layout";

    // the user's changes stay when the layout is opened again; the standard file is untouched
    QString changed = original;
    changed.replace(L("text=\"Settore Ragioneria\""), L("text=\"Settore Tributi\""));
    write(personalPath("RptDettImp.rtm"), changed);
    form->ModificaReport->trigger();
    EXPECT_EQ(read(personalPath("RptDettImp.rtm")), changed);
    EXPECT_EQ(read(standard), original);
    EXPECT_EQ(opened.size(), 2);

    // each item checks itself, unchecks the other and prints its layout
    const struct {
        QAction* item;
        const char* sector;
    } prints[] = {{form->StampaStd, "Settore Ragioneria"}, {form->StampaPers, "Settore Tributi"}, {form->StampaStd, "Settore Ragioneria"}};
    for (const auto& p : prints) {
        SCOPED_TRACE(p.sector);
        const int before = watcher->shown;
        p.item->trigger();
        EXPECT_TRUE(p.item->isChecked());
        EXPECT_NE(form->StampaStd->isChecked(), form->StampaPers->isChecked());
        ASSERT_EQ(watcher->shown, before + 1);
        EXPECT_TRUE(watcher->text.contains(L(p.sector))) << watcher->text.toStdString();
    }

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
