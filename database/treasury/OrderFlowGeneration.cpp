#include "database/treasury/OrderFlow.h"

namespace corvan::db {

int StageFlowLines(CallContext&, const OrderFlowKind&, qint64) { return 0; }

namespace orderflow {

void RegisterFunctions() {}

} // namespace orderflow
} // namespace corvan::db
