#pragma once
// The insurer's dental status: one letter for each of the 52 teeth, one dated row
// of StatusHZZO per examination. The doctor creates a status for the current
// visit, fills it with the tooth buttons or the keyboard, prints it, and leaves;
// leaving checks it, stamps a complete status with the visit, saves it and queues
// every status not yet sent for the national network.
#include "platform/ui/window.h"

#include <QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace chart {

// The 52 tooth numbers: 11-18, 21-28, 31-38, 41-48, then 51-55 ... 81-85.
const QList<int>& statusTeeth();

class statushzzo : public ui::Window {
    Q_OBJECT
public:
    statushzzo();

    // The chart window's opening: the caption, the patient id into Label1, shown
    // over the chart.
    void showFor(const QString& surname, const QString& firstName, const QString& patientId);

    // The user's actions, as the buttons, links and menus run them.
    void newStatus();
    void toothButton(int tooth);
    void fillHealthy(int group);  // 0 permanent, 1 milk teeth
    void deleteStatus();
    void printStatus();
    void back() override;

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fitDateColumn();
    QString box(int tooth) const;
    bool groupComplete(int first) const;
    QDate visitDate() const;
    void setAreaEnabled(bool on);

    QGroupBox* Frame1 = nullptr;
    QMap<int, QLineEdit*> Text1;
    QMap<int, QPushButton*> Command1;
    QList<QRadioButton*> Option1;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    ui::LinkLabel* al2 = nullptr;
    QLabel* Label1 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};

// Fills the start-up queueing of the main window and makes the window known by name.
void installDentalStatus();

}  // namespace chart
