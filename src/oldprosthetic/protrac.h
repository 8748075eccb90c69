#pragma once
// "Stari protetski računi: vrijedi do 01.04.2013": the register of prosthetic
// invoices made under the insurer's rules valid until 1 April 2013, kept for
// looking up, correcting, printing and sending again. The register on the left,
// the header of the current invoice bound to it, the price list of prosthetic works
// and the invoice's items; the amounts are recomputed after every change of items,
// point values or the three insurance boxes.
//
// Selecting an invoice that has items locks the header of a printed one; an
// explicit unlock, a new invoice or new point values open it again. The enabled
// state of the billing-date box tells the rest of the window whether the header is
// open for changes.
#include "oldprosthetic/printrecord.h"
#include "platform/db/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace oldprosthetic {

class protrac : public ui::Window {
    Q_OBJECT
public:
    protrac();

    // The opener code the patient's general data come back to this window with.
    static constexpr quint8 patientDataReturnCode = 16;

    // Mode 2 disables the header's entry controls, any other mode enables them (1 an
    // unprinted invoice, 3 an explicit unlock, a new invoice, new point values).
    void setInvoiceEditable(int mode);
    bool invoiceEditable() const;

    // The layouts of the three grids.
    void layoutInvoiceGrid();
    void layoutPriceListGrid();
    void layoutInvoiceItemGrid();

    // The current invoice changed: its items are read and the lock rule applied.
    void invoiceSelected();

    // The user's commands.
    void createInvoice();         // Command3 "Kreiraj novi račun (F1)"
    void addItem();               // Command2, a double click on the price list
    void deleteItem();            // al3(1) "Izbriši označenu stavku"
    void deleteInvoice();         // al3(0) "Izbriši označeni račun"
    void newPointValues();        // al1 "Obračunaj po novoj vr. boda"
    void insuranceBoxReleased(int index);  // Check1(0..2), after the click changed the box
    void renumberInvoice();       // prombrac "Promjena broja računa"
    void openPatientData();       // al4 "Opći podaci pacijenta"
    void openPriceListForEditing();  // ActiveLink1
    void listMonthInvoices();     // al5 "Izaberi"
    void clearNumberList();       // ActiveLink3
    void back() override;         // povr, Esc, the close button

    // Command1 "Ispis računa (F12)": the checks, the amounts, the copies.
    void printInvoice();
    enum class CopyResult { Printed, Refused, Failed };
    // One copy of the invoice as the document of that name ("ProtetskiRacunOsnovno",
    // "ProtetskiRacunDopunsko"): the insurer record written into the invoice and its
    // items, and the printed form with its item lines. Refused: the user was told and
    // nothing was written; Failed: the printer did not take the copy (told), nothing
    // was written.
    CopyResult printOldProstheticInvoice(const QString& documentName);

    // Command4 "Kreiraj disketu ili CD za HZZO": the listed invoices into the
    // insurer's file, the file to its medium, the covering letter.
    void exportInsurerFile();

    // Computes the six amounts of the current invoice from its items and stores them;
    // false (nothing stored, the user told) when a point value is no number or a work
    // has no price.
    bool computeOldProstheticAmounts();

    ui::DataControl* Data1 = nullptr;
    ui::DataControl* Data2 = nullptr;
    ui::DataControl* Data3 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;

    ui::ControlArray<QLineEdit> Text1, Text2, Text3;
    ui::ControlArray<QCheckBox> Check1;
    ui::ControlArray<ui::LinkLabel> al3;
    ui::ControlArray<QPushButton> Command5;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    ui::LinkLabel* al1 = nullptr;
    ui::LinkLabel* al4 = nullptr;
    ui::LinkLabel* al5 = nullptr;
    ui::LinkLabel* ActiveLink1 = nullptr;
    ui::LinkLabel* ActiveLink2 = nullptr;
    ui::LinkLabel* ActiveLink3 = nullptr;

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void buildMenus();
    QWidget* buildHeader();
    QWidget* buildLists();
    QWidget* buildNumberList();
    void bindHeader();
    // The header as its boxes show it now.
    OldPrintFields shownPrintFields() const;
    void wire();
    void showAmounts();
    // The quantity typed into the item grid must fit its byte.
    void itemValueChanged(int field);
    bool priceListKey(QKeyEvent* e);
    // Writes what was typed into the header (the update-record step of the commands).
    bool savePendingEdit();
    bool hasInvoices() const;
    bool hasInvoice() const;  // a current row
    qint64 currentId() const;
    // Refreshes the register and stands on the first row matching the criterion, or
    // on the last row when there is none.
    void reloadRegister(const QString& criterion = {}, const db::Params& params = {});

    // The invoice changed after its last print: its insurer record no longer holds.
    void recordOutdated();

    bool priceRowsDeletable_ = false;
    bool writingRecord_ = false;
    bool quiet_ = false;  // a command is repositioning the register itself
};

// Makes the window known by name; the main window's item "Protetski račun stari do
// 01.04.13" appears.
void installOldProstheticWindow();

}  // namespace oldprosthetic
