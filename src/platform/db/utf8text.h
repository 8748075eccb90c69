#pragma once
// Text as the database holds it, in UTF-8, read back character for character. A
// text may begin with U+FEFF (a paste from another program brings it along): in
// the database it is a character of the text, not a byte-order mark, and reading
// it must not drop it, or the value read would differ from the value written.
#include <QString>
#include <QStringDecoder>

namespace db {

inline QString utf8Text(const char* p, qsizetype bytes)
{
    if (bytes >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF) {
        QStringDecoder everyCharacter(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                                QStringDecoder::Flag::ConvertInitialBom);
        return everyCharacter.decode(QByteArrayView(p, bytes));
    }
    return QString::fromUtf8(p, bytes);
}

}  // namespace db
