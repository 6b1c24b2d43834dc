/*
 * Exercises the log-in, log-out, password, card and working-date calls of the login database by
 * name through ExecuteCall, and checks both the answer and the rows it leaves behind. The usual
 * path is to arrange CFUTENTI or CFOPZIONI with plain SQL, make the call, then read the result,
 * the diagnostic and the returned values before querying the tables again. Arguments are
 * positional strings, and a returned value is read at the index of the argument that was passed
 * empty for it. LoginFunctions holds the shared body and SQL runner, and the two parameterised
 * fixtures build on it for expiry dates and card binding.
 */
#include "values/Formats.h"
#include "values/Password.h"
#include "database/core/CoreDatabase.h"
#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "database/login/LoginDatabase.h"
#include "testing/BodyFixture.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::db;
using corvan::testing::BodyFixture;

namespace {

// User 1 is the administrator ADMIN and the target of the set and userValue helpers. GoogleTest
// constructs a new fixture object for each test, so the body and the runner are never carried from
// one test to the next.
class LoginFunctions : public ::testing::Test {
protected:
    // Runs before the first fixture object of a suite exists, so the declarations are in place
    // when the body member is built. The derived fixtures are suites of their own and run it again
    // in the same process.
    static void SetUpTestSuite() { RegisterLoginDatabase(); }

    // Must stay above sql: members are initialised in the order of declaration, and sql takes its
    // connection from this one.
    BodyFixture body;
    SqlRunner sql { body.connection() };

    // Passes ten arguments, indexes 0 to 9; the empty last one is the place where the new
    // session's code comes back, hence values.value(9) in the tests. The change flag "S" marks a
    // log-in made to change the password, which an expired password does not stop.
    CallResult login(const QString& user, const QString& password, const QString& changeFlag = QStringLiteral("N"))
    {
        // Read once, so that the year and the date passed below agree even if the test runs over
        // midnight.
        const QDate today = QDate::currentDate();
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCfUtentiCnn"),
            { user, EncodePassword(password), QString::number(today.year()), FormatDate(today), QStringLiteral("PC01"),
                QStringLiteral("1000"), QStringLiteral("0"), changeFlag, QStringLiteral("S"), QString() });
    }
    static QString Person() { return QStringLiteral("pkContPerson"); }
    void set(const QString& assignment, const QVariantList& values = {})
    {
        // The assignment is pasted into the statement and only the values are bound, so it must
        // hold one question mark for each value.
        sql.exec(QStringLiteral("UPDATE CFUTENTI SET ") + assignment + QStringLiteral(" WHERE IDRUTENTE = 1"), values);
    }
    QVariant userValue(const QString& column)
    {
        return sql.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CFUTENTI WHERE IDRUTENTE = 1"));
    }
};

TEST_F(LoginFunctions, AdministratorLogsInAndGetsAnOpenSession)
{
    // The blanks and the lower case are deliberate: the name must still find ADMIN.
    const CallResult r = login(QStringLiteral("  admin "), BodyFixture::AdminPassword);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const qint64 code = r.values.value(9).toLongLong();
    ASSERT_GT(code, 0);
    // A session is open as long as DTAFINE is null, and it must belong to user 1.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ? AND DTAFINE IS NULL"), { code }).toLongLong(), 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DESCOMPUTER FROM CFSESSIONI WHERE CODSESSIONE = ?"), { code }).toString(), QStringLiteral("PC01"));
}

TEST_F(LoginFunctions, WrongPasswordsAreCountedAndSurviveTheRefusal)
{
    // The counter doubles as the expected count: after the first refusal NUMTENTFALLITI is 1,
    // after the second 2. A refusal that undid its own writes would leave it at 0.
    for (int i = 1; i <= 2; ++i) {
        const CallResult r = login(QStringLiteral("ADMIN"), QStringLiteral("sbagliata"));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, WrongCredentialsText());
        EXPECT_EQ(userValue(QStringLiteral("NUMTENTFALLITI")).toInt(), i);
    }
    EXPECT_EQ(userValue(QStringLiteral("DTATENTFALLITO")).toString(), ToIsoDate(QDate::currentDate()));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFSESSIONI WHERE IDRUTENTE = 1 AND DTAFINE IS NULL")).toInt(), 1); // the fixture's
    // A correct password after two failures is still accepted and sets the count back to 0.
    ASSERT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).result, 1);
    EXPECT_EQ(userValue(QStringLiteral("NUMTENTFALLITI")).toInt(), 0);
}

// An unknown name, a wrong password and a badly coded one must share one text, so that the answer
// does not tell which part was wrong.
TEST_F(LoginFunctions, UnknownUserAndMalformedCodingGetTheSameAnswer)
{
    EXPECT_EQ(login(QStringLiteral("NESSUNO"), BodyFixture::AdminPassword).errDiag, WrongCredentialsText());
    const QDate today = QDate::currentDate();
    // Built by hand because the login helper would code the password; here the right password is
    // sent plain and must be refused as a wrong one.
    const CallResult r = ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCfUtentiCnn"),
        { QStringLiteral("ADMIN"), BodyFixture::AdminPassword /* not coded */, QString::number(today.year()), FormatDate(today),
            QStringLiteral("PC"), QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"), QString() });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, WrongCredentialsText());
}

struct ExpiryCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the list.
    const char* name;
    const char* assignment;
    // Added to today's date and bound to the question mark of the assignment: -1 stores yesterday,
    // 0 today.
    int daysFromToday;
    const char* changeFlag;
    bool accepted;
    bool userText; // which message when refused
};

class LoginExpiry : public LoginFunctions, public ::testing::WithParamInterface<ExpiryCase> { };

TEST_P(LoginExpiry, ExpiryDecidesTheLogIn)
{
    const ExpiryCase& k = GetParam();
    // One date serves twice, in ISO form for the column and in display form for the expected
    // message.
    const QDate date = QDate::currentDate().addDays(k.daysFromToday);
    set(QString::fromLatin1(k.assignment), { ToIsoDate(date) });
    const CallResult r = login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword, QString::fromLatin1(k.changeFlag));
    // An accepted case ends here, so its userText is never read.
    if (k.accepted) {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return;
    }
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, k.userText ? UserExpiredText(FormatDate(date)) : PasswordExpiredText(FormatDate(date)));
    // The one session is the fixture's own. The query does not filter on DTAFINE, so a refused
    // log-in may not leave even an ended session.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFSESSIONI WHERE IDRUTENTE = 1")).toInt(), 1);
}

// The day of expiry itself is still valid: -1 is refused and 0 accepted, for user and password
// alike. The change flag "S" lifts only the password's expiry, so a password expired 30 days ago
// passes while a user expired yesterday does not.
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
    // The password is right, so the refusal can only come from INDATTIVO.
    EXPECT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).errDiag, UserDisabledText());
}

TEST_F(LoginFunctions, AnExpiringUserIsValidForAnotherPeriodAfterLogIn)
{
    set(QStringLiteral("DTAACCESUSER = ?, DTASCADUSER = ?"), { QStringLiteral("2020-01-01"), ToIsoDate(QDate::currentDate().addDays(3)) });
    ASSERT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).result, 1);
    EXPECT_EQ(userValue(QStringLiteral("DTAACCESUSER")).toString(), ToIsoDate(QDate::currentDate()));
    // The new expiry is counted from today, not from the old one three days ahead.
    EXPECT_EQ(userValue(QStringLiteral("DTASCADUSER")).toString(), ToIsoDate(QDate::currentDate().addMonths(UserValidityMonths)));
}

// The external identity logs in a user of that name and domain, only where the body's option allows
// it, and never the administrator ADMIN, not even with its own domain.
TEST_F(LoginFunctions, ExternalIdentityNeedsTheOptionNameAndDomainAndIsNeverAdmin)
{
    set(QStringLiteral("DOMINIO = 'UFFICIO'"));
    // MROSSI has the domain and LBIANCHI has none. Their stored password 'x' is never sent, so an
    // accepted case shows that the external log-in does not ask for it.
    sql.exec(QStringLiteral("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT, DOMINIO) "
                            "VALUES (2, 0, 'MROSSI', 'x', 'S', 'U', 'N', 'N', 'UFFICIO'), (3, 0, 'LBIANCHI', 'x', 'S', 'U', 'N', 'N', NULL)"));
    // Takes nine arguments: the coded text must be the user name itself, the domain is at index 7,
    // and the session's code comes back at index 8, one place earlier than in the ordinary log-in.
    auto call = [&](const char* user, const char* coded, const char* domain) {
        const QDate today = QDate::currentDate();
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnEsternaCnn"),
            { QString::fromLatin1(user), EncodePassword(QString::fromLatin1(coded)), QString::number(today.year()), FormatDate(today),
                QStringLiteral("PC"), QStringLiteral("1000"), QStringLiteral("0"), QString::fromLatin1(domain), QString() });
    };
    auto allow = [&](const char* value) {
        sql.exec(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = ?"), { QString::fromLatin1(value), ExternalAccessOption });
    };
    // The option is accepted in either case and an empty one counts as off. A refusal for an
    // unregistered user repeats the name and domain as typed, with "-" for an empty domain. The
    // coded name "lbianchi" sent for "mrossi" counts as wrong credentials although both users
    // exist.
    const struct {
        const char* option;
        const char* user;
        const char* coded;
        const char* domain;
        qint64 loggedIn; // 0: refused
        QString diagnostic;
    } cases[] = {
        { "N", "mrossi", "mrossi", "ufficio", 0, ExternalAccessOffText() },
        { "", "mrossi", "mrossi", "ufficio", 0, ExternalAccessOffText() },
        { "s", "mrossi", "mrossi", "ufficio", 2, QString() },
        { "S", "mrossi", "mrossi", "ALTRO", 0, QStringLiteral("L'utente mrossi del dominio ALTRO non è registrato") },
        { "S", "mrossi", "lbianchi", "UFFICIO", 0, WrongCredentialsText() },
        // a user without a domain is no account of the workstation's network
        { "S", "lbianchi", "lbianchi", "", 0, QStringLiteral("L'utente lbianchi del dominio - non è registrato") },
        { "S", "admin", "admin", "ufficio", 0, ExternalAccessAdminText() },
        { "S", " Admin ", " Admin ", "UFFICIO", 0, ExternalAccessAdminText() },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.option) + " " + k.user + "@" + k.domain);
        allow(k.option);
        const CallResult r = call(k.user, k.coded, k.domain);
        // A value other than 0 is also the id of the user who must own the new session.
        if (k.loggedIn) {
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(sql.scalar(QStringLiteral("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { r.values.value(8).toLongLong() })
                          .toLongLong(),
                k.loggedIn);
        } else {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag.toStdString(), k.diagnostic.toStdString());
        }
    }
    // a body without the option does not allow it
    sql.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), { ExternalAccessOption });
    EXPECT_EQ(call("mrossi", "mrossi", "ufficio").errDiag.toStdString(), ExternalAccessOffText().toStdString());
    // The option is put back, so that the refusal below comes from the user and not from the
    // missing option.
    sql.exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES (?, 'S')"), { ExternalAccessOption });
    // the first administrator under another name is refused as well
    sql.exec(QStringLiteral("UPDATE CFUTENTI SET DESUTENTE = 'CAPO' WHERE IDRUTENTE = 1"));
    // User 1 still has the domain UFFICIO but is no longer called ADMIN, so the refusal cannot
    // rest on the name alone.
    EXPECT_EQ(call("capo", "capo", "ufficio").errDiag.toStdString(), ExternalAccessAdminText().toStdString());
}

TEST_F(LoginFunctions, CardLogInAndUnboundCard)
{
    const QDate today = QDate::currentDate();
    // The last two of the eleven arguments are empty places for answers: the session's code at
    // index 9 and a flag at index 10, which is "N" for a card bound to nobody.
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
    // The arguments are the same as before; only CODCARD of user 1 has changed, and that alone
    // turns the refusal into a log-in.
    r = call(QStringLiteral("CARTA-1"));
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_GT(r.values.value(9).toLongLong(), 0);
}

TEST_F(LoginFunctions, WorkingDateIsStoredAndInvalidOnesAreRefused)
{
    auto update = [&](const QString& year, const QString& date) {
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFSessioniUpd"), { body.sessionText(), year, date });
    };
    // The date goes in as day/month/year and is stored in ISO form, so 31/12/2024 is read back as
    // 2024-12-31.
    EXPECT_EQ(update(QStringLiteral("2024"), QStringLiteral("31/12/2024")).result, 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { body.sessionCode() }).toString(),
        QStringLiteral("2024-12-31"));
    // In turn: a day that does not exist, no date at all, a date outside the given year, and a
    // year and date that agree but are refused all the same.
    for (const auto& [year, date] : std::vector<std::pair<QString, QString>> {
             { QStringLiteral("2024"), QStringLiteral("31/02/2024") }, { QStringLiteral("2024"), QString() },
             { QStringLiteral("2023"), QStringLiteral("01/01/2024") }, { QStringLiteral("2060"), QStringLiteral("01/01/2060") } }) {
        const CallResult r = update(year, date);
        EXPECT_EQ(r.result, 0) << date.toStdString();
        EXPECT_FALSE(r.errDiag.isEmpty());
    }
    // The refused dates must leave the last accepted one in place.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { body.sessionCode() }).toString(),
        QStringLiteral("2024-12-31"));
    // Together with 31/12/2024 above, this shows that the first and the last day of a year both
    // belong to it.
    EXPECT_EQ(update(QStringLiteral("2024"), QStringLiteral("01/01/2024")).result, 1);
}

TEST_F(LoginFunctions, LogOutEndsTheSessionAndReleasesItsLocks)
{
    const qint64 code = login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).values.value(9).toLongLong();
    // The lock is recorded for the new session, so that the log-out has something to release.
    RunInTransaction(body.connection(), [&](SqlRunner& s) { TakeLock(s, QStringLiteral("CFOPZIONI"), QStringLiteral("X"), code); });
    ASSERT_EQ(ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFUtentiDnn"), { QString::number(code) }).result, 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE CODSESSIONE = ?"), { code }).toInt(), 0);
    EXPECT_FALSE(sql.scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { code }).isNull());
    // The code still exists in CFSESSIONI, but an ended session may no longer change its working
    // date.
    EXPECT_EQ(ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFSessioniUpd"),
                  { QString::number(code), QStringLiteral("2024"), QStringLiteral("01/01/2024") })
                  .result,
        0);
}

// A log-out on a connection the server ended (a restart, an ended backend) opens it again and ends the
// session with its locks, rather than fail and leave the session to its timeout.
TEST_F(LoginFunctions, LogOutAfterALostConnectionStillEndsTheSession)
{
    // Engine and data folder are overwritten with those of the fixture's body, so that the second
    // connection opens the same data.
    ServerSettings settings = ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
    settings.dataFolder = body.database().dataFolder();
    const QString name = QStringLiteral("login_lost");
    {
        // A second connection, because the test ends its server side while the fixture's
        // connection must stay alive to do that and to check the outcome. The enclosing block
        // destroys this handle before the named connection is closed; Qt expects no copies to be
        // left when a connection is removed.
        QSqlDatabase own = OpenBodyConnection(settings, body.database().schemaName(), name);
        struct Case {
            const char* name;
            std::function<void(qint64)> logOut;
        };
        const Case cases[] = {
            { "the program's log-out", [&](qint64 code) {
                 const CallResult r = ExecuteCall(own, body.bodyUser(), Person(), QStringLiteral("fnCFUtentiDnn"), { QString::number(code) });
                 EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
             } },
            { "the tool's session", [&](qint64 code) { CloseUserSession(own, code); } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const qint64 code = login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).values.value(9).toLongLong();
            ASSERT_GT(code, 0);
            RunInTransaction(body.connection(), [&](SqlRunner& s) { TakeLock(s, QStringLiteral("CFOPZIONI"), QStringLiteral("X"), code); });
            // With SQLite there is no server process to end, so the loop then only checks both
            // kinds of log-out over a second connection.
            if (corvan::testing::IsPostgresRun()) {
                // Asked over the connection to be cut and anew on each pass, since the reopened
                // connection has another backend after the first log-out.
                const QVariant pid = SqlRunner(own).scalar(QStringLiteral("SELECT pg_backend_pid()"));
                // The second argument lets PostgreSQL wait up to 5000 milliseconds for the backend
                // to be gone, so that the log-out meets a dead connection.
                sql.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), { pid });
            }
            // An exception is recorded as a failure of this case; the checks below and the other
            // case still run.
            try {
                c.logOut(code);
            } catch (const DbError& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE CODSESSIONE = ?"), { code }).toInt(), 0);
            EXPECT_FALSE(sql.scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { code }).isNull());
        }
    }
    CloseConnection(name);
}

TEST_F(LoginFunctions, PasswordChangeRules)
{
    // The session passed is always the administrator's, so the id alone decides whether the change
    // concerns the session's own user.
    auto change = [&](const QString& id, const QString& oldPwd, const QString& newPwd) {
        return ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCambioPWD"),
            { id, EncodePassword(oldPwd), EncodePassword(newPwd), body.sessionText() });
    };
    // Each of the five refusals has one thing wrong: the old password, an empty new one, a new one
    // equal to the old, the new password "admin", and another user's id. None may alter the
    // password, or the accepted change further down would fail on its old password.
    EXPECT_EQ(change(QStringLiteral("1"), QStringLiteral("sbagliata"), QStringLiteral("Nuova-Password-2")).result, 0);
    EXPECT_EQ(change(QStringLiteral("1"), BodyFixture::AdminPassword, QString()).result, 0);
    EXPECT_EQ(change(QStringLiteral("1"), BodyFixture::AdminPassword, BodyFixture::AdminPassword).result, 0);
    EXPECT_EQ(change(QStringLiteral("1"), BodyFixture::AdminPassword, QStringLiteral("admin")).result, 0);
    EXPECT_EQ(change(QStringLiteral("2"), BodyFixture::AdminPassword, QStringLiteral("Nuova-Password-2")).result, 0);
    // A period of 3 makes the accepted change set the password's expiry to today plus three
    // months.
    sql.exec(QStringLiteral("UPDATE CFUTENTI SET PERIODSCDPWD = 3 WHERE IDRUTENTE = 1"));
    const CallResult r = change(QStringLiteral("1"), BodyFixture::AdminPassword, QStringLiteral("Nuova-Password-2"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Checked through VerifyPassword, because CODPWD does not hold the password as typed.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Nuova-Password-2"), userValue(QStringLiteral("CODPWD")).toString()));
    EXPECT_EQ(userValue(QStringLiteral("DTASCADPWD")).toString(), ToIsoDate(QDate::currentDate().addMonths(3)));
    EXPECT_EQ(login(QStringLiteral("ADMIN"), BodyFixture::AdminPassword).result, 0);
    EXPECT_EQ(login(QStringLiteral("ADMIN"), QStringLiteral("Nuova-Password-2")).result, 1);
}


// --- binding an identity card ---------------------------------------------------------------------------

struct CardBindCase {
    const char* name;
    const char* actor;      // who holds the session: "ADMIN", "MROSSI" (plain user) or "ended"
    qint64 target;          // the user to bind
    const char* card;
    const char* arrange;    // SQL run first ("" for none); ? is today's date less one day
    bool accepted;
    const char* diagnostic; // a part of the refusal's text
};
// GoogleTest finds this by the argument's type, so it must stay in the struct's namespace; without
// it a failing case would be printed as raw bytes.
void PrintTo(const CardBindCase& c, std::ostream* os) { *os << c.name; }


class CardBinding : public LoginFunctions, public ::testing::WithParamInterface<CardBindCase> {
protected:
    // Runs after the base class has built the body and the runner. Users 2 and 3 are active plain
    // users without a card or an expiry date, so each case arranges only what it is about.
    CardBinding()
    {
        for (const auto& [id, name] : std::vector<std::pair<int, const char*>> { { 2, "MROSSI" }, { 3, "LBIANCHI" } })
            sql.exec(QStringLiteral("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                                    "VALUES (?, 0, ?, 'x', 'S', 'U', 'N', 'N')"),
                { id, QString::fromLatin1(name) });
    }
    QVariant cardOf(qint64 id) { return sql.scalar(QStringLiteral("SELECT CODCARD FROM CFUTENTI WHERE IDRUTENTE = ?"), { id }); }
};

TEST_P(CardBinding, OnlyAnEligibleUserGetsTheCardAndOnlyFromItsOwnOrAnAdministratorsSession)
{
    const CardBindCase& k = GetParam();
    // An empty string means that nothing is to be arranged.
    if (*k.arrange) {
        const QString arrange = QString::fromLatin1(k.arrange);
        // A value is bound only if the statement has a place for it; the date is yesterday, which
        // makes a user expired.
        sql.exec(arrange, arrange.contains(QLatin1Char('?')) ? QVariantList { ToIsoDate(QDate::currentDate().addDays(-1)) } : QVariantList {});
    }
    qint64 session = body.sessionCode();
    const QString actor = QString::fromLatin1(k.actor);
    if (actor == QLatin1String("MROSSI")) {
        session = body.openSession(QStringLiteral("MROSSI"));
    } else if (actor == QLatin1String("ended")) {
        // The session is opened and then logged out, so its code is a real one that has ended
        // rather than an invented one.
        session = body.openSession(QStringLiteral("MROSSI"));
        ASSERT_EQ(ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFUtentiDnn"), { QString::number(session) }).result, 1);
    }
    // Read after the arranging SQL, so that a card put there by the case itself counts as the
    // state to preserve.
    const QVariant before = cardOf(k.target);
    const CallResult r = ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFUtentiCardUpd"),
        { QString::number(k.target), QString::fromLatin1(k.card), QString::number(session) });
    if (k.accepted) {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // " CARTA-2 " must be stored as "CARTA-2".
        EXPECT_EQ(cardOf(k.target).toString(), QString::fromLatin1(k.card).trimmed());
        return;
    }
    EXPECT_EQ(r.result, 0);
    // Read as UTF-8 because some of the texts have accented letters. An empty diagnostic is
    // contained in every text, so for the ended session only the refusal and the unchanged card
    // are checked.
    EXPECT_TRUE(r.errDiag.contains(QString::fromUtf8(k.diagnostic))) << r.errDiag.toStdString();
    EXPECT_EQ(cardOf(k.target), before);
}

// Binding the card a user already has is accepted, while replacing a different one is refused. A
// card held by someone else is refused with the holder's name, two blanks count as no card, and
// the 31 characters of CardTooLong are over the limit.
INSTANTIATE_TEST_SUITE_P(Cases, CardBinding,
    ::testing::Values(CardBindCase { "OwnUser", "MROSSI", 2, " CARTA-2 ", "", true, "" },
        CardBindCase { "AdministratorBindsAnotherUser", "ADMIN", 3, "CARTA-3", "", true, "" },
        CardBindCase { "SameCardAgainIsNoChange", "MROSSI", 2, "CARTA-2", "UPDATE CFUTENTI SET CODCARD = 'CARTA-2' WHERE IDRUTENTE = 2", true, "" },
        CardBindCase { "PlainUserBindsAnotherUser", "MROSSI", 3, "CARTA-3", "", false, "proprio utente" },
        CardBindCase { "FirstAdministrator", "ADMIN", 1, "CARTA-1", "", false, "non si può associare" },
        CardBindCase { "InactiveUser", "ADMIN", 3, "CARTA-3", "UPDATE CFUTENTI SET INDATTIVO = 'N' WHERE IDRUTENTE = 3", false, "non è attivo" },
        CardBindCase { "ExpiredUser", "ADMIN", 3, "CARTA-3", "UPDATE CFUTENTI SET DTASCADUSER = ? WHERE IDRUTENTE = 3", false, "scaduto" },
        CardBindCase { "UserWithAnotherCard", "MROSSI", 2, "CARTA-2", "UPDATE CFUTENTI SET CODCARD = 'VECCHIA' WHERE IDRUTENTE = 2", false,
            "un'altra carta" },
        CardBindCase { "CardOfAnotherUser", "MROSSI", 2, "CARTA-3", "UPDATE CFUTENTI SET CODCARD = 'CARTA-3' WHERE IDRUTENTE = 3", false,
            "LBIANCHI" },
        CardBindCase { "EmptyCard", "MROSSI", 2, "  ", "", false, "mancante" },
        CardBindCase { "CardTooLong", "MROSSI", 2, "0123456789012345678901234567890", "", false, "troppo lungo" },
        CardBindCase { "EndedSession", "ended", 2, "CARTA-2", "", false, "" }),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterised fixture: it has the constructor's two users but no parameter,
// so GetParam must not be called here.
TEST_F(CardBinding, ABoundCardLogsItsUserIn)
{
    const QDate today = QDate::currentDate();
    const qint64 session = body.openSession(QStringLiteral("MROSSI"));
    ASSERT_EQ(ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnCFUtentiCardUpd"),
                  { QStringLiteral("2"), QStringLiteral("CARTA-2"), QString::number(session) })
                  .result,
        1);
    const CallResult r = ExecuteCall(body.connection(), body.bodyUser(), Person(), QStringLiteral("fnSmartCardCNN"),
        { QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("01/02/1970"), QStringLiteral("CARTA-2"), QString::number(today.year()),
            FormatDate(today), QStringLiteral("PC"), QStringLiteral("1000"), QStringLiteral("0"), QString(), QString() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The new session must belong to user 2, who was bound above, which ties the binding call and
    // the card log-in together.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { r.values.value(9).toLongLong() }).toLongLong(), 2);
}

} // namespace
