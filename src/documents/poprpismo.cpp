/*
 * Lets the user write, print and delete cover letters for a patient from the chart. A data control
 * on the database file is bound to four multi-line sections. A narrow grid over the same control
 * lists the letters with only the date column visible. The sections are read-only while there is
 * no letter row. sir1 hides the extra grid columns and locks or unlocks the sections to match. A
 * new letter, started from the link or F1, takes the patient id from the hidden Label9 and copies
 * the chart window's current note. back() saves the current row before the chart is shown again.
 */
#include "documents/poprpismo.h"

#include "documents/coverletter.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace documents {

namespace {

// The field names are bound in the same order as the captions and the Text1 indices.
const char* const fields[] = {"Anamneza", "Status", "Dg", "Th"};
const char* const captions[] = {"Anamneza:", "Status:", "Dg.:", "Th.:"};
// The grid's column 2 is the only one left visible and is also where deleteLetter reads the date.
// gridColumns limits how many columns sir1 hides.
constexpr int dateColumn = 2;
constexpr int gridColumns = 8;
constexpr int shortSection = 255;  // Dg and Th hold at most this many characters

ui::Window* chart() { return ui::windowByName(QStringLiteral("karton")); }

// Reads a chart control by object name: plain text from a QPlainTextEdit, otherwise its "text"
// property. It gives an empty string when the chart or the control is missing.
QString chartText(const char* control)
{
    ui::Window* c = chart();
    QWidget* box = c ? c->findChild<QWidget*>(QLatin1String(control)) : nullptr;
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->toPlainText();
    return box ? box->property("text").toString() : QString();
}

}  // namespace

poprpismo::poprpismo() : ui::Window(QStringLiteral("poprpismo"))
{
    setWindowTitle(QStringLiteral("Popratno pismo"));
    Label1 = ui::ControlArray<QLabel>(this, QStringLiteral("Label1"), 0, 1);
    for (QLabel* l : Label1) {
        l->setFrameShape(QFrame::Box);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    Label9 = ui::make<QLabel>(this, QStringLiteral("Label9"));
    Label9->hide();
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataControl(Data1);
    // The grid cannot edit; rows change only through newCoverLetter and deleteLetter.
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setFixedWidth(ui::twipsToPixels(1500));
    al1_0 = ui::make<ui::LinkLabel>(this, QStringLiteral("al1(0)"));
    al1_0->setText(QStringLiteral("Novo popratno pismo (F1)"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* who = new QHBoxLayout;
    who->addWidget(Label1[0]);
    who->addWidget(Label1[1]);
    who->addStretch();
    who->addWidget(al1_0);
    left->addLayout(who);
    auto* boxes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        Text1[size_t(i)] = ui::make<QPlainTextEdit>(this, ui::indexedName(QStringLiteral("Text1"), i));
        Text1[size_t(i)]->setTabChangesFocus(true);
        // Anamneza and Status get twice the minimum height and twice the row stretch of Dg and Th.
        Text1[size_t(i)]->setMinimumHeight(ui::twipsToPixels(i < 2 ? 2400 : 1200));
        boxes->addWidget(new QLabel(QLatin1String(captions[i]), this), i, 0, Qt::AlignTop);
        boxes->addWidget(Text1[size_t(i)], i, 1);
        boxes->setRowStretch(i, i < 2 ? 2 : 1);
        Data1->bind(Text1[size_t(i)], QLatin1String(fields[i]));
    }
    left->addLayout(boxes, 1);
    body->addLayout(left, 1);
    body->addWidget(DBGrid1);
    root->addLayout(body);
    resize(ui::twipsToPixels(11500), ui::twipsToPixels(8800));

    // Diagnosis and therapy are short texts: typing stops at their length.
    for (int i : {2, 3}) {
        QPlainTextEdit* box = Text1[size_t(i)];
        // Pasting 300 characters into Dg keeps the first 255. A cursor at 280 moves to 255, and a
        // cursor at 10 stays where it is. The setPlainText call fires textChanged again, but the
        // text is then 255 long, so that second call returns at once.
        connect(box, &QPlainTextEdit::textChanged, this, [box] {
            const QString text = box->toPlainText();
            if (text.size() <= shortSection) return;
            QTextCursor c = box->textCursor();
            const int at = qMin(c.position(), shortSection);
            box->setPlainText(text.left(shortSection));
            c = box->textCursor();
            c.setPosition(at);
            box->setTextCursor(c);
        });
    }

    QAction* ispi = menuBar()->addAction(QStringLiteral("    Ispis    "));
    ispi->setObjectName(QStringLiteral("ispi"));
    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    QAction* del = ui::addMenuItem(opc, QStringLiteral("brispoprpism"), QStringLiteral("Brisanje popratnog pisma"));
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(ispi, &QAction::triggered, this, &poprpismo::printLetter);
    connect(del, &QAction::triggered, this, &poprpismo::deleteLetter);
    connect(povr, &QAction::triggered, this, &poprpismo::back);
    connect(al1_0, &ui::LinkLabel::clicked, this, &poprpismo::newCoverLetter);
    // The sections start locked, until sir1 finds rows or a new letter is added.
    lockLetterTexts();
}

void poprpismo::sir1()
{
    // Hides up to eight columns, or fewer when the grid has fewer. Then, if the date column
    // exists, it is shown 900 twips wide.
    for (int c = 0; c < gridColumns && c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnVisible(c, false);
    if (DBGrid1->columnCount() > dateColumn) {
        DBGrid1->setColumnVisible(dateColumn, true);
        DBGrid1->setColumnWidthTwips(dateColumn, 900);
    }
    if (Data1->isOpen() && Data1->rowCount() > 0) unlockLetterTexts();
    else lockLetterTexts();
}

void poprpismo::setLocked(bool locked)
{
    for (QPlainTextEdit* box : Text1) {
        box->setReadOnly(locked);
        QPalette pal = box->palette();
        // Locked boxes take the window's button colour as their background, so they look inactive;
        // unlocked boxes take the normal base colour.
        pal.setColor(QPalette::Base, palette().color(locked ? QPalette::Button : QPalette::Base));
        box->setPalette(pal);
    }
}

void poprpismo::lockLetterTexts() { setLocked(true); }
void poprpismo::unlockLetterTexts() { setLocked(false); }

// If the data is closed, or addNew or updateRecord fails, the method returns with the sections
// unchanged. The patient id is Label9's text converted by oldtext::val, and column 7 is set to 0
// by its index.
void poprpismo::newCoverLetter()
{
    if (!Data1->isOpen()) return;
    if (!Data1->addNew()) return;
    Data1->setValue(QStringLiteral("IDPac"), qint64(oldtext::val(Label9->text())));
    Data1->setValue(QStringLiteral("Datum"), pclock::today());
    Data1->setValue(7, 0);
    if (!Data1->updateRecord()) return;
    // The method moves to the last row and treats it as the letter just saved.
    Data1->moveLast();
    unlockLetterTexts();
    // The chart's current note: the reason for the visit, the visit and the therapy.
    Text1[0]->setPlainText(chartText("Text1(0)"));
    Text1[1]->setPlainText(chartText("Text1(1)"));
    // The chart's third box goes into Th; Dg is not copied.
    Text1[3]->setPlainText(chartText("Text1(2)"));
}

void poprpismo::deleteLetter()
{
    // The date is read from the grid cell of the current position. An empty date leaves nothing to
    // name in the question, so nothing is deleted.
    if (!Data1->hasRow()) return;
    const QString date = DBGrid1->gridModel()->cellText(Data1->position(), dateColumn);
    if (date.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Želite li izbrisati popratno pismo od ") + date + u'?',
                     QStringLiteral("potvrda brisanja")))
        return;
    if (!Data1->deleteCurrent()) return;
    // Deleting the only letter locks the sections. Otherwise the last row becomes current and the
    // sections stay editable.
    if (Data1->rowCount() == 0) {
        lockLetterTexts();
        return;
    }
    Data1->moveLast();
    unlockLetterTexts();
}

// Prints what the boxes show without saving the row first.
void poprpismo::printLetter()
{
    CoverLetter letter;
    letter.patientName = Label1[0]->text();
    letter.birthDate = Label1[1]->text();
    for (int i = 0; i < 4; ++i) letter.sections[size_t(i)] = Text1[size_t(i)]->toPlainText();
    printCoverLetter(letter);
}

void poprpismo::back()
{
    // Edits typed into the letter reach its row before the chart takes the screen.
    if (Data1->isOpen() && Data1->hasRow() && !Data1->updateRecord()) return;
    if (ui::Window* c = chart()) c->showWindow();
    hideWindow();
}

bool poprpismo::onKeyPreview(QKeyEvent* e)
{
    // Only F1 without Ctrl and Alt starts a new letter; Shift+F1 also does. Other keys and
    // combinations are not consumed.
    if (e->key() != Qt::Key_F1 || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    newCoverLetter();
    return true;
}

}  // namespace documents
