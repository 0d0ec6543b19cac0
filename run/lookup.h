#pragma once

#include <string>
#include <utility>
#include <variant>

namespace velnor {

// What a lookup of a site's names reads.
enum class LookupSource {
    zone_database,  // the system's tz database
    place_index,    // the place index the build made from the gazetteers
};

// Why a lookup has no answer at all (a name that is not there is an answer).
struct LookupFailure {
    LookupSource source = LookupSource::zone_database;
    // The file or folder that failed; empty when the reader names it in
    // `reason` itself (a damaged zone file).
    std::string where;
    // The system's reason, or the reader's own words for a damaged file.
    std::string reason;
};

// A lookup's answer, or why there is none: as a value, so that the run
// passes it on as its own failure and only the front ends word it.
template <typename T>
class Lookup {
public:
    Lookup(T answer) : result_(std::in_place_index<0>, std::move(answer)) {}
    Lookup(LookupFailure failure) : result_(std::in_place_index<1>, std::move(failure)) {}

    bool failed() const { return result_.index() == 1; }
    // The answer; only when not failed().
    T& answer() { return std::get<0>(result_); }
    const T& answer() const { return std::get<0>(result_); }
    // Why there is none; only when failed().
    const LookupFailure& failure() const { return std::get<1>(result_); }

private:
    std::variant<T, LookupFailure> result_;
};

}  // namespace velnor
