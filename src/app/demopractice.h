#pragma once
#include <QDate>

namespace db {
class Database;
}
namespace app {
// Fills the databases of a new program folder with a demo practice, so that the
// program can be tried at once: practice and doctor data named as demo data, a few
// hundred invented patients and some months of visits up to yesterday, with
// procedures in their slots. The procedures come from the DTP list of `lista`.
void fillDemoPractice(db::Database& pelko, db::Database& lista);
// The demo practice has sent its monthly portal report and co-payment file for
// every month of its visits before this one, as a working practice has: the files
// (without records) lie in Arhiva/HZZO, so that its first start shows no reminder.
void markDemoMonthsSent(const QDate& today);
}  // namespace app
