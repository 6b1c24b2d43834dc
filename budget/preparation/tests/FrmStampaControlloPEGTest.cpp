// The plan control print: revenue then expenditure of a small year printed to PDF (text read back, a
// page rendered), an empty side's message in both languages with the other side still printed, the
// order of the centres and its reset, no form without centres, and the views gone at closing.

#include "budget/preparation/FrmStampaControlloPEG.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Prints the plan control for a year with two expenditure chapters and one revenue chapter, and
// reads the resulting jobs back as text. One call of Stampa() handles both sides, so a full run
// leaves revenue in job 0 and expenditure in job 1, while an empty side leaves a message and a
// single job. Tests build the form with form(), set the language if needed, and then call Apri()
// themselves. The chapters belong to one existing centre, from which the form fills its range.
// Closing the form ends the life of the views recorded for its session.
QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

// Holds the seeded chapters and a form that is set up but not yet opened.
class StampaControlloPEGTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    void SetUp() override
    {
        BudgetPrintTest::SetUp();
        // The form proposes the year after this option, 2031, which Abbandona also restores.
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // Takes a centre that the register already has, so the chapters fall within the range the
        // form proposes.
        const QVariant centre = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        // Amounts are in cents: the expenditure rows add up to 100000 + 250000 = 350000, printed
        // 3.500, and the revenue row prints 3.000. The chapter numbers do not overlap, so finding
        // one in the wrong report is conclusive.
        const struct {
            int id;
            const char* app;
            int cap, art;
            const char *tit, *cat;
            qint64 stanzini;
        } chapters[] = {
            {9101, "S", 1234, 0, "1", "01", 100000},
            {9102, "S", 5678, 2, "1", "01", 250000},
            {9103, "E", 777, 0, "2", "01", 300000},
        };
        // The value cat is bound twice, for CODCAT and for CODFNZ, so one insert serves both
        // sides.
        for (const auto& c : chapters)
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "STANZINI, VARAUM, VARDIM, FLUNATANTUM) VALUES (?, ?, ?, ?, ?, '0101', ?, ?, ?, ?, '01', '01', '0010', ?, 0, 0, 'N')"),
                 {c.id, kYear, L(c.app), c.cap, c.art, centre, L(c.tit), L(c.cat), L(c.cat), c.stanzini});
        optionsQuery->close();
    }
    // Leaves Apri() to the caller, because some tests choose the print language first and one
    // expects the opening to fail.
    std::unique_ptr<TFormStampaControlloPEG> form()
    {
        auto f = std::make_unique<TFormStampaControlloPEG>();
        f->Setup(L("Controllo P.E.G."), L("ADMIN"));
        return f;
    }
};

TEST_F(StampaControlloPEGTest, RevenueThenExpenditureEachInItsOwnReport)
{
    auto f = form();
    ASSERT_TRUE(f->Apri()) << lastText().toStdString();
    EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
    EXPECT_FALSE(f->EdtCodCdRInizio->GetText().trimmed().isEmpty());
    EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    // A single Stampa() makes two jobs, revenue first; the indexes used below rely on that order.
    ASSERT_EQ(jobs.size(), 2);
    const QString entrate = text(0), spese = text(1);
    EXPECT_TRUE(entrate.contains(L("CONTROLLO P.E.G."))) << entrate.toStdString();
    EXPECT_TRUE(entrate.contains(L("777")));
    EXPECT_TRUE(entrate.contains(L("3.000"))) << "the revenue appropriation";
    EXPECT_FALSE(entrate.contains(L("1234")));
    EXPECT_TRUE(spese.contains(L("1234")));
    EXPECT_TRUE(spese.contains(L("5678")));
    EXPECT_FALSE(spese.contains(L("777")));
    // the centre's total sums the expenditure appropriation of its articles
    EXPECT_TRUE(spese.contains(L("TOTALI TIPO :")));
    EXPECT_TRUE(spese.contains(L("3.500"))) << spese.toStdString();
    EXPECT_TRUE(firstPageInked(1));
    EXPECT_TRUE(f->Stampe()->tableName().isEmpty()) << "the print data set is left clean";
}

TEST_F(StampaControlloPEGTest, AnEmptySideIsToldAndTheOtherStillPrints)
{
    // Only the name of the side changes with the language; the rest of the expected message is the
    // same in both.
    const struct {
        const char* emptySide;
        QChar language;
        const char* message;
        const char* printedChapter;
    } cases[] = {
        {"E", QLatin1Char('0'), "Entrate - Dati non trovati", "1234"},
        {"E", QLatin1Char('1'), "Einnahmen - Dati non trovati", "5678"},
        {"S", QLatin1Char('0'), "Spesa - Dati non trovati", "777"},
    };
    option("ORDCOLLANG", L("01------"));
    optionsQuery->close();
    for (const auto& k : cases) {
        // Brings the three chapters back to 2031 before the next side is emptied, undoing the
        // previous round. The following update then moves one side to 2040, out of the printed
        // year.
        exec(L("UPDATE CFCAPITOLIPEG SET ESER = ? WHERE IDCAPITOLO BETWEEN 9101 AND 9103"), {kYear});
        exec(L("UPDATE CFCAPITOLIPEG SET ESER = ? WHERE APP = ? AND ESER = ?"), {kYear + 9, L(k.emptySide), kYear});
        jobs.clear();
        auto f = form();
        f->SetPrintLanguage(k.language);
        ASSERT_TRUE(f->Apri());
        boxes.clear();
        // An empty side is no failure: Stampa() still returns true because the other side was
        // printed.
        EXPECT_TRUE(f->Stampa()) << lastText().toStdString();
        ASSERT_EQ(boxes.count(), 1) << k.message;
        EXPECT_EQ(boxes.last().caption, L("Stampa Controllo PEG"));
        EXPECT_EQ(boxes.last().text, L(k.message));
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_TRUE(text(0).contains(L(k.printedChapter))) << k.message;
    }
}

TEST_F(StampaControlloPEGTest, TheOrderOfTheCentresAndItsReset)
{
    const struct {
        int index;
        QChar language;
        const char *fields, *caption;
    } cases[] = {
        {0, QLatin1Char('0'), "CODCDR", "Ordinato per cod. centro di resp."},
        {1, QLatin1Char('0'), "DESCDR,CODCDR", "Ordinato per descr. centro di resp."},
        {0, QLatin1Char('1'), "CODCDR", "Nach Kenn. der Verantwortungsstelle geordnet"},
        {1, QLatin1Char('1'), "DESCDR,CODCDR", "Nach Beschr. der Verantwortungsstelle geordnet"},
    };
    for (const auto& k : cases) {
        auto f = form();
        f->SetPrintLanguage(k.language);
        ASSERT_TRUE(f->Apri());
        f->CBOrdinamento->setCurrentIndex(k.index);
        // Called directly because setting index 0 on a box already at 0 emits no change signal.
        f->CBOrdinamentoChange();
        EXPECT_EQ(f->OrderFields(), L(k.fields));
        EXPECT_EQ(f->OrderCaption(), L(k.caption));
        // the description order prints too, and "Abbandona" goes back to the code
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        // Moves the year to 2034, so that the return to 2031 after Abbandona is a real change.
        f->EdtEsercizio->SetText(QString::number(kYear + 3));
        f->Abbandona();
        EXPECT_EQ(f->OrderFields(), L("CODCDR"));
        EXPECT_EQ(f->CBOrdinamento->currentIndex(), 0);
        EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
    }
}

TEST_F(StampaControlloPEGTest, TheCoverCarriesTheChoicesOfTheLastPrint)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    f->CBOrdinamento->setCurrentIndex(1);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    // The cover describes the last print, so it comes after Stampa(); it becomes the third job,
    // behind the two sides.
    ASSERT_TRUE(f->StampaCopertina()) << lastText().toStdString();
    ASSERT_EQ(jobs.size(), 3) << "the cover goes to the printer like the last print";
    const QString cover = text(2);
    EXPECT_TRUE(cover.contains(L("Controllo P.E.G."))) << cover.toStdString();
    EXPECT_TRUE(cover.contains(L("Ordinato per descr. centro di resp.")));
    EXPECT_TRUE(cover.contains(QString::number(kYear)));
    EXPECT_TRUE(cover.contains(f->EdtCodCdRInizio->GetText().trimmed()));
    EXPECT_TRUE(cover.contains(L("Spesa"))) << "the side printed last";
}

TEST_F(StampaControlloPEGTest, AMissingYearOrCentreIsRefusedBeforeTheServerIsAsked)
{
    for (const char* edit : {"EdtEsercizio", "EdtCodCdRInizio", "EdtCodCdRFine"}) {
        // A new form for each edit, so that exactly one value is missing at a time.
        auto f = form();
        ASSERT_TRUE(f->Apri());
        f->findChild<controls::TCVEdit*>(L(edit))->SetText(QString());
        boxes.clear();
        EXPECT_FALSE(f->Stampa()) << edit;
        ASSERT_GE(boxes.count(), 1) << edit;
        EXPECT_TRUE(boxes.last().text.contains(L("Campi obbligatori non inseriti o errati"))) << edit << " " << lastText().toStdString();
        EXPECT_TRUE(jobs.isEmpty());
    }
}

TEST_F(StampaControlloPEGTest, NoCentresNoForm)
{
    // The chapters carry the centre's code, so they are removed before the register.
    exec(L("DELETE FROM CFCAPITOLIPEG"));
    exec(L("DELETE FROM CFCENTRIRESPONSABILITA"));
    exec(L("DELETE FROM CFDESCENTRIRESP"));
    auto f = form();
    boxes.clear();
    EXPECT_FALSE(f->Apri());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StampaControlloPEGTest, ClosingDropsTheSessionsViews)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    ASSERT_TRUE(f->Stampa());
    // Another session gets its own views through a direct call of the server function, to show
    // that closing the form touches only its own.
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO")));
    QStringList theirs{QString::number(kYear), QString(), QString(), QString(), other, L("?"), L("?")};
    ASSERT_TRUE(CallStoredFunction(&proc, L("PKCONTSTAMPA"), L("fnVwPRNPEG"), theirs));
    // Counts the entries recorded for a session with object type V; it does not query the views
    // themselves.
    auto views = [this](const QString& ses) {
        return value(L("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ? AND TIPOOGGETTO = 'V'"), {ses.toLongLong()}).toInt();
    };
    // Makes sure there is something to drop before the form is closed.
    ASSERT_GE(views(body->sessionText()), 2);
    f->reject();
    EXPECT_EQ(views(body->sessionText()), 0);
    EXPECT_EQ(views(other), 2);
}

} // namespace
