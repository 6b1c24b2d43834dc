/*
 * Sends e-mail over SMTP with libcurl and keeps one connection for the whole program.
 * ConnectMailServer turns the installed MailContext into MailServerSettings and opens the static
 * Session, which tries the server with a NOOP. SendMail then builds a MIME message on that same
 * curl handle, and DisconnectMailServer ends it. Network work goes through runTransfer, and its
 * result comes back as a MailOutcome whose empty text means success. SetMailContext has to come
 * before ConnectMailServer, and ConnectMailServer before SendMail; otherwise they fail with an
 * error text.
 */
#include "core/shell/Mail.h"

#include "base/MsgDlg.h"
#include "core/data/StoredCall.h"
#include "core/shell/SecretStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>

#include <curl/curl.h>
#include <mutex>

namespace corvan {

namespace shell {

namespace {
const QString ConnectCaption = QStringLiteral("Connessione Server di Posta");

// libcurl's global set-up has to precede the first handle; call_once makes simultaneous first
// callers wait until it is done.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs the blocking transfer on a worker thread; the user-interface thread keeps painting meanwhile
// but takes no input. Outside the user-interface thread it runs in place.
CURLcode runTransfer(const std::function<CURLcode()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A missing application object counts as outside too, which matters when the static Session is
    // destroyed at program exit.
    if (!app || QThread::currentThread() != app->thread())
        return work();
    CURLcode rc = CURLE_OK;
    QEventLoop loop;
    QThread* worker = QThread::create([&] { rc = work(); });
    // The signal comes from the worker while the loop lives here, so quit is queued: a transfer
    // that ends before exec begins still stops the loop.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Timers and posted events still run here, so other code of the program can run in the middle
    // of a connect or a send.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    return rc;
}

QString serverText(const MailServerSettings& s) { return QStringLiteral("%1:%2").arg(s.host).arg(s.port); }

// Turns a curl result into the user's text; probe and send take their ok flag from its being
// empty. It must run while detail, the caller's error buffer, still holds the text of this
// transfer.
QString errorText(CURLcode rc, CURL* curl, const MailServerSettings& s, const char* detail)
{
    long response = 0;
    if (curl)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    switch (rc) {
    case CURLE_OK:
        return {};
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Server di posta sconosciuto: %1").arg(s.host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Impossibile collegarsi al server di posta %1").arg(serverText(s));
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Il server di posta %1 non ha risposto in tempo: operazione interrotta").arg(serverText(s));
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Il server di posta ha rifiutato l'autenticazione: controllare l'utente e la password della posta");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Il server di posta %1 non offre una connessione cifrata: la password non viene inviata")
            .arg(serverText(s));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Il certificato del server di posta %1 non è valido").arg(serverText(s));
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Connessione cifrata con il server di posta %1 non riuscita").arg(serverText(s));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        // curl can report a refused command under the same codes as a broken line, so the last
        // SMTP reply decides: 550 gives the refusal with its code, 250 or 0 gives the interrupted
        // connection.
        if (response >= 400)
            return QStringLiteral("Il server di posta ha rifiutato il messaggio (codice %1)").arg(response);
        return QStringLiteral("Comunicazione con il server di posta %1 interrotta").arg(serverText(s));
    case CURLE_READ_ERROR:
        return QStringLiteral("Impossibile leggere l'allegato del messaggio");
    default:
        break;
    }
    QString text = QStringLiteral("Invio della posta non riuscito");
    if (response >= 400)
        text += QStringLiteral(" (codice %1)").arg(response);
    // The buffer can be empty even after a failure; the generic text of the code then takes its
    // place.
    const QString why = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(rc));
    return text + QStringLiteral(": ") + why;
}

// Swallows reply lines that curl would otherwise write to standard output. Returning a smaller
// count than was given would make curl abort the transfer.
size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// One header line: a text without line breaks, in RFC 2047 words when it is not plain ASCII.
QByteArray headerText(const QString& text)
{
    QString t = text;
    // Breaks become blanks first, so a subject "a", line break, "Bcc: x" stays the single line "a
    // Bcc: x" and cannot begin a second header.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    if (ascii)
        return t.toLatin1();
    return "=?UTF-8?B?" + t.toUtf8().toBase64() + "?=";
}

// Quotes a plain name so that commas or dots in it do not split the address header. An encoded
// word is returned bare, because RFC 2047 does not allow it inside quotes.
QByteArray displayName(const QString& name)
{
    const QByteArray h = headerText(name);
    if (h.startsWith("=?"))
        return h;
    QByteArray q = h;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled too.
    q.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + q + '"';
}

// Checks the shape, not whether the mailbox exists: "x@y" passes, "x y@z" and "x@" do not.
// Addresses go into headers and SMTP commands unquoted, hence the ban on brackets, commas and the
// like.
bool validAddress(const QString& a)
{
    static const QRegularExpression re(QStringLiteral("^[^\\s<>(),;:\"\\[\\]\\\\]+@[^\\s<>(),;:\"\\[\\]\\\\]+$"));
    return re.match(a).hasMatch();
}

// Owns the curl handle and the settings it was opened with. m_connected is set after a successful
// probe and implies a handle. The handle caches its connection, so messages sent one after another
// can share the one the probe opened.
class Session {
public:
    ~Session() { close(); }

    // Can be called without a handle or twice in a row; it then just resets the fields.
    void close()
    {
        if (m_curl) {
            // Says QUIT on a connection still open and waits for the answer, off the user-interface thread.
            CURL* curl = m_curl;
            runTransfer([curl] {
                curl_easy_cleanup(curl);
                return CURLE_OK;
            });
        }
        m_curl = nullptr;
        m_connected = false;
    }

    bool connected() const { return m_connected; }
    const MailServerSettings& settings() const { return m_settings; }

    MailOutcome open(const MailServerSettings& s)
    {
        // An earlier handle is released first, as m_curl is about to be overwritten.
        close();
        globalInit();
        // send configures the handle from this copy, so options changed later take effect at the
        // next open.
        m_settings = s;
        m_curl = curl_easy_init();
        if (!m_curl)
            return { false, QStringLiteral("Impossibile preparare il collegamento con il server di posta") };
        MailOutcome out = probe(m_curl, s);
        m_connected = out.ok;
        // After a failed probe the handle is given up, so send refuses at its first check and the
        // next open starts afresh.
        if (!out.ok)
            close();
        return out;
    }

    // Static and handed its handle, so ProbeMailServer can try settings without touching the
    // shared session.
    static MailOutcome probe(CURL* curl, const MailServerSettings& s)
    {
        char err[CURL_ERROR_SIZE] = {};
        configure(curl, s, err);
        // With no recipients or message set, curl issues this command once greeting, encryption
        // and log-in are through, so all of them are tried and no mail leaves.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        const CURLcode rc = runTransfer([curl] { return curl_easy_perform(curl); });
        // The handle may go on to send messages, which must not inherit the NOOP.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
        const QString e = errorText(rc, curl, s, err);
        // err belongs to this call while the handle can outlive it, so the pointer is withdrawn
        // once errorText has read the buffer.
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
        return { e.isEmpty(), e };
    }

    MailOutcome send(const QString& from, const QString& fromName, const QStringList& to, const QString& subject,
                     const QString& body, const QString& attachment)
    {
        // The checks precede any allocation, so these early returns have nothing to release. One
        // invalid recipient stops the message for all of them.
        if (!m_connected || !m_curl)
            return { false, QStringLiteral("Il server di posta non è connesso: il messaggio non è stato inviato") };
        if (!validAddress(from))
            return { false, QStringLiteral("Indirizzo del mittente non valido: %1").arg(from) };
        if (to.isEmpty())
            return { false, QStringLiteral("Nessun destinatario indicato") };
        for (const QString& a : to)
            if (!validAddress(a))
                return { false, QStringLiteral("Indirizzo del destinatario non valido: %1").arg(a) };

        char err[CURL_ERROR_SIZE] = {};
        // Repeated for each message because err is new each time; with unchanged settings curl can
        // still reuse the open connection.
        configure(m_curl, m_settings, err);
        const QByteArray fromBytes = '<' + from.toUtf8() + '>';
        // curl copies string options like this one, but keeps mere pointers to the recipient list,
        // the header list and the mime tree set below, so those must live until the transfer is
        // over.
        curl_easy_setopt(m_curl, CURLOPT_MAIL_FROM, fromBytes.constData());
        curl_slist* rcpt = nullptr;
        QByteArrayList toHeader;
        for (const QString& a : to) {
            rcpt = curl_slist_append(rcpt, ('<' + a.toUtf8() + '>').constData());
            // Everyone in the list is named in the To header, so recipients of one message see
            // each other.
            toHeader << a.toUtf8();
        }
        curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, rcpt);

        curl_slist* headers = nullptr;
        // With a name the line reads From: "Ufficio" <address>; a blank name leaves <address>
        // alone.
        const QByteArray fromHeader = "From: " + (fromName.trimmed().isEmpty() ? fromBytes : displayName(fromName.trimmed()) + ' ' + fromBytes);
        headers = curl_slist_append(headers, fromHeader.constData());
        headers = curl_slist_append(headers, ("To: " + toHeader.join(", ")).constData());
        headers = curl_slist_append(headers, ("Subject: " + headerText(subject)).constData());
        headers = curl_slist_append(headers,
            ("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date)).toLatin1().constData());
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers);

        curl_mime* mime = curl_mime_init(m_curl);
        curl_mimepart* text = curl_mime_addpart(mime);
        const QByteArray bodyBytes = body.toUtf8();
        // The explicit size keeps a zero byte in the text from cutting the body short.
        curl_mime_data(text, bodyBytes.constData(), size_t(bodyBytes.size()));
        curl_mime_type(text, "text/plain; charset=UTF-8");
        // Quoted-printable turns accented letters and long lines into short ASCII lines, which
        // servers without 8-bit support accept.
        curl_mime_encoder(text, "quoted-printable");
        if (!attachment.isEmpty()) {
            const QByteArray path = QFile::encodeName(attachment);
            curl_mimepart* file = curl_mime_addpart(mime);
            // The content is read during the transfer, not here, so the file has to stay in place
            // until runTransfer returns.
            curl_mime_filedata(file, path.constData());
            // Comes after curl_mime_filedata, which sets a file name of its own from the path;
            // this replaces it with the UTF-8 base name.
            curl_mime_filename(file, QFileInfo(attachment).fileName().toUtf8().constData());
            curl_mime_type(file, QMimeDatabase().mimeTypeForFile(attachment).name().toLatin1().constData());
            curl_mime_encoder(file, "base64");
        }
        curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, mime);

        CURL* curl = m_curl;
        const CURLcode rc = runTransfer([curl] { return curl_easy_perform(curl); });
        const QString e = errorText(rc, curl, m_settings, err);

        // The handle lives on for the next message, so it is detached from the lists, the mime
        // tree and err before they are freed or go out of scope. Keep the freeing below these
        // calls.
        curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_MAIL_FROM, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, nullptr);
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_slist_free_all(rcpt);
        // A connection lost or timed out is not reused: the next message connects anew.
        return { e.isEmpty(), e };
    }

private:
    // Sets what concerns the server, not the message. Both branches on authentication set the same
    // three options, so nothing stays behind from an earlier configuration of the handle.
    static void configure(CURL* curl, const MailServerSettings& s, char* err)
    {
        const bool implicit = s.security == MailSecurity::ImplicitTls;
        QString host = s.host.trimmed();
        if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        const QByteArray url = QStringLiteral("%1://%2:%3").arg(implicit ? QStringLiteral("smtps") : QStringLiteral("smtp"), host).arg(s.port).toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        // Transfers run on worker threads, where curl must not use signals for its time-outs.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
        // Zero does not mean "at once" to curl but its default or no limit, so values below 1 are
        // raised to 1.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, s.connectTimeoutMs)));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(qMax(1, s.totalTimeoutMs)));
        // This option counts whole seconds, so milliseconds are rounded up: 1500 becomes 2, and 0
        // is raised to 1.
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, (s.responseTimeoutMs + 999) / 1000)));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 makes curl match the certificate's name against the host, beside the check
        // of its issuer above.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray ca = QFile::encodeName(s.caFile);
        curl_easy_setopt(curl, CURLOPT_CAINFO, s.caFile.isEmpty() ? nullptr : ca.constData());
        if (s.authenticate) {
            // Never without encryption: STARTTLS is required on a plain port.
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            QByteArray user = s.userName.toUtf8();
            QByteArray password = s.password.toUtf8();
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            // Has to follow the CURLOPT_PASSWORD call, which reads these bytes.
            sodiumFree(password);
        } else {
            // No account travels: the message goes as the server takes it.
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(implicit ? CURLUSESSL_ALL : CURLUSESSL_NONE));
            // Null clears an account that an earlier configuration left on the handle.
            curl_easy_setopt(curl, CURLOPT_USERNAME, nullptr);
            curl_easy_setopt(curl, CURLOPT_PASSWORD, nullptr);
        }
    }

    static void sodiumFree(QByteArray& bytes)
    {
        // libcurl keeps its own copy; ours is wiped.
        for (char& c : bytes)
            c = 0;
        bytes.clear();
    }

    CURL* m_curl = nullptr;
    bool m_connected = false;
    MailServerSettings m_settings;
};

// The one session shared by connect, send and disconnect, built on first use. It holds no lock.
Session& session()
{
    static Session s;
    return s;
}

MailContext& context()
{
    static MailContext c;
    return c;
}

QString g_lastConnectError;

// Gives the empty text when no context is installed, so a missing set-up looks the same as a
// missing option.
QString optionOf(const MailContext& c, const char* name)
{
    return c.option ? c.option(QLatin1String(name)).trimmed() : QString();
}
} // namespace

// "587" gives 587; "", "abc", "0" and "70000" give 25.
int MailPortFromText(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 25;
}

// Authentication is looked at before the port: port 465 without it still gives None, and configure
// then uses plain smtp.
MailSecurity MailSecurityFor(int port, bool authenticate, int implicitTlsPort)
{
    if (!authenticate)
        return MailSecurity::None;
    return port == implicitTlsPort ? MailSecurity::ImplicitTls : MailSecurity::StartTls;
}

void SetMailContext(MailContext c) { context() = std::move(c); }
const MailContext& CurrentMailContext() { return context(); }

// Builds functions that query the database at each call, so changed options are seen without
// installing a new context. A null proc gives a context without functions, which ConnectMailServer
// reports as missing parameters.
MailContext MailContextForSession(const TCVStoredProc* proc)
{
    MailContext c;
    if (!proc)
        return c;
    // The name is copied so that the functions do not depend on proc staying alive.
    const QString connection = proc->connectionName();
    c.option = [connection](const QString& name) -> QString {
        // The false argument keeps Qt from opening a closed connection; the query then fails and
        // the option counts as empty. Qt ties a connection to its thread, so these functions must
        // be called there, not inside runTransfer.
        QSqlQuery q(QSqlDatabase::database(connection, false));
        q.prepare(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"));
        q.addBindValue(name.toUpper());
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    };
    // Column 0 is the mail user, column 1 the stored password. The session code is read at each
    // call, and one that is not a number gives the empty text.
    auto account = [connection](int column) -> QString {
        bool ok = false;
        const qint64 code = GetSessionCode().toLongLong(&ok);
        if (!ok)
            return {};
        QSqlQuery q(QSqlDatabase::database(connection, false));
        q.prepare(QStringLiteral("SELECT u.USERIDEMAIL, u.PSWIDEMAIL FROM CFUTENTI u JOIN CFSESSIONI s ON s.IDRUTENTE = u.IDRUTENTE "
                                 "WHERE s.CODSESSIONE = ?"));
        q.addBindValue(code);
        return q.exec() && q.next() ? q.value(column).toString() : QString();
    };
    c.userMailId = [account] { return account(0); };
    c.userMailPassword = [account] { return account(1); };
    return c;
}

// Port and authentication are read before security, which is worked out from both.
MailServerSettings ReadMailSettings(const MailContext& c)
{
    MailServerSettings s;
    s.host = optionOf(c, "SMTPSERVER");
    s.port = MailPortFromText(optionOf(c, "SMTPPORT"));
    s.senderAddress = optionOf(c, "SMTPEMAILMITT");
    s.senderName = optionOf(c, "SMTPDESMITT");
    // Nothing but the number 1 turns authentication on; an empty or non-numeric option converts to
    // 0.
    s.authenticate = optionOf(c, "SMTPAUTENTICA").toInt() == 1;
    s.security = MailSecurityFor(s.port, s.authenticate, c.implicitTlsPort);
    // The account is looked up just when it will be used. A stored password that cannot be
    // recovered becomes empty, and the server's refusal then reports it.
    if (s.authenticate) {
        s.userName = c.userMailId ? c.userMailId() : QString();
        s.password = RecoverStoredPassword(c.userMailPassword ? c.userMailPassword() : QString());
    }
    s.caFile = c.caFile;
    s.connectTimeoutMs = c.connectTimeoutMs;
    s.responseTimeoutMs = c.responseTimeoutMs;
    s.totalTimeoutMs = c.totalTimeoutMs;
    return s;
}

MailOutcome ProbeMailServer(const MailServerSettings& settings)
{
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl)
        return { false, QStringLiteral("Impossibile preparare il collegamento con il server di posta") };
    MailOutcome out = Session::probe(curl, settings);
    // Cleaning up says QUIT and may wait for the answer, so it too goes through runTransfer.
    runTransfer([curl] {
        curl_easy_cleanup(curl);
        return CURLE_OK;
    });
    return out;
}

} // namespace shell

// Fills both sender parameters before any check, so they are set even when it returns false.
// Failures are shown in a dialog and kept for LastMailConnectError.
bool ConnectMailServer(QString& senderAddress, QString& senderName)
{
    using namespace shell;
    const MailContext& c = context();
    const QString server = optionOf(c, "SMTPSERVER");
    const QString port = optionOf(c, "SMTPPORT");
    senderAddress = optionOf(c, "SMTPEMAILMITT");
    senderName = optionOf(c, "SMTPDESMITT");
    g_lastConnectError.clear();
    // A port that is present but not a number passes here and becomes 25 in ReadMailSettings.
    if (server.isEmpty() || port.isEmpty() || senderAddress.isEmpty()) {
        g_lastConnectError = QStringLiteral("Inserire nelle Personalizzazioni i parametri per la connessione al Server di Posta in uscita");
        ShowMsgDlg(ConnectCaption, g_lastConnectError, IconError, BtnOk);
        return false;
    }
    const MailOutcome out = session().open(ReadMailSettings(c));
    if (!out.ok) {
        g_lastConnectError = out.error;
        // Override cursors are stacked, so the loop removes them one by one until none is left
        // over the message box. A program without a graphical interface has none to remove.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        ShowMsgDlg(ConnectCaption,
            QCoreApplication::translate("corvan::Mail", "Connessione non riuscita. Controllare nelle Personalizzazioni i parametri indicati per la "
                           "connessione al Server di Posta in uscita")
                + QStringLiteral("\n\n") + out.error,
            IconError, BtnOk);
        return false;
    }
    return true;
}

// Needs an open session and does not connect by itself. An empty sender name or address falls back
// to the options, and the return value is true exactly when errorText stays empty.
bool SendMail(QString& errorText, QWidget* dialogControl, const QString& senderAddress, const QString& senderName,
              const QString& recipients, const QString& subject, const QString& body, const QString& attachmentFile)
{
    using namespace shell;
    errorText.clear();
    // The event loop in runTransfer may let the widget be destroyed during the send; the guarded
    // pointer then turns null and the restoring step is skipped.
    QPointer<QWidget> control(dialogControl);
    const bool wasEnabled = control && control->isEnabled();
    if (control)
        control->setEnabled(false);
    const MailContext& c = context();
    const QString name = senderName.isEmpty() ? optionOf(c, "SMTPDESMITT") : senderName;
    const QString from = senderAddress.isEmpty() ? optionOf(c, "SMTPEMAILMITT") : senderAddress;
    QStringList to;
    // "x@y; z@y," gives two recipients: commas and semicolons both separate, and blank pieces are
    // dropped.
    for (const QString& a : recipients.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty())
            to << a.trimmed();
    // A named attachment that is not there does not stop the message.
    const QString attachment = !attachmentFile.isEmpty() && QFileInfo(attachmentFile).isFile() ? attachmentFile : QString();
    const MailOutcome out = session().send(from, name, to, subject, body, attachment);
    errorText = out.error;
    if (control)
        control->setEnabled(wasEnabled);
    return errorText.isEmpty();
}

void DisconnectMailServer() { shell::session().close(); }

// Tells whether the last open succeeded and was not closed since; it does not ask the server.
bool MailServerConnected() { return shell::session().connected(); }

QString LastMailConnectError() { return shell::g_lastConnectError; }

} // namespace corvan
