/*
 * Gives a test a database with the signatures' tables and a session already open in it. SetUp
 * takes the connection of the test database, begins a session there, makes its key the current
 * session code and then connects the client's session and call object over the same connection.
 * Signatures are inserted through the stored calls with that key, so SetUp must have run first.
 * TearDown clears the session code, which outlives the fixture.
 */
#pragma once
// A body's schema with the signatures' tables, an open session, and the session of the client over it.

#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/print/FirmeDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

namespace corvan::print::testing {

// The signatures' tables with their document kinds, prepared once per run.
inline corvan::testing::SchemaRecipe SignaturesRecipe()
{
    db::RegisterPrintDatabase();
    return corvan::testing::ModulesRecipe(QStringLiteral("signature-kinds"), db::SchemaKind::Body,
                                          [](QSqlDatabase c) { db::LoadFirmeKinds(c); });
}

class PrintDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = test.connection();
        // Kept as text because the stored calls below take their arguments as strings.
        ses = QString::number(db::BeginSession(conn, 1, QStringLiteral("ROSSI"), QStringLiteral("PC1")));
        SetSessionCode(ses);
        // The client's session is given the connection by name, and the name must be set before
        // connecting.
        session.setConnectionName(conn.connectionName());
        session.setConnected(true);
        proc = TCVStoredProc(conn.connectionName(), test.schemaUser());
    }
    void TearDown() override { SetSessionCode(QString()); }

    // Inserts a signature and links it to the document kinds; returns its key.
    QString addSignature(const QString& title, const QString& firma, const QString& start, const QString& end, int role,
                         const QStringList& kinds)
    {
        // The last argument, "?", holds the place of the new key.
        auto r = db::ExecuteCall(conn, test.schemaUser(), QStringLiteral("PkGestServ"), QStringLiteral("fnCFFirmeIns"),
                                 {title, QStringLiteral("Nome"), QStringLiteral("Cognome"), start, end, firma, QString::number(role), ses,
                                  QStringLiteral("?")});
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // Index 8 is the ninth argument, the "?" above, which carries the key after the call.
        const QString id = r.values.value(8);
        for (const QString& k : kinds) {
            const QString kind = db::SqlRunner(conn).scalar(QStringLiteral("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = ?"), {k}).toString();
            auto a = db::ExecuteCall(conn, test.schemaUser(), QStringLiteral("PkGestServ"), QStringLiteral("fnCFFirmeAttiIns"),
                                     {id, kind, ses, QStringLiteral("?")});
            EXPECT_EQ(a.result, 1) << a.errDiag.toStdString();
        }
        return id;
    }
    int count(const QString& sql, const QVariantList& values = {}) { return db::SqlRunner(conn).scalar(sql, values).toInt(); }

    // Declared first so that it is destroyed last, after the members that use its connection.
    corvan::testing::TestDatabase test{QStringLiteral("CORVAN021008"), SignaturesRecipe()};
    QSqlDatabase conn;
    QString ses;
    TCVOraSession session;
    TCVStoredProc proc;
};

} // namespace corvan::print::testing
