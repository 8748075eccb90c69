#pragma once
// What the national insurer answered today about the current patient, read from
// the companion's answer tables, and the register update that copies that answer
// into the patient's row when the answer window is left.
#include "core/state/patientdata.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace insurance {

// One piece of the display: text written with the size, weight and colour set before it.
struct StyledRun {
    QString text;
    double size = 10;
    bool bold = false;
    QColor color = Qt::black;
    bool operator==(const StyledRun&) const = default;
};

// The values of the shown answer that the register update needs. Slots as the
// answer window numbers them: 0 first name, 1 surname, 2 MBO, 3 OIB, 5 supplementary
// policy number, 6 its last day and 14 its first day (yyyy-mm-dd), 7 insured-person
// number (office "/" number), 8 regional office, 9 category, 10 basis, 11 chosen dental
// doctor, 12 chosen general practitioner; slot 4 is not used, slot 13 is `veteran`.
struct InsurerAnswerValues {
    std::array<QString, 15> slot{};
    bool veteran = false;
    // Set only when an answer of today was shown: the register is written only then.
    bool answerShown = false;
};

struct InsurerInfoDisplay {
    std::vector<StyledRun> runs;
    InsurerAnswerValues values;
    QString plainText() const;
};

// The display of the answer window for the patient in `patient`, as of `today`.
// Opens kovradb.mdb and Lista.mdb of the current folder; a database that cannot be
// read is told in the display itself.
InsurerInfoDisplay readInsurerInfo(const core::PatientData& patient, const QDate& today);

// Writes the shown answer into the Popis row `patientId` when the row is the same
// person (both names, or the nine-digit MBO). Nothing is written when no answer was
// shown. `doctorCode` is the practice doctor's code. True when a row was written.
bool updateRegisterFromInsurerInfo(qint64 patientId, const InsurerAnswerValues& values, const QString& doctorCode,
                                   const QDate& today);

}  // namespace insurance
