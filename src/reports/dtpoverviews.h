#pragma once
// The overviews of the DTP codes in the visits' sixteen procedure slots: the
// amounts of a day or a month in the viewer, split into those covered by the
// capitation and those billed (links "DTP po danu" and "DTP po mjesecu"), every
// use of one code in a month ("Orijentacijski pregled po postupku"), and every
// code's total over a period ("Pregled svih DTP-a u nekom razdoblju").
#include "reports/reporthelpers.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace core {
class DtpTable;
}
namespace ui {
class RichTextView;
}

namespace reports {

// ---- the amounts of a day or a month -------------------------------------------------

struct DtpAmounts {
    QString period;                 // as typed and rewritten: "dd.mm.gg", "dd.mm.gggg" or "mm/gggg"
    std::vector<qint64> rowCounts;  // the summed quantity per catalogue row
    qint64 preventive = 0, curative = 0;
    // The month's referrals of the kinds C1 and D1; nothing for a day.
    std::optional<std::pair<qint64, qint64>> referrals;
};

// Counts the visits of a day ("dd.mm.gg" or "dd.mm.gggg") or of a month ("mm/gggg"),
// all of them, in the order of their numbers: each visit's slots up to the first
// code that is not five characters long, each code at its first catalogue row.
DtpAmounts countDtpAmounts(db::Database& pelko, const QString& period, bool month, const core::DtpTable& dtp);

// Writes the overview into the viewer's box: heading, a line per counted row,
// the totals and, for a month with counted procedures, the preventive share and
// the referrals.
void showDtpAmounts(ui::RichTextView* box, const DtpAmounts& a, const core::DtpTable& dtp);

// The click of the links al4: 0 the day, 1 the month.
void dtpAmountOverview(int index);

// ---- the uses of one code and the totals of every code --------------------------------

// The lines of Temp.rtx for one code ("DM" and three digits) in a month ("mm/gggg").
QStringList codeMonthLines(db::Database& pelko, const QString& code, const QString& month, bool* anyVisit = nullptr);

// The lines of Temp.rtf for every code of the visits from `from` to `to`.
QStringList periodCodeLines(db::Database& pelko, const QDate& from, const QDate& to);

// The menu items "Orijentacijski pregled po postupku" and "Pregled svih DTP-a u
// nekom razdoblju".
void codeMonthOverview();
void periodCodeOverview();

}  // namespace reports
