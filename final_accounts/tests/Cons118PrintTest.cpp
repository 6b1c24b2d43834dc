// The harmonised statements of a small formed year, printed: every statement of the catalogue either
// prints its rows of the chosen year only, summed by its classification, or says that it has none;
// the tied fund of the year before heads the revenue; a year chosen later re-reads the statement;
// and the report designer is offered only to a user who may change layouts.

#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmStampaCons118.h"

#include <QFile>
#include <QToolBar>

using namespace corvan;
using namespace corvan::final_accounts;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2013;

// The line of a print's text that holds `label`, its blanks squeezed.
QString LineOf(const QString& text, const QString& label)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.simplified().contains(label))
            return line.simplified();
    return {};
}

class Cons118PrintTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetPrintTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterFinalAccountsDatabase();
        db::RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        BudgetPrintTest::SetUp();
        dm = std::make_unique<TDMConsuntivo>();
        exec(L("DELETE FROM CFCONSE118"));
        exec(L("DELETE FROM CFCONSS118"));
        // title 1 with two types, one of them over two chapters; title 3 alone
        revenue(kYear, 1, 1, 101, 100000, 80000, 90000);
        revenue(kYear, 2, 1, 101, 50000, 20000, 40000);
        revenue(kYear, 3, 1, 102, 30000, 30000, 30000);
        revenue(kYear, 4, 3, 301, 10000, 0, 5000);
        // mission 1: programme 1 current, programme 2 capital for a delegated function
        expenditure(kYear, 1, 1, 1, 1, 101, 60000, 50000, 2500, "N");
        expenditure(kYear, 2, 1, 1, 1, 103, 40000, 10000, 0, "N");
        expenditure(kYear, 3, 1, 2, 2, 202, 70000, 0, 0, "S");
        // the year before: its rows never print for this year, its tied fund enters it
        revenue(kYear - 1, 1, 1, 101, 999900, 999900, 999900);
        expenditure(kYear - 1, 1, 1, 1, 1, 101, 999900, 999900, 12300, "N");
        expenditure(kYear - 1, 2, 1, 1, 2, 201, 999900, 999900, 4500, "N");
        exec(L("DELETE FROM CFCONS118RISAMM"));
        exec(L("INSERT INTO CFCONS118RISAMM (ESER, NUMRIGA, ID, DES, SEGNO, FLMODIFICAB, IMPRES, IMPCOMP, IMPTOT) VALUES "
               "(?, 1, 1, 'Riscossioni', '+', 'S', 2000, 130000, 132000), (?, 5, 5, 'Risultato di amministrazione', '=', 'S', 0, -5000, -5000)"),
             {kYear, kYear});
    }
    void TearDown() override
    {
        form.reset();
        dm.reset();
        BudgetPrintTest::TearDown();
    }
    void revenue(int year, int cap, int tit, int tip, qint64 forecast, qint64 collected, qint64 assessed)
    {
        exec(L("INSERT INTO CFCONSE118 (ESER, UEB, UEB118, CAP, ART, IDCAPITOLO, STANZINI, CODTIT, DESTIT, CODTIP, DESTIP, CODCAT, DESCAT, "
               "IMPRES, IMPASSEST, IMPASSESTCAS, IMPRESRISC, IMPCOMPRISC, IMPTOTRISC, IMPRIACRES, IMPACC, IMPMAGMINCAS, IMPMAGMINCOMP, "
               "IMPRESPRECRIP, IMPRESCOMPRIP, IMPRESTOTRIP) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 'Categoria', 0, ?, ?, 0, ?, ?, 0, ?, ?, ?, 0, ?, ?)"),
             {year, QString::number(tip), QString::number(tip * 100), cap, year * 100 + cap, forecast, tit, L("Entrate del titolo %1").arg(tit), tip,
              L("Tipologia %1").arg(tip), tip * 100, forecast, forecast, collected, collected, assessed, collected - forecast, assessed - forecast,
              assessed - collected, assessed - collected});
    }
    void expenditure(int year, int cap, int mis, int progr, int tit, int macr, qint64 forecast, qint64 paid, qint64 fund, const char* delegated)
    {
        exec(L("INSERT INTO CFCONSS118 (ESER, UEB, UEB118, CAP, ART, IDCAPITOLO, STANZINI, CODMIS, DESMIS, CODPROGR, DESPROGR, CODTIT, DESTIT, "
               "CODMACR, DESMACR, FLDELREG, FLFONDICOM, IMPRES, IMPASSEST, IMPASSESTCAS, IMPRESPAG, IMPCOMPPAG, IMPTOTPAG, IMPRIACRES, IMPIMP, "
               "IMPRESPRECRIP, IMPRESCOMPRIP, IMPRESTOTRIP, IMPFPV, IMPECOCOMP) "
               "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 0, ?, ?, 0, ?, ?, 0, ?, 0, ?, ?, ?, 0)"),
             {year, QString::number(macr), QString::number(macr), 100 + cap, year * 1000 + cap, forecast, mis, L("Missione %1").arg(mis), progr,
              L("Programma %1").arg(progr), tit, L("Spese del titolo %1").arg(tit), macr, L("Macroaggregato %1").arg(macr), L(delegated),
              forecast, forecast, paid, paid, forecast, forecast - paid, forecast - paid, fund});
    }
    TFormStampaCons118* open()
    {
        form = std::make_unique<TFormStampaCons118>(dm.get());
        form->Setup(L("Conto del Bilancio 118"), L("ADMIN"));
        form->show();
        return form.get();
    }
    // Prints statement `k`; the text of its job, or empty when nothing was printed.
    QString print(int k)
    {
        form->RGCons118->SetItemIndex(k);
        const qsizetype before = jobs.size();
        if (!form->Stampa() || jobs.size() == before)
            return {};
        // kept to be looked at when asked
        if (!qEnvironmentVariableIsEmpty("CORVAN_KEEP_PDF"))
            QFile::copy(jobs.last(), qEnvironmentVariable("CORVAN_KEEP_PDF") + L("/statement-%1.pdf").arg(k));
        return text(int(jobs.size()) - 1);
    }
    std::unique_ptr<TDMConsuntivo> dm;
    std::unique_ptr<TFormStampaCons118> form;
};

TEST_F(Cons118PrintTest, EveryStatementPrintsItsYearSummedByItsClassificationOrSaysItHasNoRows)
{
    open();
    ASSERT_EQ(form->Year(), QString::number(kYear));
    if (!qEnvironmentVariableIsEmpty("CORVAN_KEEP_PDF"))
        form->grab().save(qEnvironmentVariable("CORVAN_KEEP_PDF") + L("/cons118-form.png"));
    // per statement: lines that must be there (label, then what its line starts with after it), or none
    // for a statement without rows; the year before's 9.999,00 must never show
    const struct {
        int statement;
        std::vector<std::pair<const char*, const char*>> lines;
    } cases[] = {
        // title 1: forecasts 1.800,00, collected 1.300,00, assessed 1.600,00; its type 101 over two chapters
        {0, {{"ESERCIZIO", "ESERCIZIO 2013"},
             {"Tipologia 101", "1.500,00 1.500,00 1.000,00 0,00 1.300,00 -200,00 300,00"},
             {"Tipologia 102", "300,00 300,00 300,00 0,00 300,00 0,00 0,00"},
             {"Totale TITOLO 1", "0,00 1.800,00 1.800,00 1.300,00 0,00 1.600,00 -200,00 300,00"},
             {"TOTALE TITOLI", "0,00 1.900,00 1.900,00 1.300,00 0,00 1.650,00 -250,00 350,00"},
             {"Fondo pluriennale vincolato per spese correnti", "123,00"},
             {"Fondo pluriennale vincolato per spese in conto capitale", "45,00"}}},
        {1, {{"Entrate del titolo 3", "0,00 100,00 100,00 0,00 0,00 50,00 -50,00 50,00"}}},
        {3, {{"Missione 1", "0,00 1.700,00 1.700,00 600,00 0,00 1.700,00 25,00 1.100,00"}}},
        {4, {{"Spese del titolo 1", "0,00 1.000,00 1.000,00 600,00 0,00 1.000,00 25,00 400,00"},
             {"Spese del titolo 2", "0,00 700,00 700,00 0,00 0,00 700,00 0,00 700,00"}}},
        // the result of administration as the office left it
        {7, {{"Riscossioni", "20,00 1.300,00 1.320,00"}, {"Risultato di amministrazione", "0,00 -50,00 -50,00"}}},
        {11, {{"Macroaggregato 103", "0,00 400,00 400,00 100,00 0,00 400,00 0,00 300,00"}}},
        {13, {}}, // no repayment of loans
        {18, {{"Programma 2", "0,00 700,00 700,00 0,00 0,00 700,00 0,00 700,00"}}},
        {19, {}}, // no community funds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString printed = print(c.statement);
        if (c.lines.empty()) {
            EXPECT_TRUE(printed.isEmpty());
            EXPECT_EQ(lastText(), L("Dati non trovati"));
            continue;
        }
        ASSERT_FALSE(printed.isEmpty()) << lastText().toStdString();
        EXPECT_FALSE(printed.contains(L("9.999,00"))) << printed.toStdString();
        for (const auto& [label, figures] : c.lines)
            EXPECT_TRUE(LineOf(printed, L(label)).contains(L(figures))) << label << ": " << LineOf(printed, L(label)).toStdString();
    }
    // every other statement of the catalogue opens its view and prints or says it has no rows
    for (int k = 0; k < kStatements118; ++k) {
        form->RGCons118->SetItemIndex(k);
        EXPECT_TRUE(form->Stampa() || lastText() == L("Dati non trovati")) << k << ": " << lastText().toStdString();
    }
}

TEST_F(Cons118PrintTest, AStatementPrintedAgainForAnotherYearReadsThatYearAndTheDesignerNeedsTheRightToChangeLayouts)
{
    open();
    EXPECT_TRUE(form->TBModReport->isHidden());
    EXPECT_TRUE(print(1).contains(L("Entrate del titolo 3")));
    form->EdtEsercizio->SetLookupValue(QString::number(kYear - 1));
    const QString before = print(0);
    EXPECT_TRUE(LineOf(before, L("Totale TITOLO 1")).contains(L("9.999,00"))) << before.toStdString();
    EXPECT_FALSE(before.contains(L("Entrate del titolo 3")));
    // back to the year after another statement: its rows again
    print(11);
    form->EdtEsercizio->SetLookupValue(QString::number(kYear));
    const QString after = print(0);
    EXPECT_TRUE(after.contains(L("Tipologia 102")));
    EXPECT_FALSE(after.contains(L("9.999,00")));

    grantLayoutEditing();
    form.reset();
    open();
    EXPECT_FALSE(form->TBModReport->isHidden());
}

} // namespace
