#pragma once
// What the engine says to PostgreSQL through libpq itself, beside the Qt driver on the same
// connection: bound values as text parameters, and results turned into the values and records the
// Qt driver gives for the same columns, so that code reading either sees the same types. Internal to
// the engine (the one place that includes libpq).

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <libpq-fe.h>

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

namespace corvan::db::pg {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The libpq connection under a Qt PostgreSQL connection (nullptr for another driver or when closed).
PGconn* HandleOf(const QSqlDatabase& db);

// "?" placeholders outside quotes and comments as "$1", "$2" ... (libpq numbers its parameters).
QByteArray NumberedPlaceholders(const QString& sql);

// Values as text parameters of libpq: what the Qt driver would have sent for them. A null value is a
// null pointer.
class Params {
public:
    explicit Params(const QVariantList& values);
    int count() const { return int(m_pointers.size()); }
    const char* const* values() const { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char*> m_pointers;
};

// A bytea column's text as its bytes.
QByteArray Bytes(const char* text);
// A column of a result as the Qt driver returns it: the same type, null as a typed null.
QVariant Value(const PGresult* r, int row, int column);
// The columns of a result as the Qt driver describes them (name, type, length, precision).
QSqlRecord Record(const PGresult* r);

// The server's message of a failed result (or of the connection), as the Qt driver gives it.
QString ErrorText(const PGresult* r, PGconn* conn);

// The observer of SetBusyWaitObserver (Connection.h): told while a Link waits for an answer.
const std::function<void()>& BusyWaitObserver();

// The server's answer to one statement sent through a Link.
struct Answer {
    Result result;
    bool done = false;
};

// The statements that the engine's SQL runner sends on one connection: each prepared once per server
// session (the first time in the same round trip as its first run), and sent as one pipeline with
// those queued before it, so that statements that do not wait for each other share a round trip.
class Link {
public:
    // The libpq connection under the Qt driver now; another one (the connection was opened again)
    // forgets what the old one had prepared and queued.
    void attach(PGconn* conn);
    PGconn* conn() const { return m_conn; }

    // Queues a statement. `direct`: sent as it is (BEGIN, COMMIT, SAVEPOINT ...), never prepared.
    std::shared_ptr<Answer> push(const QString& sql, const QVariantList& values, bool direct = false);
    int queued() const { return int(m_queue.size()); }
    // Sends what is queued as one pipeline, reads every answer, then runs the checks of the answers
    // that came. Throws SqlError with the first failure (the statements after it did not run).
    void run();
    // Forgets what is queued (a transaction rolled back before it sent anything).
    void dropQueued();
    // The transaction's BEGIN still queued and nothing after it but prepared statements: drops the
    // BEGIN, so that the queue runs as the implicit transaction of one pipeline (committed at its end);
    // false, leaving the queue as it is, otherwise (a savepoint needs a block of its own).
    bool dropBeginForImplicit();
    // Runs `check` once `answer` has come (in run(), after the whole pipeline is read).
    void whenAnswered(std::shared_ptr<Answer> answer, std::function<void()> check);
    bool checking() const { return !m_checks.empty(); }

    // Inside a transaction of the engine: statements whose answer nobody waits for stay queued.
    bool deferring = false;
    // The transaction's BEGIN is still queued: nothing of it has reached the server.
    bool beginQueued = false;
    // The statements of the transaction's start (BEGIN and what goes with it).
    int beginItems = 1;
    // What the server session's application_name was last set to for good (empty: unknown).
    QString shownName;

private:
    struct Item {
        QString sql;
        QVariantList values;
        bool direct = false;
        std::shared_ptr<Answer> answer;
    };
    // Reads what Qt's driver left unread on the connection (a forward-only query not read to its
    // end), as the driver itself does before its next statement.
    void dropUnread();

    PGconn* m_conn = nullptr;
    int m_backend = 0;
    int m_names = 0;
    QHash<QString, QByteArray> m_prepared; // statement text -> name on the server
    std::vector<Item> m_queue;
    std::vector<std::pair<std::shared_ptr<Answer>, std::function<void()>>> m_checks;
};

} // namespace corvan::db::pg
