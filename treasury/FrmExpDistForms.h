#pragma once
// The open procedures of the order record files from the menu: payment orders (TRACMAND) and
// collection orders (TRACREV).

namespace corvan::treasury {

void RegisterExpDistForms();

} // namespace corvan::treasury
