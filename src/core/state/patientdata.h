#pragma once
// The current patient's register row (40 slots), filled when a patient is chosen.
// Slots 1 to 30 are the register's fields 1 to 30; slot numbers are fixed because
// other modules name the entries by number.
#include "platform/db/value.h"

#include <QString>
#include <array>

namespace core {

class PatientData {
public:
    static constexpr int size = 40;
    enum Slot : int {
        PatientId = 0,
        Surname = 1,
        FirstName = 2,
        BirthDate = 3,
        Sex = 4,                      // "M" or "Ž"
        Mbo = 5,                      // nine digits
        Jmbg = 6,
        InsuredNumber = 7,            // eleven digits
        ObligationNumber = 8,
        BranchOffice = 9,
        InsuranceCategory = 10,       // "H" for a convention patient
        InsuranceBasis = 11,
        Holder = 12,
        Street = 13,
        City = 14,
        PostalCode = 15,
        Telephone = 16,
        CoPaymentExempt = 21,
        ExemptionCode = 22,
        SupplementaryMark = 25,       // true is -1
        SupplementaryCardNumber = 26,
        SupplementaryValidTo = 27,
        ConventionCountry = 28,       // three letters
        ConventionNumber = 29,
        ConventionIndicator = 30,
        OrganDonor = 31,              // register field 38
        BloodDonor = 32,              // register field 39 (DDK)
        Oib = 33,                     // register field 65
        PolicyActive = 34,            // register field 66, Null kept
        ChosenDoctorA = 35,           // register field 67
        LastInsurerInfoDate = 36,     // register field 68, Null kept
        ChosenDoctorB = 37,           // register field 69
        Landline = 38,                // FiksTel
        Mobile = 39,                  // MobTel
    };

    PatientData() { slots_.fill(db::Value(QString())); }

    db::Value& operator[](int slot) { return slots_.at(size_t(slot)); }
    const db::Value& operator[](int slot) const { return slots_.at(size_t(slot)); }
    QString text(int slot) const { return (*this)[slot].toString(); }

    const db::Value& patientId() const { return (*this)[PatientId]; }
    QString surname() const { return text(Surname); }
    QString firstName() const { return text(FirstName); }
    const db::Value& birthDate() const { return (*this)[BirthDate]; }
    QString sex() const { return text(Sex); }
    QString mbo() const { return text(Mbo); }
    QString insuredNumber() const { return text(InsuredNumber); }
    QString branchOffice() const { return text(BranchOffice); }
    QString insuranceCategory() const { return text(InsuranceCategory); }
    QString street() const { return text(Street); }
    QString city() const { return text(City); }
    QString telephone() const { return text(Telephone); }
    QString exemptionCode() const { return text(ExemptionCode); }
    const db::Value& supplementaryMark() const { return (*this)[SupplementaryMark]; }
    QString supplementaryCardNumber() const { return text(SupplementaryCardNumber); }
    const db::Value& supplementaryValidTo() const { return (*this)[SupplementaryValidTo]; }
    QString conventionCountry() const { return text(ConventionCountry); }
    QString conventionNumber() const { return text(ConventionNumber); }
    QString conventionIndicator() const { return text(ConventionIndicator); }
    const db::Value& organDonor() const { return (*this)[OrganDonor]; }
    const db::Value& bloodDonor() const { return (*this)[BloodDonor]; }
    QString oib() const { return text(Oib); }
    const db::Value& policyActive() const { return (*this)[PolicyActive]; }
    const db::Value& lastInsurerInfoDate() const { return (*this)[LastInsurerInfoDate]; }
    QString landline() const { return text(Landline); }
    QString mobile() const { return text(Mobile); }

private:
    std::array<db::Value, size> slots_;
};

}  // namespace core
