/*
 * Shows an act in the workflow product named by the installed reader. ShowActInWorkflow checks the
 * act id first, then either posts a form to a web application through the browser or pipes a
 * script to a script host. For the web route a OneTimePage listens on the loopback address, hands
 * the self-submitting form out once and deletes itself after being served or timing out, which
 * needs a running event loop. The setters fill file-wide variables that these routes read at each
 * call.
 */
#include "core/shell/Workflow.h"

#include "core/shell/SecretStore.h"
#include "core/shell/Shell.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <sodium.h>

namespace corvan {

namespace {
std::function<QString()> g_productReader;
QString g_scriptHost;
QStringList g_scriptArgs;
// Tells a configured host from the default, which is looked up on the path at each use.
bool g_scriptHostSet = false;
QString g_iniFile;
int g_pageLifetime = 120;

// toHtmlEscaped covers <, >, & and the double quote; the apostrophe is added here.
QString htmlEscape(const QString& s) { return s.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;")); }

// One page, served once to the first request that names its token, on the loopback address only.
class OneTimePage : public QObject {
public:
    // Owned by the application object, because the page must outlive the call that creates it: the
    // browser comes back for it later.
    OneTimePage(QByteArray page, int lifetimeSeconds)
        : QObject(QCoreApplication::instance()), m_page(std::move(page))
    {
        unsigned char raw[16];
        randombytes_buf(raw, sizeof raw);
        // 16 random bytes become 32 hex digits, which form the whole path of the address.
        m_token = QByteArray(reinterpret_cast<const char*>(raw), sizeof raw).toHex();
        sodium_memzero(raw, sizeof raw);
        connect(&m_server, &QTcpServer::newConnection, this, &OneTimePage::accept);
        QTimer::singleShot(lifetimeSeconds * 1000, this, &OneTimePage::withdraw);
    }
    ~OneTimePage() override { wipe(); }

    // Port 0 lets the system choose a free one, so address() is meaningful only after this has
    // succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl address() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(QString::fromLatin1(m_token)));
    }

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket* s)
    {
        // A request may arrive in pieces; they are gathered per socket until the blank line that
        // ends the headers.
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        // Caps what a single connection can make the program hold before its headers are complete.
        if (buffer.size() > 16384) {
            s->abort();
            return;
        }
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray line = buffer.left(buffer.indexOf("\r\n"));
        m_buffers.remove(s);
        // The whole request line must match, so a request for another path, such as a browser's
        // own one for an icon, gets a 404 and does not use up the page.
        const bool mine = line == "GET /" + m_token + " HTTP/1.1" || line == "GET /" + m_token + " HTTP/1.0";
        QByteArray reply;
        if (mine && !m_page.isEmpty()) {
            reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                    "Referrer-Policy: no-referrer\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page;
            // The reply already holds its copy and the length has been taken, so the page can go.
            // An empty m_page is also the mark that it was served, which turns later requests into
            // 404s.
            wipe();
            m_server.close();
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        s->write(reply);
        // Closes only after the pending reply has been written.
        s->disconnectFromHost();
        // Leaves five seconds for the reply to drain, since the sockets are children of this
        // object. The lifetime timer is bound to the object too and lapses with it.
        if (m_page.isEmpty())
            QTimer::singleShot(5000, this, &QObject::deleteLater);
    }

    void withdraw()
    {
        wipe();
        m_server.close();
        deleteLater();
    }

    // data() detaches when the bytes are shared and would then clear only a fresh copy, so m_page
    // has to stay their sole holder. sodium_memzero is used because a plain memset before a
    // release may be optimized away.
    void wipe()
    {
        if (!m_page.isEmpty())
            sodium_memzero(m_page.data(), size_t(m_page.size()));
        m_page.clear();
    }

    QTcpServer m_server;
    QByteArray m_page;
    QByteArray m_token;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// True means that the browser was asked to open the page; whether the application accepted the
// account is not known here. Until that point a failure deletes the page, and afterwards it
// manages its own end.
bool showInTurlo(const QString& kind, const QString& actId)
{
    const TurloSettings s = TurloSettings::read(g_iniFile.isEmpty() ? QStringLiteral("Corvan.ini") : g_iniFile);
    // A missing file or section reads as empty values and ends here too.
    if (s.host.isEmpty())
        return false;
    auto* page = new OneTimePage(TurloPostPage(s, kind, actId), g_pageLifetime);
    // Must come before the browser is started, as the address contains the port chosen by
    // listen().
    if (!page->listen()) {
        delete page;
        return false;
    }
    if (!OpenInBrowser(page->address().toString())) {
        delete page;
        return false;
    }
    return true;
}

// The caller's template is changed in place and restored: with a second line "id=" and act "A12"
// the host receives "id=A12", and the line is "id=" again on return.
bool showInPlimo(const QString& actId, QStringList& lines)
{
    if (lines.size() < 2 || !lines[1].endsWith(QLatin1Char('=')))
        return false;
    QString program = g_scriptHost;
    QStringList args = g_scriptArgs;
    if (!g_scriptHostSet) {
        program = QStandardPaths::findExecutable(QStringLiteral("cscript"));
        args = { QStringLiteral("//NoLogo") };
    }
    if (program.isEmpty())
        return false;
    lines[1] += actId;
    const QByteArray script = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // rc is 0 once the host has started and ended; its exit code is not requested.
    const int rc = ExecuteAndWait(program, args, ShowHidden, script);
    // Ready for the next act: the line back to its text up to the first "=".
    lines[1] = lines[1].left(lines[1].indexOf(QLatin1Char('=')) + 1);
    return rc == 0;
}
} // namespace

// Only the host and the application are trimmed, as they go into an address; spaces in the
// account's values are kept as written.
TurloSettings TurloSettings::read(const QString& iniFile)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Turlo"));
    TurloSettings s;
    s.host = ini.value(QStringLiteral("macchina")).toString().trimmed();
    s.application = ini.value(QStringLiteral("applicativo")).toString().trimmed();
    s.user = ini.value(QStringLiteral("utente")).toString();
    const QString password = ini.value(QStringLiteral("password")).toString();
    if (shell::IsEncryptedSecret(password))
        shell::DecryptSecret(password, s.password);
    else
        s.password = password;
    s.role = ini.value(QStringLiteral("ruolo")).toString();
    s.body = ini.value(QStringLiteral("ente")).toString();
    return s;
}

QString TurloFunctionCode(const QString& kind)
{
    if (kind == QLatin1String("Atto"))
        return QStringLiteral("P140");
    if (kind == QLatin1String("Fascicolo"))
        return QStringLiteral("P135");
    return {};
}

QString TurloPageAddress(const TurloSettings& s)
{
    return QStringLiteral("http://") + s.host + QLatin1Char('/') + s.application + QStringLiteral("/libra_x_turlo.asp");
}

QList<std::pair<QString, QString>> TurloFields(const TurloSettings& s, const QString& kind, const QString& actId)
{
    QList<std::pair<QString, QString>> f { { QStringLiteral("utente"), s.user }, { QStringLiteral("pwd"), s.password },
        { QStringLiteral("ruolo"), s.role } };
    if (!s.body.isEmpty())
        f.append({ QStringLiteral("ENTE_NOME"), s.body });
    f.append({ QStringLiteral("Funzione"), TurloFunctionCode(kind) });
    f.append({ QStringLiteral("id"), actId });
    return f;
}

QByteArray TurloPostPage(const TurloSettings& s, const QString& kind, const QString& actId)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Turlo</title></head>\n"
                                  "<body onload=\"document.forms[0].submit()\">\n<form method=\"post\" action=\"%1\">\n")
                       .arg(htmlEscape(TurloPageAddress(s)));
    // The two-argument form of arg() fills both places in one pass, so a value that itself
    // contains "%2" is left as it is.
    for (const auto& [name, value] : TurloFields(s, kind, actId))
        html += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">\n").arg(htmlEscape(name), htmlEscape(value));
    // The button lets the user send the form by hand where scripts are turned off.
    html += QStringLiteral("<noscript><button type=\"submit\">Apri</button></noscript>\n</form></body></html>\n");
    return html.toUtf8();
}

void SetWorkflowProductReader(std::function<QString()> reader) { g_productReader = std::move(reader); }

void SetWorkflowScriptHost(const QString& program, const QStringList& arguments)
{
    // An empty program brings back the default host, and the arguments are then ignored.
    g_scriptHost = program;
    g_scriptArgs = arguments;
    g_scriptHostSet = !program.isEmpty();
}

void SetWorkflowIniFile(const QString& path) { g_iniFile = path; }

// Zero or a negative number becomes one second.
void SetTurloPageLifetime(int seconds) { g_pageLifetime = qMax(1, seconds); }

// The id is checked before the product is read, so a refused id causes no query. Product names
// must match in upper case, with only surrounding spaces forgiven, and scriptTemplate is touched
// for "PLIMO" alone.
bool ShowActInWorkflow(const QString& kind, const QString& actId, QStringList& scriptTemplate)
{
    // The act id goes into a script and a page: only a plain code is taken.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./-]{1,64}$"));
    if (!plain.match(actId).hasMatch())
        return false;
    // An empty std::function would throw when called, so a reader that is not installed counts as
    // no product.
    const QString product = g_productReader ? g_productReader().trimmed() : QString();
    if (product == QLatin1String("TURLO"))
        return showInTurlo(kind, actId);
    if (product == QLatin1String("PLIMO"))
        return showInPlimo(actId, scriptTemplate);
    return false;
}

} // namespace corvan
