/*
 * Builds the database declaration of the real-estate module in a single run per process. The
 * shared inventory assets are registered first, then the module is created and handed to the
 * functions declaring its parts, and lastly the cadastre link tables of each kind are registered
 * for disposals.
 */
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/inventory/real_estate/Modulo8.h"
#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/Session.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"

#include <mutex>

namespace corvan::db {

void RegisterRealEstateDatabase()
{
    // Concurrent callers wait here until the first has finished; if it throws, the flag stays
    // unset and the next call starts again.
    static std::once_flag once;
    std::call_once(once, [] {
        // the satellites, plans and look-ups every kind of asset shares
        RegisterInventoryAssetsDatabase();
        Module& m = DeclareModule(QStringLiteral("inventory_real_estate"), 1);
        realestate::DeclareTables(m);
        realestate::DeclareViews(m);
        realestate::DeclareCardFunctions();
        realestate::DeclareCadastre(m);
        realestate::DeclareDisposal();
        realestate::DeclareCardPrints();
        realestate::DeclareCadastrePrints(m);
        realestate::DeclareDeeds(m);
        realestate::DeclareSatellites(m);
        realestate::DeclareModulo8(m);
        realestate::DeclareInventoryForms();
        // a disposal ends the asset's cadastre links with its custodians
        for (const realestate::Kind& k : realestate::Kinds())
            for (const char* links : { k.urbanLinks, k.landLinks })
                DeclareDisposalPeriods(QString::fromUtf8(links));
    });
}

} // namespace corvan::db
