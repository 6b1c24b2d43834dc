#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/creditors/CreditorsDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Session.h"
#include "database/inventory/tables/InventoryTablesDatabase.h"

#include <mutex>

namespace corvan::db {

void RegisterInventoryAssetsDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        // parties, places and the invoices of the origins and disposals
        RegisterCreditorsDatabase();
        // the ledgers and accounts an asset is linked to
        RegisterEconomicDatabase();
        // the code lists, streets, buildings and locations an asset names
        RegisterInventoryTablesDatabase();
        Module& m = DeclareModule(QStringLiteral("inventory_assets"), 1);
        inventory::DeclareTables(m);
        inventory::DeclareAssetTypes(m);
        inventory::DeclareEntities(m);
        inventory::DeclareCardSatellites(m);
        inventory::DeclareAssetFunctions();
        inventory::DeclareDeliveryReports(m);
        inventory::DeclareDepreciationPlans(m);
        inventory::DeclareDisposalFollowUps();
        inventory::DeclareRenumbering();
        inventory::DeclareCardPrint();
        inventory::DeclareIntangibleAssets(m);
        inventory::DeclareIntangiblePrints();
        inventory::DeclareCustodyMoves();
        inventory::DeclareCustodianPrints(m);
        inventory::DeclareAgentAccount();
        inventory::DeclareDemo(m);
    });
}

} // namespace corvan::db
