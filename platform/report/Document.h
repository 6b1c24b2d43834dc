#pragma once
// A laid-out report: pages of drawing items in millimetres from the sheet's top left corner.
// The layout pass builds it once; every output (preview, printer, PDF, images, HTML, RTF, XLSX)
// draws or converts the same pages, so they all agree.

#include "platform/report/ReportModel.h"
#include "platform/report/Value.h"
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace corvan::report {

struct BarcodeShape {
    double width = 0, height = 0;    // symbol units
    std::vector<QRectF> bars;
    struct Text { QPointF at; double size; QString text; };
    std::vector<Text> texts;
};

struct ChartData {
    QString kind, title;
    bool threeD = false;
    struct Point { QString label; double x = 0, y = 0; bool hasX = false; };
    struct Series { QString name; std::vector<Point> points; };
    std::vector<Series> series;
};

enum class BandRole : quint8 { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// One thing drawn on a page. A long list holds a great many of them: the small members lie together.
struct DrawItem {
    enum Kind : quint8 { Text, Line, Rect, RoundRect, Ellipse, Image, Barcode, Check, Chart } kind = Text;
    bool pageTokens = false;     // text holds {page} / {pages}
    bool checked = false;
    bool amountFormat = false;   // a number of a data text shown with cents (exports keep it so)
    BandRole role = BandRole::Detail;
    int font = 0;                // index into Document::fonts
    int band = 0;                // sequence number of the printed band, for exports
    QRectF rect;                 // mm on the sheet
    QString text;
    double fontScale = 1;        // < 1 when a long line was shrunk to fit
    double pen = 0.25;           // mm; 0: no pen
    Qt::Alignment align = Qt::AlignLeft;
    QRgb color = 0xff000000;
    QRgb fill = 0;               // 0: no fill
    Value value;                 // the raw value of a data text (exports keep numbers as numbers)
    // the picture, bar code or chart of an item of that kind
    const QImage* image() const { return kind == Image ? static_cast<const QImage*>(m_attached.get()) : nullptr; }
    const BarcodeShape* barcode() const { return kind == Barcode ? static_cast<const BarcodeShape*>(m_attached.get()) : nullptr; }
    const ChartData* chart() const { return kind == Chart ? static_cast<const ChartData*>(m_attached.get()) : nullptr; }
    void attach(std::shared_ptr<const QImage> image) { m_attached = std::move(image); }
    void attach(std::shared_ptr<const BarcodeShape> barcode) { m_attached = std::move(barcode); }
    void attach(std::shared_ptr<const ChartData> chart) { m_attached = std::move(chart); }

private:
    std::shared_ptr<const void> m_attached;
};

struct Page {
    std::vector<DrawItem> items;
    int number = 1;              // page number shown ({page})
    int scope = 0;               // numbering scope; Document::scopePages[scope] is its {pages}
};

// One numbering restarted by a group (resetPageNumbers): the group, its break value and its first and
// last page (indexes into Document::pages; the last is the page its footer ended on).
struct GroupPages {
    QString group;
    Value key;
    int firstPage = 0, lastPage = 0;
};

struct Document {
    QString title;
    QString templateName;
    double width = 210, height = 297; // mm, as printed (landscape already turned)
    bool isChart = false;
    std::vector<FontSpec> fonts;
    std::vector<Page> pages;
    std::vector<int> scopePages;
    std::vector<GroupPages> groupPages;

    int pageCount() const { return int(pages.size()); }
    // The text of an item as printed on its page ({page} and {pages} replaced).
    QString textOf(const Page& p, const DrawItem& it) const;
    // Every text of the document, page by page, in reading order; for tests and search.
    QString plainText() const;
};

} // namespace corvan::report
