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

} // namespace corvan::db::pg
