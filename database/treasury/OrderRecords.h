#pragma once
// The treasury's order record files: pkTracTesor.fnTracMand (payment orders, kind M) and fnTracRev
// (collection orders, kind R) stage for the calling session one fixed-width record per detail of the
// orders sent on the lists chosen (by list numbers, or by order numbers, within a date range) and a
// header record with CODORD 0 that counts them. The layout is in LAYOUTS.md beside this file.
// Needs the expenditure, revenue and creditors modules and the staging table registered beside it.

#include <QString>

namespace corvan::db {

// The length of every record of these files.
inline constexpr int OrderRecordLength = 250;

// Registers fnTracMand and fnTracRev. Idempotent.
void RegisterOrderRecordFunctions();

} // namespace corvan::db
