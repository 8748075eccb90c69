// Texts of any characters come back from the database as they were written, and
// one Croatian order holds whether a list is sorted in memory or by the database.
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/text/collation.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Texts that a paste from another program, a name from abroad or a note can hold.
const QStringList oddTexts = {
    QStringLiteral(u"\uFEFFAna"),           // a leading zero-width no-break space
    QStringLiteral(u"\uFEFF\uFEFFAna"),     // two of them
    QStringLiteral(u"\uFEFF"),              // nothing else
    QStringLiteral(u"An\uFEFFa"),           // one inside
    QStringLiteral(u"\U0001F600 Ana"),      // a character outside the basic plane
    QStringLiteral(u"\uE000Ana"),           // a private-use character
    QStringLiteral(u"Jose\u0301"),          // a combining mark
    QStringLiteral(u"\U00010400\U00010428"),// letters with case outside the basic plane
    QStringLiteral(u"Ana"),
    QStringLiteral(u"Zora"),
    QStringLiteral(u"Čović"),
};

}  // namespace

TEST(StoredTexts, EveryTextComesBackAsItWasWritten)
{
    db::Database d = db::Database::memory();
    d.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, S TEXT COLLATE HR)");
    for (const QString& s : oddTexts) d.exec("INSERT INTO T (S) VALUES (?)", {s});
    for (int i = 0; i < oddTexts.size(); ++i) {
        const QString& s = oddTexts[i];
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(d.scalar("SELECT S FROM T WHERE ID = ?", {i + 1}).toString(), s);
        EXPECT_EQ(d.scalar("SELECT count(*) FROM T WHERE S = ?", {s}).toInt(), 1);
        EXPECT_EQ(d.scalar("SELECT ID FROM T WHERE S LIKE ?", {s}).toInt(), i + 1);
        EXPECT_EQ(d.scalar("SELECT len(S) FROM T WHERE ID = ?", {i + 1}).toInt(), s.size());
        EXPECT_EQ(d.scalar("SELECT left(S, 2) FROM T WHERE ID = ?", {i + 1}).toString(), s.left(2));
        db::Recordset rs(d, QStringLiteral("SELECT S FROM T WHERE ID = %1").arg(i + 1));
        EXPECT_EQ(rs.field("S").toString(), s);
    }
    // A leading U+FEFF is a character: "Ana" finds only "Ana", by equality and by LIKE.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM T WHERE S = 'Ana'").toInt(), 1);
    EXPECT_EQ(d.scalar("SELECT count(*) FROM T WHERE S LIKE 'Ana'").toInt(), 1);
    EXPECT_EQ(d.scalar("SELECT count(*) FROM T WHERE S LIKE '*Ana'").toInt(), 5);
}

TEST(CroatianOrder, InMemoryAndInTheDatabaseAgree)
{
    struct Pair { QString a, b; } pairs[] = {
        {QStringLiteral(u"\U0001F600"), QStringLiteral(u"\uE000")},
        {QStringLiteral(u"\U0001F600"), QStringLiteral(u"\uFFFF")},
        {QStringLiteral(u"a\U00010000"), QStringLiteral(u"a\uFEFF")},
        {QStringLiteral(u"\U00010400"), QStringLiteral(u"\U00010428")},  // upper and lower case: equal
        {QStringLiteral(u"\U0001F600x"), QStringLiteral(u"\U0001F600")},
        {QStringLiteral(u"\uD7FF"), QStringLiteral(u"\U0001F600")},
        {QStringLiteral(u"e\u0301"), QStringLiteral(u"\u00E9")},
        {QStringLiteral(u"čolak"), QStringLiteral(u"Ćosić")},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE((p.a + QStringLiteral(" : ") + p.b).toStdString());
        const QByteArray a = p.a.toUtf8(), b = p.b.toUtf8();
        const int inMemory = sign(collation::compare(p.a, p.b));
        EXPECT_EQ(inMemory, sign(collation::compareUtf8(a.constData(), size_t(a.size()), b.constData(), size_t(b.size()))));
        EXPECT_EQ(-inMemory, sign(collation::compare(p.b, p.a)));
    }
    EXPECT_EQ(collation::compare(u"\U00010400", u"\U00010428"), 0);

    db::Database d = db::Database::memory();
    d.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, S TEXT COLLATE HR)");
    QStringList all = oddTexts;
    for (const Pair& p : pairs) all << p.a << p.b;
    for (const QString& s : all) d.exec("INSERT INTO T (S) VALUES (?)", {s});
    QStringList bySql;
    for (const auto& r : d.rows("SELECT S FROM T ORDER BY S, ID")) bySql << r[0].toString();
    QStringList inMemory = all;
    std::stable_sort(inMemory.begin(), inMemory.end(),
                     [](const QString& x, const QString& y) { return collation::compare(x, y) < 0; });
    EXPECT_EQ(bySql, inMemory);
}
