#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/principal_phases.h"
#include "tables/event_records.h"

// Which events an output keeps (--events): the ten table events by their
// CSV names, solar noon, and the four principal phases of the Moon.

// The names, in the order --help and the messages list them:
// moonrise, moonset, sunrise, sunset, civil_dawn, civil_dusk,
// nautical_dawn, nautical_dusk, astronomical_dawn, astronomical_dusk,
// solar_noon, new_moon, first_quarter, full_moon, last_quarter,
// moon_transit (the Moon's upper transit).
inline constexpr std::size_t kSelectableEvents = kEventKinds + 6;
const std::vector<std::string_view>& selectable_event_names();

inline constexpr std::size_t kSolarNoonIndex = kEventKinds;
inline constexpr std::size_t kMoonTransitIndex = kEventKinds + 5;

// The name of a principal phase as --events takes it: "new_moon", ...
std::string phase_event_name(PrincipalPhase phase);

class EventSelection {
public:
    // Every event.
    static EventSelection all();
    // Sunrise and sunset: the calendar's default.
    static EventSelection sunrise_and_sunset();

    bool has(EventKind kind) const { return chosen_[static_cast<std::size_t>(kind)]; }
    bool has_solar_noon() const { return chosen_[kSolarNoonIndex]; }
    bool has_moon_transit() const { return chosen_[kMoonTransitIndex]; }
    bool has(PrincipalPhase phase) const;
    bool has_all() const { return chosen_.all(); }
    // By index into selectable_event_names.
    void choose(std::size_t index) { chosen_.set(index); }

private:
    std::bitset<kSelectableEvents> chosen_;
};

// Reads "sunrise,sunset,full_moon": names of selectable_event_names joined
// by commas, in any order and case, repeats allowed. nullopt for an empty
// list, an empty item or an unknown name.
std::optional<EventSelection> parse_event_selection(std::string_view list);

// Whether a CSV or JSON column is kept: a column belongs to an event when
// its name is the event's name or starts with it and "_"
// ("sunrise_time", "sunrise_azimuth_deg", "solar_noon_altitude_deg"); it
// is kept when its event is chosen, and every other column always.
bool keeps_column(const EventSelection& selection, std::string_view column);
