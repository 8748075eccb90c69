#pragma once
// The national e-booking: the checks of the patient's and the practice's data, the
// e-referral that a booking needs, and the one web address handed to the browser.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace referrals {

// Street and house number of the register's one address text: the house number is
// the first digit among the last five characters and what follows (at most five
// characters); without one, the whole text is the street and the number is "0".
std::pair<QString, QString> splitStreet(const QString& address);

// What the window shows and the user typed, as the address takes it.
struct EBookingFields {
    QString surname, firstName, birth, mbo, sex, postalCode, region, procedure, doctorMbo, place, street,
        houseNumber, practiceCode, phone;
    QString diagnosis;   // upper case
    QString wishedDate;  // dd.mm.yy or empty
    QString practicePhone;
    bool practicePhoneMissing = false;  // the practice data hold no phone (Null)
    QString officeCode;  // the practice's regional office (area prefix of a six-digit phone)
    QString referralId, referralType;
};

// Percent-encodes the UTF-8 bytes of every character other than the ASCII letters,
// the digits, ".", "-" and "_".
QString encodeQueryValue(const QString& v);

// The practice's phone in international form ("" when it cannot be told).
QString internationalPracticePhone(const QString& phone, const QString& officeCode);

// The birth date as the address sends it (dd.mm.yyyy), read by the program's one
// reader of two-digit years.
QString bookingBirthDate(const QString& birth, const QDate& today);

// The whole address: base ("https://host:32859/narucivanje" or the test one), the
// review path when no procedure code of four digits is given, then the query.
QString eBookingAddress(const QString& base, const EBookingFields& f, const QDate& today);

// The first failing check of the data before a booking, as its message; nothing when
// all pass. `production` adds the VPN check (`vpnReady`).
std::optional<QString> checkBookingData(const EBookingFields& f, bool production, bool vpnReady);

// The newest e-referral of the patient for an activity, and whether the network took it.
struct ReferralCheck {
    enum Outcome { Ok, None, Old, NotSent, NotAccepted, Cancelled } outcome = None;
    QString id, type;      // identifier and type code (Ok and Old)
    QString activity;      // the referral's activity (Old)
    QStringList messages;  // what to tell, in order (refusals)
};
ReferralCheck checkReferral(const QString& mbo, const QString& activity, const QDate& today);

// The line the log Enarucivanja.pel gets for an opened address.
QString bookingLogLine(const QDateTime& now, const QString& address);

}  // namespace referrals
