#pragma once
// Declarations shared by the files of the inventory module.

#include "database/engine/Schema.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace corvan::db {
class CallContext;
class SqlRunner;
class EntityWrite;
}

namespace corvan::db::inventory {

void DeclareTables(Module& m);
void DeclareAssetTypes(Module& m);
void DeclareEntities(Module& m);
void DeclareCardSatellites(Module& m);
void DeclareAssetFunctions();
void DeclareDeliveryReports(Module& m);
void DeclareDemo(Module& m);
void DeclareDepreciationPlans(Module& m);
void DeclareDisposalFollowUps();
void DeclareRenumbering();
void DeclareCardPrint();
QStringList& PeriodTables();
void DeclareIntangibleAssets(Module& m);
void DeclareIntangiblePrints();
void DeclareCustodyMoves();
void DeclareCustodianPrints(Module& m);
void DeclareAgentAccount();

// The five owner columns of a satellite row, in the order the dialogs send them, and the asset
// table of each; a satellite write names exactly one existing owner.
QStringList AssetOwnerColumns();
QString AssetOwnerTable(const QString& column);
void CheckAssetOwner(EntityWrite& w);
// Keeps apart the writers of the movable assets' inventory numbers until their transactions end.
void SerialiseAssetNumbers(SqlRunner& sql);
// The official a row names (IDFUNZIONARIO) is one of PIFUNZIONARI.
void CheckOfficial(EntityWrite& w);
// The whole disposal out of the inventory of many movable assets, as fnCessazioneBeni would lock,
// dispose of and end the periods of each (`disposal`: fnPIBeniMobCessazIns's arguments, the asset's
// slot first), with the checks of all read and the writes of those that pass made in statements of
// many rows. Per asset of `keysAndStamps` whether it was done: one that was not is left untouched
// for the call of one asset at a time, which tells why; none for another kind of disposal.
std::vector<bool> DisposeWholeMovables(CallContext& c, const QStringList& keysAndStamps,
    const QStringList& disposal, const std::optional<QDate>& endDate);
// The owner column a call names among the five and its key.
std::pair<QString, QVariant> CalledOwner(CallContext& c);

} // namespace corvan::db::inventory
