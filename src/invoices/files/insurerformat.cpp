#include "invoices/files/insurerformat.h"

#include "platform/format.h"

namespace invoices::files {

QString insurerAmount(double v) { return QString::number(fmt::round2(v), 'f', 2); }

QString insurerDate(const QDate& d) { return fmt::formatDate(d, u"dd.MM.yyyy"); }

}  // namespace invoices::files
