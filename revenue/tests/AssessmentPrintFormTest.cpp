// The print of the assessment from the revenue form (GestEntrFormFixture.h, MovementPrintHost.h):
// "Stampa" on the assessment page previews RptDettAcc.rtm with the assessment's details and its
// chapter's position, in the language of the form's language menu; a failing stored call prints
// nothing; "Modifica Report" makes the personal copy once from the standard layout and the print
// items follow it.

#include "movements/tests/MovementPrintHost.h"
#include "revenue/tests/GestEntrFormFixture.h"

#include <QDir>

namespace corvan::revenue::testing {

namespace {

class AssessmentPrintFormTest : public movements::testing::MovementPrintHost<GestEntrFormTest> {
protected:
    void SetUp() override
    {
        GestEntrFormTest::SetUp();
        prints.setUp(session, {"RptDettAcc.rtm"}, watcher);
    }
    // The assessment shown on its page, as a double click on the grid shows it.
    void assessmentShown()
    {
        open(TFormGestEntr::ModeAssessments);
        showMovement("IDACC", kAcc);
        ASSERT_EQ(form->State, L("RICERCA"));
        ASSERT_EQ(form->CurrentPage(), 0);
    }
    QString personalPath() const { return prints.personalPath("RptDettAcc.rtm"); }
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
    nothingLeftBehind("VWPRNDETTACC");
}

TEST_F(AssessmentPrintFormTest, AFailingCallShowsItsDiagnosticAndPrintsNothing)
{
    aFailingCallPrintsNothing([this] { assessmentShown(); },
                              [this] { exec(L("UPDATE CFACCERTAMENTI SET DTAANN = ? WHERE IDACC = ?"), {date("06-01"), kAcc}); },
                              L("L'accertamento %1 non esiste o è annullato.").arg(kAcc));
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
    modificaReportCopiesTheLayoutOnce("RptDettAcc.rtm", [this] { open(TFormGestEntr::ModeAssessments); }, [this] { assessmentShown(); });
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
