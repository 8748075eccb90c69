/*
 * Tests the RTF writer. Calls on a Writer chain to set font, size, colour, style and alignment and
 * to add text. document() returns the whole RTF as bytes, with font and colour tables built from
 * the fonts and colours used. Sizes are held within a range, text is escaped to ASCII, and save()
 * writes those same bytes to a file.
 */
#include "platform/rtf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Rtf, HeaderFontsAndColours)
{
    // The starting font becomes \f0 and maps to Liberation Mono, and Arial CE is added as \f1.
    // Sizes are in half points, so 10 gives \fs20 and 11.5 gives \fs23.
    rtf::Writer w(QStringLiteral("Courier New CE"), 10);
    w.bold().text(u"Naslov").bold(false).paragraph();
    w.font(QStringLiteral("Arial CE")).color(QColor(Qt::red)).size(11.5).text(u"crveno");
    // The same red is given again and reuses colour entry 2, so the table holds only the empty
    // first entry, black and red.
    w.color(QColor(255, 0, 0)).italic().text(u"!").italic(false);
    w.font(QStringLiteral("Courier New CE")).align(Qt::AlignHCenter).text(u"x");
    const QByteArray doc = w.document();
    EXPECT_TRUE(doc.startsWith("{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n"));
    EXPECT_TRUE(doc.endsWith("}\n"));
    EXPECT_TRUE(doc.contains("{\\fonttbl{\\f0\\fmodern\\fcharset238 Liberation Mono;}"
                             "{\\f1\\fswiss\\fcharset238 Liberation Sans;}}"));
    EXPECT_TRUE(doc.contains("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"));
    EXPECT_TRUE(doc.contains("\\fs20 \\b Naslov\\b0 \\par\n\\f1 \\cf2 \\fs23 crveno\\cf2 \\i !\\i0 \\f0 \\qc x"));
    // Braces are balanced, so that editors read the whole file.
    EXPECT_EQ(doc.count('{'), doc.count('}'));
}

TEST(Rtf, FontSizesAreHeldToWhatAReaderDraws)
{
    // \fs counts half points: 11.5 gives 23. Values that are too large or infinite stop at 3276,
    // and negative values or NaN become 2.
    struct Case { double points; const char* code; } cases[] = {
        {11.5, "\\fs23 "}, {1e12, "\\fs3276 "}, {-4, "\\fs2 "}, {std::nan(""), "\\fs2 "},
        {std::numeric_limits<double>::infinity(), "\\fs3276 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        rtf::Writer w(QStringLiteral("Arial CE"), 10);
        w.size(c.points).text(u"x");
        EXPECT_TRUE(w.document().contains(c.code));
    }
}

TEST(Rtf, EscapesTextAndBeyondAscii)
{
    struct Case { const char16_t* text; const char* rtf; } cases[] = {
        {u"a{b}c\\d", "a\\{b\\}c\\\\d"},
        {u"Čović", "\\u268\\'c8ovi\\u263\\'e6"},
        {u"€", "\\u8364\\'80"},
        {u"Ω", "\\u937?"},
        {u"😀", "\\u-10179 \\u-8704?"},
        {u"\uFB01", "\\u-1279?"},  // above 32767: a negative number
        {u"a\r\nb\nc\td", "a\\par\nb\\par\nc\\tab d"},
    };
    for (const auto& c : cases) {
        rtf::Writer w;
        w.text(QStringView(c.text));
        const QByteArray doc = w.document();
        // A default Writer starts at 12 points (\fs24). The body is the text after that code,
        // without the document's last three bytes.
        const QByteArray body = doc.mid(doc.indexOf("\\fs24 ") + 6).chopped(3);
        EXPECT_EQ(body, QByteArray(c.rtf)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Rtf, SavedFileReadsBackAsTheText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Temp.rtf");
    rtf::Writer w(QStringLiteral("Times New Roman CE"), 12);
    w.bold().text(u"Pacijent: Čović Đurđa").bold(false).paragraph().text(u"Iznos: 1.234,50 kn {x}");
    ASSERT_TRUE(w.save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Pure ASCII: the file survives any code page on the way.
    for (char c : bytes) ASSERT_LT(uchar(c), 0x80);
    EXPECT_EQ(bytes, w.document());
    // The path's folder is an existing file, so the save has to fail.
    EXPECT_FALSE(w.save(dir.filePath("Temp.rtf/x.rtf")));
}

}  // namespace
