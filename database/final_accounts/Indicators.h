#pragma once
// The indicators of the final account: the year's base data (CFINFOBASE, entity "PkGestServ.CFInfoBase")
// and the five indicator tables with their print views and the functions of "PkStampeChiusura" that
// prepare a year's rows from the formed account.

namespace corvan::db {

class Module;

void DeclareIndicators(Module& m);

} // namespace corvan::db
