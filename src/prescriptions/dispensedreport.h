#pragma once
// The report of the practice's e-prescriptions that pharmacies dispensed in a
// period, as the companion wrote their answers into kovradb.mdb: one block per
// dispensing with the patient of the practice's own e-prescription, the drug line
// and the pharmacy, and three totals. Plain text lines laid out by print columns.
#include "core/state/practicedata.h"
#include "platform/db/database.h"

#include <QDate>
#include <QStringList>

namespace prescriptions {

// A value as a printed line shows it: Null as nothing, dates (ISO text) in the
// short date form with the time of day when it is not midnight, numbers with the
// decimal comma.
QString printedText(const db::Value& v);

// Lines written with print columns: at(n) moves to column n (counted from 1) by
// filling blanks, or to column n of a new line when the line already reaches
// past it. A finished line goes straight into the report's bytes as the
// temporary report file holds them, so a report of millions of lines is one
// buffer, not a list of texts.
class ColumnLines {
public:
    void at(int column);
    void put(QStringView text) { line_ += text; }
    void put(const QString& text) { line_ += text; }
    // A value printed on its own: Null is written as the word Null.
    void putAlone(const db::Value& v);
    void endLine();
    // The lines so far, the unfinished one included when it holds text.
    QStringList lines() const;
    // The finished lines in UTF-8, each followed by CR LF (core::tempReportBytes).
    const QByteArray& bytes() const { return done_; }
    QByteArray takeBytes() { return std::move(done_); }

private:
    QByteArray done_;
    QString line_;
};

struct DispensedReport {
    // The report as Temp.rtf holds it: every line in UTF-8 followed by CR LF.
    QByteArray bytes;
    qint64 prescriptions = 0;
    qint64 packages = 0;
    double amount = 0;
    QStringList lines() const;
};

// The dispensings from the midnight that starts `from` to the midnight that starts
// `to`, both included, from the companion's database and the drug list.
DispensedReport buildDispensedReport(db::Database& kovra, db::Database& lista, const QDate& from, const QDate& to,
                                     const core::PracticeData& practice);

}  // namespace prescriptions
