/*
 * Edits SQL by finding clause keywords, not by parsing the whole grammar. topLevelKeywords walks
 * the trimmed statement once and records where each clause word starts and ends; the ORDER BY and
 * WHERE functions then cut and join the text at those positions. The positions are valid only for
 * the exact string that was scanned, so each function trims first and scans afterwards.
 * ParseSqlParams is a scan of its own that shares only the skipping of quotes and comments.
 */
#include "core/data/SqlText.h"

#include "database/engine/Sql.h"

namespace corvan {

namespace {

// The signs $ and # count as part of a name, so a column called LIMIT$X is not taken for the
// keyword LIMIT.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

enum class Kw { Where, GroupBy, Having, OrderBy, Limit, Offset, Fetch, For, SetOp };

struct KwPos {
    Kw kind;
    int pos; // start of the keyword
    int end; // after the keyword
};

// Matches the word at i (case-insensitive, whole word); returns the index after it or -1.
int matchWord(const QString& s, int i, const char* word)
{
    const QLatin1String w(word);
    if (s.size() - i < w.size())
        return -1;
    if (QStringView(s).mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
        return -1;
    const int e = i + int(w.size());
    // Only the end of the word is checked here, so WHERE1 is refused; the caller must make sure
    // that i is the start of a word.
    if (e < s.size() && isIdentChar(s[e]))
        return -1;
    return e;
}

int matchTwoWords(const QString& s, int i, const char* first, const char* second)
{
    int e = matchWord(s, i, first);
    if (e < 0)
        return -1;
    int j = e;
    while (j < s.size() && s[j].isSpace())
        ++j;
    // At least one blank must stand between the two words, while line breaks and several blanks
    // are accepted.
    if (j == e)
        return -1;
    return matchWord(s, j, second);
}

std::vector<KwPos> topLevelKeywords(const QString& s)
{
    std::vector<KwPos> out;
    const int n = int(s.size());
    int depth = 0;
    int i = 0;
    while (i < n) {
        // An unchanged index means that no quote or comment starts here; otherwise the scan jumps
        // behind it, so keywords inside literals are not seen.
        const int skipped = db::SkipSqlQuoteOrComment(s, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = s[i];
        if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            ++i;
            continue;
        }
        // Depth 0 keeps out the clauses of subqueries. The look at the previous character keeps
        // out the ORDER in _ORDER, where the scan steps over the underscore on its own.
        if (depth == 0 && c.isLetter() && (i == 0 || !isIdentChar(s[i - 1]))) {
            int e;
            if ((e = matchWord(s, i, "WHERE")) > 0)
                out.push_back({Kw::Where, i, e});
            else if ((e = matchTwoWords(s, i, "GROUP", "BY")) > 0)
                out.push_back({Kw::GroupBy, i, e});
            else if ((e = matchWord(s, i, "HAVING")) > 0)
                out.push_back({Kw::Having, i, e});
            else if ((e = matchTwoWords(s, i, "ORDER", "BY")) > 0)
                out.push_back({Kw::OrderBy, i, e});
            else if ((e = matchWord(s, i, "LIMIT")) > 0)
                out.push_back({Kw::Limit, i, e});
            else if ((e = matchWord(s, i, "OFFSET")) > 0)
                out.push_back({Kw::Offset, i, e});
            else if ((e = matchWord(s, i, "FETCH")) > 0)
                out.push_back({Kw::Fetch, i, e});
            else if ((e = matchTwoWords(s, i, "FOR", "UPDATE")) > 0)
                out.push_back({Kw::For, i, e});
            else if ((e = matchWord(s, i, "UNION")) > 0 || (e = matchWord(s, i, "INTERSECT")) > 0
                     || (e = matchWord(s, i, "EXCEPT")) > 0 || (e = matchWord(s, i, "MINUS")) > 0)
                out.push_back({Kw::SetOp, i, e});
            // A match always ends beyond 0, even for a word at the start of the text; after a
            // failed chain e is -1.
            if (e > 0) {
                i = e;
                continue;
            }
            // Skips the rest of an ordinary word, so that its inner letters are not tried as
            // keywords.
            while (i < n && isIdentChar(s[i]))
                ++i;
            continue;
        }
        ++i;
    }
    return out;
}

QString trimmedStatement(const QString& sql)
{
    QString s = sql.trimmed();
    // Trims again after each semicolon, so "SELECT 1 ; ;" becomes "SELECT 1". Text added later
    // would otherwise land behind the end of the statement.
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

bool hasSetOp(const std::vector<KwPos>& kws)
{
    for (const auto& k : kws)
        if (k.kind == Kw::SetOp)
            return true;
    return false;
}

// The last top-level ORDER BY (after any set operation) and where it ends.
bool findOrderBy(const QString& s, const std::vector<KwPos>& kws, int& start, int& colsStart, int& end)
{
    for (size_t k = kws.size(); k-- > 0;) {
        // Going backwards, a set operation met first means that the last branch has no ORDER BY;
        // one found further ahead would not order the whole result.
        if (kws[k].kind == Kw::SetOp)
            return false;
        if (kws[k].kind == Kw::OrderBy) {
            start = kws[k].pos;
            colsStart = kws[k].end;
            end = int(s.size());
            // The column list ends at the first row-limiting or FOR UPDATE part, or else at the
            // end of the text.
            for (size_t j = k + 1; j < kws.size(); ++j) {
                if (kws[j].kind == Kw::Limit || kws[j].kind == Kw::Offset || kws[j].kind == Kw::Fetch || kws[j].kind == Kw::For) {
                    end = kws[j].pos;
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

} // namespace

SqlParams ParseSqlParams(const QString& sql)
{
    SqlParams out;
    out.text.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const int skipped = db::SkipSqlQuoteOrComment(sql, i);
        // Quoted text and comments are copied as they are, so a ":X" inside them stays and uses up
        // no parameter.
        if (skipped != i) {
            out.text += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char(':')) {
            // Both colons are taken together; otherwise the second one would start a parameter in
            // "A::INT".
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out.text += QLatin1String("::");
                i += 2;
                continue;
            }
            // A colon directly behind a name, as in "A:B", is left as plain text.
            const bool afterIdent = i > 0 && (isIdentChar(sql[i - 1]) && !sql[i - 1].isSpace());
            if (i + 1 < n && isIdentChar(sql[i + 1]) && !afterIdent) {
                int j = i + 1;
                while (j < n && isIdentChar(sql[j]))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                int idx = -1;
                for (int k = 0; k < out.names.size(); ++k)
                    if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                        idx = k;
                        break;
                    }
                if (idx < 0) {
                    idx = int(out.names.size());
                    out.names.append(name);
                }
                // Each place gets its own entry even when the name repeats: "A = :ID OR B = :id OR
                // C = :X" gives names ID and X, and order 0, 0, 1.
                out.order.push_back(idx);
                out.text += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        out.text += c;
        ++i;
    }
    return out;
}

QString SqlOrderBy(const QString& sql)
{
    const QString s = trimmedStatement(sql);
    int start, cols, end;
    if (!findOrderBy(s, topLevelKeywords(s), start, cols, end))
        return QString();
    return s.mid(cols, end - cols).trimmed();
}

QString StripOrderBy(const QString& sql)
{
    const QString s = trimmedStatement(sql);
    int start, cols, end;
    if (!findOrderBy(s, topLevelKeywords(s), start, cols, end))
        return s;
    // Whatever followed the columns is kept: "SELECT A FROM T ORDER BY A LIMIT 5" becomes "SELECT
    // A FROM T LIMIT 5". The outer trim removes the joining blank when nothing followed.
    return (s.left(start).trimmed() + QLatin1Char(' ') + s.mid(end).trimmed()).trimmed();
}

QString ReplaceOrderBy(const QString& sql, const QString& columns)
{
    const QString s = trimmedStatement(sql);
    const QString cols = columns.trimmed();
    const auto kws = topLevelKeywords(s);
    int start, colsStart, end;
    if (findOrderBy(s, kws, start, colsStart, end)) {
        QString out = s.left(start).trimmed();
        if (!cols.isEmpty())
            out += QStringLiteral(" ORDER BY ") + cols;
        const QString rest = s.mid(end).trimmed();
        if (!rest.isEmpty())
            out += QLatin1Char(' ') + rest;
        return out;
    }
    if (cols.isEmpty())
        return s;
    // before a trailing LIMIT / OFFSET of the outer statement
    int insertAt = int(s.size());
    if (!hasSetOp(kws)) {
        for (const auto& k : kws)
            if (k.kind == Kw::Limit || k.kind == Kw::Offset || k.kind == Kw::Fetch || k.kind == Kw::For) {
                insertAt = k.pos;
                break;
            }
    }
    // For "SELECT A FROM T LIMIT 5" and columns "B", insertAt is 16 and the result is "SELECT A
    // FROM T ORDER BY B LIMIT 5".
    QString out = s.left(insertAt).trimmed() + QStringLiteral(" ORDER BY ") + cols;
    const QString rest = s.mid(insertAt).trimmed();
    if (!rest.isEmpty())
        out += QLatin1Char(' ') + rest;
    return out;
}

QString AddWhereCondition(const QString& sql, const QString& condition)
{
    const QString cond = condition.trimmed();
    const QString s = trimmedStatement(sql);
    if (cond.isEmpty())
        return s;
    const auto kws = topLevelKeywords(s);
    // A WHERE added to a UNION would bind to a single branch, so the whole statement becomes a
    // subquery and the condition filters its result. The condition can therefore use only column
    // names which that result has.
    if (hasSetOp(kws)) {
        int start, cols, end;
        // The order moves to the outer SELECT, because an order inside a subquery does not bind
        // the outer result. Filling all places with one arg call leaves a "%2" within the SQL text
        // untouched.
        if (findOrderBy(s, kws, start, cols, end))
            return QStringLiteral("SELECT * FROM ( %1 ) cv_u WHERE %2 ORDER BY %3")
                .arg(s.left(start).trimmed(), cond, s.mid(cols, end - cols).trimmed());
        return QStringLiteral("SELECT * FROM ( %1 ) cv_u WHERE %2").arg(s, cond);
    }
    const KwPos* where = nullptr;
    const KwPos* after = nullptr;
    for (const auto& k : kws) {
        if (k.kind == Kw::Where && !where && !after) {
            where = &k;
            continue;
        }
        // The first other clause ends the WHERE part, or marks where a new WHERE has to go.
        if (k.kind != Kw::Where && !after)
            after = &k;
    }
    const int endPos = after ? after->pos : int(s.size());
    if (where) {
        const QString existing = s.mid(where->end, endPos - where->end).trimmed();
        // The brackets keep an OR together, since AND binds tighter: "X=1 OR Y=2" with "Z=3"
        // becomes "(X=1 OR Y=2) AND (Z=3)".
        QString out = s.left(where->pos) + QStringLiteral("WHERE (") + existing + QStringLiteral(") AND (") + cond + QLatin1Char(')');
        if (after)
            out += QLatin1Char(' ') + s.mid(endPos);
        return out;
    }
    QString out = s.left(endPos).trimmed() + QStringLiteral(" WHERE ") + cond;
    if (after)
        out += QLatin1Char(' ') + s.mid(endPos);
    return out;
}

} // namespace corvan
