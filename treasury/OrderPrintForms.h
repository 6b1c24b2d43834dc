#pragma once
// The open procedure of the order print from the menu: payment orders (STPMANDATI) and collection
// orders (REVINC).

namespace corvan::treasury {

void RegisterOrderPrintForms();

} // namespace corvan::treasury
