#pragma once
// Fixed-form pages: a printed form described as items placed in twips from the
// page's top left (labels, lines, rectangles, circles, small squares and check
// boxes), filled by name and drawn at its design size on the current printer as
// one page. The forms are data (see injuryform.cpp and ehicform.cpp); a fresh
// page is built for every print, so nothing of an earlier print is left on it.
#include <QString>
#include <vector>

namespace print {
class Printer;
}

namespace documents {

// Twips (1440 to the inch) in millimetres.
inline constexpr double twipsToMm(double twips) { return twips * 25.4 / 1440.0; }

enum class Align { Left, Centre, Right };

struct FormItem {
    enum class Kind { Label, Line, Rectangle, Circle, Square, CheckBox };
    Kind kind = Kind::Label;
    QString name;  // "Lk(3)", "Line1(0)"; empty for an unnamed fixed text
    // Position and size in twips; a line runs from (left, top) to (right, bottom).
    int left = 0, top = 0, width = 0, height = 0;
    int right = 0, bottom = 0;
    // Labels: a width of 0 sizes the label to its text.
    QString text;
    QString font = QStringLiteral("Times New Roman CE");
    double size = 12;
    bool bold = false;
    bool underline = false;
    Align align = Align::Left;
    bool wrap = false;
    // Lines and shapes.
    int lineWidth = 1;
    bool filled = false;
    // Check boxes.
    bool checked = false;
    bool visible = true;
};

class FormPage {
public:
    std::vector<FormItem> items;

    // The item of that name; a missing name is a fault of the form's data.
    FormItem& item(const QString& name);
    const FormItem& item(const QString& name) const;
    bool has(const QString& name) const;
    void setText(const QString& name, const QString& text) { item(name).text = text; }
    QString text(const QString& name) const { return item(name).text; }
};

// Draws the page on the printer, from the top left of its page, in the printer's
// current paper; the caller ends the document. A label that does not wrap and
// whose text is wider than its box is drawn in a smaller size, so that it stays in
// its box; a wrapped label breaks at blanks within its width.
void drawFormPage(const FormPage& page, print::Printer& printer);

// Builders of the items, for the form tables.
FormItem formLabel(const QString& name, int left, int top, int width, int height, const QString& text,
                   const QString& font, double size, bool bold = false, Align align = Align::Left);
FormItem formLine(const QString& name, int x1, int y1, int x2, int y2, int width = 1);

}  // namespace documents

namespace documents {

// Prints the page as one document on the current printer and ends it; a failure
// is told to the user. True when the page reached the printer.
bool printFormPage(const FormPage& page, const QString& title);

}  // namespace documents
