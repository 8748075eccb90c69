#pragma once
// Fields 0 to 29 of the customisation row (table Prilagodba), copied as they are,
// Null kept. The print engine reads the paper centring and the form offsets in
// millimetres; the prosthetic invoices read the default number of copies.
#include "platform/db/value.h"

#include <QString>
#include <array>

namespace core {

class CustomisationData {
public:
    static constexpr int size = 30;
    enum Slot : int {
        PaperCentred = 1,            // Laserski: true (-1) centres the paper
        RedPrescriptionLR = 6,       // CrvRpLD
        WhitePrescriptionLR = 8,     // BijRpLD
        RedReferralLR = 9,           // CrvUpLD
        WhiteReferralLR = 10,        // BijUppLD (white and laboratory referrals)
        RedPrescriptionUD = 11,      // CrvRpGD
        WhitePrescriptionUD = 13,    // BijRpGD
        RedReferralUD = 14,          // CrvUpGD
        WhiteReferralUD = 15,        // BijUpGD
        TravelOrderLR = 26,          // PutnalLD
        ProstheticCopies = 29,       // BrojProtetski
    };

    CustomisationData() { slots_.fill(db::Value(QString())); }

    db::Value& operator[](int slot) { return slots_.at(size_t(slot)); }
    const db::Value& operator[](int slot) const { return slots_.at(size_t(slot)); }

    bool paperCentred() const { return (*this)[PaperCentred].toBool(); }
    double redPrescriptionLR() const { return (*this)[RedPrescriptionLR].toDouble(); }
    double redPrescriptionUD() const { return (*this)[RedPrescriptionUD].toDouble(); }
    double whitePrescriptionLR() const { return (*this)[WhitePrescriptionLR].toDouble(); }
    double whitePrescriptionUD() const { return (*this)[WhitePrescriptionUD].toDouble(); }
    double redReferralLR() const { return (*this)[RedReferralLR].toDouble(); }
    double redReferralUD() const { return (*this)[RedReferralUD].toDouble(); }
    double whiteReferralLR() const { return (*this)[WhiteReferralLR].toDouble(); }
    double whiteReferralUD() const { return (*this)[WhiteReferralUD].toDouble(); }
    double travelOrderLR() const { return (*this)[TravelOrderLR].toDouble(); }
    const db::Value& prostheticCopies() const { return (*this)[ProstheticCopies]; }

private:
    std::array<db::Value, size> slots_;
};

}  // namespace core
