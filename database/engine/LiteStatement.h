#pragma once
// SQLite: the statement a Qt query holds, to be stepped and read through SQLite itself. The Qt driver
// prepared it and keeps owning it (it finalizes it when the connection closes); values are read with
// the driver's own conversions, without its copy of every row.

#include <QSqlQuery>
#include <QSqlResult>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace corvan::db {

inline sqlite3_stmt* LiteStatement(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.data());
}

// A column of the current row, typed as the Qt driver types it.
inline QVariant LiteColumn(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: {
        const void* text = sqlite3_column_text16(st, i);
        return QString(static_cast<const QChar*>(text), sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar)));
    }
    }
}

} // namespace corvan::db
