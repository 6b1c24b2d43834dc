/*
 * Paints a panel as a gradient of flat colour bands, or as two gradients next to each other when
 * the mirror start colour is valid. The setters and SetComponentStyle() store values and ask for a
 * repaint, and paintEvent() reads them later. It splits the area if needed and hands each part to
 * paintGradient(), which gets its colours from BandColor().
 */
#include "core/controls/Shader.h"

#include <QPainter>
#include <QStyle>
#include <cmath>

namespace corvan::controls {

namespace {
// The scheme tables hold TColor values ($00BBGGRR).
QColor fromTColor(unsigned bgr)
{
    // Red is in the lowest byte, so 0xFF0000 gives pure blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
} // namespace

TShader::TShader(QWidget* parent)
    : QFrame(parent)
{
    // Qt no longer clears the background first, so paintEvent() has to cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShader::SetFromColor(const QColor& c) { if (c != m_from) { m_from = c; update(); } }
void TShader::SetToColor(const QColor& c) { if (c != m_to) { m_to = c; update(); } }
void TShader::SetFromColorMirror(const QColor& c) { if (c != m_fromMirror) { m_fromMirror = c; update(); } }
void TShader::SetToColorMirror(const QColor& c) { if (c != m_toMirror) { m_toMirror = c; update(); } }
void TShader::SetSteps(int steps) { if (steps != m_steps) { m_steps = steps; update(); } }
void TShader::SetDirection(bool leftToRight) { if (leftToRight != m_direction) { m_direction = leftToRight; update(); } }

// Index 8 and any index outside 0 to 9 change nothing; index 6 takes the palette's button colour
// as it is at the call. A mirror of -1 becomes an invalid QColor, which makes paintEvent() draw a
// single gradient.
void TShader::SetComponentStyle(int index)
{
    struct Scheme { unsigned from, to; int fromMirror, toMirror; };
    static const Scheme schemes[] = {
        { 0xFDEADA, 0xE4AE88, -1, -1 }, { 0xECE2E1, 0xB39698, -1, -1 }, { 0xCFF0EA, 0x8CC0B1, -1, -1 },
        { 0xFFFFFF, 0xE3F0F2, -1, -1 }, { 0xFAF1E9, 0xEDD8C7, 0xEDD8C7, 0xFFF2E7 },
        { 0xCFC6C1, 0xC5BBB4, 0xC5BBB4, 0xECECE5 }, { 0, 0, -1, -1 }, { 0xFFFFFF, 0xE3F0F2, -1, -1 },
        { 0, 0, -1, -1 }, { 0xF9F5F3, 0xE7DCD5, 0xE7DCD5, 0xFBFAF0 },
    };
    if (index < 0 || index > 9 || index == 8)
        return;
    const Scheme& s = schemes[index];
    if (index == 6) {
        const QColor face = palette().color(QPalette::Button);
        m_from = face;
        m_to = face;
    } else {
        m_from = fromTColor(s.from);
        m_to = fromTColor(s.to);
    }
    m_fromMirror = s.fromMirror < 0 ? QColor() : fromTColor(unsigned(s.fromMirror));
    m_toMirror = s.toMirror < 0 ? QColor() : fromTColor(unsigned(s.toMirror));
    update();
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}

QString TShader::Version() const
{
    const unsigned v = GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

// Band 0 gives exactly the first colour and band Bands - 1 exactly the second. A channel going
// from 200 down to 100 works too, as the difference may be negative.
QColor TShader::BandColor(const QColor& from, const QColor& to, int band)
{
    auto channel = [band](int a, int b) {
        return int(std::lround(a + (b - a) * double(band) / (Bands - 1)));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

void TShader::paintGradient(QPainter& p, const QRect& area, const QColor& from, const QColor& to)
{
    const int length = m_direction ? area.width() : area.height();
    for (int i = 0; i < Bands; ++i) {
        // Each band ends where the next one starts, so rounding leaves no gaps. When the length is
        // less than Bands, some bands are empty and are skipped.
        const int start = length * i / Bands;
        const int end = length * (i + 1) / Bands;
        if (end <= start)
            continue;
        const QRect band = m_direction
            ? QRect(area.left() + start, area.top(), end - start, area.height())
            : QRect(area.left(), area.top() + start, area.width(), end - start);
        p.fillRect(band, BandColor(from, to, i));
    }
}

void TShader::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect area = rect();
    if (m_fromMirror.isValid()) {
        // Two halves across the gradient: side by side when the bands run left to right.
        QRect first = area, second = area;
        // The second half takes the odd pixel: a width of 101 splits into 50 and 51.
        if (m_direction) {
            first.setWidth(area.width() / 2);
            second.setLeft(first.right() + 1);
        } else {
            first.setHeight(area.height() / 2);
            second.setTop(first.bottom() + 1);
        }
        paintGradient(p, first, m_from, m_to);
        paintGradient(p, second, m_fromMirror, m_toMirror.isValid() ? m_toMirror : m_fromMirror);
    } else {
        paintGradient(p, area, m_from, m_to);
    }
    // QFrame opens its own painter on this widget, and only one may be active at a time. The frame
    // is drawn over the gradient.
    p.end();
    QFrame::paintEvent(event);
}

} // namespace corvan::controls
