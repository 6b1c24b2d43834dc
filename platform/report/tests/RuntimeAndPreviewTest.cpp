// Reports built in code, the drawn components (chart, barcode, check box) and the preview window.

#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include <QCoreApplication>
#include <QScrollArea>
#include "platform/report/RuntimeLayout.h"
#include "platform/report/TemplateReader.h"

#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::report;

namespace {

// Twelve rows whose totals can be worked out by hand: rows 0-5 are "Titolo 1" and 6-11 "Titolo 2",
// with three rows for each chapter from 100 to 103. Amounts run from 1.000,00 to 1.000,11, so a
// title's sum tells which rows went into it: the first gives 6.000,00 plus 0+1+2+3+4+5 cents, or
// 6.000,15. The caller owns the rows and must keep them alive while a runner uses the raw pointer.
std::unique_ptr<MemoryPipeline> catalogueRows()
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("TITOLO"), ValueType::Text}, {QStringLiteral("CAPITOLO"), ValueType::Integer},
                                           {QStringLiteral("DESCR"), ValueType::Text}, {QStringLiteral("IMPORTO"), ValueType::Amount},
                                           {QStringLiteral("NASCOSTO"), ValueType::Text}, {QStringLiteral("Y"), ValueType::Number},
                                           {QStringLiteral("DESLABEL"), ValueType::Text}});
    for (int i = 0; i < 12; ++i)
        p->addRow({Value(QStringLiteral("Titolo %1").arg(1 + i / 6)), Value(100 + i / 3), Value(QStringLiteral("voce %1").arg(i)),
                   Value(Amount::fromCents(100000 + i)), Value(QStringLiteral("segreto")), Value(double(i)), Value(QStringLiteral("v%1").arg(i))});
    return p;
}

// Checks the two steps apart, code to format and format to printed value, so a failure shows which
// one went wrong.
TEST(RuntimeLayout, FormatCodes)
{
    struct Case { const char* code; const char* format; Value v; const char* printed; };
    // In the formats with "#." the zeros give the number of decimals: "#.0,0" prints two and
    // "#.0,00" three. "N0" still gives one decimal, so 2.25 is rounded up to 2,3. An unknown code
    // such as "X1" yields an empty format, which prints the value plainly.
    const Case cases[] = {
        {"", "", Value(1234), "1234"},
        {"I", "#0", Value(1234), "1234"},
        {"E2", "\u20ac #.0,0", Value(Amount::fromCents(123456789)), "\u20ac 1.234.567,89"},
        {"N3", "#.0,00", Value(1234.5), "1.234,500"},
        {"N0", "#.0", Value(2.25), "2,3"},
        {"E", "\u20ac #.0", Value(Amount::fromCents(150)), "\u20ac 1,5"},
        {"X1", "", Value(7), "7"},
    };
    for (const Case& c : cases) {
        const QString f = FormatoDaCodice(QString::fromUtf8(c.code));
        EXPECT_EQ(f.toStdString(), std::string(c.format)) << c.code;
        EXPECT_EQ(formatValue(c.v, f).toStdString(), std::string(c.printed)) << c.code;
    }
}

TEST(RuntimeLayout, TwoGroupingsCountsSumsAndAHiddenColumn)
{
    auto rows = catalogueRows();
    // The fifth value asks for the column's sum and the sixth hides the column: only IMPORTO is
    // totalled, and NASCOSTO is in the data but must not reach the page.
    std::vector<RuntimeColumn> cols = {{QStringLiteral("DESCR"), QStringLiteral("Descrizione"), 300, {}, false, false},
                                       {QStringLiteral("IMPORTO"), QStringLiteral("Importo"), 150, QStringLiteral("E2"), true, false},
                                       {QStringLiteral("NASCOSTO"), QStringLiteral("Nascosto"), 100, {}, false, true}};
    std::vector<RuntimeGrouping> groups = {{QStringLiteral("TITOLO"), QStringLiteral("Titolo"), {}, false},
                                           {QStringLiteral("CAPITOLO"), QStringLiteral("Capitolo"), QStringLiteral("I"), false}};
    RuntimeOptions o;
    o.title = QStringLiteral("Impegni per capitolo");
    o.bodyName = QStringLiteral("Comune di Valdoria");
    ReportRunner r(CreaReportRuntime(cols, groups, o));
    r.setPipeline(rows.get());
    RunResult res = r.run();
    ASSERT_TRUE(res) << res.error.toStdString();
    const QString text = res.document->plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Impegni per capitolo")));
    EXPECT_TRUE(text.contains(QStringLiteral("Comune di Valdoria")));
    // Every row holds this value, so a single printed cell of the hidden column would be found.
    EXPECT_FALSE(text.contains(QStringLiteral("segreto")));
    EXPECT_FALSE(text.contains(QStringLiteral("Totale Titolo"))); // the first group shows no count line
    // Four chapters of three rows each, hence four count lines that all say 3.
    EXPECT_EQ(text.count(QStringLiteral("Totale Capitolo :  3")), 4);
    // the first group carries the sum of the column because a next grouping exists: 6 rows of each title
    EXPECT_TRUE(text.contains(QStringLiteral("- Totale Importo :  \u20ac 6.000,15"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-  Righe in Elenco :  12")));
    // The grand total covers all twelve rows: 12.000,00 plus the cents 0 to 11, which add up to
    // 66.
    EXPECT_TRUE(text.contains(QStringLiteral("-  Importo :  \u20ac 12.000,66")));
    EXPECT_TRUE(res.document->width > res.document->height); // landscape
    if (!qEnvironmentVariableIsEmpty("CORVAN_REPORT_KEEP"))
        renderPageImage(*res.document, 0, 90).save(qEnvironmentVariable("CORVAN_REPORT_KEEP") + QStringLiteral("/runtime.png"));
}

TEST(RuntimeLayout, ChartReportDrawsItsChart)
{
    auto rows = catalogueRows();
    RuntimeOptions o;
    o.title = QStringLiteral("Andamento");
    o.chart = true;
    ReportRunner r(CreaReportRuntime({{QStringLiteral("DESCR"), QStringLiteral("Voce"), 300, {}, false, false}}, {}, o));
    r.setPipeline(rows.get());
    RunResult res = r.run();
    ASSERT_TRUE(res) << res.error.toStdString();
    EXPECT_TRUE(res.document->isChart);
    // Points into the items of res.document, so it is good only as long as res is alive.
    const DrawItem* chart = nullptr;
    for (const Page& p : res.document->pages)
        for (const DrawItem& it : p.items)
            if (it.kind == DrawItem::Chart) chart = &it;
    // Both checks must stop the test, since the lines after them read through the pointer and
    // index the first series.
    ASSERT_NE(chart, nullptr);
    // With no grouping the rows all fall into one series, one point per row.
    ASSERT_EQ(chart->chart()->series.size(), 1u);
    EXPECT_EQ(chart->chart()->series[0].points.size(), 12u);
    // Shows that points keep the row order and take their label from DESLABEL: the DESCR of the
    // same row would be "voce 3".
    EXPECT_EQ(chart->chart()->series[0].points[3].label, QStringLiteral("v3"));
}

TEST(RuntimeLayout, GroupedChartIsNamedAfterItsGroupWithASeriesPerInnerValue)
{
    // The outer grouping decides how many charts there are and names them; the inner one splits
    // each chart into series.
    const std::vector<RuntimeGrouping> groups = {{QStringLiteral("TITOLO"), QStringLiteral("Titolo"), {}, false},
                                                 {QStringLiteral("CAPITOLO"), QStringLiteral("Capitolo"), QStringLiteral("I"), false}};
    // chartTotals changes only the wording of the title here; the series and points expected are
    // the same in both runs.
    struct Case { bool totals; const char* title; };
    for (const Case c : {Case{true, "Totali - Titolo 1"}, Case{false, "Titolo 1"}}) {
        auto rows = catalogueRows();
        RuntimeOptions o;
        o.title = QStringLiteral("Andamento");
        o.chart = true;
        o.chartTotals = c.totals;
        ReportRunner r(CreaReportRuntime({{QStringLiteral("DESCR"), QStringLiteral("Voce"), 300, {}, false, false}}, groups, o));
        r.setPipeline(rows.get());
        RunResult res = r.run();
        ASSERT_TRUE(res) << res.error.toStdString();
        // Collected in page order, so charts[0] belongs to "Titolo 1" and charts[1] to "Titolo 2".
        std::vector<const DrawItem*> charts;
        for (const Page& p : res.document->pages)
            for (const DrawItem& it : p.items)
                if (it.kind == DrawItem::Chart) charts.push_back(&it);
        // one chart for each title; its points are the title's rows only
        ASSERT_EQ(charts.size(), 2u) << c.title;
        const ChartData& first = *charts[0]->chart();
        EXPECT_EQ(first.title, QString::fromUtf8(c.title));
        ASSERT_EQ(first.series.size(), 2u); // chapters 100 and 101
        EXPECT_EQ(first.series[0].name, QStringLiteral("100"));
        // Rows 0-2 belong to chapter 100 and rows 3-5 to 101, so each series has three points.
        EXPECT_EQ(first.series[0].points.size(), 3u);
        EXPECT_EQ(first.series[1].points.size(), 3u);
        // Only the end is compared, because the start differs between the two cases.
        EXPECT_TRUE(charts[1]->chart()->title.endsWith(QStringLiteral("Titolo 2")));
        // Chapter 102 begins at row 6, the first row of the second title. A series left over from
        // the first chart would show up here as "100".
        EXPECT_EQ(charts[1]->chart()->series.front().name, QStringLiteral("102"));
    }
}

// Counts the dark pixels inside a rectangle given in millimetres on the page. The rectangle must
// lie within the image, and dpi must be the one the image was rendered with, or the wrong area is
// measured.
int inkIn(const QImage& img, const QRectF& mm, double dpi)
{
    // Pixels per millimetre: at 100 dpi this is 3.94, so the 60 x 12 mm barcode area becomes 236 x
    // 47 pixels.
    const double k = dpi / 25.4;
    int n = 0;
    for (int y = int(mm.top() * k); y < int(mm.bottom() * k); ++y)
        for (int x = int(mm.left() * k); x < int(mm.right() * k); ++x)
            if (qGray(img.pixel(x, y)) < 200) ++n;
    return n;
}

TEST(ReportComponents, BarcodeCheckBoxAndChartAreDrawn)
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("IUV"), ValueType::Text}, {QStringLiteral("FLAG"), ValueType::Text},
                                           {QStringLiteral("Y"), ValueType::Number}, {QStringLiteral("DESLABEL"), ValueType::Text}});
    // The flag "S" must print a ticked box and the "N" of the next row an empty one.
    p->addRow({Value(QStringLiteral("RF18000000000000012345")), Value(QStringLiteral("S")), Value(3.0), Value(QStringLiteral("a"))});
    p->addRow({Value(QStringLiteral("RF18000000000000012346")), Value(QStringLiteral("N")), Value(5.0), Value(QStringLiteral("b"))});
    // Positions on the page follow from the 5 mm margin: the rows start at 5 and 25 mm and the
    // summary at 45. The check boxes are therefore at x = 70 + 5 and y = 7 and 27, which are the
    // rectangles measured below. Changing a height here means changing those too.
    auto t = parseTemplate(QStringLiteral(
        "page size=custom width=120 height=120 margins=5\n"
        "band detail height=20\n"
        "  barcode Bc x=0 y=0 w=60 h=15 field=IUV\n"
        "  checkbox Ck x=70 y=2 w=5 h=5 field=FLAG\n"
        "band summary height=60\n"
        "  chart Gr x=0 y=0 w=100 h=55 kind=bar text=\"Totali\"\n"), QStringLiteral("RptCodici.rtm"));
    ASSERT_TRUE(t) << t.error.toStdString();
    ReportRunner r(t.report);
    r.setPipeline(p.get());
    RunResult res = r.run();
    ASSERT_TRUE(res) << res.error.toStdString();
    const QImage img = renderPageImage(*res.document, 0, 100);
    EXPECT_GT(inkIn(img, QRectF(5, 5, 60, 12), 100), 500);       // bars
    // The two boxes are compared with each other, so whatever they have in common cancels out and
    // only the tick makes the difference.
    const int checked = inkIn(img, QRectF(75, 7, 5, 5), 100), unchecked = inkIn(img, QRectF(75, 27, 5, 5), 100);
    EXPECT_GT(checked, unchecked);                               // the tick
    EXPECT_GT(inkIn(img, QRectF(5, 45, 100, 55), 100), 300);     // the chart

    // The reader accepts any symbology text; it is validate() that refuses it, without a run,
    // naming both the component and the value.
    auto bad = parseTemplate(QStringLiteral("band detail height=5\n  barcode B2 field=IUV symbology=morse\n"), QStringLiteral("RptX.rtm"));
    ASSERT_TRUE(bad);
    ReportRunner rb(bad.report);
    rb.setPipeline(p.get());
    const QString err = rb.validate();
    EXPECT_TRUE(err.contains(QStringLiteral("B2")) && err.contains(QStringLiteral("morse"))) << err.toStdString();
}

// Finds the widgets by their dynamic properties "tag" and "editMask", not by name, so the preview
// window must keep setting those properties to these values for such a plugin to work. Documents
// that are not charts are left alone.
class HideNavigation : public PreviewPlugin {
public:
    int calls = 0;
    void beforePreview(ReportPreview& w) override
    {
        ++calls;
        if (!w.document().isChart) return;
        // findChildren searches the whole widget tree, so the buttons may sit at any depth in the
        // window.
        for (QToolButton* b : w.findChildren<QToolButton*>())
            if (b->property("tag").toInt() == 6 || b->property("tag").toInt() == 8) b->hide();
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (e->property("editMask").toString() == QLatin1String("99999;0; ")) e->hide();
    }
};

TEST(ReportPreviewWindow, NavigatesZoomsAndLetsThePluginHideButtons)
{
    // Empty pages are enough here: moving and zooming need a page count, not content.
    auto doc = std::make_shared<Document>();
    doc->pages.resize(3);
    doc->scopePages = {3};
    ReportPreview w(doc);
    w.resize(800, 900);
    w.show();
    EXPECT_EQ(w.currentPage(), 0);
    w.lastPage();
    EXPECT_EQ(w.currentPage(), 2);
    // Already on the last page, so the move must leave the index at 2 instead of running past the
    // end.
    w.nextPage();
    EXPECT_EQ(w.currentPage(), 2);
    w.priorPage();
    EXPECT_EQ(w.currentPage(), 1);
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("EdtPageNumber"));
    ASSERT_NE(box, nullptr);
    // The index counts from 0 and the box from 1, so page index 1 reads "2".
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    w.setZoom(ReportPreview::Zoom::Percent, 200);
    const double z200 = w.zoomFactor();
    w.setZoom(ReportPreview::Zoom::Percent, 100);
    // Compared as a ratio, so the check holds whatever factor the window gives to 100 percent.
    EXPECT_NEAR(z200, 2 * w.zoomFactor(), 1e-9);
    // Browsing and zooming alone must not mark the report as printed or exported.
    EXPECT_FALSE(w.printed());
    EXPECT_FALSE(w.exported());

    auto plugin = std::make_shared<HideNavigation>();
    // The registration is global, not tied to one window, hence the reset at the end of the test.
    registerPreviewPlugin(plugin);
    doc->isChart = true;
    ReportPreview chart(doc);
    // Called by hand before show(), once the window's buttons exist, so the plugin has something
    // to hide.
    previewPlugin()->beforePreview(chart);
    chart.show();
    int hidden = 0;
    // isHidden() tells a widget hidden on its own account from one whose parent is merely not
    // shown. A count of exactly two also proves that no other tool button was hidden.
    for (QToolButton* b : chart.findChildren<QToolButton*>()) if (b->isHidden()) ++hidden;
    EXPECT_EQ(hidden, 2);
    EXPECT_TRUE(chart.findChild<QLineEdit*>(QStringLiteral("EdtPageNumber"))->isHidden());
    EXPECT_FALSE(chart.findChild<QToolButton*>(QStringLiteral("BtnNextPage"))->isHidden());
    // Without this the plugin would stay registered for the tests that run later in the same
    // process.
    registerPreviewPlugin(nullptr);
}

// The window is maximised after the zoom was chosen: the fitting zooms must follow it, or the page
// stays as small as the window was.
TEST(ReportPreviewWindow, PageWidthFollowsTheWindowSize)
{
    auto doc = std::make_shared<Document>();
    doc->pages.resize(1);
    doc->scopePages = {1};
    ReportPreview w(doc);
    w.resize(400, 500);
    w.setZoom(ReportPreview::Zoom::PageWidth);
    w.show();
    // Delivers the pending show and resize events; measured earlier, the page could still have its
    // old width.
    QCoreApplication::processEvents();
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("PreviewScroll"));
    ASSERT_NE(scroll, nullptr);
    const int small = scroll->widget()->width();
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    const int wide = scroll->widget()->width();
    // The window grows by 800 pixels. Asking for 600 leaves room for borders and a scroll bar, yet
    // a page that kept its size fails.
    EXPECT_GT(wide, small + 600);
    // Fitted to the width, the page must not need horizontal scrolling.
    EXPECT_LE(wide, scroll->viewport()->width());

    w.setZoom(ReportPreview::Zoom::Percent, 100);
    const int fixed = scroll->widget()->width();
    w.resize(600, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->widget()->width(), fixed) << "a chosen percentage does not follow the window";
}

} // namespace

namespace {

// Width in pixels of what is inked in an image's rows.
int InkWidth(const QImage& img)
{
    // Starts from an impossible range, so the first dark pixel sets both ends, while a blank image
    // leaves right below left.
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Both ends count: ink in columns 10 to 30 is 21 pixels wide, and a blank image gives 0.
    return right < left ? 0 : right - left + 1;
}

// A line of plain and italic text drawn at a zoom on a screen-resolution image, as the preview does.
QImage DrawnAtZoom(bool italic, double pxPerMm)
{
    Document doc;
    doc.width = 100;
    doc.height = 10;
    FontSpec f;
    f.size = 10;
    f.italic = italic;
    doc.fonts = {f};
    Page page;
    DrawItem it;
    it.rect = QRectF(0, 0, 100, 10);
    it.text = QStringLiteral("COOPERATIVA SOCIALE IL PONTE");
    page.items.push_back(it);
    doc.pages.push_back(page);
    doc.scopePages = {1};
    // The image covers the whole page at the given scale: at 96 dpi, or 3.78 pixels per
    // millimetre, 100 x 10 mm give 377 x 37 pixels.
    QImage img(int(doc.width * pxPerMm), int(doc.height * pxPerMm), QImage::Format_RGB32);
    // The resolution stays the same while pxPerMm changes. Text sized from the device's resolution
    // would come out equally wide at every zoom, which is what the test must be able to see.
    img.setDotsPerMeterX(3780); // 96 dpi, a screen's
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    QPainter p(&img);
    renderPage(p, doc, 0, pxPerMm);
    // Painting has to end before the image is handed back, since the painter still refers to it.
    p.end();
    return img;
}

} // namespace

// A preview zoomed out (or in) draws its texts to the page's scale: at half the zoom a text takes half
// the pixels, so it keeps to the box the layout measured for it.
TEST(ReportRender, TextsFollowTheZoomNotTheScreenResolution)
{
    for (bool italic : {false, true}) {
        SCOPED_TRACE(italic ? "italic" : "plain");
        // Scales of 3.78, 1.89 and 7.56 pixels per millimetre: the full size, half of it and twice
        // as much.
        const int full = InkWidth(DrawnAtZoom(italic, 96 / 25.4));
        const int half = InkWidth(DrawnAtZoom(italic, 48 / 25.4));
        const int twice = InkWidth(DrawnAtZoom(italic, 192 / 25.4));
        // Stops on a blank or nearly blank drawing, which would make the ratios below meaningless
        // or divide by zero.
        ASSERT_GT(full, 50);
        // The tolerances leave room for whole-pixel rounding of the letters. A text that ignored
        // the zoom would give a ratio near 1 and fail both checks.
        EXPECT_NEAR(double(half) / full, 0.5, 0.06);
        EXPECT_NEAR(double(twice) / full, 2.0, 0.12);
    }
}
