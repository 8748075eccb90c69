// The consumption log of what the practice prescribed: rows of ordinary and
// magistral prescriptions with their dictionaries and magistral entries.
#include "demo/synthpractice.h"

#include "platform/format.h"

namespace synth {

// Empties the four prescription-log tables, fills their dictionaries and then writes the
// consumption rows, all in one transaction committed at the end. When consumption is positive,
// patients and drugs must be positive, since both serve as moduli.
void fillConsumptionLog(db::Database& pelko, int patients, int consumption, int drugs)
{
    const QDate first(2016, 1, 1);
    db::Transaction tx(pelko);
    for (const char* t : {"RpPotrosnja", "RpSifraLijeka", "RpPakiranje", "RpSignatura"})
        pelko.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // Magistralni is never emptied here: its 20 rows are added only to an empty table, and they
    // get IDs 1 to 20, the range that magistral rows point to.
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM Magistralni")).toInt() == 0)
        for (int i = 1; i <= 20; ++i)
            pelko.exec(QStringLiteral("INSERT INTO Magistralni (ID, Naziv, Cijena, Doplata, Sifra, Sastav, Broj) "
                                      "VALUES (?, ?, 0, ?, ?, ?, ?)"),
                       {i, QStringLiteral("MAGISTRALNI %1").arg(i), double(i % 3), QStringLiteral("MG%1").arg(i, 4, 10, QChar('0')),
                        QStringLiteral("Sastav magistralnog lijeka %1").arg(i), i});
    // The drug codes are those of fillDrugs.
    db::Statement code(pelko, QStringLiteral("INSERT INTO RpSifraLijeka (ID, SifraLijeka) VALUES (?, ?)"));
    for (int i = 0; i < drugs; ++i) {
        code.reset();
        // ID i + 1 gets "S" and i padded to nine digits, so i = 7 gives ID 8 with code S000000007.
        code.bindAll({i + 1, QStringLiteral("S%1").arg(i, 9, 10, QChar('0'))});
        code.step();
    }
    static const char* const packages[] = {"Orig. pak. I (unum)", "Orig. pak. II (duas)", "Orig. pak. III (tres)"};
    static const char* const signatures[] = {"3x1 tbl.", "2x1 tbl.", "1x1 tbl.", "po potrebi"};
    for (int i = 0; i < 3; ++i)
        pelko.exec(QStringLiteral("INSERT INTO RpPakiranje (ID, Pakiranje, Brp) VALUES (?, ?, ?)"),
                   {i + 1, QString::fromLatin1(packages[i]), i + 1});
    for (int i = 0; i < 4; ++i)
        pelko.exec(QStringLiteral("INSERT INTO RpSignatura (ID, Signatura) VALUES (?, ?)"),
                   {i + 1, QString::fromLatin1(signatures[i])});
    static const char* const diagnoses[] = {"K02.1", "K04.7", "K05.2", "K08.1", "T14"};
    db::Statement use(pelko, QStringLiteral("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura, "
                                            "Prevencija, PreporukaDrSifra, Dg, Oznaka) VALUES (?, ?, ?, ?, ?, ?, '', ?, 0)"));
    for (int i = 0; i < consumption; ++i) {
        // Every 25th row (i = 0, 25, 50, …) is magistral. Its drug points to Magistralni 1 to 20,
        // its package 99999 lies outside the package IDs 1 to 3, and its signature is 0.
        const bool magistral = i % 25 == 0;
        use.reset();
        // Wide arithmetic: the large practice's row numbers times the step pass the range of int.
        use.bindAll({1 + int(qint64(i) * 7919 % patients), fmt::isoDate(first.addDays(i % 700)),
                     magistral ? 1 + i % 20 : 1 + (i * 31) % drugs, magistral ? 99999 : 1 + i % 3,
                     magistral ? 0 : 1 + i % 4, i % 3 == 0 ? QStringLiteral("P") : QString(),
                     QString::fromLatin1(diagnoses[i % 5])});
        use.step();
    }
    tx.commit();
}

}  // namespace synth
