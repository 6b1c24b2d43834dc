// The chapter ledger print: a small year with a commitment down to its payment order, one without
// liquidations and an assessment with its collection order, printed to PDF on either side, by chapter
// or by budget code, in one language and in two; the moved / not moved choice and its page breaks,
// the checks before the server is asked, an empty range, the cover, and nothing of the session left
// after closing.

#include "corvan_paths.h"
#include "budget/preparation/FrmStampaMastri.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/table/FrmLookUp.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "platform/report/TemplateEditor.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

#include <QFile>
#include <QDir>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Prints the chapter ledger from a small chain of movements and checks the text, the page breaks
// and the rows left on the server. SetUp replaces the registers from which the form takes its
// range ends, so those ends are known: 100/0 to 200/0 for expenditure, 10/0 for revenue. Side
// (RGApp) and kind of range (RGParam) together choose one of four layouts. Stampa() first checks
// the parameters locally, then has the server prepare views and work rows for the session, then
// prints; the refusal tests stop it at each of these stages. Prints accumulate in jobs, so tests
// that loop clear it first.
QString L(const char* s) { return QString::fromUtf8(s); }
// Set as the current year as well, and proposed by the form as such.
constexpr int kYear = 2031;

using corvan::budget::testing::BudgetPrintTest;

// Extends the print fixture with the ledger's data and with helpers that count chapters per page
// and rows per session.
class StampaMastriTest : public BudgetPrintTest {
protected:
    // Hides the base class's static function, so it calls that one first; the movement tables are
    // needed before SetUp fills them.
    static void SetUpTestSuite()
    {
        BudgetPrintTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        BudgetPrintTest::SetUp();
        // Unlike the year option of the budget prints, this one holds the year to be proposed
        // itself, not the year before it.
        option("ESERCORSO", QString::number(kYear));
        // Both registers are emptied so that the lowest and highest entries, which become the
        // range ends, are those inserted below.
        exec(L("DELETE FROM CFANAGRAFICACAPITOLI"));
        exec(L("DELETE FROM CFANAGRAFICAUEB"));
        // Each chapter has its own unit, so a range by budget code selects the same chapter as a
        // range by number: 0201 is 200/0.
        const struct {
            int id;
            const char *app, *ueb;
            int cap, art;
            const char* des;
        } chapters[] = {
            {9101, "S", "0101", 100, 0, "Cancelleria"},
            {9102, "S", "0102", 150, 2, "Arredi"},
            {9104, "S", "0201", 200, 0, "Manutenzione strade"},
            {9103, "E", "0301", 10, 0, "Imposta comunale"},
        };
        for (const auto& c : chapters) {
            // Every chapter gets the same appropriation in cents: 200000 + 10000 - 4000 = 206000,
            // printed 2.060,00.
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, UEB, CAP, ART, CODTIT, STANZINI, VARAUM, VARDIM) "
                   "VALUES (?, ?, ?, ?, ?, ?, '1', 200000, 10000, 4000)"),
                 {c.id, kYear, L(c.app), L(c.ueb), c.cap, c.art});
            // The ID is the side, the chapter in eight digits and the article in three: S, 150 and
            // 2 give S00000150002. The second-language description is the first with DE added, so
            // a search for the Italian text finds either one.
            exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP, DESANAGRCAP__1) VALUES (?, ?, ?, ?, ?, ?)"),
                 {L(c.app), c.cap, c.art, QStringLiteral("%1%2%3").arg(L(c.app)).arg(c.cap, 8, 10, QLatin1Char('0')).arg(c.art, 3, 10, QLatin1Char('0')),
                  L(c.des), L(c.des) + L(" DE")});
            exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, DESUEB) VALUES (?, ?, '1', ?)"), {L(c.ueb), L(c.app), L(c.des)});
        }
        exec(L("INSERT INTO CFANAGRCREDDEB (IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, RAGSOC, DENOMINAZIONE, TMSLOCK) "
               "VALUES (880001, 'C', 'S', 'G', 'Cartoleria Rossi', 'Cartoleria Rossi', 'T')"));
        // 1: down to its payment order; 2: no detail at all; 3: on the road chapter, nothing further
        const struct {
            int id, chapter;
            qint64 amount;
        } commitments[] = {{1, 9101, 100000}, {2, 9101, 7000}, {3, 9104, 5000}};
        // Numbers start at 41, apart from the ids. Chapter 100/0 gets 100000 + 7000 = 107000,
        // printed 1.070,00; chapter 150/2 gets no commitment and serves as the one that has not
        // moved.
        for (const auto& m : commitments)
            exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO, OGGETTO__1) "
                   "VALUES (?, ?, ?, '2031-02-01', ?, ?, 'Fornitura carta', 'Papierlieferung')"),
                 {m.id, kYear, m.id + 40, m.chapter, m.amount});
        // The creditor and the text Risme A4 hang on this detail row, so finding them in the print
        // shows that the detail level was reached.
        exec(L("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IMPINI, IDCREDDEB, OGGETTO) VALUES (1, 1, '2031-02-01', 100000, 880001, 'Risme A4')"));
        // The chain on commitment 1 narrows step by step: 100000 committed, 40000 liquidated,
        // 30000 paid, printed 1.000,00, 400,00 and 300,00. Each row is inserted after the one it
        // refers to.
        exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, NUMLIQ, DTALIQ, IDIMP, IMPINI) VALUES (10, ?, 77, '2031-04-01', 1, 40000)"), {kYear});
        exec(L("INSERT INTO CFDETTLIQUIDAZIONI (IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, DTAMOV, IMPINI) VALUES (10, 1, 1, 1, '2031-04-01', 40000)"));
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDLIQ, IDIMP, IMPINI, OGGETTO) VALUES (20, ?, 88, '2031-05-01', 10, 1, 30000, 'Pagamento')"),
             {kYear});
        exec(L("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, DTAMOV, IMPINI) "
               "VALUES (20, 1, 10, 1, 1, 1, '2031-05-01', 30000)"));
        // an order straight on the road commitment, without a liquidation
        exec(L("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IMPINI) VALUES (3, 1, '2031-02-01', 5000)"));
        // IDLIQ is left out, so this order can reach the print only through its commitment.
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IMPINI, OGGETTO) VALUES (21, ?, 89, '2031-05-02', 3, 2000, 'Acconto')"),
             {kYear});
        exec(L("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, DTAMOV, IMPINI) VALUES (21, 1, 3, 1, '2031-05-02', 2000)"));
        // The revenue chain is assessment, detail, collection order, detail: 500,00 assessed, of
        // which 200,00 collected.
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (30, ?, 5, '2031-01-15', 9103, 50000, 'Ruolo')"),
             {kYear});
        exec(L("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, DTAMOV, IMPINI) VALUES (30, 1, '2031-01-15', 50000)"));
        exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (40, ?, 66, '2031-03-01', 30, 9103, 20000, 'Incasso')"),
             {kYear});
        exec(L("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, DTAMOV, IMPINI) VALUES (40, 1, 30, 1, '2031-03-01', 20000)"));
        optionsQuery->close();
    }
    // The form as the menu leaves it: the reference date after the last movement.
    std::unique_ptr<TFormStampaMastri> form(const char* side = "S")
    {
        auto f = std::make_unique<TFormStampaMastri>();
        f->Setup(L("Mastri"), L("ADMIN"));
        // The last movement is of 2 May 2031, so a reference date of 30 June takes in the whole
        // data set.
        f->EdtData->SetDate(QDate(kYear, 6, 30));
        f->Inizializza();
        // Choosing the side last fills the range ends from that side's register.
        f->RGApp->SetValue(L(side));
        return f;
    }
    // The text of a job; CORVAN_KEEP_PRINTS keeps its PDF, named after the test, for a look at it.
    QString text(int job)
    {
        // Keeping copies is optional; without the variable the PDF is only read.
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
            // Jobs count from 0 and the file names from 1: job 0 of a test is kept as its number
            // 1.
            const QString copy = QStringLiteral("%1/Mastri-%2-%3.pdf").arg(keep, name).arg(job + 1);
            // QFile::copy refuses an existing target, so the copy of an earlier run is removed
            // first.
            QFile::remove(copy);
            QFile::copy(jobs.value(job), copy);
        }
        // The qualified name is needed: this function hides the base one, and a plain call would
        // call itself without end.
        return BudgetPrintTest::text(job);
    }
    // The chapters on each page of a job (each chapter shows its competence once).
    QList<int> chaptersByPage(int job)
    {
        QList<int> out;
        // Pages are separated by form feeds, and empty parts are skipped so that a feed at the end
        // does not count as a page. Two chapters on the first page and one on the second give {2,
        // 1}.
        for (const QString& page : text(job).split(QLatin1Char('\f'), Qt::SkipEmptyParts))
            out << int(page.count(L("COMPETENZA")));
        return out;
    }
    // Adds up three counts: the objects recorded for the session, its chapter work rows and its
    // movement work rows. Zero therefore means that none of the three has anything left.
    int sessionRows(const QString& ses)
    {
        return value(L("SELECT (SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?) + (SELECT COUNT(*) FROM CFMASTROCAP WHERE CODSES = ?) "
                       "+ (SELECT COUNT(*) FROM CFMASTROMOV WHERE CODSES = ?)"),
                     {ses.toLongLong(), ses.toLongLong(), ses.toLongLong()})
            .toInt();
    }
};

TEST_F(StampaMastriTest, TheExpenditureLedgerPrintsEachChapterDownToThePaymentOrderRows)
{
    auto f = form();
    EXPECT_EQ(f->EdtEsercizi->LookupValue(), QString::number(kYear)) << "the current year";
    EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
    // The range opens on the first and last chapter of the side, 100/0 and 200/0; the units follow
    // in the same way.
    EXPECT_EQ(f->CVECapitoloInizio->GetText().trimmed(), L("100"));
    EXPECT_EQ(f->CVEArticoloInizio->GetText().trimmed(), L("0"));
    EXPECT_EQ(f->CVECapitoloFine->GetText().trimmed(), L("200"));
    EXPECT_EQ(f->CVEUEBInizio->GetText().trimmed(), L("0101"));
    EXPECT_EQ(f->CVEUEBFine->GetText().trimmed(), L("0201"));
    EXPECT_EQ(f->TemplateName(), L("RptMastroCAPS.rtm"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    ASSERT_EQ(jobs.size(), 1);
    const QString t = text(0);
    EXPECT_TRUE(t.contains(L("MASTRO SPESA 2031"))) << t.toStdString();
    // The list goes through the levels from the chapter heading to the payment order, so a missing
    // band shows up by name.
    for (const char* shown : {"100/0", "150/2", "200/0", "Cancelleria", "COMPETENZA", "RESIDUO", "IMPEGNO IN", "Cartoleria Rossi", "Risme A4",
                              "LIQUIDAZIONE N°", "77/2031", "MANDATO N°", "88/2031", "Pagamento", "Fornitura carta"})
        EXPECT_TRUE(t.contains(L(shown))) << shown;
    // appropriation 2.000 + 100 - 40; 1.070 committed on chapter 100, 400 liquidated, 300 paid
    for (const char* amount : {"2.060,00", "1.070,00", "400,00", "300,00"})
        EXPECT_TRUE(t.contains(L(amount))) << amount;
    // only the commitment that has one prints a liquidation; the road's order stands under its commitment
    EXPECT_EQ(t.count(L("LIQUIDAZIONE N°")), 1);
    // Orders 88 and 89: one reached through a liquidation, the other directly from its commitment.
    EXPECT_EQ(t.count(L("MANDATO N°")), 2);
    EXPECT_TRUE(t.contains(L("89/2031")));
    EXPECT_TRUE(t.contains(L("Acconto")));
    // Two commitments on chapter 100/0 and one on 200/0; the one without details must be printed
    // too.
    EXPECT_EQ(t.count(L("IMPEGNO IN")), 3);
    EXPECT_FALSE(t.contains(QChar(0x2021))) << "no language separator";
    EXPECT_FALSE(t.contains(L("Imposta comunale"))) << "revenue stays out";
    EXPECT_TRUE(firstPageInked(0));
}

TEST_F(StampaMastriTest, TheRevenueLedgerPrintsAssessmentsAndCollectionOrders)
{
    auto f = form("E");
    EXPECT_EQ(f->TemplateName(), L("RptMastroCAPE.rtm"));
    // With a single revenue chapter, both ends of the range are the same.
    EXPECT_EQ(f->CVECapitoloInizio->GetText().trimmed(), L("10"));
    EXPECT_EQ(f->CVECapitoloFine->GetText().trimmed(), L("10"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    ASSERT_EQ(jobs.size(), 1);
    const QString t = text(0);
    for (const char* shown : {"MASTRO ENTRATA 2031", "10/0", "Imposta comunale", "ACCERTAMENTO IN", "Ruolo", "REVERSALE N°", "66/2031", "Incasso",
                              "500,00", "200,00"})
        EXPECT_TRUE(t.contains(L(shown))) << shown << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(L("LIQUIDAZIONE")));
    EXPECT_FALSE(t.contains(L("Cancelleria")));
    // by budget code: the code and its classification head the chapter
    f->RGParam->SetItemIndex(1);
    // The side stays on revenue, so only the range part of the layout name changes, from CAP to
    // UEB.
    EXPECT_EQ(f->TemplateName(), L("RptMastroUEBE.rtm"));
    EXPECT_EQ(f->CVEUEBInizio->GetText().trimmed(), L("0301"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    ASSERT_EQ(jobs.size(), 2);
    const QString byCode = text(1);
    for (const char* shown : {"Codice di Bilancio", "0301", "Categoria", "10/0", "ACCERTAMENTO IN", "REVERSALE N°", "66/2031"})
        EXPECT_TRUE(byCode.contains(L(shown))) << shown << "\n" << byCode.toStdString();
}

TEST_F(StampaMastriTest, MovedNotMovedOrBothChooseTheChaptersTheirLevelsAndPageBreaks)
{
    // The index follows the order of the radio buttons. Chapter 150/2 has no movements, so it is
    // left out by index 0, is the only one under index 1, and joins the others under index 2.
    const struct {
        int index; // Si, No, Entrambi
        const char* shown;
        const char* hidden;
        QList<int> chapters; // by page
        bool movements;
    } cases[] = {
        {0, "100/0 200/0", "150/2", {1, 1}, true}, // each chapter on its own page
        {1, "150/2", "100/0 200/0", {1}, false},
        {2, "100/0 150/2 200/0", "", {2, 1}, true}, // the third does not fit under the first two
    };
    for (const auto& k : cases) {
        // Each case reads job 0, so the previous print has to be dropped.
        jobs.clear();
        auto f = form();
        f->RGTipo->SetItemIndex(k.index);
        ASSERT_TRUE(f->Stampa()) << k.index << " " << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        const QString t = text(0);
        for (const QString& c : L(k.shown).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(t.contains(c)) << k.index << " " << c.toStdString();
        // An empty hidden text gives an empty list, because empty parts are skipped; otherwise the
        // empty string would be found in the print and fail the case.
        for (const QString& c : L(k.hidden).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_FALSE(t.contains(c)) << k.index << " " << c.toStdString();
        // Compares the page breaks as well as the number of chapters: {1, 1} and {2} would hold
        // the same two chapters.
        EXPECT_EQ(chaptersByPage(0), k.chapters) << k.index;
        EXPECT_EQ(t.contains(L("IMPEGNO IN")), k.movements) << k.index;
    }
}

TEST_F(StampaMastriTest, TheRangeByBudgetCodeLeavesTheChapterEditsOut)
{
    auto f = form();
    f->RGParam->SetItemIndex(1);
    // Disabling the group goes with leaving it out of the check, which the empty chapter edit
    // below confirms.
    EXPECT_FALSE(f->GBCapitolo->isEnabled());
    EXPECT_TRUE(f->GBUeb->isEnabled());
    EXPECT_EQ(f->TemplateName(), L("RptMastroUEBS.rtm"));
    // a chapter edit left empty no longer blocks, and the server, which refuses two ranges, gets one
    f->CVECapitoloInizio->SetText(QString());
    // Both ends on 0201 leave only chapter 200/0, the one chapter of that unit.
    f->CVEUEBInizio->SetText(L("0201"));
    f->CVEUEBFine->SetText(L("0201"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    ASSERT_EQ(jobs.size(), 1);
    const QString t = text(0);
    EXPECT_TRUE(t.contains(L("Codice di Bilancio")));
    EXPECT_TRUE(t.contains(L("0201")));
    EXPECT_TRUE(t.contains(L("200/0")));
    EXPECT_FALSE(t.contains(L("100/0")));
    EXPECT_TRUE(t.contains(L("Manutenzione strade")));
    // back to the chapter range: the empty edit counts again
    f->RGParam->SetItemIndex(0);
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // Still the one job from before: the refused print added none.
    EXPECT_EQ(jobs.size(), 1);
}

TEST_F(StampaMastriTest, TheLookUpsFillAnEndOfTheRangeWithItsDescription)
{
    // Clears the driver when the test ends, on an early return as well.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    // Installs a driver that accepts the row where the field has the given value and rejects the
    // look-up if there is none. Field and value are captured by copy, because the driver is called
    // after choose() has returned.
    const auto choose = [](const char* field, const QVariant& value) {
        table::SetLookUpDriver([field = L(field), value](table::TFrmLookUp& lookUp) {
            return lookUp.DataSet()->locate(field, value) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    };
    auto f = form();
    choose("CAP", 150);
    // One choice fills chapter, article and description together; a chapter left with the article
    // of the old end would not be the row chosen.
    f->LblCapFine->click();
    EXPECT_EQ(f->CVECapitoloFine->GetText().trimmed(), L("150"));
    EXPECT_EQ(f->CVEArticoloFine->GetText().trimmed(), L("2"));
    EXPECT_EQ(f->LblDesCapFine->text(), L("Arredi"));
    // The end is inclusive: 150/2 itself is printed and 200/0 is not.
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString t = text(0);
    EXPECT_TRUE(t.contains(L("150/2")));
    EXPECT_FALSE(t.contains(L("200/0"))) << "past the end chosen";
    f->RGParam->SetItemIndex(1);
    choose("UEB", L("0102"));
    f->LblUebInizio->click();
    EXPECT_EQ(f->CVEUEBInizio->GetText().trimmed(), L("0102"));
}

TEST_F(StampaMastriTest, MissingParametersAreRefusedBeforeTheServerIsAsked)
{
    // Each entry spoils one parameter of an otherwise valid form. The last one is filled in but
    // unknown, so the check must look into the register and not just for empty edits.
    const std::function<void(TFormStampaMastri&)> spoil[] = {
        [](TFormStampaMastri& f) { f.EdtData->SetDate(QDate()); },
        [](TFormStampaMastri& f) { f.EdtEsercizi->SetLookupValue(QString()); },
        [](TFormStampaMastri& f) { f.CVEArticoloFine->SetText(QString()); },
        [](TFormStampaMastri& f) { f.CVECapitoloInizio->SetText(L("999")); }, // not in the register
    };
    int i = 0;
    for (const auto& s : spoil) {
        auto f = form();
        s(*f);
        boxes.clear();
        EXPECT_FALSE(f->Stampa()) << i;
        ASSERT_GE(boxes.count(), 1) << i;
        EXPECT_TRUE(boxes.last().text.startsWith(L("Campi obbligatori non inseriti o errati"))) << i << " " << lastText().toStdString();
        // A call to the server leaves objects recorded for the session, so a count of 0 shows that
        // the refusal came before it.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), {body->sessionText().toLongLong()}), L("0")) << i;
        ++i;
    }
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StampaMastriTest, ARangeTheServerRefusesPrintsNothingAndAbbandonaStartsAgain)
{
    auto f = form();
    // Both chapters are in the register, so the form's own check passes and it is the server that
    // refuses the reversed order.
    f->CVECapitoloInizio->SetText(L("200"));
    f->CVECapitoloFine->SetText(L("100"));
    f->RGTipo->SetItemIndex(0);
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(lastText().contains(L("Il capitolo di inizio segue quello di fine"))) << lastText().toStdString();
    EXPECT_TRUE(jobs.isEmpty());
    // Abbandona brings back the range ends from the register but leaves the choice of moved
    // chapters as it was.
    f->Abbandona();
    EXPECT_EQ(f->CVECapitoloInizio->GetText().trimmed(), L("100"));
    EXPECT_EQ(f->CVECapitoloFine->GetText().trimmed(), L("200"));
    EXPECT_EQ(f->RGTipo->ItemIndex(), 0) << "the choices stay";
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_EQ(jobs.size(), 1);
}

TEST_F(StampaMastriTest, AUserWhoMayChangeLayoutsEditsTheCustomCopyOfTheRangeAndSideChosen)
{
    // Passes a fatal failure inside the helper on to this test, which would otherwise go on
    // without the right.
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    ASSERT_TRUE(QDir().mkpath(folder.path() + L("/Report")));
    // The four layouts are copied because the form changes between them below and looks them up in
    // the temporary folder.
    for (const char* file : {"RptMastroCAPS.rtm", "RptMastroUEBS.rtm", "RptMastroCAPE.rtm", "RptMastroUEBE.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    print::setProgramFolder(folder.path());
    QFile in(folder.path() + L("/Report/RptMastroCAPS.rtm"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Kept in memory as the starting text that the editor hook changes.
    const QString standardText = QString::fromUtf8(in.readAll());
    in.close();
    QStringList customPaths;
    bool previewed = false;
    // Takes the place of the user in the layout editor: it notes where the copy will go and
    // whether a preview document exists, changes one caption and saves.
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& e) {
        customPaths << e.customPath();
        previewed = e.document() != nullptr;
        // Works on a copy, because QString::replace changes the string it is called on.
        e.findChild<QPlainTextEdit*>(L("MemoTemplate"))->setPlainText(QString(standardText).replace(L("text=\"CAPITOLO\""), L("text=\"VOCE DEL MASTRO\"")));
        e.save();
    });
    // Declared after the variables the hook refers to, so it is destroyed before them and the hook
    // is gone while they still exist.
    struct Restore {
        ~Restore() { report::setTemplateEditorHook({}); }
    } restore;

    auto f = form();
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get())) << "no custom copy yet";
    f->BtnModReport->click();
    ASSERT_EQ(customPaths.size(), 1);
    EXPECT_TRUE(previewed) << "the preview runs on the rows the server prepared";
    EXPECT_EQ(customPaths[0], folder.path() + pers + L("RptMastroCAPS.rtm"));
    EXPECT_TRUE(jobs.isEmpty()) << "the editor prints nothing";
    // Saving a copy shows the toolbar and checks its box, so the next print uses the custom layout
    // without a further step.
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(text(0).contains(L("VOCE DEL MASTRO")));
    // the copy is that of the chapter range on expenditure only
    f->RGParam->SetItemIndex(1);
    // A custom copy belongs to one layout name. RptMastroUEBS.rtm and RptMastroCAPE.rtm have none,
    // so the choice is hidden for them and returns with RptMastroCAPS.rtm.
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    f->RGParam->SetItemIndex(0);
    f->RGApp->SetValue(L("E"));
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    f->RGApp->SetValue(L("S"));
    ASSERT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    // With the box cleared the standard layout is used again, although the copy is still there.
    f->ChkStpPers->setChecked(false);
    ASSERT_TRUE(f->Stampa());
    EXPECT_FALSE(text(1).contains(L("VOCE DEL MASTRO")));
    EXPECT_TRUE(text(1).contains(L("CAPITOLO")));
}

TEST_F(StampaMastriTest, AnEmptyRangeIsToldAndNothingPrints)
{
    auto f = form();
    // Moves the expenditure chapters to 2036 after the form has taken its range. The register
    // still holds them, so the local checks pass and the emptiness is found only when the rows are
    // prepared.
    exec(L("UPDATE CFCAPITOLIPEG SET ESER = ? WHERE APP = 'S'"), {kYear + 5});
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Mastro Spesa"));
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StampaMastriTest, ASideWithoutChaptersInTheRegisterGetsZeroRanges)
{
    exec(L("DELETE FROM CFANAGRAFICACAPITOLI WHERE APP = 'E'"));
    exec(L("DELETE FROM CFANAGRAFICAUEB WHERE APP = 'E'"));
    auto f = form("E");
    // Without a chapter or a unit to take an end from, each edit gets 0 and not an empty text,
    // which the check for required fields would refuse.
    for (controls::TCVEdit* e : {f->CVECapitoloInizio, f->CVEArticoloInizio, f->CVECapitoloFine, f->CVEArticoloFine, f->CVEUEBInizio, f->CVEUEBFine})
        EXPECT_EQ(e->GetText().trimmed(), L("0")) << e->objectName().toStdString();
    // Changing the side reads the register again, so the zeros do not stay behind.
    f->RGApp->SetValue(L("S"));
    EXPECT_EQ(f->CVECapitoloFine->GetText().trimmed(), L("200")) << "the other side's register";
}

TEST_F(StampaMastriTest, ABilingualPrintShowsOneLanguageInItsOwnLayout)
{
    option("ORDCOLLANG", L("01------"));
    optionsQuery->close();
    const struct {
        QChar language;
        const char *title, *caption;
    } cases[] = {
        {QLatin1Char('0'), "MASTRO SPESA 2031", "IMPEGNO IN"},
        {QLatin1Char('1'), "HAUPTBUCH AUSGABEN 2031", "ZWECKBINDUNG"},
    };
    for (const auto& k : cases) {
        // Each language is checked on job 0.
        jobs.clear();
        auto f = form();
        // Set before Stampa(), so that layout and rows are prepared in the language chosen.
        f->SetPrintLanguage(k.language);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        const QString t = text(0);
        EXPECT_TRUE(t.contains(L(k.title))) << t.toStdString();
        EXPECT_TRUE(t.contains(L(k.caption)));
        EXPECT_FALSE(t.contains(QChar(0x2021))) << "no language separator: " << t.toStdString();
        // Accepts the subject of the commitment in either language; title and caption above are
        // what tie the print to one language.
        EXPECT_TRUE(t.contains(L("Fornitura carta")) || t.contains(L("Papierlieferung")));
        EXPECT_TRUE(t.contains(L("Cancelleria")));
    }
}

TEST_F(StampaMastriTest, TheCoverCarriesTheYearAndTheSide)
{
    auto f = form();
    ASSERT_TRUE(f->Stampa());
    // Comes after a print, whose year and side it repeats, and becomes the second job.
    ASSERT_TRUE(f->StampaCopertina()) << lastText().toStdString();
    ASSERT_EQ(jobs.size(), 2) << "the cover goes to the printer like the last print";
    const QString cover = text(1);
    EXPECT_TRUE(cover.contains(L("Mastro Spesa"))) << cover.toStdString();
    EXPECT_TRUE(cover.contains(QString::number(kYear)));
}

TEST_F(StampaMastriTest, ClosingLeavesNoViewNorWorkRowOfTheSession)
{
    auto f = form();
    ASSERT_TRUE(f->Stampa());
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO")));
    // The arguments are positional: side, year, chapters 0 to 999, articles 0 to 999, no budget
    // codes, then the choice of chapters, the date, the session and two placeholders. Only the
    // chapter range is filled, since two ranges are refused.
    QStringList theirs{L("S"), QString::number(kYear), L("0"), L("999"), L("0"), L("999"), QString(), QString(), L("E"), L("30/06/2031"),
                       other, L("?"), L("?")};
    ASSERT_TRUE(CallStoredFunction(&proc, L("pkControlli"), L("fnVWMastro"), theirs)) << lastText().toStdString();
    // Taken before the form closes, as the measure for the check that the other session has lost
    // nothing.
    const int theirRows = sessionRows(other);
    // Shows that the print did leave rows, so the zero after closing means they were removed.
    ASSERT_GT(sessionRows(body->sessionText()), 2);
    // Closing the form is what clears the session's views and work rows; the print itself leaves
    // them in place.
    f->reject();
    EXPECT_EQ(sessionRows(body->sessionText()), 0);
    EXPECT_EQ(sessionRows(other), theirRows);
}

} // namespace
