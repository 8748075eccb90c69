#pragma once
// The practice, doctor and nurse data that every window reads (41 slots). Other
// modules name an entry by its slot number, so the numbers below are fixed; the
// named accessors read the same slots.
#include "platform/db/value.h"

#include <QString>
#include <array>

namespace core {

class PracticeData {
public:
    static constexpr int size = 41;
    enum Slot : int {
        PracticeName = 0,            // OpciUstanova 0 NazivUstanove
        PracticeAddress = 1,         // 1 AdresaOrdinacije
        Giro = 2,                    // 2 Ziro (account or IBAN)
        RegistrationNumber = 3,      // 3 MBUstanove
        ActivityCode = 4,            // 4 SifraDjelatnosti
        Place = 5,                   // 5 Mjesto
        ActivityName = 6,            // 6 NazivDjelatnosti
        OfficeName = 7,              // 7 NazivPU (the insurer's regional office)
        OfficeCode = 8,              // 8 SifraPU, three digits
        OfficeAddress = 9,           // 9 AdresaPU
        PersonalInvoicePrefix = 10,  // 10 PredbrojOsRac
        WorkInjuryInvoicePrefix = 11,  // 11 PredbrojZZR
        PointValue = 12,             // 12 VrijednostBoda
        PracticeCode = 13,           // 13 SifraUstanove, nine digits
        PlaceLocative = 14,          // 14 LokativMjesta
        PrivateInvoicePrefix = 15,   // 15 PredbrojPrivatni
        TechnicianPointValue = 16,   // 21 VrijednostBodaTehn (Null gives 0)
        ProstheticInvoicePrefix = 17,  // 20 PredbrojProtRac (Null kept)
        OfferPrefix = 18,            // 22 PredbrojPonude (Null kept)
        // 19 to 23 are never written.
        Oib = 24,                    // OIB
        DoctorFirstName = 25,        // OpciDrSr 0
        DoctorSurname = 26,          // OpciDrSr 1
        DoctorCode = 27,             // OpciDrSr 2
        NurseFirstName = 28,         // OpciDrSr 3
        NurseSurname = 29,           // OpciDrSr 4
        NurseCode = 30,              // OpciDrSr 5
        StartupPassword = 31,        // OpciUstanova 25 Zap
        Telephone = 32,              // OpciUstanova 17 Telefon (Null kept)
        IdentifierRoot = 33,         // KovragentSvojstva 0 (Null kept)
        Street = 34,                 // Ulica (Null kept)
        HouseNumber = 35,            // Kbr (Null kept)
        PostalCode = 36,             // PostanskiBroj (Null kept)
        DoctorMbo = 37,              // OpciDrSr MBODr
        PremisesMark = 38,           // OznProstora
        CashRegisterMark = 39,       // OznBlagajne
        OfficeCity = 40,             // city of the regional office, from slot 8
    };

    PracticeData() { slots_.fill(db::Value(QString())); }

    // By slot number, as the other modules name the entries; throws
    // std::out_of_range outside 0..40.
    db::Value& operator[](int slot) { return slots_.at(size_t(slot)); }
    const db::Value& operator[](int slot) const { return slots_.at(size_t(slot)); }
    QString text(int slot) const { return (*this)[slot].toString(); }

    QString practiceName() const { return text(PracticeName); }
    QString practiceAddress() const { return text(PracticeAddress); }
    QString giro() const { return text(Giro); }
    QString registrationNumber() const { return text(RegistrationNumber); }
    QString activityCode() const { return text(ActivityCode); }
    QString place() const { return text(Place); }
    QString activityName() const { return text(ActivityName); }
    QString officeName() const { return text(OfficeName); }
    QString officeCode() const { return text(OfficeCode); }
    QString officeAddress() const { return text(OfficeAddress); }
    QString personalInvoicePrefix() const { return text(PersonalInvoicePrefix); }
    QString workInjuryInvoicePrefix() const { return text(WorkInjuryInvoicePrefix); }
    const db::Value& pointValue() const { return (*this)[PointValue]; }
    QString practiceCode() const { return text(PracticeCode); }
    QString placeLocative() const { return text(PlaceLocative); }
    QString privateInvoicePrefix() const { return text(PrivateInvoicePrefix); }
    const db::Value& technicianPointValue() const { return (*this)[TechnicianPointValue]; }
    const db::Value& prostheticInvoicePrefix() const { return (*this)[ProstheticInvoicePrefix]; }
    const db::Value& offerPrefix() const { return (*this)[OfferPrefix]; }
    QString oib() const { return text(Oib); }
    QString doctorFirstName() const { return text(DoctorFirstName); }
    QString doctorSurname() const { return text(DoctorSurname); }
    QString doctorCode() const { return text(DoctorCode); }
    QString nurseFirstName() const { return text(NurseFirstName); }
    QString nurseSurname() const { return text(NurseSurname); }
    QString nurseCode() const { return text(NurseCode); }
    QString startupPassword() const { return text(StartupPassword); }
    const db::Value& telephone() const { return (*this)[Telephone]; }
    const db::Value& identifierRoot() const { return (*this)[IdentifierRoot]; }
    const db::Value& street() const { return (*this)[Street]; }
    const db::Value& houseNumber() const { return (*this)[HouseNumber]; }
    const db::Value& postalCode() const { return (*this)[PostalCode]; }
    QString doctorMbo() const { return text(DoctorMbo); }
    QString premisesMark() const { return text(PremisesMark); }
    QString cashRegisterMark() const { return text(CashRegisterMark); }
    QString officeCity() const { return text(OfficeCity); }

private:
    std::array<db::Value, size> slots_;
};

}  // namespace core
