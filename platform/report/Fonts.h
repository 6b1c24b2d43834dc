#pragma once
// Fonts of the reports: the families the templates name, mapped to fonts this system has, and the
// measures the layout pass takes (at a fixed resolution, so every output agrees).

#include "platform/report/ReportModel.h"
#include <QFont>
#include <QFontMetricsF>
#include <iterator>

namespace corvan::report {

// The font an output draws with (point size as in the template; the device resolves it).
QFont makeFont(const FontSpec& spec);
// Widths and heights in millimetres.
class FontMeasure {
public:
    explicit FontMeasure(const FontSpec& spec);
    double width(const QString& text) const;
    // At least the width of the text: the sum of its characters' own advances (shaping only ever
    // narrows a Latin line once kerning is off); -1 for a text with characters outside Latin-1.
    double widthBound(const QString& text) const;
    double lineHeight() const { return m_height; }
    double maxCharWidth() const { return m_maxChar; }
    double ascent() const { return m_ascent; }
private:
    // the signs past Latin-1 that amounts and texts of the prints carry: euro, dashes, quotes, "…", "‡"
    static constexpr ushort MeasuredBeyondLatin1[] = {0x20ac, 0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2021, 0x2026};
    QFontMetricsF m_metrics;
    double m_latin1[256] = {};
    double m_beyond[std::size(MeasuredBeyondLatin1)] = {};
    double m_height = 0, m_maxChar = 0, m_ascent = 0;
};

} // namespace corvan::report
