#pragma once
// Stored functions: C++ functions registered by package and name (both without regard to case), each
// with its declared parameter list. The program reaches them only through the stored-function call;
// the engine runs each call in one transaction on the caller's connection, committed when the Result
// is 1 or more and rolled back otherwise.
//
//     RegisterFunction("PkGestServ", "fnCalcolaTotale",
//         { In("IDRNAZIONE", ParamType::Integer), In("DTARIF", ParamType::Date), SessionParam(),
//           Out("TOTALE") },
//         [](CallContext& c) {
//             if (!c.date("DTARIF"))
//                 return c.fail("Data di riferimento obbligatoria");
//             const QVariant n = c.sql().scalar("SELECT SUM(IMPORTO) FROM CPMOV WHERE IDRNAZIONE = ? "
//                                               "AND DTAMOV <= ?", { c.value("IDRNAZIONE"), c.value("DTARIF") });
//             c.setOutput("TOTALE", Amount::fromCents(n.toLongLong()).toWireText());
//             return 1;
//         });
//
// Inputs arrive as text and are converted to their declared types before the function runs; a text
// that does not convert is refused with an Italian diagnostic and the function is not called.

#include "database/engine/Declare.h"
#include "database/engine/Sql.h"
#include "values/Amount.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <source_location>
#include <vector>

namespace corvan::db {

struct Param {
    QString name; // upper case
    ParamType type = ParamType::Text;
    ParamDir dir = ParamDir::In;
};

Param In(const QString& name, ParamType type = ParamType::Text);
Param Out(const QString& name, ParamType type = ParamType::Text);
Param SessionParam(const QString& name = QStringLiteral("CODSESSIONE"));

class CallContext;
struct CallResult;
using FunctionImpl = std::function<int(CallContext&)>;

// How a function that changes or removes rows stands to the record locks. Every fn...Upd and
// fn...Del says it where it is registered (a test holds them to it):
//     RegisterFunction(...).underHeldLock();                 // RequireHeldLock before writing
//     RegisterFunction(...).withoutLock("why it need not");  // written without a lock on purpose
enum class LockUse { Undeclared, HeldLock, WithoutLock };

struct StoredFunction {
    QString package;
    QString name;
    std::vector<Param> params;
    FunctionImpl impl;
    LockUse lockUse = LockUse::Undeclared;
    QString lockNote; // why a function writes without a lock, or which lock guards it
    // Run once more on a new connection when the first found it lost before committing: only for what
    // does the same done twice (a log-out).
    bool repeatAfterLoss = false;
    // A table the function inserts into: on PostgreSQL the session's check keeps the whole table's
    // lock from being taken until the call ends (HoldAgainstWholeTableLock), a statement fewer.
    QString insertsInto;
    // "file:line" of the registration, and of what replaced or wrapped it since.
    QString registeredAt;
    QStringList changedAt;

    // Declarations of the lock use; return the function for chaining.
    StoredFunction& underHeldLock(const QString& note = QString());
    StoredFunction& withoutLock(const QString& why);
    StoredFunction& repeatedAfterLoss()
    {
        repeatAfterLoss = true;
        return *this;
    }

    QString qualifiedName() const { return package + QLatin1Char('.') + name; }
    // As the data-access layer reports it: Result, the positional parameters and the one parameter
    // beyond them.
    int parameterCount() const { return int(params.size()) + 2; }
    int indexOf(const QString& paramName) const; // -1 when not declared
    int sessionIndex() const;                    // -1 when the function takes no session
};

// Refuses the call: Result 0 with the text as ERRDIAG; everything the call wrote is rolled back.
class Refusal : public DbError {
public:
    using DbError::DbError;
};

class UnknownFunction : public DbError {
public:
    using DbError::DbError;
};

// Registers a function. A second registration of the same package and name from another place is
// refused (DbError naming both places): what replaces or wraps one on purpose says so with
// ReplaceFunction or ExtendFunction. The same place registering again (an entity re-declared by its
// builder, a registration run twice) replaces its own.
StoredFunction& RegisterFunction(const QString& package, const QString& name, std::vector<Param> params,
    FunctionImpl impl, std::source_location where = std::source_location::current());
// Replaces a registered function (DbError when there is none): parameters, implementation and lock
// use are the new ones.
StoredFunction& ReplaceFunction(const QString& package, const QString& name, std::vector<Param> params,
    FunctionImpl impl, std::source_location where = std::source_location::current());
// Puts a function back as it was saved (a test's stub undone).
StoredFunction& ReplaceFunction(
    const StoredFunction& saved, std::source_location where = std::source_location::current());
// Wraps a registered function (DbError when there is none): the wrapper runs in its place and calls
// `inner` for the function as it was; parameters and lock use stay.
using FunctionWrapper = std::function<int(CallContext&, const FunctionImpl& inner)>;
StoredFunction& ExtendFunction(const QString& package, const QString& name, FunctionWrapper wrapper,
    std::source_location where = std::source_location::current());
const StoredFunction* FindFunction(const QString& package, const QString& name);
// "PACKAGE.FUNCTION"
const StoredFunction* FindFunction(const QString& qualifiedName);
QStringList RegisteredFunctionNames();

struct SessionInfo {
    qint64 code = 0;
    qint64 userId = 0;
    QString userName;
    QString computer;
};

class CallContext {
public:
    CallContext(SqlRunner& sql, const StoredFunction& fn, const QString& bodyUser, std::vector<QVariant> values);

    const StoredFunction& function() const { return m_fn; }
    SqlRunner& sql() { return m_sql; }
    // The body's user name ("CORVAN021008"); characters 7 to 12 are the ISTAT code.
    QString bodyUser() const { return m_bodyUser; }
    QString istatCode() const { return m_bodyUser.mid(6, 6); }

    // Converted inputs, by position (0 = first positional parameter) or by declared name. Null when
    // the caller sent an empty text.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    QString text(const QString& name) const { return value(name).toString(); }
    std::optional<qint64> integer(const QString& name) const;
    std::optional<Amount> amount(const QString& name) const;
    std::optional<QDate> date(const QString& name) const;
    QVariantList values(const QStringList& names) const;

    void setOutput(int index, const QString& text);
    void setOutput(const QString& name, const QString& text);
    QString output(int index) const;

    // Diagnostics: fail() returns 0, warn() 500, ask() 600, for `return c.fail("...")`; succeed()
    // returns 1 with a note in LWARNING that the client shows only where it asks for it (what a
    // booking read and booked).
    int fail(const QString& errDiag);
    int warn(const QString& warning);
    int ask(const QString& alert);
    int succeed(const QString& note);
    [[noreturn]] void refuse(const QString& errDiag) { throw Refusal(errDiag); }
    QString errDiag() const { return m_errDiag; }
    QString warning() const { return m_warning; }
    QString alert() const { return m_alert; }

    // The session of the call (the parameter of type Session): checked open before the function
    // reads anything from the server or writes; its code is known from the start, the rest once the
    // check has come back (session() waits for it).
    bool hasSession() const { return m_session.code != 0; }
    const SessionInfo& session() const;
    qint64 sessionCode() const { return m_session.code; }
    void setSession(const SessionInfo& s)
    {
        m_session = s;
        m_sessionChecked = true;
    }
    void setSessionCode(qint64 code) { m_session.code = code; }
    bool sessionChecked() const { return m_sessionChecked; }

    // PostgreSQL, a call of its own (not inside another): the function may send its one write with
    // the call's first statements and the commit, in one exchange, the write conditioned in SQL on
    // what the engine would have checked first (the session fresh and open, no other session's lock).
    bool oneExchange() const { return m_oneExchange; }
    void setOneExchange(bool one) { m_oneExchange = one; }
    // Declares such a write: `written` (sent with ask()) returns a row when it wrote, and `then` reads
    // it after the commit. When it wrote nothing the call is made again the usual way, each check
    // read and judged before anything is written; so the session's check waits for that.
    void writtenOnlyIf(const SqlRunner::Pending& written, std::function<void(const SqlRunner::Pending&)> then)
    {
        m_written = written;
        m_onWritten = std::move(then);
    }
    bool conditioned() const { return m_written.has_value(); }
    // The function's insertsInto table is held against its whole-table lock (by the session's check).
    bool holdsInsertTable() const { return m_holdsInsertTable; }
    void setHoldsInsertTable() { m_holdsInsertTable = true; }
    // After the commit: whether the conditioned write wrote (its `then` done); true without one.
    bool wroteAsConditioned()
    {
        if (!m_written)
            return true;
        if (!m_written->exists())
            return false;
        if (m_onWritten)
            m_onWritten(*m_written);
        return true;
    }

    qint64 nextId(const QString& sequence);
    // A view for this session only: `selectSql` may name the session as :CODSESSIONE. The view is
    // called baseName_<session code>, replaced when it exists, and dropped by fnDropVw or log-out.
    QString createSessionView(const QString& baseName, const QString& selectSql);
    // Work rows of `table` keyed by the session column are deleted by fnDropVw and log-out.
    void registerWorkTable(const QString& table);

    // Another registered function inside this call's transaction (a savepoint of its own).
    CallResult call(const QString& package, const QString& function, const QStringList& args);

private:
    SqlRunner& m_sql;
    const StoredFunction& m_fn;
    QString m_bodyUser;
    std::vector<QVariant> m_values;
    QStringList m_outputs;
    QString m_errDiag, m_warning, m_alert;
    SessionInfo m_session;
    bool m_sessionChecked = false;
    bool m_oneExchange = false;
    bool m_holdsInsertTable = false;
    std::optional<SqlRunner::Pending> m_written;
    std::function<void(const SqlRunner::Pending&)> m_onWritten;
};

// Refuses (Refusal) an amount beyond the program's limit (Amount::MaxCents, either sign), naming
// what it is: every amount a call or a received file brings in is held to it once, where it is read.
void CheckAmountLimit(Amount amount, const QString& what);
// "1.000.000.000.000,00 oltre il limite di 999.999.999.999,99": the reason a record of a received
// file gives for an amount beyond the limit, after the name of its field.
QString AmountBeyondLimitText(Amount amount);

// What a booking of a received file tells when it is done: the records it read (the file's lines that
// are not blank) against those it booked, so that a file booked in part never passes for booked whole.
QString RecordsBookedNote(qsizetype read, qsizetype booked);

// False for a text with a NUL character or a broken UTF-16 surrogate (what invalid UTF-8 becomes).
bool IsValidTextValue(const QString& text);
// Converts one input text to its declared type: empty gives null; a text that does not convert throws
// Refusal with the Italian diagnostic ("Importo non valido per IMPORTO: 'abc'"), and so does an amount
// beyond the limit (CheckAmountLimit).
QVariant ConvertInput(const Param& p, const QString& text);

// ---- registration from a declaration (Declare.h)

// The parameter list a declaration gives, as the engine takes it.
template <class Fn> std::vector<Param> ParamsOf()
{
    static_assert(sf::detail::checked<Fn>());
    std::vector<Param> ps;
    std::apply(
        [&](const auto&... p) {
            (
                [&](const auto& param) {
                    using P = std::remove_cvref_t<decltype(param)>;
                    if constexpr (sf::detail::IsIn<P>::value)
                        ps.push_back(In(QString::fromLatin1(param.name), P::Member::type));
                    else if constexpr (sf::detail::IsOut<P>::value)
                        ps.push_back(Out(QString::fromLatin1(param.name), P::Member::type));
                    else
                        ps.push_back(SessionParam(QString::fromLatin1(param.name)));
                }(p),
                ...);
        },
        Fn::params);
    return ps;
}

template <class Fn>
StoredFunction& Register(FunctionImpl impl, std::source_location where = std::source_location::current())
{
    return RegisterFunction(
        Fn::fn.packageName(), Fn::fn.functionName(), ParamsOf<Fn>(), std::move(impl), where);
}

template <class Fn>
StoredFunction& Replace(FunctionImpl impl, std::source_location where = std::source_location::current())
{
    return ReplaceFunction(
        Fn::fn.packageName(), Fn::fn.functionName(), ParamsOf<Fn>(), std::move(impl), where);
}

// Wraps the function registered for the declaration, whose parameters must be the declared ones.
template <class Fn>
StoredFunction& Extend(FunctionWrapper wrapper, std::source_location where = std::source_location::current());

// Refuses (DbError) a registered function whose parameters are not those of its declaration: the
// check of a function the engine registers itself (an entity's generic ones) against the
// declaration the forms compile against.
void CheckDeclaredParams(const QString& package, const QString& name, const std::vector<Param>& declared);

template <class... Fn> void CheckDeclared()
{
    (CheckDeclaredParams(Fn::fn.packageName(), Fn::fn.functionName(), ParamsOf<Fn>()), ...);
}

template <class Fn> StoredFunction& Extend(FunctionWrapper wrapper, std::source_location where)
{
    CheckDeclared<Fn>();
    return ExtendFunction(Fn::fn.packageName(), Fn::fn.functionName(), std::move(wrapper), where);
}

} // namespace corvan::db
