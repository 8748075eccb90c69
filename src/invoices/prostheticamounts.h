#pragma once
// The six amounts of a prosthetic invoice, from its items and the prosthetic price
// list: the total, the laboratory's (technician's) share, the doctor's share that the
// capitation already pays, the participation billed to the patient or to the
// supplementary insurer, and what the basic insurance pays. Computed in double and
// rounded half away from zero to cents where the rules round.
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace invoices {

struct ProstheticInvoiceFlags {
    QString patientText;  // Pacijent: group and personal invoices are not computed
    bool exempt = false;  // OslSudj
    bool over65 = false;  // ViseOd65
    bool supplementary = false;  // Dopunsko
    QString category;     // Kat: "H" takes no capitation share
    QString indicator;    // IndikatorKonvencije: "8" bills the capitation share to the basic insurance
};

struct ProstheticItemRow {
    QString code;      // Sifra
    int quantity = 0;  // Kol
    QString elements;  // BrElem
};

struct PriceRow {
    QString code;  // DTP
    double doctor = 0;      // CijenaDr
    double technician = 0;  // CijenaTehn
    double perElement = 0;  // CijenaDL022
};

struct ProstheticAmounts {
    double total = 0;          // IznosUkupno
    double technician = 0;     // IznosTehnicar
    double capitation = 0;     // IznosGlavarina
    double participation = 0;  // Sudjelovanje, paid by the patient
    double supplementary = 0;  // IznosDopunsko
    double basic = 0;          // IznosOsnovno
};

struct AmountResult {
    enum class Kind { Computed, NotProsthetic, MissingPrice } kind = Kind::Computed;
    QString missingCode;  // the item's code without a price row
    ProstheticAmounts amounts;
};

// items in table order; prices in the list's order; elementBox: the element count
// of the item current on screen, which picks the last DM613/DM614 price row for an
// exempt patient.
AmountResult computeProstheticAmounts(const ProstheticInvoiceFlags& flags, const std::vector<ProstheticItemRow>& items,
                                      const std::vector<PriceRow>& prices, const QString& elementBox);

// The same for the stored invoice `invoiceId`: its items (ProtSkupRacuni2, in table
// order) at the prices of the list ProtRadDTPN.
AmountResult computeProstheticAmounts(db::Database& pelko, qint64 invoiceId, const ProstheticInvoiceFlags& flags,
                                      const QString& elementBox);

// The message for an item whose code has no price row.
QString missingPriceMessage(const QString& code);

}  // namespace invoices
