// The invoices of the synthetic practice: convention patients and supplementary
// cards in the register, and invoices of the three kinds (prosthetic, personal for
// convention patients, monthly group DTP) over the years of the visits, with items.
#include "synthpractice.h"

#include <QStringList>

namespace synth {

namespace {

// SplitMix64, as the rest of the generator draws.
class Draw {
public:
    // The seed is mixed with a constant of its own before the first draw, and equal seeds always
    // give equal sequences.
    explicit Draw(quint64 seed) : s_(seed ^ 0x726163756e69ULL) {}
    // Each call advances the state by a fixed step, runs the SplitMix64 mixing steps on it and
    // reduces the result modulo n, giving 0 to n-1.
    int below(int n)
    {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return int((z ^ (z >> 31)) % quint64(n));
    }

private:
    quint64 s_;
};

// Makes n decimal digits, each one its own draw, so a call uses up n draws and may start with a
// zero.
QString digits(Draw& r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('0' + r.below(10));
    return s;
}

}  // namespace

// Clears the three invoice tables, gives some register patients convention or supplementary-card
// data, then writes the invoices spread evenly from first towards last, all in one transaction
// that is committed at the end.
void fillInvoices(db::Database& pelko, int invoices, int itemsPerInvoice, const QDate& first, const QDate& last,
                  quint64 seed)
{
    if (!pelko.hasTable("ProtSkupRacuni"))
        return;
    Draw r(seed);
    db::Transaction tx(pelko);
    for (const char* t : {"ProtSkupRacuni", "ProtSkupRacuni2", "ProtSkupRacuni3"})
        pelko.exec(QStringLiteral("DELETE FROM ") + t);
    // Resetting the AUTOINCREMENT counters makes the header IDs start again from 1, and those IDs
    // become the IDRac of the items.
    pelko.exec("DELETE FROM sqlite_sequence WHERE name IN ('ProtSkupRacuni', 'ProtSkupRacuni2', 'ProtSkupRacuni3')");

    // Every 40th patient is insured under a convention, every 5th has a supplementary card.
    const char* countries[] = {"DEU", "AUT", "ITA", "SVN", "FRA"};
    std::vector<std::pair<qint64, QStringList>> patients, convention;
    {
        db::Statement st(pelko, "SELECT ID, Prezime, Ime FROM Popis ORDER BY ID");
        while (st.step())
            patients.push_back({st.columnInt64(0), {st.column(1).toString(), st.column(2).toString()}});
    }
    if (patients.empty())
        return;
    for (size_t i = 0; i < patients.size(); ++i) {
        const qint64 id = patients[i].first;
        // The convention branch is tested first: indexes 7, 47, 87… are convention patients and
        // never get a card, while 2, 12, 17, 22… get a card.
        if (i % 40 == 7) {
            pelko.exec("UPDATE Popis SET KatOsig = 'H', DrzavaKonvencije = ?, BrojKonvencije = ?, "
                       "IndikatorKonvencije = ? WHERE ID = ?",
                       {countries[i % 5], "EU" + digits(r, 10), QString::number(1 + r.below(8)), id});
            convention.push_back(patients[i]);
        } else if (i % 5 == 2) {
            pelko.exec("UPDATE Popis SET Dopunsko = -1, BrojIskDop = ?, IskDopVrijediDo = ? WHERE ID = ?",
                       {digits(r, 8), last.addDays(30 + r.below(700)).toString("yyyy-MM-dd"), id});
        }
    }
    // Makes sure there is at least one convention patient to draw from for the personal invoices.
    if (convention.empty())
        convention.push_back(patients.front());

    std::vector<QString> prostheticCodes;
    {
        db::Statement st(pelko, "SELECT DTP FROM ProtRadDTPN ORDER BY ID");
        while (st.step())
            prostheticCodes.push_back(st.column(0).toString());
    }
    if (prostheticCodes.empty())
        prostheticCodes = {"DM609", "DM610", "DM613", "DM615"};
    const std::vector<QString> personalCodes = {"DM001", "DM002", "DM010", "DM030", "DM040", "DM050"};

    db::Statement header(
        pelko, "INSERT INTO ProtSkupRacuni (Broj, Pacijent, Datum, DatumOd, DatumDo, Dg, Kat, ViseOd65, OslSudj, "
               "Dopunsko, IznosUkupno, IznosTehnicar, IznosGlavarina, Sudjelovanje, IznosDopunsko, IznosOsnovno, "
               "Ispis, IDPac, God, PredbrojRac, IdSloga, BrojOsobnogR, PrezimePac, ImePac, DrzavaKonvencije, "
               "BrojKonvencije, IndikatorKonvencije) "
               "VALUES (?,?,?,?,?,?,?,0,0,0,?,?,?,?,0,?,?,?,?,'1/1',?,?,?,?,?,?,?)");
    db::Statement prostheticItem(pelko, "INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol, BrElem) VALUES (?,?,?,?)");
    db::Statement personalItem(pelko, "INSERT INTO ProtSkupRacuni3 (IDRac, Datum, Sifra, Cijena, Kol, OznakaStavke, "
                                      "Tip) VALUES (?,?,?,?,?,'P',?)");
    // Kept at least 1 so that first equal to or after last still gives a span. With a span of 365
    // and 1000 invoices, invoice 500 falls 182 days after first.
    const qint64 span = std::max<qint64>(1, first.daysTo(last));
    int year = 0, number = 0;
    for (int i = 0; i < invoices; ++i) {
        const QDate day = first.addDays(qint64(i) * span / std::max(1, invoices));
        // Days never decrease as i grows, so Broj starts again at 1 in each new calendar year.
        if (day.year() != year) {
            year = day.year();
            number = 0;
        }
        ++number;
        // Of i = 0…24, invoices 1, 6, 11, 16 and 21 are personal, 24 is the group invoice and the
        // other 19 are prosthetic.
        const int kind = i % 25 == 24 ? 2 : i % 5 == 1 ? 1 : 0;  // group, personal, prosthetic
        const auto& p = kind == 1 ? convention[size_t(r.below(int(convention.size())))]
                                  : patients[size_t(r.below(int(patients.size())))];
        const QString date = day.toString("dd.MM.yy");
        const QString yy = QString::number(year).right(2);
        double total = 0;
        const bool printed = r.below(10) < 8;
        QString patient = p.second.value(0) + ' ' + p.second.value(1);
        if (kind == 1)
            patient = "OS.R: " + patient;
        else if (kind == 2)
            patient = QStringLiteral("SKUPNI DTP %1%2").arg(day.month(), 2, 10, QChar('0')).arg(year);
        // Group invoices have no items; otherwise itemsPerInvoice 3 gives 2, 3 or 4 items, and
        // never fewer than 1.
        const int items = kind == 2 ? 0 : std::max(1, itemsPerInvoice - 1 + r.below(3));
        // Prosthetic items cost 300 to 999 each; the other kinds cost 40 to 99.
        const double price = kind == 0 ? 300 + r.below(700) : 40 + r.below(60);
        total = kind == 2 ? 5000 + r.below(20000) : price * items;
        const double capitation = kind == 0 ? 78 * items / 2.0 : 0;
        // Participation is 20% of the total minus the capitation, kept within 1000 to 2000. For
        // example, 3 items at 500 give a total of 1500 and a capitation of 117; 20% of 1383 is
        // 276.6, which is raised to 1000, leaving 383 for IznosOsnovno.
        const double participation = kind == 0 ? std::min(2000.0, std::max(1000.0, 0.2 * (total - capitation))) : 0;
        header.reset();
        // The values follow the 22 placeholders in order. Only prosthetic invoices get DatumOd (15
        // days earlier), DatumDo and a technician's half of the total. Printed invoices get Ispis
        // -1 and IdSloga "10", and BrojOsobnogR reads number/1/kind/yy with kind 1 for prosthetic
        // and 2 otherwise.
        header.bindAll({number, patient, date, kind == 0 ? db::Value(day.addDays(-15).toString("dd.MM.yy")) : db::Value(),
                        kind == 0 ? db::Value(date) : db::Value(), kind == 2 ? db::Value() : db::Value("K08"),
                        kind == 1 ? "H" : "O", total, kind == 0 ? total / 2 : 0.0, capitation, participation,
                        std::max(0.0, total - participation - capitation), printed ? -1 : 0,
                        kind == 2 ? db::Value() : db::Value(p.first), year, printed ? db::Value("10") : db::Value(),
                        QStringLiteral("%1/1/%2/%3").arg(number).arg(kind == 0 ? 1 : 2).arg(yy),
                        kind == 2 ? QStringLiteral("SKUPNI") : p.second.value(0),
                        kind == 2 ? QString() : p.second.value(1), kind == 1 ? db::Value(countries[i % 5]) : db::Value(),
                        kind == 1 ? db::Value("EU" + digits(r, 10)) : db::Value(),
                        kind == 1 ? db::Value("1") : db::Value()});
        header.step();
        // This is read right after the header insert and before any item is written, so the items
        // point to this header.
        const qint64 id = pelko.lastInsertRowId();
        for (int k = 0; k < items; ++k) {
            if (kind == 0) {
                // The codes go round in turn by i + k, so each invoice starts one code further
                // than the one before.
                const QString code = prostheticCodes[size_t((i + k) % int(prostheticCodes.size()))];
                // Only these two codes get BrElem, a count from 2 to 5.
                const bool elements = code == "DM615" || code == "DM616";
                prostheticItem.reset();
                prostheticItem.bindAll({id, code, 1, elements ? db::Value(QString::number(2 + r.below(4))) : db::Value()});
                prostheticItem.step();
            } else {
                personalItem.reset();
                personalItem.bindAll({id, day.toString("yyyy-MM-dd"), personalCodes[size_t(r.below(6))], price, 1,
                                      k == items - 1 && r.below(4) == 0 ? 2 : 1});
                personalItem.step();
            }
        }
    }
    tx.commit();
}

}  // namespace synth
