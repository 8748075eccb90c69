#pragma once
// Printing an invoice of either register (Command1, F12): the point where an
// invoice becomes billable. The pending edits are saved, the items and the
// patient's and injury data are checked in a fixed order (the first failing check
// is the one the user sees), a personal invoice for an accident gets its
// examination item, the total is recomputed, and only when every check passed is
// the invoice marked printed and its copies printed.
#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <vector>

namespace injuryinvoices {

class InvoiceRegister;

// The injury fields as the window's boxes show them.
struct InjuryData {
    QString date;      // Text2(0)
    QString article;   // Text2(1)
    QString evidence;  // Text2(2), work-injury invoices only
};

// The first injury check that fails, as its message; empty when all pass.
QString workInjuryRefusal(const InjuryData& d);
QString personalRefusal(const InjuryData& d);
// The first register check that fails on the patient's Popis row; empty when all pass.
QString registerRefusal(const std::vector<db::Value>& patient);
// The PPTP rule: PPTP items may share an invoice only with the examination 91404.
bool pptpMixed(db::Database& pelko, const QString& itemTable, const db::Value& invoiceId);
// The number of copies in a copies box: its leading number ("2.5" gives 2, "" none).
int copiesOf(const QString& box);

class PrintAction {
public:
    explicit PrintAction(InvoiceRegister& w);
    // Runs the action; a database failure is told to the user and ends it.
    void run();

private:
    void runChecked();
    // Saves the edits, runs the checks in their order and marks the invoice printed
    // when all pass; the first failing check's message goes into refusal. False when
    // a row could not be saved (the user was told).
    bool checkAndMark(const InjuryData& injury, std::vector<db::Value>& patient, QString& refusal);
    // The personal invoice's record, then its copies.
    void printPersonalCopies(const std::vector<db::Value>& patient, const InjuryData& injury);
    // One work-injury copy after the checks passed; false ends the loop.
    bool printCopy(const std::vector<db::Value>& patient, const InjuryData& injury);
    InvoiceRegister& w_;
};

}  // namespace injuryinvoices
