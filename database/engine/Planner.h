#pragma once
// What PostgreSQL's planner needs when a call fills a work table and then reads or writes in it row by
// row. Both do nothing on SQLite, whose planner takes the indexes as they are.
//
// - A prepared statement is planned for all its values after a few runs, on the statistics of that
//   moment, and kept for the connection: a table that was empty then is scanned whole ever after, and
//   the work grows with the square of its rows. PlanEachRun has the rest of the transaction plan every
//   run for its values.
// - A work table emptied and then analysed (by autovacuum, by a DBA) says it holds no row, whatever it
//   holds later: a join with it is planned as a loop over every row. TakeStatistics has the engine
//   count the tables again once they are filled, inside the transaction (its own rows count). A table
//   the role does not own, or that another session is analysing at that instant, is left as it is:
//   the statistics are a help, never a wait or a refusal.

#include "database/engine/Sql.h"

#include <QString>
#include <QStringList>

namespace corvan::db {

inline void PlanEachRun(SqlRunner& sql)
{
    if (sql.isPostgres())
        sql.later(QStringLiteral("SELECT set_config('plan_cache_mode', 'force_custom_plan', true)"));
}
// Back to the engine's own choice, for the statements after those that needed PlanEachRun.
inline void PlanAsTheEngineChooses(SqlRunner& sql)
{
    if (sql.isPostgres())
        sql.later(QStringLiteral("SELECT set_config('plan_cache_mode', 'auto', true)"));
}

inline void TakeStatistics(SqlRunner& sql, const QStringList& tables)
{
    if (!sql.isPostgres() || tables.isEmpty())
        return;
    QStringList names;
    for (const QString& t : tables)
        names << CheckIdentifier(t, QStringLiteral("tabella"));
    // the notices of a table left as it is ("only table or database owner can analyze it") stay on the server
    sql.later(QStringLiteral("SELECT set_config('client_min_messages', 'error', true)"));
    sql.later(QStringLiteral("ANALYZE (SKIP_LOCKED) ") + names.join(QStringLiteral(", ")));
    sql.later(QStringLiteral("RESET client_min_messages"));
}

} // namespace corvan::db
