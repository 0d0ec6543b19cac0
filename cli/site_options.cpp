#include "cli/site_options.h"

#include <cmath>
#include <string_view>

#include "cli/option_text.h"
#include "cli/zone_hours.h"

namespace velnor {

namespace {

constexpr double kMaxLatitude = 90;
constexpr double kMaxLongitude = 180;

constexpr const char* kLatitudeAllowed =
    "degrees 0 to 90 followed by N or S (38.34416N, 33.86S); a bare number is north, a leading minus south";
constexpr const char* kLongitudeRequired = "degrees 0 to 180 followed by W or E (122.70638W, 151.21E)";
constexpr const char* kZoneAllowed =
    "signed hours ahead of Universal Time, -12 to +14, as -8, 5.5, +5:30 or UTC+1 (-8 is eight hours behind)";
constexpr const char* kZoneOrNameAllowed =
    "--zone with signed hours ahead of Universal Time (-8, +5:30, UTC+1), or --tz with a zone name "
    "(Europe/Berlin)";
constexpr const char* kNameAllowed = "a zone name of the tz database, as Europe/Berlin or America/New_York";
constexpr const char* kPlaceAllowed = "a place's name, as Tromso or \"Portsmouth, England\"";

// A magnitude with a hemisphere letter (`positive` or `negative`, either
// case), or, when `bare_allowed`, a signed number. The result carries the
// sign, so a zero with the negative letter or a minus is -0.0.
enum class Angle { ok, bad, no_hemisphere };

Angle parse_angle(std::string_view text, char positive, char negative, double max, bool bare_allowed, double& out)
{
    if (text.empty()) {
        return Angle::bad;
    }
    const char last = lower_ascii(text.back());
    const bool has_letter = last == positive || last == negative;
    std::string_view number = text;
    if (has_letter) {
        number.remove_suffix(1);
        // "-33.86S" says south twice, or north and south: refused.
        if (starts_with_sign(number)) {
            return Angle::bad;
        }
    }
    const auto value = parse_number(number);
    if (!value) {
        return Angle::bad;
    }
    if (!has_letter && !bare_allowed) {
        return Angle::no_hemisphere;
    }
    const double magnitude = std::fabs(*value);
    if (magnitude > max) {
        return Angle::bad;
    }
    const bool negated = has_letter ? last == negative : std::signbit(*value);
    out = negated ? -magnitude : magnitude;
    return Angle::ok;
}

std::string longitude_allowed(std::string_view value)
{
    // Show both forms with the user's own number when it is one.
    std::string magnitude = "122.70638";
    if (const auto number = parse_number(value); number && std::fabs(*number) <= kMaxLongitude) {
        magnitude = std::string(starts_with_sign(value) ? value.substr(1) : value);
    }
    return "degrees 0 to 180 followed by W or E: " + magnitude + "W for west or " + magnitude + "E for east";
}

}  // namespace

SiteOptions add_site_options(CLI::App& app)
{
    SiteOptions options{};
    options.latitude = add_text_option(app, "--latitude,--lat",
                                       "latitude: degrees followed by N or S,\n"
                                       "e.g. 38.34416N (required, or --place)")
                           ->type_name("DEG[N|S]");
    options.longitude = add_text_option(app, "--longitude,--lon,--lng",
                                        "longitude: degrees followed by W or E,\n"
                                        "e.g. 122.70638W (required, or --place)")
                            ->type_name("DEG{W|E}");
    options.zone = add_text_option(app, "--zone",
                                   "hours the local clock is ahead of Universal\n"
                                   "Time, -12 to +14, e.g. -8, 5.5, +5:30, UTC+1\n"
                                   "(or --tz)")
                       ->type_name("HOURS");
    options.tz = add_text_option(app, "--tz",
                                 "a zone of the tz database, its clock time with\n"
                                 "daylight saving, e.g. Europe/Berlin (instead of\n"
                                 "--zone)")
                     ->type_name("AREA/LOCATION");
    options.place = add_text_option(app, "--place",
                                    "a town of the gazetteer instead of --latitude\n"
                                    "and --longitude, with its zone unless --zone or\n"
                                    "--tz is given, e.g. Tromso, \"Portsmouth, England\"")
                        ->type_name("NAME[,REGION]");
    return options;
}

SiteValues given_site(const SiteOptions& options)
{
    return {given_value(options.latitude), given_value(options.longitude), given_value(options.zone),
            given_value(options.tz), given_value(options.place)};
}

std::optional<std::string> missing_site_option(const SiteValues& site)
{
    const bool has_place = site.place.has_value();
    for (const auto& [name, coordinate] : {std::pair{"--latitude", &site.latitude}, {"--longitude", &site.longitude}}) {
        if (has_place && coordinate->has_value()) {
            return std::string(name) + " \"" + **coordinate +
                   "\" is not allowed with --place: give the site by --place or by --latitude and --longitude";
        }
    }
    if (site.zone && site.tz) {
        return "--tz \"" + *site.tz + "\" is not allowed with --zone: give one of the two";
    }
    if (has_place) {
        return std::nullopt;
    }
    if (!site.latitude) {
        return std::string("--latitude is required (or --place): give ") + kLatitudeAllowed;
    }
    if (!site.longitude) {
        return std::string("--longitude is required (or --place): give ") + kLongitudeRequired;
    }
    if (!site.zone && !site.tz) {
        return std::string("--zone is required: give ") + kZoneOrNameAllowed;
    }
    return std::nullopt;
}

std::optional<std::string> read_site_options(const SiteValues& site, TableRequest& command)
{
    RunParameters& params = command.params;
    if (site.latitude) {
        const std::string& latitude_text = *site.latitude;
        if (parse_angle(latitude_text, 'n', 's', kMaxLatitude, true, params.latitude) != Angle::ok) {
            return bad_value("--latitude", latitude_text, kLatitudeAllowed);
        }
    }
    if (site.longitude) {
        const std::string& longitude_text = *site.longitude;
        switch (parse_angle(longitude_text, 'w', 'e', kMaxLongitude, false, params.longitude)) {
        case Angle::ok:
            break;
        case Angle::no_hemisphere:
            // West counts positive here while maps count east positive, so a
            // bare number is never guessed at.
            return "--longitude \"" + longitude_text + "\" has no W or E: give " + longitude_allowed(longitude_text);
        case Angle::bad:
            return bad_value("--longitude", longitude_text, longitude_allowed(longitude_text));
        }
    }
    if (site.zone) {
        const std::string& zone_text = *site.zone;
        const auto zone_value = parse_zone_hours(zone_text);
        if (!zone_value) {
            return bad_value("--zone", zone_text, kZoneAllowed);
        }
        params.time_zone = *zone_value;
        command.zone_given = true;
    }
    if (site.tz) {
        const std::string& name = *site.tz;
        if (name.empty()) {
            return bad_value("--tz", name, kNameAllowed);
        }
        command.zone_name = name;
    }
    if (site.place) {
        const std::string& place = *site.place;
        if (place.find_first_not_of(" ,") == std::string::npos) {
            return bad_value("--place", place, kPlaceAllowed);
        }
        command.place_query = place;
    }
    return std::nullopt;
}

}  // namespace velnor
