#pragma once
// The final-account tests' fixture: the movements and the final account registered on the budget
// cycle's body, and the year its chapters are planned for.

#include "budget/preparation/tests/CycleFormsFixture.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

namespace corvan::final_accounts::testing {

class FinalAccountTest : public corvan::budget::testing::BudgetCycleTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetCycleTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterFinalAccountsDatabase();
    }
    void SetUp() override
    {
        BudgetCycleTest::SetUp();
        year = value(QStringLiteral("SELECT MAX(ESER) FROM CFCAPITOLIPEG")).toInt();
        ASSERT_GT(year, 2000);
    }

    int year = 0;
};

} // namespace corvan::final_accounts::testing
