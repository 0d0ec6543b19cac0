#include "settings/settings_mapping.h"

#include <cstdint>

namespace {

using Selector = SettingsDialog::Selector;

constexpr std::int32_t kByYear = 1;
constexpr std::int32_t kFirstYear = 1000;
constexpr std::int32_t kLastYear = 3000;
constexpr std::int32_t kFallbackYear = 2000;
constexpr std::int32_t kLastMonthIndex = 11;
constexpr std::int32_t kFallbackMonthIndex = 0;
constexpr int kFirstChoice = 0;   // N, W, +
constexpr int kSecondChoice = 1;  // S, E, -

// A signed value as the dialog holds it: magnitude and choice. Written as
// `value < 0` on purpose: it is false for -0.0 and for NaN, which therefore
// keep the first choice and pass unchanged.
struct SplitSign {
    double magnitude;
    int choice;
};

SplitSign split_sign(double value)
{
    if (value < 0) {
        return {-value, kSecondChoice};
    }
    return {value, kFirstChoice};
}

double signed_value(double magnitude, Selector selector, SettingsDialog& dialog)
{
    return dialog.selector_position(selector) == kSecondChoice ? -magnitude : magnitude;
}

}  // namespace

void apply_settings(const SettingsRecord& record, SettingsDialog& dialog)
{
    const SplitSign latitude = split_sign(record.latitude());
    dialog.set_latitude(latitude.magnitude);
    dialog.set_selector_position(Selector::latitude_hemisphere, latitude.choice);
    const SplitSign longitude = split_sign(record.longitude());
    dialog.set_longitude(longitude.magnitude);
    dialog.set_selector_position(Selector::longitude_hemisphere, longitude.choice);
    const SplitSign zone = split_sign(record.timeZone());
    dialog.set_time_zone(zone.magnitude);
    dialog.set_selector_position(Selector::zone_sign, zone.choice);

    if (record.wholeYear() == kByYear) {
        dialog.enter_by_year_state();
    } else {
        dialog.enter_by_month_state();
    }
    dialog.set_output_format(record.outputFormat());

    const std::int32_t month = record.monthIndex();
    dialog.set_selector_position(Selector::month,
                                 month >= 0 && month <= kLastMonthIndex ? month : kFallbackMonthIndex);
    const std::int32_t year = record.year();
    dialog.set_selector_position(Selector::year,
                                 year >= kFirstYear && year <= kLastYear ? year : kFallbackYear);

    dialog.set_save_on_exit(record.saveOnExit());
    dialog.exchange_to_controls();
}

void refresh_settings(SettingsRecord& record, SettingsDialog& dialog)
{
    if (dialog.save_on_exit() != 0) {
        record.set_latitude(signed_value(dialog.latitude(), Selector::latitude_hemisphere, dialog));
        record.set_longitude(signed_value(dialog.longitude(), Selector::longitude_hemisphere, dialog));
        record.set_timeZone(signed_value(dialog.time_zone(), Selector::zone_sign, dialog));
        record.set_year(dialog.selector_position(Selector::year));
        record.set_monthIndex(dialog.selector_position(Selector::month));
        record.set_wholeYear(dialog.whole_year());
        record.set_outputFormat(dialog.output_format());
    }
    record.set_saveOnExit(dialog.save_on_exit());
}
