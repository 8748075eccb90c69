/*
 * Builds the ambulance-transport window and prints the transport order, recording each print in
 * Data1's table, whose rows the grid lists. As a code is typed into the diagnosis box Text6, its
 * ICD name appears in Text1(1). The route boxes, two groups of three radio options and a note
 * supply the rest. printOrder fills numbered hand-over slots from the patient, the practice and
 * the window, adds a row to Data1 when its table is open, cuts single-line slots to their printed
 * width and prints the layout. sir1 lays out the grid of past transports.
 */
#include "documents/sanprij.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/fonts.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "prescriptions/mkb.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// Returns the index of the first checked button within the array's bounds, or -1 when none is
// checked.
int chosen(const ui::ControlArray<QRadioButton>& options)
{
    for (int i = options.lbound(); i <= options.ubound(); ++i)
        if (options[i]->isChecked()) return i;
    return -1;
}

// Replaces options with a new array of buttons 0..2 inside a new group box. The buttons share one
// exclusive QButtonGroup, so at most one is checked, and none starts checked. captions must hold
// three entries.
QGroupBox* optionFrame(QWidget* parent, const QString& caption, ui::ControlArray<QRadioButton>& options,
                       const QString& name, const char* const captions[3])
{
    auto* frame = new QGroupBox(caption, parent);
    auto* row = new QHBoxLayout(frame);
    options = ui::ControlArray<QRadioButton>(frame, name, 0, 2);
    auto* group = new QButtonGroup(frame);
    for (int i = 0; i < 3; ++i) {
        options[i]->setText(QString::fromUtf8(captions[i]));
        group->addButton(options[i], i);
        row->addWidget(options[i]);
    }
    row->addStretch();
    return frame;
}

// The single-line values of the printed order: the slot, the room of its field up
// to the next caption, line end or the frame, and whether it is bold; all in Times
// 11. A longer value is cut to its field, so that nothing runs over the frame or
// into the field beside it.
struct Field {
    int slot;
    double widthMm;
    bool bold;
};
// Slots not listed here, such as 23 (the diagnosis name) or 37 (the note), print uncut. Slot 3,
// the patient's name, is the only one measured bold.
constexpr Field singleLineFields[] = {
    {0, 55, false},   {1, 53, false},   {2, 63, false},   {3, 133, true},   {4, 133, false},
    {5, 133, false},  {6, 133, false},  {7, 53, false},   {8, 45, false},   {9, 53, false},
    {10, 60, false},  {11, 53, false},  {12, 45, false},  {26, 133, false}, {28, 133, false},
    {30, 53, false},  {39, 40, false},  {40, 45, false},
};

// Drops the last character until the text, measured in that font, fits the width. For example, a
// value wider than 55 mm in slot 0 loses one character per step until it fits or is empty; each
// step measures again.
QString cutToField(QString value, const Field& field)
{
    const print::FontSpec font{QStringLiteral("Times New Roman CE"), 11, field.bold, false};
    while (!value.isEmpty() && print::textWidthMm(font, value) > field.widthMm) value.chop(1);
    return value;
}

}  // namespace

sanprij::sanprij() : ui::Window(QStringLiteral("sanprij"))
{
    setWindowTitle(QStringLiteral("Sanitetski prijevoz"));
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Box);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label9 = ui::make<QLabel>(this, QStringLiteral("Label9"));
    Label9->hide();
    Text6 = ui::make<QLineEdit>(this, QStringLiteral("Text6"));
    Text6->setMaximumWidth(ui::twipsToPixels(1000));
    // Text1 holds boxes 1..4; the note box is the separate Text1_5.
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 1, 4);
    Text1_5 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text1(5)"));
    Text1_5->setTabChangesFocus(true);
    Text1_5->setFixedHeight(ui::twipsToPixels(700));
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataControl(Data1);
    // The grid is read-only; orders are added only by printOrder.
    DBGrid1->setAllowUpdate(false);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    root->addWidget(Label1);
    auto* entries = new QGridLayout;
    entries->addWidget(new QLabel(QStringLiteral("Dg.:"), this), 0, 0);
    auto* dg = new QHBoxLayout;
    dg->addWidget(Text6);
    dg->addWidget(Text1[1], 1);
    entries->addLayout(dg, 0, 1);
    const char* const captions[] = {"Polazište:", "Odredište:", "Datum:"};
    // Boxes 2..4 go to grid rows 1..3 under captions[i - 2]; for example, Text1(4), the date, sits
    // in row 3.
    for (int i = 2; i <= 4; ++i) {
        entries->addWidget(new QLabel(QString::fromUtf8(captions[i - 2]), this), i - 1, 0);
        entries->addWidget(Text1[i], i - 1, 1);
    }
    Text1[4]->setMaximumWidth(ui::twipsToPixels(1500));
    root->addLayout(entries);
    const char* const vehicles[] = {"Sanitetsko vozilo", "Plovilo", "Sanitetsko vozilo i plovilo"};
    const char* const positions[] = {"Leži", "Sjedi", "Ne smije se samostalno kretati"};
    auto* frames = new QHBoxLayout;
    frames->addWidget(optionFrame(this, QStringLiteral("Prijevozno sredstvo"), Option1, QStringLiteral("Option1"), vehicles));
    frames->addWidget(optionFrame(this, QStringLiteral("Bolesnik"), Option2, QStringLiteral("Option2"), positions));
    root->addLayout(frames);
    auto* note = new QHBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("Napomena:"), this), 0, Qt::AlignTop);
    note->addWidget(Text1_5, 1);
    root->addLayout(note);
    root->addWidget(new QLabel(QStringLiteral("Pregled svih sanitetskih prijevoza za izabranog pacijenta"), this));
    root->addWidget(DBGrid1, 1);
    resize(ui::twipsToPixels(12000), ui::twipsToPixels(9000));

    QAction* isp = menuBar()->addAction(QStringLiteral("    Ispis    "));
    isp->setObjectName(QStringLiteral("isp"));
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(isp, &QAction::triggered, this, &sanprij::printOrder);
    connect(povr, &QAction::triggered, this, &sanprij::back);
    // diagnosisChanged runs on every change, whether typed or set by code.
    connect(Text6, &QLineEdit::textChanged, this, &sanprij::diagnosisChanged);
}

void sanprij::diagnosisChanged(const QString& text)
{
    // Only text matching ?## or ?##.# is looked up; anything else leaves Text1(1) as it was.
    if (!oldtext::like(text, u"?##") && !oldtext::like(text, u"?##.#")) return;
    const QString code = text.toUpper();
    // The rewrite re-enters this method once. The capitalised text equals its own uppercase, so
    // the second call goes on to the lookup.
    if (code != text) {
        Text6->setText(code);  // looked up by the change this makes
        return;
    }
    Text6->setCursorPosition(int(code.size()));
    // A code the list does not hold leaves no name of another code beside it.
    Text1[1]->setText(prescriptions::icdDescription(code));
}

// Hides columns 0 and 1 and sets widths for columns 2..6 as far as the grid has them; the grid's
// query is not set here.
void sanprij::sir1()
{
    DBGrid1->setColumnVisible(0, false);
    DBGrid1->setColumnVisible(1, false);
    const int widths[] = {1000, 980, 5250, 6000, 1500};
    for (int c = 2; c <= 6 && c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnWidthTwips(c, widths[c - 2]);
}

void sanprij::printOrder()
{
    const core::PatientData& pd = core::state().patientData;
    const core::PracticeData& pr = core::state().practiceData;
    print::HandOver& h = print::handOver();
    auto& v = h.printValues;
    const QDate born = pd.birthDate().toDate();
    const QString code = Text6->text();
    // Slots 0..12 come from practice and patient data, and 23..40 from the window; this method
    // does not set slots 13..22.
    v[0] = pr.officeCode();
    v[1] = pd.insuredNumber();
    v[2] = pd.oib();
    v[3] = pd.firstName() + u' ' + pd.surname();
    // The birth date prints as a short date when it parses, and otherwise as the stored text,
    // followed by three spaces and the MBO.
    v[4] = (born.isValid() ? fmt::shortDate(born) : pd.text(core::PatientData::BirthDate)) + QStringLiteral("   ") +
           pd.mbo();
    v[5] = pd.city();
    v[6] = pd.street();
    v[7] = pr.practiceCode();
    v[8] = pr.doctorCode();
    v[9] = pd.insuranceCategory();
    v[10] = pd.sex();
    v[11] = pd.conventionCountry();
    v[12] = pd.conventionNumber();
    v[23] = Text1[1]->text();
    // The code is split at fixed places: "J45.9" gives "J45" in slot 24 and "9" in slot 25, while
    // "J45" leaves slot 25 empty.
    v[24] = code.left(3);
    v[25] = code.mid(4, 1);
    v[26] = Text1[2]->text();
    v[27] = QString();
    v[28] = Text1[3]->text();
    v[29] = QString();
    v[30] = Text1[4]->text();
    const int vehicle = chosen(Option1), position = chosen(Option2);
    // Slots 31..33 mark the vehicle and 34..36 the patient's position with an X. A -1 from chosen
    // marks nothing in that group.
    for (int i = 0; i < 3; ++i) {
        v[size_t(31 + i)] = vehicle == i ? QStringLiteral("X") : QString();
        v[size_t(34 + i)] = position == i ? QStringLiteral("X") : QString();
    }
    v[37] = Text1_5->toPlainText();
    v[38] = QString();
    v[39] = pr.place();
    v[40] = fmt::visitDate(pclock::today());

    // The order is recorded as it is printed.
    if (Data1->isOpen() && Data1->addNew()) {
        // Field 1 is the patient number from the hidden Label9, field 2 is today, and field 3 is
        // the whole code as typed.
        Data1->setValue(1, qint64(oldtext::val(Label9->text())));
        Data1->setValue(2, pclock::today());
        Data1->setValue(3, code);
        Data1->setValue(4, Text1[2]->text());
        Data1->setValue(5, Text1[3]->text());
        Data1->setValue(6, Text1[4]->text());
        // An unchosen vehicle or position is stored as an empty value, not as -1.
        Data1->setValue(7, vehicle < 0 ? db::Value() : db::Value(vehicle));
        Data1->setValue(8, position < 0 ? db::Value() : db::Value(position));
        Data1->setValue(9, Text1_5->toPlainText());
        Data1->setValue(10, 0);
        // After a successful update, the cursor moves to the last row of the grid's list.
        if (Data1->updateRecord()) Data1->moveLast();
    }
    // Cutting runs after the record is written, and the record takes its texts from the boxes, so
    // only the printed copies are shortened.
    for (const Field& f : singleLineFields) v[size_t(f.slot)] = cutToField(v[size_t(f.slot)].toString(), f);
    h.printDocumentName = QStringLiteral("SanitetskiPrijevoz");
    h.printOrientation = 1;
    print::printLayoutDocumentAndEnd();
}

void sanprij::back()
{
    // Shows the prijem window when it is registered, then hides this one either way.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

}  // namespace documents
