#pragma once
// What the database tests of the budget preparation share: a fresh body with every module the
// preparation reads (movements for the closed years' assessments and commitments), and small
// helpers over its connection.

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::db::testing {

class PreparationDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
        RegisterBudgetPreparationDatabase();
    }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    // The first value of the first row as text, "<null>" for null.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    qint64 count(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toLongLong(); }
    // Every row as its values joined by "|", "<null>" for null.
    QStringList rows(const QString& sql)
    {
        QSqlQuery q = SqlRunner(body->connection()).query(sql, {});
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The column names of a view or table, upper case, in order.
    QStringList columnsOf(const QString& view)
    {
        QSqlQuery q = SqlRunner(body->connection()).query(QStringLiteral("SELECT * FROM ") + view + QStringLiteral(" WHERE 1 = 0"), {});
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << q.record().fieldName(i).toUpper();
        return out;
    }
    void option(const char* name, const QString& text)
    {
        exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {QString::fromUtf8(name)});
        exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {QString::fromUtf8(name), text});
    }
    QString optionOf(const char* name)
    {
        return value(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {QString::fromUtf8(name)});
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

} // namespace corvan::db::testing
