#pragma once
// The reference tables that only the reports read.

namespace reports {

// The insurer's branch offices of Lista.mdb (a small demo set in a new database).
void declareReportTables();

}  // namespace reports
