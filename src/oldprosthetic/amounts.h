#pragma once
// The amounts of an old prosthetic invoice (the insurer's rules until 1 April
// 2013): the doctor's and the technician's work at the invoice's point values,
// material at its price; a co-payment of 20 percent with a minimum and a cap
// unless the patient is exempt; the supplementary insurance pays the co-payment
// of a patient who has it; part of the doctor's work counts as paid through the
// practice's capitation; the rest goes to the basic insurance.
#include <QString>
#include <optional>
#include <vector>

namespace oldprosthetic {

// A work's row of the price list: points of the doctor and the technician, and the
// material's price, per unit.
struct WorkPrices {
    double doctorPoints = 0;
    double technicianPoints = 0;
    double material = 0;
};

struct OldProstheticItem {
    QString code;
    int quantity = 0;                  // 0 to 255
    std::optional<WorkPrices> prices;  // none: the code is missing from the price list
};

struct OldProstheticInput {
    double doctorPointValue = 0;      // PD
    double technicianPointValue = 0;  // PT
    bool exempt = false;              // exempt from co-payment
    bool over65 = false;
    bool supplementary = false;       // the supplementary insurance pays the co-payment
    QString exemptionCode;            // "70" and "56" set the capitation share of an exempt patient
    QString conventionIndicator;      // "8": no capitation share
    std::vector<OldProstheticItem> items;
};

struct OldProstheticAmounts {
    double total = 0;          // IznosUkupno
    double technician = 0;     // IznosTehnicar
    double supplementary = 0;  // IznosDopunsko
    double basic = 0;          // IznosOsnovno
    double coPayment = 0;      // Sudjelovanje
    double capitation = 0;     // IznosGlavarina
};

struct OldProstheticResult {
    OldProstheticAmounts amounts;
    // Set when the amounts cannot be computed (a work without a price): the
    // message for the user; the amounts are then not to be written.
    QString refusal;
};

OldProstheticResult computeOldProstheticAmounts(const OldProstheticInput& in);

}  // namespace oldprosthetic
