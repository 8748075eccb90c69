#pragma once
// The cover letter's printout: the practice, the doctor, the date and the patient
// through the layout "PopratnoPismo", then the letter's non-empty sections as
// headed paragraphs from 77 mm, continued on further pages when long.
#include <QString>
#include <array>

namespace documents {

struct CoverLetter {
    QString patientName;  // first name and surname
    QString birthDate;
    std::array<QString, 4> sections;  // anamnesis, status, diagnosis, therapy
};

// Prints the letter on the current printer and ends the document; a failure is
// told to the user. True when the letter reached the printer.
bool printCoverLetter(const CoverLetter& letter);

// The sections' headings, in their order.
QString coverLetterHeading(int section);

}  // namespace documents
