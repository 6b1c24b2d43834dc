#pragma once
// The report catalogue's stored functions: "PkStampePers" copies, saves and deletes the definitions of
// CFQUERY; "pkContSecurity".fnVwCFMenuNodiPer gives the session's view of a user's menu nodes, which
// the menu-link dialog of the definitions reads.

namespace corvan::db {

// Registers the functions once per process (the CFQUERY table is declared by the core module).
void RegisterCatalogueDatabase();

} // namespace corvan::db
