#pragma once
// The drawing that both invoice printouts share: texts placed, right-aligned or
// centred by their measured width, the item table drawn row by row under the
// form's heading (a new page past 265 mm), its closing and column rules, and the
// boxes of the issue and due dates.
#include <QString>
#include <vector>

namespace print {
class Printer;
}

namespace injuryinvoices {

class InvoiceRegister;

class InvoicePage {
public:
    explicit InvoicePage(print::Printer& p) : p_(p) {}
    print::Printer& printer() { return p_; }
    void at(double x, double y, const QString& text, bool lineEnd = false);
    void right(double edge, const QString& text, bool lineEnd = false);
    void rightAt(double edge, double y, const QString& text);
    void centred(double centre, double y, const QString& text);
    // A caption in 7 points under a signature line; the size goes back to 10.
    void caption(double centre, double y, const QString& text);
    // A line of the footer: on a new page at 20 when it would fall past the bottom.
    double fits(double y);

private:
    print::Printer& p_;
};

// Where the two forms place the table's columns.
struct ItemTable {
    double quantityX;             // the quantity's left edge
    bool kindColumn;              // item field 13 centred on 137.5
    std::vector<double> bounds;   // the column rules
};

// The name printed after an item's code, from the catalogue of its kind. The find
// moves the catalogue's grid to the row, as a look-up by the user would.
QString itemName(InvoiceRegister& w, const QString& kind, const QString& code);

// Draws the window's items from y 133.5 in 10 points and closes the table: the
// rule half a millimetre under the last row, the column rules from the table's top
// when there are fewer than 22 items, and then the footer from 205 at the latest.
// Returns the y where the footer starts.
double drawItemTable(InvoiceRegister& w, InvoicePage& page, const ItemTable& table, int itemCount);

// The issue date's eight digits in their boxes and the empty due-date boxes on the
// line d; italic is on afterwards.
void drawDateBoxes(InvoicePage& page, double d, const QString& compactIssueDate);

}  // namespace injuryinvoices
