#pragma once
// The print framework's part of the body's schema: the signatures of the officials (CFFIRME), the
// document kinds they sign (CFDESCRATTI) and the links between them (CFFIRMEATTI), with the views
// the prints read (VWFIRME) and the entity functions of "PkGestServ".

#include <QSqlDatabase>

namespace corvan::db {

// Declares the print module (tables, views, entities, demo rows) once per process.
void RegisterPrintDatabase();

// Inserts the document kinds into a schema that has none (new bodies, tests).
void LoadFirmeKinds(QSqlDatabase db);

// The document kinds the prints look their signatures up by.
inline constexpr const char* FirmeKindDistMand = "DISTMAND";
inline constexpr const char* FirmeKindDistRev = "DISTREV";
inline constexpr const char* FirmeKindMandati = "MANDATI";
inline constexpr const char* FirmeKindReversali = "REVERSALI";
inline constexpr const char* FirmeKindOrdine = "ORDINE";
inline constexpr const char* FirmeKindLetteraCert = "LETTERACERT";

} // namespace corvan::db
