#include "cli/sites_file.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cli/option_text.h"
#include "files/message_text.h"
#include "files/utf8_text.h"

namespace velnor {

namespace {

// Excel and others begin a UTF-8 CSV file with one.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
// How much of a line before its first bad byte a refusal shows.
constexpr std::size_t kShownBeforeBadByte = 40;

bool is_safe(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string trimmed(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

// A coordinate with its hemisphere: unchanged when it ends in one of the
// letters, else the sign turned into `positive` or `negative`.
std::string hemisphere_argument(std::string_view text, char positive, char negative)
{
    const std::string value = trimmed(text);
    if (value.empty() || std::isalpha(static_cast<unsigned char>(value.back()))) {
        return value;
    }
    if (value.front() == '-') {
        return value.substr(1) + negative;
    }
    return (value.front() == '+' ? value.substr(1) : value) + positive;
}

// Other names of the columns people give them: "Lat", "Lon", "lng".
constexpr std::pair<std::string_view, std::string_view> kColumnAliases[] = {
    {"lat", "latitude"}, {"lon", "longitude"}, {"lng", "longitude"}, {"long", "longitude"},
    {"timezone", "tz"},  {"time zone", "tz"},  {"town", "place"},    {"city", "place"},
};

class Header {
public:
    Header(const std::vector<std::string>& names, bool decimal_comma) : decimal_comma_(decimal_comma)
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string name = trimmed(names[i]);
            std::transform(name.begin(), name.end(), name.begin(), lower_ascii);
            for (const auto& [alias, column] : kColumnAliases) {
                if (name == alias) {
                    name = column;
                }
            }
            columns_.emplace(name, i);
        }
    }
    // A number of a file saved with ';' between fields may have a decimal comma.
    std::string number(const std::vector<std::string>& fields, const std::string& name) const
    {
        std::string value = field(fields, name);
        if (decimal_comma_) {
            std::replace(value.begin(), value.end(), ',', '.');
        }
        return value;
    }
    bool has(const std::string& name) const { return columns_.count(name) > 0; }
    // The field of `name` in `fields`, trimmed; "" when missing.
    std::string field(const std::vector<std::string>& fields, const std::string& name) const
    {
        const auto at = columns_.find(name);
        return at == columns_.end() || at->second >= fields.size() ? std::string() : trimmed(fields[at->second]);
    }

private:
    bool decimal_comma_;
    std::map<std::string, std::size_t> columns_;
};

// The separator of a file's fields, from its header row: ';' where the
// header has semicolons and no comma outside quotes, as spreadsheets save
// CSV where the comma is the decimal sign; ',' otherwise.
char separator_of(std::string_view header)
{
    bool quoted = false;
    bool semicolon = false;
    for (const char c : header) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ',') {
            return ',';
        } else if (!quoted && c == ';') {
            semicolon = true;
        }
    }
    return semicolon ? ';' : ',';
}

SiteLine site_line(const Header& header, const std::vector<std::string>& fields, int line_number)
{
    SiteLine site;
    site.line_number = line_number;
    site.name = header.field(fields, "name");
    const std::string place = header.field(fields, "place");
    const std::string latitude = header.number(fields, "latitude");
    const std::string longitude = header.number(fields, "longitude");
    const std::string tz = header.field(fields, "tz");
    const std::string zone = header.number(fields, "zone");
    if (site.name.empty()) {
        site.fault = "no name";
    } else if (!place.empty()) {
        site.site.place = place;
    } else if (latitude.empty() || longitude.empty()) {
        site.fault = "no place, nor latitude and longitude";
    } else if (tz.empty() && zone.empty()) {
        site.fault = "no tz nor zone";
    } else {
        site.site.latitude = latitude_argument(latitude);
        site.site.longitude = longitude_argument(longitude);
    }
    if (site.fault.empty()) {
        if (!tz.empty()) {
            site.site.tz = tz;
        } else if (!zone.empty()) {
            site.site.zone = zone;
        }
    } else {
        site.site = {};
    }
    return site;
}

// One record of `text` from `begin`: its bytes without the line feed that
// ends it, where the next begins, how many lines it spans, and whether its
// quotes are closed. A line feed inside quotes belongs to the field. A
// doubled quote turns quoting off and on again, which leaves it as it was.
struct Record {
    std::string_view bytes;
    std::size_t next = 0;
    int lines = 1;
    bool closed = true;
};

Record next_record(std::string_view text, std::size_t begin)
{
    Record record;
    bool quoted = false;
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == '\n') {
            if (!quoted) {
                record.bytes = text.substr(begin, i - begin);
                record.next = i + 1;
                return record;
            }
            ++record.lines;
        }
    }
    record.bytes = text.substr(begin);
    record.next = text.size();
    record.closed = !quoted;
    return record;
}

// The refusal of a file whose byte at `bad` is not UTF-8: its line number
// and the line up to its end from a little before that byte.
std::string not_utf8_fault(std::string_view text, std::size_t bad)
{
    const std::size_t line_start = text.rfind('\n', bad) == std::string_view::npos ? 0 : text.rfind('\n', bad) + 1;
    const std::size_t line_end = std::min(text.find('\n', bad), text.size());
    const std::size_t shown_from = std::max(line_start, bad > kShownBeforeBadByte ? bad - kShownBeforeBadByte : 0);
    const auto line_number = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n');
    return "line " + std::to_string(line_number) + " is not UTF-8: \"" +
           shown_value(text.substr(shown_from, line_end - shown_from)) + "\"; save the file as UTF-8";
}

}  // namespace

std::vector<std::string> csv_fields(std::string_view line, char separator)
{
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string latitude_argument(std::string_view text)
{
    return hemisphere_argument(text, 'N', 'S');
}

std::string longitude_argument(std::string_view text)
{
    return hemisphere_argument(text, 'E', 'W');
}

std::vector<SiteLine> read_sites(std::string_view text, std::string& fault, char* separator_found)
{
    char separator = ',';
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    if (const std::size_t bad = first_invalid_utf8(text); bad != std::string_view::npos) {
        fault = not_utf8_fault(text, bad);
        return {};
    }
    std::vector<SiteLine> sites;
    std::optional<Header> header;
    int line_number = 1;
    for (std::size_t begin = 0; begin < text.size();) {
        const Record record = next_record(text, begin);
        const int record_line = line_number;
        begin = record.next;
        line_number += record.lines;
        if (record.bytes.size() > kMaxSiteRecordBytes) {
            fault = "line " + std::to_string(record_line) + " holds more than " + std::to_string(kMaxSiteRecordBytes) +
                    " bytes: give each site on a shorter line";
            return {};
        }
        if (!record.closed) {
            fault = "line " + std::to_string(record_line) + ": a quoted field is never closed";
            return {};
        }
        if (trimmed(record.bytes).empty()) {
            continue;
        }
        if (!header) {
            separator = separator_of(record.bytes);
            if (separator_found != nullptr) {
                *separator_found = separator;
            }
            header.emplace(csv_fields(record.bytes, separator), separator == ';');
            if (!header->has("name") ||
                !(header->has("place") || (header->has("latitude") && header->has("longitude")))) {
                fault = "the header row must name the columns name, and place or latitude and longitude "
                        "(lat, lon or lng), with commas or semicolons between them";
                return {};
            }
            continue;
        }
        if (sites.size() == kMaxSites) {
            fault = "more than " + std::to_string(kMaxSites) + " sites: give at most " + std::to_string(kMaxSites) +
                    " in one file";
            return {};
        }
        sites.push_back(site_line(*header, csv_fields(record.bytes, separator), record_line));
    }
    if (!header) {
        fault = "no header row";
    }
    return sites;
}

std::vector<std::string> safe_file_names(const std::vector<std::string>& names, std::string_view extension,
                                         const std::vector<std::string>& reserved)
{
    std::vector<std::string> files;
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, std::size_t> next_number;
    const std::string suffix = "." + std::string(extension);
    for (std::string name : reserved) {
        // Only a reserved name with this extension can clash.
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            name.erase(name.size() - suffix.size());
            std::transform(name.begin(), name.end(), name.begin(), lower_ascii);
            taken.insert(name);
        }
    }
    for (const std::string& name : names) {
        std::string safe;
        for (const char c : name) {
            if (is_safe(c)) {
                safe += c;
            } else if (safe.empty() || safe.back() != '_') {
                safe += '_';
            }
        }
        if (safe.empty() || safe == "_") {
            safe = "site";
        }
        safe.resize(std::min(safe.size(), kMaxFileStemBytes));
        std::string stem_key = safe;
        std::transform(stem_key.begin(), stem_key.end(), stem_key.begin(), lower_ascii);
        // Each stem's next number is remembered, so that many sites of one
        // name try each number once in all rather than all of them each.
        std::size_t& next = next_number.try_emplace(stem_key, 2).first->second;
        std::string candidate = safe;
        std::string key = stem_key;
        while (!taken.insert(key).second) {
            // Appended, not "-" + to_string(): g++ 12 at -O3 warns falsely of
            // an overflow in the operator+ that would make it.
            std::string number(1, '-');
            number += std::to_string(next++);
            candidate = safe + number;
            key = stem_key + number;
        }
        files.push_back(candidate + suffix);
    }
    return files;
}

}  // namespace velnor
