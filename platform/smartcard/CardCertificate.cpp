/*
 * Turns the DER bytes of a card's certificate into an OpenSSL object and answers from it who the
 * holder is, whether a list of authorities vouches for it and whether a signature comes from its
 * key. fromDer has to come first: it fills m_x, which the other members use without a null check,
 * so an object that was moved from may not be asked again. Trouble with the authorities comes back
 * as a message for the user, an empty one meaning no problem.
 */
#include "platform/smartcard/CardCertificate.h"

#include "values/Formats.h"
#include "database/creditors/FiscalCode.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace corvan::smartcard {

using db::creditors::CheckFiscalCode;
using db::creditors::FiscalCodeWithoutOmocodia;

void CardCertificate::Free::operator()(x509_st* x) const { X509_free(x); }

namespace {

// Sixteen characters of a natural person's code, not inside a longer word.
const QRegularExpression& fiscalCodeShape()
{
    // The two lookarounds let a '-', ':' or '/' border the code but no letter or digit, so
    // "TINIT-" in front does not spoil a match. Where digits belong, the omocodia letters are
    // accepted too.
    static const QRegularExpression re(QStringLiteral(
        "(?<![A-Z0-9])[A-Z]{6}[0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{3}[A-Z](?![A-Z0-9])"));
    return re;
}

QString fiscalCodeIn(const QString& text)
{
    auto it = fiscalCodeShape().globalMatch(text.toUpper());
    while (it.hasNext()) {
        // A run of the right shape can still fail the check character, so the search goes on to
        // the next one instead of giving up.
        const QString code = it.next().captured();
        if (CheckFiscalCode(code))
            return code;
    }
    return {};
}

QString nameEntry(X509_NAME* name, int nid)
{
    const int i = X509_NAME_get_index_by_NID(name, nid, -1);
    if (i < 0)
        return {};
    unsigned char* out = nullptr;
    const int size = ASN1_STRING_to_UTF8(&out, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i)));
    if (size < 0)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(out), size).trimmed();
    OPENSSL_free(out);
    return text;
}

QDate dateOf(const ASN1_TIME* t)
{
    struct tm tm = {};
    // ASN1_TIME_to_tm takes a null time as the current one, hence the test before the call.
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

QString unreadable(const QString& file)
{
    return CardCertificate::tr("L'elenco delle autorità di certificazione %1 non si può leggere").arg(file);
}

X509* x509Of(const QByteArray& der)
{
    // d2i_X509 moves the pointer it is given, so it gets a local one. The caller owns the result,
    // which is null when parsing fails.
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    return d2i_X509(nullptr, &p, long(der.size()));
}

} // namespace

QDate BirthDateOfFiscalCode(const QString& code, const QDate& today)
{
    if (code.trimmed().size() != 16 || !CheckFiscalCode(code))
        return {};
    const QString plain = FiscalCodeWithoutOmocodia(code);
    // The month letter's place in the list gives the number: A is 1, H is 6, T is 12. A letter
    // outside it gives 0, which makes both dates below invalid.
    const int month = QStringLiteral("ABCDEHLMPRST").indexOf(plain[8]) + 1;
    int day = plain.mid(9, 2).toInt();
    if (day > 40)
        day -= 40;
    const int year = plain.mid(6, 2).toInt();
    // Two digits leave the century open: 85 is tried as 2085, lies after today and becomes 1985,
    // while 10 stays 2010.
    const QDate recent(2000 + year, month, day);
    if (recent.isValid() && recent <= today)
        return recent;
    return QDate(1900 + year, month, day);
}

std::optional<CardCertificate> CardCertificate::fromDer(const QByteArray& der)
{
    X509* x = x509Of(der);
    if (!x)
        return std::nullopt;
    CardCertificate c;
    c.m_x.reset(x);
    return c;
}

bool CardCertificate::isAuthentication() const
{
    // X509_check_ca has several non-zero answers for different kinds of authority, so anything but
    // 0 rules the certificate out.
    if (X509_check_ca(m_x.get()) != 0)
        return false;
    if (X509_get_extension_flags(m_x.get()) & EXFLAG_KUSAGE)
        return (X509_get_key_usage(m_x.get()) & KU_DIGITAL_SIGNATURE) != 0;
    return true;
}

std::optional<CardHolder> CardCertificate::holder() const
{
    X509_NAME* subject = X509_get_subject_name(m_x.get());
    CardHolder h;
    h.fiscalCode = fiscalCodeIn(nameEntry(subject, NID_serialNumber));
    if (h.fiscalCode.isEmpty())
        h.fiscalCode = fiscalCodeIn(nameEntry(subject, NID_commonName));
    if (h.fiscalCode.isEmpty())
        return std::nullopt;
    h.surname = nameEntry(subject, NID_surname);
    h.givenName = nameEntry(subject, NID_givenName);
    h.birthDate = BirthDateOfFiscalCode(h.fiscalCode);
    return h;
}

QString CardCertificate::trustListProblem(const QString& trustedFile)
{
    if (trustedFile.isEmpty())
        return tr("L'accesso con la carta non è configurato: manca l'elenco delle autorità di certificazione riconosciute "
                  "(impostazione TrustedCA)");
    if (!QFileInfo(trustedFile).isFile() || !QFileInfo(trustedFile).isReadable())
        return unreadable(trustedFile);
    return {};
}

QString CardCertificate::trustProblem(const QList<QByteArray>& others, const QString& trustedFile) const
{
    if (const QString p = trustListProblem(trustedFile); !p.isEmpty())
        return p;
    // The store starts empty and gets no system authorities, so the file's certificates are the
    // only anchors.
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    if (X509_STORE_load_file(store.get(), QFile::encodeName(trustedFile).constData()) != 1) {
        ERR_clear_error();
        return unreadable(trustedFile);
    }
    // Pushed certificates belong to the stack, so its deleter frees them along with it. They help
    // to build a path but are not anchors; entries that do not parse are left out.
    auto freeChain = [](STACK_OF(X509)* s) { sk_X509_pop_free(s, X509_free); };
    std::unique_ptr<STACK_OF(X509), decltype(freeChain)> chain(sk_X509_new_null(), freeChain);
    for (const QByteArray& der : others)
        if (X509* x = x509Of(der))
            sk_X509_push(chain.get(), x);
    // Declared after the store and the chain so that it is destroyed before them: it keeps
    // pointers to both.
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    if (X509_STORE_CTX_init(ctx.get(), store.get(), m_x.get(), chain.get()) != 1)
        return tr("Il certificato della carta non si può verificare");
    // the authorities listed are the anchors, also when one of them is not a root
    X509_STORE_CTX_set_flags(ctx.get(), X509_V_FLAG_PARTIAL_CHAIN);
    const bool trusted = X509_verify_cert(ctx.get()) == 1;
    // The code of the verdict stays in ctx, so emptying the error queue does not lose it.
    ERR_clear_error();
    if (trusted)
        return {};
    const int error = X509_STORE_CTX_get_error(ctx.get());
    // Depth 0 is the card's own certificate. An authority further up that has expired must not be
    // reported as the card's expiry, so it falls to the general message below.
    if (X509_STORE_CTX_get_error_depth(ctx.get()) == 0) {
        switch (error) {
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return tr("Il certificato della carta è scaduto il %1").arg(FormatDate(dateOf(X509_get0_notAfter(m_x.get()))));
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return tr("Il certificato della carta è valido solo dal %1").arg(FormatDate(dateOf(X509_get0_notBefore(m_x.get()))));
        default:
            break;
        }
    }
    switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        return tr("Il certificato della carta non è stato emesso da un'autorità di certificazione riconosciuta");
    default:
        return tr("Il certificato della carta non è valido (%1)").arg(QString::fromUtf8(X509_verify_cert_error_string(error)));
    }
}

CardCertificate::KeyKind CardCertificate::keyKind() const
{
    EVP_PKEY* key = X509_get0_pubkey(m_x.get());
    if (!key)
        return KeyKind::Other;
    switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA:
        return KeyKind::Rsa;
    case EVP_PKEY_EC:
        return KeyKind::Ec;
    default:
        return KeyKind::Other;
    }
}

bool CardCertificate::signatureMatches(const QByteArray& challenge, const QByteArray& signature) const
{
    EVP_PKEY* key = X509_get0_pubkey(m_x.get());
    const KeyKind kind = keyKind();
    if (!key || kind == KeyKind::Other || signature.isEmpty())
        return false;
    QByteArray sig = signature;
    // OpenSSL wants an ECDSA signature as a DER sequence, while the card gives r and s side by
    // side at equal length: 64 bytes split into 32 and 32. An odd length cannot be such a pair.
    if (kind == KeyKind::Ec) {
        if (sig.size() % 2 != 0)
            return false;
        const int half = int(sig.size() / 2);
        const auto* raw = reinterpret_cast<const unsigned char*>(sig.constData());
        ECDSA_SIG* pair = ECDSA_SIG_new();
        ECDSA_SIG_set0(pair, BN_bin2bn(raw, half, nullptr), BN_bin2bn(raw + half, half, nullptr));
        unsigned char* der = nullptr;
        const int size = i2d_ECDSA_SIG(pair, &der);
        ECDSA_SIG_free(pair);
        if (size <= 0)
            return false;
        sig = QByteArray(reinterpret_cast<const char*>(der), size);
        OPENSSL_free(der);
    }
    const QByteArray digest = QCryptographicHash::hash(challenge, QCryptographicHash::Sha256);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    bool ok = ctx && EVP_PKEY_verify_init(ctx.get()) == 1;
    if (ok && kind == KeyKind::Rsa)
        ok = EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) == 1;
    // EVP_PKEY_verify takes a digest already made, so the hash has to be named here; for RSA this
    // also makes it expect the DigestInfo around the digest.
    ok = ok && EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha256()) == 1;
    // Only 1 means a match; an error can give a negative value, which would count as true if
    // tested as a bool.
    ok = ok
        && EVP_PKEY_verify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()), size_t(sig.size()),
               reinterpret_cast<const unsigned char*>(digest.constData()), size_t(digest.size()))
            == 1;
    ERR_clear_error();
    return ok;
}

} // namespace corvan::smartcard
