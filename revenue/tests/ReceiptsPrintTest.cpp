// The treasury receipts print: the rows of a year with their link lines, every receipt counted and
// summed once whatever lines it has (sub-numbers of one number are receipts of their own), the ranges
// and the posting state as bound conditions, amounts without the currency symbol, and the messages
// of a missing year and of an empty print. Opened from the menu with a receipts module of its own.

#include "corvan_paths.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "database/invoices/InvoicesDatabase.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/Render.h"
#include "platform/report/Export.h"
#include "platform/report/Value.h"
#include "print/PrintClass.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/FrmStampaQuietanze.h"
#include "revenue/data/DMQuietanze.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::revenue;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Adds three receipts to the host's database and opens the print as the menu does. The globals set
// here (data module, print options, program folder, driver) are shared by the process, so whatever
// SetUp sets through them TearDown has to clear.
class ReceiptsPrintTest : public movements::testing::MovementHost {
protected:
    // The base set-up runs first. The forms have to be registered before printFromMenu can reach
    // one by its command name.
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
        RegisterRevenueForms();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        main = std::make_unique<TDMMain>();
        main->WorkDate = L("20/03/2026");
        // The global holds a plain pointer while main keeps the ownership, so TearDown clears the
        // global before it destroys the module.
        DMMain = main.get();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        options = std::make_unique<TCVOraQuery>(&session, L("SELECT * FROM CFOPZIONI"));
        // The option source works on the query behind it without owning it, so options has to live
        // at least as long as optionSource.
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
        // n. 5 of 600,00 in three lines (the first on the chapter, then an assessment and a manual line);
        // n. 7 in two sub-numbers of 50,00 and 70,00, the second posted
        const auto receipt = [&](int id, int number, const char* sub, qint64 amount, const char* posted) {
            // Amounts are in cents: 60000 prints as 600,00. An empty sub is stored as NULL and not
            // as an empty text, which is how n. 5 differs from 7/1 and 7/2.
            insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), id}, {S("ESER"), 2026}, {S("NUMQUIET"), number}, {S("SUBNUM"), *sub ? S(sub) : QVariant()},
                                          {S("IMPORTO"), amount}, {S("DTAPAGINC"), S("2026-03-02")}, {S("DESPAGINC"), S("BONIFICO")},
                                          {S("DENOMINAZIONETES"), S("MARIO BIANCHI")}, {S("FLCONTAB"), S(posted)}, {S("FLSELEZIONE"), S("N")}});
        };
        // The three receipts make 60000 + 5000 + 7000 = 72000 cents, the 720,00 that the first
        // test looks for.
        receipt(9101, 5, "", 60000, "N");
        receipt(9102, 7, "1", 5000, "N");
        receipt(9103, 7, "2", 7000, "S");
        const auto line = [&](int id, int n, qint64 amount, QVariantHash v) {
            // v is taken by value, so each call passes just the links of its line and the common
            // columns are added to the copy.
            v.insert(S("IDRILEVREGOL"), id);
            v.insert(S("NUMDETTREGOL"), n);
            v.insert(S("IMPORTO"), amount);
            v.insert(S("OGGETTO"), S("Riga %1").arg(n));
            insert(S("CTACCPEGRILREGOL021"), v);
        };
        line(9101, 1, 10000, {{S("IDCAPITOLO"), chapterE.toLongLong()}});
        movement(S("CFACCERTAMENTI"), S("IDACC"), 9501, {{S("NUMACC"), 951}, {S("IDCAPITOLO"), chapterE.toLongLong()},
                                                         {S("IMPINI"), qint64(20000)}, {S("DTAACC"), S("2026-02-01")}});
        // The text of this detail is what the second line of receipt 5 has to show; the line finds
        // it by IDACC 9501 and NUMDETTACC 1.
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 9501}, {S("NUMDETTACC"), 1}, {S("IMPINI"), qint64(20000)}, {S("DTAMOV"), S("2026-02-01")},
                                         {S("OGGETTO"), S("Canone annuo")}});
        movement(S("CFREVERSALI"), S("IDREV"), 9601, {{S("NUMREV"), 961}, {S("IDACC"), 9501}, {S("IDCAPITOLO"), chapterE.toLongLong()},
                                                      {S("IMPINI"), qint64(20000)}, {S("DTAREV"), S("2026-03-05")}});
        line(9101, 2, 20000, {{S("IDACC"), 9501}, {S("NUMDETTACC"), 1}, {S("IDREV"), 9601}});
        line(9101, 3, 30000, {});
        line(9102, 1, 5000, {{S("IDCAPITOLO"), chapterE.toLongLong()}});
        line(9103, 1, 7000, {{S("IDCAPITOLO"), chapterE.toLongLong()}});
    }
    // The driver, the options and the data module are detached while the objects behind them still
    // exist; optionSource and options are destroyed with the fixture, after this method.
    void TearDown() override
    {
        TRevenueListPrintForm::SetDriver({});
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }
    QString text(const report::Document& doc, const QString& name)
    {
        // simplified() turns line breaks and runs of spaces into single spaces, so a label and its
        // amount can be searched as one phrase.
        return revenue::testing::ReportText(doc, dir.filePath(name + L(".pdf"))).simplified();
    }
    // The print of the criteria the steps set, as the menu opens it ("" when nothing is printed).
    QString printFromMenu(const std::function<void(TFormStampaQuietanze&)>& criteria, const QString& name)
    {
        QString out;
        // The driver takes the place of the user at the form: it fills the criteria, runs the
        // report and returns a result for the dialog. It refers to locals of this call, so it must
        // not run after the call has returned; the next call replaces it and TearDown removes the
        // last one.
        TRevenueListPrintForm::SetDriver([&](print::TPrintForm& f) {
            // The cast is unchecked and holds because the one command called below opens this
            // class of form.
            auto& form = static_cast<TFormStampaQuietanze&>(f);
            criteria(form);
            if (std::shared_ptr<report::Document> doc = form.Report())
                out = text(*doc, name);
            return 1;
        });
        ShowFormArgs args;
        args.caption = L("Elenco Quietanze");
        args.user = L("ADMIN");
        args.constants = {1};
        CommandDispatcher::instance().CallProcedure(L("TFormStampaQuietanze.ShowForm"), args);
        return out;
    }

    // Members are destroyed in reverse order, so optionSource goes before the query it reads.
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
    QTemporaryDir dir;
};

TEST_F(ReceiptsPrintTest, CountsEveryReceiptOnceAndPrintsNoCurrencySymbol)
{
    // Read before the print, because the report has to drop the symbol for itself without changing
    // the setting for the rest of the program.
    const QString before = report::currencySymbol();
    const QString all = printFromMenu([](TFormStampaQuietanze& f) { f.CBEser->SetLookupValue(L("2026")); }, L("quietanze"));
    ASSERT_FALSE(all.isEmpty());
    EXPECT_NE(all.indexOf(L("ELENCO QUIETANZE - ESERCIZIO 2026")), -1) << all.toStdString();
    // Receipt 5 has three lines. Counting and adding per line would give 5 receipts and 3 x 600,00
    // + 50,00 + 70,00 = 1.920,00 instead of 3 and 720,00.
    EXPECT_NE(all.indexOf(L("NUMERO QUIETANZE : 3")), -1) << all.toStdString();
    EXPECT_NE(all.indexOf(L("TOTALE DETTAGLI QUIETANZE : 720,00")), -1) << all.toStdString();
    EXPECT_NE(all.indexOf(L("TOTALE QUIETANZE : 720,00")), -1) << all.toStdString();
    EXPECT_EQ(all.indexOf(QChar(0x20AC)), -1) << "no euro sign in the report";
    EXPECT_EQ(report::currencySymbol(), before) << "the program's symbol stays";
    for (const char* expected : {"NR. QUIETANZA", "DESCRIZIONE DEBITORE", "CONTABILIZZATA", "ACCERTAMENTO", "951", "Canone annuo",
                                 "REVERSALE", "961", "05/03/2026", "Riga 3"})
        EXPECT_NE(all.indexOf(L(expected)), -1) << expected;

    struct Case {
        const char* name;
        std::function<void(TFormStampaQuietanze&)> criteria;
        const char* count;
        const char* total;
    };
    // The posted receipt is 7/2 with 70,00; the others make 600,00 + 50,00 = 650,00. "From 7 on"
    // takes both sub-numbers, 50,00 + 70,00 = 120,00, and "up to 5" includes its own end.
    const Case cases[] = {
        {"posted only", [](TFormStampaQuietanze& f) { f.RGContab->SetItemIndex(1); }, "1", "70,00"},
        {"not posted", [](TFormStampaQuietanze& f) { f.RGContab->SetItemIndex(2); }, "2", "650,00"},
        {"from 7 on", [](TFormStampaQuietanze& f) { f.EdtDaQuiet->SetText(L("7")); }, "2", "120,00"},
        {"up to 5", [](TFormStampaQuietanze& f) { f.EdtAQuiet->SetText(L("5")); }, "1", "600,00"},
    };
    for (const Case& k : cases) {
        const QString t = printFromMenu(
            [&](TFormStampaQuietanze& f) {
                f.CBEser->SetLookupValue(L("2026"));
                k.criteria(f);
            },
            L("q"));
        EXPECT_NE(t.indexOf(L("NUMERO QUIETANZE : ") + L(k.count)), -1) << k.name << ": " << t.toStdString();
        EXPECT_NE(t.indexOf(L("TOTALE QUIETANZE : ") + L(k.total)), -1) << k.name << ": " << t.toStdString();
    }
}

TEST_F(ReceiptsPrintTest, AYearIsRequiredAndAnEmptyPrintSaysSo)
{
    EXPECT_TRUE(printFromMenu([](TFormStampaQuietanze& f) { f.CBEser->SetLookupValue(QString()); }, L("none")).isEmpty());
    // ASSERT stops the test here when no message came, since boxes.last() on an empty list is not
    // valid.
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati obbligatori non inseriti o errati"));
    EXPECT_TRUE(printFromMenu(
                    [](TFormStampaQuietanze& f) {
                        f.CBEser->SetLookupValue(L("2026"));
                        // The highest receipt number is 7, so a range from 900 is a valid request
                        // with an empty result and gets a different message from the missing year.
                        f.EdtDaQuiet->SetText(L("900"));
                    },
                    L("empty"))
                    .isEmpty());
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    // a quote in a number field is no part of the query: the field takes digits only and binds them
    QVariantHash values;
    // The form is built by hand here so that its condition can be read without printing. data
    // comes first because the form holds its address and must be destroyed before it.
    TDMQuietanze data(&session);
    TFormStampaQuietanze form(&data);
    form.Setup(L("Elenco Quietanze"), L("ADMIN"));
    form.FormShow();
    form.CBEser->SetLookupValue(L("2026"));
    form.EdtDaRev->SetText(L("3"));
    // The criteria left empty add nothing to the condition; the year and the lower order number
    // enter as parameters, with the number bound under PDAREV.
    EXPECT_EQ(form.Condizione(values), L("ESERQUIET = :PESER and NUMREV >= :PDAREV"));
    EXPECT_EQ(values.value(L("PDAREV")).toLongLong(), 3);
}

} // namespace
