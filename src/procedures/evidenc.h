#pragma once
// The practice's own registers: the registers on the left, the entries of the chosen
// register on the right; the current patient is entered into a register on a date
// with a note, an entry deleted, a register defined, and a period report written.
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace procedures {

class evidenc : public ui::Window {
    Q_OBJECT
public:
    evidenc();

    // The opener names the patient: the register id and "Ime Prezime".
    void setPatient(qint64 id, const QString& name);

    void enterPatient();
    void deleteEntry();
    void defineRegister();
    void report();

protected:
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void selectEntries();
    QString registerName() const;

    ui::DataControl* Data1 = nullptr;  // the registers
    ui::DataControl* Data2 = nullptr;  // the entries of the chosen register
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QLabel* Label4 = nullptr;  // the entries' caption: the register's name
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;  // "Label1(1)": the patient's name, set by the opener
    QLabel* Label3 = nullptr;  // "Label9": the patient's id, set by the opener
    QPushButton* Command1 = nullptr;
    ui::LinkLabel* al1 = nullptr;
};

}  // namespace procedures
