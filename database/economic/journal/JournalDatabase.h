#pragma once
// The journal of the economic accounting: entries (CEPRIMANOTA) with their lines (CERIGHEPRINOT),
// the split of the lines over the body's cost centres and over those of the sibling cost-control
// product, the functions of "pkEcon" that write them, the movement's entries for the forms and the
// economic-competence dates of orders and invoices. Declared after the movements and the invoices,
// whose rows name the entry they generated (IDPRIMANOTA).

#include "database/engine/Sql.h"

#include <QSqlDatabase>
#include <QString>

namespace corvan::db {

// Declares the module "economic_journal" (and the modules it reads). Idempotent.
void RegisterEconomicJournalDatabase();

// The demo body's chart and chapter links for the entries of its movements, and those entries: the
// program's own demo body, after its demo rows (a prepared test body leaves its journal to its tests).
void BookDemoMovements(SqlRunner& sql);

// The sibling product's centres, objectives and actions (CGCENTRODICOSTO, CGOBIETTIVO, CGAZIONE) in
// the schema `schema`: on PostgreSQL a schema of the same database, on SQLite a file beside the
// body's, attached to this connection under that name. Creates the tables when they are missing and,
// with `demoRows`, fills an empty set with a few centres, objectives and actions. Refuses (DbError) a
// name that is not a plain identifier. On SQLite run outside a transaction. Every body connection
// whose SCHEMAZORAK names a plain identifier does this (with the demo rows) when it opens: SQLite
// attaches the file each time, PostgreSQL makes the schema once.
void OpenSiblingSchema(QSqlDatabase db, const QString& schema, bool demoRows = false);

} // namespace corvan::db
