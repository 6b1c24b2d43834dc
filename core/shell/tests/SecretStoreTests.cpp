/*
 * Checks that a secret encrypted with the key file opens again, that altered text or another key
 * does not open it, and that stored passwords are recovered from both of their coded forms. The
 * path of the key file is process-wide state: the fixture points it into a fresh temporary
 * directory before each test and clears it afterwards, so no key carries over from one test to the
 * next.
 */
#include "values/Password.h"
#include "core/shell/SecretStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::shell;

namespace {
class SecretSuite : public ::testing::Test {
protected:
    // Nothing here creates the conf directory, so the first encryption has to make it along with
    // the key.
    SecretSuite() { SetSecretKeyFile(dir.filePath(QStringLiteral("conf/secret.key"))); }
    ~SecretSuite() override { SetSecretKeyFile(QString()); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(SecretSuite, RoundTripWithAnOwnerOnlyKey)
{
    const QString plain = QStringLiteral("pàssword ‡ 123");
    const QString coded = EncryptSecret(plain);
    EXPECT_TRUE(coded.startsWith(SecretPrefix));
    EXPECT_FALSE(coded.contains(QStringLiteral("password")));
    EXPECT_NE(EncryptSecret(plain), coded) << "a fresh nonce each time";
    QString back;
    ASSERT_TRUE(DecryptSecret(coded, back));
    EXPECT_EQ(back, plain);
    const QFile::Permissions p = QFile::permissions(SecretKeyFile());
    // The mask leaves out the owner's bits; what remains must be empty, so group and others can
    // neither read nor write the key.
    EXPECT_EQ(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
    EXPECT_EQ(QFile(SecretKeyFile()).size(), 32);
}

TEST_F(SecretSuite, AlteredOrForeignTextsDoNotOpen)
{
    const QString coded = EncryptSecret(QStringLiteral("segreto"));
    QString tampered = coded;
    // Puts A at the third place from the end, or B where an A already stands, so the text is sure
    // to differ.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QString out;
    for (const QString& bad : { tampered, QStringLiteral("sb1:"), QStringLiteral("sb1:!!!"), QStringLiteral("segreto") })
        EXPECT_FALSE(DecryptSecret(bad, out)) << bad.toStdString();
    // Another key cannot open it.
    SetSecretKeyFile(dir.filePath(QStringLiteral("other.key")));
    EXPECT_FALSE(DecryptSecret(coded, out));
}

TEST_F(SecretSuite, StoredPasswordsOfBothForms)
{
    // A text in neither form gives an empty string, not the text itself: "in chiaro" must not come
    // back as a password.
    const struct {
        QString stored;
        QString plain;
    } cases[] = {
        { EncryptSecret(QStringLiteral("nuova")), QStringLiteral("nuova") },
        { EncodePassword(QStringLiteral("vecchia")), QStringLiteral("vecchia") },
        { QStringLiteral("in chiaro"), QString() },
        { QString(), QString() },
        { QStringLiteral("12"), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoverStoredPassword(c.stored), c.plain) << c.stored.toStdString();
}
