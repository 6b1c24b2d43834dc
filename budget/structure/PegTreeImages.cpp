/*
 * Draws the 16 by 16 tree icons in memory and picks the one that suits a chapter. Sheet and Drawn
 * each paint on a transparent pixmap and hand back an icon; PegTreeImages strings the results into
 * a list, and PegChapterImage returns a position in that list. The two must change together, since
 * an icon inserted in the middle shifts the later numbers.
 */
#include "budget/structure/PegTreeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvan::budget {

namespace {

constexpr int kSize = 16;

// A sheet of paper in the colour of its side, with a letter on it.
QIcon Sheet(const QColor& colour, const QString& letter)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    // The half-pixel offsets line the 1-pixel pen up with whole pixels, which keeps the straight
    // edges sharp under antialiasing.
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 2, 2);
    QFont f = p.font();
    // Two letters, as in "FC", get the smaller size to fit the 12-pixel-wide text box.
    f.setPixelSize(letter.size() > 1 ? 7 : 9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(2, 1, 12, 14), Qt::AlignCenter, letter);
    return QIcon(pm);
}

QIcon Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

} // namespace

// A flag is set only when it is exactly "S". Any side other than "S" gives 0 before the flags
// count; side "S" with fund "S" and covered empty gives 7.
int PegChapterImage(const QString& side, const QString& fund, const QString& covered)
{
    if (side != QLatin1String("S"))
        return 0;
    const bool inFund = fund == QLatin1String("S"), coveredByFund = covered == QLatin1String("S");
    return inFund && coveredByFund ? 8 : inFund ? 7 : coveredByFund ? 9 : 1;
}

QList<QIcon> PegTreeImages()
{
    const QColor green(0, 128, 0), red(200, 0, 0);
    QList<QIcon> images;
    images << Sheet(green, QStringLiteral("E")) << Sheet(red, QStringLiteral("S"));
    // a cost centre: a coin
    images << Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0, 70, 140), 1));
        p.setBrush(QColor(70, 140, 210));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setPen(Qt::white);
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
    });
    // a responsibility centre: a building
    images << Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(120, 70, 0), 1));
        p.setBrush(QColor(230, 160, 40));
        p.drawRect(QRectF(3.5, 5.5, 9, 8));
        QPainterPath roof;
        roof.moveTo(2, 6);
        roof.lineTo(8, 1.5);
        roof.lineTo(14, 6);
        roof.closeSubpath();
        p.drawPath(roof);
    });
    // a manager: a person
    images << Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(120, 120, 200));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(3, 8.5, 10, 6), 3, 3);
    });
    // Empty icons hold positions 5 and 6, so that the next three sheets land on 7, 8 and 9, the
    // values PegChapterImage returns.
    images << QIcon() << QIcon();
    images << Sheet(red, QStringLiteral("F")) << Sheet(red, QStringLiteral("FC")) << Sheet(red, QStringLiteral("C"));
    // a classification: a label
    images << Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(90, 30, 110), 1));
        p.setBrush(QColor(170, 90, 200));
        QPainterPath tag;
        tag.moveTo(2, 4);
        tag.lineTo(10, 4);
        tag.lineTo(14, 8);
        tag.lineTo(10, 12);
        tag.lineTo(2, 12);
        tag.closeSubpath();
        p.drawPath(tag);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9, 7, 2, 2));
    });
    return images;
}

} // namespace corvan::budget
