#pragma once
// Identity cards for tests: a SoftHSM2 store in a temporary folder of its own, and certificates made on
// the spot by a test authority. Nothing here touches the user's own tokens.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace corvan::smartcard::cardtest {

enum class KeyType { Rsa, Ec };

// A new private key, PKCS#8 PEM.
QByteArray NewPrivateKeyPem(KeyType type);

struct CertificateSpec {
    QList<QPair<QString, QString>> subject; // OpenSSL short names: "CN", "SN", "GN", "serialNumber", ...
    int validFromDays = -1;                 // from today
    int validToDays = 365;
    QString keyUsage = QStringLiteral("critical,digitalSignature,keyEncipherment"); // empty: none
};

class TestAuthority {
public:
    explicit TestAuthority(const QString& name = QStringLiteral("Autorita di prova"));
    ~TestAuthority();
    QByteArray pem() const;
    QByteArray der() const;
    bool writePem(const QString& file) const;
    // A DER certificate of `spec` for the key of `keyPem`, signed by this authority.
    QByteArray issue(const CertificateSpec& spec, const QByteArray& keyPem) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A SoftHSM2 store: while the object lives SOFTHSM2_CONF names its own configuration.
class SoftHsm {
public:
    SoftHsm();
    ~SoftHsm();
    static QString ModulePath();
    QString folder() const { return m_dir.path(); }

    // A token with one authentication key pair under id 01 and the certificate: issued by
    // `authority` for `spec`, for the card's key or, with `otherKey`, for a key that is not on the card.
    // Empty on success, otherwise what failed.
    QString addCard(const QString& label, const QString& pin, KeyType key, const TestAuthority& authority,
        const CertificateSpec& spec, bool otherKey = false);

private:
    QString run(const QStringList& arguments);
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace corvan::smartcard::cardtest
