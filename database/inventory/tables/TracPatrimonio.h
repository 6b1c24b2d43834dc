#pragma once
// pkTracPatrimonio: the buildings' and the land's CSV files staged for the session that asks.

namespace corvan::db {

// fnTracFabbricati and fnTracTerreni (session code): the session's earlier lines of the kind are
// replaced by a heading and one line per asset in the inventory (LAYOUTS.md).
void RegisterTracPatrimonioFunctions();

} // namespace corvan::db
