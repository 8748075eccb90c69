/*
 * Base64-encodes a text after turning each character into one byte.
 */
#include "core/base64.h"

#include <QList>

namespace core {

QString base64OfText(const QString& text)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    QByteArray bytes;
    bytes.reserve(text.size());
    // Characters above 255 become '?', and each other character becomes its single Latin-1 byte.
    for (const uint c : text.toUcs4())
        bytes.append(c < 256 ? char(c) : '?');

    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype left = bytes.size() - i;
        const quint32 b0 = quint8(bytes[i]);
        const quint32 b1 = left > 1 ? quint8(bytes[i + 1]) : 0;
        const quint32 b2 = left > 2 ? quint8(bytes[i + 2]) : 0;
        const quint32 group = (b0 << 16) | (b1 << 8) | b2;
        out += QLatin1Char(alphabet[(group >> 18) & 63]);
        out += QLatin1Char(alphabet[(group >> 12) & 63]);
        // Padding: one trailing byte gives two '=', two trailing bytes give one. For example, "Ab"
        // gives bytes 0x41 0x62 and the group 0x416200, whose indices 16, 22 and 8 give "QWI=".
        out += left > 1 ? QLatin1Char(alphabet[(group >> 6) & 63]) : QLatin1Char('=');
        out += left > 2 ? QLatin1Char(alphabet[group & 63]) : QLatin1Char('=');
    }
    return out;
}

}  // namespace core
