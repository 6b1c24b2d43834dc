// corvan-db: the database's own command-line tool (see database/tool/CorvanDbTool.h).
#include "database/tool/AllDatabases.h"
#include "database/tool/CorvanDbTool.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace {

// UTF-8 as it is; a byte that is not part of valid UTF-8 becomes the lone surrogate U+DC00 + byte,
// so that the stored calls refuse it with their own message instead of storing a replacement.
QString decodeArgument(const char* arg)
{
    const auto* b = reinterpret_cast<const unsigned char*>(arg);
    const size_t n = std::strlen(arg);
    QString out;
    for (size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        int len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        }
        bool ok = len > 0 && i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            ok = (b[i + size_t(k)] & 0xC0) == 0x80;
            cp = (cp << 6) | (b[i + size_t(k)] & 0x3F);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out += QChar(char16_t(0xDC00 + c));
            ++i;
            continue;
        }
        out += QString::fromUcs4(&cp, 1);
        i += size_t(len);
    }
    return out;
}

// The engine's own texts (a failed statement with its SQL) go to the tool's log, the owner's only: the
// user reads the tool's message, and where to find the detail.
QString g_logPath;
bool g_logged = false;

void ToLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QFile log(g_logPath);
    if (g_logPath.isEmpty() || !log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    log.write(
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + message + QLatin1Char('\n'))
            .toUtf8());
    g_logged = true;
}

QString LogPath()
{
    QString state = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty())
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    const QString folder = QDir(state).filePath(QStringLiteral("corvan"));
    if (!QDir().mkpath(folder))
        return QString();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QDir(folder).filePath(QStringLiteral("corvan-db.log"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvan-db"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    g_logPath = LogPath();
    qInstallMessageHandler(ToLog);
    corvan::db::RegisterAllDatabases();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << decodeArgument(argv[i]);
    const int rc = corvan::db::RunCorvanDb(args, out, err);
    if (rc != 0 && g_logged)
        err << "Dettagli tecnici in " << QDir::toNativeSeparators(g_logPath) << "\n";
    out.flush();
    err.flush();
    return rc;
}
