/*
 * Speaks enough SMTP for a mail client to deliver to it and records what the client did. Each
 * connection has its own Client: incoming bytes are cut into lines, and onLine reads each one
 * according to the state the connection is in. The constructor loads one certificate and key,
 * which serve every socket, whether it encrypts from the start or after STARTTLS. Messages,
 * commands and counters are shared by all connections and never reset. The work is driven by
 * socket signals, so the server's thread needs a running event loop.
 */
#include "corvan_paths.h"
#include "SmtpTestServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>

// What the server remembers about one connection. The state decides how the next line is read,
// since message text and log-in answers must not be taken for commands; buffer holds bytes that do
// not yet make a full line.
struct SmtpTestServer::Client {
    QSslSocket* socket = nullptr;
    QByteArray buffer;
    enum class State { Command, Data, AuthPlain, AuthLoginUser, AuthLoginPassword } state = State::Command;
    bool authed = false;
    QString loginUser;
    SmtpTestMessage current;
};

SmtpTestServer::SmtpTestServer(const Options& options, QObject* parent)
    : QTcpServer(parent), m_options(options)
{
    // A file that cannot be opened leaves the certificate or key null without a report;
    // connections in clear do not need them.
    QFile c(certificateFile());
    if (c.open(QIODevice::ReadOnly))
        m_cert = QSslCertificate(&c, QSsl::Pem);
    QFile k(CorvanPath(CORVAN_SHELL_TEST_DATA, "/smtp-test.key"));
    if (k.open(QIODevice::ReadOnly))
        m_key = QSslKey(&k, QSsl::Rsa, QSsl::Pem);
}

QString SmtpTestServer::certificateFile() { return CorvanPath(CORVAN_SHELL_TEST_DATA, "/smtp-test.crt"); }

// Port 0 lets the system choose, so port() is meaningful only after this has returned true.
bool SmtpTestServer::start() { return listen(QHostAddress::LocalHost, 0); }

// Takes over the descriptor so that the connection becomes a QSslSocket, which can switch to
// encryption later. It is not queued as a pending connection, so nextPendingConnection does not
// deliver it.
void SmtpTestServer::incomingConnection(qintptr descriptor)
{
    ++m_connections;
    auto* c = new Client;
    c->socket = new QSslSocket(this);
    c->socket->setSocketDescriptor(descriptor);
    c->socket->setLocalCertificate(m_cert);
    c->socket->setPrivateKey(m_key);
    c->socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(c->socket, &QSslSocket::readyRead, this, [this, c] {
        c->buffer += c->socket->readAll();
        int nl;
        // One read may hold several lines or end inside one: NOOP, CR, LF and QUI handle NOOP now
        // and keep QUI until the rest arrives.
        while ((nl = c->buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = c->buffer.left(nl);
            c->buffer.remove(0, nl + 2);
            onLine(c, line);
        }
    });
    // the client's state goes with its socket, which the server deletes with itself when a client is
    // still connected at the end of a test
    connect(c->socket, &QObject::destroyed, [c] { delete c; });
    // Deletion is deferred because this runs inside a signal of the same socket.
    connect(c->socket, &QSslSocket::disconnected, this, [c] { c->socket->deleteLater(); });
    // The connection is counted and stays open without a greeting, so a client has to rely on its
    // own timeout.
    if (m_options.silent)
        return;
    if (m_options.implicitTls) {
        // With TLS from the start the greeting waits for the end of the handshake, as no SMTP text
        // may precede it.
        connect(c->socket, &QSslSocket::encrypted, this, [this, c] { reply(c, "220 prova ESMTP"); });
        c->socket->startServerEncryption();
    } else {
        reply(c, "220 prova ESMTP");
    }
}

void SmtpTestServer::reply(Client* c, const QByteArray& text) { c->socket->write(text + "\r\n"); }

// The decoded text has three parts divided by zero bytes: an identity, which is ignored, the user
// and the password. Any other number of parts is refused. The flags are set before the check, so
// wrong credentials count as sent too.
bool SmtpTestServer::checkPlain(Client* c, const QByteArray& b64)
{
    m_anyCredentials = true;
    if (!c->socket->isEncrypted())
        m_credentialsInClear = true;
    const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
    return parts.size() == 3 && QString::fromUtf8(parts[1]) == m_options.user && QString::fromUtf8(parts[2]) == m_options.password;
}

void SmtpTestServer::onLine(Client* c, const QByteArray& line)
{
    using State = Client::State;
    if (m_options.silent)
        return;
    switch (c->state) {
    case State::Data:
        if (line == ".") {
            c->current.encrypted = c->socket->isEncrypted();
            m_messages.append(c->current);
            c->current = {};
            c->state = State::Command;
            reply(c, "250 2.0.0 accettato");
        } else {
            // A client doubles the dot that begins a line of text, because a lone dot ends the
            // message; "..x" is therefore stored as ".x". The line ending removed by the reader is
            // put back.
            c->current.data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
        }
        return;
    case State::AuthPlain: {
        // Back to commands whatever the outcome, so the client can try again after a refusal.
        c->state = State::Command;
        const bool ok = checkPlain(c, line);
        c->authed = ok;
        // Adds 1 for a success and 0 for a failure.
        m_logins += ok;
        reply(c, ok ? "235 2.7.0 ok" : "535 5.7.8 credenziali errate");
        return;
    }
    // LOGIN sends user and password on separate lines, so each step notes on its own whether it
    // came in clear; both are compared only at the second.
    case State::AuthLoginUser:
        m_anyCredentials = true;
        if (!c->socket->isEncrypted())
            m_credentialsInClear = true;
        c->loginUser = QString::fromUtf8(QByteArray::fromBase64(line));
        c->state = State::AuthLoginPassword;
        reply(c, "334 UGFzc3dvcmQ6");
        return;
    case State::AuthLoginPassword: {
        if (!c->socket->isEncrypted())
            m_credentialsInClear = true;
        c->state = State::Command;
        const bool ok = c->loginUser == m_options.user && QString::fromUtf8(QByteArray::fromBase64(line)) == m_options.password;
        c->authed = ok;
        m_logins += ok;
        reply(c, ok ? "235 2.7.0 ok" : "535 5.7.8 credenziali errate");
        return;
    }
    case State::Command:
        break;
    }
    const QList<QByteArray> words = line.split(' ');
    const QByteArray verb = words.value(0).toUpper();
    // Noted before the command is carried out, so STARTTLS itself has no mark while the EHLO that
    // follows it is kept as "EHLO [tls]". Only the verb is kept, not its arguments.
    m_commands << QString::fromLatin1(verb) + (c->socket->isEncrypted() ? QStringLiteral(" [tls]") : QString());
    if (verb == "EHLO" || verb == "HELO") {
        QByteArray r = "250-prova\r\n";
        if (m_options.offerStartTls && !c->socket->isEncrypted())
            r += "250-STARTTLS\r\n";
        // Offered in clear as well, so a client that logs in too early is not held back and shows
        // up in credentialsInClear.
        if (m_options.requireAuth)
            r += "250-AUTH PLAIN LOGIN\r\n";
        // The space after 250, in place of the hyphen, tells the client that this is the last line
        // of the reply.
        r += "250 8BITMIME";
        reply(c, r);
    } else if (verb == "STARTTLS" && m_options.offerStartTls && !c->socket->isEncrypted()) {
        reply(c, "220 2.0.0 pronto");
        // The go-ahead has to leave in clear before the handshake starts, because the client waits
        // for it before beginning TLS.
        c->socket->flush();
        c->socket->startServerEncryption();
    } else if (verb == "AUTH") {
        const QByteArray mech = words.value(1).toUpper();
        const QByteArray initial = words.value(2);
        if (mech == "PLAIN") {
            // The credentials may come with the command or, after an empty challenge, on the next
            // line.
            if (initial.isEmpty()) {
                c->state = State::AuthPlain;
                reply(c, "334 ");
            } else {
                const bool ok = checkPlain(c, initial);
                c->authed = ok;
                m_logins += ok;
                reply(c, ok ? "235 2.7.0 ok" : "535 5.7.8 credenziali errate");
            }
        } else if (mech == "LOGIN") {
            if (initial.isEmpty()) {
                c->state = State::AuthLoginUser;
                reply(c, "334 VXNlcm5hbWU6");
            } else {
                m_anyCredentials = true;
                if (!c->socket->isEncrypted())
                    m_credentialsInClear = true;
                c->loginUser = QString::fromUtf8(QByteArray::fromBase64(initial));
                c->state = State::AuthLoginPassword;
                reply(c, "334 UGFzc3dvcmQ6");
            }
        } else {
            reply(c, "504 5.5.4 meccanismo sconosciuto");
        }
    } else if (verb == "MAIL") {
        if (m_options.requireAuth && !c->authed) {
            reply(c, "530 5.7.0 autenticazione richiesta");
            return;
        }
        const int lt = line.indexOf('<'), gt = line.indexOf('>');
        // A new sender starts a new message, dropping recipients left from one that was not
        // finished.
        c->current = {};
        // Takes what stands between the brackets: with < at 10 and > at 15, mid(11, 4) gives the
        // four characters inside and leaves out parameters after them.
        c->current.from = QString::fromUtf8(line.mid(lt + 1, gt - lt - 1));
        reply(c, "250 2.1.0 ok");
    } else if (verb == "RCPT") {
        const int lt = line.indexOf('<'), gt = line.indexOf('>');
        c->current.recipients << QString::fromUtf8(line.mid(lt + 1, gt - lt - 1));
        reply(c, "250 2.1.5 ok");
    } else if (verb == "DATA") {
        c->state = State::Data;
        reply(c, "354 inviare il messaggio");
    } else if (verb == "NOOP" || verb == "RSET") {
        reply(c, "250 2.0.0 ok");
    } else if (verb == "QUIT") {
        reply(c, "221 2.0.0 arrivederci");
        c->socket->disconnectFromHost();
    } else {
        reply(c, "502 5.5.2 comando sconosciuto");
    }
}
