// Works of a second workstation in the program's windows, driven as their users
// drive them.
#include "core/companion/channel.h"
#include "core/state/sharedstate.h"
#include "helpers/worker.h"
#include "insurance/sudjelpac.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "referrals/booking.h"
#include "referrals/naruc.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QThread>
#include <cstdio>

namespace worker {

// Starts visits as a receptionist does (F5) and writes a patient into each as a
// patient chooser does. Visit i gets surname "W<TAG>", patient ID "<TAG>-<i>" and
// the same text as its diagnosis, so that a test can tell whether every visit was
// stored whole; its Br is printed.
void visits(const Order& o)
{
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    const auto set = [w](const char* control, const QString& v) {
        w->ctl(QLatin1String(control))->setProperty("text", v);
    };
    for (int i = 0; i < o.count; ++i) {
        testsupport::pressKey(w, Qt::Key_F5);
        const QString id = o.tag + '-' + QString::number(i);
        set("Label2(0)", "W" + o.tag);
        set("Label2(1)", "IVAN");
        set("Label2(2)", "04.05.1980");
        set("Label2(3)", id);
        set("Text4(0)", "07.03.17");
        set("Text4(1)", "10:15:00");
        set("Text6", id);
        if (!w->data()->updateRecord()) std::fprintf(stderr, "visit %d not written\n", i);
        report(i, w->currentBr());
    }
}

// Opens the appointment book on its opening page, types "W<TAG>" into the slot
// COUNT and goes back, which saves the page; the slot's stored text is printed as
// entry 0.
void booking(const Order& o)
{
    const int slot = o.count;
    referrals::installBooking();
    auto* book = static_cast<referrals::naruc*>(ui::windowByName(QStringLiteral("naruc")));
    book->showWindow();
    const QDate day = book->shownDay();
    testsupport::typeInto(book, QStringLiteral("Text1(%1)").arg(slot), "W" + o.tag);
    testsupport::pressKey(book, Qt::Key_Escape);
    const QString field = QStringLiteral("N%1").arg(slot, 2, 10, QLatin1Char('0'));
    report(0,
           db::Database("Pelko.mdb").scalar("SELECT " + field + " FROM Narucivanje WHERE Datum = ?", {day}).toString());
}

namespace {

// The co-payment window's opener: the main window on visit 1.
reception::prijem* mainOnFirstVisit()
{
    insurance::installCoPaymentWindow();
    auto* main = ui::window<reception::prijem>();
    main->showWindow();
    if (!main->data()->setBookmark(1)) std::fprintf(stderr, "no visit 1\n");
    return main;
}

}  // namespace

// Enters co-payments as a nurse does: entry i gets surname "W<TAG>" and procedure
// "<TAG>-<i>"; the ID of each stored row is printed.
void copayments(const Order& o)
{
    auto* main = mainOnFirstVisit();
    auto* w = ui::window<insurance::sudjelpac>();
    for (int i = 0; i < o.count; ++i) {
        ui::openFrom(main, w);
        testsupport::typeInto(w, "Text1(0)", "W" + o.tag);
        testsupport::typeInto(w, "Text1(7)", o.tag + '-' + QString::number(i));
        testsupport::press(w, "Command1");
        if (w->isVisible()) std::fprintf(stderr, "entry %d not stored\n", i);
        report(i, qint64(w->data()->value(QStringLiteral("ID")).toInt()));
    }
}

// Asks COUNT times for the policy of the patient of visit row VISIT, through the
// companion on the folder's channel, polling until the answer shows; each status
// line is printed.
void copayPolicies(const Order& o)
{
    auto* main = mainOnFirstVisit();
    auto* w = ui::window<insurance::sudjelpac>();
    core::companion::setChannelNames(QDir(o.folder).filePath("KovraReceive-" + o.tag),
                                     QDir(o.folder).filePath("KovraMainForm"));
    core::state().anyConnectPresent = true;
    const QString visit = o.arguments.value(0);
    if (!main->data()->setBookmark(visit.toLongLong())) std::fprintf(stderr, "no visit %s\n", qPrintable(visit));
    main->ucitpodpac();
    ui::openFrom(main, w);
    auto* status = w->ctl<QLabel>("Label3");
    for (int i = 0; i < o.count; ++i) {
        testsupport::press(w, "Command3(0)");
        // The timer's ticks, closer together.
        for (int tick = 0; tick < 600 && status->text().isEmpty(); ++tick) {
            QThread::msleep(50);
            QCoreApplication::processEvents();
            w->provjerapolice();
        }
        report(i, status->text());
    }
}

}  // namespace worker
