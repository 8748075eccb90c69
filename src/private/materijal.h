#pragma once
// The book of material purchases, consumption and write-offs: the materials and the
// suppliers side by side, the booking of a movement between them, the four
// overviews on a panel over the window, and the stock cards. It is shown over the
// main window, which stays visible.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace db {
class Database;
}
namespace ui {
class DataControl;
class DataGrid;
}  // namespace ui

namespace priv {

class materijal : public ui::Window {
    Q_OBJECT
public:
    materijal();
    ~materijal() override;

    // The actions, as the buttons and menu items run them.
    void book(int kind);         // Command1(0..2): purchase, consumption, write-off
    void newMaterial();          // Command2(0)
    void newSupplier();          // Command2(1)
    void allowNameChanges();     // ompromnazmat
    void deleteMaterial();       // brismater
    void showOverview(int which);  // prsvulizl, prsvul, prsvizl, prsvras (0..3)
    void deleteMovement();       // Command3
    void materialCard();         // kartmat
    void allMaterialCards();     // kartsvihmat
    void back() override;        // povr, Esc

    ui::DataControl* Data1() const { return data1_; }
    ui::DataControl* Data2() const { return data2_; }
    ui::DataControl* Data3() const { return data3_; }
    // The overview panel is up.
    bool panelShown() const;

protected:
    void onLoad() override;
    bool onCloseRequest() override;

private:
    void buildForm();
    void buildMenus();
    void guarded(const std::function<void()>& f);
    void layoutMovementGrid();

    std::unique_ptr<db::Database> pelko_;
    ui::DataControl* data1_ = nullptr;
    ui::DataControl* data2_ = nullptr;
    ui::DataControl* data3_ = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    ui::ControlArray<QLabel> Label1;
    ui::ControlArray<QLineEdit> Text1;
    ui::ControlArray<QPushButton> Command1;
    ui::ControlArray<QPushButton> Command2;
    QPushButton* Command3 = nullptr;
    QWidget* Frame1 = nullptr;
    QLabel* overviewCaption_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* book_ = nullptr;
    int overview_ = -1;
};

void installMaterialWindow();

}  // namespace priv
