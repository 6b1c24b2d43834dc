#pragma once
// A body's schema with the catalogue's functions and the demo menu, and the catalogue's windows
// pointed at it as the logged-in ADMIN.

#include "corvan_paths.h"
#include "core/data/StoredCall.h"
#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/menu/MenuDatabase.h"
#include "database/print/CatalogueDatabase.h"
#include "print/PrintClass.h"
#include "print/catalogue/CatalogueContext.h"
#include "testing/BodyFixture.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace catalogue_test {

class MapOptions final : public corvan::print::OptionSource {
public:
    std::optional<QString> option(const QString& name, QChar language) const override
    {
        if (language != QLatin1Char('0') || !values.contains(name))
            return std::nullopt;
        return values.value(name);
    }
    QHash<QString, QString> values { { QStringLiteral("TIPENTE"), QStringLiteral("COMUNE DI") },
        { QStringLiteral("NOMENTE"), QStringLiteral("ESEMPIO") } };
};

struct CatalogueBody {
    CatalogueBody()
    {
        corvan::db::RegisterMenuDatabase();
        corvan::db::RegisterCatalogueDatabase();
        body = std::make_unique<corvan::testing::BodyFixture>();
        proc = corvan::TCVStoredProc(body->connectionName(), body->bodyUser());
        corvan::SetSessionCode(body->sessionText());
        QSqlQuery q(body->connection());
        q.exec(QStringLiteral("SELECT IDRUTENTE FROM CFUTENTI WHERE DESUTENTE = 'ADMIN'"));
        if (q.next())
            userId = q.value(0).toLongLong();
        corvan::catalogue::CatalogueEnvironment env;
        env.database = [this] { return body->connection(); };
        env.storedProc = [this] { return &proc; };
        env.userName = [] { return QStringLiteral("ADMIN"); };
        env.userId = [this] { return userId; };
        env.options = [this] { return &options; };
        corvan::catalogue::SetCatalogueEnvironment(env);
        corvan::print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    }
    ~CatalogueBody()
    {
        corvan::catalogue::SetCatalogueEnvironment({});
        corvan::SetSessionCode(QString());
    }
    QSqlDatabase db() { return body->connection(); }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db());
        if (values.isEmpty()) {
            // PostgreSQL prepares no DDL
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
            return;
        }
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
    void addReport(const QString& code, const QString& des, const QString& sql, const QString& type, const QString& folder,
        const QVariant& collMenu = QVariant(QMetaType(QMetaType::QString)))
    {
        exec(QStringLiteral("INSERT INTO CFQUERY (CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME, COLLMENU) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
            { code, des, sql, type, folder, collMenu });
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    corvan::TCVStoredProc proc;
    qint64 userId = 1;
    MapOptions options;
};

} // namespace catalogue_test
