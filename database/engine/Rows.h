#pragma once
// Reading the rows of a query forward, as a list shows them: the first block at once, the rest as
// the user scrolls, never a second copy of the whole result in the client.
// - PostgreSQL, while the connection is outside a transaction: a server-side cursor on the
//   connection's reader (a companion connection to the same schema that only reads), declared WITH
//   HOLD in a transaction of its own. The first rows arrive in one round trip; the transaction
//   commits (and the server computes and keeps the rest) when the list reads on, another list
//   opens, a call begins or a second has passed, so a list closed after its first block costs only
//   that block, a list left on the screen holds no lock past that second, and the connection stays free
//   for the form's next query and for every call.
// - Otherwise (SQLite; PostgreSQL inside a transaction, whose rows only that connection sees): the
//   statement on the connection itself; SQLite steps it row by row, PostgreSQL reads it whole.
//
//     auto rows = db::OpenRows(db, "SELECT ... WHERE ANNO = ?", {2024}, 100);
//     while (rows->next()) use(rows->value(0));

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace corvan::db {

class RowReader {
public:
    virtual ~RowReader() = default;
    // The columns, as the Qt driver describes them.
    virtual QSqlRecord record() const = 0;
    // To the next row; false at the end or when reading failed (error() says why).
    virtual bool next() = 0;
    // A column of the current row, typed as the Qt driver types it.
    virtual QVariant value(int column) const = 0;
    // A column of the current row without a QVariant, where the reader can give it so: an integer in
    // `i`, a text in `s` (one equal to the column's text in the row before shares its copy), or none;
    // Other where the caller reads value().
    enum class Cell { Null, Integer, Text, Other };
    virtual Cell cell(int column, qint64& i, QString& s)
    {
        Q_UNUSED(column);
        Q_UNUSED(i);
        Q_UNUSED(s);
        return Cell::Other;
    }
    virtual QString error() const = 0;
    // The number of rows when the whole result is already in the client, else -1.
    virtual int knownSize() const { return -1; }
};

// Runs the query (values bound to its "?") and returns its rows; throws SqlError when the engine
// refuses it. `firstBlock`: the rows the caller shows first.
std::unique_ptr<RowReader> OpenRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, int firstBlock);

// PostgreSQL: this connection's reader is open.
bool HasReader(const QSqlDatabase& db);

// PostgreSQL: a list whose first block only was read lets go of its transaction now (the server
// computes the rest of its rows), before work that may want one of the tables or views it reads
// for itself.
void HoldOpenRows(const QSqlDatabase& db);

} // namespace corvan::db
