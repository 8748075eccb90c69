// The insurer's dental statuses queued for the national network: the rows of
// kovradb.mdb, their links, the identifiers and the stamps.
#include "chart/komunikacijska.h"
#include "chart/statushzzo.h"
#include "hzzofixture.h"
#include "reception/startduties.h"
#include "support/companionstandin.h"

#include <QFile>

#include <set>

namespace {

using namespace charttest;
using chart::komunikacijska;

// Only names the suite. Clock, practice data and helpers come from HzzoFixture.
class Komunikacijska : public HzzoFixture {};

TEST_F(Komunikacijska, OnlyStatusesAfterTheFirstOfJulyNotTakenYetAreSent)
{
    patient(1, "123456789");
    // Statuses on either side of the cut-off: 01.07.2017 itself is not sent and 02.07.2017 is. The
    // 2020 status already carries a stamp.
    const qint64 first = status(1, QDate(2017, 7, 1), {{11, "K"}});
    const qint64 second = status(1, QDate(2017, 7, 2), {{11, "K"}});
    const qint64 done = status(1, QDate(2020, 1, 1), {{11, "K"}});
    db::Database("Pelko.mdb").exec("UPDATE StatusHZZO SET Komunikacijska = '2020-01-02 08:00:00' WHERE ID = ?", {done});

    // The run returns the number of messages written. One message adds one row to each of the six
    // tables.
    EXPECT_EQ(komunikacijska(), 1);
    EXPECT_EQ(counts(), (std::vector<qint64>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(taken(first), db::Value());
    EXPECT_EQ(taken(second), db::Value("2024-03-15 10:20:30"));
    EXPECT_EQ(taken(done), db::Value("2020-01-02 08:00:00"));

    // A second run writes nothing, also after the status is changed.
    db::Database("Pelko.mdb").exec("UPDATE StatusHZZO SET Z12 = 'E' WHERE ID = ?", {second});
    // The stamp decides, not the content: the changed tooth does not bring the status back.
    EXPECT_EQ(komunikacijska(), 0);
    EXPECT_EQ(counts(), (std::vector<qint64>{1, 1, 1, 1, 1, 1}));
}

TEST_F(Komunikacijska, OneMessageHoldsItsRowsLinkedAndTheTeethInBlockOrder)
{
    patient(7, "123456789", QString::fromUtf8("Ž"));
    status(7, QDate(2024, 3, 14), {{85, "E"}, {11, "K"}, {21, ""}, {36, db::Value()}});
    // Columns 0 and 19 of the first Genbr row are the two counters the run raises. Both are read
    // before the run.
    const qint64 globalBefore = pelko("SELECT * FROM Genbr")[0][0].toInt();
    const qint64 statusCounterBefore = pelko("SELECT * FROM Genbr")[0][19].toInt();
    // The next draw is taken and the sequence restarted, so the run draws the same value.
    const double random = prandom::next();
    prandom::restart();

    EXPECT_EQ(komunikacijska(), 1);
    // The identifier joins 1234567 (set at practice index 27), the clock as yyyyMMddhhmmss, int(10
    // + 89 × draw), and the status counter plus one padded to six digits. For example, draw 0.5
    // gives 54, and counter 41 gives 000042.
    const QString counter = QString("%1").arg(statusCounterBefore + 1, 6, 10, QChar('0'));
    const QString identifier = "1234567" "20240315102030" + QString::number(int(10 + 89 * random)) + counter;

    const Rows data = kovra("SELECT * FROM KomunikacijskaPorukaData");
    ASSERT_EQ(data.size(), 1u);
    const db::Value dataId = data[0][0];
    // The data row carries the patient id as text "7", Ž sent as Zensko, and the register row's
    // MB, names, birth date and address fields.
    EXPECT_EQ(data[0], (std::vector<db::Value>{dataId, identifier, "7", db::Value(), db::Value(),
                                               "2024-03-15 10:20:30", "MBOsiguraneOsobe", "123456789", "IVAN",
                                               "HORVAT", "Zensko", "1980-05-07", "Korzo 1", "1", "Rijeka", "51000"}));
    const Rows message = kovra("SELECT * FROM KomunikacijskaPoruka");
    ASSERT_EQ(message.size(), 1u);
    const db::Value messageId = message[0][0];
    // The message row points at the data row by its id and carries the practice values set in the
    // fixture.
    EXPECT_EQ(message[0], (std::vector<db::Value>{messageId, dataId, "1050000", "1234567", "0123456", "Ana",
                                                  QString::fromUtf8("Zubić")}));
    const Rows procedure = kovra("SELECT * FROM KomunikacijskaPorukaPostupci");
    ASSERT_EQ(procedure.size(), 1u);
    const db::Value procedureId = procedure[0][0];
    // The procedure row also points at the data row and is stamped with the run's time.
    EXPECT_EQ(procedure[0], (std::vector<db::Value>{procedureId, dataId, "2.16.840.1.113883.2.7.8.1", "DM002", "EVN",
                                                    0, db::Value(), 1, "2024-03-15 10:20:30"}));
    // One entity per tooth that holds a value, an empty text included, in block order.
    const Rows entities = kovra("SELECT ID_KomunikacijskaPorukaPostupci, TipEntiteta, StatusLista, StatusVrijednost, "
                                "PodvrstaLista, PodvrstvaVrijednost, VrijednostEntiteta, Komentar "
                                "FROM KomunikacijskaPorukaPostupciEntiteti ORDER BY ID");
    const QString status = "2.16.840.1.113883.2.7.36.5", kind = "2.16.840.1.113883.2.7.10.10.27";
    // Tooth 36 held Null and has no entity. Tooth 21 held an empty text, so it gets DM904 and the
    // comment "21 ", which is tooth number, space and letter.
    EXPECT_EQ(entities, (Rows{{procedureId, "5", status, "DM901", kind, "11", db::Value(), "11 K"},
                              {procedureId, "5", status, "DM904", kind, "21", db::Value(), "21 "},
                              {procedureId, "5", status, "DM902", kind, "85", db::Value(), "85 E"}}));
    const Rows recipient = kovra("SELECT * FROM KomunikacijskaPorukaPrimatelji");
    ASSERT_EQ(recipient.size(), 1u);
    // The row's own id in the first column is skipped. The recipient points at the message row.
    EXPECT_EQ(std::vector<db::Value>(recipient[0].begin() + 1, recipient[0].end()),
              (std::vector<db::Value>{messageId, "2.16.840.1.113883.2.7.7", "CEZIH"}));
    // The queue row: never suffixed, on the message id, with the second of the two
    // global counter values the message used.
    core::state().messageTypeSuffix = "_NMW";
    const Rows queue = kovra("SELECT ID, TipPoruke, IdentifikatorPoruke, StatusPoruke FROM PorukeZaSlanje");
    ASSERT_EQ(queue.size(), 1u);
    // For example, a global counter of 100 before the run gives queue ID 102.
    EXPECT_EQ(queue[0][0], db::Value(globalBefore + 2));
    EXPECT_EQ(queue[0][1], db::Value("KomunikacijskaPoruka"));
    // The queue row's identifier holds the message row's id, compared as numbers.
    EXPECT_EQ(queue[0][2].toInt(), messageId.toInt());
    EXPECT_EQ(kovra("SELECT * FROM PorukeZaSlanje")[0][3].toInt(), 1);
}

TEST_F(Komunikacijska, TheLetterCodesAndTheSexFollowTheirTables)
{
    // Each of K, E, P, Z, H and F has its own code. Lower case, empty, unknown and two-letter
    // values all fall to DM904, the same as Z.
    const std::pair<QString, QString> codes[] = {{"K", "DM901"}, {"E", "DM902"}, {"P", "DM903"}, {"Z", "DM904"},
                                                 {"H", "DM905"}, {"F", "DM906"}, {"k", "DM904"}, {"", "DM904"},
                                                 {"X", "DM904"}, {"KE", "DM904"}};
    for (const auto& [letter, code] : codes)
        EXPECT_EQ(chart::toothLetterCode(letter), code) << letter.toStdString();

    // M gives Musko. Ž, an empty text and Null all give Zensko.
    const std::pair<db::Value, QString> sexes[] = {{"M", "Musko"}, {QString::fromUtf8("Ž"), "Zensko"}, {"", "Zensko"},
                                                   {db::Value(), "Zensko"}};
    int id = 1;
    for (const auto& [sex, sent] : sexes) {
        patient(id, "123456789", sex);
        status(id, QDate(2024, 3, 1), {{11, "Z"}});
        ++id;
    }
    EXPECT_EQ(komunikacijska(), 4);
    EXPECT_EQ(kovra("SELECT OS_Spol FROM KomunikacijskaPorukaData ORDER BY ID"),
              (Rows{{"Musko"}, {"Zensko"}, {"Zensko"}, {"Zensko"}}));
    // Two messages in the same second differ in their counter part.
    const Rows ids = kovra("SELECT IdentifikatorPoruke FROM KomunikacijskaPorukaData ORDER BY ID");
    // All four go in the same clock second, so their counter parts must differ.
    EXPECT_NE(ids[0][0].toString().right(6), ids[1][0].toString().right(6));
}

TEST_F(Komunikacijska, StatusesThatCannotBeSentWaitUntilTheyCan)
{
    struct Case {
        const char* what;
        db::Value mb;
        bool inRegister;
        bool anyTooth;
    };
    // Each case holds its status back: no register row, an MB other than nine digits, a Null MB,
    // or no tooth value.
    const Case cases[] = {
        {"no patient", "123456789", false, true},   {"eight digits", "12345678", true, true},
        {"ten digits", "1234567890", true, true},   {"a letter", "12345678A", true, true},
        {"no MBO", db::Value(), true, true},         {"no tooth entered", "123456789", true, false},
    };
    std::vector<qint64> ids;
    // Patients 10 to 15 follow the case order, and patient 10 gets no register row.
    qint64 patientId = 10;
    for (const Case& c : cases) {
        if (c.inRegister)
            patient(patientId, c.mb);
        ids.push_back(status(patientId, QDate(2024, 3, 1), c.anyTooth ? QMap<int, db::Value>{{48, "P"}}
                                                                        : QMap<int, db::Value>{}));
        ++patientId;
    }
    EXPECT_EQ(komunikacijska(), 0);
    EXPECT_EQ(counts(), (std::vector<qint64>{0, 0, 0, 0, 0, 0}));
    // No case is stamped, so each stays waiting for the next run.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(taken(ids[i]), db::Value()) << cases[i].what;

    // Once the register is mended and the tooth entered, each goes once.
    patient(10, "123456789");
    // Every register row gets a valid MB and every status a tooth, so all six go in one run and
    // none in the next.
    db::Database d("Pelko.mdb");
    d.exec("UPDATE Popis SET MB = '987654321'");
    d.exec("UPDATE StatusHZZO SET Z48 = 'P'");
    EXPECT_EQ(komunikacijska(), int(ids.size()));
    EXPECT_EQ(komunikacijska(), 0);
    EXPECT_EQ(count("PorukeZaSlanje"), qint64(ids.size()));
    for (qint64 id : ids)
        EXPECT_FALSE(taken(id).isNull());
}

TEST_F(Komunikacijska, ASoftDeletedPatientIsStillSent)
{
    // The deleted flag is set, yet the status still goes.
    patient(3, "123456789", "M", true);
    status(3, QDate(2024, 3, 1), {{11, "Z"}});
    EXPECT_EQ(komunikacijska(), 1);
}

TEST_F(Komunikacijska, TheMainWindowsStartQueuesOncePerProgramFolder)
{
    // The dental status duty is installed before the start runs, and cleared at the end so later
    // tests start without it.
    chart::installDentalStatus();
    patient(3, "123456789");
    status(3, QDate(2024, 3, 1), {{11, "Z"}});
    reception::queueDentalStatusesOnce();
    EXPECT_EQ(count("PorukeZaSlanje"), 1);
    // The first start leaves upgstatus2.pel in the current folder. After that, a start queues
    // nothing, even for a new status.
    EXPECT_TRUE(QFile::exists("upgstatus2.pel"));
    status(3, QDate(2024, 3, 2), {{11, "Z"}});
    reception::queueDentalStatusesOnce();
    EXPECT_EQ(count("PorukeZaSlanje"), 1);
    reception::dentalStatusQueueing() = nullptr;
}

TEST_F(Komunikacijska, TheCompanionFindsTheMessageWhenItTakesTheQueueRow)
{
    // The stand-in, in its own process, answers with the message row's data id: an
    // empty answer would mean it saw the queue row before the message.
    testsupport::CompanionChannels channels(folder);
    testsupport::CompanionStandIn standIn(folder, R"({"rules": [
        {"type": "KomunikacijskaPoruka", "requestId": "KP-{ID}",
         "answers": [{"table": "StatusPoruka", "values": {"RequestId": "{RequestId}", "ReasonText": "{request:1}"}}]}
    ]})", {.pollMs = 20});
    ASSERT_TRUE(standIn.isReady());
    patient(3, "123456789");
    status(3, QDate(2024, 3, 14), {{11, "K"}, {21, "E"}, {36, "P"}});
    EXPECT_EQ(komunikacijska(), 1);
    const qint64 queueId = kovra("SELECT ID FROM PorukeZaSlanje")[0][0].toInt();
    ASSERT_TRUE(standIn.waitForLine(QString("taken %1 KomunikacijskaPoruka").arg(queueId)))
        << standIn.lines().join('\n').toStdString();
    const Rows answer = kovra("SELECT ReasonText FROM StatusPoruka");
    ASSERT_EQ(answer.size(), 1u);
    // Equal ids show the message rows were already in place when the queue row was read.
    EXPECT_EQ(answer[0][0].toString(), kovra("SELECT ID FROM KomunikacijskaPorukaData")[0][0].toString());
}

}  // namespace


namespace {

using namespace charttest;
using chart::komunikacijska;

// A second suite on the same fixture, for a whole run's numbering and rollback.
class KomunikacijskaRun : public HzzoFixture {};

TEST_F(KomunikacijskaRun, ARunNumbersEachMessageOnceAndQueuesAllOrNothing)
{
    for (int id = 1; id <= 3; ++id) {
        patient(id, "123456789");
        status(id, QDate(2024, 3, id), {{11, "K"}});
    }
    // The whole first Genbr row is kept, to compare both counters after the two runs.
    const std::vector<db::Value> before = pelko("SELECT * FROM Genbr")[0];

    // A message that cannot be written leaves the whole run undone: nothing queued,
    // nothing stamped, so that the next run sends every status once.
    db::Database("kovradb.mdb")
        .exec("CREATE TRIGGER nomore AFTER INSERT ON KomunikacijskaPoruka WHEN (SELECT count(*) FROM "
              "KomunikacijskaPoruka) > 2 BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_THROW(komunikacijska(), db::Error);
    // All six tables are empty and nothing is stamped: the two messages written first were undone
    // along with the failing one.
    EXPECT_EQ(counts(), (std::vector<qint64>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pelko("SELECT count(*) FROM StatusHZZO WHERE Komunikacijska IS NOT NULL")[0][0].toInt(), 0);

    db::Database("kovradb.mdb").exec("DROP TRIGGER nomore");
    // The counters after the failed run. The numbering below is checked against these values.
    const std::vector<db::Value> raised = pelko("SELECT * FROM Genbr")[0];
    EXPECT_EQ(komunikacijska(), 3);
    EXPECT_EQ(counts(), (std::vector<qint64>{3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(pelko("SELECT count(*) FROM StatusHZZO WHERE Komunikacijska IS NOT NULL")[0][0].toInt(), 3);

    // Each message takes the next status number in turn, and each queue row a
    // global number of its own, on its own message.
    const Rows ids = kovra("SELECT IdentifikatorPoruke FROM KomunikacijskaPorukaData ORDER BY ID");
    // For example, a counter of 45 after the failed run gives identifiers ending 000046, 000047
    // and 000048.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ids[size_t(k)][0].toString().right(6),
                  QString("%1").arg(raised[19].toInt() + 1 + k, 6, 10, QChar('0')));
    const Rows queue = kovra("SELECT q.ID, q.IdentifikatorPoruke, m.ID FROM PorukeZaSlanje q "
                             "JOIN KomunikacijskaPoruka m ON m.ID = q.IdentifikatorPoruke ORDER BY q.ID");
    ASSERT_EQ(queue.size(), 3u);
    std::set<qint64> numbers;
    for (const auto& row : queue) numbers.insert(row[0].toInt());
    EXPECT_EQ(numbers.size(), 3u);
    // Queue numbers start above the global value the failed run left.
    EXPECT_GT(*numbers.begin(), raised[0].toInt());
    // The counter row was raised once per message and once per queue row, in both runs.
    const std::vector<db::Value> after = pelko("SELECT * FROM Genbr")[0];
    // The failed run's raises stay. Column 19 rises by 3 in each run, 6 in all, and column 0 by 2
    // per message, 2 × 3 × 2 = 12, so the last queue ID equals the final global value.
    EXPECT_EQ(after[19].toInt(), before[19].toInt() + 6);
    EXPECT_EQ(after[0].toInt(), before[0].toInt() + 12);
    EXPECT_EQ(after[0].toInt(), *numbers.rbegin());
}

}  // namespace

TEST_F(Komunikacijska, TheStatusesLeftToSendAndAPatientsStatusesAreReadThroughTheirIndexes)
{
    // The start-up run reads only the statuses not handed over yet, and the status
    // window only its patient's, however many the practice has sent over the years.
    db::Database pelko("Pelko.mdb");
    // The first query is the start-up selection (after 01.07.2017 and not stamped). The second is
    // one patient's statuses by date.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM StatusHZZO WHERE substr(Datum, 1, 10) > '2017-07-01' AND Komunikacijska IS NULL ORDER BY ID",
         "USING INDEX StatusHZZONeposlani"},
        {"SELECT * FROM StatusHZZO WHERE IDPac = 7 ORDER BY Datum", "SEARCH StatusHZZO USING INDEX StatusHZZOIDPac"},
    };
    for (const auto& [sql, expected] : cases) {
        QStringList plan;
        // The detail text is the last column of each plan row. The expected index must appear, and
        // a TEMP B-TREE would mean a sort done outside the index.
        for (const auto& r : pelko.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(sql)))
            plan << r.back().toString();
        EXPECT_TRUE(plan.join(' ').contains(QLatin1String(expected))) << sql << '\n' << qPrintable(plan.join('\n'));
        EXPECT_FALSE(plan.join(' ').contains(QLatin1String("TEMP B-TREE"))) << sql;
    }
}
