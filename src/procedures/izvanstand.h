#pragma once
// The register of non-standard procedures: procedures the patient pays for
// himself, outside the insurer's standard, with the amount charged. One saving
// writes one row for the current patient; the window also prints the patient's
// consent form and the period report of the register.
#include "platform/ui/window.h"

#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace procedures {

class izvanstand : public ui::Window {
    Q_OBJECT
public:
    izvanstand();

    // The DTP list: one line per catalogue row (code, two blanks, name).
    void fillDtpList(const QStringList& lines);

    // The period report; the main window's menu runs it by name without showing
    // this window.
    Q_INVOKABLE void izvj_Click();

    // The user's actions, as the buttons and menus run them.
    void save();
    void deleteMarked();
    void allowGridEdits();
    void printConsent();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void chooseFromList(QListWidgetItem* item);

    QTabWidget* SSTab1 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QLineEdit*, 7> Text1{};
    QLabel* surnameLabel = nullptr;
    QLabel* firstNameLabel = nullptr;
    QLabel* mboLabel = nullptr;
    QLabel* birthLabel = nullptr;
    QLabel* idLabel = nullptr;
    QPushButton* Command1 = nullptr;
    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};

// Lets the DTP catalogue loader fill this window's list; the window is created
// (hidden) the first time the list is filled.
void installNonStandardHooks();

}  // namespace procedures
