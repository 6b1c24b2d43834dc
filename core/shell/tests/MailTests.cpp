/*
 * Exercises the mail routines against a local SmtpTestServer and checks what it received, besides
 * two tests of how options are interpreted. In MailSuite a test starts a server, passes its port
 * to configure(), which stores options and account in the body's schema and installs a mail
 * context, and then connects, sends and disconnects. ScriptedResponder takes the place of the
 * user, so dialogs can be counted and their text read. Context, session code and key file are
 * process-wide, so the fixture resets them after each test.
 */
#include "SmtpTestServer.h"

#include "core/data/StoredCall.h"
#include "core/shell/Mail.h"
#include "core/shell/SecretStore.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::shell;
using corvan::testing::BodyFixture;
using corvan::testing::ScriptedResponder;

namespace {

const QString MailUser = QStringLiteral("posta.ragioneria");
// The è makes the stored and transmitted password pass through a non-ASCII encoding.
const QString MailPassword = QStringLiteral("S3greta-è!");

// A small but real PDF.
QByteArray samplePdf()
{
    QByteArray pdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                     "trailer<</Root 1 0 R>>\n%%EOF\n";
    // The run includes NUL, CR and LF, which a text conversion or line-ending change would damage.
    for (int i = 0; i < 256; ++i)
        pdf += char(i); // every byte value must survive the encoding
    return pdf;
}

// The parts of a MIME message with their headers and decoded bodies.
struct MimePart {
    QByteArray headers;
    QByteArray body;
};

// Takes the first boundary declared in the message, then cuts out what lies between successive
// delimiter lines. A message without a boundary gives an empty list, so the callers check the
// number of parts before indexing. Nested multiparts are not followed.
QList<MimePart> mimeParts(const QByteArray& data)
{
    QList<MimePart> parts;
    // Quotes around the boundary are optional: both boundary="abc" and boundary=abc capture abc.
    const QRegularExpression re(QStringLiteral("boundary=\"?([^\";\\r\\n]+)"));
    const auto m = re.match(QString::fromLatin1(data));
    if (!m.hasMatch())
        return parts;
    const QByteArray boundary = "--" + m.captured(1).toLatin1();
    QByteArray joined = data;
    int pos = joined.indexOf(boundary);
    while (pos >= 0) {
        const int start = pos + boundary.size();
        // A delimiter followed by two more dashes closes the message.
        if (joined.mid(start, 2) == "--")
            break;
        const int next = joined.indexOf(boundary, start);
        if (next < 0)
            break;
        QByteArray chunk = joined.mid(start, next - start);
        // The first blank line separates headers from body; the 4 added below skips its CR LF CR
        // LF.
        const int split = chunk.indexOf("\r\n\r\n");
        MimePart p;
        p.headers = chunk.left(split);
        QByteArray raw = chunk.mid(split + 4);
        // Decoding skips the line breaks of the base64 text, so the body compares byte for byte.
        // Other encodings are kept raw, including the line break before the next delimiter.
        if (p.headers.toLower().contains("content-transfer-encoding: base64"))
            p.body = QByteArray::fromBase64(raw);
        else
            p.body = raw;
        parts << p;
        pos = next;
    }
    return parts;
}

// Gives each test its own body fixture, key file and sample attachment. The constructor sets the
// key file before any test calls configure(), which encrypts the password with it.
class MailSuite : public ::testing::Test {
protected:
    MailSuite()
        : body(std::make_unique<BodyFixture>())
        , proc(body->connectionName(), body->bodyUser())
    {
        SetSecretKeyFile(keys.filePath(QStringLiteral("secret.key")));
        SetSessionCode(body->sessionText());
        // The file name matters: a test expects it in the attachment's headers.
        pdfFile = keys.filePath(QStringLiteral("mandato.pdf"));
        QFile f(pdfFile);
        f.open(QIODevice::WriteOnly);
        f.write(samplePdf());
    }
    // This runs before the members are destroyed, so the connection is closed and the context
    // dropped while proc, the body and the key folder still exist.
    ~MailSuite() override
    {
        DisconnectMailServer();
        SetMailContext({});
        SetSessionCode(QString());
        SetSecretKeyFile(QString());
    }

    // Deleting first keeps a single row per option. A null value stops after the delete, which is
    // how a test makes an option missing.
    void setOption(const QString& name, const QString& value)
    {
        db::SqlRunner sql(body->connection());
        sql.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), { name });
        if (!value.isNull())
            sql.exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES (?, ?)"), { name, value });
    }

    // Options and account in the body's schema for a server on this port.
    void configure(int port, bool authenticate, const QString& password = MailPassword)
    {
        setOption(QStringLiteral("SMTPSERVER"), QStringLiteral("127.0.0.1"));
        setOption(QStringLiteral("SMTPPORT"), QString::number(port));
        setOption(QStringLiteral("SMTPEMAILMITT"), QStringLiteral("ragioneria@comune.prova"));
        setOption(QStringLiteral("SMTPDESMITT"), QStringLiteral("Comune di Prova – Ragioneria"));
        setOption(QStringLiteral("SMTPAUTENTICA"), authenticate ? QStringLiteral("1") : QStringLiteral("0"));
        // The account belongs to the user and not to the options, so it goes into the ADMIN row,
        // with the password encrypted as the mail routines expect it.
        db::SqlRunner(body->connection())
            .exec(QStringLiteral("UPDATE CFUTENTI SET USERIDEMAIL = ?, PSWIDEMAIL = ? WHERE DESUTENTE = 'ADMIN'"),
                { MailUser, EncryptSecret(password) });
        MailContext c = MailContextForSession(&proc);
        // Makes the client accept the test server's certificate; without it the TLS connections
        // are refused, as the last test shows.
        c.caFile = SmtpTestServer::certificateFile();
        // Generous for a loaded machine; the time-out test sets its own.
        c.connectTimeoutMs = 10000;
        c.responseTimeoutMs = 15000;
        c.totalTimeoutMs = 30000;
        // Lets a server on an arbitrary port be treated as one that speaks TLS from the start. A
        // test must set implicitPort before calling configure().
        c.implicitTlsPort = implicitPort;
        SetMailContext(c);
    }

    QTemporaryDir keys;
    // Declared before proc, whose constructor arguments come from it; members are built in
    // declaration order and destroyed in reverse.
    std::unique_ptr<BodyFixture> body;
    TCVStoredProc proc;
    QString pdfFile;
    // The standard port for TLS from the start, unless a test replaces it.
    int implicitPort = 465;
};

} // namespace

// Surrounding spaces are accepted, while text that is no number, nothing at all, or a number
// outside 1 to 65535 (here 0 and 70000) falls back to 25.
TEST(MailOptions, PortAndSecurityFollowTheOptions)
{
    const struct {
        const char* text;
        int port;
    } ports[] = { { "587", 587 }, { " 465 ", 465 }, { "abc", 25 }, { "", 25 }, { "0", 25 }, { "70000", 25 }, { "25x", 25 } };
    for (const auto& p : ports)
        EXPECT_EQ(MailPortFromText(QString::fromLatin1(p.text)), p.port) << p.text;

    // Without authentication there is no encryption, even on 465. With it, 465 means TLS from the
    // start and the other ports mean STARTTLS.
    const struct {
        int port;
        bool auth;
        MailSecurity security;
    } cases[] = { { 465, true, MailSecurity::ImplicitTls }, { 465, false, MailSecurity::None }, { 587, true, MailSecurity::StartTls },
        { 25, true, MailSecurity::StartTls }, { 25, false, MailSecurity::None } };
    for (const auto& c : cases)
        EXPECT_EQ(MailSecurityFor(c.port, c.auth), c.security) << c.port << " " << c.auth;
}

TEST(MailOptions, AccountIsReadOnlyWithAuthentication)
{
    QTemporaryDir dir;
    // The key file must be chosen before encrypting and stay the same until the settings are read,
    // or "pw" could not be recovered.
    SetSecretKeyFile(dir.filePath(QStringLiteral("k")));
    const QString stored = EncryptSecret(QStringLiteral("pw"));
    QHash<QString, QString> options { { QStringLiteral("SMTPSERVER"), QStringLiteral("posta.comune.prova") },
        { QStringLiteral("SMTPPORT"), QStringLiteral("465") }, { QStringLiteral("SMTPAUTENTICA"), QStringLiteral("1") } };
    MailContext c;
    // Captured by reference, so changing the hash further down alters what the same context reads
    // next time.
    c.option = [&](const QString& n) { return options.value(n); };
    c.userMailId = [] { return QStringLiteral("utente"); };
    c.userMailPassword = [&] { return stored; };
    MailServerSettings s = ReadMailSettings(c);
    EXPECT_EQ(s.security, MailSecurity::ImplicitTls);
    EXPECT_EQ(s.userName, QStringLiteral("utente"));
    EXPECT_EQ(s.password, QStringLiteral("pw"));
    // Only this option changes: the port is still 465 and the account is still offered, yet
    // neither encryption nor password may be used.
    options[QStringLiteral("SMTPAUTENTICA")] = QStringLiteral("0");
    s = ReadMailSettings(c);
    EXPECT_EQ(s.security, MailSecurity::None);
    EXPECT_TRUE(s.password.isEmpty());
    // Drops the path before the temporary folder that holds the key is removed.
    SetSecretKeyFile(QString());
}

// The same message through each kind of server: plain without log-in, STARTTLS and TLS from the start
// with log-in.
TEST_F(MailSuite, MailWithPdfReachesTheServer)
{
    // The server's options are given by position: TLS from the start, STARTTLS, log-in accepted,
    // silent, then the account's user and password.
    const struct {
        const char* name;
        SmtpTestServer::Options server;
        bool authenticate;
    } cases[] = {
        { "plain, no log-in", { false, false, false, false, {}, {} }, false },
        { "STARTTLS with log-in", { false, true, true, false, MailUser, MailPassword }, true },
        { "TLS from the start with log-in", { true, false, true, false, MailUser, MailPassword }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.server);
        ASSERT_TRUE(server.start());
        // The test server does not sit on 465, so its real port is declared as the implicit TLS
        // one for that case.
        implicitPort = c.server.implicitTls ? server.port() : 465;
        configure(server.port(), c.authenticate);

        ScriptedResponder answers;
        QString from, name;
        ASSERT_TRUE(ConnectMailServer(from, name)) << (answers.count() ? answers.last().text.toStdString() : std::string());
        EXPECT_EQ(from, QStringLiteral("ragioneria@comune.prova"));
        EXPECT_EQ(name, QStringLiteral("Comune di Prova – Ragioneria"));

        QPushButton button;
        QString error;
        // Sender and display name are left empty, so they must come from the options. The
        // recipients form one string, to be split at the semicolon and trimmed.
        ASSERT_TRUE(SendMail(error, &button, QString(), QString(), QStringLiteral("uno@dest.prova; due@dest.prova"),
            QStringLiteral("Mandato n. 12 – è pronto"), QStringLiteral("Si trasmette il mandato.\nCordiali saluti"), pdfFile))
            << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_TRUE(button.isEnabled()) << "the control is enabled again";
        DisconnectMailServer();
        // No dialog may appear during a successful connection and sending.
        EXPECT_EQ(answers.count(), 0);

        ASSERT_EQ(server.messages().size(), 1);
        const SmtpTestMessage& m = server.messages().first();
        EXPECT_EQ(m.from, QStringLiteral("ragioneria@comune.prova"));
        EXPECT_EQ(m.recipients, (QStringList { QStringLiteral("uno@dest.prova"), QStringLiteral("due@dest.prova") }));
        // In these cases encryption and log-in go together: the plain server has neither.
        EXPECT_EQ(m.encrypted, c.authenticate);
        // A header with non-ASCII characters travels as an encoded word of the form
        // =?UTF-8?B?...?=. The check requires the subject to fit in a single one.
        EXPECT_TRUE(m.data.contains("Subject: =?UTF-8?B?" + QStringLiteral("Mandato n. 12 – è pronto").toUtf8().toBase64() + "?="));
        EXPECT_TRUE(m.data.contains("From: =?UTF-8?B?")) << m.data.left(400).toStdString();
        EXPECT_TRUE(m.data.contains("<ragioneria@comune.prova>"));

        const QList<MimePart> parts = mimeParts(m.data);
        // The text comes first and the attachment second; the indexes below rely on this count.
        ASSERT_EQ(parts.size(), 2) << m.data.left(600).toStdString();
        EXPECT_TRUE(parts[0].headers.contains("text/plain"));
        EXPECT_TRUE(parts[0].body.contains("Si trasmette il mandato."));
        EXPECT_TRUE(parts[1].headers.contains("application/pdf")) << parts[1].headers.toStdString();
        EXPECT_TRUE(parts[1].headers.contains("filename=\"mandato.pdf\"")) << parts[1].headers.toStdString();
        EXPECT_EQ(parts[1].body, samplePdf()) << "the attachment arrives byte for byte";

        // Exactly one log-in where it was asked for, and none otherwise.
        EXPECT_EQ(server.logins(), c.authenticate ? 1 : 0);
        EXPECT_FALSE(server.credentialsInClear());
        if (!c.authenticate) {
            EXPECT_FALSE(server.anyCredentials()) << "no account travels without authentication";
        }
    }
}

// Sends three messages between one connect and one disconnect. The server's own counters show that
// neither the connection nor the log-in was repeated.
TEST_F(MailSuite, SeveralMessagesOnOneConnection)
{
    SmtpTestServer server({ false, true, true, false, MailUser, MailPassword });
    ASSERT_TRUE(server.start());
    configure(server.port(), true);
    ScriptedResponder answers;
    QString from, name, error;
    ASSERT_TRUE(ConnectMailServer(from, name));
    // The sender returned by the connection is passed back explicitly, and there is neither a
    // control to disable nor an attachment.
    for (const char* to : { "uno@dest.prova", "due@dest.prova", "tre@dest.prova" })
        EXPECT_TRUE(SendMail(error, nullptr, from, name, QLatin1String(to), QStringLiteral("Avviso"), QStringLiteral("testo"), QString()))
            << error.toStdString();
    DisconnectMailServer();
    ASSERT_EQ(server.messages().size(), 3);
    EXPECT_EQ(server.messages()[2].recipients, QStringList { QStringLiteral("tre@dest.prova") });
    EXPECT_EQ(server.connections(), 1) << "connected once, for every message";
    EXPECT_EQ(server.logins(), 1);
}

// An explicit sender wins over the option and an empty one falls back to it. An attachment that
// does not exist does not stop the message: it is sent without one.
TEST_F(MailSuite, SenderAndAttachmentFallBackAsTheOptionsSay)
{
    SmtpTestServer server({});
    ASSERT_TRUE(server.start());
    configure(server.port(), false);
    ScriptedResponder answers;
    QString from, name, error;
    ASSERT_TRUE(ConnectMailServer(from, name));
    const struct {
        const char* sender;
        const char* attachment; // "pdf" for the sample
        const char* expectedFrom;
        bool attached;
    } cases[] = {
        { "economato@comune.prova", "pdf", "economato@comune.prova", true },
        { "", "pdf", "ragioneria@comune.prova", true },
        { "", "/nessuna/cartella/manca.pdf", "ragioneria@comune.prova", false },
        { "", "", "ragioneria@comune.prova", false },
    };
    int i = 0;
    for (const auto& c : cases) {
        // The sample's path is known only at run time, so the table holds the word "pdf" in its
        // place.
        const QString attachment = QLatin1String(c.attachment) == QLatin1String("pdf") ? pdfFile : QString::fromLatin1(c.attachment);
        ASSERT_TRUE(SendMail(error, nullptr, QLatin1String(c.sender), QString(), QStringLiteral("uno@dest.prova"), QStringLiteral("Prova"),
            QStringLiteral("testo"), attachment))
            << error.toStdString();
        // Each send must add exactly one message, which makes last() the message of the current
        // case.
        ASSERT_EQ(server.messages().size(), ++i);
        EXPECT_EQ(server.messages().last().from, QLatin1String(c.expectedFrom)) << c.sender;
        EXPECT_EQ(server.messages().last().data.contains("filename="), c.attached) << c.attachment;
    }
}

TEST_F(MailSuite, MissingOptionsAskForTheSettings)
{
    const char* missing[] = { "SMTPSERVER", "SMTPPORT", "SMTPEMAILMITT" };
    for (const char* option : missing) {
        // All options are written again in each round before one is removed, so exactly one is
        // missing. No server is needed on 2525, because the expected dialog asks for settings and
        // does not report a failed connection.
        configure(2525, false);
        setOption(QLatin1String(option), QString());
        ScriptedResponder answers;
        QString from, name;
        EXPECT_FALSE(ConnectMailServer(from, name)) << option;
        ASSERT_EQ(answers.count(), 1) << option;
        EXPECT_EQ(answers.last().caption, QStringLiteral("Connessione Server di Posta"));
        EXPECT_EQ(answers.last().text,
            QStringLiteral("Inserire nelle Personalizzazioni i parametri per la connessione al Server di Posta in uscita"));
        EXPECT_EQ(answers.last().icon, IconError);
    }
}

TEST_F(MailSuite, UnreachableOrSilentServerFailsInBoundedTime)
{
    int closedPort = 0;
    {
        // Port 0 obtains a free port, and the end of the block releases it, so the first case
        // meets a port where nothing listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // This server lets the client connect but never speaks, so only the response time-out can end
    // the wait.
    SmtpTestServer silent({ false, false, false, true, {}, {} });
    ASSERT_TRUE(silent.start());
    const struct {
        const char* name;
        int port;
        const char* reason;
    } cases[] = { { "nobody listens", closedPort, "Impossibile collegarsi al server di posta" },
        { "never answers", silent.port(), "non ha risposto in tempo" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.port, false);
        // configure() installs generous limits, so the short ones have to be set after it.
        MailContext quick = CurrentMailContext();
        quick.connectTimeoutMs = 2000;
        quick.responseTimeoutMs = 2000;
        quick.totalTimeoutMs = 3000;
        SetMailContext(quick);
        ScriptedResponder answers;
        QString from, name;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(ConnectMailServer(from, name));
        // The bound lies well above the 3 seconds allowed in total, to tolerate a loaded machine
        // while still catching an endless wait.
        EXPECT_LT(t.elapsed(), 15000) << "bounded by the time-outs";
        ASSERT_EQ(answers.count(), 1);
        EXPECT_TRUE(answers.last().text.startsWith(QStringLiteral("Connessione non riuscita. Controllare nelle Personalizzazioni i "
                                                                  "parametri indicati per la connessione al Server di Posta in uscita")));
        EXPECT_TRUE(answers.last().text.contains(QLatin1String(c.reason))) << answers.last().text.toStdString();
        EXPECT_FALSE(MailServerConnected());
        QString error;
        // Sending after a failed connection must fail too, and give a reason.
        EXPECT_FALSE(SendMail(error, nullptr, QString(), QString(), QStringLiteral("uno@dest.prova"), QStringLiteral("x"), QStringLiteral("y"), QString()));
        EXPECT_FALSE(error.isEmpty()) << "a message that was not sent is not reported as sent";
    }
}

TEST_F(MailSuite, PasswordNeverTravelsInClear)
{
    // A server that takes log-ins but offers no encryption.
    SmtpTestServer server({ false, false, true, false, MailUser, MailPassword });
    ASSERT_TRUE(server.start());
    configure(server.port(), true);
    ScriptedResponder answers;
    QString from, name;
    // With authentication requested the client has to give up before the log-in, although the
    // server would have accepted one unencrypted.
    EXPECT_FALSE(ConnectMailServer(from, name));
    EXPECT_FALSE(server.anyCredentials());
    ASSERT_EQ(answers.count(), 1);
    EXPECT_TRUE(answers.last().text.contains(QStringLiteral("non offre una connessione cifrata"))) << answers.last().text.toStdString();
    // Neither the dialog nor the stored error may quote the password.
    EXPECT_FALSE(answers.last().text.contains(MailPassword));
    EXPECT_FALSE(LastMailConnectError().contains(MailPassword));
}

TEST_F(MailSuite, WrongPasswordOrUntrustedCertificateIsRefused)
{
    // Both blocks use this one server, so its counters run across them.
    SmtpTestServer server({ false, true, true, false, MailUser, MailPassword });
    ASSERT_TRUE(server.start());
    {
        // Only the stored password differs from the server's; the certificate is accepted, so the
        // refusal comes from the log-in itself.
        configure(server.port(), true, QStringLiteral("sbagliata"));
        ScriptedResponder answers;
        QString from, name;
        EXPECT_FALSE(ConnectMailServer(from, name));
        EXPECT_TRUE(answers.last().text.contains(QStringLiteral("rifiutato l'autenticazione"))) << answers.last().text.toStdString();
        EXPECT_FALSE(answers.last().text.contains(QStringLiteral("sbagliata")));
    }
    {
        configure(server.port(), true);
        MailContext c = CurrentMailContext();
        c.caFile.clear(); // the system's authorities do not know the test certificate
        SetMailContext(c);
        // A new responder for each block, so that last() cannot return a dialog of the block
        // before.
        ScriptedResponder answers;
        QString from, name;
        EXPECT_FALSE(ConnectMailServer(from, name));
        EXPECT_TRUE(answers.last().text.contains(QStringLiteral("certificato"))) << answers.last().text.toStdString();
        // Still zero after both attempts: the wrong password did not count as a log-in, and the
        // certificate was refused before one took place.
        EXPECT_EQ(server.logins(), 0);
    }
}
