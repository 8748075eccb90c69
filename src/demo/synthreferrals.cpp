// The referral log of the synthetic practice: paper and e-referrals of the
// practice's patients to a handful of activities, spread over a span of days.
#include "demo/synthpractice.h"

#include <QStringList>
#include <array>

namespace synth {

namespace {

struct Activity {
    const char* code;
    const char* name;
};
const std::array<Activity, 10> activities = {{
    {"1060000", "Maksilofacijalna kirurgija"},
    {"1030000", "Otorinolaringologija"},
    {"1100000", "Oralna kirurgija"},
    {"1110000", "Ortodoncija"},
    {"1120000", "Parodontologija"},
    {"1130000", "Bolesti zubi i endodoncija"},
    {"1140000", "Stomatološka protetika"},
    {"2200000", "Dentalna radiologija"},
    {"3010000", "Medicinska mikrobiologija s parazitologijom"},
    {"4010000", "Medicinska biokemija"},
}};
const std::array<const char*, 6> diagnoses = {"K04.0", "K04.5", "K05.3", "K07.3", "K08.1", "K10.2"};
// Kind numbers as the log keeps them, the usual ones more often; -1 is a paper
// referral written without a kind.
const std::array<int, 16> kinds = {0, 0, 0, 0, 2, 2, 1, 3, 4, 7, 7, 9, 10, 11, 5, -1};

}  // namespace

void fillReferralLog(db::Database& pelko, int rows, const QDate& first, const QDate& last, quint64 seed)
{
    quint64 s = seed * 0x9E3779B97F4A7C15ULL + 7;
    auto next = [&s] {
        quint64 z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    auto below = [&next](qint64 n) { return qint64(next() % quint64(n)); };
    const qint64 days = first.daysTo(last) + 1;
    const qint64 patients = qMax<qint64>(1, pelko.scalar("SELECT count(*) FROM Popis").toInt());

    db::Transaction tx(pelko);
    pelko.exec("DELETE FROM Uputnice");
    db::Statement st(pelko, "INSERT INTO Uputnice (SifPac, Datum, SifraDjel, Djelatnost, Ustanova, Dg, "
                                   "DgOpis, TraziSe, VrUp, Napomena, Oznaka) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, '', ?)");
    for (int i = 0; i < rows; ++i) {
        const Activity& a = activities[size_t(below(qint64(activities.size())))];
        const int kind = kinds[size_t(below(qint64(kinds.size())))];
        st.bindAll({1 + below(patients), db::Value(first.addDays(below(days))), QString::fromLatin1(a.code),
                    QString::fromUtf8(a.name), QString(), QString::fromLatin1(diagnoses[size_t(below(6))]),
                    QStringLiteral("Pregled i mišljenje"), kind, kind == -1 || below(3) == 0 ? 0 : 1});
        st.step();
        st.reset();
    }
    tx.commit();
}

}  // namespace synth
