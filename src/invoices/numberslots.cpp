#include "invoices/numberslots.h"

#include "platform/clock.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace invoices {

namespace {

class SlotKeys : public QObject {
public:
    SlotKeys(QObject* parent, QVector<QLineEdit*> boxes) : QObject(parent), boxes_(std::move(boxes)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        int i = 0;
        while (i < boxes_.size() && static_cast<QObject*>(boxes_[i]) != watched)
            ++i;
        if (i == boxes_.size()) return false;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                boxes_[(i + 1) % boxes_.size()]->setFocus(Qt::OtherFocusReason);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            boxes_[i]->clear();
            return true;
        }
        return false;
    }

private:
    QVector<QLineEdit*> boxes_;
};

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

int nextYearTwoDigits() { return (pclock::today().year() + 1) % 100; }

}  // namespace

void installNumberSlots(const ui::ControlArray<QLineEdit>& boxes)
{
    if (boxes.count() == 0) return;
    QVector<QLineEdit*> list(boxes.begin(), boxes.end());
    auto* filter = new SlotKeys(list.front()->parent(), list);
    for (QLineEdit* s : list)
        s->installEventFilter(filter);
}

void installDigitsOnly(QLineEdit* box)
{
    box->installEventFilter(new DigitKeys(box));
    // A paste keeps to the same rule.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        QString digits;
        for (QChar c : t)
            if (c >= u'0' && c <= u'9') digits += c;
        if (digits != t) box->setText(digits);
    });
}

QString listingMonthText() { return pclock::today().addDays(-5).toString(QStringLiteral("MM")); }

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
    return true;
}

void fillNumberSlots(const ui::ControlArray<QLineEdit>& boxes, const QStringList& numbers)
{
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
    const double v = oldtext::val(yearBox);
    if (!oldtext::isNumeric(yearBox) || v < 17 || v > nextYearTwoDigits()) {
        ui::msg(QStringLiteral("Neispravno upisana poslovna godina!"));
        return false;
    }
    return true;
}

bool fileSequenceGiven(const QString& sequenceBox)
{
    if (!sequenceBox.isEmpty()) return true;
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
