/*
 * Helpers that run SQL on a test connection, build the nations table and count rows. CreateNations
 * goes through Exec, which reports a failed statement to the running test, while Count signals
 * failure by its result.
 */
#pragma once
// Shared pieces of the table-form tests: a nations table on the test database and a session over it.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "testing/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::table::testsupport {

// A failed ASSERT leaves only this function, so the caller carries on. Without values the
// statement runs directly, unprepared.
inline void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    if (values.isEmpty()) {
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return;
    }
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

inline void CreateNations(QSqlDatabase db, const QStringList& names)
{
    Exec(db, QStringLiteral("CREATE TABLE TSTNAZIONI (IDRNAZIONE INTEGER PRIMARY KEY, DESNAZIONE VARCHAR(60), "
                            "CODISTATNAZ VARCHAR(3), TMSLOCK VARCHAR(25))"));
    // Ids start at 1 and codes at 101; the id rises only after its row is inserted.
    int id = 1;
    for (const QString& n : names)
        Exec(db, QStringLiteral("INSERT INTO TSTNAZIONI (IDRNAZIONE, DESNAZIONE, CODISTATNAZ) VALUES (?, ?, ?)"),
            {id, n, QString::number(100 + id)}), ++id;
}

// Gives -1 on failure, which no real count can equal.
inline int Count(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace corvan::table::testsupport
