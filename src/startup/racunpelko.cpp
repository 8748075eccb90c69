/*
 * Shows the maker's invoices as one link per month for each year from 2013 to 2017, plus two
 * bookkeeping offers, each pointing at a PDF named from the practice's OIB. The constructor lays
 * out the notes and links with captions only. Targets are set in onActivate once per showing,
 * because hideEvent clears shown_. Each target is the year's folder address from the local
 * settings joined to the document name, or empty when no folder is set.
 */
#include "startup/racunpelko.h"

#include "core/state/sharedstate.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "startup/localsettings.h"

#include <QGridLayout>
#include <QLabel>

namespace startup {

namespace {
const char* const notes[] = {
    "Ovdje možete isprintati račune plaćene Pelkou (naknada za korištenje programa)",
    "Kliknite na račun pa na sličicu printera (ili File-Print) kad se račun pojavi",
    "Ako se nakon klika pojavi tekst tipa 404 - Komponenta nije pronađena ili slično,",
    "to znači da račun još nije uplaćen ili još nije kreiran u Pelkou, onda pokušajte za par dana.",
    "Račune molim dostaviti knjigovođi.",
    "Možete isprintati samo račune koji su već uplaćeni",
};

// A document's address: the folder's address and the document's name; nothing when
// no folder is set.
QString target(const QString& folder, const QString& document)
{
    return folder.isEmpty() ? QString() : folder + document;
}
}  // namespace

// Example: year 2015 gives the key "Pelko/Racuni2015".
QString racunpelko::invoiceFolderKey(int year) { return QStringLiteral("Pelko/Racuni%1").arg(year); }
QString racunpelko::offerFolderKey(int year) { return QStringLiteral("Pelko/Ponude%1").arg(year); }

racunpelko::racunpelko() : ui::Window(QStringLiteral("racunpelko"))
{
    setWindowTitle(QStringLiteral("Ispis računa za korištenje programa Pelko"));
    auto* grid = new QGridLayout(this);
    grid->setMenuBar(menuBar());
    int row = 0;
    for (int i = 0; i < 6; ++i)
        grid->addWidget(ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label2"), 22 + i),
                                         QString::fromUtf8(notes[i])),
                        row++, 0, 1, lastYear - firstYear + 1);
    for (int y = firstYear; y <= lastYear; ++y)
        for (int m = 1; m <= 12; ++m) {
            // Example: March 2015 gives index 12 × 2 + 2 = 26, so al(26) goes to grid row row + 2,
            // column 2.
            const int i = 12 * (y - firstYear) + m - 1;
            al[size_t(i)] = ui::make<ui::LinkLabel>(this, ui::indexedName(QStringLiteral("al"), i),
                                                    QStringLiteral("Račun za %1/%2").arg(y).arg(m, 2, 10, QLatin1Char('0')));
            grid->addWidget(al[size_t(i)], row + m - 1, y - firstYear);
        }
    row += 12;
    ActiveLink1 = ui::make<ui::LinkLabel>(this, QStringLiteral("ActiveLink1"),
                                          QStringLiteral("Ponuda 2016. za knjigovodstvo"));
    ActiveLink2 = ui::make<ui::LinkLabel>(this, QStringLiteral("ActiveLink2"),
                                          QStringLiteral("Ponuda 2017. za knjigovodstvo"));
    grid->addWidget(ActiveLink1, row, 0, 1, 2);
    grid->addWidget(ActiveLink2, row, 2, 1, 2);

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &racunpelko::back);
}

void racunpelko::setTargets()
{
    const QString oib = core::state().practiceData[core::PracticeData::Oib].toString();
    for (int y = firstYear; y <= lastYear; ++y) {
        const QString folder = localSetting(invoiceFolderKey(y));
        for (int m = 1; m <= 12; ++m)
            al[size_t(12 * (y - firstYear) + m - 1)]->setTargetUrl(
                target(folder, QStringLiteral("R%1-%2-%3.pdf").arg(oib).arg(y).arg(m, 2, 10, QLatin1Char('0'))));
    }
    // Both offers use the same name, "P<OIB>.pdf", and differ only in the folder setting for their
    // year.
    ActiveLink1->setTargetUrl(target(localSetting(offerFolderKey(2016)), QStringLiteral("P") + oib + QStringLiteral(".pdf")));
    ActiveLink2->setTargetUrl(target(localSetting(offerFolderKey(2017)), QStringLiteral("P") + oib + QStringLiteral(".pdf")));
}

void racunpelko::hideEvent(QHideEvent* e)
{
    // The next activation rebuilds the targets, so a changed OIB or folder setting is picked up.
    shown_ = false;
    ui::Window::hideEvent(e);
}

void racunpelko::onActivate()
{
    if (shown_) return;
    shown_ = true;
    setTargets();
    const QString oib = core::state().practiceData[core::PracticeData::Oib].toString();
    // Only the length is checked. The links are set with whatever OIB is stored.
    if (oib.size() != 11)
        ui::msg(QStringLiteral("Molim u općim podacima ordinacije upišite OIB - s početne stranice kliknite na "
                               "Servis-Opći podaci ordinacije!\nNećete moći isprintati račun dok ne upišete OIB!"));
}

}  // namespace startup
