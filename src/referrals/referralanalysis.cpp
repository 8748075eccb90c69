#include "referrals/referralanalysis.h"

#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

#include <QHash>
#include <array>
#include <map>

namespace referrals {

namespace {

const std::array<const char*, 12> countedKinds = {"A1", "A2", "A3", "A4", "A5", "B1",
                                                  "B2", "C1", "C2", "C3", "D1", "D2"};

// Where the activity's name stands in its line: after 16 characters.
constexpr int nameColumn = 16;

struct Activity {
    qint64 count = 0;
    QString name;          // of the earliest referral that has a kind
    QString anyName;       // of the earliest referral at all
    bool named = false;
    bool anyNamed = false;
};

struct TextOrder {
    bool operator()(const QString& a, const QString& b) const { return oldtext::compare(a, b) < 0; }
};

}  // namespace

QStringList issuedReferralReport(db::Database& pelko, const QDate& from, const QDate& to, const QString& practiceName)
{
    // Every referral of the period in the order of issue, with its kind's code (Null
    // when its kind number has no kind). The upper end is the day after the period,
    // so that the last day counts whatever time of day a row carries.
    db::Statement rows = pelko.prepare(QStringLiteral(
        "SELECT coalesce(u.SifraDjel, ''), u.Djelatnost, k.Vrsta, k.Broj IS NOT NULL "
        "FROM Uputnice u LEFT JOIN VrstaUputnice k ON k.Broj = u.VrUp "
        "WHERE u.Datum >= ? AND u.Datum < ? ORDER BY u.Datum, u.ID"));
    rows.bindAll({db::Value(from), db::Value(to.addDays(1))});

    std::array<qint64, countedKinds.size()> kindCounts{};
    // By code, in the database's text order (letter case does not count).
    std::map<QString, Activity, TextOrder> activities;
    QHash<QString, size_t> kindIndex;
    for (size_t i = 0; i < countedKinds.size(); ++i) kindIndex.insert(QString::fromLatin1(countedKinds[i]), i);
    // Each code found once in the ordered map; its rows after the first go by the
    // code as written, and a name is read only while the activity still lacks one.
    QHash<QString, Activity*> byCode;
    while (rows.step()) {
        const QString code = rows.column(0).toString();
        Activity*& found = byCode[code];
        if (!found) found = &activities[code];
        Activity& a = *found;
        const bool hasKind = rows.column(3).toBool();
        ++a.count;
        if (!a.anyNamed) {
            a.anyName = rows.column(1).toString();
            a.anyNamed = true;
        }
        if (hasKind && !a.named) {
            a.name = rows.column(1).toString();
            a.named = true;
        }
        if (!hasKind) continue;
        const auto k = kindIndex.constFind(rows.column(2).toString());
        if (k != kindIndex.constEnd()) ++kindCounts[*k];
    }

    QStringList lines;
    lines << practiceName << QString()
          << QStringLiteral("Pregled izdatih uputnica u razdoblju od ") + fmt::shortDate(from) + QStringLiteral(" do ") +
                 fmt::shortDate(to)
          << QString() << QStringLiteral("Pregled po vrsti uputnice") << QString();
    qint64 total = 0;
    for (size_t i = 0; i < countedKinds.size(); ++i) {
        lines << QString::fromLatin1(countedKinds[i]) + QStringLiteral(": ") + QString::number(kindCounts[i]);
        total += kindCounts[i];
    }
    lines << QString() << QString() << QStringLiteral("Pregled po djelatnosti upućivanja") << QString();
    for (const auto& [code, a] : activities) {
        const QString head = code + QStringLiteral(": ") + QString::number(a.count);
        const QString name = a.named ? a.name : a.anyName;
        if (head.size() > nameColumn)
            lines << head << QString(nameColumn, u' ') + name;
        else
            lines << head.leftJustified(nameColumn, u' ') + name;
    }
    lines << QString() << QStringLiteral("Ukupno uputnica: ") + QString::number(total);
    return lines;
}

void analyseIssuedReferrals()
{
    if (!core::askPeriod()) return;
    const core::SharedState& s = core::state();
    QStringList lines;
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        lines = issuedReferralReport(pelko, s.periodFrom, s.periodTo, s.practiceData.practiceName());
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Pregled uputnica nije moguć: evidencija uputnica nije dostupna.\n\n") + e.message(),
                QStringLiteral("Greška"), ui::Icon::Warning);
        return;
    }
    core::showTempReport(lines);
}

}  // namespace referrals
