#include "database/core/PasswordHash.h"

#include "database/engine/Sql.h"
#include <sodium.h>

namespace corvan::db {

namespace {
void initSodium()
{
    static const int rc = sodium_init();
    if (rc < 0)
        throw DbError(QStringLiteral("Inizializzazione di libsodium non riuscita"));
}
} // namespace

QString HashPassword(const QString& password)
{
    initSodium();
    const bool fast = qgetenv("CORVAN_PWHASH_LIMITS") == "min";
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
            fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(QStringLiteral("Calcolo dell'impronta della password non riuscito"));
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& hash, const QString& password)
{
    initSodium();
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace corvan::db
