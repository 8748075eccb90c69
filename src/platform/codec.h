#pragma once
// Windows-1250, the code page of the insurer's files, of the companion's messages and
// of every file exchanged with other systems, through the C library's iconv.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace codec {

// Letters with combining marks are composed first ("c" + caron is "č"); characters
// that Windows-1250 lacks become "?", counted in `unmappable` when given.
QByteArray toWin1250(QStringView text, qsizetype* unmappable = nullptr);
// The five bytes that Windows-1250 leaves undefined become U+FFFD.
QString fromWin1250(QByteArrayView bytes);

}  // namespace codec
