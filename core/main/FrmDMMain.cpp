/*
 * Builds the shared data module: two database sessions, the tables and queries of the main
 * windows, and the data sources that link them. Installation settings are turned into a connector,
 * a function that both sessions use to open a connection, one for the common schema and the other
 * for the body chosen at log-in. After a reconnection BindStoredToConnection must run, so that
 * stored calls follow the new connection, and SetSessionCode then spreads the session's code. The
 * free functions at the end read options and versions through the global DMMain and mostly give an
 * empty or false answer when it is null.
 */
#include "core/main/FrmDMMain.h"

#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "database/engine/Connection.h"
#include "database/engine/Schema.h"
#include "values/MultiLang.h"
#include "values/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>

namespace corvan {

TDMMain* DMMain = nullptr;

// Falls back to today's date when there is no module or when WorkDate is not a real date in this
// format: "31/02/2024" does not parse, so the current date is returned.
QDate CurrentWorkDate()
{
    if (DMMain) {
        const QDate d = QDate::fromString(DMMain->WorkDate, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
    }
    return QDate::currentDate();
}
// One character for each module, '1' meaning present. With "10 " ModuloAttiPresente is true and
// ModuloFatturePresente false; the blanks here leave both false.
QString ModuliPresenti = QStringLiteral("   ");

// --- installation ---------------------------------------------------------------------------------------

QString InstallationSettings::defaultIniFile() { return QDir::current().filePath(QStringLiteral("Corvan.ini")); }

// A key that is not found comes back as an empty string, which serverSettingsOf takes as not set.
InstallationSettings InstallationSettings::read(const QString& iniFile)
{
    InstallationSettings s;
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("General"));
    s.serviceName = ini.value(QStringLiteral("ServiceName")).toString();
    s.serverName = ini.value(QStringLiteral("ServerName")).toString();
    s.port = ini.value(QStringLiteral("Port")).toString();
    s.sid = ini.value(QStringLiteral("SID")).toString();
    s.modAccesso = ini.value(QStringLiteral("ModAccesso")).toString();
    s.developerAccount = ini.value(QStringLiteral("DeveloperAccount")).toString();
    s.developerConnection = ini.value(QStringLiteral("DeveloperConnection")).toString();
    return s;
}

bool InstallationSettings::localServer() const
{
    // Only the first 15 characters of the host name are compared, so on a machine called
    // "accounting-server-01" the setting has to read "accounting-serv", in upper or lower case. An
    // empty server name is not local.
    return !serverName.isEmpty() && serverName.compare(QSysInfo::machineHostName().left(15), Qt::CaseInsensitive) == 0;
}

namespace {
db::ServerSettings serverSettingsOf(const InstallationSettings& inst)
{
    // The environment gives the starting values and the installation overrides them only if it
    // names a server; without one, its port, database and service are ignored. A port that is not
    // a positive number, such as "abc", which converts to 0, keeps the earlier value.
    db::ServerSettings s = db::ServerSettings::fromEnvironment();
    if (!inst.serverName.isEmpty()) {
        s.engine = db::EngineKind::PostgreSQL;
        s.pgHost = inst.serverName;
        if (inst.port.toInt() > 0)
            s.pgPort = inst.port.toInt();
        if (!inst.sid.isEmpty())
            s.pgDatabase = inst.sid;
        if (inst.localServer() && !inst.serviceName.isEmpty())
            s.pgService = inst.serviceName;
    }
    return s;
}

TCVOraSession::Connector connectorOf(const InstallationSettings& inst)
{
    // The settings are worked out once and captured by value, so a later change in the environment
    // has no effect until UseInstallation builds a new connector.
    return [settings = serverSettingsOf(inst)](TCVOraSession& session) {
        if (session.userName().trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("Connessione senza utente"));
        // Part of a fresh UUID makes the name unique, as in "corvan_Connection_1a2b3c4d", so two
        // sessions, or two openings of one session, don't share a Qt connection.
        const QString name = QStringLiteral("corvan_%1_%2").arg(session.objectName(), QUuid::createUuid().toString(QUuid::Id128).left(8));
        try {
            if (session.userName().compare(db::CommonSchemaName, Qt::CaseInsensitive) == 0)
                db::OpenCommonConnection(settings, name);
            else
                db::OpenBodyConnection(settings, session.userName(), name);
            // A body whose making was stopped half-way is named, never used.
            if (!db::SchemaExists(QSqlDatabase::database(name, false))) {
                // Closed before the throw, because the caller never receives the name and could
                // not close it.
                db::CloseConnection(name);
                throw EDatabaseError(QCoreApplication::translate("TDMMain",
                    "Il database %1 non è completo: va creato di nuovo (corvan-db demo o create)").arg(session.userName()));
            }
        } catch (const db::DbError& e) {
            // Callers such as VerificaUtente catch EDatabaseError, so the engine's own error type
            // is converted here.
            throw EDatabaseError(e.message());
        }
        return name;
    };
}

// IMAGE is 2 for an entry with neither user nor group, 0 for one with a user only, and 1 whenever
// a group is set, even beside a user. ESEGUITO becomes 'N' for anything but 'S', null included.
const QString ToDoSql = QStringLiteral(
    "SELECT IDMENULAVORO, IDUTENTE, IDRGRUTENTI, FLESEGUITO, DTAINIZIO, DTAFINE, DESMENULAVORO, NOTE, CODSISTEMA, TMSLOCK, "
    "CASE WHEN IDUTENTE IS NULL AND IDRGRUTENTI IS NULL THEN 2 WHEN IDRGRUTENTI IS NULL THEN 0 ELSE 1 END AS IMAGE, "
    "CASE WHEN FLESEGUITO = 'S' THEN 'Y' ELSE 'N' END AS ESEGUITO, "
    "CASE WHEN CODSISTEMA IS NULL THEN 0 ELSE 1 END AS SISTEMA "
    "FROM VWFRMCFMENULAVORI");

QString joinedOption(const char* name)
{
    // Joins the four language columns into one value that is read as a multi-language field.
    // COALESCE is needed because in SQL joining with a null gives null, so one missing language
    // would lose the others. The result has three separators even when texts are missing, which
    // keeps each text in its position.
    const QString sep = QString(MultiLangSeparator);
    return QStringLiteral("SELECT COALESCE(OPZIONE, '') || '%1' || COALESCE(OPZIONE__1, '') || '%1' || COALESCE(OPZIONE__2, '') "
                          "|| '%1' || COALESCE(OPZIONE__3, '') AS OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = '%2'")
        .arg(sep, QString::fromLatin1(name));
}
} // namespace

// --- module ---------------------------------------------------------------------------------------------

TDMMain::TDMMain(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMMain"));
    Connection = new TCVOraSession(this);
    Connection->setObjectName(QStringLiteral("Connection"));
    ConnectionTIRM = new TCVOraSession(this);
    ConnectionTIRM->setObjectName(QStringLiteral("ConnectionTIRM"));
    ConnectionTIRM->setUserName(db::CommonSchemaName);
    // the common schema's texts are read in one fixed order
    ConnectionTIRM->setMultiLangOrd(QStringLiteral("01230"));
    // Keeps a pointer to the module's own Stored, so it works on whatever connection
    // BindStoredToConnection last set.
    KeepAlive = new TSessionKeepAlive(&Stored, this);
    // a call that waits for another session's write shows the wait frame meanwhile
    db::SetBusyWaitObserver([] { forms::ShowWaitWhileBlocked(); });
    // Must come after both sessions are made, since SetConnector hands the connector to each of
    // them.
    UseInstallation(InstallationSettings::read());

    // These helpers make the module the parent, which then owns the object, and set the object
    // name.
    auto table = [this](const char* name, TCVOraSession* session, const QString& tableName) {
        auto* t = new TCVOraTable(session, tableName, this);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    auto query = [this](const char* name, const QString& sql) {
        auto* q = new TCVOraQuery(Connection, sql, this);
        q->setObjectName(QString::fromLatin1(name));
        return q;
    };
    auto source = [this](TDataSet* ds, const char* name) {
        auto* s = new TDataSource(ds, this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };

    CFConnessioni = table("CFConnessioni", ConnectionTIRM, QStringLiteral("CFCONNESSIONI"));
    CFConnessioni->setOrderFields(QStringLiteral("DESCONNESSIONE"));
    CFConnessioni->setKeyFields(QStringLiteral("DESCONNESSIONE"));
    CFGruppi = table("CFGruppi", Connection, QStringLiteral("CFGRUTENTI"));
    CFGruppi->setKeyFields(QStringLiteral("IDRGRUTENTI"));
    CFGruppi->setMultiLanguageFields({ QStringLiteral("DESESTESA") });
    CFUtenti = table("CFUtenti", Connection, QStringLiteral("vwfrmCFUTENTI"));
    CFUtenti->setKeyFields(QStringLiteral("IDRUTENTE"));
    CFUtenti->setMultiLanguageFields({ QStringLiteral("DESESTESA") });

    // Made here, ahead of the other sources, because the menu queries form a chain: the current
    // user drives CFTree, and the current node of CFTree drives CFLeaf. The query parameters carry
    // the names of the master row's fields, so renaming a column means changing both sides.
    DSUtenti = source(CFUtenti, "DSUtenti");
    CFTree = query("CFTree", QStringLiteral("SELECT * FROM VWCFMENUNODI\nWHERE IDRUTENTE = :IDRUTENTE\nORDER BY IDMENU"));
    CFTree->setMultiLanguageFields({ QStringLiteral("DESMENU") });
    CFTree->setQueryRecordCount(true);
    CFTree->setMasterSource(DSUtenti);
    DSTree = source(CFTree, "DSTree");
    CFLeaf = query("CFLeaf", QStringLiteral("SELECT * FROM VWCFMENUFOGLIE\nWHERE IDMENUPADRE = :IDMENU\nAND IDRUTENTE = :IDRUTENTE\nORDER BY IDMENUFOGLIA"));
    CFLeaf->setMultiLanguageFields({ QStringLiteral("CAPTION"), QStringLiteral("DESMENUFOGLIA") });
    CFLeaf->setFetchRows(40);
    CFLeaf->setQueryRecordCount(true);
    CFLeaf->setMasterSource(DSTree);
    DSLeaf = source(CFLeaf, "DSLeaf");

    CFOpzioni = query("CFOpzioni", QStringLiteral("SELECT DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL, OPZIONE__1, OPZIONE__2, "
                                                  "OPZIONE__3, OPZIONE AS OPZIONE__0\nFROM CFOPZIONI\nORDER BY DESOPZIONE"));
    QNomeEnte = query("QNomeEnte", joinedOption("NOMENTE"));
    QNomeEnte->setMultiLanguageFields({ QStringLiteral("OPZIONE") });
    QTipEnte = query("QTipEnte", joinedOption("TIPENTE"));
    QTipEnte->setMultiLanguageFields({ QStringLiteral("OPZIONE") });
    CfVersioni = query("CfVersioni", QStringLiteral("SELECT * FROM CFVERSIONI"));
    CFQuery = query("CFQuery", QStringLiteral("SELECT  *\nFROM  CFQUERY\nORDER BY  DESREPORTFILENAME, DESQUERY"));
    CFQuery->setFilterSql(QStringLiteral("( COLLMENU IS NOT NULL )"));
    CFQuery->setQueryRecordCount(true);
    // characters 7 to 12 of the body's user name
    QISTATUTENTEDB = query("QISTATUTENTEDB", QStringLiteral("SELECT SUBSTR(:USERNAME, 7, 6) AS ISTAT"));
    CFToDo = query("CFToDo", ToDoSql);
    CFToDo->setMultiLanguageFields({ QStringLiteral("DESMENULAVORO"), QStringLiteral("NOTE") });
    CFToDo->setKeyFields(QStringLiteral("IDMENULAVORO"));
    CfGruppiPerFiltri = query("CfGruppiPerFiltri", QStringLiteral("select * from cfgrutenti"));
    CfUtentiPerFiltri = query("CfUtentiPerFiltri", QStringLiteral("select * from cfutenti"));
    CFLog = query("CFLog", QStringLiteral("SELECT * FROM CFLOG"));
    // Has no table of its own: a print form names one for its run, and StampeAfterClose clears it
    // again.
    Stampe = table("Stampe", Connection, QString());

    DSConnessioni = source(CFConnessioni, "DSConnessioni");
    DsGruppi = source(CFGruppi, "DsGruppi");
    DSCfOpzioni = source(CFOpzioni, "DSCfOpzioni");
    DsNomeEnte = source(QNomeEnte, "DsNomeEnte");
    DsTipEnte = source(QTipEnte, "DsTipEnte");
    DSCfVersioni = source(CfVersioni, "DSCfVersioni");
    DSCFQuery = source(CFQuery, "DSCFQuery");
    DsIstatUtenteDb = source(QISTATUTENTEDB, "DsIstatUtenteDb");
    DSTodo = source(CFToDo, "DSTodo");
    DsGruppiPerFiltri = source(CfGruppiPerFiltri, "DsGruppiPerFiltri");
    DsUtentiPerFiltri = source(CfUtentiPerFiltri, "DsUtentiPerFiltri");
    DSLog = source(CFLog, "DSLog");
    DSStampe = source(Stampe, "DSStampe");

    connect(Stampe, &TDataSet::afterClose, this, [this] { StampeAfterClose(); });
    connect(Connection, &TCVOraSession::onLanguageChange, this, &TDMMain::ConnectionLanguageChange);
    // the session never starts connected
    Connection->setConnected(false);
}

TDMMain::~TDMMain()
{
    // The observer is global and would outlive the module, so it is taken out here.
    db::SetBusyWaitObserver({});
    // Another module that has become the global one in the meantime is left in place.
    if (DMMain == this)
        DMMain = nullptr;
}

void TDMMain::SetConnector(TCVOraSession::Connector connector)
{
    // Kept as well as handed on, so that GetSchemaVersion can open a session of its own in the
    // same way.
    m_connector = std::move(connector);
    Connection->setConnector(m_connector);
    ConnectionTIRM->setConnector(m_connector);
}

void TDMMain::UseInstallation(const InstallationSettings& settings) { SetConnector(connectorOf(settings)); }

void TDMMain::BindStoredToConnection()
{
    // To be called after each reconnection of Connection: the connector gives every connection a
    // new name, and Stored would otherwise keep the old one.
    Stored.setConnectionName(Connection->connectionName());
    Stored.setBodyUser(Connection->userName());
}

void TDMMain::SetSessionCode(const QString& code)
{
    SessionCode = code;
    // The namespace is needed: inside the class the bare name means this method, which would then
    // call itself without end.
    corvan::SetSessionCode(code);
    KeepAlive->Start(code);
}

void TDMMain::ApplyToDoFilter()
{
    // The set is closed while its filter and parameters change, and reopened only if it was open
    // before.
    const bool wasOpen = CFToDo->active();
    CFToDo->close();
    CFToDo->setFilterSql(QStringLiteral("(IDUTENTE = :FLTUTENTE) OR ((IDUTENTE IS NULL) AND (IDRGRUTENTI IS NULL)) OR "
                                        "(IDRGRUTENTI = :FLTGRUPPO)"));
    const bool user = CFUtenti->active() && !CFUtenti->isEmpty();
    // For user 12 of group 3 the filter keeps the entries of user 12, those of group 3 and those
    // with neither. With no current user both parameters are -1, which leaves the entries with
    // neither, provided no real id is -1. The filter text introduces the parameters, so it has to
    // be set first.
    CFToDo->paramByName(QStringLiteral("FLTUTENTE")).setAsInteger(user ? CFUtenti->fieldByName(QStringLiteral("IDRUTENTE"))->asInteger() : -1);
    CFToDo->paramByName(QStringLiteral("FLTGRUPPO")).setAsInteger(user ? CFUtenti->fieldByName(QStringLiteral("IDRGRUTENTI"))->asInteger() : -1);
    if (wasOpen)
        CFToDo->open();
}

bool TDMMain::ModuloAttiPresente() const { return ModuliPresenti.size() >= 1 && ModuliPresenti.at(0) == QLatin1Char('1'); }
bool TDMMain::ModuloFatturePresente() const { return ModuliPresenti.size() >= 2 && ModuliPresenti.at(1) == QLatin1Char('1'); }

void TDMMain::StampeAfterClose()
{
    // what a print form defined goes, so that the next one starts from an empty table
    QSignalBlocker block(Stampe);
    // Signals are blocked from here to the end, so resetting the table can't set off this handler
    // again.
    if (!Stampe->tableName().isEmpty())
        Stampe->setTableName(QString());
    Stampe->setKeyFields(QString());
    Stampe->setOrderFields(QString());
    Stampe->setFilterSql(QString());
    Stampe->setFilter(QString());
    Stampe->setFiltered(false);
    Stampe->setMasterSource(nullptr);
    Stampe->setMasterFields(QString());
    Stampe->setDetailFields(QString());
}

bool TDMMain::HasOption(const QString& name) const
{
    if (!CFOpzioni->active())
        return false;
    // Moves the current row of CFOpzioni although the method is const, so a caller walking through
    // that set loses its place.
    return CFOpzioni->locate(QStringLiteral("DESOPZIONE"), name, LocateCaseInsensitive);
}

// An empty result can mean that the options are not open, that the name is missing or that its
// text is empty; HasOption tells the last case from the others. Like HasOption, it never opens the
// set, and it moves the current row.
QString TDMMain::OptionText(const QString& name, bool exactName) const
{
    if (!CFOpzioni->active())
        return {};
    if (!CFOpzioni->locate(QStringLiteral("DESOPZIONE"), name, exactName ? LocateNoOptions : LocateCaseInsensitive))
        return {};
    return CFOpzioni->fieldByName(QStringLiteral("OPZIONE"))->asString();
}

void TDMMain::ConnectionLanguageChange(TCVOraSession* sender)
{
    // The application language is set first, because the frames refreshed next have to find the
    // new one.
    forms::SetApplicationLanguage(sender->multiLangOrd());
    forms::RefreshAllLanguageFrames();
}

// --- option readers -------------------------------------------------------------------------------------

namespace {
// Unlike OptionText alone, opens the options on first use if the connection is up, and leaves them
// open for later readers. Without a connection the answer is empty.
QString optionOpening(const QString& name, bool exact = false)
{
    if (!DMMain)
        return {};
    if (!DMMain->CFOpzioni->active() && DMMain->Connection->connected())
        DMMain->CFOpzioni->open();
    return DMMain->OptionText(name, exact);
}

// Turns an option such as "logo.png" into the path of that file in the immagini folder under the
// program files. A blank option gives an empty path; whether the file exists is not checked.
QString imageFile(const QString& value)
{
    if (value.trimmed().isEmpty())
        return {};
    return QDir(ProgramFilesFolder()).filePath(QStringLiteral("immagini/") + value.trimmed());
}
} // namespace

// This reader and the next don't open the options, so they answer with an empty string until
// something else has. The next one also needs the name in exactly this case.
QString GetSchemaZorak() { return DMMain ? DMMain->OptionText(QStringLiteral("SCHEMAZORAK")) : QString(); }
QString GetAppWorkflow() { return DMMain ? DMMain->OptionText(QStringLiteral("APPWORKFLOW"), true) : QString(); }
QString GetFlFrutInfrut() { return optionOpening(QStringLiteral("FLFRUTINFRUT")); }
QString GetFileStemma() { return imageFile(optionOpening(QStringLiteral("STEMMA"))); }
QString GetFileBollo() { return imageFile(optionOpening(QStringLiteral("BOLLO"))); }

bool SpacchettPresente(const QString& firstId, const QString& secondId, const QString& kind)
{
    // One of the two ids is enough; with both blank the answer is no without a database call.
    if (firstId.trimmed().isEmpty() && secondId.trimmed().isEmpty())
        return false;
    if (!DMMain)
        return false;
    QStringList args { firstId, secondId, kind, QStringLiteral("?") };
    // The "?" slot comes back as "S" for yes. A failed call also gives false, so the caller can't
    // tell it from a no.
    return CallStoredFunction(DMMain->Stored, QStringLiteral("PkFinPerCdC"), QStringLiteral("fnSpacchettPresente"), args)
        && args[3] == QLatin1String("S");
}

QString ReadIstat(TDataSet* query)
{
    // The parameter is filled only if the query has one of that name. With QISTATUTENTEDB a user
    // name "CORVAN058091" gives "058091", its characters 7 to 12. The query is closed again
    // afterwards.
    if (auto* p = query->findParam(QStringLiteral("USERNAME")); p && DMMain)
        p->setAsString(DMMain->Connection->userName());
    query->open();
    const QString istat = query->fieldByName(QStringLiteral("ISTAT"))->asString();
    query->close();
    return istat;
}

QString GetSchemaVersion(const QString& schema)
{
    // The schema becomes the user name of a connection, so a blank or badly formed name is stopped
    // with an exception before anything is opened.
    if (schema.trimmed().isEmpty() || !IsSqlIdentifier(schema))
        throw EDatabaseError(QStringLiteral("Schema non valido: '%1'").arg(schema));
    // A session of its own keeps the module's Connection, and whatever is open on it, untouched.
    TCVOraSession session;
    session.setObjectName(QStringLiteral("SchemaVersion"));
    session.setUserName(schema);
    if (DMMain)
        session.setConnector(DMMain->Connector());
    session.setConnected(true);
    TCVOraQuery q(&session, QStringLiteral("SELECT NUMVERAD FROM CFVERSIONI WHERE IDVERSIONE = (SELECT MAX(IDVERSIONE) FROM CFVERSIONI)"));
    q.open();
    // The row with the highest IDVERSIONE supplies the version; an empty CFVERSIONI gives an empty
    // string. The text is copied out before the query and then its session are closed.
    const QString version = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NUMVERAD"))->asString();
    q.close();
    session.setConnected(false);
    return version;
}

} // namespace corvan
