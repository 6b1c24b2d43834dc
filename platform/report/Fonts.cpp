/*
 * Builds the QFont for a template's font description and measures text with that same font.
 * makeFont registers the family substitutions on first use and then fills in the font; FontMeasure
 * resolves it against a fixed-resolution image, so its results don't depend on the output device.
 * Its constructor caches the advances of single signs in millimetres: widthBound adds those up,
 * while width asks the metrics about the whole text.
 */
#include "platform/report/Fonts.h"

#include <QFontDatabase>
#include <QImage>
#include <algorithm>
#include <mutex>

namespace corvan::report {

namespace {
constexpr double MeasureDpi = 1200.0;

// Runs once per process, also when several threads ask for fonts at once. An installed family
// keeps its own face; a missing one gets the Liberation font if present, else DejaVu.
void installSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The layouts were drawn with Windows fonts; metric-compatible free fonts stand in for them.
        const QStringList families = QFontDatabase::families();
        auto have = [&](const QString& f) { return families.contains(f, Qt::CaseInsensitive); };
        const QString sans = have(QStringLiteral("Liberation Sans")) ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Sans");
        const QString serif = have(QStringLiteral("Liberation Serif")) ? QStringLiteral("Liberation Serif") : QStringLiteral("DejaVu Serif");
        const QString mono = have(QStringLiteral("Liberation Mono")) ? QStringLiteral("Liberation Mono") : QStringLiteral("DejaVu Sans Mono");
        for (const char* f : {"Tahoma", "Arial", "Verdana", "MS Sans Serif", "Helvetica", "Segoe UI"})
            if (!have(QString::fromLatin1(f))) QFont::insertSubstitution(QString::fromLatin1(f), sans);
        for (const char* f : {"Times New Roman", "Times"})
            if (!have(QString::fromLatin1(f))) QFont::insertSubstitution(QString::fromLatin1(f), serif);
        for (const char* f : {"Courier New", "Courier"})
            if (!have(QString::fromLatin1(f))) QFont::insertSubstitution(QString::fromLatin1(f), mono);
    });
}

QPaintDevice* measureDevice()
{
    // The metrics take their resolution from this image: 1200 / 0.0254 + 0.5 truncates to 47244
    // dots per metre.
    static QImage img = [] {
        QImage i(8, 8, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(MeasureDpi / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(MeasureDpi / 0.0254 + 0.5));
        return i;
    }();
    return &img;
}
} // namespace

QFont makeFont(const FontSpec& spec)
{
    // The substitutions must be registered before the family name is resolved.
    installSubstitutions();
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

FontMeasure::FontMeasure(const FontSpec& spec)
    : m_metrics(makeFont(spec), measureDevice())
{
    // Dots to millimetres: at 1200 dpi a dot is about 0.0212 mm.
    const double k = 25.4 / MeasureDpi;
    m_height = m_metrics.height() * k;
    m_maxChar = m_metrics.maxWidth() * k;
    m_ascent = m_metrics.ascent() * k;
    // A negative advance counts as 0, so it can't pull the sum in widthBound down.
    for (int c = 0; c < 256; ++c)
        m_latin1[c] = std::max(0.0, m_metrics.horizontalAdvance(QChar(c))) * k;
    for (size_t i = 0; i < std::size(MeasuredBeyondLatin1); ++i)
        m_beyond[i] = std::max(0.0, m_metrics.horizontalAdvance(QChar(MeasuredBeyondLatin1[i]))) * k;
}

double FontMeasure::widthBound(const QString& text) const
{
    double w = 0;
    for (const QChar c : text) {
        // tabs, controls and soft hyphens are laid out apart from their own advance
        const ushort u = c.unicode();
        if (u > 0xff) {
            const ushort* found = std::find(std::begin(MeasuredBeyondLatin1), std::end(MeasuredBeyondLatin1), u);
            // Without a cached advance there is no bound, so -1 is returned instead of a sum that
            // is too small.
            if (found == std::end(MeasuredBeyondLatin1))
                return -1;
            w += m_beyond[size_t(found - std::begin(MeasuredBeyondLatin1))];
            continue;
        }
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad)
            return -1;
        w += m_latin1[u];
    }
    return w;
}

double FontMeasure::width(const QString& text) const
{
    return m_metrics.horizontalAdvance(text) * 25.4 / MeasureDpi;
}

} // namespace corvan::report
