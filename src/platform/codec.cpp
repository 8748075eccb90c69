#include "platform/codec.h"

#include <QList>
#include <array>
#include <cstring>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {

constexpr const char* kUcs4 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE";
constexpr const char* kUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

// One conversion handle per direction and thread, opened on first use. Windows-1250
// has no shift state, so a handle is only reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) qFatal("iconv cannot convert from %s to %s", from, to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; at a unit that the target lacks (or an undefined source byte)
    // it writes `replacement` and skips `skip` bytes of input. Returns the count.
    qsizetype run(const char* in, size_t inLeft, std::vector<char>& out, const QByteArray& replacement,
                  size_t skip)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        size_t used = 0;
        qsizetype replaced = 0;
        char* src = const_cast<char*>(in);
        while (inLeft > 0) {
            if (out.size() - used < 16) out.resize(out.size() * 2 + 64);
            char* dst = out.data() + used;
            size_t outLeft = out.size() - used;
            const size_t r = iconv(cd_, &src, &inLeft, &dst, &outLeft);
            used = out.size() - outLeft;
            if (r != size_t(-1)) break;
            if (errno == E2BIG) continue;
            // EILSEQ, or EINVAL for a cut-off unit at the end: replace and go on.
            if (out.size() - used < size_t(replacement.size())) out.resize(out.size() * 2 + 64);
            std::copy(replacement.begin(), replacement.end(), out.begin() + used);
            used += replacement.size();
            ++replaced;
            const size_t step = std::min(skip, inLeft);
            src += step;
            inLeft -= step;
        }
        out.resize(used);
        return replaced;
    }

private:
    iconv_t cd_;
};

Converter& encoder()
{
    thread_local Converter c("CP1250", kUcs4);
    return c;
}
Converter& decoder()
{
    thread_local Converter c(kUtf16, "CP1250");
    return c;
}

// The code page's byte of every character below U+2123 that it holds as one byte
// (0: none), read once from the decoder. Every such character is its own composed
// form, so a text made only of them and of ASCII needs no normalising.
constexpr char16_t kDirectEnd = 0x2123;
const std::array<unsigned char, kDirectEnd>& directBytes()
{
    static const std::array<unsigned char, kDirectEnd> table = [] {
        std::array<unsigned char, kDirectEnd> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            std::vector<char> out(16);
            decoder().run(&byte, 1, out, QByteArray(), 1);
            if (out.size() != 2) continue;
            char16_t u;
            std::memcpy(&u, out.data(), 2);
            if (u >= 0x80 && u < kDirectEnd && u != 0xFFFD) t[u] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

}  // namespace

namespace codec {

QByteArray toWin1250(QStringView text, qsizetype* unmappable)
{
    // Most texts are ASCII and the code page's own letters: written byte by byte.
    // A combining mark, a character the code page lacks or one written apart from
    // its composed form takes the full conversion below.
    {
        const auto& direct = directBytes();
        QByteArray bytes(text.size(), Qt::Uninitialized);
        char* dst = bytes.data();
        bool whole = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x80) {
                *dst++ = char(u);
            } else if (u < kDirectEnd && direct[u] != 0) {
                *dst++ = char(direct[u]);
            } else {
                whole = false;
                break;
            }
        }
        if (whole) {
            if (unmappable) *unmappable = 0;
            return bytes;
        }
    }
    const QList<uint> ucs4 = text.toString().normalized(QString::NormalizationForm_C).toUcs4();
    std::vector<char> out(ucs4.size() + 16);
    const qsizetype replaced = encoder().run(reinterpret_cast<const char*>(ucs4.data()),
                                             size_t(ucs4.size()) * 4, out, QByteArray("?"), 4);
    if (unmappable) *unmappable = replaced;
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString fromWin1250(QByteArrayView bytes)
{
    std::vector<char> out(bytes.size() * 2 + 16);
    const char16_t replacement = 0xFFFD;
    decoder().run(bytes.data(), size_t(bytes.size()), out,
                  QByteArray(reinterpret_cast<const char*>(&replacement), 2), 1);
    return QString(reinterpret_cast<const QChar*>(out.data()), qsizetype(out.size() / 2));
}

}  // namespace codec
