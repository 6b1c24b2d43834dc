/*
 * Codes text reversibly as decimal digits, makes and checks argon2id hashes through libsodium,
 * recognises the form of an encrypted secret and draws random passwords. The coding carries a
 * 16-bit state from character to character, so both directions must start from the same constants
 * and walk the text from its beginning. Hashing, verifying and drawing first pass through
 * ensureSodium.
 */
#include "values/Password.h"
#include "values/Errors.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <sodium.h>
#include <stdexcept>
#include <string>

namespace corvan {

namespace {

// The coding constants. They must never change: the stored coded values depend on them.
constexpr std::uint16_t InitialState = 0x6C4B;
constexpr std::uint16_t Multiplier = 0x9E37;
constexpr std::uint16_t Addend = 0x3D71;
constexpr int MaxPlainLength = 255;

// The state moves on with the coded byte, which both directions have at hand, so encoder and
// decoder stay in step.
std::uint16_t nextState(std::uint16_t state, std::uint8_t coded)
{
    return static_cast<std::uint16_t>(Addend - (state + coded) * Multiplier);
}

// When sodium_init fails, the exception leaves the once flag unset and the next call tries again.
void ensureSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot be initialised");
    });
}

std::atomic<bool> g_cheapest { false };

} // namespace

QString EncodePassword(const QString& plain)
{
    const QString taken = plain.left(MaxPlainLength);
    QString out;
    out.reserve(taken.size() * 3);
    std::uint16_t state = InitialState;
    for (QChar ch : taken) {
        if (ch.unicode() > 0xFF)
            throw ConversionError(QStringLiteral("Il carattere '%1' non è ammesso nella password").arg(ch));
        // The high byte of the state masks the character. A first 'A' (0x41) meets 0x6C and gives
        // 0x2D, written "045"; the same XOR in DecodePassword brings 0x41 back.
        const auto coded = static_cast<std::uint8_t>(ch.unicode() ^ (state >> 8));
        out += QStringLiteral("%1").arg(coded, 3, 10, QLatin1Char('0'));
        state = nextState(state, coded);
    }
    return out;
}

QString DecodePassword(const QString& coded)
{
    QString out;
    out.reserve(coded.size() / 3);
    std::uint16_t state = InitialState;
    for (qsizetype i = 0; i + 3 <= coded.size(); i += 3) {
        int value = 0;
        for (qsizetype j = i; j < i + 3; ++j) {
            const QChar c = coded[j];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                throw ConversionError(
                    QStringLiteral("'%1' non è un valore numerico valido").arg(coded.mid(i, 3)));
            value = value * 10 + (c.unicode() - '0');
        }
        const auto byte = static_cast<std::uint8_t>(value & 0xFF);
        out.append(QChar(static_cast<char16_t>(byte ^ (state >> 8))));
        state = nextState(state, byte);
    }
    return out;
}

void UseCheapestPasswordHashForTests(bool cheapest) { g_cheapest = cheapest; }

QString HashPassword(const QString& plain)
{
    ensureSodium();
    const QByteArray utf8 = plain.toUtf8();
    // Read once, so that both limits below come from the same setting even if the flag changes
    // meanwhile.
    const bool fast = g_cheapest.load();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("password hash: out of memory");
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& plain, const QString& hash)
{
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    // A hash made here fits in crypto_pwhash_STRBYTES together with its closing zero, so a text
    // that fills the whole size cannot be one.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = plain.toUtf8();
    // Cost and salt are read from the hash text itself, so hashes made at either cost verify
    // whatever the flag says now.
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

bool HasEncryptedSecretForm(const QString& text)
{
    if (!text.startsWith(EncryptedSecretPrefix))
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(EncryptedSecretPrefix.size()).toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    // Nonce and tag are the least a secret can hold: 24 + 16 = 40 bytes, with an empty cipher
    // text.
    return decoded && decoded.decoded.size() >= qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
}

QString RandomPassword(int length)
{
    ensureSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    // Less one for the closing zero of the literal, which must not be drawn.
    constexpr std::uint32_t size = sizeof alphabet - 1;
    QString out;
    out.reserve(length > 0 ? length : 0);
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[randombytes_uniform(size)]));
    return out;
}

} // namespace corvan
