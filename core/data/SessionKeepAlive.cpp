#include "core/data/SessionKeepAlive.h"

#include "database/engine/Call.h"
#include "database/engine/Connection.h"
#include <QSqlDatabase>

namespace corvan {

TSessionKeepAlive::TSessionKeepAlive(TCVStoredProc* proc, QObject* parent)
    : QObject(parent)
    , m_proc(proc)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { Touch(); });
}

void TSessionKeepAlive::Start(const QString& sessionCode, int intervalMs)
{
    m_code = sessionCode.trimmed();
    if (m_code.isEmpty()) {
        Stop();
        return;
    }
    m_timer.start(intervalMs);
}

void TSessionKeepAlive::Stop()
{
    m_timer.stop();
    m_code.clear();
}

bool TSessionKeepAlive::Touch()
{
    if (m_code.isEmpty() || !m_proc)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_proc->connectionName(), false);
    if (!db.isValid() || (!db.isOpen() && !db::ConnectionLost(db)))
        return true; // not connected (yet): nothing to keep
    // a call under way (an event loop run inside it) marks the session itself
    if (db::TransactionOpen(db))
        return true;
    try {
        const db::CallResult r = db::ExecuteCall(db, m_proc->bodyUser(), QStringLiteral("pkContPerson"), QStringLiteral("fnCFSessioniTouch"), { m_code });
        if (r.result < 1) {
            m_timer.stop();
            return false;
        }
    } catch (const std::exception&) {
        // a lost connection or a busy database: the next sign of life, or the user's next call, tries again
    }
    return true;
}

} // namespace corvan
