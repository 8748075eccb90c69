#pragma once
// The school excuse note and the medical certificate, drawn item by item on the
// current printer in millimetres.
#include <QString>

namespace documents {

enum class ExcuseDocument { ExcuseNote = 0, Certificate = 1 };

// The document's lines as the window holds them.
struct ExcuseTexts {
    QString practiceName;  // at the top, above the rules
    QString line1, line2, line3;  // the three lines below the title
    QString finding;       // the certificate's wrapped paragraph
    QString placeAndDate;
    QString doctor;
};

// Sets up the current printer (A4 where it takes it, portrait, "Times New Roman
// CE" in the window-text colour, the origin at the page's corner) and draws the
// document. The caller ends it.
void drawExcuseDocument(ExcuseDocument document, const ExcuseTexts& t);

// The sex-dependent words: "Ž" (exactly) gives the feminine forms, anything else
// the masculine ones.
struct ExcuseWords {
    QString pupil, wasIll, couldNotAttend, patient, wasExamined;
};
ExcuseWords excuseWords(const QString& sex);

}  // namespace documents
