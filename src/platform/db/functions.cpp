/*
 * Registers on a connection the collation "HR" and the SQL functions that give the old engine's
 * text, number and date behaviour, each a callback that reads its sqlite3_value arguments and sets
 * one result. Text passes through textArg and resultText as UTF-8, and most functions answer Null
 * when an argument they need is Null. LIKE is the costly path. Its pattern is compiled once per
 * statement into a LikePattern kept as SQLite auxiliary data. A pattern of stars alone is matched
 * on collation weights read straight from the row's UTF-8 bytes, and every other pattern goes to
 * oldtext::like.
 */
#include "platform/db/functions.h"

#include "platform/db/utf8text.h"
#include "platform/db/value.h"
#include "platform/text/collation.h"
#include "platform/text/oldtext.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "platform/db/sqliteapi.h"

namespace db {

namespace {

QString textArg(sqlite3_value* v)
{
    // Null gives an empty string. sqlite3_value_text is called before sqlite3_value_bytes, so the
    // byte count is that of the UTF-8 form just produced.
    auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? utf8Text(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must because u is freed when this
    // returns.
    QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv, int upTo)
{
    // Looks only at the first upTo arguments, never past argc; fnMid passes argc so that its
    // optional length is checked too.
    for (int i = 0; i < argc && i < upTo; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

int collateHr(void*, int na, const void* a, int nb, const void* b)
{
    // The lengths SQLite passes bound the comparison, since collation arguments need not end in a
    // zero byte.
    return collation::compareUtf8(static_cast<const char*>(a), size_t(na), static_cast<const char*>(b), size_t(nb));
}

// "x LIKE p" calls like(p, x).
// A pattern of plain characters between stars ("*zubna*", "tra*"), the form of
// nearly every search typed: the weights of its segments are taken once per
// statement and those of each text once per row, and the segments are looked for
// from the left, which for stars alone finds every match the general matching finds.
struct LikePattern {
    // Used only when starsOnly is false, by oldtext::like.
    QString pattern;
    bool starsOnly = false;
    std::vector<std::vector<int>> segments;  // the texts between the stars, empty ones included
};

LikePattern compileLike(const QString& pattern)
{
    LikePattern lp;
    lp.pattern = pattern;
    // Any ?, # or [ returns with starsOnly false and no segments, which sends every row to the
    // general matcher.
    for (QChar c : pattern)
        if (c == u'?' || c == u'#' || c == u'[') return lp;
    lp.starsOnly = true;
    // For example, "tra*" gives the segments [tra] and [], and "*zubna*" gives [], [zubna] and [].
    // A pattern with no star is a single segment that must equal the whole text.
    lp.segments.emplace_back();
    for (QChar c : pattern) {
        if (c == u'*') lp.segments.emplace_back();
        else lp.segments.back().push_back(collation::weight(c.unicode()));
    }
    return lp;
}

bool matchStars(const LikePattern& lp, const std::vector<int>& w)
{
    const size_t n = w.size();
    // True when the segment lies wholly inside w, starting at from.
    auto at = [&](size_t from, const std::vector<int>& segment) {
        return from + segment.size() <= n && std::equal(segment.begin(), segment.end(), w.begin() + qsizetype(from));
    };
    const auto& segments = lp.segments;
    // A single segment means the pattern has no star, so the text must match it exactly.
    if (segments.size() == 1) return n == segments[0].size() && at(0, segments[0]);
    if (!at(0, segments.front())) return false;
    size_t pos = segments.front().size();
    // Middle segments are looked for left to right, each after the end of the one before it.
    // Taking the leftmost place leaves the most room for the rest, and empty segments (from "**")
    // are skipped.
    for (size_t i = 1; i + 1 < segments.size(); ++i) {
        const std::vector<int>& segment = segments[i];
        if (segment.empty()) continue;
        const auto found = std::search(w.begin() + qsizetype(pos), w.end(), segment.begin(), segment.end());
        if (found == w.end()) return false;
        pos = size_t(found - w.begin()) + segment.size();
    }
    const std::vector<int>& last = segments.back();
    // The check n >= pos + last.size() keeps the last segment off what earlier segments used. For
    // example, "ab*b" against "ab" leaves pos at 2, and the last "b" would need position 1, so the
    // match fails.
    return n >= pos + last.size() && at(n - last.size(), last);
}

// The weights of a text's UTF-16 units read straight from its UTF-8 bytes: a
// search runs this for every name it passes. Only ASCII and well-formed two- and
// three-byte sequences of the basic plane are read here; false for anything else
// (the text is then converted as a whole, so that odd bytes weigh as they always
// did). A leading U+FEFF is a character of the text like any other.
bool utf8Weights(const unsigned char* text, int bytes, std::vector<int>& weights)
{
    // The weights of the 128 ASCII codes are worked out once, on first use, and then read by
    // index.
    static const std::array<int, 128> ascii = [] {
        std::array<int, 128> w{};
        for (int c = 0; c < 128; ++c) w[size_t(c)] = collation::weight(char16_t(c));
        return w;
    }();
    // A character takes at least one byte, so there is at most one weight per byte; the vector is
    // cut to the real count at the end.
    weights.resize(size_t(bytes));
    int* out = weights.data();
    for (int i = 0; i < bytes;) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            *out++ = ascii[c];
            ++i;
            continue;
        }
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0 && i + 1 < bytes && (text[i + 1] & 0xC0) == 0x80) {
            // For example, é is C3 A9, and (0x03 << 6) | 0x29 gives U+00E9. An overlong form that
            // decodes below 0x80 is refused.
            cp = (char32_t(c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            if (cp < 0x80) return false;
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < bytes && (text[i + 1] & 0xC0) == 0x80 && (text[i + 2] & 0xC0) == 0x80) {
            cp = (char32_t(c & 0x0F) << 12) | (char32_t(text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            // Overlong three-byte forms and UTF-16 surrogate values are refused; four-byte
            // sequences and stray continuation bytes reach the final else.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            i += 3;
        } else {
            return false;
        }
        *out++ = collation::weight(char16_t(cp));
    }
    weights.resize(size_t(out - weights.data()));
    return true;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
    // The pattern is read once per statement, not once per row.
    LikePattern local;
    // Auxiliary slot 0 holds the compiled pattern of argument 0. On the first row it is missing,
    // so the pattern is compiled into local and SQLite gets a heap copy, which it frees with the
    // lambda. SQLite may free that copy at once, so this row reads local.
    const LikePattern* lp = static_cast<const LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!lp) {
        local = compileLike(textArg(argv[0]));
        lp = &local;
        sqlite3_set_auxdata(ctx, 0, new LikePattern(local), [](void* p) { delete static_cast<LikePattern*>(p); });
    }
    if (!lp->starsOnly) return sqlite3_result_int(ctx, oldtext::like(textArg(argv[1]), lp->pattern) ? 1 : 0);
    // One buffer per thread serves every row, so once it has grown no row allocates.
    thread_local std::vector<int> weights;
    const auto* text = sqlite3_value_text(argv[1]);
    const int bytes = sqlite3_value_bytes(argv[1]);
    // Text that utf8Weights does not read, such as four-byte characters or malformed bytes, is
    // converted whole and each UTF-16 unit is weighed.
    if (!utf8Weights(text, bytes, weights)) {
        weights.clear();
        for (QChar c : utf8Text(reinterpret_cast<const char*>(text), bytes))
            weights.push_back(collation::weight(c.unicode()));
    }
    sqlite3_result_int(ctx, matchStars(*lp, weights) ? 1 : 0);
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Gives -1 for true and 0 for false, as isdate does.
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
    // A negative count is taken as 0, which gives an empty string.
    int n = std::max(0, sqlite3_value_int(argv[1]));
    resultText(ctx, textArg(argv[0]).left(n));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
    int n = std::max(0, sqlite3_value_int(argv[1]));
    resultText(ctx, textArg(argv[0]).right(n));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv, argc)) return sqlite3_result_null(ctx);
    QString s = textArg(argv[0]);
    // Counting starts at 1, and a start of 0 or less is taken as 1. Without a third argument, len
    // is -1 and QString::mid takes the rest; for example, mid('Zagreb', 2, 3) gives 'agr'.
    int start = std::max(1, sqlite3_value_int(argv[1]));
    int len = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
    resultText(ctx, s.mid(start - 1, len));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // The length is counted in UTF-16 units of the value's text, so a number is measured as
    // written: len(125) is 3.
    sqlite3_result_int(ctx, int(textArg(argv[0]).size()));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    if (t == SQLITE_FLOAT) return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Numbers pass unchanged. A whole result of text parsing, such as 12.0, is returned as the
    // integer 12, while 12.5 stays a double.
    double d = oldtext::val(textArg(argv[0]));
    if (d == std::floor(d) && std::fabs(d) < 9e15) sqlite3_result_int64(ctx, sqlite3_int64(d));
    else sqlite3_result_double(ctx, d);
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (t == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    // floor rounds toward minus infinity, so int(-2.5) is -3.
    const double d = std::floor(t == SQLITE_TEXT ? oldtext::val(textArg(argv[0])) : sqlite3_value_double(argv[0]));
    // A whole number beyond the 64-bit range has no integer to give: Null.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // The negated test also turns NaN into Null.
    if (!(d >= -limit && d < limit)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, sqlite3_int64(d));
}

void fnUcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnLcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

QDate dateArg(sqlite3_value* v)
{
    // Only text is parsed. A number or Null gives an invalid date, so year, month, day and
    // datevalue give Null and isdate gives 0.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return {};
    return oldtext::parseDate(textArg(v));
}

// Part 0 gives the year, 1 the month and 2 the day; one body serves three registered functions.
template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QDate d = dateArg(argv[0]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, dateArg(argv[0]).isValid() ? -1 : 0);
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QDate d = dateArg(argv[0]);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    // The date comes back as text in the form Value writes a date.
    resultText(ctx, Value(d).toString());
}

// nz(x, y): y when x is Null.
void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    // With one argument, a Null gives the empty string.
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnCstr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
    // A number reads as a value's text does ("12", "12.5").
    if (t == SQLITE_FLOAT) return resultText(ctx, Value(sqlite3_value_double(argv[0])).toString());
    // Integers and text come out as SQLite's text of the value.
    resultText(ctx, textArg(argv[0]));
}

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

}  // namespace

void installOldEngineFunctions(sqlite3* db)
{
    sqlite3_create_collation(db, "HR", SQLITE_UTF8, nullptr, collateHr);
    // SQLITE_DETERMINISTIC declares that equal arguments give equal results, which allows these
    // functions in index expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // left_, right_ and isnull_ end in "_" because the bare names are SQL keywords. Each name and
    // argument count is a separate registration, and SQLite picks the one matching the call.
    static const Fn fns[] = {
        {"like", 2, fnLike},       {"like", 3, fnLike},        {"isnull_", 1, fnIsNull},
        {"left_", 2, fnLeft},      {"right_", 2, fnRight},      {"mid", 2, fnMid},
        {"mid", 3, fnMid},         {"len", 1, fnLen},          {"val", 1, fnVal},
        {"int", 1, fnInt},         {"ucase", 1, fnUcase},      {"lcase", 1, fnLcase},
        {"year", 1, fnDatePart<0>}, {"month", 1, fnDatePart<1>}, {"day", 1, fnDatePart<2>},
        {"isdate", 1, fnIsDate},   {"datevalue", 1, fnDateValue}, {"nz", 1, fnNz},
        {"nz", 2, fnNz},           {"cstr", 1, fnCstr},
    };
    for (const Fn& f : fns) sqlite3_create_function(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr);
}

}  // namespace db
