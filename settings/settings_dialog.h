#pragma once

#include <cstdint>

// What the settings record needs of the main dialog: its fields, its five
// selector positions and its period states. The window implements it; tests
// implement it without a window.
class SettingsDialog {
public:
    enum class Selector { latitude_hemisphere, longitude_hemisphere, zone_sign, month, year };

    virtual ~SettingsDialog() = default;

    // The dialog's fields: magnitudes in degrees and hours.
    virtual double latitude() const = 0;
    virtual void set_latitude(double value) = 0;
    virtual double longitude() const = 0;
    virtual void set_longitude(double value) = 0;
    virtual double time_zone() const = 0;
    virtual void set_time_zone(double value) = 0;
    virtual std::int32_t save_on_exit() const = 0;
    virtual void set_save_on_exit(std::int32_t value) = 0;
    virtual std::int32_t output_format() const = 0;  // -1 none, 0 by day, 1 by night
    virtual void set_output_format(std::int32_t value) = 0;
    virtual std::int32_t whole_year() const = 0;     // 1 By Year, 0 By Month

    // The period states; each also sets the field whole_year to 1 or 0.
    virtual void enter_by_year_state() = 0;
    virtual void enter_by_month_state() = 0;

    // A selector's position: 0 or 1 for the three sign choices (1 = S, E, -),
    // 0 to 11 for the month, 1000 to 3000 for the year. Reading the year
    // first takes the year box's text when it holds a valid year.
    virtual int selector_position(Selector which) = 0;
    virtual void set_selector_position(Selector which, int position) = 0;

    // Shows the fields in their controls.
    virtual void exchange_to_controls() = 0;
};
