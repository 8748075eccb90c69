#pragma once
// The works a second workstation of the tests can do. The program `worker` runs one
// of them on a program folder:
//   worker WORK FOLDER TAG COUNT [ARGUMENT...]
// Each work makes COUNT entries marked with TAG, so that a test can tell whose
// every row is, and prints entry i's value as "<i> <value>". A message or input
// box shown on the way is printed to standard error and fails the run, as does a
// fault thrown by the work.
#include <QString>
#include <QStringList>

namespace worker {

struct Order {
    QString folder;         // the program folder, also the current folder
    QString tag;            // the workstation's mark in what it writes
    int count = 0;          // how many entries
    QStringList arguments;  // what follows COUNT
};

// Entry i's value, printed at once.
void report(int i, const QString& value);
void report(int i, qint64 value);

// In the main window and the windows opened from it (windowworks.cpp).
void visits(const Order&);
void booking(const Order&);
void copayments(const Order&);
void copayPolicies(const Order&);

// Numbered documents written through their registers (numberworks.cpp).
void invoices(const Order&);
void oldInvoices(const Order&);
void privateInvoices(const Order&);
void injuryInvoices(const Order&);
void aidCertificates(const Order&);

// The drawers of the group invoice and the invoices made from them (drawerworks.cpp).
void drawers(const Order&);
void groupInvoices(const Order&);
void groupRuns(const Order&);

}  // namespace worker
