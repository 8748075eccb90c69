// The prescriptions window over a drug table of a few thousand drugs: the drug grid
// and the generic-name list show every line of the table in the table's order with
// its colours, the keys walk them to their end and back, and a find by typing lands
// on the first drug of that name.
#include "receptfixture.h"

#include "prescriptions/druglist.h"

namespace prescriptionstest {
namespace {

struct Line {
    qint64 id;
    QString name, generic, rp, boja, shortage, r1;
};

class LongList : public ReceptTest {
protected:
    static constexpr int n = 3000;

    void SetUp() override
    {
        const QString names[] = {"ANDOL", "ČAJ", "brufen", "ŽELJEZO", "ŠUMEĆI", "CEFA", "DIAZ", "ZOLOFT"};
        const QString generics[] = {"paracetamol", "ibuprofen", "željezo", "šipak",
                                    "amoksicilin", "diazepam",  "čaj",     "zink"};
        const QString r1s[] = {"2", "1", "99", "1", "2"};
        pelko.exec("BEGIN");
        for (int i = 0; i < n; ++i) {
            const int k = (i * 7919) % n;  // names and keys in different orders
            add({.name = names[k % 8] + QString(" %1").arg(k, 4, 10, QChar('0')),
                 .sifra = QString("S%1").arg(i),
                 .rp = i % 4 == 0 ? QString() : QString("R"),
                 .boja = i % 5 == 0 ? QString("Z") : QString("P"),
                 .r1 = r1s[i % 5],
                 .generic = generics[(k / 3) % 8],
                 .shortage = i % 7 == 0 ? QString("nema") : QString()});
        }
        pelko.exec("COMMIT");
    }

    std::vector<Line> lines(const QString& where, const QString& order)
    {
        std::vector<Line> out;
        for (const auto& r : pelko.rows("SELECT ID, NazivLijeka, GenerickoIme, Rp, Boja, Defektura, R1 FROM Recepti " +
                                        where + " ORDER BY " + order + ", rowid"))
            out.push_back({qint64(r[0].toDouble()), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                           r[5].toString(), r[6].toString()});
        return out;
    }

    // Every line of the grid against the table read directly, colours included.
    void expectLines(ui::FlexGrid* g, const std::vector<Line>& expected, int nameCol, int idCol)
    {
        ASSERT_EQ(g->rows(), int(expected.size()) + 1);
        for (int r = 1; r < g->rows(); ++r) {
            const Line& l = expected[size_t(r - 1)];
            ASSERT_EQ(g->textMatrix(r, nameCol), l.name) << r;
            if (idCol > 0) ASSERT_EQ(g->textMatrix(r, idCol), QString::number(l.id)) << r;
            EXPECT_EQ(g->cellForeColor(r, nameCol), prescriptions::drugRowColour(l.rp, l.boja)) << r;
            EXPECT_EQ(g->cellBackColor(r, nameCol),
                      l.shortage.isEmpty() ? QColor() : prescriptions::shortageBackground)
                << r;
        }
    }

    static int firstBeginning(const std::vector<Line>& ls, const QString& typed, QString Line::*field)
    {
        for (size_t i = 0; i < ls.size(); ++i)
            if ((ls[i].*field).startsWith(typed, Qt::CaseInsensitive)) return int(i) + 1;
        return -1;
    }
};

TEST_F(LongList, TheDrugGridIsWalkedToItsEndAndBackAndFoundByTyping)
{
    const auto expected = lines("WHERE R1 <> '99'", "R1, NazivLijeka, Doza, BrJed");
    open();
    ui::FlexGrid* g = grid();
    const int last = int(expected.size());
    // The list opens on its first lines without counting the rest ...
    EXPECT_LT(g->model()->rowCount(), last + 1);
    EXPECT_EQ(g->row(), 1);

    testsupport::focus(w, "msf");
    key(Qt::Key_Down);
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(text("Text1(0)"), expected[1].name + " tbl. 20x1");
    // ... and the keys go on past the lines first known to its true end: Page Down
    // walks there, and after the list is read again Ctrl+End jumps there.
    for (int i = 0; i < 400 && g->row() < last; ++i) key(Qt::Key_PageDown);
    EXPECT_EQ(g->row(), last);
    testsupport::pressKey(w, Qt::Key_Home, Qt::ControlModifier);
    w->refreshDrugs();
    EXPECT_LT(g->model()->rowCount(), last + 1);
    testsupport::focus(w, "msf");
    testsupport::pressKey(w, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->row(), last);
    EXPECT_EQ(g->model()->rowCount(), last + 1);
    EXPECT_EQ(text("Text1(0)"), expected.back().name + " tbl. 20x1");
    key(Qt::Key_Down);  // stays on the last line
    EXPECT_EQ(g->row(), g->rows() - 1);
    key(Qt::Key_PageUp);
    const int afterPageUp = g->row();
    EXPECT_LT(afterPageUp, g->rows() - 1);
    EXPECT_EQ(text("Text1(0)"), expected[size_t(afterPageUp - 1)].name + " tbl. 20x1");
    testsupport::pressKey(w, Qt::Key_Home, Qt::ControlModifier);  // the heading line, as ever
    key(Qt::Key_Down);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(text("Text1(0)"), expected[0].name + " tbl. 20x1");

    expectLines(g, expected, 2, 1);

    // Drugs beginning with "ž" stand past the first pages of both R1 groups; the
    // find stands on the first of them in the grid's order.
    for (const QString& typed : {QString("želj"), QString("ŠUMEĆI 29"), QString("an")}) {
        type("Text2", typed);
        const int want = firstBeginning(expected, typed, &Line::name);
        ASSERT_GT(want, 0) << typed.toStdString();
        EXPECT_EQ(g->row(), want) << typed.toStdString();
        EXPECT_EQ(text("Text1(0)"), expected[size_t(want - 1)].name + " tbl. 20x1") << typed.toStdString();
    }
}

TEST_F(LongList, TheGenericNameListShowsEveryDrugAndTakesOneFoundPastItsFirstScreens)
{
    const auto expected = lines("", "GenerickoIme, NazivLijeka");
    open();
    showTab(3);
    ui::FlexGrid* generic = grid("msf3");
    ASSERT_EQ(generic->rows(), n + 1);
    EXPECT_EQ(generic->textMatrix(1, 1), expected[0].generic);

    // "zink" is the last generic name: its drugs lie past the rows read at the load.
    type("Text2", "zin");
    const int want = firstBeginning(expected, "zin", &Line::generic);
    ASSERT_GT(want, 500);
    EXPECT_EQ(generic->row(), want);
    EXPECT_EQ(tab(), 3);

    expectLines(generic, expected, 2, 0);
    for (int r = 1; r < generic->rows(); ++r)
        ASSERT_EQ(generic->textMatrix(r, 1), expected[size_t(r - 1)].generic) << r;

    // A click takes the drug into the drug grid (one of those the drug grid shows).
    int take = want;
    while (expected[size_t(take - 1)].r1 == "99") ++take;
    generic->clickCell(take, 2);
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(text("Text1(0)"), expected[size_t(take - 1)].name + " tbl. 20x1");
    EXPECT_EQ(grid()->textMatrix(grid()->row(), 1), QString::number(expected[size_t(take - 1)].id));
}

}  // namespace
}  // namespace prescriptionstest
