#pragma once
// SQLite: tables made again as earlier versions made them, their single integer key declared BIGINT
// beside the row id (so with an index of its own), with every row, index and trigger: a body of the
// old shape for the tests of its upgrade.
//
//     corvan::testing::MakeKeysAsBefore(db, { "TTVOCI" });

#include <QSqlDatabase>
#include <QStringList>

namespace corvan::testing
{

// Every table named whose key is its row id; the others are left alone. Returns the tables changed.
QStringList MakeKeysAsBefore(QSqlDatabase db, const QStringList& tables);

} // namespace corvan::testing
