#pragma once
// The statement on the European health insurance card: the four bilingual pages
// (Slovenia, the Czech Republic, Hungary, Germany), the card number's form in the
// window, and the page filled for a print.
#include "documents/formpage.h"

#include <QString>
#include <array>

namespace documents {

// The page of a country code ("SVN", "CZE", "HUN", "DEU"), compared exactly; -1
// for any other text.
int ehicLayoutIndex(const QString& code);
// The page's name ("strizjsvn" ...).
QString ehicLayoutName(int layout);

// The empty page of a layout (0 to 3).
FormPage ehicStatementPage(int layout);

// The page filled from the window's ten boxes and two check boxes.
FormPage filledEhicStatementPage(int layout, const std::array<QString, 10>& boxes, bool card, bool certificate);

// The convention number as the card-number box shows it: a text of digits padded
// with zeros in front to ten characters, any other text as it stands.
QString ehicCardNumber(const QString& conventionNumber);

}  // namespace documents
