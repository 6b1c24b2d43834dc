/*
 * Turns a failed hash into the databases' DbError, while a failed check counts as no match.
 */
#include "database/core/PasswordHash.h"

#include "values/Password.h"
#include "database/engine/Sql.h"
#include <stdexcept>

namespace corvan::db {

QString HashPassword(const QString& password)
{
    try {
        return corvan::HashPassword(password);
    } catch (const std::runtime_error&) {
        throw DbError(QStringLiteral("Calcolo dell'impronta della password non riuscito"));
    }
}

bool VerifyPassword(const QString& hash, const QString& password)
{
    try {
        // The arguments change places: the wrapped function takes the password first, this one the
        // hash.
        return corvan::VerifyPassword(password, hash);
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace corvan::db
