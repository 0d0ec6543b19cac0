#pragma once

#include <cstddef>
#include <string_view>

namespace velnor {

// Whether bytes are well-formed UTF-8 (RFC 3629), so that text in another
// encoding is refused rather than read as something else.

// The length (1 to 4) of the well-formed UTF-8 sequence `text` begins with,
// or 0 when it begins none: an empty text, a stray continuation byte, a
// lead byte that no sequence has (0xC0, 0xC1, 0xF5 to 0xFF), an overlong
// form, a surrogate (U+D800 to U+DFFF), a value above U+10FFFF, or a
// sequence cut short.
std::size_t utf8_sequence_length(std::string_view text);

// Where the first byte of `text` that is not part of a well-formed
// sequence is; std::string_view::npos when all of it is UTF-8.
std::size_t first_invalid_utf8(std::string_view text);

// The columns a terminal gives the character that `text` begins with,
// whatever the locale: 2 for East Asian wide and fullwidth characters
// (CJK, kana, hangul, fullwidth forms, most emoji), 0 for combining marks
// and zero-width characters, 1 for any other, and 1 for a byte that
// begins no well-formed sequence.
std::size_t character_columns(std::string_view text);

// The columns of all of `text`, character by character (character_columns).
std::size_t text_columns(std::string_view text);

}  // namespace velnor
