#pragma once
// A database value as the old engine had it: Null, a whole number, a number with
// decimals or a text. Null is distinct from the empty text; yes/no is -1/0; real
// dates travel as ISO text ("2017-03-07" or "2017-03-07 12:00:00").
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>
#include <vector>

namespace db {

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(qint64(v)) {}
    Value(unsigned v) : v_(qint64(v)) {}
    Value(long v) : v_(qint64(v)) {}
    Value(long long v) : v_(qint64(v)) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(qint64(v ? -1 : 0)) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(const QDate& d);       // ISO date text, Null when the date is invalid
    Value(const QDateTime& dt);  // ISO date and time text, Null when invalid

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInt() const { return std::holds_alternative<qint64>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isNumber() const { return isInt() || isReal(); }

    // Null gives "", numbers their plain form with a decimal point ("12", "12.5").
    QString toString() const;
    // Text is read with the old Val rules ("2a" gives 2); Null gives 0.
    qint64 toInt() const;
    double toDouble() const;
    // Non-zero numbers and the texts "true"/"-1"/"1" are true; Null is false.
    bool toBool() const;
    // ISO text, "dd.MM.yy" and "dd.MM.yyyy" are read; anything else is an invalid date.
    QDate toDate() const;
    QDateTime toDateTime() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }
    bool operator!=(const Value& o) const { return !(v_ == o.v_); }

    const std::variant<std::monostate, qint64, double, QString>& raw() const { return v_; }

private:
    std::variant<std::monostate, qint64, double, QString> v_;
};

using Params = std::vector<Value>;

}  // namespace db
