#pragma once
#include <QString>

namespace core {

// The Base64 coding (RFC 4648, "=" padding, no line breaks) of a text taken one
// byte per character: characters below 256 as their code, every other character
// (č, ć, đ, š, ž among them) as "?". The empty text gives the empty text.
QString base64OfText(const QString& text);

}  // namespace core
