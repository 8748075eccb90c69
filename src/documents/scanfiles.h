#pragma once
// The files of the scanning window: the patient's images in Nalazi, the names of
// scanned documents and of images copied from an X-ray disc, and the disc's lists.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace documents {

// The folder of every patient's scanned findings and images, in the program folder.
inline const QString findingsFolder = QStringLiteral("Nalazi");

// The image files (.jpg, .gif, .tiff, .bmp, in any letter case) of a folder whose
// names begin with the prefix, sorted by name; the whole folder with an empty prefix.
QStringList imageFiles(const QString& folder, const QString& prefix = {});

// A description fit for a file name: "/", "\", NUL and the other characters that a
// file name cannot hold on the practice's systems become "_", and so does a
// leading "..".
QString fileNameSafe(const QString& description);

// The scanned document's name: the patient's label, the moment as ddMMyyHHmmss, a
// blank, the description and ".jpg".
QString scannedFileName(const QString& patientLabel, const QDateTime& moment, const QString& description);

// The X-ray disc's image folder: "Images" when the root holds one with any file,
// else "img" (in any letter case); nothing when neither does.
std::optional<QString> discImageFolder(const QString& root);

// Copies a file into the folder under that name, replacing an earlier copy only when
// the new one is complete. The error in words when it fails.
std::optional<QString> copyReplacing(const QString& source, const QString& folder, const QString& name);

}  // namespace documents
