#include "cli/place_lines.h"

#include <vector>

#include "cli/exit_codes.h"
#include "cli/failure_line.h"
#include "files/message_text.h"

namespace velnor {

namespace {

// One line of standard error: the names asked for come from the command
// line, so their control characters are shown escaped.
std::string line(const std::string& text)
{
    return std::string(kProgram) + ": " + escape_control_chars(text) + "\n";
}

// "Portsmouth, England, United Kingdom (50.79899N 1.09125W, Europe/London)".
std::string place_with_position(const Place& place)
{
    return place_label(place) + " (" + latitude_text(place.latitude) + " " + longitude_text(place.longitude) + ", " +
           place.zone + ")";
}

}  // namespace

std::string place_taken_line(const PlaceTaken& taken)
{
    const std::string took = "--place \"" + taken.query + "\": took " + place_with_position(taken.place);
    switch (taken.why) {
    case PlaceTaken::Why::region:
        return line(took + ", the main town of " + taken.place.matched_name + "; name a town to choose another");
    case PlaceTaken::Why::close:
        break;
    }
    return line(took + ", the likeliest of " + std::to_string(taken.whole_count) +
                " places of that name; the next is " + (taken.next ? place_with_position(*taken.next) : "") +
                "; --find-place \"" + taken.query + "\" lists them");
}

std::string place_match_text(const SiteResolution& resolution, char separator)
{
    std::string text = "coordinates";
    if (resolution.place) {
        switch (resolution.place->match) {
        case PlaceMatch::name:
            text = "name";
            break;
        case PlaceMatch::other_name:
            text = "other name";
            break;
        case PlaceMatch::region:
            text = "region";
            break;
        case PlaceMatch::country:
            text = "country";
            break;
        case PlaceMatch::prefix:
            text = "prefix";
            break;
        }
    }
    if (resolution.taken && resolution.taken->why == PlaceTaken::Why::close) {
        text += "; others close";
    }
    if (separator == ';') {
        text += "; semicolons and decimal commas";
    }
    return text;
}

int find_place_listing(const std::string& query, SiteLookups& lookups, std::string& out_text, std::string& error_text)
{
    const Lookup<std::vector<Place>> found = lookups.find_places(query);
    if (found.failed()) {
        error_text = std::string(kProgram) + ": cannot look the place up: " + lookup_reason(found.failure()) + "\n";
        return kExitFileError;
    }
    const std::vector<Place>& places = found.answer();
    if (places.empty()) {
        error_text = line("--find-place \"" + query + "\": no place of that name in the gazetteer");
        return kExitBadInput;
    }
    for (const Place& place : places) {
        out_text += place.name + '\t' + place.region + '\t' + place.country + '\t' + latitude_text(place.latitude) +
                    '\t' + longitude_text(place.longitude) + '\t' + place.zone + '\t' +
                    std::to_string(place.population) + '\n';
    }
    return kExitSuccess;
}

}  // namespace velnor
