#pragma once
// The open procedure of the register of electronic order flows from the menu: payment orders
// (ORDMAND) and collection orders (ORDREV).

namespace corvan::treasury {

void RegisterOrderFlowRegisterForms();

} // namespace corvan::treasury
