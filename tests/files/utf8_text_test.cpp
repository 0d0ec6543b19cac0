#include "files/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velnor {

// Cases from RFC 3629 (its table of well-formed byte sequences, section 4)
// and Latin-1 spellings a user's terminal sends.
TEST(Utf8Text, FindsTheFirstByteOfAnyIllFormedSequence)
{
    constexpr std::size_t kAllValid = std::string::npos;
    struct Case {
        const char* name;
        std::string text;
        std::size_t first_invalid;
    };
    const Case cases[] = {
        {"ASCII", "Koln", kAllValid},
        {"empty", "", kAllValid},
        {"two bytes", "K\xc3\xb6ln", kAllValid},
        {"three bytes (euro sign)", "\xe2\x82\xac", kAllValid},
        {"four bytes (U+10348)", "\xf0\x90\x8d\x88", kAllValid},
        {"last code point U+10FFFF", "\xf4\x8f\xbf\xbf", kAllValid},
        {"U+FFFF", "\xef\xbf\xbf", kAllValid},
        {"NUL is UTF-8", std::string("a\0b", 3), kAllValid},
        {"Latin-1 o umlaut", "K\xf6ln", 1},
        {"Latin-1 u umlaut",
         "M\xfc"
         "nchen",
         1},
        {"stray continuation byte", "a\x80", 1},
        {"overlong slash, two bytes", "\xc0\xaf", 0},
        {"overlong with C1", "\xc1\xbf", 0},
        {"overlong, three bytes", "\xe0\x80\xaf", 0},
        {"overlong, four bytes", "\xf0\x80\x80\xaf", 0},
        {"surrogate U+D800", "ab\xed\xa0\x80", 2},
        {"above U+10FFFF", "\xf4\x90\x80\x80", 0},
        {"lead F5", "\xf5\x80\x80\x80", 0},
        {"FF", "\xff", 0},
        {"cut short at the end", "ab\xe2\x82", 2},
        {"cut short by ASCII", "\xe2\x82z", 0},
        {"valid then invalid", "\xc3\xa9\xe9", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first_invalid_utf8(c.text), c.first_invalid);
    }
}

TEST(Utf8Text, GivesTheLengthOfTheSequenceAtTheStart)
{
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", 1}, {"\xc3\xb6x", 2}, {"\xe2\x82\xac", 3}, {"\xf0\x9f\x98\x80", 4},
        {"", 0},  {"\xbf", 0},      {"\xf0\x9f\x98", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_sequence_length(c.text), c.length) << c.text;
    }
}

TEST(Utf8Text, GivesTheColumnsATerminalShows)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t columns;
    };
    const Case cases[] = {
        {"ASCII", "Berlin", 6},
        {"Latin with accents", "S\xc3\xa3o Paulo", 9},
        {"CJK ideographs", "\xe6\x9d\xb1\xe4\xba\xac", 4},
        {"hangul", "\xec\x84\x9c\xec\x9a\xb8", 4},
        {"katakana and a fullwidth A", "\xe3\x82\xab\xef\xbc\xa1", 4},
        {"emoji", "\xf0\x9f\x98\x80", 2},
        {"combining acute", "e\xcc\x81", 1},
        {"zero-width space",
         "a\xe2\x80\x8b"
         "b",
         2},
        {"the last of CJK's first block, the first after it", "\xe9\xbf\xbf\xea\x80\x80", 4},
        {"just before hangul's first", "\xe1\x83\xbf", 1},
        {"a stray byte",
         "\xff"
         "a",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_columns(c.text), c.columns);
    }
}

}  // namespace velnor
