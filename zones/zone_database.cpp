#include "zones/zone_database.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include "zones/zone_file.h"

namespace velnor {

namespace {

constexpr const char* kDefaultFolder = "/usr/share/zoneinfo";
// A zone file is a few kilobytes (the largest under 4 KiB); anything far
// larger is not one, and is refused before it is read.
constexpr std::uintmax_t kMaxZoneFileBytes = 64 << 10;
constexpr std::size_t kMagicBytes = 4;
// The tz database nests zones three folders deep at most
// (America/Argentina/Buenos_Aires).
constexpr int kMaxZoneDepth = 8;

std::filesystem::path zone_folder()
{
    const char* set = std::getenv("VELNOR_ZONEINFO");
    return set != nullptr && *set != '\0' ? std::filesystem::path(set) : std::filesystem::path(kDefaultFolder);
}

// Whether `name` may name a zone: a relative path that stays in the folder
// and is not one of the copies or the machine's setting.
bool acceptable_name(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        return false;
    }
    const std::filesystem::path path(name);
    const std::string first = path.begin()->string();
    if (first == "posix" || first == "right" || name == "localtime") {
        return false;
    }
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part.empty() || part == "." || part == ".."; });
}

// The first `limit` bytes of the file at `path`; nullopt when it is not a
// regular file that can be opened.
std::optional<std::string> file_start(const std::filesystem::path& path, std::uintmax_t limit)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(limit), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::optional<ZoneClock> zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                    std::int64_t to_unix_seconds)
{
    if (!acceptable_name(name)) {
        return std::nullopt;
    }
    const std::filesystem::path path = zone_folder() / name;
    const std::optional<std::string> magic = file_start(path, kMagicBytes);
    if (!magic || !looks_like_zone_file(*magic)) {
        return std::nullopt;
    }
    const std::optional<std::string> bytes = file_start(path, kMaxZoneFileBytes + 1);
    std::string why = "it cannot be read";
    const std::optional<ZoneFile> file =
        bytes && bytes->size() <= kMaxZoneFileBytes ? parse_zone_file(*bytes, why) : std::nullopt;
    if (!file) {
        throw std::runtime_error("the zone file " + path.string() + " is damaged: " + why);
    }
    return zone_file_clock(*file, name, from_unix_seconds, to_unix_seconds);
}

std::vector<std::string> zone_names()
{
    const std::filesystem::path root = zone_folder();
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        root, std::filesystem::directory_options::follow_directory_symlink, error);
    if (error) {
        throw std::runtime_error("the zone folder " + root.string() + ": " + error.message());
    }
    // Links to folders are followed (a database may link a folder to
    // another), but into each folder once: two links to each other would
    // otherwise make a walk without end.
    std::set<std::pair<dev_t, ino_t>> entered;
    struct stat status {};
    if (::stat(root.c_str(), &status) == 0) {
        entered.emplace(status.st_dev, status.st_ino);
    }
    for (const std::filesystem::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error) {
            throw std::runtime_error("the zone folder " + root.string() + ": " + error.message());
        }
        const std::string name = walk->path().lexically_relative(root).generic_string();
        if (walk->is_directory(error)) {
            const bool again =
                ::stat(walk->path().c_str(), &status) != 0 || !entered.emplace(status.st_dev, status.st_ino).second;
            if (again || walk.depth() >= kMaxZoneDepth || name == "posix" || name == "right") {
                walk.disable_recursion_pending();
            }
            continue;
        }
        const std::optional<std::string> magic = file_start(walk->path(), kMagicBytes);
        if (acceptable_name(name) && magic && looks_like_zone_file(*magic)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velnor
