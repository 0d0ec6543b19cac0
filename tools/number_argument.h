#pragma once

// The tools' command-line numbers: a whole argument read as a double, or
// the tool stops with exit status 2.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velnor {

inline double number_argument(const char* s)
{
    double x = 0;
    const std::string_view v(s);
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc{} || end != v.data() + v.size()) {
        std::fprintf(stderr, "not a number: %s\n", s);
        std::exit(2);
    }
    return x;
}

}  // namespace velnor
