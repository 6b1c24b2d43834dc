/*
 * Draws laid-out pages with a QPainter and turns them into images, PDF and TIFF files or print
 * jobs. Item positions are in millimetres, and each output supplies its own scale k in device
 * units per millimetre, so one page loop serves them all. A PaintState carries the fonts and the
 * last font and colour from item to item; code that sets the painter's pen or font itself must
 * mark them as unknown. PDF export tries the direct writer first, then parts drawn on several
 * threads and joined, then a single painter pass. File exports report success only after commit()
 * succeeds.
 */
#include "platform/report/Render.h"

#include "platform/report/Chart.h"
#include "platform/report/Fonts.h"
#include "platform/report/PdfJoin.h"
#include "platform/report/PdfWriter.h"
#include "values/PrivateFiles.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <zlib.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace corvan::report {

namespace {

// Setter and printDocument share this one object; while it is empty, Qt's own print dialog is
// shown.
PrintDialogHook& dialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

// Called for the output file name of a job; while it is empty, jobs go to the printer as it is set
// up.
VirtualPrinter& virtualPrinter()
{
    static VirtualPrinter next;
    return next;
}

// Fonts and metrics of one drawing pass; the same font and colour are not set again item after item.
struct PaintState {
    std::vector<QFont> fonts;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics;
    // Keyed by font index and pixel size, because fontScale and the page scale both change the
    // size; a list in one font at one scale needs a single entry.
    std::map<std::pair<int, double>, QRawFont> raw;
    // -1 equals no font index, so the next text sets its font whatever the painter holds.
    int currentFont = -1;
    double currentScale = 1;
    double currentToDevice = 1;
    QRgb currentColor = 0;
    // A flag of its own is needed because any QRgb value, 0 included, can be a real colour.
    bool colorSet = false;
};

void drawText(QPainter& p, const Document& doc, const Page& page, const DrawItem& it, const QRectF& r, PaintState& st, double pxPerMm)
{
    // A fill of 0 means no background. Filling comes before the return for empty text, so a blank
    // cell keeps its colour.
    if (it.fill) p.fillRect(r, QColor::fromRgba(it.fill));
    const QString text = doc.textOf(page, it);
    if (text.isEmpty()) return;
    // Sizes follow the page's scale, not the device's resolution: a preview zoomed out draws its
    // texts as much smaller as its lines, or they run over their boxes.
    const double toDevice = pxPerMm * 25.4 / p.device()->logicalDpiY();
    // toDevice is 1 when pxPerMm matches the device's logical resolution; a page drawn at half
    // that scale gets 0.5, and a 10-point font is set at 5 points.
    if (it.font != st.currentFont || std::abs(it.fontScale - st.currentScale) > 1e-6 || std::abs(toDevice - st.currentToDevice) > 1e-6) {
        // Scaling starts from a copy of the unscaled font, otherwise the factors would multiply up
        // from one text to the next.
        QFont f = st.fonts[size_t(it.font)];
        f.setPointSizeF(f.pointSizeF() * it.fontScale * toDevice);
        p.setFont(f);
        st.currentFont = it.font;
        st.currentScale = it.fontScale;
        st.currentToDevice = toDevice;
    }
    if (!st.colorSet || st.currentColor != it.color) {
        p.setPen(QColor::fromRgba(it.color));
        st.currentColor = it.color;
        st.colorSet = true;
    }
    // Latin texts go as glyph runs of the font itself: no shaping pass for each of the many short
    // texts of a list; anything the font lacks (or underlined) goes through the full text path.
    const FontSpec& spec = doc.fonts[size_t(it.font)];
    // Both text paths keep the same 0.2 mm margin at each side, so texts in one column line up
    // whichever path draws them.
    const double left = r.left() + 0.2 * pxPerMm, right = r.right() - 0.2 * pxPerMm;
    if (!spec.underline) {
        // pxPerMm * 25.4 is pixels per inch and a point is 1/72 inch: size 10 at 600 dpi gives
        // 83.3 pixels.
        const double px = spec.size * it.fontScale * pxPerMm * 25.4 / 72.0;
        // Comparing doubles exactly is enough here: equal inputs give equal sizes, and a tiny
        // difference would only add another entry.
        auto key = std::make_pair(it.font, px);
        auto found = st.raw.find(key);
        if (found == st.raw.end()) {
            QRawFont rf = QRawFont::fromFont(st.fonts[size_t(it.font)]);
            rf.setPixelSize(px);
            found = st.raw.emplace(key, rf).first;
        }
        const QRawFont& rf = found->second;
        if (rf.isValid()) {
            QList<quint32> glyphs = rf.glyphIndexesForString(text);
            bool complete = !glyphs.isEmpty();
            // Glyph 0 is the font's sign for a missing character. One of them sends the whole text
            // to drawText below, where Qt can take the sign from another font.
            for (quint32 g : glyphs) if (g == 0) { complete = false; break; }
            if (complete) {
                const QList<QPointF> adv = rf.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
                QList<QPointF> pos;
                pos.reserve(glyphs.size());
                double w = 0;
                // Each glyph starts where the advances before it end: advances 5, 6 and 4 give
                // positions 0, 5 and 11 and a width of 15.
                for (const QPointF& a : adv) { pos.append(QPointF(w, 0)); w += a.x(); }
                double x = left;
                // With left 10, right 110 and a width of 15, right alignment starts at 95 and
                // centring at 52.5. A text wider than its box sticks out, since nothing here clips
                // it.
                if (it.align & Qt::AlignRight) x = right - w;
                else if (it.align & Qt::AlignHCenter) x = (left + right - w) / 2;
                // Centres the height from ascent to descent in the box: centre 50, ascent 8 and
                // descent 2 put the baseline at 53, so the text reaches from 45 to 55.
                const double baseline = r.center().y() + (rf.ascent() - rf.descent()) / 2;
                QGlyphRun run;
                run.setRawFont(rf);
                run.setGlyphIndexes(glyphs);
                run.setPositions(pos);
                p.drawGlyphRun(QPointF(x, baseline), run);
                return;
            }
        }
    }
    // TextDontClip lets a long text run over its box, just as the glyph path does.
    const QRectF inner(left, r.top(), right - left, r.height());
    p.drawText(inner, int(it.align | Qt::AlignVCenter) | Qt::TextDontClip | Qt::TextSingleLine, text);
}

} // namespace

namespace {

// One state for every page of a document: the fonts (and the glyph advances they have learnt) are
// made once, not page after page.
void initPaintState(PaintState& st, const Document& doc)
{
    // Keeps the order of doc.fonts, so an item's font number indexes both lists. Call it once on a
    // fresh state, as the fonts are appended.
    st.fonts.reserve(doc.fonts.size());
    for (const FontSpec& f : doc.fonts) st.fonts.push_back(makeFont(f));
    st.metrics.resize(doc.fonts.size());
}

void renderPageWith(QPainter& p, const Document& doc, int pageIndex, double k, PaintState& st);

} // namespace

// Makes the fonts anew at each call; loops over many pages share one state through renderPageWith
// instead.
void renderPage(QPainter& p, const Document& doc, int pageIndex, double k)
{
    PaintState st;
    initPaintState(st, doc);
    renderPageWith(p, doc, pageIndex, k, st);
}

namespace {

// The state must have been prepared by initPaintState for the same document. Items are drawn in
// list order, later ones over earlier ones; a page index out of range draws nothing.
void renderPageWith(QPainter& p, const Document& doc, int pageIndex, double k, PaintState& st)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount()) return;
    const Page& page = doc.pages[size_t(pageIndex)];
    // a new page may start with the painter's defaults
    st.currentFont = -1;
    st.currentScale = 1;
    // The restore() that ended the previous page put the painter's older font and pen back, while
    // the state still remembers the last item's.
    st.colorSet = false;
    auto map = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    p.save();
    for (const DrawItem& it : page.items) {
        const QRectF r = map(it.rect);
        switch (it.kind) {
        case DrawItem::Text:
            drawText(p, doc, page, it, r, st, k);
            break;
        case DrawItem::Line: {
            QPen pen(QColor::fromRgba(it.color));
            // A width of 0 would be a cosmetic pen, one pixel at any resolution and hardly visible
            // at 600 dpi; the 0.1 mm minimum comes to about 2.4 pixels there.
            pen.setWidthF(std::max(0.1, it.pen) * k);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            // The painter now holds the line's pen, so the next text must set its colour even if
            // it equals the remembered one.
            st.colorSet = false;
            // A rectangle without height gives a horizontal line, one without width a vertical
            // line.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case DrawItem::Rect: case DrawItem::RoundRect: case DrawItem::Ellipse: {
            // Unlike a line, a shape with no pen width gets no outline at all, only its fill.
            if (it.pen > 0) {
                QPen pen(QColor::fromRgba(it.color));
                pen.setWidthF(it.pen * k);
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            st.colorSet = false;
            p.setBrush(it.fill ? QBrush(QColor::fromRgba(it.fill)) : QBrush(Qt::NoBrush));
            if (it.kind == DrawItem::Rect) p.drawRect(r);
            else if (it.kind == DrawItem::Ellipse) p.drawEllipse(r);
            else p.drawRoundedRect(r, 1.5 * k, 1.5 * k);
            // The check box below draws its square with whatever brush is set, so a fill left here
            // would colour it.
            p.setBrush(Qt::NoBrush);
            break;
        }
        case DrawItem::Image:
            st.colorSet = false;
            st.currentFont = -1;
            if (it.image()) {
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(r, *it.image());
            }
            break;
        case DrawItem::Barcode:
            st.colorSet = false;
            // The captions set a font of their own on the painter, so the next text may not rely
            // on the remembered one.
            st.currentFont = -1;
            // Width and height are divisors below, so a shape without extent is skipped.
            if (it.barcode() && it.barcode()->width > 0 && it.barcode()->height > 0) {
                const BarcodeShape& b = *it.barcode();
                // The shape has units of its own and is stretched to the item in each direction:
                // 100 units across 200 pixels give sx 2, and a bar at 10 with width 3 lands at 20
                // with width 6.
                const double sx = r.width() / b.width, sy = r.height() / b.height;
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                for (const QRectF& bar : b.bars)
                    p.drawRect(QRectF(r.x() + bar.x() * sx, r.y() + bar.y() * sy, bar.width() * sx, bar.height() * sy));
                p.setBrush(Qt::NoBrush);
                if (!b.texts.empty()) {
                    p.setPen(Qt::black);
                    for (const auto& t : b.texts) {
                        QFont f(QStringLiteral("Liberation Sans"));
                        // setPixelSize accepts only whole sizes above zero, hence the minimum of 1
                        // for tiny previews.
                        f.setPixelSize(std::max(1, int(t.size * sy)));
                        p.setFont(f);
                        const QPointF at(r.x() + t.at.x() * sx, r.y() + t.at.y() * sy);
                        // The box is centred on at.x() and ends a fifth of the text size below
                        // at.y(): size 10 at y 100 spans 90 to 102.
                        QRectF tr(at.x() - r.width() / 2, at.y() - t.size * sy, r.width(), t.size * sy * 1.2);
                        p.drawText(tr, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, t.text);
                    }
                }
            }
            break;
        case DrawItem::Check: {
            st.colorSet = false;
            QPen pen(QColor::fromRgba(it.color));
            pen.setWidthF(std::max(0.15, it.pen) * k);
            p.setPen(pen);
            // The box is the largest square centred in the item: 30 by 20 gives a square of 20
            // with 5 left free on either side.
            const double s = std::min(r.width(), r.height());
            const QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
            p.drawRect(box);
            if (it.checked) {
                // The tick's corners are fractions of the side, and both strokes meet at (0.42,
                // 0.78), so it keeps its form at any size.
                p.drawLine(QPointF(box.left() + s * 0.2, box.top() + s * 0.55), QPointF(box.left() + s * 0.42, box.top() + s * 0.78));
                p.drawLine(QPointF(box.left() + s * 0.42, box.top() + s * 0.78), QPointF(box.left() + s * 0.82, box.top() + s * 0.22));
            }
            break;
        }
        case DrawItem::Chart:
            st.colorSet = false;
            // drawChart works on this same painter, so neither font nor colour is taken as known
            // afterwards.
            st.currentFont = -1;
            if (it.chart()) drawChart(p, *it.chart(), r);
            break;
        }
    }
    p.restore();
}

} // namespace

QImage renderPageImage(const Document& doc, int page, double dpi)
{
    const double k = dpi / 25.4;
    // Adding 0.5 rounds to the nearest pixel: 210 by 297 mm at 96 dpi becomes 794 by 1123.
    QImage img(int(doc.width * k + 0.5), int(doc.height * k + 0.5), QImage::Format_RGB32);
    // drawText divides by the image's logical resolution, which comes from these values. They must
    // agree with k, or the font size set on the painter is wrong.
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    // A new QImage holds undefined pixels, and the page items need not cover the whole sheet.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    renderPage(p, doc, page, k);
    p.end();
    return img;
}

static QPageLayout layoutFor(const Document& doc)
{
    // Qt wants the size upright and the direction apart: a page of 297 by 210 mm becomes 210 by
    // 297 with Landscape. ExactMatch keeps an odd size from turning into a similar standard one.
    const bool landscape = doc.width > doc.height;
    const QSizeF portrait(std::min(doc.width, doc.height), std::max(doc.width, doc.height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Qt's PDF writer takes two buffers of 10 MB for every page it compresses; by default the C library
// gives them back to the system after each page and the next page faults them in again, which costs
// more than drawing the page. Large blocks are kept for reuse instead.
static void keepLargeBlocks()
{
#ifdef __GLIBC__
    // mallopt acts on the whole process, so once is enough, and call_once copes with exports
    // started on several threads.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    });
#endif
}

namespace {

// Must run before a painter begins on the writer, because begin() opens the first page with the
// layout set by then. The parts of a joined file all get the same settings here.
void setUpPdf(QPdfWriter& w, const Document& doc)
{
    w.setResolution(600);
    w.setCreator(QStringLiteral("Corvan"));
    w.setTitle(doc.title);
    w.setPageLayout(layoutFor(doc));
}

// Draws pages [from, to) of the document on the writer; false when it cannot be painted on.
bool drawPdfPages(QPdfWriter& w, const Document& doc, int from, int to)
{
    QPainter p;
    if (!p.begin(&w)) return false;
    const double k = w.resolution() / 25.4;
    // Each call has a state of its own, so parts drawn at the same time share no fonts or cached
    // glyphs.
    PaintState st;
    initPaintState(st, doc);
    for (int i = from; i < to; ++i) {
        // begin() has already opened the first page; a newPage() for it would leave a blank one in
        // front.
        if (i > from) w.newPage();
        renderPageWith(p, doc, i, k, st);
    }
    p.end();
    return true;
}

// Qt's PDF writer draws on one core; a long document is drawn in runs of pages on as many cores as
// the process may use, each run a PDF of its own, and the runs joined. Charts are drawn through a
// graphics scene, which lives on the main thread only.
int pdfPartsFor(const Document& doc, int wanted)
{
    constexpr int MinPagesPerPart = 40;
    // With 8 cores, 500 pages give 8 parts, 100 pages give 2 and 60 pages give 1. A count asked
    // for by the caller skips the 40-page minimum and is limited only by the number of pages.
    if (wanted <= 0) wanted = std::min(QThread::idealThreadCount(), doc.pageCount() / MinPagesPerPart);
    wanted = std::min(wanted, doc.pageCount());
    if (wanted <= 1) return 1;
    for (const Page& page : doc.pages)
        for (const DrawItem& it : page.items)
            if (it.kind == DrawItem::Chart) return 1;
    return wanted;
}

QByteArray drawPdfInParts(const Document& doc, int parts)
{
    std::vector<QByteArray> out(static_cast<size_t>(parts));
    // Holds char rather than bool, because vector<bool> packs its flags into shared words and
    // threads writing neighbouring ones would race.
    std::vector<char> drawn(size_t(parts), 0);
    const int pages = doc.pageCount();
    auto draw = [&](int part) {
        QBuffer buffer(&out[size_t(part)]);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&buffer);
        setUpPdf(w, doc);
        // A part ends on the same formula that starts the next, so no page is lost or doubled: 100
        // pages in 3 parts give [0, 33), [33, 66) and [66, 100). The 64-bit product cannot
        // overflow.
        drawn[size_t(part)] = drawPdfPages(w, doc, int(qint64(pages) * part / parts), int(qint64(pages) * (part + 1) / parts));
    };
    std::vector<std::thread> workers;
    workers.reserve(size_t(parts - 1));
    for (int part = 1; part < parts; ++part) workers.emplace_back(draw, part);
    // The calling thread draws part 0 itself, so one thread fewer is started.
    draw(0);
    // The workers write into local variables of this function, so all must have ended before the
    // results are read or the function returns.
    for (std::thread& t : workers) t.join();
    // One failed part makes the whole result empty, which the caller takes as the sign to draw the
    // document in one pass.
    if (std::find(drawn.begin(), drawn.end(), 0) != drawn.end()) return {};
    return joinPdfParts(out);
}

} // namespace

namespace {

// The direct and the joined route give way to the next only when they return nothing, before any
// byte is written. A failed write ends the export, since a second attempt would append to a
// partial file.
bool writePdfFile(const Document& doc, const QString& path, QString* error, int parts, bool direct)
{
    PrivateSaveFile file(path);
    const auto cannotWrite = [&] {
        if (error) *error = file.errorString().isEmpty() ? QStringLiteral("%1: the file cannot be written").arg(path) : file.errorString();
        return false;
    };
    if (!file.open()) return cannotWrite();
    if (direct) {
        const QByteArray pdf = writeDirectPdf(doc, parts);
        if (!pdf.isEmpty()) {
            // write() returns -1 on failure or the count it managed, so comparing with the size
            // catches both.
            if (file.device()->write(pdf) != pdf.size() || !file.commit()) return cannotWrite();
            return true;
        }
        // what only the painter draws: Qt's writer
    }
    keepLargeBlocks();
    parts = pdfPartsFor(doc, parts);
    bool written = false;
    if (parts > 1) {
        const QByteArray joined = drawPdfInParts(doc, parts);
        if (!joined.isEmpty()) {
            if (file.device()->write(joined) != joined.size()) return cannotWrite();
            written = true;
        }
        // a run that could not be joined: the whole document on one core
    }
    if (!written) {
        // The writer lives only in this block, so it is finished with the device before the size
        // check and commit() below.
        QPdfWriter w(file.device());
        setUpPdf(w, doc);
        if (!drawPdfPages(w, doc, 0, doc.pageCount())) return cannotWrite();
    }
    // Catches a writer that reported no error but produced nothing.
    if (file.device()->size() == 0 || !file.commit()) return cannotWrite();
    return true;
}

} // namespace

bool exportPdf(const Document& doc, const QString& path, QString* error, int parts)
{
    return writePdfFile(doc, path, error, parts, true);
}

bool exportPdfThroughPainter(const Document& doc, const QString& path, QString* error, int parts)
{
    return writePdfFile(doc, path, error, parts, false);
}

// Pages are saved one by one and the first failure stops the loop; files already committed stay,
// and their names remain in files. A document without pages succeeds and writes nothing.
bool exportPng(const Document& doc, const QString& path, double dpi, QString* error, QStringList* files)
{
    const QFileInfo fi(path);
    for (int i = 0; i < doc.pageCount(); ++i) {
        // Three pages for "list.png" become list-1.png, list-2.png and list-3.png; a single page
        // keeps the path as given. A name without a suffix gets png when numbered.
        const QString name = doc.pageCount() == 1 ? path
            : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("-%1.").arg(i + 1) + (fi.suffix().isEmpty() ? QStringLiteral("png") : fi.suffix());
        PrivateSaveFile file(name);
        if (!file.open() || !renderPageImage(doc, i, dpi).save(file.device(), "PNG") || !file.commit()) {
            if (error) *error = QStringLiteral("%1: the file cannot be written").arg(name);
            return false;
        }
        if (files) *files << name;
    }
    return true;
}

namespace {
// Both helpers overwrite bytes in place, so the room must have been appended beforehand.
void put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
} // namespace

// Builds the whole file in memory, because offsets are filled in after the data they point to has
// been placed; the disk is written once at the end.
bool exportTiff(const Document& doc, const QString& path, double dpi, QString* error)
{
    PrivateSaveFile file(path);
    if (!file.open()) {
        if (error) *error = file.errorString();
        return false;
    }
    QFile& f = *file.device();
    // a baseline little-endian TIFF, one deflate-compressed strip per page
    QByteArray out("II*\0\0\0\0\0", 8);
    // Starts at the header's own offset field and then moves to the last four bytes of each
    // directory. Those of the last page stay zero, which ends the chain.
    int linkAt = 4; // where the offset of the next directory goes
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QImage img = renderPageImage(doc, i, dpi).convertToFormat(QImage::Format_RGB888);
        QByteArray raw;
        raw.reserve(img.width() * img.height() * 3);
        // Scan lines are padded to multiples of 4 bytes, so only the pixels are copied: a row 5
        // pixels wide has 15 bytes of data in 16.
        for (int y = 0; y < img.height(); ++y)
            raw.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 3);
        // Holds the worst-case size going in, so compress2 has room enough, and the real size
        // coming out.
        uLongf clen = compressBound(uLong(raw.size()));
        QByteArray comp(int(clen), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(comp.data()), &clen, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 6) != Z_OK) {
            if (error) *error = QStringLiteral("%1: compression failed").arg(path);
            return false;
        }
        comp.resize(int(clen));
        // TIFF expects offsets to be even, hence the padding byte after an odd length.
        if (out.size() % 2) out.append('\0');
        const int dataAt = int(out.size());
        out.append(comp);
        if (out.size() % 2) out.append('\0');
        // Three 16-bit values do not fit the 4-byte value field of an entry, so they stand outside
        // and the entry holds their offset.
        const int bpsAt = int(out.size());
        out.append(QByteArray(6, '\0'));
        put16(out, bpsAt, 8); put16(out, bpsAt + 2, 8); put16(out, bpsAt + 4, 8);
        const int resAt = int(out.size());
        out.append(QByteArray(8, '\0'));
        // The resolution is a fraction over 100, which keeps two decimals: 149.5 dpi is stored as
        // 14950/100. Both directions point to this one pair.
        put32(out, resAt, quint32(dpi * 100)); put32(out, resAt + 4, 100);
        const int ifdAt = int(out.size());
        put32(out, linkAt, quint32(ifdAt));
        struct Entry { quint16 tag, type; quint32 count, value; };
        // TIFF requires entries in ascending order of tag; a new one must go in its place, not at
        // the end.
        const Entry entries[] = {
            {256, 4, 1, quint32(img.width())}, {257, 4, 1, quint32(img.height())}, {258, 3, 3, quint32(bpsAt)},
            {259, 3, 1, 8}, {262, 3, 1, 2}, {273, 4, 1, quint32(dataAt)}, {277, 3, 1, 3},
            {278, 4, 1, quint32(img.height())}, {279, 4, 1, quint32(comp.size())}, {282, 5, 1, quint32(resAt)},
            {283, 5, 1, quint32(resAt)}, {284, 3, 1, 1}, {296, 3, 1, 2}};
        const int n = int(sizeof(entries) / sizeof(entries[0]));
        // A 2-byte count, 12 bytes per entry and the 4-byte link: 162 bytes for these 13 entries.
        out.append(QByteArray(2 + n * 12 + 4, '\0'));
        put16(out, ifdAt, quint16(n));
        for (int e = 0; e < n; ++e) {
            const int at = ifdAt + 2 + e * 12;
            put16(out, at, entries[e].tag);
            put16(out, at + 2, entries[e].type);
            put32(out, at + 4, entries[e].count);
            // A single 16-bit value sits in the first two bytes of the field and the rest stays
            // zero; longer data is given as a 32-bit offset.
            if (entries[e].type == 3 && entries[e].count == 1) put16(out, at + 8, quint16(entries[e].value));
            else put32(out, at + 8, entries[e].value);
        }
        linkAt = ifdAt + 2 + n * 12;
    }
    if (f.write(out) != out.size() || !file.commit()) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString().isEmpty() ? f.errorString() : file.errorString());
        return false;
    }
    return true;
}

void setPrintDialogHook(PrintDialogHook hook) { dialogHook() = std::move(hook); }
void setVirtualPrinter(VirtualPrinter nextFile) { virtualPrinter() = std::move(nextFile); }

// Uses the caller's printer if there is one, otherwise its own. The error text is set only for
// Failed; Cancelled comes solely from the dialog or its hook.
PrintOutcome printDocument(const Document& doc, QWidget* parent, bool askDialog, QString* error, QPrinter* given,
                           const std::function<void(QPrinter&)>& beforePrinting)
{
    keepLargeBlocks();
    QPrinter own(QPrinter::HighResolution);
    QPrinter& printer = given ? *given : own;
    printer.setPageLayout(layoutFor(doc));
    printer.setFullPage(true);
    printer.setDocName(doc.title.isEmpty() ? doc.templateName : doc.title);
    // Makes the whole document the default range, which holds when no dialog is shown.
    printer.setFromTo(1, doc.pageCount());
    if (askDialog) {
        bool ok;
        if (dialogHook()) ok = dialogHook()(printer, parent, doc.pageCount());
        else {
            QPrintDialog dlg(&printer, parent);
            dlg.setMinMax(1, doc.pageCount());
            ok = dlg.exec() == QDialog::Accepted;
        }
        if (!ok) return PrintOutcome::Cancelled;
    }
    int from = printer.fromPage(), to = printer.toPage();
    if (beforePrinting) {
        // what runs first on the same printer (a cover page) must not change this print's pages
        beforePrinting(printer);
        // The callback may have changed paper or direction for its own pages.
        printer.setPageLayout(layoutFor(doc));
        printer.setFullPage(true);
    }
    if (from <= 0) from = 1;
    // Page numbers are 1-based and inclusive, and 0 means no choice: 0 to 0 of 12 pages prints 1
    // to 12, and 5 to 99 prints 5 to 12.
    if (to <= 0 || to > doc.pageCount()) to = doc.pageCount();
    // a job for the virtual printer gets a file of its own, and the printer is given back as it was
    const bool toVirtual = virtualPrinter() && printer.outputFileName().isEmpty();
    struct VirtualJob {
        QPrinter& printer;
        bool on;
        // Runs on each return below. As job is declared before the painter, it is destroyed after
        // it, so the file name is cleared only when painting has ended.
        ~VirtualJob() { if (on) printer.setOutputFileName(QString()); }
    } job{printer, toVirtual};
    if (toVirtual) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(virtualPrinter()());
        // Another output format puts a different print engine behind the printer, so the page
        // settings are made again for it.
        printer.setPageLayout(layoutFor(doc));
        printer.setFullPage(true);
    }
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("The printer \"%1\" cannot be opened").arg(printer.printerName());
        return PrintOutcome::Failed;
    }
    // Read only now, because the dialog, the callback or the change of format may have altered the
    // resolution.
    const double k = printer.resolution() / 25.4;
    PaintState st;
    initPaintState(st, doc);
    // full-page mode: the origin is the sheet's corner
    for (int i = from - 1; i < to; ++i) {
        if (i > from - 1 && !printer.newPage()) {
            p.end();
            if (error) *error = QStringLiteral("The printer stopped at page %1").arg(i + 1);
            return PrintOutcome::Failed;
        }
        renderPageWith(p, doc, i, k, st);
    }
    // The last data may go out only when the job is closed, so a failure can first show here.
    if (!p.end()) {
        if (error) *error = QStringLiteral("The print could not be completed");
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

} // namespace corvan::report
