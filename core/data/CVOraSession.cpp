/*
 * Keeps one named Qt SQL connection and the language order for the data sets attached to it.
 * Connecting either adopts an open connection of that name or opens one through a connector or the
 * settings, and m_ownsConnection records which, so that only a connection opened here is closed
 * and removed. database() hands out the handle and first tries to revive a lost connection. A
 * changed order goes to the attached data sets, which recalculate without reading again.
 */
#include "core/data/CVOraSession.h"

#include "values/MultiLang.h"
#include "core/data/DataSet.h"
#include "database/engine/Call.h"
#include "database/engine/Connection.h"

namespace corvan {

namespace {
TCVOraSession::Connector& defaultConnector()
{
    // Created on first use, so a default connector can be set even during static initialisation.
    // All sessions share it.
    static TCVOraSession::Connector c;
    return c;
}

// Without a connector of its own, a session with a user name opens its schema from the settings of
// the installation: the common schema for "tirm", else the body's schema named after the user.
QString openFromSettings(TCVOraSession& s)
{
    if (s.userName().trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Connessione al database '%1' non disponibile").arg(s.connectionName()));
    // An unnamed session takes its own address as part of the name, so two live sessions cannot
    // collide.
    const QString name = s.connectionName().isEmpty()
                           ? QStringLiteral("corvan_session_%1").arg(quintptr(&s), 0, 16)
                           : s.connectionName();
    try {
        const db::ServerSettings settings = db::ServerSettings::fromEnvironment();
        if (s.userName().compare(db::CommonSchemaName, Qt::CaseInsensitive) == 0)
            db::OpenCommonConnection(settings, name);
        else
            db::OpenBodyConnection(settings, s.userName(), name);
    } catch (const db::DbError& e) {
        // Engine errors are turned into EDatabaseError, the type that TCVOraDataSet::database()
        // catches.
        throw EDatabaseError(e.message());
    }
    return name;
}
} // namespace

TCVOraSession::TCVOraSession(QObject* parent) : QObject(parent) {}

TCVOraSession::~TCVOraSession()
{
    if (m_connected && m_ownsConnection) {
        const QString name = m_connectionName;
        {
            // The handle lives in its own block because Qt requires every QSqlDatabase copy to be
            // gone before removeDatabase(). No data set is closed and no signal is sent on this
            // path.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

void TCVOraSession::setDefaultConnector(Connector connector) { defaultConnector() = std::move(connector); }

void TCVOraSession::setConnectionName(const QString& name)
{
    if (name == m_connectionName)
        return;
    // Disconnecting comes before the new name is stored, because the teardown finds the connection
    // by the old one. The session then stays disconnected.
    if (m_connected)
        setConnected(false);
    m_connectionName = name;
}

void TCVOraSession::setConnected(bool on)
{
    if (on == m_connected)
        return;
    if (on) {
        // The false argument stops Qt from opening the connection as a side effect of the test.
        const bool usable = !m_connectionName.isEmpty() && QSqlDatabase::contains(m_connectionName)
                         && QSqlDatabase::database(m_connectionName, false).isOpen();
        if (usable) {
            m_ownsConnection = false;
        } else {
            const Connector& c = m_connector ? m_connector : defaultConnector();
            // The session's own connector goes before the default one, and the settings come last.
            // The returned name replaces the stored one; if the call throws, name and flags are
            // unchanged and the session remains disconnected.
            m_connectionName = c ? c(*this) : openFromSettings(*this);
            m_ownsConnection = true;
        }
        m_connected = true;
        emit connectedChanged(true);
        return;
    }
    // the data sets read the connection: they close first
    for (const QPointer<TDataSet>& ds : std::as_const(m_dataSets))
        if (ds)
            ds->close();
    // An adopted connection is left open for whoever opened it.
    if (m_ownsConnection) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        m_ownsConnection = false;
    }
    m_connected = false;
    emit connectedChanged(false);
}

QSqlDatabase TCVOraSession::database() const
{
    if (!m_connected)
        return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // A connection that a statement found lost is opened again before the next one; while the
    // server is away the statement fails as before, with the loss as its reason.
    if (db::ConnectionLost(db) && !db::TransactionOpen(db)) {
        // Not tried inside an open transaction, whose uncommitted work a new connection could not
        // carry over. A failed attempt is swallowed and the caller gets the handle anyway.
        try {
            db::Reconnect(db);
        } catch (const db::DbError&) {
        }
    }
    return db;
}

QString TCVOraSession::languageText(const QString& value) const { return DisplayVersion(value, m_multiLangOrd); }

QString TCVOraSession::withTypedVersion(const QString& stored, const QString& typed) const
{
    return ReplaceShownVersion(stored, typed, m_multiLangOrd);
}

void TCVOraSession::setMultiLangOrd(const QString& order)
{
    if (order == m_multiLangOrd)
        return;
    m_multiLangOrd = order == OneLanguageOrder ? QString() : order;
    // every data set redraws through its display handlers; nothing is read again
    const QList<QPointer<TDataSet>> sets = m_dataSets;
    // Works on a copy of the list, so a data set that attaches or detaches during its redraw does
    // not disturb the loop.
    for (const QPointer<TDataSet>& ds : sets) {
        if (!ds)
            continue;
        ds->disableControls();
        // The X__n values were taken under the old order and have to be worked out again.
        ds->invalidateCalcFields();
        ds->enableControls();
    }
    // Sent after the loop, so receivers find the new order stored and the data sets already
    // notified.
    emit onLanguageChange(this);
}

QList<TDataSet*> TCVOraSession::dataSets() const
{
    QList<TDataSet*> out;
    for (const QPointer<TDataSet>& ds : m_dataSets)
        if (ds)
            out.append(ds.data());
    return out;
}

void TCVOraSession::attach(TDataSet* ds)
{
    // Attaching twice keeps a single entry. Entries of deleted data sets are cleared out on the
    // way.
    for (const QPointer<TDataSet>& p : std::as_const(m_dataSets))
        if (p == ds)
            return;
    m_dataSets.removeAll(QPointer<TDataSet>());
    m_dataSets.append(ds);
}

void TCVOraSession::detach(TDataSet* ds)
{
    // Also reached from the data set's destructor, where the QPointer still matches because
    // QObject's own destructor has not run yet.
    m_dataSets.removeIf([ds](const QPointer<TDataSet>& p) { return !p || p == ds; });
}

} // namespace corvan
