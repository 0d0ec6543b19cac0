/*
 * Puts the sky calendar's events into words and digits. sky_item_description writes an item's
 * instants first, each as a local clock time with altitude and azimuth where given, and then its
 * figures, whose decimals sky_figure_text picks from the label. Instants pass through
 * sky_unix_seconds, so they are whole seconds before an offset is added.
 */
#include "formats/sky_item_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "dates/time_units.h"
#include "formats/figure_fields.h"
#include "tables/clock_text.h"

namespace velnor {

namespace {

constexpr int kMagnitudeDecimals = 4;
constexpr std::size_t kBufferSize = 32;

// std::to_chars ignores the locale, so the decimal point is a full stop everywhere, and it writes
// no closing null: the length comes from result.ptr.
std::string fixed(double value, int decimals)
{
    std::array<char, kBufferSize> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

// What the instant's altitude is of.
std::string_view body_of(SkyItemKind kind)
{
    switch (kind) {
    case SkyItemKind::lunar_eclipse:
    case SkyItemKind::supermoon:
        return "Moon";
    case SkyItemKind::solar_eclipse:
        return "Sun";
    case SkyItemKind::milky_way_core:
        return "core";
    case SkyItemKind::meteor_shower:
        return "radiant";
    case SkyItemKind::conjunction:
    case SkyItemKind::opposition:
    case SkyItemKind::elongation:
        return "planet";
    }
    return "";
}

}  // namespace

std::int64_t sky_unix_seconds(double mjd)
{
    return std::llround((mjd - kUnixEpochMjd) * kSecondsPerDay);
}

std::string sky_figure_text(const SkyItemFigure& figure)
{
    const std::string_view label = figure.label;
    if (label == "distance_km" || label == "zhr") {
        // Halves go away from zero before the digits are written: 2.5 becomes 3.
        return fixed(std::round(figure.value), 0);
    }
    if (label == "moon_illuminated_percent") {
        return one_decimal(figure.value);
    }
    if (label.ends_with("_deg")) {
        return fixed(figure.value, 2);
    }
    return fixed(figure.value, kMagnitudeDecimals);
}

std::string sky_item_description(const SkyItem& item, const OffsetAt& offset_at)
{
    std::string out;
    for (const SkyItemInstant& instant : item.instants) {
        const std::int64_t utc = sky_unix_seconds(instant.mjd);
        // Asked for each instant, as the clocks may change between two of them.
        const std::int64_t local = utc + offset_at(utc);
        // The remainder of a negative number is negative in C++, hence the second step: a local
        // value of -3600 becomes 82800, which is 23:00.
        const std::int64_t second = ((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
        out += out.empty() ? "" : "; ";
        out += std::string(instant.label) + " " + clock_text(second);
        // Appended piece by piece: g++ 12 at -O3 takes a literal prefixed
        // to a temporary for overlapping copies (-Wrestrict).
        if (instant.altitude_deg) {
            out += ' ';
            out += body_of(item.kind);
            out += ' ';
            out += one_decimal(*instant.altitude_deg);
            out += *instant.altitude_deg >= 0 ? "° up" : "° down";
        }
        if (instant.azimuth_deg) {
            out += ", azimuth ";
            out += azimuth_text(*instant.azimuth_deg);
        }
    }
    for (const SkyItemFigure& figure : item.figures) {
        // A copy, since only the words shown lose their underscores: sky_figure_text still needs
        // the figure's own label to choose the decimals.
        std::string label(figure.label);
        for (char& c : label) {
            c = c == '_' ? ' ' : c;
        }
        out += (out.empty() ? "" : "; ") + label + " " + sky_figure_text(figure);
    }
    return out + ".";
}

}  // namespace velnor
