/*
 * Draws a document's operations with one QPainter on a paged device that the subclass opens at the
 * first drawing. Coordinates arrive in millimetres from the paper's top left and are multiplied by
 * the device's pixels per millimetre. Page breaks are only counted when asked for and are made
 * just before the next drawing. finishDocument and discardDocument reset the painter, device,
 * failure latch and pending breaks, so the next document starts fresh.
 */
#include "platform/print/paintingprinter.h"

#include "platform/print/code128bars.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace print {

QPageSize qtPageSize(int paperCode)
{
    // Any code but paperA5 gives A4.
    return QPageSize(paperCode == paperA5 ? QPageSize::A5 : QPageSize::A4);
}

PaintingPrinter::PaintingPrinter(QString deviceName) : Printer(std::move(deviceName)) {}

PaintingPrinter::~PaintingPrinter()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

QPageLayout PaintingPrinter::pageLayout() const
{
    // Zero margins: positions are measured from the paper's edge.
    return QPageLayout(qtPageSize(paperSize()),
                       orientation() == landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPainter* PaintingPrinter::painter()
{
    if (painter_ && painter_->isActive())
        return painter_.get();
    // A failed open is not retried on each later drawing of the document; only the document's end
    // clears the latch.
    if (failed_)
        return nullptr;
    device_ = openDevice();
    if (!device_) {
        failed_ = true;
        return nullptr;
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device_)) {
        painter_.reset();
        device_ = nullptr;
        failed_ = true;
        return nullptr;
    }
    // At the PDF writer's 1200 dpi this is about 47.24 pixels per millimetre.
    pxPerMm_ = device_->logicalDpiX() / 25.4;
    painter_->setRenderHint(QPainter::Antialiasing, true);
    return painter_.get();
}

void PaintingPrinter::drawText(const TextOp& op)
{
    QPainter* p = pagePainter();
    if (!p)
        return;
    const double k = pxPerMm();
    p->save();
    if (isBarcodeFace(op.font.name)) {
        const double module = code128::moduleMm(op.font.size);
        // Bars reach barHeightEm of the em, measured down from the text's top edge.
        const double height = op.font.size * 25.4 / 72.0 * code128::barHeightEm;
        for (const code128::Bar& b : code128::bars(op.text))
            p->fillRect(QRectF((op.x + b.start * module) * k, op.y * k, b.width * module * k, height * k), op.colour);
    } else {
        const QFont f = qtFont(op.font);
        const double unit = fontUnitMm(op.font) * k;  // device pixels per font pixel
        p->translate(op.x * k, op.y * k);
        // Text is drawn in the font's own pixels (100 per point) and scaled to the device. At 10
        // pt and 1200 dpi, one font pixel is 3.528/1000 mm, about 0.167 device pixels. The save
        // and restore undo this transform.
        p->scale(unit, unit);
        p->setFont(f);
        p->setPen(op.colour);
        // drawText places the baseline, so the ascent moves the text down until op.y is its top
        // edge.
        p->drawText(QPointF(0, QFontMetricsF(f).ascent()), op.text);
    }
    p->restore();
}

void PaintingPrinter::drawLine(const LineOp& op)
{
    QPainter* p = pagePainter();
    if (!p)
        return;
    const double k = pxPerMm();
    // Widths are in printer dots: 1 dot is 25.4/600 mm, which is two device pixels at 1200 dpi.
    QPen pen(op.colour, op.widthDots * dotMm * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p->setPen(pen);
    p->drawLine(QPointF(op.x1 * k, op.y1 * k), QPointF(op.x2 * k, op.y2 * k));
}

void PaintingPrinter::drawRect(const RectOp& op)
{
    QPainter* p = pagePainter();
    if (!p)
        return;
    const double k = pxPerMm();
    // Normalising lets the corners come in any order. The fill goes first, so the outline is drawn
    // over it.
    const QRectF r = QRectF(QPointF(op.x1 * k, op.y1 * k), QPointF(op.x2 * k, op.y2 * k)).normalized();
    if (op.filled)
        p->fillRect(r, op.fillColour);
    p->setPen(QPen(op.lineColour, op.widthDots * dotMm * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p->setBrush(Qt::NoBrush);
    p->drawRect(r);
}

void PaintingPrinter::drawCircle(const CircleOp& op)
{
    QPainter* p = pagePainter();
    if (!p)
        return;
    const double k = pxPerMm();
    p->setPen(QPen(op.colour, op.widthDots * dotMm * k));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QPointF(op.x * k, op.y * k), op.radius * k, op.radius * k);
}

void PaintingPrinter::drawPicture(const PictureOp& op)
{
    QPainter* p = pagePainter();
    if (!p || op.image.isNull())
        return;
    const double k = pxPerMm();
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(QRectF(op.x * k, op.y * k, op.width * k, op.height * k), op.image);
    p->restore();
}

QPainter* PaintingPrinter::pagePainter()
{
    QPainter* p = painter();
    if (!p)
        return nullptr;
    for (; pendingPages_ > 0; --pendingPages_) {
        // Each page takes the layout current when it is made, so a paper or orientation change
        // applies to the next page.
        device_->setPageLayout(pageLayout());
        device_->newPage();
    }
    return p;
}

void PaintingPrinter::startNewPage()
{
    // The page is started with the first drawing on it, so that a document ended
    // right after a page break has no empty last page.
    if (!painter())
        return;
    ++pendingPages_;
}

QString PaintingPrinter::finishDocument()
{
    // A document with no drawing has no painter and ends as not ok.
    bool ok = painter_ && painter_->isActive();
    if (ok)
        ok = painter_->end();
    painter_.reset();
    device_ = nullptr;
    failed_ = false;
    pendingPages_ = 0;
    return closeDevice(ok);
}

void PaintingPrinter::discardDocument()
{
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    device_ = nullptr;
    failed_ = false;
    pendingPages_ = 0;
    discardDevice();
}

}  // namespace print
