#pragma once
// The creditors and debtors register in the body's schema: the subjects, their payment methods,
// payees and public-administration offices, payment types and kinds, banks and branches, and the
// places (nations, regions, provinces, municipalities) with the reference data a new schema starts
// with; the stored functions of "PkGestServ" that keep them and "pkUtilityCont.fnCalcCf".

#include "database/engine/Sql.h"

namespace corvan::db {

// Declares the module "creditors" (tables, views, entities, functions, demo rows). Idempotent; call
// it before creating or upgrading a body's schema.
void RegisterCreditorsDatabase();

// The reference data a new body's schema starts with: every Italian region, province and municipality,
// the foreign states with their cadastral "Z" codes (from the seed files of database/creditors/data),
// the payment kinds and the usual payment types. Fills only tables that are still empty, so it may run
// again on an existing schema.
void LoadReferenceData(SqlRunner& sql);

// Nation keys whose banks carry Italian coordinates (ABI, CAB, CIN): Italy and San Marino.
inline constexpr qint64 NationItaly = 1;
inline constexpr qint64 NationSanMarino = 144;
bool HasItalianCoordinates(const QVariant& nationKey);

} // namespace corvan::db
