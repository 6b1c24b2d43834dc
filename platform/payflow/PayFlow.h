#pragma once
// The outside payment-flow product's library ("SyncParvenda"), which brings the states of the orders
// it handled into the body's database. The program only calls its entry "SincronizzaOrdinativi" with
// six arguments, in this order, and uses nothing it gives back:
//     const char* connect string of the body's database (UTF-8; never a password, see below)
//     const char* the date of the last synchronisation (option DTASYNCMIRAVESCO) as text
//     const char* the session code as text
//     int         1 when the session reaches a database server over the network, 0 for the embedded file
//     int, int    0 and 0
//
// Connect string: for PostgreSQL a libpq connection string (service, or host, port, dbname and user,
// with the body's schema as search_path); for the embedded SQLite file a "file:" URI of that file. The
// library authenticates through libpq's own means, as the installation's program does: the service
// file or the password file (~/.pgpass, PGPASSFILE).
//
// Where the library is: key "Library" of section "PayFlow" of Corvan.ini, a path to the shared library
// (a relative one, or one beginning with ".\", is in the program's folder). Unset, nothing is loaded.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QSqlDatabase;

namespace corvan::payflow {

// The names the messages and the look-up use.
inline const QString LibraryName = QStringLiteral("SyncParvenda.dll");
inline constexpr const char* SyncEntryName = "SincronizzaOrdinativi";

struct SyncArguments {
    QString connectString;
    QString lastSync;
    QString sessionCode;
    bool directNetwork = false;
};

// A failure while the library is used; the message says what.
class PayFlowError : public std::runtime_error {
public:
    explicit PayFlowError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class IPayFlowLibrary {
public:
    virtual ~IPayFlowLibrary() = default;
    // True when the library is loaded; otherwise `why` (when given) says what is missing: the setting,
    // or the path and the loader's reason.
    virtual bool Loaded(QString* why = nullptr) const = 0;
    // Looks the entry up by name (at each synchronisation); false when the library has none.
    virtual bool HasSyncEntry() = 0;
    // Calls the entry; throws PayFlowError when it cannot be called.
    virtual void Sincronizza(const SyncArguments& args) = 0;
};

struct PayFlowSettings {
    QString library; // as written in the settings, trimmed

    static PayFlowSettings read(const QString& iniFile);
    // The file to load: empty when unset; a relative path taken in `programFolder`.
    QString libraryPath(const QString& programFolder) const;
};

// The library of the settings through QLibrary; never null: when unset or not loadable it says why.
std::unique_ptr<IPayFlowLibrary> LoadPayFlowLibrary(const PayFlowSettings& settings, const QString& programFolder);

// The run's library: loaded from the settings file at the first request and kept until the program
// ends. Tests install their own with SetPayFlowLibraryFactory (an empty factory restores the settings'
// and forgets the one loaded).
IPayFlowLibrary& InstalledPayFlowLibrary(const QString& iniFile);
using PayFlowLibraryFactory = std::function<std::unique_ptr<IPayFlowLibrary>()>;
void SetPayFlowLibraryFactory(PayFlowLibraryFactory factory);

// The connect string of an open connection, as described above. Throws PayFlowError for an engine
// it does not know.
QString ComposeConnectString(const QSqlDatabase& db);
// 1 (true) for a connection to a server over the network.
bool IsDirectNetwork(const QSqlDatabase& db);

// A library for tests: records every call; `loaded`, `hasEntry` and `failure` say how it answers.
class TestPayFlowLibrary : public IPayFlowLibrary {
public:
    bool loaded = true;
    QString notLoadedReason = QStringLiteral("percorso della libreria non indicato");
    bool hasEntry = true;
    QString failure; // when set, Sincronizza throws it
    QList<SyncArguments> calls;
    int lookups = 0;

    bool Loaded(QString* why) const override;
    bool HasSyncEntry() override;
    void Sincronizza(const SyncArguments& args) override;
};

} // namespace corvan::payflow
