#pragma once
// The insurer's file of a group DTP invoice: "DTP_" and the insurer's 12-character
// name in Arhiva/HZZO, one "10DTP" record of the invoice, then one "11DTP" record
// per item, in Windows-1250 with CR LF line ends.
#include "core/state/practicedata.h"
#include "invoices/groupinvoice.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace invoices {

// The records of the file, each as its fields.
std::vector<QStringList> groupDtpInvoiceRecords(const GroupInvoiceRun& run, const core::PracticeData& practice);

// Writes the file of the run into the insurer files' folder; an older file of the
// same name is first kept under its stamped name. The file's path, or an empty text
// with the reason in Croatian in error: then no half file stands under the name
// (the older file is still there), and the header row and the marks stay, so that
// running the invoice again with the same month mark re-uses them.
QString writeGroupDtpInvoiceFile(const GroupInvoiceRun& run, const core::PracticeData& practice,
                                 QString* error = nullptr);

}  // namespace invoices
