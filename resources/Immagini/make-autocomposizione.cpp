// Draws the side picture of the wizards, AutoComposizione.jpg: a ledger page with a pen and the
// euro sign on a blue ground; with a width and a height after the name, scaled to them (the smaller
// AutoComposLittle.jpg). Build and run once when the picture changes:
//   g++ -std=c++20 -fPIC make-autocomposizione.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make-picture
//   QT_QPA_PLATFORM=offscreen /tmp/make-picture AutoComposizione.jpg
//   QT_QPA_PLATFORM=offscreen /tmp/make-picture AutoComposLittle.jpg 120 220

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("AutoComposizione.jpg");
    QImage image(180, 330, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, 330);
    ground.setColorAt(0, QColor(18, 52, 110));
    ground.setColorAt(1, QColor(70, 130, 190));
    p.fillRect(image.rect(), ground);
    // faint rings behind the page
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int r = 40; r < 260; r += 30)
        p.drawEllipse(QPointF(150, 70), r, r);

    // the ledger page, a little turned
    p.save();
    p.translate(90, 175);
    p.rotate(-8);
    const QRectF page(-55, -80, 110, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(page.translated(5, 6), 4, 4);
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(page, 4, 4);
    p.setPen(QPen(QColor(120, 150, 190), 1.2));
    for (qreal y = page.top() + 28; y < page.bottom() - 10; y += 12)
        p.drawLine(QPointF(page.left() + 10, y), QPointF(page.right() - 10, y));
    p.setPen(QPen(QColor(200, 60, 60), 1.2));
    p.drawLine(QPointF(page.left() + 22, page.top() + 8), QPointF(page.left() + 22, page.bottom() - 6));
    // columns of figures
    p.setPen(QPen(QColor(40, 40, 60), 2));
    for (int row = 0; row < 8; ++row) {
        const qreal y = page.top() + 25 + row * 12;
        p.drawLine(QPointF(page.right() - 40 + (row % 3) * 4, y - 3), QPointF(page.right() - 14, y - 3));
    }
    p.restore();

    // the pen across the page
    p.save();
    p.translate(120, 215);
    p.rotate(-40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 40));
    p.drawRoundedRect(QRectF(-6, -60, 12, 90), 5, 5);
    p.setBrush(QColor(210, 170, 60));
    p.drawRect(QRectF(-6, 18, 12, 6));
    QPainterPath nib;
    nib.moveTo(-6, 30);
    nib.lineTo(6, 30);
    nib.lineTo(0, 48);
    nib.closeSubpath();
    p.setBrush(QColor(200, 200, 210));
    p.drawPath(nib);
    p.restore();

    // the euro sign
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 214, 90));
    p.drawText(QRectF(0, 10, 180, 80), Qt::AlignCenter, QString(QChar(0x20AC)));
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(235, 240, 250));
    p.drawText(QRectF(0, 290, 180, 30), Qt::AlignCenter, QStringLiteral("Autocomposizione"));
    p.end();
    if (argc > 3)
        image = image.scaled(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return image.save(out, "JPG", 90) ? 0 : 1;
}
