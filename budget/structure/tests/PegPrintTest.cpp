// The plan print by centre and by manager: the year it proposes, the ranges it sends, the four
// templates and the cover in Italian and German (each rendered to PDF, its text read back), the
// custom copy of a template, and a print refused without a year.

#include "corvan_paths.h"
#include "budget/structure/FrmStampaPEGResp.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QToolBar>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Checks the plan print form by driving it as a user would: Setup, Open, set the range, grouping,
// kind and language, then Prepare or PrepareCover. What was printed is judged either by counting
// the rows of the print table or by the text read back from the rendered document. The options
// come from CFOPZIONI through a source registered for the whole process, so the fixture installs
// it before a form is opened and withdraws it afterwards. Option changes made inside a test go
// through the fixture's own exec, which also closes the options query.
QString L(const char* s) { return QString::fromUtf8(s); }

class PegPrintTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    // The base class comes first because the options query needs its session. The approved year is
    // then set to last year, so the form proposes the current one, the year these tests expect the
    // demo plan to have: run in 2025, the option holds 2024 and the form shows 2025.
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        // The source reads through this query and holds a plain pointer to it. The members are
        // declared in the same order, so the source is destroyed before its query.
        optionsQuery = std::make_unique<TCVOraQuery>(&session, L("SELECT * FROM CFOPZIONI"));
        options = std::make_unique<print::DataSetOptionSource>(optionsQuery.get());
        print::SetPrintOptions(options.get());
        // the demo plan printed as the one being prepared, after the approved year
        BudgetBodyTest::exec(L("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'ANNOAPPBIL'"), {QString::number(QDate::currentDate().year() - 1)});
        // Read back from the table instead of being computed again, so the expectations start from
        // the value the form will find.
        approved = value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'"));
    }
    // SetPrintOptions keeps a pointer to an object this fixture owns, so it is cleared before the
    // fixture's members are destroyed.
    void TearDown() override
    {
        print::SetPrintOptions(nullptr);
        BudgetBodyTest::TearDown();
    }
    // Hides the base exec, which takes parameters; SetUp has to name the base class to reach that
    // one. A failed statement ends this helper but not the test that called it.
    void exec(const QString& sql)
    {
        QSqlQuery q(body->connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        // Closes the options query so that rows fetched before the change do not go on answering
        // for the table.
        optionsQuery->close();
    }
    // Deletes before inserting, so there is one ORDCOLLANG row afterwards whether or not the data
    // already had one.
    void bilingual()
    {
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ORDCOLLANG', '01------', 0, 1)"));
    }
    std::unique_ptr<TCVOraQuery> optionsQuery;
    std::unique_ptr<print::DataSetOptionSource> options;
    QString approved;
};

TEST_F(PegPrintTest, ProposesTheYearAfterTheApprovedOneAndSendsBothRanges)
{
    TFormStampaPEGResp f(true);
    f.Setup(L("P.E.G. per C.d.R."), L("ADMIN"));
    ASSERT_TRUE(f.Open()) << lastText().toStdString();
    EXPECT_EQ(f.windowTitle(), L(" Stampa P.E.G. per C.d.R."));
    EXPECT_EQ(f.EdtEsercizio->GetText(), QString::number(approved.toInt() + 1));
    // by centre: the managers' range is off but spans every manager, and goes to the server too
    EXPECT_TRUE(f.EdtCodCdRInizio->isEnabled());
    EXPECT_FALSE(f.EdtCodRespInizio->isEnabled());
    EXPECT_EQ(f.EdtCodRespInizio->GetText(), value(L("SELECT MIN(CODRESP) FROM CFRESPONSABILI")));
    EXPECT_EQ(f.EdtCodRespFine->GetText(), value(L("SELECT MAX(CODRESP) FROM CFRESPONSABILI")));
    EXPECT_EQ(f.OrderList(), L("CODCDR,CODRESP,APP"));
    // Grouping by manager moves CODRESP in front of CODCDR; APP stays the last key in each order.
    f.SetByManager(true);
    EXPECT_TRUE(f.EdtCodRespInizio->isEnabled());
    EXPECT_EQ(f.OrderList(), L("CODRESP,CODCDR,APP"));
    // Ordering 1 sorts by descriptions in place of codes and keeps the grouping chosen above, so
    // the manager still leads.
    f.SetOrdinamento(1);
    EXPECT_EQ(f.OrderList(), L("DESRESP,DESCDR,APP"));
    EXPECT_EQ(f.OrderText(), L("Ordinato per descr. C. di R./Resp"));

    // centres 2 to 3 by manager 0002 only: the print holds centre 2's chapters of that manager
    f.SetByManager(false);
    f.EdtCodCdRInizio->SetText(L("2"));
    f.EdtCodCdRFine->SetText(L("3"));
    // Setting the text works although the manager fields are off by centre; this is how the test
    // shows that the disabled range still limits the print.
    f.EdtCodRespInizio->SetText(L("0002"));
    f.EdtCodRespFine->SetText(L("0002"));
    auto doc = f.Prepare();
    ASSERT_TRUE(doc) << lastText().toStdString();
    // Takes the print table's name out of the form's own query: in "SELECT * FROM name ..." the
    // words split at blanks are numbered from 0, so word 3 is the name. The check depends on the
    // query keeping that shape.
    const QString printed = value(L("SELECT COUNT(*) FROM ") + f.Stampe()->sql().section(QLatin1Char(' '), 3, 3));
    // The expected count comes straight from the plan, with the manager taken from the centre's
    // record and the year one after the approved one.
    EXPECT_EQ(printed, value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG c JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                               "WHERE c.ESER = ? AND a.NUMCDR BETWEEN 2 AND 3 AND a.CODRESP = '0002'"),
                             {approved.toInt() + 1}));
    // Without this, two empty results would count as agreement.
    EXPECT_NE(printed, L("0"));
}

// The form is one of the budget structure's prints: "Da" and "A" of each range open the look-up of
// its centres or managers, for the grouping that chooses it, and the range shows the description of
// the code chosen.
TEST_F(PegPrintTest, DaAndAOfARangeOpenItsLookUpWhenTheGroupingChoosesIt)
{
    TFormStampaPEGResp f(true);
    f.Setup(L("P.E.G. per C.d.R."), L("ADMIN"));
    ASSERT_TRUE(f.Open()) << lastText().toStdString();
    // a picture of the form for a look, when CORVAN_SHOT_DIR names a folder
    if (const QString shots = qEnvironmentVariable("CORVAN_SHOT_DIR"); !shots.isEmpty()) {
        f.resize(760, 520);
        f.show();
        f.grab().save(QDir(shots).filePath(L("stampa-peg-resp.png")));
    }
    // Finds a link by object name and gives null when there is none, which is why the next line
    // checks the four of them before they are used.
    const auto link = [&f](const char* name) { return f.findChild<QPushButton*>(L(name)); };
    ASSERT_TRUE(link("LblDa0") && link("LblA0") && link("LblDa1") && link("LblA1"));
    EXPECT_TRUE(link("LblDa0")->isEnabled());
    EXPECT_FALSE(link("LblDa1")->isEnabled()) << "the managers' range is not chosen by centre";
    QString offered;
    // Stands in for the user in the look-up window. The presence of NUMCDR tells the centres' list
    // from the managers', and the located row is the one accepted; when no row matches, the
    // look-up is cancelled and the range stays as it was.
    table::SetLookUpDriver([&offered](table::TFrmLookUp& form) {
        offered = form.DataSet()->objectName();
        const bool centre = form.DataSet()->findField(L("NUMCDR")) != nullptr;
        return (centre ? form.DataSet()->locate(L("NUMCDR"), 2) : form.DataSet()->locate(L("CODRESP"), L("0002"))) ? int(QDialog::Accepted)
                                                                                                                 : int(QDialog::Rejected);
    });
    link("LblDa0")->click();
    EXPECT_EQ(offered, L("CfCentriResp"));
    EXPECT_EQ(f.EdtCodCdRInizio->GetText(), L("2"));
    EXPECT_EQ(f.Ranges().at(0).desStart->text(), value(L("SELECT DESCDR FROM CFDESCENTRIRESP WHERE NUMCDR = 2")));
    // Switching the grouping swaps which pair of links is enabled, so the managers' "A" can now be
    // clicked.
    f.SetByManager(true);
    EXPECT_FALSE(link("LblA0")->isEnabled());
    ASSERT_TRUE(link("LblA1")->isEnabled());
    link("LblA1")->click();
    // The driver refers to a local variable of this test, so it is removed before that variable
    // goes away.
    table::SetLookUpDriver({});
    EXPECT_EQ(offered, L("CfResponsabili"));
    EXPECT_EQ(f.EdtCodRespFine->GetText(), L("0002"));
    EXPECT_EQ(f.Ranges().at(1).desEnd->text(), value(L("SELECT DESRESP FROM CFRESPONSABILI WHERE CODRESP = '0002'")));
}

TEST_F(PegPrintTest, WithoutAnApprovedYearNothingIsPrepared)
{
    exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'"));
    TFormStampaPEGResp f(true);
    f.Setup(L("P.E.G."), L("ADMIN"));
    ASSERT_TRUE(f.Open());
    EXPECT_TRUE(f.EdtEsercizio->GetText().isEmpty());
    // Drops earlier messages, so the text checked below comes from Prepare.
    boxes.clear();
    EXPECT_FALSE(f.Prepare());
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // The print table holding no rows shows that the refusal came before anything was written for
    // the print.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPRNPEGPERCDR")), L("0")) << "no stored call";
}

TEST_F(PegPrintTest, FourVariantsAndTheCoverInItalianAndGerman)
{
    bilingual();
    const struct {
        QChar language;
        bool byManager;
        const char* kind;
        QStringList expected;
        // Words that would betray the wrong template: text of the other language, or "Art." in the
        // authorising kind, which prints no articles.
        QStringList absent;
    } cases[] = {
        {QLatin1Char('0'), false, "G", {L("C. di R.:"), L("SPESA"), L("ENTRATE"), L("Impegnato"), L("Accertato"), L("TOTALE ENTRATA"),
                                        L("TOTALE SPESA"), L("RIEPILOGO GENERALE"), L("Art."), L("Gestionale")}, {L("EINNAHMEN")}},
        {QLatin1Char('0'), false, "A", {L("Autorizzatorio"), L("TOTALE SPESA")}, {L("Art.")}},
        {QLatin1Char('0'), true, "G", {L("Resp.:"), L("Responsabile"), L("Art.")}, {}},
        {QLatin1Char('0'), true, "A", {L("Resp.:"), L("Autorizzatorio")}, {L("Art.")}},
        {QLatin1Char('1'), false, "G", {L("Verantw.-Z.:"), L("AUSGABE"), L("EINNAHMEN"), L("Verpflichtet"), L("Festgestellt"),
                                        L("SUMME EINNAHMEN"), L("GESAMTÜBERSICHT"), L("Gebarung")}, {L("TOTALE")}},
        {QLatin1Char('1'), false, "A", {L("Berechtigungen"), L("SUMME AUSGABEN")}, {L("Art.")}},
        {QLatin1Char('1'), true, "G", {L("Verantw.:"), L("Art.")}, {L("Resp.:")}},
        {QLatin1Char('1'), true, "A", {L("Verantw.:"), L("Berechtigungen")}, {L("Art.")}},
    };
    for (const auto& k : cases) {
        // A new form for each case, so that no language, grouping or kind carries over from the
        // one before.
        TFormStampaPEGResp f(true);
        f.Setup(L("P.E.G."), L("ADMIN"));
        ASSERT_TRUE(f.Open());
        f.SetPrintLanguage(k.language);
        f.SetByManager(k.byManager);
        f.SetKind(L(k.kind));
        // The template name depends on grouping and kind, so it is read after the setters.
        // Dropping the four characters of ".rtm" and adding the language turns RptPEGCDRG.rtm into
        // RptPEGCDRG_0.
        const QString name = f.TemplateName().chopped(4) + L("_") + k.language;
        auto doc = f.Prepare();
        ASSERT_TRUE(doc) << name.toStdString() << " " << lastText().toStdString();
        // "Report__1/" does not contain "Report/", so the test can tell a German template from an
        // Italian one by the path.
        EXPECT_TRUE(f.TemplatePathUsed().contains(k.language == QLatin1Char('1') ? L("Report__1/") : L("Report/")))
            << f.TemplatePathUsed().toStdString();
        const QString text = DocumentText(*doc, name);
        for (const QString& e : k.expected)
            EXPECT_TRUE(text.contains(e)) << name.toStdString() << " lacks " << e.toStdString() << "\n" << text.left(1500).toStdString();
        for (const QString& a : k.absent)
            EXPECT_FALSE(text.contains(a)) << name.toStdString() << " has " << a.toStdString();
        EXPECT_TRUE(text.contains(QString::number(approved.toInt() + 1)));
        EXPECT_TRUE(text.contains(QChar(0x20AC))) << "amounts as currency";
    }
    const struct {
        QChar language;
        bool byManager;
        const char* kind;
        QStringList expected;
    } covers[] = {
        {QLatin1Char('0'), true, "G", {L("Stampa P.E.G. per Resp."), L("Resp."), L("Gestionale"), L("Ordinato per cod. C. di R./Resp.")}},
        {QLatin1Char('0'), false, "A", {L("Stampa P.E.G. per C. di R."), L("C. di R."), L("Autorizzatorio")}},
        {QLatin1Char('1'), true, "A", {L("Verantwortlichen"), L("Die Berechtigungen betreffend")}},
        {QLatin1Char('1'), false, "G", {L("Verantwortungsstelle"), L("Kostenstelle"), L("Gebarung")}},
    };
    for (const auto& k : covers) {
        TFormStampaPEGResp f(true);
        f.Setup(L("P.E.G."), L("ADMIN"));
        ASSERT_TRUE(f.Open());
        f.SetPrintLanguage(k.language);
        f.SetByManager(k.byManager);
        f.SetKind(L(k.kind));
        auto doc = f.PrepareCover();
        ASSERT_TRUE(doc) << lastText().toStdString();
        const QString name = L("CopPegResp_") + (k.byManager ? L("Resp") : L("CDR")) + L(k.kind) + L("_") + k.language;
        // Runs of blanks and line breaks become single blanks, so a phrase that wraps on the cover
        // is still found whole.
        const QString text = DocumentText(*doc, name).simplified();
        for (const QString& e : k.expected)
            EXPECT_TRUE(text.contains(e)) << name.toStdString() << " lacks " << e.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(f.EdtEsercizio->GetText()));
        // The end of the range for the chosen grouping; the form fills it on opening, and the
        // cover has to state it.
        const QString range = (k.byManager ? f.EdtCodRespFine : f.EdtCodCdRFine)->GetText();
        EXPECT_TRUE(text.contains(range)) << range.toStdString();
    }
}

TEST_F(PegPrintTest, ACustomCopyIsUsedUnlessUnchecked)
{
    bilingual();
    QTemporaryDir folder;
    // the Italian custom folder of a bilingual installation
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    for (const QString& sub : {L("/Report"), pers})
        ASSERT_TRUE(QDir().mkpath(folder.path() + sub));
    // The form will look for templates under the temporary folder, so the standard ones of both
    // kinds are copied there too.
    for (const char* file : {"RptPEGCDRG.rtm", "RptPEGCDRA.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    QFile custom(folder.path() + pers + L("RptPEGCDRG.rtm"));
    QFile original(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptPEGCDRG.rtm"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && custom.open(QIODevice::WriteOnly));
    // The custom copy differs from the standard template in its title alone, so the title in the
    // print tells which file was used. The text goes through UTF-8 both ways because the title has
    // an accented letter.
    custom.write(QString::fromUtf8(original.readAll()).replace(L("Stampa P.E.G. per Centro di Responsabilità - Gestionale"),
                                                              L("Copia personale del PEG")).toUtf8());
    // Closing writes the buffered text to disk before the form reads the file.
    custom.close();
    print::setProgramFolder(folder.path());

    TFormStampaPEGResp f(true);
    f.Setup(L("P.E.G."), L("ADMIN"));
    ASSERT_TRUE(f.Open());
    // The form is not shown in this test, so visibility is asked relative to it: would the bar
    // appear if the form did?
    EXPECT_TRUE(f.ToolBar1->isVisibleTo(&f));
    EXPECT_TRUE(f.ChkStpPers->isChecked());
    auto doc = f.Prepare();
    ASSERT_TRUE(doc) << lastText().toStdString();
    EXPECT_TRUE(DocumentText(*doc, L("custom")).contains(L("Copia personale del PEG")));
    // The same form prepares again, now from the standard template, although the custom file is
    // still in its folder.
    f.ChkStpPers->setChecked(false);
    doc = f.Prepare();
    ASSERT_TRUE(doc);
    EXPECT_FALSE(DocumentText(*doc, L("custom_off")).contains(L("Copia personale del PEG")));
    // the authorising kind has no custom copy
    f.SetKind(L("A"));
    EXPECT_FALSE(f.ToolBar1->isVisibleTo(&f));
}

} // namespace
