/*
 * Compiles a small expression language into a tree of nodes and evaluates that tree against an
 * ExpressionContext, which supplies the values of names. Parser reads the text by recursive
 * descent and throws ParseError, which BasicEvaluator::compile turns into a null result and a
 * message. BasicCompiled owns the tree and walks it through eval and callFunction, which call each
 * other. Evaluation leaves the tree unchanged, so one compiled expression serves many rows. The
 * evaluator in use is shared by the whole process behind a mutex, and the built-in one is made on
 * first request.
 */
#include "platform/report/Expression.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace corvan::report {

namespace {

// What an operator or a function does: found once as the text is read, not by its name at every row.
enum class Op {
    // Unknown stands for a function name not in the table: it parses, but evaluates to null. Neg
    // has no entry in opOf, where "-" means Sub; parseUnary sets it directly.
    Unknown, And, Or, Add, Sub, Concat, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, Not, Neg,
    If, Empty, Coalesce, Upper, Lower, Trim, Len, Left, Right, Substr, Str, Format, Abs, ToAmount, ToInt, ToDate, Today, Year, Month, Day
};

// The match is exact and the table is in lower case, so callers pass names already lowered.
Op opOf(const QString& name)
{
    // Built once on the first call and only read after that.
    static const QHash<QString, Op> ops{
        {QStringLiteral("and"), Op::And}, {QStringLiteral("or"), Op::Or}, {QStringLiteral("+"), Op::Add}, {QStringLiteral("-"), Op::Sub},
        {QStringLiteral("&"), Op::Concat}, {QStringLiteral("*"), Op::Mul}, {QStringLiteral("/"), Op::Div}, {QStringLiteral("="), Op::Eq},
        {QStringLiteral("=="), Op::Eq}, {QStringLiteral("<>"), Op::Ne}, {QStringLiteral("!="), Op::Ne}, {QStringLiteral("<"), Op::Lt},
        {QStringLiteral("<="), Op::Le}, {QStringLiteral(">"), Op::Gt}, {QStringLiteral(">="), Op::Ge}, {QStringLiteral("not"), Op::Not},
        {QStringLiteral("if"), Op::If}, {QStringLiteral("iif"), Op::If}, {QStringLiteral("empty"), Op::Empty},
        {QStringLiteral("coalesce"), Op::Coalesce}, {QStringLiteral("upper"), Op::Upper}, {QStringLiteral("lower"), Op::Lower},
        {QStringLiteral("trim"), Op::Trim}, {QStringLiteral("len"), Op::Len}, {QStringLiteral("left"), Op::Left},
        {QStringLiteral("right"), Op::Right}, {QStringLiteral("substr"), Op::Substr}, {QStringLiteral("str"), Op::Str},
        {QStringLiteral("format"), Op::Format}, {QStringLiteral("abs"), Op::Abs}, {QStringLiteral("amount"), Op::ToAmount},
        {QStringLiteral("int"), Op::ToInt}, {QStringLiteral("date"), Op::ToDate}, {QStringLiteral("today"), Op::Today},
        {QStringLiteral("year"), Op::Year}, {QStringLiteral("month"), Op::Month}, {QStringLiteral("day"), Op::Day}};
    return ops.value(name, Op::Unknown);
}

// A fresh node is a Const with an untouched Value, which is how the literal null is made. A Unary
// node has one argument, a Binary node two, and a Call as many as were written.
struct Node {
    enum Kind { Const, Name, Unary, Binary, Call } kind = Const;
    Value constant;
    QString text; // name, operator or function
    Op op = Op::Unknown;
    std::vector<std::unique_ptr<Node>> args;
};

// Thrown from any depth of the parser and caught in compile.
struct ParseError { QString message; };

// One method per precedence level, from loosest to tightest: or, and, comparison, + - &, * /,
// unary, primary. So 1 + 2 * 3 = 7 and x groups as ((1 + (2 * 3)) = 7) and x.
class Parser {
public:
    explicit Parser(const QString& s) : m_s(s) {}

    // Text left over after a complete expression is an error: "1 2" reads the 1, then reports '2'
    // at position 3, counted from 1.
    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        skipWs();
        if (m_i < m_s.size())
            throw ParseError{QStringLiteral("unexpected '%1' at position %2").arg(m_s.mid(m_i, 10)).arg(m_i + 1)};
        return n;
    }

private:
    void skipWs() { while (m_i < m_s.size() && m_s[m_i].isSpace()) ++m_i; }
    // Matches a whole word in any case: the next character must not continue a name, so "or" is
    // not found at the start of "order".
    bool peekWord(const char* w)
    {
        skipWs();
        const QLatin1String lw(w);
        if (m_s.mid(m_i, lw.size()).compare(lw, Qt::CaseInsensitive) != 0) return false;
        const int e = m_i + int(lw.size());
        return e >= m_s.size() || !(m_s[e].isLetterOrNumber() || m_s[e] == QLatin1Char('_'));
    }
    bool acceptWord(const char* w) { if (!peekWord(w)) return false; m_i += int(qstrlen(w)); return true; }
    // Compares only the characters given, so where one operator begins another the longer must be
    // tried first. On a miss nothing but white space has been consumed.
    bool accept(const char* op)
    {
        skipWs();
        const QLatin1String l(op);
        if (m_s.mid(m_i, l.size()) != l) return false;
        m_i += int(l.size());
        return true;
    }
    // Takes ownership of both operands, the left one first in args, as eval expects.
    static std::unique_ptr<Node> bin(const QString& op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary; n->text = op; n->op = opOf(op);
        n->args.push_back(std::move(a)); n->args.push_back(std::move(b));
        return n;
    }
    std::unique_ptr<Node> parseOr()
    {
        // The loop makes equal operators group from the left, each result becoming the left
        // operand of the next.
        auto l = parseAnd();
        while (acceptWord("or")) l = bin(QStringLiteral("or"), std::move(l), parseAnd());
        return l;
    }
    std::unique_ptr<Node> parseAnd()
    {
        auto l = parseCmp();
        while (acceptWord("and")) l = bin(QStringLiteral("and"), std::move(l), parseCmp());
        return l;
    }
    // At most one comparison per level: in a < b < c the second '<' is left over and ends in an
    // error, unless brackets are used.
    std::unique_ptr<Node> parseCmp()
    {
        auto l = parseAdd();
        // Two-character operators come first; otherwise "<=" would be read as "<" and the "="
        // would break the right operand.
        static const char* ops[] = {"<>", "!=", "<=", ">=", "==", "=", "<", ">"};
        for (const char* op : ops)
            if (accept(op)) return bin(QString::fromLatin1(op), std::move(l), parseAdd());
        return l;
    }
    // Groups from the left, so 10 - 3 - 2 is 5. Joining texts with & has the same rank as + and -.
    std::unique_ptr<Node> parseAdd()
    {
        auto l = parseMul();
        for (;;) {
            if (accept("+")) l = bin(QStringLiteral("+"), std::move(l), parseMul());
            else if (accept("-")) l = bin(QStringLiteral("-"), std::move(l), parseMul());
            else if (accept("&")) l = bin(QStringLiteral("&"), std::move(l), parseMul());
            else return l;
        }
    }
    // Operands come from parseUnary, so a sign may follow an operator, as in 2 * -3.
    std::unique_ptr<Node> parseMul()
    {
        auto l = parseUnary();
        for (;;) {
            if (accept("*")) l = bin(QStringLiteral("*"), std::move(l), parseUnary());
            else if (accept("/")) l = bin(QStringLiteral("/"), std::move(l), parseUnary());
            else return l;
        }
    }
    // Calls itself, so signs and nots may be stacked. It binds tighter than comparison: not a = b
    // means (not a) = b.
    std::unique_ptr<Node> parseUnary()
    {
        QString op;
        if (accept("-")) op = QStringLiteral("-");
        else if (acceptWord("not")) op = QStringLiteral("not");
        if (op.isEmpty()) return parsePrimary();
        auto n = std::make_unique<Node>();
        n->kind = Node::Unary; n->text = op; n->op = op == QLatin1String("not") ? Op::Not : Op::Neg;
        n->args.push_back(parseUnary());
        return n;
    }
    std::unique_ptr<Node> parsePrimary()
    {
        skipWs();
        if (m_i >= m_s.size()) throw ParseError{QStringLiteral("unexpected end of expression")};
        const QChar c = m_s[m_i];
        auto n = std::make_unique<Node>();
        // The inner tree is returned as it is; brackets shape the tree but leave no node.
        if (accept("(")) {
            auto inner = parseOr();
            if (!accept(")")) throw ParseError{QStringLiteral("missing ')'")};
            return inner;
        }
        // Either quote may open a text, and the same one closes it. Doubled, it stands for itself:
        // 'it''s' gives it's. The other kind needs no doubling.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            ++m_i;
            QString t;
            while (m_i < m_s.size()) {
                if (m_s[m_i] == c) {
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == c) { t += c; m_i += 2; continue; }
                    break;
                }
                t += m_s[m_i++];
            }
            // The loop stops on the closing quote without consuming it, so reaching the end means
            // there was none.
            if (m_i >= m_s.size()) throw ParseError{QStringLiteral("unterminated text")};
            ++m_i;
            n->constant = Value(t);
            return n;
        }
        // A point counts only when a digit follows, so 12 is an integer, 12.50 a double, and "12."
        // leaves a stray point that is rejected. The minus sign belongs to parseUnary.
        if (c.isDigit()) {
            const int s = m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit()) ++m_i;
            bool dec = false;
            if (m_i + 1 < m_s.size() && m_s[m_i] == QLatin1Char('.') && m_s[m_i + 1].isDigit()) {
                dec = true; ++m_i;
                while (m_i < m_s.size() && m_s[m_i].isDigit()) ++m_i;
            }
            const QString num = m_s.mid(s, m_i - s);
            n->constant = dec ? Value(num.toDouble()) : Value(std::int64_t(num.toLongLong()));
            return n;
        }
        // Points are part of a name, so row.total is a single name and goes to the context whole.
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int s = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_') || m_s[m_i] == QLatin1Char('.'))) ++m_i;
            const QString id = m_s.mid(s, m_i - s);
            // Lowered for keywords and functions only; a plain name keeps its spelling for the
            // lookup.
            const QString low = id.toLower();
            // Tested before names, so true, false and null cannot be used as names of values.
            if (low == QLatin1String("true") || low == QLatin1String("false")) { n->constant = Value::fromBool(low == QLatin1String("true")); return n; }
            if (low == QLatin1String("null")) return n;
            // An opening bracket, even after spaces, makes the name a function; without one, a
            // word like left is an ordinary name. The number of arguments is not checked here, and
            // missing ones evaluate to null.
            if (accept("(")) {
                n->kind = Node::Call; n->text = low; n->op = opOf(low);
                if (!accept(")")) {
                    // Each argument is a full expression, so calls can be nested.
                    do n->args.push_back(parseOr()); while (accept(","));
                    if (!accept(")")) throw ParseError{QStringLiteral("missing ')' after the arguments of %1").arg(id)};
                }
                return n;
            }
            n->kind = Node::Name; n->text = id;
            return n;
        }
        throw ParseError{QStringLiteral("unexpected '%1' at position %2").arg(c).arg(m_i + 1)};
    }

    // Held by reference, so the text must outlive the parser. The tree copies what it keeps and
    // does not need the text afterwards.
    const QString& m_s;
    int m_i = 0;
};

Value multiply(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull()) return {};
    if (a.type() == ValueType::Amount || b.type() == ValueType::Amount) {
        const Value& am = a.type() == ValueType::Amount ? a : b;
        const Value& o = a.type() == ValueType::Amount ? b : a;
        if (o.type() == ValueType::Integer) return Value(am.toAmount() * o.toInt());
        return Value(corvan::Amount::fromCents(std::llround(double(am.toAmount().cents()) * o.toDouble())));
    }
    if (a.type() == ValueType::Integer && b.type() == ValueType::Integer) return Value(a.toInt() * b.toInt());
    return Value(a.toDouble() * b.toDouble());
}

// A null operand or a zero divisor gives null. An amount divided by a number stays an amount
// rounded to the cent: 10.00 / 3 gives 3.33. Everything else is a plain double, so two amounts
// give their ratio, 50.00 / 200.00 = 0.25, and 7 / 2 is 3.5.
Value divide(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull() || b.toDouble() == 0) return {};
    if (a.type() == ValueType::Amount && b.type() != ValueType::Amount)
        return Value(corvan::Amount::fromCents(std::llround(double(a.toAmount().cents()) / b.toDouble())));
    return Value(a.toDouble() / b.toDouble());
}

// Declared ahead because callFunction evaluates its arguments through it.
Value eval(const Node& n, const ExpressionContext& ctx);

Value callFunction(const Node& n, const ExpressionContext& ctx)
{
    const auto& a = n.args;
    // Evaluates an argument when asked and not before; one that was not written counts as null.
    auto arg = [&](size_t i) { return i < a.size() ? eval(*a[i], ctx) : Value(); };
    switch (n.op) {
    // Only the chosen branch is evaluated, and a missing third argument gives null.
    case Op::If: return arg(0).toBool() ? arg(1) : arg(2);
    case Op::Empty: return Value::fromBool(arg(0).isNull());
    // Stops at the first value that is not null, leaving later arguments unevaluated.
    case Op::Coalesce: { for (size_t i = 0; i < a.size(); ++i) { Value v = arg(i); if (!v.isNull()) return v; } return {}; }
    case Op::Upper: return Value(arg(0).toText().toUpper());
    case Op::Lower: return Value(arg(0).toText().toLower());
    case Op::Trim: return Value(arg(0).toText().trimmed());
    case Op::Len: return Value(std::int64_t(arg(0).toText().size()));
    case Op::Left: return Value(arg(0).toText().left(int(arg(1).toInt())));
    case Op::Right: return Value(arg(0).toText().right(int(arg(1).toInt())));
    // Positions count from 1: substr('ABCDE', 2, 3) starts at index 1 and gives BCD. Without a
    // length it runs to the end.
    case Op::Substr: {
        const QString s = arg(0).toText();
        const int start = int(arg(1).toInt()) - 1;
        return Value(a.size() > 2 ? s.mid(start, int(arg(2).toInt())) : s.mid(start));
    }
    case Op::Str: return Value(arg(0).toText());
    case Op::Format: return Value(formatValue(arg(0), arg(1).toText()));
    // Kept in v so the argument is evaluated once, though it is used up to three times.
    case Op::Abs: { Value v = arg(0); return Value::compare(v, Value(0)) < 0 ? Value(0) - v : v; }
    case Op::ToAmount: return Value(arg(0).toAmount());
    case Op::ToInt: return Value(arg(0).toInt());
    case Op::ToDate: return Value(arg(0).toDate());
    case Op::Today: return Value(QDate::currentDate());
    // An invalid date gives null here and in month and day, since QDate would answer 0.
    case Op::Year: { QDate d = arg(0).toDate(); return d.isValid() ? Value(d.year()) : Value(); }
    case Op::Month: { QDate d = arg(0).toDate(); return d.isValid() ? Value(d.month()) : Value(); }
    case Op::Day: { QDate d = arg(0).toDate(); return d.isValid() ? Value(d.day()) : Value(); }
    default: return {};
    }
}

Value eval(const Node& n, const ExpressionContext& ctx)
{
    switch (n.kind) {
    case Node::Const: return n.constant;
    case Node::Name: return ctx.lookup(n.text);
    case Node::Call: return callFunction(n, ctx);
    case Node::Unary: {
        const Value v = eval(*n.args[0], ctx);
        if (n.op == Op::Not) return Value::fromBool(!v.toBool());
        // Negation is a subtraction from zero, so the result follows the rules of Value's minus.
        return Value(0) - v;
    }
    case Node::Binary: {
        // And and Or come before the shared evaluation below, so the right side is skipped when
        // the left decides. The result is a Boolean, not one of the operands.
        if (n.op == Op::And) return Value::fromBool(eval(*n.args[0], ctx).toBool() && eval(*n.args[1], ctx).toBool());
        if (n.op == Op::Or) return Value::fromBool(eval(*n.args[0], ctx).toBool() || eval(*n.args[1], ctx).toBool());
        // All other operators need both sides, evaluated once each.
        const Value l = eval(*n.args[0], ctx), r = eval(*n.args[1], ctx);
        switch (n.op) {
        case Op::Add: return l + r;
        case Op::Sub: return l - r;
        case Op::Concat: return Value(l.toText() + r.toText());
        case Op::Mul: return multiply(l, r);
        case Op::Div: return divide(l, r);
        case Op::Eq: return Value::fromBool(Value::compare(l, r) == 0);
        case Op::Ne: return Value::fromBool(Value::compare(l, r) != 0);
        case Op::Lt: return Value::fromBool(Value::compare(l, r) < 0);
        case Op::Le: return Value::fromBool(Value::compare(l, r) <= 0);
        case Op::Gt: return Value::fromBool(Value::compare(l, r) > 0);
        case Op::Ge: return Value::fromBool(Value::compare(l, r) >= 0);
        default: return {};
        }
    }
    }
    return {};
}

// Walks the tree depth first and lists each name once, ignoring case and keeping the first
// spelling: Total + TOTAL gives Total.
void collectNames(const Node& n, QStringList& out)
{
    if (n.kind == Node::Name && !out.contains(n.text, Qt::CaseInsensitive)) out << n.text;
    for (const auto& a : n.args) collectNames(*a, out);
}

class BasicCompiled : public CompiledExpression {
public:
    // Names are gathered once here, as the tree does not change later. The root must not be null.
    explicit BasicCompiled(std::unique_ptr<Node> root) : m_root(std::move(root)) { collectNames(*m_root, m_names); }
    Value evaluate(const ExpressionContext& ctx) const override { return eval(*m_root, ctx); }
    QStringList names() const override { return m_names; }
private:
    std::unique_ptr<Node> m_root;
    QStringList m_names;
};

// Guards g_evaluator, which is read and replaced under this lock.
std::mutex g_mutex;
std::shared_ptr<ExpressionEvaluator> g_evaluator;

} // namespace

// A syntax error gives null and, if error is set, its message; on success error is left as it was.
std::unique_ptr<CompiledExpression> BasicEvaluator::compile(const QString& text, QString* error) const
{
    try {
        // The parser lives only inside this call, so its reference to text stays valid.
        Parser p(text);
        return std::make_unique<BasicCompiled>(p.parseAll());
    } catch (const ParseError& e) {
        if (error) *error = e.message;
        return nullptr;
    }
}

// Passing null brings back the built-in evaluator at the next request.
void setExpressionEvaluator(std::shared_ptr<ExpressionEvaluator> e)
{
    std::lock_guard lock(g_mutex);
    g_evaluator = std::move(e);
}

// The caller gets shared ownership, so an evaluator being used stays alive even if another is set
// meanwhile.
std::shared_ptr<ExpressionEvaluator> expressionEvaluator()
{
    std::lock_guard lock(g_mutex);
    if (!g_evaluator) g_evaluator = std::make_shared<BasicEvaluator>();
    return g_evaluator;
}

} // namespace corvan::report
