#pragma once
// The private invoices and offers apart from their windows: what makes the two
// registers differ, the writes that other workstations may race, the checks of
// typed dates and numbers, and the monthly list of issued invoices.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace priv {

// What makes the offer window differ from the invoice window.
struct DocumentKind {
    const char* windowName;
    const char* caption;
    const char* documentTable;
    const char* itemTable;
    int prefixSlot;             // practiceData slot of the number prefix
    const char* createCaption;  // Command3
    const char* printCaption;   // Command1
    bool mergesByDate;          // an item already there is raised only on the same date
    int procedureWidths[3];     // procedure grid, columns 1 to 3, twips
    bool monthlyList;           // menu priksvihracumj
    const char* numberText;     // slot 5 of the printout
    bool printsAddress;         // slots 16 and 17 of the printout
    double nameX;               // item names on the printout
    bool splitsLongNames;       // a long procedure name takes two lines
};

const DocumentKind& invoiceKind();
const DocumentKind& offerKind();

// Document columns by position.
namespace doc {
enum : int { Id = 0, Number = 1, Prefix = 2, PatientId = 3, Date = 4, PatientName = 5, BirthDate = 6,
             Diagnosis = 7, Amount = 8, Year = 9, Mark = 10, Printed = 11, Institution = 12 };
}
// Item columns by position.
namespace item {
enum : int { Key = 0, DocumentId = 1, Date = 2, Code = 3, Price = 4, Quantity = 5 };
}

inline const QString badDateText =
    QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)");

// A date typed into the date box: "dd.mm.gg" naming a real day. Invalid otherwise.
QDate boxDate(const QString& text);

struct NewDocument {
    QString prefix;
    qint64 patientId = 0;
    QDate date;
    QString patientName;  // surname, blank, first name
    QString birthDate;    // as the visit shows it
    QString diagnosis;
    int year = 0;         // business year
};

// Adds a document with the next number of its business year, read and used in one
// immediate transaction. The new key; 0 when the year has no number left.
qint64 addDocument(db::Database& pelko, const DocumentKind& kind, const NewDocument& d);

// The number typed when renumbering: empty text is 0; anything but a whole number
// from 0 to 32767 is refused (nothing).
std::optional<int> typedDocumentNumber(const QString& answer);

// The sum of price times quantity of a document's items; 0 when it has none.
double documentTotal(db::Database& pelko, const DocumentKind& kind, const db::Value& id);

// The monthly list of issued invoices for a month typed "mm.gggg": its lines, or
// none when no invoice is dated in that month.
struct PracticeLines {
    QString name, doctor, address, telephone, giro, oib;
};
QStringList monthlyListLines(db::Database& pelko, const QString& month, const PracticeLines& practice);

}  // namespace priv
