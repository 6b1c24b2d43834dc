#include "core/base/Formats.h"
#include "core/base/Password.h"
#include "database/engine/Database.h"
#include "database/login/LoginDatabase.h"
#include "testing/BodyFixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::db;
using corvan::testing::BodyFixture;

namespace {

class LoginFunctions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterLoginDatabase(); }

    BodyFixture body;
    SqlRunner sql { body.connection() };

    CallResult login(const QString& user, const QString& password, const QString& changeFlag = QStringLiteral("N"))
    {
        const QDate today = QDate::currentDate();
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCfUtentiCnn"),
            { user, EncodePassword(password), QString::number(today.year()), FormatDate(today), QStringLiteral("PC01"),
                QStringLiteral("1000"), QStringLiteral("0"), changeFlag, QStringLiteral("S"), QString() });
    }
    static QString Person() { return QStringLiteral("pkContPerson"); }
    void set(const QString& assignment, const QVariantList& values = {})
    {
        sql.exec(QStringLiteral("UPDATE CFUTENTI SET ") + assignment + QStringLiteral(" WHERE IDRUTENTE = 1"), values);
    }
    QVariant userValue(const QString& column)
    {
        return sql.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CFUTENTI WHERE IDRUTENTE = 1"));
    }
};

TEST_F(LoginFunctions, AdministratorLogsInAndGetsAnOpenSession)
{
    const CallResult r = login(QStringLiteral("  admin "), BodyFixture::AdminPassword);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const qint64 code = r.values.value(9).toLongLong();
    ASSERT_GT(code, 0);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ? AND DTAFINE IS NULL"), { code }).toLongLong(), 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DESCOMPUTER FROM CFSESSIONI WHERE CODSESSIONE = ?"), { code }).toString(), QStringLiteral("PC01"));
}

TEST_F(LoginFunctions, WrongPasswordsAreCountedAndSurviveTheRefusal)
{
    for (int i = 1; i <= 2; ++i) {
        const CallResult r = login(QStringLiteral("ADMIN"), QStringLiteral("sbagliata"));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, WrongCredentialsText());
        EXPECT_EQ(userValue(QStringLiteral("NUMTENTFALLITI")).toInt(), i);
    }
    EXPECT_EQ(userValue(QStringLiteral("DTATENTFALLITO")).toString(), ToIsoDate(QDate::currentDate()));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFSESSIONI WHERE IDRUTENTE = 1 AND DTAFINE IS NULL")).toInt(), 1); // the fixture's
    ASSERT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).result, 1);
    EXPECT_EQ(userValue(QStringLiteral("NUMTENTFALLITI")).toInt(), 0);
}

TEST_F(LoginFunctions, UnknownUserAndMalformedCodingGetTheSameAnswer)
{
    EXPECT_EQ(login(QStringLiteral("NESSUNO"), BodyFixture::AdminPassword).errDiag, WrongCredentialsText());
    const QDate today = QDate::currentDate();
    const CallResult r = ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCfUtentiCnn"),
        { QStringLiteral("ADMIN"), BodyFixture::AdminPassword /* not coded */, QString::number(today.year()), FormatDate(today),
            QStringLiteral("PC"), QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"), QString() });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, WrongCredentialsText());
}

struct ExpiryCase {
    const char* name;
    const char* assignment;
    int daysFromToday;
    const char* changeFlag;
    bool accepted;
    bool userText; // which message when refused
};

class LoginExpiry : public LoginFunctions, public ::testing::WithParamInterface<ExpiryCase> { };

TEST_P(LoginExpiry, ExpiryDecidesTheLogIn)
{
    const ExpiryCase& k = GetParam();
    const QDate date = QDate::currentDate().addDays(k.daysFromToday);
    set(QString::fromLatin1(k.assignment), { ToIsoDate(date) });
    const CallResult r = login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword, QString::fromLatin1(k.changeFlag));
    if (k.accepted) {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return;
    }
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, k.userText ? UserExpiredText(FormatDate(date)) : PasswordExpiredText(FormatDate(date)));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFSESSIONI WHERE IDRUTENTE = 1")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginExpiry,
    ::testing::Values(ExpiryCase { "UserExpiredYesterday", "DTASCADUSER = ?", -1, "N", false, true },
        ExpiryCase { "UserExpiresToday", "DTASCADUSER = ?", 0, "N", true, true },
        ExpiryCase { "PasswordExpiredYesterday", "DTASCADPWD = ?", -1, "N", false, false },
        ExpiryCase { "PasswordExpiresToday", "DTASCADPWD = ?", 0, "N", true, false },
        ExpiryCase { "ExpiredPasswordForItsChange", "DTASCADPWD = ?", -30, "S", true, false },
        ExpiryCase { "ExpiredUserEvenForAPasswordChange", "DTASCADUSER = ?", -1, "S", false, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginFunctions, DisabledUserIsRefused)
{
    set(QStringLiteral("INDATTIVO = 'N'"));
    EXPECT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).errDiag, UserDisabledText());
}

TEST_F(LoginFunctions, AnExpiringUserIsValidForAnotherPeriodAfterLogIn)
{
    set(QStringLiteral("DTAACCESUSER = ?, DTASCADUSER = ?"), { QStringLiteral("2020-01-01"), ToIsoDate(QDate::currentDate().addDays(3)) });
    ASSERT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).result, 1);
    EXPECT_EQ(userValue(QStringLiteral("DTAACCESUSER")).toString(), ToIsoDate(QDate::currentDate()));
    EXPECT_EQ(userValue(QStringLiteral("DTASCADUSER")).toString(), ToIsoDate(QDate::currentDate().addMonths(UserValidityMonths)));
}

TEST_F(LoginFunctions, ExternalIdentityNeedsNameAndDomain)
{
    set(QStringLiteral("DOMINIO = 'UFFICIO'"));
    auto call = [&](const QString& user, const QString& coded, const QString& domain) {
        const QDate today = QDate::currentDate();
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnEsternaCnn"),
            { user, coded, QString::number(today.year()), FormatDate(today), QStringLiteral("PC"), QStringLiteral("1000"),
                QStringLiteral("0"), domain, QString() });
    };
    EXPECT_EQ(call(QStringLiteral("admin"), EncodePassword(QStringLiteral("admin")), QStringLiteral("ufficio")).result, 1);
    EXPECT_EQ(call(QStringLiteral("admin"), EncodePassword(QStringLiteral("admin")), QStringLiteral("ALTRO")).result, 0);
    EXPECT_EQ(call(QStringLiteral("admin"), EncodePassword(QStringLiteral("altro")), QStringLiteral("UFFICIO")).result, 0);
}

TEST_F(LoginFunctions, CardLogInAndUnboundCard)
{
    const QDate today = QDate::currentDate();
    auto call = [&](const QString& card) {
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnSmartCardCNN"),
            { QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("01/02/1970"), card, QString::number(today.year()),
                FormatDate(today), QStringLiteral("PC"), QStringLiteral("1000"), QStringLiteral("0"), QString(), QString() });
    };
    CallResult r = call(QStringLiteral("CARTA-1"));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, CardNotBoundText());
    EXPECT_EQ(r.values.value(10), QStringLiteral("N"));
    set(QStringLiteral("CODCARD = 'CARTA-1'"));
    r = call(QStringLiteral("CARTA-1"));
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_GT(r.values.value(9).toLongLong(), 0);
}

TEST_F(LoginFunctions, WorkingDateIsStoredAndInvalidOnesAreRefused)
{
    auto update = [&](const QString& year, const QString& date) {
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFSessioniUpd"), { body.sessionText(), year, date });
    };
    EXPECT_EQ(update(QStringLiteral("2024"), QStringLiteral("31/12/2024")).result, 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { body.sessionCode() }).toString(),
        QStringLiteral("2024-12-31"));
    for (const auto& [year, date] : std::vector<std::pair<QString, QString>> {
             { QStringLiteral("2024"), QStringLiteral("31/02/2024") }, { QStringLiteral("2024"), QString() },
             { QStringLiteral("2023"), QStringLiteral("01/01/2024") }, { QStringLiteral("2060"), QStringLiteral("01/01/2060") } }) {
        const CallResult r = update(year, date);
        EXPECT_EQ(r.result, 0) << date.toStdString();
        EXPECT_FALSE(r.errDiag.isEmpty());
    }
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { body.sessionCode() }).toString(),
        QStringLiteral("2024-12-31"));
    EXPECT_EQ(update(QStringLiteral("2024"), QStringLiteral("01/01/2024")).result, 1);
}

TEST_F(LoginFunctions, LogOutEndsTheSessionAndReleasesItsLocks)
{
    const qint64 code = login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).values.value(9).toLongLong();
    RunInTransaction(body.connection(), [&](SqlRunner& s) { TakeLock(s, QStringLiteral("CFOPZIONI"), QStringLiteral("X"), code); });
    ASSERT_EQ(ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFUtentiDnn"), { QString::number(code) }).result, 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE CODSESSIONE = ?"), { code }).toInt(), 0);
    EXPECT_FALSE(sql.scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { code }).isNull());
    EXPECT_EQ(ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFSessioniUpd"),
                  { QString::number(code), QStringLiteral("2024"), QStringLiteral("01/01/2024") })
                  .result,
        0);
}

TEST_F(LoginFunctions, PasswordChangeRules)
{
    auto change = [&](const QString& id, const QString& oldPwd, const QString& newPwd) {
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCambioPWD"),
            { id, EncodePassword(oldPwd), EncodePassword(newPwd), body.sessionText() });
    };
    EXPECT_EQ(change(QStringLiteral("1"), QStringLiteral("sbagliata"), QStringLiteral("Nuova-Password-2")).result, 0);
    EXPECT_EQ(change(QStringLiteral("1"), BodyFixture::AdminPassword, QString()).result, 0);
    EXPECT_EQ(change(QStringLiteral("1"), BodyFixture::AdminPassword, BodyFixture::AdminPassword).result, 0);
    EXPECT_EQ(change(QStringLiteral("1"), BodyFixture::AdminPassword, QStringLiteral("admin")).result, 0);
    EXPECT_EQ(change(QStringLiteral("2"), BodyFixture::AdminPassword, QStringLiteral("Nuova-Password-2")).result, 0);
    sql.exec(QStringLiteral("UPDATE CFUTENTI SET PERIODSCDPWD = 3 WHERE IDRUTENTE = 1"));
    const CallResult r = change(QStringLiteral("1"), BodyFixture::AdminPassword, QStringLiteral("Nuova-Password-2"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Nuova-Password-2"), userValue(QStringLiteral("CODPWD")).toString()));
    EXPECT_EQ(userValue(QStringLiteral("DTASCADPWD")).toString(), ToIsoDate(QDate::currentDate().addMonths(3)));
    EXPECT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).result, 0);
    EXPECT_EQ(login(QStringLiteral("ADMIN"), QStringLiteral("Nuova-Password-2")).result, 1);
}

} // namespace
