#pragma once
// "Osobni (konvencije), protetski i skupni (DTP) računi": the register of the
// practice's invoices to the insurer. The list on the left shows every invoice of
// the three kinds (prosthetic, personal for convention patients, monthly group
// DTP); the right-hand part shows either the prosthetic editor or, when the frame
// Frame4 is visible, the personal-invoice panel. The main window chooses the mode
// when it opens the window; the menus "Osobni račun" and "Protetski račun" switch it.
//
// Whenever another invoice becomes current the two item lists are read again and
// the header fields of a printed prosthetic invoice are locked, until the user
// unlocks them ("Omogući promjenu podataka"). The enabled state of the date box
// Text1(0) tells the rest of the window whether the invoice is open for changes.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QDate>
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

namespace invoices {

struct PrintFields;

class protskuprac : public ui::Window {
    Q_OBJECT
    // Set by the patient's general data (popis) when it comes back here: from then
    // on an activation keeps the current invoice.
    Q_PROPERTY(bool popisosrac READ popisosrac WRITE setPopisosrac)
public:
    protskuprac();

    bool popisosrac() const { return popisosrac_; }
    void setPopisosrac(bool on) { popisosrac_ = on; }
    // Set by the PDF exports once they have changed the PDF printer's settings; the
    // back action then puts them back.
    bool pdf995SettingsChanged = false;

    // Mode 2 disables the header fields of the current invoice; any other mode
    // (1 not printed, 3 unlocked) enables them.
    void setInvoiceFieldsLocked(int mode);
    // The current invoice is open for changes (its date box is enabled).
    bool invoiceOpen() const;
    bool personalMode() const;

    // The change of the current invoice: the item lists follow it and the lock rule
    // is applied. Also run by code that has just added an invoice.
    void currentInvoiceChanged();

    // The layouts of the five grids, run after every refresh of their data.
    void layoutInvoiceListGrid();
    void layoutPriceListGrid();
    void layoutProstheticItemGrid();
    void layoutDtpListGrid();
    void layoutPersonalItemGrid();

    // The user's commands.
    void prombrac_Click();     // "Promjena broja računa"
    void deleteInvoice();      // al3(0) "Izbriši označeni račun"
    void openPatientData();    // al4 "Opći podaci pacijenta"
    void infog_Click();        // "Info o glavarini"
    void ladic_Click();        // "Ladice": the drawers of billable procedures
    void kreskuprac_Click();   // "Kreiraj skupni račun": the monthly group DTP invoice
    void openSignedInvoiceFolder();  // F9
    // The batch frame: al5 lists the month's printed invoices into the thirty boxes.
    void listMonthInvoices();
    // "Digitalni potpis i slanje računa na portal": the signed copy and its PDF twin
    // of the file number typed below the list go to the portal window.
    void handOverToPortal();
    void back() override;      // "    Povratak    ", Esc, the close button

    // Prosthetic invoices.
    void createProstheticInvoice();  // Command3 "Kreiraj novi protetski račun"
    void addProstheticItem();        // Command2, a double click on the price list
    void deleteProstheticItem();     // al3(1) "Izbriši označenu stavku"
    void openPriceListForEditing();  // ActiveLink1
    // Deletes the current price row once the list is open for editing (the key does
    // so: Ctrl+Delete, or Delete with the whole row selected).
    bool deletePriceRow();
    bool priceRowsDeletable() const { return priceRowsDeletable_; }
    void insuranceBoxClicked(int index);  // Check1(0..2), after the click changed the box
    void newTechnicianPointValue();  // al1 "Obračunaj po novoj vr. boda"
    // Computes the six amounts of the current prosthetic invoice from its items and
    // stores them; false (nothing stored) for another kind or an item without price.
    bool computeAmounts();

    // Printing a prosthetic invoice: Command1 "Ispis računa (F12)" checks the
    // invoice, computes its amounts and asks for the copies; each copy is one call
    // of printProstheticInvoice with the layout of its insurance, which stores the
    // insurer columns, locks the invoice and prints it as a job of its own. False
    // when the copy was refused or did not reach the printer.
    void Command1_Click();
    bool printProstheticInvoice(const QString& layout);
    // Command4 "Protetski račun ---> portal": the listed prosthetic invoices into
    // one insurer file, then its medium, the portal's PDF and the covering letter.
    void Command4_Click();
    // Personal invoices of convention patients.
    void createPersonalInvoice();  // Command23 "Kreiraj novi osobni račun"
    // Adds the DTP row current in the catalogue list to the current personal invoice,
    // dated by Text21, or raises the quantity of its item of that code and date;
    // Command22 and a double click on the catalogue add 1. False when nothing was added.
    bool addPersonalInvoiceProcedure(double quantity);
    void deletePersonalItem();  // al21 "Izbriši označenu stavku računa"
    // Puts the current personal invoice's totals per item kind into its row and
    // saves it (unless save is false: the caller saves); other kinds keep theirs.
    void computePersonalInvoiceTotals(bool save = true);
    // Command21 "Ispis računa (F12)": prints the current personal invoice as a job
    // of its own. True when it was printed (and marked so).
    bool printPersonalInvoice();
    // Prints the personal invoice of that number in the business year of Text5 on
    // the current printer, inside the caller's job, and starts a new page after
    // it. Anything else (no such invoice, another kind, an entry that is no whole
    // number) is skipped without a word. True when it was printed.
    bool printPersonalInvoiceByNumber(const QString& entry);
    // Command25 "Osobni račun ---> portal": the listed personal invoices of the
    // business year into the insurer file, the medium, the covering letter. False
    // when it stopped before the file was written.
    bool exportPersonalInvoices();

    ui::DataControl* Data1 = nullptr;
    ui::DataControl* Data2 = nullptr;
    ui::DataControl* Data3 = nullptr;
    ui::DataControl* Data4 = nullptr;
    ui::DataControl* Data5 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
    ui::DataGrid* DBGrid5 = nullptr;

    ui::ControlArray<QLineEdit> Text1, Text2, Text3, Text22;
    ui::ControlArray<QCheckBox> Check1;
    ui::ControlArray<ui::LinkLabel> al3;
    ui::ControlArray<QPushButton> Command5;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text21 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QWidget* prostheticEditor = nullptr;  // what Frame4 covers
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command21 = nullptr;
    QPushButton* Command22 = nullptr;
    QPushButton* Command23 = nullptr;
    QPushButton* Command24 = nullptr;
    QPushButton* Command25 = nullptr;
    QCheckBox* Check2 = nullptr;
    ui::LinkLabel* al1 = nullptr;
    ui::LinkLabel* al4 = nullptr;
    ui::LinkLabel* al5 = nullptr;
    ui::LinkLabel* al21 = nullptr;
    ui::LinkLabel* ActiveLink1 = nullptr;
    ui::LinkLabel* ActiveLink2 = nullptr;
    ui::LinkLabel* ActiveLink3 = nullptr;
    ui::LinkLabel* ActiveLink4 = nullptr;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildForm();
    QWidget* buildProstheticEditor();
    QWidget* buildPersonalPanel();
    QWidget* buildBatchFrame();
    void bindHeader();
    void startUp();
    void checkPdfPrinter();
    // The ID of the current invoice, 0 with none.
    qint64 currentId() const;
    bool hasInvoices() const;

    void wireProstheticEditor();
    void wirePrinting();
    void wireProstheticExport();
    PrintFields shownPrintFields() const;
    void wireBatchFrame();
    void wirePersonalPanel();
    bool addPersonalItem(double quantity, const QDate& date, bool totals = true);
    void wirePersonalPrinting();
    void wirePersonalExport();
    // From the patient lookup on: the refresh, the form and the drawing; ownJob ends
    // the job (and reads the copies setting), otherwise a new page follows.
    bool printPersonalPage(bool ownJob);
    void showAmounts();
    // The element-count box takes digits and Backspace, and only for the codes
    // that have an element count; true when the key is swallowed.
    bool filterElementKey(QKeyEvent* e);
    void elementCountChanged();
    bool priceListKey(QKeyEvent* e);

    bool popisosrac_ = false;
    // Set for a scope (QScopedValueRollback): while a command refreshes and positions a
    // list, what follows every move (the item lists, the amounts) runs once, at the end.
    bool rebinding_ = false;
    bool loadingItems_ = false;
    bool priceRowsDeletable_ = false;  // after ActiveLink1, until the window ends  // the item list is read again: its box changes by itself
};

// Makes the window known under its name; the main window's invoice items appear.
void installInvoiceWindow();

}  // namespace invoices
