/*
 * Finds, loads and calls the payment-flow library, and builds the connect string meant for it. The
 * library path goes from the ini file through PayFlowSettings into QLibraryPayFlow, whose
 * constructor loads it and turns a failure into a stored reason instead of an exception.
 * InstalledPayFlowLibrary makes that object on the first request, or takes one from a factory, and
 * keeps it in a global guarded by one mutex. Sincronizza then passes the fields of SyncArguments
 * on as C strings.
 */
#include "platform/payflow/PayFlow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

#include <mutex>

namespace corvan::payflow {

namespace {

#if defined(__i386__)
#define CORVAN_PAYFLOW_CALL __attribute__((stdcall))
#else
#define CORVAN_PAYFLOW_CALL
#endif
// The product's library removes its arguments itself where the platform distinguishes it.
using SyncEntry = int(CORVAN_PAYFLOW_CALL*)(const char*, const char*, const char*, int, int, int);

class QLibraryPayFlow final : public IPayFlowLibrary {
public:
    explicit QLibraryPayFlow(const QString& path)
        : m_library(path)
    {
        if (path.isEmpty())
            m_why = QCoreApplication::translate("corvan::payflow", "percorso della libreria non indicato: voce \"Library\" della sezione \"PayFlow\" di Corvan.ini");
        else if (!m_library.load())
            m_why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), m_library.errorString());
    }

    bool Loaded(QString* why) const override
    {
        if (why)
            *why = m_why;
        return m_why.isEmpty();
    }

    bool HasSyncEntry() override { return entry() != nullptr; }

    void Sincronizza(const SyncArguments& a) override
    {
        SyncEntry f = entry();
        if (!f)
            throw PayFlowError(QCoreApplication::translate("corvan::payflow", "%1 non trovata in %2").arg(QLatin1String(SyncEntryName), m_library.fileName()));
        // Named locals keep the UTF-8 bytes alive for the whole call. A null QString becomes an
        // empty C string here, not a null pointer.
        const QByteArray connect = a.connectString.toUtf8(), last = a.lastSync.toUtf8(), session = a.sessionCode.toUtf8();
        f(connect.constData(), last.constData(), session.constData(), a.directNetwork ? 1 : 0, 0, 0);
    }

private:
    SyncEntry entry()
    {
        // resolve() would itself try to load the file, so a failed library is turned away first.
        if (!m_why.isEmpty())
            return nullptr;
        return reinterpret_cast<SyncEntry>(m_library.resolve(SyncEntryName));
    }

    QLibrary m_library;
    // Empty means loaded; it is set in the constructor alone, so a failed load is not tried again.
    QString m_why;
};

std::mutex g_mutex;
PayFlowLibraryFactory g_factory;
std::unique_ptr<IPayFlowLibrary> g_installed;

// A libpq value in single quotes, its quotes and backslashes escaped.
QString Quoted(const QString& value)
{
    QString v = value;
    // Backslashes go first; in the other order the ones put before quotes would be doubled too.
    // For example, o'neil\x becomes 'o\'neil\\x'.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

PayFlowSettings PayFlowSettings::read(const QString& iniFile)
{
    PayFlowSettings s;
    QSettings ini(iniFile, QSettings::IniFormat);
    s.library = ini.value(QStringLiteral("PayFlow/Library")).toString().trimmed();
    return s;
}

QString PayFlowSettings::libraryPath(const QString& programFolder) const
{
    if (library.isEmpty())
        return QString();
    QString path = library;
    // The prefix is cut while backslashes are still there, so both spellings are tested. With
    // /programma as folder, .\lib\a.so becomes lib\a.so, then lib/a.so, then /programma/lib/a.so.
    if (path.startsWith(QLatin1String(".\\")) || path.startsWith(QLatin1String("./")))
        path = path.mid(2);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isAbsolute())
        return path;
    return QDir(programFolder).filePath(path);
}

std::unique_ptr<IPayFlowLibrary> LoadPayFlowLibrary(const PayFlowSettings& settings, const QString& programFolder)
{
    return std::make_unique<QLibraryPayFlow>(settings.libraryPath(programFolder));
}

IPayFlowLibrary& InstalledPayFlowLibrary(const QString& iniFile)
{
    std::lock_guard lock(g_mutex);
    // A library that failed to load is kept as well, so iniFile counts just for the call that
    // fills g_installed.
    if (!g_installed) {
        // The factory runs with the mutex held: it must not call back into these functions, and
        // its result must not be null, as it is dereferenced below.
        if (g_factory)
            g_installed = g_factory();
        else
            g_installed = LoadPayFlowLibrary(PayFlowSettings::read(iniFile), QCoreApplication::applicationDirPath());
    }
    return *g_installed;
}

void SetPayFlowLibraryFactory(PayFlowLibraryFactory factory)
{
    std::lock_guard lock(g_mutex);
    g_factory = std::move(factory);
    // References handed out earlier by InstalledPayFlowLibrary dangle from here on.
    g_installed.reset();
}

QString ComposeConnectString(const QSqlDatabase& db)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return QUrl::fromLocalFile(QFileInfo(db.databaseName()).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (driver != QLatin1String("QPSQL"))
        throw PayFlowError(QCoreApplication::translate("corvan::payflow", "motore di database non gestito: %1").arg(driver));
    QStringList parts;
    QString service;
    // Other options are dropped: service=ente;connect_timeout=10 leaves ente, and of several
    // services the last wins.
    for (const QString& option : db.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString o = option.trimmed();
        if (o.startsWith(QLatin1String("service=")))
            service = o.mid(8);
    }
    if (!service.isEmpty()) {
        parts << QStringLiteral("service=") + Quoted(service);
    } else {
        if (!db.hostName().isEmpty())
            parts << QStringLiteral("host=") + Quoted(db.hostName());
        if (db.port() > 0)
            parts << QStringLiteral("port=") + Quoted(QString::number(db.port()));
        if (!db.databaseName().isEmpty())
            parts << QStringLiteral("dbname=") + Quoted(db.databaseName());
        if (!db.userName().isEmpty())
            parts << QStringLiteral("user=") + Quoted(db.userName());
    }
    // the body's schema, as the session set it
    QSqlQuery q(db);
    if (db.isOpen() && q.exec(QStringLiteral("SELECT current_schema()")) && q.next()) {
        const QString schema = q.value(0).toString();
        // The name goes unquoted into an option string that the server splits at spaces, so a
        // schema outside this pattern is left out.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (plain.match(schema).hasMatch())
            parts << QStringLiteral("options=") + Quoted(QStringLiteral("-c search_path=") + schema);
    }
    return parts.join(QLatin1Char(' '));
}

bool IsDirectNetwork(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QPSQL"); }

bool TestPayFlowLibrary::Loaded(QString* why) const
{
    if (why)
        *why = loaded ? QString() : notLoadedReason;
    return loaded;
}

bool TestPayFlowLibrary::HasSyncEntry()
{
    ++lookups;
    return loaded && hasEntry;
}

void TestPayFlowLibrary::Sincronizza(const SyncArguments& args)
{
    // Recorded before the throw, so a failing call shows up in calls too; loaded and hasEntry are
    // not consulted.
    calls.append(args);
    if (!failure.isEmpty())
        throw PayFlowError(failure);
}

} // namespace corvan::payflow
