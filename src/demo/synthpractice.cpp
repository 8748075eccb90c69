/*
 * Builds a complete demo practice. Procedures are read from the DTP table of the list database,
 * and the patient register, the visits, the co-payments and the chart rows are then emptied and
 * refilled, followed by the older-model months, the monthly-report rows and the empty visit stock,
 * all in one transaction. Invoices are written only after that commit. One generator seeded with
 * o.seed draws the register and the visits, while the chart rows, the list flag and the later
 * fillers use streams of their own, so their draws leave those figures unchanged. Inserter adapts
 * each INSERT to the columns the table really has. fillDrugs writes the same names and "S" codes
 * into both databases, the codes that the consumption log refers to.
 */
#include "demo/synthpractice.h"
#include "demo/synthrandom.h"

#include "platform/schema/schema.h"
#include "reception/visitstore.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <memory>
#include <vector>

namespace synth {

namespace {

// The practice's fixed generator, with a pick from a list.
class Random : public Stream {
public:
    using Stream::Stream;
    // The index comes from below(size), so v must hold at least one element.
    template <class T>
    const T& pick(const std::vector<T>& v) { return v[size_t(below(int(v.size())))]; }
};

namespace detail {

std::vector<QString> list(const char* words)
{
    std::vector<QString> out;
    // Words are split on spaces with empty parts skipped, and an underscore becomes a space inside
    // a word, so SAVSKA_CESTA becomes "SAVSKA CESTA".
    for (QString w : QString::fromUtf8(words).split(' ', Qt::SkipEmptyParts)) out.push_back(w.replace('_', ' '));
    return out;
}

const std::vector<QString>& surnames()
{
    // The commonest surnames come first and are drawn more often.
    static const auto v = list(
        "HORVAT KOVAČEVIĆ BABIĆ MARIĆ JURIĆ NOVAK KOVAČIĆ KNEŽEVIĆ VUKOVIĆ MARKOVIĆ PETROVIĆ MATIĆ TOMIĆ "
        "PAVLOVIĆ KOVAČ BOŽIĆ BLAŽEVIĆ GRGIĆ PAVIĆ RADIĆ PERIĆ KRALJ FILIPOVIĆ LOVRIĆ VUKELIĆ ĐURIĆ ČOVIĆ "
        "ŠARIĆ ŽUPAN HORVATIĆ BAKOVIĆ BEGIĆ BRKIĆ BUTKOVIĆ ČAVAR DUJMOVIĆ ĐUKIĆ GALIĆ JAKOVLJEVIĆ JELIĆ "
        "JOSIPOVIĆ KATIĆ KOLAR KOS LONČAR MIHALJEVIĆ MILIČIĆ MUSTAPIĆ NIKOLIĆ OREŠKOVIĆ PERKOVIĆ POSAVEC "
        "RUKAVINA SERTIĆ STIPIĆ ŠIMIĆ ŠKORO TADIĆ TURK VIDOVIĆ ZORIĆ ŽIVKOVIĆ");
    return v;
}
const std::vector<QString>& menNames()
{
    static const auto v = list("IVAN MARKO JOSIP ANTE LUKA TOMISLAV STJEPAN NIKOLA MARIO FRANJO DARKO ŽELJKO BRANKO "
                               "DAMIR KREŠIMIR MATEJ FILIP DOMAGOJ ZORAN DRAŽEN GORAN HRVOJE MATIJA ĐURO");
    return v;
}
const std::vector<QString>& womenNames()
{
    static const auto v = list("ANA MARIJA IVANA KATARINA PETRA MAJA LUCIJA NIKOLINA SANJA ŽELJKA ĐURĐICA MATEJA "
                               "MARTINA KRISTINA VESNA SNJEŽANA JASNA LJILJANA MIRJANA TEA ELA LANA DORA ŠTEFICA");
    return v;
}
struct Place {
    QString city, post, office;
};
// The office code is the prefix of the insured number and the branch office in the register.
// Zagreb, Samobor and Velika Gorica share "010".
const std::vector<Place>& places()
{
    static const std::vector<Place> v = {
        {"ZAGREB", "10000", "010"},   {"SPLIT", "21000", "090"},      {"RIJEKA", "51000", "026"},
        {"OSIJEK", "31000", "060"},   {"ZADAR", "23000", "091"},      {"VARAŽDIN", "42000", "037"},
        {"ČAKOVEC", "40000", "040"},  {"ŠIBENIK", "22000", "078"},    {"SAMOBOR", "10430", "010"},
        {"VELIKA GORICA", "10410", "010"}};
    return v;
}
const std::vector<QString>& streets()
{
    static const auto v = list("ILICA VUKOVARSKA SAVSKA_CESTA ULICA_KRALJA_TOMISLAVA MASARYKOVA ZAGREBAČKA "
                               "ŠETALIŠTE_IVANA_MEŠTROVIĆA ULICA_HRVATSKIH_BRANITELJA FRANKOPANSKA ŠUBIĆEVA "
                               "PALMOTIĆEVA OBALA_KNEZA_BRANIMIRA");
    return v;
}
const std::vector<QString>& diagnoses()
{
    static const auto v = list("K02.1 K02.0 K02.2 K04.0 K04.1 K04.5 K05.1 K05.0 K08.1 K03.0 K00.6 K01.1 K07.3 "
                               "K12.0 K13.0 S02.5 K05.3 K04.7 K08.3 Z01.2");
    return v;
}
// One DTP procedure. levelOne adds its amount to the level-one sum of a visit, and onTooth makes
// it carry a tooth number and sometimes a quantity of 2.
struct Dtp {
    QString code;
    double amount = 0;
    bool levelOne = false;
    bool onTooth = false;
};

// Leading zeros are allowed, so "0" plus eight digits makes a phone number.
QString digits(Random& r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i) s += QChar('0' + r.below(10));
    return s;
}
// MBO: nine digits whose last is the modulo-11 check digit of the first eight.
QString mbo(Random& r)
{
    // A draw whose check value is 10 is discarded and drawn again. For 12345678 the weighted sum
    // is 174, 174 % 11 = 9, and the check digit is 11 − 9 = 2.
    static const int w[] = {7, 6, 5, 4, 3, 2, 7, 6};
    for (;;) {
        const QString s = QChar('1' + r.below(9)) + digits(r, 7);
        int sum = 0;
        for (int i = 0; i < 8; ++i) sum += w[i] * s[i].digitValue();
        int k = 11 - sum % 11;
        if (k == 11) k = 0;
        if (k < 10) return s + QChar('0' + k);
    }
}
// OIB: ten digits and the ISO 7064 MOD 11,10 check digit.
QString oib(Random& r)
{
    // The first digit is never zero. Each digit adds to a running value mod 10, where a result of
    // 0 counts as 10, and that value is doubled mod 11. For 1000000000 the final value is 1, so k
    // = 10, which becomes 0.
    const QString s = QChar('1' + r.below(9)) + digits(r, 9);
    int a = 10;
    for (QChar c : s) {
        a = (a + c.digitValue()) % 10;
        if (a == 0) a = 10;
        a = (a * 2) % 11;
    }
    int k = 11 - a;
    if (k == 10) k = 0;
    return s + QChar('0' + k);
}
// Gives a quadrant from 1 to 4 followed by a tooth from 1 to 8, so values run from 11 to 48, such
// as 36.
QString tooth(Random& r) { return QString::number((1 + r.below(4)) * 10 + 1 + r.below(8)); }
// A comma serves as the decimal sign, so 12.5 becomes "12,50".
QString amountText(double v) { return QString::number(v, 'f', 2).replace('.', ','); }

// An INSERT of the named columns that the table has; the others are left out.
class Inserter {
public:
    // Column names are matched without regard to case. use_ keeps, for each column kept, its
    // position in wanted, so that insert can take the value at that position.
    Inserter(db::Database& d, const QString& table, const QStringList& wanted)
    {
        QSet<QString> have;
        for (const db::ColumnInfo& c : d.columns(table)) have.insert(c.name.toLower());
        QStringList cols;
        for (int i = 0; i < wanted.size(); ++i)
            if (have.contains(wanted[i].toLower())) {
                cols << wanted[i];
                use_.push_back(i);
            }
        st_ = std::make_unique<db::Statement>(d, "INSERT INTO " + table + " (" + cols.join(',') + ") VALUES (" +
                                                     QStringList(cols.size(), "?").join(',') + ")");
    }
    // values must follow the order of wanted. Values for columns the table lacks are skipped.
    void insert(const db::Params& values)
    {
        st_->reset();
        for (size_t i = 0; i < use_.size(); ++i) st_->bind(int(i) + 1, values[size_t(use_[i])]);
        st_->step();
    }

private:
    std::vector<int> use_;
    std::unique_ptr<db::Statement> st_;
};

struct Patient {
    QString surname, name, birth, id, mb, oib;
};

// The chart of every visit: one chart note, a consumption row for a visit with a
// prescription and a referral row for a visit with a referral. The tables are
// emptied first; those not declared in this build are left out. They draw from a
// generator of their own, so the register and the visits stay as they were.
class ChartRows {
public:
    // Only the tables present are emptied. The note inserter is always built, while the drug and
    // referral inserters stay null when their table is absent, and add checks for that.
    ChartRows(db::Database& d, quint64 seed) : r_(seed ^ 0x6b6172746f6eULL)
    {
        for (const char* t : {"Karton", "RpPotrosnja", "Uputnice"})
            if (d.hasTable(t)) d.exec(QStringLiteral("DELETE FROM ") + t);
        notes_ = std::make_unique<Inserter>(d, "Karton",
                                            QStringList{"IDPac", "Datum", "Vrijeme", "RazlogDolaska", "Posjeta", "Dg",
                                                        "Zub0", "Materijal0", "Ord"});
        if (d.hasTable("RpPotrosnja"))
            drugs_ = std::make_unique<Inserter>(d, "RpPotrosnja",
                                                QStringList{"Sfp", "Datum", "SifraLijeka", "Pakiranje", "Signatura"});
        if (d.hasTable("Uputnice"))
            referrals_ = std::make_unique<Inserter>(
                d, "Uputnice", QStringList{"SifPac", "Datum", "Djelatnost", "Ustanova", "Dg", "TraziSe", "VrUp"});
    }
    void add(qint64 patient, const QDate& day, const QTime& time, const QString& dg, bool prescription, bool referral)
    {
        static const std::vector<QString> reasons = {"Bol", "Kontrola", "Plomba ispala", "Pregled", "Krvarenje desni"};
        static const std::vector<QString> materials = {"Kompozit", "Amalgam", "Glasionomer", "Kalcijev hidroksid"};
        const QString iso = day.toString("yyyy-MM-dd");
        // 70% of the notes carry a tooth and a filling material, and the others leave both empty.
        const bool tooth = r_.chance(70);
        // Vrijeme is the day plus the visit time moved five minutes later, so 08:04:12 on
        // 2016-01-04 becomes "2016-01-04 08:09:12".
        notes_->insert({patient, iso, iso + ' ' + time.addSecs(300).toString("HH:mm:ss"), r_.pick(reasons),
                        QStringLiteral("Nalaz uredan, terapija prema planu."), dg,
                        tooth ? QString::number(10 * (1 + r_.below(4)) + 1 + r_.below(8)) : QString(),
                        tooth ? r_.pick(materials) : QString(), 0});
        if (prescription && drugs_) drugs_->insert({patient, iso, 1 + r_.below(50), 1 + r_.below(5), 1 + r_.below(5)});
        if (referral && referrals_)
            referrals_->insert({patient, iso, QStringLiteral("Oralna kirurgija"), QStringLiteral("KBC Rijeka"), dg,
                                QStringLiteral("Pregled i mišljenje"), 3});
    }

private:
    Random r_;
    std::unique_ptr<Inserter> notes_, drugs_, referrals_;
};

}  // namespace detail

}  // namespace

// Throws db::Error before anything is deleted when the DTP table has no five-character codes.
// o.first to o.last must contain a working day, because the visits per day are divided by the
// number of working days.
void fillPractice(db::Database& pelko, db::Database& lista, const Options& o)
{
    using namespace detail;
    Random r(o.seed);

    std::vector<Dtp> catalogue;
    {
        db::Statement st(lista, "SELECT * FROM DTP ORDER BY rowid");
        while (st.step()) {
            // Columns are read by position: 1 is the code, 5 the amount and 9 the level-one flag.
            Dtp d{st.column(1).toString(), st.column(5).toDouble(), st.column(9).toString() == "1", false};
            if (d.code.size() != 5) continue;
            // For example, "DM031" gives 31 and is on a tooth, while "DM020" gives 20 and is not.
            d.onTooth = d.code.mid(2).toInt() >= 30;
            catalogue.push_back(d);
        }
    }
    if (catalogue.empty()) throw db::Error(0, "Tablica DTP u Lista.mdb je prazna.");

    db::Database& d = pelko;
    db::Transaction tx(d);
    d.exec("DELETE FROM Popis");
    d.exec("DELETE FROM Pelko");
    d.exec("DELETE FROM SudjelovanjePacijenata");
    // This resets the AUTOINCREMENT counters, so new IDs start again from 1, and lastInsertRowId
    // later reports them.
    d.exec("DELETE FROM sqlite_sequence WHERE name IN ('Pelko', 'Popis', 'SudjelovanjePacijenata')");
    // Constructed after the main tables are emptied, and its constructor empties its own tables.
    ChartRows chartRows(d, o.seed);

    // The register.
    std::vector<Patient> patients;
    {
        Inserter ins(d, "Popis",
                     {"Prezime", "Ime", "DatRodj", "Spol", "MB", "BrojOsigOsobe", "SifraIspostave", "KatOsig",
                      "Ulica", "Grad", "Posta", "Telefon", "OIB", "MobTel", "DatumUpisa", "Izbrisan"});
        QSet<QString> mbos;
        const int nSurnames = int(surnames().size());
        for (int i = 0; i < o.patients; ++i) {
            // Half of the patients share the ten commonest surnames.
            const QString surname = surnames()[size_t(r.chance(50) ? r.below(10) : r.below(nSurnames))];
            const bool man = r.chance(48);
            const QString name = man ? r.pick(menNames()) : r.pick(womenNames());
            // Birth dates run from 1935-01-01 through up to 28999 days later, into 2014.
            const QDate birth = QDate(1935, 1, 1).addDays(r.below(29000));
            QString mb;
            // The number is drawn again until it is unique within this run.
            do mb = mbo(r);
            while (mbos.contains(mb));
            mbos.insert(mb);
            const Place& p = r.pick(places());
            const QString insured = p.office + digits(r, 8);
            const QString street = r.pick(streets()) + ' ' + QString::number(1 + r.below(120));
            const QString phone = "0" + digits(r, 8);
            const QString personal = oib(r);
            // The values follow the order of the column list, with category "O", enrolment up to
            // 2000 days before o.first, and Izbrisan 0.
            ins.insert({surname, name, birth.toString("yyyy-MM-dd"), man ? "M" : "Ž", mb, insured, p.office, "O",
                        street, p.city, p.post, phone, personal, "09" + digits(r, 7),
                        o.first.addDays(-r.below(2000)).toString("yyyy-MM-dd"), 0});
            patients.push_back(
                {surname, name, birth.toString("dd.MM.yyyy"), QString::number(d.lastInsertRowId()), mb, personal});
        }
        // Most patients are on the insurer's list of the practice; drawn from a
        // stream of their own, so that every other figure stays as it was.
        Random listed(o.seed ^ 0x6C697374ULL);
        // -1 marks the flag as set.
        db::Statement mark(d, "UPDATE Popis SET Neprijeporan = -1 WHERE ID = ?");
        for (const Patient& p : patients)
            if (listed.chance(85)) {
                mark.reset();
                mark.bind(1, p.id.toLongLong());
                mark.step();
            }
    }

    // The visits, in the order of their dates: working days only, spread evenly.
    std::vector<QDate> days;
    for (QDate day = o.first; day <= o.last; day = day.addDays(1))
        if (day.dayOfWeek() <= 5) days.push_back(day);
    // The 13 fixed columns match the 11 starting values plus the two amounts. Then for each of the
    // 16 slots come Dxx, Kdxx and K0P…K9P or P0P…P5P, then K0…K9 or P0…P5, taking code, quantity,
    // diagnosis and tooth in that order.
    QStringList cols{"Datum", "Vrijeme", "ID", "Prezime", "Ime", "DatRodj", "Dg", "Rp", "UpSKZ",
                     "Privatni", "CezihKrajPregleda", "Iznos", "IznosP"};
    for (int k = 0; k < 16; ++k) {
        cols << QStringLiteral("D%1").arg(k, 2, 10, QChar('0')) << QStringLiteral("Kd%1").arg(k, 2, 10, QChar('0'));
        cols << (k < 10 ? QStringLiteral("K%1P").arg(k) : QStringLiteral("P%1P").arg(k - 10));
        cols << (k < 10 ? QStringLiteral("K%1").arg(k) : QStringLiteral("P%1").arg(k - 10));
    }
    Inserter visit(d, "Pelko", cols);
    // One co-payment for every visit billed to the insurer: every fourth charged to
    // the national insurer's supplementary insurance, the others paid by the patient.
    Inserter coPayment(d, "SudjelovanjePacijenata",
                       {"IDPac", "Datum", "Prezime", "Ime", "MB", "BrojKonvencije", "SifraDZO", "BrojIskDopOs",
                        "Iznos", "DopOs", "Postupak", "OIB"});
    const int regulars = std::max(1, o.patients / 5);
    // The visits per day are the ceiling of visits over working days, so 1000 visits over 250 days
    // give 4.
    const qint64 perDay = (qint64(o.visits) + qint64(days.size()) - 1) / qint64(days.size());
    qint64 currentDay = -1, onDay = 0;
    for (int i = 0; i < o.visits && !patients.empty(); ++i) {
        // Dates rise with i, so the visits are written in date order. With 1000 visits over 250
        // days, i = 0 to 3 fall on day 0 and i = 4 on day 1.
        const qint64 dayIndex = qint64(i) * qint64(days.size()) / o.visits;
        if (dayIndex != currentDay) {
            currentDay = dayIndex;
            onDay = 0;
        }
        // With 4 a day the minutes are 450, 622, 795 and 967, which is 07:30, 10:22, 13:15 and
        // 16:07. The hour is capped at 23 so that QTime stays valid.
        const int minute = 450 + int(onDay++ * 690 / perDay);  // from 07:30 to 19:00
        const QTime time(std::min(minute / 60, 23), minute % 60, r.below(60));
        // A fifth of the patients come half of the time.
        const Patient& p = patients[size_t(r.chance(50) ? r.below(regulars) : r.below(int(patients.size())))];
        const QString dg = r.pick(diagnoses());
        // With fullVisitEvery 100, visits 99, 199, … fill all 16 slots, and so does the very last
        // visit.
        const bool full = i == o.visits - 1 || (o.fullVisitEvery > 0 && i % o.fullVisitEvery == o.fullVisitEvery - 1);
        // Other visits fill 1 to 4 slots, and 10% of them get up to 5 more.
        const int filled = full ? 16 : 1 + r.below(4) + (r.chance(10) ? r.below(6) : 0);
        db::Params v{days[size_t(dayIndex)].toString("dd.MM.yy"), time.toString("HH:mm:ss"), p.id, p.surname, p.name,
                     p.birth, dg, db::Value(), db::Value(), r.chance(3) ? -1 : 0, -1};
        double total = 0, levelOne = 0;
        bool prescription = false, referral = false;
        QSet<QString> used;
        db::Params slotValues;
        for (int k = 0; k < 16; ++k) {
            if (k >= filled) {
                slotValues.insert(slotValues.end(), {db::Value(), db::Value(), db::Value(), db::Value()});
                continue;
            }
            Dtp dtp;
            // A code already used in this visit is drawn again, but only while fewer codes are
            // used than the catalogue has entries, so a small catalogue still ends the loop.
            do dtp = r.pick(catalogue);
            while (used.contains(dtp.code) && int(used.size()) < int(catalogue.size()));
            used.insert(dtp.code);
            const int qty = dtp.onTooth && r.chance(15) ? 2 : 1;
            total += dtp.amount * qty;
            if (dtp.levelOne) levelOne += dtp.amount * qty;
            // DM020 and DM021 set Rp and UpSKZ to "1" and decide whether the chart gets a drug row
            // or a referral row.
            prescription |= dtp.code == "DM020";
            referral |= dtp.code == "DM021";
            slotValues.insert(slotValues.end(), {dtp.code, QString::number(qty), r.chance(85) ? dg : r.pick(diagnoses()),
                                                 dtp.onTooth ? tooth(r) : QString()});
        }
        if (prescription) v[7] = "1";
        if (referral) v[8] = "1";
        v.push_back(amountText(total));
        v.push_back(amountText(levelOne));
        v.insert(v.end(), slotValues.begin(), slotValues.end());
        visit.insert(v);
        chartRows.add(p.id.toLongLong(), days[size_t(dayIndex)], time, dg, prescription, referral);
        // Only visits with Privatni 0 are charged. Every fourth one carries the insurer code and
        // card number 10000000 + i, with 10 in DopOs instead of Iznos. fillMonthlyReportRows later
        // matches these rows to visits. Postupak is the first slot's code, which is never empty
        // because at least one slot is filled.
        if (v[9].toInt() == 0) {
            const bool supplementary = i % 4 == 3;
            coPayment.insert({p.id.toLongLong(), days[size_t(dayIndex)].toString("yyyy-MM-dd"), p.surname, p.name,
                              p.mb, QString(), supplementary ? "03580261" : "",
                              supplementary ? QString::number(10000000 + i % 90000000) : QString(),
                              supplementary ? db::Value() : db::Value(10), supplementary ? db::Value(10) : db::Value(),
                              slotValues[0], p.oib});
        }
    }
    // These run inside the same transaction and read the register, the visits and the co-payments
    // written above. The monthly rows therefore also cover the older-model visits.
    fillOldModelMonths(d, o);
    fillMonthlyReportRows(d, o);
    fillPracticeData(d);
    // The stock of empty rows after the last visit.
    reception::appendEmptyVisitRows(d, reception::visitRowBlock);
    tx.commit();
    // Invoices are written after the commit and only when asked for.
    if (o.invoices > 0)
        fillInvoices(d, lista, o.invoices, o.invoiceItems, o.first, o.last, o.seed);
}


}  // namespace synth

namespace synth {

void generate(const Options& o)
{
    schema::ensureAll();
    db::Database pelko("Pelko.mdb");
    db::Database lista("Lista.mdb");
    fillPractice(pelko, lista, o);
    // A negative referral count means a tenth of the visits, so 5000 visits give 500.
    fillReferralLog(pelko, o.referrals < 0 ? o.visits / 10 : o.referrals, o.first, o.last, o.seed);
}

}  // namespace synth

namespace synth {

// Uses two transactions, one in each database. Drug i gets the same name and code in both, for
// example i = 23 gives "CEFA 00023" and S000000023.
void fillDrugs(db::Database& pelko, db::Database& lista, int drugs, int icdRows)
{
    static const char* const stems[] = {"AMOK", "BRUF", "CEFA", "DIKL", "ERIT", "FLUK", "GENT", "HIDR", "IBUP",
                                        "KLIN", "LIDO", "METR", "NAPR", "OKSI", "PARA", "RANI", "SULF", "TRAM",
                                        "ČAJE", "ŠIPA", "ŽALF"};
    static const char* const colours[] = {"P", "Z", "C", "N", ""};
    {
        db::Transaction tx(pelko);
        pelko.exec(QStringLiteral("DELETE FROM Recepti"));
        db::Statement st(pelko, QStringLiteral(
                                    "INSERT INTO Recepti (NazivLijeka, Oblik, BrPak, Signatura, Cijena, Doplata, Sifra, "
                                    "Rp, Indikacija1, R1, Doza, SifraIstovrsneSkupine, BrJed, Boja, JedCij, "
                                    "GenerickoIme, Defektura) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < drugs; ++i) {
            const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(stems[i % 21])).arg(i, 5, 10, QChar('0'));
            st.reset();
            // Every sixth drug has no Rp and every 50th is marked as in shortage. Generic names
            // repeat every 997 drugs, and the group code changes every five drugs.
            st.bindAll({name, QStringLiteral("tbl. %1x%2 mg").arg(10 + i % 20).arg(100 * (1 + i % 5)),
                        QString::number(1 + i % 3), QStringLiteral("3x1"), 10.0 + i % 90, double(i % 7),
                        QStringLiteral("S%1").arg(i, 9, 10, QChar('0')), i % 6 == 5 ? QString() : QStringLiteral("R"),
                        i % 4, QStringLiteral("1"), QString::number(i % 5), QStringLiteral("G%1").arg(i / 5),
                        QString::number(10 + i % 20), QString::fromLatin1(colours[i % 5]), 1.0 + (i * 7) % 13,
                        QStringLiteral("generik %1").arg(i % 997, 3, 10, QChar('0')),
                        i % 50 == 0 ? QStringLiteral("Nestašica") : QString()});
            st.step();
        }
        tx.commit();
    }
    db::Transaction tx(lista);
    lista.exec(QStringLiteral("DELETE FROM Lista"));
    lista.exec(QStringLiteral("DELETE FROM MKB"));
    db::Statement drug(lista, QStringLiteral("INSERT INTO Lista (Zasticeno_ime_lijeka, Genericko_ime, Indik, "
                                             "Oblik_lijeka, CijenaRacun, CijenaPakiranja, Sifra_ATK, Dopl, R1) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < drugs; ++i) {
        drug.reset();
        drug.bindAll({QStringLiteral("%1 %2").arg(QString::fromUtf8(stems[i % 21])).arg(i, 5, 10, QChar('0')),
                      QStringLiteral("generik %1").arg(i % 997, 3, 10, QChar('0')),
                      i % 6 == 5 ? QString() : QStringLiteral("R"), QStringLiteral("tbl."), 9.0 + i % 90,
                      10.0 + i % 90, QStringLiteral("S%1").arg(i, 9, 10, QChar('0')), double(i % 7),
                      QString::number(i % 3)});
        drug.step();
    }
    static const char* const terms[] = {"Karijes", "Čeljust", "Pulpitis", "Gingivitis", "Prijelom", "Apsces",
                                        "Parodontitis", "Anomalija", "Cista", "Upala"};
    db::Statement icd(lista, QStringLiteral("INSERT INTO MKB (Sifra, Hrvatski, Latinski) VALUES (?, ?, ?)"));
    for (int i = 0; i < icdRows; ++i) {
        icd.reset();
        // For example, i = 1234 gives "B23.4". Codes repeat after 26000 rows.
        icd.bindAll({QStringLiteral("%1%2.%3").arg(QChar('A' + (i / 1000) % 26)).arg((i / 10) % 100, 2, 10, QChar('0')).arg(i % 10),
                     QStringLiteral("%1 %2").arg(QString::fromUtf8(terms[i % 10])).arg(i),
                     QStringLiteral("Morbus %1").arg(i)});
        icd.step();
    }
    tx.commit();
}

}  // namespace synth
