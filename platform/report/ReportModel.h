#pragma once
// The model of a report: page, bands, groups and components. Templates are read into it
// (TemplateReader.h) and run-time layouts build it in code (RuntimeLayout.h). All measures are in
// millimetres from the top left corner of the band.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace corvan::report {

struct FontSpec {
    QString family = QStringLiteral("Tahoma");
    double size = 9; // points
    bool bold = false, italic = false, underline = false;
    bool operator==(const FontSpec&) const = default;
};

enum class ComponentKind { Label, Field, Calc, Memo, Image, Line, Shape, Barcode, CheckBox, Chart, PageNumber, SubReport };
QString componentKindName(ComponentKind k);

struct ReportDefinition;

struct Component {
    ComponentKind kind = ComponentKind::Label;
    QString name;
    int line = 0;               // line of the template, for messages
    QRectF rect;                // mm within the band
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    QColor background;          // invalid: transparent
    bool visible = true;        // fixed visibility, set by the program (labels of a layout it adapts)
    QString visibleWhen;        // expression; empty: always

    QString text;               // label, memo and page-number text ("Pagina {page} di {pages}")
    QString field;              // data field, "FIELD" or "pipeline.FIELD"
    QString expr;               // expression instead of a field
    QString format;             // display format (Value.h)
    bool wordWrap = false;      // memo and field: break into lines
    bool stretch = false;       // grow the band with the text; components below move down
    bool shrinkToFit = true;    // a line too long for its box is printed smaller rather than cut

    // calc: an aggregate of expr (or field) over the detail rows of its scope
    QString func;               // sum, count, min, max, avg; empty: the plain value
    QString reset;              // "report" (default), "page" or a group name

    // line and shape
    double penWidth = 0.25;     // mm
    QColor fill;                // invalid: no fill
    QString shape = QStringLiteral("rect");   // rect, roundrect, ellipse
    QString lineSide = QStringLiteral("top"); // line: top, bottom, left, right, middle

    // image: a file (relative to the template's folder), a field naming a file, or a picture set by code
    QString file;
    QImage image;
    bool keepAspect = true;

    // barcode
    QString symbology = QStringLiteral("code128");
    bool showText = true;

    // check box
    QString trueValue = QStringLiteral("S"), falseValue = QStringLiteral("N");

    // chart: one point per detail row of its scope
    QString chartKind = QStringLiteral("bar"); // bar, hbar, line, points, pie
    QString xField, yField = QStringLiteral("Y"), labelField = QStringLiteral("DESLABEL"), seriesField;
    bool threeD = false;

    // sub-report: runs after its band, over its own pipeline; link "DETAILFIELD=MASTERFIELD;..."
    std::shared_ptr<ReportDefinition> sub;
    QString pipeline;
    QString link;
};

enum class BandKind { Title, PageHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter };
QString bandKindName(BandKind k);

struct Band {
    BandKind kind = BandKind::Detail;
    QString group;              // group bands: the group's name
    double height = 5;
    QString visibleWhen;
    bool visible = true;
    bool newPage = false;       // summary: start on a new page
    int line = 0;
    std::vector<Component> components;
    QString displayName() const;
    Component* component(const QString& name);
};

struct Group {
    QString name;
    QString breakOn;            // field or expression whose change starts a new group
    bool newPage = false;       // each group after the first starts a new page
    bool keepTogether = false;  // a group that does not fit moves whole to the next page
    bool reprintHeader = false; // the header prints again at the top of continuation pages
    bool resetPageNumbers = false; // page numbers start again at 1 (implies newPage)
    double minSpace = 0;        // mm: a header with less room left below it moves to the next page
    int line = 0;
    Band header = makeBand(BandKind::GroupHeader), footer = makeBand(BandKind::GroupFooter);
    static Band makeBand(BandKind k) { Band b; b.kind = k; return b; }
};

struct Variable {
    QString name, expr, func = QStringLiteral("sum"), reset = QStringLiteral("report");
    int line = 0;
};

struct PageSetup {
    double width = 210, height = 297;                      // mm, portrait measures of the sheet
    bool landscape = false;
    double marginTop = 10, marginBottom = 10, marginLeft = 10, marginRight = 10;
    double sheetWidth() const { return landscape ? height : width; }
    double sheetHeight() const { return landscape ? width : height; }
    double printableWidth() const { return sheetWidth() - marginLeft - marginRight; }
};

struct ReportDefinition {
    QString templateName;       // file name, for messages ("RptMandato.rtm")
    QString baseDir;            // folder of the template, for images
    QString title;
    QString pipeline = QStringLiteral("main");
    PageSetup page;
    FontSpec font;
    std::optional<Band> titleBand, pageHeader, detail, summary, pageFooter;
    std::vector<Group> groups;
    std::vector<Variable> variables;
    bool isChart = false;       // a one-page chart report (the preview hides the page navigation)
    // what "$" of its number formats prints, its sub-reports' too; unset: the application's sign
    std::optional<QString> currencySymbol;

    Band& band(BandKind k);     // creates the band when missing (title, header, detail, summary, footer)
    Group* group(const QString& name);
    // First component of that name in any band or sub-report; null when none.
    Component* component(const QString& name);
    std::vector<Band*> allBands();
};

} // namespace corvan::report
