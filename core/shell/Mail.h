#pragma once
// E-mail through the body's SMTP server (options SMTPSERVER, SMTPPORT, SMTPEMAILMITT, SMTPDESMITT,
// SMTPAUTENTICA) with the logged-in user's mail account (USERIDEMAIL, PSWIDEMAIL of CFUTENTI).
// With authentication the connection is always encrypted: implicit TLS on port 465, STARTTLS (required)
// on any other port, so the password never travels in clear; it is never logged either. Every wait is
// bounded: connecting, each answer of the server and the whole message have their time-outs.
//
//     QString from, name, error;
//     if (ConnectMailServer(from, name)) {
//         for (const QString& to : recipients)
//             if (!SendMail(error, button, from, name, to, subject, body, pdfFile)) ...
//         DisconnectMailServer();
//     }

#include <QString>
#include <functional>

class QWidget;

namespace corvan {
class TCVStoredProc;

namespace shell {

enum class MailSecurity { None, StartTls, ImplicitTls };

struct MailServerSettings {
    QString host;
    int port = 25;
    QString senderAddress;
    QString senderName;
    bool authenticate = false;
    MailSecurity security = MailSecurity::None;
    QString userName;
    QString password; // in memory only
    // Certificates that the server's is checked against (empty: the system's).
    QString caFile;
    int connectTimeoutMs = 15000;
    int responseTimeoutMs = 30000;
    int totalTimeoutMs = 300000;
};

// SMTPPORT as a port: 25 when it is not a number between 1 and 65535.
int MailPortFromText(const QString& text);
// The security a server asks for: implicit TLS on 465 with authentication, STARTTLS with authentication
// on any other port; without authentication no account travels and the message goes as the server takes
// it, unencrypted.
MailSecurity MailSecurityFor(int port, bool authenticate, int implicitTlsPort = 465);

// Where the mail routines read options and the user's account. The program installs one over the
// body's session after log-in (MailContextForSession); tests give their own.
struct MailContext {
    std::function<QString(const QString& name)> option; // CFOPZIONI by name, case ignored; "" when missing
    std::function<QString()> userMailId;                // USERIDEMAIL of the logged-in user
    std::function<QString()> userMailPassword;          // PSWIDEMAIL as stored (encrypted)
    QString caFile;
    int implicitTlsPort = 465; // the port that speaks TLS from the start
    int connectTimeoutMs = 15000;
    int responseTimeoutMs = 30000;
    int totalTimeoutMs = 300000;
};
void SetMailContext(MailContext context);
const MailContext& CurrentMailContext();
// Options and account read from the body's session of the call object (the user of GetSessionCode()).
MailContext MailContextForSession(const TCVStoredProc* proc);

// The settings that ConnectMailServer would use (password recovered from its stored form).
MailServerSettings ReadMailSettings(const MailContext& context);

// The result of one exchange with the server: empty error when it went well.
struct MailOutcome {
    bool ok = false;
    QString error; // Italian, for the user
};

// Tries the server: connection, encryption, log-in (a NOOP and QUIT). Bounded by the time-outs.
MailOutcome ProbeMailServer(const MailServerSettings& settings);

} // namespace shell

// The routines of the program, over the installed MailContext.
bool ConnectMailServer(QString& senderAddress, QString& senderName);
bool SendMail(QString& errorText, QWidget* dialogControl, const QString& senderAddress, const QString& senderName,
              const QString& recipients, const QString& subject, const QString& body, const QString& attachmentFile);
void DisconnectMailServer();
bool MailServerConnected();
// Why the last ConnectMailServer failed (Italian; empty after a success).
QString LastMailConnectError();

} // namespace corvan
