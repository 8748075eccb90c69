/*
 * Converts between stored field values and the text a box or cell shows or takes, steered by the
 * column type, which may be unknown. displayText turns a value into text, and valueFromText reads
 * typed text back into a value of the column's type or returns nullopt when it does not fit.
 * columnValue sends only texts bound for non-text columns through valueFromText, and
 * badValueMessage picks the complaint for text that failed there.
 */
#include "platform/ui/fieldtext.h"

#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QRegularExpression>
#include <optional>

namespace ui {

namespace {
// An unknown type (nullopt) counts as neither a date nor a whole-number type, so such fields take
// the plain text and number paths.
bool isDateType(FieldType t) { return t && (*t == db::ColType::Date || *t == db::ColType::DateTime); }
bool isWholeType(FieldType t)
{
    return t && (*t == db::ColType::Byte || *t == db::ColType::Integer || *t == db::ColType::Long ||
                 *t == db::ColType::Counter);
}
}  // namespace

QString displayText(const db::Value& v, FieldType type)
{
    if (v.isNull())
        return {};
    // Real numbers go through the program's number formatting (decimal comma) rather than the
    // value's own text.
    if (v.isReal())
        return fmt::text(v.toDouble());
    if (v.isText() && isDateType(type)) {
        static const QRegularExpression iso(R"(^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2})?)?$)");
        const QString s = v.toString();
        // Only a text shaped like an ISO date is read as one.
        if (s.size() >= 10 && s[4] == '-' && s[7] == '-' && iso.match(s).hasMatch()) {
            // The cheap length and dash checks and the ISO pattern have passed; an invalid parse
            // still falls through and shows the text as stored.
            const QDateTime dt = oldtext::parseDateTime(s);
            if (dt.isValid())
                return fmt::text(dt);
        }
    }
    // Everything else shows as the value's own text: integers, booleans, and texts that did not
    // read as dates.
    return v.toString();
}

std::optional<db::Value> valueFromText(const QString& text, FieldType type)
{
    // Text, memo and unknown-type columns keep the text exactly as typed, untrimmed and even when
    // empty.
    if (!type || *type == db::ColType::Text || *type == db::ColType::Memo)
        return db::Value(text);
    const QString t = text.trimmed();
    // Text of only spaces, such as "   " in a number column, trims to empty and stores Null.
    if (t.isEmpty())
        return db::Value();
    if (isDateType(type)) {
        const QDateTime dt = oldtext::parseDateTime(t);
        if (!dt.isValid())
            return std::nullopt;
        // A DateTime column whose parsed time is exactly midnight stores just the date, as a Date
        // column does.
        if (*type == db::ColType::Date || dt.time() == QTime(0, 0))
            return db::Value(dt.date());
        return db::Value(dt);
    }
    if (*type == db::ColType::YesNo) {
        auto is = [&](const char* w) { return t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
        // "-1", "1", "true" and "da" are yes, and "0", "false" and "ne" are no, the words in any
        // case; anything else, such as "2", gives nullopt.
        if (t == "-1" || t == "1" || is("true") || is("da"))
            return db::Value(true);
        if (t == "0" || is("false") || is("ne"))
            return db::Value(false);
        return std::nullopt;
    }
    // Numbers are read as the practice types them, by the program's one reader of
    // typed numbers ("6,25", "1.234,50").
    const std::optional<double> parsed = fmt::parseNumber(t);
    if (!parsed)
        return std::nullopt;
    const double d = *parsed;
    if (isWholeType(type)) {
        // A whole-number column refuses a fraction: 6.5 gives nullopt, while 6.0 stores 6.
        if (d != qint64(d))
            return std::nullopt;
        return db::Value(qint64(d));
    }
    return db::Value(d);
}

std::optional<db::Value> columnValue(const db::Value& v, FieldType type)
{
    // Texts are read as typed; the date reader also takes the ISO dates that code sets.
    if (v.isText() && type && *type != db::ColType::Text && *type != db::ColType::Memo)
        return valueFromText(v.toString(), type);
    // Non-text values, and texts bound for text, memo or unknown columns, come back unchanged.
    return v;
}

QString badValueMessage(const QString& text, FieldType type)
{
    if (isDateType(type))
        return "Neispravno upisan datum: \"" + text + "\"";
    if (type && *type == db::ColType::YesNo)
        return "Neispravna vrijednost: \"" + text + "\"";
    // Every other type gets the number message, since only dates, yes/no and numbers can fail in
    // valueFromText.
    return "Neispravno upisan broj: \"" + text + "\"";
}

}  // namespace ui
