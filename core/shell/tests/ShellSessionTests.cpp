/*
 * Runs the mail and workflow routines against a fixture database to check that they take their
 * options from the CFOPZIONI table while a shell session is installed and find none once it is
 * removed. The session and the script host are global, so each test resets both at its end, with a
 * null procedure and an empty host.
 */
#include "core/data/StoredCall.h"
#include "core/shell/Mail.h"
#include "core/shell/ShellSession.h"
#include "core/shell/Workflow.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;

TEST(ShellSession, RoutinesReadTheBodysOptionsUntilLogOut)
{
    corvan::testing::BodyFixture body;
    TCVStoredProc proc(body.connectionName(), body.bodyUser());
    db::SqlRunner sql(body.connection());
    // Clears the rows the fixture may already hold, so each option has just the value inserted
    // below.
    sql.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE IN ('APPWORKFLOW', 'SMTPSERVER')"));
    sql.exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES ('APPWORKFLOW', 'PLIMO')"));
    sql.exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES ('SMTPSERVER', 'posta.comune.prova')"));

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("script.txt"));
    // Here sh plays the script host: with -c, the argument after the command becomes $0, so cat
    // copies its standard input to out. Whether that file exists tells whether the host was run.
    SetWorkflowScriptHost(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), out });
    QStringList lines { QStringLiteral("x"), QStringLiteral("id=") };

    InstallShellSession(&proc);
    EXPECT_EQ(shell::ReadMailSettings(shell::CurrentMailContext()).host, QStringLiteral("posta.comune.prova"));
    EXPECT_TRUE(ShowActInWorkflow(QStringLiteral("Atto"), QStringLiteral("9"), lines));
    EXPECT_TRUE(QFile::exists(out));

    // The session was given a pointer to the local proc, so it ends before the test returns.
    InstallShellSession(nullptr);
    // Without this the file of the first run would still be there and the last check could not
    // show that the host stayed idle.
    QFile::remove(out);
    EXPECT_TRUE(shell::ReadMailSettings(shell::CurrentMailContext()).host.isEmpty());
    EXPECT_FALSE(ShowActInWorkflow(QStringLiteral("Atto"), QStringLiteral("9"), lines));
    EXPECT_FALSE(QFile::exists(out));
    SetWorkflowScriptHost(QString(), {});
}

TEST(ShellSession, WorkflowProductIsFoundWhateverTheCaseOfTheOptionsName)
{
    corvan::testing::BodyFixture body;
    TCVStoredProc proc(body.connectionName(), body.bodyUser());
    db::SqlRunner sql(body.connection());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("script.txt"));
    SetWorkflowScriptHost(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), out });
    // Installed before the rows below are written, so the option has to be read after
    // installation.
    InstallShellSession(&proc);
    for (const char* name : { "APPWORKFLOW", "AppWorkflow", "appworkflow" }) {
        // UPPER catches the row of the previous pass whatever its case, leaving only the spelling
        // under test in the table.
        sql.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'APPWORKFLOW'"));
        sql.exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES (?, 'PLIMO')"), { QString::fromLatin1(name) });
        QFile::remove(out);
        QStringList lines { QStringLiteral("x"), QStringLiteral("id=") };
        EXPECT_TRUE(ShowActInWorkflow(QStringLiteral("Atto"), QStringLiteral("9"), lines)) << name;
        EXPECT_TRUE(QFile::exists(out)) << name;
    }
    InstallShellSession(nullptr);
    SetWorkflowScriptHost(QString(), {});
}
