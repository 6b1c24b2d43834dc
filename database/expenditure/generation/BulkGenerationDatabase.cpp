/*
 * Sets up the bulk generation module once per process: both halves add their declarations to one
 * shared module, then register their functions. Later or concurrent calls do nothing more than
 * wait for the first to finish.
 */
#include "database/expenditure/generation/BulkGenerationDatabase.h"

#include "database/engine/Schema.h"

#include <mutex>

namespace corvan::db {

namespace bulk {
void DeclareAutomaticOrders(Module& m);
void RegisterAutomaticOrderFunctions();
void DeclareCalculatedItems(Module& m);
void RegisterCalculatedItemFunctions();
} // namespace bulk

void RegisterBulkGenerationDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(QStringLiteral("bulkgeneration"), 1);
        bulk::DeclareAutomaticOrders(m);
        bulk::DeclareCalculatedItems(m);
        bulk::RegisterAutomaticOrderFunctions();
        bulk::RegisterCalculatedItemFunctions();
    });
}

} // namespace corvan::db
