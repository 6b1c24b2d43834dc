#pragma once
// A demo body on the engine of the run with the register's session and stored-call object set, as
// the log-in leaves them, and a scripted answerer for every message box.

#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "creditors/FrmDMServizi.h"
#include "database/creditors/CreditorsCalls.h"
#include "database/creditors/CreditorsDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::creditors::testing {

class RegisterBodyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db::RegisterCreditorsDatabase(); }

    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        SetSessionCode(body->sessionText());
        TDMServizi::SetConnection(&session, &proc);
    }
    void TearDown() override
    {
        TDMServizi::SetConnection(nullptr, nullptr);
        SetSessionCode(QString());
    }

    QSqlQuery run(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(body->connection());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        return q;
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q = run(sql, values);
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    int count(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }
    // The subject's lock, as the register takes it before it changes the subject or opens a dialog on it.
    void lockSubject(const QString& code)
    {
        QStringList lock{code, GetSessionCode(), value(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()}),
                         QStringLiteral("?")};
        ASSERT_TRUE(CallStoredFunction(proc, QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebRlkDph"), lock));
    }
    // Enables or disables a subject as the register's "Abilita/Disabilita" does: under its lock.
    void setSubjectActive(const QString& code, bool active)
    {
        lockSubject(code);
        ASSERT_TRUE(Call<sf::fnCFAnCredDebAttUpd>(proc,
            { .IDCREDDEB = sf::Integer::entered(code),
                .NONUSATO = QString(),
                .INDATTIVO = active ? QStringLiteral("S") : QStringLiteral("N") })
                        .has_value());
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVOraSession session;
    TCVStoredProc proc;
    corvan::testing::ScriptedResponder boxes;
};

} // namespace corvan::creditors::testing
