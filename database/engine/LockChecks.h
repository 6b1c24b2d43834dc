#pragma once
// The lock checks of many rows of one table asked at once: the table's serialisation and the locks
// of the whole table and of every row given, a statement for each few hundred keys however many the
// rows; no keys, nothing asked. Read after the next exchange.
//
//     const LockChecks locks(sql, "CIFATTURE", keys);
//     for (...) locks.refuseHeldByOthers(LockKey({invoice}), session);

#include "database/engine/Session.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

namespace corvan::db {

class LockChecks {
public:
    LockChecks(SqlRunner& sql, const QString& table, const QStringList& keys);
    // Refuses (throws Refusal) when another live session holds the row of `key` or the whole table.
    void refuseHeldByOthers(const QString& key, qint64 session) const;
    // The lock of the row of `key`, if any.
    std::optional<LockHolder> rowLock(const QString& key) const;

private:
    const QVariantList* rowOf(const QString& key) const;

    SqlRunner& m_sql;
    QString m_table;
    std::vector<SqlRunner::Pending> m_batches;
    mutable std::optional<QHash<QString, QVariantList>> m_rows;
};

} // namespace corvan::db
