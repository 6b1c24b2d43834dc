#include "database/engine/Connection.h"
#include "testing/TestDatabase.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace corvan::db;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool on a data folder (SQLite) or a database of its own (PostgreSQL) made for the test.
class CorvanDbToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (corvan::testing::IsPostgresRun()) {
            settings = ServerSettings::fromEnvironment();
            settings.engine = EngineKind::PostgreSQL;
            database = QStringLiteral("corvan_tool_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            server(QStringLiteral("CREATE DATABASE %1").arg(database));
            base = { QStringLiteral("--engine"), QStringLiteral("postgres"), QStringLiteral("--pg-host"), settings.pgHost,
                QStringLiteral("--pg-port"), QString::number(settings.pgPort), QStringLiteral("--pg-database"), database };
            if (!settings.pgUser.isEmpty())
                base << QStringLiteral("--pg-user") << settings.pgUser;
        } else {
            base = { QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--data"), dir.path() };
        }
    }
    void TearDown() override
    {
        if (!database.isEmpty())
            server(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    }

    void server(const QString& sql)
    {
        const QString name = QStringLiteral("tooltest_admin");
        {
            QSqlDatabase db = OpenServerConnection(settings, name);
            SqlRunner(db).execDirect(sql);
        }
        CloseConnection(name);
    }

    ToolRun run(const QStringList& args, const QString& password = QStringLiteral("Prova-1"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVAN_PWHASH_LIMITS"), QStringLiteral("min"));
        if (password.isEmpty())
            env.remove(QStringLiteral("CORVAN_ADMIN_PASSWORD"));
        else
            env.insert(QStringLiteral("CORVAN_ADMIN_PASSWORD"), password);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CORVAN_DB_TOOL), base + args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return ToolRun { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
    }

    QTemporaryDir dir;
    ServerSettings settings;
    QString database;
    QStringList base;
};

TEST_F(CorvanDbToolTest, DemoThenAnEntityInsShowsItsRowThroughSql)
{
    ToolRun r = run({ QStringLiteral("demo") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({ QStringLiteral("demo") });
    EXPECT_EQ(r.exitCode, 1) << "an existing demo is not overwritten";
    EXPECT_TRUE(r.err.contains(QStringLiteral("--force")));
    r = run({ QStringLiteral("demo"), QStringLiteral("--force") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Options are written only by the maintenance staff: the function refuses, the tool says why, exit 1.
    r = run({ QStringLiteral("call"), QStringLiteral("pkContPerson.fncfOpzioniIns"), QStringLiteral("PROVA"), QStringLiteral("x"), QString(), QStringLiteral("?") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("ERRDIAG: Operazione riservata all'assistenza"))) << r.out.toStdString();

    r = run({ QStringLiteral("call"), QStringLiteral("pkContPerson.fnCFMenuLavoriIns"), QStringLiteral("O'Brien‡O'Brien DE"), QStringLiteral("N"),
        QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), QString(), QStringLiteral("Prova, con virgola"), QString(), QStringLiteral("?") });
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Result: 1"))) << r.out.toStdString();

    r = run({ QStringLiteral("sql"), QStringLiteral("SELECT DESMENULAVORO, DESMENULAVORO__1, DTAFINE FROM CFMENULAVORI") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("O'Brien       | O'Brien DE       | 2024-02-29"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("(1 riga)")));
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT DESMENULAVORO, NOTE FROM CFMENULAVORI") });
    EXPECT_EQ(r.out, QStringLiteral("DESMENULAVORO,NOTE\nO'Brien,\"Prova, con virgola\"\n"));
    r = run({ QStringLiteral("sql"), QStringLiteral("--common"), QStringLiteral("SELECT USERNAME FROM CFCONNESSIONI") });
    EXPECT_TRUE(r.out.contains(QStringLiteral("CORVAN021008")));
}

TEST_F(CorvanDbToolTest, SqlNeverWrites)
{
    ASSERT_EQ(run({ QStringLiteral("demo") }).exitCode, 0);
    const QStringList count { QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) AS N FROM CFOPZIONI") };
    const QString before = run(count).out;
    EXPECT_NE(before, QStringLiteral("N\n0\n"));
    for (const char* sql : { "DELETE FROM CFOPZIONI", "COMMIT; DELETE FROM CFOPZIONI", "SELECT 1; DELETE FROM CFOPZIONI" })
        EXPECT_EQ(run({ QStringLiteral("sql"), QString::fromLatin1(sql) }).exitCode, 1) << sql;
    EXPECT_EQ(run(count).out, before);
}

TEST_F(CorvanDbToolTest, WrongUsageExitsWithTwoAndSaysWhy)
{
    ASSERT_EQ(run({ QStringLiteral("demo") }).exitCode, 0);
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        { {}, "uso: corvan-db" },
        { { QStringLiteral("boh") }, "comando sconosciuto: boh" },
        { { QStringLiteral("--engine"), QStringLiteral("oracle"), QStringLiteral("sql"), QStringLiteral("SELECT 1") }, "motore sconosciuto" },
        { { QStringLiteral("call"), QStringLiteral("pkNessuno.fnNiente") }, "Funzione sconosciuta: pkNessuno.fnNiente" },
        { { QStringLiteral("call"), QStringLiteral("pkContPerson.fncfOpzioniIns"), QStringLiteral("X") }, "vuole 5 argomenti" },
        { { QStringLiteral("sql") }, "una sola interrogazione" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
}

TEST_F(CorvanDbToolTest, CreateAndUpgradeABodysSchema)
{
    ToolRun r = run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") }).exitCode, 1);
    r = run({ QStringLiteral("upgrade"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({ QStringLiteral("sql"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205"), QStringLiteral("SELECT COUNT(*) AS N FROM CFVERSIONI") });
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n2\n"))) << r.out.toStdString();
    EXPECT_EQ(run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("X;DROP") }).exitCode, 2);
}

} // namespace
