#pragma once

#include <mutex>
#include <string>

#include "places/place_index.h"
#include "run/site_lookups.h"

namespace velnor {

// The lookups in this machine's tz database (zones/) and in the place index
// the build made (places/, velnor-places.index in lib/velnor/), called
// directly. The index is opened at the first place lookup, so that a run
// that asks for no place never maps it.
class SystemLookups : public SiteLookups {
public:
    // The index the build made, in lib/velnor/ beside the tools' bin/.
    SystemLookups();
    // The index in file `place_index_path`.
    explicit SystemLookups(std::string place_index_path);

    Lookup<std::optional<ZoneClock>> zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                                std::int64_t to_unix_seconds) override;
    Lookup<std::vector<std::string>> zone_names() override;
    Lookup<std::vector<Place>> find_places(const std::string& query) override;

private:
    const PlaceIndex::Opened& place_index();

    std::once_flag index_opened_;
    std::string index_path_;
    PlaceIndex::Opened index_;
};

}  // namespace velnor
