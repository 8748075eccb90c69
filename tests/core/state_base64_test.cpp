#include "core/base64.h"

#include <gtest/gtest.h>

TEST(Base64, TextOneBytePerCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {"mbo=123456789=false", "bWJvPTEyMzQ1Njc4OT1mYWxzZQ=="},
        {"š", "Pw=="},          // outside ISO 8859-1: "?"
        {"ašb", "YT9i"},
        {"é", "6Q=="},          // ISO 8859-1 character: its own byte
        {"\xF0\x9F\x98\x80", "Pw=="},  // one character outside the basic plane: one "?"
    };
    for (const auto& [text, coded] : cases)
        EXPECT_EQ(core::base64OfText(QString::fromUtf8(text)), coded) << text;
    // Long texts get no line breaks.
    EXPECT_EQ(core::base64OfText(QString(300, 'x')).size(), 400);
    EXPECT_FALSE(core::base64OfText(QString(300, 'x')).contains('\n'));
}
