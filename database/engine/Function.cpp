/*
 * Keeps one process-wide table of functions keyed by package and name, and supplies what a running
 * function body works with. Registration adds entries, replacement and extension change them in
 * place, and lookups return pointers into the same table, so a pointer obtained earlier sees later
 * changes. Call arguments arrive as text: ConvertInput turns each into a typed value or refuses
 * it, and CallContext holds those values, reads them back by parameter name and collects the
 * outputs. A body ends by returning the code from fail, succeed, warn or ask, while the matching
 * text stays in the context.
 */
#include "database/engine/Function.h"

#include "values/Formats.h"
#include "database/engine/Call.h"
#include "database/engine/Session.h"
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <cstdio>
#include <deque>

namespace corvan::db {

// Names are stored in upper case here because indexOf upper-cases only the name it is asked for
// and then compares exactly. A Param built by hand with lower-case letters would not be found.
Param In(const QString& name, ParamType type) { return Param { name.toUpper(), type, ParamDir::In }; }
Param Out(const QString& name, ParamType type) { return Param { name.toUpper(), type, ParamDir::Out }; }
Param SessionParam(const QString& name) { return Param { name.toUpper(), ParamType::Session, ParamDir::In }; }

// Position in declaration order, which is also the index into the context's values and outputs; -1
// when the name is not declared.
int StoredFunction::indexOf(const QString& paramName) const
{
    const QString n = paramName.toUpper();
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n)
            return int(i);
    return -1;
}

// The first input parameter of type Session, or -1 for a function that declares none.
int StoredFunction::sessionIndex() const
{
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].type == ParamType::Session && params[i].dir == ParamDir::In)
            return int(i);
    return -1;
}

namespace {
// The mutex covers both containers. byName points into the deque, whose push_back leaves existing
// elements where they are; a vector would move them and leave the pointers dangling.
struct Registry {
    QMutex mutex;
    std::deque<StoredFunction> functions; // stable addresses; replaced entries are overwritten
    QHash<QString, StoredFunction*> byName;
};

// Built on first use, so a registration made during static initialisation of another source file
// finds it ready, whatever the initialisation order.
Registry& registry()
{
    static Registry r;
    return r;
}

// Makes lookups case-insensitive: "PkGestServ" and "fnCPNazioneIns" give
// "PKGESTSERV.FNCPNAZIONEINS".
QString keyOf(const QString& package, const QString& name) { return package.toUpper() + QLatin1Char('.') + name.toUpper(); }

// The lookups run this before they take the registry mutex. QMutex is not recursive, so a
// registration made from here with the mutex already held would deadlock.
void ensureEngine() { RegisterEngineDatabase(); }
} // namespace

// Use and note are set together, and a later call of this or withoutLock replaces both. Replacing
// the function with a new body starts from the default again, so the declaration has to be chained
// to that result too.
StoredFunction& StoredFunction::underHeldLock(const QString& note)
{
    lockUse = LockUse::HeldLock;
    lockNote = note;
    return *this;
}

StoredFunction& StoredFunction::withoutLock(const QString& why)
{
    lockUse = LockUse::WithoutLock;
    lockNote = why;
    return *this;
}

namespace
{
QString placeOf(const std::source_location& where)
{
    QString file = QString::fromUtf8(where.file_name());
    // the path inside the checkout
    for (const char* root : { "/database/", "/core/", "/testing/", "/bench/" })
        if (const qsizetype at = file.lastIndexOf(QLatin1String(root)); at >= 0) {
            // One past the match, to drop the leading slash.
            file = file.mid(at + 1);
            break;
        }
    return file + QLatin1Char(':') + QString::number(where.line());
}

// Finds an entry that must already exist and throws DbError otherwise; `what` opens the message
// with the attempted action. It takes no lock itself, so the caller must hold the registry mutex.
StoredFunction* registered(Registry& r, const QString& package, const QString& name, const char* what)
{
    StoredFunction* existing = r.byName.value(keyOf(package, name));
    if (!existing)
        throw DbError(QStringLiteral("%1 di %2.%3, che non è registrata")
                          .arg(QString::fromLatin1(what), package, name));
    return existing;
}
} // namespace

// Adds a function, or overwrites it when the same source place registers it again, as an entity
// does while its builder methods run. A second registration from another place throws, so two
// declarations cannot silently shadow each other.
StoredFunction& RegisterFunction(const QString& package, const QString& name, std::vector<Param> params,
    FunctionImpl impl, std::source_location where)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = keyOf(package, name);
    StoredFunction fn;
    fn.package = package;
    fn.name = name;
    fn.params = std::move(params);
    fn.impl = std::move(impl);
    fn.registeredAt = placeOf(where);
    if (StoredFunction* existing = r.byName.value(key)) {
        if (existing->registeredAt != fn.registeredAt)
            throw DbError(QStringLiteral("La funzione %1.%2 è registrata due volte: in %3 e in %4")
                              .arg(package, name, existing->registeredAt, fn.registeredAt));
        *existing = std::move(fn);
        return *existing;
    }
    r.functions.push_back(std::move(fn));
    r.byName.insert(key, &r.functions.back());
    return r.functions.back();
}

// Swaps parameters and body of a registered function. The original names and place of registration
// are kept, so a repeated registration from that place is still accepted, and this place is
// appended to the history of changes. Wrappers added by ExtendFunction go with the old body.
StoredFunction& ReplaceFunction(const QString& package, const QString& name, std::vector<Param> params,
    FunctionImpl impl, std::source_location where)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    StoredFunction* existing = registered(r, package, name, "Sostituzione");
    StoredFunction fn;
    fn.package = existing->package;
    fn.name = existing->name;
    fn.params = std::move(params);
    fn.impl = std::move(impl);
    fn.registeredAt = existing->registeredAt;
    fn.changedAt = existing->changedAt;
    fn.changedAt << placeOf(where);
    *existing = std::move(fn);
    return *existing;
}

// Puts back a copy taken earlier, with its parameters, body and lock declaration. The history
// becomes that of the copy plus this place; changes recorded after the copy was taken drop out.
StoredFunction& ReplaceFunction(const StoredFunction& saved, std::source_location where)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    StoredFunction* existing = registered(r, saved.package, saved.name, "Ripristino");
    StoredFunction fn = saved;
    fn.changedAt << placeOf(where);
    *existing = std::move(fn);
    return *existing;
}

// Wraps the current body and leaves parameters and lock declaration alone. The wrapper decides
// whether and when `inner` runs; with two extensions, the later one is outermost.
StoredFunction& ExtendFunction(
    const QString& package, const QString& name, FunctionWrapper wrapper, std::source_location where)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    StoredFunction* existing = registered(r, package, name, "Estensione");
    // The old body is moved into the lambda before the lambda replaces it. Reaching it through the
    // entry at call time instead would make the wrapper call itself without end.
    existing->impl = [inner = std::move(existing->impl), wrapper = std::move(wrapper)](
                         CallContext& c) { return wrapper(c, inner); };
    existing->changedAt << placeOf(where);
    return *existing;
}

// Compares two parameter lists by their printed form, so order, direction, name and type all
// count, and the same text serves the error message. An input prints as "NAME Integer", an output
// as "OUT NAME Integer".
void CheckDeclaredParams(const QString& package, const QString& name, const std::vector<Param>& declared)
{
    const StoredFunction* fn = nullptr;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        fn = registered(r, package, name, "Verifica della dichiarazione");
    }
    // Indexed by the numeric value of ParamType: a new type needs its name here at the same
    // position.
    static const char* const typeNames[] = { "Text", "Integer", "Amount", "Date", "Flag", "Rate", "Session" };
    auto text = [](const std::vector<Param>& ps) {
        QStringList parts;
        for (const Param& p : ps)
            parts << QStringLiteral("%1%2 %3").arg(
                p.dir == ParamDir::Out ? QStringLiteral("OUT ") : QString(), p.name,
                QLatin1String(typeNames[int(p.type)]));
        return parts.join(QStringLiteral(", "));
    };
    const QString have = text(fn->params), want = text(declared);
    if (have != want)
        throw DbError(QStringLiteral("I parametri di %1.%2 (%3) non sono quelli dichiarati (%4)")
                          .arg(package, name, have, want));
}

// Returns null for an unknown function. The pointer stays valid while the process runs, though a
// replacement changes what it points to.
const StoredFunction* FindFunction(const QString& package, const QString& name)
{
    ensureEngine();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.byName.value(keyOf(package, name));
}

const StoredFunction* FindFunction(const QString& qualifiedName)
{
    const int dot = qualifiedName.indexOf(QLatin1Char('.'));
    // Refuses a name with no dot (-1) and one that starts with a dot (0). The split is at the
    // first dot; later ones stay in the function name.
    if (dot <= 0)
        return nullptr;
    return FindFunction(qualifiedName.left(dot), qualifiedName.mid(dot + 1));
}

QStringList RegisteredFunctionNames()
{
    ensureEngine();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names;
    for (const StoredFunction& f : r.functions)
        names << f.qualifiedName();
    // The deque holds registration order, so the names are sorted for a stable list.
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Accepts text without null characters whose surrogates all come in pairs, high before low. D83D
// DE00 passes; D83D at the end, or DE00 alone, does not. Empty text is valid.
bool IsValidTextValue(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() == 0)
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half just checked, so a low surrogate met by the loop is always
            // one without its high half.
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

namespace {
// What most integer arguments are: a sign at most and up to 18 ASCII digits.
bool isPlainInteger(const QString& text)
{
    // front() needs a non-empty text, which ConvertInput ensures by returning early.
    const qsizetype start = text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+') ? 1 : 0;
    const qsizetype digits = text.size() - start;
    // Eighteen digits always fit in a qint64, whose maximum has nineteen, so toLongLong cannot
    // overflow. "+" alone has no digits and fails here.
    if (digits < 1 || digits > 18)
        return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

// "YYYY-MM-DD" of every date argument, without the cost of formatting by pattern.
QString isoDate(const QDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(text);
}
} // namespace

void CheckAmountLimit(Amount amount, const QString& what)
{
    if (amount.withinLimit())
        return;
    // All three texts are filled by one arg() call, so a "%2" inside `what` is not taken for a
    // placeholder.
    throw Refusal(QCoreApplication::translate("corvan::db::AmountLimit", "Importo fuori dal limite per %1: %2 (al massimo %3 in valore assoluto).")
                      .arg(what, FormatAmount(amount), FormatAmount(Amount::max())));
}

QString RecordsBookedNote(qsizetype read, qsizetype booked)
{
    return QCoreApplication::translate("corvan::db::RecordsBooked", "Record letti: %1, registrati: %2.").arg(read).arg(booked);
}

QString AmountBeyondLimitText(Amount amount)
{
    return QCoreApplication::translate("corvan::db::AmountLimit", "%1 oltre il limite di %2")
        .arg(FormatAmount(amount), FormatAmount(Amount::max()));
}

// Empty text becomes a null value for every type, before any check. Otherwise the result has the
// form the typed getters of CallContext expect: integers and cents as 64-bit numbers, dates as ISO
// text. Bad input throws Refusal with the parameter's name or, for a session, its own message.
QVariant ConvertInput(const Param& p, const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    // PostgreSQL refuses these and SQLite would cut or keep them: both engines refuse them here alike.
    if (!IsValidTextValue(text))
        throw Refusal(QStringLiteral("Valore non valido per %1: contiene caratteri nulli o non UTF-8").arg(p.name));
    switch (p.type) {
    case ParamType::Text:
        return text;
    case ParamType::Integer:
    case ParamType::Session: {
        // Spares the common case the regular expression.
        if (isPlainInteger(text))
            return text.toLongLong();
        // Keys come from data sets whose numbers may carry a zero fraction ("12,0").
        static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d{1,18})(?:[.,]0*)?\\s*$"));
        const auto m = re.match(text);
        if (!m.hasMatch()) {
            if (p.type == ParamType::Session)
                throw Refusal(QStringLiteral("Codice di sessione non valido: '%1'").arg(text));
            throw Refusal(QStringLiteral("Numero non valido per %1: '%2'").arg(p.name, text));
        }
        return m.captured(1).toLongLong();
    }
    case ParamType::Amount: {
        const auto a = Amount::parse(text);
        if (!a)
            throw Refusal(QStringLiteral("Importo non valido per %1: '%2'").arg(p.name, text));
        CheckAmountLimit(*a, p.name);
        return QVariant::fromValue<qint64>(a->cents());
    }
    case ParamType::Date: {
        const auto d = ParseDate(text);
        if (!d)
            throw Refusal(QStringLiteral("Data non valida per %1: '%2'").arg(p.name, text));
        return isoDate(*d);
    }
    case ParamType::Flag:
        // Exactly one UTF-16 unit, so a character outside the basic plane, which takes two, is
        // refused.
        if (text.size() != 1)
            throw Refusal(QStringLiteral("Valore non valido per %1: '%2'").arg(p.name, text));
        return text;
    case ParamType::Rate: {
        // Up to five integer digits and four decimals. "12,5" becomes "12.5" and stays text, which
        // avoids binary rounding; "5," and "1,23456" are refused.
        static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d{1,5})(?:[.,](\\d{1,4}))?\\s*$"));
        const auto m = re.match(text);
        if (!m.hasMatch())
            throw Refusal(QStringLiteral("Percentuale non valida per %1: '%2'").arg(p.name, text));
        QString s = m.captured(1) + m.captured(2);
        if (!m.captured(3).isEmpty())
            s += QLatin1Char('.') + m.captured(3);
        return s;
    }
    }
    return text;
}

CallContext::CallContext(SqlRunner& sql, const StoredFunction& fn, const QString& bodyUser, std::vector<QVariant> values)
    : m_sql(sql)
    , m_fn(fn)
    , m_bodyUser(bodyUser)
    , m_values(std::move(values))
{
    // Arguments not supplied become null values and surplus ones are dropped, so an index valid
    // for the parameters is valid for the values. Outputs also get one slot per parameter, inputs
    // included, to share that index.
    m_values.resize(fn.params.size());
    for (size_t i = 0; i < fn.params.size(); ++i)
        m_outputs << QString();
}

const SessionInfo& CallContext::session() const
{
    // While the session is still unchecked, the runner's pending work is flushed before the
    // session data is handed out.
    if (hasSession() && !m_sessionChecked)
        m_sql.flush();
    return m_session;
}

// Counts from 0, but the error message counts from 1. A wrong index or name is a programming error
// and throws DbError, not a Refusal.
QVariant CallContext::value(int index) const
{
    if (index < 0 || index >= int(m_values.size()))
        throw DbError(QStringLiteral("Parametro %1 inesistente in %2").arg(index + 1).arg(m_fn.qualifiedName()));
    return m_values[size_t(index)];
}

QVariant CallContext::value(const QString& name) const
{
    const int i = m_fn.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Parametro %1 inesistente in %2").arg(name, m_fn.qualifiedName()));
    return m_values[size_t(i)];
}

// An empty result means the argument was empty, which keeps it distinct from 0; amount and date
// follow the same rule.
std::optional<qint64> CallContext::integer(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

std::optional<Amount> CallContext::amount(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return std::nullopt;
    // The stored number is already in cents, as ConvertInput left it, so it must not be parsed
    // again.
    return Amount::fromCents(v.toLongLong());
}

std::optional<QDate> CallContext::date(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return std::nullopt;
    return ParseIsoDate(v.toString());
}

QVariantList CallContext::values(const QStringList& names) const
{
    QVariantList list;
    for (const QString& n : names)
        list << value(n);
    return list;
}

void CallContext::setOutput(int index, const QString& text)
{
    if (index < 0 || index >= m_outputs.size())
        throw DbError(QStringLiteral("Parametro %1 inesistente in %2").arg(index + 1).arg(m_fn.qualifiedName()));
    m_outputs[index] = text;
}

void CallContext::setOutput(const QString& name, const QString& text)
{
    const int i = m_fn.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Parametro %1 inesistente in %2").arg(name, m_fn.qualifiedName()));
    m_outputs[i] = text;
}

// Out of range gives an empty string here, whereas setOutput throws.
QString CallContext::output(int index) const { return m_outputs.value(index); }

// Stores the message and returns 0 without throwing: the body goes on unless it returns this value
// itself. The same holds for warn (500), succeed (1) and ask (600).
int CallContext::fail(const QString& errDiag)
{
    m_errDiag = errDiag;
    return 0;
}

int CallContext::warn(const QString& warning)
{
    m_warning = warning;
    return 500;
}

int CallContext::succeed(const QString& note)
{
    // Shares the field of warn, so the later of the two texts is the one kept; the return code
    // tells them apart.
    m_warning = note;
    return 1;
}

int CallContext::ask(const QString& alert)
{
    m_alert = alert;
    return 600;
}

qint64 CallContext::nextId(const QString& sequence) { return NextId(m_sql, sequence); }

// Runs another function on the same database and for the same body user. The arguments are text,
// as in an outer call, not values already converted.
CallResult CallContext::call(const QString& package, const QString& function, const QStringList& args)
{
    return ExecuteCall(m_sql.database(), m_bodyUser, package, function, args);
}

} // namespace corvan::db
