#pragma once

#include <atomic>
#include <memory>
#include <optional>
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
// time (velnor-places.index), read with pread as a lookup needs it from a
// descriptor held open: the file is tens of megabytes and a lookup reads a
// few hundred bytes of it. A file replaced by rename goes on being read
// whole through the old inode; one cut short or overwritten meanwhile (a cp
// over it) cannot fault the run, as a mapped one would: every read is
// checked, and one that finds the file short or unsound ends its lookup
// and marks the index damaged. Any number of threads may look up at once.
class PlaceIndex {
public:
    struct Opened;

    // The index in file `path`; a null index and the reason when it cannot
    // be read, is not a regular file (a named pipe is never waited for) or
    // its header does not describe the file: the sections' sizes filling
    // it, the text ended by a NUL. The records and keys are checked as a
    // lookup reads them.
    static Opened open(const std::string& path);

    ~PlaceIndex();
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

    // Whether a lookup has met a read that failed or came short, or an
    // offset or coordinate that cannot be: the file was damaged or cut
    // short while open, and answers from then on may be missing.
    bool damaged() const { return damaged_.load(std::memory_order_relaxed); }

private:
    // The places of `as_typed` (case_folded_name of the name) that
    // `qualifier` (folded_name) names.
    std::vector<Place> find_folded(const std::string& as_typed, const std::string& qualifier) const;
    PlaceIndex(int descriptor, const PlaceIndexHeader& header);
    // Each read below is whole and sound, or nullopt with the index
    // marked damaged.
    bool read_at(void* into, std::size_t size, std::uint64_t at) const;
    std::optional<PlaceKey> key(std::uint32_t index) const;
    bool read_keys(std::uint32_t first, std::uint32_t count, PlaceKey* into) const;
    std::optional<PlaceKey> checked(const PlaceKey& key) const;
    struct TextReads;
    std::optional<std::string> text(std::uint32_t offset, TextReads& reads) const;
    std::optional<Place> place(std::uint32_t index, TextReads& reads) const;
    bool mark_damaged() const;

    int descriptor_;
    std::uint32_t place_count_;
    std::uint32_t key_count_;
    std::uint32_t text_bytes_;
    std::uint64_t places_at_;  // the sections' byte offsets in the file
    std::uint64_t keys_at_;
    std::uint64_t text_at_;
    mutable std::atomic<bool> damaged_{false};
};

// How strongly a whole match says the place is the one meant (its people,
// weighed by how it matched), as PlaceIndex::find orders them.
double match_weight(const Place& place);

struct PlaceIndex::Opened {
    std::unique_ptr<PlaceIndex> index;
    std::string reason;  // when index is null
};

}  // namespace velnor
