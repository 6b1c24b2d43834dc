/*
 * Turns formulas and small Pascal-like scripts into lists of operations that run over value slots.
 * ExprCompiler works in two passes: Parse splits a text from the top down into a tree of ExprNode,
 * trying one reading after another until one fits, and Emit walks the tree, resolves names to
 * slots and appends the operations in running order. StatementCompiler reads tokens from the
 * scanner, builds the statement records and passes each piece of expression text to ExprCompiler.
 * They share one CompileContext, which supplies the variable sets, takes in constants and
 * temporary results, and carries the source position stamped on operations.
 */
#include "expressions/ExprCompiler.h"
#include "expressions/ExFuncs.h"
#include "expressions/ExPars.h"
#include "expressions/ObjectTable.h"
#include "expressions/RegClasses.h"
#include "expressions/Vars.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace corvan::expr {

// One recognised piece of an expression; kind decides which of the fields carry a meaning. The
// memo in Operand can hand out the same node for equal text, so a node is not changed once it has
// been returned.
struct ExprNode {
    enum Kind { Var, Const, Comp, DBField, Op };
    Kind kind = Var;
    QString text;  // variable name, component name, data-source text, array or call text
    QString field; // data field
    Value value;   // constant
    std::uint8_t opcode = 0;
    std::vector<ExprNodeP> kids; // operands in order (object first for member operations)
    TFuncObj* func = nullptr;
    TEvalObj* userFunc = nullptr;
    QString name;
    int memberIndex = -1;
    ExprDataSet* dataSet = nullptr;
};

namespace {

// Bit flags for the forms Simple() may try, with which a caller rules out readings that do not fit
// its position.
enum Form : unsigned {
    FVar = 1, FComp = 2, FDBField = 4, FConst = 8, FString = 16, FParen = 32, FNeg = 64, FPower = 128,
    FIndex = 256, FCall = 512, FMember = 1024
};

struct OperatorDef { const char* text; std::uint8_t code; bool word; };
// The index is the precedence: lower entries bind weaker and are split first. TryOperator also
// relies on fixed places, with minus at 12, DIV, MOD and / at 14 to 16, and the prefix operators
// at 17 and 18, so a new entry means adjusting those tests and the loop limit.
const OperatorDef Operators[19] = {
    {"OR", 21, true}, {"XOR", 20, true}, {"AND", 22, true}, {"=", 18, false}, {"<>", 19, false},
    {"<", 14, false}, {"<=", 15, false}, {">", 16, false}, {">=", 17, false}, {"SHL", 25, true},
    {"SHR", 26, true}, {"+", 3, false}, {"-", 4, false}, {"*", 5, false}, {"DIV", 8, true},
    {"MOD", 7, true}, {"/", 6, false}, {"NOT", 23, true}, {"~", 24, false},
};

// Which positions of text lie inside double-quoted strings.
std::vector<bool> QuoteMask(const QString& t)
{
    // The quote marks count as inside. A doubled quote closes the string and opens it again at
    // once, so in "a""b" all six positions are marked.
    std::vector<bool> m(std::size_t(t.size()), false);
    bool inside = false;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('"')) { m[std::size_t(i)] = true; inside = !inside; continue; }
        m[std::size_t(i)] = inside;
    }
    return m;
}

// Parentheses balance counted from the right, outside strings.
bool Balanced(const QString& t)
{
    // Counting from the right refuses a)+(b, although its numbers of parentheses agree: the
    // opening one is met before any closing one and n drops to -1. Square brackets are not
    // counted, and an empty text is balanced.
    auto mask = QuoteMask(t);
    int n = 0;
    for (int i = int(t.size()) - 1; i >= 0; --i) {
        if (mask[std::size_t(i)]) continue;
        if (t[i] == QLatin1Char(')')) ++n;
        else if (t[i] == QLatin1Char('(')) { --n; if (n < 0) return false; }
    }
    return n == 0;
}

// Whether t is one pair of parentheses around the rest.
bool Enclosed(const QString& t)
{
    if (t.size() < 2 || t[0] != QLatin1Char('(') || t[t.size() - 1] != QLatin1Char(')')) return false;
    auto mask = QuoteMask(t);
    // The first parenthesis has to close at the last character. In (a)+(b) the depth is back at 0
    // at index 2, so the text is not one enclosed piece.
    int depth = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (mask[std::size_t(i)]) continue;
        if (t[i] == QLatin1Char('(')) ++depth;
        else if (t[i] == QLatin1Char(')')) { --depth; if (depth == 0) return i == t.size() - 1; }
    }
    return false;
}

int FindFirstOutside(const QString& t, QChar c)
{
    auto mask = QuoteMask(t);
    for (int i = 0; i < t.size(); ++i)
        if (!mask[std::size_t(i)] && t[i] == c) return i;
    return -1;
}

bool ParseDateLiteral(const QString& p, Value& out)
{
    // Twelve characters are just enough for 'dd/mm/yyyy' with its quotes.
    if (p.size() < 3 || p.size() > 12 || p[0] != QLatin1Char('\'') || p[p.size() - 1] != QLatin1Char('\'')) return false;
    const QStringList parts = p.mid(1, p.size() - 2).trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3) return false;
    bool ok1, ok2, ok3;
    int d = parts[0].toInt(&ok1), m = parts[1].toInt(&ok2), y = parts[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return false;
    // A year of one or two digits gets a century: 49 becomes 2049 and 50 becomes 1950. Longer
    // years are taken as written.
    if (parts[2].size() <= 2) y += y < 50 ? 2000 : 1900;
    // The order is day, month, year. A day that does not exist, such as 31/2/24, is refused here
    // and not rolled over into March.
    QDate date(y, m, d);
    if (!date.isValid()) return false;
    out.setDate(DateToSerial(y, m, d));
    return true;
}

QString WithoutDots(const QString& s) { return RemoveChar(s, QLatin1Char('.')); }

} // namespace

// Looks a component up without regard to case. A plain name is tried as the owner form itself,
// then among its children at any depth, then as Application or Screen; in a dotted name the first
// part picks the form and the rest a component within it.
QObject* FindComponentByName(QObject* ownerForm, const QString& name)
{
    auto childNamed = [](QObject* parent, const QString& n) -> QObject* {
        if (!parent) return nullptr;
        const auto children = parent->findChildren<QObject*>();
        for (QObject* c : children)
            if (c->objectName().compare(n, Qt::CaseInsensitive) == 0) return c;
        return nullptr;
    };
    int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        QString formName = name.left(dot), comp = name.mid(dot + 1);
        QObject* form = nullptr;
        if (ownerForm && ownerForm->objectName().compare(formName, Qt::CaseInsensitive) == 0) form = ownerForm;
        // Top-level widgets are asked for only under a QApplication, so the lookup also works in a
        // program that runs without widgets.
        if (!form && qobject_cast<QApplication*>(QCoreApplication::instance()))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName().compare(formName, Qt::CaseInsensitive) == 0) { form = w; break; }
        // When no form matched, childNamed receives null and answers null; a dotted name does not
        // go on to the searches below.
        return childNamed(form, comp);
    }
    if (ownerForm && (name.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0
                      || ownerForm->objectName().compare(name, Qt::CaseInsensitive) == 0))
        return ownerForm;
    if (QObject* c = childNamed(ownerForm, name)) return c;
    if (name.compare(QLatin1String("Application"), Qt::CaseInsensitive) == 0) return QCoreApplication::instance();
    if (name.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::primaryScreen();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Recognition

bool ExprCompiler::IsVariableName(const QString& name) const
{
    // A percent sign followed by digits, as in %0, names a parameter and needs no declaration.
    if (name.size() >= 2 && name[0] == QLatin1Char('%')) {
        for (int i = 1; i < name.size(); ++i)
            if (!name[i].isDigit()) return false;
        return true;
    }
    if (!IsIdentifier(name)) return false;
    if (m_ctx.userVars && m_ctx.userVars->FindVariable(name)) return true;
    if (m_ctx.locals && m_ctx.locals->FindVariable(name)) return true;
    // With a list for unknown names at hand, an undeclared identifier passes as a variable unless
    // it is reserved. Because variables are tried before constants, PI or TRUE then reach
    // TryConstant only if IsReservedWord covers them.
    if (m_ctx.unknownVars) {
        if (m_ctx.unknownVars->FindVariable(name)) return true;
        return !IsReservedWord(name);
    }
    return false;
}

ExprNodeP ExprCompiler::TryVariable(const QString& p)
{
    if (!IsVariableName(p)) return nullptr;
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::Var;
    n->text = p;
    return n;
}

ExprNodeP ExprCompiler::TryComponent(const QString& p)
{
    // Only the shape [Name] or [Form.Name] is checked here; the component itself is looked up in
    // Emit. Blanks around the parts are dropped, so [ Form1 . Edit1 ] gives Form1.Edit1.
    if (p.size() < 3 || p[0] != QLatin1Char('[') || p[p.size() - 1] != QLatin1Char(']')) return nullptr;
    QString inner = p.mid(1, p.size() - 2).trimmed();
    const QStringList parts = inner.split(QLatin1Char('.'));
    if (parts.size() > 2) return nullptr;
    for (const QString& part : parts)
        if (!IsIdentifier(part.trimmed())) return nullptr;
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::Comp;
    n->text = parts.size() == 2 ? parts[0].trimmed() + QLatin1Char('.') + parts[1].trimmed() : inner;
    return n;
}

ExprNodeP ExprCompiler::TryDBField(const QString& p)
{
    if (p.size() < 4 || p[0] != QLatin1Char('[')) return nullptr;
    int close = p.indexOf(QLatin1Char(']'));
    if (close < 0 || close + 1 >= p.size() || p[close + 1] != QLatin1Char('.')) return nullptr;
    QString ds = p.mid(1, close - 1).trimmed();
    QString field = p.mid(close + 2).trimmed();
    if (field.isEmpty() || field.size() > 50 || !IsIdentifier(field)) return nullptr;
    auto* dataSet = qobject_cast<ExprDataSet*>(FindComponentByName(m_ctx.owner ? m_ctx.owner->ownerComponent() : nullptr, ds));
    // The text counts as a data field only if the component is a data set that has the field.
    // Otherwise null leaves the same text to TryMember, which reads it as member access.
    if (!dataSet || !dataSet->hasField(field)) return nullptr;
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::DBField;
    n->text = ds;
    n->field = field;
    n->dataSet = dataSet;
    return n;
}

ExprNodeP ExprCompiler::TryConstant(const QString& p)
{
    // Hex digits are read as unsigned and then cast to 32 bits, so the digits FFFFFFFF give -1.
    // Only the last branch, the number literal, can turn ok to false.
    Value v;
    bool ok = true;
    if (p.compare(QLatin1String("PI"), Qt::CaseInsensitive) == 0) v.setDouble(3.1415926535897932385);
    else if (p.compare(QLatin1String("-PI"), Qt::CaseInsensitive) == 0) v.setDouble(-3.1415926535897932385);
    else if (p.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) v.setBool(true);
    else if (p.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) v.setBool(false);
    else if (p.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) v.setNull();
    else if (p.compare(QLatin1String("UNASSIGNED"), Qt::CaseInsensitive) == 0) v.clear();
    else if (ParseDateLiteral(p, v)) {}
    else if (IsHexLiteral(p)) v.setInt(std::int32_t(p.mid(1).toUInt(nullptr, 16)));
    else ok = ParseNumberLiteral(p, v);
    if (!ok) return nullptr;
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::Const;
    n->value = v;
    n->text = p;
    return n;
}

ExprNodeP ExprCompiler::TryString(const QString& p)
{
    if (p.size() < 2 || p[0] != QLatin1Char('"') || p[p.size() - 1] != QLatin1Char('"')) return nullptr;
    QString inner = p.mid(1, p.size() - 2);
    // A doubled quote inside stands for one quote character. A single one means that the text is
    // more than one string, as in "a"+"b", which is left to TryOperator.
    for (int i = 0; i < inner.size(); ++i) {
        if (inner[i] != QLatin1Char('"')) continue;
        if (i + 1 < inner.size() && inner[i + 1] == QLatin1Char('"')) { ++i; continue; }
        return nullptr;
    }
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::Const;
    n->value.setString(UnquoteDoubled(inner));
    n->text = p;
    return n;
}

ExprNodeP ExprCompiler::TryParen(const QString& p)
{
    if (!Enclosed(p)) return nullptr;
    QString inner = TrimBlanks(p.mid(1, p.size() - 2));
    if (!Balanced(inner)) return nullptr;
    // Start index 0 opens the full range of operators again, whatever limit applied outside.
    // Parentheses leave no node of their own; the inner one is returned.
    return Operand(inner, 0, false);
}

ExprNodeP ExprCompiler::TryNegation(const QString& p)
{
    if (p.size() < 2 || p[0] != QLatin1Char('-')) return nullptr;
    QString rest = TrimBlanks(p.mid(1));
    if (rest.isEmpty()) return nullptr;
    // The operand is kept to forms without infix operators other than the power. Negation is tried
    // before TryOperator, so a wider choice would read -a+b as -(a+b). With the power allowed,
    // -a^2 becomes -(a^2).
    ExprNodeP inner = Simple(rest, FParen | FVar | FDBField | FConst | FPower | FIndex | FCall | FMember);
    if (!inner) return nullptr;
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::Op;
    n->opcode = 2;
    n->kids.push_back(inner);
    return n;
}

ExprNodeP ExprCompiler::TryOperator(const QString& p, int start)
{
    // Operators below start are not considered, which is how a piece already split at one level is
    // kept from being split at a weaker one.
    for (int i = start; i < 19; ++i) {
        const OperatorDef& op = Operators[i];
        const QString text = QLatin1String(op.text);
        int from = 0;
        // A hit may lie inside parentheses or be part of a longer sign; one side then has no
        // reading and the search moves on. For a<=b, the = leaves "a<" on the left and the <
        // leaves "=b" on the right, so only <= succeeds.
        for (;;) {
            int pos = op.word ? FindWord(p, text, from) : FindOutsideQuotes(p, text, from);
            if (pos < 0) break;
            from = pos + 1;
            const int end = pos + int(text.size());
            if (i >= 17) {
                if (pos != 0) break; // NOT and ~ only at the very start
                QString rest = TrimBlanks(p.mid(end));
                if (rest.isEmpty() || !Balanced(rest)) break;
                // After NOT only ~ may follow as a further operator, and after ~ none. Both bind
                // tighter than the infix operators: NOT a = b is split at = first and means (NOT
                // a) = b.
                ExprNodeP inner = Operand(rest, i == 17 ? 18 : 19, false);
                if (!inner) break;
                auto n = std::make_shared<ExprNode>();
                n->kind = ExprNode::Op;
                n->opcode = op.code;
                n->kids.push_back(inner);
                return n;
            }
            if (pos == 0 || end >= p.size()) continue;
            QString left = TrimBlanks(p.left(pos)), right = TrimBlanks(p.mid(end));
            if (left.isEmpty() || right.isEmpty() || !Balanced(left) || !Balanced(right)) continue;
            // By default the right side may hold the same operator again, so a+b+c becomes
            // a+(b+c). Minus needs the opposite: in 9-4-2 the first split fails because "4-2" is
            // not allowed on the right, and the second gives (9-4)-2 = 3. DIV, MOD and / share one
            // level and also group from the left.
            int ls = i + 1, rs = i;
            if (i == 12) { ls = i; rs = i + 1; }
            else if (i >= 14 && i <= 16) { ls = 14; rs = 17; }
            ExprNodeP l = Operand(left, ls, false);
            if (!l) continue;
            // The right side may not open with a negation, so a * -b has no reading while a * (-b)
            // has one. A signed constant such as -PI is still accepted, as constants are tried
            // without regard to noNeg.
            ExprNodeP r = Operand(right, rs, true);
            if (!r) continue;
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Op;
            n->opcode = op.code;
            n->kids = {l, r};
            return n;
        }
    }
    return nullptr;
}

ExprNodeP ExprCompiler::TryPower(const QString& p)
{
    // Neither side may itself be a power or an operator expression, so a^b^c has no reading and
    // needs parentheses, as in a^(b^c).
    const unsigned simple = FVar | FDBField | FConst | FParen | FIndex | FCall | FMember;
    int from = 0;
    for (;;) {
        int pos = FindOutsideQuotes(p, QStringLiteral("^"), from);
        if (pos < 0) return nullptr;
        from = pos + 1;
        QString left = TrimBlanks(p.left(pos)), right = TrimBlanks(p.mid(pos + 1));
        if (left.isEmpty() || right.isEmpty() || !Balanced(left) || !Balanced(right)) continue;
        ExprNodeP base = Simple(left, simple);
        if (!base) continue;
        ExprNodeP exp = Simple(right, simple);
        if (!exp) continue;
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Op;
        n->kids.push_back(base);
        // Constant exponents 2, 3 and 4 have opcodes of their own and need no second operand.
        // Other whole constants, such as 5, take 9 and the rest 10, both with the exponent as an
        // operand: x^2 has one operand, x^5 two.
        std::uint8_t code = 10;
        if (exp->kind == ExprNode::Const && (exp->value.kind() == VKind::Integer || exp->value.kind() == VKind::Double)) {
            double e = exp->value.toDouble();
            if (e == std::floor(e)) code = e == 2 ? 11 : e == 3 ? 12 : e == 4 ? 13 : 9;
        }
        n->opcode = code;
        if (code == 9 || code == 10) n->kids.push_back(exp);
        return n;
    }
}

bool ExprCompiler::SplitArgs(const QString& text, std::vector<ExprNodeP>& out)
{
    QString t = TrimBlanks(text);
    // No arguments at all is a valid list; index lists, which need at least one entry, test for
    // that themselves.
    if (t.isEmpty()) return true;
    auto mask = QuoteMask(t);
    int partStart = 0;
    // The loop runs one step past the text so that the last part is closed as well; a failure
    // there is final.
    for (int i = 0; i <= t.size(); ++i) {
        bool atEnd = i == t.size();
        if (!atEnd && (mask[std::size_t(i)] || t[i] != QLatin1Char(','))) continue;
        QString part = TrimBlanks(t.mid(partStart, i - partStart));
        // A comma inside a nested call cuts a part short. partStart then stays, and the part grows
        // up to the next comma: for max(a,b),c the text "max(a" is refused first and "max(a,b)"
        // accepted after it.
        if (part.isEmpty() || !Balanced(part)) { if (atEnd) return false; continue; }
        ExprNodeP n = Operand(part, 0, false);
        if (!n) { if (atEnd) return false; continue; }
        out.push_back(n);
        partStart = i + 1;
    }
    return true;
}

ExprNodeP ExprCompiler::TryIndex(const QString& p)
{
    if (p.size() < 3 || p[p.size() - 1] != QLatin1Char(']')) return nullptr;
    auto mask = QuoteMask(p);
    int depth = 0, lb = -1;
    // Going from the right finds the bracket that opens the last index group, so a[1][2] has a[1]
    // as its base and 2 as its index.
    for (int i = int(p.size()) - 1; i >= 0; --i) {
        if (mask[std::size_t(i)]) continue;
        if (p[i] == QLatin1Char(']')) ++depth;
        else if (p[i] == QLatin1Char('[')) { if (--depth == 0) { lb = i; break; } }
    }
    // A bracket at position 0 has nothing in front to be indexed; such a text is a component like
    // [Edit1].
    if (lb <= 0) return nullptr;
    QString baseText = TrimBlanks(p.left(lb));
    ExprNodeP base = Simple(baseText, FVar | FComp | FDBField | FIndex | FCall | FMember);
    if (!base) return nullptr;
    std::vector<ExprNodeP> idx;
    QString inner = p.mid(lb + 1, p.size() - lb - 2);
    if (TrimBlanks(inner).isEmpty() || !SplitArgs(inner, idx) || idx.empty()) return nullptr;
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::Op;
    n->opcode = 35;
    n->kids.push_back(base);
    for (auto& k : idx) n->kids.push_back(k);
    n->text = baseText;
    n->name = baseText;
    return n;
}

ExprNodeP ExprCompiler::TryCall(const QString& p)
{
    int lp = FindFirstOutside(p, QLatin1Char('('));
    if (lp <= 0 || p[p.size() - 1] != QLatin1Char(')')) return nullptr;
    QString name = TrimBlanks(p.left(lp));
    if (name.isEmpty()) return nullptr;
    QString argText = p.mid(lp + 1, p.size() - lp - 2);
    // The first opening and the last closing parenthesis need not be a pair: f(a)+g(b) would give
    // the arguments "a)+g(b", which this test refuses.
    if (!Balanced(argText)) return nullptr;
    auto n = std::make_shared<ExprNode>();
    n->kind = ExprNode::Op;
    n->text = p;
    n->name = name;
    int expected = -1;
    // The catalogue is asked before the user library, so an entry there hides a user function of
    // the same name.
    if (TFuncObj* f = m_ctx.regFuncs ? m_ctx.regFuncs->FindFunc(name) : nullptr) {
        n->func = f;
        n->opcode = f->FCallKind == 3 ? 30 : 27;
        expected = f->FParamCount;
    } else if (TEvalObj* uf = m_ctx.userLib ? m_ctx.userLib->FindFunction(name) : nullptr) {
        // The formula being compiled is not accepted as a call to itself.
        if (uf == m_ctx.obj) return nullptr;
        n->userFunc = uf;
        n->opcode = 28;
        // If the parameter count of the user function cannot be had, the count check below is
        // skipped.
        try { expected = uf->ParamCount(); } catch (...) { expected = -1; }
    } else if (m_ctx.unknownVars && IsIdentifier(name)) {
        // Where unknown names are accepted, a call to any other identifier is let through. Its
        // argument count stays unchecked, as expected remains -1.
        n->opcode = 29;
    } else {
        return nullptr;
    }
    if (!SplitArgs(argText, n->kids)) return nullptr;
    // A wrong count raises at once instead of returning null, so no other reading is tried and the
    // message shows the call itself.
    if (expected != -1 && expected != int(n->kids.size())) RaiseArgsMismatch(p);
    return n;
}

ExprNodeP ExprCompiler::TryMember(const QString& p)
{
    if (!m_ctx.regFuncs) return nullptr;
    auto mask = QuoteMask(p);
    // Dots are tried from the right, so a.b.c is member c of the object a.b, and the chain builds
    // up through Simple. The last character is skipped because no member name could follow it.
    for (int dot = int(p.size()) - 2; dot > 0; --dot) {
        if (mask[std::size_t(dot)] || p[dot] != QLatin1Char('.')) continue;
        QString left = TrimBlanks(p.left(dot)), right = TrimBlanks(p.mid(dot + 1));
        if (left.isEmpty() || right.isEmpty() || !Balanced(left) || !Balanced(right)) continue;
        QString member = right, argText;
        bool hasArgs = false;
        int lp = FindFirstOutside(right, QLatin1Char('('));
        if (lp > 0 && right.endsWith(QLatin1Char(')'))) {
            member = TrimBlanks(right.left(lp));
            argText = right.mid(lp + 1, right.size() - lp - 2);
            hasArgs = true;
        }
        if (!IsIdentifier(member)) continue;
        ExprNodeP obj = Simple(left, FVar | FComp | FDBField | FIndex | FCall | FMember);
        if (!obj) continue;
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Op;
        n->name = member;
        n->text = p;
        bool ctor = false;
        if (m_ctx.regClasses) n->memberIndex = m_ctx.regClasses->MemberIndex(member, &ctor);
        // Member access runs through a catalogue entry, ExecObjMethod or for constructors
        // CreateObject. If that entry is not registered, the text has no reading as a member.
        TFuncObj* entry = m_ctx.regFuncs->FindFunc(ctor ? QStringLiteral("CreateObject") : QStringLiteral("ExecObjMethod"));
        if (!entry) return nullptr;
        n->func = entry;
        n->opcode = entry->FCallKind == 3 ? 34 : (ctor ? 33 : 31);
        if (ctor && entry->FCallKind == 3) n->opcode = 34;
        n->value = Value::fromInt(ctor ? 33 : 31); // the operation kind behind a kind-3 entry
        // The object goes in front of the arguments; Emit relies on that when it takes kids[0] as
        // the object.
        n->kids.push_back(obj);
        if (hasArgs && !SplitArgs(argText, n->kids)) continue;
        return n;
    }
    return nullptr;
}

// Tries the permitted forms in the same order as OperandUncached, without infix operators or NOT.
// Its own result is not memoised, although the parts inside parentheses and argument lists are, as
// those go through Operand.
ExprNodeP ExprCompiler::Simple(const QString& p, unsigned forms)
{
    ExprNodeP n;
    if ((forms & FVar) && (n = TryVariable(p))) return n;
    if ((forms & FComp) && (n = TryComponent(p))) return n;
    if ((forms & FDBField) && (n = TryDBField(p))) return n;
    if ((forms & FConst) && (n = TryConstant(p))) return n;
    if ((forms & FString) && (n = TryString(p))) return n;
    if ((forms & FParen) && (n = TryParen(p))) return n;
    if ((forms & FNeg) && (n = TryNegation(p))) return n;
    if ((forms & FPower) && (n = TryPower(p))) return n;
    if ((forms & FIndex) && (n = TryIndex(p))) return n;
    if ((forms & FCall) && (n = TryCall(p))) return n;
    if ((forms & FMember) && (n = TryMember(p))) return n;
    return nullptr;
}

// The order settles which of several fitting readings wins. Operators come before power, index,
// call and member because those bind tighter: a+b[1] has to be split at the plus before the
// bracket is looked at.
ExprNodeP ExprCompiler::OperandUncached(const QString& p, int start, bool noNeg)
{
    ExprNodeP n;
    if ((n = TryVariable(p))) return n;
    if ((n = TryComponent(p))) return n;
    if ((n = TryDBField(p))) return n;
    if ((n = TryConstant(p))) return n;
    if ((n = TryString(p))) return n;
    if ((n = TryParen(p))) return n;
    if (!noNeg && (n = TryNegation(p))) return n;
    if ((n = TryOperator(p, start))) return n;
    if ((n = TryPower(p))) return n;
    if ((n = TryIndex(p))) return n;
    if ((n = TryCall(p))) return n;
    if ((n = TryMember(p))) return n;
    return nullptr;
}

ExprNodeP ExprCompiler::Operand(const QString& piece, int start, bool noNeg)
{
    QString p = TrimBlanks(piece);
    if (p.isEmpty()) return nullptr;
    // The limits belong to the key because the same text can be readable under one and not under
    // another: a-b has a reading with start 12 but none with start 13.
    QString key = p + QChar(1) + QString::number(start) + (noNeg ? QLatin1Char('n') : QLatin1Char('y'));
    // Failed pieces are remembered as null as well. The splitting in TryOperator and SplitArgs
    // meets the same pieces again and again, and without the memo each would be worked through
    // anew.
    auto it = m_memo.constFind(key);
    if (it != m_memo.constEnd()) return *it;
    m_memo.insert(key, nullptr); // a piece never contains itself; guards against loops
    ExprNodeP n = OperandUncached(p, start, noNeg);
    if (!n) Fail(p);
    m_memo.insert(key, n);
    return n;
}

ExprNodeP ExprCompiler::Parse(const QString& text)
{
    QString t = TrimBlanks(text);
    if (!Balanced(t))
        throw EMissMatchingBracket(QStringLiteral("Missing brackets in expression. Expression: ") + t);
    m_firstFail.clear();
    // Outer parentheses come off only as long as the inner text can be read by itself, so ((a+b))
    // shrinks to a+b. The reading is then already in the memo, and the call after the loop just
    // fetches it.
    while (Enclosed(t)) {
        QString inner = TrimBlanks(t.mid(1, t.size() - 2));
        if (!Balanced(inner) || !Operand(inner, 0, false)) break;
        t = inner;
    }
    ExprNodeP n = t.isEmpty() ? nullptr : Operand(t, 0, false);
    if (!n) throw ESyntaxError(QStringLiteral("Syntax error in expression:\n") + (m_firstFail.isEmpty() ? t : m_firstFail));
    return n;
}

// A parser error raised on the way, such as a wrong argument count, counts as "no operand" and
// does not reach the caller.
bool ExprCompiler::IsOperand(const QString& text)
{
    try {
        QString t = TrimBlanks(text);
        return Balanced(t) && Operand(t, 0, false) != nullptr;
    } catch (const EMathParserError&) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Code generation

Value* ExprCompiler::NewPoolValue(const Value& v)
{
    // Operations keep this address, so the container must leave its elements in place when it
    // grows.
    m_ctx.constants->push_back(v);
    return &m_ctx.constants->back();
}

TParserOperation& ExprCompiler::NewOp(OpList& list, std::uint8_t code)
{
    // The returned reference points at the last element of the list; finish filling it before
    // anything else is appended. Line and column come from the context and must have been set for
    // the current statement.
    list.ops.emplace_back();
    TParserOperation& op = list.ops.back();
    op.OpCode = code;
    op.Handler = HandlerForOpCode(code);
    op.Line = m_ctx.line;
    op.Col = m_ctx.col;
    op.Owner = m_ctx.obj;
    return op;
}

Value* ExprCompiler::VariableSlot(const QString& name)
{
    if (name.size() >= 2 && name[0] == QLatin1Char('%')) {
        // For %3 the parameter list grows to four entries, new ones holding 0, and UsedParamCount
        // rises to at least 4. Gaps are allowed: a formula that uses %3 alone still counts four
        // parameters.
        int n = name.mid(1).toInt();
        while (int(m_ctx.params->size()) <= n) m_ctx.params->push_back(Value::fromInt(0));
        if (m_ctx.obj && n + 1 > m_ctx.obj->UsedParamCount) m_ctx.obj->UsedParamCount = n + 1;
        return &(*m_ctx.params)[std::size_t(n)];
    }
    // The sets are searched in the same order as in IsVariableName; a change to one method has to
    // be made in the other.
    if (m_ctx.userVars) {
        if (TVariable* v = m_ctx.userVars->FindVariable(name)) {
            // The link makes the formula depend on the variable, and the referenced list records
            // its use. Locals get neither.
            m_ctx.obj->Link().AddSource(&v->Link());
            m_ctx.referenced->Insert(v);
            return v->Slot();
        }
    }
    if (TVariable* v = m_ctx.locals->FindVariable(name)) return v->Slot();
    if (m_ctx.unknownVars) {
        TVariable* v = m_ctx.unknownVars->FindVariable(name);
        if (!v) {
            // The first mention creates the variable, and later ones find it and share its slot.
            // Since this runs from Emit, readings that Parse tried and gave up leave no variables
            // behind.
            v = new TVariable(nullptr);
            v->SetVarName(name);
            m_ctx.unknownVars->Insert(v);
        }
        m_ctx.referenced->Insert(v);
        return v->Slot();
    }
    // IsVariableName accepts only names that one of the branches above resolves, so this guards
    // against the two methods drifting apart.
    throw EParserInternalError(QStringLiteral("Internal error"));
}

// Finds or creates the slot an assignment writes to. A parameter such as %0 yields a slot but no
// variable. False means that the target is not a plain name, and Assignment then tries it as a
// property or an array element.
bool ExprCompiler::ResolveAssignTarget(const QString& nameIn, Value*& slot, TVariable*& var)
{
    QString name = TrimBlanks(nameIn);
    var = nullptr;
    slot = nullptr;
    if (name.size() >= 2 && name[0] == QLatin1Char('%')) {
        bool digits = true;
        for (int i = 1; i < name.size(); ++i) digits = digits && name[i].isDigit();
        if (!digits) return false;
        slot = VariableSlot(name);
        return true;
    }
    if (!IsIdentifier(name)) return false;
    if (m_ctx.userVars) {
        if (TVariable* v = m_ctx.userVars->FindVariable(name)) {
            m_ctx.obj->Link().AddSource(&v->Link());
            m_ctx.referenced->Insert(v);
            var = v;
            slot = v->Slot();
            return true;
        }
    }
    if (TVariable* v = m_ctx.locals->FindVariable(name)) { var = v; slot = v->Slot(); return true; }
    if (m_ctx.unknownVars) {
        if (TVariable* v = m_ctx.unknownVars->FindVariable(name)) {
            m_ctx.referenced->Insert(v);
            var = v;
            slot = v->Slot();
            return true;
        }
    }
    // A name found nowhere becomes a new local, so the first assignment also declares it. A name
    // already in the unknown list was matched above and stays there.
    if (IsReservedWord(name)) return false;
    auto* v = new TVariable(nullptr);
    v->SetVarName(name);
    m_ctx.locals->Insert(v);
    var = v;
    slot = v->Slot();
    return true;
}

// Returns the slot that will hold the value of n. Variables, constants, components and fields only
// yield a slot; an operation node also appends code and writes to target, or to a new pool value
// if there is none.
Value* ExprCompiler::Emit(const ExprNodeP& n, Value* target, OpList& list, bool root)
{
    Value* slot = nullptr;
    switch (n->kind) {
    case ExprNode::Var: slot = VariableSlot(n->text); break;
    case ExprNode::Const: slot = NewPoolValue(n->value); break;
    case ExprNode::Comp: {
        // [Form1.Edit1] is kept under the name __Form1Edit1, so a second mention in the formula
        // reuses the variable and its object handle.
        QString varName = QStringLiteral("__") + WithoutDots(n->text);
        TVariable* v = m_ctx.objectVars->FindVariable(varName);
        if (!v) {
            QObject* ownerForm = m_ctx.owner ? m_ctx.owner->ownerComponent() : nullptr;
            // A component takes precedence over a registered class of the same name. A handle that
            // is still 0 means that neither was found.
            std::int32_t handle = 0;
            if (QObject* o = FindComponentByName(ownerForm, n->text)) handle = ObjectTable::instance().handleFor(o);
            else if (m_ctx.regClasses) handle = m_ctx.regClasses->FindClassRef(n->text);
            if (!handle) throw EMathParserError(QStringLiteral("Wrong component: ") + n->text);
            v = new TVariable(nullptr);
            v->SetVarName(varName);
            v->SetValue(Value::fromObject(handle));
            m_ctx.objectVars->Insert(v);
        }
        slot = v->Slot();
        break;
    }
    case ExprNode::DBField: {
        QString varName = WithoutDots(n->text) + n->field;
        TVariable* v = m_ctx.objectVars->FindVariable(varName);
        if (!v) {
            if (!n->dataSet) throw EMathParserError(QStringLiteral("Wrong DataSource component: ") + n->text);
            v = new TVariable(nullptr);
            v->SetVarName(varName);
            v->SetDataSource(n->dataSet);
            v->DataField = n->field;
            v->SetValueType(vvDBField);
            m_ctx.objectVars->Insert(v);
        }
        m_ctx.obj->Link().AddSource(&v->Link());
        v->Compute();
        slot = v->Slot();
        break;
    }
    case ExprNode::Op: {
        std::vector<Value*> kids;
        kids.reserve(n->kids.size());
        // Operands are emitted first, so a+b*c puts the product ahead of the sum. They get no
        // target: in x := (x+1)*x the target x is written only by the last operation, after both
        // reads. NewOp follows the loop because op must remain the last element while it is
        // filled.
        for (const auto& k : n->kids) kids.push_back(Emit(k, nullptr, list, false));
        Value* result = target ? target : NewPoolValue();
        TParserOperation& op = NewOp(list, n->opcode);
        op.ResultSlot = result;
        op.Name = n->name;
        op.MemberIndex = n->memberIndex;
        switch (n->opcode) {
        case 27: case 30:
            op.Args = kids;
            op.Target = n->func;
            op.HandlerData = n->opcode == 30 ? static_cast<void*>(n->func->FMethodOwner) : static_cast<void*>(n->func->FData.data());
            // The operation now holds bare pointers to the catalogue entry and its owner or data,
            // so the formula takes the link of the entry as a source.
            m_ctx.obj->Link().AddSource(&n->func->FLink);
            break;
        case 28:
            op.Args = kids;
            op.Target = n->userFunc;
            m_ctx.obj->Link().AddSource(&n->userFunc->Link());
            break;
        case 29:
            op.Args = kids;
            // An unknown function has no entry to point at; the operation carries its name and
            // refers to the formula itself.
            op.Target = m_ctx.obj;
            break;
        case 31: case 33: case 34:
            // The first operand is the object and does not count as an argument: x.Move(1,2) gets
            // an ArgCount of 2.
            op.ObjectSlot = kids[0];
            op.Args.assign(kids.begin() + 1, kids.end());
            op.Target = n->func;
            op.HandlerData = n->func->FCallKind == 3 ? static_cast<void*>(n->func->FMethodOwner) : static_cast<void*>(n->func->FData.data());
            op.Link = &m_ctx.obj->Link();
            m_ctx.obj->Link().AddSource(&n->func->FLink);
            break;
        default:
            op.Args = kids;
            break;
        }
        op.ArgCount = int(op.Args.size());
        // Arg1 to Arg3 repeat the first three entries of Args and must be set after Args has its
        // final content.
        if (!op.Args.empty()) op.Arg1 = op.Args[0];
        if (op.Args.size() > 1) op.Arg2 = op.Args[1];
        if (op.Args.size() > 2) op.Arg3 = op.Args[2];
        return result;
    }
    }
    // A lone variable or constant has not appended an operation so far. Without the one added
    // here, x := y would give an empty list and x would never be written. An operation at the root
    // has returned above and needs no extra step.
    if (root) {
        TParserOperation& op = NewOp(list, 0);
        op.Args = {slot};
        op.Arg1 = slot;
        op.ArgCount = 1;
        op.ResultSlot = target ? target : slot;
        return op.ResultSlot;
    }
    return slot;
}

Value* ExprCompiler::CompileExpression(const QString& text, Value* target, OpList& list)
{
    // Readings depend on the variables known at the moment, and the statement before may have
    // created a local, so results from an earlier text are dropped.
    m_memo.clear();
    ExprNodeP n = Parse(text);
    return Emit(n, target, list, true);
}

bool ExprCompiler::CompilePropertyWrite(const QString& targetText, Value* valueSlot, OpList& list)
{
    QString t = TrimBlanks(targetText);
    if (!m_ctx.regFuncs) return false;
    auto mask = QuoteMask(t);
    // The last dot separates the property from the object, so in [Panel1].Font.Size the object is
    // [Panel1].Font.
    for (int dot = int(t.size()) - 2; dot > 0; --dot) {
        if (mask[std::size_t(dot)] || t[dot] != QLatin1Char('.')) continue;
        QString left = TrimBlanks(t.left(dot)), prop = TrimBlanks(t.mid(dot + 1));
        if (!IsIdentifier(prop) || !Balanced(left)) continue;
        m_memo.clear();
        ExprNodeP obj = Simple(left, FVar | FComp | FDBField | FIndex | FCall | FMember);
        if (!obj) continue;
        TFuncObj* entry = m_ctx.regFuncs->FindFunc(QStringLiteral("SetObjProp"));
        if (!entry) return false;
        // The caller has already appended the operations that compute the value. Those for the
        // object follow, and the write comes last, when both slots are filled.
        Value* objSlot = Emit(obj, nullptr, list, false);
        TParserOperation& op = NewOp(list, entry->FCallKind == 3 ? 34 : 32);
        op.ObjectSlot = objSlot;
        op.Args = {valueSlot};
        op.Arg1 = valueSlot;
        op.ArgCount = 1;
        // The value slot is an input here, so the write gets a result slot of its own.
        op.ResultSlot = NewPoolValue();
        op.Name = prop;
        op.Target = entry;
        op.HandlerData = entry->FCallKind == 3 ? static_cast<void*>(entry->FMethodOwner) : nullptr;
        op.Link = &m_ctx.obj->Link();
        if (m_ctx.regClasses) op.MemberIndex = m_ctx.regClasses->MemberIndex(prop, nullptr);
        m_ctx.obj->Link().AddSource(&entry->FLink);
        return true;
    }
    return false;
}

bool ExprCompiler::CompileElementWrite(const QString& targetText, Value* valueSlot, OpList& list)
{
    QString t = TrimBlanks(targetText);
    if (t.size() < 4 || !t.endsWith(QLatin1Char(']'))) return false;
    // The first bracket ends the name, so only a plain variable can be the array: a[1,2] is
    // accepted as a target and a[1][2] is not.
    int lb = FindFirstOutside(t, QLatin1Char('['));
    if (lb <= 0) return false;
    QString name = TrimBlanks(t.left(lb));
    Value* arraySlot = nullptr;
    TVariable* var = nullptr;
    // Without a list for unknown names the array must exist already; asking here keeps
    // ResolveAssignTarget from creating a local for it.
    if (!IsIdentifier(name) || !IsVariableName(name)) return false;
    if (!ResolveAssignTarget(name, arraySlot, var)) return false;
    m_memo.clear();
    std::vector<ExprNodeP> idx;
    if (!SplitArgs(t.mid(lb + 1, t.size() - lb - 2), idx) || idx.empty()) return false;
    // The operation takes the array first, then the indices, and the value last. For a[i,j] := v
    // that makes four slots.
    std::vector<Value*> opSlots{arraySlot};
    for (auto& k : idx) opSlots.push_back(Emit(k, nullptr, list, false));
    opSlots.push_back(valueSlot);
    TParserOperation& op = NewOp(list, 36);
    op.Args = opSlots;
    op.ArgCount = int(opSlots.size());
    op.Arg1 = opSlots[0];
    op.Arg2 = opSlots[1];
    op.Arg3 = opSlots.size() > 2 ? opSlots[2] : nullptr;
    op.ResultSlot = arraySlot;
    op.Name = name;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Statements

namespace {

// The keyword that may close the statement list being read; TermNone stands for a list without a
// closing keyword.
enum Terminator { TermNone, TermUntil, TermFinallyExcept, TermEnd };

// Reads a script by recursive descent. The scanner collects the text in front of a token in
// PendingText, so an expression is compiled when the token after it has been reached.
class StatementCompiler {
public:
    StatementCompiler(CompileContext& ctx) : m_ctx(ctx), m_expr(ctx) {}

    StatementList Script(const QStringList& lines)
    {
        m_sc.Start(lines);
        try {
            m_sc.NextToken();
            StatementList list;
            // A text without a single statement token is a bare expression and is compiled as an
            // assignment to RESULT. That variable must already be among the locals.
            if (m_sc.Token == tkEof) {
                auto st = std::make_unique<TStatementRec>();
                st->Kind = skAssign;
                TVariable* result = m_ctx.locals->FindVariable(QStringLiteral("RESULT"));
                st->TargetVar = result;
                st->TargetSlot = result->Slot();
                Position();
                m_expr.CompileExpression(m_sc.PendingText, st->TargetSlot, st->Expr1);
                list.push_back(std::move(st));
                return list;
            }
            CompileList(list, true, TermNone, false, false);
            return list;
        } catch (EMathParserError& e) {
            // One is added to the scanner's position for the report. The place of the current
            // token replaces any position the error already carried.
            e.Line = m_sc.LineIndex + 1;
            e.Col = m_sc.TokenPos + 1;
            throw;
        }
    }

private:
    [[noreturn]] void Error(const QString& message, bool withToken, bool withContext = true)
    {
        QString text = message;
        if (withContext) {
            QString context = m_sc.StatementContext(withToken);
            if (!context.isEmpty()) text += QStringLiteral(". Statement: ") + context;
        }
        throw ESyntaxError(text);
    }
    void Position() { m_ctx.line = m_sc.LineIndex; m_ctx.col = m_sc.TokenPos; }
    void RequireNoPending()
    {
        if (!m_sc.PendingText.isEmpty()) Error(QStringLiteral("Semicolon expected"), false);
    }
    bool IsEnd(bool elseOk) const
    {
        return m_sc.Token == tkSemicolon || m_sc.Token == tkEof || (elseOk && m_sc.Token == tkElse);
    }
    void RequireEnd(bool elseOk)
    {
        if (!IsEnd(elseOk)) Error(QStringLiteral("Semicolon expected"), false);
    }
    void CompileInto(const QString& text, Value* target, OpList& list)
    {
        Position();
        m_expr.CompileExpression(text, target, list);
    }

    // Compiles statements from the current token. In single mode one statement (or one BEGIN block);
    // on return the current token is the one that ended it.
    void CompileList(StatementList& out, bool listMode, Terminator term, bool elseAllowed, bool inLoop)
    {
        bool block = false;
        bool consumed = false; // the pending text before the current token belonged to the last statement
        for (;;) {
            const int tok = m_sc.Token;
            const QString pending = consumed ? QString() : m_sc.PendingText;
            consumed = false;
            // ELSE can end only a single statement in a THEN or ELSE branch. Inside a BEGIN block
            // or a statement list it has to belong to an IF there.
            const bool elseOk = elseAllowed && !block && !listMode;
            bool statementDone = true;
            switch (tok) {
            case tkAssign: out.push_back(Assignment(pending, elseOk)); break;
            case tkSemicolon:
                // An expression on its own, for instance a call, is compiled without a target. An
                // empty statement adds nothing.
                if (!pending.isEmpty()) {
                    auto st = std::make_unique<TStatementRec>();
                    CompileInto(pending, nullptr, st->Expr1);
                    out.push_back(std::move(st));
                }
                break;
            case tkFor: RequireNoPending(); out.push_back(ForLoop(elseOk, inLoop)); break;
            case tkWhile: RequireNoPending(); out.push_back(WhileLoop(elseOk)); break;
            case tkRepeat: RequireNoPending(); out.push_back(RepeatLoop(elseOk)); break;
            case tkIf: RequireNoPending(); out.push_back(IfStatement(elseOk, inLoop)); break;
            case tkTry: RequireNoPending(); out.push_back(TryStatement(elseOk, inLoop)); break;
            case tkBreak: {
                RequireNoPending();
                if (!inLoop) Error(QStringLiteral("BREAK not within cycle"), true);
                auto st = std::make_unique<TStatementRec>();
                st->Kind = skBreak;
                m_sc.NextToken();
                RequireEnd(elseOk);
                out.push_back(std::move(st));
                break;
            }
            case tkElse:
                if (!elseOk) Error(QStringLiteral("Unexpected token: ") + m_sc.TokenText, true);
                if (!pending.isEmpty()) {
                    auto st = std::make_unique<TStatementRec>();
                    CompileInto(pending, nullptr, st->Expr1);
                    out.push_back(std::move(st));
                }
                return; // the statement ends at ELSE
            case tkBegin:
                RequireNoPending();
                // BEGIN is refused directly within another block or within the lists of REPEAT and
                // TRY. Elsewhere this same call carries on as the block until its END.
                if (block || term != TermNone) Error(QStringLiteral("BEGIN not expected"), false);
                block = true;
                m_sc.ClearStatement();
                m_sc.NextToken();
                statementDone = false;
                break;
            case tkEnd:
                RequireNoPending();
                // The block's own END is consumed, leaving the token after it as the current one.
                // An END that closes TRY is left in place for TryStatement to step over.
                if (block) { m_sc.NextToken(); return; }
                if (term == TermEnd) return;
                Error(QStringLiteral("END without BEGIN"), true);
            case tkUntil:
                RequireNoPending();
                if (term == TermUntil) return;
                Error(QStringLiteral("UNTIL not expected"), true);
            case tkFinally: case tkExcept:
                RequireNoPending();
                if (term == TermFinallyExcept) return;
                Error(tok == tkFinally ? QStringLiteral("FINALLY not expected") : QStringLiteral("EXCEPT not expected"), true);
            case tkEof:
                if (block || term == TermEnd) Error(QStringLiteral("END expected"), false);
                if (term == TermUntil) Error(QStringLiteral("UNTIL expected"), false);
                if (term == TermFinallyExcept) Error(QStringLiteral("FINALLY or EXCEPT expected"), false);
                // Text after the last complete statement is an error, unless that statement has
                // already used it.
                if (!pending.isEmpty()) Error(QStringLiteral("Unexpected EOF"), false);
                return;
            default:
                Error(QStringLiteral("Unexpected token: ") + m_sc.TokenText, false);
            }
            if (!statementDone) continue;
            if (!listMode && !block) return;
            if (m_sc.Token == tkSemicolon) {
                m_sc.ClearStatement();
                m_sc.NextToken();
            } else if (m_sc.Token == tkEof) {
                // For "x := 1" without a final semicolon, PendingText still holds the 1 that
                // Assignment has compiled. The flag keeps the next round from taking it for
                // leftover text.
                consumed = true;
            } else {
                Error(QStringLiteral("Semicolon expected"), false);
            }
        }
    }

    std::unique_ptr<TStatementRec> Assignment(const QString& targetText, bool elseOk)
    {
        auto st = std::make_unique<TStatementRec>();
        Value* slot = nullptr;
        TVariable* var = nullptr;
        Position();
        // The target is resolved before its value is read, so a local created by x := x + 1 is
        // already known when the right side is compiled.
        bool plain = m_expr.ResolveAssignTarget(targetText, slot, var);
        m_sc.NextToken();
        RequireEnd(elseOk);
        const QString value = m_sc.PendingText;
        if (value.isEmpty()) Error(QStringLiteral("Invalid assignment"), false);
        if (plain) {
            st->TargetSlot = slot;
            st->TargetVar = var;
            CompileInto(value, slot, st->Expr1);
            return st;
        }
        // object property or array element
        Position();
        // Property and element writes take the value as an argument, so it is computed into a pool
        // slot first.
        Value* tmp = nullptr;
        {
            m_ctx.constants->push_back(Value());
            tmp = &m_ctx.constants->back();
        }
        CompileInto(value, tmp, st->Expr1);
        // Both methods report false before they append any operation, so a failed property attempt
        // leaves nothing in the list when the element write is tried.
        if (!m_expr.CompilePropertyWrite(targetText, tmp, st->Expr1) && !m_expr.CompileElementWrite(targetText, tmp, st->Expr1))
            Error(QStringLiteral("Valid identifier expected: ") + targetText, false, false);
        return st;
    }

    void Body(StatementList& out, bool elseOk, bool inLoop)
    {
        m_sc.NextToken();
        CompileList(out, false, TermNone, elseOk, inLoop);
    }

    std::unique_ptr<TStatementRec> ForLoop(bool elseOk, bool)
    {
        auto st = std::make_unique<TStatementRec>();
        m_sc.NextToken();
        if (m_sc.Token != tkAssign) Error(QStringLiteral("Equation - \":=\", expected in statement"), false);
        const QString varText = m_sc.PendingText;
        Position();
        if (!m_expr.ResolveAssignTarget(varText, st->TargetSlot, st->TargetVar))
            Error(QStringLiteral("Valid identifier expected: ") + varText, false, false);
        m_sc.NextToken();
        if (m_sc.Token != tkTo && m_sc.Token != tkDownto) Error(QStringLiteral("TO expected in statement"), false);
        st->Kind = m_sc.Token == tkTo ? skFor : skForDown;
        if (m_sc.PendingText.isEmpty()) Error(QStringLiteral("Invalid FOR cycle"), false);
        // The start value goes straight into the loop variable and the limit into a slot of its
        // own: FOR i := 1 TO 10 writes 1 to i in Expr1 and yields 10 in Expr2.
        CompileInto(m_sc.PendingText, st->TargetSlot, st->Expr1);
        m_sc.NextToken();
        if (m_sc.Token != tkDo) Error(QStringLiteral("DO expected in statement"), false);
        if (m_sc.PendingText.isEmpty()) Error(QStringLiteral("Invalid FOR cycle"), false);
        CompileInto(m_sc.PendingText, nullptr, st->Expr2);
        // Passing true for inLoop is what permits BREAK inside the body, also within a nested IF
        // or TRY.
        Body(st->Body1, elseOk, true);
        // Body returns on the token that ended the inner statement, and that token has to end the
        // loop as well.
        RequireEnd(elseOk);
        return st;
    }

    std::unique_ptr<TStatementRec> WhileLoop(bool elseOk)
    {
        auto st = std::make_unique<TStatementRec>();
        st->Kind = skWhile;
        m_sc.NextToken();
        if (m_sc.Token != tkDo) Error(QStringLiteral("DO expected in statement"), false);
        if (m_sc.PendingText.isEmpty()) Error(QStringLiteral("Invalid condition"), false);
        CompileInto(m_sc.PendingText, nullptr, st->Expr1);
        Body(st->Body1, elseOk, true);
        RequireEnd(elseOk);
        return st;
    }

    std::unique_ptr<TStatementRec> RepeatLoop(bool elseOk)
    {
        auto st = std::make_unique<TStatementRec>();
        st->Kind = skRepeat;
        m_sc.NextToken();
        // List mode lets several statements stand between REPEAT and UNTIL without BEGIN. It
        // returns with UNTIL as the current token.
        CompileList(st->Body1, true, TermUntil, false, true);
        // Moving past UNTIL to the end of the statement leaves the condition in PendingText.
        m_sc.NextToken();
        RequireEnd(elseOk);
        if (m_sc.PendingText.isEmpty()) Error(QStringLiteral("Invalid condition"), false);
        CompileInto(m_sc.PendingText, nullptr, st->Expr1);
        return st;
    }

    std::unique_ptr<TStatementRec> IfStatement(bool elseOk, bool inLoop)
    {
        auto st = std::make_unique<TStatementRec>();
        st->Kind = skIf;
        m_sc.NextToken();
        if (m_sc.Token != tkThen) Error(QStringLiteral("THEN expected in statement"), false);
        if (m_sc.PendingText.isEmpty()) Error(QStringLiteral("Invalid condition"), false);
        CompileInto(m_sc.PendingText, nullptr, st->Expr1);
        m_sc.NextToken();
        // A semicolon as the first token already ends the THEN branch, so no ELSE can follow. In
        // IF a THEN f(x) ELSE g(x) the first token is ELSE, and f(x) is compiled as the text
        // pending before it.
        const bool thenElse = m_sc.Token != tkSemicolon;
        // A nested IF in this branch takes the first ELSE for itself, so an ELSE belongs to the
        // innermost open IF.
        CompileList(st->Body1, false, TermNone, thenElse, inLoop);
        if (m_sc.Token == tkElse) {
            m_sc.NextToken();
            // Whether this branch may itself end at an ELSE depends on the enclosing IF, hence
            // elseOk is passed on.
            CompileList(st->Body2, false, TermNone, elseOk, inLoop);
        }
        RequireEnd(elseOk);
        return st;
    }

    std::unique_ptr<TStatementRec> TryStatement(bool elseOk, bool inLoop)
    {
        auto st = std::make_unique<TStatementRec>();
        m_sc.NextToken();
        CompileList(st->Body1, true, TermFinallyExcept, false, inLoop);
        // The first list returns only at FINALLY or EXCEPT and raises at other endings, so testing
        // for one of them is enough.
        st->Kind = m_sc.Token == tkFinally ? skTryFinally : skTryExcept;
        m_sc.NextToken();
        // The second list stops at END without consuming it; the step after it moves on to the
        // token that must close the whole statement.
        CompileList(st->Body2, true, TermEnd, false, inLoop);
        m_sc.NextToken();
        RequireEnd(elseOk);
        return st;
    }

    CompileContext& m_ctx;
    ExprCompiler m_expr;
    TParserScanner m_sc;
};

} // namespace

StatementList CompileScript(const QStringList& lines, CompileContext& ctx)
{
    // Scanner and memo start fresh with each script. The returned statements point at slots that
    // belong to the context's containers, so those must outlive the statements.
    StatementCompiler compiler(ctx);
    return compiler.Script(lines);
}

void RaiseArgsMismatch(const QString& callText)
{
    throw EFuncParamsError(QStringLiteral("Arguments mismatching ") + callText);
}

} // namespace corvan::expr
