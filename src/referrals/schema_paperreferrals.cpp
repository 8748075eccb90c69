// The lists of the paper and laboratory referrals, with small demo sets until the
// practice loads its own lists.
#include "referrals/schema_paperreferrals.h"

#include "platform/schema/schema.h"

namespace referrals {

using namespace schema;

namespace {

// Demo procedures: the frequent ones, the laboratory ones and all of them.
const char* const demoFrequent[] = {"Ortopantomogram", "Retroalveolarna snimka zuba", "Konzilijarni pregled",
                                    "CT čeljusti", "Mišljenje o daljnjem liječenju"};
const char* const demoLaboratory[] = {"Kompletna krvna slika", "Sedimentacija eritrocita", "C-reaktivni protein",
                                      "Glukoza u serumu", "Protrombinsko vrijeme", "Bris usne šupljine"};
const char* const demoAll[] = {"Ortopantomogram",        "Retroalveolarna snimka zuba", "Konzilijarni pregled",
                               "CT čeljusti",            "Kompletna krvna slika",       "Sedimentacija eritrocita",
                               "C-reaktivni protein",    "Biopsija sluznice",           "Patohistološka analiza",
                               "Ekstrakcija impaktiranog zuba", "Apikotomija",          "Ultrazvuk žlijezda slinovnica"};

struct Test {
    const char* code;
    const char* name;
    const char* sample;
};
// Demo laboratory tests: code, name and the sample taken.
const Test demoTests[] = {
    {"KKS", "Kompletna krvna slika", "Puna krv (EDTA)"},
    {"SE", "Sedimentacija eritrocita", "Puna krv (citrat)"},
    {"CRP", "C-reaktivni protein", "Serum"},
    {"GUK", "Glukoza u serumu", "Serum"},
    {"PV", "Protrombinsko vrijeme", "Plazma (citrat)"},
    {"INR", "INR", "Plazma (citrat)"},
    {"BRIS", "Bris usne šupljine - mikrobiološka pretraga", "Bris"},
    {"FE", "Željezo u serumu", "Serum"},
};

std::vector<Column> procedureColumns()
{
    return {counter("ID"), text("Postupak"), withDefault(long_("Broj"), "0")};
}

Table procedures(const char* name, const char* const* rows, size_t count)
{
    Table t{"Pelko.mdb", QString::fromLatin1(name), procedureColumns(),
            // The lists show the most picked first and are searched by any part of
            // the name: the second index holds both, so a search reads it alone.
            {QStringLiteral("CREATE INDEX %1_Broj ON %1 (Broj)").arg(QString::fromLatin1(name)),
             QStringLiteral("CREATE INDEX %1_BrojPostupak ON %1 (Broj DESC, Postupak)").arg(QString::fromLatin1(name))},
            [name, rows, count](db::Database& d) {
                for (size_t i = 0; i < count; ++i)
                    d.exec(QStringLiteral("INSERT INTO %1 (Postupak, Broj) VALUES (?, 0)").arg(QString::fromLatin1(name)),
                           {QString::fromUtf8(rows[i])});
            }};
    t.referenceList = true;
    return t;
}

}  // namespace

void declarePaperReferralTables()
{
    declare(procedures("PostupciCesti", demoFrequent, std::size(demoFrequent)));
    declare(procedures("PostupciLab", demoLaboratory, std::size(demoLaboratory)));
    declare(procedures("PostupciSvi", demoAll, std::size(demoAll)));
    declare({"Pelko.mdb",
             "PredlozakUputnice",
             {counter("ID"), text("Naziv"), memo("TekstPostupaka"), withDefault(integer("IndeksVrste"), "-1")},
             {},
             {}});
    // Written at run time: each pick raises a test's counter.
    Table tests{"Lista.mdb",
                "LaboratorijskePretrage",
                {counter("ID"), text("Sifra", 20), text("Naziv"), text("Uzorak"), withDefault(long_("Broj"), "0")},
                {"CREATE INDEX LaboratorijskePretrage_Broj ON LaboratorijskePretrage (Broj)"},
                [](db::Database& d) {
                    for (const Test& t : demoTests)
                        d.exec(QStringLiteral("INSERT INTO LaboratorijskePretrage (Sifra, Naziv, Uzorak, Broj) "
                                              "VALUES (?, ?, ?, 0)"),
                               {QString::fromUtf8(t.code), QString::fromUtf8(t.name), QString::fromUtf8(t.sample)});
                }};
    tests.referenceList = true;
    declare(tests);
    declare({"Lista.mdb", "PredlozakLab", {counter("ID"), text("Naziv"), memo("Pretrage")}, {}, {}});
}

}  // namespace referrals
