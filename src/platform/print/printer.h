#pragma once
// A printer as every printed document of the program uses it: one object that
// keeps its settings between calls (paper, orientation, a millimetre scale with a
// movable origin, font, colours, line width, the current print position) and
// draws texts, lines and rectangles on the current page.
//
// Coordinates are millimetres. The scale's left and top values are the
// coordinates of the printable area's left and top edges: a point (X, Y) lies
// X - scaleLeft mm right of the printable area's left edge and Y - scaleTop mm
// below its top. A text is placed by the left end of its top edge.
//
// Backends (the system's printers, the built-in PDF printer, the recording
// printer of the tests) derive from this class and do the drawing itself.
#include "platform/print/fonts.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace print {

enum class FillStyle { Solid, Transparent };

// Paper codes of the system.
inline constexpr int paperA4 = 9;
inline constexpr int paperA5 = 11;
// Orientations.
inline constexpr int portrait = 1;
inline constexpr int landscape = 2;

// One drawing operation in page millimetres (from the printable area's top-left
// corner), as the backends receive it.
struct TextOp {
    double x = 0, y = 0;  // left end of the text's top edge
    QString text;
    FontSpec font;
    QColor colour;
};
struct LineOp {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int widthDots = 1;
    QColor colour;
};
struct CircleOp {
    double x = 0, y = 0;  // centre
    double radius = 0;
    int widthDots = 1;
    QColor colour;
};
// A picture drawn scaled into a rectangle.
struct PictureOp {
    double x = 0, y = 0, width = 0, height = 0;
    QImage image;
};
struct RectOp {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int widthDots = 1;
    QColor lineColour;
    bool filled = false;
    QColor fillColour;
};

class Printer {
public:
    explicit Printer(QString deviceName);
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The device name by which the system lists the printer.
    const QString& deviceName() const { return deviceName_; }
    // True when a printer selection by this name means this printer: the exact,
    // case-sensitive device name (the PDF printer answers to further names).
    virtual bool answersTo(const QString& name) const;

    // Paper: paperA4 or paperA5. A size the printer refuses leaves the previous
    // one; the result tells whether it was taken.
    bool setPaperSize(int code);
    int paperSize() const { return paper_; }
    void setOrientation(int orientation);  // portrait or landscape; others ignored
    int orientation() const { return orientation_; }
    // The printable area in millimetres, in the current paper and orientation
    // (default: the whole sheet).
    virtual double pageWidth() const;
    virtual double pageHeight() const;

    // The scale's origin (see above).
    void setScaleLeft(double mm) { scaleLeft_ = mm; }
    double scaleLeft() const { return scaleLeft_; }
    void setScaleTop(double mm) { scaleTop_ = mm; }
    double scaleTop() const { return scaleTop_; }

    void setFillStyle(FillStyle s) { fillStyle_ = s; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillColour(const QColor& c) { fillColour_ = c; }
    QColor fillColour() const { return fillColour_; }
    void setForeColour(const QColor& c) { foreColour_ = c; }
    QColor foreColour() const { return foreColour_; }

    void setFontName(const QString& name) { font_.name = name; }
    const QString& fontName() const { return font_.name; }
    void setFontSize(double points);
    double fontSize() const { return font_.size; }
    void setFontBold(bool b) { font_.bold = b; }
    bool fontBold() const { return font_.bold; }
    void setFontItalic(bool i) { font_.italic = i; }
    bool fontItalic() const { return font_.italic; }
    const FontSpec& font() const { return font_; }

    // Line width in printer dots (at least 1).
    void setDrawWidth(int dots) { drawWidth_ = qMax(1, dots); }
    int drawWidth() const { return drawWidth_; }

    // The current print position in the scale's coordinates. The position stays
    // where it is on the page when the scale's origin moves.
    double currentX() const { return pageX_ + scaleLeft_; }
    double currentY() const { return pageY_ + scaleTop_; }
    void setCurrentX(double x) { pageX_ = x - scaleLeft_; }
    void setCurrentY(double y) { pageY_ = y - scaleTop_; }

    // The printed width of a text in the current font, and the height of a line.
    double textWidth(const QString& text) const { return textWidthMm(font_, text); }
    double textHeight() const { return lineHeightMm(font_); }
    // How many characters of `text`, from `from` on, make the shortest piece wider
    // than `limit` (the character that crosses it included), or 0 when the whole rest
    // fits. The same answer as adding one character at a time and measuring each
    // time, found in a few measurings: a longer piece is never narrower.
    qsizetype charactersPastWidth(const QString& text, qsizetype from, double limit) const;

    // Prints a text at the current position in the current font and fore colour.
    // Staying on the line moves the position to the text's end; a line end moves
    // it to X = 0 and one line down. A line end inside the text ("\r\n", "\n" or
    // "\r") does the same.
    void print(const QString& text, bool lineEnd = true);
    // A straight line in the fore colour and line width.
    void line(double x1, double y1, double x2, double y2);
    // A rectangle outlined in the fore colour and line width, filled with the
    // fill colour when the fill style is solid.
    void rectangle(double x1, double y1, double x2, double y2);
    // A circle around (x, y) in the fore colour and line width; the position moves
    // to its centre.
    void circle(double x, double y, double radius);
    // A picture with its top-left corner at (x, y), scaled into width × height;
    // with no size given, at its own size (its pixels at 96 per inch).
    void paintPicture(const QImage& image, double x, double y, double width = 0, double height = 0);

    // The name of the document being printed: the print job's title in the
    // system's print queue (and the title of a PDF). It holds for the next
    // document that ends and is then forgotten.
    void setDocumentName(const QString& name) { documentName_ = name; }
    const QString& documentName() const { return documentName_; }

    // Ends the current page and starts the next one.
    void newPage();
    // Ends the document: the pages go to the printer. False when they did not
    // get there (the printer refused the job, it is gone, a file could not be
    // written); the printer has then told the user, in failure()'s words.
    bool endDoc();
    // Drops the document being drawn: none of its pages reach the printer or a
    // file. Nothing happens outside a document.
    void abandonDoc();
    // True while a document has been drawn on and not ended.
    bool inDocument() const { return inDocument_; }
    // Why the last document that ended did not reach the printer; empty when it did.
    const QString& failure() const { return failure_; }

protected:
    // A size the backend cannot take (default: it takes A4 and A5).
    virtual bool acceptsPaper(int code) const;
    virtual void drawText(const TextOp& op) = 0;
    virtual void drawLine(const LineOp& op) = 0;
    virtual void drawRect(const RectOp& op) = 0;
    virtual void drawCircle(const CircleOp&) {}
    virtual void drawPicture(const PictureOp&) {}
    virtual void startNewPage() = 0;
    // Sends the document's pages on; returns why they did not get there (empty
    // when they did).
    virtual QString finishDocument() = 0;
    // Throws the document's pages away.
    virtual void discardDocument() = 0;

private:
    void begin();

    QString deviceName_;
    int paper_ = paperA4;
    int orientation_ = portrait;
    double scaleLeft_ = 0, scaleTop_ = 0;
    FillStyle fillStyle_ = FillStyle::Transparent;
    QColor fillColour_ = Qt::black;
    QColor foreColour_ = Qt::black;
    FontSpec font_;
    int drawWidth_ = 1;
    double pageX_ = 0, pageY_ = 0;
    bool inDocument_ = false;
    QString documentName_;
    QString failure_;
};

// The colour in which documents print their texts and lines: the system's
// window-text colour as the forms were made for it, black. (A dark desktop theme
// has a light window-text colour, which would not show on paper.)
inline QColor windowTextColour() { return QColor(Qt::black); }

// Paper size in millimetres, portrait (width, height).
QSizeF paperSizeMm(int code);

}  // namespace print
