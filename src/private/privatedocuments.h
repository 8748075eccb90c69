#pragma once
// The registers of private invoices (`privrac`) and offers (`ponuda`): one window
// design over its own document and item tables; the kind says where they differ.
//
// A document is a row of the document list with its items. The list holds the
// documents of all patients in the order of business year and number; its current
// row is the current document, whose items fill the item grid. Items come from the
// practice's private procedures and from the price list of drugs and materials;
// a document may be addressed to an institution of the practice's list. The
// document keeps the sum of price times quantity of its items as its amount.
#include "platform/db/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "private/documentstore.h"

#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataControl;
class DataGrid;
class LinkLabel;
}  // namespace ui

namespace priv {

class PrivateDocuments : public ui::Window {
    Q_OBJECT
public:
    explicit PrivateDocuments(const DocumentKind& kind);
    ~PrivateDocuments() override;

    const DocumentKind& kind() const { return kind_; }

    // The actions, as the buttons, links, keys and menu items run them.
    void newDocument();      // Command3, F1
    void addItem();          // Command2; a double click in a catalogue grid
    void removeItem();       // al1
    void deleteDocument();   // al3
    void showInstitutions(); // al7(0)
    void clearInstitution(); // al7(1), a double click on Text2
    void renumber();         // menu prombrac
    void monthlyList();      // menu priksvihracumj
    void printDocument();    // Command1, F12
    void back() override;    // menu povr, Esc, the close box

    // The current document's amount written into its row: the sum of price times
    // quantity of its items, 0 when it has none.
    void recomputeDocumentTotal();

    ui::DataControl* Data2() const { return data2_; }
    ui::DataControl* Data3() const { return data3_; }
    ui::DataControl* Data4() const { return data4_; }
    ui::DataControl* Data5() const { return data5_; }
    ui::DataControl* Data7() const { return data7_; }
    QLineEdit* Text1() const { return text1_; }
    QLabel* Label1() const { return label1_; }
    db::Database& connection() const { return *pelko_; }
    // The key of the current document; Null when the list is empty.
    db::Value currentKey() const;

public slots:
    // The drug grid's and the institution grid's layouts; the drug list and the
    // practice-data window call them after they re-read Data4 and Data7.
    void sir4();
    void sir7();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void buildMenus();
    void openSources();
    void showItems();
    void layoutDocumentGrid();
    void layoutItemGrid();
    void layoutProcedureGrid();
    bool currentIsPrinted() const;
    void reloadDocuments(const QString& criterion, const db::Params& params);
    void guarded(const std::function<void()>& f);

    const DocumentKind& kind_;
    bool followingList_ = true;
    std::unique_ptr<db::Database> pelko_;

    ui::DataControl* data2_ = nullptr;
    ui::DataControl* data3_ = nullptr;
    ui::DataControl* data4_ = nullptr;
    ui::DataControl* data5_ = nullptr;
    ui::DataControl* data7_ = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
    ui::DataGrid* DBGrid5 = nullptr;
    ui::DataGrid* DBGrid7 = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    ui::ControlArray<QLabel> Label2;
    ui::ControlArray<ui::LinkLabel> al7;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    ui::LinkLabel* al1 = nullptr;
    ui::LinkLabel* al3 = nullptr;
};

// The two windows, each with its own tables.
class privrac : public PrivateDocuments {
    Q_OBJECT
public:
    privrac();
    ~privrac() override;
};

class ponuda : public PrivateDocuments {
    Q_OBJECT
public:
    ponuda() : PrivateDocuments(offerKind()) {}
};

void installPrivateWindows();

}  // namespace priv
