/*
 * Writes a laid-out document straight to PDF, without a painter. makePlan first loads the font
 * faces and numbers the pictures, refusing a document with something this writer doesn't draw.
 * Threads then take pages in small batches; PageDrawer turns a page into PDF operators and records
 * the glyphs used, and PageDeflater compresses the result. After the threads have joined, their
 * glyph records are merged, and Objects collects pages, font subsets and pictures and writes the
 * file. An empty result means that nothing was written and the caller has to use another way.
 */
#include "platform/report/PdfWriter.h"

#include "platform/report/Fonts.h"
#include <QDateTime>
#include <QRawFont>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <cmath>
#include <map>
#include <thread>
#include <zlib.h>

namespace corvan::report {

namespace {

// PDF measures in points: a sheet 210 mm wide becomes 595.276.
constexpr double PtPerMm = 72.0 / 25.4;

// A font's numbers, big-endian; 0 past the end of a table that is shorter than it says.
quint8 byteAt(const QByteArray& b, qsizetype at) { return at >= 0 && at < b.size() ? quint8(b.at(at)) : 0; }
quint16 be16(const QByteArray& b, qsizetype at) { return quint16(byteAt(b, at) << 8 | byteAt(b, at + 1)); }
qint16 be16s(const QByteArray& b, qsizetype at) { return qint16(be16(b, at)); }
quint32 be32(const QByteArray& b, qsizetype at) { return quint32(be16(b, at)) << 16 | be16(b, at + 2); }
// Overwrites bytes that must already be there, with no check of the range; add16 and add32 extend
// the array instead.
void put16(QByteArray& b, qsizetype at, quint16 v) { qToBigEndian(v, b.data() + at); }
void put32(QByteArray& b, qsizetype at, quint32 v) { qToBigEndian(v, b.data() + at); }
void add16(QByteArray& b, quint16 v) { char c[2]; qToBigEndian(v, c); b.append(c, 2); }
void add32(QByteArray& b, quint32 v) { char c[4]; qToBigEndian(v, c); b.append(c, 4); }

// A number as PDF writes it: at most three decimals, no exponent.
template <class Bytes>
void num(Bytes& b, double v)
{
    // Rounding to thousandths first leaves whole-number work: 12.05 becomes 12050 and is written
    // "12.05", with no trailing zeros. A value such as -0.0004 rounds to 0 and gets no minus sign.
    long long m = std::llround(v * 1000);
    if (m < 0) { b.push_back('-'); m = -m; }
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, m / 1000).ptr;
    if (const int frac = int(m % 1000)) {
        *end++ = '.';
        *end++ = char('0' + frac / 100);
        if (frac % 100) {
            *end++ = char('0' + frac / 10 % 10);
            if (frac % 10) *end++ = char('0' + frac % 10);
        }
    }
    // This form of append exists in both QByteArray and std::string, so the template serves
    // dictionaries and page contents alike.
    b.append(buf, end - buf);
}

template <class Bytes>
void ints(Bytes& b, long long v)
{
    char buf[24];
    b.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
}

// Compresses in the zlib format that /FlateDecode expects; an empty array means failure.
QByteArray deflated(const char* data, size_t size, int level = Z_DEFAULT_COMPRESSION)
{
    // The upper bound for this size, so one call has room enough; the array is cut to the real
    // length afterwards.
    uLongf len = compressBound(uLong(size));
    QByteArray out(qsizetype(len), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(data), uLong(size), level) != Z_OK)
        return {};
    out.resize(qsizetype(len));
    return out;
}

QByteArray deflated(const QByteArray& raw) { return deflated(raw.constData(), size_t(raw.size())); }

// One compressor for all the pages a thread draws: the pages' content (operators and numbers, much
// alike from page to page) at the fastest level, which costs a fraction of the default's time for a
// file a little larger.
class PageDeflater {
public:
    // The stream's memory is set up once here and reused for later pages through deflateReset.
    PageDeflater() { m_ok = deflateInit(&m_z, Z_BEST_SPEED) == Z_OK; }
    ~PageDeflater() { if (m_ok) deflateEnd(&m_z); }
    // A copy would share the stream's inner state, and both destructors would free it.
    PageDeflater(const PageDeflater&) = delete;
    PageDeflater& operator=(const PageDeflater&) = delete;

    QByteArray operator()(const std::string& raw)
    {
        if (!m_ok || deflateReset(&m_z) != Z_OK) return {};
        // With room for the worst case, a single deflate call finishes the page, so another
        // outcome than Z_STREAM_END is an error.
        QByteArray out(qsizetype(deflateBound(&m_z, uLong(raw.size()))), Qt::Uninitialized);
        // The zlib field isn't const by default, but deflate doesn't write to its input.
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
        m_z.avail_in = uInt(raw.size());
        m_z.next_out = reinterpret_cast<Bytef*>(out.data());
        m_z.avail_out = uInt(out.size());
        // Even an empty page gives some compressed bytes, so the caller can take an empty array as
        // failure.
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END) return {};
        out.resize(qsizetype(m_z.total_out));
        return out;
    }

private:
    z_stream m_z{};
    bool m_ok = false;
};

// A TrueType face as the file embeds it: its tables, the glyph of each sign, the advances.
struct Face {
    QString family, style;
    // Raw tables as the font holds them; cvt, fpgm and prep may be empty, since a face can do
    // without hinting.
    QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep, names;
    int upem = 1000, glyphs = 0;
    bool longLoca = false;
    // Has 65536 entries, so a UTF-16 code unit can index it directly; 0 means that the face lacks
    // the sign.
    std::vector<quint16> glyphOf; // by UTF-16 code unit
    std::vector<quint16> advance; // by glyph, font units
    double ascent = 0, descent = 0; // per pixel of size, as the painter places a line

    // False when the face can't be embedded as TrueType, for example one without glyf and loca
    // tables. The Face is then not to be used.
    bool load(const QRawFont& rf)
    {
        family = rf.familyName();
        style = rf.styleName();
        head = rf.fontTable("head");
        hhea = rf.fontTable("hhea");
        maxp = rf.fontTable("maxp");
        hmtx = rf.fontTable("hmtx");
        loca = rf.fontTable("loca");
        glyf = rf.fontTable("glyf");
        cvt = rf.fontTable("cvt ");
        fpgm = rf.fontTable("fpgm");
        prep = rf.fontTable("prep");
        names = rf.fontTable("name");
        // The sizes cover the fixed fields read from these tables below and in writeFace.
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty()) return false;
        upem = be16(head, 18);
        longLoca = be16s(head, 50) == 1;
        glyphs = be16(maxp, 4);
        const int metrics = be16(hhea, 34);
        // The loca table has one entry more than there are glyphs, so that the end of the last
        // glyph can be read as the start of the next.
        if (upem <= 0 || glyphs <= 0 || metrics <= 0 || hmtx.size() < metrics * 4 || loca.size() < (glyphs + 1) * (longLoca ? 4 : 2)) return false;
        advance.resize(size_t(glyphs));
        // Glyphs past the last full metric share its advance: with 3 metrics, glyph 5 reads entry
        // 2 at byte 8.
        for (int g = 0; g < glyphs; ++g) advance[size_t(g)] = be16(hmtx, 4 * std::min(g, metrics - 1));
        // Works on a copy, so the caller's size stays. At a pixel size of one em the ascent comes
        // in font units, and dividing by upem makes it a factor for any size.
        QRawFont units(rf);
        units.setPixelSize(upem);
        ascent = units.ascent() / upem;
        descent = units.descent() / upem;
        return readCmap(rf.fontTable("cmap"));
    }

    // The Unicode subtable of format 4 (the Basic Multilingual Plane).
    bool readCmap(const QByteArray& cmap)
    {
        const int count = be16(cmap, 2);
        qsizetype table = -1;
        for (int i = 0; i < count; ++i) {
            const int platform = be16(cmap, 4 + 8 * i), encoding = be16(cmap, 6 + 8 * i);
            const qsizetype at = be32(cmap, 8 + 8 * i);
            // Takes the first format 4 table that is marked as Unicode, or as Windows with the
            // Unicode BMP encoding.
            if (be16(cmap, at) == 4 && (platform == 0 || (platform == 3 && encoding == 1))) { table = at; break; }
        }
        if (table < 0) return false;
        glyphOf.assign(65536, 0);
        // The field holds twice the number of segments.
        const int segments = be16(cmap, table + 6) / 2;
        // The four arrays follow one another; the extra 2 skips the padding word after the end
        // codes.
        const qsizetype ends = table + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        for (int s = 0; s < segments; ++s) {
            const int end = be16(cmap, ends + 2 * s), start = be16(cmap, starts + 2 * s);
            const quint16 delta = be16(cmap, deltas + 2 * s), range = be16(cmap, ranges + 2 * s);
            // The int counter can pass 0xffff without wrapping; that code itself is left out, as
            // it just closes the segment list.
            for (int c = start; c <= end && c < 0xffff; ++c) {
                quint16 g = 0;
                // The sum wraps at 16 bits: code 0x41 with delta 0xffe4 gives glyph 0x25. In the
                // other case the range offset counts from its own place in the table, and a 0
                // found there stays 0.
                if (range == 0) g = quint16(c + delta);
                else if ((g = be16(cmap, ranges + 2 * s + range + 2 * (c - start))) != 0) g = quint16(g + delta);
                // A glyph number beyond the face's count becomes 0, so later indexing by glyph
                // stays in range.
                glyphOf[size_t(c)] = g < glyphs ? g : 0;
            }
        }
        return true;
    }

    // The face's PostScript name (name 6 of its names), else its family and style.
    QByteArray postScriptName() const
    {
        const qsizetype count = be16(names, 2), strings = be16(names, 4);
        for (qsizetype i = 0; i < count; ++i) {
            // Name records are 12 bytes each and follow a 6-byte header; their strings lie in a
            // shared area further on.
            const qsizetype at = 6 + 12 * i;
            const int platform = be16(names, at), id = be16(names, at + 6), length = be16(names, at + 8);
            const qsizetype from = strings + be16(names, at + 10);
            if (id != 6 || length == 0 || from + length > names.size()) continue;
            QByteArray out;
            // Macintosh names (platform 1) have one byte per sign, the others two.
            for (qsizetype k = 0; k < length; k += platform == 1 ? 1 : 2) {
                const char c = char(platform == 1 ? byteAt(names, from + k) : be16(names, from + k));
                // Blanks, control signs and PDF delimiters are dropped, since the result is
                // written as a PDF name without escapes.
                if (c > ' ' && c < 127 && !strchr("[](){}<>/%", c)) out.append(c);
            }
            if (!out.isEmpty()) return out;
        }
        // Family "DejaVu Sans" with style "Bold" becomes DejaVuSans-Bold.
        QString full = family;
        if (!style.isEmpty() && style != QLatin1String("Regular")) full += QLatin1Char('-') + style;
        return full.remove(QLatin1Char(' ')).toLatin1();
    }

    // The short form of loca stores half the offset: an entry of 50 means byte 100.
    quint32 glyphStart(int g) const { return longLoca ? be32(loca, 4 * g) : quint32(be16(loca, 2 * g)) * 2; }

    // The font file with only the glyphs used (and the parts of composite ones); the others empty, so
    // the glyph numbers stay those of the full font.
    QByteArray subset(std::vector<char> used) const
    {
        // Glyph 0, the sign for a missing glyph, has to be in a font file. The parameter is a
        // copy, so the caller's marks don't change.
        used[0] = 1;
        for (int g = 0; g < glyphs; ++g) {
            if (!used[size_t(g)]) continue;
            // a composite glyph names its parts, which are kept too (a part may come after it or before)
            std::vector<int> todo{g};
            while (!todo.empty()) {
                const int at = todo.back();
                todo.pop_back();
                const quint32 from = glyphStart(at), to = glyphStart(at + 1);
                // Empty glyphs and simple ones have no parts; a negative contour count marks a
                // composite.
                if (to <= from || be16s(glyf, from) >= 0) continue;
                // The part list begins after the 10-byte glyph header.
                qsizetype p = from + 10;
                // Bit 0x20 says that another part follows; starting with it set gets the loop
                // going.
                for (quint16 flags = 0x20; flags & 0x20;) {
                    flags = be16(glyf, p);
                    const int part = be16(glyf, p + 2);
                    // Steps over flags and glyph number (4 bytes), the two arguments (4 bytes as
                    // words, else 2) and an optional scale of 2, 4 or 8 bytes. Flags of 0x21 give
                    // 4 + 4 + 0 = 8.
                    p += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
                    // Marking a part before it is queued keeps it from being queued twice, so
                    // parts that refer to each other can't loop.
                    if (part < glyphs && !used[size_t(part)]) {
                        used[size_t(part)] = 1;
                        todo.push_back(part);
                    }
                    if (p >= to) break;
                }
            }
        }
        QByteArray newGlyf, newLoca;
        for (int g = 0; g < glyphs; ++g) {
            // The offset is noted before the glyph is copied, so an unused glyph has the same
            // start as the next one and thus length 0.
            add32(newLoca, quint32(newGlyf.size()));
            if (!used[size_t(g)]) continue;
            const quint32 from = glyphStart(g), to = glyphStart(g + 1);
            if (to > from && to <= quint32(glyf.size())) newGlyf.append(glyf.constData() + from, to - from);
            while (newGlyf.size() % 4) newGlyf.append('\0');
        }
        add32(newLoca, quint32(newGlyf.size()));
        QByteArray newHead = head;
        // The adjustment field must be 0 while the checksums are taken; its real value is set at
        // the very end.
        put32(newHead, 8, 0);
        // Offsets in the new loca are 32-bit, whatever the source font used, and head has to say
        // so.
        put16(newHead, 50, 1);
        // Kept in tag order, as the table directory requires. There is no cmap, because the page
        // contents name glyphs by number.
        std::vector<std::pair<QByteArray, const QByteArray*>> tables{
            {"cvt ", &cvt}, {"fpgm", &fpgm}, {"glyf", &newGlyf}, {"head", &newHead}, {"hhea", &hhea},
            {"hmtx", &hmtx}, {"loca", &newLoca}, {"maxp", &maxp}, {"prep", &prep}};
        tables.erase(std::remove_if(tables.begin(), tables.end(), [](const auto& t) { return t.second->isEmpty(); }), tables.end());
        const auto n = quint16(tables.size());
        quint16 power = 1, log = 0;
        // Finds the largest power of two up to n for the search fields: 9 tables give 8 and 3, so
        // the three fields are 128, 3 and 16.
        while (power * 2 <= n) { power *= 2; ++log; }
        QByteArray out;
        add32(out, 0x00010000);
        add16(out, n);
        add16(out, quint16(power * 16));
        add16(out, log);
        add16(out, quint16(n * 16 - power * 16));
        // Adds up big-endian 32-bit words, a short last word being filled with zeros; overflow
        // wraps, as the font format wants.
        const auto checksum = [](const QByteArray& b) {
            quint32 sum = 0;
            for (qsizetype i = 0; i < b.size(); i += 4) {
                quint32 word = 0;
                for (int k = 0; k < 4; ++k) word = (word << 8) | (i + k < b.size() ? quint8(b[i + k]) : 0);
                sum += word;
            }
            return sum;
        };
        // Data starts after the 12-byte header and 16 bytes per table, so at byte 156 for 9
        // tables.
        quint32 offset = quint32(12 + 16 * n);
        for (const auto& [tag, data] : tables) {
            out.append(tag);
            add32(out, checksum(*data));
            add32(out, offset);
            add32(out, quint32(data->size()));
            // Rounds up to 4 as the padding below does; the two must agree, or the directory would
            // point to wrong places.
            offset += quint32((data->size() + 3) & ~3);
        }
        qsizetype headAt = 0;
        for (const auto& [tag, data] : tables) {
            if (tag == "head") headAt = out.size();
            out.append(*data);
            while (out.size() % 4) out.append('\0');
        }
        // Set last, because it depends on the sum over the finished file with this field still 0.
        put32(out, headAt + 8, 0xB1B0AFBA - checksum(out));
        return out;
    }
};

// What a run of pages used of each face: the sign each glyph stands for (0: not used).
using Usage = std::vector<std::vector<char16_t>>;

// Filled by makePlan before the threads start and then just read, so they share it without a lock.
// The document is held by reference and must outlive the plan.
struct Plan {
    const Document& doc;
    std::vector<Face> faces;
    std::vector<int> faceOf;                  // by the document's font
    std::map<const QImage*, int> images;      // by picture, in the order met
    double height = 0;                        // of the sheet in points
};

class PageDrawer {
public:
    // The usage is written without a lock, so a drawer needs one that no other thread touches.
    PageDrawer(const Plan& plan, Usage& usage) : m_plan(plan), m_usage(usage) {}

    // The page's content; false when a text holds a sign its font lacks.
    bool draw(const Page& page, std::string& out)
    {
        m_out = &out;
        // A PDF page starts with black and a line width of 1. Resetting the remembered state here
        // matches that; values left from the page before would suppress operators this page needs.
        m_fill = m_stroke = 0xff000000;
        m_width = 1;
        out.reserve(16384);
        // Turns the y axis over, so that positions can be given from the top left down, as the
        // layout has them.
        out.append("1 0 0 -1 0 ");
        num(out, m_plan.height);
        out.append(" cm\n");
        for (const DrawItem& it : page.items) {
            const QRectF r(it.rect.x() * PtPerMm, it.rect.y() * PtPerMm, it.rect.width() * PtPerMm, it.rect.height() * PtPerMm);
            switch (it.kind) {
            case DrawItem::Text:
                if (it.fill) fillRect(r, it.fill);
                if (!text(page, it, r)) return false;
                break;
            case DrawItem::Line:
                // Keeps a line at least 0.1 mm thick, since a PDF width of 0 means the thinnest
                // line of the device.
                stroke(it.color, std::max(0.1, it.pen));
                point(r.topLeft(), " m ");
                point(r.bottomRight(), " l S\n");
                break;
            case DrawItem::Rect: case DrawItem::RoundRect: case DrawItem::Ellipse:
                shape(it, r);
                break;
            case DrawItem::Check: {
                stroke(it.color, std::max(0.15, it.pen));
                // The box is a square on the shorter side, centred: in a field of 10 by 6 points
                // it is 6 by 6. The tick's corners are fractions of that side.
                const double s = std::min(r.width(), r.height());
                const QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
                rect(box, " re S\n");
                if (it.checked) {
                    point(QPointF(box.left() + s * 0.2, box.top() + s * 0.55), " m ");
                    point(QPointF(box.left() + s * 0.42, box.top() + s * 0.78), " l ");
                    point(QPointF(box.left() + s * 0.82, box.top() + s * 0.22), " l S\n");
                }
                break;
            }
            case DrawItem::Image:
                if (it.image()) {
                    // A PDF picture fills the unit square with its top at y = 1. The negative
                    // height, starting from the lower edge, sets it upright on the flipped page,
                    // and q and Q keep this matrix from affecting later items.
                    out.append("q ");
                    num(out, r.width());
                    out.append(" 0 0 ");
                    num(out, -r.height());
                    out.push_back(' ');
                    point(QPointF(r.left(), r.bottom()), " cm /Im");
                    ints(out, m_plan.images.at(it.image()));
                    out.append(" Do Q\n");
                }
                break;
            case DrawItem::Barcode: case DrawItem::Chart:
                // makePlan already refuses these kinds; returning false here keeps a page from
                // being written without them.
                return false;
            }
        }
        return true;
    }

private:
    void point(const QPointF& p, const char* then)
    {
        num(*m_out, p.x());
        m_out->push_back(' ');
        num(*m_out, p.y());
        m_out->append(then);
    }
    void rect(const QRectF& r, const char* then)
    {
        point(r.topLeft(), " ");
        num(*m_out, r.width());
        m_out->push_back(' ');
        num(*m_out, r.height());
        m_out->append(then);
    }
    void color(QRgb c, const char* op)
    {
        num(*m_out, qRed(c) / 255.0);
        m_out->push_back(' ');
        num(*m_out, qGreen(c) / 255.0);
        m_out->push_back(' ');
        num(*m_out, qBlue(c) / 255.0);
        m_out->append(op);
    }
    void fillColor(QRgb c)
    {
        // An unchanged colour is not written again. This works as long as fill colours are set
        // through this method alone, so that m_fill matches the page's state.
        if (c == m_fill) return;
        color(c, " rg\n");
        m_fill = c;
    }
    void stroke(QRgb c, double penMm)
    {
        if (c != m_stroke) {
            color(c, " RG\n");
            m_stroke = c;
        }
        const double w = penMm * PtPerMm;
        // The tolerance is far below the three decimals that num writes.
        if (std::abs(w - m_width) > 1e-9) {
            num(*m_out, w);
            m_out->append(" w\n");
            m_width = w;
        }
    }
    void fillRect(const QRectF& r, QRgb c)
    {
        fillColor(c);
        rect(r, " re f\n");
    }
    void curve(const QPointF& a, const QPointF& b, const QPointF& c)
    {
        point(a, " ");
        point(b, " ");
        point(c, " c\n");
    }
    void shape(const DrawItem& it, const QRectF& r)
    {
        const bool pen = it.pen > 0, fill = it.fill != 0;
        // No outline and no fill: a path without a paint operator must not be started.
        if (!pen && !fill) return;
        if (pen) stroke(it.color, it.pen);
        if (fill) fillColor(it.fill);
        // B fills and strokes, S just strokes, f just fills.
        const char* paint = pen && fill ? "B\n" : pen ? "S\n" : "f\n";
        if (it.kind == DrawItem::Rect) {
            rect(r, " re ");
            m_out->append(paint);
            return;
        }
        // quarter circles as Bézier curves: the ellipse's four, or the rounded corners (1.5 mm)
        constexpr double K = 0.5522847498;
        // Capped at half the width, so the corners of a narrow box meet but don't overlap; the
        // height is treated alike.
        const double rx = it.kind == DrawItem::Ellipse ? r.width() / 2 : std::min(1.5 * PtPerMm, r.width() / 2);
        const double ry = it.kind == DrawItem::Ellipse ? r.height() / 2 : std::min(1.5 * PtPerMm, r.height() / 2);
        const double l = r.left(), t = r.top(), ri = r.right(), b = r.bottom();
        point(QPointF(l + rx, t), " m ");
        // The straight piece is left out where two curves already meet, as on an ellipse.
        if (ri - rx > l + rx) point(QPointF(ri - rx, t), " l ");
        curve(QPointF(ri - rx + K * rx, t), QPointF(ri, t + ry - K * ry), QPointF(ri, t + ry));
        if (b - ry > t + ry) point(QPointF(ri, b - ry), " l ");
        curve(QPointF(ri, b - ry + K * ry), QPointF(ri - rx + K * rx, b), QPointF(ri - rx, b));
        if (ri - rx > l + rx) point(QPointF(l + rx, b), " l ");
        curve(QPointF(l + rx - K * rx, b), QPointF(l, b - ry + K * ry), QPointF(l, b - ry));
        if (b - ry > t + ry) point(QPointF(l, t + ry), " l ");
        curve(QPointF(l, t + ry - K * ry), QPointF(l + rx - K * rx, t), QPointF(l + rx, t));
        m_out->append("h ");
        m_out->append(paint);
    }

    // Draws the text as a single line of glyph numbers. False gives up the whole direct output,
    // because a sign is missing in the face.
    bool text(const Page& page, const DrawItem& it, const QRectF& r)
    {
        const QString s = m_plan.doc.textOf(page, it);
        if (s.isEmpty()) return true;
        const int f = m_plan.faceOf[size_t(it.font)];
        const Face& face = m_plan.faces[size_t(f)];
        std::vector<char16_t>& used = m_usage[size_t(f)];
        // A member so that its memory is reused from text to text.
        m_glyphs.clear();
        long units = 0;
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            const quint16 g = u < 0x20 ? 0 : face.glyphOf[u];
            if (g == 0) return false;
            m_glyphs.push_back(g);
            units += face.advance[g];
            // Remembered for the text extraction map in writeFace. If two signs share a glyph, the
            // later one wins.
            used[g] = u;
        }
        const double size = m_plan.doc.fonts[size_t(it.font)].size * it.fontScale;
        // Font units to points: 5120 units at size 10 with 2048 units per em are 25 points.
        const double w = double(units) * size / face.upem;
        // The text keeps 0.2 mm from both sides of its box.
        const double left = r.left() + 0.2 * PtPerMm, right = r.right() - 0.2 * PtPerMm;
        double x = left;
        if (it.align & Qt::AlignRight) x = right - w;
        else if (it.align & Qt::AlignHCenter) x = (left + right - w) / 2;
        // Centres the line's ascent and descent in the box. With ascent 0.9, descent 0.2 and size
        // 10 the baseline lies 3.5 points below the centre, which leaves 5.5 points of line on
        // either side.
        const double baseline = r.center().y() + (face.ascent - face.descent) * size / 2;
        fillColor(it.color);
        std::string& out = *m_out;
        out.append("BT /F");
        ints(out, f);
        out.push_back(' ');
        num(out, size);
        // The -1 turns the glyphs upright again, since the page's y axis is flipped.
        out.append(" Tf 1 0 0 -1 ");
        point(QPointF(x, baseline), " Tm <");
        static const char hex[] = "0123456789ABCDEF";
        for (quint16 g : m_glyphs) {
            // Four hex digits per glyph, matching the two-byte codes of Identity-H: glyph 0x25 is
            // written 0025.
            const char d[4] = {hex[g >> 12], hex[(g >> 8) & 15], hex[(g >> 4) & 15], hex[g & 15]};
            out.append(d, 4);
        }
        out.append("> Tj ET\n");
        return true;
    }

    const Plan& m_plan;
    Usage& m_usage;
    std::string* m_out = nullptr;
    std::vector<quint16> m_glyphs;
    QRgb m_fill = 0, m_stroke = 0;
    double m_width = 1;
};

// The page contents set no transparency, so makePlan refuses colours that need it; pictures have
// their own mask.
bool opaque(QRgb c) { return qAlpha(c) == 255; }

// The faces of the document's fonts and its pictures; false when something only the painter draws.
bool makePlan(Plan& plan)
{
    const Document& doc = plan.doc;
    std::map<std::pair<QString, QString>, int> byName;
    for (const FontSpec& spec : doc.fonts) {
        // PageDrawer writes no underlines.
        if (spec.underline) return false;
        const QRawFont rf = QRawFont::fromFont(makeFont(spec));
        if (!rf.isValid()) return false;
        // Keyed by the face that was really found, after substitution, so fonts that differ in
        // size alone share one embedded face.
        const auto key = std::make_pair(rf.familyName(), rf.styleName());
        auto found = byName.find(key);
        if (found == byName.end()) {
            Face face;
            if (!face.load(rf)) return false;
            found = byName.emplace(key, int(plan.faces.size())).first;
            plan.faces.push_back(std::move(face));
        }
        // One entry per document font, in the same order, so a text's font number can index it.
        plan.faceOf.push_back(found->second);
    }
    for (const Page& page : doc.pages)
        for (const DrawItem& it : page.items) {
            switch (it.kind) {
            case DrawItem::Text:
                // Checking the font number here lets PageDrawer index its arrays without a test.
                if (it.font < 0 || size_t(it.font) >= doc.fonts.size() || !opaque(it.color) || (it.fill && !opaque(it.fill))) return false;
                break;
            case DrawItem::Line: case DrawItem::Check:
                if (!opaque(it.color)) return false;
                break;
            case DrawItem::Rect: case DrawItem::RoundRect: case DrawItem::Ellipse:
                // The line colour matters just when there is an outline to draw.
                if ((it.pen > 0 && !opaque(it.color)) || (it.fill && !opaque(it.fill))) return false;
                break;
            case DrawItem::Image:
                if (it.image() && it.image()->isNull()) return false;
                // A picture met again keeps its first number, so it is embedded once however often
                // it is placed.
                if (it.image()) plan.images.emplace(it.image(), int(plan.images.size()));
                break;
            case DrawItem::Barcode: case DrawItem::Chart:
                return false;
            }
        }
    plan.height = doc.height * PtPerMm;
    return true;
}

// A text string of the information dictionary: UTF-16 with its byte-order mark.
QByteArray pdfText(const QString& s)
{
    QByteArray b("<FEFF");
    // Setting bit 16 forces five hex digits, and dropping the first leaves four with leading
    // zeros: "A" is 0x10041 and becomes 0041.
    for (const QChar c : s) b.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    b.append('>');
    return b;
}

// Collects object bodies; an object's number is its place in the list plus 1. The bodies carry no
// "obj" framing, as file adds it.
class Objects {
public:
    // Hands out a number before the body is known, so that pages can name the tree and resources
    // that are finished later. The body must be given with set before file is called.
    int reserve() { m_bodies.emplace_back(); return int(m_bodies.size()); }
    void set(int n, QByteArray body) { m_bodies[size_t(n - 1)] = std::move(body); }
    int add(QByteArray body) { m_bodies.push_back(std::move(body)); return int(m_bodies.size()); }
    static QByteArray stream(const QByteArray& dict, const QByteArray& data)
    {
        // The length counts the data alone, not the line end before "endstream".
        QByteArray b = "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n";
        b.append(data);
        b.append("\nendstream");
        return b;
    }
    QByteArray file(int root, int info) const
    {
        // The bytes above 127 in the second line tell other programs that the file is binary.
        QByteArray out("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
        std::vector<qsizetype> at;
        at.reserve(m_bodies.size());
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            at.push_back(out.size());
            ints(out, qint64(i + 1));
            out.append(" 0 obj\n");
            out.append(m_bodies[i]);
            out.append("\nendobj\n");
        }
        const qsizetype xref = out.size();
        // The size is one more than the number of objects, because the free entry 0 counts too.
        out.append("xref\n0 " + QByteArray::number(qint64(m_bodies.size() + 1)) + "\n0000000000 65535 f \n");
        for (qsizetype a : at) out.append(QByteArray::number(a).rightJustified(10, '0') + " 00000 n \n");
        out.append("trailer\n<< /Size " + QByteArray::number(qint64(m_bodies.size() + 1)) + " /Root " + QByteArray::number(root) +
                   " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
        return out;
    }

private:
    std::vector<QByteArray> m_bodies;
};

// The objects of one embedded face: the composite font, its glyphs' widths and signs, the subset.
int writeFace(Objects& objects, const Face& face, const std::vector<char16_t>& used, int index)
{
    // The marks cover the glyphs drawn; subset adds glyph 0 and the parts of composites itself.
    std::vector<char> keep(used.size());
    for (size_t g = 0; g < used.size(); ++g) keep[g] = used[g] != 0;
    const QByteArray program = face.subset(keep);
    // /Length1 is the length of the font before compression.
    const int file = objects.add(Objects::stream("/Length1 " + QByteArray::number(program.size()) + " /Filter /FlateDecode", deflated(program)));
    // the subset's name: six letters of its own before the face's
    QByteArray name;
    // Derived from the face's index, lowest letter first, so the faces of a file get different
    // names: index 0 gives BYYFAA.
    for (int i = 0, v = index * 7919 + 104729; i < 6; ++i, v /= 26) name.append(char('A' + v % 26));
    name.append('+');
    name.append(face.postScriptName());
    // PDF gives font measures in thousandths of an em: 1024 units of 2048 become 500.
    const double k = 1000.0 / face.upem;
    // Flag 32 stands for a font with the usual Latin signs, and 96 adds the italic bit.
    QByteArray d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                   QByteArray::number(face.style.contains(QLatin1String("Italic")) || face.style.contains(QLatin1String("Oblique")) ? 96 : 32) +
                   " /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        num(d, be16s(face.head, 36 + 2 * i) * k);
        d.append(i < 3 ? " " : "]");
    }
    d.append(" /ItalicAngle 0 /Ascent ");
    num(d, be16s(face.hhea, 4) * k);
    d.append(" /Descent ");
    num(d, be16s(face.hhea, 6) * k);
    d.append(" /CapHeight ");
    num(d, be16s(face.hhea, 4) * k);
    d.append(" /StemV 80 /FontFile2 " + QByteArray::number(file) + " 0 R >>");
    const int descriptor = objects.add(d);
    // Neighbouring glyphs share a list that starts with the first one's number: glyphs 5, 6 and 9
    // give "[5 [w5 w6 ] 9 [w9 ] ]".
    QByteArray widths = "[";
    for (size_t g = 0; g < used.size();) {
        if (!keep[g]) { ++g; continue; }
        ints(widths, qint64(g));
        widths.append(" [");
        for (; g < used.size() && keep[g]; ++g) {
            num(widths, face.advance[g] * k);
            widths.append(' ');
        }
        widths.append("] ");
    }
    widths.append(']');
    // The identity map makes the codes in the text plain glyph numbers, which works because subset
    // leaves the numbering as it was.
    const int cid = objects.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                                QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>");
    std::vector<std::pair<int, char16_t>> signs;
    for (size_t g = 0; g < used.size(); ++g)
        if (used[g]) signs.emplace_back(int(g), used[g]);
    // Maps glyph numbers back to signs, so that text can be searched and copied from the file.
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 signs are written as 100, 100 and 50.
    for (size_t i = 0; i < signs.size(); i += 100) {
        const size_t n = std::min<size_t>(100, signs.size() - i);
        cmap.append(QByteArray::number(qint64(n)) + " beginbfchar\n");
        for (size_t j = i; j < i + n; ++j)
            cmap.append("<" + QByteArray::number(signs[j].first | 0x10000, 16).mid(1) + "> <" +
                        QByteArray::number(int(signs[j].second) | 0x10000, 16).mid(1) + ">\n");
        cmap.append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    const int unicode = objects.add(Objects::stream("/Filter /FlateDecode", deflated(cmap)));
    return objects.add("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
                       QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>");
}

int writeImage(Objects& objects, const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray raw;
    raw.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    // Copied row by row, because QImage pads its rows to 4 bytes: a row 5 pixels wide has 15 bytes
    // of colour in 16.
    for (int y = 0; y < rgb.height(); ++y) raw.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    const QByteArray size = "/Width " + QByteArray::number(rgb.width()) + " /Height " + QByteArray::number(rgb.height());
    QByteArray mask;
    if (image.hasAlphaChannel()) {
        // This format keeps the alpha in a known place whatever the picture's own format is.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        QByteArray alpha;
        alpha.reserve(qsizetype(argb.width()) * argb.height());
        bool seeThrough = false;
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                alpha.append(char(qAlpha(line[x])));
                seeThrough = seeThrough || qAlpha(line[x]) != 255;
            }
        }
        // A picture whose pixels are all opaque gets no mask, even if its format has alpha. The
        // mask becomes an object first, as the picture's dictionary needs its number.
        if (seeThrough)
            mask = " /SMask " + QByteArray::number(objects.add(Objects::stream(
                                    "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                    deflated(alpha)))) + " 0 R";
    }
    return objects.add(Objects::stream("/Type /XObject /Subtype /Image " + size +
                                           " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true /Filter /FlateDecode" + mask,
                                       deflated(raw)));
}

} // namespace

// Returns an empty array when the document has no pages, is a chart, holds something the direct
// way can't draw, or fails in compression. A thread count of 0 or less means as many as the
// machine suggests.
QByteArray writeDirectPdf(const Document& doc, int threads)
{
    Plan plan{doc, {}, {}, {}, 0};
    if (doc.pages.empty() || doc.isChart || !makePlan(plan)) return {};
    const int pages = doc.pageCount();
    constexpr int PagesPerTask = 8;
    if (threads <= 0) threads = QThread::idealThreadCount();
    // No more threads than batches of pages: 20 pages make 3 batches, so at most 3 threads.
    threads = std::max(1, std::min(threads, (pages + PagesPerTask - 1) / PagesPerTask));

    // the pages' content drawn side by side, each thread taking the next few pages
    std::vector<QByteArray> contents(static_cast<size_t>(pages));
    // One record per thread, sized before the threads start; they write to different elements and
    // need no lock.
    std::vector<Usage> usage(static_cast<size_t>(threads));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&](int t) {
        Usage& mine = usage[size_t(t)];
        // Gives this thread a zeroed entry per glyph of each face before its drawer uses them.
        for (const Face& f : plan.faces) mine.emplace_back(size_t(f.glyphs), char16_t(0));
        PageDrawer drawer(plan, mine);
        PageDeflater deflate;
        std::string raw;
        // Taking the next start is atomic, so no page is drawn twice. Contents go into the page's
        // own slot, which keeps the page order whichever thread finishes first.
        for (int from; !failed && (from = next.fetch_add(PagesPerTask)) < pages;)
            for (int i = from; i < std::min(pages, from + PagesPerTask) && !failed; ++i) {
                raw.clear();
                // A failure in one page stops the other threads at their next page.
                if (!drawer.draw(doc.pages[size_t(i)], raw)) failed = true;
                else if ((contents[size_t(i)] = deflate(raw)).isEmpty()) failed = true;
            }
    };
    std::vector<std::thread> workers;
    // The calling thread does the work of thread 0 itself, so one fewer is started.
    workers.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t) workers.emplace_back(work, t);
    work(0);
    // Contents, usage and the failure mark may be read only after the threads have ended.
    for (std::thread& w : workers) w.join();
    if (failed) return {};

    Objects objects;
    // These four are referred to by objects written before their own bodies are complete.
    const int catalog = objects.reserve(), tree = objects.reserve(), info = objects.reserve(), resources = objects.reserve();
    QByteArray kids;
    QByteArray box = "[0 0 ";
    num(box, doc.width * PtPerMm);
    box.append(' ');
    num(box, plan.height);
    box.append(']');
    for (int i = 0; i < pages; ++i) {
        const int content = objects.add(Objects::stream("/Filter /FlateDecode", contents[size_t(i)]));
        // The bytes are now in the object list, so the slot is emptied to hold down memory on long
        // documents.
        contents[size_t(i)].clear();
        // The pages share one resources object, so the names /F0 or /Im0 mean the same on each of
        // them.
        const int page = objects.add("<< /Type /Page /Parent " + QByteArray::number(tree) + " 0 R /MediaBox " + box + " /Contents " +
                                     QByteArray::number(content) + " 0 R /Resources " + QByteArray::number(resources) + " 0 R >>");
        kids.append(QByteArray::number(page) + " 0 R ");
    }
    QByteArray fonts, pictures;
    for (size_t f = 0; f < plan.faces.size(); ++f) {
        // Merges what the threads recorded, so a face is embedded once with the glyphs of the
        // whole document.
        std::vector<char16_t> used(size_t(plan.faces[f].glyphs), 0);
        bool any = false;
        for (const Usage& u : usage)
            for (size_t g = 0; g < used.size(); ++g)
                if (u[f][g]) { used[g] = u[f][g]; any = true; }
        // A face that no text used is left out. The name keeps the face's index, which is what
        // PageDrawer wrote after /F.
        if (any) fonts.append("/F" + QByteArray::number(qint64(f)) + ' ' + QByteArray::number(writeFace(objects, plan.faces[f], used, int(f))) + " 0 R ");
    }
    for (const auto& [image, n] : plan.images)
        pictures.append("/Im" + QByteArray::number(n) + ' ' + QByteArray::number(writeImage(objects, *image)) + " 0 R ");
    // Filled in at the end, when the numbers of fonts, pictures and pages are known.
    objects.set(resources, "<< /Font << " + fonts + ">> /XObject << " + pictures + ">> >>");
    objects.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    objects.set(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(tree) + " 0 R >>");
    // The trailing Z marks the time as UTC, so the clock is read in UTC as well.
    objects.set(info, "<< /Title " + pdfText(doc.title) + " /Creator (Corvan) /Producer (Corvan) /CreationDate (D:" +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>");
    return objects.file(catalog, info);
}

} // namespace corvan::report
