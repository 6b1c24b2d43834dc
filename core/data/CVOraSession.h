#pragma once
// A session of the program: one Qt SQL connection (by connection name), the body's user name, and the
// language order string that every data set of the session shows its language columns by.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace corvan {

class TDataSet;
class TCVOraDataSet;

class TCVOraSession : public QObject {
    Q_OBJECT
public:
    // Opens a Qt SQL connection for the session (user name, password, server) and returns its
    // connection name; throws EDatabaseError when it cannot. Without one, a session whose named
    // connection is not open opens its schema through the database engine from the installation's
    // settings: the common schema for user "tirm", else the body's schema of its user name.
    using Connector = std::function<QString(TCVOraSession& session)>;

    explicit TCVOraSession(QObject* parent = nullptr);
    ~TCVOraSession() override;

    // --- connection
    // The Qt SQL connection to use (opened by someone else: the session leaves it open on
    // disconnection).
    void setConnectionName(const QString& name);
    const QString& connectionName() const { return m_connectionName; }
    void setConnector(Connector connector) { m_connector = std::move(connector); }
    static void setDefaultConnector(Connector connector);
    // Connecting uses the named connection when it is open, else the connector; disconnecting closes
    // every data set of the session.
    void setConnected(bool on);
    bool connected() const { return m_connected; }
    // The connection (invalid while disconnected).
    QSqlDatabase database() const;

    const QString& userName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }
    // Kept in memory for the connector only.
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    const QString& server() const { return m_server; }
    void setServer(const QString& server) { m_server = server; }

    // --- languages
    // Empty: one language. Writing "--------" stores the empty string; writing the value it already
    // holds does nothing. A change redraws every data set of the session (nothing is re-read) and
    // raises onLanguageChange.
    const QString& multiLangOrd() const { return m_multiLangOrd; }
    void setMultiLangOrd(const QString& order);
    // What a screen shows of a language value read outside a data set: one version, never the
    // separator (DisplayVersion with this session's order).
    QString languageText(const QString& value) const;
    // The value to write back for a language value of which one version was shown and `typed` is what
    // the user left there: the shown version replaced, the other languages kept.
    QString withTypedVersion(const QString& stored, const QString& typed) const;

    // The data sets bound to the session.
    QList<TDataSet*> dataSets() const;

signals:
    void onLanguageChange(corvan::TCVOraSession* sender);
    void connectedChanged(bool connected);

private:
    friend class TCVOraDataSet;
    void attach(TDataSet* ds);
    void detach(TDataSet* ds);

    QString m_connectionName;
    bool m_connected = false;
    bool m_ownsConnection = false;
    QString m_userName;
    QString m_password;
    QString m_server;
    QString m_multiLangOrd;
    Connector m_connector;
    QList<QPointer<TDataSet>> m_dataSets;
};

} // namespace corvan
