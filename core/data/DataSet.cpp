/*
 * Runs a query bit by bit into a typed column store and serves it as records that can be walked,
 * searched, filtered and edited. open() settles the fields, empties the store and reads a first
 * block; moving past the rows held reads more. An index of store rows gives the visible order, and
 * reads go through one resolver that picks a temporary row, the edit buffer or the current record.
 * Edits stay in the buffer until post() copies them to the store, and changes reach the controls
 * as signals of the attached sources. A detail set runs its query again when its master's values
 * change.
 */
#include "core/data/DataSet.h"

#include "values/Formats.h"
#include "core/data/SqlText.h"
#include "database/engine/Rows.h"
#include "database/engine/Sql.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace corvan {

namespace {

// Marks a null in the integer columns, so this one number cannot be kept as data. Dates share it,
// being held as Julian day numbers.
constexpr qint64 NullInt = std::numeric_limits<qint64>::min();

// How a column is held: Int takes integers, the cents of amounts and the Julian days of dates; Num
// takes doubles, with NaN as null; Text takes strings, with the empty string as null.
enum class Storage { Text, Int, Num };

// A type without a case of its own, Flag for example, is kept as text.
Storage storageOf(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
    case FieldType::Amount:
    case FieldType::Date:
        return Storage::Int;
    case FieldType::Number:
        return Storage::Num;
    default:
        return Storage::Text;
    }
}

// A bool does not count as integral, so it must reach an integer column as 0 or 1, the way
// setAsBoolean() passes it.
bool isIntegral(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// A variant made from a type alone, without a value, counts as null like an invalid one. An empty
// string does not, so callers that treat it as null test for it themselves.
bool isNullVariant(const QVariant& v) { return !v.isValid() || v.isNull(); }

// "YYYY-MM-DD" (anything after the tenth character, such as a time, is ignored).
qint64 julianFromIso(const QString& s)
{
    // The dashes are tested by position: "2024-03-15 10:20" passes, while "15/03/2024" has a digit
    // at index 4 and is left to ParseDate() by the caller.
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return NullInt;
    // Only ASCII digits are taken, so a sign or a blank inside a part refuses the whole date.
    auto digits = [&](int from, int n, int& out) {
        out = 0;
        for (int i = from; i < from + n; ++i) {
            const ushort c = s[i].unicode();
            if (c < '0' || c > '9')
                return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    int y, m, d;
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d))
        return NullInt;
    // The calendar has the last word: 2023-02-29 is well formed but no valid date, and gives
    // NullInt.
    const QDate date(y, m, d);
    return date.isValid() ? date.toJulianDay() : NullInt;
}

// Tries the ISO form first and then ParseDate() on the first ten characters. Text that neither
// accepts gives NullInt just as blank text does, so a caller that must tell the two apart looks at
// the text again, as setValue() does.
qint64 julianFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return NullInt;
    const qint64 iso = julianFromIso(t);
    if (iso != NullInt)
        return iso;
    if (auto d = ParseDate(t.left(10)))
        return d->toJulianDay();
    return NullInt;
}

// A comma decides how points are read: "1.234,56" loses its point and becomes 1234.56, while
// "1.234" has no comma, keeps its point as the decimal one and stays 1.234.
double parseNumberText(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return t.toDouble(ok);
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3. NaN and the infinities have no integer to
// round to and become null.
qint64 llroundChecked(double v) { return std::isfinite(v) ? std::llround(v) : NullInt; }

// The value of a result cell in the row store of a column of type t.
qint64 storeInt(FieldType t, const QVariant& v)
{
    if (isNullVariant(v))
        return NullInt;
    if (t == FieldType::Date) {
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid() ? v.toDate().toJulianDay() : NullInt;
        // Only the date part of a timestamp is kept; its time of day is dropped.
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date().isValid() ? v.toDateTime().date().toJulianDay() : NullInt;
        return julianFromText(v.toString());
    }
    // Numbers are not scaled: in an Amount column a plain number means cents, both for result
    // cells and for what setValue() passes on.
    if (isIntegral(v))
        return v.toLongLong();
    if (isFloating(v))
        return llroundChecked(v.toDouble());
    if (v.metaType() == QMetaType::fromType<Amount>())
        return v.value<Amount>().cents();
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return NullInt;
    // The exact integer parse goes first, because a double cannot hold every integer above 2^53.
    // Text such as "12,6" passes only the second parse and is stored as 13.
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (ok)
        return n;
    const double d = parseNumberText(s, &ok);
    return ok ? llroundChecked(d) : NullInt;
}

// Unreadable text ends as NaN, the same as null; setValue() goes back to the original text to tell
// them apart.
double storeNum(const QVariant& v)
{
    if (isNullVariant(v))
        return std::numeric_limits<double>::quiet_NaN();
    if (isIntegral(v) || isFloating(v))
        return v.toDouble();
    bool ok = false;
    const double d = parseNumberText(v.toString(), &ok);
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

// A bool becomes S or N, letters that textIsTrue() understands, and dates go through the ISO
// helpers instead of QVariant's own conversion.
QString storeText(FieldType t, const QVariant& v)
{
    if (isNullVariant(v))
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case QMetaType::QDate:
        return ToIsoDate(v.toDate());
    case QMetaType::QDateTime:
        return ToIsoTimestamp(v.toDateTime());
    default:
        return v.toString();
    }
}

// Takes a bare count or a picture: "2" gives 2, and "#,##0.00" also gives 2, counting the 0 and #
// signs after the last point. A picture without a point gives 0, a bare count is held between 0
// and 10, and an empty format gives -1, which means that none was chosen.
int decimalsOf(const QString& format)
{
    const QString f = format.trimmed();
    if (f.isEmpty())
        return -1;
    bool ok = false;
    const int n = f.toInt(&ok);
    if (ok)
        return qBound(0, n, 10);
    const int dot = f.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int count = 0;
    for (int i = dot + 1; i < f.size() && (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#')); ++i)
        ++count;
    return count;
}

// With two decimals 1234.5 becomes "1234,50" ungrouped, and FormatNumber() does the grouped form.
// A negative count means no format: up to 15 significant digits, ungrouped even when grouping is
// asked for.
QString numberText(double v, int decimals, bool grouped)
{
    if (decimals >= 0)
        return grouped ? FormatNumber(v, decimals) : QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
    QString s = QString::number(v, 'g', 15);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Any other text, "2" or "X" for example, reads as false.
bool textIsTrue(const QString& s)
{
    const QString t = s.trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("SI") || t == QLatin1String("1") || t == QLatin1String("Y")
        || t == QLatin1String("T") || t == QLatin1String("TRUE");
}

// "ID; ;NUM;" gives ID and NUM: blank parts are dropped, so a stray or trailing semicolon adds no
// empty name.
QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& p : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Row store: one typed vector per field, so that a row costs a few machine words per column.

struct TDataSet::Column {
    FieldType type = FieldType::Text;
    // Selects the one vector in use. Its length must equal the data set's row count, because rows
    // index it without a check.
    Storage storage = Storage::Text;
    std::vector<qint64> ints;
    std::vector<double> nums;
    std::vector<QString> texts;

    void reserve(size_t n)
    {
        switch (storage) {
        case Storage::Int: ints.reserve(n); break;
        case Storage::Num: nums.reserve(n); break;
        case Storage::Text: texts.reserve(n); break;
        }
    }
    // clear() alone would keep the capacity of a large result, so shrink_to_fit() asks for the
    // memory to be given back.
    void clear()
    {
        ints.clear();
        nums.clear();
        texts.clear();
        ints.shrink_to_fit();
        nums.shrink_to_fit();
        texts.shrink_to_fit();
    }
    void pushNull()
    {
        switch (storage) {
        case Storage::Int: ints.push_back(NullInt); break;
        case Storage::Num: nums.push_back(std::numeric_limits<double>::quiet_NaN()); break;
        case Storage::Text: texts.emplace_back(); break;
        }
    }
    void pushFrom(const QVariant& v)
    {
        switch (storage) {
        case Storage::Int: ints.push_back(storeInt(type, v)); break;
        case Storage::Num: nums.push_back(storeNum(v)); break;
        case Storage::Text: pushText(storeText(type, v)); break;
        }
    }
    // The reader's column: an integer or a text as it stands, the rest through its QVariant.
    void pushFrom(db::RowReader& r, int column)
    {
        qint64 i = 0;
        QString s;
        switch (r.cell(column, i, s)) {
        case db::RowReader::Cell::Null:
            pushNull();
            return;
        case db::RowReader::Cell::Integer:
            // A date column is Int as well but cannot take the number as it stands, since it would
            // be read as a Julian day. It goes through storeInt(), which treats it as date text.
            if (storage == Storage::Int && type != FieldType::Date) {
                ints.push_back(i);
                return;
            }
            pushFrom(QVariant(i));
            return;
        case db::RowReader::Cell::Text:
            if (storage == Storage::Text) {
                pushText(std::move(s));
                return;
            }
            pushFrom(QVariant(s));
            return;
        case db::RowReader::Cell::Other:
            break;
        }
        pushFrom(r.value(column));
    }
    // A text equal to the row above's shares its copy: the texts of a group repeat on every row
    // of the group, and one copy is fetched, kept and freed once.
    void pushText(QString&& s)
    {
        // Only the row directly above is compared, its length first. The copy costs little because
        // QString shares its data until one of the holders changes it.
        if (!texts.empty() && !s.isEmpty() && texts.back().size() == s.size() && texts.back() == s) {
            QString shared = texts.back();
            texts.push_back(std::move(shared));
        } else {
            texts.push_back(std::move(s));
        }
    }
    // Overwrites the cell in place and converts as pushFrom() does; an invalid variant stores a
    // null.
    void setFrom(int row, const QVariant& v)
    {
        switch (storage) {
        case Storage::Int: ints[size_t(row)] = storeInt(type, v); break;
        case Storage::Num: nums[size_t(row)] = storeNum(v); break;
        case Storage::Text: texts[size_t(row)] = storeText(type, v); break;
        }
    }
    // Reads the null mark of the storage without building a QVariant. An empty text is a null, so
    // the two cannot be told apart once stored.
    bool isNull(int row) const
    {
        switch (storage) {
        case Storage::Int: return ints[size_t(row)] == NullInt;
        case Storage::Num: return std::isnan(nums[size_t(row)]);
        case Storage::Text: return texts[size_t(row)].isEmpty();
        }
        return true;
    }
    // A null of any storage comes back as an invalid variant, which callers test with isValid().
    // An amount comes back as a count of cents and a date as a QDate.
    QVariant get(int row) const
    {
        switch (storage) {
        case Storage::Int: {
            const qint64 v = ints[size_t(row)];
            if (v == NullInt)
                return {};
            if (type == FieldType::Date)
                return QDate::fromJulianDay(v);
            return QVariant::fromValue<qlonglong>(v);
        }
        case Storage::Num: {
            const double v = nums[size_t(row)];
            return std::isnan(v) ? QVariant() : QVariant(v);
        }
        case Storage::Text: {
            const QString& s = texts[size_t(row)];
            return s.isEmpty() ? QVariant() : QVariant(s);
        }
        }
        return {};
    }
};

// Reads another store row in place of the current record for as long as it lives.
class TDataSet::RowScope {
public:
    // Scopes nest: each puts back the row it found, so a calculation started inside a filter test
    // returns to the row being tested.
    RowScope(const TDataSet* ds, int row) : m_ds(ds), m_saved(ds->m_ctxRow) { ds->m_ctxRow = row; }
    ~RowScope() { m_ds->m_ctxRow = m_saved; }

private:
    const TDataSet* m_ds;
    int m_saved;
};

// A parsed filter text.
struct TDataSet::FilterNode {
    // And and Or use both children and Not only the first. The rest are leaves that name a field;
    // Compare adds op and literal, and Like adds the expression.
    enum Kind { And, Or, Not, Compare, IsNull, NotNull, Like } kind = Compare;
    std::shared_ptr<FilterNode> a, b;
    QString field;
    QString op;
    QVariant literal;
    // Set for a quoted literal. evalFilter() then parses it for numeric fields and honours a
    // trailing * for text ones.
    bool literalIsText = false;
    QRegularExpression like;
};

namespace {

// Recursive descent with one method for each level: expr() takes OR, term() AND, factor() NOT and
// parentheses, comparison() a leaf. AND therefore binds tighter, and A=1 OR B=2 AND C=3 is read as
// A=1 OR (B=2 AND C=3). The node type comes from the caller as N.
class FilterParser {
public:
    using Node = std::shared_ptr<void>;
    explicit FilterParser(const QString& text) : m_text(text) {}

    template <typename N>
    std::shared_ptr<N> parse()
    {
        auto n = expr<N>();
        skipWs();
        // Text left over after a complete expression, as in "A = 1 B", is an error and is not
        // ignored.
        if (m_pos != m_text.size())
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() const
    {
        throw EDatabaseError(QStringLiteral("Espressione di filtro non valida: %1").arg(m_text));
    }
    void skipWs()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Takes the word only when it stands whole: in ORDERNO the letter after OR refuses the match.
    // A refusal consumes nothing but leading blanks, so the caller can try something else at the
    // same place.
    bool keyword(const char* kw)
    {
        skipWs();
        const QString k = QString::fromLatin1(kw);
        if (m_text.mid(m_pos, k.size()).compare(k, Qt::CaseInsensitive) != 0)
            return false;
        const int end = m_pos + int(k.size());
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == QLatin1Char('_')))
            return false;
        m_pos = end;
        return true;
    }
    // Does not look at what follows the match, so a longer symbol has to be tried before a shorter
    // one that begins it.
    bool symbol(const char* s)
    {
        skipWs();
        const QString k = QString::fromLatin1(s);
        if (m_text.mid(m_pos, k.size()) != k)
            return false;
        m_pos += int(k.size());
        return true;
    }
    template <typename N>
    std::shared_ptr<N> expr()
    {
        return chain<N>("OR", N::Or, [this] { return term<N>(); });
    }
    template <typename N>
    std::shared_ptr<N> term()
    {
        return chain<N>("AND", N::And, [this] { return factor<N>(); });
    }
    // Left-associative run of one binary operator.
    template <typename N, typename Next>
    std::shared_ptr<N> chain(const char* op, decltype(N::kind) kind, Next next)
    {
        auto left = next();
        // Each turn makes the tree so far the left child of a new node, so A AND B AND C becomes
        // (A AND B) AND C.
        while (keyword(op)) {
            auto n = std::make_shared<N>();
            n->kind = kind;
            n->a = left;
            n->b = next();
            left = n;
        }
        return left;
    }
    template <typename N>
    std::shared_ptr<N> factor()
    {
        // NOT covers just the factor after it: NOT A=1 AND B=2 negates the first comparison only,
        // and parentheses are needed to negate both.
        if (keyword("NOT")) {
            auto n = std::make_shared<N>();
            n->kind = N::Not;
            n->a = factor<N>();
            return n;
        }
        if (symbol("(")) {
            auto n = expr<N>();
            if (!symbol(")"))
                fail();
            return n;
        }
        return comparison<N>();
    }
    // Brackets allow names with blanks or names that are keywords, as in [DATA DOC]. Whether the
    // field exists is not checked here; evalFilter() looks it up for each row and throws if it is
    // missing.
    QString identifier()
    {
        skipWs();
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('[')) {
            const int end = m_text.indexOf(QLatin1Char(']'), m_pos);
            if (end < 0)
                fail();
            const QString name = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
            m_pos = end + 1;
            return name;
        }
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
            ++m_pos;
        if (start == m_pos)
            fail();
        return m_text.mid(start, m_pos - start);
    }
    // Inside quotes a doubled quote of the same kind stands for one, so 'dell''anno' gives
    // dell'anno, and a missing closing quote is an error. Without quotes only a number is
    // accepted, and a sign only at its start.
    QVariant literal(bool& isText)
    {
        skipWs();
        if (m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('\'') || m_text[m_pos] == QLatin1Char('"'))) {
            const QChar q = m_text[m_pos++];
            QString out;
            while (true) {
                if (m_pos >= m_text.size())
                    fail();
                if (m_text[m_pos] == q) {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == q) {
                        out += q;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                out += m_text[m_pos++];
            }
            isText = true;
            return out;
        }
        const int start = m_pos;
        while (m_pos < m_text.size()
               && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.') || m_text[m_pos] == QLatin1Char(',')
                   || ((m_text[m_pos] == QLatin1Char('-') || m_text[m_pos] == QLatin1Char('+')) && m_pos == start)))
            ++m_pos;
        if (start == m_pos)
            fail();
        bool ok = false;
        // Read by the same rule as the text of a field, so 10,5 means ten and a half.
        const double d = parseNumberText(m_text.mid(start, m_pos - start), &ok);
        if (!ok)
            fail();
        isText = false;
        return d;
    }
    template <typename N>
    std::shared_ptr<N> comparison()
    {
        auto n = std::make_shared<N>();
        n->field = identifier();
        if (keyword("IS")) {
            const bool negate = keyword("NOT");
            if (!keyword("NULL"))
                fail();
            n->kind = negate ? N::NotNull : N::IsNull;
            return n;
        }
        // The pattern is translated one character at a time, with plain ones escaped, so a point
        // matches only a point. The pattern has to cover the whole text, hence AB% finds texts
        // that begin with AB in either case, and * does the same as %.
        if (keyword("LIKE")) {
            bool isText = false;
            const QString pattern = literal(isText).toString();
            QString rx;
            for (const QChar c : pattern) {
                if (c == QLatin1Char('%') || c == QLatin1Char('*'))
                    rx += QStringLiteral(".*");
                else if (c == QLatin1Char('_'))
                    rx += QLatin1Char('.');
                else
                    rx += QRegularExpression::escape(QString(c));
            }
            n->kind = N::Like;
            n->like = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
            return n;
        }
        // Two-character operators come first: with < tried before <=, the text A <= 5 would stop
        // at < and then fail on the = where a literal is expected.
        static const char* ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            if (symbol(op)) {
                n->op = QString::fromLatin1(op);
                if (n->op == QLatin1String("!="))
                    n->op = QStringLiteral("<>");
                break;
            }
        }
        if (n->op.isEmpty())
            fail();
        // = NULL becomes IsNull and <> NULL becomes NotNull, because a Compare node is false for
        // every null field and could not answer either question.
        if (keyword("NULL")) {
            n->kind = n->op == QLatin1String("=") ? N::IsNull : N::NotNull;
            return n;
        }
        n->kind = N::Compare;
        n->literal = literal(n->literalIsText);
        return n;
    }

    QString m_text;
    int m_pos = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TField

TField::TField(TDataSet* owner, const QString& name, FieldType type, FieldKind kind, int size)
    : m_dataSet(owner), m_name(name), m_type(type == FieldType::Unknown ? FieldType::Text : type), m_kind(kind), m_size(size)
{
}

void TField::setVisible(bool on)
{
    if (m_visible == on)
        return;
    m_visible = on;
    if (m_dataSet->active())
        m_dataSet->emitDataChanged();
}

void TField::setDisplayLabel(const QString& label)
{
    m_label = label;
    if (m_dataSet->active())
        m_dataSet->emitDataChanged();
}

// The format is reduced at once to its number of decimals, the part that asString() and
// displayText() work with.
void TField::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    m_decimals = decimalsOf(format);
}

// Goes through the data set, so the answer follows the edit buffer during an edit and the scope's
// row while a RowScope is open.
bool TField::isNull() const { return m_dataSet->readFieldIsNull(this); }
QVariant TField::value() const { return m_dataSet->readField(this); }

// The plain form for code: numbers are not grouped, and a handler set with setOnGetText() is not
// asked.
QString TField::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return QString();
    switch (m_type) {
    case FieldType::Integer: return QString::number(v.toLongLong());
    case FieldType::Amount: return Amount::fromCents(v.toLongLong()).toWireText();
    case FieldType::Date: return FormatDate(v.toDate());
    case FieldType::Number: return numberText(v.toDouble(), m_decimals, false);
    default: return v.toString();
    }
}

// A null gives 0, and so does text that is no number. An amount gives its cents and not its euros,
// and a date its Julian day number.
qint64 TField::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Amount:
        return v.toLongLong();
    case FieldType::Date:
        return v.toDate().toJulianDay();
    case FieldType::Number:
        return qint64(std::llround(v.toDouble()));
    default: {
        const qint64 n = storeInt(FieldType::Integer, v);
        return n == NullInt ? 0 : n;
    }
    }
}

// The unit follows the field's type: Amount holds cents, Integer whole euros and Number euros with
// decimals. A stored 12 is therefore 0.12 from the first and 12.00 from the other two.
Amount TField::asAmount() const
{
    const QVariant v = value();
    if (!v.isValid())
        return Amount();
    switch (m_type) {
    case FieldType::Amount: return Amount::fromCents(v.toLongLong());
    case FieldType::Integer: return Amount::fromEuros(v.toLongLong());
    case FieldType::Number: return Amount::fromCents(std::llround(v.toDouble() * 100.0));
    default: {
        const auto a = Amount::parse(v.toString());
        return a ? *a : Amount();
    }
    }
}

// A field of another type is read through its text, so a date kept in a text column works as well.
QDate TField::asDate() const
{
    const QVariant v = value();
    if (!v.isValid())
        return QDate();
    if (m_type == FieldType::Date)
        return v.toDate();
    const qint64 j = julianFromText(v.toString());
    return j == NullInt ? QDate() : QDate::fromJulianDay(j);
}

QString TField::asIsoDate() const
{
    const QDate d = asDate();
    return d.isValid() ? ToIsoDate(d) : QString();
}

// An amount comes out in euros, 1250 cents as 12.5, unlike asInteger(), which gives the cents.
double TField::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0.0;
    switch (m_type) {
    case FieldType::Amount: return double(v.toLongLong()) / 100.0;
    case FieldType::Integer: return double(v.toLongLong());
    case FieldType::Number: return v.toDouble();
    default: {
        bool ok = false;
        const double d = parseNumberText(v.toString(), &ok);
        return ok ? d : 0.0;
    }
    }
}

// A null is false for every type, and a date is true whenever there is one.
bool TField::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid())
        return false;
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Amount:
        return v.toLongLong() != 0;
    case FieldType::Number: return v.toDouble() != 0.0;
    case FieldType::Date: return true;
    default: return textIsTrue(v.toString());
    }
}

// The handler replaces everything below and is called for nulls too. It must not ask the same
// field for displayText(), which would call it again without end.
QString TField::displayText() const
{
    if (m_onGetText)
        return m_onGetText(*this);
    const QVariant v = value();
    if (!v.isValid())
        return QString();
    switch (m_type) {
    case FieldType::Integer: return QString::number(v.toLongLong());
    case FieldType::Amount: return FormatAmount(Amount::fromCents(v.toLongLong()), m_decimals >= 0 ? m_decimals : 2);
    case FieldType::Date: return FormatDate(v.toDate());
    case FieldType::Number: return numberText(v.toDouble(), m_decimals, true);
    default: return v.toString();
    }
}

// Converts the value to the form the store uses and hands it to writeField(). Blank text clears a
// field that is not a text one, and text that cannot be converted throws before anything is
// written.
void TField::setValue(const QVariant& value)
{
    QVariant v;
    if (!isNullVariant(value)) {
        switch (m_type) {
        case FieldType::Integer: {
            const qint64 n = storeInt(FieldType::Integer, value);
            if (n == NullInt && !value.toString().trimmed().isEmpty())
                throw EDatabaseError(QStringLiteral("'%1' non è un valore intero valido per il campo '%2'").arg(value.toString(), m_name));
            if (n != NullInt)
                v = QVariant::fromValue<qlonglong>(n);
            break;
        }
        case FieldType::Amount: {
            qint64 cents = NullInt;
            // Text is read by Amount::parse(), while any other value goes to storeInt(), where a
            // plain number means cents.
            if (value.metaType().id() == QMetaType::QString) {
                const QString t = value.toString().trimmed();
                if (!t.isEmpty()) {
                    const auto a = Amount::parse(t);
                    if (!a)
                        throw EDatabaseError(QStringLiteral("'%1' non è un importo valido per il campo '%2'").arg(t, m_name));
                    cents = a->cents();
                }
            } else {
                cents = storeInt(FieldType::Amount, value);
            }
            if (cents != NullInt)
                v = QVariant::fromValue<qlonglong>(cents);
            break;
        }
        case FieldType::Date: {
            const qint64 j = storeInt(FieldType::Date, value);
            // Only text raises the error. A value of another type that yields no date clears the
            // field.
            if (j == NullInt && !value.toString().trimmed().isEmpty() && value.metaType().id() == QMetaType::QString)
                throw EDatabaseError(QStringLiteral("'%1' non è una data valida per il campo '%2'").arg(value.toString(), m_name));
            if (j != NullInt)
                v = QDate::fromJulianDay(j);
            break;
        }
        case FieldType::Number: {
            const double d = storeNum(value);
            // A NaN passed as a double has the text "nan", so it is refused too and not taken for
            // a null.
            if (std::isnan(d) && !value.toString().trimmed().isEmpty())
                throw EDatabaseError(QStringLiteral("'%1' non è un numero valido per il campo '%2'").arg(value.toString(), m_name));
            if (!std::isnan(d))
                v = d;
            break;
        }
        default: {
            const QString s = storeText(m_type, value);
            if (!s.isEmpty())
                v = s;
            break;
        }
        }
    }
    m_dataSet->writeField(this, v);
}

void TField::setAsString(const QString& text) { setValue(text); }
void TField::setAsInteger(qint64 v) { setValue(QVariant::fromValue<qlonglong>(v)); }
// Picks the unit the field expects: 12.50 euros go to an Amount field as 1250 cents and to a
// Number field as 12.5, while other types take the wire text.
void TField::setAsAmount(Amount v)
{
    if (m_type == FieldType::Amount)
        setValue(QVariant::fromValue<qlonglong>(v.cents()));
    else if (m_type == FieldType::Number)
        setValue(double(v.cents()) / 100.0);
    else
        setValue(v.toWireText());
}
void TField::setAsDate(const QDate& d) { setValue(d.isValid() ? QVariant(d) : QVariant()); }
// The value is in euros, so it is scaled here for an Amount field; setValue() would take the bare
// number as cents and turn 12.5 into 13 cents instead of 1250.
void TField::setAsFloat(double v)
{
    if (m_type == FieldType::Amount)
        setValue(QVariant::fromValue<qlonglong>(std::llround(v * 100.0)));
    else
        setValue(v);
}
// Writes what asBoolean() reads back: 1 or 0 in numeric fields, S or N elsewhere.
void TField::setAsBoolean(bool v)
{
    if (m_type == FieldType::Integer || m_type == FieldType::Number || m_type == FieldType::Amount)
        setValue(QVariant::fromValue<qlonglong>(v ? 1 : 0));
    else
        setValue(v ? QStringLiteral("S") : QStringLiteral("N"));
}
void TField::clear() { setValue(QVariant()); }

void TField::setOnGetText(GetTextHandler handler) { m_onGetText = std::move(handler); }

// Kept as ISO text and not as a QDate, the form bindMasterValues() also gives to dates.
void TParam::setAsDate(const QDate& d) { m_value = d.isValid() ? QVariant(ToIsoDate(d)) : QVariant(); }

// ---------------------------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

// A source may outlive the data set. With its pointer cleared, the source's own destructor does
// not call detachSource() on a dead object.
TDataSet::~TDataSet()
{
    closeCursor();
    for (TDataSource* s : std::as_const(m_sources))
        s->m_dataSet = nullptr;
    for (const auto& c : m_masterConnections)
        QObject::disconnect(c);
}

// Creates a field together with its column. The column is filled with nulls for the rows already
// stored, and the buffer grows by one during an edit, so a calculated field can be added to an
// open data set without leaving any row or buffer short.
TField* TDataSet::addFieldInternal(const QString& name, FieldType type, FieldKind kind, int size, bool declared)
{
    if (findField(name))
        throw EDatabaseError(QStringLiteral("Campo '%1' già definito").arg(name));
    auto f = std::unique_ptr<TField>(new TField(this, name, type, kind, size));
    f->m_declared = declared;
    f->m_index = int(m_fields.size());
    auto col = std::make_unique<Column>();
    col->type = f->m_type;
    col->storage = storageOf(f->m_type);
    for (int i = 0; i < m_rowCount; ++i)
        col->pushNull();
    f->m_column = int(m_columns.size());
    m_columns.push_back(std::move(col));
    TField* raw = f.get();
    // The key is the name in upper case, which is what makes findField() ignore case.
    m_fieldByName.insert(name.toUpper(), raw->m_index);
    m_fields.push_back(std::move(f));
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        m_buffer.emplace_back();
    return raw;
}

// Declared fields have to exist before open(), because buildFields() takes their types as given
// and throws when the result lacks one of them.
TField* TDataSet::addField(const QString& name, FieldType type, int size, bool required)
{
    if (active())
        throw EDatabaseError(QStringLiteral("Impossibile aggiungere campi a un data set aperto"));
    TField* f = addFieldInternal(name, type, FieldKind::Data, size, true);
    f->setRequired(required);
    return f;
}

TField* TDataSet::addCalcField(const QString& name, FieldType type, int size)
{
    return addFieldInternal(name, type, FieldKind::Calculated, size, true);
}

// Takes effect when buildFields() next runs, at an open or a requery. It overrides the type the
// result reports, but the type of a declared field overrides it in turn.
void TDataSet::setColumnType(const QString& name, FieldType type, int size)
{
    for (auto& d : m_declaredTypes) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
            d.type = type;
            d.size = size;
            return;
        }
    }
    m_declaredTypes.push_back({name, type, size});
}

// Both positions are read first, since the erase destroys the field and with it the caller's
// pointer. Fields behind it move down one place in both lists, so with 0, 1 and 2 the removal of 1
// turns 2 into 1, and the name map is built again to match.
void TDataSet::removeField(TField* field)
{
    const int idx = field->m_index;
    const int col = field->m_column;
    m_fields.erase(m_fields.begin() + idx);
    m_columns.erase(m_columns.begin() + col);
    m_fieldByName.clear();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        TField* f = m_fields[i].get();
        f->m_index = int(i);
        if (f->m_column > col)
            --f->m_column;
        m_fieldByName.insert(f->m_name.toUpper(), int(i));
    }
}

void TDataSet::clearFields()
{
    if (active())
        throw EDatabaseError(QStringLiteral("Impossibile eliminare i campi di un data set aperto"));
    m_fields.clear();
    m_columns.clear();
    m_fieldByName.clear();
}

TField* TDataSet::findField(const QString& name) const
{
    const auto it = m_fieldByName.constFind(name.toUpper());
    return it == m_fieldByName.cend() ? nullptr : m_fields[size_t(*it)].get();
}

TField* TDataSet::fieldByName(const QString& name) const
{
    TField* f = findField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("%1: campo '%2' non trovato").arg(objectName(), name));
    return f;
}

QStringList TDataSet::fieldNames() const
{
    QStringList out;
    for (const auto& f : m_fields)
        out.append(f->m_name);
    return out;
}

TDataSet::Column& TDataSet::column(const TField* f) const { return *m_columns[size_t(f->m_column)]; }

QVariant TDataSet::cell(int row, const TField* f) const { return column(f).get(row); }

void TDataSet::setCell(int row, const TField* f, const QVariant& v) { column(f).setFrom(row, v); }

bool TDataSet::cellIsNull(int row, const TField* f) const { return column(f).isNull(row); }

// Reaches the stored value without building a QVariant. The defaults come back untouched for the
// edit buffer and for calculated fields, whose value may still have to be worked out, and doubles
// are marked as not direct. The text pointer refers into the column and holds only until the store
// changes.
TDataSet::StoredCell TDataSet::storedCell(const TField* f) const
{
    StoredCell s;
    const int row = activeRow();
    if (row == BufferRow || f->isCalculated())
        return s;
    s.direct = true;
    if (row < 0)
        return s;
    const Column& c = column(f);
    switch (c.storage) {
    case Storage::Int:
        s.integer = c.ints[size_t(row)];
        s.null = s.integer == NullInt;
        break;
    case Storage::Text:
        s.text = &c.texts[size_t(row)];
        s.null = s.text->isEmpty();
        break;
    case Storage::Num:
        s.direct = false;
        break;
    }
    return s;
}

// Decides what every read refers to: the row of an open RowScope first, then the edit buffer, then
// the store row behind the current record. With m_index holding 4 and 7 and m_cur at 1 the answer
// is 7, and -1 means that there is no record.
int TDataSet::activeRow() const
{
    if (m_ctxRow >= 0)
        return m_ctxRow;
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return BufferRow;
    if (m_cur >= 0 && m_cur < int(m_index.size()))
        return m_index[size_t(m_cur)];
    return -1;
}

QVariant TDataSet::readField(const TField* f) const
{
    const int row = activeRow();
    if (row == BufferRow) {
        // Calculated values in the buffer are renewed when one is read, not at each write. The
        // m_calculating test keeps a handler that reads a calculated field from starting the
        // calculation again.
        if (f->isCalculated() && m_bufferCalcDirty && !m_calculating)
            const_cast<TDataSet*>(this)->calculateBuffer();
        return m_buffer[size_t(f->m_index)];
    }
    if (row < 0)
        return {};
    if (f->isCalculated())
        ensureCalculated(row);
    return cell(row, f);
}

bool TDataSet::readFieldIsNull(const TField* f) const
{
    const int row = activeRow();
    if (row == BufferRow || f->isCalculated())
        return !readField(f).isValid();
    if (row < 0)
        return true;
    return cellIsNull(row, f);
}

// Clears the calculated cells of the active row, then runs doOnCalcFields() and the handler in
// that order. A field that neither of them sets therefore reads as null and does not keep its
// value from an earlier run. While m_calculating is set, writeField() accepts calculated fields
// outside an edit and refuses all others.
void TDataSet::runCalc()
{
    for (const auto& f : m_fields) {
        if (f->isCalculated()) {
            const int row = activeRow();
            if (row == BufferRow)
                m_buffer[size_t(f->m_index)] = QVariant();
            else if (row >= 0)
                column(f.get()).setFrom(row, QVariant());
        }
    }
    // Put back afterwards and not simply cleared, because a handler that reads another record can
    // start a calculation inside this one.
    const bool saved = m_calculating;
    m_calculating = true;
    try {
        doOnCalcFields();
        if (m_onCalcFields)
            m_onCalcFields(*this);
    } catch (...) {
        m_calculating = saved;
        throw;
    }
    m_calculating = saved;
}

bool TDataSet::hasCalcFields() const
{
    for (const auto& f : m_fields)
        if (f->isCalculated())
            return true;
    return false;
}

// A row is calculated only when its stamp differs from the current generation. New and posted rows
// carry the stamp 0, which invalidateCalcFields() keeps out of use as a generation.
void TDataSet::ensureCalculated(int row) const
{
    if (row < 0 || row >= int(m_calcGen.size()) || m_calcGen[size_t(row)] == m_calcGeneration)
        return;
    // Stamped before the run, so that a handler reading a calculated field of the same row does
    // not come back in here without end.
    m_calcGen[size_t(row)] = m_calcGeneration;
    RowScope scope(this, row);
    const_cast<TDataSet*>(this)->runCalc();
}

void TDataSet::calculateBuffer()
{
    m_bufferCalcDirty = false;
    runCalc();
}

// Raising the generation makes the calculated values of all rows stale at once, without a visit to
// any row; each is worked out again when it is next read.
void TDataSet::invalidateCalcFields()
{
    ++m_calcGeneration;
    if (m_calcGeneration == 0)
        m_calcGeneration = 1;
    m_bufferCalcDirty = true;
}

// Serves two kinds of write. During a calculation the value goes straight to the buffer or the
// store row, and no signal is sent. Otherwise it goes to the edit buffer, where it waits for
// post(), and outside Edit and Insert it throws.
void TDataSet::writeField(TField* f, const QVariant& v)
{
    if (m_calculating) {
        if (!f->isCalculated())
            throw EDatabaseError(QStringLiteral("Il campo '%1' non è calcolato").arg(f->m_name));
        const int row = activeRow();
        if (row == BufferRow)
            m_buffer[size_t(f->m_index)] = v;
        else if (row >= 0)
            column(f).setFrom(row, v);
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("%1: il data set non è in modifica").arg(objectName()));
    m_buffer[size_t(f->m_index)] = v;
    m_modified = true;
    // A calculated field may depend on the value just written. The mark is set before the signal,
    // whose receivers may read such a field at once.
    m_bufferCalcDirty = true;
    emitRecordChanged(f);
}

// --- open and close ---------------------------------------------------------------------------

QSqlDatabase TDataSet::database() const { return QSqlDatabase(); }

void TDataSet::checkActive() const
{
    if (!active())
        throw EDatabaseError(QStringLiteral("%1: il data set è chiuso").arg(objectName()));
}

void TDataSet::sqlChanged()
{
    reparseParams(finalSql());
}

void TDataSet::reparseParams(const QString& sql)
{
    // a requery of the same text keeps its parameters as they are
    if (!m_parsedSql.isNull() && sql == m_parsedSql)
        return;
    const SqlParams parsed = ParseSqlParams(sql);
    std::vector<TParam> params;
    params.reserve(size_t(parsed.names.size()));
    // Values are carried over by name, without regard to case, so a change of the SQL text keeps
    // them for the parameters that are still in it.
    for (const QString& name : parsed.names) {
        TParam p(name);
        for (const TParam& old : m_params) {
            if (old.name().compare(name, Qt::CaseInsensitive) == 0) {
                p.setValue(old.value());
                break;
            }
        }
        params.push_back(std::move(p));
    }
    // References that paramByName() gave out earlier end here, because the vector they point into
    // is replaced.
    m_params = std::move(params);
    // Positions in m_params, one for each value to bind; executeCursor() follows this order and
    // not that of the parameters themselves.
    m_bindOrder = parsed.order;
    m_preparedSql = parsed.text;
    // A null string here means that nothing has been parsed yet, so a null text is kept as an
    // empty one that is not null.
    m_parsedSql = sql.isNull() ? QStringLiteral("") : sql;
}

TParam* TDataSet::findParam(const QString& name)
{
    for (TParam& p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// A miss parses the final SQL once more, in case the text has changed since, and only a second
// miss throws.
TParam& TDataSet::paramByName(const QString& name)
{
    if (TParam* p = findParam(name))
        return *p;
    reparseParams(finalSql());
    if (TParam* p = findParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("%1: parametro '%2' non trovato").arg(objectName(), name));
}

QStringList TDataSet::paramNames() const
{
    QStringList out;
    for (const TParam& p : m_params)
        out.append(p.name());
    return out;
}

// Parameters that match no field of the master are left out, so the list can only be compared with
// another one made here. A closed master gives a null for each match.
QVariantList TDataSet::currentMasterValues() const
{
    QVariantList out;
    TDataSet* master = m_masterSource ? m_masterSource->dataSet() : nullptr;
    const bool on = master && master->active();
    for (const TParam& p : m_params) {
        TField* mf = master ? master->findField(p.name()) : nullptr;
        if (!mf)
            continue;
        out.append(on ? mf->value() : QVariant());
    }
    return out;
}

// Touches only the parameters that carry the name of a master field; the others keep what the
// program gave them. A closed master sets the matching ones to null, so the detail does not go on
// showing the rows of an earlier master record.
void TDataSet::bindMasterValues()
{
    TDataSet* master = m_masterSource ? m_masterSource->dataSet() : nullptr;
    if (!master)
        return;
    const bool on = master->active();
    for (TParam& p : m_params) {
        TField* mf = master->findField(p.name());
        if (!mf)
            continue;
        QVariant v = on ? mf->value() : QVariant();
        if (v.metaType().id() == QMetaType::QDate)
            v = ToIsoDate(v.toDate());
        p.setValue(v);
    }
    // Kept so that masterChanged() can ignore signals after which the values are still the same.
    m_lastMasterValues = currentMasterValues();
}

void TDataSet::executeCursor()
{
    closeCursor();
    QSqlDatabase db = database();
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("%1: nessuna connessione al database").arg(objectName()));
    QVariantList values;
    values.reserve(qsizetype(m_bindOrder.size()));
    for (int idx : m_bindOrder)
        values << m_params[size_t(idx)].value();
    // Engine errors leave here as EDatabaseError with the data set's name, the type that
    // fetchOne() catches when it runs the statement a second time.
    try {
        m_cursor = db::OpenRows(db, m_preparedSql, values, m_fetchRows);
    } catch (const db::DbError& e) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(objectName(), e.message()));
    }
    // Counts the rows read by this run of the statement. Unlike m_rowCount it leaves out records
    // that were inserted, which is why the size arithmetic uses it.
    m_fetchedFromCursor = 0;
    m_peeked = false;
}

void TDataSet::closeCursor()
{
    m_cursor.reset();
    m_peeked = false;
}

// Matches the columns of the result with the fields: settles a type for each column, removes or
// rejects fields the result lacks, adds new ones, and fills m_cursorMap with the store column each
// result column goes to.
void TDataSet::buildFields(db::RowReader& q)
{
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    // Peek at the first row: SQLite reports most declared types as text, the values tell better.
    m_peeked = q.next();
    // No first row means either an empty result or a failure, and only the error text tells which.
    if (!m_peeked && !q.error().isEmpty())
        throw EDatabaseError(QStringLiteral("%1: %2").arg(objectName(), q.error()));

    struct ResultColumn {
        QString name;
        FieldType type;
        int size;
    };
    std::vector<ResultColumn> cols;
    cols.reserve(size_t(n));
    QHash<QString, int> byName;
    for (int i = 0; i < n; ++i) {
        const QSqlField qf = rec.field(i);
        const QString name = qf.name().toUpper();
        FieldType type = FieldType::Unknown;
        // A reported length outside 1 to 999999 is recorded as 0.
        int size = qf.length() > 0 && qf.length() < 1000000 ? qf.length() : 0;
        for (const auto& d : m_declaredTypes) {
            if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
                type = d.type;
                if (d.size > 0)
                    size = d.size;
                break;
            }
        }
        // Looked at after the types from setColumnType(), so a declared field wins over them. A
        // size of 0 in either place leaves the size found before it.
        if (const TField* f = findField(name); f && f->m_declared && !f->isCalculated()) {
            type = f->m_type;
            if (f->m_size > 0)
                size = f->m_size;
        }
        if (type == FieldType::Unknown) {
            switch (qf.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                type = FieldType::Integer;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = FieldType::Number;
                break;
            case QMetaType::Bool: type = FieldType::Flag; break;
            case QMetaType::QDate: type = FieldType::Date; break;
            default: {
                // The reported type did not settle the matter, so the value in the first row does.
                // Without a row the column is taken as text.
                const QVariant v = m_peeked ? q.value(i) : QVariant();
                if (isIntegral(v))
                    type = FieldType::Integer;
                else if (isFloating(v))
                    type = FieldType::Number;
                else
                    type = FieldType::Text;
            }
            }
        }
        if (!byName.contains(name))
            byName.insert(name, i);
        cols.push_back({name, type, size});
    }
    // Fields of an earlier result that this one lacks: declared ones are an error, the others go.
    for (size_t k = m_fields.size(); k-- > 0;) {
        // The walk goes from the end because removeField() shifts only the fields behind the one
        // removed, and those have already been looked at.
        TField* f = m_fields[k].get();
        if (f->isCalculated())
            continue;
        const auto it = byName.constFind(f->m_name.toUpper());
        if (it == byName.cend()) {
            if (f->m_declared)
                throw EDatabaseError(QStringLiteral("%1: campo '%2' non trovato").arg(objectName(), f->m_name));
            removeField(f);
        } else if (!f->m_declared && f->m_type != cols[size_t(*it)].type) {
            // the same column read with another type (SQLite types an empty result's columns as
            // text): the field stays with what its users set on it (title, visibility, handlers)
            f->m_type = cols[size_t(*it)].type;
        }
    }
    // The value -1 stays for a result column that fills nothing: a repeated name, or a name that
    // belongs to a calculated field.
    m_cursorMap.assign(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const ResultColumn& c = cols[size_t(i)];
        if (byName.value(c.name) != i)
            continue; // a repeated column name: the first one wins
        TField* f = findField(c.name);
        if (f && f->isCalculated())
            continue; // a calculated field keeps its own value
        if (!f)
            f = addFieldInternal(c.name, c.type, FieldKind::Data, c.size, false);
        else
            f->m_size = c.size;
        m_cursorMap[size_t(i)] = f->m_column;
    }
    m_cursorColumns = n;
    // Not a possible number of columns, so storeCurrentCursorRow() works out its pairs again
    // before the next row.
    m_layoutColumns = size_t(-1);
}

// Drops all rows and gives each column the type and storage of its field. A type that
// buildFields() changed reaches the column only here, which is why open() and requery() call this
// again after startCursor() and before the first row is stored.
void TDataSet::resetStore()
{
    for (auto& c : m_columns) {
        c->clear();
        c->type = FieldType::Text;
    }
    for (const auto& f : m_fields) {
        Column& c = column(f.get());
        c.type = f->m_type;
        c.storage = storageOf(f->m_type);
    }
    m_index.clear();
    m_calcGen.clear();
    m_rowDead.clear();
    m_rowCount = 0;
    m_cur = -1;
    m_bof = m_eof = true;
}

// The stamps and the dead marks run parallel to the columns and have to grow with them. The new
// row's number is the count before the step.
int TDataSet::appendStoreRow()
{
    for (auto& c : m_columns)
        c->pushNull();
    m_calcGen.push_back(0);
    m_rowDead.push_back(0);
    return m_rowCount++;
}

void TDataSet::storeCurrentCursorRow()
{
    // The pairs are worked out once and used for every row. A calculated field added to an open
    // data set changes the number of columns and so brings on a new round.
    if (m_layoutColumns != m_columns.size()) {
        // which store column each result column fills, and the columns left empty (calculated ones)
        m_readPairs.clear();
        m_emptyColumns.clear();
        std::vector<char> filled(m_columns.size(), 0);
        for (int i = 0; i < m_cursorColumns; ++i) {
            const int c = m_cursorMap[size_t(i)];
            // A second value for the same store column would make it longer than the others and
            // put every later row out of step.
            if (c < 0 || filled[size_t(c)])
                continue;
            filled[size_t(c)] = 1;
            m_readPairs.push_back({i, c});
        }
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (!filled[c])
                m_emptyColumns.push_back(int(c));
        m_layoutColumns = m_columns.size();
    }
    for (const auto& [result, col] : m_readPairs)
        m_columns[size_t(col)]->pushFrom(*m_cursor, result);
    // Columns that the result does not fill still get one entry for the row, since all columns
    // must stay equally long.
    for (int c : m_emptyColumns)
        m_columns[size_t(c)]->pushNull();
    m_calcGen.push_back(0);
    m_rowDead.push_back(0);
    ++m_rowCount;
    ++m_fetchedFromCursor;
}

// Stores the next row of the result and says whether there was one. It neither filters the row nor
// enters it in m_index, which is left to the callers. The cursor is closed as soon as the result
// ends, so a null m_cursor means that no more rows will come.
bool TDataSet::fetchOne()
{
    if (!m_cursor)
        return false;
    // buildFields() has already moved the cursor onto the first row. Calling next() here would
    // lose that row.
    if (m_peeked) {
        m_peeked = false;
    } else if (!m_cursor->next()) {
        if (!m_cursor->error().isEmpty() && !m_resuming) {
            // The statement was interrupted (a rollback on the same connection can do that):
            // run it again and skip what was already read.
            const int done = m_fetchedFromCursor;
            m_resuming = true;
            try {
                executeCursor();
                bool alive = true;
                // After 200 stored rows the loop steps over 200 and the next one read becomes the
                // 201st. This goes by count alone, so it needs a statement that returns its rows
                // in a stable order.
                for (int i = 0; i < done && alive; ++i)
                    alive = m_cursor->next();
                // executeCursor() set the counter back to zero; the rows stepped over count as
                // fetched.
                m_fetchedFromCursor = done;
                m_resuming = false;
                if (alive && m_cursor->next()) {
                    storeCurrentCursorRow();
                    return true;
                }
            } catch (const EDatabaseError&) {
                m_resuming = false;
            }
        }
        // A second run that failed leaves m_cursor null, hence the test. The error is only logged:
        // the rows read so far stay, and to the callers the result ends here.
        if (m_cursor && !m_cursor->error().isEmpty())
            qWarning("%s: %s", qPrintable(objectName()), qPrintable(m_cursor->error()));
        closeCursor();
        return false;
    }
    storeCurrentCursorRow();
    // a result held whole by the client: done as soon as its last row is stored
    if (m_cursor->knownSize() >= 0 && m_fetchedFromCursor >= m_cursor->knownSize())
        closeCursor();
    return true;
}

// Counts only rows that pass the filter, so a narrow filter may read far more than it adds, up to
// the whole result. A return of 0 tells ensureRec() and locateRec() that nothing is left. With
// rows at 0 or below, the usual block size is taken.
int TDataSet::fetchMore(int rows)
{
    if (!active() || !m_cursor)
        return 0;
    if (rows <= 0)
        rows = m_fetchRows;
    const int first = int(m_index.size());
    int added = 0;
    const bool filtering = filterActive();
    while (added < rows && fetchOne()) {
        const int row = m_rowCount - 1;
        if (!filtering || passesFilter(row)) {
            m_index.push_back(row);
            ++added;
        }
    }
    if (added > 0)
        emitFetched(first, first + added - 1);
    return added;
}

void TDataSet::fetchAll()
{
    if (!active())
        return;
    const int first = int(m_index.size());
    const bool filtering = filterActive();
    if (m_cursor) {
        const int expect = m_cursor->knownSize();
        // With a known size the vectors get their room in one step: with 50 of 1000 rows stored,
        // the columns reserve 1000 places and the index 950 more than it has.
        if (expect > 0) {
            for (auto& c : m_columns)
                c->reserve(size_t(m_rowCount + expect - m_fetchedFromCursor));
            m_index.reserve(size_t(m_index.size() + size_t(expect - m_fetchedFromCursor)));
        }
    }
    while (fetchOne()) {
        const int row = m_rowCount - 1;
        if (!filtering || passesFilter(row))
            m_index.push_back(row);
    }
    if (int(m_index.size()) > first)
        emitFetched(first, int(m_index.size()) - 1);
}

// Reads on until record rec, counted from 0 among the visible ones, is there or the result ends. A
// negative rec reads nothing and gives false.
bool TDataSet::ensureRec(int rec)
{
    while (rec >= int(m_index.size())) {
        if (!m_cursor || fetchMore() == 0)
            return false;
    }
    return rec >= 0;
}

void TDataSet::startCursor()
{
    executeCursor();
    try {
        // This can throw, for example when a declared field is missing from the result. The cursor
        // is closed then, so no statement stays open behind the error.
        buildFields(*m_cursor);
    } catch (...) {
        closeCursor();
        throw;
    }
}

void TDataSet::fetchFirstBlock()
{
    const int saved = m_disableCount;
    m_disableCount = 1; // no partial notifications while the first block comes
    fetchMore(m_fetchRows);
    m_disableCount = saved;
    // For an empty result m_cur stays at -1 and both end flags stay set, as resetStore() left
    // them.
    if (!m_index.empty()) {
        m_cur = 0;
        m_bof = true;
        m_eof = false;
    }
}

// The order matters. The handler runs first because it may still change the SQL; master values are
// bound before the statement runs; and the state turns to Browse before the first block, since
// fetchMore() does nothing on a closed data set.
void TDataSet::open()
{
    if (active())
        return;
    if (m_beforeOpen)
        m_beforeOpen(*this);
    const QString sql = finalSql();
    reparseParams(sql);
    bindMasterValues();
    resetStore();
    // An empty text opens a data set with its declared fields alone and no cursor, which
    // appendRecord() can then fill.
    if (!sql.trimmed().isEmpty()) {
        startCursor();
    } else {
        m_cursorColumns = 0;
        m_layoutColumns = size_t(-1);
        m_cursorMap.clear();
    }
    resetStore();
    try {
        // Runs when the fields are settled but no row is stored. An error here has to close the
        // cursor, because the state is still Inactive and a later close() would return at once.
        doBeforeOpen();
    } catch (...) {
        closeCursor();
        throw;
    }
    invalidateCalcFields();
    m_state = DataSetState::Browse;
    m_modified = false;
    fetchFirstBlock();
    emitActiveChanged();
    emitDataChanged();
    emit afterOpen();
    if (m_disableCount == 0)
        emit afterScroll();
}

// The fields stay, along with the titles and handlers set on them; the rows, the buffer and the
// cursor go. An edit in progress is dropped and not posted.
void TDataSet::close()
{
    if (!active())
        return;
    closeCursor();
    m_state = DataSetState::Inactive;
    m_buffer.clear();
    m_modified = false;
    m_insertedRow = -1;
    resetStore();
    for (auto& c : m_columns)
        c->clear();
    emitActiveChanged();
    emitDataChanged();
    emit afterClose();
}

// Repeats the work of open() without changing the state or telling the sources. Its callers leave
// edit mode beforehand and send the signals afterwards.
void TDataSet::requery()
{
    closeCursor();
    const QString sql = finalSql();
    reparseParams(sql);
    bindMasterValues();
    resetStore();
    if (!sql.trimmed().isEmpty()) {
        startCursor();
        resetStore();
        doBeforeOpen();
    }
    invalidateCalcFields();
    fetchFirstBlock();
}

// Returns to the same record by its key, or by its position when there is no usable key or the
// record is gone. From position 8 in a result that now has 5 records it ends on the last one,
// position 4.
void TDataSet::refresh()
{
    if (!active())
        return;
    checkBrowseMode();
    const QStringList keys = splitNames(m_keyFields);
    std::vector<TField*> keyFields;
    QVariantList keyValues;
    bool byKey = !keys.isEmpty() && m_cur >= 0;
    for (const QString& k : keys) {
        TField* f = findField(k);
        if (!f) {
            byKey = false;
            break;
        }
        keyFields.push_back(f);
        keyValues.append(f->value());
    }
    const int oldRec = m_cur;
    requery();
    if (!m_index.empty() && oldRec >= 0) {
        bool found = false;
        if (byKey)
            found = locateRec(keyFields, keyValues, LocateNoOptions) >= 0;
        if (!found) {
            // requery() has read only the first block, so the rows up to the old position may have
            // to be fetched first.
            ensureRec(oldRec);
            const int rec = std::min(oldRec, int(m_index.size()) - 1);
            m_cur = rec;
            m_bof = rec == 0;
            m_eof = false;
        } else {
            m_cur = locateRec(keyFields, keyValues, LocateNoOptions);
            m_bof = m_cur == 0;
            m_eof = false;
        }
    }
    emitDataChanged();
    emitScrolled();
}

// --- navigation -------------------------------------------------------------------------------

bool TDataSet::isEmpty() const { return !active() || m_index.empty(); }

// Staying on the same record sends no signal, so first() on the first record is silent.
void TDataSet::setCurrent(int rec, bool notifyScroll)
{
    const bool moved = rec != m_cur;
    m_cur = rec;
    if (moved && notifyScroll)
        emitScrolled();
}

void TDataSet::first()
{
    checkActive();
    checkBrowseMode();
    if (ensureRec(0)) {
        setCurrent(0);
        m_bof = true;
        m_eof = false;
    } else {
        m_cur = -1;
        m_bof = m_eof = true;
    }
}

// The last record is known only when the whole result has been read, so this can be slow on a
// large one.
void TDataSet::last()
{
    checkActive();
    checkBrowseMode();
    fetchAll();
    if (m_index.empty()) {
        m_cur = -1;
        m_bof = m_eof = true;
        return;
    }
    setCurrent(int(m_index.size()) - 1);
    m_eof = true;
    m_bof = false;
}

// On the last record the position stays where it is and only m_eof is set. A loop that runs until
// eof() therefore sees each record once and ends with a record still current.
void TDataSet::next()
{
    checkActive();
    checkBrowseMode();
    if (m_cur < 0) {
        m_eof = true;
        return;
    }
    if (ensureRec(m_cur + 1)) {
        setCurrent(m_cur + 1);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
        m_bof = false;
    }
}

void TDataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    setCurrent(m_cur - 1);
    m_bof = m_eof = false;
}

// Returns the distance really covered: from record 2 a step of -5 stops at 0 and returns -2. An
// end flag is set only when the step was cut short, so landing exactly on the first or last record
// sets neither.
int TDataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    if (m_cur < 0)
        return 0;
    int target = m_cur + distance;
    if (target < 0)
        target = 0;
    if (!ensureRec(target))
        target = int(m_index.size()) - 1;
    const int moved = target - m_cur;
    setCurrent(target);
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    return moved;
}

// Counts from 1. A number outside the result leaves the current record where it is, but an edit in
// progress has been ended by then, and a number past the end has caused everything to be read.
void TDataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    if (recNo < 1 || !ensureRec(recNo - 1))
        return;
    setCurrent(recNo - 1);
    m_bof = m_eof = false;
}

// Tries the cheap answers first: the index when nothing is left to read, then a size the cursor
// knows, then a COUNT query if that is switched on, and last a full read. A filter rules out the
// two in the middle, because it can be tested only on rows that have been read.
int TDataSet::recordCount()
{
    if (!active())
        return 0;
    if (!m_cursor)
        return int(m_index.size());
    if (!filterActive()) {
        // Adds only what is still to come: 48 rows fetched out of 1000 and 2 inserted make an
        // index of 50, and 50 + 952 gives 1002.
        if (m_cursor->knownSize() >= 0)
            return int(m_index.size()) + (m_cursor->knownSize() - m_fetchedFromCursor);
        if (m_queryRecordCount) {
            // The order has no bearing on a count, so the sort is left out. A failure of this
            // query is not reported; the full read below answers in its place.
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM ( %1 ) cv_count").arg(StripOrderBy(m_preparedSql));
            QSqlQuery q(database());
            bool ok = q.prepare(sql);
            if (ok) {
                for (int idx : m_bindOrder)
                    q.addBindValue(m_params[size_t(idx)].value());
                ok = q.exec() && q.next();
            }
            if (ok)
                return int(m_index.size()) + (q.value(0).toInt() - m_fetchedFromCursor);
        }
    }
    fetchAll();
    return int(m_index.size());
}

// --- locate -----------------------------------------------------------------------------------

bool TDataSet::matchRow(int row, const std::vector<TField*>& fields, const QVariantList& values, LocateOptions options) const
{
    // Makes value() read this row, calculated fields included, without moving the current record.
    RowScope scope(this, row);
    for (size_t i = 0; i < fields.size(); ++i) {
        const TField* f = fields[i];
        const QVariant& want = values[int(i)];
        const QVariant have = f->value();
        // An empty text searches for null, since the store keeps the two as one.
        const bool wantNull = isNullVariant(want) || (want.metaType().id() == QMetaType::QString && want.toString().isEmpty());
        if (wantNull) {
            if (have.isValid())
                return false;
            continue;
        }
        if (!have.isValid())
            return false;
        switch (f->m_type) {
        case FieldType::Text:
        case FieldType::Flag:
        case FieldType::Unknown: {
            const QString h = have.toString();
            const QString w = storeText(f->m_type, want);
            const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // A partial key works on text fields only; the other types are compared whole even
            // when the option is set.
            if (options & LocatePartialKey) {
                if (!h.startsWith(w, cs))
                    return false;
            } else if (h.compare(w, cs) != 0) {
                return false;
            }
            break;
        }
        case FieldType::Number: {
            if (std::fabs(have.toDouble() - storeNum(want)) > 1e-9)
                return false;
            break;
        }
        case FieldType::Amount: {
            qint64 w;
            if (want.metaType().id() == QMetaType::QString) {
                const auto a = Amount::parse(want.toString());
                // Text that is no amount becomes NullInt, which cannot equal the stored value,
                // because a null one has already returned above.
                w = a ? a->cents() : NullInt;
            } else {
                w = storeInt(FieldType::Amount, want);
            }
            if (have.toLongLong() != w)
                return false;
            break;
        }
        case FieldType::Date:
            if (have.toDate().toJulianDay() != storeInt(FieldType::Date, want))
                return false;
            break;
        case FieldType::Integer:
            if (have.toLongLong() != storeInt(FieldType::Integer, want))
                return false;
            break;
        }
    }
    return true;
}

// Starts at the first record, not at the current one, and fetches as it goes, so a miss reads the
// whole result. It does not move m_cur; that is left to the caller.
int TDataSet::locateRec(const std::vector<TField*>& fields, const QVariantList& values, LocateOptions options)
{
    for (int rec = 0;; ++rec) {
        if (rec >= int(m_index.size()) && (!m_cursor || fetchMore() == 0))
            return -1;
        if (matchRow(m_index[size_t(rec)], fields, values, options))
            return rec;
    }
}

// A miss leaves the current record in place, though an edit in progress has been posted or
// cancelled before the search.
bool TDataSet::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const QStringList names = splitNames(fieldNames);
    if (names.size() != values.size() || names.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: locate con %2 campi e %3 valori").arg(objectName()).arg(names.size()).arg(values.size()));
    std::vector<TField*> fields;
    for (const QString& n : names)
        fields.push_back(fieldByName(n));
    const int rec = locateRec(fields, values, options);
    if (rec < 0)
        return false;
    setCurrent(rec);
    m_bof = m_eof = false;
    return true;
}

bool TDataSet::locate(const QString& fieldName, const QVariant& value, LocateOptions options)
{
    return locate(fieldName, QVariantList{value}, options);
}

// The number of a store row. It outlasts a change of filter, which renews m_index and leaves the
// rows alone, but not a requery, which numbers the rows anew.
TDataSet::Bookmark TDataSet::bookmark() const
{
    return m_cur >= 0 && m_cur < int(m_index.size()) ? m_index[size_t(m_cur)] : -1;
}

// Looks only among the visible rows already read: a record that the filter hides gives false, and
// in that case an edit in progress goes on.
bool TDataSet::gotoBookmark(Bookmark bookmark)
{
    if (!active() || bookmark < 0)
        return false;
    for (size_t i = 0; i < m_index.size(); ++i) {
        if (m_index[i] == bookmark) {
            checkBrowseMode();
            setCurrent(int(i));
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// --- edit buffer ------------------------------------------------------------------------------

void TDataSet::edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // With no record to edit, a new one is started and the state becomes Insert.
    if (m_index.empty()) {
        insert();
        return;
    }
    const int row = m_index[size_t(m_cur)];
    // The buffer takes over the calculated values with the rest, so they are brought up to date
    // first. This is why it is not marked as dirty below.
    ensureCalculated(row);
    m_buffer.assign(m_fields.size(), QVariant());
    for (const auto& f : m_fields)
        m_buffer[size_t(f->m_index)] = cell(row, f.get());
    m_state = DataSetState::Edit;
    m_modified = false;
    m_bufferCalcDirty = false;
    emitStateChanged();
}

// The new record gets a store row and a place in the index at once, so views can show it while it
// is being filled. cancel() takes the place away again. All its values start as null in the
// buffer.
void TDataSet::insertAt(int rec)
{
    const int row = appendStoreRow();
    m_index.insert(m_index.begin() + rec, row);
    m_insertedRow = row;
    m_cur = rec;
    m_buffer.assign(m_fields.size(), QVariant());
    m_state = DataSetState::Insert;
    m_modified = false;
    m_bufferCalcDirty = true;
    m_bof = m_eof = false;
    emitStateChanged();
    emitDataChanged();
    emitScrolled();
}

void TDataSet::insert()
{
    checkActive();
    checkBrowseMode();
    // The new record goes in front of the current one and takes over its number.
    insertAt(m_cur < 0 ? 0 : m_cur);
}

void TDataSet::insertAtEnd()
{
    checkActive();
    checkBrowseMode();
    // Rows read later are added at the end of the index and would land behind the new record, so
    // they are all fetched first.
    fetchAll();
    insertAt(int(m_index.size()));
}

// Copies the buffer to the store row once the handler and the check of required fields have
// passed. An error from either leaves the record in edit mode with its values, so the user can
// correct them.
void TDataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (m_beforePost)
        m_beforePost(*this);
    // Checked after the handler, which may still supply a missing value. A calculated field is not
    // checked, nor is it copied to the store below.
    for (const auto& f : m_fields) {
        if (f->m_required && !f->isCalculated() && !m_buffer[size_t(f->m_index)].isValid())
            throw EDatabaseError(QStringLiteral("Il campo '%1' deve avere un valore").arg(f->displayLabel()));
    }
    const int row = m_state == DataSetState::Insert ? m_insertedRow : m_index[size_t(m_cur)];
    for (const auto& f : m_fields)
        if (!f->isCalculated())
            column(f.get()).setFrom(row, m_buffer[size_t(f->m_index)]);
    // Zero marks the row's calculated fields as stale, and they are worked out again from the
    // posted values.
    m_calcGen[size_t(row)] = 0;
    // The filter is not applied to the posted record, so one that no longer passes stays in view
    // until the index is next rebuilt.
    m_state = DataSetState::Browse;
    m_insertedRow = -1;
    m_modified = false;
    m_buffer.clear();
    emitStateChanged();
    // A null field stands for the whole record. A detail data set listens for this form and then
    // checks whether its master values changed.
    emitRecordChanged(nullptr);
    emit afterPost();
}

void TDataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const bool wasInsert = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_modified = false;
    if (wasInsert) {
        m_index.erase(m_index.begin() + m_cur);
        // The store row itself stays, because stamps, columns and bookmarks all go by row number.
        // The mark keeps rebuildIndex() from showing it again.
        m_rowDead[size_t(m_insertedRow)] = 1;
        m_insertedRow = -1;
        // After an insert at the end was undone, m_cur points one past the last record: at 5 with
        // 5 records left it becomes 4, and with none left -1.
        if (m_cur >= int(m_index.size()))
            m_cur = int(m_index.size()) - 1;
        m_bof = m_cur <= 0;
        m_eof = m_index.empty();
        emitStateChanged();
        emitDataChanged();
        emitScrolled();
    } else {
        emitStateChanged();
        emitRecordChanged(nullptr);
    }
    emit afterCancel();
}

// Called before a move, a search or a change of filter. An edit without changes is cancelled, so
// walking over a record runs no post handler. A changed one is posted, and an error there goes on
// to the caller and stops the move.
void TDataSet::checkBrowseMode()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

// Values go to the fields in their order, passing over calculated ones. Missing values stay null
// and surplus ones are ignored. If a value or the post is refused, the half-filled record is taken
// out again and the error goes on to the caller.
void TDataSet::appendRecord(const QVariantList& values)
{
    insertAtEnd();
    try {
        int i = 0;
        for (const auto& f : m_fields) {
            if (f->isCalculated())
                continue;
            if (i >= values.size())
                break;
            f->setValue(values[i++]);
        }
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

// --- filters ----------------------------------------------------------------------------------

bool TDataSet::filterActive() const { return m_filtered && (m_filterPredicate || m_filterTree); }

// Works on the row that passesFilter() has put in place. And and Or stop at the first side that
// decides, so a wrong field name on the other side may not show at once.
bool TDataSet::evalFilter(const FilterNode& n) const
{
    switch (n.kind) {
    case FilterNode::And: return evalFilter(*n.a) && evalFilter(*n.b);
    case FilterNode::Or: return evalFilter(*n.a) || evalFilter(*n.b);
    case FilterNode::Not: return !evalFilter(*n.a);
    default: break;
    }
    const TField* f = fieldByName(n.field);
    const QVariant have = f->value();
    if (n.kind == FilterNode::IsNull)
        return !have.isValid();
    if (n.kind == FilterNode::NotNull)
        return have.isValid();
    // A null fails every comparison, <> included. NOT turns that around, so NOT A = 1 holds for a
    // record in which A is null.
    if (!have.isValid())
        return false;
    // Matches against asString() and not the displayed text, so a handler set on the field has no
    // influence.
    if (n.kind == FilterNode::Like)
        return n.like.match(f->asString()).hasMatch();
    int cmp = 0;
    switch (f->m_type) {
    case FieldType::Integer:
    case FieldType::Number:
    case FieldType::Amount: {
        // Amounts are stored in cents but filters are written in euros: 1050 stored cents satisfy
        // = 10,5.
        double h = f->m_type == FieldType::Amount ? double(have.toLongLong()) / 100.0 : have.toDouble();
        bool ok = true;
        double w = n.literalIsText ? parseNumberText(n.literal.toString(), &ok) : n.literal.toDouble();
        if (!ok)
            return false;
        // Values within 1e-9 of each other count as equal, so the sum 0.1 + 0.2 equals 0.3 in
        // spite of binary rounding.
        cmp = h < w - 1e-9 ? -1 : (h > w + 1e-9 ? 1 : 0);
        break;
    }
    case FieldType::Date: {
        const qint64 w = julianFromText(n.literal.toString());
        // A literal that is no date makes the comparison false whatever the operator, <> included.
        if (w == NullInt)
            return false;
        const qint64 h = have.toDate().toJulianDay();
        cmp = h < w ? -1 : (h > w ? 1 : 0);
        break;
    }
    default: {
        const QString h = have.toString();
        QString w = n.literal.toString();
        // For text fields = 'AB*' asks for the beginning AB and <> 'AB*' for any other. Unlike
        // LIKE this minds upper and lower case, and with the other operators the * is an ordinary
        // character.
        if (n.literalIsText && w.endsWith(QLatin1Char('*')) && (n.op == QLatin1String("=") || n.op == QLatin1String("<>"))) {
            w.chop(1);
            const bool starts = h.startsWith(w);
            return n.op == QLatin1String("=") ? starts : !starts;
        }
        cmp = QString::compare(h, w);
        break;
    }
    }
    if (n.op == QLatin1String("="))
        return cmp == 0;
    if (n.op == QLatin1String("<>"))
        return cmp != 0;
    if (n.op == QLatin1String("<"))
        return cmp < 0;
    if (n.op == QLatin1String("<="))
        return cmp <= 0;
    if (n.op == QLatin1String(">"))
        return cmp > 0;
    // Only >= is left: the parser lets no other operator through, and it has already turned !=
    // into <>.
    return cmp >= 0;
}

// Both the predicate and the filter text have to accept the row. The predicate receives this data
// set with the row standing in for the current record, so it reads fields with the usual calls.
bool TDataSet::passesFilter(int row) const
{
    RowScope scope(this, row);
    if (m_filterPredicate && !m_filterPredicate(*this))
        return false;
    if (m_filterTree && !evalFilter(*m_filterTree))
        return false;
    return true;
}

// Goes through the stored rows in the order of their numbers, so a record inserted in the middle
// moves to the place of its store row. The record that was current stays so if it still passes;
// otherwise the first one takes over.
void TDataSet::rebuildIndex()
{
    // The store row is remembered and not the record number, which means nothing once the index
    // has changed.
    const int keepRow = bookmark();
    m_index.clear();
    const bool filtering = filterActive();
    for (int row = 0; row < m_rowCount; ++row) {
        if (m_rowDead[size_t(row)])
            continue;
        if (!filtering || passesFilter(row))
            m_index.push_back(row);
    }
    // a filter that hides everything read so far still shows the first match further on
    if (m_index.empty() && m_cursor)
        fetchMore();
    m_cur = -1;
    for (size_t i = 0; i < m_index.size(); ++i)
        if (m_index[i] == keepRow)
            m_cur = int(i);
    if (m_cur < 0 && !m_index.empty())
        m_cur = 0;
    m_bof = m_cur <= 0;
    m_eof = m_index.empty();
    emitDataChanged();
    emitScrolled();
}

void TDataSet::applyFilterChange()
{
    if (!active())
        return;
    checkBrowseMode();
    rebuildIndex();
}

void TDataSet::setFilterPredicate(FilterPredicate predicate)
{
    m_filterPredicate = std::move(predicate);
    if (m_filtered)
        applyFilterChange();
}

// A faulty text throws before anything is kept, so the filter in force stays. While filtering is
// off the text is only stored, and setFiltered() parses it and reports its errors later.
void TDataSet::setFilter(const QString& text)
{
    std::shared_ptr<FilterNode> tree;
    if (!text.trimmed().isEmpty() && m_filtered)
        tree = FilterParser(text).parse<FilterNode>();
    m_filterText = text;
    m_filterTree = tree;
    if (m_filtered)
        applyFilterChange();
}

// The parse comes before the flag is changed, so a faulty text leaves filtering off.
void TDataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    std::shared_ptr<FilterNode> tree;
    if (on && !m_filterText.trimmed().isEmpty())
        tree = FilterParser(m_filterText).parse<FilterNode>();
    m_filtered = on;
    m_filterTree = tree;
    applyFilterChange();
}

// --- master-detail ----------------------------------------------------------------------------

void TDataSet::setMasterSource(TDataSource* source)
{
    if (source && source->dataSet() == this)
        throw EDatabaseError(QStringLiteral("%1: un data set non può essere master di sé stesso").arg(objectName()));
    for (const auto& c : m_masterConnections)
        QObject::disconnect(c);
    m_masterConnections.clear();
    m_masterSource = source;
    if (source) {
        m_masterConnections.push_back(connect(source, &TDataSource::scrolled, this, &TDataSet::masterChanged));
        m_masterConnections.push_back(connect(source, &TDataSource::dataChanged, this, &TDataSet::masterChanged));
        m_masterConnections.push_back(connect(source, &TDataSource::activeChanged, this, &TDataSet::masterChanged));
        // A change of a single field arrives with that field and is ignored. The detail follows
        // the master when a record is posted or cancelled, and not at every value typed into it.
        m_masterConnections.push_back(connect(source, &TDataSource::recordChanged, this, [this](TField* f) {
            if (!f)
                masterChanged();
        }));
    }
    sqlChanged();
}

void TDataSet::setMasterFields(const QString& fields)
{
    m_masterFields = fields;
    sqlChanged();
}

void TDataSet::setDetailFields(const QString& fields)
{
    m_detailFields = fields;
    sqlChanged();
}

// One move of the master can send several signals, and comparing the values keeps all but a real
// change from running the query again. The flag stops signals that arise during the requery from
// starting another.
void TDataSet::masterChanged()
{
    if (!active() || m_inMasterChange)
        return;
    if (currentMasterValues() == m_lastMasterValues)
        return;
    m_inMasterChange = true;
    try {
        // Pending changes are settled while the rows they belong to are still in the store;
        // requery() discards those rows.
        checkBrowseMode();
        requery();
        emitDataChanged();
        emitScrolled();
        if (m_disableCount == 0)
            emit afterScroll();
    } catch (...) {
        m_inMasterChange = false;
        throw;
    }
    m_inMasterChange = false;
}

// --- controls ---------------------------------------------------------------------------------

void TDataSet::disableControls() { ++m_disableCount; }

// Calls nest, and only the one that brings the count to zero notifies. Signals held back in
// between are not replayed; one full change and one scroll stand for them all. A surplus call does
// nothing.
void TDataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0) {
        emitDataChanged();
        emitScrolled();
    }
}

void TDataSet::notifyDataChanged() { emitDataChanged(); }

void TDataSet::setOnCalcFields(CalcFieldsHandler handler)
{
    // Values worked out by the earlier handler no longer count, so they are marked as stale.
    m_onCalcFields = std::move(handler);
    invalidateCalcFields();
}

// Reads any record already fetched without moving the current one, and gives an invalid value
// outside that range. The record being edited is read without a RowScope, which would go past the
// buffer and show the stored values.
QVariant TDataSet::valueAt(int rec, int fieldIndex) const
{
    if (rec < 0 || rec >= int(m_index.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    const TField* f = m_fields[size_t(fieldIndex)].get();
    if (rec == m_cur && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return f->value();
    RowScope scope(this, m_index[size_t(rec)]);
    return f->value();
}

QString TDataSet::displayTextAt(int rec, int fieldIndex) const
{
    if (rec < 0 || rec >= int(m_index.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    const TField* f = m_fields[size_t(fieldIndex)].get();
    if (rec == m_cur && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return f->displayText();
    RowScope scope(this, m_index[size_t(rec)]);
    return f->displayText();
}

bool TDataSet::isNullAt(int rec, int fieldIndex) const { return !valueAt(rec, fieldIndex).isValid(); }

// --- notifications ----------------------------------------------------------------------------

void TDataSet::emitDataChanged()
{
    if (m_disableCount > 0)
        return;
    for (TDataSource* s : std::as_const(m_sources))
        if (s->m_enabled)
            emit s->dataChanged();
}

void TDataSet::emitScrolled()
{
    if (m_disableCount > 0)
        return;
    for (TDataSource* s : std::as_const(m_sources))
        if (s->m_enabled)
            emit s->scrolled();
    // Goes out once, after the sources and even when none is attached, so code that listens to the
    // data set itself hears of the move too.
    emit afterScroll();
}

void TDataSet::emitRecordChanged(TField* field)
{
    if (m_disableCount > 0)
        return;
    for (TDataSource* s : std::as_const(m_sources))
        if (s->m_enabled)
            emit s->recordChanged(field);
}

void TDataSet::emitStateChanged()
{
    if (m_disableCount > 0)
        return;
    for (TDataSource* s : std::as_const(m_sources))
        if (s->m_enabled)
            emit s->stateChanged();
}

void TDataSet::emitActiveChanged()
{
    // the open state always reaches the controls: a closed data set must not be drawn
    for (TDataSource* s : std::as_const(m_sources))
        if (s->m_enabled)
            emit s->activeChanged();
}

// Both are record numbers from 0, and last is included: 50 rows added to 100 give 100 and 149.
void TDataSet::emitFetched(int first, int last)
{
    if (m_disableCount > 0)
        return;
    for (TDataSource* s : std::as_const(m_sources))
        if (s->m_enabled)
            emit s->recordsFetched(first, last);
}

void TDataSet::attachSource(TDataSource* s)
{
    if (!m_sources.contains(s))
        m_sources.append(s);
}

void TDataSet::detachSource(TDataSource* s) { m_sources.removeAll(s); }

// ---------------------------------------------------------------------------------------------
// TDataSource

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::TDataSource(TDataSet* dataSet, QObject* parent) : QObject(parent) { setDataSet(dataSet); }

TDataSource::~TDataSource()
{
    if (m_dataSet)
        m_dataSet->detachSource(this);
}

// The old data set lets go of the source first, so it sends no more signals through it.
void TDataSource::setDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detachSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attachSource(this);
    // Sent by the source itself and so not held back by disabled controls: whatever hangs on it
    // has to turn from the old data set to the new one.
    emit activeChanged();
    emit dataChanged();
}

// A disabled source is passed over and what it misses is not replayed. Once enabled again it sends
// the two signals that make its controls read everything afresh.
void TDataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on) {
        emit activeChanged();
        emit dataChanged();
    }
}

DataSetState TDataSource::state() const { return m_dataSet ? m_dataSet->state() : DataSetState::Inactive; }

} // namespace corvan
