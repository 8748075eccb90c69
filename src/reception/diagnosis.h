#pragma once
// The corrections of the diagnosis box: what a typed ICD-10 code becomes while it
// is typed and when the box is left.
#include <QString>

namespace reception {

// While typing: a text of exactly one character and two digits ("k02") is put in
// upper case; any other text is left as it is.
QString diagnosisWhileTyping(const QString& text);

// On leaving the box: a letter o typed in place of the zero after the first
// character is replaced by "0", keeping at most five characters after it ("KO2.15xyz"
// gives "K02.15x"), and every comma becomes a point ("S02,5" gives "S02.5").
QString diagnosisOnLeaving(const QString& text);

// The pick list of the diagnosis box: the dental codes of ICD-10, in code order.
inline constexpr char diagnosisListSource[] =
    "select * from MKB where Sifra like 'K0*' or Sifra like 'K1*'  or Sifra like 'S02*' order by Sifra";

}  // namespace reception
