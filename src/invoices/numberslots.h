#pragma once
// The list of invoice numbers that an insurer file is made from: thirty boxes, typed
// by hand or filled with a month's invoices, with a month and a year box beside
// them. The invoice windows share its keys and checks.
#include "platform/ui/controls.h"
#include "platform/ui/linklabel.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace invoices {

// The frame "Kreiranje diskete ili CD-a za HZZO" of an invoice register: the thirty
// number boxes Text2(0..29) in two rows, then the month and year boxes Text3(0..1)
// with their buttons Command5(0..1), the links al5 "Izaberi" and ActiveLink3, and the
// button Command4 with the register's own caption.
struct BatchFrame {
    QGroupBox* Frame3 = nullptr;
    ui::ControlArray<QLineEdit> Text2, Text3;
    ui::ControlArray<QPushButton> Command5;
    ui::LinkLabel* al5 = nullptr;
    ui::LinkLabel* ActiveLink3 = nullptr;
    QPushButton* Command4 = nullptr;
};
BatchFrame buildBatchFrame(QWidget* parent, const QString& command4Caption);
// The frame built into a window whose controls bear the frame's names.
template <class Window>
QWidget* buildBatchFrameInto(Window& w, const QString& command4Caption)
{
    const BatchFrame b = buildBatchFrame(&w, command4Caption);
    w.Frame3 = b.Frame3;
    w.Text2 = b.Text2;
    w.Text3 = b.Text3;
    w.Command5 = b.Command5;
    w.al5 = b.al5;
    w.ActiveLink3 = b.ActiveLink3;
    w.Command4 = b.Command4;
    return w.Frame3;
}

// Enter in a box moves to the next one (from the last to the first) and is not
// passed on; a double click empties the box.
void installNumberSlots(const ui::ControlArray<QLineEdit>& boxes);
// Only the digits and Backspace reach the box.
void installDigitsOnly(QLineEdit* box);

// The month ("07") and the two-digit year of the day five days back: the buttons
// beside the month and year boxes.
QString listingMonthText();
QString listingYearText();

// The month and year boxes of a listing: the month a number up to 12, the year a
// number up to next year's two digits; otherwise the user is told ("Neispravno
// upisan mjesec!", "Neispravno upisana godina!") and false. year gets 2000 + the box.
bool readListingBoxes(const QString& monthText, const QString& yearText, int* month, int* year);

// The numbers into the boxes in order, at most thirty; the other boxes emptied.
void fillNumberSlots(const ui::ControlArray<QLineEdit>& boxes, const QStringList& numbers);
// The texts of the boxes, in box order (empty ones included).
QStringList numberSlotTexts(const ui::ControlArray<QLineEdit>& boxes);

// The business-year box of the exports: a number from 17 to next year's two digits;
// otherwise "Neispravno upisana poslovna godina!" and false.
bool businessYearAccepted(const QString& yearBox);
// The four-line message of a missing file number, or the refusal of one that does
// not fit the name's four digits; false when the number cannot be used.
bool fileSequenceGiven(const QString& sequenceBox);

}  // namespace invoices
