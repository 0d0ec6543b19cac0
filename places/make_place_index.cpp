// make-place-index: the place index and the list of names, made at build
// time from the gazetteers installed on the building machine.
//   make-place-index INDEX NAMES LOCALE_DIR LOCATIONS_XML CITIES_FILE

#include <exception>
#include <iostream>

#include "places/gazetteer_sources.h"
#include "places/name_folding.h"
#include "places/place_index_writer.h"

int main(int argc, char** argv)
{
    using namespace velnor;
    if (argc != 6) {
        std::cerr << "usage: make-place-index INDEX NAMES LOCALE_DIR LOCATIONS_XML CITIES_FILE\n";
        return 2;
    }
    try {
        const PlaceIndexWriter writer;
        const auto fold = [](std::string_view text) { return folded_name(text); };
        std::vector<SourcePlace> places = geonames_places(argv[3], fold);
        add_geonames_towns(places, argv[5]);
        add_gweather_cities(places, argv[4], argv[3], fold);
        if (const auto failure = writer.write(places, argv[1], argv[2])) {
            std::cerr << "make-place-index: " << *failure << '\n';
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make-place-index: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
