/*
 * Draws the two certificate pictures with QPainter onto fixed-size images, with each piece of text
 * centred in its own band by one helper.
 */
#include "prosthetics/pictures.h"

#include <QFont>
#include <QPainter>

namespace prosthetics {

namespace {

void drawCentred(QPainter& p, const QRect& r, const QString& text, int pixelSize, bool bold)
{
    // If this family is not installed, Qt's font matching substitutes another, so text widths can
    // vary.
    QFont f(QStringLiteral("Liberation Sans"));
    // A pixel size rather than a point size keeps the text height tied to the fixed image size,
    // whatever the screen's DPI.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

// The insurer's logo: a greyscale image of 238 x 93 pixels with the insurer's name.
QImage insurerCaptionPicture()
{
    QImage image(238, 93, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    // The border is inset 4 pixels on every side of the 238 x 93 image: 4 + 230 + 4 = 238 and 4 +
    // 85 + 4 = 93.
    p.drawRoundedRect(QRectF(4, 4, 230, 85), 8, 8);
    p.setPen(Qt::black);
    drawCentred(p, QRect(0, 8, 238, 44), QStringLiteral("HZZO"), 38, true);
    drawCentred(p, QRect(0, 52, 238, 18), QStringLiteral("Hrvatski zavod za"), 14, false);
    drawCentred(p, QRect(0, 68, 238, 18), QStringLiteral("zdravstveno osiguranje"), 14, false);
    return image;
}

// The quality-system certification mark: 141 x 131 pixels.
QImage plainMarkPicture()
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

}  // namespace prosthetics
