#pragma once
// The general summary of the inventories of a year: the table PISTAMPAMODULO8 and its functions of
// "pkInventStampe" (computation, lock, correction, net worth, print view).

namespace corvan::db {
class Module;
}

namespace corvan::db::realestate {

void DeclareModulo8(Module& m);

} // namespace corvan::db::realestate
