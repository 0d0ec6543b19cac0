#include "run/system_lookups.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "run/library_folder.h"
#include "zones/zone_database.h"

namespace velnor {

namespace {

// The tz database's reader throws; its failure stops here, as a value.
template <typename Read>
auto from_zone_database(Read read) -> Lookup<decltype(read())>
{
    try {
        return read();
    } catch (const std::filesystem::filesystem_error& error) {
        return LookupFailure{LookupSource::zone_database, error.path1().string(), error.code().message()};
    } catch (const std::runtime_error& error) {
        return LookupFailure{LookupSource::zone_database, "", error.what()};
    }
}

}  // namespace

SystemLookups::SystemLookups() : SystemLookups(library_file_path(kPlaceIndexFileName)) {}

SystemLookups::SystemLookups(std::string place_index_path) : index_path_(std::move(place_index_path)) {}

Lookup<std::optional<ZoneClock>> SystemLookups::zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                                           std::int64_t to_unix_seconds)
{
    return from_zone_database([&] { return velnor::zone_clock(name, from_unix_seconds, to_unix_seconds); });
}

Lookup<std::vector<std::string>> SystemLookups::zone_names()
{
    return from_zone_database([] { return velnor::zone_names(); });
}

const PlaceIndex::Opened& SystemLookups::place_index()
{
    // Opened once whichever thread asks first, and read-only from then on.
    std::call_once(index_opened_, [this] { index_ = PlaceIndex::open(index_path_); });
    return index_;
}

Lookup<std::vector<Place>> SystemLookups::find_places(const std::string& query)
{
    const PlaceIndex::Opened& opened = place_index();
    if (!opened.index) {
        // The index gives its path before its reason.
        const std::string prefix = index_path_ + ": ";
        const bool named = opened.reason.rfind(prefix, 0) == 0;
        return LookupFailure{LookupSource::place_index, index_path_,
                             named ? opened.reason.substr(prefix.size()) : opened.reason};
    }
    std::vector<Place> found = opened.index->find(query);
    // The file changed under the open index (cut short, written over): its
    // answers may be missing, so none is given.
    if (opened.index->damaged()) {
        return LookupFailure{LookupSource::place_index, index_path_, "damaged or replaced while in use"};
    }
    return found;
}

}  // namespace velnor
