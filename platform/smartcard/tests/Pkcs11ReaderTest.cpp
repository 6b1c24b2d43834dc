/*
 * Runs the PKCS#11 card reader against a SoftHSM2 software token and checks the code and message
 * of what it answers. SoftHsmCard gives a test a token store, a test authority and settings, and a
 * test puts a card in the store before it loads a reader. Answers come back as bar-separated text
 * that ParseCardAnswer splits into code, message and fields. For faults a software token cannot
 * produce, ModuleFault hands the reader a copy of the module's function table with three entries
 * replaced; these read the shared globals faults and realModule, which must be set before the
 * reader calls them.
 */
#include "platform/smartcard/Pkcs11Reader.h"
#include "platform/smartcard/testing/CardTesting.h"

#include <QDir>
#include <gtest/gtest.h>
#include <p11-kit/p11-kit.h>

using namespace corvan::smartcard;
using namespace corvan::smartcard::cardtest;

namespace {

const QString Pin = QStringLiteral("24681357");
const QString Label = QStringLiteral("CARTA");

// The fiscal code stands in serialNumber after the prefix "IT:" and again at the start of the CN;
// the read must give it bare, as RSSMRA80A01H501U.
CertificateSpec serviceCard()
{
    CertificateSpec s;
    s.subject = { { QStringLiteral("C"), QStringLiteral("IT") }, { QStringLiteral("O"), QStringLiteral("Regione di prova") },
        { QStringLiteral("SN"), QStringLiteral("ROSSI") }, { QStringLiteral("GN"), QStringLiteral("MARIO") },
        { QStringLiteral("serialNumber"), QStringLiteral("IT:RSSMRA80A01H501U") },
        { QStringLiteral("CN"), QStringLiteral("RSSMRA80A01H501U/7420000100006253.2c1E1jUHnPy5bAGvY1AsCq/IPaw=") } };
    return s;
}

// Here the prefix is "TINIT-" and the CN is only a name, so serialNumber is the one place the code
// can come from.
CertificateSpec identityCard()
{
    CertificateSpec s;
    s.subject = { { QStringLiteral("C"), QStringLiteral("IT") }, { QStringLiteral("SN"), QStringLiteral("BIANCHI") },
        { QStringLiteral("GN"), QStringLiteral("LAURA") }, { QStringLiteral("serialNumber"), QStringLiteral("TINIT-BNCLRA85T41F205Y") },
        { QStringLiteral("CN"), QStringLiteral("BIANCHI LAURA") } };
    return s;
}

// A SoftHSM2 store of its own, a test authority, and the reader's settings naming both.
class SoftHsmCard : public ::testing::Test {
protected:
    // Writes the authority's certificate into the store's folder, where settings.trustedCA points.
    // The checks here are EXPECT because an ASSERT contains a return statement, which a
    // constructor cannot use.
    SoftHsmCard()
    {
        settings.module = SoftHsm::ModulePath();
        settings.trustedCA = QDir(hsm.folder()).filePath(QStringLiteral("autorita.pem"));
        EXPECT_TRUE(authority.writePem(settings.trustedCA));
    }
    // The card is signed by the fixture's own authority, the one the reader trusts. ASSERT_TRUE
    // leaves only this helper: the failure is recorded and the caller goes on.
    void addCard(KeyType key, const CertificateSpec& spec, bool otherKey = false)
    {
        const QString problem = hsm.addCard(Label, Pin, key, authority, spec, otherKey);
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }
    // Loads the reader with the settings as they stand at the call, so a test changes settings
    // first. The function returns a value, which rules out ASSERT; callers therefore test the
    // pointer themselves before using it.
    std::unique_ptr<ICardReader> reader()
    {
        QString why;
        auto r = LoadPkcs11Reader(settings, &why);
        EXPECT_TRUE(r) << qPrintable(why);
        return r;
    }

    // Declared first and so destroyed last, after the authority and the settings that point into
    // its folder.
    SoftHsm hsm;
    TestAuthority authority;
    CardSettings settings;
};

// One card and the holder expected from it. The subject carries no birth date, but the fiscal code
// does: in 85T41, 85 is the year, T is December and 41 is day 1 plus the 40 added for women, hence
// 01/12/1985.
struct ReadCase {
    const char* name;
    KeyType key;
    CertificateSpec (*spec)();
    const char* fiscalCode;
    const char* surname;
    const char* givenName;
    const char* birth;
};
// GoogleTest finds this overload through the type's namespace and prints the case by name instead
// of dumping the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CardRead : public SoftHsmCard, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(CardRead, TheRightPinGivesTheHolderOfTheAuthenticationCertificate)
{
    const ReadCase& k = GetParam();
    addCard(k.key, k.spec());
    auto r = reader();
    ASSERT_TRUE(r);
    // The state is asked before any PIN is given and must already report a readable card.
    EXPECT_EQ(ParseCardAnswer(r->ReaderState()).code, CardCode::Read);
    const QString text = r->ReadCard(Pin);
    const CardAnswer a = ParseCardAnswer(text);
    ASSERT_TRUE(a.ok()) << qPrintable(text);
    EXPECT_EQ(a.fields.size(), 10);
    // Fields are numbered from 1, so field(10) is the last of the ten.
    EXPECT_EQ(a.field(4), QString::fromLatin1(k.birth));
    EXPECT_EQ(a.field(5), QString::fromLatin1(k.surname));
    EXPECT_EQ(a.field(6), QString::fromLatin1(k.givenName));
    EXPECT_EQ(a.field(10), QString::fromLatin1(k.fiscalCode));
    // the same reader reads again: the first read logged out
    EXPECT_TRUE(ParseCardAnswer(r->ReadCard(Pin)).ok());
}

INSTANTIATE_TEST_SUITE_P(Cases, CardRead,
    ::testing::Values(ReadCase { "ServiceCardRsa", KeyType::Rsa, serviceCard, "RSSMRA80A01H501U", "ROSSI", "MARIO", "01/01/1980" },
        ReadCase { "IdentityCardEc", KeyType::Ec, identityCard, "BNCLRA85T41F205Y", "BIANCHI", "LAURA", "01/12/1985" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftHsmCard, AWrongPinIsRefusedAndNoPinIsEverLogged)
{
    addCard(KeyType::Ec, serviceCard());
    // Static because the message handler must be a plain function pointer: a lambda that captured
    // a local list would not convert to one. Being static it outlives the test, hence the clear()
    // before use.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
    auto r = reader();
    ASSERT_TRUE(r);
    const QString wrong = QStringLiteral("13572468");
    struct Case {
        QString pin;
        const char* message;
    };
    // An empty PIN shares the wrong-PIN code but has its own message asking for one.
    for (const Case& c : { Case { wrong, "PIN errato" }, Case { QString(), "Inserire il PIN" }, Case { QStringLiteral("1"), "PIN errato" } }) {
        const QString text = r->ReadCard(c.pin);
        const CardAnswer a = ParseCardAnswer(text);
        EXPECT_EQ(a.code, CardCode::WrongPin) << qPrintable(text);
        EXPECT_TRUE(a.message.startsWith(QString::fromLatin1(c.message))) << qPrintable(text);
        // The empty PIN is left out since each string contains the empty one. For "1" the check
        // means that the whole answer holds no digit 1.
        EXPECT_TRUE(c.pin.isEmpty() || !text.contains(c.pin));
    }
    // The refusals above must leave the card usable: the right PIN still reads it.
    const QString right = r->ReadCard(Pin);
    EXPECT_TRUE(ParseCardAnswer(right).ok()) << qPrintable(right);
    // The reader is destroyed while the handler is still installed, so anything it logs on closing
    // is checked too.
    r.reset();
    // a module that fails to load says why, and that says no PIN either
    CardSettings missing = settings;
    missing.module = QStringLiteral("/nessun/modulo.so");
    EXPECT_EQ(CreateCardReader(missing), nullptr);
    qInstallMessageHandler(previous);
    // Without this the loop below would pass on an empty list and prove nothing.
    EXPECT_FALSE(logged.isEmpty());
    for (const QString& m : logged) {
        EXPECT_FALSE(m.contains(Pin)) << qPrintable(m);
        EXPECT_FALSE(m.contains(wrong)) << qPrintable(m);
    }
}

TEST_F(SoftHsmCard, NoTokenMakesTheCardUnusable)
{
    // the store has only its free slot, with no token initialised in it
    auto r = reader();
    ASSERT_TRUE(r);
    const CardAnswer state = ParseCardAnswer(r->ReaderState());
    EXPECT_EQ(state.code, CardCode::Unusable);
    EXPECT_TRUE(state.message.startsWith(QStringLiteral("Nessuna carta utilizzabile nel lettore"))) << qPrintable(state.message);
    // The same empty slot gives two codes: Unusable when the state is asked, NoCard when a read is
    // tried.
    EXPECT_EQ(ParseCardAnswer(r->ReadCard(Pin)).code, CardCode::NoCard);
}

TEST_F(SoftHsmCard, WithoutTheListOfAuthoritiesNoCardLogsIn)
{
    addCard(KeyType::Ec, serviceCard());
    // Two ways to lack the list: no path set at all, and a path to a file that does not exist. The
    // message must name the setting in the first case and the path in the second, so that the user
    // knows what to put right.
    for (const QString& list : { QString(), QDir(hsm.folder()).filePath(QStringLiteral("manca.pem")) }) {
        settings.trustedCA = list;
        auto r = reader();
        ASSERT_TRUE(r);
        const CardAnswer state = ParseCardAnswer(r->ReaderState());
        EXPECT_EQ(state.code, CardCode::Unusable);
        EXPECT_TRUE(state.message.contains(list.isEmpty() ? QStringLiteral("TrustedCA") : list)) << qPrintable(state.message);
        // The PIN is right and the card good, so the refusal can come only from the list.
        EXPECT_EQ(ParseCardAnswer(r->ReadCard(Pin)).code, CardCode::Unusable);
    }
}

// A departure from a good card and a part of the message it must give. The days count from now: -1
// to 365 is a certificate in force, -400 to -1 one that has run out.
struct RefusedCase {
    const char* name;
    int from, to;
    const char* keyUsage;
    bool strangeAuthority;
    bool otherKey;
    bool withoutCode;
    const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedCertificate : public SoftHsmCard, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedCertificate, TheRightPinIsNotEnough)
{
    const RefusedCase& k = GetParam();
    CertificateSpec spec = serviceCard();
    spec.validFromDays = k.from;
    spec.validToDays = k.to;
    spec.keyUsage = QString::fromLatin1(k.keyUsage);
    if (k.withoutCode)
        spec.subject = { { QStringLiteral("CN"), QStringLiteral("MARIO ROSSI") } };
    // This authority's certificate is not written to settings.trustedCA, so what it signs has no
    // recognised issuer.
    TestAuthority stranger(QStringLiteral("Autorita sconosciuta"));
    // Calls the store directly because the fixture's addCard() signs with the trusted authority.
    const QString problem = hsm.addCard(Label, Pin, KeyType::Ec, k.strangeAuthority ? stranger : authority, spec, k.otherKey);
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    auto r = reader();
    ASSERT_TRUE(r);
    const QString text = r->ReadCard(Pin);
    const CardAnswer a = ParseCardAnswer(text);
    EXPECT_EQ(a.code, CardCode::Certificate) << qPrintable(text);
    // The expected texts hold accented letters, two bytes each in UTF-8; read as Latin-1, "è"
    // would become two characters and never match.
    EXPECT_TRUE(a.message.contains(QString::fromUtf8(k.message))) << qPrintable(text);
}

// Each case breaks one thing and keeps the rest good, so the message can be tied to its cause.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCertificate,
    ::testing::Values(
        RefusedCase { "Expired", -400, -1, "critical,digitalSignature", false, false, false, "è scaduto il" },
        RefusedCase { "UnknownAuthority", -1, 365, "critical,digitalSignature", true, false, false, "autorità di certificazione riconosciuta" },
        // a copy of someone's public certificate beside another key
        RefusedCase { "CertificateOfAnotherKey", -1, 365, "critical,digitalSignature", false, true, false, "non corrisponde alla chiave" },
        RefusedCase { "NoFiscalCode", -1, 365, "critical,digitalSignature", false, false, true, "codice fiscale" },
        RefusedCase { "SignatureCertificateOnly", -1, 365, "critical,nonRepudiation", false, false, false, "certificato di autenticazione" }),
    [](const auto& info) { return std::string(info.param.name); });

// The real module with faults put in where a case says: the answers a card gives when its PIN is
// locked or it is pulled out, which a software token cannot give.
struct Faults {
    // The cases fill these members by position, as in { CKR_OK, false, false, CKF_USER_PIN_LOCKED
    // }; a new member belongs after tokenFlags or those lists change meaning.
    CK_RV login = CKR_OK; // answered instead of the module's own
    bool noTokens = false;
    bool noSlots = false;
    CK_FLAGS tokenFlags = 0; // added to the token's
    // Counted by FaultyLogin; assigning a whole Faults sets it back to 0.
    int logins = 0;
};
// Global because the entries of a PKCS#11 function table are plain C functions with no argument
// through which a test could pass its own state.
Faults faults;
CK_FUNCTION_LIST* realModule = nullptr;

// Counts the attempt before answering, so refused log-ins count as well. With a fault set the real
// module is not called, and its token's own PIN state stays as it was.
CK_RV FaultyLogin(CK_SESSION_HANDLE s, CK_USER_TYPE user, CK_UTF8CHAR_PTR pin, CK_ULONG size)
{
    ++faults.logins;
    return faults.login != CKR_OK ? faults.login : realModule->C_Login(s, user, pin, size);
}
// A pulled card empties only the list of slots with a token present; the full list still shows the
// reader. That is how "no card" (noTokens) and "no reader" (noSlots) differ for the caller. Both
// answer success with a count of 0, not an error.
CK_RV FaultySlotList(CK_BBOOL present, CK_SLOT_ID_PTR list, CK_ULONG_PTR count)
{
    if (faults.noSlots || (present && faults.noTokens)) {
        *count = 0;
        return CKR_OK;
    }
    return realModule->C_GetSlotList(present, list, count);
}
CK_RV FaultyTokenInfo(CK_SLOT_ID slot, CK_TOKEN_INFO_PTR info)
{
    const CK_RV rv = realModule->C_GetTokenInfo(slot, info);
    // The flags are added only to a structure the module has filled; after a failure its content
    // means nothing.
    if (rv == CKR_OK)
        info->flags |= faults.tokenFlags;
    return rv;
}

struct FaultCase {
    const char* name;
    Faults faults;
    // True leaves the state call with a healthy card and brings the fault in just before the read.
    bool faultsAfterState; // the card went between the state and the read
    const char* stateCode;
    const char* stateMessage; // its beginning; empty: any
    const char* readCode;
    const char* message;
    bool pinAsked;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ModuleFault : public SoftHsmCard, public ::testing::WithParamInterface<FaultCase> {
protected:
    // Replaces three entries in a copy of the table, so the module's own table stays intact and
    // the replacements can still reach the real functions through realModule.
    void SetUp() override
    {
        addCard(KeyType::Ec, serviceCard());
        realModule = p11_kit_module_load(QFile::encodeName(settings.module).constData(), 0);
        ASSERT_NE(realModule, nullptr);
        ASSERT_EQ(p11_kit_module_initialize(realModule), CKR_OK);
        faulty = *realModule;
        faulty.C_Login = FaultyLogin;
        faulty.C_GetSlotList = FaultySlotList;
        faulty.C_GetTokenInfo = FaultyTokenInfo;
        faults = {};
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped on a failed ASSERT, so the module may be null
        // here. It is finalised before it is released, since release may unload it.
        if (realModule) {
            p11_kit_module_finalize(realModule);
            p11_kit_module_release(realModule);
        }
        realModule = nullptr;
        faults = {};
    }
    CK_FUNCTION_LIST faulty {};
};

TEST_P(ModuleFault, EachFaultAnswersItsCodeAndMessage)
{
    const FaultCase& k = GetParam();
    // Local to the test body, so the reader is gone before TearDown finalises the module, and the
    // table it points to, a member of the fixture, outlives it.
    Pkcs11CardReader r(&faulty, settings);
    if (!k.faultsAfterState)
        faults = k.faults;
    const CardAnswer state = ParseCardAnswer(r.ReaderState());
    EXPECT_EQ(state.code, QString::fromLatin1(k.stateCode)) << qPrintable(state.message);
    EXPECT_TRUE(state.message.startsWith(QString::fromUtf8(k.stateMessage))) << qPrintable(state.message);
    // Assigned again even when already in force: this returns logins to 0, so the last check
    // counts only the log-ins of ReadCard().
    faults = k.faults;
    const QString text = r.ReadCard(Pin);
    const CardAnswer a = ParseCardAnswer(text);
    EXPECT_EQ(a.code, QString::fromLatin1(k.readCode)) << qPrintable(text);
    EXPECT_TRUE(a.message.contains(QString::fromUtf8(k.message))) << qPrintable(text);
    EXPECT_FALSE(a.message.endsWith(QLatin1Char('|')));
    // Where pinAsked is false the PIN must not reach the card at all, for instance when its flags
    // already say that it is locked.
    EXPECT_EQ(faults.logins > 0, k.pinAsked);
}

// WrongPinLastTry joins two faults: the log-in answers CKR_PIN_INCORRECT and the token's flags say
// one try is left, which turns the message into "resta un solo tentativo". ReaderFault expects
// 0x30, the value of CKR_DEVICE_ERROR, in the text of the catch-all answer "99".
INSTANTIATE_TEST_SUITE_P(Cases, ModuleFault,
    ::testing::Values(FaultCase { "PinLocked", { CKR_PIN_LOCKED }, false, "00", "Carta pronta", "04", "Il PIN della carta è bloccato", true },
        FaultCase { "PinLockedBeforehand", { CKR_OK, false, false, CKF_USER_PIN_LOCKED }, false, "03", "Il PIN della carta è bloccato", "04",
            "Il PIN della carta è bloccato", false },
        FaultCase { "PinExpired", { CKR_PIN_EXPIRED }, false, "00", "", "04", "Il PIN della carta è scaduto", true },
        FaultCase { "WrongPinLastTry", { CKR_PIN_INCORRECT, false, false, CKF_USER_PIN_FINAL_TRY }, true, "00", "", "02",
            "PIN errato: resta un solo tentativo", true },
        FaultCase { "RemovedDuringLogIn", { CKR_DEVICE_REMOVED }, false, "00", "", "01", "La carta non è nel lettore", true },
        FaultCase { "TokenNotPresentAtLogIn", { CKR_TOKEN_NOT_PRESENT }, false, "00", "", "01", "La carta non è nel lettore", true },
        FaultCase { "RemovedBeforeTheRead", { CKR_OK, true }, true, "00", "", "01", "La carta non è nel lettore", false },
        FaultCase { "NoCardInTheReader", { CKR_OK, true }, false, "03", "Nessuna carta utilizzabile nel lettore: inserire", "01",
            "La carta non è nel lettore", false },
        FaultCase { "NoReader", { CKR_OK, false, true }, false, "03", "Nessun lettore di smart card collegato", "01",
            "Nessun lettore di smart card collegato", false },
        FaultCase { "ReaderFault", { CKR_DEVICE_ERROR }, false, "00", "", "99", "0x30", true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
