#pragma once
// A small SMTP server on a loopback port for the mail tests: plain, STARTTLS or TLS from the start,
// with or without log-in (PLAIN and LOGIN), or silent (accepts and never answers). It records every
// message, every command and whether the account reached it in clear.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QSslSocket;

struct SmtpTestMessage {
    QString from;
    QStringList recipients;
    QByteArray data;
    bool encrypted = false;
};

class SmtpTestServer : public QTcpServer {
    Q_OBJECT
public:
    struct Options {
        bool implicitTls = false;
        bool offerStartTls = false;
        bool requireAuth = false;
        bool silent = false;
        QString user;
        QString password;
    };

    explicit SmtpTestServer(const Options& options, QObject* parent = nullptr);
    // Listens on 127.0.0.1 at a free port.
    bool start();
    int port() const { return int(serverPort()); }

    static QString certificateFile();

    const QList<SmtpTestMessage>& messages() const { return m_messages; }
    const QStringList& commands() const { return m_commands; }
    int connections() const { return m_connections; }
    // Log-ins that succeeded and whether any credential came before encryption.
    int logins() const { return m_logins; }
    bool credentialsInClear() const { return m_credentialsInClear; }
    bool anyCredentials() const { return m_anyCredentials; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Client;
    void onLine(Client* c, const QByteArray& line);
    void reply(Client* c, const QByteArray& text);
    bool checkPlain(Client* c, const QByteArray& b64);

    Options m_options;
    QSslCertificate m_cert;
    QSslKey m_key;
    QList<SmtpTestMessage> m_messages;
    QStringList m_commands;
    int m_connections = 0;
    int m_logins = 0;
    bool m_credentialsInClear = false;
    bool m_anyCredentials = false;
};
