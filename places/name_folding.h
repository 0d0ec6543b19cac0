#pragma once

#include <string>
#include <string_view>

namespace velnor {

// Names folded for matching, by ICU: the same for the gazetteer's names at
// build time and for what a person types at run time. Each fold is
// normalised (NFKC) and case folded; every character keeps a spelling of
// its own, so that nothing unknown can stand for anything else (a symbol
// or a byte that is not UTF-8 stays a character no name has).

// The Latin spelling: every script transliterated to Latin and then to
// plain ASCII letters ("Zürich" gives "zurich", "Москва" "moskva", "Đakovo"
// "dakovo"), hyphens as spaces, full stops and apostrophes dropped ("St.
// John's" gives "st johns"), runs of spaces as one, none at either end.
std::string folded_name(std::string_view text);

// The name as written, case folded and spaced as folded_name does, its
// letters kept: "Bāli" gives "bāli", "Москва" "москва".
std::string case_folded_name(std::string_view text);

// Whether every letter of `text` is Latin (digits, spaces, punctuation and
// marks aside): such a name is also spelt in plain ASCII for matching;
// one in another script is matched by its own letters only, as a
// transliteration of a few letters of any script spells some town's name.
bool latin_letters_only(std::string_view text);

// The name in its own script, case folded and spaced as folded_name does
// but not transliterated ("москва", "القاهرة"); "" when that is the Latin
// spelling itself, as for any name already in plain Latin letters.
std::string folded_script_name(std::string_view text);

}  // namespace velnor
