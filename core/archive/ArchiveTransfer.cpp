/*
 * Copies one schema out to a dump file and back in, for SQLite and for PostgreSQL. ExportSchema
 * and ImportSchema check their input and branch on the engine of the connection: SQLite databases
 * are copied file to file with the online backup, while PostgreSQL schemas go through the external
 * tools pg_dump and pg_restore. Helpers return an error text that is empty on success, and the
 * callers wrap it into a TransferOutcome. Progress reaches the caller through an optional
 * callback. The folder set by SetTransferFolder is the one setting kept between calls.
 */
#include "core/archive/ArchiveTransfer.h"

#include "database/engine/Connection.h"
#include "database/engine/Sql.h"
#include "values/PrivateFiles.h"
#include "values/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

namespace corvan::archive {

namespace {
// Empty means that no folder was set; TransferFolder then works out the default on each call.
QString g_transferFolder;

// An empty callback is allowed. The percentage is bounded here, so a caller may overshoot: 104
// arrives as 100.
void report(const TransferProgress& p, int percent)
{
    if (p)
        p(qBound(0, percent, 100));
}

TransferOutcome fail(const QString& text) { return { false, text }; }

bool isPostgres(const QSqlDatabase& db) { return db::EngineOf(db) == db::EngineKind::PostgreSQL; }

// --- SQLite ---------------------------------------------------------------------------------------------

QString sqliteMessage(sqlite3* h, int rc)
{
    // SQLite normally hands out a handle even when opening fails, and that handle carries the
    // fuller message. Without one, the general text for the result code is all there is.
    return QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
}

// Copies database `from` into `to` with the online backup, a few pages at a time; a busy or locked
// file is waited for, at most about half a minute.
QString sqliteBackup(const QString& from, const QString& to, bool createTarget, const TransferProgress& progress)
{
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // A handle from a failed open still has to be closed, so every way out passes through here.
    // Messages that come from a handle must be fetched before this runs.
    auto closeAll = [&] {
        if (src)
            sqlite3_close_v2(src);
        if (dst)
            sqlite3_close_v2(dst);
    };
    int rc = sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString e = sqliteMessage(src, rc);
        closeAll();
        return QStringLiteral("impossibile aprire %1: %2").arg(from, e);
    }
    // Without SQLITE_OPEN_CREATE a missing target is an error. The export relies on that: its
    // target was made beforehand with its own access mode and must not be created anew with a
    // default one.
    const int flags = SQLITE_OPEN_READWRITE | (createTarget ? SQLITE_OPEN_CREATE : 0);
    rc = sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString e = sqliteMessage(dst, rc);
        closeAll();
        return QStringLiteral("impossibile aprire %1: %2").arg(to, e);
    }
    sqlite3_busy_timeout(src, 10000);
    sqlite3_busy_timeout(dst, 10000);
    // The error of a failed start is kept on the destination handle. A backup that did start must
    // be finished before the two connections are closed.
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
        const QString e = sqliteMessage(dst, 0);
        closeAll();
        return QStringLiteral("copia non avviata verso %1: %2").arg(to, e);
    }
    // Counts the waits of the whole copy; a good step does not reset it. The sleeps below add up
    // to 300 times 100 ms, or 30 seconds. The 301st busy answer leaves the loop with rc still
    // busy, which then becomes the error text.
    int waits = 0;
    do {
        // Steps of 256 pages let the callback run in between. Of 1000 pages 744 remain after the
        // first step, so 25 percent is reported. The page count can be zero while no step has got
        // at the source, hence the test before dividing.
        rc = sqlite3_backup_step(b, 256);
        const int total = sqlite3_backup_pagecount(b);
        if (total > 0)
            report(progress, int(100.0 * (total - sqlite3_backup_remaining(b)) / total));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++waits > 300)
                break;
            sqlite3_sleep(100);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    QString error;
    // Only SQLITE_DONE means a complete copy. The text comes from the code of the last step, which
    // finishing the backup does not change.
    if (rc != SQLITE_DONE)
        error = QStringLiteral("copia interrotta verso %1: %2").arg(to, QString::fromUtf8(sqlite3_errstr(rc)));
    closeAll();
    return error;
}

// A file that SQLite opens and that holds a schema of the program.
bool isSqliteSchemaDump(const QString& file)
{
    // Opening is lazy in SQLite: a file with other content opens without complaint and fails only
    // at the first query. The header is therefore read directly first, which turns such files away
    // early.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3"))
        return false;
    f.close();
    sqlite3* h = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // upper(name) finds the table whatever the case of its name. If the statement cannot be
        // prepared, as with a damaged file, ok stays false.
        if (sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = 'CFVERSIONI'", -1, &st,
                nullptr)
            == SQLITE_OK) {
            ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
            sqlite3_finalize(st);
        }
    }
    // Runs after a failed open as well, since the handle still has to be released; closing a null
    // handle does nothing.
    sqlite3_close_v2(h);
    return ok;
}

// Record locks belong to the sessions of the running schema: an archive carries none.
QString sqliteDropLocks(const QString& file)
{
    // Works on the finished copy, not on the running database. A copy without the table CFLOCKS
    // makes the DELETE fail, and the export with it.
    sqlite3* h = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        error = QStringLiteral("impossibile aprire %1: %2").arg(file, sqliteMessage(h, 0));
    else if (sqlite3_exec(h, "DELETE FROM CFLOCKS", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = QStringLiteral("impossibile preparare %1: %2").arg(file, sqliteMessage(h, 0));
    sqlite3_close_v2(h);
    return error;
}

// A user's schema is a file of its own beside the session's database: with /data/ALFA.sqlite open,
// the user BETA maps to /data/BETA.sqlite.
QString sqliteTargetFile(const QSqlDatabase& db, const QString& user)
{
    return QFileInfo(db.databaseName()).absoluteDir().filePath(user + QStringLiteral(".sqlite"));
}

// --- PostgreSQL -----------------------------------------------------------------------------------------

QStringList pgConnectionArgs(const QSqlDatabase& db)
{
    // Only values the connection really has are passed on, so the tools use their own defaults for
    // the rest. With --no-password they fail at once instead of waiting at a prompt that nobody
    // would answer.
    QStringList a;
    if (!db.hostName().isEmpty())
        a << QStringLiteral("--host") << db.hostName();
    if (db.port() > 0)
        a << QStringLiteral("--port") << QString::number(db.port());
    if (!db.userName().isEmpty())
        a << QStringLiteral("--username") << db.userName();
    a << QStringLiteral("--dbname") << db.databaseName() << QStringLiteral("--no-password");
    return a;
}

QProcessEnvironment pgEnvironment(const QSqlDatabase& db)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The session's password, when it has one, goes by the environment only.
    if (!db.password().isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), db.password());
    // A timeout already set in the environment wins; the 15 seconds are only a default.
    if (!env.contains(QStringLiteral("PGCONNECT_TIMEOUT")))
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    // runTool recognises errors and progress by English words, so the tools are asked for
    // untranslated messages.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    return env;
}

// The flag started tells a tool that could not be launched from one that ran and failed. exitCode
// is -1 both without a launch and after a crash, so success means started together with exit code
// 0.
struct ToolRun {
    bool started = false;
    int exitCode = -1;
    QStringList errors; // the tool's error lines
    QByteArray out;
};

// Runs the tool; every verbose line of its standard error that matches `step` moves the progress on
// by one of `steps`.
ToolRun runTool(const QString& tool, const QStringList& args, const QSqlDatabase& db, const QRegularExpression& step, int steps,
                const TransferProgress& progress)
{
    ToolRun r;
    QProcess p;
    p.setProgram(PgToolPath(tool));
    p.setArguments(args);
    p.setProcessEnvironment(pgEnvironment(db));
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(30000))
        return r;
    r.started = true;
    // Output arrives in arbitrary pieces, so an unfinished last line waits here for its rest:
    // "dump" and then "ing" with a newline are examined once, as one line.
    QByteArray pending;
    int done = 0;
    auto consume = [&] {
        pending += p.readAllStandardError();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            // Error words are tested first, so such a line does not count as progress. With 40
            // steps the tenth match reports 5 + int(22.5) = 27 and the fortieth 95, which leaves
            // the rest for the caller's closing work. A step count of zero turns progress off.
            if (line.contains(QLatin1String("error:")) || line.contains(QLatin1String("FATAL")) || line.contains(QLatin1String("ERROR")))
                r.errors << line;
            else if (step.isValid() && !step.pattern().isEmpty() && step.match(line).hasMatch() && steps > 0)
                report(progress, 5 + int(90.0 * ++done / steps));
        }
        r.out += p.readAllStandardOutput();
    };
    // By state, not by the answer of waitForFinished: that is false too once the process has ended.
    while (p.state() != QProcess::NotRunning) {
        // Comes back after about 100 ms at the latest, so standard error is read and the callback
        // runs while the tool is still working.
        p.waitForFinished(100);
        consume();
    }
    // Collects what the tool wrote between the last read and its end.
    consume();
    // A last line without a newline was not examined by consume; it is kept among the errors so
    // that its text is not lost.
    if (!pending.isEmpty())
        r.errors << QString::fromLocal8Bit(pending).trimmed();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QString toolError(const QString& tool, const ToolRun& r)
{
    if (!r.started)
        return QStringLiteral("impossibile avviare %1 (%2)").arg(tool, PgToolPath(tool));
    // At most three lines are shown: of seven errors, the first three. When the tool left no error
    // line, the exit code stands in for them.
    QString why = r.errors.isEmpty() ? QStringLiteral("codice di uscita %1").arg(r.exitCode) : r.errors.mid(0, 3).join(QLatin1Char('\n'));
    return QStringLiteral("%1 non riuscito: %2").arg(tool, why);
}

bool pgSchemaExists(const QSqlDatabase& db, const QString& schema)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"));
    q.addBindValue(schema);
    // A failed query gives false as well, so only true is a definite answer.
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// An empty string means success. Schema names are set into the SQL text because statements such as
// ALTER SCHEMA take no bound values, so callers must have checked them as identifiers first.
QString pgExec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return q.lastError().text();
    return {};
}

TransferOutcome pgExport(QSqlDatabase db, const QString& dumpFile, const TransferProgress& progress)
{
    const QString schema = SessionSchema(db);
    if (!db::IsValidIdentifier(schema))
        return fail(QStringLiteral("Schema della sessione non valido: %1").arg(schema));
    // Serves the progress only. If the query fails, the count stays 0 and runTool reports no table
    // steps, but the dump still goes ahead.
    int tables = 0;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? AND table_type = 'BASE TABLE'"));
        q.addBindValue(schema);
        if (q.exec() && q.next())
            tables = q.value(0).toInt();
    }
    report(progress, 5);
    // pg_dump writes into a file made owner-only beforehand: the dump holds the users' password hashes
    PrivateSaveFile out(dumpFile);
    if (!out.open())
        return fail(QStringLiteral("Esportazione nel file %1 non riuscita: %2").arg(dumpFile, out.errorString()));
    // pg_dump opens the file itself by name, so this handle is closed and only the path is passed
    // on.
    out.device()->close();
    const QString part = out.workPath();
    const QStringList args = pgConnectionArgs(db)
        + QStringList { QStringLiteral("--schema"), schema, QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
              QStringLiteral("--no-privileges"), QStringLiteral("--verbose"),
              // a table held by another session fails the export instead of waiting without end
              QStringLiteral("--lock-wait-timeout=60000"),
              // record locks belong to the sessions of the running schema: an archive carries none
              QStringLiteral("--exclude-table-data=") + schema + QStringLiteral(".cflocks"), QStringLiteral("--file"), part };
    // pg_dump writes such a verbose line for each table whose rows it dumps, which is what the
    // table count is measured against.
    static const QRegularExpression step(QStringLiteral("dumping contents of table"));
    const ToolRun r = runTool(QStringLiteral("pg_dump"), args, db, step, tables, progress);
    if (!r.started || r.exitCode != 0)
        return fail(QStringLiteral("Esportazione nel file %1 non riuscita: %2").arg(dumpFile, toolError(QStringLiteral("pg_dump"), r)));
    // Reached only after pg_dump ended with code 0, so a dump that stopped halfway is not
    // committed.
    if (!out.commit())
        return fail(QStringLiteral("Impossibile scrivere il file %1: %2").arg(dumpFile, out.errorString()));
    report(progress, 100);
    return { true, {} };
}

// The schemas a custom-format dump holds and the number of its items.
bool pgDumpContents(const QSqlDatabase& db, const QString& dumpFile, QStringList& schemas, int& items, QString& error)
{
    // --list prints the table of contents of the dump and restores nothing. The empty pattern and
    // the 0 steps keep this run out of the progress.
    const ToolRun r = runTool(QStringLiteral("pg_restore"), { QStringLiteral("--list"), dumpFile }, db, QRegularExpression(), 0, {});
    if (!r.started || r.exitCode != 0) {
        error = toolError(QStringLiteral("pg_restore"), r);
        return false;
    }
    // A line such as "7; 2615 16400 SCHEMA - demo owner" yields demo. Lines that start with a
    // semicolon are remarks and do not count as items; the count of the others becomes the number
    // of steps for the restore.
    static const QRegularExpression schemaLine(QStringLiteral("^\\d+; \\d+ \\d+ SCHEMA - (\\S+) "));
    items = 0;
    for (const QString& line : QString::fromUtf8(r.out).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        ++items;
        const auto m = schemaLine.match(line);
        if (m.hasMatch())
            schemas << m.captured(1);
    }
    return true;
}

// The dump re-creates the schema under its origin name, so that name is cleared, the dump restored
// and the result renamed. With origin a and target b both present, b and a move aside, the dump
// creates a, which becomes b; then the old a gets its name back and the old b is dropped. A
// failure on the way goes through restoreAside.
TransferOutcome pgImport(QSqlDatabase db, const QString& dumpFile, const QString& originUser, const QString& targetUser,
                         const TransferProgress& progress)
{
    // PostgreSQL folds unquoted names to lower case, while the lookup in information_schema
    // compares exact text, so BETA must be searched for as beta.
    const QString origin = originUser.toLower();
    const QString target = targetUser.toLower();
    QStringList schemas;
    int items = 0;
    QString error;
    if (!pgDumpContents(db, dumpFile, schemas, items, error))
        return fail(QStringLiteral("Il file %1 non è un'esportazione leggibile: %2").arg(dumpFile, error));
    // The dump must hold exactly this one schema. A second schema, or none, is refused before
    // anything in the database is renamed.
    if (schemas != QStringList { origin })
        return fail(QStringLiteral("Il file %1 non contiene lo schema dell'utente %2").arg(dumpFile, originUser));
    report(progress, 5);

    // The current schema may be the one replaced: the session finds it again by name afterwards.
    const QString sessionSchema = SessionSchema(db);
    // Keeps within PostgreSQL's 63 bytes for a name: at most 40 + 5 + 12 = 57 characters. The
    // random part keeps it from meeting a schema set aside by another run.
    auto asideName = [](const QString& schema) {
        return (schema.left(40) + QStringLiteral("_imp_") + QUuid::createUuid().toString(QUuid::Id128).left(12)).toLower();
    };
    // The schema replaced steps aside and is dropped only once its replacement stands: a failed
    // restore gives it back whole. A schema of the origin's name (the body copied) steps aside while
    // the dump re-creates it.
    QString targetAside, originAside;
    // Undoes only what was recorded: an empty name means that this schema was not moved. The names
    // origin and target must be free again before the call, or the renames fail.
    auto restoreAside = [&] {
        if (!originAside.isEmpty())
            pgExec(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(originAside, origin));
        if (!targetAside.isEmpty())
            pgExec(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(targetAside, target));
    };
    if (pgSchemaExists(db, target)) {
        const QString aside = asideName(target);
        if (const QString e = pgExec(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(target, aside)); !e.isEmpty())
            return fail(QStringLiteral("Impossibile preparare l'importazione sullo schema %1: %2").arg(target, e));
        targetAside = aside;
    }
    // With equal names the step above has already freed the name, so there is nothing more to
    // move.
    if (origin != target && pgSchemaExists(db, origin)) {
        const QString aside = asideName(origin);
        if (const QString e = pgExec(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(origin, aside)); !e.isEmpty()) {
            restoreAside();
            return fail(QStringLiteral("Impossibile preparare l'importazione: %1").arg(e));
        }
        originAside = aside;
    }
    auto resetPath = [&] {
        if (!sessionSchema.isEmpty() && db::IsValidIdentifier(sessionSchema))
            pgExec(db, QStringLiteral("SET search_path TO %1").arg(sessionSchema));
    };

    // --single-transaction with --exit-on-error makes the restore all or nothing, which the
    // undoing below builds on. --no-owner and --no-privileges leave the objects to the connecting
    // user instead of naming roles that this server may lack.
    const QStringList args = pgConnectionArgs(db)
        + QStringList { QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--single-transaction"),
              QStringLiteral("--exit-on-error"), QStringLiteral("--verbose"), dumpFile };
    static const QRegularExpression step(QStringLiteral("^pg_restore: (creating|processing)"));
    const ToolRun r = runTool(QStringLiteral("pg_restore"), args, db, step, items, progress);
    if (!r.started || r.exitCode != 0) {
        // One transaction: nothing of the dump stayed.
        if (pgSchemaExists(db, origin))
            pgExec(db, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(origin));
        // The old schema can take its name back only when that name is free, hence the drop before
        // this call. A schema of that name found earlier already bears its aside name, so the drop
        // does not reach it.
        restoreAside();
        resetPath();
        return fail(QStringLiteral("Importazione del file %1 non riuscita: %2").arg(dumpFile, toolError(QStringLiteral("pg_restore"), r)));
    }
    if (origin != target) {
        // If this rename fails, the restored copy still holds the origin name. It has to go before
        // restoreAside can return that name to its former schema.
        if (const QString e = pgExec(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(origin, target)); !e.isEmpty()) {
            pgExec(db, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(origin));
            restoreAside();
            resetPath();
            return fail(QStringLiteral("Impossibile creare lo schema %1: %2").arg(target, e));
        }
        if (!originAside.isEmpty())
            pgExec(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(originAside, origin));
    }
    if (!targetAside.isEmpty())
        pgExec(db, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(targetAside));
    resetPath();
    report(progress, 100);
    return { true, {} };
}
} // namespace

// A folder that was set wins over both defaults. The path is only put together here; ExportSchema
// creates the folder when it writes.
QString TransferFolder()
{
    if (!g_transferFolder.isEmpty())
        return g_transferFolder;
    // the installed program's own folder is the system's: its archives go to the user's data folder
    const QString base = RunsFromItsBuild() ? QCoreApplication::applicationDirPath()
                                            : db::ServerSettings::fromEnvironment().dataFolder;
    return QDir(base).filePath(QStringLiteral("IMPORTEXPORT"));
}

void SetTransferFolder(const QString& folder) { g_transferFolder = folder; }

// Month and day are padded to two digits, so the fifth of March ends in _03_05 and the names of
// one user sort by day.
QString DateStamp(const QDate& d) { return d.toString(QStringLiteral("_yyyy_MM_dd")); }

QString ExportFileName(const QString& schemaUser, const QDate& date)
{
    return QStringLiteral("EXPORT") + schemaUser + DateStamp(date) + QStringLiteral(".dmp");
}

// Looks in CORVAN_PG_BINDIR, then in the fixed installation folder, then on the search path; the
// first two count only if the file there is executable. The bare name as last resort lets the
// launch fail in runTool, where it becomes an error message.
QString PgToolPath(const QString& tool)
{
    const QString bin = qEnvironmentVariable("CORVAN_PG_BINDIR");
    if (!bin.isEmpty() && QFileInfo(QDir(bin).filePath(tool)).isExecutable())
        return QDir(bin).filePath(tool);
    const QString installed = QStringLiteral("/usr/lib/postgresql/15/bin/") + tool;
    if (QFileInfo(installed).isExecutable())
        return installed;
    const QString found = QStandardPaths::findExecutable(tool);
    return found.isEmpty() ? tool : found;
}

// For SQLite the schema name is the file name without its last suffix: /data/ALFA.sqlite gives
// ALFA. For PostgreSQL the answer is empty when the query fails or no schema is current, so
// callers check it before use.
QString SessionSchema(QSqlDatabase db)
{
    if (!isPostgres(db))
        return QFileInfo(db.databaseName()).completeBaseName();
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT current_schema()")) && q.next() ? q.value(0).toString() : QString();
}

TransferOutcome ExportSchema(QSqlDatabase db, const QString& dumpFile, const TransferProgress& progress)
{
    const QFileInfo info(dumpFile);
    if (QString e; !MakePrivateFolder(info.absolutePath(), &e))
        return fail(QStringLiteral("Esportazione nel file %1 non riuscita: %2").arg(dumpFile, e));
    report(progress, 0);
    if (isPostgres(db))
        return pgExport(db, dumpFile, progress);
    // the backup fills an empty file made owner-only beforehand (SQLite keeps its mode)
    PrivateSaveFile out(dumpFile);
    if (!out.open())
        return fail(QStringLiteral("Esportazione nel file %1 non riuscita: %2").arg(dumpFile, out.errorString()));
    out.device()->close();
    // The session's database is only read. Copying and dropping the locks both write to the work
    // path, and commit() follows only when neither returned an error text.
    QString e = sqliteBackup(db.databaseName(), out.workPath(), false, progress);
    if (e.isEmpty())
        e = sqliteDropLocks(out.workPath());
    if (!e.isEmpty())
        return fail(QStringLiteral("Esportazione nel file %1 non riuscita: %2").arg(dumpFile, e));
    if (!out.commit())
        return fail(QStringLiteral("Impossibile scrivere il file %1: %2").arg(dumpFile, out.errorString()));
    report(progress, 100);
    return { true, {} };
}

// False covers an invalid name as well as a missing schema; a caller that must tell the two apart
// checks the name itself.
bool TargetSchemaExists(QSqlDatabase db, const QString& targetUser)
{
    if (!db::IsValidIdentifier(targetUser))
        return false;
    if (isPostgres(db))
        return pgSchemaExists(db, targetUser.toLower());
    return QFileInfo::exists(sqliteTargetFile(db, targetUser));
}

TransferOutcome ImportSchema(QSqlDatabase db, const QString& dumpFile, const QString& originUser, const QString& targetUser,
                             const TransferProgress& progress)
{
    // Both names are checked before any use, since they later go into SQL text or, for SQLite, the
    // target into a file path.
    for (const QString& u : { originUser, targetUser })
        if (!db::IsValidIdentifier(u))
            return fail(QStringLiteral("Nome utente non valido: %1").arg(u));
    if (!QFileInfo(dumpFile).isFile())
        return fail(QStringLiteral("Il file %1 non esiste").arg(dumpFile));
    report(progress, 0);
    if (isPostgres(db))
        return pgImport(db, dumpFile, originUser, targetUser, progress);
    // The copy overwrites the whole content of the target, so the dump is examined before it
    // starts.
    if (!isSqliteSchemaDump(dumpFile))
        return fail(QStringLiteral("Il file %1 non è un'esportazione di uno schema").arg(dumpFile));
    const QString target = sqliteTargetFile(db, targetUser);
    // Creating is allowed here because the user may be new. An existing file is overwritten page
    // by page without a question, so asking is up to the caller, as the import form does.
    const QString e = sqliteBackup(dumpFile, target, true, progress);
    if (!e.isEmpty())
        return fail(QStringLiteral("Importazione del file %1 non riuscita: %2").arg(dumpFile, e));
    report(progress, 100);
    return { true, {} };
}

} // namespace corvan::archive
