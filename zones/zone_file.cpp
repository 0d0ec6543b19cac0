#include "zones/zone_file.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "dates/time_units.h"

namespace velnor {

namespace {

constexpr std::string_view kMagic = "TZif";
constexpr std::size_t kHeaderBytes = 44;
constexpr std::size_t kCountsAt = 20;
constexpr std::size_t kTypeBytes = 6;
constexpr std::size_t kVersionAt = 4;
// RFC 8536: offsets lie within -25 h and +26 h.
constexpr std::int32_t kLeastOffset = -89999;
constexpr std::int32_t kGreatestOffset = 93599;
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr int kYearsPer400 = 400;
constexpr std::int32_t kUsualSaveSeconds = 3600;
// No clock has saved more than two hours (double summer time, Troll's).
constexpr std::int32_t kLargestSaveSeconds = 7200;
// The most changes a zone file lists: the tz database's most are under 250
// (a "fat" file's to 2037 under 400). A file of many more is no zone, and
// settling its saves would take time that grows with their square.
constexpr std::uint32_t kMaxTransitions = 2000;

struct Counts {
    std::uint32_t isut, isstd, leap, time, type, chars;
};

std::uint64_t big_endian(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

Counts counts_at(std::string_view bytes, std::size_t at)
{
    const auto count = [&](std::size_t i) {
        return static_cast<std::uint32_t>(big_endian(bytes, at + kCountsAt + 4 * i, 4));
    };
    return {count(0), count(1), count(2), count(3), count(4), count(5)};
}

// Bytes of a data block whose times are `time_bytes` wide.
std::uint64_t block_bytes(const Counts& c, std::size_t time_bytes)
{
    return std::uint64_t{c.time} * (time_bytes + 1) + std::uint64_t{c.type} * kTypeBytes + c.chars +
           std::uint64_t{c.leap} * (time_bytes + 4) + c.isstd + c.isut;
}

// The block at `at` (its header checked) into `file`; the reason when unsound.
bool read_block(std::string_view bytes, std::size_t at, std::size_t time_bytes, ZoneFile& file, std::string& why)
{
    const Counts c = counts_at(bytes, at);
    if (c.type == 0 || c.chars == 0 || (c.isstd != 0 && c.isstd != c.type) || (c.isut != 0 && c.isut != c.type)) {
        why = "its counts are not those of a zone file";
        return false;
    }
    if (c.time > kMaxTransitions) {
        why = "it lists more than " + std::to_string(kMaxTransitions) + " changes";
        return false;
    }
    if (block_bytes(c, time_bytes) > bytes.size() - at - kHeaderBytes) {
        why = "it is cut short";
        return false;
    }
    std::size_t p = at + kHeaderBytes;
    file.transitions.clear();
    file.types.clear();
    for (std::uint32_t i = 0; i < c.time; ++i) {
        const std::uint64_t raw = big_endian(bytes, p + i * time_bytes, time_bytes);
        const std::int64_t t = time_bytes == 8 ? static_cast<std::int64_t>(raw)
                                               : static_cast<std::int64_t>(static_cast<std::int32_t>(raw));
        if (!file.transitions.empty() && t <= file.transitions.back().utc_seconds) {
            why = "its changes are out of order";
            return false;
        }
        file.transitions.push_back({t, 0});
    }
    p += std::size_t{c.time} * time_bytes;
    for (std::uint32_t i = 0; i < c.time; ++i) {
        const auto type = static_cast<unsigned char>(bytes[p + i]);
        if (type >= c.type) {
            why = "a change names a clock it does not have";
            return false;
        }
        file.transitions[i].type = type;
    }
    p += c.time;
    for (std::uint32_t i = 0; i < c.type; ++i) {
        const auto offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(big_endian(bytes, p, 4)));
        const auto is_dst = static_cast<unsigned char>(bytes[p + 4]);
        const auto name_at = static_cast<unsigned char>(bytes[p + 5]);
        if (offset < kLeastOffset || offset > kGreatestOffset || is_dst > 1 || name_at >= c.chars) {
            why = "a clock of it is out of range";
            return false;
        }
        // The part that is daylight saving is settled once all are read.
        file.types.push_back({offset, is_dst});
        p += kTypeBytes;
    }
    return true;
}

// A zone file says only whether a clock is daylight saving, not by how
// much: take the standard clock next to it, the one before, else the one
// after, else the nearest either way, as other readers of these files do.
void settle_saves(ZoneFile& file)
{
    std::vector<std::size_t> in_order{0};
    for (const ZoneFile::Transition& t : file.transitions) {
        in_order.push_back(t.type);
    }
    const auto standard_of = [&](std::size_t i) -> std::optional<std::int32_t> {
        const RuleClock& type = file.types[in_order[i]];
        return type.save_seconds == 0 ? std::optional<std::int32_t>(type.offset_seconds) : std::nullopt;
    };
    // A standard clock further from the daylight one than any saving goes
    // is no measure of it (Iqaluit's "-00" before its war time of 1942).
    const auto measures = [](std::optional<std::int32_t> standard, std::int32_t offset) {
        return standard && *standard != offset && std::abs(offset - *standard) <= kLargestSaveSeconds;
    };
    const auto nearest_standard = [&](std::size_t i) -> std::optional<std::int32_t> {
        const std::int32_t offset = file.types[in_order[i]].offset_seconds;
        for (std::size_t distance = 1; distance < in_order.size(); ++distance) {
            if (i >= distance) {
                if (auto before = standard_of(i - distance); measures(before, offset)) {
                    return before;
                }
            }
            if (i + distance < in_order.size()) {
                if (auto after = standard_of(i + distance); measures(after, offset)) {
                    return after;
                }
            }
        }
        return std::nullopt;
    };
    // Settled for each time a clock comes into force, so that a type the
    // file uses again in another era takes that era's standard clock.
    for (std::size_t i = 0; i < in_order.size(); ++i) {
        RuleClock& type = file.types[in_order[i]];
        std::int32_t save = 0;
        if (type.save_seconds != 0) {
            // A daylight clock whose save cannot be told still counts as
            // daylight saving: an hour, the usual amount.
            const auto standard = nearest_standard(i);
            save = standard ? type.offset_seconds - *standard : kUsualSaveSeconds;
        }
        if (i == 0) {
            file.initial_save_seconds = save;
        } else {
            file.transitions[i - 1].save_seconds = save;
        }
    }
}

int year_of(std::int64_t unix_seconds)
{
    using namespace std::chrono;
    // Far instants are folded by whole 400-year cycles so the calendar holds them.
    std::int64_t days_since = unix_seconds / kSecondsPerDay - (unix_seconds % kSecondsPerDay < 0 ? 1 : 0);
    const std::int64_t cycles = days_since / kDaysPer400Years;
    days_since -= cycles * kDaysPer400Years;
    const year_month_day date{sys_days{days{days_since}}};
    return static_cast<int>(date.year()) + static_cast<int>(cycles) * kYearsPer400;
}

void add_change(ZoneClock& clock, std::int64_t at, RuleClock rule_clock)
{
    if (!clock.changes.empty() && clock.changes.back().utc_seconds == at) {
        clock.changes.pop_back();
    }
    if (clock.changes.empty() || clock.changes.back().offset_seconds != rule_clock.offset_seconds ||
        clock.changes.back().save_seconds != rule_clock.save_seconds) {
        clock.changes.push_back({at, rule_clock.offset_seconds, rule_clock.save_seconds});
    }
}

}  // namespace

bool looks_like_zone_file(std::string_view bytes)
{
    return bytes.substr(0, kMagic.size()) == kMagic;
}

std::optional<ZoneFile> parse_zone_file(std::string_view bytes, std::string& why)
{
    if (!looks_like_zone_file(bytes) || bytes.size() < kHeaderBytes) {
        why = "it is not a zone file";
        return std::nullopt;
    }
    ZoneFile file;
    if (!read_block(bytes, 0, 4, file, why)) {
        return std::nullopt;
    }
    if (bytes[kVersionAt] != '\0') {
        // Version 2 and later: a second header, 64-bit times, then the rule.
        const std::size_t second = kHeaderBytes + block_bytes(counts_at(bytes, 0), 4);
        if (bytes.size() < second + kHeaderBytes || !looks_like_zone_file(bytes.substr(second))) {
            why = "it is cut short";
            return std::nullopt;
        }
        if (!read_block(bytes, second, 8, file, why)) {
            return std::nullopt;
        }
        const std::size_t footer = second + kHeaderBytes + block_bytes(counts_at(bytes, second), 8);
        const std::string_view rest = bytes.substr(footer);
        if (rest.size() < 2 || rest.front() != '\n' || rest.back() != '\n' || rest.find('\n', 1) != rest.size() - 1) {
            why = "its rule for later years is damaged";
            return std::nullopt;
        }
        const std::string_view text = rest.substr(1, rest.size() - 2);
        if (!text.empty()) {
            file.rule = parse_posix_rule(text);
            if (!file.rule) {
                why = "its rule for later years is damaged";
                return std::nullopt;
            }
        }
    }
    settle_saves(file);
    return file;
}

namespace {

ZoneClock listed_and_ruled_clock(const ZoneFile& file, const std::string& name, std::int64_t from_unix_seconds,
                                 std::int64_t to_unix_seconds)
{
    ZoneClock clock{name, {}};
    // The clock in force at the start, then the listed changes up to the end.
    RuleClock at_start{file.types.front().offset_seconds, file.initial_save_seconds};
    for (const ZoneFile::Transition& t : file.transitions) {
        if (t.utc_seconds > from_unix_seconds) {
            break;
        }
        at_start = {file.types[t.type].offset_seconds, t.save_seconds};
    }
    const bool past_list =
        file.rule && (file.transitions.empty() || file.transitions.back().utc_seconds <= from_unix_seconds);
    std::int64_t rule_from = from_unix_seconds;
    if (!past_list) {
        add_change(clock, from_unix_seconds, at_start);
        for (const ZoneFile::Transition& t : file.transitions) {
            if (t.utc_seconds > from_unix_seconds && t.utc_seconds < to_unix_seconds) {
                add_change(clock, t.utc_seconds, {file.types[t.type].offset_seconds, t.save_seconds});
            }
        }
        if (!file.rule || file.transitions.empty() || file.transitions.back().utc_seconds >= to_unix_seconds) {
            return clock;
        }
        rule_from = file.transitions.back().utc_seconds;
    }
    // Past the last listed change the rule holds: its clock at rule_from,
    // then each of its changes.
    const std::vector<RuleChange> changes =
        rule_changes(*file.rule, year_of(rule_from) - 1, year_of(to_unix_seconds) + 1);
    RuleClock in_force = file.rule->standard;
    if (file.rule->daylight && !changes.empty()) {
        // Before its first change of the years asked, the clock its last change of that year left.
        in_force = changes.front().clock.offset_seconds == file.rule->standard.offset_seconds &&
                           changes.front().clock.save_seconds == 0
                       ? file.rule->daylight->clock
                       : file.rule->standard;
    }
    for (const RuleChange& change : changes) {
        if (change.utc_seconds <= rule_from) {
            in_force = change.clock;
        }
    }
    add_change(clock, rule_from, in_force);
    for (const RuleChange& change : changes) {
        if (change.utc_seconds > rule_from && change.utc_seconds < to_unix_seconds) {
            add_change(clock, change.utc_seconds, change.clock);
        }
    }
    return clock;
}

void count_saving_forward(ZoneClock& clock)
{
    std::vector<OffsetChange>& changes = clock.changes;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].save_seconds != 0) {
            continue;
        }
        for (const std::size_t j : {i - 1, i + 1}) {
            if (j < changes.size() && changes[j].save_seconds < 0 &&
                changes[i].offset_seconds > changes[j].offset_seconds) {
                changes[i].save_seconds = changes[i].offset_seconds - changes[j].offset_seconds;
            }
        }
    }
    for (OffsetChange& change : changes) {
        change.save_seconds = std::max(change.save_seconds, 0);
    }
}

}  // namespace

ZoneClock zone_file_clock(const ZoneFile& file, const std::string& name, std::int64_t from_unix_seconds,
                          std::int64_t to_unix_seconds)
{
    ZoneClock clock = listed_and_ruled_clock(file, name, from_unix_seconds, to_unix_seconds);
    // A few zones (Dublin) call their winter clock the saving one, an hour
    // back; a table's reader counts the summer clock as daylight saving.
    count_saving_forward(clock);
    return clock;
}

}  // namespace velnor
