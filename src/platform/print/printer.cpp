/*
 * Holds the printer logic shared by every backend: paper sizes, settings, the current position,
 * and turning scale coordinates into page-millimetre operations for the backend's draw hooks. Each
 * drawing call first goes through begin(), which opens a document on its first call and clears the
 * previous failure. endDoc and abandonDoc close the document; they call finishDocument or
 * discardDocument only when something was drawn, and they reset the position and the document
 * name. The position is kept in page millimetres (pageX_, pageY_), so moving the scale origin
 * leaves it where it is on the sheet.
 */
#include "platform/print/printer.h"

#include <QSizeF>

namespace print {

QSizeF paperSizeMm(int code)
{
    // Any code other than A5 gets the A4 size, for example paper 9 gives 210 × 297.
    return code == paperA5 ? QSizeF(148, 210) : QSizeF(210, 297);
}

Printer::Printer(QString deviceName) : deviceName_(std::move(deviceName)) {}

Printer::~Printer() = default;

bool Printer::answersTo(const QString& name) const
{
    // An empty name never matches, even when the device name is empty itself.
    return !name.isEmpty() && name == deviceName_;
}

bool Printer::acceptsPaper(int code) const
{
    return code == paperA4 || code == paperA5;
}

bool Printer::setPaperSize(int code)
{
    // A refused size leaves paper_ as it was.
    if (!acceptsPaper(code))
        return false;
    paper_ = code;
    return true;
}

void Printer::setOrientation(int orientation)
{
    if (orientation == portrait || orientation == landscape)
        orientation_ = orientation;
}

double Printer::pageWidth() const
{
    const QSizeF s = paperSizeMm(paper_);
    // Landscape swaps the sides, so A4 landscape is 297 mm wide and 210 mm high.
    return orientation_ == landscape ? s.height() : s.width();
}

double Printer::pageHeight() const
{
    const QSizeF s = paperSizeMm(paper_);
    return orientation_ == landscape ? s.width() : s.height();
}

void Printer::setFontSize(double points)
{
    // Zero or negative sizes are ignored and keep the current size.
    if (points > 0)
        font_.size = points;
}

void Printer::print(const QString& text, bool lineEnd)
{
    // Each line break ("\r\n", "\n" or "\r") starts a new line; most texts have none.
    qsizetype from = 0;
    for (;;) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const bool last = end == text.size();
        if (end > from) {
            // A text without breaks is drawn as it is, with no copy; empty pieces between two
            // breaks draw nothing but still move down a line.
            const QString piece = from == 0 && last ? text : text.mid(from, end - from);
            begin();
            drawText({pageX_, pageY_, piece, font_, foreColour_});
            pageX_ += textWidth(piece);
        }
        if (!last || lineEnd) {
            // X = 0 in scale coordinates, so pageX_ becomes -scaleLeft_ rather than the page edge.
            setCurrentX(0);
            pageY_ += textHeight();
        }
        if (last)
            return;
        // A "\r\n" pair counts as one break. For example "ab\r\ncd" with lineEnd false draws "ab",
        // moves one line down, skips two characters, draws "cd" and stays at its end.
        from = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
}

qsizetype Printer::charactersPastWidth(const QString& text, qsizetype from, double limit) const
{
    const qsizetype rest = text.size() - from;
    if (rest <= 0 || textWidth(text.mid(from)) <= limit)
        return 0;
    // The whole rest is too wide: the shortest piece that is lies in (low, high].
    qsizetype low = 0, high = rest;
    // Keeps the rule that low characters fit (or low is 0) and high are too wide. For example,
    // with 10 left and 6 fitting: mid 5 fits, mid 7 is too wide, mid 6 fits, so the result is 7.
    while (high - low > 1) {
        const qsizetype mid = low + (high - low) / 2;
        if (textWidth(text.mid(from, mid)) > limit)
            high = mid;
        else
            low = mid;
    }
    return high;
}

void Printer::line(double x1, double y1, double x2, double y2)
{
    begin();
    // Converts scale coordinates to page millimetres by subtracting the origin; the position is
    // left at the end point.
    drawLine({x1 - scaleLeft_, y1 - scaleTop_, x2 - scaleLeft_, y2 - scaleTop_, drawWidth_, foreColour_});
    pageX_ = x2 - scaleLeft_;
    pageY_ = y2 - scaleTop_;
}

void Printer::rectangle(double x1, double y1, double x2, double y2)
{
    begin();
    drawRect({x1 - scaleLeft_, y1 - scaleTop_, x2 - scaleLeft_, y2 - scaleTop_, drawWidth_, foreColour_,
              fillStyle_ == FillStyle::Solid, fillColour_});
    pageX_ = x2 - scaleLeft_;
    pageY_ = y2 - scaleTop_;
}

void Printer::circle(double x, double y, double radius)
{
    begin();
    drawCircle({x - scaleLeft_, y - scaleTop_, radius, drawWidth_, foreColour_});
    pageX_ = x - scaleLeft_;
    pageY_ = y - scaleTop_;
}

void Printer::paintPicture(const QImage& image, double x, double y, double width, double height)
{
    if (image.isNull())
        return;
    if (width <= 0 || height <= 0) {
        // With no size given, 96 pixels give 25.4 mm; the print position does not move.
        constexpr double mmPerPixel = 25.4 / 96.0;
        width = image.width() * mmPerPixel;
        height = image.height() * mmPerPixel;
    }
    begin();
    drawPicture({x - scaleLeft_, y - scaleTop_, width, height, image});
}

void Printer::newPage()
{
    // Opens a document even if nothing was drawn yet, so the next endDoc sends it on.
    begin();
    startNewPage();
    pageX_ = 0;
    pageY_ = 0;
}

void Printer::abandonDoc()
{
    const bool wasInDocument = inDocument_;
    inDocument_ = false;
    pageX_ = 0;
    pageY_ = 0;
    if (wasInDocument)
        discardDocument();
    // After an abandon, failure() is empty.
    failure_.clear();
    documentName_.clear();
}

void Printer::begin()
{
    // The failure of the last ended document stays readable until the next document starts
    // drawing.
    if (!inDocument_)
        failure_.clear();
    inDocument_ = true;
}

bool Printer::endDoc()
{
    const bool wasInDocument = inDocument_;
    inDocument_ = false;
    pageX_ = 0;
    pageY_ = 0;
    if (wasInDocument)
        failure_ = finishDocument();
    documentName_.clear();
    // Outside a document, endDoc returns true and keeps the previous failure_.
    return !wasInDocument || failure_.isEmpty();
}

}  // namespace print
