/*
 * Draws a FormPage on a print::Printer and prints it as one document. drawFormPage walks the items
 * in vector order, skips hidden ones, converts twips to millimetres and handles each kind; labels
 * go through drawLabel, which picks a font size and breaks the text into lines with wrappedLines
 * before printing them. FormPage finds items by name with a linear search, and formLabel and
 * formLine fill the fields that each kind reads. printFormPage draws on the current printer and
 * then ends the document; drawFormPage itself never ends it.
 */
#include "documents/formpage.h"

#include "platform/print/printer.h"

#include <QStringList>
#include <stdexcept>

namespace documents {

namespace {

// The smallest size a text is shrunk to, to keep it in its box.
constexpr double smallestSize = 5;

print::FontSpec fontOf(const FormItem& it)
{
    print::FontSpec f;
    f.name = it.font;
    f.size = it.size;
    f.bold = it.bold;
    return f;
}

// The lines of a wrapped label: its own line ends, then breaks at blanks so that
// each line fits the width; a word wider than the width stands on a line of its own.
QStringList wrappedLines(const print::FontSpec& f, const QString& text, double widthMm)
{
    QStringList out;
    // Carriage-return/line-feed pairs become single line ends first, so each paragraph is one line
    // of the text; an empty paragraph still yields an empty line, so blank lines keep their
    // height.
    for (const QString& paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
        QString line;
        // Runs of blanks count as a single break because empty parts are skipped.
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            // Greedy filling: a word moves to a new line only when the line already has text, so a
            // first word wider than the box stays whole, e.g. a 60 mm word in a 40 mm box stands
            // alone at 60 mm.
            if (!line.isEmpty() && print::textWidthMm(f, candidate) > widthMm) {
                out << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        out << line;
    }
    return out;
}

void drawLabel(const FormItem& it, print::Printer& p)
{
    if (it.text.isEmpty()) return;
    print::FontSpec f = fontOf(it);
    const double w = twipsToMm(it.width);
    QStringList lines;
    // A wrapped label with a height shrinks in quarter-point steps and is wrapped again at each
    // size, since a smaller font may fit more words per line. It stops when the lines fit the
    // height or the size is no longer above 5, e.g. from 12 after at most 28 steps.
    if (it.wrap && it.width > 0) {
        lines = wrappedLines(f, it.text, w);
        const double room = twipsToMm(it.height);
        while (it.height > 0 && f.size > smallestSize && lines.size() * print::lineHeightMm(f) > room) {
            f.size -= 0.25;
            lines = wrappedLines(f, it.text, w);
        }
    } else {
        // An unwrapped label is one line: line ends become blanks and carriage returns are
        // dropped. It then shrinks the same way until it fits the width; a width of 0 keeps the
        // design size.
        lines << QString(it.text).replace(u'\n', u' ').remove(u'\r');
        while (it.width > 0 && f.size > smallestSize && print::textWidthMm(f, lines.first()) > w) f.size -= 0.25;
    }
    p.setFontName(f.name);
    p.setFontSize(f.size);
    p.setFontBold(f.bold);
    p.setFontItalic(false);
    const double left = twipsToMm(it.left);
    double y = twipsToMm(it.top);
    for (const QString& line : lines) {
        // Alignment uses the printer's measure of the line at the chosen size; centred text is
        // offset by half the spare width, e.g. 40 mm of text in a 60 mm box starts 10 mm in.
        const double tw = p.textWidth(line);
        double x = left;
        if (it.align == Align::Centre) x = left + (w - tw) / 2;
        else if (it.align == Align::Right) x = left + w - tw;
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.print(line, false);
        if (it.underline && !line.isEmpty()) {
            p.setDrawWidth(1);
            // The underline lies 0.4 mm below the line's top plus the font's ascent and spans only
            // the printed text.
            const double under = y + print::ascentMm(f) + 0.4;
            p.line(x, under, x + tw, under);
        }
        y += print::lineHeightMm(f);
    }
}

}  // namespace

// Returns the first item with that name. A missing name throws std::logic_error, so setText and
// text throw too.
FormItem& FormPage::item(const QString& name)
{
    for (FormItem& it : items)
        if (it.name == name) return it;
    throw std::logic_error(("no item " + name + " on the form").toStdString());
}

const FormItem& FormPage::item(const QString& name) const
{
    // The const form reuses the search by casting away const; the item is returned only as const.
    return const_cast<FormPage*>(this)->item(name);
}

// Never throws, so it can be checked before item when a name may be absent.
bool FormPage::has(const QString& name) const
{
    for (const FormItem& it : items)
        if (it.name == name) return true;
    return false;
}

FormItem formLabel(const QString& name, int left, int top, int width, int height, const QString& text,
                   const QString& font, double size, bool bold, Align align)
{
    FormItem it;
    it.kind = FormItem::Kind::Label;
    it.name = name;
    it.left = left;
    it.top = top;
    it.width = width;
    it.height = height;
    it.text = text;
    it.font = font;
    it.size = size;
    it.bold = bold;
    it.align = align;
    return it;
}

// A line keeps its end points in left/top and right/bottom; width and height stay 0.
FormItem formLine(const QString& name, int x1, int y1, int x2, int y2, int width)
{
    FormItem it;
    it.kind = FormItem::Kind::Line;
    it.name = name;
    it.left = x1;
    it.top = y1;
    it.right = x2;
    it.bottom = y2;
    it.lineWidth = width;
    return it;
}

void drawFormPage(const FormPage& page, print::Printer& p)
{
    // The origin is reset to the page corner and the fill is made transparent, so rectangles and
    // circles draw as outlines.
    p.setScaleLeft(0);
    p.setScaleTop(0);
    p.setForeColour(print::windowTextColour());
    p.setFillStyle(print::FillStyle::Transparent);
    for (const FormItem& it : page.items) {
        if (!it.visible) continue;
        const double x = twipsToMm(it.left), y = twipsToMm(it.top);
        const double w = twipsToMm(it.width), h = twipsToMm(it.height);
        switch (it.kind) {
        case FormItem::Kind::Label:
            drawLabel(it, p);
            break;
        case FormItem::Kind::Line:
            p.setDrawWidth(it.lineWidth);
            p.line(x, y, twipsToMm(it.right), twipsToMm(it.bottom));
            break;
        case FormItem::Kind::Rectangle:
            p.setDrawWidth(it.lineWidth);
            p.rectangle(x, y, x + w, y + h);
            break;
        case FormItem::Kind::Square:
            p.setDrawWidth(it.lineWidth);
            p.setFillColour(print::windowTextColour());
            // A square is filled solid only when filled is set, and the style goes back to
            // transparent right after, so later rectangles stay outlines.
            p.setFillStyle(it.filled ? print::FillStyle::Solid : print::FillStyle::Transparent);
            p.rectangle(x, y, x + w, y + h);
            p.setFillStyle(print::FillStyle::Transparent);
            break;
        case FormItem::Kind::Circle:
            p.setDrawWidth(it.lineWidth);
            // A circle is centred in its box with a radius of half the width; the height moves
            // only the centre.
            p.circle(x + w / 2, y + h / 2, w / 2);
            break;
        case FormItem::Kind::CheckBox: {
            p.setDrawWidth(1);
            p.rectangle(x, y, x + w, y + h);
            if (it.checked) {
                // The check mark is an X inset by a fifth of the width on every side, e.g. a 5 mm
                // box gets its diagonals 1 mm in.
                const double in = w / 5;
                p.setDrawWidth(2);
                p.line(x + in, y + in, x + w - in, y + h - in);
                p.line(x + in, y + h - in, x + w - in, y + in);
            }
            break;
        }
        }
    }
    // Draw width and bold are left at their plain values for whatever is drawn after the page.
    p.setDrawWidth(1);
    p.setFontBold(false);
}

}  // namespace documents

#include "core/print/engine.h"
#include "core/print/selection.h"
#include "platform/print/printerhub.h"

namespace documents {

bool printFormPage(const FormPage& page, const QString& title)
{
    print::Printer& p = print::currentPrinter();
    // A document name set earlier is kept; the title is used only when none is set.
    if (p.documentName().isEmpty()) p.setDocumentName(title);
    drawFormPage(page, p);
    const print::PrintStatus status = print::endDocumentAndReturn();
    // The failure is shown here, and the returned value still tells the caller whether the page
    // reached the printer.
    if (!status) print::showFailure(status);
    return bool(status);
}

}  // namespace documents
