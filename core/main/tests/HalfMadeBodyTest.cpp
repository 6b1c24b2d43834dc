// The program never works on a body whose making was stopped: the connection names it and what to do.

#include "core/data/DataSet.h"
#include "core/main/FrmDMMain.h"
#include "testing/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;

TEST(HalfMadeBody, TheConnectionRefusesItAndAMissingOneIsNamedNotMade)
{
    // The body here is a SQLite file built by hand in a temporary folder, which a PostgreSQL run
    // would not open.
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "the embedded default's files";
    QTemporaryDir data;
    // The two variables hold for the whole process, so their values are kept to be put back at the
    // end of the test.
    const QByteArray oldData = qgetenv("CORVAN_DATA"), oldEngine = qgetenv("CORVAN_ENGINE");
    qputenv("CORVAN_DATA", data.path().toLocal8Bit());
    qputenv("CORVAN_ENGINE", "sqlite");
    {
        // tables begun, no version: what a stopped making leaves
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("half"));
        db.setDatabaseName(data.filePath(QStringLiteral("CORVAN021008.sqlite")));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE CFOPZIONI (DESOPZIONE VARCHAR(35))")));
        db.close();
    }
    // The connection is removed after the block, once the QSqlDatabase handle is gone; Qt warns
    // that a connection is still in use otherwise.
    QSqlDatabase::removeDatabase(QStringLiteral("half"));
    {
        TDMMain dm;
        dm.UseInstallation(InstallationSettings {});
        // The user name selects the file: CORVAN021008 leads to CORVAN021008.sqlite in the
        // CORVAN_DATA folder.
        dm.Connection->setUserName(QStringLiteral("CORVAN021008"));
        try {
            dm.Connection->setConnected(true);
            ADD_FAILURE() << "a half-made body was used";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message().toStdString(), "Il database CORVAN021008 non è completo: va creato di nuovo (corvan-db demo o create)");
        }
        dm.Connection->setUserName(QStringLiteral("CORVAN099999"));
        try {
            dm.Connection->setConnected(true);
            ADD_FAILURE() << "a missing body was opened";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(data.filePath(QStringLiteral("CORVAN099999.sqlite")))) << e.message().toStdString();
        }
        // SQLite creates a missing file when it opens one for writing, so the error alone would
        // not prove that nothing was made on disk.
        EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("CORVAN099999.sqlite"))));
    }
    qputenv("CORVAN_DATA", oldData);
    qputenv("CORVAN_ENGINE", oldEngine);
}
