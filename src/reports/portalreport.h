#pragma once
// The monthly report file for the insurer's portal ("Mjesečno izvješće za portal"):
// every insured visit of a month is checked first, then written as one "00" header,
// one "04" record per day with visits, one "08" record per procedure code of a
// visit, the monthly "09" record of DM018 and one "09" per group procedure, and
// the file is handed to the portal window. The insurer pays from this file and
// reads it by position: a field never holds a ":" or a line break, and a run that
// cannot write every record writes no file at all.
#include "reports/reporthelpers.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace reports {

// What the practice puts into the header.
struct PortalReportHead {
    QString practiceCode;  // practice data 13
    QString officeCode;    // practice data 8, the insurer's regional office
    QString doctorCode;    // practice data 27
    QString holderCode;    // line 2 of the holder file, else the doctor's code
};

// The records of the month's file, or the reason (in Croatian, naming the visit or
// row) why none can be written. failedBr names the visit to show, when one is
// at fault.
//
// The month's insured visits are read once, in the order of their number. Each is
// checked first; the first that fails stops the run. A visit without exemption,
// card or co-payment of 10 kn takes the card of the register when it is valid on
// the visit's day: the card is saved into the visit at once, and stays saved when
// a later visit stops the run. A visit that passes gives its day and procedure
// records; a fault in them writes no file, but the visits after it are still
// checked.
struct PortalRecords {
    std::vector<QStringList> records;
    QString message;
    qint64 failedBr = 0;
};
// typedMonth is the six digits MMGGGG.
PortalRecords monthlyPortalRecords(db::Database& pelko, const QString& typedMonth, const PortalReportHead& head,
                                   const QDate& today);

// The file's name: the practice code, "_mjizv_", the six typed digits, ".unl".
QString monthlyPortalFileName(const QString& practiceCode, const QString& typedMonth);

// The whole run of the menu item: the month asked, the visit being edited saved,
// the check, the file written into Arhiva/HZZO (an older one of the same month
// kept under its stamped name) and handed to the portal window.
void monthlyPortalReport();

}  // namespace reports
