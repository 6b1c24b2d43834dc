#pragma once
// Stored functions of expenditure management ("pkGestSpeseImp").

namespace corvan::db {

// Idempotent.
void RegisterExpenditureDatabase();

} // namespace corvan::db
