#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "places/place.h"
#include "places/place_index_format.h"

namespace velnor {

// The index's file name, where the build and the package put it: lib/velnor/
// beside the tools' bin/.
inline constexpr const char* kPlaceIndexFileName = "velnor-places.index";

// The gazetteer's places by name, answered from the index made at build
// time (velnor-places.index), read whole into memory when opened (a few
// megabytes, a millisecond): a file replaced or cut short meanwhile (a
// package upgrade, a cp over it) cannot fault the run, as a mapped one
// would. Any number of threads may look up at once.
class PlaceIndex {
public:
    struct Opened;

    // The index in file `path`; a null index and the reason when it cannot
    // be read, is not a regular file (a named pipe is never waited for) or
    // is not a whole, sound index: every offset inside it, every
    // coordinate a number on the globe, the keys and folds in order.
    static Opened open(const std::string& path);

    ~PlaceIndex() = default;
    PlaceIndex(const PlaceIndex&) = delete;
    PlaceIndex& operator=(const PlaceIndex&) = delete;

    // `text` folded as the index's names are (folded_name).
    std::string fold(std::string_view text) const;

    // The places answering `query`, "NAME" or "NAME, QUALIFIER", accents,
    // case and hyphens aside: those whose name or a name of theirs in
    // another language is NAME, then those whose name (or other name)
    // begins with NAME, or has a later word that does. Each set most
    // populous first; with a QUALIFIER only the places whose region,
    // country or country code it is ("Portsmouth, England", "Berlin, DE").
    std::vector<Place> find(std::string_view query) const;

private:
    PlaceIndex(std::unique_ptr<std::uint64_t[]> bytes, std::size_t size);
    bool read_sections();
    const char* text(std::uint32_t offset) const { return text_ + offset; }
    Place place(std::uint32_t index) const;

    std::unique_ptr<std::uint64_t[]> bytes_;  // 8-byte aligned for the records' doubles
    std::size_t size_;
    std::span<const PlaceRecord> places_;
    std::span<const PlaceKey> keys_;
    std::span<const LetterFold> folds_;
    const char* text_ = nullptr;
    std::uint32_t text_bytes_ = 0;
};

struct PlaceIndex::Opened {
    std::unique_ptr<PlaceIndex> index;
    std::string reason;  // when index is null
};

}  // namespace velnor
