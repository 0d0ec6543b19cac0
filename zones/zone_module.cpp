// velnor-zones.so: the tz database behind the C interface of
// zone_module_abi.h.

#include <exception>

#include "zones/zone_database.h"
#include "zones/zone_module_abi.h"

namespace velnor {

extern "C" __attribute__((visibility("default"))) int velnor_zone_offsets(const char* name, int64_t from, int64_t to,
                                                                          velnor_sink canonical, velnor_sink changes)
{
    try {
        const auto clock = zone_clock(name, from, to);
        if (!clock) {
            return VELNOR_ZONE_UNKNOWN;
        }
        canonical.put(canonical.context, clock->name.c_str());
        for (const OffsetChange& change : clock->changes) {
            const velnor_zone_change item{change.utc_seconds, change.offset_seconds, change.save_seconds};
            changes.put(changes.context, &item);
        }
        return VELNOR_ZONE_FOUND;
    } catch (const std::exception& error) {
        canonical.put(canonical.context, error.what());
        return VELNOR_ZONE_DATABASE_ERROR;
    }
}

extern "C" __attribute__((visibility("default"))) int velnor_zone_names(velnor_sink names)
{
    try {
        for (const std::string& name : zone_names()) {
            names.put(names.context, name.c_str());
        }
        return VELNOR_ZONE_FOUND;
    } catch (const std::exception& error) {
        names.put(names.context, error.what());
        return VELNOR_ZONE_DATABASE_ERROR;
    }
}

}  // namespace velnor
