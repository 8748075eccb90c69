#pragma once
// The DTP picker: the doctor codes the current visit with the insurer's procedures.
// The picker works on its own copy of the visit's sixteen procedure slots (its
// lines), loaded each time the main window's DTP button shows it; a double-click on
// a catalogue item adds a line when the insurer's rules allow it; the lines go back
// into the visit only when the user accepts them.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui {
class LinkLabel;
}

namespace procedures {

class dtpizbor : public ui::Window {
    Q_OBJECT
public:
    dtpizbor();

    // Line k (0 to 15) of the picker.
    QString lineCode(int k) const;
    QString lineQuantity(int k) const;
    QString lineDiagnosis(int k) const;
    QString lineTooth(int k) const;

    // The user's actions, as the lists, labels, button and menu run them.
    void showInfo(int list);
    void choose(int list);
    void askQuantity(int line);
    void removeLine(int line);
    void accept();
    void cancel();
    // Recomputes the two amounts from the lines.
    void refreshDtpTotals();

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool onCloseRequest() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void back() override { cancel(); }

private:
    void buildForm();
    void setLine(int k, const QString& code, const QString& quantity, const QString& diagnosis, const QString& tooth);
    void fillFromChartNote(const QString& patientId, const QString& visitDate);
    void fillVisitDiagnosis(const QString& dg);
    // The choice of one code; false when a rule refused it.
    void chooseCode(const QString& code, int list);
    // The frequency rule of the examinations; true when the choice may go on.
    bool frequencyAllows(const QString& code);
    int selectedDiagnosisBox() const;
    int selectedToothBox() const;
    void showMainWindow();

    QTabWidget* SSTab1 = nullptr;
    ui::ControlArray<QListWidget> List1;
    QLabel* Label2 = nullptr;  // the info line
    ui::ControlArray<QLineEdit> Text1, Text2;
    ui::ControlArray<QRadioButton> Option1, Option2;
    QButtonGroup* diagnosisGroup_ = nullptr;
    QButtonGroup* toothGroup_ = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::ControlArray<QLabel> Lb1, Lb2;
    QLabel* Label3 = nullptr;  // total amount
    QLabel* Label4 = nullptr;  // level-I amount
    QPushButton* Command1 = nullptr;
    ui::LinkLabel* descriptionLink_ = nullptr;
};

// Makes the picker known to the main window's DTP button.
void installDtpPicker();

}  // namespace procedures
