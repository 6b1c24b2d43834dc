/*
 * Checks the parts of the card library that need no token: splitting an answer into code, message
 * and fields, loading a module, reading the settings, naming the workstation's user and replacing
 * the reader through a factory. The tests share state of the process, namely the environment
 * variables and the reader factory, so those that change it put it back at their end. Files are
 * made in temporary folders.
 */
#include "platform/smartcard/SmartCard.h"
#include "platform/smartcard/Pkcs11Reader.h"

#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace corvan::smartcard;

TEST(CardAnswer, OnlyFieldsFollowedByABarCount)
{
    struct Case {
        const char* answer;
        const char* code;
        QStringList fields;
    };
    // A field counts only once a bar closes it: "00|A|B|C" gives A and B, and C is dropped until
    // the text reads "00|A|B|C|". An empty field between two bars keeps its place, so in "00||X|"
    // the X is field 2.
    const Case cases[] = {
        { "00|A|B|C", "00", { "A", "B" } },
        { "00|A|B|C|", "00", { "A", "B", "C" } },
        { "03|Carta non utilizzabile", "03", {} },
        { "00|", "00", {} },
        { "00||X|", "00", { "", "X" } },
    };
    for (const Case& k : cases) {
        const CardAnswer a = ParseCardAnswer(QString::fromLatin1(k.answer));
        EXPECT_EQ(a.code, QString::fromLatin1(k.code)) << k.answer;
        EXPECT_EQ(a.fields, k.fields) << k.answer;
    }
    // The same text that yields no field is still available whole as the message.
    EXPECT_EQ(ParseCardAnswer(QStringLiteral("03|Carta non utilizzabile")).message, QStringLiteral("Carta non utilizzabile"));
    EXPECT_EQ(ParseCardAnswer(QStringLiteral("00|1|2|3|4|")).field(4), QStringLiteral("4"));
    // A number past the last field gives an empty string, so callers can ask without checking the
    // count.
    EXPECT_EQ(ParseCardAnswer(QStringLiteral("00|1|2|")).field(4), QString());
}

TEST(CardLibrary, MissingOrUnusableModuleGivesNoReaderAndSaysWhy)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("lettore.so"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    // Closed before the load so that the bytes are in the file and not in a buffer.
    f.close();
    // One path does not exist, the other is a file that is no library. Both must fail the same
    // way: a null reader and a reason that names the path.
    for (const QString& module : { dir.filePath(QStringLiteral("manca.so")), junk }) {
        CardSettings s;
        s.module = module;
        QString why;
        EXPECT_EQ(LoadPkcs11Reader(s, &why), nullptr) << qPrintable(module);
        EXPECT_TRUE(why.contains(module)) << qPrintable(why);
        EXPECT_EQ(CreateCardReader(s), nullptr);
    }
}

TEST(CardLibrary, SettingsNameTheModuleAndTheTrustedAuthorities)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Corvan.ini"));
    // The ini file does not exist yet, so these are the defaults: a module name without a folder
    // and no list of authorities.
    EXPECT_EQ(CardSettings::read(ini).module, QStringLiteral("opensc-pkcs11.so"));
    EXPECT_TRUE(CardSettings::read(ini).trustedCA.isEmpty());
    {
        // The inner block destroys the QSettings object, whose destructor writes pending changes
        // to the file, before the settings are read back.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("SmartCard/Module"), QStringLiteral("/opt/lettore/pkcs11.so"));
        s.setValue(QStringLiteral("SmartCard/TrustedCA"), QStringLiteral("/etc/corvan/autorita.pem"));
    }
    const CardSettings read = CardSettings::read(ini);
    EXPECT_EQ(read.module, QStringLiteral("/opt/lettore/pkcs11.so"));
    EXPECT_EQ(read.trustedCA, QStringLiteral("/etc/corvan/autorita.pem"));
}

// The identity is the account of the process as the system knows it: a forged $USER or $LOGNAME, or
// none at all, changes nothing.
TEST(CardLibrary, WorkstationIdentityIsTheProcessAccountNotTheEnvironment)
{
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    // Copies the name at once, since getpwuid() may return static storage that a later call
    // overwrites.
    const QString real = QString::fromLocal8Bit(pw->pw_name);
    const QByteArray oldUser = qgetenv("USER"), oldLogName = qgetenv("LOGNAME");
    // A null entry means that the variable is removed, not set to empty.
    const struct {
        const char* user;
        const char* logName;
    } environments[] = { { "mrossi", "mrossi" }, { "root", nullptr }, { nullptr, "ADMIN" }, { nullptr, nullptr } };
    for (const auto& e : environments) {
        SCOPED_TRACE(std::string(e.user ? e.user : "-") + "/" + (e.logName ? e.logName : "-"));
        e.user ? qputenv("USER", e.user) : qunsetenv("USER");
        e.logName ? qputenv("LOGNAME", e.logName) : qunsetenv("LOGNAME");
        const CardAnswer a = ParseCardAnswer(OsWorkstationIdentity());
        ASSERT_TRUE(a.ok()) << a.message.toStdString();
        // Field 2 has the form HOST\account: for "PC01\mrossi" section 1 is "mrossi" and section 0
        // is "PC01", the host name in capitals.
        EXPECT_EQ(a.field(2).section(QLatin1Char('\\'), 1), real);
        EXPECT_EQ(a.field(2).section(QLatin1Char('\\'), 0, 0), QSysInfo::machineHostName().toUpper());
    }
    qputenv("USER", oldUser);
    qputenv("LOGNAME", oldLogName);
}

TEST(CardLibrary, FactoryGivesTheTestDouble)
{
    // With a factory set, CreateCardReader() returns what it makes, here a double that knows one
    // PIN and one ready answer. Even empty settings then give a reader.
    SetCardReaderFactory([] {
        auto r = std::make_unique<TestCardReader>();
        r->pin = QStringLiteral("1234");
        r->card = QStringLiteral("00|a|b|c|01/02/1970|ROSSI|MARIO|g|h|i|CARTA-1|");
        return r;
    });
    auto reader = CreateCardReader(CardSettings {});
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(ParseCardAnswer(reader->ReadCard(QStringLiteral("0000"))).code, QStringLiteral("02"));
    const CardAnswer a = ParseCardAnswer(reader->ReadCard(QStringLiteral("1234")));
    EXPECT_EQ(a.field(10), QStringLiteral("CARTA-1"));
    // The factory belongs to the whole process: left in place, it would go on answering
    // CreateCardReader() in tests that expect the real loading to fail.
    SetCardReaderFactory({});
}
