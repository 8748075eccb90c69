#pragma once
// What every file for the insurer or its portal needs before it is written: the
// practice's codes that go into its name and header, and a serial number that fits
// the digits of its name. Each check tells the user what is wrong; the caller then
// writes nothing.
#include <QString>

#include <optional>

namespace core {

class PracticeData;

// The codes of the practice data a file carries.
enum InsurerCode : unsigned {
    PracticeCodeNeeded = 1,  // the practice's code (slot 13)
    OfficeCodeNeeded = 2,    // the insurer's regional office (slot 8)
    DoctorCodeNeeded = 4,    // the doctor's code (slot 27)
};

// One sentence for each needed code that is empty (blanks count as empty), and
// where it is entered; empty when every needed code is there.
QString missingInsurerCodes(const PracticeData& practice, unsigned needed);

// Shows the missing codes of the shared practice data; true when none is missing.
bool insurerCodesPresent(unsigned needed);

// The serial number typed for a file's name, as the name's `digits` digits with
// leading zeros; nothing when it is not a whole number from 1 to the largest that
// fits (blanks around it are allowed).
std::optional<QString> fileSerial(const QString& typed, int digits = 4);

// fileSerial, telling the user when the number does not fit.
std::optional<QString> acceptedFileSerial(const QString& typed, int digits = 4);

}  // namespace core
