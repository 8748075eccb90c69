/*
 * Runs the appointment book kept in table Narucivanje of Pelko.mdb, one row per date with slot
 * fields N00 to N55. Data1 shows the rows in date order, binding the date to Label2 and slot k to
 * Text1[k], so slot k is 07:00 plus 15·k minutes. Every page change and the return to the main
 * window first call savePage, which merges the typed slots with the stored row so that bookings
 * made on another workstation survive. Paging past the last row adds a row through addDayAfter. A
 * double-click on a slot writes in the main window's current patient.
 */
#include "referrals/naruc.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace referrals {

namespace {

const QString pelkoFile = QStringLiteral("Pelko.mdb");

// Two-digit, zero-padded field names: slotField(7) is "N07" and slotField(55) is "N55".
QString slotField(int k) { return QStringLiteral("N%1").arg(k, 2, 10, QLatin1Char('0')); }

// The trimmed text of a control of the "prijem" window, or empty when that window is not loaded.
QString mainWindowText(const QString& control)
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    return main ? main->ctl(control)->property("text").toString().trimmed() : QString();
}

// A page for `day`, unless one is there.
void addPage(db::Database& d, const QDate& day)
{
    // Counts the day's rows before inserting, so calling it for a day that is already present
    // changes nothing.
    if (d.scalar(QStringLiteral("SELECT count(*) FROM Narucivanje WHERE Datum = ?"), {day}).toInt() == 0)
        d.exec(QStringLiteral("INSERT INTO Narucivanje (Datum) VALUES (?)"), {day});
}

}  // namespace

// A db::Error from opening, counting or inserting is passed to the caller; naprijed catches it and
// warns.
QDate addDayAfter(const QDate& day)
{
    const QDate next = day.addDays(1);
    db::Database d(pelkoFile);
    // Two workstations paging past the last day add that day once.
    db::Transaction tx(d);
    addPage(d, next);
    tx.commit();
    return next;
}

QString naruc::weekdayName(const QDate& d)
{
    static const char* const names[] = {"PONEDJELJAK", "UTORAK", "SRIJEDA", "ČETVRTAK", "PETAK", "SUBOTA", "NEDJELJA"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the -1. An invalid date, as on an
    // empty book, gives an empty name.
    return d.isValid() ? QString::fromUtf8(names[d.dayOfWeek() - 1]) : QString();
}

naruc::naruc() : ui::Window(QStringLiteral("naruc"))
{
    setWindowTitle(QStringLiteral("Naručivanje pacijenata"));
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 55);
    Label1 = ui::ControlArray<QLabel>(this, QStringLiteral("Label1"), 0, 55);
    Command1 = ui::ControlArray<QPushButton>(this, QStringLiteral("Command1"), 0, 1);
    Label2 = ui::make<QLabel>(this, QStringLiteral("Label2"));
    Label3 = ui::make<QLabel>(this, QStringLiteral("Label3"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* head = new QHBoxLayout;
    QFont big = Label2->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    Label2->setFont(big);
    Label3->setFont(big);
    head->addWidget(Label2);
    head->addSpacing(20);
    head->addWidget(Label3);
    head->addStretch();
    root->addLayout(head);

    auto* page = new QGridLayout;
    page->setVerticalSpacing(ui::twipsToPixels(330 - 285));
    root->setSpacing(4);
    root->setContentsMargins(8, 4, 8, 4);
    for (int k = 0; k < 56; ++k) {
        // Slot k starts 15·k minutes after 07:00. For example, k = 5 gives 435 minutes, shown as
        // 08:15, and k = 55 gives 1245 minutes, shown as 20:45.
        const int minutes = 7 * 60 + 15 * k;
        QLabel* time = Label1[k];
        time->setText(QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10,
                                                                                               QLatin1Char('0')));
        // Because k % 4 == 0 falls on full hours and k % 4 == 2 on half hours, full hours are red,
        // half hours navy and the other quarters black.
        const QColor colour = k % 4 == 0 ? QColor(255, 0, 0) : k % 4 == 2 ? QColor(0, 0, 128) : QColor(Qt::black);
        time->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        QLineEdit* box = Text1[k];
        box->setFixedSize(ui::twipsToPixels(6765), ui::twipsToPixels(285));
        if (k % 2 == 1) {
            // Only odd slots are shaded. Slots 3, 5, 7 and 9 (07:45 to 09:15) get a slightly
            // darker shade than the other odd slots.
            const QColor shade = (k >= 3 && k <= 9) ? QColor(244, 242, 232) : QColor(246, 244, 236);
            box->setStyleSheet(QStringLiteral("background-color: %1;").arg(shade.name()));
        }
        box->installEventFilter(this);
        // Slots 0 to 27 (07:00 to 13:45) fill the left column pair and slots 28 to 55 the right
        // one. For example, slot 28 (14:00) sits in row 0 of the right column.
        const int column = k < 28 ? 0 : 2;
        page->addWidget(time, k % 28, column);
        page->addWidget(box, k % 28, column + 1);
    }
    page->setColumnMinimumWidth(2, 60);
    root->addLayout(page);

    auto* buttons = new QHBoxLayout;
    Command1[0]->setText(QStringLiteral("NATRAG"));
    Command1[1]->setText(QStringLiteral("NAPRIJED"));
    buttons->addWidget(Command1[0]);
    buttons->addWidget(new QLabel(QStringLiteral("Page Up"), this));
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("Page Down"), this));
    buttons->addWidget(Command1[1]);
    root->addLayout(buttons);
    connect(Command1[0], &QPushButton::clicked, this, &naruc::natrag);
    connect(Command1[1], &QPushButton::clicked, this, &naruc::naprijed);

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &naruc::back);
}

// When the book cannot be opened, a warning is shown but the controls are still bound and
// refreshed.
void naruc::onLoad()
{
    const QDate today = pclock::today();
    try {
        // An empty book starts with today's page.
        db::Database d(pelkoFile);
        db::Transaction tx(d);
        // SELECT 1 … LIMIT 1 returns null only when the table has no rows, so today's page is
        // added only to an empty book.
        if (d.scalar(QStringLiteral("SELECT 1 FROM Narucivanje LIMIT 1")).isNull()) addPage(d, today);
        tx.commit();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Knjiga naručivanja nije dostupna: ") + e.message(), {}, ui::Icon::Warning);
    }
    Data1->setDatabaseName(pelkoFile);
    Data1->setRecordSource(QStringLiteral("SELECT * FROM Narucivanje ORDER BY Datum"));
    Data1->bind(Label2, QStringLiteral("Datum"));
    for (int k = 0; k < 56; ++k) Data1->bind(Text1[k], slotField(k));
    connect(Data1, &ui::DataControl::repositioned, this, &naruc::showWeekday);
    // rememberShownPage is called whenever the control reports a change with a negative field
    // index. It does nothing while edits are pending, so the snapshot stays as the page was read.
    connect(Data1, &ui::DataControl::valueChanged, this, [this](int field) {
        if (field < 0) rememberShownPage();
    });
    Data1->refresh();
    // The first day on or after today; when every day lies before it, the last one.
    if (!Data1->findFirst(QStringLiteral("Datum >= ?"), {today})) Data1->moveLast();
    showWeekday();
}

QDate naruc::shownDay() const { return Data1->hasRow() ? Data1->value(QStringLiteral("Datum")).toDate() : QDate(); }

void naruc::showWeekday() { Label3->setText(weekdayName(shownDay())); }

void naruc::rememberShownPage()
{
    // A row just read (no edits): what the user sees before typing.
    if (Data1->isChanged()) return;
    // With no current row, every remembered slot is empty.
    for (int k = 0; k < 56; ++k) shown_[size_t(k)] = Data1->hasRow() ? Data1->value(slotField(k)).toString() : QString();
}

// Returns true when there is nothing to save or the save went through, and false when it failed or
// a slot was kept for another booking; every caller then stays on the page. As an example, say a
// slot was shown empty, the user typed "Y" and another workstation stored "X". Then now differs
// from shown, is not blank and differs from mine, so the slot is reported and keeps "X". If the
// other workstation had stored "Y" as well, or cleared the slot, "Y" is written.
bool naruc::savePage()
{
    if (!Data1->isChanged()) return true;
    std::vector<int> edited;
    for (int k = 0; k < 56; ++k)
        if (Data1->isChanged(Data1->fieldIndex(slotField(k)))) edited.push_back(k);
    // Nothing but the slots is typed on a page; anything else the data control
    // writes, telling the user when it cannot.
    if (edited.empty() || !Data1->hasRow()) return Data1->updateRecord();

    // Another workstation may have booked a slot since this page was shown: the
    // stored page is read again in the transaction that writes, and a slot that is
    // no longer as it was shown keeps the other booking.
    const QDate day = shownDay();
    QStringList taken;
    try {
        db::Database d(pelkoFile);
        db::Transaction tx(d);
        QStringList fields;
        for (int k : edited) fields << slotField(k);
        const auto stored =
            d.rows(QStringLiteral("SELECT %1 FROM Narucivanje WHERE Datum = ?").arg(fields.join(u',')), {day});
        // No stored row for the shown date means the transaction is left uncommitted and
        // updateRecord reports the problem.
        if (stored.empty()) return Data1->updateRecord();  // the page went away: the control tells
        QStringList sets;
        db::Params values;
        for (size_t i = 0; i < edited.size(); ++i) {
            const int k = edited[i];
            const QString now = stored[0][i].toString();
            const db::Value mine = Data1->value(slotField(k));
            if (now != shown_[size_t(k)] && !now.trimmed().isEmpty() && now != mine.toString()) {
                taken << Label1[k]->text() + QStringLiteral(" - ") + now;
                continue;
            }
            sets << slotField(k) + QStringLiteral(" = ?");
            values.push_back(mine);
        }
        if (!sets.isEmpty()) {
            values.push_back(day);
            // A single UPDATE writes only the edited slots that were not taken, matched on the
            // shown date.
            d.exec(QStringLiteral("UPDATE Narucivanje SET %1 WHERE Datum = ?").arg(sets.join(u',')), values);
        }
        tx.commit();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Knjiga naručivanja nije spremljena: ") + e.message(), {}, ui::Icon::Warning);
        return false;
    }
    // The page as stored now, the other workstation's bookings included.
    Data1->cancelChanges();
    Data1->reloadRow();
    rememberShownPage();
    if (taken.isEmpty()) return true;
    ui::msg(QStringLiteral("U međuvremenu je na drugom računalu naručen pacijent u terminu:\r\n") +
                taken.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nTaj termin nije promijenjen."),
            {}, ui::Icon::Warning);
    return false;
}

void naruc::naprijed()
{
    if (!savePage()) return;
    const QDate day = shownDay();
    // When no row follows, or the move fails, a page is added after the shown day.
    if (Data1->hasNext() && Data1->moveNext()) return;
    try {
        // With no shown row, the new page is for the day after yesterday, which is today.
        const QDate next = addDayAfter(day.isValid() ? day : pclock::today().addDays(-1));
        Data1->refresh();
        Data1->findFirst(QStringLiteral("Datum = ?"), {next});
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Novi dan nije dodan u knjigu naručivanja: ") + e.message(), {}, ui::Icon::Warning);
    }
    showWeekday();
}

void naruc::natrag()
{
    if (!savePage()) return;
    // On the first page, moveFirst keeps the page where it is.
    if (!(Data1->hasPrevious() && Data1->movePrevious())) Data1->moveFirst();
    showWeekday();
}

void naruc::bookCurrentPatient(int k)
{
    // The patient's name is built from Label2(1), a space and Label2(0). When Label2(1) is empty
    // there is no patient and nothing is booked.
    const QString first = mainWindowText(QStringLiteral("Label2(1)"));
    if (first.isEmpty()) return;
    const QString name = first + QLatin1Char(' ') + mainWindowText(QStringLiteral("Label2(0)"));
    const QString now = Text1[k]->text().trimmed();
    // Another booking in the slot is replaced only when the user says so.
    if (!now.isEmpty() && now != name &&
        ui::ask(QStringLiteral("U terminu %1 je već upisano: %2\r\nŽelite li ga zamijeniti s %3?")
                    .arg(Label1[k]->text(), now, name),
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // This changes only the page in Data1; it reaches the database when savePage runs on paging or
    // on the return to the main window.
    Data1->setValue(slotField(k), name);
}

void naruc::back()
{
    if (!savePage()) return;
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

bool naruc::onKeyPreview(QKeyEvent* e)
{
    // Page Down and Page Up work like the two buttons and are consumed, so the focused slot box
    // does not receive them.
    if (e->key() == Qt::Key_PageDown) {
        naprijed();
        return true;
    }
    if (e->key() == Qt::Key_PageUp) {
        natrag();
        return true;
    }
    return false;
}

// A double-click in any of the 56 slot boxes books the current patient there and is consumed.
bool naruc::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int k = 0; k < 56; ++k)
            if (watched == Text1[k]) {
                bookCurrentPatient(k);
                return true;
            }
    return ui::Window::eventFilter(watched, e);
}

}  // namespace referrals
