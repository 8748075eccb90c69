#pragma once
// The whole chart of a patient: every chart note, visit, prescription and referral
// in time order, each in its own colour, as one formatted text. The entries are
// read from the database, sorted by their time values and rendered into runs of
// formatted text; the same runs fill the chart window's rich-text view and the RTF
// file that is printed or burned to CD.
#include "platform/db/database.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace ui {
class RichTextView;
}
namespace core {
class DtpTable;
}

namespace chart {

// The day of a time value that holds a time of day only (a visit whose date is no
// date): such values sort before every dated entry and print no day line.
inline const QDate noDay{1899, 12, 30};

struct ChartEntry {
    enum Kind : int { Note = 1, Visit = 2, Prescription = 3, Referral = 4 };
    // The sort key; nothing for a note without a date.
    std::optional<QDateTime> time;
    int kind = Note;
    // Texts by column (3 to 27), empty when the source held nothing.
    std::array<QString, 28> column;
    // A visit's procedure lines, in the order found (every one of them).
    QStringList procedures;
};

// A visit whose date is no date: told once per build, with its entry kept.
struct BadVisitDate {
    QString datum;
    QString br;
};

struct WholeChartSource {
    QString patientId;  // the chart's patient (numeric text)
};

// Reads every entry of the patient. A visit Datum with a trailing full stop
// ("07.03.17.") is written back cut to its first eight characters. Visits whose
// date is no date are listed in badDates (their entries carry the time alone).
std::vector<ChartEntry> readChartEntries(db::Database& pelko, const QString& patientId, const core::DtpTable& dtp,
                                         std::vector<BadVisitDate>* badDates = nullptr);

// The exchange sort: for every i and every j, entries i and j change places when
// the time value of i is less than that of j. A missing value compares as neither
// less nor greater.
void sortChartEntries(std::vector<ChartEntry>& entries);

// One piece of formatted text.
struct Run {
    QString text;
    QColor colour;
    double size = 11;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft;
};

struct ChartHeader {
    QString practiceName, practiceCode;
    QString doctorFirstName, doctorSurname, doctorCode;
    QString patientFirstName, patientSurname, birthDate;
};

std::vector<Run> renderWholeChart(const ChartHeader& header, const std::vector<ChartEntry>& entries);

// The runs into the rich-text view (emptied first), or into an RTF document.
void fillRichText(ui::RichTextView& view, const std::vector<Run>& runs);
QByteArray wholeChartRtf(const std::vector<Run>& runs);
bool saveWholeChartRtf(const std::vector<Run>& runs, const QString& path, QString* error = nullptr);

// The colours of the whole chart.
namespace chartcolour {
inline const QColor note{0, 192, 192};
inline const QColor visit{0, 192, 0};
inline const QColor prescription{128, 0, 128};
inline const QColor referral{192, 64, 0};
inline const QColor label{96, 96, 96};
inline const QColor value{0, 0, 128};
inline const QColor tooth{255, 0, 0};
}  // namespace chartcolour

}  // namespace chart
