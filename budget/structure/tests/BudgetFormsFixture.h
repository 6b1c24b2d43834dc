#pragma once
// A demo body with the budget tables, the budget forms' session and stored-call object set as the
// log-in leaves them, the templates of the source tree, a scripted answerer for every message box,
// and the text of a report as its PDF reads.

#include "corvan_paths.h"
#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Function.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::budget::testing {

// A registered function replaced for one test by one that refuses (with the refusal's level in
// LIVELLO when given); the real one comes back after.
struct RefusingFunction {
    RefusingFunction(const char* package, const char* name, const char* diag, const char* level = nullptr)
    {
        saved = *db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name));
        db::ReplaceFunction(saved.package, saved.name, saved.params, [diag, level](db::CallContext& c) {
            if (level)
                c.setOutput(QStringLiteral("LIVELLO"), QString::fromUtf8(level));
            return c.fail(QString::fromUtf8(diag));
        });
    }
    ~RefusingFunction() { db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl); }
    db::StoredFunction saved;
};

class BudgetBodyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db::RegisterEconomicDatabase();
        db::RegisterBudgetStructureDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        SetSessionCode(body->sessionText());
        SetBudgetConnection(&session, &proc);
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    }
    void TearDown() override
    {
        print::setProgramFolder({});
        SetBudgetConnection(nullptr, nullptr);
        SetSessionCode(QString());
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(body->connection());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        return q.next() ? (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString()) : QStringLiteral("<none>");
    }
    // A statement of the test's own fixture rows, its values bound.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(body->connection());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // The text of a document as pdftotext reads it (a copy stays in CORVAN_KEEP_PRINTS when set).
    static QString DocumentText(const report::Document& doc, const QString& name)
    {
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        const QString pdf = (keep.isEmpty() ? dir.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
        QString error;
        EXPECT_TRUE(report::exportPdf(doc, pdf, &error)) << error.toStdString();
        if (!keep.isEmpty())
            report::exportPng(doc, keep + QLatin1Char('/') + name + QStringLiteral(".png"));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVOraSession session;
    TCVStoredProc proc;
    corvan::testing::ScriptedResponder boxes;
};

} // namespace corvan::budget::testing
