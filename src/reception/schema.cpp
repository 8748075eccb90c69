// The visit register of Pelko.mdb. One row per visit, numbered by the database; the
// order of the columns is part of the table because readers address them by
// position (the dates at 1, the patient at 3 to 6, the old procedure pairs at 12 to
// 92, the DTP codes at 96 to 111 and their quantities at 112 to 127).
#include "reception/schema.h"

#include "platform/schema/schema.h"
#include "reception/visitstore.h"

namespace reception {

using namespace schema;

namespace {

std::vector<Column> visitColumnDeclarations()
{
    std::vector<Column> c;
    c.push_back(counter("Br"));
    c.push_back(text("Datum"));      // "dd.MM.yy"
    c.push_back(text("Vrijeme"));    // "HH:mm:ss"
    c.push_back(text("ID"));         // the patient's register id as text
    c.push_back(text("Prezime"));    // Null or empty: a free row
    c.push_back(text("Ime"));
    c.push_back(text("DatRodj"));
    c.push_back(text("Dg"));
    for (const char* n : {"Rp", "Rpc", "UpSKZ", "UpBol"}) c.push_back(text(n));
    // Old-model procedure pairs: code, then quantity. The first sixteen pairs also
    // hold the diagnosis and the tooth of the sixteen DTP slots.
    for (const char* g : {"K", "P", "R"})
        for (int i = 0; i < 10; ++i) {
            c.push_back(text(QStringLiteral("%1%2P").arg(g).arg(i)));
            c.push_back(text(QStringLiteral("%1%2").arg(g).arg(i)));
        }
    c.push_back(text("Oslobodjen"));  // 72
    for (int i = 0; i < 10; ++i) {
        c.push_back(text(QStringLiteral("T%1P").arg(i)));
        c.push_back(text(QStringLiteral("T%1").arg(i)));
    }
    c.push_back(text("Dopunsko"));              // 93
    c.push_back(yesno("Privatni"));             // 94
    c.push_back(yesno("CezihKrajPregleda"));    // 95
    for (int k = 0; k < 16; ++k) c.push_back(text(QStringLiteral("D%1").arg(k, 2, 10, QChar('0')), 5));
    for (int k = 0; k < 16; ++k) c.push_back(text(QStringLiteral("Kd%1").arg(k, 2, 10, QChar('0'))));
    c.push_back(text("Iznos"));   // 128
    c.push_back(text("IznosP"));  // 129
    return c;
}

}  // namespace

const QStringList& visitColumns()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Column& c : visitColumnDeclarations()) out << c.name;
        return out;
    }();
    return names;
}

void declareSchema()
{
    declare({"Pelko.mdb", "Pelko", visitColumnDeclarations(),
             {// The keyset of the register is read through the narrow index on Br,
              // not through the wide rows.
              "CREATE INDEX PelkoBr ON Pelko (Br)",
              // Free rows and the surname finder are looked up by surname.
              "CREATE INDEX PelkoPrezime ON Pelko (Prezime)",
              // The daily reports read one day's visits.
              "CREATE INDEX PelkoDatum ON Pelko (Datum)",
              // The visits of a patient are looked up by the patient's id.
              "CREATE INDEX PelkoID ON Pelko (ID)",
              // Each patient's last visit and its date, read from the index alone
              // (the register's report of patients not seen since a day).
              "CREATE INDEX PelkoIDDatum ON Pelko (ID, Datum)",
              // The visits not yet closed (asked for at the exit), in number order with
              // their dates: few beside the register, so the month's are found at once.
              "CREATE INDEX PelkoNezakljucene ON Pelko (Br, Datum) WHERE CezihKrajPregleda = 0"},
             // A new installation starts with a stock of empty visit rows.
             [](db::Database& d) { appendEmptyVisitRows(d, visitRowBlock); }});
    declareDrugTables();
}

}  // namespace reception
