/*
 * Runs stored functions in one session, opened by the constructor and ended by the destructor,
 * flushing the runner's queued statements before each of these steps.
 */
#include "database/engine/DemoCalls.h"

#include "database/engine/Session.h"

namespace corvan::db {

DemoCalls::DemoCalls(DemoContext& d)
    : m_demo(d)
{
    SqlRunner& sql = d.sql();
    // A missing table and an empty one both give no user: the session then opens with id 0 and the
    // name DEMO.
    const auto user = sql.tableExists(QStringLiteral("CFUTENTI"))
        ? sql.firstRow(QStringLiteral("SELECT IDRUTENTE, DESUTENTE FROM CFUTENTI ORDER BY IDRUTENTE LIMIT 1"))
        : std::nullopt;
    sql.flush();
    m_session = BeginSession(sql.database(), user ? user->at(0).toLongLong() : 0, user ? user->at(1).toString() : QStringLiteral("DEMO"),
                             QStringLiteral("DEMO"));
    m_code = QString::number(m_session);
}

DemoCalls::~DemoCalls()
{
    // while a refusal unwinds the demo the session may no longer be ended: the demo fails anyway
    try {
        m_demo.sql().flush();
        EndSession(m_demo.sql(), m_session);
    } catch (...) {
    }
}

CallResult DemoCalls::call(const char* package, const char* function, const QStringList& args)
{
    SqlRunner& sql = m_demo.sql();
    // ExecuteCall gets the database, not the runner, so statements still queued must go first for
    // the function to see their rows.
    sql.flush();
    const CallResult r = ExecuteCall(sql.database(), m_demo.options().bodyUser, QString::fromUtf8(package), QString::fromUtf8(function), args);
    // A result of 0 or less throws, so a caller gets only 1 or more.
    if (r.result < 1)
        throw DbError(QStringLiteral("Demo: %1.%2 rifiutata: %3").arg(QString::fromUtf8(package), QString::fromUtf8(function), r.errDiag));
    return r;
}

} // namespace corvan::db
