// The batch frame of the invoice register: the thirty invoice numbers an insurer
// file is made from, the month listing, and the hand-over of the signed copies to
// the portal window.
#include "core/state/sharedstate.h"
#include "invoices/files/insurerfile.h"
#include "invoices/invoiceregister.h"
#include "invoices/files/media.h"
#include "invoices/numberslots.h"
#include "invoices/protskuprac.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/paths.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "platform/ui/linklabel.h"
#include "portal/handover.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace invoices {

// Wires the batch frame: number slots in Text2, digits only in the file-number box Text4, the two
// Command5 buttons, the links and the two menu actions.
void protskuprac::wireBatchFrame()
{
    installNumberSlots(Text2);
    installDigitsOnly(Text4);
    Command5[0]->setToolTip(QStringLiteral("Upis trenutnog mjeseca"));
    Command5[1]->setToolTip(QStringLiteral("Upis trenutne godine"));
    // The index is that of the clicked button: 0 writes the listing month into Text3(0), any other
    // index writes the listing year into Text3(1).
    Command5.connectAll(&QPushButton::clicked, this, [this](int index, bool) {
        Text3[index]->setText(index == 0 ? listingMonthText() : listingYearText());
    });
    connect(al5, &ui::LinkLabel::clicked, this, [this] { listMonthInvoices(); });
    connect(ActiveLink3, &ui::LinkLabel::clicked, this, [this] { fillNumberSlots(Text2, {}); });
    connect(ActiveLink4, &ui::LinkLabel::clicked, this, [] {
        ui::launcher().openDocument(QDir(paths::programFolder()).filePath(QStringLiteral("Digracunupute.pdf")));
    });
    // The action is shown and connected only when a child action of that name exists; without one
    // the menu entry stays as it was.
    if (QAction* a = findChild<QAction*>(QStringLiteral("snimracdz"))) {
        a->setVisible(true);
        connect(a, &QAction::triggered, this, [this] {
            // This window hides only when a window of that name is registered and has been shown.
            if (ui::Window* cd = ui::windowByName(QStringLiteral("snimanjeracunadz"))) {
                cd->showWindow();
                hideWindow();
            }
        });
    }
    if (QAction* a = findChild<QAction*>(QStringLiteral("digpotslapor"))) {
        a->setVisible(true);
        connect(a, &QAction::triggered, this, [this] { handOverToPortal(); });
    }
}

// Fills the thirty slots with the numbers of the chosen month's records whose IdSloga is '10',
// lowest first.
void protskuprac::listMonthInvoices()
{
    int month = 0;
    int year = 0;
    // An unreadable month or year ends the listing before anything is saved or read.
    if (!readListingBoxes(Text3[0]->text(), Text3[1]->text(), &month, &year)) return;
    // Pending edits of the current invoice are saved first; if that fails, nothing is listed.
    if (!Data1->updateRecord()) return;
    QStringList numbers;
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        for (const auto& r : pelko.rows(QStringLiteral("SELECT Broj FROM ProtSkupRacuni WHERE month(Datum) = ? AND "
                                                       "year(Datum) = ? AND IdSloga = '10' ORDER BY Broj LIMIT 30"),
                                        {month, year}))
            numbers << r[0].toString();
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(QStringLiteral("Pelko.mdb"), e), {}, ui::Icon::Warning);
        return;
    }
    // An empty month also reaches this call, like ActiveLink3, which passes no numbers.
    fillNumberSlots(Text2, numbers);
}

// Builds the insurer file name from the practice code, the file number in Text4 and the year in
// Text5; the signed copy and its PDF twin are named from it.
void protskuprac::handOverToPortal()
{
    // An unaccepted business year stops before any name is built.
    if (!businessYearAccepted(Text5->text())) return;
    const QString practiceCode = core::state().practiceData[core::PracticeData::PracticeCode].toString();
    const QString signedName = files::signedCopyName(
        files::insurerInvoiceFileName(practiceCode, Text4->text(), Text5->text()));
    portal::handOverInvoicePair(Text4->text(), files::pdfTwinName(signedName), signedName);
}

}  // namespace invoices
