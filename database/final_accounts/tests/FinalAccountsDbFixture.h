#pragma once
// A prepared body with the modules the final account reads (movements, expenditure, revenue), on the
// engine of the run, with the calls and row texts the tests of the final account's database use.

#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <gtest/gtest.h>
#include <memory>

namespace corvan::db::testing {

class FinalAccountsDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
        RegisterFinalAccountsDatabase();
    }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }
    CallResult call(const char* package, const char* fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), QString::fromUtf8(package), QString::fromUtf8(fn), args);
    }
    QStringList rows(const char* sql, const QVariantList& values = {})
    {
        return corvan::testing::RowTexts(body->connection(), QString::fromUtf8(sql), values);
    }
    std::unique_ptr<corvan::testing::BodyFixture> body;
};

} // namespace corvan::db::testing
