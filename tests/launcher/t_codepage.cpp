// The Windows-1252 <-> UTF-8 conversion at the launcher's edge.
#include <gtest/gtest.h>

#include "platform/win32/w32_codepage.h"

// Every byte value except 0 goes to valid UTF-8 and comes back unchanged.
TEST(Codepage, EveryByteSurvivesTheTripThroughUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    // lossless starts false, so only Utf8ToCp1252 setting it can pass the check.
    bool lossless = false;
    EXPECT_EQ(Utf8ToCp1252(utf8, &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Codepage, KnownCharacters)
{
    struct { const char* cp1252; const char* utf8; } cases[] = {
        {"\xAB Disconnected", "\xC2\xAB Disconnected"},   // «
        {"\xBB", "\xC2\xBB"},                              // »
        {"\x80", "\xE2\x82\xAC"},                          // €
        {"\x99", "\xE2\x84\xA2"},                          // ™
        {"\x9F", "\xC5\xB8"},                              // Ÿ
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                // été
        {"plain", "plain"},
    };
    // Each pair is checked in both directions.
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

TEST(Codepage, WhatTheCodePageCannotHoldBecomesQuestionMarks)
{
    struct { const char* utf8; const char* cp1252; } cases[] = {
        {"\xE6\x97\xA5x", "?x"},          // a CJK character
        {"\xF0\x9F\x98\x80", "?"},        // an emoji (four bytes)
        {"a\xC3", "a?"},                  // cut sequence
        {"\xC0\xAF", "??"},               // overlong '/'
        {"\xED\xA0\x80", "???"},          // surrogate
        {"\xAB", "?"},                    // a lone Windows-1252 byte
    };
    for (const auto& c : cases) {
        bool lossless = true;
        EXPECT_EQ(Utf8ToCp1252(c.utf8, &lossless), c.cp1252) << c.utf8;
        EXPECT_FALSE(lossless) << c.utf8;
    }
}

TEST(Codepage, Utf8Validity)
{
    struct { const char* text; bool valid; } cases[] = {
        {"ascii", true}, {"\xC2\xAB", true}, {"\xF0\x9F\x98\x80", true},
        {"\xAB", false}, {"a\xC3", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},   // above U+10FFFF
    };
    // Code points above U+10FFFF count as invalid, as do the malformed cases above.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}
