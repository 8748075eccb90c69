#pragma once
// The network's answers of one day to the practice's messages: e-prescriptions,
// specialist e-referrals of the older format and dental encounter reports, one
// numbered line per drug, referred procedure and report, green when accepted and
// red with the error's text otherwise.
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ui {
class RichTextView;
}

namespace reception {

// The day as the user answers the question: "15" is that day of this month, six
// digits are ddmmyy, nine and eleven characters lose their last one; invalid when
// the result is no date.
QDate overviewDay(const QString& answer, const QDate& today);

struct OverviewLine {
    QString text;  // with its number, without the line end
    bool accepted = false;
};
struct DailyOverview {
    std::array<std::vector<OverviewLine>, 3> sections;  // prescriptions, referrals, reports
};
inline const std::array<QString, 3> overviewHeadings = {QStringLiteral("Recepti"), QStringLiteral("Uputnice SKZ"),
                                                        QStringLiteral("Izvješća o pregledu")};

// Reads the answers of that day from kovradb.mdb (with Pelko.mdb attached for the
// drug and activity names). Throws db::Error when a database cannot be read.
DailyOverview readDailyOverview(const QDate& day);

// Writes the overview into the rich-text box: the headings bold and dark blue, the
// lines in their colours, "Courier New CE" 10.
void showDailyOverview(ui::RichTextView* box, const DailyOverview& overview);

}  // namespace reception
