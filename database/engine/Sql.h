#pragma once
// Plain SQL on a Qt connection, the same text for SQLite and PostgreSQL. Every value is bound; every
// identifier that does not come from a declaration is checked with CheckIdentifier first.
//
//     SqlRunner sql(db);
//     sql.exec("UPDATE CPNAZIONE SET INDATTIVO = ? WHERE IDRNAZIONE = ?", {"N", id});
//     QSqlQuery q = sql.query("SELECT DESNAZIONE FROM CPNAZIONE WHERE CODISTATNAZ = ?", {code});
//     QVariant n = sql.scalar("SELECT COUNT(*) FROM CPNAZIONE");

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3_stmt;

namespace corvan::db {

enum class EngineKind { SQLite, PostgreSQL };

EngineKind EngineOf(const QSqlDatabase& db);

// Every failure of the database layer. what() is UTF-8; message() the text for the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The engine refused a statement: message() is the engine's reason, never the statement, which a
// user has no use for and which may show what it wrote; statement() keeps it for the log.
class SqlError : public DbError {
public:
    using DbError::DbError;
    SqlError(const QString& message, const QString& statement);
    QString statement() const { return m_statement; }

private:
    QString m_statement;
};

// Another connection's write held what a statement needed for longer than the wait allows: on SQLite
// the database (the busy timeout), on PostgreSQL a lock (the lock timeout). Nothing of the transaction
// is kept. The sessions whose calls were running then, when known (PostgreSQL), are named.
struct BusyHolder {
    QString userName;
    QString computer;
    QString work; // the function its call runs ("PACKAGE.FUNCTION"), when known
};
class BusyError : public SqlError {
public:
    BusyError();
    explicit BusyError(std::vector<BusyHolder> holders);
    const std::vector<BusyHolder>& holders() const { return m_holders; }

private:
    std::vector<BusyHolder> m_holders;
};

// [A-Za-z_][A-Za-z0-9_]*, at most 63 characters (PostgreSQL's limit).
bool IsValidIdentifier(const QString& name);
// Returns the name, or throws DbError naming what it is for.
QString CheckIdentifier(const QString& name, const QString& what = QStringLiteral("identificatore"));

// Skips a quoted text ('...' or "...", a doubled quote inside) or a comment (-- or /* */) that starts
// at `i`; returns the index after it, or `i` when none starts there.
int SkipSqlQuoteOrComment(const QString& sql, int i);

// The separator of the language versions of one value (byte 0x87 of Windows-1252).
inline constexpr QChar LangSeparator = QChar(0x2021);
// An Italian and a German version (UTF-8) joined into one value, as the bilingual demo body keeps them.
inline QString ItalianGerman(const char* italian, const char* german)
{
    return QString::fromUtf8(italian) + LangSeparator + QString::fromUtf8(german);
}

// SQL that joins a multi-language column X and its versions X__1 .. X__3 into one value, each version
// COALESCEd to '' and the separator between them; `alias` prefixes the columns ("t." ...).
//     "SELECT " + MlJoinSql("DESNAZIONE", "n") + " AS DESNAZIONE FROM CPNAZIONE n"
QString MlJoinSql(const QString& column, const QString& alias = QString());

// SQL for the whole days from today to an ISO date expression (negative when past; null for null).
QString DaysFromTodaySql(EngineKind engine, const QString& isoDateExpr);

struct SqlAnswer;

class SqlRunner {
public:
    explicit SqlRunner(QSqlDatabase db);

    QSqlDatabase database() const { return m_db; }
    EngineKind engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == EngineKind::PostgreSQL; }

    // Runs a statement with `?` placeholders and returns the active query (positioned before the
    // first row). Throws SqlError with the driver's text. On PostgreSQL the Qt driver reads a text
    // that begins with U+FEFF without it: such texts are read through ask() or firstRow().
    QSqlQuery query(const QString& sql, const QVariantList& values = {}) const;
    // Runs a statement and returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& values = {}) const;
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;
    // The first row, or nothing.
    std::optional<QVariantList> firstRow(const QString& sql, const QVariantList& values = {}) const;
    bool exists(const QString& sql, const QVariantList& values = {}) const;
    // A statement without values and without preparing it (DDL).
    void execDirect(const QString& sql) const;

    // --- fewer round trips (PostgreSQL; on SQLite each of these runs at once)
    // Inside a transaction of the engine (begin()) a statement that need not be answered at once
    // waits for the next exchange with the server: the next statement that is answered, or the
    // commit, takes it along in one pipeline. A failure of a waiting statement is thrown by the
    // exchange that sends it; the transaction then fails as a whole, as it would have anyway.
    // later(): nobody reads the answer. ask(): the answer is read later, from the Pending; a
    // question (a query, a lock of the transaction, the next value of a sequence) that may go out
    // before a check asked earlier has come back (whenAnswered), where any other statement waits
    // for the check.
    class Pending {
    public:
        QVariant scalar() const;
        std::optional<QVariantList> firstRow() const;
        std::vector<QVariantList> rows() const;
        bool exists() const;
        int rowsAffected() const;

    private:
        friend class SqlRunner;
        std::shared_ptr<SqlAnswer> m_answer;
    };
    void later(const QString& sql, const QVariantList& values = {}) const;
    Pending ask(const QString& sql, const QVariantList& values = {}) const;
    // Runs `check` as soon as the answer has come (at once when it has): a statement whose exchange
    // brings it throws what the check throws.
    void whenAnswered(const Pending& answer, std::function<void()> check) const;
    // Sends what waits.
    void flush() const;
    // PostgreSQL with the connection's statements: what later() and ask() send waits for an exchange.
    bool pipelines() const { return m_link != nullptr; }

    // The engine's transaction on this connection: on SQLite BEGIN IMMEDIATE at once; on PostgreSQL
    // BEGIN goes out with the first statement and COMMIT with the last ones, and a transaction that
    // sent nothing costs nothing to roll back. Savepoints of calls inside calls go as later().
    // `callName`: what the connection shows other sessions while the transaction runs (PostgreSQL's
    // application_name, set with the BEGIN and back as it was at the end); without one, no call's name.
    void begin(const QString& callName = QString()) const;
    void commit() const;
    void rollback() const;
    // PostgreSQL with the connection's statements: the application_name that the server session keeps
    // since a statement of this transaction or an earlier one set it for good (empty when unknown:
    // a transaction rolled back takes such a setting back, and so forgets it), and that setting.
    QString shownName() const;
    void setShownName(const QString& name) const;

    // " FOR UPDATE" on PostgreSQL, nothing on SQLite (where the write transaction already holds the file).
    QString forUpdate() const;

    bool tableExists(const QString& table) const;
    bool viewExists(const QString& view) const;
    QStringList columnsOf(const QString& table) const; // upper-case names
    // Asked once while the connection's statement cache lives; schemaChanged() asks again.
    bool triggerExists(const QString& name) const;
    // PostgreSQL: a sequence of the current schema (false on SQLite); asked once in the same way.
    bool sequenceExists(const QString& name) const;
    void schemaChanged() const;

private:
    QSqlQuery* cached(const QString& sql) const;
    QSqlQuery* run(const QString& sql, const QVariantList& values, QSqlQuery& local) const;
    // SQLite: the connection's statement of that text, stepped through SQLite itself.
    sqlite3_stmt* liteCached(const QString& sql) const;
    std::vector<QVariantList> liteRun(sqlite3_stmt* st, const QString& sql, const QVariantList& values, int rows, int* affected) const;
    // PostgreSQL with the connection's statements: the answer, after the exchange that brings it.
    std::shared_ptr<SqlAnswer> answer(const QString& sql, const QVariantList& values, bool wait) const;

    QSqlDatabase m_db;
    EngineKind m_engine;
    void* m_cache = nullptr;
    void* m_link = nullptr; // PostgreSQL: the connection's statements sent through libpq
};

// Sends what the engine's runner keeps waiting on this connection (before SQL that does not go
// through it, such as a data set's query).
void FlushWaitingStatements(const QSqlDatabase& db);

// Prepared statements of exec(), scalar(), firstRow(), exists(), later() and ask() are kept per
// connection once the cache is enabled for it (the engine's own connections are), and prepared only
// once; on PostgreSQL they go through libpq with their values bound as parameters, and later() and
// ask() wait for the next exchange. Release the cache before the connection is closed or removed
// (CloseConnection does).
void EnableStatementCache(const QSqlDatabase& db);
void ReleaseStatementCache(const QString& connectionName);
// SQLite, on a connection with a statement cache: a prepared statement of `sql` for reading rows, one
// that an earlier reader gave back when there is one (a detail data set reads the same statement for
// every row of its master). Null without a cache; the taker owns it and gives it back when read.
std::unique_ptr<QSqlQuery> TakeReadingStatement(const QSqlDatabase& db, const QString& sql);
void GiveBackReadingStatement(const QSqlDatabase& db, const QString& sql, std::unique_ptr<QSqlQuery> q);

// Exchanges with the server that this thread's runners and row readers made: one per statement sent
// on its own (a statement prepared for the first time costs one more), one per pipeline of several.
// What a call costs in round trips on PostgreSQL is the difference across it; on SQLite the same
// count is of statements run in process.
quint64 SqlRoundTrips();
void AddSqlRoundTrips(quint64 n);

// The engine's text without the lines that quote the statement (PostgreSQL's LINE n: with its caret,
// QUERY: and CONTEXT:), for a message that a user may read.
QString EngineReason(const QString& driverText);

// What the engine's text (either engine's, English as the servers write it) means, in Italian for the
// user: a duplicate key, a missing reference, a missing value, a value out of bounds, a clash with
// another user's work, a time limit, a missing right, a connection that failed or was lost. Empty
// when the text is of none of these (a fault of the program's own SQL).
QString UserReason(const QString& engineText);

// Throws SqlError with the engine's text (the statement it refused goes to the log, not the message).
[[noreturn]] void ThrowSqlError(const QString& text, const QString& sql);

// A null value of the given type for binding.
QVariant NullValue();
// What binds as null, as the Qt drivers see it: no value, a null value, a null text or byte array.
bool IsNullValue(const QVariant& v);
// A value as the Qt SQLite driver must bind it to store it whole: SQLite takes a leading U+FEFF of a
// UTF-16 text for its byte-order mark and drops it, so such a text goes with the mark doubled.
QVariant SqliteDriverValue(const QVariant& v);

// UTC timestamp text "YYYY-MM-DD HH:MM:SS" (sessions and locks) and a new lock stamp for TMSLOCK.
QString UtcTimestamp(qint64 secondsFromNow = 0);
QString NewLockStamp();

} // namespace corvan::db
