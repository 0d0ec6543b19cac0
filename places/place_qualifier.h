#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "places/place.h"

namespace velnor {

// What a qualifier after a place's name may say of it ("Portland, Maine",
// "Vancouver BC", "Cambridge, UK", "Köln, Deutschland").

// `folded_region` (folded_name of a first-level division) without the words
// that say what kind of division it is: "state of maine" gives "maine",
// "brittany region" "brittany", "saratovskaya oblast" "saratovskaya".
std::string region_core(std::string_view folded_region);

// Whether `folded_qualifier` (folded_name of what was typed) names the
// place's first-level division (by its name, that name without the kind
// of division, or its postal code for the United States, Canada and
// Australia), or its country: by the gazetteer's name, by its name in
// English or in its own main language, by ISO code, or by a common short
// form (UK, USA, UAE); with commas, each part must ("Texas, USA").
bool qualifier_names(const Place& place, std::string_view folded_qualifier);

// The country's names as ICU knows them, folded (folded_name, and
// folded_script_name where it differs): in English ("monaco" where the
// gazetteer says Principality of Monaco) and in its own main language
// ("deutschland").
const std::vector<std::string>& folded_country_names(const std::string& country_code);

}  // namespace velnor
