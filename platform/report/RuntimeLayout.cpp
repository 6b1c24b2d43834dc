/*
 * Builds a complete report definition in code from a list of columns, a list of groupings and a
 * few options. The columns are first laid out as if there were no groups: captions in the page
 * header, totals row in the summary. When groupings exist, those parts are then moved into the
 * innermost group's header and footer. The move finds them by name prefix, kind and position, so
 * the names and tops given early on must agree with the tests made later. Positions are worked out
 * in inches and stored in mm.
 */
#include "platform/report/RuntimeLayout.h"

#include <QCoreApplication>

namespace corvan::report {

namespace {
constexpr double In = 25.4; // the layout's measures are inches

Component label(const QString& name, const QString& text, double x, double y, double w, double h, bool bold, double size = 8)
{
    Component c;
    c.kind = ComponentKind::Label;
    c.name = name;
    c.text = text;
    c.rect = QRectF(x * In, y * In, w * In, h * In);
    c.font.bold = bold;
    c.font.size = size;
    return c;
}

// A field with a format is aligned right, as numbers are, and one without is aligned left. Callers
// that want something else set the alignment after the call.
Component dataText(const QString& name, ComponentKind kind, const QString& field, double x, double y, double w, double h,
                   const QString& format, bool bold, double size = 8)
{
    Component c;
    c.kind = kind;
    c.name = name;
    c.field = field;
    c.rect = QRectF(x * In, y * In, w * In, h * In);
    c.format = format;
    c.align = format.isEmpty() ? Qt::AlignLeft : Qt::AlignRight;
    c.font.bold = bold;
    c.font.size = size;
    return c;
}

// Frames carry no name, so the later steps recognise them by kind and position. Without a fill
// colour they are transparent.
Component frame(double x, double y, double w, double h, QColor fill = {})
{
    Component c;
    c.kind = ComponentKind::Shape;
    c.rect = QRectF(x * In, y * In, w * In, h * In);
    c.fill = fill;
    c.penWidth = 0.2;
    return c;
}

// Takes an average character as 0.55 of the font size in bold and 0.5 otherwise: 10 bold
// characters at 9 points give 10 * 9 * 0.55 / 72 + 0.05 = 0.7375 inches.
double textWidth(const QString& text, bool bold, double size)
{
    // auto-sized labels: an estimate of the printed width in inches
    return text.size() * size * (bold ? 0.55 : 0.5) / 72.0 + 0.05;
}
} // namespace

// Turns a short column code into a display format: "I" gives "#0", "N0" gives "#.0" and "N3" gives
// "#.0,00"; "E" does the same as "N" with a euro sign in front. Case and outer blanks do not
// matter. A code it does not know gives an empty format, which the layout treats as plain text.
QString FormatoDaCodice(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty()) return {};
    if (c == QLatin1String("I")) return QStringLiteral("#0");
    const QChar kind = c[0];
    // A letter alone counts as having the digit 0, so "N" equals "N0".
    const QChar digit = c.size() > 1 ? c[1] : QLatin1Char('0');
    if (!digit.isDigit()) return {};
    const int d = digit.digitValue();
    QString base = d == 0 ? QStringLiteral("#.0") : QStringLiteral("#.0,") + QString(d - 1, QLatin1Char('0'));
    if (kind == QLatin1Char('N')) return base;
    if (kind == QLatin1Char('E')) return QStringLiteral("\u20ac ") + base;
    return {};
}

std::shared_ptr<ReportDefinition> CreaReportRuntime(const std::vector<RuntimeColumn>& columns,
                                                    const std::vector<RuntimeGrouping>& groupings,
                                                    const RuntimeOptions& o)
{
    auto def = std::make_shared<ReportDefinition>();
    def->title = o.title;
    def->templateName = o.title;
    def->pipeline = o.pipeline;
    def->isChart = o.chart;
    def->page.landscape = true;
    // On the default A4 sheet in landscape this leaves 297 - 12.7 = 284.3 mm of printable width,
    // which the rules across the page use.
    def->page.marginLeft = def->page.marginRight = def->page.marginTop = def->page.marginBottom = 0.25 * In;
    const QColor greyC(128, 128, 128), silver(192, 192, 192);

    // The references to the four bands point into the definition itself and stay valid while the
    // other bands are created and filled.
    Band& header = def->band(BandKind::PageHeader);
    header.height = 0.3333 * In;
    Component arms;
    arms.kind = ComponentKind::Image;
    arms.name = QStringLiteral("ppImgStemma");
    arms.rect = QRectF(10.5521 * In, 0.0625 * In, 0.5208 * In, 0.5208 * In);
    arms.image = o.coatOfArms;
    header.components.push_back(arms);
    Component body = label(QStringLiteral("ppLblEnte"), o.bodyName, 0.0521, 0.1979, 10.4, 0.17, true);
    body.align = Qt::AlignRight;
    header.components.push_back(body);
    Component title = label(QStringLiteral("ppLblTitolo"), o.title, 0.6667, 0.0208, 9.8542, 0.19, true, 11);
    title.align = Qt::AlignHCenter;
    header.components.push_back(title);

    Band& detail = def->band(BandKind::Detail);
    detail.height = 0.2187 * In;
    Band& footer = def->band(BandKind::PageFooter);
    footer.height = 0.4063 * In;
    Band& summary = def->band(BandKind::Summary);
    summary.height = 0.3125 * In;

    // A hidden column is not totalled, so a layout whose totalled columns are all hidden gets no
    // totals row.
    bool totals = false;
    for (const RuntimeColumn& c : columns) totals = totals || (c.totalled && !c.hidden);

    // columns side by side; a hidden one takes no room
    double labelX = 0.0937, frameX = 0.0521;
    double summaryLabelTop = 0.45, summaryValueTop = 0.45;
    int totalFields = 0;
    std::vector<std::pair<double, double>> colPos; // caption label left and width
    for (size_t j = 0; j < columns.size(); ++j) {
        const RuntimeColumn& c = columns[j];
        // Column widths come in hundredths of an inch: 150 is 1.5 inches.
        const double w = c.hidden ? 0 : c.width / 100.0;
        const QString fmt = FormatoDaCodice(c.formatCode);
        // Recorded for hidden columns too, so that colPos[j] always belongs to columns[j].
        colPos.emplace_back(labelX, w);
        if (!c.hidden) {
            // Caption frame and text must keep a top of at least 0.79 inches: that is how the
            // grouping step below tells them from the image and titles of the page header.
            header.components.push_back(frame(frameX, 0.8, w, 0.2708, silver));
            Component cap = label(QStringLiteral("ppLblCol%1").arg(j), c.caption, labelX, 0.82, w - 0.06, 0.1354 * 1.3, true);
            header.components.push_back(cap);
            detail.components.push_back(frame(frameX, 0, w, 0.2292));
            // The text box lies inside its frame: for the first column at 1.5 inches, the frame
            // runs from 0.0521 to 1.5521 and the text from 0.0937 to 1.4937.
            detail.components.push_back(dataText(QStringLiteral("ppDBCol%1").arg(j), ComponentKind::Field, c.field, labelX, 0.02, w - 0.1, 0.19, fmt, false));
        }
        // One summary line per totalled column, on top of the totals row. The label adds 0.3 to
        // its top before the counters move on and the value uses the counter afterwards, so both
        // land on the same line, the first at 0.75 inches.
        if (c.totalled && !c.hidden) {
            ++totalFields;
            Component lab = label(QStringLiteral("ppLblSum%1").arg(j), QStringLiteral("-  ") + c.caption + QStringLiteral(" : "),
                                  0.0521, summaryLabelTop + 0.3, textWidth(c.caption + QStringLiteral("-   : "), true, 9), 0.1458 * 1.2, true, 9);
            summaryLabelTop += 0.3;
            summaryValueTop += 0.3;
            Component sum = dataText(QStringLiteral("ppSum%1").arg(j), ComponentKind::Calc, c.field, lab.rect.right() / In + 0.1,
                                     summaryValueTop, 2.0, 0.1458 * 1.2, fmt, true, 9);
            sum.func = QStringLiteral("sum");
            sum.align = Qt::AlignLeft;
            summary.components.push_back(lab);
            summary.components.push_back(sum);
        }
        frameX += w;
        labelX += w;
    }
    // the totals row under the columns
    if (totals) {
        double fx = 0.0521;
        for (size_t j = 0; j < columns.size(); ++j) {
            const RuntimeColumn& c = columns[j];
            const double w = c.hidden ? 0 : c.width / 100.0;
            // The first column's frame is filled, behind the " Totali :" label that is added after
            // the loop.
            if (!c.hidden) summary.components.push_back(frame(fx, 0, w, 0.2292, j == 0 ? silver : QColor()));
            if (c.totalled && !c.hidden) {
                Component t = dataText(QStringLiteral("ppTot%1").arg(j), ComponentKind::Calc, c.field, colPos[j].first, 0.03, w - 0.1, 0.17,
                                       FormatoDaCodice(c.formatCode), true);
                t.func = QStringLiteral("sum");
                t.align = Qt::AlignRight;
                summary.components.push_back(t);
            }
            fx += w;
        }
        summary.components.push_back(label(QStringLiteral("ppLblTotali"), QStringLiteral(" Totali :"), 0.0937, 0.02, 0.8, 0.17, true));
    }
    // The totals row is 0.2292 inches high and the rest of the summary starts below it. If the row
    // later moves into a group footer, the same amount is taken back.
    const double shift = totals ? 0.2292 : 0;
    summary.components.push_back(label(QStringLiteral("ppLblRiepilogo"), QStringLiteral("RIEPILOGO DEI TOTALI : "), 0.0521, 0.2 + shift, 3, 0.19, true, 11));
    if (!columns.empty()) {
        const QString rl = QCoreApplication::translate("corvan::report::RuntimeLayout", "-  Righe in Elenco : ");
        Component rowLabel = label(QStringLiteral("ppLblRighe"), rl, 0.0521, 0.45 + shift, textWidth(rl, true, 9), 0.1458 * 1.2, true, 9);
        // The count needs a field to work on and takes the first column's, hidden or not; without
        // columns the line is left out.
        Component count = dataText(QStringLiteral("ppCountRighe"), ComponentKind::Calc, columns.front().field, rowLabel.rect.right() / In + 0.1,
                                   0.45 + shift, 1.5, 0.1458 * 1.2, {}, true, 9);
        count.func = QStringLiteral("count");
        count.align = Qt::AlignLeft;
        summary.components.push_back(rowLabel);
        summary.components.push_back(count);
    }
    // The per-column lines were placed without the shift and get it here; the heading and the row
    // count already include it.
    for (Component& c : summary.components)
        if (c.name.startsWith(QLatin1String("ppLblSum")) || c.name.startsWith(QLatin1String("ppSum"))) c.rect.translate(0, shift * In);

    // page footer: print date, company line, page N of M above a grey rule
    const double fshift = 0.13 * totalFields;
    Component rule;
    rule.kind = ComponentKind::Line;
    rule.rect = QRectF(0, (0.25 + fshift) * In, def->page.printableWidth(), 0.1354 * In);
    rule.color = greyC;
    rule.lineSide = QStringLiteral("top");
    footer.components.push_back(rule);
    Component date;
    date.kind = ComponentKind::Field;
    date.expr = QStringLiteral("PRINTDATETIME");
    date.rect = QRectF(0.0521 * In, (0.0625 + fshift) * In, 2.5 * In, 0.1354 * 1.3 * In);
    date.color = greyC;
    footer.components.push_back(date);
    Component company = label(QStringLiteral("ppLblDitta"), o.companyLine, 4.8854 - 1, 0.0625 + fshift, 2 + 2, 0.1354 * 1.3, false);
    company.align = Qt::AlignHCenter;
    company.color = greyC;
    footer.components.push_back(company);
    Component page;
    page.kind = ComponentKind::PageNumber;
    page.text = QStringLiteral("Pagina {page} di {pages}");
    page.rect = QRectF(9.5 * In, (0.0625 + fshift) * In, 1.5 * In, 0.1354 * 1.3 * In);
    page.align = Qt::AlignRight;
    page.color = greyC;
    footer.components.push_back(page);
    footer.height = std::max(footer.height, (0.4063 + fshift) * In);

    // groups, outermost first
    for (size_t s = 0; s < groupings.size() && s < 5; ++s) {
        const RuntimeGrouping& g = groupings[s];
        Group grp;
        grp.name = QStringLiteral("Gruppo%1").arg(s + 1);
        grp.breakOn = g.field;
        // In a chart report the outermost grouping starts new pages whatever its own setting, and
        // its header is reprinted on continuation pages.
        grp.newPage = g.newPage || (o.chart && s == 0);
        grp.reprintHeader = o.chart && s == 0;
        grp.header.group = grp.footer.group = grp.name;
        grp.header.height = 0.3 * In;
        grp.footer.height = 0.1 * In;
        // Deeper groups are indented by another 15 / 96 inches: the second starts at 0.3125.
        const double capLeft = (s + 1) * 15 / 96.0; // 15 screen pixels
        const QString cap = g.caption + QStringLiteral(" : ");
        Component gc = label(QStringLiteral("ppLblGruppo%1").arg(s), cap, capLeft, 0.1, textWidth(cap, true, 8), 0.2, true);
        grp.header.components.push_back(gc);
        Component gv = dataText(QStringLiteral("ppDBGruppo%1").arg(s), ComponentKind::Field, g.field, capLeft + gc.rect.width() / In + 15 / 96.0,
                                0.1, 8, 0.2, FormatoDaCodice(g.formatCode), true);
        gv.align = Qt::AlignLeft;
        grp.header.components.push_back(gv);
        const bool first = s == 0;
        const QString fc = QStringLiteral(" Totale ") + g.caption + QStringLiteral(" : ");
        Component fl = label(QStringLiteral("ppLblTotGruppo%1").arg(s), fc, capLeft, 0.15, textWidth(fc, true, 8), 0.17, true);
        // The outermost group keeps its total label, count and closing rule in the layout but does
        // not show them.
        fl.visible = !first;
        Component cnt = dataText(QStringLiteral("ppCountGruppo%1").arg(s), ComponentKind::Calc, g.field, capLeft + fl.rect.width() / In + 0.2, 0.15, 1, 0.17, {}, true);
        cnt.func = QStringLiteral("count");
        cnt.reset = grp.name;
        cnt.align = Qt::AlignLeft;
        cnt.visible = !first;
        grp.footer.components.push_back(fl);
        grp.footer.components.push_back(cnt);
        double lastBottom = 0;
        // Groups with another group inside get a list of sums; the innermost gets the totals row
        // instead. The second test covers more than five groupings: the fifth is then the
        // innermost one built, although the list goes on.
        if (s + 1 < groupings.size() && s < 4) {
            int t = 0;
            for (const RuntimeColumn& c : columns) {
                if (!c.totalled || c.hidden) continue;
                // Counts just the columns that get a line, so skipped ones leave no gap: the
                // second sum is at 0.15 + 2 * 0.2 = 0.55 inches and ends at 0.72.
                ++t;
                const QString lt = QStringLiteral(" - Totale ") + c.caption + QStringLiteral(" : ");
                Component l = label({}, lt, capLeft, 0.15 + t * 0.2, textWidth(lt, true, 8), 0.17, true);
                Component v = dataText({}, ComponentKind::Calc, c.field, capLeft + l.rect.width() / In + 0.15, 0.15 + t * 0.2, 2, 0.17,
                                       FormatoDaCodice(c.formatCode), true);
                v.func = QStringLiteral("sum");
                v.reset = grp.name;
                v.align = Qt::AlignLeft;
                grp.footer.components.push_back(l);
                grp.footer.components.push_back(v);
                lastBottom = 0.15 + t * 0.2 + 0.17;
            }
        }
        Component fr;
        fr.kind = ComponentKind::Line;
        fr.lineSide = QStringLiteral("bottom");
        // The rule is the bottom side of this box, 0.1 inches below the last sum, such as 0.82
        // after two sums, or at 0.35 when there are none.
        fr.rect = QRectF(0, 0, def->page.printableWidth(), (lastBottom > 0 ? lastBottom + 0.1 : 0.35) * In);
        fr.color = silver;
        fr.visible = !first;
        grp.footer.components.push_back(fr);
        def->groups.push_back(std::move(grp));
    }
    if (!def->groups.empty()) {
        // the captions go under the innermost group's caption, the totals row into its footer
        Group& inner = def->groups.back();
        const double top = 0.1 + 0.2 + 0.15;
        // The columns line up with the innermost caption: with three groups they move right by 2 *
        // 15 / 96 = 0.3125 inches. Captions, detail and totals row take the same offset, or the
        // columns would no longer match.
        const double dx = (def->groups.size() - 1) * 15 / 96.0 * In;
        for (auto it = header.components.begin(); it != header.components.end();) {
            if (it->rect.y() >= 0.79 * In) {
                Component c = *it;
                // Frames are set 0.02 inches higher than texts, which keeps the distance they had
                // in the page header: 0.53 and 0.55.
                c.rect.moveTop((c.kind == ComponentKind::Shape ? top + 0.1 - 0.02 : top + 0.1) * In);
                c.rect.translate(dx, 0);
                inner.header.components.push_back(c);
                it = header.components.erase(it);
            } else ++it;
        }
        for (Component& c : detail.components) c.rect.translate(dx, 0);
        if (totals) {
            for (auto it = summary.components.begin(); it != summary.components.end();) {
                // The frames of the totals row have no name and are known by their top of 0; the
                // other summary parts lie lower and stay where they are.
                if (it->name.startsWith(QLatin1String("ppTot")) || it->name == QLatin1String("ppLblTotali")
                    || (it->kind == ComponentKind::Shape && it->rect.y() < 0.01)) {
                    Component c = *it;
                    // Goes 0.4 inches down, to clear the group's own total line, which starts at
                    // 0.15 and is 0.17 high.
                    c.rect.translate(dx, (0.15 + 0.17 + 0.08) * In);
                    // In the summary these sums ran over the whole report; in the footer they must
                    // restart with the innermost group.
                    if (c.kind == ComponentKind::Calc) c.reset = inner.name;
                    inner.footer.components.push_back(c);
                    it = summary.components.erase(it);
                } else ++it;
            }
            // Closes the gap the totals row leaves: the heading goes from 0.4292 back to 0.2
            // inches.
            for (Component& c : summary.components) c.rect.translate(0, -shift * In);
        }
    }
    if (o.chart) {
        Component ch;
        ch.kind = ComponentKind::Chart;
        ch.name = QStringLiteral("ppChart");
        ch.chartKind = o.chartKind;
        ch.threeD = o.threeD;
        ch.text = QStringLiteral("Totali - ") + o.title;
        ch.xField = QStringLiteral("X"); // read when the query has it
        ch.yField = QStringLiteral("Y");
        ch.labelField = QStringLiteral("DESLABEL");
        if (!def->groups.empty()) {
            ch.rect = QRectF(0.0321 * In, 0.25 * In, 10.4 * In, 4 * In);
            // The chart takes its points from the rows of one outermost group and is printed in
            // that group's footer.
            ch.reset = def->groups.front().name;
            // one chart per value of the first grouping, named after it; one series per value of the
            // innermost grouping
            const RuntimeGrouping& g0 = groupings.front();
            const QString fmt = FormatoDaCodice(g0.formatCode);
            // Without a format the title expression is str(FIELD), with one it is format(FIELD,
            // '#.0'). Quotes in the format are doubled so that they cannot end the literal early.
            const QString value = fmt.isEmpty() ? QStringLiteral("str(%1)").arg(g0.field)
                                                : QStringLiteral("format(%1, '%2')").arg(g0.field, QString(fmt).replace(QLatin1Char('\''), QStringLiteral("''")));
            ch.expr = o.chartTotals ? QStringLiteral("'Totali - ' & ") + value : value;
            // Uses the same limit of five as the group loop: six groupings give index 4, the
            // innermost group that was built. With a single grouping the series field is the
            // grouping's own field.
            ch.seriesField = groupings[std::min<size_t>(groupings.size(), 5) - 1].field;
            def->groups.front().footer.components.push_back(ch);
        } else {
            // Without groupings there is one chart for the whole report, and it goes into the
            // summary.
            ch.rect = QRectF(0.0321 * In, 1.25 * In, 10.4 * In, 4 * In);
            summary.components.push_back(ch);
        }
    }
    return def;
}

} // namespace corvan::report
