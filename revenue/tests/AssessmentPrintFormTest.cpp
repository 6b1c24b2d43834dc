// The print of the assessment from the revenue form (GestEntrFormFixture.h): "Stampa" on the
// assessment page previews RptDettAcc.rtm with the assessment's details and its chapter's position,
// in the language of the form's language menu; a failing stored call prints nothing; "Modifica
// Report" makes the personal copy once from the standard layout and the print items follow it. The
// program folder is a copy of the templates, so that personal layouts land in the test's folder.

#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/GestEntrFormFixture.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace corvan::revenue::testing {

namespace {

class AssessmentPrintFormTest : public GestEntrFormTest {
protected:
    void SetUp() override
    {
        GestEntrFormTest::SetUp();
        prints.setUp(session, {"RptDettAcc.rtm"}, watcher);
    }
    void TearDown() override
    {
        form.reset();
        prints.tearDown();
        GestEntrFormTest::TearDown();
    }
    void customPrints() { GrantCustomPrints(body->connection(), body->sessionCode()); }
    // The assessment shown on its page, as a double click on the grid shows it.
    void assessmentShown()
    {
        open(TFormGestEntr::ModeAssessments);
        showMovement("IDACC", kAcc);
        ASSERT_EQ(form->State, L("RICERCA"));
        ASSERT_EQ(form->CurrentPage(), 0);
    }
    QString personalPath() const { return prints.personalPath("RptDettAcc.rtm"); }
    static QString read(const QString& path) { return PrintFolder::read(path); }
    static void write(const QString& path, const QString& text) { ASSERT_TRUE(PrintFolder::write(path, text)); }
    QString amountAfter(const QString& caption) const { return PrintFolder::amountAfter(watcher->text, caption); }

    PrintFolder prints;
    std::shared_ptr<PreviewUser> watcher = std::make_shared<PreviewUser>(false, true);
    const QStringList& opened = prints.opened;
    QTemporaryDir& program = prints.program;
    std::unique_ptr<TCVOraQuery>& options = prints.options;
};

TEST_F(AssessmentPrintFormTest, StampaOnTheAssessmentPagePreviewsTheAssessmentAndItsChapter)
{
    assessmentShown();
    form->btnStampa->click();
    ASSERT_EQ(watcher->shown, 1) << (boxes.count() ? boxes.last().text.toStdString() : "");
    const QString& t = watcher->text;
    for (const QString& e : {L("Settore Ragioneria"), L("CODIFICHE DL/267/2000 Art. 165"), L("Accertamento n. 71"),
                             L("Canone dell'ente per la sala"), L("Oggetto : Dettaglio di prova"), L("Debitore :"),
                             L("SITUAZIONE DEL CASTELLETTO SCHEDA DI BILANCIO"), L("ATTESTAZIONE COPERTURA FINANZIARIA DLGS 18/8/00 ART151 C.4")})
        EXPECT_TRUE(t.contains(e)) << e.toStdString() << "\n" << t.toStdString();
    // 812/1: 1000,00 appropriated, nothing assessed before n. 71 (300,00); orders 71 and 73 took
    // 50,00 each, 72 is cancelled
    const struct {
        const char* caption;
        const char* amount;
    } foot[] = {{"Stanziamento assestato di competenza", "1.000,00"}, {"Totale accertamenti precedenti", "0,00"},
                {"Totale reversali emesse", "100,00"},           {"Ulteriore Disponibiltà", "700,00"},
                {"Disponibiltà", "1.000,00"},                      {"n. 1", "200,00"},
                {"n. 2", "100,00"}};
    for (const auto& f : foot)
        EXPECT_EQ(amountAfter(L(f.caption)), L(f.amount)) << f.caption;
    // nothing of the print stays behind: the wait indication, the print table, the session's view
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_FALSE(data->CFTestata->active());
    EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(L("VWPRNDETTACC_%1").arg(body->sessionCode())));
}

TEST_F(AssessmentPrintFormTest, AFailingCallShowsItsDiagnosticAndPrintsNothing)
{
    errorsExpected = true;
    assessmentShown();
    form->btnStampa->click();
    ASSERT_EQ(watcher->shown, 1);
    // another user annuls it meanwhile
    exec(L("UPDATE CFACCERTAMENTI SET DTAANN = ? WHERE IDACC = ?"), {date("06-01"), kAcc});
    boxes.clear();
    form->btnStampa->click();
    EXPECT_EQ(watcher->shown, 1) << "nothing printed, not even what the last print read";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("L'accertamento %1 non esiste o è annullato.").arg(kAcc));
    EXPECT_EQ(boxes.last().icon, int(IconError));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_FALSE(data->CFTestata->active());
}

TEST_F(AssessmentPrintFormTest, ThePrintIsInTheLanguageOfTheFormsLanguageMenu)
{
    option("ORDCOLLANG", L("01------"));
    options->close();
    assessmentShown();
    auto* menu = new forms::TFrmFramLang(form.get());
    const struct {
        QAction* item;
        const char *expected, *absent;
    } cases[] = {
        {menu->Tedesco, "KODIERUNGEN GvD 267/2000 Art. 165", "CODIFICHE"},
        // no Italian folder of its own in a bilingual installation: the one-language layout
        {menu->Italiano, "CODIFICHE DL/267/2000 Art. 165", "KODIERUNGEN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        menu->Italiano->setChecked(c.item == menu->Italiano);
        menu->Tedesco->setChecked(c.item == menu->Tedesco);
        const int before = watcher->shown;
        ASSERT_TRUE(form->AssessmentPrintClick()) << (boxes.count() ? boxes.last().text.toStdString() : "");
        EXPECT_EQ(watcher->shown, before + 1);
        EXPECT_TRUE(watcher->text.contains(L(c.expected))) << watcher->text.toStdString();
        EXPECT_FALSE(watcher->text.contains(L(c.absent)));
    }
}

TEST_F(AssessmentPrintFormTest, ModificaReportCopiesTheStandardLayoutOnceAndTheMenuFollows)
{
    // without the personalisation the item is hidden and does nothing
    open(TFormGestEntr::ModeAssessments);
    EXPECT_FALSE(form->ModificaReport->isVisible());
    form->ModificaReport->trigger();
    EXPECT_FALSE(QFile::exists(personalPath()));
    EXPECT_TRUE(opened.isEmpty());

    customPrints();
    assessmentShown();
    EXPECT_TRUE(form->ModificaReport->isVisible());
    EXPECT_FALSE(form->StampaPers->isEnabled());
    EXPECT_TRUE(form->StampaStd->isChecked());
    const QString standard = program.filePath(L("Report/RptDettAcc.rtm"));
    const QString original = read(standard);

    form->ModificaReport->trigger();
    EXPECT_EQ(read(personalPath()), original) << "the personal copy starts as the standard layout";
    EXPECT_EQ(opened, QStringList{personalPath()}) << "the standard file is never opened for editing";
    EXPECT_TRUE(form->StampaPers->isEnabled());
    EXPECT_TRUE(form->StampaPers->isChecked());
    EXPECT_FALSE(form->StampaStd->isChecked());

    // the user's changes stay when the layout is opened again
    QString changed = original;
    changed.replace(L("text=\"Settore Ragioneria\""), L("text=\"Settore Tributi\""));
    write(personalPath(), changed);
    form->ModificaReport->trigger();
    EXPECT_EQ(read(personalPath()), changed);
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
}

TEST_F(AssessmentPrintFormTest, APersonalFolderOutsideTheProgramFolderIsRefused)
{
    errorsExpected = true;
    customPrints();
    const struct {
        const char* folder;
        bool made;
    } cases[] = {{"../fuori", false}, {"../../fuori", false}, {"Ufficio", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        option("CARTELLAPERS", L(c.folder));
        options->close();
        open(TFormGestEntr::ModeAssessments);
        boxes.clear();
        form->ModificaReport->trigger();
        const QString personal = personalPath();
        EXPECT_EQ(QFile::exists(personal), c.made) << personal.toStdString();
        if (c.made)
            EXPECT_TRUE(personal.contains(L(" Pers/Ufficio/")));
        EXPECT_EQ(form->StampaPers->isChecked(), c.made);
        EXPECT_EQ(boxes.count(), c.made ? 0 : 1);
    }
    EXPECT_FALSE(QDir(program.filePath(L("fuori"))).exists());
}

} // namespace

} // namespace corvan::revenue::testing
