#pragma once
// A demo body with the budget structure's tables for the database tests, and the few ways they read
// and write it: rows of a statement as "a|b|c" texts (null as "<null>"), a row of a declared table,
// and the assignment of a manager to a centre.

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <QDate>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::db::testing {

class StructureDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // the demo year's budget is approved; these tests change its plan as while it is prepared
        SqlRunner(body->connection()).exec(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'ANNOAPPBIL'"), {QString::number(year - 1)});
    }

    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        return corvan::testing::RowTexts(body->connection(), sql, values);
    }
    void insert(const char* table, const QVariantHash& values)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(QString::fromLatin1(table)), values); });
    }
    QString assignment(int centre, const char* manager)
    {
        return SqlRunner(body->connection())
            .scalar(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"), {centre, QString::fromLatin1(manager)})
            .toString();
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    const int year = QDate::currentDate().year();
};

} // namespace corvan::db::testing
