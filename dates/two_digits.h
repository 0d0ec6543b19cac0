#pragma once

#include <string>

namespace velnor {

// `value` (0..99) as two digits at the end of `out`: the dates' and clock
// times' fields.
inline void append_two_digits(std::string& out, int value)
{
    const char digits[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    out.append(digits, 2);
}

}  // namespace velnor
