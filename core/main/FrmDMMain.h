#pragma once
// TDMMain: the one data module of the run. It owns the two sessions (the body's `Connection` and the
// common schema's `ConnectionTIRM`), the stored-function call object, the current user and group, the
// options, the menu views of the user, the to-do list and the general-purpose data sets, and the
// state of the log-in (session code, working date). Every form reaches it through `DMMain`.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "values/Formats.h"
#include "core/data/SessionKeepAlive.h"
#include "core/data/StoredCall.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace corvan {

class TDataSource;

// Where the program finds its databases, from section "General" of "Corvan.ini" in the working
// folder (ServiceName, ServerName, Port, SID, ModAccesso), every key empty by default. Without a
// ServerName the embedded default (SQLite, or what the environment says) is used; with one,
// PostgreSQL on that host, port and database (SID); ServiceName is a PostgreSQL service used when
// the server is this computer. The developer shortcut exists only when DeveloperAccount and
// DeveloperConnection are both set.
struct InstallationSettings {
    QString serviceName, serverName, port, sid, modAccesso;
    QString developerAccount, developerConnection;

    static InstallationSettings read(const QString& iniFile = defaultIniFile());
    static QString defaultIniFile(); // "Corvan.ini" in the working folder

    QString directAddress() const { return serverName + QLatin1Char(':') + port + QLatin1Char(':') + sid; }
    bool localServer() const;
    bool externalAccess() const { return modAccesso.compare(QLatin1String("ESTERNA"), Qt::CaseInsensitive) == 0; }
    bool cardAccessAsked() const { return modAccesso.compare(QLatin1String("SMARTCARD"), Qt::CaseInsensitive) == 0; }
    bool hasDeveloperShortcut() const { return !developerAccount.isEmpty() && !developerConnection.isEmpty(); }
};

class TDMMain : public QObject {
    Q_OBJECT
public:
    explicit TDMMain(QObject* parent = nullptr);
    ~TDMMain() override;

    // The connector both sessions open their schema with (the installation's settings by default;
    // tests give their own).
    void SetConnector(TCVOraSession::Connector connector);
    void UseInstallation(const InstallationSettings& settings);
    const TCVOraSession::Connector& Connector() const { return m_connector; }

    // --- sessions and the call
    TCVOraSession* Connection = nullptr;
    TCVOraSession* ConnectionTIRM = nullptr;
    TCVStoredProc Stored;
    // The sign of life of the session while the program runs (started by SetSessionCode).
    TSessionKeepAlive* KeepAlive = nullptr;
    // Points the call object at the body's session (after it connected).
    void BindStoredToConnection();

    // --- data sets
    TCVOraTable* CFConnessioni = nullptr;
    TCVOraTable* CFGruppi = nullptr;
    TCVOraTable* CFUtenti = nullptr;
    TCVOraQuery* CFTree = nullptr;
    TCVOraQuery* CFLeaf = nullptr;
    TCVOraQuery* CFOpzioni = nullptr;
    TCVOraQuery* QNomeEnte = nullptr;
    TCVOraQuery* QTipEnte = nullptr;
    TCVOraQuery* CfVersioni = nullptr;
    TCVOraQuery* CFQuery = nullptr;
    TCVOraQuery* QISTATUTENTEDB = nullptr;
    TCVOraQuery* CFToDo = nullptr;
    TCVOraQuery* CfGruppiPerFiltri = nullptr;
    TCVOraQuery* CfUtentiPerFiltri = nullptr;
    TCVOraQuery* CFLog = nullptr;
    TCVOraTable* Stampe = nullptr;

    TDataSource* DSConnessioni = nullptr;
    TDataSource* DsGruppi = nullptr;
    TDataSource* DSUtenti = nullptr;
    TDataSource* DSTree = nullptr;
    TDataSource* DSLeaf = nullptr;
    TDataSource* DSCfOpzioni = nullptr;
    TDataSource* DsNomeEnte = nullptr;
    TDataSource* DsTipEnte = nullptr;
    TDataSource* DSCfVersioni = nullptr;
    TDataSource* DSCFQuery = nullptr;
    TDataSource* DsIstatUtenteDb = nullptr;
    TDataSource* DSTodo = nullptr;
    TDataSource* DsGruppiPerFiltri = nullptr;
    TDataSource* DsUtentiPerFiltri = nullptr;
    TDataSource* DSLog = nullptr;
    TDataSource* DSStampe = nullptr;

    // --- state of the log-in
    QString SessionCode; // kept equal to GetSessionCode()
    QString WorkDate;    // "dd/mm/yyyy"
    qint64 LastActId = 0;
    QString LastActType, LastActNumber, LastActYear;
    void SetSessionCode(const QString& code);

    // The to-do list's personal, everybody's and group rows of the current user.
    void ApplyToDoFilter();

    bool ModuloAttiPresente() const;
    bool ModuloFatturePresente() const;
    // Clears the general-purpose table's whole definition (called whenever it closes).
    void StampeAfterClose();

    // The current language's text of an option of CFOpzioni ("" when the option is missing).
    QString OptionText(const QString& name, bool exactName = false) const;
    bool HasOption(const QString& name) const;

private:
    void ConnectionLanguageChange(TCVOraSession* sender);
    TCVOraSession::Connector m_connector;
};

// The program-wide reference; set by the main window's creation.
extern TDMMain* DMMain;

// The main window's working date; today when there is none (no log-in yet, or a date not valid).
QDate CurrentWorkDate();

// EuroSign (the euro sign restored by forms that blank the currency symbol) is in values/Formats.h.
// The text of option MODULIPRESENTI; three blanks until the main window shows.
extern QString ModuliPresenti;

// --- option readers ------------------------------------------------------------------------------------
QString GetSchemaZorak();
QString GetAppWorkflow();
QString GetFlFrutInfrut();
QString GetFileStemma();
QString GetFileBollo();
bool SpacchettPresente(const QString& firstId, const QString& secondId, const QString& kind);
// Opens the query, reads its column ISTAT, closes it.
QString ReadIstat(TDataSet* query);
// NUMVERAD of the newest CFVERSIONI row of the schema of that body's user name, read through the
// installation's settings. Throws EDatabaseError.
QString GetSchemaVersion(const QString& schema);

} // namespace corvan
