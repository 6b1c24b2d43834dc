/*
 * Builds the data sets of the inventory prints on one session, registers the module for instance()
 * while it lives, and closes its queries on destruction.
 */
#include "inventory/assets/FrmDMStampeInv.h"

#include "core/data/CVOraQuery.h"
#include "inventory/common/InventorySql.h"

namespace corvan::inventory {

using namespace sql;

TDMStampeInv* TDMStampeInv::instance() { return ModuleInstances<TDMStampeInv>::Last(); }

TDMStampeInv::TDMStampeInv(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    ModuleInstances<TDMStampeInv>::Add(this, "DMStampeInv");
    // UNION drops repeated years, and only the years in which a row starts or ends are found:
    // dates beginning with 2023 and 2025 give those two, not 2024.
    PIEserCons = Make(this, session, "PIEserCons",
        L("SELECT DISTINCT ESER AS ID, ESER FROM (SELECT SUBSTR(DTAINIZIO, 1, 4) AS ESER FROM PICONSEGNATARI WHERE DTAINIZIO IS NOT NULL "
          "UNION SELECT SUBSTR(DTAFINE, 1, 4) FROM PICONSEGNATARI WHERE DTAFINE IS NOT NULL) e ORDER BY ESER"),
        &DSEserCons, {}, "ESER");
    Query = Make(this, session, "Query", QString(), &DSQuery);
    Query1 = Make(this, session, "Query1", QString(), &DSQuery1);
    Query2 = Make(this, session, "Query2", QString(), &DSQuery2);
}

TDMStampeInv::~TDMStampeInv()
{
    for (TCVOraQuery* d : findChildren<TCVOraQuery*>())
        d->close();
    ModuleInstances<TDMStampeInv>::Remove(this);
}

} // namespace corvan::inventory
