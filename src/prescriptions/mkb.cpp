/*
 * Browses table MKB of Lista.mdb in an editable grid that also takes new rows, searched from three
 * boxes: code, Croatian term and Latin term. The code box reopens the whole table in black text
 * and moves to the next row whose Sifra contains the typed text. Enter in a term box clears the
 * other boxes and reopens the source filtered on Hrvatski or Latinski in blue text. Every change
 * of source is followed by layoutIcdGrid. Picking and going back choose the window to show from
 * core::state().chooserReturnCode, and icdDescription reads a code's Latin term from the file on
 * its own.
 */
#include "prescriptions/mkb.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "prescriptions/druglist.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace prescriptions {

namespace {
const QColor searchGrey(224, 224, 224);
const QColor termBlue(0, 0, 192);

// A focused box is white and the others grey; the event filter repaints a box on focus in and
// focus out.
void paintBox(QLineEdit* box, bool focused)
{
    box->setStyleSheet(QStringLiteral("background: %1;").arg(focused ? QStringLiteral("white") : searchGrey.name()));
}
}  // namespace

mkb::mkb() : ui::Window(QStringLiteral("mkb"))
{
    setWindowTitle(QStringLiteral("MKB 10"));
    resize(1100, 700);
    auto* root = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    root->addLayout(boxes);
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    Text3 = ui::make<QLineEdit>(this, QStringLiteral("Text3"));
    // 650 twips is also column 0's width in layoutIcdGrid, so the code box lies over the code
    // column.
    Text1->setFixedWidth(ui::twipsToPixels(650));
    Text1->setToolTip(QStringLiteral("Šifra"));
    Text2->setToolTip(QStringLiteral("Pojam na hrvatskom jeziku"));
    Text3->setToolTip(QStringLiteral("Pojam na latinskom jeziku"));
    boxes->addWidget(Text1);
    boxes->addWidget(Text2, 1);
    boxes->addWidget(Text3, 1);
    for (QLineEdit* b : {Text1, Text2, Text3}) {
        paintBox(b, false);
        b->installEventFilter(this);
    }
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("NOVI UPIS"));
    Command3 = ui::make<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("UPUTE"));
    al2 = ui::make<ui::LinkLabel>(this, QStringLiteral("al2"), QStringLiteral("Povratak"));
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(al2);

    const int rowHeight = ui::twipsToPixels(300);
    DBGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Rows stay at 300 twips because any resize is undone at once. The undo signals again, but at
    // the fixed size, so it stops there.
    connect(DBGrid1->verticalHeader(), &QHeaderView::sectionResized, this, [this, rowHeight](int i, int, int size) {
        if (size != rowHeight) DBGrid1->verticalHeader()->resizeSection(i, rowHeight);
    });
    // The code box searches at every keystroke, while the term boxes search only on Enter, which
    // eventFilter catches.
    connect(Text1, &QLineEdit::textChanged, this, [this] { guarded([this] { findCode(); }); });
    connect(DBGrid1, &ui::DataGrid::headClicked, this, [this](int c) { guarded([this, c] { sortBy(c); }); });
    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, [this] { guarded([this] { pick(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { newEntry(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { instructions(); });
    connect(al2, &ui::LinkLabel::clicked, this, [this] { back(); });
}

void mkb::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void mkb::onLoad()
{
    Data1->setDatabaseName(QStringLiteral("Lista.mdb"));
    Data1->setRecordSource(QStringLiteral("select * from mkb order by Sifra"));
    DBGrid1->setDataControl(Data1);
    DBGrid1->setAllowUpdate(true);
    DBGrid1->setAllowAddNew(true);
    // The source is set even when the file is missing, but the refresh is skipped, so the grid
    // stays empty and the focus stays where it was.
    if (!QFileInfo::exists(QStringLiteral("Lista.mdb"))) {
        ui::msg(QStringLiteral("Baza Lista.mdb nije pronađena u mapi programa."), {}, ui::Icon::Warning);
        return;
    }
    guarded([this] { Data1->refresh(); });
    // Runs even when the refresh threw inside guarded, and lays out whatever columns the grid has.
    layoutIcdGrid();
    // The Croatian term is what the doctor looks for first.
    Text2->setFocus();
}

void mkb::layoutIcdGrid()
{
    // Widths in twips for columns 0–3; a fifth or later column keeps its width.
    const int widths[] = {650, 4800, 4480, 4480};
    for (int c = 0; c < 4 && c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnWidthTwips(c, widths[c]);
}

void mkb::setGridTextColour(const QColor& c)
{
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Text, c);
    DBGrid1->setPalette(p);
}

bool mkb::eventFilter(QObject* watched, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == Text1 || box == Text2 || box == Text3)) {
        if (e->type() == QEvent::FocusIn) {
            paintBox(box, true);
            // Entering the code box drops any term filter by reopening the whole table.
            if (box == Text1) guarded([this] { codeBoxEntered(); });
        } else if (e->type() == QEvent::FocusOut) {
            paintBox(box, false);
        } else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (box == Text1) guarded([this] { findCode(); });
                else guarded([this, box] { termSearch(box == Text2 ? 2 : 3); });
                // Enter is consumed here, so the box itself never receives it.
                return true;
            }
        }
    }
    return ui::Window::eventFilter(watched, e);
}

void mkb::codeBoxEntered()
{
    // The bare name "mkb" is what findCode compares the source against to tell that the whole
    // table is open.
    Data1->setRecordSource(QStringLiteral("mkb"));
    Data1->refresh();
    setGridTextColour(Qt::black);
    layoutIcdGrid();
}

void mkb::findCode()
{
    // The code box searches the whole table, whatever the focus event said.
    if (Data1->recordSource() != u"mkb") codeBoxEntered();
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    const QString typed = Text1->text();
    if (!isValidPattern(typed)) return;
    const QString criterion = QStringLiteral("Sifra LIKE ?");
    // The typed text is bound with * around it: "J2" becomes "*J2*", which matches J20 or J21.
    const db::Params p{u'*' + typed + u'*'};
    if (Data1->findNext(criterion, p)) return;
    // Round again from the first row; the first row itself is not tested.
    const int at = Data1->position();
    Data1->moveFirst();
    // With no match anywhere, the row that was current before the search is restored.
    if (!Data1->findNext(criterion, p)) Data1->setPosition(at);
}

void mkb::termSearch(int box)
{
    QLineEdit* typedBox = box == 2 ? Text2 : Text3;
    for (QLineEdit* other : {Text1, Text2, Text3})
        if (other != typedBox) {
            // Signals are blocked so that clearing Text1 does not fire findCode, which would
            // reopen the whole table over this search.
            const QSignalBlocker quiet(other);
            other->clear();
        }
    const QString typed = typedBox->text();
    const QString column = box == 2 ? QStringLiteral("Hrvatski") : QStringLiteral("Latinski");
    // For example, "pneum" in the Croatian box filters Hrvatski on "*pneum*". A pattern that
    // isValidPattern refuses gives the 1 = 0 source, which is an empty grid.
    if (isValidPattern(typed))
        Data1->setRecordSource(QStringLiteral("select * from MKB where %1 like ? order by Sifra").arg(column),
                               {u'*' + typed + u'*'});
    else
        Data1->setRecordSource(QStringLiteral("select * from MKB where 1 = 0 order by Sifra"));
    Data1->refresh();
    layoutIcdGrid();
    setGridTextColour(termBlue);
}

void mkb::sortBy(int column)
{
    if (!Data1->isOpen() || column < 0 || column >= Data1->fieldCount()) return;
    // Drops any term filter and keeps the current text colour. The new source is no longer "mkb",
    // so the next code search reopens the table in code order.
    Data1->setRecordSource(QStringLiteral("SELECT * FROM MKB order by ") + db::quoteName(Data1->fieldName(column)));
    Data1->refresh();
    layoutIcdGrid();
}

void mkb::moveTo(int position)
{
    if (!Data1->isOpen() || Data1->rowCount() == 0) return;
    // For example, PageUp at position 10 asks for -12 and lands on the first row; a refused
    // setPosition lands there too.
    if (position < 0 || position >= Data1->rowCount() || !Data1->setPosition(position)) Data1->moveFirst();
}

bool mkb::onKeyPreview(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        guarded([this] {
            // Writes a pending edit before leaving; a failure is shown, but back still runs.
            if (Data1->isOpen()) Data1->updateRecord();
        });
        back();
        return true;
    case Qt::Key_PageUp:
        // PageUp and PageDown step 22 rows and the arrow keys step one, all through moveTo's
        // fallback to the first row.
        guarded([this] { moveTo(Data1->position() - 22); });
        return true;
    case Qt::Key_PageDown:
        guarded([this] { moveTo(Data1->position() + 22); });
        return true;
    case Qt::Key_Up:
        guarded([this] { moveTo(Data1->position() - 1); });
        return true;
    case Qt::Key_Down:
        guarded([this] { moveTo(Data1->position() + 1); });
        return true;
    default:
        return false;
    }
}

void mkb::pick()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    const QString code = Data1->value(0).toString();
    const int opener = core::state().chooserReturnCode;
    if (opener == 1) {
        if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) {
            QWidget* box = main->ctl(QStringLiteral("Text6"));
            // For opener 1, the code goes into prijem's Text6 only when that box is empty, so a
            // diagnosis already typed stays.
            if (box->property("text").toString().isEmpty()) box->setProperty("text", code);
            main->showWindow();
        }
    } else if (opener == 2) {
        // Opener 2 only shows recept, without the code; any other opener only hides this window.
        if (ui::Window* rx = ui::windowByName(QStringLiteral("recept"))) rx->showWindow();
    }
    hide();
}

void mkb::back()
{
    // Focus returns to the Croatian box, ready for the next time the browser is shown.
    Text2->setFocus();
    const int opener = core::state().chooserReturnCode;
    // From the e-referral window the browser lies over it: going back only uncovers it.
    if (opener != 8) {
        // Any opener other than 2 and 8, including one never set, returns to prijem.
        ui::Window* target = ui::windowByName(opener == 2 ? QStringLiteral("recept") : QStringLiteral("prijem"));
        if (target) target->showWindow();
    }
    hide();
}

void mkb::newEntry()
{
    if (!Data1->isOpen()) return;
    // The new row follows the last one. The grid then selects column 0 of the line the model
    // reports, if there is one.
    if (Data1->hasRow()) Data1->moveLast();
    Data1->addNew();
    DBGrid1->setFocus();
    const int line = DBGrid1->gridModel()->newRowLine();
    if (line >= 0) DBGrid1->setCurrentIndex(DBGrid1->gridModel()->index(line, 0));
}

void mkb::instructions()
{
    ui::msg(QStringLiteral(
        "Ukoliko tražite pojam na hrvatskom jeziku, pojam upišite u srednje polje na vrhu stranice..\r\n"
        "Pojam na latinskom jeziku upišite u desno polje na vrhu stranice.\r\n"
        "Ukoliko tražite šifru, upišite je u prvo polje.\r\n"
        "Kod traženja, upišite samo nekoliko slova, a ne cijeli pojam, kako biste izbjegli razlikovanja zbog "
        "padeža u hrv. jeziku.\r\n"
        "Podatke možete ispravljati i nadopisivati. Novi podatak unosite klikom na 'NOVI UPIS'. Slijedeći put kad "
        "pokrenete program, novi podatak će biti sortiran na odgovarajuće mjesto!"));
}

QString icdDescription(const QString& sifra)
{
    // A missing file gives an empty string. The query uses its own connection, so the browser's
    // filter and position have no effect. Of several rows with the same code, the lowest rowid
    // wins.
    if (!QFileInfo::exists(QStringLiteral("Lista.mdb"))) return {};
    db::Database lista(QStringLiteral("Lista.mdb"));
    return lista.scalar(QStringLiteral("SELECT Latinski FROM MKB WHERE Sifra = ? ORDER BY rowid LIMIT 1"), {sifra})
        .toString();
}

}  // namespace prescriptions
