/*
 * Turns a stored report statement and a string of typed values into SQL that can be run.
 * EspandiSQL cuts the statement at its clause keywords, cleans the column list and passes the
 * WHERE part to ExpandWhere. There the bracketed placeholders take the values in order: each
 * becomes a literal of its kind, or its whole condition is removed when the value says not to
 * filter. Tidy then mends the connectives and parentheses left behind, while the literals are
 * masked, and they are put back last. A value that does not fit its kind throws Failure, which
 * EspandiSQL turns into an empty result.
 */
#include "print/catalogue/PkPagStampe.h"

#include "values/Amount.h"
#include "values/TextHelpers.h"

#include <QDate>
#include <QRegularExpression>
#include <optional>
#include <vector>

namespace corvan::catalogue {
namespace {

// Literals brought in by values are kept out of the text while the connectives are tidied, so that a
// value like "x AND )" is never edited; each stands as a private-use marker until the end.
constexpr QChar MaskOpen = QChar(0xE000);
constexpr QChar MaskClose = QChar(0xE001);

struct Literals {
    std::vector<QString> items;
    // The marker holds the literal's position in items, so the third one masked is number 2
    // between the two marks.
    QString mask(const QString& literal)
    {
        items.push_back(literal);
        return QString(MaskOpen) + QString::number(items.size() - 1) + QString(MaskClose);
    }
    QString restore(QString text) const
    {
        // The closing mark is part of the search text, which keeps marker 1 from matching the
        // start of marker 10.
        for (int i = int(items.size()) - 1; i >= 0; --i)
            text.replace(QString(MaskOpen) + QString::number(i) + QString(MaskClose), items[size_t(i)]);
        return text;
    }
};

// Thrown by the literal helpers and caught only in EspandiSQL. It carries no text because the
// caller reports no reason.
struct Failure {};

QString Quoted(const QString& value)
{
    return QLatin1Char('\'') + QuoteSqlText(value) + QLatin1Char('\'');
}

// A number as typed: digits, a leading minus, points and commas. With a comma the comma is the decimal
// separator and points group thousands; without one, several points group thousands and a single
// point is the decimal point. Anything else fails the expansion.
QString NumberLiteral(const QString& raw)
{
    QString v = raw.trimmed();
    // A first check of the characters: at least one digit, and a minus only in front.
    static const QRegularExpression allowed(QStringLiteral("^-?[0-9.,]*[0-9][0-9.,]*$"));
    if (!allowed.match(v).hasMatch())
        throw Failure();
    if (v.contains(QLatin1Char(','))) {
        v.remove(QLatin1Char('.'));
        v.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (v.count(QLatin1Char('.')) > 1) {
        v.remove(QLatin1Char('.'));
    }
    // The second check looks at the shape. "1.234,50" has become 1234.50 and "1.234.567" 1234567,
    // and both pass; "1,2,3" has become 1.2.3 and fails, as does ",5", which lacks a digit before
    // the point.
    static const QRegularExpression canonical(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!canonical.match(v).hasMatch())
        throw Failure();
    return v;
}

// An amount as the currency edit writes it ("1234,50") -> its cents, as amount columns store them.
QString AmountLiteral(const QString& raw)
{
    NumberLiteral(raw); // the same characters as any number, nothing else
    const std::optional<Amount> a = Amount::parse(raw);
    if (!a)
        throw Failure();
    // For "1234,50" this gives 123450, a whole number with no decimal point left in the SQL.
    return QString::number(a->cents());
}

// "dd/mm/yyyy" as typed -> 'yyyy-mm-dd', the form the columns store.
QString DateLiteral(const QString& raw)
{
    const QString v = raw.trimmed();
    // The two-digit form is tried first, then the one without leading zeros, so 5/3/2001 becomes
    // '2001-03-05'. A day that does not exist, such as 31/02, fails both.
    QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(v, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw Failure();
    return Quoted(d.toString(QStringLiteral("yyyy-MM-dd")));
}

// How a value is written into the SQL. Nothing stands for a kind that is in none of the lists
// below; its placeholder takes up a value but puts no text in its place.
enum class Kind { Quoted, Number, Amount, Date, Nothing };

Kind KindOf(const QString& kind)
{
    static const QStringList quoted = { "TXT", "CATE", "POSE", "TITS", "PROP", "CDC", "STSER", "TPGIUST",
        "RLAVMOTFINE", "RLAVMOTINI", "SEX", "ENTE", "ELAB", "GRPVOX", "VOX", "VOXF", "VOXV", "VOXP", "LKPS" };
    static const QStringList numbers = { "INT", "IDRPERS", "LKPN" };
    static const QStringList dates = { "DTA", "DTAO", "DTAS" };
    // The lists are in upper case, so the kind is raised to match them however the report spells
    // it.
    const QString k = kind.toUpper();
    if (quoted.contains(k))
        return Kind::Quoted;
    if (numbers.contains(k))
        return Kind::Number;
    if (k == QLatin1String("IMP"))
        return Kind::Amount;
    if (dates.contains(k))
        return Kind::Date;
    return Kind::Nothing;
}

QString NormaliseBlanks(QString t)
{
    // The later searches look for connectives with a blank on both sides, so those that touch a
    // parenthesis get one here: ")AND(" becomes ") AND (". Without it such a condition would seem
    // to run on into its neighbour.
    static const std::pair<const char*, const char*> pairs[] = {
        { ")AND", ") AND" }, { "AND(", "AND (" }, { "(AND", "( AND" }, { "AND)", "AND )" },
        { ")AND(", ") AND (" }, { ")OR", ") OR" }, { "OR(", "OR (" }, { "(OR", "( OR" }, { "OR)", "OR )" },
        { ")OR(", ") OR (" }, { "WHERE(", "WHERE (" }, { "()", "( )" } };
    for (const auto& [from, to] : pairs)
        t.replace(QLatin1String(from), QLatin1String(to));
    return t;
}

bool OnlyBlanks(const QString& t, qsizetype from, qsizetype to)
{
    // The range is half open, and an empty one counts as blank, so patterns that touch each other
    // also match. Line breaks need no test because EspandiSQL has already made them blanks.
    for (qsizetype i = from; i < to; ++i)
        if (t[i] != QLatin1Char(' '))
            return false;
    return true;
}

// The blanks around AND and OR keep them from matching inside a longer name such as BRAND. WHERE
// has none in front because it opens the clause.
const QStringList Connectives = { QStringLiteral("WHERE "), QStringLiteral(" AND "), QStringLiteral(" OR ") };

// Removes the condition of a left-out placeholder [open..close]; returns where scanning goes on.
qsizetype RemoveCondition(QString& t, qsizetype open, qsizetype close)
{
    const QString before = t.left(open + 1);
    qsizetype conn = -1;
    qsizetype connLen = 0;
    for (const QString& c : Connectives) {
        const qsizetype p = before.lastIndexOf(c);
        // The connective nearest to the placeholder wins, because the condition starts right after
        // it.
        if (p > conn) {
            conn = p;
            connLen = c.size();
        }
    }
    // With no connective in front, the start of the condition is unknown, so only the placeholder
    // itself is taken out.
    if (conn < 0) {
        t.remove(open, close - open + 1);
        return open;
    }
    const qsizetype condStart = conn + connLen;
    qsizetype next = -1;
    qsizetype nextLen = 0;
    for (const QString& c : Connectives) {
        const qsizetype p = t.indexOf(c, close + 1);
        if (p >= 0 && (next < 0 || p < next)) {
            next = p;
            nextLen = c.size();
        }
    }
    qsizetype from;
    qsizetype to; // exclusive
    if (next >= 0) {
        // The connective in front stays and the one behind goes. In "WHERE A = [TXT:a] AND B = 1"
        // the stretch "A = [TXT:a] AND" is cut, and WHERE now leads to B = 1.
        from = condStart;
        to = next + nextLen - 1; // the connective's word goes, its trailing blank stays
    } else {
        // For the last condition the connective in front goes too. "WHERE A = 1 AND B = [INT:b]"
        // becomes "WHERE A = 1", and a clause with this single condition disappears along with its
        // WHERE.
        from = conn;
        to = close + 1;
    }
    if (from > open || to <= close) {
        t.remove(open, close - open + 1);
        return open;
    }
    // Parentheses in the stretch are kept because their partners may lie outside it. Cutting the
    // first condition of "(A = [TXT:a] OR B = 1)" leaves "( B = 1)", still balanced.
    QString parens;
    for (qsizetype i = from; i < to; ++i)
        if (t[i] == QLatin1Char('(') || t[i] == QLatin1Char(')'))
            parens += t[i];
    t.replace(from, to - from, parens);
    // Scanning goes on after the kept parentheses, so that the next value meets the next
    // placeholder.
    return from + parens.size();
}

// One pass: wherever `first` is followed, with only blanks between, by `second`, deletes the blanks and
// either the second pattern (deleteSecond) or the first.
bool TidyPass(QString& t, const QString& first, const QString& second, bool deleteSecond)
{
    bool changed = false;
    qsizetype f = t.indexOf(first);
    while (f >= 0) {
        const qsizetype e = f + first.size();
        // A blank may end the first pattern and begin the second.
        const bool shared = first.endsWith(QLatin1Char(' ')) && second.startsWith(QLatin1Char(' '));
        // When one blank serves both patterns, the search starts one character earlier. In "WHERE
        // AND B = 1" the pattern " AND " begins at the blank that ends "WHERE ".
        const qsizetype s = t.indexOf(second, shared ? e - 1 : e);
        if (s >= 0 && OnlyBlanks(t, e, s)) {
            if (deleteSecond) {
                // The shared blank belongs to the first pattern and must survive. In the example
                // the patterns meet at 5 and 6, so four characters go from 6 on and "WHERE B = 1"
                // remains.
                const qsizetype from = std::max(e, s);
                t.remove(from, s + second.size() - from);
                f = t.indexOf(first, e);
            } else {
                // Here the first pattern goes with the blanks behind it: "A = 1 AND )" becomes "A
                // = 1)".
                t.remove(f, s - f);
                f = t.indexOf(first, f + 1);
            }
            changed = true;
        } else {
            f = t.indexOf(first, e);
        }
    }
    return changed;
}

bool TidyEmptyParens(QString& t)
{
    bool changed = false;
    qsizetype o = t.indexOf(QLatin1Char('('));
    while (o >= 0) {
        const qsizetype c = t.indexOf(QLatin1Char(')'), o + 1);
        if (c < 0)
            break;
        // Such a pair is what RemoveCondition leaves of "(A = [TXT:a])", since it keeps the
        // parentheses but not the condition.
        if (OnlyBlanks(t, o + 1, c)) {
            t.remove(o, c - o + 1);
            changed = true;
            o = t.indexOf(QLatin1Char('('), o);
        } else {
            o = t.indexOf(QLatin1Char('('), c + 1);
        }
    }
    return changed;
}

QString Tidy(QString t)
{
    t = NormaliseBlanks(t);
    const QString AND = QStringLiteral(" AND ");
    const QString OR = QStringLiteral(" OR ");
    // One repair can uncover the next: once the empty pair in "WHERE ( ) AND B = 1" is gone, the
    // AND follows WHERE directly and falls in the next round. The loop ends with the first round
    // that changes nothing; 1000 is only an upper limit.
    for (int round = 0; round < 1000; ++round) {
        bool changed = false;
        for (const QString& c : { AND, OR }) {
            changed |= TidyPass(t, QStringLiteral("WHERE "), c, true);
            changed |= TidyPass(t, QStringLiteral("("), c, true);
            changed |= TidyPass(t, c, QStringLiteral(")"), false);
            changed |= TidyPass(t, c, c, true);
        }
        // Where two different connectives meet, the first one stays.
        changed |= TidyPass(t, AND, OR, true);
        changed |= TidyPass(t, OR, AND, true);
        changed |= TidyEmptyParens(t);
        if (!changed)
            break;
    }
    return t;
}

QString ExpandWhere(const QString& wherePart, const QStringList& values)
{
    if (wherePart.isEmpty())
        return QString();
    QString t = NormaliseBlanks(wherePart);
    Literals literals;
    qsizetype pos = 0;
    // Values and placeholders are matched by position alone. Surplus values are ignored, and
    // placeholders without a value stay in the text.
    for (const QString& value : values) {
        const qsizetype open = t.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            break;
        const qsizetype close = t.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        // A left-out value still uses up its placeholder, so the values after it keep their
        // places.
        if (value.contains(NoFilterValue)) {
            pos = RemoveCondition(t, open, close);
            continue;
        }
        const QString inside = t.mid(open + 1, close - open - 1);
        // The kind is the part before the colon, or the whole text when there is none, as in
        // "[SEX]".
        const qsizetype colon = inside.indexOf(QLatin1Char(':'));
        const QString kind = colon >= 0 ? inside.left(colon) : inside;
        QString sql;
        switch (KindOf(kind)) {
        case Kind::Quoted: sql = literals.mask(Quoted(value)); break;
        case Kind::Number: sql = literals.mask(NumberLiteral(value)); break;
        case Kind::Amount: sql = literals.mask(AmountLiteral(value)); break;
        case Kind::Date: sql = literals.mask(DateLiteral(value)); break;
        case Kind::Nothing: break;
        }
        t.replace(open, close - open + 1, sql);
        // The search continues behind the inserted marker, so this spot is not looked at again.
        pos = open + sql.size();
    }
    // Tidy has to run while the literals are still masked; restored first, a typed " AND " inside
    // a value could be cut.
    return literals.restore(Tidy(t));
}

} // namespace

QStringList SplitParameterValues(const QString& values)
{
    const QString v = values.trimmed();
    if (v.isEmpty())
        return {};
    QStringList parts = v.split(ValueSeparator);
    // A separator after the last value would add an empty piece, which is dropped. Empty pieces in
    // between stay, because the position decides which placeholder a value belongs to.
    if (v.endsWith(ValueSeparator))
        parts.removeLast();
    return parts;
}

EspansioneSQL EspandiSQL(const QString& storedSql, const QString& values, const QString& /*sessionCode*/,
    const QString& mode, bool keepMarkers)
{
    EspansioneSQL out;
    QString s = storedSql;
    // The helpers treat only the space as blank, so line breaks are replaced before anything is
    // searched.
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));

    // The keywords are searched in upper case and at their first occurrence, so a stored statement
    // has to write them that way.
    const qsizetype pSelect = s.indexOf(QLatin1String("SELECT"));
    const qsizetype pFrom = s.indexOf(QLatin1String("FROM"));
    qsizetype pWhere = s.indexOf(QLatin1String("WHERE"));
    qsizetype pGroup = s.indexOf(QLatin1String("GROUP"));
    qsizetype pOrder = s.indexOf(QLatin1String("ORDER"));
    // A missing clause takes the position of the next one, which makes its part empty. The order
    // matters: ORDER falls back to the end of the text, then GROUP to ORDER, then WHERE to GROUP.
    if (pOrder < 0)
        pOrder = s.size();
    if (pGroup < 0)
        pGroup = pOrder;
    if (pWhere < 0)
        pWhere = pGroup;
    if (pSelect < 0) {
        out.result = -499;
        out.message = QStringLiteral("La clausola SELECT è obbligatoria ");
        return out;
    }
    if (pFrom < 0) {
        out.result = -499;
        out.message = QStringLiteral("La clausola FROM è obbligatoria ");
        return out;
    }
    // The parts must follow each other; a text where they do not cannot be split.
    if (pFrom < pSelect + 7 || pWhere < pFrom || pGroup < pWhere || pOrder < pGroup)
        return out;

    try {
        // The 7 is the length of SELECT plus the blank after it.
        const QString selectList = s.mid(pSelect + 7, pFrom - (pSelect + 7)).trimmed();
        QStringList pieces;
        for (QString piece : selectList.split(QLatin1Char(','))) {
            if (piece.isEmpty())
                continue;
            // The braces go but what they enclose stays part of the column.
            const qsizetype ob = piece.indexOf(QLatin1Char('{'));
            if (ob >= 0)
                piece.remove(ob, 1);
            const qsizetype cb = piece.indexOf(QLatin1Char('}'));
            if (cb >= 0)
                piece.remove(cb, 1);
            if (!keepMarkers) {
                // Everything from the bracket on is layout and not SQL, so it is cut unless the
                // caller asks to keep it.
                const qsizetype br = piece.indexOf(QLatin1Char('['));
                if (br >= 0)
                    piece.truncate(br);
            }
            // A slot of blanks (an unused group slot) is no column.
            if (piece.trimmed().isEmpty())
                continue;
            pieces << piece;
        }
        // This comes after the blank slots are skipped, so the piece dropped is the first real
        // column.
        if (mode != QLatin1String("N") && !pieces.isEmpty())
            pieces.removeFirst();
        if (pieces.isEmpty())
            return out;
        const QString select = QStringLiteral("SELECT ") + pieces.join(QStringLiteral(", "));

        const QString fromPart = s.mid(pFrom, pWhere - pFrom);
        const QString wherePart = s.mid(pWhere, pGroup - pWhere);
        QString groupPart = s.mid(pGroup, pOrder - pGroup);
        // In mode "S" the first grouping term goes along with the first column: "GROUP BY A, B"
        // keeps only B.
        if (mode == QLatin1String("S")) {
            const qsizetype comma = groupPart.indexOf(QLatin1Char(','));
            if (comma >= 0)
                groupPart = QStringLiteral("GROUP BY ") + groupPart.mid(comma + 1);
        }
        const QString where = ExpandWhere(wherePart, SplitParameterValues(values));
        // The text from ORDER on is not added, so the statement sets no sort order.
        out.sql = select + QLatin1Char(' ') + fromPart + QLatin1Char(' ') + where + QLatin1Char(' ') + groupPart;
        out.result = 1;
    } catch (const Failure&) {
        // Starting afresh makes sure that a failed value leaves no partial statement or success
        // code behind.
        out = EspansioneSQL();
    }
    return out;
}

} // namespace corvan::catalogue
