#pragma once
// Users' passwords are stored as libsodium crypto_pwhash strings (Argon2id, salted), never in a form
// that can be turned back: the hash of values/Password.h, with the database's errors.

#include <QString>

namespace corvan::db {

// Throws DbError when libsodium fails (out of memory).
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& hash, const QString& password);

} // namespace corvan::db
