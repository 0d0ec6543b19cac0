#include "run/system_lookups.h"

#include <stdexcept>

#include "run/library_folder.h"
#include "zones/zone_database.h"

namespace velnor {

std::optional<ZoneClock> SystemLookups::zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                                   std::int64_t to_unix_seconds)
{
    return velnor::zone_clock(name, from_unix_seconds, to_unix_seconds);
}

std::vector<std::string> SystemLookups::zone_names()
{
    return velnor::zone_names();
}

const PlaceIndex::Opened& SystemLookups::place_index()
{
    // Opened once whichever thread asks first, and read-only from then on.
    std::call_once(index_opened_, [this] { index_ = PlaceIndex::open(library_file_path(kPlaceIndexFileName)); });
    return index_;
}

std::vector<Place> SystemLookups::find_places(const std::string& query)
{
    const PlaceIndex::Opened& opened = place_index();
    if (!opened.index) {
        throw std::runtime_error("the gazetteer could not be read: " + opened.reason);
    }
    return opened.index->find(query);
}

}  // namespace velnor
