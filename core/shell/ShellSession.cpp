/*
 * Switches the mail routines and the workflow's product lookup to a session's connection, or
 * clears both when given null.
 */
#include "core/shell/ShellSession.h"

#include "core/data/StoredCall.h"
#include "core/shell/Mail.h"
#include "core/shell/Workflow.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace corvan {

void InstallShellSession(const TCVStoredProc* proc)
{
    if (!proc) {
        DisconnectMailServer();
        shell::SetMailContext({});
        SetWorkflowProductReader({});
        return;
    }
    shell::SetMailContext(shell::MailContextForSession(proc));
    const QString connection = proc->connectionName();
    // Captures the connection's name, not proc, and queries again at each call, so a changed
    // option is seen at once.
    SetWorkflowProductReader([connection]() -> QString {
        // false: a closed connection is not reopened here.
        QSqlQuery q(QSqlDatabase::database(connection, false));
        // option names are read ignoring their case, as the mail options are
        q.prepare(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'APPWORKFLOW'"));
        return q.exec() && q.next() ? q.value(0).toString().trimmed() : QString();
    });
}

} // namespace corvan
