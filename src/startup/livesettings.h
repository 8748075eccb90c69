#pragma once
// Settings that other windows read straight from the boxes of the two settings
// windows, so that a change counts at once, before the window is left and the
// row saved. Each read loads its window, hidden, when it is not loaded yet; the
// window then shows the stored row.
#include <QString>
#include <functional>

namespace startup {

// The customisation window (prilagodba).
QString personalInvoiceCopies();    // Text1(0), copies of a personal invoice
QString privateInvoiceCopies();     // Text1(1), copies of a private invoice and an offer
QString workInjuryInvoiceCopies();  // Text1(2), copies of a work-injury invoice
bool paperCentred();                // Check1(1), paper centred on the printer
bool pdfOutput();                   // Check1(2), print to PDF and show it

// The practice-data window (opcipodaci).
QString invoiceActivityName();  // Text1(22), DjelatnostRacun: the activity named on invoices
QString practiceTelephone();    // Text1(23), Telefon
QString premisesMark();         // Text1(24), OznProstora: mark of the business premises
QString cashRegisterMark();     // Text1(25), OznBlagajne: mark of the cash register

// What the practice-data window hands to windows built elsewhere; a window sets
// its hook when it is created, and an unset hook is skipped.
struct SettingsHooks {
    // The private-invoice window refreshes its institution list (Data7) and lays
    // out its grid again (sir7) after the practice-data window is left.
    std::function<void()> institutionsChanged;
};
SettingsHooks& settingsHooks();

}  // namespace startup
