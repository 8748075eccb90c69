#include "prosthetics/pictures.h"

#include <QFont>
#include <QPainter>

namespace prosthetics {

QImage insurerCaptionPicture()
{
    QImage img(240, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(1, 1, img.width() - 2, img.height() - 2));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("HRVATSKI ZAVOD ZA\nZDRAVSTVENO OSIGURANJE"));
    return img;
}

QImage plainMarkPicture()
{
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(4, 4, 40, 40));
    p.drawLine(QPointF(24, 10), QPointF(24, 38));
    p.drawLine(QPointF(10, 24), QPointF(38, 24));
    return img;
}

}  // namespace prosthetics
