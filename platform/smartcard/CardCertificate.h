#pragma once
// The authentication certificate of an identity card (national service card or electronic identity
// card): who its holder is, and the checks that make it worth believing before a log-in rests on it.

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct x509_st;

namespace corvan::smartcard {

// The holder as the certificate's subject names them.
struct CardHolder {
    QString fiscalCode; // sixteen characters, upper case, as the certificate has it
    QString surname;    // the subject's surname (SN)
    QString givenName;  // the subject's given name (GN)
    QDate birthDate;    // from the fiscal code
};

// The birth date that a natural person's fiscal code carries (omocodia letters read as digits; the
// day of a woman less 40); of the two centuries the later one that is not after `today`. Invalid
// when the code is not a valid fiscal code of a natural person.
QDate BirthDateOfFiscalCode(const QString& code, const QDate& today = QDate::currentDate());

class CardCertificate {
    Q_DECLARE_TR_FUNCTIONS(CardCertificate)
public:
    enum class KeyKind { Other, Rsa, Ec };

    // nullopt when the bytes are not a DER X.509 certificate.
    static std::optional<CardCertificate> fromDer(const QByteArray& der);

    // An end-entity certificate whose key may sign for its holder: not an authority, and a key usage,
    // when there is one, with digital signature (a certificate for qualified signatures alone has
    // only non-repudiation).
    bool isAuthentication() const;

    // The holder's fiscal code comes from the subject's serialNumber ("TINIT-<code>", "IT:<code>" or
    // the code alone) or else from its common name ("<code>/<card number>.<hash>" or the code alone);
    // only a code with the right shape and check character counts. nullopt without one.
    std::optional<CardHolder> holder() const;

    // Empty when `trustedFile` names a readable file; otherwise why it cannot serve, for the user.
    static QString trustListProblem(const QString& trustedFile);

    // Empty when the certificate chains, through itself and `others` (the other certificates of the
    // card), to an authority of the PEM file `trustedFile` and is inside its period of validity now;
    // otherwise why not, for the user.
    QString trustProblem(const QList<QByteArray>& others, const QString& trustedFile) const;

    KeyKind keyKind() const;
    // Whether `signature` was made by the certificate's key over the SHA-256 digest of `challenge`:
    // PKCS#1 v1.5 for RSA, the raw r|s pair that PKCS#11 gives for ECDSA.
    bool signatureMatches(const QByteArray& challenge, const QByteArray& signature) const;

private:
    struct Free {
        void operator()(x509_st* x) const;
    };
    std::unique_ptr<x509_st, Free> m_x;
};

} // namespace corvan::smartcard
