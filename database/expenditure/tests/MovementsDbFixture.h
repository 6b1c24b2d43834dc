#pragma once
// A demo body with one movement of each kind, locked by ADMIN's session as the forms' modify mode
// locks it, and calls of the movement functions by package and name.

#include "database/budget/structure/Figures.h"
#include "database/engine/Call.h"
#include "database/engine/Connection.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/DeclaredCalls.h"
#include "testing/DemoRows.h"
#include "testing/RacingCalls.h"
#include "testing/TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace corvan::db::testing {

// The session placeholder in call arguments: replaced by the calling session's code.
inline const QString kSes = QStringLiteral("<SES>");

class MovementsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        codCdr = value(QStringLiteral("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        subject = value(QStringLiteral("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
        other = value(QStringLiteral("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB"));
    }

    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    qint64 cents(const QString& sql, const QVariantList& values = {}) { return SqlRunner(body->connection()).scalar(sql, values).toLongLong(); }
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    // A movement header, locked by `session` through its entity's RLkDph.
    void header(const QString& package, const QString& entity, const QString& table, const QString& key, qint64 id,
                QVariantHash values, qint64 session = 0)
    {
        values.insert(key, id);
        values.insert(QStringLiteral("ESER"), 2026);
        insert(table, values);
        lock(package, entity, table, key, id, session ? session : body->sessionCode());
    }
    void lock(const QString& package, const QString& entity, const QString& table, const QString& key, qint64 id, qint64 session)
    {
        const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, key), {id});
        const CallResult r = call(package, QStringLiteral("fn%1RLkDph").arg(entity), {QString::number(id), kSes, stamp, QStringLiteral("?")}, session);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // A call through the function's declaration, as a form makes it (0: the body's session).
    template <class Fn> CallResult declared(const typename Fn::In& in, qint64 session = 0)
    {
        return corvan::testing::CallDeclared<Fn>(
            body->connection(), body->bodyUser(), in, session ? session : body->sessionCode());
    }
    CallResult call(const QString& package, const QString& fn, QStringList args, qint64 session = 0)
    {
        for (QString& a : args)
            if (a == kSes)
                a = QString::number(session ? session : body->sessionCode());
        return ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    // Each of `sessions` calls the function on a connection of its own, all at the same moment, with
    // the arguments `args` gives for it (kSes: its session); how many calls were written.
    int race(const std::vector<qint64>& sessions, const QString& package, const QString& fn, const std::function<QStringList(size_t)>& args)
    {
        std::vector<corvan::testing::RacingCall> calls;
        for (size_t i = 0; i < sessions.size(); ++i) {
            QStringList a = args(i);
            for (QString& v : a)
                if (v == kSes)
                    v = QString::number(sessions[i]);
            calls.push_back({package, fn, a});
        }
        int written = 0;
        for (const CallResult& r : corvan::testing::RaceCalls(*body, calls))
            written += r.result == 1 ? 1 : 0;
        return written;
    }

    // What the chapter `chapter` of `side` has committed (assessed), liquidated and ordered (collected),
    // by the figures' one definition: "committed liquidated ordered".
    QString chapterFigures(figures::Side side, qint64 chapter)
    {
        const auto of = [&](const QString& sql) { return QString::number(cents(QStringLiteral("SELECT COALESCE((%1), 0)").arg(sql), {chapter})); };
        return QStringList{of(figures::ChapterCommitted(side, QStringLiteral("?"))),
                           side == figures::Side::Revenue ? QStringLiteral("0") : of(figures::ChapterLiquidated(QStringLiteral("?"))),
                           of(figures::ChapterOrdered(side, QStringLiteral("?")))}
            .join(QLatin1Char(' '));
    }

    // The demo body's movements of both sides, and what hangs on them, give way to a test's own
    // movements of the same years.
    void clearDemoMovements() { corvan::testing::ClearDemoMovements(body->connection()); }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    QString codCdr, subject, other;
};

} // namespace corvan::db::testing
