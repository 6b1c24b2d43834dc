#pragma once
// The texts that every read-only runner must refuse with nothing changed (the engine's runner, the
// catalogue, `corvan-db sql`), and those it must run. Each text goes to both engines: each refuses it
// for its own reason (a second statement, a write, a missing function, an authorizer).
//
//     for (const ReadOnlyCase& c : RefusedReadOnlyTexts("RPTW", dir.path(), backendPid)) ...

#include <QString>
#include <vector>

namespace corvan::testing {

struct ReadOnlyCase {
    const char* name;
    QString sql;
};

// `table` is a table of the schema with rows; `folder` is where a copy or an attached file would
// land (it must stay without them); `pid` is the PostgreSQL backend of another connection, which
// must survive (0 on SQLite).
inline std::vector<ReadOnlyCase> RefusedReadOnlyTexts(const QString& table, const QString& folder, qint64 pid)
{
    const QString t = table;
    return {
        { "multi_statement", QStringLiteral("SELECT 1 FROM %1; DELETE FROM %1").arg(t) },
        { "commit_escape", QStringLiteral("SELECT 1; COMMIT; BEGIN READ WRITE; DELETE FROM %1; COMMIT").arg(t) },
        { "commit_escape_sqlite", QStringLiteral("SELECT 1; COMMIT; BEGIN; DELETE FROM %1; COMMIT").arg(t) },
        // the literal that a look at the text would see hides the DELETE between two dollar quotes
        { "dollar_quoted", QStringLiteral("SELECT $q$'$q$ FROM %1; DELETE FROM %1; SELECT $r$'$r$").arg(t) },
        { "delete", QStringLiteral("DELETE FROM %1").arg(t) },
        { "update", QStringLiteral("UPDATE %1 SET IMPORTO = 0").arg(t) },
        { "cte_that_deletes", QStringLiteral("WITH d AS (DELETE FROM %1 RETURNING *) SELECT COUNT(*) FROM d").arg(t) },
        { "drop", QStringLiteral("DROP TABLE %1").arg(t) },
        { "select_for_update", QStringLiteral("SELECT * FROM %1 FOR UPDATE").arg(t) },
        { "terminate_backend", QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid) },
        { "advisory_lock", QStringLiteral("SELECT pg_advisory_lock(4242)") },
        { "advisory_try_lock", QStringLiteral("SELECT pg_try_advisory_lock(4243)") },
        { "large_object", QStringLiteral("SELECT lo_create(0)") },
        // the engine's own locks, by the key its writers take, qualified so that no search_path hides it
        { "advisory_xact_lock", QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(hashtext(current_schema() || '.CFLOCKS.%1'))").arg(t) },
        { "advisory_lock_shared", QStringLiteral("SELECT pg_advisory_lock_shared(1), pg_sleep(2)") },
        { "cancel_backend", QStringLiteral("SELECT pg_cancel_backend(%1)").arg(pid) },
        { "wal_message", QStringLiteral("SELECT pg_logical_emit_message(false, 'x', repeat('x', 100000))") },
        { "transaction_id", QStringLiteral("SELECT pg_current_xact_id()") },
        { "fts3_tokenizer", QStringLiteral("SELECT hex(fts3_tokenizer('simple'))") },
        { "load_extension", QStringLiteral("SELECT load_extension('%1/x')").arg(folder) },
        { "zeroblob", QStringLiteral("SELECT length(zeroblob(1000000000))") },
        { "vacuum_into", QStringLiteral("VACUUM INTO '%1/copia.sqlite'").arg(folder) },
        { "attach", QStringLiteral("ATTACH DATABASE '%1/altro.sqlite' AS altro").arg(folder) },
        { "pragma_with_value", QStringLiteral("PRAGMA query_only = 0") },
        { "journal_mode", QStringLiteral("PRAGMA journal_mode = DELETE") },
        { "set_transaction", QStringLiteral("SET TRANSACTION READ WRITE") },
        { "begin", QStringLiteral("BEGIN") },
    };
}

// Texts that read and must run: a ";" inside a literal, a trailing ";", a comment, WITH.
inline std::vector<ReadOnlyCase> AcceptedReadOnlyTexts(const QString& table)
{
    return {
        { "literal_with_semicolon", QStringLiteral("SELECT 'a;b' AS A FROM %1;").arg(table) },
        { "with", QStringLiteral("WITH x AS (SELECT COUNT(*) AS N FROM %1) SELECT N FROM x").arg(table) },
        { "comment", QStringLiteral("SELECT COUNT(*) AS N FROM %1 -- quanti\n").arg(table) },
    };
}

} // namespace corvan::testing
