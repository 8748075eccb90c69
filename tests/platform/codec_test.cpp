/*
 * Tests the Windows-1250 codec and the text-file helpers built on it. The codec cases convert each
 * way and check the count of characters that could not be written. The file cases write through
 * the helpers and compare the raw bytes read back with plain QFile, covering line ends, folder
 * creation, appends, failures and a byte-order mark. The last two tests cover line splitting and
 * the column layout of TabbedText.
 */
#include "platform/codec.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using textfile::Encoding;

// Gives a marker instead of empty bytes when the file cannot be opened, so a missing file never
// matches an expected empty result.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(Codec, Win1250Letters)
{
    // The round trip compares with the NFC form, so the decomposed last case must come back as its
    // single precomposed letter.
    struct Case { const char16_t* text; const char* bytes; } cases[] = {
        {u"čćđšž", "\xE8\xE6\xF0\x9A\x9E"},
        {u"ČĆĐŠŽ", "\xC8\xC6\xD0\x8A\x8E"},
        {u"Horvat 12:", "Horvat 12:"},
        {u"€ „x“ – ß ü", "\x80 \x84x\x93 \x96 \xDF \xFC"},
        {u"c\u030C", "\xE8"},  // a combining caron joins its letter
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(codec::toWin1250(text), QByteArray(c.bytes));
        EXPECT_EQ(codec::fromWin1250(QByteArray(c.bytes)), text.normalized(QString::NormalizationForm_C));
    }
}

TEST(Codec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // Starting at -1 proves toWin1250 writes the count. Ω and the emoji are the two losses; the
    // emoji is two UTF-16 units yet gives one '?'.
    qsizetype lost = -1;
    EXPECT_EQ(codec::toWin1250(u"Ωmega č 😀 €", &lost), QByteArray("?mega \xE8 ? \x80"));
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(codec::toWin1250(u"plain", &lost), QByteArray("plain"));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(codec::toWin1250(u""), QByteArray());
}

TEST(Codec, EveryDefinedByteComesBack)
{
    QByteArray all;
    // Byte 0 is left out, so byte b sits at index b - 1 in both the bytes and the text.
    for (int b = 1; b < 256; ++b) all += char(b);
    const QString text = codec::fromWin1250(all);
    ASSERT_EQ(text.size(), all.size());
    // The five bytes the code page leaves undefined read as U+FFFD and write as "?".
    QByteArray expected = all;
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
        EXPECT_EQ(text[b - 1], QChar(0xFFFD)) << b;
        expected[b - 1] = '?';
    }
    EXPECT_EQ(codec::toWin1250(text), expected);
    // Without the undefined ones every character is written as its own byte.
    QString defined = text;
    defined.remove(QChar(0xFFFD));
    QByteArray definedBytes = all;
    // Removing from the highest index down keeps each later index pointing at the byte it names.
    for (int b : {0x98, 0x90, 0x88, 0x83, 0x81}) definedBytes.remove(b - 1, 1);
    EXPECT_EQ(codec::toWin1250(defined), definedBytes);
    // A long text goes through in one piece.
    const QString many = QString::fromUtf16(u"Čović ").repeated(20000);
    EXPECT_EQ(codec::fromWin1250(codec::toWin1250(many)), many);
}

TEST(TextFile, Win1250FilesHaveCrLfLineEnds)
{
    QTemporaryDir dir;
    // The temporary folder starts empty, so writeLines must create both nested folders itself.
    const QString path = dir.filePath("Arhiva/HZZO/12345678.P17");  // the folders are made
    ASSERT_TRUE(textfile::writeLines(path, {u"10:Čović:"_s, u"11:D'Ambrosio:"_s}, Encoding::Win1250));
    EXPECT_EQ(fileBytes(path), QByteArray("10:\xC8ovi\xE6:\r\n11:D'Ambrosio:\r\n"));
    EXPECT_EQ(textfile::readLines(path, Encoding::Win1250), QStringList({u"10:Čović:"_s, u"11:D'Ambrosio:"_s}));

    // A bare LF becomes CR LF; a CR LF stays one line end.
    ASSERT_TRUE(textfile::write(path, u"a\nb\r\nc", Encoding::Win1250));
    // No line end is added after the final "c".
    EXPECT_EQ(fileBytes(path), QByteArray("a\r\nb\r\nc"));
}

TEST(TextFile, Utf8FilesForTheProgramItself)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stanje.txt");
    ASSERT_TRUE(textfile::writeLines(path, {u"Đurđević 😀"_s}, Encoding::Utf8));
    // UTF-8 files end each line with a bare LF, not CR LF.
    EXPECT_EQ(fileBytes(path), QString(u"Đurđević 😀\n"_s).toUtf8());
    EXPECT_EQ(textfile::read(path, Encoding::Utf8), u"Đurđević 😀\n"_s);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are written directly, so readLines must drop the byte-order mark and split at CR
    // LF.
    f.write("\xEF\xBB\xBFx\r\ny");
    f.close();
    EXPECT_EQ(textfile::readLines(path, Encoding::Utf8), QStringList({u"x"_s, u"y"_s}));
}

TEST(TextFile, OverwriteAppendAndFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Razmjenalog.log");
    ASSERT_TRUE(textfile::write(path, u"an older and longer text", Encoding::Win1250));
    ASSERT_TRUE(textfile::write(path, u"new", Encoding::Win1250));
    EXPECT_EQ(fileBytes(path), QByteArray("new"));
    // Whatever way write replaces the file, no other file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({u"Razmjenalog.log"_s}));  // no leftovers

    ASSERT_TRUE(textfile::appendLines(path, {u"š"_s}, Encoding::Win1250));
    ASSERT_TRUE(textfile::appendLines(path, {u"2"_s}, Encoding::Win1250));
    EXPECT_EQ(fileBytes(path), QByteArray("new\x9A\r\n2\r\n"));

    // A folder that cannot be made (a file stands in its way) and a missing file.
    QString error;
    // The parent path is an existing file, so the folder cannot be made. The error text is filled
    // and the earlier file keeps its bytes.
    EXPECT_FALSE(textfile::write(dir.filePath("Razmjenalog.log/x.txt"), u"x", Encoding::Utf8, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("new\x9A\r\n2\r\n"));
    // A missing file gives an empty optional rather than empty text.
    EXPECT_FALSE(textfile::read(dir.filePath("none.txt"), Encoding::Win1250).has_value());
    EXPECT_FALSE(textfile::readLines(dir.filePath("none.txt"), Encoding::Utf8).has_value());
}

TEST(TextFile, SplitLines)
{
    // A trailing line end adds no empty last line, yet "\r\n" alone is one empty line. LF, CR and
    // CR LF each end one line.
    struct Case { const char16_t* text; QStringList lines; } cases[] = {
        {u"", {}},
        {u"a", {u"a"_s}},
        {u"a\r\n", {u"a"_s}},
        {u"a\r\n\r\nb", {u"a"_s, u""_s, u"b"_s}},
        {u"a\nb\rc", {u"a"_s, u"b"_s, u"c"_s}},
        {u"\r\n", {u""_s}},
    };
    for (const auto& c : cases) EXPECT_EQ(textfile::splitLines(QStringView(c.text)), c.lines);
}

TEST(TextFile, ColumnStops)
{
    textfile::TabbedText t;
    // Columns are 1-based, so 1, 5 and 20 place text at indexes 0, 4 and 19, padding with spaces.
    t.at(1, u"Rb").at(5, u"Prezime").at(20, u"Iznos").endLine();
    // The name runs from index 4 to index 23, past column 20, so "12,50" starts a new line at
    // index 19.
    t.at(1, u"1").at(5, u"Čović-Horvatović Ana").at(20, u"12,50").endLine();
    // add appends right after "xy", which ends at index 6. Column 6 is index 5, already passed, so
    // "z" starts a new line. The line is listed without endLine.
    t.at(5, u"x").add(u"y").at(6, u"z");
    EXPECT_EQ(t.lines(), QStringList({
                             u"Rb  Prezime        Iznos"_s,
                             u"1   Čović-Horvatović Ana"_s,  // reaches past column 20:
                             u"                   12,50"_s,  // the item goes to a new line
                             u"    xy"_s,
                             u"     z"_s,
                         }));
}

}  // namespace
