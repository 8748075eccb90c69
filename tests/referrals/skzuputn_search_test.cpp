// The search box over long lists of institutions and activities: the matches come
// in the list's order (most picked first, then the name in the Croatian order),
// walked with the keys from the first to the last and back, read from an index.
#include "platform/db/sqliteapi.h"
#include "platform/text/collation.h"
#include "skzuputnfixture.h"
#include "support/statementtrace.h"

#include <QScrollBar>
#include <algorithm>

namespace referralstest {
namespace {

using testsupport::focus;
using testsupport::pressKey;
using testsupport::typeInto;

// Names that differ only in case or in a Croatian letter, most of them matching
// "zubn", with many ties in the number of picks.
QString institutionName(int i)
{
    static const QStringList heads{"Zubna ambulanta", "zubna ambulanta", "ZUBNA AMBULANTA", "Zubna ordinacija",
                                   "Dom zdravlja",    "Zubna poliklinika"};
    static const QStringList places{"Čakovec", "Cakovec", "Ćuk",  "Cuk", "Šibenik", "Sibenik",
                                    "Đakovo",  "Dakovo",  "Žminj", "Zminj", "Split"};
    return heads[i % heads.size()] + u' ' + places[(i / 6) % places.size()] + (i % 5 == 0 ? QString() : QString(" %1").arg(i % 13));
}

struct Row {
    qint64 id;
    QString name;
    int picks;
};

// The rows whose name holds the text in any case, in the list's order, found
// without the database: most picked first, then by name in the Croatian order,
// equal names in the order they were written.
QStringList expectedMatches(std::vector<Row> rows, const QString& text)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.picks != b.picks) return a.picks > b.picks;
        const int c = collation::compare(a.name, b.name);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    QStringList names;
    for (const Row& r : rows)
        if (r.name.contains(text, Qt::CaseInsensitive)) names << r.name + u'|' + QString::number(r.id);
    return names;
}

class SkzUputnSearch : public SkzUputn {
protected:
    std::vector<Row> fillInstitutions(int count)
    {
        std::vector<Row> rows;
        db::Database lista("Lista.mdb");
        db::Transaction tx(lista);
        lista.exec("DELETE FROM Ustanove");
        db::Statement insert(lista, "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES (?, ?, ?)");
        for (int i = 0; i < count; ++i) {
            const Row r{0, institutionName(i), (i * 7) % 4};
            insert.reset();
            insert.bindAll({QString::number(100000000 + i), r.name, r.picks});
            insert.step();
            rows.push_back(r);
            rows.back().id = lista.lastInsertRowId();
        }
        tx.commit();
        return rows;
    }
    ui::DataGrid* institutions() { return grid("DBGrid1"); }
    // The current line of the institutions grid, as name|ID; the data control must
    // stand on the same row.
    QString currentLine()
    {
        ui::DataGrid* g = institutions();
        const QString shown = g->model()->index(g->currentIndex().row(), 2).data().toString();
        const QString id = g->model()->index(g->currentIndex().row(), 0).data().toString();
        EXPECT_EQ(g->dataControl()->value(2).toString(), shown);
        return shown + u'|' + id;
    }
    // The rows met walking from the first line down to the last with Down, then
    // back up to the first with Up.
    std::pair<QStringList, QStringList> walk()
    {
        focus(w(), "DBGrid1");
        pressKey(w(), Qt::Key_Home, Qt::ControlModifier);
        QStringList down{currentLine()}, up;
        for (int i = 0; i < 5000 && institutions()->dataControl()->hasNext(); ++i) {
            pressKey(w(), Qt::Key_Down);
            down << currentLine();
        }
        up << currentLine();
        for (int i = 0; i < 5000 && institutions()->dataControl()->hasPrevious(); ++i) {
            pressKey(w(), Qt::Key_Up);
            up << currentLine();
        }
        std::reverse(up.begin(), up.end());
        return {down, up};
    }
};

TEST_F(SkzUputnSearch, AMatchingListLongerThanItsFirstReadIsWalkedInItsOrder)
{
    // The ID column is shown first in the grid: the walk reads it to tell rows of
    // equal names apart.
    std::vector<Row> rows = fillInstitutions(1700);
    open();
    showPage(referrals::skzuputn::InstitutionsPage);
    typeInto(w(), "Text2", "zubn");
    const QStringList expected = expectedMatches(rows, "zubn");
    ASSERT_GT(expected.size(), 1000);
    // Before any walk the grid holds the first rows in their order.
    const QStringList first = column("DBGrid1", 2);
    ASSERT_FALSE(first.isEmpty());
    for (int i = 0; i < std::min<qsizetype>(first.size(), 40); ++i)
        EXPECT_EQ(first[i], expected[i].section(u'|', 0, 0)) << i;
    auto [down, up] = walk();
    EXPECT_EQ(down, expected);
    EXPECT_EQ(up, expected);
    // Once walked, the scroll bar covers every match.
    EXPECT_EQ(institutions()->model()->rowCount(), expected.size());

    // Fewer matches than a screen, and none at all.
    typeInto(w(), "Text2", "ordinacija đakovo");
    QStringList few;
    for (const QString& e : expectedMatches(rows, "ordinacija đakovo")) few << e.section(u'|', 0, 0);
    EXPECT_EQ(column("DBGrid1", 2), few);
    EXPECT_GT(column("DBGrid1", 2).size(), 0);
    EXPECT_LT(column("DBGrid1", 2).size(), 30);
    typeInto(w(), "Text2", "zubnx");
    EXPECT_TRUE(column("DBGrid1", 2).isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SkzUputnSearch, ARowAddedByAnotherWorkstationAfterTheSearchIsMetInItsPlace)
{
    std::vector<Row> rows = fillInstitutions(1700);
    open();
    showPage(referrals::skzuputn::InstitutionsPage);
    typeInto(w(), "Text2", "zubn");
    // Another workstation adds one match that sorts first and one far down the list.
    db::Database other("Lista.mdb");
    for (const Row& r : {Row{0, "Zubna klinika Zagreb", 9}, Row{0, "Zubna klinika Zadar", 0}}) {
        other.exec("INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES ('1', ?, ?)", {r.name, r.picks});
        rows.push_back(r);
        rows.back().id = other.lastInsertRowId();
    }
    const QStringList now = expectedMatches(rows, "zubn");
    ASSERT_EQ(now.first().section(u'|', 0, 0), "Zubna klinika Zagreb");
    // Walking down from the row the list stood on meets the far row in its place;
    // the row added above it is met walking back up to the first.
    auto [down, up] = walk();
    EXPECT_EQ(down, now.mid(1));
    EXPECT_EQ(up, now);
}

// The statements typed searches run read the list's order from an index and stop
// after the rows shown: no sort of the matches.
TEST_F(SkzUputnSearch, ASearchReadsTheListsOrderFromItsIndex)
{
    fillInstitutions(300);
    open();
    struct Page {
        int page;
        const char* file;
        const char* table;
    };
    for (const Page& p : {Page{referrals::skzuputn::InstitutionsPage, "Lista.mdb", "Ustanove"},
                          Page{referrals::skzuputn::ActivitiesPage, "Pelko.mdb", "Djelatnosti"}}) {
        SCOPED_TRACE(p.table);
        showPage(p.page);
        db::Database& db = (p.page == referrals::skzuputn::InstitutionsPage ? institutions() : grid("DBGrid2"))
                               ->dataControl()
                               ->database();
        const QStringList run = testsupport::statementsRunBy(db, [&] { typeInto(w(), "Text2", "zub"); });
        int ordered = 0;
        for (const QString& sql : run) {
            if (!sql.contains(p.table) || !sql.contains("ORDER BY") || !sql.contains("LIKE", Qt::CaseInsensitive)) continue;
            ++ordered;
            QString plan;
            for (const auto& r : db.rows("EXPLAIN QUERY PLAN " + sql, {QString("*zub*")})) plan += r.back().toString() + u'\n';
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << sql.toStdString() << '\n' << plan.toStdString();
            EXPECT_TRUE(plan.contains("INDEX")) << sql.toStdString() << '\n' << plan.toStdString();
        }
        EXPECT_GT(ordered, 0);
    }
}

}  // namespace
}  // namespace referralstest
