// The plan print by side: a small year printed to PDF (its text read back, a page rendered), the
// chapter and article as printed, the filters of the two boxes and none left over after a filtered
// print, the captions of the old and the harmonised classification in both languages, an empty
// year, the custom copy of one side's template, and the views gone at closing.

#include "corvan_paths.h"
#include "budget/preparation/FrmStampaPEG.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateEditor.h"
#include "platform/report/Value.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolBar>

using namespace corvan;
using namespace corvan::budget;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

class StampaPEGTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    void SetUp() override
    {
        BudgetPrintTest::SetUp();
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // Any centre will do, since all the chapters share it and no test here selects by centre.
        const QVariant centre = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        const struct {
            int id;
            const char* app;
            int cap, art;
            const char *tit, *cat, *voce;
            // In hundredths: 100000 prints as 1.000,00.
            qint64 stanzini, varaum;
            const char* unatantum;
        } chapters[] = {
            {9001, "S", 1234, 0, "1", "01", nullptr, 100000, 0, "N"},  // harmonised, no article
            {9002, "S", 5678, 2, "1", "01", nullptr, 0, 0, "S"},       // one-off, no amounts
            {9003, "S", 4321, 1, "1", "01", nullptr, 0, 2500, "S"},    // one-off with a variation
            {9004, "E", 777, 0, "2", "01", nullptr, 300000, 0, "N"},
        };
        // The category is passed twice and also fills CODFNZ. CODVOCE is not set, so the chapters
        // count as harmonised until the captions test gives them an item.
        for (const auto& c : chapters)
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "STANZINI, VARAUM, VARDIM, FLUNATANTUM) VALUES (?, ?, ?, ?, ?, '0101', ?, ?, ?, ?, '01', '01', '0010', ?, ?, 0, ?)"),
                 {c.id, kYear, L(c.app), c.cap, c.art, centre, L(c.tit), L(c.cat), L(c.cat), c.stanzini, c.varaum, L(c.unatantum)});
        optionsQuery->close();
    }
    void bilingual()
    {
        option("ORDCOLLANG", L("01------"));
        optionsQuery->close();
    }
    // The text of the last print job.
    QString printed()
    {
        if (jobs.isEmpty())
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        // Keeps the name of the job file, so several prints of one test can be kept side by side.
        // A file already there is not overwritten.
        if (!keep.isEmpty())
            QFile::copy(jobs.last(), keep + L("/StampaPEG-") + QFileInfo(jobs.last()).fileName());
        return text(jobs.size() - 1);
    }
    // Hides the fixture's version, which takes an index, and always looks at the last job, as
    // printed() does.
    bool firstPageInked() { return BudgetPrintTest::firstPageInked(jobs.size() - 1); }
    // Gives the form its year from the options, 2030 becoming 2031, and then runs the handler of
    // the side by hand. The custom copy of the revenue side is therefore already offered when a
    // test has made no choice yet.
    std::unique_ptr<TFormStampaPEG> form()
    {
        auto f = std::make_unique<TFormStampaPEG>();
        f->Setup(L("P.E.G."), L("ADMIN"));
        print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *f->EdtEsercizio);
        f->RGAppClick();
        return f;
    }
};

// Prints both sides from one form, revenue first. The second pass only switches the option to two
// languages and sets no print language, so the same Italian captions and the same Report folder
// are expected again.
TEST_F(StampaPEGTest, BothSidesPrintTheirChaptersInOneOrTwoLanguages)
{
    for (bool twoLanguages : {false, true}) {
        if (twoLanguages)
            bilingual();
        auto f = form();
        EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
        EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
        EXPECT_EQ(f->StatusInfo->Panel(1)->text(), L("Gestione Stampa"));
        EXPECT_EQ(f->TemplateName(), L("RptPEGE.rtm"));
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        QString text = printed();
        EXPECT_TRUE(text.contains(L("P.E.G. ENTRATA"))) << text.toStdString();
        EXPECT_TRUE(text.contains(L("TOTALE ENTRATE:")));
        EXPECT_TRUE(text.contains(L("777")));
        // Each side must leave out the chapters of the other: 1234 is expenditure and 777 revenue.
        EXPECT_FALSE(text.contains(L("1234")));
        EXPECT_TRUE(firstPageInked());

        f->RGApp->SetItemIndex(1);
        EXPECT_EQ(f->TemplateName(), L("RptPEGS.rtm"));
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        text = printed();
        EXPECT_TRUE(text.contains(L("P.E.G. SPESA")));
        EXPECT_TRUE(text.contains(L("TOTALE SPESE:")));
        // harmonised chapters: the captions of the new classification
        EXPECT_TRUE(text.contains(L("MISSIONE")));
        EXPECT_TRUE(text.contains(L("MACROAGG.")));
        EXPECT_TRUE(text.contains(L("UEB118")));
        // article 0 is the bare chapter, article 2 follows a "/"
        EXPECT_TRUE(text.contains(QRegularExpression(L("\\b1234\\s"))));
        EXPECT_FALSE(text.contains(L("1234/")));
        EXPECT_TRUE(text.contains(L("5678/2")));
        // grouped with two decimals and no sign while the print is open
        EXPECT_TRUE(text.contains(L("1.000,00"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x20AC)));
        EXPECT_FALSE(text.contains(L("777")));
        EXPECT_TRUE(f->TemplatePathUsed().endsWith(L("Report/RptPEGS.rtm"))) << f->TemplatePathUsed().toStdString();
    }
    // The symbol is shared by the whole program, not held by the form. It is read after the loop,
    // when the forms have been destroyed, to show that the change made for the print was undone.
    EXPECT_EQ(report::currencySymbol(), QString(QChar(0x20AC))) << "the sign is back once the print is closed";
}

TEST_F(StampaPEGTest, CaptionsFollowTheClassificationAndTheLanguageOfThePrint)
{
    // Title 1, intervention 01 and item 003 match the expenditure chapters of the fixture, so the
    // description is found once they are given CODVOCE 003.
    exec(L("INSERT INTO CFVOCIECSPESE (CODTIT, CODINT, CODVOCE, CODVOCEESTESO, DESVOCE, FLATTIVO) VALUES ('1', '01', '003', '9901003', 'Voce di prova', 'S')"));
    const struct {
        // Tells whether the chapters carry a CODVOCE. With one they print under the old
        // classification and the unit shows the item too, 0101 and 003 giving "0101/003". Without
        // one they print under the harmonised captions.
        bool oldItems;
        QChar language;
        QStringList expected, absent;
    } cases[] = {
        {false, QLatin1Char('0'), {L("MISSIONE"), L("PROGRAMMA"), L("MACROAGG."), L("UEB118")}, {L("INTERVENTO"), L("Voce di prova")}},
        {true, QLatin1Char('0'), {L("TITOLO"), L("FUNZIONE"), L("SERVIZIO"), L("INTERVENTO"), L("UEB/Cod.V.E."), L("0101/003"), L("Voce di prova")},
         {L("MISSIONE"), L("UEB118")}},
        {false, QLatin1Char('1'), {L("HVP AUSGABEN"), L("SUMME AUSGABEN:"), L("MISSION"), L("Seite 1 von 1")}, {L("TOTALE"), L("Pagina")}},
        {true, QLatin1Char('1'), {L("MASSNAHME"), L("UEB/Kod.W.E.")}, {L("MISSION")}},
    };
    // On for the Italian cases too, so that it is SetPrintLanguage() and not the option that
    // decides the captions and the folder.
    bilingual();
    for (const auto& k : cases) {
        // Written in both directions, to 003 or back to NULL, so no case depends on the one before
        // it.
        exec(L("UPDATE CFCAPITOLIPEG SET CODVOCE = ? WHERE ESER = ? AND APP = 'S'"), {k.oldItems ? QVariant(L("003")) : QVariant(), kYear});
        auto f = form();
        f->SetPrintLanguage(k.language);
        f->RGApp->SetItemIndex(1);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        EXPECT_TRUE(f->TemplatePathUsed().contains(k.language == QLatin1Char('1') ? L("Report__1/") : L("Report/"))) << f->TemplatePathUsed().toStdString();
        const QString text = printed();
        for (const QString& e : k.expected)
            EXPECT_TRUE(text.contains(e)) << k.oldItems << k.language.toLatin1() << " lacks " << e.toStdString() << "\n" << text.toStdString();
        for (const QString& a : k.absent)
            EXPECT_FALSE(text.contains(a)) << k.oldItems << k.language.toLatin1() << " has " << a.toStdString();
    }
}

// All the cases use one form, so a filter left over from one print would spoil the next. The last
// case has no filter, follows a filtered one and must print all three chapters.
TEST_F(StampaPEGTest, TheTwoBoxesFilterTheViewAndNoFilterOutlivesAPrint)
{
    const struct {
        bool unaTantum, movimentati;
        // The conditions have the same shape on both sides, but the revenue view names its columns
        // STANZINIRIS and DISPONIBACC where the expenditure view has STANZINIINT and DISPONIBIMP.
        const char *entrata, *spesa;
        // Chapter 1234 has amounts but is not one-off, 5678/2 is one-off without amounts, and
        // 4321/1 is one-off with only a variation of 2500. Both boxes together therefore leave
        // just 4321/1, and each box alone drops one chapter.
        QStringList printedChapters, absent;
    } cases[] = {
        {true, true, "( STANZINIRIS <> 0 OR ATTUALE <> 0 OR DISPONIBACC <> 0 ) AND FLUNATANTUM = 'S'",
         "( STANZINIINT <> 0 OR ATTUALE <> 0 OR DISPONIBIMP <> 0 ) AND FLUNATANTUM = 'S'", {L("4321/1")}, {L("5678"), L("1234")}},
        {true, false, "FLUNATANTUM = 'S'", "FLUNATANTUM = 'S'", {L("4321/1"), L("5678/2")}, {L("1234")}},
        {false, true, "( STANZINIRIS <> 0 OR ATTUALE <> 0 OR DISPONIBACC <> 0 )", "( STANZINIINT <> 0 OR ATTUALE <> 0 OR DISPONIBIMP <> 0 )",
         {L("4321/1"), L("1234")}, {L("5678")}},
        {false, false, "", "", {L("4321/1"), L("5678/2"), L("1234")}, {}},
    };
    auto f = form();
    f->RGApp->SetItemIndex(1);
    for (const auto& k : cases) {
        f->CBUnaTantum->setChecked(k.unaTantum);
        f->ChBMovimentati->setChecked(k.movimentati);
        // Filtro() goes by the side it is given and not by the one selected, so the revenue
        // condition can be checked while expenditure is chosen.
        EXPECT_EQ(f->Filtro(L("E")), L(k.entrata));
        EXPECT_EQ(f->Filtro(L("S")), L(k.spesa));
        ASSERT_TRUE(f->Stampa()) << k.unaTantum << k.movimentati << " " << lastText().toStdString();
        const QString text = printed();
        for (const QString& c : k.printedChapters)
            EXPECT_TRUE(text.contains(c)) << k.unaTantum << k.movimentati << " lacks " << c.toStdString();
        for (const QString& c : k.absent)
            EXPECT_FALSE(text.contains(c)) << k.unaTantum << k.movimentati << " has " << c.toStdString();
        // the print data set is left clean for the next print of the session
        EXPECT_TRUE(f->Stampe()->filterSql().isEmpty());
        EXPECT_TRUE(f->Stampe()->tableName().isEmpty());
    }
}

TEST_F(StampaPEGTest, AnEmptyYearIsNotFoundAndABadOneIsRefused)
{
    auto f = form();
    f->RGApp->SetItemIndex(1);
    // No chapter exists in 2036. The year is valid, so the print gets as far as looking for rows,
    // while the empty year further down is refused with a message of its own.
    f->EdtEsercizio->SetText(QString::number(kYear + 5));
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("P.E.G. SPESA"));
    EXPECT_TRUE(jobs.isEmpty());
    boxes.clear();
    f->EdtEsercizio->SetText(QString());
    EXPECT_FALSE(f->Stampa());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(L("Esercizio non valido"))) << lastText().toStdString();
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StampaPEGTest, TheCustomCopyShowsOnlyForTheSideThatHasOne)
{
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    // The result is a relative path that ends with a slash, since file names are appended to it
    // directly.
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    for (const QString& sub : {L("/Report"), pers})
        ASSERT_TRUE(QDir().mkpath(folder.path() + sub));
    // Both standard templates are needed, because once the program folder is changed they are
    // looked up there as well.
    for (const char* file : {"RptPEGE.rtm", "RptPEGS.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    QFile custom(folder.path() + pers + L("RptPEGE.rtm"));
    QFile original(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptPEGE.rtm"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && custom.open(QIODevice::WriteOnly));
    // The new title is what tells the two templates apart in the printed text. If the replaced
    // text were not in the template, the copy would equal the standard and the first print would
    // fail the test.
    custom.write(QString::fromUtf8(original.readAll()).replace(L("text=\"P.E.G. ENTRATA\""), L("text=\"ENTRATE DEL COMUNE\"")).toUtf8());
    // Closing writes out what is still buffered, so the form finds a complete template.
    custom.close();
    print::setProgramFolder(folder.path());

    auto f = form();
    // isVisibleTo() is used because the form is never shown, and isVisible() would be false for
    // all its children.
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    EXPECT_FALSE(f->TBModReport->isVisibleTo(f.get())) << "the test user may not change layouts";
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(printed().contains(L("ENTRATE DEL COMUNE")));
    f->ChkStpPers->setChecked(false);
    ASSERT_TRUE(f->Stampa());
    EXPECT_FALSE(printed().contains(L("ENTRATE DEL COMUNE")));
    // the expenditure side has none: hidden and unticked
    f->RGApp->SetItemIndex(1);
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ChkStpPers->isChecked());
    // Goes back to the revenue side and ticks its copy again, although it had been unticked
    // before: the choice is not remembered.
    f->Abbandona();
    EXPECT_EQ(f->RGApp->ItemIndex(), 0);
    EXPECT_TRUE(f->ChkStpPers->isChecked());
}

TEST_F(StampaPEGTest, AUserWhoMayChangeLayoutsEditsTheCustomCopyAndItIsOfferedAtOnce)
{
    // A failed ASSERT inside the helper only leaves the helper. The macro stops this test too,
    // which would make no sense without the right.
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    ASSERT_TRUE(QDir().mkpath(folder.path() + L("/Report")));
    for (const char* file : {"RptPEGE.rtm", "RptPEGS.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    print::setProgramFolder(folder.path());
    const QString standardS = folder.path() + L("/Report/RptPEGS.rtm");
    QFile in(standardS);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString standardText = QString::fromUtf8(in.readAll());
    in.close();
    // Makes sure the later replacement of this title really changes the text.
    ASSERT_TRUE(standardText.contains(L("P.E.G. SPESA")));

    // Holds copies of what the editor showed, because the editor is gone by the time the checks
    // run.
    struct Seen {
        QString customPath, message;
        bool previewed = false, saved = false;
    };
    QList<Seen> seen;
    QString edit; // the text the user writes, empty to leave it
    // Acts as the user inside the editor, between its opening and its closing. The message is read
    // after save(), so it holds the reason of a refusal.
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& e) {
        Seen s;
        s.customPath = e.customPath();
        s.previewed = e.document() != nullptr;
        if (!edit.isEmpty()) {
            e.findChild<QPlainTextEdit*>(L("MemoTemplate"))->setPlainText(edit);
            s.saved = e.save();
        }
        s.message = e.message();
        seen << s;
    });
    // The hook refers to the local variables seen and edit. This object is declared after them and
    // so destroyed before them, which removes the hook while they still exist, also when an ASSERT
    // ends the test early.
    struct Restore {
        ~Restore() { report::setTemplateEditorHook({}); }
    } restore;

    auto f = form();
    f->RGApp->SetItemIndex(1);
    f->RGAppClick();
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get())) << "no custom copy yet";

    // a text that does not load is refused with its line, nothing is written, the standard still prints
    edit = QString(standardText).replace(L("report "), L("reportx "));
    f->BtnModReport->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].previewed) << "the preview runs on the rows the server prepared";
    EXPECT_TRUE(seen[0].customPath.startsWith(folder.path() + pers)) << seen[0].customPath.toStdString();
    EXPECT_FALSE(seen[0].saved);
    const int line = standardText.left(standardText.indexOf(L("report "))).count(QLatin1Char('\n')) + 1;
    EXPECT_TRUE(seen[0].message.contains(L("(line %1)").arg(line))) << seen[0].message.toStdString();
    EXPECT_FALSE(QFile::exists(seen[0].customPath));
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_TRUE(jobs.isEmpty()) << "the editor prints nothing";
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(printed().contains(L("P.E.G. SPESA")));

    // a saved copy is offered, ticked, at once and is what prints; the standard is left as it was
    edit = QString(standardText).replace(L("P.E.G. SPESA"), L("PIANO DELLA SPESA"));
    f->BtnModReport->click();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].saved) << seen[1].message.toStdString();
    // Checked without choosing the side again: the form has to look for the copy anew when the
    // editor closes.
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    ASSERT_TRUE(f->Stampa());
    EXPECT_TRUE(printed().contains(L("PIANO DELLA SPESA")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(in.readAll()), standardText);
    in.close();

    // the copy is the side's own: revenue still has none
    f->RGApp->SetItemIndex(0);
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
}

TEST_F(StampaPEGTest, ClosingDropsTheSessionsViewsEvenWithoutAPrint)
{
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO")));
    // Calls the server directly, as a print would, so that this session owns views although the
    // form never prints. The two placeholders receive the names of the views.
    QStringList mine{QString::number(kYear), QString(), QString(), QString(), body->sessionText(), L("?"), L("?")};
    QStringList theirs{QString::number(kYear), QString(), QString(), QString(), other, L("?"), L("?")};
    ASSERT_TRUE(CallStoredFunction(&proc, L("PKCONTSTAMPA"), L("fnVwPRNPEG"), mine));
    ASSERT_TRUE(CallStoredFunction(&proc, L("PKCONTSTAMPA"), L("fnVwPRNPEG"), theirs));
    auto views = [this](const QString& ses) {
        return value(L("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ? AND TIPOOGGETTO = 'V'"), {ses.toLongLong()}).toInt();
    };
    ASSERT_GE(views(body->sessionText()), 2);
    auto f = form();
    f->reject();
    EXPECT_EQ(views(body->sessionText()), 0);
    EXPECT_EQ(views(other), 2);
    // The call has replaced the first placeholder with the name of a view. Reading from it shows
    // that the other session's view still works and is not merely listed; its three rows match the
    // three expenditure chapters.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM ") + theirs.value(5)), L("3"));
}

} // namespace
