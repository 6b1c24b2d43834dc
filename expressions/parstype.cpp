/*
 * Cuts a script into control tokens and the plain text between them, and supplies the text helpers
 * for names, quoted strings and literals. The scanner walks the lines by row and column, strips
 * comments and joins text across line breaks. Each step leaves the token in Token and TokenText
 * and the text before it in PendingText, while StatementText grows from step to step until it is
 * cleared.
 */
#include "expressions/parstype.h"

#include <QFileInfo>

namespace corvan::expr {

namespace {

struct Keyword { const char* text; int kind; };
const Keyword Keywords[] = {
    {"FOR", tkFor}, {"TO", tkTo}, {"DOWNTO", tkDownto}, {"DO", tkDo}, {"BEGIN", tkBegin}, {"END", tkEnd},
    {"WHILE", tkWhile}, {"REPEAT", tkRepeat}, {"UNTIL", tkUntil}, {"BREAK", tkBreak}, {"IF", tkIf},
    {"THEN", tkThen}, {"ELSE", tkElse}, {"TRY", tkTry}, {"FINALLY", tkFinally}, {"EXCEPT", tkExcept},
};

// Expects a whole word, so FORMAT does not match FOR. Words outside the table count as plain text.
int KeywordKind(const QString& word)
{
    for (const Keyword& k : Keywords)
        if (word.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0) return k.kind;
    return tkText;
}

void AppendJoined(QString& to, const QString& piece)
{
    if (piece.isEmpty()) return;
    if (!to.isEmpty()) to += QLatin1Char(' ');
    to += piece;
}

} // namespace

void TParserScanner::Start(const QStringList& lines)
{
    Lines = lines;
    // An empty script becomes one empty line, so the first NextToken simply runs to tkEof.
    if (Lines.isEmpty()) Lines.append(QString());
    LineIndex = 0;
    LineText = Lines.value(0);
    m_col = 0;
    Token = tkText;
    TokenLen = 0;
    TokenPos = 0;
    TokenText.clear();
    PendingText.clear();
    StatementText.clear();
}

// Stops at a keyword, :=, a semicolon or the end. For "x := 1 + 2;" the first call gives
// PendingText "x" with tkAssign, the second "1 + 2" with tkSemicolon. The previous token joins
// StatementText first, which then reads "x := 1 + 2".
void TParserScanner::NextToken()
{
    AppendJoined(StatementText, TokenText);
    PendingText.clear();
    TokenText.clear();
    QString collected;   // text of all lines so far, joined by blanks
    QString lineBuf;     // text of the current line
    auto endLine = [&]() {
        QString t = lineBuf;
        lineBuf.clear();
        if (!collected.isEmpty() && !t.isEmpty()) collected += QLatin1Char(' ');
        collected += t;
    };
    auto nextLine = [&]() -> bool {
        endLine();
        ++LineIndex;
        m_col = 0;
        if (LineIndex >= Lines.size()) { LineText.clear(); return false; }
        LineText = Lines[LineIndex];
        return true;
    };
    for (;;) {
        if (m_col >= LineText.size()) {
            if (!nextLine()) {
                Token = tkEof; TokenLen = 0; TokenPos = 0;
                break;
            }
            continue;
        }
        QChar c = LineText[m_col];
        if (c == QLatin1Char('\t')) { lineBuf += QLatin1Char(' '); ++m_col; continue; }
        if (c == QLatin1Char('"')) {
            lineBuf += c;
            ++m_col;
            for (;;) {
                if (m_col >= LineText.size()) {
                    // Saved for the error message, because nextLine clears LineText at the end of
                    // the script.
                    QString current = LineText;
                    if (!nextLine())
                        throw ESyntaxError(QStringLiteral("The string exceeds the end of the script. Expression: ") + current);
                    lineBuf += QLatin1Char(' ');
                    continue;
                }
                QChar d = LineText[m_col++];
                lineBuf += d;
                // A doubled quote ends the string here and opens a new one on the next pass, so
                // both characters stay in the text.
                if (d == QLatin1Char('"')) break;
            }
            continue;
        }
        if (c == QLatin1Char('/') && m_col + 1 < LineText.size() && LineText[m_col + 1] == QLatin1Char('/')) {
            m_col = int(LineText.size());
            continue;
        }
        if (c == QLatin1Char('{')) {
            ++m_col;
            bool closed = false;
            for (;;) {
                if (m_col >= LineText.size()) {
                    // the comment joins the text before and after it without a line break blank
                    QString keep = lineBuf;
                    lineBuf.clear();
                    ++LineIndex;
                    m_col = 0;
                    if (LineIndex >= Lines.size()) { LineText.clear(); lineBuf = keep; break; }
                    LineText = Lines[LineIndex];
                    lineBuf = keep;
                    continue;
                }
                if (LineText[m_col++] == QLatin1Char('}')) { closed = true; break; }
            }
            // An unclosed comment swallows the rest of the script, but the text before it is still
            // delivered with tkEof.
            if (!closed) {
                endLine();
                Token = tkEof; TokenLen = 0; TokenPos = 0;
                break;
            }
            // the pieces on both sides of the comment are joined by exactly one blank
            if (!lineBuf.isEmpty() && !lineBuf.endsWith(QLatin1Char(' '))) lineBuf += QLatin1Char(' ');
            while (m_col < LineText.size() && LineText[m_col] == QLatin1Char(' ')) ++m_col;
            continue;
        }
        if (c == QLatin1Char(':') && m_col + 1 < LineText.size() && LineText[m_col + 1] == QLatin1Char('=')) {
            Token = tkAssign; TokenLen = 2; TokenPos = m_col; TokenText = QStringLiteral(":=");
            m_col += 2;
            endLine();
            break;
        }
        if (c == QLatin1Char(';')) {
            Token = tkSemicolon; TokenLen = 1; TokenPos = m_col; TokenText = QStringLiteral(";");
            ++m_col;
            endLine();
            break;
        }
        if (IsWordStart(c)) {
            int start = m_col;
            while (m_col < LineText.size() && IsWordChar(LineText[m_col])) ++m_col;
            // Taking the whole word at once keeps a keyword inside a longer name from being seen
            // as a token.
            QString word = LineText.mid(start, m_col - start);
            int kind = KeywordKind(word);
            if (kind != tkText) {
                Token = kind; TokenLen = int(word.size()); TokenPos = start; TokenText = word;
                endLine();
                break;
            }
            lineBuf += word;
            continue;
        }
        lineBuf += c;
        ++m_col;
    }
    PendingText = TrimBlanks(collected);
    AppendJoined(StatementText, PendingText);
}

QString TParserScanner::StatementContext(bool withToken) const
{
    QString s = TrimBlanks(StatementText);
    if (withToken && !TokenText.isEmpty()) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        s += TokenText;
    }
    return s;
}

// Folds only a to z, to upper case, so an underscore sorts after the letters: "a_" comes after
// "AB". If one text begins with the other, the shorter comes first.
int CompareAsciiNoCase(const QString& a, const QString& b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        ushort x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'a' && x <= 'z') x = ushort(x - 32);
        if (y >= 'a' && y <= 'z') y = ushort(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Every character from code 192 up counts as a letter, which admits accented Latin and Cyrillic
// names.
bool IsWordStart(QChar c)
{
    ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 192;
}

bool IsWordChar(QChar c)
{
    ushort u = c.unicode();
    return IsWordStart(c) || (u >= '0' && u <= '9');
}

bool IsIdentifier(const QString& s)
{
    if (s.isEmpty() || !IsWordStart(s[0])) return false;
    for (QChar c : s)
        if (!IsWordChar(c)) return false;
    return true;
}

// Also true for text that contains an operator character, so "a-b" is refused as well as "DIV".
bool IsReservedWord(const QString& s)
{
    static const char* const Words[] = {"DIV", "MOD", "XOR", "OR", "AND", "NOT", "SHL", "SHR", "PI", "TRUE",
        "FALSE", "NULL", "UNASSIGNED", "BEGIN", "END", "DO", "BREAK", "DOWNTO", "TO", "IF", "THEN", "FOR",
        "ELSE", "WHILE", "REPEAT", "UNTIL", "TRY", "FINALLY", "EXCEPT"};
    for (QChar c : s)
        if (QStringLiteral("+-*/^~><=").contains(c)) return true;
    for (const char* w : Words)
        if (s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Scans from the start even when from is larger, because the quote state at from depends on what
// precedes it. In "a;b";c, quotes included, the semicolon at 2 is skipped and 5 is returned.
int FindOutsideQuotes(const QString& text, const QString& sub, int from)
{
    if (sub.isEmpty()) return -1;
    bool inside = false;
    for (int i = 0; i < text.size(); ++i) {
        if (i >= from && !inside && text.mid(i, sub.size()) == sub) return i;
        if (text[i] == QLatin1Char('"')) inside = !inside;
    }
    return -1;
}

// Both neighbours must be non-word characters or the text's ends: searching "FORMAT FOR" for "for"
// gives 7, not 0.
int FindWord(const QString& text, const QString& word, int from)
{
    if (word.isEmpty()) return -1;
    bool inside = false;
    for (int i = 0; i < text.size(); ++i) {
        if (i >= from && !inside && text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
            && (i == 0 || !IsWordChar(text[i - 1]))
            && (i + word.size() >= text.size() || !IsWordChar(text[i + word.size()])))
            return i;
        if (text[i] == QLatin1Char('"')) inside = !inside;
    }
    return -1;
}

int FindWordBeforeComment(const QString& text, const QString& word, int from)
{
    int pos = FindWord(text, word, from);
    if (pos < 0) return -1;
    int comment = text.indexOf(QStringLiteral("//"));
    if (comment >= 0 && comment < pos) return -1;
    return pos;
}

// line and col are the starting point on entry and the position found on success; otherwise they
// stay unchanged. col applies to the first line only, and later lines are searched from 0.
bool FindWordInLines(const QStringList& lines, const QString& word, int& line, int& col)
{
    for (int l = std::max(0, line); l < lines.size(); ++l) {
        int pos = FindWordBeforeComment(lines[l], word, l == line ? std::max(0, col) : 0);
        if (pos >= 0) { line = l; col = pos; return true; }
    }
    return false;
}

// Removes only the blank character, so tabs and other white space at the ends stay, unlike with
// QString::trimmed.
QString TrimBlanks(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

QString UnquoteDoubled(const QString& s)
{
    QString r = s;
    r.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return r;
}

QString RemoveChar(const QString& s, QChar c)
{
    QString r = s;
    r.remove(c);
    return r;
}

QString UpperLatin(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        ushort u = c.unicode();
        if (u >= 'a' && u <= 'z') c = QChar(u - 32);
        else if (u > 223 && u <= 255) c = QChar(u - 32);
    }
    return r;
}

// Accepts $ with one to eight digits, which is as much as 32 bits hold.
bool IsHexLiteral(const QString& s)
{
    if (s.size() < 2 || s.size() >= 10 || s[0] != QLatin1Char('$')) return false;
    for (int i = 1; i < s.size(); ++i) {
        ushort u = s[i].unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

// Tries booleans, then hex, then numbers, and leaves out untouched on failure. Hex is
// reinterpreted as signed, so $FFFFFFFF gives -1. A whole number becomes an integer only without a
// comma and below 2147483647 in magnitude; 2147483647 itself stays a double.
bool TextToValue(const QString& s, Value& out)
{
    QString t = s.trimmed();
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) { out.setBool(true); return true; }
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) { out.setBool(false); return true; }
    if (IsHexLiteral(t)) { out.setInt(std::int32_t(t.mid(1).toUInt(nullptr, 16))); return true; }
    double d = 0;
    if (!LocaleTextToDouble(t, d)) return false;
    if (!t.contains(QLatin1Char(',')) && d == std::floor(d) && std::fabs(d) < 2147483647.0) out.setInt(std::int64_t(d));
    else out.setDouble(d);
    return true;
}

// Drops characters other than ASCII letters, digits and underscore, and puts the class or kind
// name, less a leading T, before an empty or digit-led rest. With no prefix, "2" and "TEdit" give
// "Edit21". The loop ends only when isFree accepts a candidate; without isFree the first one is
// taken.
QString UniqueName(const QString& prefix, const QString& base, const QString& kindName, const QString& className,
                   const std::function<bool(const QString&)>& isFree)
{
    QString cleaned;
    for (QChar c : base) {
        ushort u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_') cleaned += c;
    }
    if (cleaned.isEmpty() || cleaned[0].isDigit()) {
        QString lead = className.isEmpty() ? kindName : className;
        if (lead.startsWith(QLatin1Char('T'))) lead = lead.mid(1);
        cleaned = lead + cleaned;
    }
    for (int n = 1;; ++n) {
        QString candidate = QStringLiteral("%1%2%3").arg(prefix, cleaned).arg(n);
        if (!isFree || isFree(candidate)) return candidate;
    }
}

// Checks just the path as given, with a relative name resolved against the current directory.
bool FileExistsOrInWindowsDir(const QString& name)
{
    return !name.isEmpty() && QFileInfo::exists(name);
}

} // namespace corvan::expr
