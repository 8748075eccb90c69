#pragma once
// Codes looked up all at once: the distinct codes of a list are handed to one
// statement as a JSON array, which the statement reads through json_each(?), and
// the first row the statement gives for each code is the one that names it.
#include "platform/db/value.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QString>
#include <vector>

namespace db {

class CodeList {
public:
    // Adds a code not met before (a Null code counts as the empty text and is
    // passed on as Null); true when it was new.
    bool add(const Value& code)
    {
        const QString text = code.toString();
        if (met_.contains(text)) return false;
        met_.insert(text);
        codes_.append(code.isNull() ? QJsonValue() : QJsonValue(text));
        return true;
    }
    bool empty() const { return codes_.isEmpty(); }
    // The parameter of json_each(?).
    QString json() const { return QString::fromUtf8(QJsonDocument(codes_).toJson(QJsonDocument::Compact)); }
    // The rows of "SELECT j.key, … FROM json_each(?) j … ORDER BY j.key, …": each(code,
    // row) for the first row of each code.
    template <class Each>
    void forFirstRows(const std::vector<std::vector<Value>>& rows, Each each) const
    {
        std::vector<bool> named(size_t(codes_.size()), false);
        for (const auto& row : rows) {
            const qint64 at = row[0].toInt();
            if (at < 0 || at >= codes_.size() || named[size_t(at)]) continue;
            named[size_t(at)] = true;
            each(codes_[int(at)].toString(), row);
        }
    }

private:
    QSet<QString> met_;
    QJsonArray codes_;
};

}  // namespace db
