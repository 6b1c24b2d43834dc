/*
 * Runs stored calls against one body, each on its own thread and connection, and holds them at a
 * barrier until every connection is open, so that they contend in the database. Outcome then
 * splits the results into wins and refusals.
 */
#include "testing/RacingCalls.h"

#include "database/engine/Connection.h"

#include <QThread>
#include <barrier>
#include <thread>

namespace corvan::testing {

std::vector<db::CallResult> RaceCalls(BodyFixture& body, const std::vector<RacingCall>& calls)
{
    db::ServerSettings settings = db::ServerSettings::fromEnvironment();
    settings.engine = IsPostgresRun() ? db::EngineKind::PostgreSQL : db::EngineKind::SQLite;
    settings.dataFolder = body.database().dataFolder();
    const QString schema = body.database().schemaName(), user = body.bodyUser();
    // Sized before the threads start: each thread writes only its own element, so the vector needs
    // no lock.
    std::vector<db::CallResult> results(calls.size());
    std::barrier start(std::ptrdiff_t(calls.size()));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < calls.size(); ++i)
        threads.emplace_back([&, i] {
            const QString name = QStringLiteral("gara_%1_%2").arg(i).arg(quintptr(QThread::currentThreadId()));
            {
                // Opened in the thread that uses it, as Qt requires; the inner block destroys this
                // handle before CloseConnection is given the name.
                QSqlDatabase c = db::OpenBodyConnection(settings, schema, name);
                start.arrive_and_wait();
                // a database error thrown out of the call fails the test with its text rather than
                // ending the whole test program from this thread
                try {
                    results[i] = db::ExecuteCall(c, user, calls[i].package, calls[i].function, calls[i].args);
                } catch (const db::DbError& e) {
                    // A thrown error is stored as 0, so Outcome counts it among the refusals.
                    results[i].result = 0;
                    results[i].errDiag = e.message();
                }
            }
            db::CloseConnection(name);
        });
    for (std::thread& t : threads)
        t.join();
    return results;
}

RaceOutcome Outcome(const std::vector<db::CallResult>& results)
{
    RaceOutcome out;
    for (const db::CallResult& r : results) {
        if (r.result == 1)
            ++out.won;
        else
            out.refusals << r.errDiag;
    }
    return out;
}

} // namespace corvan::testing
