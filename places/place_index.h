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
    // begins with NAME, or has a later word that does; a region or island
    // of the name gives its main town. Whole matches the likelier first (a
    // place's own name weighs ten times its people, another name or a
    // region its people alone), then prefixes. With a QUALIFIER only the
    // places it names (qualifier_names): "Portsmouth, England", "Berlin,
    // DE"; without a comma, the last words may be the qualifier when the
    // whole text is no name ("Vancouver BC").
    std::vector<Place> find(std::string_view query) const;

private:
    // The places of `as_typed` (case_folded_name of the name) that
    // `qualifier` (folded_name) names.
    std::vector<Place> find_folded(const std::string& as_typed, const std::string& qualifier) const;
    PlaceIndex(std::unique_ptr<std::uint64_t[]> bytes, std::size_t size);
    bool read_sections();
    bool key_fits(const PlaceKey& key) const;
    bool record_fits(const PlaceRecord& record) const;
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

// How strongly a whole match says the place is the one meant (its people,
// weighed by how it matched), as PlaceIndex::find orders them.
double match_weight(const Place& place);

struct PlaceIndex::Opened {
    std::unique_ptr<PlaceIndex> index;
    std::string reason;  // when index is null
};

}  // namespace velnor
