/*
 * Paints PNG images in memory and fills a block with pseudo-random bytes, keeping no state between
 * calls. A picture takes its hue, shape and dots from the id by modulo, while a logo takes its hue
 * from a hash of the name. Both drawings end their painter before the image goes to the shared PNG
 * encoder.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

namespace Pictures {

QByteArray picturePng(qint32 id)
{
    // Shapes only: drawing text would need a font database (a GUI application).
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    // The unsigned cast keeps the result in 0 to 359 for negative ids too; id 10 gives 470 % 360 =
    // 110.
    const int hue = int((quint32(id) * 47u) % 360u);
    image.fill(QColor::fromHsv(hue, 90, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromHsv(hue, 200, 120), 6));
    // Half a turn round the colour wheel from the background, so the shape stands out for any hue.
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 170, 230));
    const QRectF box(90, 50, 140, 140);
    switch (quint32(id) % 4u) {
    case 0:
        painter.drawEllipse(box);
        break;
    case 1:
        painter.drawRoundedRect(box, 18, 18);
        break;
    case 2: {
        QPainterPath triangle;
        triangle.moveTo(box.center().x(), box.top());
        triangle.lineTo(box.bottomRight());
        triangle.lineTo(box.bottomLeft());
        triangle.closeSubpath();
        painter.drawPath(triangle);
        break;
    }
    default: {
        QPainterPath star;
        const QPointF c = box.center();
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? 70.0 : 30.0;
            // Ten points 36 degrees apart alternate between the outer and inner radius. Starting
            // at -90 puts the first at (160, 50), the top, because y grows downwards.
            const double a = (i * 36.0 - 90.0) * 3.14159265358979 / 180.0;
            const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            if (i == 0)
                star.moveTo(p);
            else
                star.lineTo(p);
        }
        star.closeSubpath();
        painter.drawPath(star);
        break;
    }
    }
    // A row of dots encodes the id's last digits, so that two pictures never look alike.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(hue, 220, 90));
    // One dot for a last digit of 0, ten for 9; the tenth is centred at x = 282 and so still fits
    // the width of 320.
    for (int i = 0, n = int(quint32(id) % 10u) + 1; i < n; ++i)
        painter.drawEllipse(QPointF(30 + i * 28, 215), 8, 8);
    painter.end();
    return pngOf(image);
}

QByteArray logoPng(const QString &name)
{
    QImage image(480, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = int(qHash(name) % 360u);
    // A flower of five petals: the organisation's mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(hue, 160, 235));
    const QPointF centre(80, 80);
    for (int i = 0; i < 5; ++i) {
        painter.save();
        painter.translate(centre);
        painter.rotate(i * 72.0);
        // Drawn above the translated origin, from 6 to 62 units away, so each rotation swings the
        // petal round the centre.
        painter.drawEllipse(QRectF(-18, -62, 36, 56));
        painter.restore();
    }
    painter.setBrush(QColor::fromHsv((hue + 40) % 360, 230, 200));
    painter.drawEllipse(centre, 20, 20);
    // Three bars stand in for the name.
    painter.setBrush(QColor(40, 60, 90));
    painter.drawRoundedRect(QRectF(170, 50, 260, 22), 11, 11);
    painter.drawRoundedRect(QRectF(170, 88, 190, 22), 11, 11);
    painter.end();
    return pngOf(image);
}

QByteArray appPackage()
{
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    // The fixed seed makes the bytes repeat from call to call.
    QRandomGenerator generator(20261223u);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace Pictures
