/*
 * Lays out a chart with Qt Charts and paints it into a rectangle of the given painter. The kind
 * picks one of three forms: bars, a pie, or points and lines, the last also serving unknown kinds.
 * The chosen branch builds its series, with axes where it needs them, and hands them to the
 * QChart, which then goes into a temporary scene. The scene owns the chart and the chart owns its
 * series and axes, so they are freed on return.
 */
#include "platform/report/Chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace corvan::report {

void drawChart(QPainter& p, const ChartData& data, const QRectF& target)
{
    // the chart is laid out at screen size and scaled into its box, so its texts keep their proportions
    const QSizeF logical(target.width() / target.height() * 400.0, 400.0);
    auto* chart = new QChart();
    chart->setTitle(data.title);
    QFont tf = chart->titleFont();
    tf.setBold(true);
    chart->setTitleFont(tf);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->legend()->setVisible(data.series.size() > 1 || data.kind == QLatin1String("pie"));
    const QColor first(166, 202, 240);
    if (data.kind == QLatin1String("bar") || data.kind == QLatin1String("hbar")) {
        const bool h = data.kind == QLatin1String("hbar");
        QAbstractBarSeries* s = h ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
        QStringList cats;
        for (size_t i = 0; i < data.series.size(); ++i) {
            auto* set = new QBarSet(data.series[i].name);
            if (i == 0) set->setColor(first);
            for (const auto& pt : data.series[i].points) {
                *set << pt.y;
                // Categories come from the first series alone; bars of the others are matched to
                // them by position.
                if (i == 0) cats << pt.label;
            }
            s->append(set);
        }
        s->setBarWidth(0.9);
        s->setLabelsVisible(true);
        chart->addSeries(s);
        auto* catAxis = new QBarCategoryAxis;
        catAxis->append(cats);
        auto* valAxis = new QValueAxis;
        // An axis must belong to the chart before a series can be attached to it.
        chart->addAxis(catAxis, h ? Qt::AlignLeft : Qt::AlignBottom);
        chart->addAxis(valAxis, h ? Qt::AlignBottom : Qt::AlignLeft);
        s->attachAxis(catAxis);
        s->attachAxis(valAxis);
    } else if (data.kind == QLatin1String("pie")) {
        auto* s = new QPieSeries;
        if (!data.series.empty())
            for (const auto& pt : data.series.front().points) s->append(pt.label, pt.y)->setLabelVisible(true);
        chart->addSeries(s);
    } else {
        auto* xAxis = new QValueAxis;
        auto* yAxis = new QValueAxis;
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        double minX = 0, maxX = 1, minY = 0, maxY = 1;
        bool any = false;
        for (size_t i = 0; i < data.series.size(); ++i) {
            QXYSeries* s = data.kind == QLatin1String("points") ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries;
            s->setName(data.series[i].name);
            if (i == 0) s->setColor(first.darker(130));
            int k = 0;
            for (const auto& pt : data.series[i].points) {
                // Points without an x are numbered from 1; one that has its own does not advance
                // k, so none, 10, none gives 1, 10, 2.
                const double x = pt.hasX ? pt.x : ++k;
                s->append(x, pt.y);
                // The first point replaces the starting range of 0 to 1, which stays for a chart
                // with no points.
                if (!any) { minX = maxX = x; minY = maxY = pt.y; any = true; }
                minX = std::min(minX, x); maxX = std::max(maxX, x); minY = std::min(minY, pt.y); maxY = std::max(maxY, pt.y);
            }
            s->setPointLabelsVisible(true);
            s->setPointLabelsFormat(QStringLiteral("@yPoint"));
            chart->addSeries(s);
            s->attachAxis(xAxis);
            s->attachAxis(yAxis);
        }
        // A range of no width is opened by 1: a single point at x 4 gives 4 to 5.
        xAxis->setRange(minX, maxX == minX ? minX + 1 : maxX);
        yAxis->setRange(std::min(0.0, minY), maxY == minY ? minY + 1 : maxY * 1.1);
    }
    QGraphicsScene scene;
    scene.addItem(chart);
    // A target of 180 by 90 gives a logical size of 800 by 400, so source and target share
    // proportions and rendering does not distort.
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    scene.setSceneRect(QRectF(QPointF(0, 0), logical));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    scene.render(&p, target, QRectF(QPointF(0, 0), logical));
    p.restore();
}

} // namespace corvan::report
