/*
 * Makes working smart cards for tests out of SoftHSM2 tokens. SoftHsm::addCard has softhsm2-util
 * create a token and import a fresh private key, asks a TestAuthority for a certificate, and
 * writes that certificate to the token through PKCS#11 under the key's id. The SoftHsm constructor
 * must have run first, because it points SOFTHSM2_CONF at a temporary folder and both the tool and
 * the module take their store from that variable. Steps that can fail report a text, and an empty
 * text means success.
 */
#include "platform/smartcard/testing/CardTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <iterator>
#include <optional>
#include <p11-kit/p11-kit.h>
#include <p11-kit/pkcs11.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace corvan::smartcard::cardtest {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// Takes ownership of the BIO. The bytes are copied before BIO_free, because the memory that
// BIO_get_mem_data points to goes with the BIO.
QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

QByteArray derOf(X509* cert)
{
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, so it has to be released with
    // OPENSSL_free once copied.
    const int size = i2d_X509(cert, &der);
    QByteArray out(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return out;
}

// Text that is no private key gives a Key holding null, which issue() checks. The BIO reads pem in
// place, so pem must outlive it.
Key readKey(const QByteArray& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    Key key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr), EVP_PKEY_free);
    BIO_free(bio);
    return key;
}

// The context carries both certificates because some values are computed from them: "hash" from
// the subject's key, "keyid" from the issuer's key identifier. X509_add_ext stores a copy, so ext
// is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const QString& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.toLatin1().constData())) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

// The result is unsigned and has no issuer. Callers set the issuer, add the extensions and sign
// last, since the signature covers all of that. Days count from now: -400 and -2 give a
// certificate that expired two days ago.
Cert makeCertificate(const QList<QPair<QString, QString>>& subject, int fromDays, int toDays, EVP_PKEY* key)
{
    static long serial = 1;
    Cert cert(X509_new(), X509_free);
    // The encoded version counts from zero, so 2 is X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    X509_time_adj_ex(X509_getm_notBefore(cert.get()), fromDays, 0, nullptr);
    X509_time_adj_ex(X509_getm_notAfter(cert.get()), toDays, 0, nullptr);
    X509_NAME* name = X509_get_subject_name(cert.get());
    for (const auto& [field, value] : subject) {
        const QByteArray v = value.toUtf8();
        // The final -1 and 0 append each pair as a component of its own, so the subject keeps the
        // order of the list.
        X509_NAME_add_entry_by_txt(name, field.toLatin1().constData(), MBSTRING_UTF8,
            reinterpret_cast<const unsigned char*>(v.constData()), int(v.size()), -1, 0);
    }
    X509_set_pubkey(cert.get(), key);
    return cert;
}

// PKCS#11 fills the label with blanks to a fixed width and ends it with no zero byte, hence the
// explicit size. Without the trim a shorter label would not equal the one looked for.
QString tokenLabel(const CK_TOKEN_INFO& info)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(info.label), sizeof info.label).trimmed();
}

// Puts the certificate on the token through the module itself (softhsm2-util imports keys only).
QString storeCertificate(const QString& label, const QString& pin, const QByteArray& der, QByteArray id)
{
    CK_FUNCTION_LIST* f = p11_kit_module_load(QFile::encodeName(SoftHsm::ModulePath()).constData(), 0);
    if (!f)
        return QStringLiteral("SoftHSM2 non caricato");
    QString problem;
    if (p11_kit_module_initialize(f) != CKR_OK) {
        p11_kit_module_release(f);
        return QStringLiteral("SoftHSM2 non inizializzato");
    }
    // On the way in n is the room in ids, on the way out the number of slots. With more than 16
    // slots the call fails and the token is reported as not found.
    CK_ULONG n = 16;
    CK_SLOT_ID ids[16];
    std::optional<CK_SLOT_ID> slot;
    if (f->C_GetSlotList(CK_TRUE, ids, &n) == CKR_OK)
        for (CK_ULONG i = 0; i < n && !slot; ++i) {
            CK_TOKEN_INFO info {};
            if (f->C_GetTokenInfo(ids[i], &info) == CKR_OK && tokenLabel(info) == label)
                slot = ids[i];
        }
    CK_SESSION_HANDLE s = 0;
    QByteArray p = pin.toUtf8();
    QByteArray value = der;
    QByteArray certLabel("autenticazione");
    // A PKCS#11 certificate object needs its subject name in DER, so the name is taken from the
    // certificate itself.
    QByteArray subject;
    {
        // d2i_X509 moves the pointer it is given, so it gets one of its own; this p hides the
        // PIN's p until the block ends.
        const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
        Cert cert(d2i_X509(nullptr, &p, long(der.size())), X509_free);
        unsigned char* name = nullptr;
        const int size = cert ? i2d_X509_NAME(X509_get_subject_name(cert.get()), &name) : 0;
        subject = QByteArray(reinterpret_cast<const char*>(name), qMax(size, 0));
        OPENSSL_free(name);
    }
    CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
    CK_CERTIFICATE_TYPE type = CKC_X_509;
    CK_BBOOL yes = CK_TRUE;
    // The attributes only point at the variables above, which must stay alive and unchanged until
    // C_CreateObject returns. CKA_TOKEN keeps the object after the session closes, and CKA_ID
    // pairs the certificate with its private key.
    CK_ATTRIBUTE object[] = { { CKA_CLASS, &cls, sizeof cls }, { CKA_CERTIFICATE_TYPE, &type, sizeof type },
        { CKA_TOKEN, &yes, sizeof yes }, { CKA_ID, id.data(), CK_ULONG(id.size()) },
        { CKA_SUBJECT, subject.data(), CK_ULONG(subject.size()) }, { CKA_LABEL, certLabel.data(), CK_ULONG(certLabel.size()) }, { CKA_VALUE, value.data(), CK_ULONG(value.size()) } };
    CK_OBJECT_HANDLE h = 0;
    if (!slot)
        problem = QStringLiteral("token %1 non trovato").arg(label);
    else if (f->C_OpenSession(*slot, CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &s) != CKR_OK)
        problem = QStringLiteral("sessione non aperta");
    else {
        if (f->C_Login(s, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(p.data()), CK_ULONG(p.size())) != CKR_OK)
            problem = QStringLiteral("log-in sul token non riuscito");
        else if (const CK_RV rv = f->C_CreateObject(s, object, CK_ULONG(std::size(object)), &h); rv != CKR_OK)
            problem = QStringLiteral("certificato non scritto: 0x%1").arg(qulonglong(rv), 0, 16);
        // After a failed log-in C_Logout merely returns an error that is ignored, so success and
        // failure close the session the same way.
        f->C_Logout(s);
        f->C_CloseSession(s);
    }
    p11_kit_module_finalize(f);
    p11_kit_module_release(f);
    return problem;
}

} // namespace

QByteArray NewPrivateKeyPem(KeyType type)
{
    // EVP_PKEY_Q_keygen reads the RSA size from its variable arguments as a size_t, so the cast is
    // needed: a plain int there would be undefined behaviour.
    Key key(type == KeyType::Rsa ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048))
                                 : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"),
        EVP_PKEY_free);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return bioText(bio);
}

struct TestAuthority::Impl {
    Key key { nullptr, EVP_PKEY_free };
    Cert cert { nullptr, X509_free };
};

TestAuthority::TestAuthority(const QString& name)
    : d(std::make_unique<Impl>())
{
    d->key = readKey(NewPrivateKeyPem(KeyType::Ec));
    d->cert = makeCertificate({ { QStringLiteral("C"), QStringLiteral("IT") }, { QStringLiteral("O"), name }, { QStringLiteral("CN"), name } },
        -30, 3650, d->key.get());
    // Its own subject as issuer, and its own key below, make the certificate self-signed. It has
    // to be a CA with keyCertSign for chains to end in it, and its subject key identifier is what
    // issue() refers to with "keyid".
    X509_set_issuer_name(d->cert.get(), X509_get_subject_name(d->cert.get()));
    addExtension(d->cert.get(), d->cert.get(), NID_basic_constraints, QStringLiteral("critical,CA:TRUE"));
    addExtension(d->cert.get(), d->cert.get(), NID_key_usage, QStringLiteral("critical,keyCertSign,cRLSign"));
    addExtension(d->cert.get(), d->cert.get(), NID_subject_key_identifier, QStringLiteral("hash"));
    X509_sign(d->cert.get(), d->key.get(), EVP_sha256());
}

TestAuthority::~TestAuthority() = default;

QByteArray TestAuthority::pem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, d->cert.get());
    return bioText(bio);
}

QByteArray TestAuthority::der() const { return derOf(d->cert.get()); }

bool TestAuthority::writePem(const QString& file) const
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(pem()) > 0;
}

// keyPem only supplies the public key that is certified; the authority's own key signs. An
// unreadable keyPem gives an empty array, which addCard reports as a certificate not issued.
QByteArray TestAuthority::issue(const CertificateSpec& spec, const QByteArray& keyPem) const
{
    Key key = readKey(keyPem);
    if (!key)
        return {};
    Cert cert = makeCertificate(spec.subject, spec.validFromDays, spec.validToDays, key.get());
    X509_set_issuer_name(cert.get(), X509_get_subject_name(d->cert.get()));
    addExtension(cert.get(), d->cert.get(), NID_basic_constraints, QStringLiteral("critical,CA:FALSE"));
    // An empty keyUsage leaves the extension out altogether, which puts no limit on the key's use,
    // unlike an extension that lists other uses.
    if (!spec.keyUsage.isEmpty())
        addExtension(cert.get(), d->cert.get(), NID_key_usage, spec.keyUsage);
    addExtension(cert.get(), d->cert.get(), NID_authority_key_identifier, QStringLiteral("keyid"));
    X509_sign(cert.get(), d->key.get(), EVP_sha256());
    return derOf(cert.get());
}

SoftHsm::SoftHsm()
{
    // qgetenv gives an empty array for an unset variable and for an empty one. The flag tells them
    // apart, so that the destructor can remove the variable or put its value back.
    m_hadPrevious = qEnvironmentVariableIsSet("SOFTHSM2_CONF");
    m_previous = qgetenv("SOFTHSM2_CONF");
    QDir(m_dir.path()).mkdir(QStringLiteral("tokens"));
    const QString conf = m_dir.filePath(QStringLiteral("softhsm2.conf"));
    QFile f(conf);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("directories.tokendir = %1\nobjectstore.backend = file\nlog.level = ERROR\nslots.removable = false\n")
                    .arg(m_dir.filePath(QStringLiteral("tokens")))
                    .toUtf8());
    f.close();
    // Set for the whole process, so the module loaded here sees it and softhsm2-util inherits it.
    // Two objects alive together must go in reverse order, or the wrong value is restored.
    qputenv("SOFTHSM2_CONF", QFile::encodeName(conf));
}

SoftHsm::~SoftHsm()
{
    if (m_hadPrevious)
        qputenv("SOFTHSM2_CONF", m_previous);
    else
        qunsetenv("SOFTHSM2_CONF");
}

QString SoftHsm::ModulePath()
{
    for (const char* path : { "/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so" })
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    return QStringLiteral("libsofthsm2.so");
}

// The tool's error output is merged with its normal output, so the text returned on failure
// includes the tool's own explanation.
QString SoftHsm::run(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("softhsm2-util"), arguments);
    if (!p.waitForStarted())
        return QStringLiteral("softhsm2-util non si avvia");
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("softhsm2-util %1: %2").arg(arguments.value(0), QString::fromUtf8(p.readAll()));
    return {};
}

QString SoftHsm::addCard(const QString& label, const QString& pin, KeyType key, const TestAuthority& authority,
    const CertificateSpec& spec, bool otherKey)
{
    if (!m_dir.isValid())
        return QStringLiteral("cartella temporanea non creata");
    QString problem = run({ QStringLiteral("--init-token"), QStringLiteral("--free"), QStringLiteral("--label"), label,
        QStringLiteral("--so-pin"), QStringLiteral("87654321"), QStringLiteral("--pin"), pin });
    if (!problem.isEmpty())
        return problem;
    const QByteArray keyPem = NewPrivateKeyPem(key);
    const QString keyFile = m_dir.filePath(label + QStringLiteral(".pem"));
    {
        // The block closes the file, and so flushes the key to disk, before the tool opens it.
        QFile f(keyFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(keyPem) <= 0)
            return QStringLiteral("chiave non scritta");
    }
    problem = run({ QStringLiteral("--import"), keyFile, QStringLiteral("--token"), label, QStringLiteral("--label"),
        QStringLiteral("autenticazione"), QStringLiteral("--id"), QStringLiteral("01"), QStringLiteral("--pin"), pin });
    // Removed before the result is looked at, so a failed import leaves no key file behind either.
    QFile::remove(keyFile);
    if (!problem.isEmpty())
        return problem;
    // With otherKey a second new key is certified, so what the card signs cannot be verified with
    // its certificate.
    const QByteArray der = authority.issue(spec, otherKey ? NewPrivateKeyPem(key) : keyPem);
    if (der.isEmpty())
        return QStringLiteral("certificato non emesso");
    // The byte 1 is the "01" given to --import, which the tool reads as hexadecimal. The two must
    // stay equal for a reader to find the key that belongs to the certificate.
    return storeCertificate(label, pin, der, QByteArray(1, '\x01'));
}

} // namespace corvan::smartcard::cardtest
