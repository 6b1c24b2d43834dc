#pragma once
// Keeps apart, until their transactions end, the calls of PostgreSQL connections that name the same key
// (a numbering, a table's locks, the writers of one kind of row); on SQLite the write transaction already
// does. Advisory keys are database-wide, so the schema is part of the key: the bodies sharing one
// database do not wait on each other. The lock goes out with the call's next exchange, before the
// statements that follow it.

#include "database/engine/Sql.h"

#include <QString>

namespace corvan::db {

inline void SerialiseOn(SqlRunner& sql, const QString& key)
{
    if (sql.isPostgres())
        sql.ask(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema() || ?))"), {key});
}

// The numbering of one kind of document in one year: every writer that gives or checks its numbers
// (the forms' insertions and the generations) holds it to the end of its transaction.
inline void SerialiseNumbering(SqlRunner& sql, const QString& table, int year)
{
    SerialiseOn(sql, QStringLiteral(".NUMERAZIONE.%1.%2").arg(table).arg(year));
}

} // namespace corvan::db
