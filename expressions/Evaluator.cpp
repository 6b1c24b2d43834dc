// What every operation and statement does at run time.

#include "expressions/EvalObj.h"
#include "expressions/ExFuncs.h"
#include "expressions/ExprCompiler.h"
#include "expressions/StdFuncsShared.h"
#include "expressions/Vars.h"

#include <cmath>

namespace corvan::expr {

namespace {

// Truth values are stored as currency amounts, 1 for true and 0 for false; the comparisons and
// OpNot report their results through this.
inline void SetCurrencyFlag(Value& r, bool on) { r.setCurrency(Amount::fromEuros(on ? 1 : 0)); }

// The constant or variable slot may already be the result slot, in which case nothing is copied.
void OpCopy(TParserOperation& op) { if (op.ResultSlot != op.Arg1) *op.ResultSlot = *op.Arg1; }
void OpNone(TParserOperation&) {}
void OpNeg(TParserOperation& op) { VNeg(*op.Arg1, *op.ResultSlot); }
// Two doubles are added directly, skipping the general VAdd that handles the remaining kind
// combinations. Both paths write straight into the result slot. OpSub follows the same pattern.
void OpAdd(TParserOperation& op)
{
    const Value& a = *op.Arg1;
    const Value& b = *op.Arg2;
    if (a.kind() == VKind::Double && b.kind() == VKind::Double) { op.ResultSlot->setDouble(CheckedFloat(a.doubleRaw() + b.doubleRaw())); return; }
    VAdd(a, b, *op.ResultSlot);
}
void OpSub(TParserOperation& op)
{
    const Value& a = *op.Arg1;
    const Value& b = *op.Arg2;
    if (a.kind() == VKind::Double && b.kind() == VKind::Double) { op.ResultSlot->setDouble(CheckedFloat(a.doubleRaw() - b.doubleRaw())); return; }
    VSub(a, b, *op.ResultSlot);
}
void OpMul(TParserOperation& op) { VMul(*op.Arg1, *op.Arg2, *op.ResultSlot); }
void OpDiv(TParserOperation& op) { VDiv(*op.Arg1, *op.Arg2, *op.ResultSlot); }

// Cuts the fraction toward zero, so 7.9 gives 7 and -7.9 gives -7. NaN, infinities and magnitudes
// from 9.2e18 up are refused first, because converting a double beyond the 64-bit range (about
// 9.223e18) is undefined in C++.
std::int64_t TruncReal(const Value& v)
{
    double d = v.toDouble();
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) throw EMathError(QString::fromLatin1(msg::Overflow));
    return std::int64_t(std::trunc(d));
}

// Null in either operand gives null. Both operands are truncated before the zero test, so a
// divisor of 0.5 becomes 0 and raises the division error. The remainder takes the sign of the
// dividend: -7 mod 3 is -1.
void OpMod(TParserOperation& op)
{
    if (op.Arg1->isNull() || op.Arg2->isNull()) { op.ResultSlot->setNull(); return; }
    std::int64_t a = TruncReal(*op.Arg1), b = TruncReal(*op.Arg2);
    if (b == 0) throw EMathError(QString::fromLatin1(msg::DivByZero));
    op.ResultSlot->setInt(std::int32_t(std::uint32_t(std::uint64_t(a % b))));
}
void OpIntDiv(TParserOperation& op)
{
    if (op.Arg1->isNull() || op.Arg2->isNull()) { op.ResultSlot->setNull(); return; }
    std::int64_t a = TruncReal(*op.Arg1), b = TruncReal(*op.Arg2);
    if (b == 0) throw EMathError(QString::fromLatin1(msg::DivByZero));
    // Keeps the low 32 bits of the quotient, so 5000000000 div 1 yields 705032704. The division
    // itself cannot overflow, since TruncReal never returns the lowest 64-bit value.
    op.ResultSlot->setInt(std::int32_t(std::uint32_t(std::uint64_t(a / b))));
}

} // namespace

// Raises by repeated squaring, one step for each bit of the exponent. For 3 to the 5th (binary
// 101) the result becomes 3, b goes 9 then 81, and the last bit gives 3 * 81 = 243. An exponent of
// 0 returns 1 for any base, 0 included.
double IntPower(double base, std::int64_t exp)
{
    if (exp == 0) return 1;
    bool negative = exp < 0;
    // Adding 1 before negating keeps the lowest 64-bit exponent from overflowing; for -3 this
    // computes 2 + 1 = 3.
    std::uint64_t e = negative ? std::uint64_t(-(exp + 1)) + 1 : std::uint64_t(exp);
    double result = 1, b = base;
    while (e) {
        if (e & 1) result *= b;
        b *= b;
        e >>= 1;
    }
    if (negative) {
        // A zero power, as from base 0, has no reciprocal, so it raises the error before the
        // division.
        if (result == 0) throw EMathError(QString::fromLatin1(msg::FloatDivByZero));
        result = 1 / result;
    }
    return CheckedFloat(result);
}

// Zero to a negative power is caught here because std::pow would answer with an infinity or a
// range error instead of an exception.
double RealPower(double x, double y)
{
    if (x == 0 && y < 0) throw EMathError(QString::fromLatin1(msg::FloatDivByZero));
    return CheckedFloat(std::pow(x, y));
}

namespace {

// The exponent loses its fraction through TruncReal, so 2 to the 3.9 is computed as 2 to the 3,
// which is 8.
void OpIntPower(TParserOperation& op)
{
    if (op.Arg1->isNull() || op.Arg2->isNull()) { op.ResultSlot->setNull(); return; }
    op.ResultSlot->setDouble(IntPower(op.Arg1->toDouble(), TruncReal(*op.Arg2)));
}
void OpPower(TParserOperation& op)
{
    if (op.Arg1->isNull() || op.Arg2->isNull()) { op.ResultSlot->setNull(); return; }
    op.ResultSlot->setDouble(RealPower(op.Arg1->toDouble(), op.Arg2->toDouble()));
}
void OpSquare(TParserOperation& op)
{
    if (op.Arg1->isNull()) { op.ResultSlot->setNull(); return; }
    double a = op.Arg1->toDouble();
    op.ResultSlot->setDouble(CheckedFloat(a * a));
}
// Multiplies through VMul rather than as plain doubles, so operand kinds and nulls follow the
// rules of general multiplication. The square goes to a local value so that Arg1 is still intact
// for the second product, even if it shares the result slot.
void OpCube(TParserOperation& op)
{
    Value sq;
    VMul(*op.Arg1, *op.Arg1, sq);
    VMul(sq, *op.Arg1, *op.ResultSlot);
}
void OpFourth(TParserOperation& op)
{
    if (op.Arg1->isNull()) { op.ResultSlot->setNull(); return; }
    double a = op.Arg1->toDouble();
    op.ResultSlot->setDouble(CheckedFloat((a * a) * (a * a)));
}

// Kind is the operation code itself, 14 to 19. The operands are reduced to c, which is -1, 0 or 1,
// with shortcuts for two integers or two doubles and VCompare for the rest.
template <int Kind>
void OpCompare(TParserOperation& op)
{
    const Value& a = *op.Arg1;
    const Value& b = *op.Arg2;
    int c;
    if (a.kind() == VKind::Integer && b.kind() == VKind::Integer)
        c = a.intRaw() < b.intRaw() ? -1 : (a.intRaw() > b.intRaw() ? 1 : 0);
    else if (a.kind() == VKind::Double && b.kind() == VKind::Double)
        c = a.doubleRaw() < b.doubleRaw() ? -1 : (a.doubleRaw() > b.doubleRaw() ? 1 : 0);
    else
        c = VCompare(a, b);
    bool r = false;
    // A result of 2 means the operands have no order. Every comparison is then false except code
    // 19, not equal.
    if (c != 2) {
        switch (Kind) {
        case 14: r = c < 0; break;
        case 15: r = c <= 0; break;
        case 16: r = c > 0; break;
        case 17: r = c >= 0; break;
        case 18: r = c == 0; break;
        case 19: r = c != 0; break;
        }
    } else {
        r = Kind == 19;
    }
    SetCurrencyFlag(*op.ResultSlot, r);
}

// Codes 20, 21 and 22 are exclusive or, or, and. For 6 and 3 they give 5, 7 and 2.
template <int Kind>
void OpBits(TParserOperation& op)
{
    if (op.Arg1->isNull() || op.Arg2->isNull()) { op.ResultSlot->setNull(); return; }
    std::int32_t a = op.Arg1->toInt32(), b = op.Arg2->toInt32();
    std::int32_t r = Kind == 20 ? (a ^ b) : Kind == 21 ? (a | b) : (a & b);
    op.ResultSlot->setInt(r);
}

// Logical not: true when the operand compares equal to 0. An operand that VCompare cannot order
// against 0 gives false.
void OpNot(TParserOperation& op)
{
    SetCurrencyFlag(*op.ResultSlot, VCompare(*op.Arg1, Value::fromInt(0)) == 0);
}
void OpComplement(TParserOperation& op)
{
    if (op.Arg1->isNull()) { op.ResultSlot->setNull(); return; }
    op.ResultSlot->setInt(~op.Arg1->toInt32());
}
// The count is masked to 0..31, since shifting a 32-bit value by 32 or more is undefined; 1
// shifted by 33 therefore gives 2. The unsigned type keeps shifts of negative values defined.
void OpShl(TParserOperation& op)
{
    std::uint32_t a = std::uint32_t(op.Arg1->toInt32());
    int s = int(op.Arg2->toInt64() & 31);
    op.ResultSlot->setInt(std::int32_t(a << s));
}
// Fills with zero bits instead of copying the sign: -1 shifted right by 28 gives 15.
void OpShr(TParserOperation& op)
{
    std::uint32_t a = std::uint32_t(op.Arg1->toInt32());
    int s = int(op.Arg2->toInt64() & 31);
    op.ResultSlot->setInt(std::int32_t(a >> s));
}

// Calls a catalogue function with the whole operation, so the routine reads its arguments and
// writes the result slot itself. A function without a routine, such as one that was unbound,
// yields 0.
void OpRegFunc(TParserOperation& op)
{
    auto* f = static_cast<TFuncObj*>(op.Target);
    if (!f->FEvaluate) { op.ResultSlot->setInt(0); return; }
    f->FEvaluate(op);
}

// Runs another evaluation object as a function. Arguments are passed as copies, and the result is
// built in a local value, so the result slot stays untouched if the call throws.
void OpUserFunc(TParserOperation& op)
{
    std::vector<Value> args;
    args.reserve(op.Args.size());
    for (Value* v : op.Args) args.push_back(*v);
    Value r;
    static_cast<TEvalObj*>(op.Target)->Evaluate(args, r);
    *op.ResultSlot = r;
}

// Hands a call to the object's OnFunction handler, with the owner's component as sender, or null
// when there is no owner. Without a name or a handler the call yields 0.
void OpOnFunction(TParserOperation& op)
{
    auto* obj = static_cast<TEvalObj*>(op.Target);
    if (op.Name.isEmpty() || !obj->OnFunction) { op.ResultSlot->setInt(0); return; }
    std::vector<Value> args;
    for (Value* v : op.Args) args.push_back(*v);
    QObject* sender = obj->Owner() ? obj->Owner()->ownerComponent() : nullptr;
    *op.ResultSlot = obj->OnFunction(sender, op.Name, args);
}

// Locates the element of an array operation; checks the array and the bounds.
Value& ArrayElement(TParserOperation& op, int indexCount, bool forWrite)
{
    // Args[0] holds the array and the next indexCount entries hold the indices.
    Value& arr = *op.Args[0];
    if (!arr.isArray() || !arr.arrayRaw())
        throw ESyntaxError(QStringLiteral("Returned result is not a variant array: ") + op.Name);
    // Several values can share one array, so a shared one is cloned before writing; otherwise the
    // write would show in the other holders too.
    if (forWrite && arr.arrayRaw().use_count() > 1) arr.arrayRaw() = std::make_shared<VarArray>(*arr.arrayRaw());
    VarArray& a = *arr.arrayRaw();
    if (a.dimCount() != indexCount)
        throw ESyntaxError(QStringLiteral("Returned variant array has dimensions that do not match required: ") + op.Name);
    std::vector<int> idx(static_cast<std::size_t>(indexCount));
    for (int d = 0; d < indexCount; ++d) {
        int i = op.Args[std::size_t(d) + 1]->toInt32();
        // Both bounds are inclusive and belong to the dimension, so they need not start at 0.
        if (i < a.low[std::size_t(d)] || i > a.high[std::size_t(d)])
            throw ESyntaxError(QStringLiteral("Index in variant array is out of bounds: ") + op.Name);
        idx[std::size_t(d)] = i;
    }
    return a.data[a.flatIndex(idx)];
}

void OpArrayRead(TParserOperation& op)
{
    // The element is copied out first: assigning to the result slot could release the array that
    // the element lives in.
    Value v = ArrayElement(op, op.ArgCount - 1, false);
    *op.ResultSlot = v;
}

void OpArrayWrite(TParserOperation& op)
{
    // The last argument is the value to store, so two of the arguments are not indices; a write
    // with two indices has ArgCount 4.
    Value v = *op.Args.back();
    Value& e = ArrayElement(op, op.ArgCount - 2, true);
    // Fetched only after ArrayElement, which may have replaced the array in the slot with its own
    // copy.
    VarArray& a = *op.Args[0]->arrayRaw();
    e = a.elemType == vt::Variant ? v : VarAsType(v, a.elemType);
}

} // namespace

// Maps an operation code to its handler. Codes 14 to 22 must match the template arguments, which
// select the operator. An unknown code gets OpNone, which leaves the result slot unchanged, so the
// returned pointer is never null.
OpHandler HandlerForOpCode(std::uint8_t code)
{
    switch (code) {
    case 0: case 37: return OpCopy;
    case 1: return OpNone;
    case 2: return OpNeg;
    case 3: return OpAdd;
    case 4: return OpSub;
    case 5: return OpMul;
    case 6: return OpDiv;
    case 7: return OpMod;
    case 8: return OpIntDiv;
    case 9: return OpIntPower;
    case 10: return OpPower;
    case 11: return OpSquare;
    case 12: return OpCube;
    case 13: return OpFourth;
    case 14: return OpCompare<14>;
    case 15: return OpCompare<15>;
    case 16: return OpCompare<16>;
    case 17: return OpCompare<17>;
    case 18: return OpCompare<18>;
    case 19: return OpCompare<19>;
    case 20: return OpBits<20>;
    case 21: return OpBits<21>;
    case 22: return OpBits<22>;
    case 23: return OpNot;
    case 24: return OpComplement;
    case 25: return OpShl;
    case 26: return OpShr;
    case 27: case 30: case 31: case 32: case 33: case 34: return OpRegFunc;
    case 28: return OpUserFunc;
    case 29: return OpOnFunction;
    case 35: return OpArrayRead;
    case 36: return OpArrayWrite;
    default: return OpNone;
    }
}

// Runs the operations in order; later ones read slots filled by earlier ones. The counter lives
// outside the try so that the handler can tell which operation failed. Its zero-based position is
// stored one-based in the owner's last error, and the exception travels on.
void RunOps(const OpList& list)
{
    const std::size_t n = list.ops.size();
    std::size_t i = 0;
    try {
        for (; i < n; ++i) {
            auto& op = const_cast<TParserOperation&>(list.ops[i]);
            op.Handler(op);
        }
    } catch (...) {
        const TParserOperation& op = list.ops[i];
        if (op.Owner) {
            op.Owner->LastErrorRef().Line = op.Line + 1;
            op.Owner->LastErrorRef().Col = op.Col + 1;
        }
        throw;
    }
}

namespace {

// An empty list has no result slot and counts as false.
bool OpListBool(const OpList& list)
{
    RunOps(list);
    Value* r = list.result();
    return r && r->toBool();
}

double RoundedBound(const Value* v)
{
    if (!v) return 0;
    return std::nearbyint(v->toDouble());
}

void RunStatement(const TStatementRec& st)
{
    switch (st.Kind) {
    case skAssign:
        RunOps(st.Expr1);
        // No value is copied here: storing is the work of the operations just run, and the
        // variable is only told that it was written.
        if (st.TargetVar) st.TargetVar->ValueWritten();
        break;
    case skIf:
        if (OpListBool(st.Expr1)) RunStatements(st.Body1);
        else RunStatements(st.Body2);
        break;
    case skFor: case skForDown: {
        // Both bounds are evaluated once, before the first pass, so changes the body makes to
        // their inputs do not move the end.
        RunOps(st.Expr1);
        RunOps(st.Expr2);
        double start = RoundedBound(st.Expr1.result());
        double end = RoundedBound(st.Expr2.result());
        Value endValue = Value::fromDouble(end);
        Value one = Value::fromInt(1);
        // The counter is the variable's own slot, so the body can change it and thereby the number
        // of passes. Counting 1 to 3 leaves it at 4; a break leaves the value it had.
        Value& var = *st.TargetSlot;
        var.setDouble(start);
        try {
            for (;;) {
                int c = VCompare(var, endValue);
                bool go = st.Kind == skFor ? (c == -1 || c == 0) : (c == 1 || c == 0);
                if (!go) break;
                RunStatements(st.Body1);
                if (st.Kind == skFor) VAdd(var, one, var);
                else VSub(var, one, var);
            }
        } catch (const EBreakCycle&) {
        }
        // The variable is notified once after the loop, also after a break, but not when another
        // exception leaves the body.
        if (st.TargetVar) st.TargetVar->ValueWritten();
        break;
    }
    case skWhile:
        try {
            while (OpListBool(st.Expr1)) RunStatements(st.Body1);
        } catch (const EBreakCycle&) {
        }
        break;
    case skRepeat:
        // The condition is tested after the body, which therefore runs at least once.
        try {
            for (;;) {
                RunStatements(st.Body1);
                if (OpListBool(st.Expr1)) break;
            }
        } catch (const EBreakCycle&) {
        }
        break;
    case skBreak:
        // Break is an exception caught by the nearest enclosing loop, so it unwinds through nested
        // ifs and try blocks on the way.
        throw EBreakCycle(QStringLiteral("BREAK cycle encountered!"));
    case skTryFinally:
        try {
            RunStatements(st.Body1);
        } catch (...) {
            // The final block also runs for a break passing through. If it throws itself, that
            // exception replaces the one being handled.
            RunStatements(st.Body2);
            throw;
        }
        RunStatements(st.Body2);
        break;
    case skTryExcept:
        try {
            RunStatements(st.Body1);
        } catch (const EBreakCycle&) {
            // This handler comes first so that a break inside the try block leaves the loop
            // instead of being taken for an error.
            throw;
        } catch (const EEngineException& e) {
            // The scope object carries the error message and lives exactly as long as the except
            // block runs.
            ExceptScope scope(e.message());
            RunStatements(st.Body2);
        } catch (const std::exception& e) {
            ExceptScope scope(QString::fromUtf8(e.what()));
            RunStatements(st.Body2);
        } catch (...) {
            ExceptScope scope(QStringLiteral("Exception"));
            RunStatements(st.Body2);
        }
        break;
    }
}

} // namespace

void RunStatements(const StatementList& list)
{
    for (const auto& st : list) RunStatement(*st);
}

} // namespace corvan::expr
