/*
 * Builds the travel-order window: it prints the front and back side of an order, records every
 * printed front side, and lists or deletes the recorded orders. Three data controls on one
 * database share the work. Data2 feeds the activity grid, whose codes the A–D buttons copy into
 * the code boxes; Data3 takes the new PutniNalog rows in recordOrder; Data1 feeds the list that
 * showList opens. The window switches between the entry panel and the list frame, and onActivate
 * returns to the entry panel. printOrder checks the date and the examination kind, fills the
 * hand-over values, prints the front through printSide and records it if it printed, then asks for
 * the sheet again and prints the back.
 */
#include "documents/putnalog.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "documents/travelorder.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "prosthetics/potvoprotpom.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// One kind of order: the layout names of its front and back side, the orientation passed to the
// layout engine, and the paper named in the prompts.
struct OrderKind {
    const char* front;
    const char* backSide;
    int orientation;
    const char* paper;
};
// printOrder indexes this table with its argument, so only 0 (single-trip) and 1 (multiple-trip)
// are valid.
const OrderKind kinds[] = {{"Putnal", "Putnal2", 1, "A5"}, {"PutnalV", "PutnalV2", 2, "A4"}};

// The column list shared by both list queries. Column 0 is the ID, which layoutTravelOrderList
// hides and deleteOrder deletes by; columns 1..3 (date, surname, name) make up deleteOrder's
// prompt.
const QString listColumns = QStringLiteral(
    "SELECT PutniNalog.ID, PutniNalog.Datum, Popis.Prezime, Popis.Ime, Popis.DatRodj, PutniNalog.Dg, "
    "PutniNalog.UpucujeSe, PutniNalog.PrijevoznoSredstvo, PutniNalog.Pratitelj ");

// Prints one side; true when it reached the printer.
bool printSide(const QString& document, int orientation, bool pictures)
{
    // Only the document name and orientation are set here. printOrder sets printValues before the
    // front side, and the back side is printed without setting them again.
    print::HandOver& h = print::handOver();
    h.printDocumentName = document;
    h.printOrientation = orientation;
    print::PrintStatus status = print::printLayoutDocument();
    if (status && pictures) {
        // In the layout's coordinates, shifted with it: the insurer's logo and mark.
        print::Printer& p = print::currentPrinter();
        p.paintPicture(prosthetics::certificatePicture(1), 99, 9, 31, 12);
        p.paintPicture(prosthetics::certificatePicture(2), 118, 177.5, 14, 12);
    }
    // The document is ended even after a failed print; the first failure is kept and shown, and
    // the returned bool decides whether printOrder records the order.
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (status) status = ended;
    if (!status) print::showFailure(status);
    return bool(status);
}

}  // namespace

putnalog::putnalog() : ui::Window(QStringLiteral("putnalog"))
{
    setWindowTitle(QStringLiteral("Putni nalog"));
    entry_ = new QWidget(this);
    // Text1 holds boxes 0..9 and Command1 buttons 0..3. Command1(i) fills Text1(4 + i), so the A–D
    // codes live in boxes 4..7.
    Text1 = ui::ControlArray<QLineEdit>(entry_, QStringLiteral("Text1"), 0, 9);
    Command1 = ui::ControlArray<QPushButton>(entry_, QStringLiteral("Command1"), 0, 3);
    const char* const groups[] = {"A  <----", "B  <----", "C  <----", "D  <----"};
    for (int i = 0; i < 4; ++i) Command1[i]->setText(QLatin1String(groups[i]));
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data3 = new ui::DataControl(this, QStringLiteral("Data3"));
    // All three data controls open the same database file.
    for (ui::DataControl* d : {Data1, Data2, Data3}) d->setDatabaseName(QStringLiteral("Pelko.mdb"));
    DBGrid2 = ui::make<ui::DataGrid>(entry_, QStringLiteral("DBGrid2"));
    DBGrid2->setDataControl(Data2);
    // The activity grid stays read-only until allowActivityEdits runs.
    DBGrid2->setAllowUpdate(false);
    List2 = ui::make<QListWidget>(entry_, QStringLiteral("List2"));
    List2->addItems(examinationKinds());
    Label4 = ui::make<QLabel>(entry_, QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::Box);
    Label4->setMinimumWidth(ui::twipsToPixels(600));
    // The filter lets a double click on Label4 clear the chosen examination kind.
    Label4->installEventFilter(this);
    // Label9 is never shown. Its text, read as a number, is the patient number stored with each
    // order and used to filter the patient's list.
    Label9 = ui::make<QLabel>(this, QStringLiteral("Label9"));
    Label9->hide();

    auto* entryLayout = new QHBoxLayout(entry_);
    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](const char* caption, QWidget* box) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), entry_), row, 0);
        form->addWidget(box, row++, 1, 1, 3);
    };
    add("Upućuje se u:", Text1[0]);
    form->addWidget(new QLabel(QStringLiteral("A - Konz. zdr. zaštita"), entry_), row, 0);
    form->addWidget(new QLabel(QStringLiteral("B - Bolničko liječenje"), entry_), row++, 2);
    // Pair 0 places A and B (Text1 4 and 5 with Command1 0 and 1) in one row. Pair 1 places C and
    // D (Text1 6 and 7 with Command1 2 and 3) after their captions. For example, pair 1 with k 1
    // puts Text1(7) and Command1(3) from column 2.
    for (int pair = 0; pair < 2; ++pair) {
        if (pair == 1) {
            form->addWidget(new QLabel(QStringLiteral("C - Specijalistička zdr. zaštita"), entry_), row, 0);
            form->addWidget(new QLabel(QStringLiteral("D - Ambulantno liječenje"), entry_), row++, 2);
        }
        for (int k = 0; k < 2; ++k) {
            auto* codeRow = new QHBoxLayout;
            codeRow->addWidget(Text1[4 + 2 * pair + k]);
            codeRow->addWidget(Command1[2 * pair + k]);
            form->addLayout(codeRow, row, 2 * k, 1, 2);
        }
        ++row;
    }
    form->addWidget(new QLabel(QStringLiteral("Vrsta pregleda"), entry_), row, 0);
    form->addWidget(Label4, row++, 1);
    form->addWidget(List2, row++, 0, 1, 4);
    add("Šifra dg. MKB:", Text1[1]);
    add("Šifra specijalista:", Text1[9]);
    add("Vrsta prijevoz. sredstva", Text1[2]);
    add("Pratitelj je potreban zbog", Text1[3]);
    add("Datum:", Text1[8]);
    Text1[8]->setMaximumWidth(ui::twipsToPixels(1200));
    List2->setMinimumHeight(ui::twipsToPixels(2600));
    entryLayout->addLayout(form, 3);
    entryLayout->addWidget(DBGrid2, 2);

    Frame1 = ui::make<QFrame>(this, QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    listCaption_ = new QLabel(Frame1);
    DBGrid1 = ui::make<ui::DataGrid>(Frame1, QStringLiteral("DBGrid1"));
    DBGrid1->setDataControl(Data1);
    DBGrid1->setAllowUpdate(false);
    al1 = ui::make<ui::LinkLabel>(Frame1, QStringLiteral("al1"));
    al1->setText(QStringLiteral("Brisanje putnog naloga iz evidencije"));
    frameLayout->addWidget(listCaption_);
    frameLayout->addWidget(DBGrid1, 1);
    frameLayout->addWidget(al1, 0, Qt::AlignLeft);
    Frame1->hide();

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    root->addWidget(entry_, 1);
    root->addWidget(Frame1, 1);
    resize(ui::twipsToPixels(14000), ui::twipsToPixels(9600));

    QMenu* isp = ui::addMenu(menuBar(), QStringLiteral("isp"), QStringLiteral("    Ispis    "));
    QAction* single = ui::addMenuItem(isp, QStringLiteral("isputnal(0)"), QStringLiteral("jednokratnog putnog naloga"));
    QAction* multiple = ui::addMenuItem(isp, QStringLiteral("isputnal(1)"), QStringLiteral("višekratnog putnog naloga"));
    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    QAction* edits = ui::addMenuItem(opc, QStringLiteral("ompromte"), QStringLiteral("Omogući promjenu teksta u tablici"));
    opc->addSeparator();
    QAction* byPatient = ui::addMenuItem(opc, QStringLiteral("prikaznal(0)"), QStringLiteral("Prikaz naloga po pacijentu"));
    QAction* all = ui::addMenuItem(opc, QStringLiteral("prikaznal(1)"), QStringLiteral("Prikaz svih naloga"));
    QAction* entryView = ui::addMenuItem(opc, QStringLiteral("unosnovnal"), QStringLiteral("Prikaz unosa naloga"));
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(single, &QAction::triggered, this, [this] { printOrder(0); });
    connect(multiple, &QAction::triggered, this, [this] { printOrder(1); });
    connect(edits, &QAction::triggered, this, &putnalog::allowActivityEdits);
    connect(byPatient, &QAction::triggered, this, [this] { showList(0); });
    connect(all, &QAction::triggered, this, [this] { showList(1); });
    connect(entryView, &QAction::triggered, this, &putnalog::showEntry);
    connect(povr, &QAction::triggered, this, &putnalog::back);
    connect(al1, &ui::LinkLabel::clicked, this, &putnalog::deleteOrder);
    // Only the first two characters of the chosen examination kind go into Label4. printOrder
    // requires Label4 to be non-empty, and it is printed and stored as the kind.
    connect(List2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Label4->setText(item->text().left(2)); });
    connect(DBGrid2, &ui::DataGrid::headClicked, this, &putnalog::sortActivities);
    // A button copies column 0 of the activity row at Data2's cursor; with no current row, nothing
    // changes.
    Command1.connectAll(&QPushButton::clicked, this, [this](int i, bool) {
        if (Data2->hasRow()) Text1[4 + i]->setText(Data2->value(0).toString());
    });
    DBGrid2->installEventFilter(this);

    // Made once per run: the date of the day, the activities, the record's source.
    Text1[8]->setText(fmt::visitDate(pclock::today()));
    // Activities start sorted by Broj, newest first, until a heading is clicked.
    Data2->setRecordSource(QStringLiteral("select * from Djelatnosti order by Broj desc"));
    Data2->refresh();
    layoutActivityGrid();
    // Data3's source is only set here; recordOrder opens it on the first order.
    Data3->setRecordSource(QStringLiteral("select * from PutniNalog"));
}

// Every activation returns to the entry panel, even if the list was showing when the window was
// left.
void putnalog::onActivate() { showEntry(); }

void putnalog::layoutActivityGrid()
{
    const int widths[] = {1430, 4700, 700};
    // Widths go only to columns the grid has, at most three; a narrower query leaves the missing
    // widths unused.
    for (int c = 0; c < 3 && c < DBGrid2->columnCount(); ++c) DBGrid2->setColumnWidthTwips(c, widths[c]);
}

void putnalog::sortActivities(int column)
{
    // The heading names the column; only a column of the table reaches the query.
    if (!Data2->isOpen() || column < 0 || column >= Data2->fieldCount()) return;
    const QString field = Data2->fieldName(column);
    // The field name is quoted before it joins the query text, and the sort is ascending by that
    // field.
    Data2->setRecordSource(QStringLiteral("select * FROM Djelatnosti order by ") + db::quoteName(field));
    Data2->refresh();
    // Widths are set again after the refresh, as the constructor does after its own refresh.
    layoutActivityGrid();
}

void putnalog::allowActivityEdits()
{
    // Nothing in this window turns edits off again. The flag also lets the Delete key remove the
    // current activity through eventFilter.
    activityEdits_ = true;
    DBGrid2->setAllowUpdate(true);
    DBGrid2->setAllowAddNew(true);
}

bool putnalog::eventFilter(QObject* watched, QEvent* e)
{
    // Clearing Label4 makes printOrder refuse until a kind is chosen again from List2.
    if (watched == Label4 && e->type() == QEvent::MouseButtonDblClick) {
        Label4->clear();
        return true;
    }
    // Delete removes an activity only after allowActivityEdits and only when Data2 has a current
    // row; otherwise the key passes on to the grid.
    if (watched == DBGrid2 && activityEdits_ && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && Data2->hasRow()) {
        Data2->deleteCurrent();
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

// Adds one PutniNalog row and returns false when the table cannot be opened, no new row can start,
// or the update fails; printOrder ignores the result.
bool putnalog::recordOrder()
{
    // Opens Data3 on first use, since the constructor only set its source.
    if (!Data3->isOpen() && !Data3->refresh()) return false;
    if (!Data3->addNew()) return false;
    // Field 1 is the patient number from Label9, and field 2 the date box read as dd.MM.yy.
    Data3->setValue(1, qint64(oldtext::val(Label9->text())));
    Data3->setValue(2, fmt::readDate(Text1[8]->text(), u"dd.MM.yy"));
    const int boxes[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Boxes 0..7 go to fields 3..10 in order; for example, Text1(4), the A code, lands in field 7.
    // Field 12 takes the examination kind and field 13 the specialist code from Text1(9).
    for (int i = 0; i < 8; ++i) Data3->setValue(3 + i, Text1[boxes[i]]->text());
    Data3->setValue(11, 0);
    Data3->setValue(12, Label4->text());
    Data3->setValue(13, Text1[9]->text());
    return Data3->updateRecord();
}

void putnalog::printOrder(int which)
{
    // which must be 0 or 1, the size of kinds.
    const OrderKind& kind = kinds[which];
    // A date that is no calendar date could not be recorded: it is refused before
    // anything is printed.
    if (!travelOrderDateAccepted(Text1[8]->text())) {
        ui::msg(QStringLiteral("Neispravno upisan datum; mora biti u formatu ddmmgg (npr. 150875)"));
        return;
    }
    if (Label4->text().isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite vrstu pregleda, klikom na ponuđenu listu!"));
        return;
    }
    const QString paper = QLatin1String(kind.paper);
    // Declining the front-side prompt skips both printing and recording, but the back side is
    // still offered.
    if (ui::confirm(QStringLiteral("Molim ubacite čisti ") + paper +
                        QStringLiteral(" papir za ispis prednje stranice putnog naloga!"),
                    QStringLiteral("Prednja stranica"))) {
        TravelOrderInput in;
        // All ten boxes and the examination kind go into the hand-over through travelOrderValues
        // before the front side prints.
        for (int i = 0; i < 10; ++i) in.text[size_t(i)] = Text1[i]->text();
        in.kind = Label4->text();
        print::handOver().printValues = travelOrderValues(in);
        // Only a front side that reached the printer is recorded.
        if (printSide(QLatin1String(kind.front), kind.orientation, true)) recordOrder();
    }
    // The back side is offered whether or not the front printed; declining ends the order here.
    if (!ui::confirm(QStringLiteral("Molim pričekajte ispis prednje stranice i vratite ") + paper +
                         QStringLiteral(" papir za ispis stražnje stranice putnog naloga!"),
                     QStringLiteral("Stražnja stranica")))
        return;
    printSide(QLatin1String(kind.backSide), kind.orientation, false);
}

// With which 0, lists the current patient's orders by date; any other value lists all orders.
void putnalog::showList(int which)
{
    // The list is shown before it is filled, so that its grid measures only the rows
    // in sight when its columns are laid out.
    entry_->hide();
    Frame1->show();
    if (which == 0) {
        // The patient number from Label9 is bound as a parameter, not written into the query text.
        Data1->setRecordSource(listColumns + QStringLiteral("from PutniNalog, Popis WHERE PutniNalog.Sfp = ? and PutniNalog.Sfp=Popis.ID "
                                                            "order by Datum"),
                               {qint64(oldtext::val(Label9->text()))});
        listCaption_->setText(QStringLiteral("Prikaz putnih naloga po pacijentu"));
    } else {
        // The orders walked patient by patient and sorted by date afterwards (ties in
        // the order they were recorded), so that the register is read in key order.
        Data1->setRecordSource(listColumns + QStringLiteral(
            "FROM PutniNalog INDEXED BY PutniNalog_PoPacijentu CROSS JOIN Popis ON Popis.ID = PutniNalog.Sfp "
            "ORDER BY PutniNalog.Datum, PutniNalog.ID"));
        listCaption_->setText(QStringLiteral("Prikaz svih putnih naloga"));
    }
    Data1->refresh();
    // The cursor moves to the last row, the latest by date, so deleteOrder acts on it unless
    // another row is chosen.
    if (Data1->rowCount() > 0) Data1->moveLast();
    layoutTravelOrderList();
}

void putnalog::showEntry()
{
    Frame1->hide();
    entry_->show();
}

void putnalog::layoutTravelOrderList()
{
    // Column 0, the ID, is hidden. Columns 1..8 take widths[c - 1] as far as the grid has them;
    // for example, column 5 (Dg) gets 700 twips.
    DBGrid1->setColumnVisible(0, false);
    const int widths[] = {900, 1800, 1800, 900, 700, 3000, 3000, 2400};
    for (int c = 1; c <= 8 && c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnWidthTwips(c, widths[c - 1]);
}

void putnalog::deleteOrder()
{
    // Refuses when the list was never opened, is empty, or has no current row.
    if (!Data1->isOpen() || Data1->rowCount() == 0 || !Data1->hasRow()) {
        ui::msg(QStringLiteral("Nema evidentiranih naloga!"));
        return;
    }
    // The prompt reads name and date from the grid at Data1's position, while the delete uses the
    // ID in value 0 of that same current row.
    const int r = Data1->position();
    if (!ui::confirm(QStringLiteral("Želite li iz evidencije izbrisati putni nalog za pacijenta ") +
                         DBGrid1->text(r, 3) + u' ' + DBGrid1->text(r, 2) + QStringLiteral(" od ") +
                         DBGrid1->text(r, 1) + QStringLiteral(" ?"),
                     QStringLiteral("Brisanje naloga iz evidencije")))
        return;
    // The row is deleted by ID through the database rather than through Data1, so the list is
    // refreshed and laid out again afterwards.
    Data1->database().exec(QStringLiteral("DELETE FROM PutniNalog WHERE ID = ?"), {Data1->value(0)});
    Data1->refresh();
    layoutTravelOrderList();
}

void putnalog::back()
{
    // Shows the prijem window when it is registered, then hides this one either way.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

}  // namespace documents
