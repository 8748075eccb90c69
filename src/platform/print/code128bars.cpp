/*
 * Maps characters of the barcode face to Code 128 symbol values and turns a text into module
 * widths and bar positions from the pattern table. symbolValue and symbolChar are inverses over
 * the two character ranges. pattern is the only reader of the table; it gives an empty pattern out
 * of range, which textModules and bars count as zero width.
 */
#include "platform/print/code128bars.h"

#include <cstring>

namespace print::code128 {

namespace {

// Bar and space widths of the symbol values 0 to 106, in modules.
const char* const patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",  //   0
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",  //  10
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  //  20
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  //  30
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",  //  40
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",  //  50
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",  //  60
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  //  70
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",  //  80
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",  //  90
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",                               // 100
};

}  // namespace

int symbolValue(QChar c)
{
    const int code = c.unicode();
    // 'A' (65) is value 33, and character 200 is value 95, the first value past the printable
    // range.
    if (code >= 32 && code <= 126)
        return code - 32;
    if (code >= 200 && code <= 211)
        return code - 105;
    return -1;
}

QChar symbolChar(int value)
{
    if (value >= 0 && value <= 94)
        return QChar(value + 32);
    if (value >= 95 && value <= 106)
        return QChar(value + 105);
    return QChar();
}

const char* pattern(int value)
{
    return value >= 0 && value <= 106 ? patterns[value] : "";
}

double moduleMm(double fontSizePoints)
{
    // Points become millimetres, then a 44th of that: the em holds four symbols of 11 modules
    // each. At 10 pt, 3.528 mm / 44 ≈ 0.080 mm.
    return fontSizePoints * 25.4 / 72.0 / 44.0;
}

int textModules(const QString& text)
{
    int n = 0;
    for (QChar c : text) {
        const char* p = pattern(symbolValue(c));
        for (; *p; ++p)
            n += *p - '0';
    }
    return n;
}

std::vector<Bar> bars(const QString& text)
{
    std::vector<Bar> out;
    int at = 0;
    for (QChar c : text) {
        const char* p = pattern(symbolValue(c));
        // Even elements are bars and odd ones spaces; both advance the position. "212222" at 0
        // gives bars {0,2}, {3,2} and {7,2} and moves on 11 modules.
        for (int i = 0; p[i]; ++i) {
            const int w = p[i] - '0';
            if (i % 2 == 0)
                out.push_back({at, w});
            at += w;
        }
    }
    return out;
}

}  // namespace print::code128
