#pragma once
// The ICD-10 browser: table MKB of Lista.mdb in one editable grid, found by code,
// by Croatian or by Latin term, sorted by any column; corrections and new entries
// are written into Lista.mdb. Opened from the main window (a picked code goes into
// the visit's diagnosis), from the prescriptions window and from the e-referral
// window, by the opener code in chooserReturnCode: 1, 2 or 8.
#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace prescriptions {

class mkb : public ui::Window {
    Q_OBJECT
public:
    mkb();

    // Sets the grid's column widths.
    void layoutIcdGrid();
    // The pick of the current row (a double-click on the grid).
    void pick();
    void back() override;

    ui::DataControl* data() const { return Data1; }

protected:
    void onLoad() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void codeBoxEntered();
    void findCode();
    void termSearch(int box);
    void sortBy(int column);
    void newEntry();
    void instructions();
    // Moves to a position; a move past either end makes the first row current.
    void moveTo(int position);
    void setGridTextColour(const QColor& c);
    void guarded(const std::function<void()>& f);

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    ui::LinkLabel* al2 = nullptr;
};

// Column 2 (the Latin term, read as the diagnosis's description) of the MKB row
// whose code is sifra, straight from Lista.mdb whatever the browser shows; empty
// when there is none.
QString icdDescription(const QString& sifra);

}  // namespace prescriptions
