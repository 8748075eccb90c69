#pragma once
// The certificate file for the insurer's portal: a "0" header, a "1" record per aid,
// a "3" record per tooth of the scheme with a status or work, and a "2" trailer;
// every field followed by ":", an empty field one blank. The insurer reads the
// fields by their place, so no field may hold a ":" or a line break. A cancellation
// is the same file marked "S".
#include "prosthetics/aidlines.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace prosthetics {

struct CertificateFileInput {
    QString number;     // BrojPotvrde
    QString dateText;   // Datum as the window shows it
    QString mb;
    QString declarant;  // the holder's code, or the doctor's
    QString practiceCode;
    QString specialist;
    QString dg1, dg2, dg3;
    QString exemption;
    bool over65 = false;
    AidLines lines;
    SchemeCells cells;
};

// "p_" + the practice code + "." + the certificate's serial.
QString certificateFileName(const QString& practiceCode, const QString& number);
// The name an earlier file of that name is kept under: its first 11 characters, the
// time "ddMMyyhhmmss", its last 5.
QString keptCertificateFileName(const QString& name, const QDateTime& now);

// The checks before the scheme check, in order; the message of the first that
// fails, empty when all pass.
QString sendRefusal(const CertificateFileInput& in, bool cancel, const QDate& today);
// The specialist's code: empty or seven characters.
QString specialistRefusal(const CertificateFileInput& in);
// A ":" or a line break in any field that goes into the file, named for the user.
QString fieldRefusal(const CertificateFileInput& in);

// The file's records, without line ends. The date must be readable (sendRefusal).
QStringList certificateFileRecords(const CertificateFileInput& in, bool cancel);

// Writes the file into the folder: an earlier file of the name is first kept under
// its stamped name ("-2", "-3" ... before the serial while that name is taken), and comes back under its own name when the new file cannot be
// written. False with the reason, in words for the user, when nothing was written.
bool writeCertificateFile(const QString& folder, const QString& name, const QStringList& records,
                          const QDateTime& now, QString* error);

}  // namespace prosthetics
