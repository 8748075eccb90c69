// Two workstations at work on one program folder at the same time: every invoice of
// a business year gets a number of its own, every closed visit is drawn once.
#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/workstations.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(InvoiceNumberingTwoWorkstations, EveryInvoiceGetsANumberOfItsOwn)
{
    testsupport::ProgramFolder folder;
    constexpr int perWorkstation = 200;
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("invoices"), folder.path(), {"A", "B"}, perWorkstation);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    ASSERT_EQ(run.printed.size(), 2 * perWorkstation);
    QSet<int> numbers;
    for (const QString& n : run.printed)
        numbers.insert(n.toInt());
    EXPECT_EQ(numbers.size(), 2 * perWorkstation);

    db::Database pelko("Pelko.mdb");
    EXPECT_EQ(pelko.scalar("SELECT count(DISTINCT Broj) FROM ProtSkupRacuni WHERE God = 2017").toInt(),
              2 * perWorkstation);
    EXPECT_EQ(pelko.scalar("SELECT MAX(Broj) FROM ProtSkupRacuni WHERE God = 2017").toInt(), 2 * perWorkstation);
    // Each row carries the number its workstation reported.
    for (const auto& r : pelko.rows("SELECT Pacijent, Broj FROM ProtSkupRacuni"))
        EXPECT_EQ(run.printed.value(r[0].toString()).toInt(), r[1].toInt()) << qPrintable(r[0].toString());
}

}  // namespace

namespace {

// Two workstations activating the drawer window on one folder at the same time:
// every closed visit is drawn exactly once.
TEST(DrawersTwoWorkstations, EveryVisitIsDrawnExactlyOnce)
{
    testsupport::ProgramFolder folder;
    constexpr int visits = 900;
    {
        db::Database pelko("Pelko.mdb");
        pelko.exec("INSERT INTO Popis (Prezime, Ime) VALUES ('ANIĆ', 'ANA')");
        const qint64 patient = pelko.lastInsertRowId();
        db::Transaction tx(pelko);
        for (int i = 0; i < visits; ++i)
            pelko.exec("INSERT INTO Pelko (Datum, ID, Prezime, Ime, CezihKrajPregleda, D00, Kd00, D01, Kd01) "
                       "VALUES (?, ?, 'ANIĆ', 'ANA', -1, 'DM101', '1', 'DM300', '2')",
                       {QDate(2017, 1, 2).addDays(i % 300).toString("dd.MM.yy"), QString::number(patient)});
        tx.commit();
    }
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("drawers"), folder.path(), {"A", "B"}, 3);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    db::Database pelko("Pelko.mdb");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Ladice").toInt(), 2 * visits);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM (SELECT BrPosjete, DTP FROM Ladice GROUP BY BrPosjete, DTP "
                           "HAVING count(*) > 1)").toInt(),
              0);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Pelko WHERE P9 = '1'").toInt(), visits);
}

}  // namespace

namespace {

// Two workstations making group invoices of different month marks at the same
// time: every invoice gets a number of its own.
TEST(GroupInvoiceTwoWorkstations, InvoicesOfDifferentMarksGetDifferentNumbers)
{
    testsupport::ProgramFolder folder;
    {
        db::Database pelko("Pelko.mdb");
        pelko.exec("INSERT INTO Popis (Prezime, Ime, MB) VALUES ('ANIĆ', 'ANA', '123456789')");
        const qint64 patient = pelko.lastInsertRowId();
        for (int i = 0; i < 200; ++i)
            pelko.exec("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete) VALUES (?, ?, 'DM101', 1, 20, 1)",
                       {patient, QDate(2017, 2, 1).addDays(i % 28)});
    }
    constexpr int perWorkstation = 12;
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("groupinvoices"), folder.path(), {"A", "B"}, perWorkstation);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    QSet<int> numbers;
    for (const QString& n : run.printed)
        numbers.insert(n.toInt());
    EXPECT_EQ(numbers.size(), 2 * perWorkstation);
    db::Database pelko("Pelko.mdb");
    EXPECT_EQ(pelko.scalar("SELECT count(DISTINCT Broj) FROM ProtSkupRacuni WHERE God = 2017").toInt(),
              2 * perWorkstation);
}

}  // namespace

namespace {

// Two workstations making group invoices of their own month marks at the same
// moment over one set of drawer rows, twenty times, both choosing the same items
// each time: every row ends on exactly one invoice and in exactly one file, and
// the invoices add up to the drawers.
TEST(GroupInvoiceTwoWorkstations, EveryItemIsBilledOnceWhenBothChooseTheSameItems)
{
    testsupport::ProgramFolder folder;
    constexpr int rows = 360;  // ten items of 10 kuna to an invoice of up to 95: 36 invoices
    {
        db::Database pelko("Pelko.mdb");
        db::Transaction tx(pelko);
        for (int i = 0; i < rows; ++i) {
            pelko.exec("INSERT INTO Popis (Prezime, Ime, MB) VALUES ('ANIĆ', 'ANA', ?)",
                       {QString::number(100000000 + i)});
            pelko.exec("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete) VALUES (?, ?, 'DM101', 1, 10, 1)",
                       {pelko.lastInsertRowId(), QDate(2017, 2, 1).addDays(i % 28)});
        }
        tx.commit();
    }
    constexpr int rounds = 20;
    const testsupport::WorkstationRun run = testsupport::runWorkstations(QStringLiteral("grouprun"), folder.path(), {"A", "B"}, rounds);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    ASSERT_EQ(run.printed.size(), 2 * rounds);

    db::Database pelko("Pelko.mdb");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Ladice WHERE RnBr IS NULL OR RnBr = ''").toInt(), 0);
    // Every mark of a row is that of exactly one invoice.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Ladice WHERE (SELECT count(*) FROM ProtSkupRacuni "
                           "WHERE Pacijent = 'SKUPNI DTP ' || Ladice.RnBr) <> 1")
                  .toInt(),
              0);
    EXPECT_DOUBLE_EQ(pelko.scalar("SELECT sum(IznosUkupno) FROM ProtSkupRacuni").toDouble(),
                     pelko.scalar("SELECT sum(Kol * Cijena) FROM Ladice").toDouble());

    // Every file lists the rows that carry its invoice's mark, each row in one file.
    QHash<QString, QString> markOfNumber, markOfMbo;
    for (const auto& r : pelko.rows("SELECT BrojOsobnogR, Pacijent FROM ProtSkupRacuni"))
        markOfNumber.insert(r[0].toString(), r[1].toString().mid(11));
    for (const auto& r : pelko.rows("SELECT MB, RnBr FROM Ladice JOIN Popis ON Popis.ID = Ladice.IDPac"))
        markOfMbo.insert(r[0].toString(), r[1].toString());
    QHash<QString, int> filed;
    const QDir hzzo(folder.file("Arhiva/HZZO"));
    const QStringList files = hzzo.entryList({"DTP_*"}, QDir::Files);
    EXPECT_EQ(files.size(), pelko.scalar("SELECT count(*) FROM ProtSkupRacuni").toInt());
    for (const QString& name : files) {
        QFile f(hzzo.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString mark;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QStringList fields = QString::fromLatin1(line.trimmed()).split(':');
            if (fields[0] == "10DTP") mark = markOfNumber.value(fields.value(3));
            if (fields[0] != "11DTP") continue;
            ++filed[fields.value(5)];
            EXPECT_EQ(markOfMbo.value(fields.value(5)).toStdString(), mark.toStdString()) << qPrintable(name);
        }
    }
    EXPECT_EQ(filed.size(), rows);
    for (auto it = filed.cbegin(); it != filed.cend(); ++it) EXPECT_EQ(it.value(), 1) << qPrintable(it.key());
}

}  // namespace
