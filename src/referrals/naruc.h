#pragma once
// "Naručivanje pacijenata": the practice's own appointment book, one page per day of
// 56 quarter hours from 07:00 to 20:45, paged day by day.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace ui {
class DataControl;
}

namespace referrals {

class naruc : public ui::Window {
    Q_OBJECT
public:
    naruc();

    void naprijed();  // the next day; past the last stored day a new page is added
    void natrag();    // the previous day, or the first stored one
    // Writes the main window's current patient into slot k.
    void bookCurrentPatient(int k);
    // The day of the shown page (invalid when none).
    QDate shownDay() const;

    // Saves the page and shows the main window.
    void back() override;

    static QString weekdayName(const QDate& d);

protected:
    void onLoad() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool savePage();
    void rememberShownPage();
    void showWeekday();

    ui::DataControl* Data1 = nullptr;
    ui::ControlArray<QLineEdit> Text1;
    ui::ControlArray<QLabel> Label1;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    ui::ControlArray<QPushButton> Command1;
    std::array<QString, 56> shown_;  // the slots as the page showed them when read
};

// The day after the last stored page, added in one transaction unless another
// workstation added it first. Returns that day.
QDate addDayAfter(const QDate& day);

}  // namespace referrals
