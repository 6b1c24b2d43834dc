#pragma once
// PkUtilityCont.fnValidOper: whether a step of the yearly budget cycle may run now.

namespace corvan::db {

// Registers the check in place of the engine's default (which lets every step go on).
void RegisterValidOper();

} // namespace corvan::db
