// The invoices of the synthetic practice: convention patients and supplementary
// cards in the register, and invoices of the three kinds (prosthetic, personal for
// convention patients, monthly group DTP) over the years of the visits, with items.
// Their amounts come from the invoice window's own functions, so that every stored
// total follows from the invoice's items.
#include "demo/synthpractice.h"

#include "core/drawers/drawers.h"
#include "invoices/groupinvoice.h"
#include "invoices/personalinvoice.h"
#include "invoices/prostheticamounts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace synth {

namespace {

// SplitMix64, as the rest of the generator draws.
class Draw {
public:
    // The seed is mixed with a fixed constant before the first draw, so one seed always gives the
    // same draws and the same invoices.
    explicit Draw(quint64 seed) : s_(seed ^ 0x726163756e69ULL) {}
    int below(int n)
    {
        // The state only moves by the fixed increment; what is returned is that state scrambled by
        // shift-xor and multiply rounds.
        quint64 z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        // The remainder gives 0 to n-1, so n must be at least 1; every list drawn from below is
        // kept non-empty.
        return int((z ^ (z >> 31)) % quint64(n));
    }

private:
    quint64 s_;
};

// Random decimal digits for card and convention numbers, leading zeros included.
QString digits(Draw& r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('0' + r.below(10));
    return s;
}

}  // namespace

namespace {

struct CatalogueCode {
    QString code;
    double price = 0;
};

// The amounts of a prosthetic invoice as the invoice window works them out after
// every change of its items, the element box showing the last item's count.
void storeProstheticAmounts(db::Database& pelko, qint64 id)
{
    invoices::ProstheticInvoiceFlags f;
    // The header's flags come from its row; when no row has that ID they keep their defaults.
    for (const auto& r : pelko.rows(QStringLiteral("SELECT Pacijent, OslSudj, ViseOd65, Dopunsko, Kat, "
                                                   "IndikatorKonvencije FROM ProtSkupRacuni WHERE ID = ?"),
                                    {id})) {
        f.patientText = r[0].toString();
        f.exempt = r[1].toBool();
        f.over65 = r[2].toBool();
        f.supplementary = r[3].toBool();
        f.category = r[4].toString();
        f.indicator = r[5].toString();
    }
    // The element count of the item inserted last (the highest ID), as the window's box shows it
    // after that item is added.
    const QString elements = pelko.scalar(QStringLiteral("SELECT BrElem FROM ProtSkupRacuni2 WHERE IDRac = ? "
                                                         "ORDER BY ID DESC LIMIT 1"),
                                          {id})
                                 .toString();
    const invoices::AmountResult result = invoices::computeProstheticAmounts(pelko, id, f, elements);
    // When the window's functions give no computed amounts, the header's amount columns stay as
    // they were.
    if (result.kind != invoices::AmountResult::Kind::Computed)
        return;
    const invoices::ProstheticAmounts& a = result.amounts;
    pelko.exec(QStringLiteral("UPDATE ProtSkupRacuni SET IznosUkupno = ?, IznosTehnicar = ?, IznosGlavarina = ?, "
                              "Sudjelovanje = ?, IznosDopunsko = ?, IznosOsnovno = ? WHERE ID = ?"),
               {a.total, a.technician, a.capitation, a.participation, a.supplementary, a.basic, id});
}

}  // namespace

void fillInvoices(db::Database& pelko, int invoices, int itemsPerInvoice, const QDate& first, const QDate& last,
                  quint64 seed)
{
    // Lista.mdb is opened from the folder of Pelko's own file.
    db::Database lista(QFileInfo(pelko.fileName()).dir().filePath(QStringLiteral("Lista.mdb")));
    fillInvoices(pelko, lista, invoices, itemsPerInvoice, first, last, seed);
}

void fillInvoices(db::Database& pelko, db::Database& lista, int invoices, int itemsPerInvoice, const QDate& first,
                  const QDate& last, quint64 seed)
{
    // Without the invoice table the database is left untouched.
    if (!pelko.hasTable("ProtSkupRacuni"))
        return;
    Draw r(seed);
    // The DTP catalogue: every code for personal invoices, the drawers' codes for
    // group invoices.
    std::vector<CatalogueCode> personalCodes, drawerCodes;
    // Only five-character codes with a positive price are kept, in table order; a Ladica of "1"
    // also makes the code a drawer code for group invoices.
    for (const auto& row : lista.rows(QStringLiteral("SELECT Sifra, Iznos, Ladica FROM DTP ORDER BY rowid"))) {
        const CatalogueCode c{row[0].toString().trimmed(), row[1].toDouble()};
        if (c.code.size() != 5 || c.price <= 0)
            continue;
        personalCodes.push_back(c);
        if (row[2].toString() == QLatin1String("1"))
            drawerCodes.push_back(c);
    }
    std::vector<CatalogueCode> drugs;
    for (const auto& row : pelko.rows(QStringLiteral("SELECT Sifra, Cijena FROM Lijekovi WHERE Sifra <> '' "
                                                     "ORDER BY ID")))
        drugs.push_back({row[0].toString(), row[1].toDouble()});

    // Every deletion and insertion below goes into this one transaction, which is committed only
    // at the end.
    db::Transaction tx(pelko);
    for (const char* t : {"ProtSkupRacuni", "ProtSkupRacuni2", "ProtSkupRacuni3"})
        pelko.exec(QStringLiteral("DELETE FROM ") + t);
    // Clearing the AUTOINCREMENT counters makes invoice and item IDs start again from 1.
    pelko.exec("DELETE FROM sqlite_sequence WHERE name IN ('ProtSkupRacuni', 'ProtSkupRacuni2', 'ProtSkupRacuni3')");
    // The drawer items of earlier group invoices of the generator.
    pelko.exec("DELETE FROM Ladice WHERE BrPosjete = 0 AND RnBr <> ''");

    // Every 40th patient is insured under a convention, every 5th has a supplementary card.
    const char* countries[] = {"DEU", "AUT", "ITA", "SVN", "FRA"};
    std::vector<std::pair<qint64, QStringList>> patients, convention, insured;
    {
        db::Statement st(pelko, "SELECT ID, Prezime, Ime FROM Popis ORDER BY ID");
        while (st.step())
            patients.push_back({st.columnInt64(0), {st.column(1).toString(), st.column(2).toString()}});
    }
    if (patients.empty())
        return;
    // Positions 7, 47, 87 and so on become convention patients (category H): position 7 gets the
    // country ITA by i % 5, a ten-digit EU number and an indicator from 1 to 8. They skip the
    // insured list.
    for (size_t i = 0; i < patients.size(); ++i) {
        const qint64 id = patients[i].first;
        if (i % 40 == 7) {
            pelko.exec("UPDATE Popis SET KatOsig = 'H', DrzavaKonvencije = ?, BrojKonvencije = ?, "
                       "IndikatorKonvencije = ? WHERE ID = ?",
                       {countries[i % 5], "EU" + digits(r, 10), QString::number(1 + r.below(8)), id});
            convention.push_back(patients[i]);
            continue;
        }
        insured.push_back(patients[i]);
        // Positions 2, 12, 17, 22 and so on get a supplementary card valid 30 to 729 days past
        // last; every i % 40 == 7 would also match, but those patients have already been passed
        // over by the continue.
        if (i % 5 == 2) {
            pelko.exec("UPDATE Popis SET Dopunsko = -1, BrojIskDop = ?, IskDopVrijediDo = ? WHERE ID = ?",
                       {digits(r, 8), last.addDays(30 + r.below(700)).toString("yyyy-MM-dd"), id});
        }
    }
    // Both lists must be non-empty for the random draws, so the first patient stands in.
    if (convention.empty())
        convention.push_back(patients.front());
    if (insured.empty())
        insured.push_back(patients.front());

    // The works of the price list, each code once.
    std::vector<QString> prostheticCodes;
    // Each work code of the price list is kept once, in the order it first appears; empty codes
    // are skipped.
    for (const auto& row : pelko.rows(QStringLiteral("SELECT DTP FROM ProtRadDTPN ORDER BY ID"))) {
        const QString code = row[0].toString().trimmed();
        if (!code.isEmpty() && std::find(prostheticCodes.begin(), prostheticCodes.end(), code) == prostheticCodes.end())
            prostheticCodes.push_back(code);
    }

    // ViseOd65, OslSudj and Dopunsko are always 0 and PredbrojRac is always '1/1'; the other 17
    // columns are bound per invoice.
    db::Statement header(
        pelko, "INSERT INTO ProtSkupRacuni (Broj, Pacijent, Datum, DatumOd, DatumDo, Dg, Kat, ViseOd65, OslSudj, "
               "Dopunsko, Ispis, IDPac, God, PredbrojRac, IdSloga, BrojOsobnogR, PrezimePac, ImePac, "
               "DrzavaKonvencije, BrojKonvencije, IndikatorKonvencije) "
               "VALUES (?,?,?,?,?,?,?,0,0,0,?,?,?,'1/1',?,?,?,?,?,?,?)");
    db::Statement prostheticItem(pelko, "INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol, BrElem) VALUES (?,?,?,?)");
    db::Statement personalItem(pelko, "INSERT INTO ProtSkupRacuni3 (IDRac, Datum, Sifra, Cijena, Kol, OznakaStavke, "
                                      "Tip) VALUES (?,?,?,?,1,'P',?)");
    db::Statement drawerItem(pelko, "INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete) "
                                    "VALUES (?,?,?,1,?,0)");
    const qint64 span = std::max<qint64>(1, first.daysTo(last));
    int year = 0, number = 0;
    for (int i = 0; i < invoices; ++i) {
        // The invoices are spread evenly: with a span of 365 days and 100 invoices, invoice 50
        // falls 50 * 365 / 100 = 182 days after first.
        const QDate day = first.addDays(qint64(i) * span / std::max(1, invoices));
        // Invoice numbers start again at 1 with each calendar year.
        if (day.year() != year) {
            year = day.year();
            number = 0;
        }
        ++number;
        // In each run of 25 indices, 24 is a group invoice, 1, 6, 11, 16 and 21 are personal, and
        // the other 19 are prosthetic.
        int kind = i % 25 == 24 ? 2 : i % 5 == 1 ? 1 : 0;  // group, personal, prosthetic
        QString mark;
        if (kind == 2) {
            // One group invoice of a month, a second one under the month plus 20;
            // none before the drawers began.
            for (int plus : {0, 20}) {
                // The mark is the two-digit month, raised by 20 on the second try, followed by the
                // year: March 2017 gives "032017", then "232017".
                const QString m = QStringLiteral("%1%2").arg(day.month() + plus, 2, 10, QChar('0')).arg(year);
                if (invoices::existingGroupInvoice(pelko, m) == 0) {
                    mark = m;
                    break;
                }
            }
            // With no free mark, a day on or before core::drawersLastDayBefore, or no drawer
            // codes, the invoice becomes a prosthetic one.
            if (mark.isEmpty() || day <= core::drawersLastDayBefore || drawerCodes.empty())
                kind = 0;
        }
        // With no works in the price list it becomes personal, so prosthetic items always have
        // codes to draw from.
        if (kind == 0 && prostheticCodes.empty())
            kind = 1;
        // Personal invoices go to convention patients; the other kinds draw from all patients,
        // though a group invoice binds no patient ID.
        const auto& p = kind == 1 ? convention[size_t(r.below(int(convention.size())))]
                                  : patients[size_t(r.below(int(patients.size())))];
        const QString date = day.toString("dd.MM.yy");
        const QString yy = QString::number(year).right(2);
        // About eight in ten invoices are marked printed (Ispis -1, IdSloga "10").
        const bool printed = r.below(10) < 8;
        QString patient = p.second.value(0) + ' ' + p.second.value(1);
        if (kind == 1)
            patient = "OS.R: " + patient;
        else if (kind == 2)
            patient = QStringLiteral("SKUPNI DTP ") + mark;
        header.reset();
        // Prosthetic invoices cover the 15 days before their date. BrojOsobnogR is
        // number/1/type/yy, with type 1 for prosthetic and 2 otherwise: prosthetic invoice 7 of
        // 2017 gives "7/1/1/17".
        header.bindAll({number, patient, date, kind == 0 ? db::Value(day.addDays(-15).toString("dd.MM.yy")) : db::Value(),
                        kind == 0 ? db::Value(date) : db::Value(), kind == 2 ? db::Value() : db::Value("K08"),
                        kind == 1 ? "H" : "O", printed ? -1 : 0,
                        kind == 2 ? db::Value() : db::Value(p.first), year, printed ? db::Value("10") : db::Value(),
                        QStringLiteral("%1/1/%2/%3").arg(number).arg(kind == 0 ? 1 : 2).arg(yy),
                        kind == 2 ? QStringLiteral("SKUPNI") : p.second.value(0),
                        kind == 2 ? QString() : p.second.value(1), kind == 1 ? db::Value(countries[i % 5]) : db::Value(),
                        kind == 1 ? db::Value("EU" + digits(r, 10)) : db::Value(),
                        kind == 1 ? db::Value("1") : db::Value()});
        header.step();
        const qint64 id = pelko.lastInsertRowId();
        if (kind == 0) {
            // From itemsPerInvoice-1 to itemsPerInvoice+1 items, held between 1 and the number of
            // works: with 3 per invoice and five works, 2 to 4 items.
            const int items = std::clamp(itemsPerInvoice - 1 + r.below(3), 1, int(prostheticCodes.size()));
            for (int k = 0; k < items; ++k) {
                // Codes are taken one after another from position i, wrapping round; only DM615
                // and DM616 get an element count, from 2 to 5.
                const QString code = prostheticCodes[size_t((i + k) % int(prostheticCodes.size()))];
                const bool elements = code == "DM615" || code == "DM616";
                prostheticItem.reset();
                prostheticItem.bindAll({id, code, 1, elements ? db::Value(QString::number(2 + r.below(4))) : db::Value()});
                prostheticItem.step();
            }
            // The amounts are worked out only once all items are in, as the window does after its
            // last change.
            storeProstheticAmounts(pelko, id);
        } else if (kind == 1) {
            // Procedures at the catalogue's prices, each code once, and now and then
            // a drug or material at its price.
            const int items = std::clamp(itemsPerInvoice - 1 + r.below(3), 1, std::max(1, int(personalCodes.size())));
            // A random starting code, then catalogue order; since items never exceed the
            // catalogue's size, no code repeats.
            const int from = personalCodes.empty() ? 0 : r.below(int(personalCodes.size()));
            for (int k = 0; k < items && !personalCodes.empty(); ++k) {
                // Only the last item of an invoice with two or more items can be a drug, with a
                // chance of one in four; drugs are stored with Tip 2, procedures with Tip 1.
                const bool drug = k == items - 1 && k > 0 && !drugs.empty() && r.below(4) == 0;
                const CatalogueCode& c = drug ? drugs[size_t(r.below(int(drugs.size())))]
                                              : personalCodes[size_t((from + k) % int(personalCodes.size()))];
                personalItem.reset();
                personalItem.bindAll({id, day.toString("yyyy-MM-dd"), c.code, c.price, drug ? 2 : 1});
                personalItem.step();
            }
            // The procedures' total goes to IznosUkupno and the drugs' total to IznosGlavarina.
            const invoices::PersonalTotals t = invoices::personalInvoiceTotals(pelko, id);
            pelko.exec(QStringLiteral("UPDATE ProtSkupRacuni SET IznosUkupno = ?, IznosGlavarina = ? WHERE ID = ?"),
                       {t.procedures, t.drugs, id});
        } else {
            // The month's drawer items of insured patients, chosen and marked as the
            // group invoice chooses them; the header takes their total.
            const int items = 3 * std::max(1, itemsPerInvoice);
            // Drawer items fall on random days of the invoice's month, from 0 to daysInMonth-1
            // days after the 1st.
            const QDate monthStart(day.year(), day.month(), 1);
            for (int k = 0; k < items; ++k) {
                // Each drawer item gets a random drawer code at its catalogue price, a random
                // insured patient and visit number 0.
                const CatalogueCode& c = drawerCodes[size_t(r.below(int(drawerCodes.size())))];
                drawerItem.reset();
                drawerItem.bindAll({insured[size_t(r.below(int(insured.size())))].first,
                                    monthStart.addDays(r.below(monthStart.daysInMonth())), c.code, c.price});
                drawerItem.step();
            }
            const invoices::GroupSelection chosen =
                invoices::selectGroupInvoiceItems(pelko, mark, 1e12);
            QStringList ids;
            for (const invoices::GroupInvoiceItem& item : chosen.items)
                ids << QString::number(item.drawerId);
            if (!ids.isEmpty())
                pelko.exec(QStringLiteral("UPDATE Ladice SET RnBr = ? WHERE ID IN (%1)").arg(ids.join(u',')), {mark});
            pelko.exec(QStringLiteral("UPDATE ProtSkupRacuni SET IznosUkupno = ? WHERE ID = ?"), {chosen.total, id});
        }
    }
    // The transaction is committed once, after the last invoice, so all the generated tables
    // change together.
    tx.commit();
}

}  // namespace synth
