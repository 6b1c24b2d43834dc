// The journal's prints on a demo body with entries of its own: the journal's totals on its last page
// only, the accruals or deferrals by kind under their title, the manual entries alone, and the
// provisional journal that asks for a kind of movement before it calls the server.

#include "budget/structure/tests/BudgetFormsFixture.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/engine/Sql.h"
#include "economic/DMEconomica.h"
#include "economic/FrmStampaBrogliaccio.h"
#include "economic/FrmStampaGiornPrimaNota.h"
#include "economic/FrmStampaRateiRisconti.h"
#include "platform/report/ReportPreview.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace corvan;
using namespace corvan::economic;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Runs on the demo body of the budget fixture and adds 25 journal entries to it before each test.
// The counts and totals expected below are worked out from these entries, so a change to a number,
// an amount or a kind in SetUp means reworking them.
class JournalPrints : public corvan::budget::testing::BudgetBodyTest {
protected:
    // This static method hides the one of the base class, which GoogleTest then does not call by
    // itself; hence the explicit call between the two registrations.
    static void SetUpTestSuite()
    {
        db::RegisterMovementsDatabase();
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterEconomicJournalDatabase();
    }
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        db::SqlRunner sql(body->connection());
        // The year is read from the chapter found here, so the commitment's entry and its chapter
        // share one year whatever years the demo data holds.
        chapter = sql.scalar(L("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S'"));
        // a year of the management plan
        year = sql.scalar(L("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter}).toInt();
        // a commitment's entry; then accruals (kind 1), deferrals (kind 2) and normal manual entries in turn
        entry(1, 1, QDate(year, 1, 5), 6, chapter, "0", 10000);
        // Number 2 gets kind "0", 3 gets "1", 4 gets "2", and so on: eight entries of each. Their
        // amounts add up to 100,00, 108,00 and 116,00 in that order, so a print that picked the
        // wrong kind would show another total.
        for (int n = 2; n <= 25; ++n)
            entry(n, n, QDate(year, 2, 1), 11, {}, n % 3 == 0 ? "1" : n % 3 == 1 ? "2" : "0", 100 * n);
    }
    void entry(int id, int number, const QDate& date, int phase, const QVariant& chapterId, const char* type, qint64 cents)
    {
        db::SqlRunner sql(body->connection());
        sql.exec(L("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, IDCAPITOLO, FLTIPOREG, TMSLOCK) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'x')"),
                 {9000 + id, year, number, date.toString(Qt::ISODate), phase, chapterId, L(type)});
        sql.exec(L("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, IMPORTOAVERE, TMSLOCK) "
                   "VALUES (?, ?, 1, 'E1', '10', ?, 0, 'x')"),
                 {90000 + id * 10 + 1, 9000 + id, cents});
        sql.exec(L("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTROAVERE, CONTOAVERE, IMPORTODARE, IMPORTOAVERE, TMSLOCK) "
                   "VALUES (?, ?, 2, 'RATP', '100', 0, ?, 'x')"),
                 {90000 + id * 10 + 2, 9000 + id, cents});
    }
    // Setup comes before FormShow, which is called directly, so the tests can read the opening
    // values at once. The caller owns the form, and as a local of the test it is destroyed before
    // the fixture's TearDown.
    template <typename Form>
    std::unique_ptr<Form> open()
    {
        auto f = std::make_unique<Form>();
        f->Setup(L("Stampa"), L("ADMIN"));
        f->FormShow();
        return f;
    }
    // Relies on a form feed between the pages of the text. Empty pieces are dropped, so a feed at
    // the end adds no page, but a page without text would not be counted either.
    static QStringList Pages(const QString& text) { return text.split(QLatin1Char('\f'), Qt::SkipEmptyParts); }
    QVariant chapter;
    int year = 0;
    QString Year() const { return QString::number(year); }
};

TEST_F(JournalPrints, TheJournalShowsItsTotalsOnTheLastPageOnly)
{
    auto f = open<TFormStampaGiornPrimaNota>();
    ASSERT_EQ(f->CBEsercizio->currentText(), Year());
    EXPECT_EQ(f->EdtNumeroInizio->GetText(), L("1"));
    EXPECT_EQ(f->EdtNumeroFine->GetText(), L("999999999"));
    EXPECT_EQ(f->EdtDataInizio->Date(), QDate(year, 1, 1));
    EXPECT_EQ(f->EdtDataFine->Date(), QDate(year, 12, 31));
    std::shared_ptr<report::Document> doc = f->Report();
    ASSERT_NE(doc, nullptr) << lastText().toStdString();
    const QStringList pages = Pages(DocumentText(*doc, L("GiornalePrimaNota")));
    // With more than two pages the loop below meets a first, a middle and a last one. It compares
    // two bools, so totals missing from the last page fail just as totals on an earlier page do.
    ASSERT_GT(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages.at(i).contains(L("Totali")), i == pages.size() - 1) << "page " << i + 1;
    // 100,00 of the commitment and 2,00 to 25,00 of the manual entries, on each side
    EXPECT_TRUE(pages.last().contains(L("424,00"))) << pages.last().toStdString();
    EXPECT_TRUE(pages.first().contains(L("Giornale della Prima Nota")));
    // only the commitment's entry has a source movement to print: the manual ones have none
    EXPECT_EQ(pages.join(QString()).count(L("n°")), 1);
}

// "Stampa copertina" shows the journal's cover with its title, the year chosen and the working date.
TEST_F(JournalPrints, TheCoverNamesTheJournalAndTheYearChosen)
{
    struct Cover : report::PreviewPlugin {
        void beforePreview(report::ReportPreview& w) override
        {
            text = DocumentText(w.document(), QStringLiteral("CopGiornalePrimaNota"));
            // The zero timer makes reject() run from the event loop and not inside this hook. With
            // &w as its context the call is dropped if the window is destroyed first.
            QTimer::singleShot(0, &w, [&w] { w.reject(); });
        }
        QString text;
    };
    auto cover = std::make_shared<Cover>();
    report::registerPreviewPlugin(cover);
    // Takes the plugin out even when an ASSERT returns early. Declared before the form, it is
    // destroyed after it.
    struct Restore {
        ~Restore() { report::registerPreviewPlugin(nullptr); }
    } restore;
    auto f = open<TFormStampaGiornPrimaNota>();
    ASSERT_EQ(f->CBEsercizio->currentText(), Year());
    ASSERT_TRUE(f->BtnStampaCopertina);
    EXPECT_EQ(f->BtnStampaCopertina->text(), L("Stampa copertina"));
    // The click is delivered before mouseClick returns, so its handler has run by the next line.
    // If no preview opened, the text is still empty and the assertion prints the last message.
    QTest::mouseClick(f->BtnStampaCopertina, Qt::LeftButton);
    // Runs of spaces and line breaks become single spaces, so the phrases match however the cover
    // lays them out.
    const QString text = cover->text.simplified();
    ASSERT_FALSE(text.isEmpty()) << lastText().toStdString();
    EXPECT_TRUE(text.contains(L("Giornale della Prima Nota"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("Esercizio : ") + Year())) << text.toStdString();
    EXPECT_TRUE(text.contains(L("Data : ") + FormatDate(CurrentWorkDate()))) << text.toStdString();
    EXPECT_EQ(f->LastDocument(), nullptr) << "the cover runs no journal";
}

TEST_F(JournalPrints, TheJournalMarksTheEntryWhoseSidesDiffer)
{
    // the commitment's entry with a third line: Dare 150,00, Avere 100,00
    db::SqlRunner(body->connection())
        .exec(L("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, IMPORTOAVERE, TMSLOCK) "
                "VALUES (90013, 9001, 3, 'E1', '10', 5000, 0, 'x')"));
    auto f = open<TFormStampaGiornPrimaNota>();
    std::shared_ptr<report::Document> doc = f->Report();
    ASSERT_NE(doc, nullptr) << lastText().toStdString();
    const QString text = DocumentText(*doc, L("GiornalePrimaNota"));
    // entry() gives the other 24 entries equal sides, so the mark must come exactly once: a second
    // one would mean that a balanced entry was flagged.
    EXPECT_EQ(text.count(L("Registrazione sbilanciata")), 1) << text.left(600).toStdString();
}

TEST_F(JournalPrints, AccrualsOrDeferralsPrintTheirKindUnderTheirTitle)
{
    auto f = open<TFormStampaRateiRisconti>();
    EXPECT_EQ(f->EdtEsercizioInizio->GetText(), Year());
    EXPECT_EQ(f->EdtEsercizioFine->GetText(), Year());
    f->RGRatRisc->SetValue(L("2"));
    std::shared_ptr<report::Document> doc = f->Report();
    ASSERT_NE(doc, nullptr) << lastText().toStdString();
    const QString text = DocumentText(*doc, L("RateiRisconti"));
    EXPECT_TRUE(text.contains(L("Giornale dei Risconti"))) << text.left(400).toStdString();
    // deferrals are the numbers 4, 7, ... 25: eight of them; totals 4+7+...+25 = 116,00
    EXPECT_TRUE(text.contains(L("116,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(L("Giornale dei Ratei")));
    // CFTestata holds a row for each line of an entry, not for each entry: eight deferrals of two
    // lines make 16.
    EXPECT_EQ(f->CFTestata->recordCount(), 16);

    // a year without entries: nothing to print
    f->EdtDataInizio->SetDate(QDate(year, 6, 1));
    // The entries are dated 5 January and 1 February, so a start of 1 June in the same year leaves
    // none.
    EXPECT_EQ(f->Report(), nullptr);
    EXPECT_EQ(lastText(), L("Dati non trovati"));
}

TEST_F(JournalPrints, ManualEntriesLeaveOutThoseOfFinancialMovements)
{
    auto f = open<TFormStampaPriNotUtente>();
    std::shared_ptr<report::Document> doc = f->Report();
    ASSERT_NE(doc, nullptr) << lastText().toStdString();
    // These are the 24 manual entries of two lines each. Number 1, with phase 6 and a chapter, is
    // left out, which is why the first row below is number 2.
    EXPECT_EQ(f->CFTestata->recordCount(), 48);
    f->CFTestata->first();
    EXPECT_EQ(f->CFTestata->fieldValue(L("NUMREG")).toInt(), 2);
}

TEST_F(JournalPrints, TheProvisionalJournalAsksForAKindBeforeCallingTheServer)
{
    int calls = 0;
    const db::StoredFunction saved = *db::FindFunction(L("pkGestStampeEcon"), L("fnVWPRNCEBrogliaccio"));
    // The replacement counts each call and passes it on to the original, so the print still gets
    // its rows. It holds calls by reference and must not outlive it; restore, declared later than
    // calls, is destroyed first and puts the original back.
    db::ReplaceFunction(
        saved.package, saved.name, saved.params, [&calls, impl = saved.impl](db::CallContext& c) {
            ++calls;
            return impl(c);
        });
    struct Restore {
        db::StoredFunction f;
        ~Restore() { db::ReplaceFunction(f.package, f.name, f.params, f.impl); }
    } restore{saved};

    auto f = open<TFormStampaBrogliaccio>();
    f->EdtEsercizioInizio->SetText(Year());
    f->EdtEsercizioFine->SetText(Year());
    f->EdtDataInizio->SetDate(QDate(year, 1, 1));
    f->EdtDataFine->SetDate(QDate(year, 12, 31));
    // every kind at the opening; the nine cleared
    for (QCheckBox* k : f->Kinds) {
        EXPECT_TRUE(k->isChecked());
        k->setChecked(false);
    }
    EXPECT_EQ(f->Report(), nullptr);
    EXPECT_EQ(lastText(), L("Campi obbligatori non inseriti o errati"));
    EXPECT_EQ(calls, 0);

    // commitments only: the one entry of a commitment, with its chapter
    f->Kinds.at(2)->setChecked(true);
    std::shared_ptr<report::Document> doc = f->Report();
    ASSERT_NE(doc, nullptr) << lastText().toStdString();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f->CFTestata->recordCount(), 2);
    const QString text = DocumentText(*doc, L("Brogliaccio"));
    EXPECT_TRUE(text.contains(L("Brogliaccio Parametrico del ContoEconomico")));
    EXPECT_TRUE(text.contains(L("100,00")));
}

TEST_F(JournalPrints, TheProvisionalJournalNarrowsItsEntriesToTheYearsAndTakesItsRangesFromItsLists)
{
    // one entry in the year before
    db::SqlRunner(body->connection())
        .exec(L("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, FLTIPOREG, TMSLOCK) VALUES (9999, ?, 1, ?, 11, '0', 'x')"),
              {year - 1, QDate(year - 1, 6, 1).toString(Qt::ISODate)});
    auto f = open<TFormStampaBrogliaccio>();
    ASSERT_EQ(f->CEPrimaNotaMov, f->DM()->CEPrimaNotaBrogl);
    // the look-ups of numbers and dates list the entries of the years chosen
    const struct { int first, last, entries; } years[] = {{year, year, 25}, {year - 1, year - 1, 1}, {year - 1, year, 26}};
    // The entry added above has no lines and still counts, and SetUp's entries make 25 rows and
    // not 50: this list has one row for each entry.
    for (const auto& y : years) {
        SCOPED_TRACE(y.first);
        f->EdtEsercizioInizio->SetText(QString::number(y.first));
        f->EdtEsercizioFine->SetText(QString::number(y.last));
        // Setting the text from code moves no focus, so the signal for leaving the field is sent
        // by hand to have the list narrowed.
        emit f->EdtEsercizioFine->OnExit();
        ASSERT_TRUE(f->CEPrimaNotaMov->active());
        f->CEPrimaNotaMov->fetchAll();
        EXPECT_EQ(f->CEPrimaNotaMov->recordCount(), y.entries);
    }
    // each range from the smallest to the greatest of its list, each end with its look-up
    db::SqlRunner sql(body->connection());
    const struct { controls::TCVEdit *first, *last; const char *edges, *firstLink, *lastLink; } ranges[] = {
        {f->EdtUebInizio, f->EdtUebFine, "SELECT MIN(UEB) || ' ' || MAX(UEB) FROM VWFRMCFANAGRAFICAUEB", "LblUebInizio", "LblUebFine"},
        {f->EdtCapInizio, f->EdtCapFine, "SELECT CAST(MIN(CAP) AS VARCHAR(9)) || ' ' || CAST(MAX(CAP) AS VARCHAR(9)) FROM VWFRMCFANAGRCAP",
         "LblCapInizio", "LblCapFine"},
        {f->EdtMastroDareInizio, f->EdtMastroDareFine, "SELECT MIN(MASTRO) || ' ' || MAX(MASTRO) FROM CFCONTICONTABECONOMICA",
         "LblMastroDareInizio", "LblMastroDareFine"},
        {f->EdtMastroAvereInizio, f->EdtMastroAvereFine, "SELECT MIN(MASTRO) || ' ' || MAX(MASTRO) FROM CFCONTICONTABECONOMICA",
         "LblMastroAvereInizio", "LblMastroAvereFine"},
        {f->EdtContoDareInizio, f->EdtContoDareFine, "SELECT '0 9999'", "LblContoDareInizio", "LblContoDareFine"}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.firstLink);
        // Each query gives both ends as one string, such as "0 9999" for the accounts, so the two
        // fields are joined with a space before the comparison.
        EXPECT_EQ(r.first->GetText() + L(" ") + r.last->GetText(), sql.scalar(L(r.edges)).toString());
        EXPECT_NE(f->findChild<QPushButton*>(L(r.firstLink)), nullptr);
        EXPECT_NE(f->findChild<QPushButton*>(L(r.lastLink)), nullptr);
    }
}

} // namespace
