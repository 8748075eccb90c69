#include "private/materialbook.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/schema/schema.h"
#include "platform/textfile.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace priv {

namespace {

// The movements of one card in date order: year, month and day digits of the
// stored text, each compared as text (the last two characters, the fourth and
// fifth, the first two).
const QString dateKeys = QStringLiteral("substr(Datum, -2), substr(Datum, 4, 2), substr(Datum, 1, 2)");
const QString dateOrder = QStringLiteral(" ORDER BY ") + dateKeys;

// Movement columns as the cards read them.
enum : size_t { MaterialKey = 1, Kind = 3, Date = 4, Quantity = 5, InvoiceNumber = 6 };

// Quantities are typed as decimal numbers: the stock keeps the digits a double
// holds of its larger term, so that 1,1 + 2,2 - 3,3 leaves 0 and not 4,4E-16.
double decimalSum(double stock, double quantity)
{
    const double scale = std::max(std::fabs(stock), std::fabs(quantity));
    if (!(scale > 0) || !std::isfinite(scale)) return stock + quantity;
    return fmt::round(stock + quantity, 14 - int(std::floor(std::log10(scale))));
}

// One movement line; the stock follows it.
void movementLine(textfile::TabbedText& t, const std::vector<db::Value>& m, double& stock)
{
    const bool purchase = m[Kind].toString() == QLatin1String("U");
    const double quantity = m[Quantity].toDouble();
    stock = decimalSum(stock, purchase ? quantity : -quantity);
    t.at(1, m[Date].toString());
    t.at(12, m[Kind].toString());
    t.at(18, QStringLiteral("× ") + fmt::text(quantity));
    // Only a purchase has the fourth field; the other lines end with the quantity.
    if (purchase) t.at(27, QStringLiteral("Br. rn.: ") + m[InvoiceNumber].toString());
    t.endLine();
}

void closingLine(textfile::TabbedText& t, double stock, const QString& unit)
{
    t.add(QStringLiteral("Stanje: ") + fmt::text(stock) + QLatin1Char(' ') + unit).endLine();
}

}  // namespace

void declareMaterialTables()
{
    using namespace schema;
    declare({"Pelko.mdb", "Mater", {counter("ID"), text("Naziv"), text("JedMjere")},
             {QStringLiteral("CREATE INDEX Mater_Naziv ON Mater (Naziv)")}, {}});
    declare({"Pelko.mdb", "Dobavlj", {counter("ID"), text("Dobavljac")}, {}, {}});
    declare({"Pelko.mdb", "MatUlazIzlaz",
             {counter("ID"), long_("IDMat"), long_("IDDob"), text("UI", 1), text("Datum", 8), double_("Kol"),
              text("BrRacuna")},
             // The overviews count their rows from the second index alone.
             {QStringLiteral("CREATE INDEX MatUlazIzlaz_IDMat ON MatUlazIzlaz (IDMat)"),
              QStringLiteral("CREATE INDEX MatUlazIzlaz_Pregled ON MatUlazIzlaz (IDMat, UI, IDDob)"),
              // The cards of all materials read every movement from this index alone, one
              // material after another and each in the order of its keys, instead of
              // fetching the rows from all over the table.
              QStringLiteral("CREATE INDEX MatUlazIzlaz_Kartice ON MatUlazIzlaz (IDMat, ID, IDDob, UI, Datum, Kol, "
                             "BrRacuna)")},
             {}});
}

void fillDemoMaterials(db::Database& pelko)
{
    pelko.exec(QStringLiteral("INSERT INTO Mater (Naziv, JedMjere) VALUES ('DEMO Kompozit A2', 'kom'), "
                              "('DEMO Alginat', 'kg'), ('DEMO Rukavice M', 'kut')"));
    pelko.exec(QStringLiteral("INSERT INTO Dobavlj (Dobavljac) VALUES ('DEMO Dentalni depo d.o.o.'), "
                              "('DEMO Medicinska oprema d.o.o.')"));
    const qint64 m = pelko.scalar(QStringLiteral("SELECT min(ID) FROM Mater")).toInt();
    const qint64 d = pelko.scalar(QStringLiteral("SELECT min(ID) FROM Dobavlj")).toInt();
    const QString today = fmt::visitDate(pclock::today());
    pelko.exec(QStringLiteral("INSERT INTO MatUlazIzlaz (IDMat, IDDob, UI, Datum, Kol, BrRacuna) VALUES "
                              "(?, ?, 'U', ?, 10, 'DEMO-1'), (?, ?, 'I', ?, 2, NULL), (?, ?, 'U', ?, 2.5, 'DEMO-2')"),
               {m, d, today, m, d, today, m + 1, d + 1, today});
}

QString withBookingPoints(const QString& text)
{
    if (text.size() != 6) return text;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return text;
    return text.left(2) + QLatin1Char('.') + text.mid(2, 2) + QLatin1Char('.') + text.right(2);
}

QDate bookingDate(const QString& text)
{
    if (text.size() != 8 || text[2] != u'.' || text[5] != u'.') return {};
    return fmt::readDate(text, u"dd.MM.yy");
}

QString overviewQuery(const QString& kind)
{
    // The materials are walked in name order through their index and each one's
    // movements sorted by their date digits, so that the first rows of a long list
    // come without sorting the whole book (CROSS JOIN keeps that order of the walk).
    // Materials of one name share the sort of their movements.
    return QStringLiteral("SELECT MatUlazIzlaz.ID, Mater.Naziv, Dobavlj.Dobavljac, UI, Datum, Kol, BrRacuna "
                          "FROM Mater CROSS JOIN MatUlazIzlaz, Dobavlj WHERE ") +
           (kind.isEmpty() ? QString() : QStringLiteral("UI = '%1' AND ").arg(kind)) +
           QStringLiteral("MatUlazIzlaz.IDMat = Mater.ID AND MatUlazIzlaz.IDDob = Dobavlj.ID "
                          "ORDER BY Mater.Naziv, right(Datum, 2), mid(Datum, 4, 2), left(Datum, 2)");
}

QStringList materialCardLines(db::Database& pelko, qint64 materialId, const QString& name, const QString& unit,
                              const std::optional<CardSupplier>& supplier)
{
    textfile::TabbedText t;
    std::vector<std::vector<db::Value>> rows;
    if (supplier) {
        rows = pelko.rows(QStringLiteral("SELECT * FROM MatUlazIzlaz WHERE IDMat = ? AND IDDob = ?") + dateOrder,
                          {materialId, supplier->id});
        t.add(QStringLiteral("Kartica materijala: ") + name + QStringLiteral("  dobavljača: ") + supplier->name);
    } else {
        rows = pelko.rows(QStringLiteral("SELECT * FROM MatUlazIzlaz WHERE IDMat = ?") + dateOrder, {materialId});
        t.add(QStringLiteral("Kartica materijala: ") + name);
    }
    t.endLine().endLine();
    double stock = 0;
    for (const auto& m : rows) movementLine(t, m, stock);
    t.endLine();
    closingLine(t, stock, unit);
    return t.lines();
}

QStringList allMaterialCardLines(db::Database& pelko, const QDate& today)
{
    textfile::TabbedText t;
    t.add(QStringLiteral("Kartice svih materijala - ") + fmt::visitDate(today)).endLine();
    // One view of the book for the whole report; the materials' names and units are
    // read once, in one pass, instead of a look-up for every card.
    std::optional<db::Transaction> reading;
    if (sqlite3_get_autocommit(pelko.handle())) reading.emplace(pelko, db::Transaction::Kind::Deferred);
    QHash<qint64, std::pair<QString, QString>> materials;
    {
        db::Statement st(pelko, QStringLiteral("SELECT ID, Naziv, JedMjere FROM Mater ORDER BY ID"));
        while (st.step()) {
            const db::Value id = st.column(0);
            if (id.isNull()) continue;
            const qint64 key = qint64(id.toDouble());
            // The first row of a key is the one a look-up by key finds.
            if (!materials.contains(key)) materials.insert(key, {st.column(1).toString(), st.column(2).toString()});
        }
    }
    // The columns of a movement in their places in the table, read from the cards'
    // index alone.
    db::Statement movements(pelko, QStringLiteral("SELECT ID, IDMat, IDDob, UI, Datum, Kol, BrRacuna FROM MatUlazIzlaz "
                                                  "WHERE IDMat <> 0 ORDER BY IDMat, ") +
                                       dateKeys);
    qint64 current = 0;
    bool begun = false;
    QString unit;
    double stock = 0;
    std::vector<db::Value> m(InvoiceNumber + 1);
    while (movements.step()) {
        for (size_t c : {MaterialKey, Kind, Date, Quantity, InvoiceNumber}) m[c] = movements.column(int(c));
        const qint64 key = qint64(m[MaterialKey].toDouble());
        if (!begun || key != current) {
            if (begun) closingLine(t, stock, unit);
            const auto material = materials.constFind(key);
            // A movement whose material was deleted is listed under its key.
            const bool found = material != materials.constEnd();
            const QString name = found ? material->first : QStringLiteral("Materijal ID ") + QString::number(key);
            unit = found ? material->second : QString();
            t.endLine();
            t.add(name).endLine();
            stock = 0;
            current = key;
            begun = true;
        }
        movementLine(t, m, stock);
    }
    if (begun) closingLine(t, stock, unit);
    return t.lines();
}

}  // namespace priv
