/*
 * Builds the invoice-number frame that the invoice registers share and gives it its behaviour.
 * buildBatchFrame lays out the thirty number boxes, the month and year boxes with their buttons
 * and links, and the register's own command button, then returns them as a BatchFrame for the
 * window to take over. Event filters make Enter cycle through the number boxes and a double click
 * empty one. They also keep digit-only boxes free of other characters, and pasted text is filtered
 * through textEdited. The remaining functions propose the listing month and year, check the typed
 * month, year, business year and file number, and move invoice numbers into and out of the boxes.
 */
#include "invoices/numberslots.h"
#include "core/checks/insurerfiles.h"

#include "platform/clock.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace invoices {

BatchFrame buildBatchFrame(QWidget* parent, const QString& command4Caption)
{
    BatchFrame b;
    b.Frame3 = ui::make<QGroupBox>(parent, QStringLiteral("Frame3"), QStringLiteral("Kreiranje diskete ili CD-a za HZZO"));
    QGroupBox* frame = b.Frame3;
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Popis brojeva računa za kreiranje diskete ili CD-a"), frame), 0, 0, 1, 15);
    // Box i goes to grid row 1 + i / 15 and column i % 15, so boxes 0–14 fill row 1 and 15–29 fill
    // row 2 (box 17 sits in row 2, column 2), leaving row 3 for the month and year line.
    b.Text2 = ui::ControlArray<QLineEdit>(frame, QStringLiteral("Text2"), 0, 29);
    for (int i = 0; i < 30; ++i) {
        b.Text2[i]->setMaximumWidth(52);
        g->addWidget(b.Text2[i], 1 + i / 15, i % 15);
    }
    b.Text3 = ui::ControlArray<QLineEdit>(frame, QStringLiteral("Text3"), 0, 1);
    b.Command5 = ui::ControlArray<QPushButton>(frame, QStringLiteral("Command5"), 0, 1);
    b.Command5[0]->setToolTip(QStringLiteral("Upis trenutnog mjeseca"));
    b.Command5[1]->setToolTip(QStringLiteral("Upis trenutne godine"));
    b.al5 = ui::make<ui::LinkLabel>(frame, QStringLiteral("al5"));
    b.al5->setText(QStringLiteral("Izaberi"));
    b.ActiveLink3 = ui::make<ui::LinkLabel>(frame, QStringLiteral("ActiveLink3"));
    b.ActiveLink3->setText(QStringLiteral("Izbriši sve brojeve u poljima"));
    b.Command4 = ui::make<QPushButton>(frame, QStringLiteral("Command4"), command4Caption);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Izbor računa:"), frame));
    auto* month = new QLabel(QStringLiteral("Mjesec:"), frame);
    month->setBuddy(b.Text3[0]);
    auto* year = new QLabel(QStringLiteral("Godina:"), frame);
    year->setBuddy(b.Text3[1]);
    row->addWidget(month);
    row->addWidget(b.Text3[0]);
    row->addWidget(b.Command5[0]);
    row->addWidget(year);
    row->addWidget(b.Text3[1]);
    row->addWidget(b.Command5[1]);
    row->addWidget(b.al5);
    row->addWidget(b.ActiveLink3);
    row->addStretch(1);
    row->addWidget(b.Command4);
    g->addLayout(row, 3, 0, 1, 15);
    for (int i = 0; i < 2; ++i) {
        b.Text3[i]->setMaximumWidth(40);
        b.Command5[i]->setMaximumWidth(24);
    }
    return b;
}

namespace {

// One filter serves a whole set of boxes: the position of the watched box in boxes_ both
// identifies it and picks the box that Enter moves to.
class SlotKeys : public QObject {
public:
    SlotKeys(QObject* parent, QVector<QLineEdit*> boxes) : QObject(parent), boxes_(std::move(boxes)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        int i = 0;
        while (i < boxes_.size() && static_cast<QObject*>(boxes_[i]) != watched)
            ++i;
        // An object that is not in the list gets its events passed on untouched.
        if (i == boxes_.size()) return false;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // The modulo wraps the last box to the first, so with thirty boxes Enter in box 29
                // focuses box 0; returning true keeps Enter from reaching the box or a default
                // button.
                boxes_[(i + 1) % boxes_.size()]->setFocus(Qt::OtherFocusReason);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            // The double click is consumed, so the box is emptied instead of having a word
            // selected.
            boxes_[i]->clear();
            return true;
        }
        return false;
    }

private:
    QVector<QLineEdit*> boxes_;
};

// Swallows every key press that would type anything but one digit; keys with no text, Backspace
// and Ctrl or Alt combinations pass, so navigation and clipboard shortcuts still work.
class DigitKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Backspace) return false;
        const QString t = k->text();
        if (t.isEmpty()) return false;  // arrows, Tab, function keys: not characters
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        return !(t.size() == 1 && t[0] >= u'0' && t[0] <= u'9');
    }
};

// The upper bound of the year checks: a clock year of 2024 gives 25.
int nextYearTwoDigits() { return (pclock::today().year() + 1) % 100; }

}  // namespace

void installNumberSlots(const ui::ControlArray<QLineEdit>& boxes)
{
    // An empty array gets no filter; otherwise the filter is owned by the first box's parent, so
    // it lives as long as the boxes' container.
    if (boxes.count() == 0) return;
    QVector<QLineEdit*> list(boxes.begin(), boxes.end());
    auto* filter = new SlotKeys(list.front()->parent(), list);
    for (QLineEdit* s : list)
        s->installEventFilter(filter);
}

void installDigitsOnly(QLineEdit* box)
{
    // The filter is owned by the box and goes away with it.
    box->installEventFilter(new DigitKeys(box));
    // A paste keeps to the same rule.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        QString digits;
        for (QChar c : t)
            if (c >= u'0' && c <= u'9') digits += c;
        // setText runs only when something was removed, and setText does not emit textEdited, so
        // the handler does not call itself again; pasting "12a3" leaves "123".
        if (digits != t) box->setText(digits);
    });
}

// Going five days back makes the first days of a month propose the previous one: on 3 March this
// gives "02", on 10 March "03".
QString listingMonthText() { return pclock::today().addDays(-5).toString(QStringLiteral("MM")); }

// rightJustified pads single-digit years, so 2005 gives "05"; on 2 January 2025 the five days back
// give "24".
QString listingYearText() { return QString::number(pclock::today().addDays(-5).year() % 100).rightJustified(2, u'0'); }

bool readListingBoxes(const QString& monthText, const QString& yearText, int* month, int* year)
{
    if (!oldtext::isNumeric(monthText) || oldtext::val(monthText) > 12) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec!"));
        return false;
    }
    if (!oldtext::isNumeric(yearText) || oldtext::val(yearText) > nextYearTwoDigits()) {
        ui::msg(QStringLiteral("Neispravno upisana godina!"));
        return false;
    }
    *month = int(oldtext::val(monthText));
    *year = 2000 + int(oldtext::val(yearText));
    // The outputs are written only after both checks pass, so on false the caller's variables keep
    // their values; "7" and "24" give month 7 and year 2024.
    return true;
}

void fillNumberSlots(const ui::ControlArray<QLineEdit>& boxes, const QStringList& numbers)
{
    // k advances only while numbers remain: with 12 numbers, boxes 0–11 get them and 12–29 are
    // emptied, and numbers beyond the last box are not shown.
    int k = 0;
    for (QLineEdit* s : boxes)
        s->setText(k < numbers.size() ? numbers[k++] : QString());
}

QStringList numberSlotTexts(const ui::ControlArray<QLineEdit>& boxes)
{
    QStringList out;
    for (QLineEdit* s : boxes)
        out << s->text();
    return out;
}

bool businessYearAccepted(const QString& yearBox)
{
    // In 2024 the accepted two-digit years are 17 through 25; text that is not numeric is refused
    // whatever val returns.
    const double v = oldtext::val(yearBox);
    if (!oldtext::isNumeric(yearBox) || v < 17 || v > nextYearTwoDigits()) {
        ui::msg(QStringLiteral("Neispravno upisana poslovna godina!"));
        return false;
    }
    return true;
}

bool fileSequenceGiven(const QString& sequenceBox)
{
    // A non-empty box is accepted exactly when core::acceptedFileSerial gives a value; only an
    // empty box gets the explanation below.
    if (!sequenceBox.isEmpty()) return core::acceptedFileSerial(sequenceBox).has_value();
    ui::msg(QStringLiteral(
        "Molim upišite redni broj fajla (polje ispod lijeve tablice)!\r\n"
        "Prva znamenka je zadnja znamenka godine, druga i treća su broj mjeseca a četvrta je broj fajla u mjesecu!\r\n"
        "Npr. za 11 mjesec 2015. g. broj fajla skupnog računa bi bio 5111, broj fajla za protetiku 5112, a broj "
        "fajla osobnog računa 5113!\r\n"
        "Za 02 mjesec 2016. g. broj fajla skupnog računa bi bio 6021, broj fajla za protetiku 6022 a broj fajla "
        "osobnog računa 6023!"));
    return false;
}

}  // namespace invoices
