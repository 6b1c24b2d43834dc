// The built-in library: core, dates, exponent and logarithms, trigonometry, data sets.

#include "expressions/ExFuncs.h"
#include "expressions/ExprDataSet.h"
#include "expressions/ObjectTable.h"
#include "expressions/RegClasses.h"
#include "expressions/StdFuncsShared.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace corvan::expr {

// Declared outside the unnamed namespace so that the calls below bind to the corvan::expr
// functions; inside it they would be separate functions with internal linkage.
double IntPower(double base, std::int64_t exp);
double RealPower(double x, double y);

namespace {

constexpr double Pi = 3.1415926535897932385;

double Real(const Value* v) { return v->toDouble(); }

// Drops the fraction toward zero, so -2.7 gives -2. The limit sits just below 2^63 (about
// 9.223e18), because casting a double outside the integer's range is undefined; NaN and infinity
// are refused for the same reason.
std::int64_t TruncToInt64(double d)
{
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) throw EMathError(QString::fromLatin1(msg::Overflow));
    return std::int64_t(std::trunc(d));
}

// Both ends of the 32-bit range are accepted: 2147483647 passes and 2147483648 throws. CEIL and
// FLOOR round before calling, so the cast loses no fraction for them.
std::int32_t ToInt32Checked(double d)
{
    if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) throw EMathError(QString::fromLatin1(msg::Overflow));
    return std::int32_t(d);
}

// Zero is tested first so that it reports division by zero, while negative numbers and NaN report
// an invalid operation. Positive infinity passes both tests and is left to CheckedFloat. The
// parameter type of fn also selects the double overload of std::log and its relatives.
double LogChecked(double x, double (*fn)(double))
{
    if (x == 0) throw EMathError(QString::fromLatin1(msg::FloatDivByZero));
    if (x < 0 || std::isnan(x)) throw EMathError(QString::fromLatin1(msg::InvalidOp));
    return CheckedFloat(fn(x));
}

// Turns a script value holding an object handle into a data set. A value that cannot be converted
// to an integer and an object of another class both end as nullptr, so callers must test the
// result.
ExprDataSet* DataSetArg(const Value* v)
{
    std::int32_t h = 0;
    try { h = v->toInt32(); } catch (...) { return nullptr; }
    return qobject_cast<ExprDataSet*>(ObjectTable::instance().object(h));
}

double TodaySerial()
{
    QDate d = QDate::currentDate();
    return DateToSerial(d.year(), d.month(), d.day());
}

// Date and time come from a single clock reading, so midnight cannot fall between them. The time
// is added as a fraction of a day: 06:00 is 21600000 ms, and 21600000 / 86400000 = 0.25.
double NowSerial()
{
    QDateTime now = QDateTime::currentDateTime();
    QDate d = now.date();
    return DateToSerial(d.year(), d.month(), d.day()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// Turns a failed SerialToDate into an exception, so callers may use y, m and d without a check
// once this returns.
void DateParts(double serial, int& y, int& m, int& d)
{
    if (!SerialToDate(serial, y, m, d)) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
}

// Each routine reads its operands from op and normally writes op.ResultSlot. A count of -1
// registers a function with a free number of arguments, which it walks through op.Args. Routines
// added with AddNativeFunc instead declare typed parameters and leave their result in a field of
// NativeCall.
void RegisterCore(TFuncStringList& f)
{
    // The product goes through CheckedFloat because squaring can leave the double range, as with
    // 1e200.
    f.AddFunc(QStringLiteral("SQR"), [](TParserOperation& op) { double x = Real(op.Arg1); op.ResultSlot->setDouble(CheckedFloat(x * x)); },
              1, QStringLiteral("Returns square value for x ( = x ^ 2)"), fct_Arithm);
    f.AddFunc(QStringLiteral("SQRT"), [](TParserOperation& op) { op.ResultSlot->setDouble(CheckedFloat(std::sqrt(Real(op.Arg1)))); },
              1, QStringLiteral("Returns square root value for x"), fct_Arithm);
    f.AddFunc(QStringLiteral("ABS"), [](TParserOperation& op) { op.ResultSlot->setDouble(std::fabs(Real(op.Arg1))); },
              1, QStringLiteral("Returns absolute value of x"), fct_Arithm);
    // One routine serves both TRUNC and INT. The result stays a double, so the 32-bit limit of
    // CEIL and FLOOR does not apply here.
    EvalRoutine trunc = [](TParserOperation& op) { op.ResultSlot->setDouble(std::trunc(Real(op.Arg1))); };
    f.AddFunc(QStringLiteral("TRUNC"), trunc, 1, QStringLiteral("Returns integer part of x (same as INT(x))"), fct_Arithm);
    f.AddFunc(QStringLiteral("INT"), trunc, 1, QStringLiteral("Returns integer part of x "), fct_Arithm);
    // The fraction keeps the sign of x: -2.75 gives -0.75.
    f.AddFunc(QStringLiteral("FRAC"), [](TParserOperation& op) { double x = Real(op.Arg1); op.ResultSlot->setDouble(x - std::trunc(x)); },
              1, QStringLiteral("Returns fractional part value of x"), fct_Arithm);
    f.AddFunc(QStringLiteral("ROUND"), [](TParserOperation& op) {
        double x = Real(op.Arg1);
        double ip = std::trunc(x), fp = x - ip;
        // Adding 1 to the fraction before rounding, then taking it off, sends halves away from
        // zero under the default round-half-to-even mode. For 2.5 it computes 2 + nearbyint(1.5) -
        // 1 = 3; for -2.5 it computes -2 + nearbyint(0.5) - 1 = -3. Calling nearbyint(2.5)
        // directly would give 2.
        op.ResultSlot->setDouble(ip + std::nearbyint(fp + 1) - 1);
    }, 1, QStringLiteral("Rounds x to the nearest integer value"), fct_Arithm);
    f.AddFunc(QStringLiteral("CEIL"), [](TParserOperation& op) { op.ResultSlot->setInt(ToInt32Checked(std::ceil(Real(op.Arg1)))); },
              1, QStringLiteral("Returns 'ceil' integer value of x"), fct_Arithm);
    f.AddFunc(QStringLiteral("FLOOR"), [](TParserOperation& op) { op.ResultSlot->setInt(ToInt32Checked(std::floor(Real(op.Arg1)))); },
              1, QStringLiteral("Returns 'floor' integer value of x"), fct_Arithm);
    // The result type depends on the sign: a negative x yields the integer -1, while zero and
    // positive values yield a currency 0 or 1.
    f.AddFunc(QStringLiteral("SIGN"), [](TParserOperation& op) {
        const Value zero = Value::fromInt(0, IntSub::Byte);
        int c = VCompare(*op.Arg1, zero);
        if (c == -1) op.ResultSlot->setInt(-1, IntSub::ShortInt);
        else op.ResultSlot->setCurrency(Amount::fromEuros(c == 1 ? 1 : 0));
    }, 1, QStringLiteral("Returns sign value of x (=1 if x>0; =0 if x=0; =-1 if x<0)"), fct_Arithm);
    f.AddFunc(QStringLiteral("ZERO"), [](TParserOperation& op) {
        bool isZero = VCompare(*op.Arg1, Value::fromCurrency(Amount())) == 0;
        op.ResultSlot->setCurrency(Amount::fromEuros(isZero ? 0 : 1));
    }, 1, QStringLiteral("if x=0 returns 0 else returns 1"), fct_Arithm);
    // The new value goes into the argument as well as the result, so the call changes the value
    // Arg1 points to: 5 becomes 4 in both places. INC follows the same pattern with VAdd.
    f.AddFunc(QStringLiteral("DEC"), [](TParserOperation& op) {
        Value r;
        VSub(*op.Arg1, Value::fromInt(1, IntSub::Byte), r);
        *op.Arg1 = r;
        *op.ResultSlot = r;
    }, 1, QStringLiteral("Decrements a value of x by 1 and returns a new value"), fct_Arithm);
    f.AddFunc(QStringLiteral("INC"), [](TParserOperation& op) {
        Value r;
        VAdd(*op.Arg1, Value::fromInt(1, IntSub::Byte), r);
        *op.Arg1 = r;
        *op.ResultSlot = r;
    }, 1, QStringLiteral("Increments a value of x by 1 and returns a new value"), fct_Arithm);
    f.AddFunc(QStringLiteral("RADIUS"), [](TParserOperation& op) {
        double a = Real(op.Arg1), b = Real(op.Arg2);
        op.ResultSlot->setDouble(CheckedFloat(std::sqrt(a * a + b * b)));
    }, 2, QStringLiteral("Returns radius value of x1 and x2 (=sqrt(sqr(x1)+sqr(x2)))"), fct_Arithm);
    f.AddFunc(QStringLiteral("ARG"), [](TParserOperation& op) {
        double x1 = Real(op.Arg1);
        // With x1 at zero the quotient x2 / x1 cannot be formed, so the angle is set directly from
        // the sign of x2.
        if (x1 == 0) {
            op.ResultSlot->setDouble(Real(op.Arg2) > 0 ? Pi / 2 : -Pi / 2);
            return;
        }
        Value q;
        VDiv(*op.Arg2, *op.Arg1, q);
        double a = std::atan(q.toDouble());
        // atan only yields angles between -Pi/2 and Pi/2, so points with a negative x1 need half a
        // turn added. For x1 = -1 and x2 = 1 the quotient is -1, atan gives -Pi/4 and the result
        // is 3Pi/4. For -1 and -1 the result is 5Pi/4, not the -3Pi/4 that atan2 would return.
        op.ResultSlot->setDouble(x1 > 0 ? a : a + Pi);
    }, 2, QStringLiteral("Returns argument(phase) value of x1 and x2"), fct_Arithm);
    // Shared by AVG and SUM, which capture it by copy because their routines outlive this
    // function's locals. The total starts at integer 0, which is also what SUM returns without
    // arguments.
    auto sum = [](TParserOperation& op, Value& acc) {
        acc = Value::fromInt(0, IntSub::Byte);
        for (Value* v : op.Args) VAdd(acc, *v, acc);
    };
    f.AddFunc(QStringLiteral("AVG"), [sum](TParserOperation& op) {
        // Returns before the division, since the count would be a zero divisor.
        if (op.ArgCount == 0) { op.ResultSlot->setInt(0, IntSub::Byte); return; }
        Value acc;
        sum(op, acc);
        VDiv(acc, Value::fromInt(op.ArgCount), *op.ResultSlot);
    }, -1, QStringLiteral("Returns average value of unlimited number of arguments - x1, x2, x3 ..."), fct_Aggregate);
    // Without arguments the result slot is left as it was. Only a strictly greater value replaces
    // the current best, so among equals the first one is returned; MIN does the same with strictly
    // smaller values.
    f.AddFunc(QStringLiteral("MAX"), [](TParserOperation& op) {
        if (op.ArgCount == 0) return;
        Value best = *op.Args[0];
        for (int i = 1; i < op.ArgCount; ++i)
            if (VCompare(*op.Args[std::size_t(i)], best) == 1) best = *op.Args[std::size_t(i)];
        *op.ResultSlot = best;
    }, -1, QStringLiteral("Returns maximum value of unlimited number of arguments - x1, x2, x3 ..."), fct_Aggregate);
    f.AddFunc(QStringLiteral("MIN"), [](TParserOperation& op) {
        if (op.ArgCount == 0) return;
        Value best = *op.Args[0];
        for (int i = 1; i < op.ArgCount; ++i)
            if (VCompare(*op.Args[std::size_t(i)], best) == -1) best = *op.Args[std::size_t(i)];
        *op.ResultSlot = best;
    }, -1, QStringLiteral("Returns minimum value of input values x1, x2, x3 ..."), fct_Aggregate);
    f.AddFunc(QStringLiteral("SUM"), [sum](TParserOperation& op) {
        Value acc;
        sum(op, acc);
        *op.ResultSlot = acc;
    }, -1, QStringLiteral("Returns sum of unlimited number of arguments - x1, x2, x3 ..."), fct_Aggregate);
    f.AddFunc(QStringLiteral("PROD"), [](TParserOperation& op) {
        // An empty product returns 0, not the 1 that the accumulator starts from.
        if (op.ArgCount == 0) { op.ResultSlot->setInt(0, IntSub::Byte); return; }
        Value acc = Value::fromInt(1, IntSub::Byte);
        for (Value* v : op.Args) VMul(acc, *v, acc);
        *op.ResultSlot = acc;
    }, -1, QStringLiteral("Returns product of unlimited number of arguments - x1, x2, x3..."), fct_Aggregate);
    f.AddFunc(QStringLiteral("POWER"), [](TParserOperation& op) { op.ResultSlot->setDouble(RealPower(Real(op.Arg1), Real(op.Arg2))); },
              2, QStringLiteral("Raises x to a power of y (y is a floating point value)"), fct_Arithm);
    // The exponent is truncated, not rounded, so 2.9 acts as 2; one too large for 64 bits throws
    // before IntPower is reached.
    f.AddFunc(QStringLiteral("IPOWER"), [](TParserOperation& op) {
        op.ResultSlot->setDouble(IntPower(Real(op.Arg1), TruncToInt64(Real(op.Arg2))));
    }, 2, QStringLiteral("Raises x to a power of y (y is an integer value)"), fct_Arithm);
    f.AddFunc(QStringLiteral("IIF"), [](TParserOperation& op) {
        // Whatever does not compare equal to 0 counts as true, negative numbers included.
        bool cond = VCompare(*op.Arg1, Value::fromInt(0, IntSub::Byte)) != 0;
        Value v = cond ? *op.Arg2 : *op.Arg3;
        *op.ResultSlot = v;
    }, 3, QStringLiteral("if L<>0 then returns A else returns B"), fct_Logical);
    // Writes each argument's position back into it: three arguments receive 0, 1 and 2. Those
    // ordinals suit SETOF as bit positions. The result slot is not set.
    f.AddFunc(QStringLiteral("DECLARESET"), [](TParserOperation& op) {
        for (int i = 0; i < op.ArgCount; ++i) op.Args[std::size_t(i)]->setInt(i);
    }, -1, QStringLiteral("Declares an ordinal set"), fct_System);
    f.AddFunc(QStringLiteral("SETOF"), [](TParserOperation& op) {
        std::uint32_t mask = 0;
        // Each value sets one bit, so 0 and 2 give 1 | 4 = 5, and duplicates change nothing. Only
        // the low five bits of a value count, which keeps the shift below 32 but makes 33 the same
        // element as 1. Element 31 lands in the sign bit, so such a set reads as a negative
        // integer.
        for (Value* v : op.Args) mask |= 1u << (std::uint32_t(v->toInt32()) & 31u);
        op.ResultSlot->setInt(std::int32_t(mask));
    }, -1, QStringLiteral("Makes and returns a set of set type values"), fct_System);
    f.AddNativeFunc(QStringLiteral("ExceptObject"), [](NativeCall& c) { c.resInt = CurrentExceptionHandle(); }, nullptr,
                    {tc::None}, tc::UInt32, QStringLiteral("Returns a reference to the object associated with the current exception"), fct_System);
    // Only the message text travels on: the thrown EMathParserError carries neither the object's
    // class nor its HelpContext. A handle that does not lead to an Exception raises ESyntaxError
    // instead.
    f.AddNativeFunc(QStringLiteral("RaiseExcept"), [](NativeCall& c) {
        auto* e = qobject_cast<Exception*>(ObjectTable::instance().object(c.Int(0)));
        if (!e) throw ESyntaxError(QStringLiteral("Invalid object reference"));
        throw EMathParserError(e->message());
    }, nullptr, {tc::UInt32}, tc::None, QStringLiteral("Raises an exception class"), fct_System);
}

// Dates travel as serial doubles, with the day in the whole part and the time of day in the
// fraction. The routines below split and join values on that basis, using floor to separate the
// two.
void RegisterDates(TFuncStringList& f)
{
    f.AddFuncIfAbsent(QStringLiteral("DATE"), [](TParserOperation& op) { op.ResultSlot->setDate(TodaySerial()); },
                      0, QStringLiteral("Returns current date"), fct_Date);
    f.AddFuncIfAbsent(QStringLiteral("ENCODEDATE"), [](TParserOperation& op) {
        op.ResultSlot->setDate(DateToSerial(op.Arg1->toInt32(), op.Arg2->toInt32(), op.Arg3->toInt32()));
    }, 3, QStringLiteral("Returns Date for the YY, MM, DD"), fct_Date);
    f.AddFuncIfAbsent(QStringLiteral("DAYOFWEEK"), [](TParserOperation& op) {
        int y, m, d;
        DateParts(Real(op.Arg1), y, m, d);
        // Qt numbers the days from Monday = 1 to Sunday = 7. The remainder shifts this to Sunday =
        // 1, Monday = 2 and so on up to Saturday = 7.
        op.ResultSlot->setInt(QDate(y, m, d).dayOfWeek() % 7 + 1, IntSub::Word);
    }, 1, QStringLiteral("Returns day of the week for the date in D"), fct_Date);
    f.AddFuncIfAbsent(QStringLiteral("EXTRACTDAY"), [](TParserOperation& op) {
        int y, m, d; DateParts(Real(op.Arg1), y, m, d); op.ResultSlot->setInt(d, IntSub::Word);
    }, 1, QStringLiteral("Returns day value of the date in D"), fct_Date);
    f.AddFuncIfAbsent(QStringLiteral("EXTRACTMONTH"), [](TParserOperation& op) {
        int y, m, d; DateParts(Real(op.Arg1), y, m, d); op.ResultSlot->setInt(m, IntSub::Word);
    }, 1, QStringLiteral("Returns month value of the date in D"), fct_Date);
    f.AddFuncIfAbsent(QStringLiteral("EXTRACTYEAR"), [](TParserOperation& op) {
        int y, m, d; DateParts(Real(op.Arg1), y, m, d); op.ResultSlot->setInt(y, IntSub::Word);
    }, 1, QStringLiteral("Returns year value of the date in D"), fct_Date);
    // The parts are returned through the second to fourth arguments, which are overwritten; the
    // result slot is not set. A serial that cannot be decoded throws before any of them changes.
    f.AddFunc(QStringLiteral("DecodeDate"), [](TParserOperation& op) {
        int y, m, d;
        DateParts(Real(op.Arg1), y, m, d);
        op.Args[1]->setInt(y, IntSub::Word);
        op.Args[2]->setInt(m, IntSub::Word);
        op.Args[3]->setInt(d, IntSub::Word);
    }, 4, QStringLiteral("Returns Year, Month, and Day values for a TDateTime value"), fct_Date);
    // Like DecodeDate, this answers through its arguments: hours, minutes, seconds and
    // milliseconds replace the second to fifth.
    f.AddFunc(QStringLiteral("DecodeTime"), [](TParserOperation& op) {
        int h, mi, s, ms;
        SerialToTime(Real(op.Arg1), h, mi, s, ms);
        op.Args[1]->setInt(h, IntSub::Word);
        op.Args[2]->setInt(mi, IntSub::Word);
        op.Args[3]->setInt(s, IntSub::Word);
        op.Args[4]->setInt(ms, IntSub::Word);
    }, 5, QStringLiteral("Breaks a TDateTime value into hours, minutes, seconds, and milliseconds"), fct_Date);
    f.AddNativeFunc(QStringLiteral("EncodeTime"), [](NativeCall& c) {
        c.resVar.setDate(TimeToSerial(std::uint16_t(c.Int(0)), std::uint16_t(c.Int(1)), std::uint16_t(c.Int(2)), std::uint16_t(c.Int(3))));
    }, nullptr, {tc::Word16, tc::Word16, tc::Word16, tc::Word16}, tc::Variant,
       QStringLiteral("Returns a TDateTime value for a specified Hour, Min, Sec, and MSec"), fct_Date);
    f.AddNativeFunc(QStringLiteral("IncMonth"), [](NativeCall& c) {
        double serial = c.Var(0).toDouble();
        int y, m, d;
        DateParts(serial, y, m, d);
        // The time of day is set aside here and added back at the end, because the month
        // arithmetic works on whole dates.
        double time = serial - std::floor(serial);
        // Moving from the first of the month keeps the shift independent of month lengths. The day
        // is then capped to the target month, so 31 January plus one month becomes 28 February, or
        // 29 in a leap year. A negative count moves backwards.
        QDate moved = QDate(y, m, 1).addMonths(c.Int(1));
        int day = std::min(d, moved.daysInMonth());
        c.resVar.setDate(DateToSerial(moved.year(), moved.month(), day) + time);
    }, nullptr, {tc::Variant, tc::Int32}, tc::Variant, QStringLiteral("Returns a date shifted by a specified number of months"), fct_Date);
    f.AddNativeFunc(QStringLiteral("IsLeapYear"), [](NativeCall& c) { c.resInt = QDate::isLeapYear(std::uint16_t(c.Int(0))) ? 1 : 0; },
                    nullptr, {tc::Word16}, tc::Bool, QStringLiteral("Indicates whether a specified year is a leap year"), fct_Date);
    f.AddNativeFunc(QStringLiteral("Now"), [](NativeCall& c) { c.resVar.setDate(NowSerial()); }, nullptr, {tc::None}, tc::Variant,
                    QStringLiteral("Returns the current date and time"), fct_Date);
    // Removing the whole days leaves just the time fraction, for example 0.75 at 18:00.
    f.AddNativeFunc(QStringLiteral("Time"), [](NativeCall& c) { double n = NowSerial(); c.resVar.setDate(n - std::floor(n)); },
                    nullptr, {tc::None}, tc::Variant, QStringLiteral("Returns the current time"), fct_Date);
    // The answer replaces the first argument and the result slot is not set. With 100.25 and
    // 200.75 it stores 200 + 0.25 = 200.25; ReplaceTime on the same pair stores 100.75.
    f.AddFunc(QStringLiteral("ReplaceDate"), [](TParserOperation& op) {
        double a = Real(op.Arg1), b = Real(op.Arg2);
        op.Arg1->setDate(std::floor(b) + (a - std::floor(a)));
    }, 2, QStringLiteral("Replaces the date portion of a TDateTime value with a specified date"), fct_Date);
    f.AddFunc(QStringLiteral("ReplaceTime"), [](TParserOperation& op) {
        double a = Real(op.Arg1), b = Real(op.Arg2);
        op.Arg1->setDate(std::floor(a) + (b - std::floor(b)));
    }, 2, QStringLiteral("Replaces the time portion of a TDateTime value with a specified time"), fct_Date);
}

void RegisterExpLog(TFuncStringList& f)
{
    // exp exceeds the double range once x passes roughly 709.8, hence the check on the result.
    f.AddFuncIfAbsent(QStringLiteral("EXP"), [](TParserOperation& op) { op.ResultSlot->setDouble(CheckedFloat(std::exp(Real(op.Arg1)))); },
                      1, QStringLiteral("Returns exponent value for the x"), fct_ExpLog);
    f.AddFuncIfAbsent(QStringLiteral("LN"), [](TParserOperation& op) { op.ResultSlot->setDouble(LogChecked(Real(op.Arg1), std::log)); },
                      1, QStringLiteral("Returns natural logarithm value of x"), fct_ExpLog);
    f.AddFuncIfAbsent(QStringLiteral("LG"), [](TParserOperation& op) { op.ResultSlot->setDouble(LogChecked(Real(op.Arg1), std::log10)); },
                      1, QStringLiteral("Returns decimal logarithm value of x"), fct_ExpLog);
    f.AddFuncIfAbsent(QStringLiteral("LOG"), [](TParserOperation& op) { op.ResultSlot->setDouble(LogChecked(Real(op.Arg1), std::log2)); },
                      1, QStringLiteral("Returns base 2 logarithm value of x"), fct_ExpLog);
}

// The table holds plain function pointers, which captureless lambdas convert to, and one loop
// wraps them all alike. Angles are in radians, as in the C++ math library.
void RegisterTrigonom(TFuncStringList& f)
{
    struct T { const char* name; double (*fn)(double); const char* descr; };
    static const T table[] = {
        {"SIN", [](double x) { return std::sin(x); }, "Returns sine value of x"},
        {"COS", [](double x) { return std::cos(x); }, "Returns cosine value of x"},
        {"TAN", [](double x) { return std::tan(x); }, "Returns tangent value of x"},
        {"COTAN", [](double x) {
             double t = std::tan(x);
             // Tested before dividing, so COTAN(0) raises the division error instead of producing
             // infinity.
             if (t == 0) throw EMathError(QString::fromLatin1(msg::FloatDivByZero));
             return 1 / t;
         }, "Returns cotangent value of x"},
        {"ASIN", [](double x) { return std::asin(x); }, "Returns arcsine value of x"},
        {"ACOS", [](double x) { return std::acos(x); }, "Returns arccosine value of x"},
        {"ATAN", [](double x) { return std::atan(x); }, "Returns arctangent value of x"},
        {"SINH", [](double x) { return std::sinh(x); }, "Returns hyperbolic sine value of x"},
        {"COSH", [](double x) { return std::cosh(x); }, "Returns hyperbolic cosine value of x"},
        {"TANH", [](double x) { return std::tanh(x); }, "Returns hyperbolic tangent value of x"},
    };
    for (const T& t : table) {
        auto fn = t.fn;
        // CheckedFloat covers every table entry in one place, including results such as the NaN
        // from ASIN(2) or the infinity from SINH(1000).
        f.AddFuncIfAbsent(QString::fromLatin1(t.name), [fn](TParserOperation& op) { op.ResultSlot->setDouble(CheckedFloat(fn(Real(op.Arg1)))); },
                          1, QString::fromLatin1(t.descr), fct_Trigonom);
    }
}

// The action number links a table row to its case in the switch, so the two must be changed
// together. Each registered routine captures its own number by value.
void RegisterDB(TFuncStringList& f)
{
    struct D { const char* name; int action; const char* descr; };
    static const D table[] = {
        {"DOPEN", 0, "Opens a specified dataset"}, {"DCLOSE", 1, "Closes a specified dataset"},
        {"DFIRST", 2, "Goes to the first record in a dataset"}, {"DLAST", 3, "Goes to the last record in a dataset"},
        {"DPRIOR", 4, "Goes to a previous record in a dataset"}, {"DNEXT", 5, "Goes to a next record in a dataset"},
        {"DBOF", 6, "Returns True if the cursor is on the first record in a dataset"},
        {"DEOF", 7, "Returns True if the cursor is on the last record in a dataset"},
    };
    for (const D& d : table) {
        int action = d.action;
        f.AddFuncIfAbsent(QString::fromLatin1(d.name), [action](TParserOperation& op) {
            ExprDataSet* ds = DataSetArg(op.Arg1);
            // Without a data set the call does nothing and leaves the result slot as it was, for
            // DBOF and DEOF too. With one, those two are the only actions that write a result.
            if (!ds) return;
            switch (action) {
            case 0: ds->open(); break;
            case 1: ds->close(); break;
            case 2: ds->first(); break;
            case 3: ds->last(); break;
            case 4: ds->prior(); break;
            case 5: ds->next(); break;
            case 6: op.ResultSlot->setInt(ds->bof() ? 1 : 0); break;
            case 7: op.ResultSlot->setInt(ds->eof() ? 1 : 0); break;
            }
        }, 1, QString::fromLatin1(d.descr), fct_DBFunc);
    }
}

} // namespace

// Adds one group of functions per call to the list held by rf, so a full library needs a call for
// each group. A group number with no case is ignored without an error.
void RegisterStdFuncs(TEPRegFuncs& rf, int group)
{
    TFuncStringList& f = rf.Funcs();
    switch (group) {
    case TEPRegFuncs::Core: RegisterCore(f); break;
    case TEPRegFuncs::DateGroup: RegisterDates(f); break;
    case TEPRegFuncs::ExpLogGroup: RegisterExpLog(f); break;
    case TEPRegFuncs::TrigonomGroup: RegisterTrigonom(f); break;
    case TEPRegFuncs::DBGroup: RegisterDB(f); break;
    case TEPRegFuncs::VariantStringGroup: RegisterStringsAndVariants(f); break;
    case TEPRegFuncs::ConvertGroup: RegisterConversions(f); break;
    case TEPRegFuncs::FileGroup: RegisterFiles(f, rf); break;
    case TEPRegFuncs::SystemGroup: RegisterSystem(f); break;
    default: break;
    }
}

} // namespace corvan::expr
