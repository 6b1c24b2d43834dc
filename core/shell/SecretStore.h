#pragma once
// Secrets that the program must recover (the mail password, the workflow password) are kept encrypted
// with a key that lives outside the database: a 32-byte key file readable by its owner only, created on
// first use. The coded text is "sb1:" followed by base64 of nonce and cipher text (libsodium secretbox).
//
// The key file is CORVAN_SECRET_KEY_FILE when set, else "secret.key" in the program's configuration
// folder (~/.config/corvan).

#include "values/Password.h"
#include <QString>

namespace corvan::shell {

inline const QString SecretPrefix = EncryptedSecretPrefix;

QString SecretKeyFile();
// Used by tests and by installations that keep the key elsewhere; empty restores the default.
void SetSecretKeyFile(const QString& path);

// Encrypts the text; throws std::runtime_error when the key file cannot be read or created.
QString EncryptSecret(const QString& plain);
// True with the clear text when the coded text opens with the key; false for a text that is not
// coded by EncryptSecret, was altered or was coded with another key.
bool DecryptSecret(const QString& coded, QString& plain);
bool IsEncryptedSecret(const QString& text);

// A stored password as the program keeps it: an encrypted secret, or a value of the older coding
// (three digits per character). Empty when it is neither or does not open.
QString RecoverStoredPassword(const QString& stored);

// Named secrets kept outside the database (a password the program must give back later, such as that
// of a personnel schema): encrypted as above, in "secrets.ini" beside the key file, readable by its
// owner only. StoreSecret throws std::runtime_error when the key or the file cannot be written; an
// empty text removes the name. LoadSecret gives the empty text for a name not kept or not opening.
void StoreSecret(const QString& name, const QString& plain);
QString LoadSecret(const QString& name);
bool HasSecret(const QString& name);

} // namespace corvan::shell
