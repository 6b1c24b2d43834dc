#include "database/engine/ReadOnlyQuery.h"

#include "database/engine/Call.h"
#include "database/engine/PgWire.h"
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QUuid>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <initializer_list>
#include <memory>

namespace corvan::db {

namespace {

const QString NotOneStatementText = QStringLiteral("La query deve essere una sola istruzione");
const QString NotAQueryText = QStringLiteral("La query deve essere un'interrogazione che restituisce righe");
const QString WritesText = QStringLiteral("La query può soltanto leggere i dati");
const QString TimedOutText = QStringLiteral("La query ha superato il tempo massimo di esecuzione");

QString secretColumnText(const QString& table, const QString& column)
{
    return QStringLiteral("la colonna %1.%2 non è leggibile").arg(table.toUpper(), column.toUpper());
}

bool isSecretColumn(const char* table, const char* column)
{
    if (!table || !column)
        return false;
    const QString t = QString::fromUtf8(table), c = QString::fromUtf8(column);
    for (const auto& [secretTable, secretColumn] : ReadOnlySecretColumns())
        if (t.compare(secretTable, Qt::CaseInsensitive) == 0 && c.compare(secretColumn, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Counts what a result holds as its rows come in.
class ResultBudget {
public:
    explicit ResultBudget(const ReadOnlyLimit& limit)
        : m_limit(limit)
    {
    }
    // False once the rows or their bytes go past the limit.
    bool take(qsizetype bytes)
    {
        ++m_rows;
        m_bytes += bytes;
        return m_rows <= m_limit.rows && m_bytes <= m_limit.bytes;
    }
    QString exceeded() const
    {
        if (m_rows > m_limit.rows)
            return QStringLiteral("il risultato supera le %1 righe che si possono mostrare: restringere la query con condizioni più strette")
                .arg(m_limit.rows);
        return QStringLiteral("il risultato supera i %1 MB che si possono mostrare: restringere la query o le colonne che legge")
            .arg(qMax<qsizetype>(1, m_limit.bytes / (1024 * 1024)));
    }

private:
    ReadOnlyLimit m_limit;
    qsizetype m_rows = 0;
    qsizetype m_bytes = 0;
};

ReadOnlyRows refused(ReadOnlyFailure why, const QString& detail = QString())
{
    ReadOnlyRows r;
    r.failure = why;
    r.detail = detail.trimmed();
    switch (why) {
    case ReadOnlyFailure::NotOneStatement:
        r.message = NotOneStatementText;
        break;
    case ReadOnlyFailure::NotAQuery:
        r.message = NotAQueryText;
        break;
    case ReadOnlyFailure::Writes:
        r.message = WritesText;
        break;
    case ReadOnlyFailure::TimedOut:
        r.message = TimedOutText;
        break;
    case ReadOnlyFailure::TooLarge:
        r.message = QStringLiteral("Risultato troppo grande");
        break;
    case ReadOnlyFailure::Unavailable:
        r.message = QStringLiteral("Connessione di sola lettura non disponibile");
        break;
    case ReadOnlyFailure::Failed:
    case ReadOnlyFailure::None:
        r.message = QStringLiteral("Errore nell'esecuzione della query");
        break;
    }
    if (!r.detail.isEmpty())
        r.message += QStringLiteral(": ") + r.detail;
    return r;
}

// A connection opened for one run and removed after it.
class Companion {
public:
    Companion()
        : m_name(QStringLiteral("corvan_ro_") + QUuid::createUuid().toString(QUuid::Id128))
    {
    }
    ~Companion()
    {
        m_db = QSqlDatabase();
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& add(const QString& driver)
    {
        m_db = QSqlDatabase::addDatabase(driver, m_name);
        return m_db;
    }
    // The driver's own handle, by the type name the driver gives it (QPSQL says "pg_conn*").
    template <typename Handle> Handle* handle(std::initializer_list<const char*> typeNames) const
    {
        const QVariant h = m_db.driver()->handle();
        if (!h.isValid())
            return nullptr;
        for (const char* name : typeNames)
            if (qstrcmp(h.typeName(), name) == 0)
                return *static_cast<Handle* const*>(h.data());
        return nullptr;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// --- SQLite -------------------------------------------------------------------------------------

struct SqliteGuard {
    QString denied;     // what the authorizer refused first
    QDeadlineTimer deadline;
    bool timedOut = false;
};

// The functions a query may call on SQLite: plain values, dates, text, aggregates, windows and
// JSON. Left out: whatever reaches the engine's insides (fts3_tokenizer, load_extension, the
// compile options), and blobs made of nothing but size (zeroblob, randomblob).
bool allowedSqliteFunction(const char* name)
{
    static const QSet<QString> allowed = [] {
        QSet<QString> s;
        for (const char* n :
            { // values and text
                "abs", "char", "coalesce", "concat", "concat_ws", "format", "glob", "hex", "ifnull", "iif", "instr", "length",
                "like", "likelihood", "likely", "lower", "ltrim", "max", "min", "nullif", "octet_length", "printf", "quote",
                "random", "replace", "round", "rtrim", "sign", "soundex", "substr", "substring", "trim", "typeof", "unhex",
                "unicode", "unistr", "unlikely", "upper", "sqlite_version",
                // dates
                "date", "time", "datetime", "julianday", "strftime", "unixepoch", "timediff", "current_date", "current_time",
                "current_timestamp",
                // aggregates and windows
                "avg", "count", "group_concat", "string_agg", "sum", "total", "row_number", "rank", "dense_rank", "percent_rank",
                "cume_dist", "ntile", "lag", "lead", "first_value", "last_value", "nth_value",
                // arithmetic
                "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling", "cos", "cosh", "degrees", "exp",
                "floor", "ln", "log", "log10", "log2", "mod", "pi", "pow", "power", "radians", "sin", "sinh", "sqrt", "tan", "tanh",
                "trunc",
                // JSON
                "json", "jsonb", "json_array", "json_array_length", "json_error_position", "json_extract", "json_group_array",
                "json_group_object", "json_insert", "json_object", "json_patch", "json_quote", "json_remove", "json_replace",
                "json_set", "json_type", "json_valid", "->", "->>" })
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return name && allowed.contains(QString::fromUtf8(name).toLower());
}

QString deniedAction(int action, const char* a1, const char* a2)
{
    const QString what = a1 ? QString::fromUtf8(a1) : QString();
    switch (action) {
    case SQLITE_FUNCTION:
        return QStringLiteral("la funzione %1 non è permessa").arg(QString::fromUtf8(a2 ? a2 : ""));
    case SQLITE_READ:
        return secretColumnText(what, QString::fromUtf8(a2 ? a2 : ""));
    case SQLITE_ATTACH:
        return QStringLiteral("ATTACH non è permesso");
    case SQLITE_DETACH:
        return QStringLiteral("DETACH non è permesso");
    case SQLITE_PRAGMA:
        return QStringLiteral("PRAGMA %1 con un valore non è permesso").arg(what);
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return QStringLiteral("scrittura in %1 non permessa").arg(what);
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return QStringLiteral("%1 non è permesso").arg(what.isEmpty() ? QStringLiteral("il controllo della transazione") : what);
    default:
        return QStringLiteral("modifica del database non permessa");
    }
}

int authorize(void* data, int action, const char* a1, const char* a2, const char*, const char* inside)
{
    auto* guard = static_cast<SqliteGuard*>(data);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        if (!isSecretColumn(a1, a2))
            return SQLITE_OK;
        // A view of the program that shows a secret (the users' form) still reads, with the secret
        // as null; the query's own text may not name one.
        if (inside)
            return SQLITE_IGNORE;
        break;
    case SQLITE_FUNCTION:
        if (allowedSqliteFunction(a2))
            return SQLITE_OK;
        break;
    case SQLITE_PRAGMA:
        // Reading a setting is a read; giving one a value is not.
        if (!a2)
            return SQLITE_OK;
        break;
    default:
        break;
    }
    if (guard->denied.isEmpty())
        guard->denied = deniedAction(action, a1, a2);
    return SQLITE_DENY;
}

int progress(void* data)
{
    auto* guard = static_cast<SqliteGuard*>(data);
    if (guard->deadline.hasExpired()) {
        guard->timedOut = true;
        return 1;
    }
    return 0;
}

QVariant sqliteValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

// The engine's error, with the file; a folder that cannot be written is named as the reason, since a
// database in WAL mode cannot be read without making its -shm file beside it.
QString sqliteError(sqlite3* h)
{
    const QString file = QString::fromUtf8(sqlite3_db_filename(h, "main"));
    const QString folder = QFileInfo(file).absolutePath();
    if (sqlite3_errcode(h) == SQLITE_CANTOPEN && !QFileInfo(folder).isWritable())
        return QStringLiteral("la cartella %1 non è scrivibile: il database %2 non può essere letto senza creare i suoi file di appoggio")
            .arg(folder, file);
    return QString::fromUtf8(sqlite3_errmsg(h));
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

ReadOnlyRows runOnSqlite(sqlite3* h, const QString& text, int timeoutMs, const ReadOnlyLimit& limit)
{
    SqliteGuard guard;
    guard.deadline = QDeadlineTimer(qMax(1, timeoutMs));
    sqlite3_set_authorizer(h, authorize, &guard);
    sqlite3_progress_handler(h, 1000, progress, &guard);
    struct Reset {
        sqlite3* h;
        ~Reset()
        {
            sqlite3_set_authorizer(h, nullptr, nullptr);
            sqlite3_progress_handler(h, 0, nullptr, nullptr);
        }
    } reset { h };

    const QByteArray utf8 = text.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &raw, &tail);
    Statement st(raw);
    if (rc != SQLITE_OK) {
        if (!guard.denied.isEmpty())
            return refused(ReadOnlyFailure::Writes, guard.denied);
        if (guard.timedOut)
            return refused(ReadOnlyFailure::TimedOut);
        return refused(sqlite3_errcode(h) == SQLITE_CANTOPEN ? ReadOnlyFailure::Unavailable : ReadOnlyFailure::Failed, sqliteError(h));
    }
    if (!st)
        return refused(ReadOnlyFailure::NotAQuery);
    // Whatever follows must be blanks and comments only.
    const qsizetype rest = utf8.size() - (tail - utf8.constData());
    if (rest > 0) {
        sqlite3_stmt* second = nullptr;
        rc = sqlite3_prepare_v2(h, tail, int(rest), &second, nullptr);
        Statement next(second);
        if (rc != SQLITE_OK || next)
            return refused(ReadOnlyFailure::NotOneStatement);
    }
    if (!sqlite3_stmt_readonly(st.get()))
        return refused(ReadOnlyFailure::Writes, QString::fromUtf8(sqlite3_sql(st.get())).section(QLatin1Char(' '), 0, 0).toUpper());
    const int n = sqlite3_column_count(st.get());
    if (n == 0)
        return refused(ReadOnlyFailure::NotAQuery);

    ReadOnlyRows out;
    for (int i = 0; i < n; ++i)
        out.columns << QString::fromUtf8(sqlite3_column_name(st.get(), i)).toUpper();
    ResultBudget budget(limit);
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        qsizetype bytes = 0;
        for (int i = 0; i < n; ++i)
            bytes += sqlite3_column_bytes(st.get(), i);
        if (!budget.take(bytes))
            return refused(ReadOnlyFailure::TooLarge, budget.exceeded());
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << sqliteValue(st.get(), i);
        out.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        if (guard.timedOut || rc == SQLITE_INTERRUPT)
            return refused(ReadOnlyFailure::TimedOut);
        if (!guard.denied.isEmpty())
            return refused(ReadOnlyFailure::Writes, guard.denied);
        return refused(sqlite3_errcode(h) == SQLITE_CANTOPEN ? ReadOnlyFailure::Unavailable : ReadOnlyFailure::Failed, sqliteError(h));
    }
    out.ok = true;
    return out;
}

ReadOnlyRows readOnSqlite(const QSqlDatabase& session, const QString& text, int timeoutMs, const ReadOnlyLimit& limit)
{
    const QString file = session.databaseName();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return refused(ReadOnlyFailure::Unavailable, QStringLiteral("il database %1 non esiste").arg(file));
    Companion c;
    QSqlDatabase& db = c.add(QStringLiteral("QSQLITE"));
    db.setDatabaseName(file);
    // Opened for writing at the file's level so that a WAL left by a stopped writer can be recovered;
    // the authorizer, query_only and the read-only check of the statement keep it from writing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return refused(ReadOnlyFailure::Unavailable, QStringLiteral("%1: %2").arg(file, db.lastError().text()));
    sqlite3* h = c.handle<sqlite3>({ "sqlite3*" });
    if (!h)
        return refused(ReadOnlyFailure::Unavailable, file);
    if (sqlite3_exec(h, "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK)
        return refused(ReadOnlyFailure::Unavailable, QString::fromUtf8(sqlite3_errmsg(h)));
    // The two-argument fts3_tokenizer() hands out and takes code pointers; the authorizer refuses
    // the function too, this keeps it off should a view ever be allowed to call it.
    int fts3Tokenizer = 1;
    if (sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, &fts3Tokenizer) != SQLITE_OK || fts3Tokenizer != 0)
        return refused(ReadOnlyFailure::Unavailable, QStringLiteral("fts3_tokenizer"));
    return runOnSqlite(h, text, timeoutMs, limit);
}

// --- PostgreSQL ---------------------------------------------------------------------------------

using pg::Result;

// The functions of pg_catalog that a read must not reach (p is pg_proc): advisory locks (the engine
// serialises its writers and keeps sessions alive by them), signals to other backends, what writes
// WAL or takes a transaction id, replication slots, maintenance and large objects. Settings and
// notifications stay: the run's own connection, its time limit and its rollback end them.
QString forbiddenFunctionsSql()
{
    static const char* const names[] = { "pg_cancel_backend", "pg_terminate_backend", "pg_signal_backend",
        "pg_log_backend_memory_contexts", "pg_reload_conf", "pg_rotate_logfile", "pg_rotate_logfile_old", "pg_logical_emit_message",
        "pg_current_xact_id", "txid_current", "pg_switch_wal", "pg_create_restore_point",
        "pg_create_physical_replication_slot", "pg_create_logical_replication_slot", "pg_drop_replication_slot",
        "pg_replication_slot_advance", "pg_copy_physical_replication_slot", "pg_copy_logical_replication_slot",
        "pg_logical_slot_get_changes", "pg_logical_slot_get_binary_changes", "pg_logical_slot_peek_changes",
        "pg_logical_slot_peek_binary_changes", "pg_import_system_collations", "brin_summarize_new_values", "brin_summarize_range",
        "brin_desummarize_range", "gin_clean_pending_list", "pg_nextoid", "pg_stop_making_pinned_objects",
        "lo_create", "lo_creat", "lo_from_bytea", "lo_import", "lo_export", "lo_unlink", "lo_put", "lowrite", "lo_truncate",
        "lo_truncate64" };
    QStringList quoted;
    for (const char* n : names)
        quoted << QStringLiteral("'%1'").arg(QLatin1String(n));
    return QStringLiteral("p.pronamespace = 'pg_catalog'::regnamespace AND (p.proname LIKE 'pg\\_advisory%' "
                          "OR p.proname LIKE 'pg\\_try\\_advisory%' OR p.proname IN (%1))")
        .arg(quoted.join(QStringLiteral(", ")));
}

// A column (a of pg_attribute) named as a secret one, in a table or in a view that shows it.
QString secretColumnSql()
{
    QStringList quoted;
    for (const auto& [table, column] : ReadOnlySecretColumns())
        if (!quoted.contains(QStringLiteral("'%1'").arg(column)))
            quoted << QStringLiteral("'%1'").arg(column);
    return QStringLiteral("upper(a.attname) IN (%1)").arg(quoted.join(QStringLiteral(", ")));
}

QString pgError(const PGresult* r, PGconn* pg)
{
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(pg)).trimmed();
}

QString sqlState(const PGresult* r)
{
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

ReadOnlyRows pgRefusal(const PGresult* r, PGconn* pg)
{
    const QString state = sqlState(r);
    const QString text = pgError(r, pg);
    if (state == QLatin1String("57014"))
        return refused(ReadOnlyFailure::TimedOut);
    // read-only transaction, missing privilege
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        return refused(ReadOnlyFailure::Writes, text);
    return refused(ReadOnlyFailure::Failed, text);
}

// A numeric as the engine wrote it, never through a double where that would change it (a sum of
// amounts in cents past 2^53): a whole number as an integer, a short fraction as a double (as SQLite
// keeps a rate), anything longer as its exact text.
QVariant pgNumeric(const QByteArray& text)
{
    const qsizetype point = text.indexOf('.');
    QByteArray whole = point < 0 ? text : text.left(point);
    const QByteArray fraction = point < 0 ? QByteArray() : text.mid(point + 1);
    bool ok = false;
    if (fraction.count('0') == fraction.size()) {
        const qlonglong n = whole.toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    qsizetype digits = 0;
    for (const char ch : text)
        digits += ch >= '0' && ch <= '9' ? 1 : 0;
    const double d = text.toDouble(&ok);
    if (ok && digits <= 15)
        return QVariant(d);
    return QVariant(QString::fromLatin1(text));
}

QVariant pgValue(const PGresult* r, int row, int col)
{
    if (PQgetisnull(r, row, col))
        return QVariant();
    const char* v = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
    case 16: // bool
        return QVariant(v[0] == 't');
    case 20: // int8
    case 21: // int2
    case 23: // int4
    case 26: // oid
        return QVariant(QByteArray(v, len).toLongLong());
    case 700: // float4
    case 701: // float8
        return QVariant(QByteArray(v, len).toDouble());
    case 1700: // numeric
        return pgNumeric(QByteArray(v, len));
    case 1082: // date
        return QVariant(QDate::fromString(QString::fromLatin1(v, len), Qt::ISODate));
    case 17: // bytea
        return QVariant(pg::Bytes(v));
    default:
        return QVariant(QString::fromUtf8(v, len));
    }
}

// Hands the rows of the prepared statement over one by one (single-row mode), so that libpq never
// holds the whole result; stops the statement at the first row past the limit.
ReadOnlyRows fetchRows(PGconn* pg, const ReadOnlyLimit& limit)
{
    if (!PQsendQueryPrepared(pg, "", 0, nullptr, nullptr, nullptr, 0))
        return refused(ReadOnlyFailure::Failed, QString::fromUtf8(PQerrorMessage(pg)));
    PQsetSingleRowMode(pg);
    ReadOnlyRows ok;
    ReadOnlyRows failure;
    bool failed = false;
    ResultBudget budget(limit);
    while (PGresult* raw = PQgetResult(pg)) {
        Result r(raw);
        if (failed)
            continue; // drained until the server is ready again
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
            const int n = PQnfields(r.get());
            if (ok.columns.isEmpty())
                for (int i = 0; i < n; ++i)
                    ok.columns << QString::fromUtf8(PQfname(r.get(), i)).toUpper();
            for (int row = 0; row < PQntuples(r.get()); ++row) {
                qsizetype bytes = 0;
                for (int i = 0; i < n; ++i)
                    bytes += PQgetlength(r.get(), row, i);
                if (!budget.take(bytes)) {
                    failure = refused(ReadOnlyFailure::TooLarge, budget.exceeded());
                    failed = true;
                    if (PGcancel* cancel = PQgetCancel(pg)) {
                        char err[256];
                        PQcancel(cancel, err, int(sizeof err));
                        PQfreeCancel(cancel);
                    }
                    break;
                }
                QVariantList values;
                values.reserve(n);
                for (int i = 0; i < n; ++i)
                    values << pgValue(r.get(), row, i);
                ok.rows.push_back(std::move(values));
            }
        } else {
            failure = pgRefusal(r.get(), pg);
            failed = true;
        }
    }
    if (failed)
        return failure;
    ok.ok = true;
    return ok;
}

ReadOnlyRows runOnPostgres(PGconn* pg, const QString& text, int timeoutMs, const ReadOnlyLimit& limit)
{
    auto command = [&](const QByteArray& sql) { return Result(PQexec(pg, sql.constData())); };
    Result r = command("BEGIN READ ONLY");
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        return refused(ReadOnlyFailure::Unavailable, pgError(r.get(), pg));
    r = command(QByteArray("SET LOCAL statement_timeout = ") + QByteArray::number(qMax(1, timeoutMs)));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        return refused(ReadOnlyFailure::Unavailable, pgError(r.get(), pg));

    ReadOnlyRows out = [&]() -> ReadOnlyRows {
        // The extended protocol: one statement, parsed before anything runs.
        Result prep(PQprepare(pg, "", text.toUtf8().constData(), 0, nullptr));
        if (PQresultStatus(prep.get()) != PGRES_COMMAND_OK) {
            const QString primary = pgError(prep.get(), pg);
            if (sqlState(prep.get()) == QLatin1String("42601") && primary.contains(QLatin1String("multiple commands")))
                return refused(ReadOnlyFailure::NotOneStatement);
            return pgRefusal(prep.get(), pg);
        }
        Result desc(PQdescribePrepared(pg, ""));
        if (PQresultStatus(desc.get()) != PGRES_COMMAND_OK)
            return pgRefusal(desc.get(), pg);
        if (PQnfields(desc.get()) == 0)
            return refused(ReadOnlyFailure::NotAQuery);
        ReadOnlyRows rows = fetchRows(pg, limit);
        if (!rows.ok)
            return rows;
        // What a read-only transaction still lets a function do: advisory locks (one held would stop
        // the program's own lock checks) and large objects of its own.
        Result left = command("SELECT (SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()), "
                              "(SELECT COUNT(*) FROM pg_largeobject_metadata WHERE lomowner = "
                              "(SELECT oid FROM pg_roles WHERE rolname = current_user))");
        if (PQresultStatus(left.get()) != PGRES_TUPLES_OK)
            return pgRefusal(left.get(), pg);
        if (QByteArray(PQgetvalue(left.get(), 0, 0)).toLongLong() > 0)
            return refused(ReadOnlyFailure::Writes, QStringLiteral("i blocchi consultivi non sono permessi"));
        if (QByteArray(PQgetvalue(left.get(), 0, 1)).toLongLong() > 0)
            return refused(ReadOnlyFailure::Writes, QStringLiteral("i large object non sono permessi"));
        return rows;
    }();
    command("ROLLBACK");
    return out;
}

ReadOnlyRows readOnPostgres(const QSqlDatabase& session, const QString& text, int timeoutMs, const ReadOnlyLimit& limit)
{
    QString schema;
    {
        QSqlQuery q(session);
        if (!q.exec(QStringLiteral("SELECT current_schema()")) || !q.next())
            return refused(ReadOnlyFailure::Unavailable, q.lastError().text());
        schema = q.value(0).toString();
    }
    if (!IsValidIdentifier(schema) || !IsValidIdentifier(ReadOnlyRoleName(schema)))
        return refused(ReadOnlyFailure::Unavailable, QStringLiteral("schema %1").arg(schema));
    const QString role = ReadOnlyRoleName(schema);
    Companion c;
    QSqlDatabase& db = c.add(QStringLiteral("QPSQL"));
    db.setHostName(session.hostName());
    db.setPort(session.port());
    db.setDatabaseName(session.databaseName());
    db.setConnectOptions(session.connectOptions());
    db.setUserName(role);
    // The role's password comes from the installation (this variable or libpq's password file).
    const QString pw = QString::fromLocal8Bit(qgetenv("CORVAN_PG_RO_PASSWORD"));
    if (!pw.isEmpty())
        db.setPassword(pw);
    if (!db.open())
        return refused(ReadOnlyFailure::Unavailable,
            QStringLiteral("ruolo %1: %2").arg(role, db.lastError().databaseText().trimmed().isEmpty() ? db.lastError().text() : db.lastError().databaseText()));
    PGconn* pg = c.handle<PGconn>({ "PGconn*", "pg_conn*" });
    if (!pg)
        return refused(ReadOnlyFailure::Unavailable, role);
    Result r(PQexec(pg, QStringLiteral("SET search_path TO %1").arg(schema).toUtf8().constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        return refused(ReadOnlyFailure::Unavailable, pgError(r.get(), pg));
    // A role left as an older schema made it (or as a DBA without the right to revoke left it) runs
    // nothing until upgrade has taken from it what a read must not reach.
    r = Result(PQexec(pg,
        // (the privileges are asked of the few rows the names select: OFFSET 0 keeps the planner from
        // asking them of every function first)
        QStringLiteral("SELECT (SELECT CAST(CAST(x.oid AS regprocedure) AS text) FROM (SELECT p.oid FROM pg_proc p WHERE %1 OFFSET 0) x "
                       "WHERE has_function_privilege(x.oid, 'EXECUTE') LIMIT 1), "
                       "(SELECT x.name FROM (SELECT c.oid, a.attnum, upper(c.relname || '.' || a.attname) AS name FROM pg_class c "
                       "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                       "WHERE c.relnamespace = CAST(current_schema() AS regnamespace) AND %2 OFFSET 0) x "
                       "WHERE has_column_privilege(x.oid, x.attnum, 'SELECT') LIMIT 1)")
            .arg(forbiddenFunctionsSql(), secretColumnSql())
            .toUtf8()
            .constData()));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return refused(ReadOnlyFailure::Unavailable, pgError(r.get(), pg));
    for (int i = 0; i < 2; ++i)
        if (!PQgetisnull(r.get(), 0, i))
            return refused(ReadOnlyFailure::Unavailable,
                QStringLiteral("il ruolo %1 può ancora %2: lo schema va aggiornato (upgrade) da un amministratore del database")
                    .arg(role, (i == 0 ? QStringLiteral("chiamare %1") : QStringLiteral("leggere %1")).arg(QString::fromUtf8(PQgetvalue(r.get(), 0, i)))));
    return runOnPostgres(pg, text, timeoutMs, limit);
}

} // namespace

int ReadOnlyTimeoutMs()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("CORVAN_REPORT_TIMEOUT", &ok);
    return ok && seconds > 0 ? seconds * 1000 : 60000;
}

const std::vector<std::pair<QString, QString>>& ReadOnlySecretColumns()
{
    static const std::vector<std::pair<QString, QString>> columns = {
        { QStringLiteral("CFUTENTI"), QStringLiteral("CODPWD") },
        { QStringLiteral("CFUTENTI"), QStringLiteral("PSWIDEMAIL") },
        { QStringLiteral("CFCONNESSIONI"), QStringLiteral("PWD") },
    };
    return columns;
}

ReadOnlyRows RunReadOnlyQuery(const QSqlDatabase& session, const QString& sql, int timeoutMs, const ReadOnlyLimit& limit)
{
    if (timeoutMs <= 0)
        timeoutMs = ReadOnlyTimeoutMs();
    if (!session.isOpen())
        return refused(ReadOnlyFailure::Unavailable, QStringLiteral("nessuna connessione al database"));
    if (sql.trimmed().isEmpty())
        return refused(ReadOnlyFailure::NotAQuery);
    if (session.driverName() == QLatin1String("QSQLITE"))
        return readOnSqlite(session, sql, timeoutMs, limit);
    return readOnPostgres(session, sql, timeoutMs, limit);
}

QString ReadOnlyRoleName(const QString& schema) { return schema.toLower() + QStringLiteral("_ro"); }

namespace {

// The read-only role made when missing, and its bounds in the current database (a PL/pgSQL fragment
// for a block that returns when the role may not be made).
QString RoleAndBoundsSql(const QString& role)
{
    return QStringLiteral(
        "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
        "BEGIN CREATE ROLE %1 LOGIN NOINHERIT; "
        "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; WHEN insufficient_privilege THEN RETURN; END; "
        "END IF; "
        // a login of the role outside the runner reads in the same bounds (the role's name is the
        // same in every database of the server that holds such a schema: set here for this one)
        "BEGIN PERFORM pg_advisory_xact_lock(hashtext('corvan.readonly.role.%1')); "
        "IF NOT EXISTS (SELECT 1 FROM pg_db_role_setting t JOIN pg_roles o ON o.oid = t.setrole JOIN pg_database d "
        "ON d.oid = t.setdatabase WHERE o.rolname = '%1' AND d.datname = current_database() AND t.setconfig @> "
        "ARRAY['default_transaction_read_only=on', 'statement_timeout=%4', 'idle_in_transaction_session_timeout=%4']) THEN "
        "EXECUTE format('ALTER ROLE %1 IN DATABASE %I SET default_transaction_read_only = on', current_database()); "
        "EXECUTE format('ALTER ROLE %1 IN DATABASE %I SET statement_timeout = %4', current_database()); "
        "EXECUTE format('ALTER ROLE %1 IN DATABASE %I SET idle_in_transaction_session_timeout = %4', current_database()); "
        "END IF; "
        "EXCEPTION WHEN insufficient_privilege THEN NULL; END; "
        ).arg(role).arg(ReadOnlyTimeoutMs());
}

} // namespace

void SetReadOnlyRoleBounds(SqlRunner& sql, const QString& schema)
{
    if (!sql.isPostgres())
        return;
    const QString role = CheckIdentifier(ReadOnlyRoleName(CheckIdentifier(schema.toLower(), QStringLiteral("schema"))), QStringLiteral("ruolo"));
    sql.execDirect(QStringLiteral("DO $corvan$ BEGIN %1 END $corvan$").arg(RoleAndBoundsSql(role)));
}

void GrantReadOnlyRole(SqlRunner& sql, const QString& schema)
{
    if (!sql.isPostgres())
        return;
    const QString s = CheckIdentifier(schema.toLower(), QStringLiteral("schema"));
    const QString role = CheckIdentifier(ReadOnlyRoleName(s), QStringLiteral("ruolo"));
    sql.execDirect(QStringLiteral("DO $corvan$ DECLARE rel oid; cols text; BEGIN ") + RoleAndBoundsSql(role) + QStringLiteral(
        "EXECUTE 'GRANT USAGE ON SCHEMA %2 TO %1'; "
        "EXECUTE 'GRANT SELECT ON ALL TABLES IN SCHEMA %2 TO %1'; "
        "EXECUTE 'ALTER DEFAULT PRIVILEGES IN SCHEMA %2 GRANT SELECT ON TABLES TO %1'; "
        // the views the program makes later are made by the schema's owner
        "IF pg_has_role((SELECT nspowner FROM pg_namespace WHERE nspname = '%2'), 'MEMBER') THEN "
        "EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA %2 GRANT SELECT ON TABLES TO %1', "
        "(SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = '%2')); END IF; "
        // the secret columns of tables and views: every other column, one by one
        "FOR rel IN SELECT c.oid FROM pg_class c WHERE c.relnamespace = CAST('%2' AS regnamespace) "
        "AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid "
        "AND a.attnum > 0 AND NOT a.attisdropped AND %3) LOOP "
        "EXECUTE format('REVOKE SELECT ON %s FROM %1', CAST(rel AS regclass)); "
        "SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO cols FROM pg_attribute a "
        "WHERE a.attrelid = rel AND a.attnum > 0 AND NOT a.attisdropped AND NOT (%3); "
        "IF cols IS NOT NULL THEN EXECUTE format('GRANT SELECT (%s) ON %s TO %1', cols, CAST(rel AS regclass)); END IF; "
        "END LOOP; "
        "END $corvan$")
                       .arg(role, s, secretColumnSql()));
    // What a read must not reach is taken from PUBLIC in the whole database and left to the login roles
    // of the program (this one, and those that own or use its schemas but for the read-only ones); only
    // the functions' owner may do so.
    sql.execDirect(QStringLiteral(
        "DO $corvan$ DECLARE f regprocedure; r name; BEGIN "
        "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper) "
        "AND NOT pg_has_role(current_user, (SELECT proowner FROM pg_proc WHERE oid = CAST('pg_advisory_lock(bigint)' AS regprocedure)), 'USAGE') "
        "THEN RETURN; END IF; "
        // one schema's create or upgrade at a time changes them, and only what is not yet so
        "PERFORM pg_advisory_xact_lock(hashtext('corvan.readonly.functions')); "
        "FOR f IN SELECT p.oid FROM pg_proc p WHERE %1 LOOP "
        "IF has_function_privilege('public', f, 'EXECUTE') THEN EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f); END IF; "
        "FOR r IN WITH program AS (SELECT n.oid, n.nspname, n.nspowner FROM pg_namespace n WHERE EXISTS "
        "(SELECT 1 FROM pg_class c WHERE c.relnamespace = n.oid AND c.relname = 'cfversioni')) "
        "SELECT o.rolname FROM pg_roles o WHERE NOT o.rolsuper AND o.rolname NOT LIKE 'pg\\_%' "
        "AND o.rolname NOT IN (SELECT nspname || '_ro' FROM program) "
        "AND (o.rolname = current_user OR EXISTS (SELECT 1 FROM program n WHERE n.nspowner = o.oid "
        "OR has_schema_privilege(o.oid, n.oid, 'USAGE'))) LOOP "
        "IF NOT has_function_privilege(r, f, 'EXECUTE') THEN EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, r); END IF; "
        "END LOOP; END LOOP; "
        "END $corvan$")
                       .arg(forbiddenFunctionsSql()));
    // as the runner hands it to the server when it logs in
    const QByteArray pw = QString::fromLocal8Bit(qgetenv("CORVAN_PG_RO_PASSWORD")).toUtf8();
    if (pw.isEmpty())
        return;
    // The server is sent the password's SCRAM verifier, never the password: a statement the server
    // logs (a failed one, or every one under log_statement) shows no secret.
    const QVariant h = sql.database().driver()->handle();
    PGconn* pg = h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0)
        ? *static_cast<PGconn* const*>(h.data())
        : nullptr;
    char* verifier = pg ? PQencryptPasswordConn(pg, pw.constData(), role.toUtf8().constData(), "scram-sha-256") : nullptr;
    if (!verifier)
        return;
    const QString secret = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    // No statement text holds the verifier: it goes as a bound value into a setting of this transaction
    // only, which the block reads; a role that may not change the read-only role leaves the password to
    // the DBA, and its refusal is caught inside the block, so neither the program nor the server logs
    // a statement that shows it.
    sql.exec(QStringLiteral("SELECT set_config('corvan.readonly_verifier', ?, true)"), { secret });
    sql.execDirect(QStringLiteral("DO $corvan$ BEGIN "
                                  "EXECUTE format('ALTER ROLE %I PASSWORD %L', '%1', current_setting('corvan.readonly_verifier')); "
                                  "EXCEPTION WHEN insufficient_privilege OR undefined_object THEN NULL; END $corvan$")
                       .arg(role));
    sql.exec(QStringLiteral("SELECT set_config('corvan.readonly_verifier', '', true)"));
}

void DropReadOnlyRole(SqlRunner& sql, const QString& schema)
{
    if (!sql.isPostgres())
        return;
    const QString role = CheckIdentifier(ReadOnlyRoleName(schema), QStringLiteral("ruolo"));
    sql.execDirect(QStringLiteral("DO $corvan$ BEGIN "
                                  "IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                                  "EXECUTE 'DROP OWNED BY %1'; EXECUTE 'DROP ROLE %1'; END IF; "
                                  "EXCEPTION WHEN others THEN NULL; END $corvan$")
                       .arg(role));
}

} // namespace corvan::db
