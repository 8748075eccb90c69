/*
 * Edits the insurer's tooth-by-tooth status of one patient in table StatusHZZO. A grid shows only
 * the dates of the patient's statuses. The chosen row's Z columns are bound to one-letter boxes
 * laid out as a dental chart, and each tooth's button writes the letter of the checked option.
 * newStatus adds a row dated by the current visit, optionally copying the last status's letters.
 * back() checks that the needed teeth are filled, stamps a complete status, saves, runs
 * komunikacijska and returns to the chart window; printStatus puts the letters on a laid-out page.
 */
#include "chart/statushzzo.h"

#include "chart/komunikacijska.h"
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/cases/cases.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "reception/startduties.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace chart {

PELKO_REGISTER_WINDOW(statushzzo);

namespace {

// A stamp from before this day is replaced at the next complete leave.
const QDate finalStampsFrom(2013, 4, 1);
// Datum is the third column of StatusHZZO, after ID and IDPac, so the data control and the grid
// both address it as 2.
constexpr int datumField = 2;

// Tooth 36 gives "Z36", the column that holds its letter.
QString column(int tooth) { return QStringLiteral("Z%1").arg(tooth); }

// The place of a tooth on the window's chart: its column (with a gap at the
// midline) for the teeth of one jaw row.
int chartColumn(int tooth)
{
    // Column 8 is left empty as the midline gap. Tooth 18 gives 0, 11 gives 7, 21 gives 9 and 28
    // gives 16; milk tooth 55 gives 3, 61 gives 9 and 85 gives 3.
    const int quadrant = tooth / 10, k = tooth % 10;
    switch (quadrant) {
    case 1:
    case 4: return 8 - k;
    case 2:
    case 3: return 8 + k;
    case 5:
    case 8: return 8 - k;
    default: return 8 + k;  // 6 and 7
    }
}

// The print point of a tooth's letter, in millimetres.
QPointF printPoint(int tooth)
{
    // k is the tooth's place in its quadrant, counted from 0. Tooth 13 prints at (72.5, 102), 36
    // at (162.5, 115) and 75 at (151.5, 175). The caller centres each letter on x.
    const int quadrant = tooth / 10, k = tooth % 10 - 1;
    const double y = quadrant == 1 || quadrant == 2 ? 102 : quadrant == 3 || quadrant == 4 ? 115
                                                    : quadrant == 5 || quadrant == 6 ? 162 : 175;
    const bool left = quadrant == 1 || quadrant == 4 || quadrant == 5 || quadrant == 8;
    return {left ? 94.5 - 11 * k : 107.5 + 11 * k, y};
}

}  // namespace

// Four quadrants of 8 permanent teeth, then four of 5 milk teeth: 52 numbers, in the order the
// schema declares the Z columns. newStatus copies letters by this order. The list is built once,
// on the first call.
const QList<int>& statusTeeth()
{
    static const QList<int> teeth = [] {
        QList<int> t;
        for (int q = 1; q <= 8; ++q)
            for (int k = 1; k <= (q <= 4 ? 8 : 5); ++k)
                t << q * 10 + k;
        return t;
    }();
    return teeth;
}

statushzzo::statushzzo() : ui::Window(QStringLiteral("statushzzo"))
{
    setWindowTitle(QStringLiteral("Zubni status HZZO"));
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    QAction* backAction = menuBar()->addAction(QStringLiteral("    Povratak    "));
    backAction->setObjectName(QStringLiteral("povr"));
    connect(backAction, &QAction::triggered, this, &statushzzo::back);

    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataControl(Data1);
    // The grid only chooses a row; letters are edited in the boxes.
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setMinimumWidth(140);
    left->addWidget(DBGrid1, 1);
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Kreiraj novi zubni status"));
    Command3 = ui::make<QPushButton>(this, QStringLiteral("Command3"),
                                     QString::fromUtf8("Ispiši zubni status na papiru"));
    al2 = ui::make<ui::LinkLabel>(this, QStringLiteral("al2"), QStringLiteral("Brisanje statusa"));
    al2->setToolTip(QStringLiteral("Kliknite za brisanje statusa"));
    left->addWidget(Command2);
    left->addWidget(Command3);
    left->addWidget(al2);
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"));
    left->addWidget(Label1);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* options = new QGridLayout;
    const char* captions[6] = {"Z (zdravi zub)", "K (karijes)", "E (ekstrakcija)", "P (plomba, ispun)",
                               "F (pečaćenje fisure)", "H (zub koji nije niknuo - kao hipodoncija)"};
    for (int i = 0; i < 6; ++i) {
        auto* o = ui::make<QRadioButton>(this, ui::indexedName(QStringLiteral("Option1"), i),
                                         QString::fromUtf8(captions[i]));
        Option1 << o;
        // i % 3 gives the row and i / 3 the column, so the options form two columns of three.
        // Option 0 starts checked, so toothButton always finds a letter.
        options->addWidget(o, i % 3, i / 3);
    }
    Option1[0]->setChecked(true);
    right->addLayout(options);

    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Zubni status"));
    right->addWidget(Frame1, 1);
    auto* chart = new QGridLayout(Frame1);
    chart->setHorizontalSpacing(3);
    chart->setVerticalSpacing(2);
    // Rows: buttons above the boxes in the upper jaw, below them in the lower jaw.
    for (int tooth : statusTeeth()) {
        const int q = tooth / 10;
        // Quadrants 1–2 use rows 0–1, 3–4 rows 2–3, 5–6 rows 5–6 and 7–8 rows 7–8; rows 4 and 9
        // hold the fill links. Tooth 36 has base 2, its box in row 2, its button in row 3, and
        // column 14.
        const int base = q <= 2 ? 0 : q <= 4 ? 2 : q <= 6 ? 5 : 7;
        const bool buttonFirst = q == 1 || q == 2 || q == 5 || q == 6;
        auto* button = ui::make<QPushButton>(Frame1, ui::indexedName(QStringLiteral("Command1"), tooth),
                                             QString::number(tooth));
        button->setFixedWidth(34);
        auto* edit = ui::make<QLineEdit>(Frame1, ui::indexedName(QStringLiteral("Text1"), tooth));
        edit->setMaxLength(1);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(34);
        QFont f = edit->font();
        f.setBold(true);
        edit->setFont(f);
        // eventFilter decides what the box accepts from the keyboard and the mouse.
        edit->installEventFilter(this);
        chart->addWidget(button, base + (buttonFirst ? 0 : 1), chartColumn(tooth));
        chart->addWidget(edit, base + (buttonFirst ? 1 : 0), chartColumn(tooth));
        Command1[tooth] = button;
        Text1[tooth] = edit;
        connect(button, &QPushButton::clicked, this, [this, tooth] { toothButton(tooth); });
        // Each box is bound to its tooth's column, so the letters follow the row chosen in the
        // grid.
        Data1->bind(edit, column(tooth));
        // An emptied box holds nothing, not an empty text that would read as a healthy tooth.
        connect(edit, &QLineEdit::textChanged, this, [this, tooth](const QString& text) {
            if (text.isEmpty() && Data1->hasRow() && !Data1->value(column(tooth)).isNull())
                Data1->setValue(column(tooth), db::Value());
        });
    }
    // Gives the empty midline column its width, and row 4, the first link's row, its height.
    chart->setColumnMinimumWidth(8, 18);
    chart->setRowMinimumHeight(4, 14);
    for (int i = 0; i < 2; ++i) {
        auto* link = ui::make<ui::LinkLabel>(Frame1, ui::indexedName(QStringLiteral("ActiveLink1"), i),
                                             QStringLiteral("Upiši Z (zdravi zub) u sva prazna polja"));
        // Link 0 spans all 17 columns under the permanent teeth and fills those teeth; link 1 sits
        // under the milk teeth.
        chart->addWidget(link, i == 0 ? 4 : 9, 0, 1, 17, Qt::AlignLeft);
        connect(link, &ui::LinkLabel::clicked, this, [this, i] { fillHealthy(i); });
    }
    auto* stamp = new QHBoxLayout;
    stamp->addWidget(ui::make<QLabel>(this, QStringLiteral("Label2(0)"), QStringLiteral("Status  kompletiran:")));
    auto* completed = ui::make<QLabel>(this, QStringLiteral("Label2(1)"));
    auto* visitNumber = ui::make<QLabel>(this, QStringLiteral("Label3"));
    stamp->addWidget(completed);
    stamp->addWidget(visitNumber);
    stamp->addStretch(1);
    right->addLayout(stamp);
    // These labels only show the stamp that back() writes.
    Data1->bind(completed, QStringLiteral("StatusKompletiran"));
    Data1->bind(visitNumber, QStringLiteral("BrojPosjete"));

    connect(Command2, &QPushButton::clicked, this, &statushzzo::newStatus);
    connect(Command3, &QPushButton::clicked, this, &statushzzo::printStatus);
    connect(al2, &ui::LinkLabel::clicked, this, &statushzzo::deleteStatus);
    // Esc reaches back() through onKeyPreview.
    setEscRunsBack(false);
    resize(1000, 560);
}

void statushzzo::showFor(const QString& surname, const QString& firstName, const QString& patientId)
{
    setWindowTitle(QStringLiteral("Status pacijenta: ") + surname + ' ' + firstName);
    Label1->setText(patientId);
    // Nothing is loaded here; onActivate reads the patient's rows at each activation.
    showWindow();
}

QString statushzzo::box(int tooth) const { return Text1.value(tooth)->text(); }

// Gives an invalid date when the visit's date text does not parse. newStatus refuses then, and
// back() leaves the stamp alone.
QDate statushzzo::visitDate() const { return oldtext::parseDate(core::currentVisitParts().date); }

void statushzzo::setAreaEnabled(bool on) { Frame1->setEnabled(on); }

void statushzzo::onActivate()
{
    // At every activation the rows are read again for the id in Label1, ordered by date.
    const qint64 id = qint64(oldtext::val(Label1->text()));
    Data1->setRecordSource(QStringLiteral("SELECT * FROM StatusHZZO WHERE IDPac = ? ORDER BY Datum"), {id});
    Data1->refresh();
    // Only the date column shows.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->setColumnVisible(c, false);
    DBGrid1->setColumnVisible(datumField, true);
    fitDateColumn();
    const bool any = Data1->rowCount() > 0;
    // moveLast picks the latest date. With no rows the chart area is disabled, so no letters are
    // typed without a status.
    if (any)
        Data1->moveLast();
    setAreaEnabled(any);
}

void statushzzo::newStatus()
{
    const QDate date = visitDate();
    const QString dateText = core::currentVisitParts().date;
    if (!date.isValid()) {
        ui::msg(QString::fromUtf8("Datum posjete (\"%1\") nije ispravan datum. Molim najprije ispravite datum "
                                  "posjete!").arg(dateText));
        return;
    }
    const qint64 id = qint64(oldtext::val(Label1->text()));
    // One status per date: a row of this patient on the visit's date stops the creation.
    if (Data1->rowCount() > 0 && Data1->findLast(QStringLiteral("IDPac = ? AND Datum = ?"), {id, date})) {
        ui::msg(QString::fromUtf8("Već ste kreirali zubni status na datum ") + dateText + QLatin1Char('!'));
        return;
    }
    std::vector<db::Value> kept;
    // Values are taken in statusTeeth order, nulls included, so an empty box stays empty in the
    // copy.
    if (Data1->rowCount() > 0) {
        Data1->moveLast();
        const QString last = fmt::shortDate(Data1->value(datumField).toDate());
        if (ui::confirm(QString::fromUtf8("Želite li u novi status prepisati posljednji status (od ") + last + ")?",
                        QStringLiteral("Prepisivanje posljednjeg statusa")))
            for (int tooth : statusTeeth())
                kept.push_back(Data1->value(column(tooth)));
    }
    // Pending edits of the current row are saved before a new row is added; a failed save stops
    // here.
    if (!Data1->updateRecord())
        return;
    Data1->addNew();
    Data1->setValue(QStringLiteral("IDPac"), id);
    Data1->setValue(QStringLiteral("Datum"), date);
    for (size_t i = 0; i < kept.size(); ++i)
        Data1->setValue(column(statusTeeth()[int(i)]), kept[i]);
    if (!Data1->updateRecord())
        return;
    // The new status becomes the current one, wherever its date sorts.
    const qint64 newId = Data1->database().scalar(QStringLiteral("SELECT max(ID) FROM StatusHZZO WHERE IDPac = ?"),
                                                  {id}).toInt();
    // The refresh re-sorts by date, so the new row is found by the ID read above. That relies on
    // the row just written having the patient's highest ID.
    Data1->refresh();
    Data1->findFirst(QStringLiteral("ID = ?"), {newId});
    fitDateColumn();
    setAreaEnabled(true);
}

void statushzzo::fitDateColumn()
{
    // 800 twips, or wider where the screen's font needs it (the grid widens a column
    // to its values).
    DBGrid1->setColumnWidthTwips(datumField, 800);
}

void statushzzo::toothButton(int tooth)
{
    QString letter;
    for (QRadioButton* o : Option1)
        if (o->isChecked()) {
            // The letter is the first character of the option's caption: "K" from "K (karijes)".
            letter = o->text().left(1);
            break;
        }
    Text1.value(tooth)->setText(letter);
}

void statushzzo::fillHealthy(int group)
{
    // Group 0 takes i 11–18 with +10, +20 and +30, covering 11–48; group 1 takes 51–55, covering
    // 51–85. Only empty boxes receive Z.
    const int first = group == 0 ? 11 : 51, last = group == 0 ? 18 : 55;
    for (int i = first; i <= last; ++i)
        for (int tooth : {i, i + 10, i + 20, i + 30})
            if (box(tooth).isEmpty())
                Text1.value(tooth)->setText(QStringLiteral("Z"));
}

void statushzzo::deleteStatus()
{
    // With no current row nothing is asked.
    if (Data1->rowCount() == 0 || !Data1->hasRow())
        return;
    const QDate date = Data1->value(datumField).toDate();
    if (!date.isValid())
        return;
    if (!ui::confirm(QString::fromUtf8("Želite li izbrisati status od  ") + fmt::shortDate(date),
                     QStringLiteral("Potvrda brisanja statusa")))
        return;
    // Pending edits are dropped first, so the deletion does not write them.
    Data1->cancelChanges();
    Data1->deleteCurrent();
    if (Data1->rowCount() > 0) {
        Data1->moveLast();
    } else {
        // Nothing left to edit: leaving must not check or save a deleted row.
        setAreaEnabled(false);
    }
}

bool statushzzo::groupComplete(int first) const
{
    // For 11 each quadrant has 8 teeth, otherwise 5: group 51 checks 51–55, 61–65, 71–75 and
    // 81–85.
    for (int i = first; i < first + (first == 11 ? 8 : 5); ++i)
        for (int tooth : {i, i + 10, i + 20, i + 30})
            if (box(tooth).isEmpty())
                return false;
    return true;
}

void statushzzo::back()
{
    // The checks run only while a status is being edited. With the area disabled (no status, or
    // the last one deleted), leaving skips them.
    if (Frame1->isEnabled() && Data1->hasRow()) {
        bool complete = groupComplete(11);
        if (!complete) {
            ui::msg(QStringLiteral("Moraju biti upisani statusi svih zubi!"));
        } else {
            // The age counts from today; a birth date that is no date skips the test.
            const QDate born = fmt::keptBirthDate(core::state().patientData[3].toString(), pclock::today());
            const qint64 days = born.isValid() ? born.daysTo(pclock::today()) : 0;
            // 2191 and 4384 days are about 6.0 and 12.0 years of 365.25 days. The milk-teeth test
            // runs only when all permanent teeth are filled.
            if (days > 2191 && days < 4384 && !groupComplete(51)) {
                complete = false;
                ui::msg(QString::fromUtf8("Kod pacijenata u dobi od 6 do 12 godina moraju biti upisani i statusi "
                                          "svih mliječnih zubi!"));
            }
        }
        if (!complete) {
            const QString answer = ui::inputBox(
                QString::fromUtf8("Želite li: \r\n\r\n1  Nastaviti s upisom statusa zubi\r\n2  Odustati od unosa "
                                  "cjelokupnog statusa (i nastaviti drugi put)"),
                QStringLiteral("Nastavak upisa statusa ili odustajanje"), QStringLiteral("1"));
            // Only the answer "1" keeps the window open. Any other answer, an empty one included,
            // saves the status incomplete and leaves without a stamp.
            if (answer == QLatin1String("1"))
                return;
        } else {
            const QDate stamped = Data1->value(QStringLiteral("StatusKompletiran")).toDate();
            const QDate visit = visitDate();
            // A stamp needs a valid visit date, and is written only when there is none yet or it
            // is older than finalStampsFrom; a later stamp stays. The visit number goes with it.
            if (visit.isValid() && (!stamped.isValid() || stamped < finalStampsFrom)) {
                Data1->setValue(QStringLiteral("StatusKompletiran"), visit);
                Data1->setValue(QStringLiteral("BrojPosjete"), core::currentVisitParts().number);
            }
        }
    }
    // A failed save keeps the window open.
    if (Data1->isOpen() && !Data1->updateRecord())
        return;
    // Runs after the save, so the row just written is in the table it reads.
    komunikacijska();
    // Returns to the window named karton, or else to the opener, and never to this window itself.
    ui::Window* chartWindow = ui::windowByName(QStringLiteral("karton"));
    if (!chartWindow)
        chartWindow = opener();
    if (chartWindow && chartWindow != this)
        chartWindow->showWindow();
    hideWindow();
}

void statushzzo::printStatus()
{
    // Printing needs a current status.
    if (Data1->rowCount() == 0 || !Frame1->isEnabled()) {
        ui::msg(QStringLiteral("Molim najprije kreirajte zubni status!"));
        return;
    }
    if (!ui::confirm(QString::fromUtf8("Molim ubacite čisti A4 papir u pisač!"),
                     QString::fromUtf8("Potvrda ispisa zubnog statusa na papiru")))
        return;
    const core::PracticeData& practice = core::state().practiceData;
    const core::PatientData& patient = core::state().patientData;
    print::HandOver& h = print::handOver();
    // Six header values for the layout: practice name, address and OIB, then the patient's name,
    // the birth date (the raw text when it does not parse) and the status date.
    h.printValues[0] = practice.practiceName();
    h.printValues[1] = practice.practiceAddress();
    h.printValues[2] = QStringLiteral("OIB: ") + practice.oib();
    h.printValues[3] = QStringLiteral("Pacijent: ") + patient[2].toString() + ' ' + patient[1].toString();
    const QDate born = fmt::keptBirthDate(patient[3].toString(), pclock::today());
    h.printValues[4] = QString::fromUtf8("Datum rođenja: ") + (born.isValid() ? fmt::shortDate(born) : patient[3].toString());
    h.printValues[5] = QStringLiteral("Datum uzimanja statusa: ") + fmt::shortDate(Data1->value(datumField).toDate());
    h.printDocumentName = QStringLiteral("StatusZubiIspis");
    h.printOrientation = 1;
    const print::PrintStatus status = print::printLayoutDocument();
    // Letters print only when the layout started: empty boxes are skipped, and each letter is
    // centred on its point at 14 points.
    if (status) {
        print::Printer& p = print::currentPrinter();
        p.setFontSize(14);
        for (int tooth : statusTeeth()) {
            const QString letter = box(tooth);
            if (letter.isEmpty())
                continue;
            const QPointF at = printPoint(tooth);
            p.setCurrentX(at.x() - p.textWidth(letter) / 2);
            p.setCurrentY(at.y());
            p.print(letter, false);
        }
    }
    // The document is ended either way. The layout's failure is the one reported; otherwise any
    // failure of the ending is.
    const print::PrintStatus ended = print::endDocumentAndReturn();
    print::showFailure(status ? ended : status);
}

bool statushzzo::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        back();
        return true;
    }
    return false;
}

bool statushzzo::eventFilter(QObject* watched, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return ui::Window::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonDblClick) {
        // A double-click empties the box, and textChanged turns that into a null in the row.
        edit->clear();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Backspace and keys without printable text pass to the box, so erasing and moving still
        // work.
        if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
            return false;
        const QChar c = k->text().at(0).toUpper();
        // The key is upper-cased, and one of the six letters replaces the box's text, so typing
        // over a letter needs no erasing. Any other printable key is swallowed: "k" gives K, "7"
        // does nothing.
        if (QStringLiteral("EFHKPZ").contains(c))
            edit->setText(QString(c));
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

void installDentalStatus()
{
    // The queueing that reception runs is the same komunikacijska that leaving this window runs.
    reception::dentalStatusQueueing() = [] { komunikacijska(); };
    ui::registerWindow<statushzzo>(QStringLiteral("statushzzo"));
}

}  // namespace chart
