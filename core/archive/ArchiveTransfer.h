#pragma once
// Export and import of a body's schema as one dump file.
// - SQLite: the dump is a copy of the schema's file made with SQLite's online backup (consistent while
//   others work); the import restores it, page by page, into the file of the user to generate.
// - PostgreSQL: pg_dump (custom format, the one schema) and pg_restore in one transaction, run with an
//   argument list; the password reaches them only through the environment (or the service and password
//   files of libpq), never on the command line. The dump keeps the name of the schema it came from; an
//   import into another name moves a schema of the origin's name aside while it runs and back after.
//   The schema an import replaces is set aside, not dropped, until the restore has succeeded.
// The connection given is the body's session: host, port, database and account are its own.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace corvan::archive {

// Percent done, 0 to 100.
using TransferProgress = std::function<void(int percent)>;

struct TransferOutcome {
    bool ok = false;
    QString error; // Italian, with the path and the reason
};

// The folder of the transfers: the program's folder followed by "IMPORTEXPORT", unless set.
QString TransferFolder();
void SetTransferFolder(const QString& folder);

// "_" year "_" month "_" day.
QString DateStamp(const QDate& date);
// "EXPORT" + schema user + date stamp + ".dmp".
QString ExportFileName(const QString& schemaUser, const QDate& date);

// The PostgreSQL program (pg_dump, pg_restore): CORVAN_PG_BINDIR, else the installed PostgreSQL 15,
// else the path.
QString PgToolPath(const QString& tool);

// The schema of the session: the SQLite file's user name or PostgreSQL's current schema.
QString SessionSchema(QSqlDatabase db);

TransferOutcome ExportSchema(QSqlDatabase db, const QString& dumpFile, const TransferProgress& progress = {});

// True when a schema of that user already exists beside the session's (SQLite file, PostgreSQL schema).
bool TargetSchemaExists(QSqlDatabase db, const QString& targetUser);

// Restores the dump (which holds originUser's schema) as targetUser's schema, replacing one that
// exists. The caller asks before replacing. User names are plain identifiers.
TransferOutcome ImportSchema(QSqlDatabase db, const QString& dumpFile, const QString& originUser,
                             const QString& targetUser, const TransferProgress& progress = {});

} // namespace corvan::archive
