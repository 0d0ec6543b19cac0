#pragma once

#include <span>
#include <string>
#include <string_view>

#include "places/place_index_format.h"

// The letters beyond ASCII and their plain spellings: `folds` sorted by
// code point, each `ascii` an offset into `text`.
struct LetterFoldTable {
    std::span<const LetterFold> folds;
    const char* text = nullptr;
};

// The text folded for matching: each letter beyond ASCII spelled as the
// table says ("Zürich" gives "zurich", "Straße" "strasse"), a character the
// table lacks or a byte that is not UTF-8 as "?"; then lower case, hyphens
// as spaces, runs of spaces as one, no space at either end.
std::string folded_name(std::string_view text, LetterFoldTable table);

// The UTF-8 character at the start of `text`, and its length in bytes; a
// length of 0 when the bytes there are not a whole, shortest UTF-8
// character (a stray byte, a cut sequence, an encoded surrogate).
struct Utf8Character {
    char32_t code_point = 0;
    std::size_t length = 0;
};
Utf8Character first_utf8_character(std::string_view text);
