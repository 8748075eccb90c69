#pragma once
// "Ladice - prikaz DTP-a za skupni račun": the drawers of billable DTP procedures.
// The grid lists the drawer rows dated 2017 or later; the labels show the total of
// the unbilled rows, the doctor's part of last month's prosthetic invoices and the
// rule for the amount of a group invoice. The menu "Opcije" loads a month's visits
// by hand, deletes the rows of returned files, takes rows out of an invoice or marks
// them paid, opens the grid for editing and sums the unbilled rows up to a day; four
// of these need the administrator's password in Text1.
//
// Every activation first draws the closed visits into the drawers. The group
// invoice activates the window without showing it and reads the total in Label2(1).
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace invoices {

class ladica : public ui::Window {
    Q_OBJECT
public:
    ladica();

    // Draws the closed visits, lists the drawers and computes the two amounts; also
    // run while the window is hidden (the group invoice) and after every change.
    void activate();

    // The menu's operations and the links.
    void ucstizpos_Click();    // "Učitaj stavke iz posjeta po želji korisnika"
    void izbucitst_Click();    // "Izbriši sve učitane stavke iz vraćenog fajla"
    void iskstavizrac_Click(); // "Isključi stavke iz računa"
    void oznstdasupl_Click();  // "Označi stavke da su plaćene u računu"
    void ompromtab_Click();    // "Omogući promjene u tablici"
    void izrizndodat_Click();  // "Izračunaj iznos do određenog datuma"
    void openCapitationInfo(); // al1(0) "Info o glavarini"
    void openPortal();         // al1(1) "HZZO razmjena podataka"
    void back() override;      // "    Povratak    ", Esc, the close button

    ui::DataControl* Data1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    // The captions of the array Label1 that the window has: 1, 2, 4, 8 and 9.
    QLabel* Label1(int index) const;
    ui::ControlArray<QLabel> Label2;  // 1 the unbilled total, 2 the doctor's amount
    ui::ControlArray<ui::LinkLabel> al1;
    QLineEdit* Text1 = nullptr;

protected:
    void onActivate() override;

private:
    void buildForm();
    void buildMenus();
    void layoutGrid();
    // The administrator's password is in Text1; otherwise the refusal is shown.
    bool passwordGiven();
};

// Makes the window known under its name.
void installDrawerWindow();

}  // namespace invoices
