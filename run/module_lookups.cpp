#include "run/module_lookups.h"

#include <stdexcept>

#include "places/place_module_abi.h"
#include "run/module_sink.h"
#include "run/modules.h"
#include "zones/zone_module_abi.h"

namespace velnor {

std::optional<ZoneClock> ModuleLookups::zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                                   std::int64_t to_unix_seconds)
{
    const auto offsets = module_function<velnor_zone_offsets_function>(Module::zones, kZoneOffsetsSymbol);
    ZoneClock clock;
    auto take_name = [&clock](const char* text) { clock.name = text; };
    auto take_change = [&clock](const velnor_zone_change* change) {
        clock.changes.push_back({change->utc_seconds, change->offset_seconds, change->save_seconds});
    };
    const std::lock_guard<std::mutex> lock(module_turns(Module::zones));
    switch (offsets(name.c_str(), from_unix_seconds, to_unix_seconds, sink_to<char>(take_name),
                    sink_to<velnor_zone_change>(take_change))) {
    case VELNOR_ZONE_FOUND:
        return clock;
    case VELNOR_ZONE_UNKNOWN:
        return std::nullopt;
    default:
        throw std::runtime_error("the tz database: " + clock.name);
    }
}

std::vector<std::string> ModuleLookups::zone_names()
{
    const auto names_of = module_function<velnor_zone_names_function>(Module::zones, kZoneNamesSymbol);
    std::vector<std::string> names;
    auto take = [&names](const char* name) { names.emplace_back(name); };
    const std::lock_guard<std::mutex> lock(module_turns(Module::zones));
    if (names_of(sink_to<char>(take)) != VELNOR_ZONE_FOUND) {
        throw std::runtime_error("the tz database: " + (names.empty() ? std::string() : names.back()));
    }
    return names;
}

std::vector<Place> ModuleLookups::find_places(const std::string& query)
{
    const auto find = module_function<velnor_find_places_function>(Module::places, kFindPlacesSymbol);
    std::vector<Place> found;
    auto take = [&found](const velnor_place* p) {
        found.push_back({p->name, p->region, p->country, p->country_code, p->zone, p->latitude, p->longitude,
                         p->population, static_cast<PlaceMatch>(p->match), p->matched_name});
    };
    if (find(query.c_str(), sink_to<velnor_place>(take)) != 0) {
        throw std::runtime_error("the gazetteer could not be read");
    }
    return found;
}

}  // namespace velnor
