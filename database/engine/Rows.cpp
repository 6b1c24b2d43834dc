#include "database/engine/Rows.h"

#include "database/engine/LiteStatement.h"
#include "database/engine/PgWire.h"
#include "database/engine/Sql.h"
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

namespace corvan::db {

namespace {

// --- the statement on the connection itself --------------------------------------------------

class QueryRows : public RowReader {
public:
    QueryRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
        : m_db(db)
        , m_sql(sql)
    {
        // SQLite steps a statement row by row and lets other statements run meanwhile; PostgreSQL
        // would lose a row-by-row result to the next statement, so it takes the result whole.
        const bool lite = db.driverName() == QLatin1String("QSQLITE");
        bool ok;
        m_reused = TakeReadingStatement(db, sql);
        if (m_reused) {
            // every place bound anew: nothing of the reading before stays
            const int places = int(std::max<qsizetype>(values.size(), m_reused->boundValues().size()));
            for (int i = 0; i < places; ++i)
                m_reused->bindValue(i, i < values.size() ? SqliteDriverValue(values[i]) : QVariant());
            ok = m_reused->exec();
        } else {
            m_own.emplace(db);
            m_own->setForwardOnly(lite);
            if (values.isEmpty()) {
                ok = m_own->exec(sql);
            } else {
                ok = m_own->prepare(sql);
                if (ok) {
                    for (const QVariant& v : values)
                        m_own->addBindValue(lite ? SqliteDriverValue(v) : v);
                    ok = m_own->exec();
                }
            }
        }
        if (!ok)
            throw SqlError(EngineReason(q().lastError().text()));
        // the driver has stepped to the first row and described the columns: the rows after it are
        // stepped and read through SQLite itself, without the driver's copy of every row
        if (lite && q().isForwardOnly())
            m_lite = LiteStatement(q());
    }
    ~QueryRows() override
    {
        if (m_reused)
            GiveBackReadingStatement(m_db, m_sql, std::move(m_reused));
        else
            m_own->finish();
    }

    QSqlRecord record() const override { return q().record(); }
    bool next() override
    {
        if (!m_lite)
            return q().next();
        switch (m_at) {
        case At::Before:
            // the first row is the one the driver already stepped to
            m_at = q().next() ? At::Row : At::End;
            return m_at == At::Row;
        case At::Row:
            break;
        case At::End:
            return false;
        }
        const int rc = sqlite3_step(m_lite);
        if (rc == SQLITE_ROW)
            return true;
        m_at = At::End;
        if (rc != SQLITE_DONE)
            m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_lite)));
        return false;
    }
    QVariant value(int column) const override { return m_lite && m_at == At::Row ? LiteColumn(m_lite, column) : q().value(column); }
    Cell cell(int column, qint64& i, QString& s) override
    {
        if (!m_lite || m_at != At::Row)
            return Cell::Other;
        switch (sqlite3_column_type(m_lite, column)) {
        case SQLITE_NULL:
            return Cell::Null;
        case SQLITE_INTEGER:
            i = sqlite3_column_int64(m_lite, column);
            return Cell::Integer;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_lite, column));
            const int size = sqlite3_column_bytes(m_lite, column);
            // a leading U+FEFF would be dropped as a byte-order mark by the conversion from UTF-8
            if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
                return Cell::Other;
            if (size_t(column) >= m_last.size())
                m_last.resize(size_t(column) + 1);
            // the texts of a group repeat on each of its rows: converted once
            LastText& last = m_last[size_t(column)];
            if (last.bytes.size() != size || std::memcmp(last.bytes.constData(), text, size_t(size)) != 0) {
                last.bytes = QByteArray(text, size);
                last.text = QString::fromUtf8(last.bytes);
            }
            s = last.text;
            return Cell::Text;
        }
        default:
            return Cell::Other;
        }
    }
    QString error() const override
    {
        if (!m_error.isEmpty())
            return m_error;
        return q().lastError().isValid() ? q().lastError().text() : QString();
    }
    int knownSize() const override { return q().isForwardOnly() ? -1 : q().size(); }

private:
    QSqlQuery& q() { return m_reused ? *m_reused : *m_own; }
    const QSqlQuery& q() const { return m_reused ? *m_reused : *m_own; }

    struct LastText {
        QByteArray bytes;
        QString text;
    };
    enum class At { Before, Row, End };
    sqlite3_stmt* m_lite = nullptr;
    At m_at = At::Before;
    QString m_error;
    std::vector<LastText> m_last;
    QSqlDatabase m_db;
    QString m_sql;
    std::unique_ptr<QSqlQuery> m_reused; // from the connection's cache, given back at the end
    std::optional<QSqlQuery> m_own;
};

// --- the reader: a companion connection that holds the cursors ---------------------------------

// Always in pipeline mode: what a cursor does not wait for (the commit of its transaction, its
// closing) is sent and read later, before the reader's next command.
class Reader {
public:
    explicit Reader(PGconn* conn)
        : m_conn(conn)
    {
    }
    ~Reader() { PQfinish(m_conn); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // A reader with the settings of the session's connection `main` (which must be idle).
    static std::shared_ptr<Reader> open(PGconn* main);

    PGconn* conn() const { return m_conn; }
    bool usable() const { return PQstatus(m_conn) == CONNECTION_OK; }
    QByteArray newCursorName() { return QByteArrayLiteral("corvan_c") + QByteArray::number(++m_cursors); }

    void send(const QByteArray& sql, const pg::Params* params = nullptr)
    {
        if (!PQsendQueryParams(m_conn, sql.constData(), params ? params->count() : 0, nullptr, params ? params->values() : nullptr,
                nullptr, nullptr, 0))
            throw SqlError(pg::ErrorText(nullptr, m_conn));
        ++m_sending;
    }
    // Asks the server to send what it has answered so far before it goes on.
    void flushRequest()
    {
        if (!PQsendFlushRequest(m_conn))
            throw SqlError(pg::ErrorText(nullptr, m_conn));
    }
    // Ends what was sent with a sync; `owner` is the cursor whose failure a later reading records.
    void sync(const QByteArray& owner)
    {
        if (!PQpipelineSync(m_conn))
            throw SqlError(pg::ErrorText(nullptr, m_conn));
        m_batches.push_back({ m_sending, owner });
        m_sending = 0;
    }
    // The result of the next command sent.
    pg::Result take()
    {
        pg::Result r(PQgetResult(m_conn));
        if (!r)
            throw SqlError(pg::ErrorText(nullptr, m_conn));
        while (PGresult* extra = PQgetResult(m_conn))
            PQclear(extra);
        --m_batches.front().commands;
        return r;
    }
    // Reads the sync that ends the commands taken; a transaction left failed is rolled back (to
    // `savepoint` when given: the cursors before it live on).
    void takeSync(const QByteArray& savepoint = QByteArray())
    {
        pg::Result r(PQgetResult(m_conn));
        if (PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC)
            throw SqlError(QStringLiteral("risposta inattesa dalla connessione di lettura: %1").arg(pg::ErrorText(r.get(), m_conn)));
        m_batches.pop_front();
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            if (savepoint.isEmpty()) {
                m_unheld.clear();
                send(QByteArrayLiteral("ROLLBACK"));
            } else {
                send(QByteArrayLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
            }
            sync(QByteArray());
        }
    }
    // Reads everything still on its way, keeping the failures for their cursors.
    void settle()
    {
        while (!m_batches.empty() && usable()) {
            while (m_batches.front().commands > 0) {
                const QByteArray owner = m_batches.front().owner;
                pg::Result r = take();
                const ExecStatusType st = PQresultStatus(r.get());
                if (st == PGRES_FATAL_ERROR && !owner.isEmpty() && !m_failures.contains(owner))
                    m_failures.insert(owner, pg::ErrorText(r.get(), m_conn));
            }
            takeSync();
        }
        if (!usable())
            m_batches.clear();
    }
    QString failureOf(const QByteArray& cursor) const { return m_failures.value(cursor); }
    void forget(const QByteArray& cursor) { m_failures.remove(cursor); }

    // The cursors whose transaction is still open after their first block. Committing a cursor held
    // past its transaction makes the server compute all the rest of its rows, so the commit waits
    // until a list reads on, the program is about to change something or a moment has passed; a
    // list closed before then costs only its first block. The lists a form opens one after the
    // other (its list, its details, its look-ups) share that transaction, so that none of them has
    // the server compute a whole list it shows the first block of.
    bool inTransaction() const { return !m_unheld.isEmpty(); }
    bool isUnheld(const QByteArray& cursor) const { return m_unheld.contains(cursor); }
    void addUnheld(const QByteArray& cursor) { m_unheld << cursor; }
    void clearUnheld() { m_unheld.clear(); }
    // A cursor closed before it was held: true when it was the transaction's last, which then ends.
    bool dropUnheld(const QByteArray& cursor) { return m_unheld.removeAll(cursor) > 0 && m_unheld.isEmpty(); }
    // Sends the commit that holds the open cursors, without waiting for it; a failure is the first
    // cursor's (the others find theirs gone).
    void hold()
    {
        if (m_unheld.isEmpty() || !usable())
            return;
        const QByteArray owner = m_unheld.first();
        m_unheld.clear();
        send(QByteArrayLiteral("COMMIT"));
        sync(owner);
    }

private:
    struct Batch {
        int commands;
        QByteArray owner;
    };
    PGconn* m_conn;
    int m_cursors = 0;
    int m_sending = 0;
    std::deque<Batch> m_batches;
    QHash<QByteArray, QString> m_failures;
    QList<QByteArray> m_unheld;
};

void ignoreNotice(void*, const char*) { }

std::shared_ptr<Reader> Reader::open(PGconn* main)
{
    // the session's own settings, so that the reader sees the same schema and dates and, like the
    // session, never compiles a plan (a list's first block waited seconds for the compiler)
    pg::Result settings(PQexec(main, "SELECT current_setting('search_path'), current_setting('DateStyle'), "
                                     "current_setting('TimeZone'), current_setting('jit')"));
    if (PQresultStatus(settings.get()) != PGRES_TUPLES_OK)
        throw SqlError(pg::ErrorText(settings.get(), main));
    PQconninfoOption* info = PQconninfo(main);
    if (!info)
        throw SqlError(QStringLiteral("parametri della connessione non disponibili"));
    std::vector<const char*> keys, values;
    for (const PQconninfoOption* o = info; o->keyword; ++o) {
        if (o->val && *o->val && std::strcmp(o->keyword, "client_encoding") != 0) {
            keys.push_back(o->keyword);
            values.push_back(o->val);
        }
    }
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    PQconninfoFree(info);
    auto reader = std::make_shared<Reader>(conn);
    if (PQstatus(conn) != CONNECTION_OK)
        throw SqlError(QStringLiteral("Connessione di lettura non riuscita: %1").arg(pg::ErrorText(nullptr, conn)));
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    const char* set[4] = { PQgetvalue(settings.get(), 0, 0), PQgetvalue(settings.get(), 0, 1), PQgetvalue(settings.get(), 0, 2),
        PQgetvalue(settings.get(), 0, 3) };
    pg::Result r(PQexecParams(conn,
        "SELECT set_config('search_path', $1, false), set_config('DateStyle', $2, false), set_config('TimeZone', $3, false), "
        "set_config('jit', $4, false)",
        4, nullptr, set, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw SqlError(pg::ErrorText(r.get(), conn));
    r.reset(PQexec(conn, "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw SqlError(pg::ErrorText(r.get(), conn));
    if (!PQenterPipelineMode(conn))
        throw SqlError(pg::ErrorText(nullptr, conn));
    return reader;
}

struct ReaderEntry {
    QPointer<QSqlDriver> driver;
    std::shared_ptr<Reader> reader;
};

QMutex g_readersMutex;
QHash<QString, ReaderEntry> g_readers;

std::shared_ptr<Reader> readerFor(const QSqlDatabase& db, PGconn* main)
{
    const QString name = db.connectionName();
    {
        QMutexLocker lock(&g_readersMutex);
        const ReaderEntry e = g_readers.value(name);
        if (e.reader && e.driver == db.driver() && e.reader->usable())
            return e.reader;
    }
    std::shared_ptr<Reader> reader = Reader::open(main);
    QSqlDriver* driver = db.driver();
    {
        QMutexLocker lock(&g_readersMutex);
        ReaderEntry& e = g_readers[name];
        const bool newDriver = e.driver != driver;
        e.driver = driver;
        e.reader = reader;
        if (!newDriver)
            return reader;
    }
    // the reader goes with the connection it reads for
    QObject::connect(driver, &QObject::destroyed, [name] {
        QMutexLocker lock(&g_readersMutex);
        const auto it = g_readers.find(name);
        if (it != g_readers.end() && it->driver.isNull())
            g_readers.erase(it);
    });
    return reader;
}

// A cursor of the server that cannot be held (FOR UPDATE, a statement that writes): the rows come
// from the connection itself.
struct NotForACursor { };

class ServerRows : public RowReader {
public:
    static constexpr int LargestBlock = 2000;
    static constexpr int HoldAfterMs = 1000;

    ServerRows(std::shared_ptr<Reader> reader, const QString& sql, const QVariantList& values, int firstBlock)
        : m_reader(std::move(reader))
        , m_name(m_reader->newCursorName())
        , m_asked(qMax(1, firstBlock))
        , m_nextBlock(m_asked)
    {
        m_reader->settle();
        const pg::Params params(values);
        // the first block in one round trip; the cursor's transaction stays open (see inTransaction()), and
        // a cursor that fails in one that others share takes only itself back
        const bool shared = m_reader->inTransaction();
        const QByteArray savepoint = QByteArrayLiteral("corvan_s");
        m_reader->send(shared ? QByteArrayLiteral("SAVEPOINT ") + savepoint : QByteArrayLiteral("BEGIN"));
        m_reader->send(QByteArrayLiteral("DECLARE ") + m_name + QByteArrayLiteral(" NO SCROLL CURSOR WITH HOLD FOR ")
                + pg::NumberedPlaceholders(sql),
            &params);
        m_reader->send(fetchText(m_asked) + m_name);
        if (shared)
            m_reader->send(QByteArrayLiteral("RELEASE SAVEPOINT ") + savepoint);
        m_reader->sync(m_name);
        AddSqlRoundTrips(1);
        pg::Result begun = m_reader->take();
        pg::Result declared = m_reader->take();
        pg::Result first = m_reader->take();
        if (shared)
            m_reader->take();
        m_reader->takeSync(shared ? savepoint : QByteArray());
        if (PQresultStatus(declared.get()) != PGRES_COMMAND_OK || PQresultStatus(first.get()) != PGRES_TUPLES_OK) {
            const PGresult* failed = PQresultStatus(begun.get()) == PGRES_FATAL_ERROR ? begun.get() : declared.get();
            if (PQresultStatus(failed) != PGRES_FATAL_ERROR)
                failed = first.get();
            const char* state = PQresultErrorField(failed, PG_DIAG_SQLSTATE);
            const QString text = pg::ErrorText(failed, m_reader->conn());
            m_reader->settle();
            m_reader->forget(m_name);
            m_open = false;
            if (state && std::strcmp(state, "0A000") == 0)
                throw NotForACursor {};
            ThrowSqlError(text, sql);
        }
        m_block = std::move(first);
        m_record = pg::Record(m_block.get());
        m_reader->addUnheld(m_name);
        if (PQntuples(m_block.get()) < m_asked) {
            // all its rows came: nothing is left for the server to hold
            close();
            return;
        }
        // a list left on the screen does not keep its transaction open
        if (QCoreApplication* app = QCoreApplication::instance(); app && app->thread() == QThread::currentThread()) {
            std::weak_ptr<Reader> weak = m_reader;
            const QByteArray name = m_name;
            QTimer::singleShot(HoldAfterMs, app, [weak, name] {
                if (const std::shared_ptr<Reader> r = weak.lock(); r && r->isUnheld(name))
                    r->hold();
            });
        }
    }

    ~ServerRows() override { close(); }

    QSqlRecord record() const override { return m_record; }

    bool next() override
    {
        if (m_end)
            return false;
        if (m_block && m_row + 1 < PQntuples(m_block.get())) {
            ++m_row;
            return true;
        }
        // a block shorter than asked was the last one
        if (m_block && PQntuples(m_block.get()) < m_asked) {
            finish();
            return false;
        }
        if (!fetch()) {
            finish();
            return false;
        }
        m_row = 0;
        return true;
    }

    QVariant value(int column) const override { return pg::Value(m_block.get(), m_row, column); }
    QString error() const override { return m_error; }

private:
    static QByteArray fetchText(int rows) { return QByteArrayLiteral("FETCH FORWARD ") + QByteArray::number(rows) + QByteArrayLiteral(" FROM "); }

    bool fetch()
    {
        m_block.reset();
        m_row = -1;
        m_reader->settle();
        const QString failed = m_reader->failureOf(m_name);
        if (!failed.isEmpty()) {
            m_error = failed;
            return false;
        }
        // later blocks grow: fewer round trips for a list read to its end, a bounded block in memory
        m_nextBlock = qMin(m_nextBlock * 2, qMax(LargestBlock, m_asked));
        m_asked = m_nextBlock;
        // held already when another list read on or a moment passed
        const bool holding = m_reader->isUnheld(m_name);
        m_reader->send(fetchText(m_asked) + m_name);
        if (holding) {
            // the server sends this block before it goes on to hold the rest (and the other lists')
            m_reader->flushRequest();
            m_reader->clearUnheld();
            m_reader->send(QByteArrayLiteral("COMMIT"));
        }
        m_reader->sync(m_name);
        AddSqlRoundTrips(1);
        pg::Result r = m_reader->take();
        if (!holding)
            m_reader->takeSync();
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            m_error = pg::ErrorText(r.get(), m_reader->conn());
            return false;
        }
        m_block = std::move(r);
        return PQntuples(m_block.get()) > 0;
    }

    void finish()
    {
        m_end = true;
        m_block.reset();
        close();
    }

    // Closed without waiting: the reader reads the answer before its next command.
    void close()
    {
        if (!m_open)
            return;
        m_open = false;
        try {
            if (m_reader->usable()) {
                m_reader->send(QByteArrayLiteral("CLOSE ") + m_name);
                // closed before it was held: the rest is never computed
                if (m_reader->dropUnheld(m_name))
                    m_reader->send(QByteArrayLiteral("COMMIT"));
                m_reader->sync(m_name);
            }
        } catch (const DbError&) {
        }
        m_reader->forget(m_name);
    }

    std::shared_ptr<Reader> m_reader;
    QByteArray m_name;
    pg::Result m_block;
    QSqlRecord m_record;
    QString m_error;
    int m_row = -1;
    int m_asked;
    int m_nextBlock;
    bool m_open = true;
    bool m_end = false;
};

// A query, by its first word: what a cursor can be declared for.
bool isQuery(const QString& sql)
{
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const int skipped = SkipSqlQuoteOrComment(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (sql[i].isSpace() || sql[i] == QLatin1Char('(')) {
            ++i;
            continue;
        }
        break;
    }
    int e = i;
    while (e < n && sql[e].isLetter())
        ++e;
    const QStringView word = QStringView(sql).mid(i, e - i);
    for (const char* q : { "SELECT", "WITH", "VALUES", "TABLE" })
        if (word.compare(QLatin1String(q), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::unique_ptr<RowReader> OpenRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, int firstBlock)
{
    if (EngineOf(db) == EngineKind::PostgreSQL && isQuery(sql)) {
        FlushWaitingStatements(db);
        PGconn* main = pg::HandleOf(db);
        // inside a transaction only the connection itself sees its own rows
        if (main && PQtransactionStatus(main) == PQTRANS_IDLE) {
            try {
                return std::make_unique<ServerRows>(readerFor(db, main), sql, values, firstBlock);
            } catch (const NotForACursor&) {
            }
        }
    }
    return std::make_unique<QueryRows>(db, sql, values);
}

bool HasReader(const QSqlDatabase& db)
{
    QMutexLocker lock(&g_readersMutex);
    const ReaderEntry e = g_readers.value(db.connectionName());
    return e.reader && e.driver == db.driver();
}

void HoldOpenRows(const QSqlDatabase& db)
{
    std::shared_ptr<Reader> reader;
    {
        QMutexLocker lock(&g_readersMutex);
        const ReaderEntry e = g_readers.value(db.connectionName());
        if (e.reader && e.driver == db.driver())
            reader = e.reader;
    }
    if (reader)
        reader->hold();
}

} // namespace corvan::db
