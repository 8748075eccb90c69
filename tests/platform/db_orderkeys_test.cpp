// A long table opened in an order of its own reads its keys from both ends as it
// needs them: every move, find, position and edit must give what the keys read
// whole would give, and the keys in between are read only when a row among them
// is needed.
#include "platform/db/recordset.h"
#include "support/programfolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>

using db::Database;
using db::Recordset;

namespace {

constexpr int kRows = 1700;

void fill(Database& d)
{
    d.exec("CREATE TABLE Rac (ID INTEGER PRIMARY KEY AUTOINCREMENT, God INTEGER, Broj INTEGER, Naziv TEXT COLLATE HR)");
    d.exec("CREATE INDEX Rac_GodBroj ON Rac (God, Broj)");
    db::Transaction tx(d);
    // Years with runs of equal numbers, a few without a year or a number (nulls
    // sort first going up and last going down), names in Croatian order.
    const char* names[] = {"Žic", "ana", "Čelik", "ANA", "beta", "cvijet", "Ćup"};
    for (int i = 0; i < kRows; ++i)
        d.exec("INSERT INTO Rac (God, Broj, Naziv) VALUES (?, ?, ?)",
               {i % 97 == 0 ? db::Value() : db::Value(2015 + i % 6), i % 89 == 0 ? db::Value() : db::Value(i % 300),
                QString(names[i % 7]) + QString::number(i % 11)});
    tx.commit();
}

std::vector<qint64> ids(Database& d, const QString& sql, const db::Params& params = {})
{
    std::vector<qint64> out;
    for (const auto& r : d.rows(sql, params)) out.push_back(r[0].toInt());
    return out;
}

qint64 id(const Recordset& rs) { return rs.field(0).toInt(); }

}  // namespace

TEST(RecordsetOrderKeys, MovesFindsAndEditsAsWithEveryKeyRead)
{
    testsupport::ProgramFolder folder(false);
    struct Source {
        QString source, order;  // order: the same order written for a plain query
        db::Params params;
    };
    const std::vector<Source> sources{
        {"SELECT * FROM Rac ORDER BY God, Broj", "God, Broj, ID", {}},
        {"select * from Rac where God <> ? order by God desc, Naziv", "God DESC, Naziv, ID", {2017}},
        {"SELECT * FROM Rac ORDER BY Broj DESC, (Naziv || '') COLLATE HR ASC", "Broj DESC, (Naziv || '') COLLATE HR, ID",
         {}},
    };
    const std::vector<std::pair<const char*, std::function<void(Database&, Recordset&, std::vector<qint64>&)>>> steps{
        {"the last rows and a row in the middle",
         [](Database&, Recordset& rs, std::vector<qint64>& want) {
             const int n = int(want.size());
             EXPECT_EQ(rs.recordCount(), n);
             EXPECT_EQ(rs.valuesAt(n - 1)[0].toInt(), want[size_t(n - 1)]);
             rs.moveLast();
             EXPECT_EQ(id(rs), want.back());
             EXPECT_EQ(rs.absolutePosition(), n - 1);
             rs.movePrevious();
             EXPECT_EQ(id(rs), want[size_t(n - 2)]);
             EXPECT_EQ(rs.valuesAt(n / 2)[0].toInt(), want[size_t(n / 2)]);
         }},
        {"finds and bookmarks at both ends and in between",
         [](Database&, Recordset& rs, std::vector<qint64>& want) {
             const int n = int(want.size());
             for (int pos : {n - 3, 3, n - 499, n / 2, 0, n - 1}) {
                 SCOPED_TRACE(pos);
                 ASSERT_TRUE(rs.findFirst("ID = ?", {want[size_t(pos)]}));
                 EXPECT_EQ(rs.absolutePosition(), pos);
                 rs.moveFirst();
                 rs.setBookmark(want[size_t(pos)]);
                 EXPECT_EQ(rs.absolutePosition(), pos);
             }
             EXPECT_FALSE(rs.findFirst("ID = ?", {-5}));
             EXPECT_EQ(id(rs), want.back());
         }},
        {"a row near the end deleted, another added",
         [](Database&, Recordset& rs, std::vector<qint64>& want) {
             const int n = int(want.size());
             rs.setBookmark(want[size_t(n - 5)]);
             rs.deleteRow();
             rs.moveNext();
             EXPECT_EQ(id(rs), want[size_t(n - 4)]);
             want.erase(want.begin() + (n - 5));
             rs.addNew();
             rs.setField("Naziv", "dodan");
             rs.update();
             want.push_back(rs.lastModified());  // kept at the end until the source runs again
         }},
        {"another workstation's rows written before the last rows are read",
         [](Database&, Recordset& rs, std::vector<qint64>& want) {
             Database other("Rac.mdb");
             other.exec("DELETE FROM Rac WHERE ID = ?", {want.back()});
             other.exec("INSERT INTO Rac (God, Broj, Naziv) VALUES (2030, 1, 'novi')");
             rs.moveLast();  // the keys are read again, whole
             EXPECT_NE(id(rs), 0);
             want.clear();  // checked against the table as it now stands
         }},
    };
    for (const Source& s : sources) {
        const QString where = s.params.empty() ? "" : " WHERE God <> ?";
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(s.source.toStdString() + " / " + what);
            QFile::remove("Rac.mdb");
            Database d("Rac.mdb", Database::Mode::Create);
            fill(d);
            std::vector<qint64> want = ids(d, "SELECT ID FROM Rac" + where + " ORDER BY " + s.order, s.params);
            ASSERT_GT(int(want.size()), 1200);
            Recordset rs(d, s.source, s.params);
            EXPECT_EQ(id(rs), want.front());
            step(d, rs, want);
            if (want.empty()) want = ids(d, "SELECT ID FROM Rac" + where + " ORDER BY " + s.order, s.params);
            // Whatever was read on the way, the rows come in the order of the keys read whole.
            std::vector<qint64> walked;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) walked.push_back(id(rs));
            EXPECT_EQ(walked, want);
            rs.requery();
            EXPECT_EQ(rs.recordCount(), int(ids(d, "SELECT ID FROM Rac" + where, s.params).size()));
        }
    }
}
