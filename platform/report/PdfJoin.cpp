/*
 * Joins PDF files by copying their objects under new numbers, without decoding page contents.
 * readPart cuts a file into objects with the help of its cross-reference table and lists its
 * pages; joinPdfParts then numbers the objects of the parts consecutively, renumber rewrites the
 * references in their dictionaries, and a new table and trailer close the file. The first part
 * supplies the header, catalogue, page tree and document information, and the pages of the later
 * parts are hung in that tree. A part of another shape ends the join with an empty result and a
 * message.
 */
#include "platform/report/PdfJoin.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <map>

namespace corvan::report {

namespace {

// Head and stream put together again are the object's bytes after "obj", "endobj" included, so
// writing them back needs no further framing.
struct Object {
    int number = 0;
    QByteArray head;   // the dictionary or value, without "N 0 obj"
    QByteArray stream; // from "stream" to the end of the object, as written
};

// The numbers here are the part's own, before renumbering. Root or info is 0 when the trailer has
// no such reference, which works as a "none" value because object 0 heads the free list.
struct Part {
    std::map<int, Object> objects;
    int root = 0, info = 0, pages = 0;
    std::vector<int> kids;
    QByteArray header; // "%PDF-..." up to the first object
};

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }

// Reads whole numbers one after the other from `at`, skipping blanks.
struct Reader {
    // Refers to the caller's bytes, which must outlive the reader.
    const QByteArray& b;
    qsizetype at;
    bool number(qint64& v)
    {
        while (at < b.size() && isSpace(b[at])) ++at;
        const qsizetype from = at;
        while (at < b.size() && b[at] >= '0' && b[at] <= '9') ++at;
        // Fails without moving past the offending sign, though blanks before it are already
        // skipped.
        if (at == from) return false;
        v = b.mid(from, at - from).toLongLong();
        return true;
    }
    bool word(QByteArray& w)
    {
        while (at < b.size() && isSpace(b[at])) ++at;
        const qsizetype from = at;
        while (at < b.size() && !isSpace(b[at])) ++at;
        w = b.mid(from, at - from);
        return !w.isEmpty();
    }
};

// The object number behind a key, 0 when there is none: with "/Root 12 0 R" and the key "/Root" it
// gives 12. References of generations other than 0 don't match.
int refAfter(const QByteArray& text, const char* key)
{
    const QRegularExpression re(QStringLiteral("%1\\s+(\\d+)\\s+0\\s+R").arg(QRegularExpression::escape(QLatin1String(key))));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Where an object's stream begins: the keyword "stream" right after the dictionary's ">>".
qsizetype streamStart(const QByteArray& body)
{
    // The word can also turn up inside a dictionary, so a hit counts only with '>' before it
    // (blanks skipped) and a line end directly after it; otherwise the search goes on one byte
    // later.
    for (qsizetype at = body.indexOf("stream"); at >= 0; at = body.indexOf("stream", at + 1)) {
        qsizetype before = at - 1;
        while (before >= 0 && isSpace(body[before])) --before;
        const qsizetype after = at + 6;
        if (before >= 0 && body[before] == '>' && after < body.size() && (body[after] == '\n' || body[after] == '\r'))
            return at;
    }
    return -1;
}

// Reads from the end of the file: startxref gives the table, the table the offsets, the trailer
// the catalogue, and the catalogue the page tree. On false, error says why and part may be half
// filled.
bool readPart(const QByteArray& pdf, Part& part, QString& error)
{
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0) { error = QStringLiteral("no startxref"); return false; }
    Reader r{pdf, sx + 9};
    qint64 xref = 0;
    // The offset must lie in the file and point at a plain table; a file with a cross-reference
    // stream is refused here.
    if (!r.number(xref) || xref <= 0 || xref >= pdf.size() || pdf.mid(xref, 4) != "xref") {
        error = QStringLiteral("no cross-reference table");
        return false;
    }
    std::vector<std::pair<qint64, int>> offsets; // offset, object number
    r.at = xref + 4;
    for (;;) {
        // After the last section the next word is "trailer", so reading two numbers fails; going
        // back lets the word be read below.
        const qsizetype save = r.at;
        qint64 first = 0, count = 0;
        if (!r.number(first) || !r.number(count)) { r.at = save; break; }
        for (qint64 i = 0; i < count; ++i) {
            qint64 off = 0, gen = 0;
            QByteArray kind;
            if (!r.number(off) || !r.number(gen) || !r.word(kind)) { error = QStringLiteral("a cross-reference entry is cut"); return false; }
            // Free entries are skipped but still counted, so the object number stays first + i.
            if (kind == "n") {
                if (gen != 0) { error = QStringLiteral("an object of a later generation"); return false; }
                offsets.emplace_back(off, int(first + i));
            }
        }
    }
    QByteArray word;
    if (!r.word(word) || word != "trailer") { error = QStringLiteral("no trailer"); return false; }
    const QByteArray trailer = pdf.mid(r.at, sx - r.at);
    part.root = refAfter(trailer, "/Root");
    part.info = refAfter(trailer, "/Info");
    // Such files would need earlier tables merged or strings decrypted, which the copying below
    // doesn't do.
    if (trailer.contains("/Prev") || trailer.contains("/Encrypt")) { error = QStringLiteral("an updated or encrypted file"); return false; }
    // Sorted by offset, an object ends where the next one starts, and the last one at the table.
    std::sort(offsets.begin(), offsets.end());
    if (offsets.empty()) { error = QStringLiteral("no objects"); return false; }
    part.header = pdf.left(offsets.front().first);
    for (size_t i = 0; i < offsets.size(); ++i) {
        const qint64 from = offsets[i].first, to = i + 1 < offsets.size() ? offsets[i + 1].first : xref;
        const QByteArray body = pdf.mid(from, to - from);
        // Checks that the table and the file agree, for example that entry 12 points at "12 0
        // obj".
        const QByteArray opening = QByteArray::number(offsets[i].second) + " 0 obj";
        if (!body.startsWith(opening)) { error = QStringLiteral("object %1 is not where the table says").arg(offsets[i].second); return false; }
        Object o;
        o.number = offsets[i].second;
        const QByteArray rest = body.mid(opening.size());
        const qsizetype s = streamStart(rest);
        if (s < 0) {
            o.head = rest;
        } else {
            o.head = rest.left(s);
            o.stream = rest.mid(s);
        }
        part.objects[o.number] = std::move(o);
    }
    const auto root = part.objects.find(part.root);
    if (root == part.objects.end()) { error = QStringLiteral("no catalogue"); return false; }
    // A missing reference gives 0; the search for object 0 then fails unless the table lists it as
    // in use.
    part.pages = refAfter(root->second.head, "/Pages");
    const auto pages = part.objects.find(part.pages);
    if (pages == part.objects.end()) { error = QStringLiteral("no page tree"); return false; }
    const QByteArray& ph = pages->second.head;
    const qsizetype kidsAt = ph.indexOf("/Kids"), open = ph.indexOf('[', kidsAt), close = ph.indexOf(']', open);
    if (kidsAt < 0 || open < 0 || close < 0) { error = QStringLiteral("no pages in the page tree"); return false; }
    const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
    for (auto it = ref.globalMatch(QString::fromLatin1(ph.mid(open, close - open))); it.hasNext();) {
        const int kid = it.next().captured(1).toInt();
        const auto k = part.objects.find(kid);
        // a flat tree of pages, as Qt writes it
        if (k == part.objects.end() || k->second.head.contains("/Type /Pages")) { error = QStringLiteral("a nested page tree"); return false; }
        // Kept in the order of the /Kids array, which is the page order.
        part.kids.push_back(kid);
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The object references ("12 0 R") of a dictionary renumbered, and the font subsets' tags made
// unique in the file; unknown is set when a reference names an object the part lacks.
QByteArray renumber(const QByteArray& head, const QHash<int, int>& numbers, QHash<QByteArray, QByteArray>& tags, int& nextTag, bool& unknown)
{
    // Copies the text piece by piece: what lies between two references is taken over unchanged,
    // and in a reference just the object number is replaced.
    QByteArray out;
    out.reserve(head.size() + 16);
    const qsizetype n = head.size();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // A candidate starts at the first digit of a whole number; digits inside a longer number,
        // after a decimal point or after a minus sign are passed over.
        if (!isDigit(head[i]) || (i > 0 && (isDigit(head[i - 1]) || head[i - 1] == '.' || head[i - 1] == '-'))) continue;
        qsizetype j = i;
        while (j < n && isDigit(head[j])) ++j;
        qsizetype k = j;
        if (k >= n || !isSpace(head[k])) { i = j; continue; }
        while (k < n && isSpace(head[k])) ++k;
        // The second number must be a lone 0. In "[0 0 595 842]" the first 0 gets this far, but
        // the next sign is 5 and not R, so nothing is changed.
        if (k >= n || head[k] != '0' || k + 1 >= n || !isSpace(head[k + 1])) { i = j; continue; }
        qsizetype r = k + 1;
        while (r < n && isSpace(head[r])) ++r;
        if (r >= n || head[r] != 'R' || (r + 1 < n && (std::isalnum(uchar(head[r + 1]))))) { i = j; continue; }
        const auto found = numbers.constFind(head.mid(i, j - i).toInt());
        // The 0 written below is a placeholder; the caller throws the result away once unknown is
        // set.
        if (found == numbers.constEnd()) unknown = true;
        out += head.mid(copied, i - copied);
        out += QByteArray::number(found == numbers.constEnd() ? 0 : *found);
        // The copied position stops right after the old number, so " 0 R" goes out with the next
        // piece.
        copied = j;
        i = r;
    }
    out += head.mid(copied);
    // Dictionaries without font names are spared the conversion and the pattern search.
    if (!out.contains("/FontName") && !out.contains("/BaseFont")) return out;
    static const QRegularExpression tag(QStringLiteral("/(FontName|BaseFont)(\\s*)/([A-Z]{6})\\+"));
    const QString text = QString::fromLatin1(out);
    QString tagged;
    qsizetype last = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The map holds for one part, so a font and its descriptor that share an old tag also
        // share the new one, while nextTag runs on across the parts and keeps equal old tags of
        // two parts apart.
        QByteArray& fresh = tags[m.captured(3).toLatin1()];
        if (fresh.isEmpty()) {
            fresh = QByteArray(6, 'A');
            // The counter in base 26, last letter lowest: 0 gives AAAAAA, 27 gives AAAABB.
            for (int i = 5, t = nextTag++; i >= 0 && t > 0; --i, t /= 26) fresh[i] = char('A' + t % 26);
        }
        tagged += QStringView(text).mid(last, m.capturedStart(3) - last);
        tagged += QString::fromLatin1(fresh);
        last = m.capturedEnd(3);
    }
    tagged += QStringView(text).mid(last);
    return tagged.toLatin1();
}

} // namespace

// Reads and checks the parts before writing anything. Error messages count parts from 1.
QByteArray joinPdfParts(const std::vector<QByteArray>& parts, QString* error)
{
    QString why;
    std::vector<Part> read(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!readPart(parts[i], read[i], why)) {
            if (error) *error = QStringLiteral("part %1: %2").arg(i + 1).arg(why);
            return {};
        }
    }
    if (read.empty()) {
        if (error) *error = QStringLiteral("nothing to join");
        return {};
    }
    // new numbers, densely: the later parts' catalogues, page trees and document information go, and
    // their pages hang in the first part's tree
    std::vector<QHash<int, int>> numbers(read.size());
    // Object 0 belongs to the free list, so numbering starts at 1. If the first part has 10
    // objects, they become 1 to 10 and the second part's begin at 11.
    int next = 1;
    for (size_t i = 0; i < read.size(); ++i)
        for (const auto& [n, o] : read[i].objects)
            if (i == 0 || (n != read[i].root && n != read[i].info && n != read[i].pages)) numbers[i][n] = next++;
    // Maps a later part's page tree to the first part's, so that the /Parent of its pages points
    // to the tree that stays.
    for (size_t i = 1; i < read.size(); ++i) numbers[i][read[i].pages] = numbers[0][read[0].pages];

    QByteArray kids;
    int count = 0;
    for (size_t i = 0; i < read.size(); ++i)
        for (int k : read[i].kids) {
            kids += QByteArray::number(numbers[i][k]) + " 0 R\n";
            ++count;
        }

    QByteArray out = read[0].header;
    // Indexed by new object number; entry 0 stays unused, as the free entry is written as fixed
    // text.
    std::vector<qsizetype> offsets(size_t(next), 0);
    int nextTag = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        QHash<QByteArray, QByteArray> tags; // a part's own subsets
        for (const auto& [n, o] : read[i].objects) {
            const auto found = numbers[i].constFind(n);
            // Leaves out the dropped objects. A later page tree needs its own test because the
            // mapping above gave it a number.
            if (found == numbers[i].constEnd() || (i > 0 && n == read[i].pages)) continue;
            bool unknown = false;
            QByteArray head = renumber(o.head, numbers[i], tags, nextTag, unknown);
            // This also catches a reference to a later part's dropped catalogue or information,
            // since neither has a new number.
            if (unknown) {
                if (error) *error = QStringLiteral("part %1: object %2 refers to an object the part lacks").arg(i + 1).arg(n);
                return {};
            }
            // The kids already carry new numbers, so they go in after renumbering. The old list
            // between the brackets is replaced and /Count set to the pages of the whole file.
            if (i == 0 && n == read[0].pages) {
                const qsizetype kidsAt = head.indexOf("/Kids"), open = head.indexOf('[', kidsAt), close = head.indexOf(']', open);
                head = head.left(open + 1) + '\n' + kids + head.mid(close);
                static const QRegularExpression countRe(QStringLiteral("/Count\\s+\\d+"));
                head = QString::fromLatin1(head).replace(countRe, QStringLiteral("/Count %1").arg(count)).toLatin1();
            }
            // Taken just before the object is appended, so it is the byte where "N 0 obj" starts.
            offsets[size_t(*found)] = out.size();
            out += QByteArray::number(*found) + " 0 obj" + head + o.stream;
        }
    }
    const qsizetype xref = out.size();
    // Table entries are 20 bytes long, which is why there is a blank before the line end.
    out += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
    for (int n = 1; n < next; ++n) out += QByteArray::number(offsets[size_t(n)]).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n";
    if (read[0].info) out += "/Info " + QByteArray::number(numbers[0][read[0].info]) + " 0 R\n";
    out += "/Root " + QByteArray::number(numbers[0][read[0].root]) + " 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace corvan::report
