#pragma once
// The health cases of the chart's patient: a grid of the cases and the fields of
// the chosen one, new cases, corrections and complications of a case, deletion,
// and the back action that ties the chosen case to the main window's visit and
// makes it the current case of the prescriptions, the referrals and the close of
// the visit.
#include "platform/db/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace procedures {

// The patient whose chart is open: the chart window tells where its patient id is
// read; with none set the id is empty.
void setChartPatientSource(std::function<QString()> source);
QString chartPatientId();

class slucaj : public ui::Window {
    Q_OBJECT
public:
    slucaj();

    // The back action ("    Povratak    ", Esc, the close button).
    void back() override;

    // The user's actions, as the button and the menu run them.
    void newCase();
    void newCorrection() { newDependentCase(true); }
    void newComplication() { newDependentCase(false); }
    void deleteCase();
    void cancel();

    ui::DataControl* data() const { return Data1; }

    // Fields of the case row, by position.
    enum : int { IDPac = 1, IDPosjete = 2, Identifikator = 3, Datum = 4, OsnDg = 5, Status = 6, DopunskaDg = 7,
                 SifraLijecnika = 8, Korekcija = 9, Komplikacija = 10, GlavniSlucaj = 11, Zub = 20 };

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void fillCodeLists();
    void listCases();
    void layoutGrid();
    void newDependentCase(bool correction);
    // A new case row: the fields given, the identifier made here; it becomes the
    // current row.
    void addCase(const std::vector<std::pair<int, db::Value>>& fields);
    void returnToChart();
    void mainFieldEdited(QLineEdit* box, const QString& text);
    void codeClicked(QListWidgetItem* item);
    void codeDoubleClicked(QListWidgetItem* item);
    void toothClicked(int index);
    bool hasCases() const;

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    // Identifier, date, principal and additional diagnosis, doctor, main case.
    ui::ControlArray<QLineEdit> Text1;
    QComboBox* Combo1 = nullptr;          // status
    ui::ControlArray<QCheckBox> Check1;   // correction, complication
    ui::ControlArray<QLineEdit> Text2;    // P1..P8
    QLineEdit* Text3 = nullptr;           // tooth
    ui::ControlArray<QLineEdit> Text4;    // ZP1..ZP8
    ui::ControlArray<QPushButton> Command1;  // the 52 teeth
    QPushButton* Command2 = nullptr;      // "Stvori novi slučaj"
    ui::ControlArray<QListWidget> List1;  // Konzervativa, DTP, Protetika
    ui::ControlArray<QRadioButton> Option1;
    QLabel* Label1 = nullptr;             // the description of a code
    QLabel* Label2 = nullptr;             // the current patient's id
    bool listsFilled_ = false;
};

// Makes the case windows known by name (slucaj, statusslucajeva).
void installCaseWindows();

}  // namespace procedures
