#pragma once
// The daily reports of the main window's item "Dnevno izvješće": the official
// report of a day's insured visits for the insurer's inspectors, drawn on the
// current printer, and the informative listing of every visit of a day in the
// word processor.
#include "reports/reporthelpers.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace core {
class DtpTable;
class PracticeData;
}  // namespace core

namespace reports {

// ---- the official report ----------------------------------------------------------

// One row of the table: the texts of its cells as printed.
struct OfficialRow {
    QString name, birth, mbo, diagnosis, exemption, charged, card, prescriptions, referrals;
    QStringList procedures;  // "DM010×1", "DM120×2": broken into lines between entries when drawn
    qint64 procedureCount = 0;
};

struct OfficialDay {
    QDate date;
    std::vector<OfficialRow> rows;
    qint64 procedures = 0, prescriptions = 0, referrals = 0;
    double charged = 0;  // the co-payments charged, summed exactly
    QStringList summary;  // "DM010×3", sorted
    double dtpAmount = 0;  // kuna
};

// The day's insured visits with their register and co-payment rows; nothing when
// the day has no insured visit. `day` is the visit date as stored ("05.03.17").
std::optional<OfficialDay> readOfficialDay(db::Database& pelko, const QString& day, const QDate& date,
                                           const core::DtpTable& dtp);

// Draws the report on the printer; the caller ends the document.
void drawOfficialDailyReport(print::Printer& p, const OfficialDay& d, const core::PracticeData& practice);

// The item's click: the visit being edited saved, the kind of report asked for,
// then the day; the official report is printed on the current printer.
void dailyReport();

// ---- the informative report -------------------------------------------------------

// The lines of Temp.rtx for every visit of the day, private ones and rows without a
// patient included.
QStringList informativeDailyReportLines(db::Database& pelko, const QString& day);

// Asks for the day, writes Temp.rtx and opens it in the word processor.
void printInformativeDailyReport();

}  // namespace reports
