#include "database/engine/Call.h"

#include "database/engine/Connection.h"
#include "database/engine/Rows.h"
#include "database/engine/Session.h"
#include <QElapsedTimer>
#include <QHash>

namespace corvan::db {

namespace {
// Transactions open per connection in this thread (Qt connections belong to one thread).
thread_local QHash<QString, int> t_depth;

class Transaction {
public:
    explicit Transaction(SqlRunner& sql, const QString& callName = QString())
        : m_sql(sql)
        , m_name(sql.database().connectionName())
    {
        m_level = t_depth.value(m_name);
        if (m_level == 0) {
            // a call may drop or replace a view that a list still reads
            HoldOpenRows(m_sql.database());
            m_sql.begin(callName);
        }
        else
            m_sql.later(QStringLiteral("SAVEPOINT corvan_sp%1").arg(m_level));
        t_depth.insert(m_name, m_level + 1);
    }

    ~Transaction()
    {
        if (!m_done) {
            try {
                rollback();
            } catch (...) {
            }
        }
    }

    void commit()
    {
        finish();
        if (m_level == 0)
            m_sql.commit();
        else
            m_sql.later(QStringLiteral("RELEASE SAVEPOINT corvan_sp%1").arg(m_level));
    }

    void rollback()
    {
        finish();
        if (m_level == 0) {
            m_sql.rollback();
        } else {
            m_sql.later(QStringLiteral("ROLLBACK TO SAVEPOINT corvan_sp%1").arg(m_level));
            m_sql.later(QStringLiteral("RELEASE SAVEPOINT corvan_sp%1").arg(m_level));
        }
    }

private:
    void finish()
    {
        m_done = true;
        if (m_level == 0)
            t_depth.remove(m_name);
        else
            t_depth.insert(m_name, m_level);
    }

    SqlRunner& m_sql;
    QString m_name;
    int m_level = 0;
    bool m_done = false;
};
} // namespace

bool TransactionOpen(const QSqlDatabase& db) { return t_depth.value(db.connectionName()) > 0; }

void RunInTransaction(QSqlDatabase db, const std::function<void(SqlRunner&)>& work)
{
    SqlRunner sql(db);
    Transaction tx(sql);
    work(sql);
    tx.commit();
}

namespace {
// The call itself; `committing` is set while its transaction is being committed. With `oneExchange`
// the function may condition its write instead of waiting for the checks (CallContext::oneExchange);
// `again` is set when that write wrote nothing: the call is to be made again the usual way.
CallResult runCall(QSqlDatabase db, const QString& bodyUser, const StoredFunction& fn,
    const QStringList& args, bool& committing, bool oneExchange, bool& again)
{
    again = false;
    if (args.size() > int(fn.params.size()))
        throw DbError(QStringLiteral("%1 ha %2 parametri: ne sono stati passati %3")
                          .arg(fn.qualifiedName())
                          .arg(fn.params.size())
                          .arg(args.size()));
    SqlRunner sql(db);
    CallResult out;
    // A connection that the server ended since the last call is found here, so that the call sent
    // whole with its commit is not taken for one whose outcome is unknown.
    oneExchange = oneExchange && sql.pipelines() && !TransactionOpen(db) && !ServerSpokeWhileIdle(db);
    // what another session that waits behind this call is told it runs: set by the session's check
    // when there is one, a statement fewer
    const QString callName = RunningCallName(fn.qualifiedName());
    const bool namedBySession = sql.pipelines() && fn.sessionIndex() >= 0 && !TransactionOpen(db);
    Transaction tx(sql, namedBySession ? QString() : callName);
    QElapsedTimer clock;
    clock.start();
    std::vector<QVariant> values(fn.params.size());
    std::unique_ptr<CallContext> ctx;
    bool keepEnding = false;
    try {
        for (size_t i = 0; i < fn.params.size(); ++i) {
            if (fn.params[i].dir == ParamDir::In && int(i) < args.size())
                values[i] = ConvertInput(fn.params[i], args[int(i)]);
        }
        ctx = std::make_unique<CallContext>(sql, fn, bodyUser, values);
        ctx->setOneExchange(oneExchange);
        const int si = fn.sessionIndex();
        if (si >= 0) {
            const QVariant code = values[size_t(si)];
            if (code.isNull())
                throw Refusal(QStringLiteral("Codice di sessione mancante: rientrare nel programma"));
            // Asked with the function's first questions and judged when they come back, before the
            // function reads any answer or sends anything that may write.
            const qint64 session = code.toLongLong();
            ctx->setSessionCode(session);
            const bool holding = namedBySession && !fn.insertsInto.isEmpty();
            const SqlRunner::Pending asked = AskSession(
                sql, session, namedBySession ? callName : QString(), holding ? fn.insertsInto : QString());
            if (holding)
                ctx->setHoldsInsertTable();
            CallContext* context = ctx.get();
            sql.whenAnswered(asked, [&sql, context, session, asked] {
                // a conditioned write judged it itself: when it wrote nothing the call is made again
                if (context->conditioned())
                    return;
                const auto s = SessionFrom(sql, session, asked);
                if (!s)
                    throw Refusal(QStringLiteral("La sessione %1 non è aperta: rientrare nel programma").arg(session));
                context->setSession(*s);
            });
        }
        // The session's verdict comes before the function's own, as when it was checked first: a
        // function that asked the server nothing (or refused before it did) waits for it here.
        auto judgeSession = [&] {
            if (ctx->hasSession() && !ctx->sessionChecked() && !ctx->conditioned())
                sql.flush();
        };
        try {
            out.result = fn.impl(*ctx);
        } catch (const SessionExpired&) {
            throw;
        } catch (const Refusal&) {
            judgeSession();
            throw;
        }
        judgeSession();
        out.errDiag = ctx->errDiag();
        out.warning = ctx->warning();
        out.alert = ctx->alert();
        // a call that ran long leaves its session seen as it ends, not as it began
        if (out.result >= 1 && ctx->hasSession() && clock.elapsed() > SessionTouchSeconds * 1000)
            TouchSession(sql, ctx->sessionCode());
    } catch (const SessionExpired& r) {
        out.result = 0;
        out.errDiag = r.message();
        keepEnding = true; // the session was ended before anything else ran
    } catch (const Refusal& r) {
        out.result = 0;
        out.errDiag = r.message();
    }
    // Exceptions other than a refusal leave here: the transaction's destructor rolls back.
    if (out.result >= 1 || keepEnding) {
        committing = true;
        tx.commit();
        committing = false;
        if (ctx && !ctx->wroteAsConditioned()) {
            again = true;
            return out;
        }
    } else {
        tx.rollback();
    }

    for (size_t i = 0; i < fn.params.size(); ++i) {
        if (fn.params[i].dir == ParamDir::Out)
            out.values << (ctx ? ctx->output(int(i)) : QString());
        else
            out.values << (int(i) < args.size() ? args[int(i)] : QString());
    }
    return out;
}

// The call, a loss of the connection said as such, and a wait given up naming whose calls ran then
// (asked once the call's transaction is gone).
CallResult callOnce(QSqlDatabase db, const QString& bodyUser, const StoredFunction& fn, const QStringList& args, bool outermost)
{
    bool committing = false;
    try {
        bool again = false;
        CallResult out = runCall(db, bodyUser, fn, args, committing, true, again);
        if (again)
            out = runCall(db, bodyUser, fn, args, committing, false, again);
        return out;
    } catch (const ConnectionLostError&) {
        throw;
    } catch (const BusyError& e) {
        if (!outermost || !e.holders().empty() || EngineOf(db) != EngineKind::PostgreSQL)
            throw;
        const int si = fn.sessionIndex();
        throw BusyError(RunningCallsOfOthers(db, si >= 0 ? args.value(si).toLongLong() : 0));
    } catch (const DbError& e) {
        if (!ConnectionLostAfterFailure(db))
            throw;
        // only the outermost commit can have reached the server: a savepoint's release decides nothing
        throw ConnectionLostError(committing && outermost ? ConnectionLostError::When::AtCommit : ConnectionLostError::When::BeforeCommit,
            e.message());
    }
}
} // namespace

CallResult ExecuteCall(QSqlDatabase db, const QString& bodyUser, const StoredFunction& fn, const QStringList& args)
{
    // A connection lost by an earlier call is opened again before this one; a call is never repeated,
    // unless it does the same done twice and the loss came before its commit.
    const bool outermost = t_depth.value(db.connectionName()) == 0;
    if (outermost && ConnectionLost(db))
        Reconnect(db);
    try {
        return callOnce(db, bodyUser, fn, args, outermost);
    } catch (const ConnectionLostError& e) {
        if (!fn.repeatAfterLoss || !outermost || e.when() != ConnectionLostError::When::BeforeCommit)
            throw;
    }
    Reconnect(db);
    return callOnce(db, bodyUser, fn, args, outermost);
}

void RunRepeatableInTransaction(QSqlDatabase db, const std::function<void(SqlRunner&)>& work)
{
    if (t_depth.value(db.connectionName()) > 0) {
        RunInTransaction(db, work);
        return;
    }
    if (ConnectionLost(db))
        Reconnect(db);
    try {
        RunInTransaction(db, work);
        return;
    } catch (const ConnectionLostError&) {
    } catch (const DbError&) {
        if (!ConnectionLostAfterFailure(db))
            throw;
    }
    Reconnect(db);
    try {
        RunInTransaction(db, work);
    } catch (const ConnectionLostError&) {
        throw;
    } catch (const DbError& e) {
        if (!ConnectionLostAfterFailure(db))
            throw;
        throw ConnectionLostError(ConnectionLostError::When::BeforeCommit, e.message());
    }
}

CallResult ExecuteCall(QSqlDatabase db, const QString& bodyUser, const QString& package, const QString& function,
    const QStringList& args)
{
    const StoredFunction* fn = FindFunction(package, function);
    if (!fn)
        throw UnknownFunction(QStringLiteral("La funzione %1.%2 non esiste nello schema").arg(package, function));
    return ExecuteCall(db, bodyUser, *fn, args);
}

} // namespace corvan::db
