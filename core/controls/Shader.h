#pragma once
// TShader: a panel painted with a colour gradient, for headers and banners.

#include <QColor>
#include <QFrame>

namespace corvan::controls {

class TShader : public QFrame {
    Q_OBJECT
public:
    explicit TShader(QWidget* parent = nullptr);

    QColor FromColor() const { return m_from; }
    QColor ToColor() const { return m_to; }
    // An invalid colour stands for "none": no mirrored half.
    QColor FromColorMirror() const { return m_fromMirror; }
    QColor ToColorMirror() const { return m_toMirror; }
    int Steps() const { return m_steps; }
    // On: bands run from left to right; off: from top to bottom.
    bool Direction() const { return m_direction; }

    void SetFromColor(const QColor& c);
    void SetToColor(const QColor& c);
    void SetFromColorMirror(const QColor& c);
    void SetToColorMirror(const QColor& c);
    void SetSteps(int steps);
    void SetDirection(bool leftToRight);

    // Selects one of the colour schemes 0 to 9 (8 leaves the colours unchanged).
    void SetComponentStyle(int index);

    virtual unsigned GetVersionNr() const { return 0x01020101u; }
    QString Version() const;

    // Colour of band i (0..127) of a gradient.
    static QColor BandColor(const QColor& from, const QColor& to, int band);
    static constexpr int Bands = 128;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintGradient(QPainter& p, const QRect& area, const QColor& from, const QColor& to);

    QColor m_from = QColor(0x00, 0x00, 0xFF);
    QColor m_to = QColor(0x00, 0x00, 0x00);
    QColor m_fromMirror;
    QColor m_toMirror;
    int m_steps = 20;
    bool m_direction = false;
};

} // namespace corvan::controls
