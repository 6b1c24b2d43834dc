#pragma once
// The demo body's rows of a kind giving way to a test's own, for the tests that count, number or
// list every row of their kind in the demo years: the invoices with their lines and links, the
// movements of both sides with what hangs on them. Tables a test body lacks are left alone.

#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QSqlDatabase>
#include <initializer_list>

namespace corvan::testing {

inline void ClearTables(QSqlDatabase db, std::initializer_list<const char*> tables)
{
    db::RunInTransaction(db, [&](db::SqlRunner& sql) {
        for (const char* t : tables)
            if (db::FindTable(QString::fromLatin1(t)))
                sql.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    });
}

inline void ClearDemoInvoices(QSqlDatabase db)
{
    ClearTables(db, {"CFFATFIN", "CIDETTRIT", "CIFATTALIQ", "CIFATTCIGCUP", "CIDETTART", "CIFATTURE"});
}

// The payment side's movements with their invoices, withholdings, coverings and payments.
inline void ClearDemoExpenditure(QSqlDatabase db)
{
    ClearDemoInvoices(db);
    ClearTables(db, {"CFDETTRIT", "CFMANDPROVVCOPERT", "CFDETTMANDPAG", "CMDETTORDINI", "CMORDINI", "CFSTORNIMAND", "CFDETTMANDATI",
                     "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI", "CFSTORNIIMP", "CFDETTIMPEGNI", "CFIMPEGNI"});
}

inline void ClearDemoRevenue(QSqlDatabase db)
{
    ClearTables(db, {"CFREVPROVVCOPERT", "CFDETTREVRISC", "CFDETTDISTINTEREV", "CFDISTINTEREV", "CFSTORNIREV", "CFDETTREVERSALI",
                     "CFREVERSALI", "CFVARACC", "CFDETTACCERTAMENTI", "CFACCERTAMENTI"});
}

inline void ClearDemoMovements(QSqlDatabase db)
{
    ClearDemoExpenditure(db);
    ClearDemoRevenue(db);
}

} // namespace corvan::testing
