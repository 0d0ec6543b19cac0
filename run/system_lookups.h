#pragma once

#include <mutex>

#include "places/place_index.h"
#include "run/site_lookups.h"

namespace velnor {

// The lookups in this machine's tz database (zones/) and in the place index
// the build made (places/, velnor-places.index in lib/velnor/), called
// directly. The index is opened at the first place lookup, so that a run
// that asks for no place never maps it.
class SystemLookups : public SiteLookups {
public:
    std::optional<ZoneClock> zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                        std::int64_t to_unix_seconds) override;
    std::vector<std::string> zone_names() override;
    std::vector<Place> find_places(const std::string& query) override;

private:
    const PlaceIndex::Opened& place_index();

    std::once_flag index_opened_;
    PlaceIndex::Opened index_;
};

}  // namespace velnor
