/*
 * Checks what can be learnt from a card's certificate: the holder, whether it can authenticate,
 * and whether it is trusted. A TestAuthority makes the certificates on the spot, and
 * CardCertificate::fromDer parses their DER bytes, so neither a card nor a PKCS#11 module is
 * involved. Validity is given in days from now and the birth date test passes its own "today", so
 * those cases do not age.
 */
#include "platform/smartcard/CardCertificate.h"
#include "platform/smartcard/testing/CardTesting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan::smartcard;
using namespace corvan::smartcard::cardtest;

namespace {

// Nothing here signs with the subject's key, so each certificate gets a new one whose private half
// is dropped.
QByteArray issued(const TestAuthority& ca, const CertificateSpec& spec) { return ca.issue(spec, NewPrivateKeyPem(KeyType::Ec)); }

struct HolderCase {
    const char* name;
    QList<QPair<QString, QString>> subject;
    const char* fiscalCode; // empty: no holder
    const char* surname;
    QDate birth;
};
// GoogleTest finds this overload through the argument's namespace and shows the case's name in its
// output instead of the bytes of the struct.
void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }

class CertificateHolder : public ::testing::TestWithParam<HolderCase> {
protected:
    // Shared by all the cases, so the authority's key is generated and its certificate signed
    // once; made before the first case and deleted after the last.
    static inline TestAuthority* ca = nullptr;
    static void SetUpTestSuite() { ca = new TestAuthority; }
    static void TearDownTestSuite() { delete ca; }
};

TEST_P(CertificateHolder, FiscalCodeFromSerialNumberOrCommonName)
{
    const HolderCase& k = GetParam();
    CertificateSpec spec;
    spec.subject = k.subject;
    const auto cert = CardCertificate::fromDer(issued(*ca, spec));
    ASSERT_TRUE(cert);
    const auto holder = cert->holder();
    if (!*k.fiscalCode) {
        // The message dereferences holder only when the expectation has failed, which is when
        // there is a value to show.
        EXPECT_FALSE(holder) << qPrintable(holder->fiscalCode);
        return;
    }
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->fiscalCode, QString::fromLatin1(k.fiscalCode));
    EXPECT_EQ(holder->surname, QString::fromUtf8(k.surname));
    EXPECT_EQ(holder->birthDate, k.birth);
}

using Subject = QList<QPair<QString, QString>>;
// Characters seven to eleven of a code hold the birth date: in BNCLRA85T41F205Y, 85 is the year, T
// is December and 41 less 40 is day 1. In the Omocodia case the letter L stands for the digit 0,
// so "8L" is still 80, and the check character changes from U to F. The last three cases expect no
// holder: a wrong check character, a code with an extra letter in front, and no code.
INSTANTIATE_TEST_SUITE_P(Cases, CertificateHolder,
    ::testing::Values(
        // national service card: the code before "/" in the common name, "IT:" in the serial number
        HolderCase { "ServiceCard",
            Subject { { "CN", "RSSMRA80A01H501U/7420000100006253.2c1E1jUHnPy5bAGvY1AsCq/IPaw=" }, { "SN", "ROSSI" }, { "GN", "MARIO" },
                { "serialNumber", "IT:RSSMRA80A01H501U" } },
            "RSSMRA80A01H501U", "ROSSI", QDate(1980, 1, 1) },
        // electronic identity card: "TINIT-" in the serial number; a woman's day is 40 more
        HolderCase { "IdentityCard",
            Subject { { "CN", "BIANCHI LAURA" }, { "SN", "BIANCHI" }, { "GN", "LAURA" }, { "serialNumber", "TINIT-BNCLRA85T41F205Y" } },
            "BNCLRA85T41F205Y", "BIANCHI", QDate(1985, 12, 1) },
        // a serial number that is the card's own number: the common name holds the code
        HolderCase { "CardNumberInSerial",
            Subject { { "CN", "VRDGPP13E10B157R/1234.abcd" }, { "SN", "VERDI" }, { "serialNumber", "CA12345AB" } },
            "VRDGPP13E10B157R", "VERDI", QDate(2013, 5, 10) },
        HolderCase { "LowerCase", Subject { { "serialNumber", "tinit-rssmra80a01h501u" } }, "RSSMRA80A01H501U", "", QDate(1980, 1, 1) },
        HolderCase { "Omocodia", Subject { { "CN", "RSSMRA8LA01H501F" } }, "RSSMRA8LA01H501F", "", QDate(1980, 1, 1) },
        HolderCase { "NonAsciiName", Subject { { "CN", "RSSMRA80A01H501U" }, { "SN", "D'ANNUNZIO NICOLÒ" } }, "RSSMRA80A01H501U",
            "D'ANNUNZIO NICOLÒ", QDate(1980, 1, 1) },
        HolderCase { "WrongCheckCharacter", Subject { { "CN", "RSSMRA80A01H501X" }, { "serialNumber", "TINIT-RSSMRA80A01H501X" } }, "", "", {} },
        HolderCase { "InsideALongerWord", Subject { { "CN", "XRSSMRA80A01H501U" } }, "", "", {} },
        HolderCase { "NoCode", Subject { { "CN", "MARIO ROSSI" }, { "SN", "ROSSI" } }, "", "", {} }),
    [](const auto& info) { return std::string(info.param.name); });

// "13E10" is 10 May of a year ending in 13. On 1 June 2025 that day of 2013 is past, so 2013 is
// expected; on 9 May 2013 it is still one day ahead, so the answer falls back to 1913. A wrong
// check character or a string of digits must give a null date.
TEST(CardCertificate, BirthDateTakesTheLaterCenturyNotInTheFuture)
{
    struct Case {
        const char* code;
        QDate today;
        QDate birth;
    };
    const Case cases[] = {
        { "RSSMRA80A01H501U", QDate(2025, 6, 1), QDate(1980, 1, 1) },
        { "VRDGPP13E10B157R", QDate(2025, 6, 1), QDate(2013, 5, 10) },
        { "VRDGPP13E10B157R", QDate(2013, 5, 9), QDate(1913, 5, 10) },
        { "BNCLRA85T41F205Y", QDate(2025, 6, 1), QDate(1985, 12, 1) },
        { "RSSMRA80A01H501X", QDate(2025, 6, 1), QDate() },
        { "00000000000", QDate(2025, 6, 1), QDate() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BirthDateOfFiscalCode(QString::fromLatin1(c.code), c.today), c.birth) << c.code << " " << qPrintable(c.today.toString());
}

TEST(CardCertificate, OnlyAnEndEntityKeyThatSignsAuthenticates)
{
    TestAuthority ca;
    struct Case {
        const char* keyUsage;
        bool authenticates;
    };
    // Without a key usage extension the key is not restricted, so the empty case must pass. The
    // last two name a usage but not digitalSignature, and signing is what authentication needs.
    for (const Case c : { Case { "critical,digitalSignature,keyEncipherment", true }, Case { "critical,digitalSignature", true },
             Case { "", true }, Case { "critical,nonRepudiation", false }, Case { "critical,keyEncipherment", false } }) {
        CertificateSpec spec;
        spec.subject = { { QStringLiteral("CN"), QStringLiteral("RSSMRA80A01H501U") } };
        spec.keyUsage = QString::fromLatin1(c.keyUsage);
        const auto cert = CardCertificate::fromDer(issued(ca, spec));
        ASSERT_TRUE(cert);
        EXPECT_EQ(cert->isAuthentication(), c.authenticates) << c.keyUsage;
    }
    // The authority's certificate is a CA whose key usage covers certificates and revocation lists
    // only, so it must be refused as a card's certificate.
    const auto authority = CardCertificate::fromDer(ca.der());
    ASSERT_TRUE(authority);
    EXPECT_FALSE(authority->isAuthentication());
    EXPECT_FALSE(CardCertificate::fromDer(QByteArray("not a certificate")));
}

TEST(CardCertificate, TrustNeedsAListedAuthorityAndTheValidityPeriod)
{
    QTemporaryDir dir;
    TestAuthority ca(QStringLiteral("Autorita riconosciuta"));
    TestAuthority stranger(QStringLiteral("Autorita sconosciuta"));
    const QString list = dir.filePath(QStringLiteral("autorita.pem"));
    // Only ca goes into the list. The test stops here if the file cannot be written, as every case
    // below reads it.
    ASSERT_TRUE(ca.writePem(list));

    struct Case {
        const char* name;
        // A reference, because TestAuthority owns its data through a unique_ptr and cannot be
        // copied; both authorities outlive the table.
        const TestAuthority& issuer;
        int from, to;
        const char* problem; // part of the reason; empty: trusted
    };
    // Each refused case has a single defect, so the text checked can only come from that one.
    // Expired ended two days ago and NotYetValid starts in three, margins wide enough that the
    // hour and the time zone do not matter.
    const Case cases[] = {
        { "InForce", ca, -1, 365, "" },
        { "Expired", ca, -400, -2, "è scaduto il" },
        { "NotYetValid", ca, 3, 365, "è valido solo dal" },
        { "UnknownAuthority", stranger, -1, 365, "non è stato emesso da un'autorità di certificazione riconosciuta" },
    };
    for (const Case& c : cases) {
        CertificateSpec spec;
        spec.subject = { { QStringLiteral("CN"), QStringLiteral("RSSMRA80A01H501U") } };
        spec.validFromDays = c.from;
        spec.validToDays = c.to;
        const auto cert = CardCertificate::fromDer(issued(c.issuer, spec));
        ASSERT_TRUE(cert);
        const QString problem = cert->trustProblem({}, list);
        if (!*c.problem)
            EXPECT_TRUE(problem.isEmpty()) << c.name << ": " << qPrintable(problem);
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << c.name << ": " << qPrintable(problem);
    }
    // This certificate is in force and comes from ca, so only the list can be at fault: first no
    // file is configured, then the file does not exist. The reason must name the setting or the
    // file.
    CertificateSpec spec;
    spec.subject = { { QStringLiteral("CN"), QStringLiteral("RSSMRA80A01H501U") } };
    const auto cert = CardCertificate::fromDer(issued(ca, spec));
    EXPECT_TRUE(cert->trustProblem({}, QString()).contains(QStringLiteral("TrustedCA")));
    EXPECT_TRUE(cert->trustProblem({}, dir.filePath(QStringLiteral("manca.pem"))).contains(QStringLiteral("manca.pem")));
}

} // namespace
