#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// The one error type of the data layer. It carries SQLite's result code and the SQL
// that failed, for the log; windows catch it and tell the user in Croatian.
class Error : public std::runtime_error {
public:
    Error(int code, const QString& message, const QString& sql = {})
        : std::runtime_error((message + (sql.isEmpty() ? QString() : " [" + sql + "]")).toStdString()),
          code_(code), message_(message), sql_(sql) {}
    int code() const { return code_; }
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }
    // The database stayed locked by another workstation longer than the busy timeout.
    bool isBusy() const { return code_ == 5 || code_ == 6; }

private:
    int code_;
    QString message_;
    QString sql_;
};

}  // namespace db
