#include "files/utf8_text.h"

#include <algorithm>

namespace velnor {

namespace {

constexpr unsigned char kContinuationMask = 0xc0;
constexpr unsigned char kContinuationBits = 0x80;

bool is_continuation(unsigned char byte)
{
    return (byte & kContinuationMask) == kContinuationBits;
}

// The range the second byte of a sequence may take after `lead`: narrower
// than 0x80-0xBF after the leads whose full range would let in overlong
// forms (E0, F0), surrogates (ED) or values above U+10FFFF (F4).
struct SecondByteRange {
    unsigned char low;
    unsigned char high;
};

SecondByteRange second_byte_range(unsigned char lead)
{
    switch (lead) {
    case 0xe0:
        return {0xa0, 0xbf};
    case 0xed:
        return {0x80, 0x9f};
    case 0xf0:
        return {0x90, 0xbf};
    case 0xf4:
        return {0x80, 0x8f};
    default:
        return {0x80, 0xbf};
    }
}

// The length a sequence beginning with `lead` has; 0 for a byte that
// begins none.
std::size_t length_for_lead(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 0;
}

struct CodeRange {
    char32_t first;
    char32_t last;
};

// East Asian Width W and F (Unicode's EastAsianWidth.txt), in blocks.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115f},   {0x231a, 0x231b},   {0x2329, 0x232a},   {0x23e9, 0x23ec},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x26a1, 0x26a1},   {0x26aa, 0x26ab},   {0x26bd, 0x26be},   {0x26c4, 0x26c5},
    {0x26ce, 0x26ce},   {0x26d4, 0x26d4},   {0x26ea, 0x26ea},   {0x26f2, 0x26f5},   {0x26fa, 0x26fd},
    {0x2705, 0x2705},   {0x270a, 0x270b},   {0x2728, 0x2728},   {0x274c, 0x274c},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27b0, 0x27b0},   {0x27bf, 0x27bf},   {0x2b1b, 0x2b1c},
    {0x2b50, 0x2b50},   {0x2b55, 0x2b55},   {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},
    {0x4e00, 0x9fff},   {0xa000, 0xa4cf},   {0xa960, 0xa97f},   {0xac00, 0xd7a3},   {0xf900, 0xfaff},
    {0xfe10, 0xfe19},   {0xfe30, 0xfe6f},   {0xff00, 0xff60},   {0xffe0, 0xffe6},   {0x16fe0, 0x18cff},
    {0x1b000, 0x1b2ff}, {0x1f004, 0x1f004}, {0x1f0cf, 0x1f0cf}, {0x1f18e, 0x1f18e}, {0x1f191, 0x1f19a},
    {0x1f200, 0x1f2ff}, {0x1f300, 0x1f64f}, {0x1f680, 0x1f6ff}, {0x1f7e0, 0x1f7eb}, {0x1f90c, 0x1f9ff},
    {0x1fa70, 0x1faff}, {0x20000, 0x2fffd}, {0x30000, 0x3fffd},
};

// Combining marks and zero-width characters: drawn over the one before.
constexpr CodeRange kZeroWidth[] = {
    {0x0300, 0x036f}, {0x0483, 0x0489}, {0x0591, 0x05bd}, {0x0610, 0x061a},   {0x064b, 0x065f}, {0x1ab0, 0x1aff},
    {0x1dc0, 0x1dff}, {0x200b, 0x200f}, {0x2060, 0x2064}, {0x20d0, 0x20ff},   {0x302a, 0x302f}, {0x3099, 0x309a},
    {0xfe00, 0xfe0f}, {0xfe20, 0xfe2f}, {0xfeff, 0xfeff}, {0xe0100, 0xe01ef},
};

template <std::size_t N>
bool in_ranges(char32_t code, const CodeRange (&ranges)[N])
{
    for (const CodeRange& range : ranges) {
        if (code >= range.first && code <= range.last) {
            return true;
        }
    }
    return false;
}

// The code point of a well-formed sequence of `length` bytes.
char32_t code_point(std::string_view text, std::size_t length)
{
    constexpr unsigned char kLeadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    constexpr unsigned char kPayloadMask = 0x3f;
    constexpr int kPayloadBits = 6;
    char32_t code = static_cast<unsigned char>(text[0]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << kPayloadBits) | (static_cast<unsigned char>(text[i]) & kPayloadMask);
    }
    return code;
}

}  // namespace

std::size_t character_columns(std::string_view text)
{
    const std::size_t length = utf8_sequence_length(text);
    if (length <= 1) {
        return 1;
    }
    const char32_t code = code_point(text, length);
    if (in_ranges(code, kZeroWidth)) {
        return 0;
    }
    return in_ranges(code, kWide) ? 2 : 1;
}

std::size_t text_columns(std::string_view text)
{
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); i += std::max<std::size_t>(1, utf8_sequence_length(text.substr(i)))) {
        columns += character_columns(text.substr(i));
    }
    return columns;
}

std::size_t utf8_sequence_length(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = length_for_lead(lead);
    if (length <= 1 || text.size() < length) {
        return text.size() < length ? 0 : length;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    const SecondByteRange range = second_byte_range(lead);
    if (second < range.low || second > range.high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!is_continuation(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    return length;
}

std::size_t first_invalid_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_sequence_length(text.substr(i));
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace velnor
