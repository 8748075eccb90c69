// The months of the older points model before the DTP model: visits with codes of
// the four procedure catalogues in their ten pairs of fields, the catalogues'
// codes with points, and a few patients without a branch office or an insurance
// category.
#include "demo/synthpractice.h"
#include "demo/synthrandom.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace synth {

namespace {

// One procedure catalogue table, with the field letter its codes take in the visit rows, how many
// codes it must end up with, and the percentage of visits that get any of its codes.
struct Catalogue {
    const char* table;
    const char* field;  // the fields' letter: K0P/K0 ... K9P/K9
    int codes;          // as many as the main window's links of the group hold
    int percent;        // of the visits that carry codes of the group
};
// The position in this array also matters. Index 3 gets "PZZ" codes in fillCatalogue, and index 0
// is the only catalogue allowed up to four filled pairs per visit.
const Catalogue catalogues[] = {{"KonzervativaPostupci", "K", 60, 95},
                                {"ProtetikaPostupci", "P", 40, 10},
                                {"PreventivaPostupci", "R", 25, 30},
                                {"DTPPostupci", "T", 12, 10}};

// The catalogue's codes, with new ones added up to its size; new codes are named
// as demo procedures.
std::vector<QString> fillCatalogue(db::Database& d, const Catalogue& c, int index, Stream& r)
{
    std::vector<QString> codes;
    db::Statement have(d, QStringLiteral("SELECT Sifra FROM %1 WHERE Sifra <> '' ORDER BY rowid").arg(c.table));
    while (have.step()) codes.push_back(have.column(0).toString());
    db::Statement add(d, QStringLiteral("INSERT INTO %1 (Sifra, Bod, Minute, Opis) VALUES (?, ?, ?, ?)").arg(c.table));
    // Candidates are numbered until the table holds c.codes codes, and those already present are
    // skipped. Index 0 tries 91100, 91101, …, index 2 tries 93100, …, and index 3 tries PZZ01,
    // PZZ02, …. A table that already has enough codes gets none added and is returned as it is.
    for (int n = 0; int(codes.size()) < c.codes; ++n) {
        const QString code = index == 3 ? QStringLiteral("PZZ%1").arg(n + 1, 2, 10, QChar('0'))
                                        : QString::number(91000 + 1000 * index + 100 + n);
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        add.reset();
        // Points run from 0.5 to 10 in steps of 0.5, and minutes from 5 to 30 in steps of 5.
        add.bindAll({code, 0.5 * (1 + r.below(20)), 5 * (1 + r.below(6)), QStringLiteral("Postupak DEMO %1").arg(code)});
        add.step();
        codes.push_back(code);
    }
    return codes;
}

}  // namespace

// Does nothing when oldModelMonths is not positive. The catalogues are completed before Popis is
// checked, so an empty register still gets its catalogue codes. About 2% of patients each lose
// their branch office or their insurance category, and then visits are written on the working days
// of the months before the newer model.
void fillOldModelMonths(db::Database& d, const Options& o)
{
    if (o.oldModelMonths <= 0) return;
    Stream r(o.seed ^ 0x6f6c646d6f64656cULL);
    std::vector<std::vector<QString>> codes;
    for (int i = 0; i < 4; ++i) codes.push_back(fillCatalogue(d, catalogues[i], i, r));

    // A few patients without a branch office or an insurance category.
    struct Patient {
        qint64 id;
        QString surname, name, birth;
    };
    std::vector<Patient> patients;
    {
        // Birth dates in Popis are yyyy-MM-dd and become dd.MM.yyyy as in the visit rows. A date
        // that does not parse gives an empty string.
        db::Statement st(d, QStringLiteral("SELECT ID, Prezime, Ime, DatRodj FROM Popis ORDER BY ID"));
        while (st.step())
            patients.push_back({st.column(0).toInt(), st.column(1).toString(), st.column(2).toString(),
                                QDate::fromString(st.column(3).toString(), QStringLiteral("yyyy-MM-dd"))
                                    .toString(QStringLiteral("dd.MM.yyyy"))});
    }
    if (patients.empty()) return;
    db::Statement noOffice(d, QStringLiteral("UPDATE Popis SET SifraIspostave = '' WHERE ID = ?"));
    db::Statement noCategory(d, QStringLiteral("UPDATE Popis SET KatOsig = NULL WHERE ID = ?"));
    for (const Patient& p : patients) {
        if (r.chance(2)) {
            noOffice.reset();
            noOffice.bind(1, p.id);
            noOffice.step();
        }
        if (r.chance(2)) {
            noCategory.reset();
            noCategory.bind(1, p.id);
            noCategory.step();
        }
    }

    // This order must match the values built below: 13 fixed columns, then ten code/count pairs
    // for each of the four catalogues, for 93 placeholders.
    QStringList cols{"Datum", "Vrijeme", "ID", "Prezime", "Ime", "DatRodj", "Dg", "Rp", "Rpc", "UpSKZ", "UpBol",
                     "Privatni", "CezihKrajPregleda"};
    for (const Catalogue& c : catalogues)
        for (int k = 0; k < 10; ++k) cols << QStringLiteral("%1%2P").arg(c.field).arg(k) << QStringLiteral("%1%2").arg(c.field).arg(k);
    db::Statement visit(d, QStringLiteral("INSERT INTO Pelko (%1) VALUES (%2)")
                               .arg(cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u',')));
    db::Statement coPayment(d, QStringLiteral("INSERT INTO SudjelovanjePacijenata (IDPac, Datum, Prezime, Ime, Iznos) "
                                              "VALUES (?, ?, ?, ?, 10)"));
    // With o.first 2016-01-01 and oldModelMonths 6, end is 2013-04-01 and first is 2012-10-01, so
    // visits run through 2013-03-31.
    const QDate end = std::min(o.first, QDate(2013, 4, 1));
    const QDate first = QDate(end.year(), end.month(), 1).addMonths(-o.oldModelMonths);
    // For example, 24000 visits give 20 a day. Below 2400 visits the floor of one applies.
    const int perDay = std::max(1, o.visits / 1200);
    // The regulars are the first fifth of the register in ID order, and they are drawn for half of
    // the visits.
    const int regulars = std::max(1, int(patients.size()) / 5);
    for (QDate day = first; day < end; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5) continue;
        for (int i = 0; i < perDay; ++i) {
            const Patient& p = patients[size_t(r.chance(50) ? r.below(regulars) : r.below(int(patients.size())))];
            // The times are spread from 07:30. With 20 visits a day, i = 1 gives 450 + 34 = 484,
            // which is 08:04.
            const int minute = 450 + i * 690 / perDay;
            // Each of Rp, Rpc, UpSKZ and UpBol is "1" to "3" in 20% of visits, and null otherwise.
            auto count = [&r] { return r.chance(20) ? db::Value(QString::number(1 + r.below(3))) : db::Value(); };
            db::Params v{day.toString(QStringLiteral("dd.MM.yy")),
                         QStringLiteral("%1:%2:00").arg(minute / 60, 2, 10, QChar('0')).arg(minute % 60, 2, 10, QChar('0')),
                         QString::number(p.id), p.surname, p.name, p.birth, QStringLiteral("K02.1"), count(), count(),
                         count(), count(), r.chance(3) ? -1 : 0, -1};
            for (int g = 0; g < 4; ++g) {
                // The leading pairs get codes, and the rest get two nulls each, so every visit
                // binds all 93 values. A catalogue that misses its percentage fills none.
                const int filled = r.chance(catalogues[g].percent) ? 1 + r.below(g == 0 ? 4 : 2) : 0;
                for (int k = 0; k < 10; ++k) {
                    if (k >= filled) {
                        v.insert(v.end(), {db::Value(), db::Value()});
                        continue;
                    }
                    const auto& cat = codes[size_t(g)];
                    // q = 0 leaves the count null (10%), q = 1 to 7 gives "1" and q = 8 or 9 gives
                    // "2".
                    const int q = r.below(10);
                    v.push_back(cat[size_t(r.below(int(cat.size())))]);
                    v.push_back(q == 0 ? db::Value() : db::Value(QString::number(q < 8 ? 1 : 2)));
                }
            }
            visit.reset();
            visit.bindAll(v);
            visit.step();
            // 30% of these visits get a co-payment of 10 dated in ISO form.
            if (r.chance(30)) {
                coPayment.reset();
                coPayment.bindAll({p.id, day.toString(QStringLiteral("yyyy-MM-dd")), p.surname, p.name});
                coPayment.step();
            }
        }
    }
}

}  // namespace synth
