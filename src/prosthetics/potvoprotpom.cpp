#include "prosthetics/potvoprotpom.h"

#include "platform/ui/controls.h"
#include "platform/ui/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace prosthetics {

namespace {

void drawCentred(QPainter& p, const QRect& r, const QString& text, int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

QImage insurerLogo()
{
    QImage image(238, 93, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawRoundedRect(QRectF(4, 4, 230, 85), 8, 8);
    p.setPen(Qt::black);
    drawCentred(p, QRect(0, 8, 238, 44), QStringLiteral("HZZO"), 38, true);
    drawCentred(p, QRect(0, 52, 238, 18), QStringLiteral("Hrvatski zavod za"), 14, false);
    drawCentred(p, QRect(0, 68, 238, 18), QStringLiteral("zdravstveno osiguranje"), 14, false);
    return image;
}

QImage certificationMark()
{
    QImage image(141, 131, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 51, 153), 5));
    p.drawEllipse(QRectF(8, 4, 123, 123));
    p.setPen(QColor(0, 51, 153));
    drawCentred(p, QRect(0, 30, 141, 36), QStringLiteral("ISO"), 32, true);
    drawCentred(p, QRect(0, 66, 141, 30), QStringLiteral("9001"), 26, true);
    return image;
}

potvoprotpom::potvoprotpom() : ui::Window(QStringLiteral("potvoprotpom"))
{
    setWindowTitle(QStringLiteral("Potvrda o protetskom pomagalu"));
    auto* row = new QHBoxLayout(this);
    Picture1 = ui::make<QLabel>(this, QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap::fromImage(insurerLogo()));
    Picture2 = ui::make<QLabel>(this, QStringLiteral("Picture2"));
    Picture2->setPixmap(QPixmap::fromImage(certificationMark()));
    row->addWidget(Picture1);
    row->addStretch();
    row->addWidget(Picture2);
}

QImage certificatePicture(int which)
{
    ui::Window* w = ui::window<potvoprotpom>();
    const QLabel* picture = w->findChild<QLabel*>(QStringLiteral("Picture%1").arg(which));
    return picture ? picture->pixmap().toImage() : QImage();
}

}  // namespace prosthetics
