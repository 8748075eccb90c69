/*
 * A window for entering a new patient's surname, name and birth date, and for putting that patient
 * into the main window's current visit. A click checks the typed data and opens the database, and
 * it either reuses a matching register row, offering to undelete it, or adds a new one. An
 * existing patient's data go straight into the visit labels. A new patient is opened in the
 * general-data window, and the visit labels are copied from that window's boxes. Both paths then
 * stamp the visit with today's date and time and save it; any database error ends in a message
 * box.
 */
#include "patients/upnovpac.h"

#include "patients/mainvisit.h"
#include "patients/newpatient.h"
#include "patients/popis.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QGridLayout>
#include <QKeyEvent>

namespace patients {

PELKO_REGISTER_WINDOW(upnovpac);

namespace {
void databaseFailure(const db::Error& e)
{
    ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
}
}  // namespace

upnovpac::upnovpac() : ui::Window(QStringLiteral("upnovpac"))
{
    setWindowTitle(QStringLiteral("Upis novog pacijenta"));
    auto* grid = new QGridLayout(this);
    // The three boxes are Text1(0) for surname, Text1(1) for name and Text1(2) for birth date. The
    // loop below and the Enter handling rely on exactly three.
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 2);
    const char* labels[] = {"Prezime", "Ime", "Datum rođenja"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        grid->addWidget(Text1[i], i, 1);
        Text1[i]->installEventFilter(this);
    }
    Text1[2]->setMaximumWidth(120);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("UPIŠI PACIJENTA"));
    grid->addWidget(Command1, 3, 1);
    connect(Command1, &QPushButton::clicked, this, &upnovpac::registerPatient);
    connect(Text1[2], &QLineEdit::textChanged, this, &upnovpac::birthDateChanged);
    resize(460, 170);
}

void upnovpac::onActivate()
{
    // The boxes are cleared on every activation, so each patient is typed from empty.
    for (QLineEdit* box : Text1) box->clear();
    Text1[0]->setFocus();
}

bool upnovpac::onKeyPreview(QKeyEvent* e)
{
    // Only Esc is taken; every other key goes on to the focused box.
    if (e->key() != Qt::Key_Escape) return false;
    back();
    return true;
}

void upnovpac::back() { hideWindow(); }

bool upnovpac::eventFilter(QObject* watched, QEvent* e)
{
    // Enter moves round the three boxes and never registers the patient.
    const int index = Text1.indexOf(watched);
    if (index >= 0 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The modulo wraps the focus, so Enter in the birth-date box (index 2) goes back to
            // the surname box (index 0).
            Text1[(index + 1) % 3]->setFocus();
            return true;
        }
    }
    return ui::Window::eventFilter(watched, e);
}

void upnovpac::birthDateChanged(const QString& text)
{
    const QString dotted = fmt::withDatePoints(text);
    // The box is rewritten only when the date form differs from what was typed.
    if (dotted != text) Text1[2]->setText(dotted);
}

void upnovpac::registerPatient()
{
    const QString surname = Text1[0]->text().trimmed().toUpper();
    const QString name = Text1[1]->text().trimmed().toUpper();
    // The trimmed, upper-cased form is written back before the check, so the user sees the form
    // that will be stored even when the check fails.
    Text1[0]->setText(surname);
    Text1[1]->setText(name);
    if (surname.isEmpty() || name.isEmpty()) {
        ui::msg(QStringLiteral("Molim upišite ime i prezime pacijenta"));
        return;
    }
    const TypedBirthDate birth = readTypedBirthDate(Text1[2]->text(), pclock::today());
    // The text that readTypedBirthDate returns replaces the typed text even when the date turns
    // out invalid.
    Text1[2]->setText(birth.text);
    if (!birth.date.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum rođenja!"));
        return;
    }
    try {
        // Each click opens its own connection, which is released when the try block ends.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        if (const std::optional<RegisteredPatient> same = findSamePatient(pelko, surname, name, birth.date)) {
            // A deleted row is not registered twice either; the user may bring it
            // back into the lists, where it would otherwise stay invisible.
            if (same->deleted &&
                ui::confirm(QStringLiteral("Pacijent %1 %2 već je upisan u Popis, ali je označen kao izbrisan.\r\n"
                                           "Želite li ga vratiti u popis pacijenata?")
                                .arg(same->surname, same->name)))
                pelko.exec(QStringLiteral("UPDATE Popis SET Izbrisan = 0 WHERE ID = ?"), {db::Value(same->id)});
            takeExisting(same->id, same->surname, same->name, same->birth);
        } else {
            // addNewPatient gives the new row's id, and today's date goes with it.
            takeNew(addNewPatient(pelko, surname, name, birth.date, pclock::today()));
        }
        // Both branches reach here, so every successful registration saves a dated visit.
        dateTheVisit();
    } catch (const db::Error& e) {
        databaseFailure(e);
    }
}

void upnovpac::takeExisting(qint64 id, const QString& surname, const QString& name, const db::Value& birth)
{
    // A visit that meanwhile got another patient keeps it: the patient goes into a
    // new visit.
    if (!visitText(QStringLiteral("Label2(0)")).isEmpty()) startNewVisit();
    // A Null or unreadable birth value gives an invalid date, which leaves the birth label empty.
    const QDate born = birth.toDate();
    setVisitText(QStringLiteral("Label2(0)"), surname);
    setVisitText(QStringLiteral("Label2(1)"), name);
    setVisitText(QStringLiteral("Label2(2)"), born.isValid() ? fmt::shortDate(born) : QString());
    setVisitText(QStringLiteral("Label2(3)"), QString::number(id));
    if (ui::Window* main = mainWindow()) main->showWindow();
    hideWindow();
}

void upnovpac::takeNew(qint64 id)
{
    // The new patient is first found and shown in the general-data window. Its Text1(0) to
    // Text1(3) are then copied, one for one, into the visit's Label2(0) to Label2(3).
    popis* general = ui::window<popis>();
    general->findPatient(id);
    general->showWindow();
    hideWindow();
    if (!visitText(QStringLiteral("Label2(0)")).isEmpty()) startNewVisit();
    for (int i = 0; i < 4; ++i) {
        const QString box = ui::indexedName(QStringLiteral("Text1"), i);
        setVisitText(ui::indexedName(QStringLiteral("Label2"), i), general->ctl(box)->property("text").toString());
    }
}

void upnovpac::dateTheVisit()
{
    // Text4(0) takes the date and Text4(1) the time as hours, minutes and seconds, both from
    // pclock. saveVisit runs only after both are set.
    setVisitText(QStringLiteral("Text4(0)"), fmt::visitDate(pclock::today()));
    setVisitText(QStringLiteral("Text4(1)"), pclock::now().time().toString(QStringLiteral("HH:mm:ss")));
    saveVisit();
}

}  // namespace patients
