/*
 * Turns the indented text of a report template into a ReportDefinition, or into one error message
 * naming the template and the line. parseTemplate has splitLine cut each line into a Node, hangs
 * the nodes into a tree by their indentation, and passes the roots to Builder. Builder walks the
 * tree: buildReport handles the sections, buildBand a band, buildComponent a component, and a
 * sub-report leads back to buildReport. Whatever is unknown or malformed throws a Refusal, which
 * parseTemplate catches, so a caller gets a complete report or none.
 */
#include "platform/report/TemplateReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace corvan::report {

namespace {

// One template line with the lines indented under it. attrs keeps the last value of a repeated
// key, while order lists each occurrence and is what checkKeys goes through. line counts from 1
// and ends up in the error messages.
struct Node {
    QString kind;
    QStringList positional;
    QHash<QString, QString> attrs; // keys lower case
    QStringList order;             // keys as written
    int line = 0;
    int indent = 0;
    std::vector<Node> children;
};

// Carries the finished message from any depth of the builder up to parseTemplate. It does not
// derive from std::exception, so a handler for that type would not catch it.
struct Refusal { QString message; };

// Reads one line word by word. The first word without "=" is the kind, the next bare word is the
// name if no attribute came before it, and later bare words are flags. So in "label Tot x=10 bold"
// the kind is "label", the name "Tot", x is "10" and bold is "yes". A flag written straight after
// the kind would be taken for the name. False is returned only for a quoted value that does not
// end on its line.
bool splitLine(const QString& line, int lineNo, Node& out, QString* err)
{
    int i = 0;
    const int n = line.size();
    QStringList words;
    while (i < n) {
        while (i < n && line[i].isSpace()) ++i;
        // A "#" opens a comment only where a word could start. Inside a value it is ordinary text,
        // so color=#808080 needs no quotes.
        if (i >= n || line[i] == QLatin1Char('#')) break;
        QString key, val;
        bool hasEq = false;
        while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('=')) key += line[i++];
        if (i < n && line[i] == QLatin1Char('=')) {
            hasEq = true;
            ++i;
            if (i < n && line[i] == QLatin1Char('"')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = line[i++];
                    // A backslash takes the next character as it is, which lets a value hold
                    // quotes and backslashes; only \n is special and becomes a line break, the one
                    // way to put one into a value.
                    if (c == QLatin1Char('\\') && i < n) {
                        const QChar e = line[i++];
                        val += e == QLatin1Char('n') ? QLatin1Char('\n') : e;
                    } else if (c == QLatin1Char('"')) { closed = true; break; }
                    else val += c;
                }
                if (!closed) { *err = QStringLiteral("line %1: unterminated quoted value of \"%2\"").arg(lineNo).arg(key); return false; }
            } else {
                while (i < n && !line[i].isSpace()) val += line[i++];
            }
        }
        if (out.kind.isEmpty() && !hasEq) { out.kind = key.toLower(); continue; }
        // Keys are stored in lower case here, so the lookups and the allowed lists in Builder must
        // be written in lower case too.
        if (hasEq) {
            const QString k = key.toLower();
            out.attrs.insert(k, val);
            out.order << k;
        } else if (out.positional.isEmpty() && out.attrs.isEmpty()) {
            out.positional << key;
        } else {
            // a bare word after the name is a flag: "bold", "right", "wrap"
            out.attrs.insert(key.toLower(), QStringLiteral("yes"));
            out.order << key.toLower();
        }
    }
    return true;
}

// Any word outside this list, the empty string included, counts as no and raises no error:
// "bold=on" leaves the text not bold.
bool isYes(const QString& v)
{
    const QString l = v.trimmed().toLower();
    return l == QLatin1String("yes") || l == QLatin1String("true") || l == QLatin1String("1") || l == QLatin1String("si");
}

// Builds the definition from the node tree. m_font has to be set before build is called, because
// buildComponent copies it into the components as their starting font.
class Builder {
public:
    Builder(QString templateName, QString baseDir) : m_template(std::move(templateName)), m_baseDir(std::move(baseDir)) {}

    std::shared_ptr<ReportDefinition> build(const std::vector<Node>& top)
    {
        auto def = std::make_shared<ReportDefinition>();
        def->templateName = m_template;
        def->baseDir = m_baseDir;
        buildReport(*def, top, false);
        return def;
    }

private:
    // Never returns, so callers may use the checked value straight after the call. Band and
    // component are left out of the message when empty, as for page or font lines.
    [[noreturn]] void refuse(const QString& band, const QString& component, int line, const QString& what)
    {
        QString m = QStringLiteral("Template \"%1\"").arg(m_template);
        if (!band.isEmpty()) m += QStringLiteral(", band \"%1\"").arg(band);
        if (!component.isEmpty()) m += QStringLiteral(", component \"%1\"").arg(component);
        m += QStringLiteral(" (line %1): %2").arg(line).arg(what);
        throw Refusal{m};
    }

    // The default applies only when the key is absent. A key that is present but empty is refused,
    // since parseLength finds no number in it. The result is in millimetres.
    double length(const Node& n, const QString& key, double def, const QString& band, const QString& comp)
    {
        if (!n.attrs.contains(key)) return def;
        double v = 0;
        if (!parseLength(n.attrs.value(key), &v))
            refuse(band, comp, n.line, QStringLiteral("\"%1\" is not a measure: %2").arg(key, n.attrs.value(key)));
        return v;
    }

    // Refuses a misspelt attribute instead of ignoring it. An attribute added to the format must
    // therefore enter the allowed list of its section or component, or templates using it will not
    // load.
    void checkKeys(const Node& n, const QStringList& allowed, const QString& band, const QString& comp)
    {
        for (const QString& k : n.order)
            if (!allowed.contains(k))
                refuse(band, comp, n.line, QStringLiteral("unknown attribute \"%1\" of %2").arg(k, n.kind));
    }

    // Absent, empty and "none" all give an invalid QColor, which stands for no colour; callers
    // that need one must test isValid, as buildComponent does for the text colour.
    QColor color(const Node& n, const QString& key, const QString& band, const QString& comp)
    {
        const QString v = n.attrs.value(key).trimmed();
        if (v.isEmpty() || v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return {};
        QColor c = QColor::fromString(v.compare(QLatin1String("grey"), Qt::CaseInsensitive) == 0 ? QStringLiteral("#808080") : v);
        if (!c.isValid()) refuse(band, comp, n.line, QStringLiteral("\"%1\" is not a colour: %2").arg(key, v));
        return c;
    }

    // Changes only what the line names, so f must come in holding the font to start from. The
    // parts of font= are told apart by content, not position: a number is the size, a known word a
    // style, anything else the family. They apply from left to right, so "bold,regular" ends up
    // plain. The separate size, bold, italic and underline attributes come afterwards and override
    // the list.
    void readFont(const Node& n, FontSpec& f, const QString& band, const QString& comp)
    {
        if (n.attrs.contains(QStringLiteral("font"))) {
            // font="Tahoma,9,bold,italic"
            const QStringList parts = n.attrs.value(QStringLiteral("font")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& raw : parts) {
                const QString p = raw.trimmed();
                bool ok = false;
                const double sz = p.toDouble(&ok);
                if (ok) f.size = sz;
                else if (p.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0) f.bold = true;
                else if (p.compare(QLatin1String("italic"), Qt::CaseInsensitive) == 0) f.italic = true;
                else if (p.compare(QLatin1String("underline"), Qt::CaseInsensitive) == 0) f.underline = true;
                else if (p.compare(QLatin1String("regular"), Qt::CaseInsensitive) == 0) f.bold = f.italic = f.underline = false;
                else f.family = p;
            }
        }
        if (n.attrs.contains(QStringLiteral("size"))) {
            bool ok = false;
            f.size = n.attrs.value(QStringLiteral("size")).toDouble(&ok);
            if (!ok || f.size <= 0) refuse(band, comp, n.line, QStringLiteral("\"size\" is not a font size"));
        }
        if (n.attrs.contains(QStringLiteral("bold"))) f.bold = isYes(n.attrs.value(QStringLiteral("bold")));
        if (n.attrs.contains(QStringLiteral("italic"))) f.italic = isYes(n.attrs.value(QStringLiteral("italic")));
        if (n.attrs.contains(QStringLiteral("underline"))) f.underline = isYes(n.attrs.value(QStringLiteral("underline")));
    }

    // Fills def from a list of sections and serves both the main report and, with isSub set, the
    // bands of a sub-report. Sections may stand beside the "report" line or be indented under it;
    // the second case is handled by calling itself on the same def.
    void buildReport(ReportDefinition& def, const std::vector<Node>& nodes, bool isSub)
    {
        for (const Node& n : nodes) {
            if (n.kind == QLatin1String("report")) {
                checkKeys(n, {"title", "pipeline", "chart"}, {}, {});
                def.title = n.attrs.value(QStringLiteral("title"), def.title);
                def.pipeline = n.attrs.value(QStringLiteral("pipeline"), def.pipeline);
                def.isChart = isYes(n.attrs.value(QStringLiteral("chart")));
                if (!n.children.empty()) buildReport(def, n.children, isSub);
            } else if (n.kind == QLatin1String("page")) {
                checkKeys(n, {"size", "orientation", "margins", "width", "height", "landscape", "portrait"}, {}, {});
                // A page line without size= means A4, whatever the definition held before.
                // "custom" is the one size that leaves the present measures alone.
                const QString size = n.attrs.value(QStringLiteral("size"), QStringLiteral("A4")).toUpper();
                if (size == QLatin1String("A4")) { def.page.width = 210; def.page.height = 297; }
                else if (size == QLatin1String("A3")) { def.page.width = 297; def.page.height = 420; }
                else if (size == QLatin1String("A5")) { def.page.width = 148; def.page.height = 210; }
                else if (size == QLatin1String("LETTER")) { def.page.width = 215.9; def.page.height = 279.4; }
                else if (size != QLatin1String("CUSTOM")) refuse({}, {}, n.line, QStringLiteral("unknown page size \"%1\"").arg(size));
                // Explicit measures come after the named size and win over it: "size=A4
                // height=100" gives 210 by 100 mm.
                def.page.width = length(n, QStringLiteral("width"), def.page.width, {}, {});
                def.page.height = length(n, QStringLiteral("height"), def.page.height, {}, {});
                const QString o = n.attrs.value(QStringLiteral("orientation")).toLower();
                def.page.landscape = o == QLatin1String("landscape") || n.attrs.contains(QStringLiteral("landscape"));
                if (!o.isEmpty() && o != QLatin1String("landscape") && o != QLatin1String("portrait"))
                    refuse({}, {}, n.line, QStringLiteral("orientation must be portrait or landscape"));
                if (n.attrs.contains(QStringLiteral("margins"))) {
                    // CSS order: top,right,bottom,left; one value for all four
                    const QStringList m = n.attrs.value(QStringLiteral("margins")).split(QLatin1Char(','));
                    std::vector<double> v;
                    for (const QString& s : m) { double d; if (!parseLength(s.trimmed(), &d)) refuse({}, {}, n.line, QStringLiteral("bad margins")); v.push_back(d); }
                    // The short forms are widened to four values. "10" becomes 10,10,10,10;
                    // "10,20" becomes 10,20,10,20, that is 10 above and below and 20 at the sides.
                    // Three values are refused.
                    if (v.size() == 1) v = {v[0], v[0], v[0], v[0]};
                    if (v.size() == 2) v = {v[0], v[1], v[0], v[1]};
                    if (v.size() != 4) refuse({}, {}, n.line, QStringLiteral("margins take one, two or four measures"));
                    def.page.marginTop = v[0]; def.page.marginRight = v[1]; def.page.marginBottom = v[2]; def.page.marginLeft = v[3];
                }
            } else if (n.kind == QLatin1String("font")) {
                checkKeys(n, {"font", "family", "size", "bold", "italic"}, {}, {});
                if (n.attrs.contains(QStringLiteral("family"))) def.font.family = n.attrs.value(QStringLiteral("family"));
                if (!n.positional.isEmpty()) def.font.family = n.positional.first();
                readFont(n, def.font, {}, {});
            } else if (n.kind == QLatin1String("variable")) {
                checkKeys(n, {"expr", "field", "func", "reset"}, {}, {});
                Variable v;
                v.name = n.positional.value(0);
                if (v.name.isEmpty()) refuse({}, {}, n.line, QStringLiteral("a variable needs a name"));
                // field= is used as the expression when expr= is absent; expr= wins when both are
                // given.
                v.expr = n.attrs.value(QStringLiteral("expr"), n.attrs.value(QStringLiteral("field")));
                v.func = n.attrs.value(QStringLiteral("func"), QStringLiteral("sum")).toLower();
                v.reset = n.attrs.value(QStringLiteral("reset"), QStringLiteral("report"));
                v.line = n.line;
                def.variables.push_back(v);
            } else if (n.kind == QLatin1String("band")) {
                const QString kind = n.positional.value(0).toLower();
                BandKind k;
                if (kind == QLatin1String("title")) k = BandKind::Title;
                else if (kind == QLatin1String("pageheader") || kind == QLatin1String("header")) k = BandKind::PageHeader;
                else if (kind == QLatin1String("detail")) k = BandKind::Detail;
                else if (kind == QLatin1String("summary")) k = BandKind::Summary;
                else if (kind == QLatin1String("pagefooter") || kind == QLatin1String("footer")) k = BandKind::PageFooter;
                else refuse(n.positional.value(0), {}, n.line, QStringLiteral("unknown band \"%1\"").arg(n.positional.value(0)));
                if (isSub && (k == BandKind::PageFooter))
                    refuse(n.positional.value(0), {}, n.line, QStringLiteral("a sub-report has no page footer"));
                // A reference into the definition, so buildBand fills the report's own band and
                // nothing has to be stored back.
                Band& b = def.band(k);
                buildBand(b, n);
            } else if (n.kind == QLatin1String("group")) {
                checkKeys(n, {"break", "newpage", "keeptogether", "reprintheader", "resetpagenumbers", "minspace"}, {}, {});
                Group g;
                g.name = n.positional.value(0);
                g.line = n.line;
                if (g.name.isEmpty()) refuse({}, {}, n.line, QStringLiteral("a group needs a name"));
                // Group names must be unique within one definition; a sub-report has a definition
                // of its own and may use the same name again.
                if (def.group(g.name)) refuse({}, {}, n.line, QStringLiteral("group \"%1\" is defined twice").arg(g.name));
                g.breakOn = n.attrs.value(QStringLiteral("break"));
                if (g.breakOn.isEmpty()) refuse(QStringLiteral("group %1").arg(g.name), {}, n.line, QStringLiteral("a group needs break=FIELD"));
                g.newPage = isYes(n.attrs.value(QStringLiteral("newpage")));
                g.keepTogether = isYes(n.attrs.value(QStringLiteral("keeptogether")));
                g.reprintHeader = isYes(n.attrs.value(QStringLiteral("reprintheader")));
                g.resetPageNumbers = isYes(n.attrs.value(QStringLiteral("resetpagenumbers")));
                g.minSpace = length(n, QStringLiteral("minspace"), 0, {}, {});
                // Restarting the page numbers implies a new page, even where the template says
                // newpage=no, so this must follow the reading of newpage.
                if (g.resetPageNumbers) g.newPage = true;
                // Set before the bands are built: buildBand puts the group's name into its error
                // messages, and a group without a header or footer line keeps a height of 0 for
                // it.
                g.header.group = g.footer.group = g.name;
                g.header.height = g.footer.height = 0;
                for (const Node& c : n.children) {
                    if (c.kind != QLatin1String("band"))
                        refuse(QStringLiteral("group %1").arg(g.name), {}, c.line, QStringLiteral("a group holds only \"band header\" and \"band footer\", not \"%1\"").arg(c.kind));
                    const QString bk = c.positional.value(0).toLower();
                    if (bk == QLatin1String("header")) buildBand(g.header, c);
                    else if (bk == QLatin1String("footer")) buildBand(g.footer, c);
                    else refuse(QStringLiteral("group %1").arg(g.name), {}, c.line, QStringLiteral("unknown group band \"%1\"").arg(c.positional.value(0)));
                }
                def.groups.push_back(std::move(g));
            } else {
                refuse({}, {}, n.line, QStringLiteral("unknown section \"%1\"").arg(n.kind));
            }
        }
    }

    // Expects b.kind, and b.group for group bands, to be set already, as the band's name in
    // messages is made from them. A band without height= keeps the height it came with. Components
    // are appended in the order of the lines.
    void buildBand(Band& b, const Node& n)
    {
        const QString bandName = b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter
            ? QStringLiteral("group %1 %2").arg(b.group, bandKindName(b.kind)) : bandKindName(b.kind);
        checkKeys(n, {"height", "visible", "newpage"}, bandName, {});
        b.height = length(n, QStringLiteral("height"), b.height, bandName, {});
        b.visibleWhen = visibility(n, b.visible);
        b.newPage = isYes(n.attrs.value(QStringLiteral("newpage")));
        b.line = n.line;
        for (const Node& c : n.children)
            b.components.push_back(buildComponent(c, bandName));
    }

    // Splits visible= into its two forms. yes, true, no and false set the fixed flag and return an
    // empty string; any other text is returned as the condition to evaluate and leaves the flag
    // alone. Without the attribute the flag keeps its default.
    static QString visibility(const Node& n, bool& fixed)
    {
        if (!n.attrs.contains(QStringLiteral("visible"))) return {};
        const QString v = n.attrs.value(QStringLiteral("visible")).trimmed();
        const QString l = v.toLower();
        if (l == QLatin1String("no") || l == QLatin1String("false")) { fixed = false; return {}; }
        if (l == QLatin1String("yes") || l == QLatin1String("true")) { fixed = true; return {}; }
        return v;
    }

    // Reads what all components share first, then what belongs to the kind. The order matters
    // where a later step looks at an earlier one, as the side of a line depends on its width and
    // height.
    Component buildComponent(const Node& n, const QString& band)
    {
        static const QHash<QString, ComponentKind> kinds = {
            {"label", ComponentKind::Label}, {"field", ComponentKind::Field}, {"calc", ComponentKind::Calc},
            {"memo", ComponentKind::Memo}, {"image", ComponentKind::Image}, {"line", ComponentKind::Line},
            {"shape", ComponentKind::Shape}, {"barcode", ComponentKind::Barcode}, {"checkbox", ComponentKind::CheckBox},
            {"chart", ComponentKind::Chart}, {"pagenumber", ComponentKind::PageNumber}, {"subreport", ComponentKind::SubReport}};
        Component c;
        c.name = n.positional.value(0);
        c.line = n.line;
        const QString shown = c.name.isEmpty() ? QStringLiteral("%1 at line %2").arg(n.kind).arg(n.line) : c.name;
        if (!kinds.contains(n.kind))
            refuse(band, shown, n.line, QStringLiteral("unknown component \"%1\"").arg(n.kind));
        c.kind = kinds.value(n.kind);
        // The list starts with the attributes common to all kinds, and the switch adds those of
        // this kind. An attribute that is valid elsewhere is refused here: "format" on a label
        // stops the load.
        QStringList allowed = {"x", "y", "w", "h", "visible", "color", "background", "font", "size", "bold", "italic", "underline",
                               "align", "left", "right", "center"};
        switch (c.kind) {
        case ComponentKind::Label: allowed << "text" << "wrap"; break;
        case ComponentKind::Field: allowed << "field" << "expr" << "format" << "wrap" << "stretch" << "noshrink"; break;
        case ComponentKind::Calc: allowed << "field" << "expr" << "format" << "func" << "reset" << "noshrink"; break;
        case ComponentKind::Memo: allowed << "text" << "field" << "expr" << "stretch" << "wrap"; break;
        case ComponentKind::Image: allowed << "file" << "field" << "keepaspect" << "stretch"; break;
        case ComponentKind::Line: allowed << "pen" << "side"; break;
        case ComponentKind::Shape: allowed << "pen" << "fill" << "shape"; break;
        case ComponentKind::Barcode: allowed << "field" << "expr" << "text" << "symbology" << "showtext"; break;
        case ComponentKind::CheckBox: allowed << "field" << "expr" << "true" << "false"; break;
        case ComponentKind::Chart: allowed << "kind" << "x" << "xfield" << "yfield" << "labelfield" << "seriesfield" << "reset" << "text" << "expr" << "3d"; break;
        case ComponentKind::PageNumber: allowed << "text"; break;
        case ComponentKind::SubReport: allowed << "pipeline" << "link"; break;
        }
        checkKeys(n, allowed, band, shown);
        const auto& a = n.attrs;
        c.rect.setX(length(n, QStringLiteral("x"), 0, band, shown));
        c.rect.setY(length(n, QStringLiteral("y"), 0, band, shown));
        // Without measures a component is 30 mm wide and 5 mm high. A line starts with no height,
        // which makes it horizontal, and a sub-report with no width.
        c.rect.setWidth(length(n, QStringLiteral("w"), c.kind == ComponentKind::SubReport ? 0 : 30, band, shown));
        c.rect.setHeight(length(n, QStringLiteral("h"), c.kind == ComponentKind::Line ? 0 : 5, band, shown));
        c.visibleWhen = visibility(n, c.visible);
        if (a.contains(QStringLiteral("color"))) c.color = color(n, QStringLiteral("color"), band, shown);
        // Text always gets a colour, so color=none means black here, whereas the background may
        // stay unset.
        if (!c.color.isValid()) c.color = Qt::black;
        c.background = color(n, QStringLiteral("background"), band, shown);
        // The copy comes first and the component's own attributes change it, so "bold" alone keeps
        // the report's family and size.
        c.font = m_font;
        readFont(n, c.font, band, shown);
        const QString al = a.value(QStringLiteral("align")).toLower();
        if (al == QLatin1String("right") || a.contains(QStringLiteral("right"))) c.align = Qt::AlignRight;
        else if (al == QLatin1String("center") || a.contains(QStringLiteral("center"))) c.align = Qt::AlignHCenter;
        else if (!al.isEmpty() && al != QLatin1String("left")) refuse(band, shown, n.line, QStringLiteral("align must be left, right or center"));
        c.text = a.value(QStringLiteral("text"));
        c.field = a.value(QStringLiteral("field"));
        c.expr = a.value(QStringLiteral("expr"));
        c.format = a.value(QStringLiteral("format"));
        // A memo wraps whatever its wrap attribute says.
        c.wordWrap = isYes(a.value(QStringLiteral("wrap"))) || c.kind == ComponentKind::Memo;
        c.stretch = isYes(a.value(QStringLiteral("stretch")));
        c.shrinkToFit = !isYes(a.value(QStringLiteral("noshrink")));
        if (c.kind == ComponentKind::Calc) {
            c.func = a.value(QStringLiteral("func"), QStringLiteral("sum")).toLower();
            c.reset = a.value(QStringLiteral("reset"), QStringLiteral("report"));
            // count may go without a field or expression; the other functions need something to
            // work on.
            if (c.field.isEmpty() && c.expr.isEmpty() && c.func != QLatin1String("count"))
                refuse(band, shown, n.line, QStringLiteral("a calc needs field= or expr="));
            static const QStringList funcs = {"sum", "count", "min", "max", "avg"};
            if (!funcs.contains(c.func)) refuse(band, shown, n.line, QStringLiteral("unknown func \"%1\"").arg(c.func));
            if (c.format.isEmpty()) c.format = QString();
        }
        if (c.kind == ComponentKind::Field && c.field.isEmpty() && c.expr.isEmpty())
            refuse(band, shown, n.line, QStringLiteral("a field needs field= or expr="));
        if (c.kind == ComponentKind::PageNumber && c.text.isEmpty()) c.text = QStringLiteral("Pagina {page} di {pages}");
        if (c.kind == ComponentKind::Line) {
            c.penWidth = length(n, QStringLiteral("pen"), 0.25, band, shown);
            // The default side follows the shape: "w=0 h=20" is upright and gives left, while
            // "w=50" has no height and gives top. An upright line has to state w=0, since the
            // default width is 30.
            c.lineSide = a.value(QStringLiteral("side"), c.rect.height() > 0 && c.rect.width() == 0 ? QStringLiteral("left") : QStringLiteral("top")).toLower();
            static const QStringList sides = {"top", "bottom", "left", "right", "middle"};
            if (!sides.contains(c.lineSide)) refuse(band, shown, n.line, QStringLiteral("side must be top, bottom, left, right or middle"));
        }
        if (c.kind == ComponentKind::Shape) {
            c.penWidth = length(n, QStringLiteral("pen"), 0.25, band, shown);
            c.fill = color(n, QStringLiteral("fill"), band, shown);
            c.shape = a.value(QStringLiteral("shape"), QStringLiteral("rect")).toLower();
            if (c.shape != QLatin1String("rect") && c.shape != QLatin1String("roundrect") && c.shape != QLatin1String("ellipse"))
                refuse(band, shown, n.line, QStringLiteral("shape must be rect, roundrect or ellipse"));
        }
        if (c.kind == ComponentKind::Image) {
            c.file = a.value(QStringLiteral("file"));
            // Proportions are kept unless the template asks otherwise, either with stretch or with
            // keepaspect=no. Only the exact word "no" in lower case switches them off.
            c.keepAspect = !isYes(a.value(QStringLiteral("stretch"))) && a.value(QStringLiteral("keepaspect"), QStringLiteral("yes")) != QLatin1String("no");
        }
        if (c.kind == ComponentKind::Barcode) {
            c.symbology = a.value(QStringLiteral("symbology"), QStringLiteral("code128")).toLower();
            c.showText = a.value(QStringLiteral("showtext"), QStringLiteral("yes")) != QLatin1String("no");
            if (c.field.isEmpty() && c.expr.isEmpty() && c.text.isEmpty())
                refuse(band, shown, n.line, QStringLiteral("a barcode needs field=, expr= or text="));
        }
        if (c.kind == ComponentKind::CheckBox) {
            c.trueValue = a.value(QStringLiteral("true"), c.trueValue);
            c.falseValue = a.value(QStringLiteral("false"), c.falseValue);
            if (c.field.isEmpty() && c.expr.isEmpty()) refuse(band, shown, n.line, QStringLiteral("a checkbox needs field= or expr="));
        }
        if (c.kind == ComponentKind::Chart) {
            c.chartKind = a.value(QStringLiteral("kind"), QStringLiteral("bar")).toLower();
            static const QStringList ck = {"bar", "hbar", "line", "points", "pie"};
            if (!ck.contains(c.chartKind)) refuse(band, shown, n.line, QStringLiteral("unknown chart kind \"%1\"").arg(c.chartKind));
            c.xField = a.value(QStringLiteral("xfield"));
            // The default passed here is the component's own value, so an absent attribute keeps
            // what the model sets; labelfield works the same way.
            c.yField = a.value(QStringLiteral("yfield"), c.yField);
            c.labelField = a.value(QStringLiteral("labelfield"), c.labelField);
            c.seriesField = a.value(QStringLiteral("seriesfield"));
            c.reset = a.value(QStringLiteral("reset"), QStringLiteral("report"));
            c.threeD = isYes(a.value(QStringLiteral("3d")));
        }
        if (c.kind == ComponentKind::SubReport) {
            c.pipeline = a.value(QStringLiteral("pipeline"));
            c.link = a.value(QStringLiteral("link"));
            if (c.pipeline.isEmpty()) refuse(band, shown, n.line, QStringLiteral("a sub-report needs pipeline="));
            // A sub-report is a complete definition with its own bands, groups and variables. It
            // takes over the template name and folder, so that errors name the right template, and
            // uses this component's pipeline and name. The lines indented under it go through
            // buildReport again, which lets sub-reports nest.
            c.sub = std::make_shared<ReportDefinition>();
            c.sub->templateName = m_template;
            c.sub->baseDir = m_baseDir;
            c.sub->pipeline = c.pipeline;
            c.sub->font = m_font;
            c.sub->title = c.name;
            buildReport(*c.sub, n.children, true);
        } else if (!n.children.empty()) {
            // Lines indented under any other component are refused, with the line of the first of
            // them, as this is usually an indentation slip that would otherwise drop them.
            refuse(band, shown, n.children.front().line, QStringLiteral("only a sub-report holds bands"));
        }
        return c;
    }

public:
    // Public because parseTemplate fills it between constructing the builder and calling build.
    FontSpec m_font;

private:
    QString m_template, m_baseDir;
};

} // namespace

bool parseLength(const QString& text, double* mm)
{
    QString t = text.trimmed().toLower();
    double factor = 1;
    if (t.endsWith(QLatin1String("mm"))) t.chop(2);
    else if (t.endsWith(QLatin1String("cm"))) { t.chop(2); factor = 10; }
    else if (t.endsWith(QLatin1String("in"))) { t.chop(2); factor = 25.4; }
    else if (t.endsWith(QLatin1String("pt"))) { t.chop(2); factor = 25.4 / 72.0; }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return false;
    *mm = v * factor;
    return true;
}

// Works on text alone and reads no file, so the editor can check what is typed before it is saved.
// The result holds either a report or an error; an empty text gives a report without sections, not
// an error.
TemplateResult parseTemplate(const QString& text, const QString& templateName, const QString& baseDir)
{
    TemplateResult r;
    // lines to a tree by indentation
    std::vector<Node> roots;
    std::vector<Node*> stack;
    const QStringList lines = text.split(QLatin1Char('\n'));
    try {
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            int indent = 0, pos = 0;
            while (pos < line.size() && (line[pos] == QLatin1Char(' ') || line[pos] == QLatin1Char('\t'))) {
                // A tab counts as four spaces wherever it stands; it does not advance to the next
                // tab stop.
                indent += line[pos] == QLatin1Char('\t') ? 4 : 1;
                ++pos;
            }
            const QString body = line.mid(pos);
            // Blank and comment lines are skipped before the stack is touched, so their
            // indentation does not affect the tree.
            if (body.isEmpty() || body.startsWith(QLatin1Char('#'))) continue;
            Node n;
            n.line = i + 1;
            n.indent = indent;
            QString err;
            if (!splitLine(body, i + 1, n, &err))
                throw Refusal{QStringLiteral("Template \"%1\", %2").arg(templateName, err)};
            while (!stack.empty() && stack.back()->indent >= indent) stack.pop_back();
            // The stack holds the path from a root to the latest node. After indents 0, 2, 4, a
            // line at 2 pops the last two and becomes a child of the first. The pointers into the
            // vectors stay valid because a vector grows only after its earlier elements have left
            // the stack; keeping a pointer to a sibling would break this when push_back moves the
            // elements.
            if (stack.empty()) { roots.push_back(std::move(n)); stack.push_back(&roots.back()); }
            else { stack.back()->children.push_back(std::move(n)); stack.push_back(&stack.back()->children.back()); }
        }
        Builder b(templateName, baseDir);
        // the report-wide font applies to components written after it: read it first
        for (const Node& n : roots)
            if (n.kind == QLatin1String("font")) {
                if (!n.positional.isEmpty()) b.m_font.family = n.positional.first();
                if (n.attrs.contains(QStringLiteral("family"))) b.m_font.family = n.attrs.value(QStringLiteral("family"));
                if (n.attrs.contains(QStringLiteral("size"))) b.m_font.size = n.attrs.value(QStringLiteral("size")).toDouble();
            }
        r.report = b.build(roots);
    } catch (const Refusal& e) {
        // Together with the message this keeps the rule that a refused template hands out no
        // half-built report.
        r.report.reset();
        r.error = e.message;
    }
    return r;
}

// The file's own folder becomes the base folder and its file name the name used in messages. A
// file that cannot be opened is reported through the same error field as a parse failure, so
// callers have one check to make.
TemplateResult loadTemplate(const QString& path)
{
    QFile f(path);
    const QFileInfo info(path);
    if (!f.open(QIODevice::ReadOnly)) {
        TemplateResult r;
        r.error = QStringLiteral("Template \"%1\": cannot be read (%2)").arg(info.fileName(), f.errorString());
        return r;
    }
    return parseTemplate(QString::fromUtf8(f.readAll()), info.fileName(), info.absolutePath());
}

} // namespace corvan::report
