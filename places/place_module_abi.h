#pragma once

// The C interface of velnor-table's gazetteer module (velnor-places.so),
// loaded only for --place and --find-place. It answers from the place
// index beside it (velnor-places.index). Plain C types only, and no
// exception crosses it.

#include <stdint.h>

#include "modules/module_sink_abi.h"

extern "C" {

struct velnor_place {
    const char* name;
    const char* region;
    const char* country;
    const char* country_code;
    const char* zone;
    double latitude;   // north positive
    double longitude;  // east positive
    uint32_t population;
    int match;                 // a PlaceMatch: 0 its name, 1 a name of it in another language, 2 a prefix
    const char* matched_name;  // that other name, when match is 1; else ""
};

// The places of PlaceIndex::find(query), in its order, one velnor_place
// to `places` each; its strings last for the call only. Returns 0, or 1
// when the index cannot be read (then `places` was given nothing). Safe
// to call from several threads at once.
typedef int (*velnor_find_places_function)(const char* query, velnor_sink places);
}

inline constexpr const char* kPlaceModuleFile = "velnor-places.so";
inline constexpr const char* kFindPlacesSymbol = "velnor_find_places";
inline constexpr const char* kPlaceIndexFile = "velnor-places.index";
