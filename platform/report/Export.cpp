/*
 * Turns a laid-out Document, with positions in millimetres, into HTML, RTF or XLSX. The HTML path
 * writes items as absolutely positioned boxes and embeds rendered pictures for barcodes, charts
 * and check boxes. The RTF and XLSX paths take texts alone: linesOf groups them into printed
 * lines, which become paragraphs with tab stops or worksheet rows. HTML and RTF are built whole in
 * memory and handed to writeFile, while libxlsxwriter fills a work file that is committed last. A
 * failed write returns false and fills error if the caller passed one.
 */
#include "platform/report/Export.h"

#include "platform/report/Fonts.h"
#include "platform/report/Render.h"
#include "values/PrivateFiles.h"
#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <xlsxwriter.h>

namespace corvan::report {

namespace {

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    // A local reason lets the caller pass no error string; on success the caller's string is left
    // untouched.
    QString why;
    if (!WritePrivateFile(path, data, &why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

// QString::number ignores the locale, so the decimal mark is the point CSS needs: 12.3456 gives
// 12.35mm.
QString css(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }

// name() gives #rrggbb, so the alpha part is dropped: 0x80ff0000 becomes #ff0000.
QString colorCss(QRgb c) { return QColor::fromRgba(c).name(); }

QByteArray pngOf(const QImage& img)
{
    // Encoded in memory, because the HTML carries its pictures inline as base64 text.
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// A picture of one drawing item (barcode, chart, check box) for the formats that cannot draw it.
QImage itemPicture(const Document& doc, const DrawItem& it, double dpi = 200)
{
    // Pixels per millimetre: 200 / 25.4 is about 7.87, so an item 40 mm wide becomes 314 pixels
    // wide.
    const double k = dpi / 25.4;
    // At least one pixel each way, since an image with a zero side is null and cannot be painted
    // on.
    QImage img(std::max(1, int(it.rect.width() * k)), std::max(1, int(it.rect.height() * k)), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // A one-page document the size of the item lets renderPage do the drawing. The fonts go along
    // because items refer to them by index.
    Document one;
    one.width = it.rect.width();
    one.height = it.rect.height();
    one.fonts = doc.fonts;
    Page p;
    DrawItem copy = it;
    // The page is no larger than the item, so the item must move to the origin or it would fall
    // outside the picture.
    copy.rect.moveTo(0, 0);
    p.items.push_back(copy);
    one.pages.push_back(p);
    one.scopePages = {1};
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    renderPage(painter, one, 0, k);
    painter.end();
    return img;
}

struct Line {
    // Holds the vertical centre of the line's first text, not its upper edge; exportRtf takes off
    // half a height to get back to an edge.
    double top = 0;
    // Points into the page's own items, so a Line must not outlive the page or a change to its
    // item list.
    std::vector<const DrawItem*> items;
};

// Texts of a page in reading order, grouped into printed lines.
std::vector<Line> linesOf(const Page& page, bool skipPageBands)
{
    std::vector<const DrawItem*> texts;
    for (const DrawItem& it : page.items)
        if (it.kind == DrawItem::Text && !(skipPageBands && (it.role == BandRole::PageHeader || it.role == BandRole::PageFooter)))
            texts.push_back(&it);
    // Stable, so texts with the same top keep their layout order.
    std::stable_sort(texts.begin(), texts.end(), [](const DrawItem* a, const DrawItem* b) { return a->rect.top() < b->rect.top(); });
    std::vector<Line> lines;
    for (const DrawItem* it : texts) {
        // A text joins the line if its centre lies within 1.5 mm, or half its own height if that
        // is less, of the line's first text. For a text 4 mm high the limit is 1.5: centres 10.0
        // and 11.2 share a line, 11.6 starts a new one. Measuring from the first text keeps a line
        // from drifting down the page.
        if (lines.empty() || std::abs(it->rect.center().y() - lines.back().top) > std::min(1.5, it->rect.height() / 2)) {
            lines.push_back({it->rect.center().y(), {}});
        }
        // A line gets its first text as soon as it is made, so none is empty and callers may use
        // items.front().
        lines.back().items.push_back(it);
    }
    // Grouping went by height; now each line is put in left-to-right order, which exportRtf needs
    // for rising tab stops.
    for (Line& l : lines)
        std::stable_sort(l.items.begin(), l.items.end(), [](const DrawItem* a, const DrawItem* b) { return a->rect.left() < b->rect.left(); });
    return lines;
}

QString htmlEscape(const QString& s) { return s.toHtmlEscaped(); }

} // namespace

bool exportHtml(const Document& doc, const QString& path, QString* error)
{
    QString h;
    // Room for about a million characters up front, so the many appends below reallocate less
    // often.
    h.reserve(1 << 20);
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\"><title>%1</title>\n<style>\n")
             .arg(htmlEscape(doc.title));
    // The sheet class p is positioned relative, so the absolute boxes inside it measure from the
    // sheet's corner. In class t, pre keeps runs of spaces and flex centres the text vertically.
    h += QStringLiteral("body{background:#e8e8e8;margin:0}\n"
                        ".p{position:relative;background:#fff;margin:6mm auto;overflow:hidden;box-shadow:0 0 2mm #999;page-break-after:always}\n"
                        ".t{position:absolute;white-space:pre;display:flex;align-items:center;line-height:1}\n"
                        ".g{position:absolute}\n"
                        "@media print{body{background:#fff}.p{margin:0;box-shadow:none}}\n");
    // The class number is the index in doc.fonts, the same number a text item carries in its font
    // field.
    for (size_t i = 0; i < doc.fonts.size(); ++i) {
        const FontSpec& f = doc.fonts[i];
        h += QStringLiteral(".f%1{font-family:'%2',sans-serif;font-size:%3pt;font-weight:%4;font-style:%5;text-decoration:%6}\n")
                 .arg(i).arg(f.family).arg(f.size).arg(f.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
                 .arg(f.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
                 .arg(f.underline ? QStringLiteral("underline") : QStringLiteral("none"));
    }
    // pictures that repeat (the coat of arms on every page) are written once
    QHash<const QImage*, int> images;
    QString imageCss;
    for (const Page& p : doc.pages)
        for (const DrawItem& it : p.items)
            if (it.kind == DrawItem::Image && it.image() && !images.contains(it.image())) {
                // Taken before the insert, so the classes are numbered 0, 1, 2 in order of first
                // appearance.
                const int n = int(images.size());
                images.insert(it.image(), n);
                imageCss += QStringLiteral(".i%1{background:url(data:image/png;base64,%2) center/100% 100% no-repeat}\n")
                                .arg(n).arg(QString::fromLatin1(pngOf(*it.image()).toBase64()));
            }
    h += imageCss;
    h += QStringLiteral("</style></head><body>\n");
    for (const Page& p : doc.pages) {
        h += QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n").arg(css(doc.width), css(doc.height));
        for (const DrawItem& it : p.items) {
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                    .arg(css(it.rect.left()), css(it.rect.top()), css(it.rect.width()), css(it.rect.height()));
            switch (it.kind) {
            case DrawItem::Text: {
                // The text box is a flex container, so horizontal alignment goes through
                // justify-content; whatever is neither right nor centred starts at the left.
                const QString justify = it.align & Qt::AlignRight ? QStringLiteral("flex-end")
                    : (it.align & Qt::AlignHCenter ? QStringLiteral("center") : QStringLiteral("flex-start"));
                QString style = box + QStringLiteral(";justify-content:%1;color:%2").arg(justify, colorCss(it.color));
                // A fill of zero means no background.
                if (it.fill) style += QStringLiteral(";background:%1").arg(colorCss(it.fill));
                // Text shrunk to fit overrides the size of its font class: 10 pt at scale 0.8
                // gives 8.0pt. From 0.999 up the class size stands.
                if (it.fontScale < 0.999) style += QStringLiteral(";font-size:%1pt").arg(doc.fonts[size_t(it.font)].size * it.fontScale, 0, 'f', 1);
                // Style and text go in through one arg call, so a text holding something like %3
                // is not taken for a place marker.
                h += QStringLiteral("<div class=\"t f%1\" style=\"%2\">%3</div>\n").arg(it.font).arg(style, htmlEscape(doc.textOf(p, it)));
                break;
            }
            case DrawItem::Line: {
                // Lines are drawn as one border of a box without thickness: the top border if
                // flatter than 0.01 mm, otherwise the left one.
                const bool horizontal = it.rect.height() < 0.01;
                // The lower limit of 0.1 mm keeps a line with a zero pen visible.
                const QString b = QStringLiteral("%1 solid %2").arg(css(std::max(0.1, it.pen)), colorCss(it.color));
                h += QStringLiteral("<div class=\"g\" style=\"left:%1;top:%2;width:%3;height:%4;%5:%6\"></div>\n")
                         .arg(css(it.rect.left()), css(it.rect.top()), css(horizontal ? it.rect.width() : 0), css(horizontal ? 0 : it.rect.height()),
                              horizontal ? QStringLiteral("border-top") : QStringLiteral("border-left"), b);
                break;
            }
            case DrawItem::Rect: case DrawItem::RoundRect: case DrawItem::Ellipse: {
                // With border-box the pen is drawn inside the given width and height, so a thick
                // border does not enlarge the shape.
                QString style = box + QStringLiteral(";box-sizing:border-box");
                if (it.pen > 0) style += QStringLiteral(";border:%1 solid %2").arg(css(it.pen), colorCss(it.color));
                if (it.fill) style += QStringLiteral(";background:%1").arg(colorCss(it.fill));
                if (it.kind == DrawItem::Ellipse) style += QStringLiteral(";border-radius:50%");
                if (it.kind == DrawItem::RoundRect) style += QStringLiteral(";border-radius:1.5mm");
                h += QStringLiteral("<div class=\"g\" style=\"%1\"></div>\n").arg(style);
                break;
            }
            case DrawItem::Image:
                // The number comes from the first walk over the pages, which leaves out items
                // without a picture by the same test.
                if (it.image()) h += QStringLiteral("<div class=\"g i%1\" style=\"%2\"></div>\n").arg(images.value(it.image())).arg(box);
                break;
            // Each of these is rendered and embedded on its own, with the item's text as the
            // alternative text.
            case DrawItem::Barcode: case DrawItem::Chart: case DrawItem::Check:
                h += QStringLiteral("<img class=\"g\" style=\"%1\" alt=\"%2\" src=\"data:image/png;base64,%3\">\n")
                         .arg(box, htmlEscape(it.text), QString::fromLatin1(pngOf(itemPicture(doc, it)).toBase64()));
                break;
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    return writeFile(path, h.toUtf8(), error);
}

namespace {
// Keeps the output in 7-bit ASCII. Characters from 0x80 up become a signed 16-bit decimal number
// followed by '?', which readers without Unicode show instead. The euro sign gives 8364, while
// U+FB01 is 64257 and is written as -1279. Characters above U+FFFF come out as their two
// surrogates.
QByteArray rtfEscape(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        // Backslash and braces steer RTF itself, so they need a backslash in front to count as
        // text.
        if (u == '\\' || u == '{' || u == '}') { out += '\\'; out += char(u); }
        else if (u == '\t') out += "\\tab ";
        else if (u < 0x80) out += char(u);
        else out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}
// A twip is 1/1440 inch: 210 mm gives 11906.
int twips(double mm) { return int(std::lround(mm * 1440.0 / 25.4)); }
} // namespace

bool exportRtf(const Document& doc, const QString& path, QString* error)
{
    QByteArray r;
    // uc1 announces one substitute character after each Unicode escape, matching the '?' from
    // rtfEscape.
    r += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // Each family is listed once and its position is its font number; size, bold and italic are
    // written with each text.
    QStringList families;
    for (const FontSpec& f : doc.fonts)
        if (!families.contains(f.family)) families << f.family;
    // The header names font 0 as the default, so the table needs at least one entry.
    if (families.isEmpty()) families << QStringLiteral("Tahoma");
    for (int i = 0; i < families.size(); ++i)
        r += "{\\f" + QByteArray::number(i) + "\\fswiss " + rtfEscape(families[i]) + ";}";
    r += "}\n{\\colortbl;\\red0\\green0\\blue0;}\n";
    r += "{\\info{\\title " + rtfEscape(doc.title) + "}}\n";
    // margins of zero: every position below is measured from the sheet's edge
    r += "\\paperw" + QByteArray::number(twips(doc.width)) + "\\paperh" + QByteArray::number(twips(doc.height));
    if (doc.width > doc.height) r += "\\landscape";
    r += "\\margl0\\margr0\\margt0\\margb0\\widowctrl0\n";
    for (int pi = 0; pi < doc.pageCount(); ++pi) {
        const Page& page = doc.pages[size_t(pi)];
        if (pi > 0) r += "\\page\n";
        // Bottom edge of the line before, starting again from the sheet's upper edge on each page.
        double lastBottom = 0;
        for (const Line& line : linesOf(page, false)) {
            const DrawItem* firstItem = line.items.front();
            // Back from the centre to an edge: centre 52 with a height of 4 gives 50.
            double top = line.top - firstItem->rect.height() / 2;
            double lh = 0;
            for (const DrawItem* it : line.items) lh = std::max(lh, it->rect.height());
            // Spacing is relative to the line before: a top of 53 after a bottom of 50 gives 3 mm,
            // or 170 twips. Overlapping lines get zero, not a negative space.
            const double gap = std::max(0.0, top - lastBottom);
            // pard clears the tab stops of the paragraph before. The minus after sl makes the line
            // height exact, so the reader's font metrics cannot push later lines down.
            r += "\\pard\\plain\\sb" + QByteArray::number(twips(gap)) + "\\sa0\\sl-" + QByteArray::number(twips(lh));
            // Collected apart, because the tab stops belong to the paragraph's properties and must
            // be written before its text.
            QByteArray text;
            double cursor = 0;
            for (const DrawItem* it : line.items) {
                const QString t = doc.textOf(page, *it);
                // Skipped before a stop is written, so the paragraph has as many stops as tabs.
                if (t.isEmpty()) continue;
                const FontSpec& f = doc.fonts[size_t(it->font)];
                double stop;
                // The alignment word must come before the tx it applies to. A right stop sits at
                // the right edge, a centre stop in the middle, a left stop at the left edge.
                if (it->align & Qt::AlignRight) { stop = it->rect.right() - 0.2; r += "\\tqr"; }
                else if (it->align & Qt::AlignHCenter) { stop = it->rect.center().x(); r += "\\tqc"; }
                else stop = it->rect.left() + 0.2;
                // Stops must rise, or the tabs would no longer match their texts: a second text
                // also at 30.2 is moved to 30.7.
                if (stop <= cursor + 0.5) stop = cursor + 0.5;
                cursor = stop;
                r += "\\tx" + QByteArray::number(twips(stop));
                // fs counts half points, so 9 pt at full scale is written as 18.
                text += "\\tab{\\f" + QByteArray::number(std::max<qsizetype>(0, families.indexOf(f.family))) + "\\fs"
                    + QByteArray::number(int(std::lround(f.size * it->fontScale * 2))) + (f.bold ? "\\b" : "") + (f.italic ? "\\i" : "")
                    + " " + rtfEscape(t) + "}";
            }
            r += " " + text + "\\par\n";
            lastBottom = top + lh;
        }
    }
    r += "}\n";
    return writeFile(path, r, error);
}

bool exportXlsx(const Document& doc, const QString& path, QString* error)
{
    // columns: the left edges of the texts of the detail lines (all texts when there are none)
    std::vector<double> edges;
    // Edges are rounded to whole millimetres, so tiny layout differences do not count as different
    // positions.
    auto collect = [&](bool detailOnly) {
        for (const Page& p : doc.pages)
            for (const DrawItem& it : p.items)
                if (it.kind == DrawItem::Text && (!detailOnly || it.role == BandRole::Detail))
                    edges.push_back(std::round(it.rect.left()));
    };
    collect(true);
    if (edges.empty()) collect(false);
    std::sort(edges.begin(), edges.end());
    // Edges up to 2 mm from the last one kept fold into it: 10, 11, 12 and 15 leave columns at 10
    // and 15.
    std::vector<double> cols;
    for (double e : edges)
        if (cols.empty() || e - cols.back() > 2.0) cols.push_back(e);
    // With no texts at all there is still one column, so the list is not empty further down.
    if (cols.empty()) cols.push_back(0);
    // Picks the last column starting at or before a point 1 mm inside the edge the text is aligned
    // to. With columns at 10, 50 and 90, a right-aligned box from 60 to 88 is probed at 87 and
    // lands in the second. A text left of all columns goes to the first.
    auto columnOf = [&](const DrawItem& it) {
        const double x = it.align & Qt::AlignRight ? it.rect.right() - 1 : it.rect.left() + 1;
        int c = 0;
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i] <= x) c = int(i);
        return c;
    };

    // the workbook is written by name into a new owner-only file, then put in place
    PrivateSaveFile out(path);
    if (!out.open()) { if (error) *error = out.errorString(); return false; }
    // libxlsxwriter works by file name, so our own handle is closed first.
    out.device()->close();
    const QByteArray file = QFile::encodeName(out.workPath());
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) { if (error) *error = QStringLiteral("%1: the file cannot be written").arg(path); return false; }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Report");
    // A cell takes a single format, so bold money needs one of its own. The formats belong to the
    // workbook and are freed with it.
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    lxw_format* moneyBold = workbook_add_format(wb);
    format_set_num_format(moneyBold, "#,##0.00");
    format_set_bold(moneyBold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    // Widths are in characters, reckoned at 2 mm each and at least 4: columns at 10 and 50 give
    // 20. The last column runs to 10 mm short of the sheet's right edge.
    for (size_t i = 0; i < cols.size(); ++i) {
        const double next = i + 1 < cols.size() ? cols[i + 1] : doc.width - 10;
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), std::max(4.0, (next - cols[i]) / 2.0), nullptr);
    }
    // Runs on across pages, so the whole report fills one continuous sheet.
    lxw_row_t row = 0;
    for (int pi = 0; pi < doc.pageCount(); ++pi) {
        const Page& page = doc.pages[size_t(pi)];
        // the page header and footer once, not on every page
        for (const Line& line : linesOf(page, pi > 0)) {
            if (pi == doc.pageCount() - 1 || true) {
                bool any = false;
                // Texts written so far in this row, by column.
                std::map<int, QString> merged;
                for (const DrawItem* it : line.items) {
                    if (pi < doc.pageCount() - 1 && it->role == BandRole::PageFooter) continue;
                    const int c = columnOf(*it);
                    const bool isBold = doc.fonts[size_t(it->font)].bold;
                    const Value& v = it->value;
                    // Set before the text is looked at, so a line of empty texts still takes its
                    // row.
                    any = true;
                    // The typed value is written, not the printed text, so the spreadsheet can
                    // calculate with it.
                    if (v.isNumeric()) {
                        const bool amount = v.type() == ValueType::Amount || it->amountFormat;
                        worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), amount ? (isBold ? moneyBold : money) : (isBold ? bold : nullptr));
                    } else if (v.type() == ValueType::Date) {
                        const QDate d = v.toDate();
                        // A spreadsheet stores a date as a day number, so the cell needs the date
                        // format to show as a date.
                        lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                        worksheet_write_datetime(ws, row, lxw_col_t(c), &dt, date);
                    } else {
                        QString t = doc.textOf(page, *it);
                        if (t.isEmpty()) continue;
                        // A second text in the same column rewrites the cell with both joined:
                        // "Total" then "due" leaves "Total due".
                        if (merged.count(c)) t = merged[c] + QLatin1Char(' ') + t;
                        merged[c] = t;
                        worksheet_write_string(ws, row, lxw_col_t(c), t.toUtf8().constData(), isBold ? bold : nullptr);
                    }
                }
                if (any) ++row;
            }
        }
    }
    // The library assembles the file here and frees the workbook, so this must come before commit,
    // and wb, ws and the formats must not be used afterwards. On failure the work file is not
    // committed.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    if (!out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace corvan::report
