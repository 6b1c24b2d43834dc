/*
 * Encrypts and recovers secrets with libsodium's secretbox, using one key file. EncryptSecret and
 * DecryptSecret both fetch the key through loadKey, which creates it on first need.
 * RecoverStoredPassword adds the older digit coding, while StoreSecret and LoadSecret keep coded
 * texts by name in an ini file beside the key. Encrypting and storing throw on failure, whereas
 * decrypting and loading answer with false or an empty text. g_mutex guards the configured path
 * and the handling of the key file within the process.
 */
#include "core/shell/SecretStore.h"

#include "values/Password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace corvan::shell {

namespace {
QMutex g_mutex;
QString g_keyFile;

void ensureSodium()
{
    // sodium_init returns 1 when it has already run, so repeated calls are fine and just a
    // negative value is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium non disponibile");
}

// The key, created with owner-only rights when missing.
QByteArray loadKey()
{
    ensureSodium();
    // Fetched before the lock is taken: SecretKeyFile locks the same non-recursive mutex and would
    // deadlock below it.
    const QString path = SecretKeyFile();
    QMutexLocker lock(&g_mutex);
    QFileInfo info(path);
    if (!info.exists()) {
        QDir().mkpath(info.absolutePath());
        const QByteArray native = QFile::encodeName(path);
        // O_EXCL lets a single creator win, so an existing key is never overwritten; texts coded
        // with it could no longer be opened.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            unsigned char key[crypto_secretbox_KEYBYTES];
            crypto_secretbox_keygen(key);
            const bool ok = ::write(fd, key, sizeof key) == ssize_t(sizeof key);
            sodium_memzero(key, sizeof key);
            ::close(fd);
            if (!ok) {
                // A partly written key is removed, or later calls would find the file and reject
                // its length.
                QFile::remove(path);
                throw std::runtime_error(("impossibile scrivere la chiave " + path).toStdString());
            }
        }
        // Another process may have created it meanwhile: read what is there.
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("impossibile leggere la chiave " + path + ": " + f.errorString()).toStdString());
    // Nobody but the owner may read the key.
    if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther))
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Asks for one byte more than a key has, so that a longer file is noticed: 33 bytes read means
    // it is not a key.
    QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw std::runtime_error(("chiave non valida in " + path).toStdString());
    return key;
}

// The buffer must not be shared: data() on a shared QByteArray detaches first, and just the new
// copy would be zeroed.
void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}
} // namespace

// A path given to SetSecretKeyFile wins over the environment variable. It is worked out at each
// call, so a change takes effect at once.
QString SecretKeyFile()
{
    {
        QMutexLocker lock(&g_mutex);
        if (!g_keyFile.isEmpty())
            return g_keyFile;
    }
    const QByteArray env = qgetenv("CORVAN_SECRET_KEY_FILE");
    if (!env.isEmpty())
        return QFile::decodeName(env);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("corvan/secret.key"));
}

void SetSecretKeyFile(const QString& path)
{
    QMutexLocker lock(&g_mutex);
    g_keyFile = path;
}

bool IsEncryptedSecret(const QString& text) { return text.startsWith(SecretPrefix); }

QString EncryptSecret(const QString& plain)
{
    QByteArray key = loadKey();
    QByteArray message = plain.toUtf8();
    // Laid out as nonce (24 bytes), then tag (16) and cipher text: "abc" takes 43 bytes, which are
    // 60 characters in base64, after the prefix.
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh nonce each time is vital to secretbox; it also makes two encryptions of one text
    // differ, so coded texts cannot be compared.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
        size_t(message.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    wipe(message);
    wipe(key);
    return SecretPrefix + QString::fromLatin1(out.toBase64());
}

// coded and plain must be different strings, as plain is cleared before coded is read.
bool DecryptSecret(const QString& coded, QString& plain)
{
    plain.clear();
    if (!IsEncryptedSecret(coded))
        return false;
    const QByteArray raw = QByteArray::fromBase64(coded.mid(SecretPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // 40 bytes is the least possible, an encrypted empty text; the check also keeps the length
    // subtractions below from going under zero.
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    QByteArray key;
    try {
        key = loadKey();
    } catch (const std::exception&) {
        return false;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const size_t cipherLen = size_t(raw.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray message(int(cipherLen - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // The tag is verified before anything is decrypted, so a wrong key or an altered text gives
    // false and plain stays empty.
    const bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), cipher, cipherLen, nonce,
                        reinterpret_cast<const unsigned char*>(key.constData()))
        == 0;
    wipe(key);
    if (ok)
        plain = QString::fromUtf8(message);
    wipe(message);
    return ok;
}

QString RecoverStoredPassword(const QString& stored)
{
    if (stored.isEmpty())
        return {};
    QString plain;
    if (IsEncryptedSecret(stored))
        return DecryptSecret(stored, plain) ? plain : QString();
    // Whole groups of three digits are accepted: "065066" goes on to DecodePassword, "0650" gives
    // the empty text.
    static const QRegularExpression digits(QStringLiteral("^(\\d{3})+$"));
    if (!digits.match(stored).hasMatch())
        return {};
    try {
        return DecodePassword(stored);
    } catch (...) {
        return {};
    }
}

namespace {
// Follows the key file, so SetSecretKeyFile moves both.
QString secretsFile() { return QFileInfo(SecretKeyFile()).absoluteDir().filePath(QStringLiteral("secrets.ini")); }
} // namespace

void StoreSecret(const QString& name, const QString& plain)
{
    // Encrypting comes first, so a key failure throws before the stored value is touched.
    const QString coded = plain.isEmpty() ? QString() : EncryptSecret(plain);
    const QString path = secretsFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSettings s(path, QSettings::IniFormat);
        if (coded.isEmpty())
            s.remove(name);
        else
            s.setValue(name, coded);
        // QSettings holds changes in memory; sync writes them so that status can report a failure.
        s.sync();
        if (s.status() != QSettings::NoError)
            throw std::runtime_error(("impossibile scrivere " + path).toStdString());
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString LoadSecret(const QString& name)
{
    const QString path = secretsFile();
    if (!QFileInfo::exists(path))
        return QString();
    const QString coded = QSettings(path, QSettings::IniFormat).value(name).toString();
    QString plain;
    return !coded.isEmpty() && DecryptSecret(coded, plain) ? plain : QString();
}

// Decrypts to find out, so a name whose text no longer opens counts as not kept.
bool HasSecret(const QString& name) { return !LoadSecret(name).isEmpty(); }

} // namespace corvan::shell
