#pragma once
// Lowest layer of the expression engine: the statement scanner, the sorted name list and the text
// routines the compilers rest on.

#include "expressions/ExprErrors.h"
#include "expressions/ExprValue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace corvan::expr {

enum TokenKind : int {
    tkText = 1, tkAssign = 2, tkSemicolon = 3, tkFor = 4, tkTo = 5, tkDownto = 6, tkDo = 7, tkBegin = 8,
    tkEnd = 9, tkWhile = 10, tkRepeat = 11, tkUntil = 12, tkBreak = 13, tkIf = 14, tkThen = 15, tkElse = 16,
    tkEof = 17, tkTry = 18, tkFinally = 19, tkExcept = 20
};

class TParserScanner {
public:
    void Start(const QStringList& lines);
    void NextToken();
    void ClearStatement() { StatementText.clear(); TokenText.clear(); }
    QString StatementContext(bool withToken) const;

    QStringList Lines;
    int LineIndex = 0;
    QString LineText;
    int Token = tkText;
    int TokenLen = 0;
    int TokenPos = 0;
    QString TokenText;
    QString PendingText;
    QString StatementText;

private:
    int m_col = 0; // scanning position in the current line
};

// ASCII case-insensitive comparison: a-z and A-Z fold, everything else by code.
int CompareAsciiNoCase(const QString& a, const QString& b);

// A name-sorted list with an object per entry; binary search, first of equal names.
template <typename T>
class TSortedObjList {
public:
    explicit TSortedObjList(bool allowDuplicates = false) : m_dups(allowDuplicates) {}
    int Count() const { return int(m_items.size()); }
    bool Find(const QString& name, int& index) const
    {
        int lo = 0, hi = int(m_items.size()) - 1;
        bool found = false;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            int c = CompareAsciiNoCase(m_items[std::size_t(mid)].first, name);
            if (c < 0) lo = mid + 1;
            else { hi = mid - 1; if (c == 0) found = true; }
        }
        index = lo;
        return found;
    }
    int IndexOf(const QString& name) const { int i; return Find(name, i) ? i : -1; }
    T* FindObject(const QString& name) const { int i; return Find(name, i) ? m_items[std::size_t(i)].second : nullptr; }
    // Adds and returns the index; -1 when the name exists and duplicates are refused.
    int Add(const QString& name, T* object)
    {
        int i;
        bool found = Find(name, i);
        if (found && !m_dups) return -1;
        if (found) while (i < Count() && CompareAsciiNoCase(m_items[std::size_t(i)].first, name) == 0) ++i;
        m_items.insert(m_items.begin() + i, {name, object});
        return i;
    }
    const QString& Name(int i) const { check(i); return m_items[std::size_t(i)].first; }
    T* Object(int i) const { check(i); return m_items[std::size_t(i)].second; }
    void SetName(int, const QString&) { throw EMathParserError(QStringLiteral("Operation not allowed on sorted list")); }
    void Delete(int i) { check(i); m_items.erase(m_items.begin() + i); }
    bool Remove(T* object)
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].second == object) { m_items.erase(m_items.begin() + long(i)); return true; }
        return false;
    }
    void Clear() { m_items.clear(); }
    // Re-sorts after an entry's name changed.
    void Rename(T* object, const QString& newName)
    {
        Remove(object);
        Add(newName, object);
    }

private:
    void check(int i) const
    {
        if (i < 0 || i >= Count()) throw EMathParserError(QStringLiteral("List index out of bounds (%1)").arg(i));
    }
    bool m_dups;
    std::vector<std::pair<QString, T*>> m_items;
};

bool IsIdentifier(const QString& s);
bool IsReservedWord(const QString& s);
inline bool IsUsableName(const QString& s) { return IsIdentifier(s) && !IsReservedWord(s); }
bool IsWordChar(QChar c);
bool IsWordStart(QChar c);
// 0-based position, -1 when absent.
int FindOutsideQuotes(const QString& text, const QString& sub, int from = 0);
int FindWord(const QString& text, const QString& word, int from = 0);
int FindWordBeforeComment(const QString& text, const QString& word, int from = 0);
bool FindWordInLines(const QStringList& lines, const QString& word, int& line, int& col);
QString TrimBlanks(const QString& s);
QString UnquoteDoubled(const QString& s);
QString RemoveChar(const QString& s, QChar c);
QString UpperLatin(const QString& s);
bool IsHexLiteral(const QString& s);
// Stored text to a value (locale's number format, TRUE/FALSE, $hex); false when it is none of them.
bool TextToValue(const QString& s, Value& out);
QString UniqueName(const QString& prefix, const QString& base, const QString& kindName, const QString& className,
                   const std::function<bool(const QString&)>& isFree);
bool FileExistsOrInWindowsDir(const QString& name);

} // namespace corvan::expr
