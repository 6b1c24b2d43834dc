/*
 * Gives each test its own database with a connected session over it, and helpers to run
 * statements, read one value, fill a table and build queries. SetUp takes the connection from tdb
 * and passes the session its name, so the test's own statements and the session's data sets share
 * one connection. A derived fixture must call this SetUp before it creates tables.
 */
#pragma once
// A fresh schema on the run's engine with a connected session over it.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "testing/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        session = std::make_unique<corvan::TCVOraSession>();
        session->setConnectionName(db.connectionName());
        session->setConnected(true);
    }
    void TearDown() override
    {
        // The session goes first, then the connection handle, and tdb only afterwards as a member,
        // so no handle is still held when the database is dropped.
        session.reset();
        db = QSqlDatabase();
    }

    // Runs a statement with bound values; fails the test on error.
    void exec(const QString& sql, const QVariantList& binds = {}, QSqlDatabase on = QSqlDatabase())
    {
        // Without a valid connection in on, the statement runs on the fixture's own.
        QSqlQuery q(on.isValid() ? on : db);
        if (binds.isEmpty()) { // PostgreSQL prepares no DDL
            ASSERT_TRUE(q.exec(sql)) << qPrintable(q.lastError().text()) << " " << qPrintable(sql);
            return;
        }
        ASSERT_TRUE(q.prepare(sql)) << qPrintable(q.lastError().text()) << " " << qPrintable(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text()) << " " << qPrintable(sql);
    }
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(db);
        // A failed statement or a missing row comes back as a text, so the caller's comparison
        // fails and shows the error.
        if (!q.exec(sql) || !q.next())
            return QVariant(QStringLiteral("<error: %1>").arg(q.lastError().text()));
        return q.value(0);
    }
    // n rows 1..n in one statement (both engines run recursive WITH).
    void fillNumbers(const QString& table, int n)
    {
        // IMPORTO is in cents: row 12 gets 1200, which an Amount column shows as 12,00.
        exec(QStringLiteral("INSERT INTO %1 (ID, NAME, IMPORTO) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %2) "
                            "SELECT n, 'Nome ' || n, n * 100 FROM c")
                 .arg(table)
                 .arg(n));
    }
    // The query gets a bare pointer to the session, so it must be gone before TearDown; a local of
    // the test body is.
    std::unique_ptr<corvan::TCVOraQuery> query(const QString& sql, const QString& name = QStringLiteral("Q"))
    {
        auto q = std::make_unique<corvan::TCVOraQuery>(session.get(), sql);
        q->setObjectName(name);
        return q;
    }

    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    std::unique_ptr<corvan::TCVOraSession> session;
};
