#pragma once
// What the tests of the variation forms share: a budget body with the main data module, the shared
// look-ups of the movement forms, the variation functions, a year of its own whose budget is
// approved, and chapters of that year under a centre and manager of the demo rows.

#include "budget/preparation/tests/CycleFormsFixture.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmVariazioni.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "movements/DMGestGenerale.h"

#include <QDate>
#include <memory>

namespace corvan::budget::testing {

class VariationsFormsTest : public BudgetCycleTest {
protected:
    static QString L(const char* s) { return QString::fromUtf8(s); }

    static void SetUpTestSuite()
    {
        BudgetCycleTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterBudgetVariationsDatabase();
    }
    void SetUp() override
    {
        BudgetCycleTest::SetUp();
        gestGenerale = std::make_unique<movements::TDMGestGenerale>();
        gestGenerale->SetSession(&session, &proc);
        gestGenerale->RipristinaQuery();
        option("ESERCORSO", yearText());
        option("ANNOAPPBIL", yearText());
        option("ESERCONSCHIUSO", QString::number(year - 1));
        option("ATTIVADLGS118", L("N"));
        DMMain->WorkDate = L("15/03/") + yearText();
        codCdr = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR IS NOT NULL AND CODRESP IS NOT NULL"));
        numCdr = value(L("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        codResp = value(L("SELECT CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        // two expenditure chapters of one unit, so that a PEG variation can move 100,00 from one to the other
        chapter(9801, "S", 101, 500000, 400000);
        chapter(9802, "S", 102, 300000, 300000);
        chapter(9803, "E", 201, 800000, 800000, "20");
    }
    void TearDown() override
    {
        gestGenerale.reset();
        BudgetCycleTest::TearDown();
    }

    QString yearText() const { return QString::number(year); }

    // A chapter of the test year under the fixture's centre, with its appropriation and cash in cents.
    void chapter(int id, const char* app, int cap, qint64 stanzini, qint64 cassa = 0, const char* ueb = "10")
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, STANZINI, IMPCASSA, TMSLOCK) "
               "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, 'T')"),
             {id, year, L(app), cap, L(ueb), codCdr.toLongLong(), stanzini, cassa});
    }

    // The variations form of a kind set up as its open procedure does, shown.
    std::unique_ptr<TFormVariazioni> openForm(int kind, const QString& rights = L("1111110000000000000"))
    {
        dm = std::make_unique<TDMVariazioni>();
        auto f = std::make_unique<TFormVariazioni>();
        f->Setup(dm.get(), L("Comune di Prova - Variazioni"), L("ADMIN"), kind, rights);
        f->show();
        return f;
    }

    std::unique_ptr<movements::TDMGestGenerale> gestGenerale;
    std::unique_ptr<TDMVariazioni> dm;
    const int year = QDate::currentDate().year() + 9;
    QString codCdr, numCdr, codResp;
};

} // namespace corvan::budget::testing
