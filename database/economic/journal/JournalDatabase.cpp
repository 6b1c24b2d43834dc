/*
 * Registers the journal's module and sees to it that a body connection finds the sibling
 * cost-control schema when it opens. Registration runs once per process, declares the modules the
 * journal builds on before its own tables and functions, and ends by handing SetUpSiblingOnOpen to
 * the engine. That hook reads the schema's name from SCHEMAZORAK and leads to OpenSiblingSchema,
 * directly on SQLite and behind an advisory lock on PostgreSQL. OpenSiblingSchema looks at what
 * exists before each step, so it can run again on a schema already made.
 */
#include "database/economic/journal/JournalDatabase.h"

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/economic/journal/JournalInternal.h"
#include "database/engine/Call.h"
#include "database/engine/Connection.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/revenue/RevenueDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <mutex>

namespace corvan::db {

namespace {

using journal::S;

bool Attached(SqlRunner& sql, const QString& schema)
{
    QSqlQuery q = sql.query(S("PRAGMA database_list"));
    while (q.next())
        if (q.value(1).toString().compare(schema, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// SQLite: the file of the sibling schema beside the body's, attached under the schema's name.
void AttachSqlite(SqlRunner& sql, const QString& schema)
{
    // SQLite refuses to attach a second database under a name in use, so a repeated call has to
    // stop here.
    if (Attached(sql, schema))
        return;
    // The file sits in the folder of the main database and has a lower-case name: schema "ZORAK"
    // gives zorak.sqlite.
    const QString mainFile = sql.scalar(S("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString();
    const QString file = QFileInfo(mainFile).dir().filePath(schema.toLower() + S(".sqlite"));
    if (!QFileInfo::exists(file)) {
        // The file is made empty beforehand so that it is readable and writable by its owner alone
        // before any data goes in. SQLite takes an empty file as a new database. An existing file
        // keeps its permissions.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw DbError(S("Impossibile creare il file %1 del controllo di gestione: %2").arg(file, f.errorString()));
    }
    sql.exec(S("ATTACH DATABASE ? AS %1").arg(schema), {file});
}

// PostgreSQL: the sibling schema is one of the database; made once, when the first connection of a
// body that names it finds it missing (two connections at once make it once).
void MakeSiblingSchemaPg(QSqlDatabase& db, const QString& schema)
{
    // Names are compared in lower case because PostgreSQL folds unquoted identifiers that way. The
    // centres' table stands as the mark that the schema has been made.
    const QString sibling = S("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = 'cgcentrodicosto'");
    if (SqlRunner(db).exists(sibling, {schema.toLower()}))
        return;
    RunInTransaction(db, [&](SqlRunner& sql) {
        // The advisory lock is keyed on the schema's name and lasts until the transaction ends, so
        // a second connection waits here until the first has committed.
        sql.query(S("SELECT pg_advisory_xact_lock(hashtext(?))"), {S("corvan.sibling.") + schema.toLower()});
        // Asked again under the lock: the connection that was waiting may find the schema made in
        // the meantime.
        if (!sql.exists(sibling, {schema.toLower()}))
            OpenSiblingSchema(db, schema, true);
    });
}

void SetUpSiblingOnOpen(QSqlDatabase& db)
{
    // what the connection cannot read yet (a schema still to be made, a folder not writable) is
    // left to the caller's own checks, which name it
    try {
        SqlRunner sql(db);
        // Without the options table there is no SCHEMAZORAK to read, so the connection opens with
        // no sibling.
        if (!sql.tableExists(S("CFOPZIONI")))
            return;
        const QString schema = journal::Option(sql, S("SCHEMAZORAK"));
        // a name that is not a plain identifier reaches no query: the forms refuse it
        if (schema.isEmpty() || !IsValidIdentifier(schema))
            return;
        if (sql.isPostgres())
            MakeSiblingSchemaPg(db, schema);
        else
            OpenSiblingSchema(db, schema, true);
    } catch (const DbError&) {
        // the queries of the sibling product then say what is missing
    }
}

} // namespace

// Makes the schema, the three tables, the later columns and finally the demo rows, in that order,
// since each step needs the one before it.
void OpenSiblingSchema(QSqlDatabase db, const QString& schema, bool demoRows)
{
    // The checked name is spliced into the statements below, where an identifier cannot be bound
    // as a value, so nothing may use the raw `schema` instead.
    const QString name = CheckIdentifier(schema.trimmed(), S("schema del controllo di gestione"));
    SqlRunner sql(db);
    if (sql.isPostgres())
        sql.execDirect(S("CREATE SCHEMA IF NOT EXISTS %1").arg(name));
    else
        AttachSqlite(sql, name);
    // CREATE TABLE IF NOT EXISTS leaves an existing table untouched, so a column added here would
    // not reach older schemas. A new column belongs in the `wider` list, which serves new and old
    // schemas alike.
    sql.execDirect(S("CREATE TABLE IF NOT EXISTS %1.CGCENTRODICOSTO (CODCDC VARCHAR(10) NOT NULL PRIMARY KEY, DESCDC VARCHAR(255), "
                     "PTRCFCENTRIDICOSTORICAVO VARCHAR(4))")
                       .arg(name));
    sql.execDirect(S("CREATE TABLE IF NOT EXISTS %1.CGOBIETTIVO (IDOBIETTIVO BIGINT NOT NULL PRIMARY KEY, CODCDC VARCHAR(10), "
                     "ANNOOBIETTIVO BIGINT, TITOLOOBIETTIVO VARCHAR(255))")
                       .arg(name));
    sql.execDirect(S("CREATE TABLE IF NOT EXISTS %1.CGAZIONE (IDAZIONE BIGINT NOT NULL PRIMARY KEY, IDOBIETTIVO BIGINT, TITOLOAZIONE VARCHAR(255))")
                       .arg(name));
    // what the centre tree and the objectives' look-up read, in a schema made before they were
    const struct { const char* table; const char* column; const char* type; } wider[] = {
        {"CGCENTRODICOSTO", "TIPOCDC", "VARCHAR(1)"},         {"CGCENTRODICOSTO", "CODSES", "BIGINT"},
        {"CGCENTRODICOSTO", "TMSLOCK", "VARCHAR(40)"},        {"CGCENTRODICOSTO", "IDRISORSARESP", "BIGINT"},
        {"CGCENTRODICOSTO", "CODCENTROPADRE", "VARCHAR(10)"}, {"CGCENTRODICOSTO", "CODFINALCENTRO", "VARCHAR(3)"},
        {"CGCENTRODICOSTO", "INDCDR", "VARCHAR(1)"},          {"CGCENTRODICOSTO", "CODLIVELLOIMP", "VARCHAR(10)"},
        {"CGCENTRODICOSTO", "DESCDCLN1", "VARCHAR(300)"},     {"CGCENTRODICOSTO", "DESCDCLN2", "VARCHAR(300)"},
        {"CGCENTRODICOSTO", "VERSION", "BIGINT"},             {"CGOBIETTIVO", "PROGOBIETTIVO", "BIGINT"},
        {"CGOBIETTIVO", "CODTIPOOB", "VARCHAR(2)"},           {"CGAZIONE", "CODPROGRESSIVOAZIONE", "VARCHAR(10)"}};
    for (const auto& w : wider) {
        if (sql.isPostgres()) {
            sql.execDirect(S("ALTER TABLE %1.%2 ADD COLUMN IF NOT EXISTS %3 %4").arg(name, S(w.table), S(w.column), S(w.type)));
            continue;
        }
        // SQLite has no ADD COLUMN IF NOT EXISTS, so the table's columns are read first; field 1
        // of table_info is the column's name.
        bool present = false;
        QSqlQuery q = sql.query(S("PRAGMA %1.table_info(%2)").arg(name, S(w.table)));
        while (q.next())
            present = present || q.value(1).toString().compare(S(w.column), Qt::CaseInsensitive) == 0;
        if (!present)
            sql.execDirect(S("ALTER TABLE %1.%2 ADD COLUMN %3 %4").arg(name, S(w.table), S(w.column), S(w.type)));
    }
    // A single centre is enough to hold back all the demo rows, objectives and actions included,
    // so a set already in use is never mixed with them.
    if (!demoRows || sql.exists(S("SELECT 1 FROM %1.CGCENTRODICOSTO").arg(name)))
        return;
    const int year = QDate::currentDate().year();
    // Centre "0" is the one on which WriteEntryLines puts what is not split yet.
    const struct { const char* code; const char* des; const char* own; const char* final; } centres[] = {
        {"0", "Da ripartire", "0", "CDG"}, {"ZSEG", "Segreteria generale", "0001", "CDG"}, {"ZRAG", "Ragioneria", "0002", "CDG"},
        {"ZMEN", "Mensa scolastica", "0003", "CDS"}};
    for (const auto& c : centres)
        sql.exec(S("INSERT INTO %1.CGCENTRODICOSTO (CODCDC, DESCDC, PTRCFCENTRIDICOSTORICAVO, CODFINALCENTRO) VALUES (?, ?, ?, ?)").arg(name),
                 {S(c.code), S(c.des), S(c.own), S(c.final)});
    // Each row holds an objective with its one action; the objective takes the year in which the
    // rows are made.
    const struct { int id; const char* centre; const char* title; int action; const char* actionTitle; } goals[] = {
        {1, "ZSEG", "Digitalizzazione degli atti", 1, "Protocollo informatico"},
        {2, "ZMEN", "Qualità del servizio mensa", 2, "Menu biologico"}};
    for (const auto& g : goals) {
        sql.exec(S("INSERT INTO %1.CGOBIETTIVO (IDOBIETTIVO, CODCDC, ANNOOBIETTIVO, TITOLOOBIETTIVO, PROGOBIETTIVO, CODTIPOOB) "
                   "VALUES (?, ?, ?, ?, 1, 'OG')").arg(name),
                 {g.id, S(g.centre), year, S(g.title)});
        sql.exec(S("INSERT INTO %1.CGAZIONE (IDAZIONE, IDOBIETTIVO, TITOLOAZIONE) VALUES (?, ?, ?)").arg(name), {g.action, g.id, S(g.actionTitle)});
    }
}

void RegisterEconomicJournalDatabase()
{
    static std::once_flag once;
    // A second thread calling at the same time waits until the first has finished, so on return
    // the module is complete for both.
    std::call_once(once, [] {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
        RegisterInvoicesDatabase();
        Module& m = DeclareModule(S("economic_journal"), 1);
        journal::DeclareJournalSchema(m);
        journal::DeclareClosingEntries(m);
        journal::DeclareMovementBooking(m);
        journal::RegisterEntryFunctions();
        journal::RegisterSplitFunctions();
        journal::RegisterMovementEntryViews();
        journal::RegisterCompetenceDateFunctions();
        AddBodyConnectionSetup(SetUpSiblingOnOpen);
    });
}

} // namespace corvan::db
