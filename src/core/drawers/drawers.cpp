#include "core/drawers/drawers.h"

#include "core/loaders/catalogue_loader.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <sqlite3.h>
#include <QRegularExpression>

namespace core {

namespace {

const QString upgradeDatabase = QStringLiteral("upg180717.mdb");

// Visits are drawn in batches, each in one immediate transaction: a commit per visit
// would make the first fill of a practice wait on the disk for every visit.
constexpr int visitsPerTransaction = 5000;

// The slot columns of the visit table: codes D00..D15 and quantities Kd00..Kd15.
QString slotColumns()
{
    QStringList c;
    for (int k = 0; k < 16; ++k)
        c << QStringLiteral("D%1").arg(k, 2, 10, QChar('0'));
    for (int k = 0; k < 16; ++k)
        c << QStringLiteral("Kd%1").arg(k, 2, 10, QChar('0'));
    return c.join(QStringLiteral(", "));
}

bool isDrawerCode(const QString& code)
{
    static const QRegularExpression shape(QStringLiteral("\\ADM[0-9]{3}\\z"));
    return shape.match(code).hasMatch();
}

bool isVisitDateShape(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("\\A[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\z"));
    return shape.match(text).hasMatch();
}

// The years whose visits are drawn: from 2017 to next year, written as the visit
// dates end ("17" ... "27" in 2026).
QString lastDrawnYearEnding()
{
    return QString::number((pclock::today().year() + 1) % 100).rightJustified(2, QChar('0'));
}

QString malformedDateMessage(const QString& date, qint64 visit, const QString& name, const QString& surname)
{
    return QStringLiteral("Datum posjete u neispravnom formatu: \n%1\nkod posjete broj %2, pacijent %3 %4.\n"
                          "Molim ispravite na početnoj stranici!")
        .arg(date)
        .arg(visit)
        .arg(name, surname);
}

// The closed visits not drawn yet, in visit-number order, read a page at a time
// through the index of the visits not drawn (its condition is repeated word for
// word), year by year, the years merged by visit number: the first fill of a whole
// practice holds a page of each year's visits, never all of them.
struct UndrawnVisit {
    qint64 br = 0;
    QString date;
    qint64 patient = 0;  // the register's key, read once from the visit's text
    QString surname, name;
    std::vector<db::Value> codes, quantities;
};

constexpr int visitsPerPage = 1000;
// The patients' categories kept from one page to the next.
constexpr size_t keptCategories = 20000;

class UndrawnVisits {
public:
    explicit UndrawnVisits(db::Database& pelko)
        : page_(pelko, QStringLiteral("SELECT Br, Datum, ID, Prezime, Ime, %1 FROM Pelko "
                                      "WHERE CezihKrajPregleda <> 0 AND (P9 IS NULL OR P9 <> '1') "
                                      "AND substr(Datum, -2) = ? AND Br > ? ORDER BY Br LIMIT %2")
                           .arg(slotColumns())
                           .arg(visitsPerPage))
    {
        db::Statement years(pelko, QStringLiteral("SELECT DISTINCT substr(Datum, -2) FROM Pelko "
                                                  "WHERE CezihKrajPregleda <> 0 AND (P9 IS NULL OR P9 <> '1') "
                                                  "AND substr(Datum, -2) >= '17' AND substr(Datum, -2) <= ?"));
        years.bind(1, lastDrawnYearEnding());
        while (years.step())
            years_.push_back({years.column(0).toString(), 0, {}, 0, false});
    }
    // Called with every page read, before its visits are handed out.
    void onPage(std::function<void(const std::vector<UndrawnVisit>&)> f) { onPage_ = std::move(f); }

    // The next visit in visit-number order; false after the last.
    bool next(UndrawnVisit& v)
    {
        Year* first = nullptr;
        for (Year& y : years_) {
            if (y.at == y.page.size() && !y.done)
                read(y);
            if (y.at < y.page.size() && (!first || y.page[y.at].br < first->page[first->at].br))
                first = &y;
        }
        if (!first)
            return false;
        v = std::move(first->page[first->at++]);
        return true;
    }

private:
    struct Year {
        QString ending;
        qint64 after;  // the last visit number read
        std::vector<UndrawnVisit> page;
        size_t at;
        bool done;
    };
    void read(Year& y)
    {
        y.page.clear();
        y.at = 0;
        page_.reset();
        page_.bind(1, y.ending);
        page_.bind(2, y.after);
        while (page_.step()) {
            UndrawnVisit v{page_.columnInt64(0), page_.column(1).toString(), page_.column(2).toInt(),
                           page_.column(3).toString(), page_.column(4).toString(), {}, {}};
            v.codes.reserve(16);
            v.quantities.reserve(16);
            for (int k = 0; k < 16; ++k) {
                v.codes.push_back(page_.column(5 + k));
                v.quantities.push_back(page_.column(21 + k));
            }
            y.page.push_back(std::move(v));
        }
        // A statement left on its row keeps the database's read lock.
        page_.reset();
        y.done = int(y.page.size()) < visitsPerPage;
        if (!y.page.empty()) {
            y.after = y.page.back().br;
            if (onPage_)
                onPage_(y.page);
        }
    }
    db::Statement page_;
    std::vector<Year> years_;
    std::function<void(const std::vector<UndrawnVisit>&)> onPage_;
};

}  // namespace

std::optional<db::Value> firstValue(db::Statement& st, const db::Value& key)
{
    st.reset();
    st.bind(1, key);
    std::optional<db::Value> v;
    if (st.step())
        v = st.column(0);
    // A statement left on its row keeps the database's read lock: another
    // workstation could then never commit.
    st.reset();
    return v;
}

std::vector<DrawerWorkItem> drawerWorkList(const std::vector<db::Value>& codes,
                                           const std::vector<db::Value>& quantities)
{
    std::vector<DrawerWorkItem> list;
    for (size_t k = 0; k < codes.size() && k < 16; ++k) {
        if (codes[k].isNull())
            continue;
        const QString code = codes[k].toString();
        if (!isDrawerCode(code))
            continue;
        const double quantity = k < quantities.size() ? quantities[k].toDouble() : 0.0;
        auto same = std::find_if(list.begin(), list.end(), [&](const DrawerWorkItem& i) { return i.code == code; });
        if (same != list.end())
            same->quantity += quantity;
        else
            list.push_back({code, quantity});
    }
    return list;
}

int drawnCatalogueRow(const QString& code)
{
    if (code.size() < 3 || code[2] == u'5' || code[2] == u'6')
        return 0;
    const DtpTable& dtp = state().dtpTable;
    const int row = dtp.find(code);
    if (row == 0 || dtp(row, DtpTable::DrawerFlag).toString().trimmed() != QLatin1String("1"))
        return 0;
    return row;
}

DrawerFillResult fillDrawers()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    DrawerFillResult r = fillDrawers(pelko);
    if (!r.stoppedAtMessage.isEmpty())
        ui::msg(r.stoppedAtMessage, QStringLiteral("Neispravan format datuma"));
    return r;
}

DrawerFillResult fillDrawers(db::Database& pelko)
{
    DrawerFillResult result;
    // Without the catalogue every visit would be marked drawn with no row: its
    // procedures would never be billed.
    if (state().dtpTable.recordCount() == 0)
        loadDtpTable();

    // The patients' categories, looked up for each page of visits in the order of the
    // register's keys (a month's visits come from patients all over the register),
    // and kept from page to page up to a bound.
    std::unordered_map<qint64, std::optional<db::Value>> categories;
    db::Statement patient(pelko, QStringLiteral("SELECT KatOsig FROM Popis WHERE ID = ?"));
    UndrawnVisits visits(pelko);
    visits.onPage([&](const std::vector<UndrawnVisit>& page) {
        std::vector<qint64> patients;
        patients.reserve(page.size());
        for (const UndrawnVisit& v : page)
            if (!categories.count(v.patient))
                patients.push_back(v.patient);
        std::sort(patients.begin(), patients.end());
        patients.erase(std::unique(patients.begin(), patients.end()), patients.end());
        if (categories.size() + patients.size() > keptCategories)
            categories.clear();
        std::optional<db::Transaction> reading;
        if (sqlite3_get_autocommit(pelko.handle()))
            reading.emplace(pelko, db::Transaction::Kind::Deferred);
        for (qint64 id : patients)
            categories.emplace(id, firstValue(patient, id));
    });
    db::Statement addRow(pelko, QStringLiteral("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete, "
                                               "Rezerva8) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Marks the visit drawn unless another workstation drew it since it was listed
    // (one change: the rows are added; none: it is passed over). The mark and the
    // rows are in one transaction.
    db::Statement markDrawn(pelko, QStringLiteral("UPDATE Pelko SET P9 = '1' WHERE Br = ? AND (P9 IS NULL OR P9 <> '1')"));
    const DtpTable& dtp = state().dtpTable;
    // The catalogue row of each code, looked up once per fill.
    QHash<QString, int> catalogueRows;

    UndrawnVisit v;
    bool more = visits.next(v);
    while (more && result.stoppedAtMessage.isEmpty()) {
        db::Transaction tx(pelko);
        for (int inBatch = 0; more && inBatch < visitsPerTransaction; more = visits.next(v), ++inBatch) {
            const QDate date = isVisitDateShape(v.date) ? oldtext::parseDate(v.date) : QDate();
            if (!date.isValid()) {
                result.stoppedAtMessage = malformedDateMessage(v.date, v.br, v.name, v.surname);
                break;
            }
            auto looked = categories.find(v.patient);
            if (looked == categories.end())
                looked = categories.emplace(v.patient, firstValue(patient, v.patient)).first;
            const std::optional<db::Value> category = looked->second;
            if (!category)
                continue;  // not in the register: looked at again next time
            if (category->toString() == QLatin1String("H"))
                continue;  // billed by personal invoice: looked at again next time
            markDrawn.reset();
            markDrawn.bind(1, v.br);
            markDrawn.step();
            markDrawn.reset();
            if (pelko.changes() != 1)
                continue;  // drawn meanwhile by another workstation, or deleted
            for (const DrawerWorkItem& item : drawerWorkList(v.codes, v.quantities)) {
                auto known = catalogueRows.constFind(item.code);
                if (known == catalogueRows.constEnd())
                    known = catalogueRows.insert(item.code, drawnCatalogueRow(item.code));
                const int row = *known;
                if (row == 0)
                    continue;
                const db::Value& amount = dtp(row, DtpTable::Amount);
                addRow.reset();
                addRow.bindAll({v.patient, date, item.code, item.quantity,
                                amount.isNull() || amount.toString().trimmed().isEmpty() ? db::Value()
                                                                                         : db::Value(amount.toDouble()),
                                v.br, dtp(row, DtpTable::DrawerValue)});
                addRow.step();
                addRow.reset();
                ++result.rowsAdded;
            }
            ++result.visitsDrawn;
        }
        tx.commit();
    }

    if (!QFileInfo::exists(drawerPriceMarkerFile()))
        correctDrawerPrices(pelko);
    return result;
}

QString drawerPriceMarkerFile() { return QStringLiteral("upg180717.pel"); }

void writeDrawerPriceMarker()
{
    const QString line = fmt::fileStamp(pclock::now()) + QStringLiteral(": Ispravak cijene DTP-a\n");
    QString error;
    if (!textfile::write(drawerPriceMarkerFile(), line, textfile::Encoding::Win1250, &error))
        throw db::Error(0, QStringLiteral("Oznaku %1 nije moguće zapisati: %2").arg(drawerPriceMarkerFile(), error));
}

bool correctDrawerPrices(db::Database& pelko)
{
    if (!QFileInfo::exists(upgradeDatabase))
        return false;
    const QString alias = QStringLiteral("ispravak");
    pelko.attach(upgradeDatabase, alias);
    try {
        db::Transaction tx(pelko);
        // The first price row of the code, as the old search found it.
        pelko.exec(QStringLiteral(
                       "UPDATE Ladice SET Cijena = (SELECT CASE WHEN Ladice.Datum < ? THEN u.Stara ELSE u.Nova END "
                       "FROM ispravak.DTP u WHERE Ladice.DTP = u.DTP ORDER BY u.rowid LIMIT 1) "
                       "WHERE (RnBr IS NULL OR RnBr = '') AND Datum > ? "
                       "AND EXISTS (SELECT 1 FROM ispravak.DTP u WHERE Ladice.DTP = u.DTP)"),
                   {QDate(2017, 7, 1), QDate(2017, 1, 1)});
        tx.commit();
    } catch (...) {
        pelko.detach(alias);
        throw;
    }
    pelko.detach(alias);
    writeDrawerPriceMarker();
    return true;
}

}  // namespace core
