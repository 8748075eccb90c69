#pragma once
// The case-insensitive Croatian order that the old engine gave every text
// comparison, ORDER BY and LIKE: a b c č ć d đ e ... s š t ... z ž; other accented
// Latin letters right after their base letter; upper and lower case equal.
#include <QStringView>
#include <cstddef>

namespace collation {

// The sort weight of one UTF-16 unit: equal weights compare equal.
int weight(char16_t c);
int compare(QStringView a, QStringView b);
// Compares two UTF-8 byte strings without converting them first (the database's
// collation callback runs this for every comparison of a sort).
int compareUtf8(const char* a, std::size_t na, const char* b, std::size_t nb);

}  // namespace collation
