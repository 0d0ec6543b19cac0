#include "cli/site_manifest.h"

#include <array>
#include <charconv>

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
        text += csv_field(row.site) + "," + csv_field(row.place) + "," + shortest_number(row.latitude_deg) + "," +
                shortest_number(row.longitude_deg) + "," + csv_field(row.zone) + "," + csv_field(row.file) + "," + csv_field(row.match) + "\n";
    }
    return text;
}

}  // namespace velnor
