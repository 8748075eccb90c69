#pragma once
// "Izjava o podacima iz Europske kartice zdravstvenog osiguranja": the data of a
// Slovenian, Czech, Hungarian or German patient's card, printed on the statement
// page of the country. Opened from the patient's general data; nothing is stored.
#include "platform/ui/window.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace documents {

class izjsvn : public ui::Window {
    Q_OBJECT
public:
    izjsvn();

    void printStatement();  // the menu isp, F12
    void back() override;

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;

private:
    void fillPlaceAndDate();

    ui::ControlArray<QLineEdit> t;
    ui::ControlArray<QCheckBox> Check1;
    QLabel* Label1_9 = nullptr;
    QDate placeAndDateDay_;  // the day t(9) was filled
};

}  // namespace documents
