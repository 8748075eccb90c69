#pragma once
// What came back for the practice's e-referrals, read as plain data for the windows
// that show it: today's e-referrals of a patient with the network's answers, the
// state and procedures of one e-referral, and the specialists' finding files.
//
// Every state follows one rule: a queue row with Exception filled has failed (red);
// one without RequestId, or without an acknowledgement yet, is pending (black); an
// acknowledgement "Accepted" is green, any other code red; a confirmed cancellation
// is purple.
#include "platform/db/database.h"
#include "platform/db/keptconnection.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <vector>

namespace ui {
class RichTextView;
}

namespace referrals {

inline const QColor pendingColour(0, 0, 0);
inline const QColor refusedColour(255, 0, 0);
inline const QColor acceptedColour(0, 128, 0);
inline const QColor cancelRequestedColour(0, 0, 255);
inline const QColor cancelledColour(128, 0, 128);

// A piece of text in its colour; line ends inside are CR LF.
struct ColouredText {
    QString text;
    QColor colour;
    bool operator==(const ColouredText&) const = default;
};
using ColouredTexts = std::vector<ColouredText>;

// Writes the pieces into the box, emptied first, in "Courier New CE" 10.
void showColoured(ui::RichTextView* box, const ColouredTexts& pieces);

// The e-referrals issued strictly after midnight of today for the patient whom the
// send named by this identifier (IdentifikacijskiBroj), oldest first, one line each
// in the colour of its answer: a failed one with " - Greška " and the exception
// text, a refused one with " - Greška " and the error's text, an accepted one with
// " - Accepted " and then its cancellation lines (blue when requested, red when
// confirmed). Activity names come from Djelatnosti of pelko. An empty identifier
// lists nothing. Database errors go to the caller. The list is polled while its
// page shows, so both files are read through connections kept open.
ColouredTexts sentReferralLines(db::KeptConnection& kovradb, db::KeptConnection& pelko, const QString& identifier,
                                const QDate& today);

// The state of one e-referral as the findings window shows it.
struct ReferralDetails {
    ColouredTexts pieces;  // the procedures in the state colour, then the cancelled mark
    QString activityName;  // empty when the code is not in Djelatnosti
    bool cancelled = false;
};
inline const QString cancelledMark = QStringLiteral("***** S T O R N I R A N O *****");
ReferralDetails referralDetails(db::Database& kovradb, db::Database& pelko, qint64 referralId,
                                const QString& activityCode);

// The queue row of an e-referral (whatever suffix its type was sent with); Null
// values when there is none.
struct ReferralQueueRow {
    bool exists = false;
    QString exception;
    QString requestId;
};
ReferralQueueRow referralQueueRow(db::Database& kovradb, qint64 referralId);

// One file of the finding folder, as the list of all files shows it.
struct FindingFile {
    QString modified;  // "dd.MM.yy  HH.mm.ss"
    QString stamp;     // characters 10 to 21 of the name
    QString patient;   // surname, first name and birth date of the first finding of its MBO
    QString name;
    QString line() const
    {
        QString out;
        out.reserve(modified.size() + patient.size() + name.size() + 5);
        return out.append(modified).append(u"   ").append(patient).append(u"  ").append(name);
    }
};
inline const QString findingFolderName = QStringLiteral("SKZZnal");
// Every file of the folder with its patient text, in ascending order of column 1
// (the stamp) or 2 (the patient text; an empty one first), comparing character
// codes. A missing folder gives no rows.
std::vector<FindingFile> findingFiles(const QString& folder, db::Database& kovradb, int sortColumn);
// The patient's own files: names beginning with the MBO, by name. Nothing unless
// the MBO is nine digits.
QStringList patientFindingFiles(const QString& folder, const QString& mbo);

}  // namespace referrals
