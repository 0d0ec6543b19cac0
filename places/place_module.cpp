// velnor-places.so: the place index behind the C interface of
// place_module_abi.h.

#include <dlfcn.h>

#include <exception>
#include <string>

#include "places/place_index.h"
#include "places/place_module_abi.h"

namespace velnor {

namespace {

// The index file beside this module's own file.
std::string index_path()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&index_path), &info) == 0 || info.dli_fname == nullptr) {
        return kPlaceIndexFile;
    }
    const std::string module = info.dli_fname;
    const auto slash = module.rfind('/');
    return (slash == std::string::npos ? std::string() : module.substr(0, slash + 1)) + kPlaceIndexFile;
}

// Opened once, at the first lookup (a function's static is made once even
// when threads ask together), and read-only from then on.
const PlaceIndex* shared_index()
{
    static const PlaceIndex::Opened opened = PlaceIndex::open(index_path());
    return opened.index.get();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int velnor_find_places(const char* query, velnor_sink places)
{
    try {
        const PlaceIndex* index = shared_index();
        if (index == nullptr) {
            return 1;
        }
        for (const Place& place : index->find(query)) {
            const velnor_place entry{place.name.c_str(),
                                     place.region.c_str(),
                                     place.country.c_str(),
                                     place.country_code.c_str(),
                                     place.zone.c_str(),
                                     place.latitude,
                                     place.longitude,
                                     place.population,
                                     static_cast<int>(place.match),
                                     place.matched_name.c_str()};
            places.put(places.context, &entry);
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

}  // namespace velnor
