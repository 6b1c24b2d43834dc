#include "database/tool/CorvanDbTool.h"

#include "database/core/CoreDatabase.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <termios.h>
#include <unistd.h>

namespace corvan::db {

namespace {

const QString kUsage = QStringLiteral(
    "uso: corvan-db [opzioni] COMANDO ...\n"
    "  create [--common]                     crea lo schema dell'ente (o lo schema comune)\n"
    "  upgrade [--common]                    aggiorna lo schema alle dichiarazioni del programma\n"
    "  demo [--force] [--if-missing]         crea il database dimostrativo (--if-missing: solo se manca\n"
    "                                        o se la sua creazione si è interrotta)\n"
    "  check [--common]                      dice se il database dell'ente (o quello comune) si legge\n"
    "                                        ed è integro\n"
    "  recover [--common]                    (SQLite) salva quanto si legge del database in un file\n"
    "                                        nuovo accanto, senza toccare l'originale\n"
    "  sql [--common] [--csv] \"SELECT ...\"   esegue una interrogazione in sola lettura\n"
    "  call [--user UTENTE] PACKAGE.FUNZIONE [ARG ...]\n"
    "                                        esegue una funzione; \"?\" indica un parametro di uscita,\n"
    "                                        \"@\" (o l'argomento omesso) il codice di sessione\n"
    "opzioni: --engine sqlite|postgres --data CARTELLA --schema UTENTE\n"
    "         --pg-host HOST --pg-port PORTA --pg-database DB --pg-user UTENTE --pg-service SERVIZIO\n"
    "         --owner RUOLO                  (create, upgrade, demo su PostgreSQL) il ruolo del programma\n"
    "                                        a cui appartengono lo schema e i suoi oggetti\n"
    "         --help                         mostra questo aiuto\n");

struct Usage {
    QString message;
};

struct Options {
    ServerSettings settings = ServerSettings::fromEnvironment();
    QString schema = DemoBodyUser;
    QString user = QStringLiteral("ADMIN");
    QString owner; // PostgreSQL: the role that owns the schemas made or upgraded
    bool common = false;
    bool csv = false;
    bool force = false;
    bool ifMissing = false;
    bool help = false;
    QString command;
    QStringList positional;
};

Options parse(const QStringList& args)
{
    Options o;
    if (qEnvironmentVariableIsSet("CORVAN_SCHEMA"))
        o.schema = QString::fromLocal8Bit(qgetenv("CORVAN_SCHEMA"));
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        // After the function of a call every word is one of its arguments.
        const bool callArgs = o.command == QLatin1String("call") && !o.positional.isEmpty();
        if (!optionsEnded && !callArgs && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            o.help = true;
            continue;
        }
        if (optionsEnded || callArgs || !a.startsWith(QLatin1String("--"))) {
            if (o.command.isEmpty())
                o.command = a;
            else
                o.positional << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString value;
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq > 0) {
            value = a.mid(eq + 1);
            a = a.left(eq);
        }
        auto next = [&]() -> QString {
            if (eq > 0)
                return value;
            if (i + 1 >= args.size())
                throw Usage { QStringLiteral("manca il valore di %1").arg(a) };
            return args[++i];
        };
        if (a == QLatin1String("--common"))
            o.common = true;
        else if (a == QLatin1String("--csv"))
            o.csv = true;
        else if (a == QLatin1String("--force"))
            o.force = true;
        else if (a == QLatin1String("--if-missing"))
            o.ifMissing = true;
        else if (a == QLatin1String("--engine")) {
            const QString e = next().toLower();
            if (e == QLatin1String("sqlite"))
                o.settings.engine = EngineKind::SQLite;
            else if (e == QLatin1String("postgres") || e == QLatin1String("postgresql"))
                o.settings.engine = EngineKind::PostgreSQL;
            else
                throw Usage { QStringLiteral("motore sconosciuto: %1").arg(e) };
        } else if (a == QLatin1String("--data"))
            o.settings.dataFolder = next();
        else if (a == QLatin1String("--schema"))
            o.schema = next();
        else if (a == QLatin1String("--user"))
            o.user = next();
        else if (a == QLatin1String("--pg-host"))
            o.settings.pgHost = next();
        else if (a == QLatin1String("--pg-port")) {
            bool ok = false;
            o.settings.pgPort = next().toInt(&ok);
            if (!ok)
                throw Usage { QStringLiteral("porta non valida") };
        } else if (a == QLatin1String("--pg-database"))
            o.settings.pgDatabase = next();
        else if (a == QLatin1String("--pg-user"))
            o.settings.pgUser = next();
        else if (a == QLatin1String("--pg-service"))
            o.settings.pgService = next();
        else if (a == QLatin1String("--owner")) {
            o.owner = next().toLower();
            if (!IsValidIdentifier(o.owner))
                throw Usage { QStringLiteral("nome di ruolo non valido: %1").arg(o.owner) };
        }
        else
            throw Usage { QStringLiteral("opzione sconosciuta: %1").arg(a) };
    }
    if (o.help)
        return o;
    if (!IsValidIdentifier(o.schema))
        throw Usage { QStringLiteral("nome di schema non valido: %1").arg(o.schema) };
    return o;
}

// One connection name per use; removed at the end of the command.
class Connection {
public:
    Connection(const Options& o, bool common, OpenMode mode)
        : m_name(nextName())
    {
        m_db = common ? OpenCommonConnection(o.settings, m_name, mode) : OpenBodyConnection(o.settings, o.schema, m_name, mode);
    }
    Connection(const QString& sqliteFile, OpenMode mode)
        : m_name(nextName())
    {
        m_db = OpenSqliteFile(sqliteFile, m_name, mode);
    }
    ~Connection()
    {
        m_db = QSqlDatabase();
        CloseConnection(m_name);
    }
    QSqlDatabase db() const { return m_db; }

private:
    static QString nextName() { return QStringLiteral("corvan-db-%1").arg(++s_counter); }
    static inline int s_counter = 0;
    QString m_name;
    QSqlDatabase m_db;
};

// PostgreSQL: the schemas must exist before a connection can make them its search_path.
bool pgSchemaExists(const Options& o, const QString& schema)
{
    const QString name = QStringLiteral("corvan-db-server");
    bool found = false;
    {
        QSqlDatabase db = OpenServerConnection(o.settings, name);
        found = SqlRunner(db).exists(QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"), { schema });
    }
    CloseConnection(name);
    return found;
}

QString schemaOf(const Options& o, bool common)
{
    return common ? CommonSchemaName : BodySchemaName(o.settings, o.schema);
}

bool schemaPresent(const Options& o, bool common)
{
    if (o.settings.engine == EngineKind::PostgreSQL)
        return pgSchemaExists(o, schemaOf(o, common));
    return QFileInfo::exists(SqliteFile(o.settings, common ? CommonSchemaName : o.schema));
}

QString sqliteFileOf(const Options& o, bool common) { return SqliteFile(o.settings, common ? CommonSchemaName : o.schema); }

// PostgreSQL: the schema made when missing, owned by the role given with --owner (else by the role
// that runs the tool), and given to that role when it exists (`handOver`); the upgrade then makes
// every object of it as its owner.
void makePgSchema(SqlRunner& sql, const Options& o, const QString& schema, bool handOver)
{
    const QString name = CheckIdentifier(schema);
    sql.execDirect(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1%2")
                       .arg(name, o.owner.isEmpty() ? QString() : QStringLiteral(" AUTHORIZATION ") + CheckIdentifier(o.owner)));
    if (handOver && !o.owner.isEmpty())
        sql.execDirect(QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(name, CheckIdentifier(o.owner)));
}

// A database file's journals, and the file itself unless only the journals go; a file that cannot go
// is named with the reason.
void removeSqliteFiles(const QString& file, bool journalsOnly = false)
{
    for (const char* suffix : { "-wal", "-shm", "-journal", "" }) {
        if (journalsOnly && !*suffix)
            continue;
        QFile f(file + QLatin1String(suffix));
        if (f.exists() && !f.remove())
            throw DbError(QStringLiteral("Impossibile cancellare %1: %2").arg(f.fileName(), f.errorString()));
    }
}

// SQLite: the schema is built in a file of its own, which replaces the old one only once complete.
void buildSqliteFile(const QString& file, const std::function<void(QSqlDatabase)>& build)
{
    const QString part = file + QStringLiteral(".part");
    removeSqliteFiles(part);
    {
        Connection c(part, OpenMode::Create);
        build(c.db());
    }
    // Closed, its journal is back in the file. The old file's journal must not meet the new one.
    removeSqliteFiles(file, true);
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0)
        throw DbError(QStringLiteral("Impossibile sostituire %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno))));
}

QString readPassword(QTextStream& err)
{
    const QString env = QString::fromLocal8Bit(qgetenv("CORVAN_ADMIN_PASSWORD"));
    if (!env.isEmpty())
        return env;
    const bool tty = isatty(STDIN_FILENO);
    auto readLine = [&](const QString& prompt) {
        err << prompt;
        err.flush();
        termios old {};
        if (tty) {
            tcgetattr(STDIN_FILENO, &old);
            termios quiet = old;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        char buf[512];
        const char* got = std::fgets(buf, sizeof buf, stdin);
        if (tty) {
            tcsetattr(STDIN_FILENO, TCSANOW, &old);
            err << "\n";
            err.flush();
        }
        QString s = got ? QString::fromLocal8Bit(got) : QString();
        while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        return s;
    };
    const QString first = readLine(
        QStringLiteral("Creazione dell'ente dimostrativo: password da dare all'amministratore ADMIN: "));
    if (tty && readLine(QStringLiteral("Ripetere la password: ")) != first)
        throw DbError(QStringLiteral("Le due password non coincidono"));
    return first;
}

int create(const Options& o, bool upgrade, QTextStream& out)
{
    if (!o.positional.isEmpty())
        throw Usage { QStringLiteral("argomenti in più: %1").arg(o.positional.join(QLatin1Char(' '))) };
    const SchemaKind kind = o.common ? SchemaKind::Common : SchemaKind::Body;
    // All or nothing: on PostgreSQL the schema is made in the same transaction as its tables, on SQLite
    // a new file replaces the old one only once complete.
    if (o.settings.engine == EngineKind::PostgreSQL) {
        Connection c(o, o.common, OpenMode::Create);
        RunInTransaction(c.db(), [&](SqlRunner& sql) {
            makePgSchema(sql, o, schemaOf(o, o.common), true);
            if (upgrade)
                UpgradeSchema(c.db(), kind);
            else
                CreateSchema(c.db(), kind);
        });
    } else if (upgrade) {
        Connection c(o, o.common, OpenMode::Create);
        UpgradeSchema(c.db(), kind);
    } else {
        const QString file = sqliteFileOf(o, o.common);
        if (QFileInfo::exists(file)) {
            Connection c(o, o.common, OpenMode::ReadWrite);
            if (SchemaExists(c.db()))
                throw DbError(QStringLiteral("Lo schema esiste già: per aggiornarlo usare upgrade"));
        }
        buildSqliteFile(file, [&](QSqlDatabase db) { CreateSchema(db, kind); });
    }
    out << (upgrade ? "Aggiornato" : "Creato") << " lo schema " << schemaOf(o, o.common) << " (versione " << SchemaVersionDigits() << ")\n";
    return 0;
}

bool hasRows(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) { return SqlRunner(db).exists(sql, values); }

// What stands where a schema should be. A schema is made only where none is (nothing there, or an
// empty database), or where the tool's own mark of a creation stopped half-way is (SQLite: the new
// file not yet renamed; PostgreSQL makes it in one transaction). Whatever else cannot be read is left
// as it is, whatever it holds.
enum class SchemaState { Missing, Complete, Unreadable };
struct SchemaCheck {
    SchemaState state = SchemaState::Missing;
    QString reason;
};

// The tables of the current schema: none means an empty database.
bool anyTable(QSqlDatabase db)
{
    SqlRunner sql(db);
    const QString q = sql.isPostgres()
        ? QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()")
        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table'");
    return sql.exists(q);
}

SchemaCheck checkSchema(const Options& o, bool common)
{
    try {
        if (!schemaPresent(o, common))
            return {};
        if (o.settings.engine == EngineKind::SQLite && QFileInfo(sqliteFileOf(o, common)).size() == 0)
            return {};
        Connection c(o, common, OpenMode::ReadOnly);
        if (!anyTable(c.db()))
            return {};
        if (!SchemaExists(c.db()))
            return { SchemaState::Unreadable, QStringLiteral("non contiene la versione dello schema") };
        if (!common && !hasRows(c.db(), QStringLiteral("SELECT 1 FROM CFUTENTI")))
            return { SchemaState::Unreadable, QStringLiteral("non ha utenti") };
        if (o.settings.engine == EngineKind::SQLite) {
            const QString verdict
                = SqlRunner(c.db()).scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
            if (verdict != QLatin1String("ok"))
                return { SchemaState::Unreadable, verdict };
        }
        return { SchemaState::Complete, QString() };
    } catch (const DbError& e) {
        return { SchemaState::Unreadable, e.message() };
    }
}

// Where a schema is: its file, or its schema in the database.
QString whereIs(const Options& o, bool common)
{
    if (o.settings.engine == EngineKind::SQLite)
        return QDir::toNativeSeparators(sqliteFileOf(o, common));
    return QStringLiteral("schema %1 del database %2").arg(schemaOf(o, common), o.settings.pgDatabase);
}

QString unreadableMessage(const Options& o, bool common, const QString& reason)
{
    QString m = QStringLiteral("Impossibile leggere il database %1 (%2): %3.\nNon è stato modificato. Per "
                               "sapere cosa non va: corvan-db check%4")
                    .arg(common ? QStringLiteral("comune") : QStringLiteral("dell'ente ") + o.schema,
                        whereIs(o, common), reason, common ? QStringLiteral(" --common") : QString());
    if (o.settings.engine == EngineKind::SQLite)
        m += QStringLiteral("; per salvarne i dati in un file nuovo: corvan-db recover%1")
                 .arg(common ? QStringLiteral(" --common") : QString());
    return m + QStringLiteral("\n");
}

// The common schema lists the body's connection.
bool connectionListed(const Options& o)
{
    Connection common(o, true, OpenMode::ReadOnly);
    return hasRows(
        common.db(), QStringLiteral("SELECT 1 FROM CFCONNESSIONI WHERE USERNAME = ?"), { o.schema });
}

// The folders of the received and the issued electronic invoices, each with the style sheets that
// show its files, the owner's only.
bool makeInvoiceFolders(const QString& folder, QTextStream& err)
{
    for (const char* side : {"Acquisti", "Vendite"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(side));
        if (!QDir().mkpath(path)) {
            err << "Impossibile creare la cartella " << QDir::toNativeSeparators(path) << "\n";
            return false;
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QFileInfo& sheet : QDir(QStringLiteral(":/invoice_sheets")).entryInfoList(QDir::Files)) {
            QFile in(sheet.filePath()), out(QDir(path).filePath(sheet.fileName()));
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(in.readAll()) < 0) {
                err << "Impossibile scrivere " << QDir::toNativeSeparators(out.fileName()) << "\n";
                return false;
            }
        }
    }
    return true;
}

// The body's schema with its demo rows, whole or not at all: on PostgreSQL one transaction that also
// drops the old schema, on SQLite a new file that replaces the old one once complete.
void makeDemoBody(const Options& o, const DemoOptions& demo)
{
    auto fill = [&](QSqlDatabase db) {
        RunInTransaction(db, [&](SqlRunner& sql) {
            if (sql.isPostgres()) {
                const QString schema = CheckIdentifier(schemaOf(o, false));
                sql.execDirect(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
                makePgSchema(sql, o, schema, false);
            }
            CreateSchema(db, SchemaKind::Body);
            LoadDemoRows(db, SchemaKind::Body, demo);
            BookDemoMovements(sql);
        });
    };
    if (o.settings.engine == EngineKind::PostgreSQL) {
        Connection c(o, false, OpenMode::Create);
        fill(c.db());
    } else {
        buildSqliteFile(sqliteFileOf(o, false), fill);
    }
}

// The common schema is made when missing, never dropped: only this body's connection row is replaced.
void addDemoConnection(const Options& o, const DemoOptions& demo)
{
    const bool pg = o.settings.engine == EngineKind::PostgreSQL;
    if (!pg) {
        bool made = false;
        if (QFileInfo::exists(sqliteFileOf(o, true))) {
            Connection c(o, true, OpenMode::ReadWrite);
            made = SchemaExists(c.db());
        }
        if (!made)
            buildSqliteFile(sqliteFileOf(o, true), [](QSqlDatabase db) { CreateSchema(db, SchemaKind::Common); });
    }
    Connection c(o, true, pg ? OpenMode::Create : OpenMode::ReadWrite);
    RunInTransaction(c.db(), [&](SqlRunner& sql) {
        if (pg) {
            makePgSchema(sql, o, CommonSchemaName, false);
            if (!SchemaExists(c.db()))
                CreateSchema(c.db(), SchemaKind::Common);
        }
        sql.exec(QStringLiteral("DELETE FROM CFCONNESSIONI WHERE USERNAME = ? OR DESCONNESSIONE = ?"),
            { o.schema, DemoConnectionNameFor(o.schema) });
        LoadDemoRows(c.db(), SchemaKind::Common, demo);
    });
}

// `password` gives the administrator's password when the body is to be made (by default the
// environment or the terminal).
int demo(const Options& o, QTextStream& out, QTextStream& err, const std::function<QString()>& password = {})
{
    if (!o.positional.isEmpty())
        throw Usage { QStringLiteral("argomenti in più: %1").arg(o.positional.join(QLatin1Char(' '))) };
    DemoOptions demo;
    demo.bodyUser = o.schema;
    if (!o.settings.dataFolder.isEmpty())
        demo.invoiceFolder = QDir(o.settings.dataFolder).filePath(QStringLiteral("FattureXML"));
    // Nothing that cannot be read is ever replaced, not even with --force: its data may still be saved.
    const SchemaCheck common = checkSchema(o, true);
    if (common.state == SchemaState::Unreadable) {
        err << unreadableMessage(o, true, common.reason);
        return 1;
    }
    const SchemaCheck body = checkSchema(o, false);
    if (body.state == SchemaState::Unreadable) {
        err << unreadableMessage(o, false, body.reason);
        return 1;
    }
    // A body with its work in it is never made again without --force: a missing common part, or its
    // connection row, is made again around it.
    if (body.state == SchemaState::Complete && !o.force) {
        if (common.state != SchemaState::Complete || !connectionListed(o)) {
            addDemoConnection(o, demo);
            out << "Ricreato l'elenco dei collegamenti dell'ente " << o.schema
                << ": i suoi dati sono rimasti com'erano\n";
            return 0;
        }
        if (o.ifMissing)
            return 0;
        err << "Lo schema " << schemaOf(o, false) << " esiste già: per ricrearlo usare demo --force\n";
        return 1;
    }
    demo.adminPassword = password ? password() : readPassword(err);
    if (demo.adminPassword.isEmpty()) {
        err << "La password dell'amministratore non può essere vuota\n";
        return 1;
    }
    makeDemoBody(o, demo);
    addDemoConnection(o, demo);
    if (!demo.invoiceFolder.isEmpty() && !makeInvoiceFolders(demo.invoiceFolder, err))
        return 1;
    out << "Creato l'ente dimostrativo " << o.schema << " (utente ADMIN)";
    if (o.settings.engine == EngineKind::SQLite)
        out << " in " << QDir::toNativeSeparators(o.settings.dataFolder);
    out << "\n";
    return 0;
}

// Says whether the schema can be read and is whole: SQLite's integrity check of the whole file, the
// schema's version row, the body's users.
int check(const Options& o, QTextStream& out, QTextStream& err)
{
    if (!o.positional.isEmpty())
        throw Usage { QStringLiteral("argomenti in più: %1").arg(o.positional.join(QLatin1Char(' '))) };
    const QString what = o.common ? QStringLiteral("comune") : QStringLiteral("dell'ente ") + o.schema;
    const SchemaCheck state = checkSchema(o, o.common);
    if (state.state == SchemaState::Missing) {
        err << "Il database " << what << " (" << whereIs(o, o.common) << ") non esiste o è vuoto\n";
        return 1;
    }
    QStringList problems;
    if (state.state == SchemaState::Unreadable)
        problems << state.reason;
    try {
        Connection c(o, o.common, OpenMode::ReadOnly);
        SqlRunner sql(c.db());
        if (o.settings.engine == EngineKind::SQLite) {
            QSqlQuery q = sql.query(QStringLiteral("PRAGMA integrity_check(20)"));
            while (q.next())
                if (q.value(0).toString() != QLatin1String("ok") && !problems.contains(q.value(0).toString()))
                    problems << q.value(0).toString();
        }
    } catch (const DbError& e) {
        if (!problems.contains(e.message()))
            problems << e.message();
    }
    if (problems.isEmpty()) {
        out << "Il database " << what << " (" << whereIs(o, o.common) << ") si legge ed è integro\n";
        return 0;
    }
    err << "Il database " << what << " (" << whereIs(o, o.common) << ") ha dei problemi:\n";
    for (const QString& p : problems)
        err << "  " << p << "\n";
    return 1;
}

// SQLite: what can still be read of a damaged file, copied into a new file beside it, table by
// table and, where a table's pages are damaged, row by row from both ends; the original is opened
// immutable and stays as it is, its journals too. The schema's own text is read from the damaged
// file: where that cannot be read, nothing can be saved here.
struct TableSaved {
    QString name;
    qint64 rows = 0;
    bool whole = true;
};

// The rows of `table` from `from` into `to`, by rowid: forward until a damaged page, then backward
// down to where the forward read stopped.
TableSaved copyTable(QSqlDatabase from, QSqlDatabase to, const QString& table)
{
    TableSaved saved { table };
    const QString quoted = QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
    QSqlQuery columns(from);
    int count = 0;
    if (columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted)))
        while (columns.next())
            ++count;
    if (count == 0) {
        saved.whole = false;
        return saved;
    }
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(to);
    insert.prepare(
        QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2)").arg(quoted, marks.join(QStringLiteral(", "))));
    // a table without rowid is read in its key's order, forward only
    const bool byRowid = QSqlQuery(from).exec(QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(quoted));
    const QString key = byRowid ? QStringLiteral("rowid") : QStringLiteral("NULL");
    const auto pass = [&](const QString& order, const QString& bound, const QVariant& limit, qint64& last) {
        QSqlQuery rows(from);
        rows.setForwardOnly(true);
        rows.prepare(
            QStringLiteral("SELECT %1, * FROM %2%3%4")
                .arg(key, quoted, bound, byRowid ? QStringLiteral(" ORDER BY rowid ") + order : QString()));
        if (!limit.isNull())
            rows.addBindValue(limit);
        if (!rows.exec())
            return false;
        while (rows.next()) {
            last = rows.value(0).toLongLong();
            for (int i = 0; i < count; ++i)
                insert.bindValue(i, rows.value(i + 1));
            if (insert.exec())
                ++saved.rows;
        }
        return !rows.lastError().isValid();
    };
    qint64 forward = std::numeric_limits<qint64>::min(), backward = 0;
    if (pass(QStringLiteral("ASC"), QString(), QVariant(), forward))
        return saved;
    saved.whole = false;
    if (!byRowid)
        return saved;
    // past a damaged page the rows are sought by their row id, one step further at each page that fails
    // to read and ever further once many fail in a row, down to the end of the table
    qint64 next = forward == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::min() : forward + 1;
    qint64 step = 1;
    // a table of unreadable pages is given up after a while: what the index lists is still read below
    QElapsedTimer seeking;
    seeking.start();
    for (int misses = 0; next < std::numeric_limits<qint64>::max() / 4 && seeking.elapsed() < 3000;) {
        qint64 last = std::numeric_limits<qint64>::min();
        const bool read = pass(QStringLiteral("ASC LIMIT 500"), QStringLiteral(" WHERE rowid >= ?"), QVariant(next), last);
        if (last != std::numeric_limits<qint64>::min()) {
            next = last + 1;
            misses = 0;
            step = 1;
            continue;
        }
        if (read)
            break; // nothing further: the end of the table
        next = (next == std::numeric_limits<qint64>::min() ? 0 : next) + step;
        if (++misses > 1000)
            step *= 2;
    }
    const QVariant after = forward == std::numeric_limits<qint64>::min() ? QVariant() : QVariant(forward);
    pass(QStringLiteral("DESC"), after.isNull() ? QString() : QStringLiteral(" WHERE rowid > ?"), after, backward);
    // an index may still list row ids whose rows the table's damaged pages hide from a scan: each is read
    // on its own, and what its page still holds is kept
    QSqlQuery ids(from);
    ids.setForwardOnly(true);
    QVariantList listed;
    if (ids.exec(QStringLiteral("SELECT rowid FROM %1 INDEXED BY sqlite_autoindex_%2_1").arg(quoted, table))
        || ids.exec(QStringLiteral("SELECT rowid FROM %1").arg(quoted)))
        while (ids.next())
            listed << ids.value(0);
    QElapsedTimer reading;
    reading.start();
    for (const QVariant& id : listed) {
        qint64 last = 0;
        pass(QString(), QStringLiteral(" WHERE rowid = ?"), id, last);
        if (reading.elapsed() > 10000)
            break;
    }
    return saved;
}

int recover(const Options& o, QTextStream& out, QTextStream& err)
{
    if (!o.positional.isEmpty())
        throw Usage { QStringLiteral("argomenti in più: %1").arg(o.positional.join(QLatin1Char(' '))) };
    if (o.settings.engine != EngineKind::SQLite) {
        err << "recover vale per i database SQLite: su PostgreSQL si ripristina una copia con gli strumenti "
               "del server (pg_restore)\n";
        return 1;
    }
    const QString file = sqliteFileOf(o, o.common);
    if (!QFileInfo::exists(file)) {
        err << "Il file " << QDir::toNativeSeparators(file) << " non esiste\n";
        return 1;
    }
    const QFileInfo info(file);
    const QString target = info.dir().filePath(
        QStringLiteral("%1.recuperato-%2.sqlite")
            .arg(info.completeBaseName(),
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const QString source = QStringLiteral("corvan-db-recover-source"),
                  sink = QStringLiteral("corvan-db-recover-target");
    std::vector<TableSaved> tables;
    QString failure;
    {
        QSqlDatabase from = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source);
        from.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        from.setDatabaseName(
            QStringLiteral("file:%1?immutable=1")
                .arg(QString::fromUtf8(QUrl::toPercentEncoding(info.absoluteFilePath(), "/"))));
        QSqlDatabase to = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sink);
        to.setDatabaseName(target);
        if (!from.open() || !to.open()) {
            failure = from.lastError().text() + to.lastError().text();
        } else {
            // a cut file is refused as a whole unless its pages are read one by one: the connection only
            // reads, so the schema's flag changes nothing in it
            QSqlQuery(from).exec(QStringLiteral("PRAGMA writable_schema = ON"));
            // the schema's own list, read from both ends as a table's rows are: what a damaged page
            // hides of it is lost with its tables
            std::vector<std::pair<QString, QString>> made, later;
            QSet<QString> seen;
            QString schemaError;
            for (const char* order : { "ASC", "DESC" }) {
                QSqlQuery schema(from);
                schema.setForwardOnly(true);
                if (!schema.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid %1")
                                     .arg(QString::fromLatin1(order)))) {
                    schemaError = schema.lastError().text();
                    continue;
                }
                while (schema.next()) {
                    const QString name = schema.value(1).toString();
                    if (schema.value(2).isNull() || name.startsWith(QLatin1String("sqlite_"))
                        || seen.contains(name))
                        continue;
                    seen.insert(name);
                    (schema.value(0).toString() == QLatin1String("table") ? made : later)
                        .emplace_back(name, schema.value(2).toString());
                }
                if (!schema.lastError().isValid())
                    break;
                schemaError = schema.lastError().text();
            }
            if (made.empty()) {
                failure
                    = QStringLiteral("l'elenco delle tabelle del file non si legge (%1)").arg(schemaError);
            } else {
                QSqlQuery(to).exec(QStringLiteral("BEGIN"));
                for (const auto& [name, sql] : made) {
                    QSqlQuery(to).exec(sql);
                    tables.push_back(copyTable(from, to, name));
                }
                // indexes and views after the rows; one a saved row breaks is left out
                for (const auto& entry : later)
                    QSqlQuery(to).exec(entry.second);
                QSqlQuery(to).exec(QStringLiteral("COMMIT"));
            }
        }
    }
    QSqlDatabase::removeDatabase(source);
    QSqlDatabase::removeDatabase(sink);
    if (!failure.isEmpty()) {
        QFile::remove(target);
        err << "Impossibile recuperare " << QDir::toNativeSeparators(file) << ": " << failure << "\n";
        return 1;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qint64 rows = 0;
    QStringList partial;
    for (const TableSaved& t : tables) {
        rows += t.rows;
        if (!t.whole)
            partial << QStringLiteral("%1 (%2 righe salvate)").arg(t.name).arg(t.rows);
    }
    out << "Salvate " << rows << " righe di " << tables.size() << " tabelle di "
        << QDir::toNativeSeparators(file) << " in " << QDir::toNativeSeparators(target) << "\n";
    if (!partial.isEmpty())
        out << "Tabelle danneggiate, salvate in parte: " << partial.join(QStringLiteral(", ")) << "\n";
    out << "L'originale non è stato modificato. Controllare il file nuovo prima di metterlo al posto "
           "dell'originale.\n";
    return 0;
}

// A floating figure prints in full: an exponent ("7e+07") hides an amount from whoever reads the table.
QString cellText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

QString csvField(const QString& s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

int sql(const Options& o, QTextStream& out, QTextStream& err)
{
    if (o.positional.size() != 1)
        throw Usage { QStringLiteral("sql vuole una sola interrogazione tra virgolette") };
    Connection c(o, o.common, OpenMode::ReadOnly);
    const ReadOnlyRows r = RunReadOnlyQuery(c.db(), o.positional.first());
    if (!r.ok) {
        err << "corvan-db: " << r.message << "\n";
        return 1;
    }
    const QStringList headers = r.columns;
    std::vector<QStringList> rows;
    for (const QVariantList& values : r.rows) {
        QStringList row;
        for (const QVariant& v : values)
            row << cellText(v);
        rows.push_back(row);
    }
    if (o.csv) {
        QStringList h;
        for (const QString& s : headers)
            h << csvField(s);
        out << h.join(QLatin1Char(',')) << "\n";
        for (const QStringList& r : rows) {
            QStringList f;
            for (const QString& s : r)
                f << csvField(s);
            out << f.join(QLatin1Char(',')) << "\n";
        }
        return 0;
    }
    std::vector<qsizetype> widths;
    for (const QString& h : headers)
        widths.push_back(h.size());
    for (const QStringList& r : rows)
        for (qsizetype i = 0; i < r.size(); ++i)
            widths[size_t(i)] = std::max(widths[size_t(i)], r[i].size());
    auto line = [&](const QStringList& cells) {
        QStringList padded;
        for (qsizetype i = 0; i < cells.size(); ++i)
            padded << cells[i].leftJustified(widths[size_t(i)]);
        out << padded.join(QStringLiteral(" | ")).trimmed() << "\n";
    };
    line(headers);
    QStringList rule;
    for (qsizetype w : widths)
        rule << QString(w, QLatin1Char('-'));
    out << rule.join(QStringLiteral("-+-")) << "\n";
    for (const QStringList& r : rows)
        line(r);
    out << "(" << rows.size() << (rows.size() == 1 ? " riga)\n" : " righe)\n");
    return 0;
}

int call(const Options& o, QTextStream& out, QTextStream& err)
{
    if (o.positional.isEmpty())
        throw Usage { QStringLiteral("call vuole PACKAGE.FUNZIONE") };
    const QString name = o.positional.first();
    QStringList args = o.positional.mid(1);
    const StoredFunction* fn = FindFunction(name);
    if (!fn) {
        err << "Funzione sconosciuta: " << name << "\n";
        return 2;
    }
    const int declared = int(fn->params.size());
    const int si = fn->sessionIndex();
    if (si >= 0 && args.size() == declared - 1)
        args.insert(si, QStringLiteral("@"));
    if (args.size() != declared) {
        QStringList names;
        for (const Param& p : fn->params)
            names << (p.dir == ParamDir::Out ? p.name + QStringLiteral(" (uscita)") : p.name);
        err << fn->qualifiedName() << " vuole " << declared << " argomenti (" << names.join(QStringLiteral(", ")) << "): ne sono stati dati "
            << args.size() << "\n";
        return 2;
    }
    Connection c(o, false, OpenMode::ReadWrite);
    const qint64 session = OpenUserSession(c.db(), o.user, QStringLiteral("corvan-db"));
    QStringList inputs;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("?"))
            inputs << QString();
        else if (args[i] == QLatin1String("@") && i == si)
            inputs << QString::number(session);
        else
            inputs << args[i];
    }
    CallResult r;
    try {
        r = ExecuteCall(c.db(), o.schema, *fn, inputs);
    } catch (...) {
        CloseUserSession(c.db(), session);
        throw;
    }
    CloseUserSession(c.db(), session);
    out << "Result: " << r.result << "\n";
    out << "ERRDIAG: " << r.errDiag << "\n";
    out << "LWARNING: " << r.warning << "\n";
    out << "LALERT: " << r.alert << "\n";
    for (int i = 0; i < declared; ++i) {
        const Param& p = fn->params[size_t(i)];
        out << (i + 1) << " " << p.name << (p.dir == ParamDir::Out || args[i] == QLatin1String("?") ? " [uscita]" : "") << " = "
            << r.values.value(i) << "\n";
    }
    return r.result >= 1 ? 0 : 1;
}

// A command's refusals and failures as the tool reports them.
int Guarded(QTextStream& err, const std::function<int()>& command)
{
    try {
        return command();
    } catch (const Usage& u) {
        err << "corvan-db: " << u.message << "\n" << kUsage;
        return 2;
    } catch (const DbError& e) {
        err << "corvan-db: " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "corvan-db: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

} // namespace

int MakeEmbeddedDemoIfMissing(const std::function<QString()>& password, QTextStream& out, QTextStream& err)
{
    return Guarded(err, [&] {
        Options o = parse({});
        if (o.settings.engine != EngineKind::SQLite)
            return 0;
        o.ifMissing = true;
        return demo(o, out, err, password);
    });
}

int RunCorvanDb(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return Guarded(err, [&] {
        const Options o = parse(args);
        if (o.help) {
            out << kUsage;
            return 0;
        }
        if (o.command.isEmpty() || o.command == QLatin1String("help")) {
            (o.command.isEmpty() ? err : out) << kUsage;
            return o.command.isEmpty() ? 2 : 0;
        }
        if (o.command == QLatin1String("create"))
            return create(o, false, out);
        if (o.command == QLatin1String("upgrade"))
            return create(o, true, out);
        if (o.command == QLatin1String("demo"))
            return demo(o, out, err);
        if (o.command == QLatin1String("check"))
            return check(o, out, err);
        if (o.command == QLatin1String("recover"))
            return recover(o, out, err);
        if (o.command == QLatin1String("sql"))
            return sql(o, out, err);
        if (o.command == QLatin1String("call"))
            return call(o, out, err);
        throw Usage { QStringLiteral("comando sconosciuto: %1").arg(o.command) };
    });
}

} // namespace corvan::db
