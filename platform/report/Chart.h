#pragma once
// Charts drawn with Qt Charts into a page.

#include "platform/report/Document.h"

class QPainter;

namespace corvan::report {

void drawChart(QPainter& p, const ChartData& data, const QRectF& target);

} // namespace corvan::report
