#pragma once
// Fonts of the reports: the families the templates name, mapped to fonts this system has, and the
// measures the layout pass takes (at a fixed resolution, so every output agrees).

#include "platform/report/ReportModel.h"
#include <QFont>
#include <QFontMetricsF>

namespace corvan::report {

// The font an output draws with (point size as in the template; the device resolves it).
QFont makeFont(const FontSpec& spec);
// Widths and heights in millimetres.
class FontMeasure {
public:
    explicit FontMeasure(const FontSpec& spec);
    double width(const QString& text) const;
    double lineHeight() const { return m_height; }
    double maxCharWidth() const { return m_maxChar; }
    double ascent() const { return m_ascent; }
private:
    QFontMetricsF m_metrics;
    double m_height = 0, m_maxChar = 0, m_ascent = 0;
};

} // namespace corvan::report
