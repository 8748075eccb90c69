/*
 * Formats amounts and dates for the insurer's files through the shared formatting helpers.
 */
#include "invoices/files/insurerformat.h"

#include "platform/format.h"

namespace invoices::files {

QString insurerAmount(double v) { return fmt::fileNumber(v, 2); }

QString insurerDate(const QDate& d) { return fmt::formatDate(d, u"dd.MM.yyyy"); }

}  // namespace invoices::files
