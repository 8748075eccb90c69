/*
 * Shows table Magistralni of Pelko.mdb in a grid, with the current entry's Naziv and Sastav in two
 * bound multi-line boxes, a diagnosis box and a hidden patient label. Loading opens the table in
 * descending Broj order and lays the grid out, and every repositioning re-tints the boxes by the
 * entry's column 3. Sorting, printing (isp, F12) and going back (povr, Esc) first save a pending
 * edit. Printing hands the patient and the diagnosis to the recept window and shows it in place of
 * this one. Database errors inside guarded calls end as a warning message.
 */
#include "prescriptions/magrp.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "prescriptions/recept.h"
#include "reception/patientload.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

namespace prescriptions {

namespace {

// Set again on every load, so a column order picked by a heading click lasts only until then.
const QString defaultSource = QStringLiteral("select * FROM Magistralni order by Broj Desc");
// The boxes of an entry with a positive column 3, and of any other.
const QColor markedBoxes(255, 224, 224);
const QColor plainBoxes(216, 216, 255);

// Colours the text area of an edit box through the Base role of the box's own palette.
void setBackground(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A multi-line box keeps at most `limit` characters, as its field does.
void limitLength(QPlainTextEdit* box, int limit)
{
    // Runs after every change and cuts a text over the limit back, with the cursor at the end.
    // setPlainText fires textChanged again, but the text then fits and the handler returns at
    // once. For example, pasting 120 characters into Text1 keeps the first 99.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        const QString t = box->toPlainText();
        if (t.size() <= limit) return;
        box->setPlainText(t.left(limit));
        box->moveCursor(QTextCursor::End);
    });
}

}  // namespace

magrp::magrp() : ui::Window(QStringLiteral("magrp"))
{
    setWindowTitle(QStringLiteral("Magistralni lijekovi i zavojni materijali"));
    resize(1000, 640);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 3);

    auto* boxes = new QGridLayout;
    root->addLayout(boxes, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Naziv magistralnog lijeka"), this), 0, 0);
    Text1 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text1"));
    Text1->setMaximumHeight(60);
    limitLength(Text1, 99);
    boxes->addWidget(Text1, 1, 0);
    boxes->addWidget(new QLabel(QStringLiteral("Sastav magistralnog lijeka"), this), 2, 0);
    Text2 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text2"));
    limitLength(Text2, 255);
    boxes->addWidget(Text2, 3, 0);
    setBackground(Text1, plainBoxes);
    // This lighter blue lasts only until the first tintBoxes, which layoutMagistralGrid runs on
    // load and which gives both boxes the same colour.
    setBackground(Text2, QColor(224, 224, 255));

    auto* dg = new QHBoxLayout;
    dg->addWidget(new QLabel(QStringLiteral("Dg.:"), this));
    Text3 = ui::make<QLineEdit>(this, QStringLiteral("Text3"));
    Text3->setMaxLength(99);
    Text3->setMaximumWidth(120);
    dg->addWidget(Text3);
    dg->addStretch();
    Label4 = ui::make<QLabel>(this, QStringLiteral("Label4"));
    // Hidden holder of the patient ID: the consumption window writes it through ctl("Label4"), and
    // isp_Click reads it.
    Label4->hide();
    dg->addWidget(Label4);
    boxes->addLayout(dg, 4, 0);

    QAction* isp = menuBar()->addAction(QStringLiteral("    Ispis (F12)    "));
    isp->setObjectName(QStringLiteral("isp"));
    connect(isp, &QAction::triggered, this, [this] { guarded([this] { isp_Click(); }); });
    QAction* povr = menuBar()->addAction(QStringLiteral("    Odustani (ESC)    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });

    connect(DBGrid1, &ui::DataGrid::headClicked, this, [this](int c) { guarded([this, c] { sortBy(c); }); });
    connect(Data1, &ui::DataControl::repositioned, this, [this] { tintBoxes(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { diagnosisTyped(); });
}

void magrp::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void magrp::onLoad()
{
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data1->bind(Text1, QStringLiteral("Naziv"));
    Data1->bind(Text2, QStringLiteral("Sastav"));
    DBGrid1->setDataControl(Data1);
    guarded([this] {
        Data1->setRecordSource(defaultSource);
        Data1->refresh();
        layoutMagistralGrid();
    });
}

void magrp::layoutMagistralGrid()
{
    const int n = DBGrid1->columnCount();
    // Widths are in twips, and an index past the grid's columns is skipped, so a source with fewer
    // fields still lays out. Columns 0 and 5 are hidden, and 2 and 3 are shown with two decimals,
    // so 3.5 reads 3.50.
    const std::pair<int, int> widths[] = {{1, 6700}, {2, 800}, {3, 800}, {4, 1350}, {6, 500}};
    for (const auto& [c, w] : widths)
        if (c < n) DBGrid1->setColumnWidthTwips(c, w);
    for (int c : {0, 5})
        if (c < n) DBGrid1->setColumnVisible(c, false);
    for (int c : {2, 3})
        if (c < n) DBGrid1->setColumnFormat(c, QStringLiteral("0.00"));
    // Makes the tint match the row that is current after the refresh.
    tintBoxes();
}

void magrp::sortBy(int column)
{
    if (!Data1->isOpen() || column < 0 || column >= Data1->fieldCount()) return;
    // An edit that updateRecord refuses cancels the sort, so the entry and its changes stay where
    // they are.
    if (!savePending()) return;
    // The heading is the field's name; it goes into the order quoted as a name.
    Data1->setRecordSource(QStringLiteral("select * FROM Magistralni order by ") + db::quoteName(Data1->fieldName(column)));
    Data1->refresh();
    layoutMagistralGrid();
}

void magrp::tintBoxes()
{
    // Marked needs an open source, a current row, at least four fields and a column 3 above zero;
    // a value of 0 gives the plain blue.
    const bool marked = Data1->isOpen() && Data1->hasRow() && Data1->fieldCount() > 3 && Data1->value(3).toDouble() > 0;
    setBackground(Text1, marked ? markedBoxes : plainBoxes);
    setBackground(Text2, marked ? markedBoxes : plainBoxes);
}

void magrp::diagnosisTyped()
{
    // A letter and two digits make a diagnosis code: the letter is written in capitals.
    static const QRegularExpression code(QStringLiteral("^.\\d\\d$"));
    const QString t = Text3->text();
    // Only a three-character text can match: "j20" becomes "J20", while "j20.1" is left alone. The
    // uppercase test ends the cycle, because setText fires textChanged again with the text already
    // in capitals.
    if (!code.match(t).hasMatch() || t == t.toUpper()) return;
    Text3->setText(t.toUpper());
    Text3->setCursorPosition(int(Text3->text().size()));
}

bool magrp::savePending()
{
    // Nothing to save, because no source is open or nothing changed, counts as success.
    if (!Data1->isOpen() || !Data1->isChanged()) return true;
    return Data1->updateRecord();
}

bool magrp::onKeyPreview(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F12:
        guarded([this] { isp_Click(); });
        return true;
    case Qt::Key_Escape:
        back();
        return true;
    default:
        return false;
    }
}

void magrp::isp_Click()
{
    if (!savePending()) return;
    ui::Window* rx = ui::windowByName(QStringLiteral("recept"));
    if (!rx) return;
    // The prescription belongs to the patient handed to this window, whoever the
    // prescriptions window last worked on.
    const QString patient = Label4->text();
    // An empty label leaves the recept window's Label2 and the shared patient data unchanged.
    if (!patient.isEmpty()) {
        rx->ctl(QStringLiteral("Label2"))->setProperty("text", patient);
        core::PatientData& p = core::state().patientData;
        // The shared patient data is reloaded from Pelko.mdb only when it holds another patient,
        // so recept works on the patient in Label4.
        if (p.patientId().toString() != patient) {
            db::Database pelko(QStringLiteral("Pelko.mdb"));
            reception::loadPatientData(pelko, patient, p);
        }
    }
    rx->ctl(QStringLiteral("Text4"))->setProperty("text", Text3->text());
    // isprec runs only when the window found is really a recept, and after its Text4 has the
    // diagnosis.
    if (auto* prescriptions = qobject_cast<recept*>(rx)) prescriptions->isprec(3);
    rx->showWindow();
    hide();
}

void magrp::back()
{
    // A save error is shown but does not stop the return, and savePending's result is not
    // consulted: recept is shown if it exists, and this window hides either way.
    guarded([this] { savePending(); });
    if (ui::Window* rx = ui::windowByName(QStringLiteral("recept"))) rx->showWindow();
    hide();
}

}  // namespace prescriptions
