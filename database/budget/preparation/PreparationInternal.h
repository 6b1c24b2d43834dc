#pragma once
// Pieces of the budget preparation module, declared by RegisterBudgetPreparationDatabase.

#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db {

// "PkContPeg.fnDuplicaPEG" and "fnDuplicaDestUso": the plan of a year copied into the next.
void DeclarePegDuplication();
// The forecast tables and views of the preparation form, with the entities that correct its rows.
void DeclareForecastTables(Module& m);
// The check rows of the plan confirmation and "PkContPeg"."fnConfPEG".
void DeclarePegConfirmation(Module& m);
// The harmonised budget's generations, the doubtful-debt fund and the approval of the budget.
void DeclareBudget118(Module& m);

// The text of an option of the body, trimmed; empty when the body has none.
QString ReadOption(SqlRunner& sql, const QString& name);
// Sets an option, adding its row with `description` when the body has none.
void WriteOption(SqlRunner& sql, const QString& name, const QString& value, const QString& description);

} // namespace corvan::db
