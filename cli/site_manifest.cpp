#include "cli/site_manifest.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "files/message_text.h"

namespace velnor {

namespace {

constexpr std::size_t kNumberBufferSize = 32;

std::string shortest_number(double value)
{
    std::array<char, kNumberBufferSize> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value == 0 ? 0.0 : value);
    return std::string(buffer.data(), result.ptr);
}

std::string csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// A name from the sites file with its control characters escaped as a
// message escapes them (a NUL or an escape sequence reaches no reader or
// terminal), but for the line breaks and tabs a quoted field holds as they
// are, so that a name of two lines reads back as it was given.
std::string shown_name(std::string_view name)
{
    std::string shown;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find_first_of("\r\n\t", start), name.size());
        shown += escape_control_chars(name.substr(start, end - start));
        if (end < name.size()) {
            shown += name[end];
        }
        start = end + 1;
    }
    return shown;
}

}  // namespace

std::string zone_hours_text(double hours)
{
    const std::string text = shortest_number(hours);
    return text.front() == '-' ? text : "+" + text;
}

std::string manifest_csv(const std::vector<ManifestRow>& rows)
{
    std::string text = "site,place,latitude,longitude,zone,file,match\n";
    for (const ManifestRow& row : rows) {
        text += csv_field(shown_name(row.site)) + "," + csv_field(shown_name(row.place)) + "," +
                shortest_number(row.latitude_deg) + "," + shortest_number(row.longitude_deg) + "," +
                csv_field(row.zone) + "," + csv_field(row.file) + "," + csv_field(row.match) + "\n";
    }
    return text;
}

}  // namespace velnor
