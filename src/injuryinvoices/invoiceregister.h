#pragma once
// The two registers of invoices billed to the insurer apart from the practice's
// regular billing: work-injury invoices (`ozljnaradu`) and the older personal
// invoices after a traffic accident or a fight (`osrac`). Both are one window
// design over their own header and item tables; the kind says where they differ.
//
// An invoice is a header row with its items. The invoice list is the header table
// in the order of business year and number; its current row is the current
// invoice, whose items fill the items grid. Items come from the three procedure
// catalogues (priced at the doctor's point value) and from the drug table; one
// row per code and date, whose quantity counts the additions. The header keeps
// the sum of price times quantity as the invoice total.
#include "injuryinvoices/invoicestore.h"
#include "platform/db/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QColor>
#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace injuryinvoices {

// What makes one register differ from the other.
struct InvoiceKind {
    const char* windowName;
    const char* caption;
    const char* headerTable;
    const char* itemTable;
    int prefixSlot;            // practiceData slot of the number prefix
    bool automaticItem;        // a new invoice gets the item 99985; else the visit's procedures may be copied
    const char* frameCaption;
    const char* injuryDateCaption;
    const char* articleTip;
    bool evidenceBox;          // Text2(2): the evidence number of the injury report
    bool defaultsWriteArticle; // Command4 also writes the article of the law
    const char* deleteItemTitle;
    quint8 openerCode;         // chooserReturnCode for the patient window
    const char* fileMenuCaption;
    bool preventiveGridAdds;   // Enter in the preventive grid adds its row
    bool asksToDeleteEmpty;    // back offers to delete a current invoice without items
    QColor background;         // invalid: the default colours
};

const InvoiceKind& workInjuryKind();
const InvoiceKind& personalKind();

// Header columns by position.
namespace header {
enum : int {
    Id = 0, Number = 1, Prefix = 2, PatientId = 3, Date = 4, PatientName = 5, BirthDate = 6, Diagnosis = 7,
    Total = 8, Year = 9, NewRecord = 10, Printed = 11, RecordFirst = 12, Address = 53
};
}
// Item columns by position.
namespace item {
enum : int { Key = 0, InvoiceId = 1, Date = 2, Code = 3, Price = 4, Quantity = 5, Kind = 6, Points = 7, RecordFirst = 8 };
}

// The price of one unit of a procedure: its points at the point value, rounded to
// the cent, half a cent away from zero.
double procedurePrice(double points, double pointValue);

// The old-model procedure lines of the current visit, as the main window shows them.
struct VisitProcedureLines {
    QStringList codes;       // pairs 0 to 29
    QStringList quantities;
    bool hasDtpProcedures = false;  // pairs 0 to 15 then hold DTP diagnoses and teeth
};

class InvoiceRegister : public ui::Window {
    Q_OBJECT
public:
    explicit InvoiceRegister(const InvoiceKind& kind);
    ~InvoiceRegister() override;

    const InvoiceKind& kind() const { return kind_; }

    // The actions, as the buttons, links, keys and menu items run them.
    void createInvoice();          // Command3, F1
    void addItem();                // Command2; a row event of a catalogue or drug grid
    void deleteItem();             // al1
    void deleteInvoice();          // al3
    void renumber();               // menu prombrac
    void injuryDefaults();         // Command4 "..."
    void patientGeneralData();     // al4
    void printInvoice();           // Command1, F12
    void back() override;          // menu povr, Esc, the close box

    // The current invoice's total written into its header: the sum of price times
    // quantity of its items, empty when it has none.
    void recalculateInvoiceTotal();

    // The data sources and controls that printing and the insurer file read.
    ui::DataControl* Data2() const { return data2_; }
    ui::DataControl* Data3() const { return data3_; }
    ui::DataControl* Data4() const { return data4_; }
    ui::DataControl* Data5() const { return data5_; }
    ui::DataControl* Data6() const { return data6_; }
    ui::DataControl* Data8() const { return data8_; }
    QLabel* Label1() const { return label1_; }
    QLineEdit* Text1() const { return text1_; }
    // The window's connection to Pelko.mdb, shared by its data sources, so that an
    // action writes its rows in one transaction.
    db::Database& connection() const { return *pelko_; }
    // The key of the current invoice; Null when the list is empty.
    db::Value currentKey() const;

public slots:
    // Lays out the drug grid; the drug list calls it after it re-read Data4.
    void sir4();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The main window's current visit, read as displayed.
    static QString visitText(const QString& control);
    static VisitProcedureLines visitProcedureLines();

private:
    void buildForm();
    void buildMenus();
    void openSources();
    // The items source for the current invoice, opened and laid out.
    void showItems();
    void layoutInvoiceList();
    void layoutItemGrid();
    void layoutCatalogueGrid(ui::DataGrid* grid);
    bool currentIsPrinted() const;
    // A database failure is told to the user instead of ending the program.
    void guarded(const std::function<void()>& f);
    // The visit's procedures as items of a new invoice, priced from their catalogues.
    std::vector<NewItem> visitProcedureItems(db::Database& pelko, const QDate& itemDate);

    const InvoiceKind& kind_;
    bool followingList_ = true;
    std::unique_ptr<db::Database> pelko_;

    ui::DataControl* data2_ = nullptr;
    ui::DataControl* data3_ = nullptr;
    ui::DataControl* data4_ = nullptr;
    ui::DataControl* data5_ = nullptr;
    ui::DataControl* data6_ = nullptr;
    ui::DataControl* data8_ = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
    ui::DataGrid* DBGrid5 = nullptr;
    ui::DataGrid* DBGrid6 = nullptr;
    ui::DataGrid* DBGrid8 = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    ui::ControlArray<QLabel> Label2;
    ui::ControlArray<QLineEdit> Text2;
    QGroupBox* Frame1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    ui::LinkLabel* al1 = nullptr;
    ui::LinkLabel* al3 = nullptr;
    ui::LinkLabel* al4 = nullptr;
};

}  // namespace injuryinvoices
