#pragma once
// The chapters form with what lies around its chapters: the movements (commitments, payment orders,
// assessments, collection orders and their acts), the budget cycle's tables and the loans.

#include "CapitoliPEGFixture.h"

#include "values/Formats.h"

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/loans/LoansDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

namespace corvan::budget::testing {

class PegLinkedTest : public CapitoliPEGTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterCreditorsDatabase();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterBudgetPreparationDatabase();
        db::RegisterLoansDatabase();
    }
    // An amount as the footers and figures show it.
    static QString Euro(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }
};

} // namespace corvan::budget::testing
