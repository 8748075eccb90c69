/*
 * Keeps the e-referral kinds as a fixed table of captions paired with log numbers. It builds the
 * caption list shown to the user, maps a list position back to its number, and writes one row per
 * paper referral into Uputnice of Pelko.mdb.
 */
#include "referrals/referrallog.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"

#include <array>

namespace referrals {

namespace {
// The kinds of the e-referral list and the log number of each, side by side.
struct Kind {
    const char* caption;
    int number;
};
// The log numbers are not in list order (A4 is 9, B1 is 3). A list position must therefore go
// through referralKindNumber and never be stored as the number itself.
const std::array<Kind, 12> kinds = {{
    {"A1 Konzilijarni pregled", 0},
    {"A2 Kontrolni konzilijarni pregled", 1},
    {"A3 Dijagnostička pretraga", 2},
    {"A4 Drugo mišljenje prema indikaciji izabr. liječnika", 9},
    {"A5 Konzultacije (uputnica bez osigurane osobe)", 10},
    {"B1 Bolničko liječenje", 3},
    {"B2 Ponavljajuće bolničko liječenje", 11},
    {"C1 Pregled i cjelovita obrada u specijalističkoj zdr. zaštiti", 4},
    {"C2 Pregled i obrada kroz objedinjeni hitni  bolnički prijem", 5},
    {"C3 Prijeoperativna obrada za nepokretne ili teško pokr. pac.", 6},
    {"D1 Ambulantno liječenje", 7},
    {"D2 Dnevna bolnica", 8},
}};
}  // namespace

const QStringList& referralKinds()
{
    // Built once on the first call from the table, so the captions keep the table's order and line
    // up with the positions that referralKindNumber takes.
    static const QStringList captions = [] {
        QStringList l;
        for (const Kind& k : kinds) l << QString::fromUtf8(k.caption);
        return l;
    }();
    return captions;
}

int referralKindNumber(int listPosition)
{
    // Both ends are guarded, so the -1 of an unselected list gives -1 back.
    if (listPosition < 0 || listPosition >= int(kinds.size())) return -1;
    return kinds[size_t(listPosition)].number;
}

void logPaperReferral(const ReferralLogFields& f)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    // Each call opens Pelko.mdb itself and inserts one row without a transaction. The twelfth
    // parameter is the shared new-record marker, cast to int so the column receives a number.
    pelko.exec(QStringLiteral("INSERT INTO Uputnice (SifPac, Datum, SifraDjel, Djelatnost, Ustanova, Dg, DgOpis, "
                              "TraziSe, VrUp, Napomena, NapomenaTerapija, Oznaka) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {f.patientId, db::Value(f.day), f.activityCode, f.activityName, f.institutionName, f.diagnosis,
                f.diagnosisText, f.requested, f.kind, f.note, f.therapyNote, int(core::newRecordByte)});
}

}  // namespace referrals
