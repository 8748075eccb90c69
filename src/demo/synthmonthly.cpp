// What the monthly report to the insurer reads besides the visits, as a real
// practice has it: the supplementary card in the visits charged to the national
// supplementary insurance, exempt visits, travel orders, ambulance transports,
// aid certificates and group procedures. Drawn from a stream of its own, after
// everything else, so that every row drawn before stays as it was.
#include "demo/synthpractice.h"
#include "demo/synthrandom.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace synth {

namespace {

// "dd.MM.yy" of a visit as the ISO day of the tables' dates.
QString isoOfVisitDay(const QString& d)
{
    return d.size() == 8 ? QStringLiteral("20") + d.mid(6, 2) + u'-' + d.mid(3, 2) + u'-' + d.left(2) : QString();
}

}  // namespace

void fillMonthlyReportRows(db::Database& d, const Options& o)
{
    Stream r(o.seed ^ 0x6D6A697A76706F72ULL);
    for (const char* t : {"PutniNalog", "SanitPrijevoz", "PotvrdeOPomagalima", "SkupniPostupci"})
        if (d.hasTable(t)) d.exec(QStringLiteral("DELETE FROM ") + t);

    // The card of each co-payment charged to the supplementary insurance.
    QHash<QString, QString> cards;
    for (const auto& row : d.rows(QStringLiteral("SELECT IDPac, substr(Datum, 1, 10), BrojIskDopOs FROM "
                                                 "SudjelovanjePacijenata WHERE DopOs = 10")))
        cards.insert(QString::number(row[0].toInt()) + u'|' + row[1].toString(), row[2].toString());

    db::Statement card(d, QStringLiteral("UPDATE Pelko SET Dopunsko = ? WHERE Br = ?"));
    db::Statement exempt(d, QStringLiteral("UPDATE Pelko SET Oslobodjen = ? WHERE Br = ?"));
    const bool orders = d.hasTable(QStringLiteral("PutniNalog")) && d.hasTable(QStringLiteral("SanitPrijevoz"));
    std::unique_ptr<db::Statement> travel, transport;
    if (orders) {
        travel = std::make_unique<db::Statement>(
            d, QStringLiteral("INSERT INTO PutniNalog (Sfp, Datum, UpucujeSe, Dg, PrijevoznoSredstvo, VrstaPregleda) "
                              "VALUES (?, ?, 'KBC Rijeka', ?, 'autobus', 'A1')"));
        transport = std::make_unique<db::Statement>(
            d, QStringLiteral("INSERT INTO SanitPrijevoz (IDPac, Datum, SifraDg, Polaziste, Odrediste, Vozilo) "
                              "VALUES (?, ?, ?, 'Kuća', 'KBC Rijeka', 0)"));
    }
    db::Statement certificate(d, QStringLiteral("INSERT INTO PotvrdeOPomagalima (IDPac, God, Datum, Pacijent, Dg1) "
                                                "VALUES (?, ?, ?, ?, ?)"));
    static const char* const exemptions[] = {"55", "56", "50", "81"};
    const auto visits = d.rows(QStringLiteral("SELECT Br, ID, Datum, Dg, Ime || ' ' || Prezime FROM Pelko WHERE "
                                              "coalesce(Privatni, 0) = 0 AND ID IS NOT NULL AND ID <> '' AND Datum IS "
                                              "NOT NULL ORDER BY Br"));
    for (const auto& v : visits) {
        const qint64 br = v[0].toInt();
        const qint64 patient = v[1].toInt();
        const QString day = isoOfVisitDay(v[2].toString());
        const auto c = cards.constFind(QString::number(patient) + u'|' + day);
        // A twenty-fifth of the others are exempt from co-payment.
        const bool isExempt = r.oneIn(25);
        if (c != cards.constEnd()) {
            card.reset();
            card.bindAll({*c, br});
            card.step();
        } else if (isExempt) {
            exempt.reset();
            exempt.bindAll({QString::fromLatin1(exemptions[r.below(4)]), br});
            exempt.step();
        }
        if (orders && r.oneIn(150)) {
            travel->reset();
            travel->bindAll({patient, day, v[3]});
            travel->step();
        }
        if (orders && r.oneIn(600)) {
            transport->reset();
            transport->bindAll({patient, day, v[3]});
            transport->step();
        }
        if (r.oneIn(300)) {
            certificate.reset();
            certificate.bindAll({patient, day.mid(2, 2).toInt(), day, v[4], v[3]});
            certificate.step();
        }
    }
    // Orders of a few days without visits: counted by the report in no record.
    if (orders)
        for (QDate day = o.first; day <= o.last; day = day.addDays(1))
            if (day.dayOfWeek() == 6 && r.oneIn(8)) {
                travel->reset();
                travel->bindAll({1, day.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("K02.1")});
                travel->step();
            }

    // Group procedures: a few codes on a few working days of every month.
    static const char* const groupCodes[] = {"DM101", "DM102", "DM103", "DM104"};
    db::Statement group(d, QStringLiteral("INSERT INTO SkupniPostupci (DTP, Datum, Kolicina) VALUES (?, ?, ?)"));
    for (QDate month(o.first.year(), o.first.month(), 1); month <= o.last; month = month.addMonths(1))
        for (int k = 0; k < 4; ++k) {
            if (!r.chance(60)) continue;
            QDate day = month.addDays(r.below(month.daysInMonth()));
            if (day.dayOfWeek() > 5) day = day.addDays(8 - day.dayOfWeek());
            if (day < o.first || day > o.last || day.month() != month.month()) continue;
            group.reset();
            group.bindAll({QString::fromLatin1(groupCodes[k]), day.toString(QStringLiteral("yyyy-MM-dd")),
                           1 + r.below(30)});
            group.step();
        }
}

}  // namespace synth
