#pragma once

#include <cstdint>

namespace velnor {

// The layout of velnor-places.index, the gazetteer as one sorted file made
// at build time and read as lookups need it at run time: a header, then the
// places, the keys, the letter folds, and last the text they point into
// (UTF-8, each string ended by a NUL; a "text" field is its byte offset).
// Numbers are in the building machine's byte order: the file is built and
// installed with the tool.

inline constexpr char kPlaceIndexMagic[8] = {'V', 'L', 'N', 'P', 'L', 'C', '0', '1'};

struct PlaceIndexHeader {
    char magic[8];
    std::uint32_t place_count;
    std::uint32_t key_count;
    std::uint32_t fold_count;
    std::uint32_t text_bytes;
};

// The coordinates a record may hold, bounds included.
inline constexpr double kMaxIndexLatitude = 90;
inline constexpr double kMaxIndexLongitude = 180;

struct PlaceRecord {
    double latitude;        // north positive
    double longitude_east;  // east positive
    std::uint32_t name;
    std::uint32_t region;
    std::uint32_t country;
    std::uint32_t country_code;
    std::uint32_t zone;
    std::uint32_t population;
};

// One way to find a place: its folded name, a folded name of it in another
// language, or the folded tail of either from a later word on ("york" of
// "new york"). Sorted by folded text, then most populous place first.
struct PlaceKey {
    std::uint32_t folded;   // the text as folded_name gives it
    std::uint32_t written;  // as written: "Wien"
    std::uint32_t place;    // index into the places
    std::uint32_t match;    // PlaceMatch: name or other_name whole, prefix for a later word
};

// How one character beyond ASCII folds ("ü" to "u", "ß" to "ss"): sorted
// by code point. A character without a fold is unknown to the folding.
struct LetterFold {
    std::uint32_t code_point;
    std::uint32_t ascii;
};

static_assert(sizeof(PlaceIndexHeader) == 24 && sizeof(PlaceRecord) == 40 && sizeof(PlaceKey) == 16 &&
              sizeof(LetterFold) == 8);

}  // namespace velnor
