#pragma once
// The stored functions of the schema tools:
//   pkUtilityCont.fnRlkDB / fnRlsDB (session): the whole-database lock that an export holds, refused
//     while another live session holds it;
//   pkUtilityCont.fnRigeneraSqn (): every id sequence raised to the highest key its table holds;
//   pkUtilityCont.fnRigeneraIndici (schema): the schema's indexes rebuilt (only the caller's own schema);
//   pkContCompile.fnCompileSchemaAll (): every declared view that is missing or no longer compiles
//     re-created from its declaration;
//   pkContCompile.fnOggettiInvalidi (out ELENCO): the views of the schema that no longer compile and the
//     declared views that are missing, as "VIEW" + tab + name lines ordered by name.

#include <QString>

namespace corvan::db {

class SqlRunner;

// Registers the functions. Idempotent.
void RegisterArchiveDatabase();

// The name of the database lock in CFLOCKS.
inline const QString DatabaseLockName = QStringLiteral("DATABASE");

} // namespace corvan::db
