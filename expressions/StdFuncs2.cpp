// The built-in library, second half: strings, variants, conversions, files and system.

#include "expressions/FileSandbox.h"
#include "expressions/ObjectTable.h"
#include "expressions/RegClasses.h"
#include "expressions/StdFuncsShared.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <cmath>

namespace corvan::expr {

// ---------------------------------------------------------------------------------------------------------------
// Exception in hand

namespace {
// One exception being handled: its text and the script handle of the object that stands for it. A
// handle of 0 means that no object has been made yet.
struct ExceptEntry { QString message; std::int32_t handle = 0; };
// A stack with the innermost exception at the back, since a handler can itself run code that fails
// and is handled. It is thread_local, so each thread sees its own exceptions and no lock is
// needed.
thread_local std::vector<ExceptEntry> g_excepts;
} // namespace

// Pushes an entry that starts without a handle, so an exception no script asks about costs no
// object. The entry lives as long as the scope, which has to be destroyed on the thread that
// created it.
ExceptScope::ExceptScope(const QString& message) { g_excepts.push_back({message, 0}); }
// Removes the back entry without checking that it is the one this scope pushed. Scopes must
// therefore end in reverse order of creation, as they do when they are plain local variables.
ExceptScope::~ExceptScope() { g_excepts.pop_back(); }

// Returns the handle of the innermost exception on this thread, or 0 when none is being handled.
// The object is built on the first request and its handle is stored in the entry, so later calls
// within the same scope get the same handle.
std::int32_t CurrentExceptionHandle()
{
    if (g_excepts.empty()) return 0;
    // This must be a reference: the handle stored on the next line has to reach the stack entry,
    // or each call would adopt another object.
    ExceptEntry& e = g_excepts.back();
    if (!e.handle) e.handle = ObjectTable::instance().adopt(new EScriptException(e.message));
    return e.handle;
}

// ---------------------------------------------------------------------------------------------------------------
// Formatting

namespace {

// Indexed by month minus one. The three-letter forms are cut from these names, so "gennaio" also
// yields "gen".
const char* const MonthNames[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto",
                                  "settembre", "ottobre", "novembre", "dicembre"};
// Starts with Sunday, because the lookup takes Qt's day number modulo 7 and Qt numbers Sunday as
// 7. The accented letters are why the names are read through fromUtf8 before being cut to three
// characters.
const char* const DayNames[] = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};

// Turns the decimal point written by QString::number into a comma. It replaces each point it
// finds, so it must run before any points are added as thousands separators.
QString Comma(QString s) { return s.replace(QLatin1Char('.'), QLatin1Char(',')); }

// Fixed notation with a decimal comma: 1234.5 with 2 decimals gives "1234,50". The count is
// clamped to 0..18, so a script can pass any integer.
QString FixedText(double v, int decimals) { return Comma(QString::number(v, 'f', std::clamp(decimals, 0, 18))); }

// Scientific notation with a decimal comma and an exponent of at least three digits. 1234.5 with
// precision 3 becomes "1.23e+03" and then "1,23E+003". A precision of zero or less means 15.
QString ExponentText(double v, int precision)
{
    precision = std::clamp(precision <= 0 ? 15 : precision, 1, 18);
    // Precision counts significant digits and one of them stands before the point, hence the minus
    // one. The clamp above keeps this argument from going below zero.
    QString s = QString::number(v, 'e', precision - 1); // d.ddde+XX
    int e = s.indexOf(QLatin1Char('e'));
    QString mant = s.left(e);
    int exp = s.mid(e + 1).toInt();
    // The sign is written separately and the exponent passed as an absolute value, so the zero
    // padding cannot end up in front of a minus: -7 becomes "E-007".
    return Comma(mant) + (exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QStringLiteral("%1").arg(std::abs(exp), 3, 10, QLatin1Char('0'));
}

// Shortest readable form for a number of significant digits. A precision outside 1..15 is handed
// to DoubleToText instead of being clamped.
QString GeneralText(double v, int precision)
{
    if (precision <= 0 || precision > 15) return DoubleToText(v);
    QString s = QString::number(v, 'g', precision);
    int e = s.indexOf(QLatin1Char('e'));
    // Rebuilds the exponent through an integer, which drops the plus sign and leading zeros:
    // "1.5e+20" becomes "1.5E20" and "2e-07" becomes "2E-7".
    if (e >= 0) s = s.left(e) + QLatin1Char('E') + QString::number(s.mid(e + 1).toInt());
    return Comma(s);
}

// A script value reduced to what the format specifiers can tell apart. The kind says which field
// holds the value: i for Int and Bool, d for Float, c for Curr and s for Text.
struct FmtArg {
    enum Kind { Int, Float, Curr, Bool, Text } kind = Int;
    std::int64_t i = 0;
    double d = 0;
    Amount c;
    QString s;
};

// Sorts a value into one of the five kinds. Objects travel as their integer handle and dates as
// their serial number, so a date can be printed with %f. A value kind without a case here, or an
// integer of another subtype, keeps the defaults and formats as the integer 0.
FmtArg ToFmtArg(const Value& v)
{
    FmtArg a;
    switch (v.kind()) {
    case VKind::Integer:
        if (v.intSub() == IntSub::Int32 || v.intSub() == IntSub::SmallInt) a.i = v.intRaw();
        break;
    case VKind::Object: a.i = v.intRaw(); break;
    case VKind::Double: case VKind::Date: a.kind = FmtArg::Float; a.d = v.doubleRaw(); break;
    case VKind::Currency: a.kind = FmtArg::Curr; a.c = v.currencyRaw(); break;
    // Bool is a kind of its own so that it gets refused: each specifier below checks the kind, and
    // none of them accepts Bool.
    case VKind::Boolean: a.kind = FmtArg::Bool; a.i = v.boolRaw(); break;
    case VKind::String: a.kind = FmtArg::Text; a.s = v.stringRaw(); break;
    default: break;
    }
    return a;
}

} // namespace

// Expands a pattern of the form %[index:][-][width][.precision]type. Arguments are taken from
// values starting at position first, so index 0 in the pattern means values[first]. A specifier
// that lacks an argument, or whose type does not match it, raises EConvertError; unused arguments
// are ignored.
QString FormatValues(const QString& pattern, const std::vector<Value>& values, int first)
{
    std::vector<FmtArg> args;
    for (std::size_t i = std::size_t(std::max(0, first)); i < values.size(); ++i) args.push_back(ToFmtArg(values[i]));
    // Only builds the exception; the caller throws it. Each failure below gives the same message,
    // carrying the whole pattern and not the position.
    auto bad = [&]() -> EConvertError {
        return EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
    };
    QString out;
    // Index of the argument the next specifier will use. It moves on with each argument taken, and
    // an explicit index resets it.
    std::size_t next = 0;
    // The loop variable is also moved inside the body. At the end of a specifier it rests on the
    // type letter, which the loop's own increment then passes.
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c != QLatin1Char('%')) { out += c; continue; }
        // A lone percent sign at the end of the pattern is an error, not literal text. The check
        // also keeps the following read of pattern[i] within the string.
        if (++i >= pattern.size()) throw bad();
        if (pattern[i] == QLatin1Char('%')) { out += QLatin1Char('%'); continue; }
        // Reads a run of digits at i and leaves i on the first character after it. False means
        // there were no digits, which lets callers tell a missing number from a written 0.
        auto readNumber = [&](int& value) -> bool {
            if (pattern[i] == QLatin1Char('*')) {
                if (next >= args.size() || args[next].kind != FmtArg::Int) throw bad();
                value = int(args[next++].i);
                ++i;
                return true;
            }
            bool any = false;
            value = 0;
            while (i < pattern.size() && pattern[i].isDigit()) { value = value * 10 + pattern[i].digitValue(); ++i; any = true; }
            return any;
        };
        int n = 0;
        int start = i;
        // Digits are an argument index only if a colon follows; otherwise i goes back so that they
        // can be read again as the width. In "%1:5d" the 1 selects the argument and 5 is the
        // width, while in "%5d" the 5 is the width. After an explicit index counting continues
        // from there, so "%1:s %s" uses arguments 1 and 2.
        if (readNumber(n) && i < pattern.size() && pattern[i] == QLatin1Char(':')) { next = std::size_t(n); ++i; }
        else i = start;
        bool left = false;
        if (i < pattern.size() && pattern[i] == QLatin1Char('-')) { left = true; ++i; }
        // A precision of -1 means none was written. Each type then uses its own default, for
        // example 2 decimals for %f and no cutting for %s.
        int width = 0, prec = -1;
        if (i < pattern.size()) readNumber(width);
        // A point without digits counts as precision 0, so "%.f" prints no decimals, unlike "%f".
        if (i < pattern.size() && pattern[i] == QLatin1Char('.')) { ++i; if (!readNumber(prec)) prec = 0; }
        if (i >= pattern.size()) throw bad();
        QChar type = pattern[i].toLower();
        if (next >= args.size()) throw bad();
        const FmtArg& a = args[next++];
        QString piece;
        // Gives the number for the floating types. Currency is converted from whole cents, and an
        // integer is refused: "%f" with the integer 3 raises the error instead of printing 3,00.
        auto asFloat = [&]() -> double {
            if (a.kind == FmtArg::Float) return a.d;
            if (a.kind == FmtArg::Curr) return double(a.c.cents()) / 100.0;
            throw bad();
        };
        switch (type.unicode()) {
        // For %d and %u the precision is a minimum number of digits. Zeros are added to the
        // absolute value and the sign goes in last, so -5 with "%.3d" gives "-005". %u reads the
        // low 32 bits as unsigned, so -1 gives 4294967295.
        case 'd': case 'u': {
            if (a.kind != FmtArg::Int) throw bad();
            std::int64_t v = type == QLatin1Char('u') ? std::int64_t(std::uint32_t(a.i)) : a.i;
            piece = QString::number(std::llabs(v));
            if (prec > 0 && piece.size() < prec) piece = QString(prec - piece.size(), QLatin1Char('0')) + piece;
            if (v < 0) piece.prepend(QLatin1Char('-'));
            break;
        }
        // Uses the low 32 bits, so a negative number prints in two's complement: -1 gives
        // "FFFFFFFF". Precision again pads with zeros and does not shorten.
        case 'x':
            if (a.kind != FmtArg::Int) throw bad();
            piece = QString::number(std::uint32_t(a.i), 16).toUpper();
            if (prec > 0 && piece.size() < prec) piece = QString(prec - piece.size(), QLatin1Char('0')) + piece;
            break;
        case 'e': piece = ExponentText(asFloat(), prec < 0 ? 15 : prec); break;
        case 'f': piece = FixedText(asFloat(), prec < 0 ? 2 : prec); break;
        case 'g': piece = GeneralText(asFloat(), prec < 0 ? 15 : prec); break;
        case 'n': piece = FormatNumber(asFloat(), prec < 0 ? 2 : prec); break;
        case 'm':
            // A currency argument follows FormatCurrency and ignores the precision; a floating
            // argument gets the euro sign and the requested decimals, 2 by default.
            if (a.kind == FmtArg::Curr) piece = FormatCurrency(a.c);
            else piece = EuroSign + QLatin1Char(' ') + FormatNumber(asFloat(), prec < 0 ? 2 : prec);
            break;
        case 's':
            if (a.kind != FmtArg::Text) throw bad();
            // For text the precision is a maximum length: "%.3s" with "abcdef" gives "abc".
            piece = prec >= 0 ? a.s.left(prec) : a.s;
            break;
        case 'p': throw bad();
        default: throw bad();
        }
        // Width is a minimum, so a longer piece is kept whole. Padding is done with spaces on
        // either side, whatever padding the precision added.
        if (piece.size() < width) piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

// Formats a number with a picture such as "#,##0.00;(0.00);zero", whose sections serve positive,
// negative and zero values. In the picture the point marks the decimals and the comma asks for
// grouping; the output has them the other way round, as "1.234,50".
QString FormatFloatPattern(const QString& patternIn, double value)
{
    QStringList sections;
    {
        QString cur;
        QChar quote;
        for (QChar c : patternIn) {
            // Inside quotes a semicolon is plain text and does not start a new section. The quotes
            // stay in the section on purpose, because the later steps still need them to tell
            // literals from placeholders.
            if (!quote.isNull()) { cur += c; if (c == quote) quote = QChar(); continue; }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { quote = c; cur += c; continue; }
            if (c == QLatin1Char(';')) { sections << cur; cur.clear(); continue; }
            cur += c;
        }
        sections << cur;
    }
    QString pattern = sections[0];
    double v = value;
    // The negative section receives the absolute value, so it has to show the sign itself: -5 with
    // "0.00;(0.00)" gives "(5,00)". When that section is missing or empty the first one is used
    // with the signed value, and -5 gives "-5,00".
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) { pattern = sections[1]; v = -value; }
    else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) pattern = sections[2];
    // Nothing to follow, so the number is written in general form. The original value is used
    // here, sign included.
    if (pattern.isEmpty()) return GeneralText(value, 15);
    // split into literal prefix, number part, suffix
    int firstDigit = -1, lastDigit = -1;
    // Finds the first and last placeholder outside quotes. What lies before them becomes the
    // prefix and what lies after them the suffix.
    bool inQuote = false;
    QChar q;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (inQuote) { if (c == q) inQuote = false; continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { inQuote = true; q = c; continue; }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (firstDigit < 0) firstDigit = i;
            lastDigit = i;
        }
    }
    // Removes the quotes and keeps what they enclose. A quote mark of the other sort inside a
    // quoted run is kept as text, so "it's" in double quotes gives it's.
    auto literal = [](const QString& s) {
        QString r;
        bool in = false;
        QChar q;
        for (QChar c : s) {
            if (in) { if (c == q) in = false; else r += c; continue; }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { in = true; q = c; continue; }
            r += c;
        }
        return r;
    };
    // A section without placeholders is a fixed text: with "0;-0;none" a zero prints as "none".
    if (firstDigit < 0) return literal(pattern);
    QString prefix = literal(pattern.left(firstDigit));
    QString suffix = literal(pattern.mid(lastDigit + 1));
    QString num = pattern.mid(firstDigit, lastDigit - firstDigit + 1);
    int dot = num.indexOf(QLatin1Char('.'));
    QString intPart = dot >= 0 ? num.left(dot) : num;
    QString fracPart = dot >= 0 ? num.mid(dot + 1) : QString();
    // A comma anywhere in the integer part switches grouping on; its position does not matter,
    // since groups are made of three digits.
    bool grouping = intPart.contains(QLatin1Char(','));
    // Each 0 is a digit that must appear and each # one that may. "#,##0.0#" asks for at least one
    // integer digit, at least one decimal and at most two.
    int minInt = int(intPart.count(QLatin1Char('0')));
    int minFrac = int(fracPart.count(QLatin1Char('0')));
    int maxFrac = minFrac + int(fracPart.count(QLatin1Char('#')));
    // Rounds the absolute value once, to the largest number of decimals allowed. The next steps
    // only remove or add zeros: 1234.5 with "#,##0.0#" goes from "1234.50" to "1234.5" and ends as
    // "1.234,5".
    QString fixed = QString::number(std::fabs(v), 'f', maxFrac);
    QString ip = fixed, fp;
    int d = fixed.indexOf(QLatin1Char('.'));
    if (d >= 0) { ip = fixed.left(d); fp = fixed.mid(d + 1); }
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    // Without a 0 in the integer part a leading zero is dropped: 0.5 with "#.00" prints as ",50".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    // Runs after the zero padding, so padded digits are grouped too: 5 with "0,000" gives "0.005".
    // A separator goes in wherever the number of digits still to come is a multiple of three,
    // except at the start.
    if (grouping) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            if (i > 0 && (ip.size() - i) % 3 == 0) g += QLatin1Char('.');
            g += ip[i];
        }
        ip = g;
    }
    // The decimal comma appears only if some decimals are left after the trimming.
    QString body = ip + (fp.isEmpty() ? QString() : QLatin1Char(',') + fp);
    // Looks at the rounded text and not at v, so a value that rounds to nothing has no sign:
    // -0.001 with "0.00" prints "0,00" and not "-0,00".
    bool negative = v < 0 && !(fixed.toDouble() == 0);
    // The minus goes before the prefix, so a currency sign in the prefix ends up after it.
    return (negative ? QStringLiteral("-") : QString()) + prefix + body + suffix;
}

// Writes a date serial by walking the pattern one run of equal letters at a time. The length of a
// run picks the form: "d" gives 5, "dd" 05, "ddd" the short day name and "dddd" the full one.
// Letters match in either case, and characters with no meaning are copied.
QString FormatDateTimePattern(const QString& pattern, double serial)
{
    // Starting values for the date, the day that serial 0 stands for. They have to be set because
    // the result of SerialToDate is not checked here.
    int y = 1899, mo = 12, d = 30, h, mi, s, ms;
    SerialToDate(serial, y, mo, d);
    SerialToTime(serial, h, mi, s, ms);
    QDate date(y, mo, d);
    QString out;
    bool lastWasHour = false;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    int i = 0;
    const int n = int(pattern.size());
    // Length of the run of one letter that starts at i, ignoring case. It does not move i; each
    // branch does that itself after using the length.
    auto count = [&](QChar c) {
        int k = 0;
        while (i + k < n && pattern[i + k].toLower() == c) ++k;
        return k;
    };
    while (i < n) {
        QChar c = pattern[i];
        QChar lc = c.toLower();
        // Quoted text is copied without its quotes and without looking for date letters. If the
        // closing quote is missing, the rest of the pattern counts as quoted.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int end = pattern.indexOf(c, i + 1);
            if (end < 0) end = n;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            int k = count(lc);
            // One or two letters give the year's last two digits, three or more the whole year:
            // 2024 prints as "24" or "2024".
            out += k <= 2 ? two(y % 100) : QString::number(y);
            i += k;
        } else if (lc == QLatin1Char('m')) {
            int k = count(lc);
            // m right after an hour, or before seconds, is minutes
            int j = i + k;
            while (j < n && !pattern[j].isLetter()) ++j;
            bool minutes = lastWasHour || (j < n && pattern[j].toLower() == QLatin1Char('s'));
            // Only one or two letters can mean minutes. In "mm:ss" the s that follows makes them
            // minutes, whereas "mmm" and "mmmm" are month names even in front of seconds.
            if (minutes && k <= 2) out += k == 2 ? two(mi) : QString::number(mi);
            else if (k == 1) out += QString::number(mo);
            else if (k == 2) out += two(mo);
            else if (k == 3) out += QString::fromUtf8(MonthNames[mo - 1]).left(3);
            else out += QString::fromUtf8(MonthNames[mo - 1]);
            i += k;
        } else if (lc == QLatin1Char('d')) {
            int k = count(lc);
            // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, the first
            // entry of DayNames, and leaves the other days as they are. A run of five or more
            // letters prints the date through FormatDate.
            int dow = date.dayOfWeek() % 7;
            if (k == 1) out += QString::number(d);
            else if (k == 2) out += two(d);
            else if (k == 3) out += QString::fromUtf8(DayNames[dow]).left(3);
            else if (k == 4) out += QString::fromUtf8(DayNames[dow]);
            else out += FormatDate(date);
            i += k;
        } else if (lc == QLatin1Char('h')) {
            int k = count(lc);
            out += k >= 2 ? two(h) : QString::number(h);
            i += k;
            lastWasHour = true;
            continue;
        } else if (lc == QLatin1Char('n')) {
            // This letter means minutes wherever it stands, so a pattern that uses it does not
            // depend on the letters around it.
            int k = count(lc);
            out += k >= 2 ? two(mi) : QString::number(mi);
            i += k;
        } else if (lc == QLatin1Char('s')) {
            int k = count(lc);
            out += k >= 2 ? two(s) : QString::number(s);
            i += k;
        } else if (lc == QLatin1Char('z')) {
            int k = count(lc);
            // Three or more letters pad the milliseconds to three digits; fewer print them bare,
            // so 7 ms is "007" or "7".
            out += k >= 3 ? QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0')) : QString::number(ms);
            i += k;
        } else if (lc == QLatin1Char('c')) {
            // Stands for a complete date and time, the same text DateTimeToStr gives. It takes one
            // letter at a time, so "cc" prints it twice.
            out += DateSerialToText(serial, false);
            ++i;
        } else if (c == QLatin1Char('/')) {
            // The slash is a placeholder for the program's date separator, as the colon below is
            // for the time separator. To print the characters themselves a pattern has to quote
            // them.
            out += DateSeparator;
            ++i;
        } else if (c == QLatin1Char(':')) {
            out += TimeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
            if (c.isLetter()) lastWasHour = false;
            continue;
        }
        if (!c.isSpace()) lastWasHour = false;
    }
    return out;
}

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Strings and variants

int CompareLocale(const QString& a, const QString& b, bool caseSensitive)
{
    // Without case sensitivity both texts are lowered first and then compared by locale rules.
    // Texts that differ only in case are therefore equal.
    int r = caseSensitive ? QString::localeAwareCompare(a, b) : QString::localeAwareCompare(a.toLower(), b.toLower());
    // Locale rules can treat different texts as equal. The tie is broken by code units, so in the
    // case-sensitive form 0 means that the texts are identical.
    if (r == 0 && caseSensitive) r = QString::compare(a, b);
    // Qt promises only the sign of a comparison; scripts get exactly -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The first character of the given text, or a double quote if the text is empty. The result has
// exactly one character, so callers can read q[0] without a check.
QString QuoteChar(const Value* q) { QString s = q->toText(); return s.isEmpty() ? QStringLiteral("\"") : s.left(1); }

// Returns the array behind a value and throws if there is none. The pointer is not null, which is
// why callers use it without testing it.
std::shared_ptr<VarArray> ArrayOf(const Value& v)
{
    if (!v.isArray() || !v.arrayRaw()) throw EConvertError(QStringLiteral("Invalid variant type conversion"));
    return v.arrayRaw();
}

// Changes the high bound of the last dimension and keeps the elements that still fit. The work is
// done on a copy that replaces the old array at the end, so another holder of the old one keeps
// its bounds and data.
void Redim(Value& arrValue, int newHigh)
{
    auto a = std::make_shared<VarArray>(*ArrayOf(arrValue));
    if (a->dimCount() == 0) return;
    std::vector<int> oldHigh = a->high;
    std::vector<Value> oldData = a->data;
    std::vector<int> oldLow = a->low;
    a->high.back() = newHigh;
    // Refills the whole array before the old elements return. Variant elements start as a default
    // Value, the others as the integer 0 converted to the element type.
    a->data.assign(a->size(), a->elemType == vt::Variant ? Value() : VarAsType(Value::fromInt(0), a->elemType == vt::String ? vt::String : a->elemType));
    // copy the elements that survive (the last dimension varies slowest)
    std::size_t oldCount = oldData.size(), newCount = a->data.size();
    // A flat copy is enough because only the slowest dimension changed, so surviving elements keep
    // their offsets. Bounds 0..1 by 0..2 hold 6 elements; raising the last high to 3 makes 8 and
    // the first 6 stay in place, while lowering it to 1 keeps the first 4.
    std::size_t keep = std::min(oldCount, newCount);
    for (std::size_t i = 0; i < keep; ++i) a->data[i] = oldData[i];
    arrValue.setArray(a);
}

} // namespace

// Registers functions in two forms. AddNativeFunc declares argument and result types, and the body
// fills the field that fits the result: resText for text, resInt for integers and booleans,
// resDouble or resVar. AddFunc passes the Value pointers themselves, which functions such as
// Delete or Insert need to write back into an argument; its number is the argument count, with -1
// for a variable one.
void RegisterStringsAndVariants(TFuncStringList& f)
{
    const TFuncCategory S = fct_String;
    f.AddNativeFunc(QStringLiteral("AdjustLineBreaks"), [](NativeCall& c) {
        QString s = c.Str(0), r;
        for (int i = 0; i < s.size(); ++i) {
            QChar ch = s[i];
            // A CR and LF next to each other, in either order, count as one break, so the second
            // one is skipped. Without the skip a text that already has CR/LF would come out with
            // its line breaks doubled.
            if (ch == QLatin1Char('\r')) { r += QStringLiteral("\r\n"); if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) ++i; }
            else if (ch == QLatin1Char('\n')) { r += QStringLiteral("\r\n"); if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\r')) ++i; }
            else r += ch;
        }
        c.resText = r;
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Standardizes line break characters to CR/LF"), S);
    f.AddNativeFunc(QStringLiteral("AnsiCompareStr"), [](NativeCall& c) { c.resInt = CompareLocale(c.Str(0), c.Str(1), true); }, nullptr,
                    {tc::Text, tc::Text}, tc::Int32, QStringLiteral("Compares strings based on the current Windows locale with case sensitivity"), S);
    f.AddNativeFunc(QStringLiteral("AnsiCompareText"), [](NativeCall& c) { c.resInt = CompareLocale(c.Str(0), c.Str(1), false); }, nullptr,
                    {tc::Text, tc::Text}, tc::Int32, QStringLiteral("Compares strings based on the current Windows locale without case sensitivity"), S);
    f.AddNativeFunc(QStringLiteral("AnsiLowerCase"), [](NativeCall& c) { c.resText = c.Str(0).toLower(); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Returns a string that is a copy of the given string converted to lower case"), S);
    // Positions in scripts start at 1, so adding one to Qt's index also turns "not found" (-1)
    // into 0. An empty sub-string is found at 1 here, while Pos returns 0 for it.
    f.AddNativeFunc(QStringLiteral("AnsiPos"), [](NativeCall& c) { c.resInt = c.Str(1).indexOf(c.Str(0)) + 1; }, nullptr,
                    {tc::Text, tc::Text}, tc::Int32, QStringLiteral("Locates the position of a sub-string within a string"), S);
    // Tests plain equality of the characters; no locale ordering is involved.
    f.AddNativeFunc(QStringLiteral("AnsiSameStr"), [](NativeCall& c) { c.resInt = c.Str(0) == c.Str(1); }, nullptr,
                    {tc::Text, tc::Text}, tc::Bool, QStringLiteral("Compares strings based on the current Windows locale with case sensitivity"), S);
    f.AddNativeFunc(QStringLiteral("AnsiSameText"), [](NativeCall& c) { c.resInt = c.Str(0).compare(c.Str(1), Qt::CaseInsensitive) == 0; }, nullptr,
                    {tc::Text, tc::Text}, tc::Bool, QStringLiteral("Compares strings based on the current Windows locale without case sensitivity"), S);
    f.AddNativeFunc(QStringLiteral("AnsiUpperCase"), [](NativeCall& c) { c.resText = c.Str(0).toUpper(); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Converts a string to upper case"), S);
    // Passes on the result of QString::compare, of which only the sign has a meaning.
    // AnsiCompareStr, in contrast, is reduced to -1, 0 or 1.
    f.AddNativeFunc(QStringLiteral("CompareStr"), [](NativeCall& c) { c.resInt = QString::compare(c.Str(0), c.Str(1)); }, nullptr,
                    {tc::Text, tc::Text}, tc::Int32, QStringLiteral("Compares two strings case sensitively"), S);
    f.AddNativeFunc(QStringLiteral("CompareText"), [](NativeCall& c) { c.resInt = CompareAsciiNoCase(c.Str(0), c.Str(1)); }, nullptr,
                    {tc::Text, tc::Text}, tc::Int32, QStringLiteral("Compares two strings by ordinal value without case sensitivity"), S);
    // Reads a quoted text from the front of the first argument and leaves the remainder in that
    // argument, so a script can call it again to go on. With a double quote, "a""b"c returns a"b
    // and leaves c.
    f.AddFunc(QStringLiteral("AnsiExtractQuotedStr"), [](TParserOperation& op) {
        QString s = op.Arg1->toText(), q = QuoteChar(op.Arg2);
        // If the text does not begin with the quote the result is empty and the argument is left
        // alone.
        if (s.isEmpty() || s[0] != q[0]) { op.ResultSlot->setString(QString()); return; }
        QString r;
        int i = 1;
        for (; i < s.size(); ++i) {
            if (s[i] == q[0]) {
                // Two quotes in a row stand for one quote inside the text. A single one ends it,
                // and i is then moved past it so that the remainder begins after the closing
                // quote. If no closing quote comes, the whole text is taken and the remainder is
                // empty.
                if (i + 1 < s.size() && s[i + 1] == q[0]) { r += q[0]; ++i; continue; }
                ++i;
                break;
            }
            r += s[i];
        }
        op.Arg1->setString(s.mid(i));
        op.ResultSlot->setString(r);
    }, 2, QStringLiteral("Converts a quoted string into an unquoted string"), S);
    f.AddFunc(QStringLiteral("AnsiQuotedStr"), [](TParserOperation& op) {
        QString s = op.Arg1->toText(), q = QuoteChar(op.Arg2);
        // Quotes inside the text are doubled before the outer ones are added, so the outer pair is
        // not doubled as well. AnsiExtractQuotedStr undoes this.
        s.replace(q, q + q);
        op.ResultSlot->setString(q + s + q);
    }, 2, QStringLiteral("Returns the quoted version of a string"), S);
    f.AddFunc(QStringLiteral("Concat"), [](TParserOperation& op) {
        QString r;
        for (Value* v : op.Args) r += v->toText();
        op.ResultSlot->setString(r);
    }, -1, QStringLiteral("Concatenates two or more strings into one"), S);
    f.AddFunc(QStringLiteral("Copy"), [](TParserOperation& op) {
        QString s = op.Arg1->toText();
        int index = op.Arg2->toInt32(), count = op.Arg3->toInt32();
        // An index below 1 is raised to 1 without shortening the count: Copy('abcdef', 0, 2) gives
        // 'ab'. A count that reaches past the end is cut by mid.
        if (index < 1) index = 1;
        if (count < 0 || index > s.size()) { op.ResultSlot->setString(QString()); return; }
        op.ResultSlot->setString(s.mid(index - 1, count));
    }, 3, QStringLiteral("Returns a substring of a string"), S);
    f.AddFunc(QStringLiteral("Delete"), [](TParserOperation& op) {
        QString s = op.Arg1->toText();
        int index = op.Arg2->toInt32(), count = op.Arg3->toInt32();
        // An index outside the text or a count below 1 removes nothing. The argument is still
        // written back as text, so a variable of another type becomes a string.
        if (index >= 1 && index <= s.size() && count > 0) s.remove(index - 1, count);
        op.Arg1->setString(s);
    }, 3, QStringLiteral("Removes a substring from a s string"), S);
    f.AddFunc(QStringLiteral("Insert"), [](TParserOperation& op) {
        QString sub = op.Arg1->toText(), s = op.Arg2->toText();
        // The position is forced into the range from 1 to one past the last character, so a large
        // index appends and a small one puts the text in front.
        int index = std::clamp(op.Arg3->toInt32(), 1, int(s.size()) + 1);
        s.insert(index - 1, sub);
        op.Arg2->setString(s);
    }, 3, QStringLiteral("Inserts a substring into a string beginning at a specified point"), S);
    f.AddFunc(QStringLiteral("SetLength"), [](TParserOperation& op) {
        // A negative length is treated as 0, for arrays and strings alike.
        int n = std::max(0, op.Arg2->toInt32());
        if (op.Arg1->isArray()) {
            auto a = ArrayOf(*op.Arg1);
            // Builds a new one-dimensional array that keeps the first low bound and the element
            // type. With low bound 2 and length 3 the high bound is 2 + 3 - 1 = 4. Elements are
            // then copied in storage order as far as both arrays reach.
            auto r = MakeVarArray({a->dimCount() ? a->low[0] : 0}, {(a->dimCount() ? a->low[0] : 0) + n - 1}, a->elemType);
            for (std::size_t i = 0; i < r->data.size() && i < a->data.size(); ++i) r->data[i] = a->data[i];
            op.Arg1->setArray(r);
            return;
        }
        QString s = op.Arg1->toText();
        if (s.size() > n) s.truncate(n);
        else s += QString(n - s.size(), QLatin1Char(' '));
        op.Arg1->setString(s);
    }, 2, QStringLiteral("Sets the length of a string"), S);
    // The number of arguments picks the form: a value alone in scientific notation, a value and a
    // width, or a value, a width and a number of decimals in fixed notation. Str(1234.5, 8, 2)
    // gives "1234.50" with one space in front.
    f.AddFunc(QStringLiteral("Str"), [](TParserOperation& op) {
        if (op.ArgCount == 0) { op.ResultSlot->setString(QString()); return; }
        double x = op.Args[0]->toDouble();
        QString r;
        // ExponentText writes a decimal comma, which is turned back into a point for this
        // function. A number that is not negative gets a leading space, in the place where a minus
        // would stand.
        if (op.ArgCount == 1) r = ExponentText(x, 15).replace(QLatin1Char(','), QLatin1Char('.')).prepend(x < 0 ? QString() : QStringLiteral(" "));
        else if (op.ArgCount == 2) r = ExponentText(x, 15).replace(QLatin1Char(','), QLatin1Char('.')).rightJustified(op.Args[1]->toInt32());
        else r = QString::number(x, 'f', std::clamp(op.Args[2]->toInt32(), 0, 18)).rightJustified(op.Args[1]->toInt32());
        op.ResultSlot->setString(r);
    }, -1, QStringLiteral("Formats a string and returns it to a variable"), S);
    f.AddNativeFunc(QStringLiteral("IsDelimiter"), [](NativeCall& c) {
        int i = c.Int(2);
        // The tests run from left to right, so the character is read only once the 1-based index
        // is known to lie in the text.
        c.resInt = i >= 1 && i <= c.Str(1).size() && c.Str(0).contains(c.Str(1)[i - 1]);
    }, nullptr, {tc::Text, tc::Text, tc::Int32}, tc::Bool,
       QStringLiteral("Indicates whether a specified character in a string matches one of a set of delimiters"), S);
    f.AddNativeFunc(QStringLiteral("LastDelimiter"), [](NativeCall& c) {
        const QString& s = c.Str(1);
        c.resInt = 0;
        // Scans from the end and stops at the first hit, which is the last delimiter in the text.
        // The result starts at 1, and 0 means that none was found.
        for (int i = int(s.size()) - 1; i >= 0; --i)
            if (c.Str(0).contains(s[i])) { c.resInt = i + 1; break; }
    }, nullptr, {tc::Text, tc::Text}, tc::Int32,
       QStringLiteral("Returns the byte index of the last character that matches any character in the Delimiters AnsiString"), S);
    f.AddNativeFunc(QStringLiteral("Length"), [](NativeCall& c) { c.resInt = c.Str(0).size(); }, nullptr, {tc::Text}, tc::Int32,
                    QStringLiteral("Returns the number of characters in a string or elements in an array"), S);
    f.AddNativeFunc(QStringLiteral("LowerCase"), [](NativeCall& c) {
        QString s = c.Str(0);
        // Changes only the 26 ASCII letters, whose capitals lie 32 below the small ones. Accented
        // letters stay as they are; AnsiLowerCase converts those too.
        for (QChar& ch : s) if (ch.unicode() >= 'A' && ch.unicode() <= 'Z') ch = QChar(ch.unicode() + 32);
        c.resText = s;
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Converts an ASCII string to lowercase"), S);
    f.AddNativeFunc(QStringLiteral("Pos"), [](NativeCall& c) { c.resInt = c.Str(0).isEmpty() ? 0 : c.Str(1).indexOf(c.Str(0)) + 1; }, nullptr,
                    {tc::Text, tc::Text}, tc::Int32,
                    QStringLiteral("Returns the index value of the first character in a specified substring that occurs in a given string"), S);
    f.AddNativeFunc(QStringLiteral("QuotedStr"), [](NativeCall& c) {
        QString s = c.Str(0);
        // Doubles the apostrophes inside before adding the outer pair: l'ora becomes 'l''ora'.
        s.replace(QStringLiteral("'"), QStringLiteral("''"));
        c.resText = QLatin1Char('\'') + s + QLatin1Char('\'');
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Returns the quoted version of a string"), S);
    f.AddNativeFunc(QStringLiteral("StringReplace"), [](NativeCall& c) {
        QString s = c.Str(0);
        const QString& from = c.Str(1);
        // The fourth argument is a set of bits: 2 ignores case and 1 replaces all occurrences
        // instead of the first. A value of 3 does both.
        Qt::CaseSensitivity cs = (c.Int(3) & 2) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // An empty search text would match at position 0 and insert the replacement, so the text
        // is returned unchanged.
        if (from.isEmpty()) { c.resText = s; return; }
        if (c.Int(3) & 1) s.replace(from, c.Str(2), cs);
        else { int p = s.indexOf(from, 0, cs); if (p >= 0) s.replace(p, from.size(), c.Str(2)); }
        c.resText = s;
    }, nullptr, {tc::Text, tc::Text, tc::Text, tc::Int32}, tc::Text,
       QStringLiteral("Returns a string with occurrences of one substring replaced by another substring"), S);
    // Strips characters up to and including the space, so tabs, line breaks and other control
    // characters go too, while a no-break space stays. The test of b against e ends both loops on
    // a text made only of blanks, which gives an empty string.
    auto trim = [](const QString& s, bool left, bool right) {
        int b = 0, e = int(s.size());
        if (left) while (b < e && s[b].unicode() <= ' ') ++b;
        if (right) while (e > b && s[e - 1].unicode() <= ' ') --e;
        return s.mid(b, e - b);
    };
    // The helper is captured by value, since it is a local of this function and the registered
    // functions run after it has returned.
    f.AddNativeFunc(QStringLiteral("Trim"), [trim](NativeCall& c) { c.resText = trim(c.Str(0), true, true); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Trims leading and trailing spaces and control characters from a string"), S);
    f.AddNativeFunc(QStringLiteral("TrimLeft"), [trim](NativeCall& c) { c.resText = trim(c.Str(0), true, false); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Trims leading spaces and control characters from a string"), S);
    f.AddNativeFunc(QStringLiteral("TrimRight"), [trim](NativeCall& c) { c.resText = trim(c.Str(0), false, true); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Trims trailing spaces and control characters from a string"), S);
    f.AddNativeFunc(QStringLiteral("UpperCase"), [](NativeCall& c) {
        QString s = c.Str(0);
        for (QChar& ch : s) if (ch.unicode() >= 'a' && ch.unicode() <= 'z') ch = QChar(ch.unicode() - 32);
        c.resText = s;
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Returns a copy of a string in uppercase"), S);

    const TFuncCategory V = fct_Variant;
    f.AddFunc(QStringLiteral("VarArrayCreate"), [](TParserOperation& op) {
        // Arguments come as pairs of low and high bound followed by one element type, so their
        // number must be odd and at least 3. Anything else gives Null instead of an error.
        if (op.ArgCount < 3 || op.ArgCount % 2 == 0) { op.ResultSlot->setNull(); return; }
        std::vector<int> low, high;
        for (int i = 0; i + 1 < op.ArgCount; i += 2) {
            low.push_back(op.Args[std::size_t(i)]->toInt32());
            high.push_back(op.Args[std::size_t(i) + 1]->toInt32());
        }
        int type = op.Args.back()->toInt32();
        op.ResultSlot->setArray(MakeVarArray(low, high, type));
    }, -1, QStringLiteral("Creates a Variant array"), V);
    // A value that is no array has 0 dimensions. The two bound functions raise an error in that
    // case.
    f.AddNativeFunc(QStringLiteral("VarArrayDimCount"), [](NativeCall& c) { c.resInt = c.Var(0).isArray() ? c.Var(0).arrayRaw()->dimCount() : 0; },
                    nullptr, {tc::VariantRef}, tc::Int32, QStringLiteral("Returns number of dimensions of a Variant array"), V);
    f.AddNativeFunc(QStringLiteral("VarArrayHighBound"), [](NativeCall& c) {
        auto a = ArrayOf(c.Var(0));
        int d = c.Int(1);
        // Dimensions are counted from 1 in scripts and from 0 in the vectors, so d is checked
        // before one is subtracted.
        if (d < 1 || d > a->dimCount()) throw EConvertError(QStringLiteral("Variant array bounds error"));
        c.resInt = a->high[std::size_t(d - 1)];
    }, nullptr, {tc::VariantRef, tc::Int32}, tc::Int32, QStringLiteral("Returns high bound for a dimension in a Variant array"), V);
    f.AddFunc(QStringLiteral("VarArrayLock"), [](TParserOperation&) { RaiseNotAvailable(QStringLiteral("VarArrayLock")); },
              1, QStringLiteral("Locks a Variant array and returns a pointer to the data"), V);
    f.AddNativeFunc(QStringLiteral("VarArrayLowBound"), [](NativeCall& c) {
        auto a = ArrayOf(c.Var(0));
        int d = c.Int(1);
        if (d < 1 || d > a->dimCount()) throw EConvertError(QStringLiteral("Variant array bounds error"));
        c.resInt = a->low[std::size_t(d - 1)];
    }, nullptr, {tc::VariantRef, tc::Int32}, tc::Int32, QStringLiteral("Returns the low bound of a dimension in a Variant array"), V);
    f.AddNativeFunc(QStringLiteral("VarArrayOf"), [](NativeCall& c) {
        // The bounds are 0 to one less than the number of arguments: three arguments give 0..2.
        // Elements are Variants, so arguments of different types can stand side by side.
        auto a = MakeVarArray({0}, {int(c.varArgs.size()) - 1}, vt::Variant);
        for (std::size_t i = 0; i < c.varArgs.size(); ++i) a->data[i] = c.varArgs[i];
        c.resVar.setArray(a);
    }, nullptr, {tc::VarArgs}, tc::VariantRef, QStringLiteral("Creates and fills a one-dimensional Variant array"), V);
    f.AddFunc(QStringLiteral("VarArrayRedim"), [](TParserOperation& op) { Redim(*op.Arg1, op.Arg2->toInt32()); },
              2, QStringLiteral("Resizes a Variant array"), V);
    // ArrayOf is called for its check alone; its result is dropped, and a value that is not an
    // array raises the error.
    f.AddNativeFunc(QStringLiteral("VarArrayRef"), [](NativeCall& c) { ArrayOf(c.Var(0)); c.resVar = c.Var(0); }, nullptr,
                    {tc::VariantRef}, tc::VariantRef, QStringLiteral("Returns a reference to the specified Variant array"), V);
    // Checks that the argument is an array and changes nothing, since there is no lock to release.
    f.AddFunc(QStringLiteral("VarArrayUnlock"), [](TParserOperation& op) { ArrayOf(*op.Arg1); }, 1,
              QStringLiteral("Unlocks a Variant array"), V);
    f.AddNativeFunc(QStringLiteral("VarAsType"), [](NativeCall& c) { c.resVar = VarAsType(c.Var(0), std::uint16_t(c.Int(1))); }, nullptr,
                    {tc::VariantRef, tc::Word16}, tc::VariantRef, QStringLiteral("Converts a Variant to specified type"), V);
    // Writes into its first argument and reads from the second. VarAsType does the same conversion
    // but returns the new value.
    f.AddFunc(QStringLiteral("VarCast"), [](TParserOperation& op) { *op.Arg1 = VarAsType(*op.Arg2, op.Arg3->toInt32()); },
              3, QStringLiteral("Converts a Variant to a specified type, storing the result in a variable"), V);
    f.AddFunc(QStringLiteral("VarClear"), [](TParserOperation& op) { op.Arg1->clear(); }, 1,
              QStringLiteral("Empties a Variant, so that it is unassigned"), V);
    // Goes through a local copy, so the source has been read in full before the target changes,
    // even if both arguments are the same variable.
    f.AddFunc(QStringLiteral("VarCopy"), [](TParserOperation& op) { Value v = *op.Arg2; *op.Arg1 = v; }, 2,
              QStringLiteral("Copies a Variant"), V);
    f.AddNativeFunc(QStringLiteral("VarFromDateTime"), [](NativeCall& c) { c.resVar.setDate(c.Var(0).toDouble()); }, nullptr,
                    {tc::VariantRef}, tc::VariantRef, QStringLiteral("Returns a Variant containing a specified data and time"), V);
    f.AddNativeFunc(QStringLiteral("VarIsArray"), [](NativeCall& c) { c.resInt = c.Var(0).isArray(); }, nullptr, {tc::VariantRef}, tc::Bool,
                    QStringLiteral("Indicates whether the specified Variant is an array"), V);
    f.AddNativeFunc(QStringLiteral("VarIsEmpty"), [](NativeCall& c) { c.resInt = c.Var(0).isEmpty(); }, nullptr, {tc::VariantRef}, tc::Bool,
                    QStringLiteral("Indicates whether the specified Variant is unassigned"), V);
    f.AddNativeFunc(QStringLiteral("VarIsNull"), [](NativeCall& c) { c.resInt = c.Var(0).isNull(); }, nullptr, {tc::VariantRef}, tc::Bool,
                    QStringLiteral("Indicates whether the specified Variant is Null"), V);
    f.AddNativeFunc(QStringLiteral("VarToDateTime"), [](NativeCall& c) { c.resVar = VarAsType(c.Var(0), vt::Date); }, nullptr,
                    {tc::VariantRef}, tc::VariantRef, QStringLiteral("Converts a specified Variant to a TDateTime value"), V);
    f.AddNativeFunc(QStringLiteral("VarToStr"), [](NativeCall& c) { c.resText = c.Var(0).toText(); }, nullptr, {tc::VariantRef}, tc::Text,
                    QStringLiteral("Converts a Variant to a string"), V);
    f.AddNativeFunc(QStringLiteral("VarType"), [](NativeCall& c) { c.resInt = c.Var(0).varType(); }, nullptr, {tc::VariantRef}, tc::Word16,
                    QStringLiteral("Returns the type code of a specified Variant"), V);
}

// ---------------------------------------------------------------------------------------------------------------
// Conversions

namespace {

// Packs a date serial into one 32-bit stamp. The high half holds years since 1980 in 7 bits, the
// month in 4 and the day in 5; the low half holds hours in 5 bits, minutes in 6 and half
// seconds-of-two in 5. 15 March 2024, 10:30:20, gives 22639 above and 21450 below.
std::int32_t ToDosDate(double serial)
{
    int y, m, d, h, mi, s, ms;
    if (!SerialToDate(serial, y, m, d)) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    SerialToTime(serial, h, mi, s, ms);
    // The year field counts from 1980 and cannot express an earlier one, so such dates give 0. A
    // serial that is no date at all has already raised an error.
    if (y < 1980) return 0;
    std::uint32_t date = std::uint32_t(((y - 1980) << 9) | (m << 5) | d);
    // Five bits cannot hold 60 values, so seconds are stored in steps of two and an odd second
    // loses one.
    std::uint32_t time = std::uint32_t((h << 11) | (mi << 5) | (s / 2));
    // From 2044 on the year sets the top bit, so the stamp is negative as a signed number.
    return std::int32_t((date << 16) | time);
}

double FromDosDate(std::int32_t stamp)
{
    // Made unsigned before shifting, so that the sign of a negative stamp is not copied into the
    // year bits.
    std::uint32_t v = std::uint32_t(stamp);
    std::uint32_t date = v >> 16, time = v & 0xFFFF;
    int y = int(date >> 9) + 1980, m = int((date >> 5) & 15), d = int(date & 31);
    int h = int(time >> 11), mi = int((time >> 5) & 63), s = int(time & 31) * 2;
    return DateToSerial(y, m, d) + TimeToSerial(h, mi, s, 0);
}

// Accepts decimal numbers, or hexadecimal ones after "$" or "0x", with blanks around them.
// Hexadecimal goes through an unsigned number, so all 32 bits can be given: "$FFFFFFFF" is -1. On
// failure out may have been overwritten, so callers must look at the result first.
bool ParseInteger(const QString& text, std::int32_t& out)
{
    QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('$'))) out = std::int32_t(t.mid(1).toUInt(&ok, 16));
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) out = std::int32_t(t.mid(2).toUInt(&ok, 16));
    else out = t.toInt(&ok);
    return ok;
}

// Turns a date text into a serial without a time of day. If it cannot be read, out keeps its
// value.
bool ParseDateText(const QString& text, double& out)
{
    auto d = ParseDate(text.trimmed());
    if (!d) return false;
    out = DateToSerial(d->year(), d->month(), d->day());
    return true;
}

// Reads hours and minutes with optional seconds, separated by colons or points: "10:30", "10.30"
// and "10:30:15" are all accepted. A part out of range, or too many or too few parts, gives false
// and leaves out alone.
bool ParseTimeText(const QString& text, double& out)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(':'), QLatin1Char('.'));
    const QStringList parts = t.split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.size() > 3) return false;
    // The flag for the seconds starts as true because that part may be missing, in which case
    // nothing would set it.
    bool ok1, ok2, ok3 = true;
    int h = parts[0].toInt(&ok1), m = parts[1].toInt(&ok2), s = parts.size() > 2 ? parts[2].toInt(&ok3) : 0;
    if (!ok1 || !ok2 || !ok3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    out = TimeToSerial(h, m, s, 0);
    return true;
}

// Lays a value into an edit mask, as "1234" into "00/00" gives "12/34". Placeholders take
// characters in order without checking that they are digits or letters. Places left over are
// filled with blanks, and characters left over are dropped.
QString MaskText(const QString& maskIn, const QString& value)
{
    QString mask = maskIn;
    // Only the part before the first semicolon describes the layout; the rest is cut off before
    // any character is interpreted.
    int semi = mask.indexOf(QLatin1Char(';'));
    if (semi >= 0) mask = mask.left(semi);
    QString out;
    int vi = 0;
    for (int i = 0; i < mask.size(); ++i) {
        QChar m = mask[i];
        // A backslash makes the next mask character literal, so a placeholder letter can be
        // printed. A backslash at the very end has nothing to protect and is copied itself.
        if (m == QLatin1Char('\\') && i + 1 < mask.size()) { out += mask[++i]; continue; }
        // These three characters produce no output and take nothing from the value.
        if (m == QLatin1Char('!') || m == QLatin1Char('>') || m == QLatin1Char('<')) continue;
        if (QStringLiteral("09#LlAaCc").contains(m)) { out += vi < value.size() ? value[vi++] : QLatin1Char(' '); continue; }
        out += m;
    }
    return out;
}

// Precision counts significant digits and is used by the scientific and general forms; digits
// counts decimals and is used by the fixed, number and currency forms. An unknown format falls
// back to the general one.
QString FloatToStrF(double v, int format, int precision, int digits)
{
    switch (format) {
    case 1: return ExponentText(v, precision);
    case 2: return FixedText(v, digits);
    case 3: return FormatNumber(v, digits);
    case 4: return EuroSign + QLatin1Char(' ') + FormatNumber(v, digits);
    default: return GeneralText(v, precision);
    }
}

} // namespace

// Texts that cannot be read make the StrTo functions raise EConvertError with the text in the
// message. StrToIntDef and TextToFloat report failure without raising it.
void RegisterConversions(TFuncStringList& f)
{
    const TFuncCategory C = fct_Convert;
    f.AddNativeFunc(QStringLiteral("DateTimeToFileDate"), [](NativeCall& c) { c.resInt = ToDosDate(c.Var(0).toDouble()); }, nullptr,
                    {tc::Variant}, tc::Int32, QStringLiteral("Converts a TDateTime object to a DOS date-and-time value"), C);
    f.AddNativeFunc(QStringLiteral("FileDateToDateTime"), [](NativeCall& c) { c.resVar.setDate(FromDosDate(c.Int(0))); }, nullptr,
                    {tc::Int32}, tc::Variant, QStringLiteral("Converts a DOS date-time value to TDateTime value"), C);
    f.AddNativeFunc(QStringLiteral("CurrToStr"), [](NativeCall& c) { c.resText = Value::fromCurrency(c.Var(0).toCurrency()).toText(); }, nullptr,
                    {tc::Variant}, tc::Text, QStringLiteral("Formats a Currency value as a string"), C);
    f.AddNativeFunc(QStringLiteral("DateToStr"), [](NativeCall& c) { c.resText = DateSerialToText(c.Var(0).toDouble(), true); }, nullptr,
                    {tc::Variant}, tc::Text, QStringLiteral("Converts a TDateTime value to a string"), C);
    f.AddNativeFunc(QStringLiteral("DateTimeToStr"), [](NativeCall& c) { c.resText = DateSerialToText(c.Var(0).toDouble(), false); }, nullptr,
                    {tc::Variant}, tc::Text, QStringLiteral("Converts a TDateTime value to a string"), C);
    f.AddNativeFunc(QStringLiteral("FloatToStr"), [](NativeCall& c) { c.resText = GeneralText(c.Dbl(0), 15); }, nullptr,
                    {tc::Extended}, tc::Text, QStringLiteral("Converts a floating point value to a string"), C);
    f.AddNativeFunc(QStringLiteral("FloatToStrF"), [](NativeCall& c) { c.resText = FloatToStrF(c.Dbl(0), c.Int(1), c.Int(2), c.Int(3)); },
                    nullptr, {tc::Extended, tc::Int32, tc::Int32, tc::Int32}, tc::Text,
                    QStringLiteral("Converts a floating point value to a string, using a specified Format, Precision, and Digits"), C);
    f.AddNativeFunc(QStringLiteral("FmtLoadStr"), [](NativeCall& c) {
        // the program keeps no numbered resource strings: the number's text is the pattern
        if (c.varArgs.empty()) return;
        c.resText = FormatValues(QString::number(c.varArgs[0].toInt32()), c.varArgs, 1);
    }, nullptr, {tc::VarArgs}, tc::Text, QStringLiteral("Returns formatted output using a resourced format string"), C);
    f.AddNativeFunc(QStringLiteral("Format"), [](NativeCall& c) {
        if (c.varArgs.empty()) return;
        // The pattern is the first argument itself, so formatting starts at 1 and "%0:s" means the
        // argument right after the pattern.
        c.resText = FormatValues(c.varArgs[0].toText(), c.varArgs, 1);
    }, nullptr, {tc::VarArgs}, tc::Text,
       QStringLiteral("Returns a formatted string assembled from a format string and an array of arguments"), C);
    f.AddNativeFunc(QStringLiteral("FormatCurr"), [](NativeCall& c) {
        // The value becomes a currency first, so the pattern works on whole cents whatever type
        // was passed.
        c.resText = FormatFloatPattern(c.Str(0), double(c.Var(1).toCurrency().cents()) / 100.0);
    }, nullptr, {tc::Text, tc::Variant}, tc::Text, QStringLiteral("Formats a Currency object"), C);
    f.AddNativeFunc(QStringLiteral("FormatDateTime"), [](NativeCall& c) { c.resText = FormatDateTimePattern(c.Str(0), c.Var(1).toDouble()); },
                    nullptr, {tc::Text, tc::Variant}, tc::Text, QStringLiteral("Formats a TDateTime value"), C);
    f.AddNativeFunc(QStringLiteral("FormatFloat"), [](NativeCall& c) { c.resText = FormatFloatPattern(c.Str(0), c.Dbl(1)); }, nullptr,
                    {tc::Text, tc::Extended}, tc::Text, QStringLiteral("Formats a floating point value"), C);
    f.AddNativeFunc(QStringLiteral("FormatMaskText"), [](NativeCall& c) { c.resText = MaskText(c.Str(0), c.Str(1)); }, nullptr,
                    {tc::Text, tc::Text}, tc::Text, QStringLiteral("Returns a string formatted using an edit mask"), C);
    f.AddNativeFunc(QStringLiteral("IntToHex"), [](NativeCall& c) {
        // Uses the 32-bit pattern, so -1 gives FFFFFFFF. The second argument is a minimum:
        // IntToHex(255, 4) gives 00FF and IntToHex(255, 1) gives FF.
        c.resText = QString::number(std::uint32_t(c.Int(0)), 16).toUpper().rightJustified(std::clamp(c.Int(1), 0, 32), QLatin1Char('0'));
    }, nullptr, {tc::Int32, tc::Int32}, tc::Text, QStringLiteral("Returns the hex representation of an integer"), C);
    f.AddNativeFunc(QStringLiteral("IntToStr"), [](NativeCall& c) { c.resText = QString::number(c.Int(0)); }, nullptr, {tc::Int32}, tc::Text,
                    QStringLiteral("Converts an integer to a string"), C);
    f.AddNativeFunc(QStringLiteral("StrToCurr"), [](NativeCall& c) {
        double d = 0;
        std::int32_t i = 0;
        // Whole numbers are tried first and become an amount in euros without passing through a
        // double. This also lets hexadecimal texts through: "$10" is 16 euros. Text with decimals,
        // or too large for 32 bits, goes on to the next step.
        if (ParseInteger(c.Str(0), i)) { c.resVar.setCurrency(Amount::fromEuros(i)); return; }
        if (!LocaleTextToDouble(c.Str(0), d)) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(c.Str(0)));
        c.resVar.setCurrency(Value::fromDouble(d).toCurrency());
    }, nullptr, {tc::Text}, tc::Variant, QStringLiteral("Converts a string to a Currency value"), C);
    f.AddNativeFunc(QStringLiteral("StrToDate"), [](NativeCall& c) {
        double d = 0;
        if (!ParseDateText(c.Str(0), d)) throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(c.Str(0)));
        c.resVar.setDate(d);
    }, nullptr, {tc::Text}, tc::Variant, QStringLiteral("Converts a string to a TDateTime value"), C);
    f.AddNativeFunc(QStringLiteral("StrToDateTime"), [](NativeCall& c) {
        QString t = c.Str(0).trimmed();
        int sp = t.indexOf(QLatin1Char(' '));
        double d = 0, tm = 0;
        // Splits at the first blank. Without one the text must be a date and the time stays 0;
        // with one, both halves have to be readable. The time is a fraction of a day, so adding it
        // to the date gives the complete serial.
        bool ok = sp < 0 ? ParseDateText(t, d) : (ParseDateText(t.left(sp), d) && ParseTimeText(t.mid(sp + 1), tm));
        if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(c.Str(0)));
        c.resVar.setDate(d + tm);
    }, nullptr, {tc::Text}, tc::Variant, QStringLiteral("Converts a string to a TDateTime value"), C);
    f.AddNativeFunc(QStringLiteral("StrToFloat"), [](NativeCall& c) {
        double d = 0;
        if (!LocaleTextToDouble(c.Str(0), d)) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(c.Str(0)));
        c.resDouble = d;
    }, nullptr, {tc::Text}, tc::Extended, QStringLiteral("Converts a given string to a floating-point value"), C);
    f.AddNativeFunc(QStringLiteral("StrToInt"), [](NativeCall& c) {
        std::int32_t i = 0;
        if (!ParseInteger(c.Str(0), i)) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c.Str(0)));
        c.resInt = i;
    }, nullptr, {tc::Text}, tc::Int32,
       QStringLiteral("Converts a string that represents an integer (decimal or hex notation) to a number"), C);
    f.AddNativeFunc(QStringLiteral("StrToIntDef"), [](NativeCall& c) {
        std::int32_t i = 0;
        // The fallback is used for an unreadable text. A text of "0" is readable and gives 0, not
        // the fallback.
        c.resInt = ParseInteger(c.Str(0), i) ? i : c.Int(1);
    }, nullptr, {tc::Text, tc::Int32}, tc::Int32,
       QStringLiteral("Converts a string that represents an integer (decimal or hex notation) to a number"), C);
    f.AddNativeFunc(QStringLiteral("StrToTime"), [](NativeCall& c) {
        double t = 0;
        if (!ParseTimeText(c.Str(0), t)) throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(c.Str(0)));
        c.resVar.setDate(t);
    }, nullptr, {tc::Text}, tc::Variant, QStringLiteral("Converts a string to a TDateTime value"), C);
    // The second argument receives the number, as currency if the third is 1 and as a double
    // otherwise. If the text is no number the second argument is left untouched and the result is
    // false.
    f.AddFunc(QStringLiteral("TextToFloat"), [](TParserOperation& op) {
        double d = 0;
        bool ok = LocaleTextToDouble(op.Arg1->toText(), d);
        if (ok) {
            if (op.Arg3->toInt32() == 1) op.Arg2->setCurrency(Value::fromDouble(d).toCurrency());
            else op.Arg2->setDouble(d);
        }
        op.ResultSlot->setBool(ok);
    }, 3, QStringLiteral("Returns a floating-point value from a string"), C);
    f.AddNativeFunc(QStringLiteral("TimeToStr"), [](NativeCall& c) {
        int h, mi, s, ms;
        SerialToTime(c.Var(0).toDouble(), h, mi, s, ms);
        // Milliseconds are read from the serial but left out of the time that is printed.
        c.resText = FormatTime(QTime(h, mi, s));
    }, nullptr, {tc::Variant}, tc::Text, QStringLiteral("Returns a string that represents a TDateTime value"), C);
    f.AddNativeFunc(QStringLiteral("Extended"), [](NativeCall& c) {
        // A cast gives 0 where the value cannot be converted and EMathParserError is raised. Other
        // exceptions pass through to the caller. Integer below works in the same way.
        try { c.resDouble = c.Var(0).toDouble(); } catch (const EMathParserError&) { c.resDouble = 0; }
    }, nullptr, {tc::Variant}, tc::Extended, QStringLiteral("Type casts a value to Extended type"), C);
    f.AddNativeFunc(QStringLiteral("Integer"), [](NativeCall& c) {
        try { c.resInt = c.Var(0).toInt32(); } catch (const EMathParserError&) { c.resInt = 0; }
    }, nullptr, {tc::Variant}, tc::Int32, QStringLiteral("Type casts a value to Integer type"), C);
}

// ---------------------------------------------------------------------------------------------------------------
// Files: every path goes through the catalogue's folder

namespace {

QString NormalSeparators(QString s) { return s.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// Index of the last slash or backslash, whichever comes later, or -1 if there is none. The callers
// add 1, so a bare name has an empty path part and is returned whole as the name.
int LastSeparator(const QString& s)
{
    return std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
}

// Keeps the separator at the end, so the path part and the name part put together give the
// original text again.
QString FilePathPart(const QString& s) { return s.left(LastSeparator(s) + 1); }
QString FileNamePart(const QString& s) { return s.mid(LastSeparator(s) + 1); }

// The extension includes its dot. The search is limited to the name, so in "a.b/c" the dot of the
// folder does not count. A name such as ".profile" consists of its extension alone.
QString FileExtPart(const QString& s)
{
    QString name = FileNamePart(s);
    int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Builds the attribute number from what Qt can tell: a file that cannot be written sets 0x01 and a
// leading dot sets 0x02. Exactly one of 0x10 and 0x20 is set, so the result is never 0: a plain
// writable file gives 0x20, a read-only one with a leading dot 0x23.
int Attributes(const QFileInfo& fi)
{
    int a = 0;
    if (!fi.isWritable()) a |= 0x01;
    if (fi.fileName().startsWith(QLatin1Char('.'))) a |= 0x02;
    if (fi.isDir()) a |= 0x10;
    else a |= 0x20;
    return a;
}

} // namespace

// Functions that reach the disk pass the script's path through the FileSandbox first and use the
// path it returns. Those that only take names apart work on the text and do not need it.
void RegisterFiles(TFuncStringList& f, TEPRegFuncs& rf)
{
    const TFuncCategory F = fct_File;
    // The functions keep this pointer and use it when a script calls them, so rf and its sandbox
    // have to outlive their registration.
    FileSandbox* box = &rf.Files();
    f.AddNativeFunc(QStringLiteral("AnsiCompareFileName"), [](NativeCall& c) { c.resInt = CompareLocale(c.Str(0), c.Str(1), false); }, nullptr,
                    {tc::Text, tc::Text}, tc::Int32, QStringLiteral("Compares file names based on the current locale"), F);
    f.AddNativeFunc(QStringLiteral("AnsiLowerCaseFileName"), [](NativeCall& c) { c.resText = c.Str(0).toLower(); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Converts a file name to lower case"), F);
    f.AddNativeFunc(QStringLiteral("AnsiUpperCaseFileName"), [](NativeCall& c) { c.resText = c.Str(0).toUpper(); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Converts a file name to upper case"), F);
    f.AddNativeFunc(QStringLiteral("ChangeFileExt"), [](NativeCall& c) {
        QString s = c.Str(0), ext = FileExtPart(s);
        // Cuts off the old extension and adds the new one, which must bring its own dot: "a/b.txt"
        // with ".bak" gives "a/b.bak". A name without an extension just gets it added.
        c.resText = s.left(s.size() - ext.size()) + c.Str(1);
    }, nullptr, {tc::Text, tc::Text}, tc::Text, QStringLiteral("Changes the extension of a file name"), F);
    f.AddNativeFunc(QStringLiteral("ChDir"), [box](NativeCall& c) {
        // The resolved path is not used further; setCurrentDir receives the path as the script
        // wrote it. A refusal there becomes an exception here, while SetCurrentDir returns false.
        box->resolve(c.Str(0));
        if (!box->setCurrentDir(c.Str(0))) throw EMathParserError(QStringLiteral("I/O error 3"));
    }, nullptr, {tc::Text}, tc::None, QStringLiteral("Changes the current directory"), F);
    f.AddNativeFunc(QStringLiteral("CreateDir"), [box](NativeCall& c) {
        QString p = box->resolve(c.Str(0));
        // Makes one level, so it returns false if the parent folder is missing. ForceDirectories
        // creates the whole chain.
        c.resInt = QDir().mkdir(p);
    }, nullptr, {tc::Text}, tc::Bool, QStringLiteral("Creates a new directory"), F);
    f.AddNativeFunc(QStringLiteral("DeleteFile"), [box](NativeCall& c) {
        QString p = box->resolve(c.Str(0));
        QFileInfo fi(p);
        // The test for a plain file comes first, so a folder gives false and no removal is
        // attempted.
        c.resInt = fi.isFile() && QFile::remove(p);
    }, nullptr, {tc::Text}, tc::Bool, QStringLiteral("Deletes a file from disk"), F);
    f.AddNativeFunc(QStringLiteral("DirectoryExists"), [box](NativeCall& c) { c.resInt = QFileInfo(box->resolve(c.Str(0))).isDir(); }, nullptr,
                    {tc::Text}, tc::Bool, QStringLiteral("Determines whether a specified directory exists"), F);
    f.AddNativeFunc(QStringLiteral("FileAge"), [box](NativeCall& c) {
        QFileInfo fi(box->resolve(c.Str(0)));
        // A folder counts as missing here, and -1 says so.
        if (!fi.isFile()) { c.resInt = -1; return; }
        QDateTime m = fi.lastModified();
        c.resInt = ToDosDate(DateToSerial(m.date().year(), m.date().month(), m.date().day()) + m.time().msecsSinceStartOfDay() / 86400000.0);
    }, nullptr, {tc::Text}, tc::Int32, QStringLiteral("Returns the date-and-time stamp of a specified file"), F);
    f.AddNativeFunc(QStringLiteral("FileExists"), [box](NativeCall& c) { c.resInt = QFileInfo(box->resolve(c.Str(0))).isFile(); }, nullptr,
                    {tc::Text}, tc::Bool, QStringLiteral("Tests if a specified file exists"), F);
    f.AddNativeFunc(QStringLiteral("FileGetAttr"), [box](NativeCall& c) {
        QFileInfo fi(box->resolve(c.Str(0)));
        c.resInt = fi.exists() ? Attributes(fi) : -1;
    }, nullptr, {tc::Text}, tc::Int32, QStringLiteral("Returns the file attributes of FileName"), F);
    // Returns 0 on success, 2 if the file is missing and 5 if the permissions could not be
    // changed. Only bit 0x01 is acted on; the other bits are ignored.
    f.AddNativeFunc(QStringLiteral("FileSetAttr"), [box](NativeCall& c) {
        QString p = box->resolve(c.Str(0));
        QFile file(p);
        if (!file.exists()) { c.resInt = 2; return; }
        QFileDevice::Permissions perms = file.permissions();
        // Making a file read-only takes write permission from everybody. Undoing it gives it back
        // to the owner and the user alone, so group and others do not gain write access this way.
        if (c.Int(1) & 0x01) perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther);
        else perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        c.resInt = file.setPermissions(perms) ? 0 : 5;
    }, nullptr, {tc::Text, tc::Int32}, tc::Int32, QStringLiteral("Sets the file attributes of a specified file"), F);
    f.AddNativeFunc(QStringLiteral("FileOpen"), [box](NativeCall& c) { c.resInt = box->open(c.Str(0), c.Int(1)); }, nullptr,
                    {tc::Text, tc::Int32}, tc::Int32, QStringLiteral("Opens a specified file using a specified access mode"), F);
    // Tries the name by itself and then in each folder of the semicolon list, in order. A folder
    // the sandbox does not resolve is skipped without an error. The result is the path in the
    // script's own form, not the real one, and it is empty if nothing is found.
    f.AddNativeFunc(QStringLiteral("FileSearch"), [box](NativeCall& c) {
        QString real;
        if (box->tryResolve(c.Str(0), real) && QFileInfo(real).isFile()) { c.resText = c.Str(0); return; }
        for (const QString& dir : c.Str(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString candidate = NormalSeparators(dir);
            if (!candidate.endsWith(QLatin1Char('/'))) candidate += QLatin1Char('/');
            candidate += c.Str(0);
            if (box->tryResolve(candidate, real) && QFileInfo(real).isFile()) { c.resText = candidate; return; }
        }
        c.resText.clear();
    }, nullptr, {tc::Text, tc::Text}, tc::Text, QStringLiteral("Searches a specified DOS path for a file"), F);
    f.AddNativeFunc(QStringLiteral("ForceDirectories"), [box](NativeCall& c) { c.resInt = QDir().mkpath(box->resolve(c.Str(0))); }, nullptr,
                    {tc::Text}, tc::Bool,
                    QStringLiteral("Creates all the directories along a directory path if they do not already exist"), F);
    f.AddNativeFunc(QStringLiteral("GetCurrentDir"), [box](NativeCall& c) {
        // No path is resolved here, so whether files are enabled has to be asked directly. The
        // same holds for GetDir, DiskFree and DiskSize.
        if (!box->enabled()) RaiseNotAvailable(QStringLiteral("GetCurrentDir"));
        c.resText = box->currentDir();
    }, nullptr, {tc::None}, tc::Text, QStringLiteral("Returns the name of the current directory"), F);
    // The drive number is accepted but not read; the answer is the same as that of GetCurrentDir.
    f.AddNativeFunc(QStringLiteral("GetDir"), [box](NativeCall& c) {
        if (!box->enabled()) RaiseNotAvailable(QStringLiteral("GetDir"));
        c.resText = box->currentDir();
    }, nullptr, {tc::Byte}, tc::Text, QStringLiteral("Returns the current directory for a specified drive"), F);
    f.AddNativeFunc(QStringLiteral("RemoveDir"), [box](NativeCall& c) {
        QString p = box->resolve(c.Str(0));
        // The sandbox's root folder is refused before the disk is touched. Elsewhere rmdir removes
        // only an empty folder and returns false for a full one.
        c.resInt = p != box->root() && QDir().rmdir(p);
    }, nullptr, {tc::Text}, tc::Bool, QStringLiteral("Deletes an existing empty directory"), F);
    f.AddNativeFunc(QStringLiteral("RenameFile"), [box](NativeCall& c) {
        QString from = box->resolve(c.Str(0)), to = box->resolve(c.Str(1));
        // Both names have been resolved, so the target is subject to the same rules as the source.
        // Qt does not overwrite an existing target but returns false.
        c.resInt = QFile::rename(from, to);
    }, nullptr, {tc::Text, tc::Text}, tc::Bool, QStringLiteral("Changes a file name"), F);
    f.AddNativeFunc(QStringLiteral("SetCurrentDir"), [box](NativeCall& c) {
        box->resolve(c.Str(0));
        c.resInt = box->setCurrentDir(c.Str(0));
    }, nullptr, {tc::Text}, tc::Bool, QStringLiteral("Sets the current directory"), F);
    f.AddNativeFunc(QStringLiteral("ExcludeTrailingPathDelimiter"), [](NativeCall& c) {
        QString s = c.Str(0);
        // A lone "/" is kept, because without it the root folder would turn into an empty path.
        if (s.endsWith(QLatin1Char('/')) && s.size() > 1) s.chop(1);
        c.resText = s;
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Returns a path name after removing any backslash character at the end"), F);
    f.AddNativeFunc(QStringLiteral("IncludeTrailingPathDelimiter"), [](NativeCall& c) {
        QString s = c.Str(0);
        if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
        c.resText = s;
    }, nullptr, {tc::Text}, tc::Text,
       QStringLiteral("Returns a path name after adding a backslash character to the end if it is not already there"), F);
    f.AddNativeFunc(QStringLiteral("ExpandFileName"), [box](NativeCall& c) {
        QString p = NormalSeparators(c.Str(0));
        QString base = box->enabled() ? box->currentDir() : QString();
        // Works on the text and does not ask the disk whether the file exists. With "/x" as
        // current folder, "a/../b.txt" gives "/x/b.txt". When files are disabled there is no base,
        // and a relative path is only tidied.
        c.resText = QDir::cleanPath(QDir::isAbsolutePath(p) || base.isEmpty() ? p : base + QLatin1Char('/') + p);
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Returns the full path name for a relative file name"), F);
    f.AddNativeFunc(QStringLiteral("ExtractFileDir"), [](NativeCall& c) {
        QString p = FilePathPart(c.Str(0));
        // Drops the final separator, unlike ExtractFilePath: "a/b/c.txt" gives "a/b". A path that
        // is just the separator stays, so "/c.txt" gives "/".
        if (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))) p.chop(1);
        c.resText = p;
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Extracts the drive and directory parts from FileName"), F);
    f.AddNativeFunc(QStringLiteral("ExtractFileDrive"), [](NativeCall& c) {
        const QString& s = c.Str(0);
        // The length is tested before the second character is read. Text without a colon in that
        // place has no drive and gives an empty result.
        c.resText = s.size() >= 2 && s[1] == QLatin1Char(':') ? s.left(2) : QString();
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Returns the drive portion of a file name"), F);
    f.AddNativeFunc(QStringLiteral("ExtractFileExt"), [](NativeCall& c) { c.resText = FileExtPart(c.Str(0)); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Returns the extension portions of a file name"), F);
    f.AddNativeFunc(QStringLiteral("ExtractFileName"), [](NativeCall& c) { c.resText = FileNamePart(c.Str(0)); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Extracts the name and extension parts of a file name"), F);
    f.AddNativeFunc(QStringLiteral("ExtractFilePath"), [](NativeCall& c) { c.resText = FilePathPart(c.Str(0)); }, nullptr, {tc::Text}, tc::Text,
                    QStringLiteral("Returns the drive and directory portions of a file name"), F);
    f.AddNativeFunc(QStringLiteral("ExtractRelativePath"), [](NativeCall& c) {
        // The base is the folder part of the first argument, so a folder has to end in a separator
        // to count in full. From "/a/b/x.txt" the file "/a/c/y.txt" is "../c/y.txt".
        QString baseDir = FilePathPart(NormalSeparators(c.Str(0)));
        c.resText = QDir(baseDir.isEmpty() ? QStringLiteral(".") : baseDir).relativeFilePath(NormalSeparators(c.Str(1)));
    }, nullptr, {tc::Text, tc::Text}, tc::Text,
       QStringLiteral("Returns a relative path name, relative to a specific base directory"), F);
    f.AddNativeFunc(QStringLiteral("ExtractShortPathName"), [box](NativeCall& c) {
        QString real = box->resolve(c.Str(0));
        // No short form is computed: an existing file gives back the name as it was passed, and a
        // missing one gives an empty text.
        c.resText = QFileInfo::exists(real) ? c.Str(0) : QString();
    }, nullptr, {tc::Text}, tc::Text, QStringLiteral("Converts a file name to the short 8.3 form"), F);
    f.AddNativeFunc(QStringLiteral("IsPathDelimiter"), [](NativeCall& c) {
        int i = c.Int(1);
        c.resInt = i >= 1 && i <= c.Str(0).size() && c.Str(0)[i - 1] == QLatin1Char('/');
    }, nullptr, {tc::Text, tc::Int32}, tc::Bool,
       QStringLiteral("Indicates whether the byte at position Index of a string is the backslash character"), F);
    f.AddNativeFunc(QStringLiteral("DiskFree"), [box](NativeCall& c) {
        if (!box->enabled()) RaiseNotAvailable(QStringLiteral("DiskFree"));
        // Only drive 0 is answered, with the volume that holds the sandbox's root; other numbers
        // give -1. The result is a double because disk sizes go beyond 32 bits.
        c.resVar.setDouble(std::uint8_t(c.Int(0)) == 0 ? double(QStorageInfo(box->root()).bytesAvailable()) : -1.0);
    }, nullptr, {tc::Byte}, tc::Variant, QStringLiteral("Returns the number of free bytes on a specified drive"), F);
    f.AddNativeFunc(QStringLiteral("DiskSize"), [box](NativeCall& c) {
        if (!box->enabled()) RaiseNotAvailable(QStringLiteral("DiskSize"));
        c.resVar.setDouble(std::uint8_t(c.Int(0)) == 0 ? double(QStorageInfo(box->root()).bytesTotal()) : -1.0);
    }, nullptr, {tc::Byte}, tc::Variant, QStringLiteral("Returns the size, in bytes, of a specified drive"), F);
    f.AddNativeFunc(QStringLiteral("FileClose"), [box](NativeCall& c) { box->close(c.Int(0)); }, nullptr, {tc::Int32}, tc::None,
                    QStringLiteral("Closes a specified file"), F);
    f.AddNativeFunc(QStringLiteral("FileGetDate"), [box](NativeCall& c) {
        QFile* file = box->file(c.Int(0));
        // An unknown handle gives -1, the same value FileAge uses for a missing file.
        if (!file) { c.resInt = -1; return; }
        QDateTime m = QFileInfo(*file).lastModified();
        c.resInt = ToDosDate(DateToSerial(m.date().year(), m.date().month(), m.date().day()) + m.time().msecsSinceStartOfDay() / 86400000.0);
    }, nullptr, {tc::Int32}, tc::Int32, QStringLiteral("Returns a DOS date-time stamp for a specified file"), F);
    f.AddNativeFunc(QStringLiteral("FileRead"), [](NativeCall&) { RaiseNotAvailable(QStringLiteral("FileRead")); }, nullptr,
                    {tc::Int32, tc::UInt32, tc::Int32}, tc::Int32, QStringLiteral("Reads a specified number of bytes from a file"), F);
    f.AddNativeFunc(QStringLiteral("FileSeek"), [box](NativeCall& c) {
        QFile* file = box->file(c.Int(0));
        if (!file) { c.resInt = -1; return; }
        // The third argument chooses the starting point: 1 is the current position, 2 the end and
        // anything else the beginning. An offset of -10 from the end of a 100-byte file goes to
        // 90.
        qint64 base = c.Int(2) == 1 ? file->pos() : c.Int(2) == 2 ? file->size() : 0;
        qint64 pos = base + c.Int(1);
        // A target before the start is refused without calling seek. Otherwise the result is the
        // new position, counted from the beginning, or -1 if the move failed.
        c.resInt = (pos >= 0 && file->seek(pos)) ? pos : -1;
    }, nullptr, {tc::Int32, tc::Int32, tc::Int32}, tc::Int32,
       QStringLiteral("Positions the current file pointer in a previously opened file"), F);
    f.AddNativeFunc(QStringLiteral("FileSetDate"), [box](NativeCall& c) {
        QFile* file = box->file(c.Int(0));
        // The result is 0 on success, 6 for an unknown handle and 5 if the time could not be set.
        if (!file) { c.resInt = 6; return; }
        double serial = FromDosDate(c.Int(1));
        int y, m, d, h, mi, s, ms;
        SerialToDate(serial, y, m, d);
        SerialToTime(serial, h, mi, s, ms);
        // A stamp holds even seconds only, so milliseconds play no part. Just the modification
        // time is changed, which is the time FileGetDate reads back.
        c.resInt = file->setFileTime(QDateTime(QDate(y, m, d), QTime(h, mi, s)), QFileDevice::FileModificationTime) ? 0 : 5;
    }, nullptr, {tc::Int32, tc::Int32}, tc::Int32, QStringLiteral("Sets the DOS time stamp for a specified file"), F);
    f.AddNativeFunc(QStringLiteral("FileWrite"), [](NativeCall&) { RaiseNotAvailable(QStringLiteral("FileWrite")); }, nullptr,
                    {tc::Int32, tc::UInt32, tc::Int32}, tc::Int32,
                    QStringLiteral("Writes the contents of a buffer to the current position in a file"), F);
}

// ---------------------------------------------------------------------------------------------------------------
// System

void RegisterSystem(TFuncStringList& f)
{
    const TFuncCategory Y = fct_System;
    // Makes a body for functions that exist by name but cannot run here. Each one holds its own
    // copy of the name, and the error is raised when a script calls it, not while it is being
    // registered.
    auto notAvailable = [](const QString& name) { return [name](NativeCall&) { RaiseNotAvailable(name); }; };
    f.AddNativeFunc(QStringLiteral("CreateComObject"), notAvailable(QStringLiteral("CreateComObject")), nullptr, {tc::Text}, tc::VariantRef,
                    QStringLiteral("Instantiates a single instance of a COM object"), Y);
    f.AddNativeFunc(QStringLiteral("CreateOleObject"), notAvailable(QStringLiteral("CreateOleObject")), nullptr, {tc::Text}, tc::VariantRef,
                    QStringLiteral("Instantiates a single instance of an Automation object"), Y);
    f.AddNativeFunc(QStringLiteral("CoInitialize"), notAvailable(QStringLiteral("CoInitialize")), nullptr, {tc::UInt32}, tc::UInt32,
                    QStringLiteral("Initializes the OLE COM library"), Y);
    f.AddNativeFunc(QStringLiteral("CoUnInitialize"), notAvailable(QStringLiteral("CoUnInitialize")), nullptr, {tc::None}, tc::None,
                    QStringLiteral("Closes the OLE COM library, freeing any allocated resources and forceing RPC connections to close"), Y);
    // The argument is read as a signed number, so a set top bit shows as a negative value. Zero
    // and positive codes are successes, and Failed is the exact opposite.
    f.AddNativeFunc(QStringLiteral("Succeeded"), [](NativeCall& c) { c.resInt = c.Int(0) >= 0; }, nullptr, {tc::UInt32}, tc::Bool,
                    QStringLiteral("HResult facility function"), Y);
    f.AddNativeFunc(QStringLiteral("Failed"), [](NativeCall& c) { c.resInt = c.Int(0) < 0; }, nullptr, {tc::UInt32}, tc::Bool,
                    QStringLiteral("HResult facility function"), Y);
    // The next three functions take a code apart: the low 16 bits are the code, the 13 bits from
    // bit 16 the facility and the top bit the severity. 0x80070005 gives 5, 7 and 1.
    f.AddNativeFunc(QStringLiteral("ResultCode"), [](NativeCall& c) { c.resInt = std::uint32_t(c.Int(0)) & 0xFFFF; }, nullptr, {tc::UInt32}, tc::Int32,
                    QStringLiteral("HResult facility function"), Y);
    f.AddNativeFunc(QStringLiteral("ResultFacility"), [](NativeCall& c) { c.resInt = (std::uint32_t(c.Int(0)) >> 16) & 0x1FFF; }, nullptr,
                    {tc::UInt32}, tc::Int32, QStringLiteral("HResult facility function"), Y);
    f.AddNativeFunc(QStringLiteral("ResultSeverity"), [](NativeCall& c) { c.resInt = std::uint32_t(c.Int(0)) >> 31; }, nullptr,
                    {tc::UInt32}, tc::Int32, QStringLiteral("HResult facility function"), Y);
    f.AddNativeFunc(QStringLiteral("MakeResult"), [](NativeCall& c) {
        // Puts the three parts back together, so MakeResult(1, 7, 5) is 0x80070005. Each part is
        // masked to its own width, so an oversized one cannot spill into its neighbour.
        c.resInt = std::int32_t((std::uint32_t(c.Int(0) & 1) << 31) | (std::uint32_t(c.Int(1) & 0x1FFF) << 16) | std::uint32_t(c.Int(2) & 0xFFFF));
    }, nullptr, {tc::Int32, tc::Int32, tc::Int32}, tc::UInt32, QStringLiteral("HResult facility function"), Y);
    f.AddNativeFunc(QStringLiteral("ShowMessage"), [](NativeCall& c) { ShowMsgDlg(AppMessageCaption, c.Str(0), IconInfo, BtnOk); }, nullptr,
                    {tc::Text}, tc::None, QStringLiteral("Displays a message box with an OK button"), Y);
    f.AddNativeFunc(QStringLiteral("MessageBox"), [](NativeCall& c) {
        std::uint32_t flags = std::uint32_t(c.Int(3));
        int buttons = BtnOk;
        // The lowest four bits choose the buttons and the next four the icon, independently of
        // each other. Flags of 0x24 show yes and no with the information icon. Values without a
        // case leave a plain OK button or no icon.
        switch (flags & 0x0F) {
        case 1: buttons = BtnOk | BtnAnnulla; break;
        case 3: buttons = BtnSi | BtnNo | BtnAnnulla; break;
        case 4: buttons = BtnSi | BtnNo; break;
        default: break;
        }
        int icon = IconNone;
        switch (flags & 0xF0) {
        case 0x10: icon = IconError; break;
        case 0x30: icon = IconWarning; break;
        case 0x20: case 0x40: icon = IconInfo; break;
        default: break;
        }
        // Scripts pass the text before the caption and ShowMsgDlg wants the caption first. An
        // empty caption is replaced by the program's own. The first argument is not read.
        c.resInt = ShowMsgDlg(c.Str(2).isEmpty() ? AppMessageCaption : c.Str(2), c.Str(1), icon, buttons);
    }, nullptr, {tc::Int32, tc::Text, tc::Text, tc::UInt32}, tc::Int32,
       QStringLiteral("Displays a message box using standard Windows API function"), Y);
    f.AddNativeFunc(QStringLiteral("MessageDlg"), [](NativeCall& c) {
        // Indexed by the kind the script passes, 0 to 4. The range test on use keeps other numbers
        // out of the table and gives them no icon.
        static const int Icons[] = {IconWarning, IconError, IconInfo, IconInfo, IconNone};
        int kind = c.Int(1);
        int icon = kind >= 0 && kind <= 4 ? Icons[kind] : IconNone;
        int b = c.Int(2), buttons = 0;
        if (b & 1) buttons |= BtnSi;
        if (b & 2) buttons |= BtnNo;
        if (b & 4) buttons |= BtnOk;
        if (b & 8) buttons |= BtnAnnulla;
        // If no known bit is set the box gets an OK button, so the user can close it. A set of 3
        // shows yes and no.
        if (!buttons) buttons = BtnOk;
        c.resInt = ShowMsgDlg(AppMessageCaption, c.Str(0), icon, buttons);
    }, nullptr, {tc::Text, tc::Int32, tc::Int32, tc::UInt32}, tc::Word16,
       QStringLiteral("Shows the standard message dialog with the given text, kind and buttons and returns the button pressed"), Y);
    f.AddNativeFunc(QStringLiteral("AllocMem"), notAvailable(QStringLiteral("AllocMem")), nullptr, {tc::Int32}, tc::UInt32,
                    QStringLiteral("Allocates a memory block and initializes each byte to zero"), Y);
    f.AddNativeFunc(QStringLiteral("CompareMem"), notAvailable(QStringLiteral("CompareMem")), nullptr, {tc::UInt32, tc::UInt32, tc::Int32},
                    tc::Bool, QStringLiteral("Performs a binary comparison of two memory images"), Y);
    f.AddFunc(QStringLiteral("ReallocMem"), [](TParserOperation&) { RaiseNotAvailable(QStringLiteral("ReallocMem")); }, 2,
              QStringLiteral("Reallocates a dynamic variable"), Y);
    f.AddFunc(QStringLiteral("FreeMem"), [](TParserOperation&) { RaiseNotAvailable(QStringLiteral("FreeMem")); }, 2,
              QStringLiteral("Disposes of a dynamic variable of a given size"), Y);
    f.AddNativeFunc(QStringLiteral("FillChar"), notAvailable(QStringLiteral("FillChar")), nullptr, {tc::UInt32, tc::Int32, tc::Byte}, tc::None,
                    QStringLiteral("Fills contiguous bytes with a specified value"), Y);
    f.AddNativeFunc(QStringLiteral("Random"), [](NativeCall& c) {
        int n = c.Int(0);
        // Gives a number from 0 to n - 1. The generator needs a positive limit, so zero and
        // negative values return 0 without asking it.
        c.resInt = n > 0 ? int(QRandomGenerator::global()->bounded(n)) : 0;
    }, nullptr, {tc::Int32}, tc::Int32, QStringLiteral("Generates random numbers within a specified range"), Y);
    // Nothing has to be done, since Qt seeds the global generator that Random uses by itself. The
    // function remains so that scripts calling it still run.
    f.AddNativeFunc(QStringLiteral("Randomize"), [](NativeCall&) {}, nullptr, {tc::None}, tc::None,
                    QStringLiteral("Initializes the random number generator with a random value"), Y);
}

} // namespace corvan::expr
