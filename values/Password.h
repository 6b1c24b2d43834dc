#pragma once
// Passwords: the reversible coding for what must travel coded, and the slow salted hash for storage.

#include "values/Errors.h"
#include <QString>

namespace corvan {

// Codes a text of single-byte (Latin-1) characters: three decimal digits per character. At most the
// first 255 characters are coded. A character outside Latin-1 raises ConversionError.
QString EncodePassword(const QString& plain);
// The inverse of EncodePassword; a trailing group of one or two digits is ignored. A group that is
// not three decimal digits raises ConversionError.
QString DecodePassword(const QString& coded);

// A salted slow hash for storing a password (argon2id, libsodium's text form with its parameters, at
// libsodium's INTERACTIVE cost). Throws std::runtime_error when the hash cannot be computed (out of
// memory).
QString HashPassword(const QString& plain);
// The cheapest cost, for the test fixtures only (testing/): nothing in the program lowers it, and no
// setting of the environment does.
void UseCheapestPasswordHashForTests(bool cheapest = true);
// True when the password matches a hash made by HashPassword; false for a wrong password or a
// malformed hash.
bool VerifyPassword(const QString& plain, const QString& hash);

// A secret that the program keeps encrypted (the mail password, core/shell/SecretStore.h) reads
// "sb1:" and base64 of nonce, tag and cipher text. True when the text has that form; whether it opens
// is for the key's holder to find.
inline const QString EncryptedSecretPrefix = QStringLiteral("sb1:");
bool HasEncryptedSecretForm(const QString& text);

// A random password of the given length for one-time use, from letters and digits that cannot be
// mistaken for each other.
QString RandomPassword(int length);

} // namespace corvan
