#pragma once
// A body's schema with the register's reference data, a session of the program over it and helpers
// that write through the stored functions, for the payment forms' tests.

#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "testing/ScriptedResponder.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace corvan::creditors::testing {

class PaymentFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db::RegisterCreditorsDatabase();
        conn = tdb.connection();
        db::CreateSchema(conn, db::SchemaKind::Body);
        db::RunInTransaction(conn, [](db::SqlRunner& sql) { db::LoadReferenceData(sql); });
        ses = QString::number(db::BeginSession(conn, 1, QStringLiteral("ROSSI"), QStringLiteral("PC1")));
        SetSessionCode(ses);
        session.setConnectionName(conn.connectionName());
        session.setConnected(true);
        // A bilingual body, Italian first, as the demo: the language columns are in play.
        session.setMultiLangOrd(QStringLiteral("0S1S----0"));
        proc = TCVStoredProc(conn.connectionName(), tdb.schemaUser());
    }
    void TearDown() override { SetSessionCode(QString()); }

    db::CallResult call(const QString& fn, QStringList args) {
        for (QString& a : args)
            if (a == QLatin1String("<SES>")) a = ses;
        return db::ExecuteCall(conn, tdb.schemaUser(), QStringLiteral("PkGestServ"), fn, args);
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db::SqlRunner(conn).scalar(sql, values); }

    QString insertCompany(const QString& name, const QString& vat) {
        const db::CallResult r = call(QStringLiteral("fnCFAnagrCredDebIns"),
                                      {"C", "G", "N", name, "", "", "", "", "", "", "", "", "", "", "VIA ROMA 1", "21008", vat,
                                       vat, "N", "", "", "39100", "", "<SES>", ""});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(24);
    }
    // A bank (kind "0") and one branch of it (kind "1"); returns {bank, branch}.
    QPair<QString, QString> insertBank(const QString& abi, const QString& name, const QString& nation, const QString& cab) {
        db::CallResult b = call(QStringLiteral("fnBancAgenzIns"),
                                {"0", abi, name, nation, "", "", "", "", "", "", "", "", "", "<SES>", "", ""});
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        const QString bank = b.values.value(14);
        b = call(QStringLiteral("fnBancAgenzIns"), {"1", "", "", "", bank, cab, "Filiale " + name, "Via Roma 1", "39100",
                                                   "Bolzano", "BZ", "", "", "<SES>", "", ""});
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        return {bank, b.values.value(15)};
    }

    // Runs action on the next modal dialog that opens (the payee dialog), from inside its event loop.
    void onNextModal(std::function<void(QWidget*)> action) {
        QTimer::singleShot(0, [action] {
            QWidget* w = QApplication::activeModalWidget();
            if (w) action(w);
        });
    }

    corvan::testing::TestDatabase tdb;
    QSqlDatabase conn;
    QString ses;
    TCVOraSession session;
    TCVStoredProc proc;
    corvan::testing::ScriptedResponder boxes;
};

} // namespace corvan::creditors::testing
