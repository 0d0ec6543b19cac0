#include "places/place_index.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "places/name_folding.h"

namespace velnor {

namespace {

// Far above the gazetteer's few megabytes; a larger file is no index.
constexpr off_t kMaxIndexBytes = off_t{256} << 20;

// Closes a descriptor as it goes.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(fd); }
    int fd;
};

// Reads `size` bytes from `fd` into `into`: 0, or the errno of the read;
// EIO when the file ends first (cut short while being read).
int read_exactly(int fd, char* into, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t count = ::read(fd, into + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The order of the answers: whole names before prefixes; among whole
// names a place's own and its names in other languages alike, most
// populous first, so that "Roma" gives Rome before a town whose own name
// it is, and "Mexico" Mexico City.
bool comes_before(const Place& a, const Place& b)
{
    const bool a_whole = a.match != PlaceMatch::prefix;
    const bool b_whole = b.match != PlaceMatch::prefix;
    if (a_whole != b_whole) {
        return a_whole;
    }
    if (a.population != b.population) {
        return a.population > b.population;
    }
    return a.match < b.match;
}

}  // namespace

PlaceIndex::Opened PlaceIndex::open(const std::string& path)
{
    // Non-blocking, so that a named pipe at the path is refused below
    // instead of waited on for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        return {nullptr, path + ": " + std::strerror(errno)};
    }
    const Descriptor closing{descriptor};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return {nullptr, path + ": " + std::strerror(errno)};
    }
    if (!S_ISREG(status.st_mode) || status.st_size < static_cast<off_t>(sizeof(PlaceIndexHeader)) ||
        status.st_size > kMaxIndexBytes) {
        return {nullptr, path + ": not a place index"};
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    auto bytes =
        std::make_unique_for_overwrite<std::uint64_t[]>((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    if (const int error_number = read_exactly(descriptor, reinterpret_cast<char*>(bytes.get()), size)) {
        return {nullptr, path + ": " + std::strerror(error_number)};
    }
    std::unique_ptr<PlaceIndex> index(new PlaceIndex(std::move(bytes), size));
    if (!index->read_sections()) {
        return {nullptr, path + ": not a place index, or a damaged one"};
    }
    return {std::move(index), ""};
}

PlaceIndex::PlaceIndex(std::unique_ptr<std::uint64_t[]> bytes, std::size_t size) : bytes_(std::move(bytes)), size_(size)
{}

bool PlaceIndex::read_sections()
{
    // Everything the lookups follow is checked once here, so that a
    // damaged file is refused rather than read beyond its end.
    PlaceIndexHeader header{};
    std::memcpy(&header, bytes_.get(), sizeof header);
    if (std::memcmp(header.magic, kPlaceIndexMagic, sizeof header.magic) != 0) {
        return false;
    }
    const std::size_t expected = sizeof header + std::size_t{header.place_count} * sizeof(PlaceRecord) +
                                 std::size_t{header.key_count} * sizeof(PlaceKey) +
                                 std::size_t{header.fold_count} * sizeof(LetterFold) + header.text_bytes;
    if (expected != size_ || header.text_bytes == 0) {
        return false;
    }
    const char* at = reinterpret_cast<const char*>(bytes_.get()) + sizeof header;
    places_ = {reinterpret_cast<const PlaceRecord*>(at), header.place_count};
    at += places_.size_bytes();
    keys_ = {reinterpret_cast<const PlaceKey*>(at), header.key_count};
    at += keys_.size_bytes();
    folds_ = {reinterpret_cast<const LetterFold*>(at), header.fold_count};
    at += folds_.size_bytes();
    text_ = at;
    text_bytes_ = header.text_bytes;
    if (text_[text_bytes_ - 1] != '\0') {
        return false;
    }
    const auto in_text = [this](std::uint32_t offset) { return offset < text_bytes_; };
    // Offsets that fit are not enough: a NaN or an out-of-range coordinate
    // would reach the tables as a site, and keys out of order would make
    // the lookups miss.
    const bool places_fit = std::all_of(places_.begin(), places_.end(), [&](const PlaceRecord& p) {
        return in_text(p.name) && in_text(p.region) && in_text(p.country) && in_text(p.country_code) &&
               in_text(p.zone) && std::fabs(p.latitude) <= kMaxIndexLatitude &&
               std::fabs(p.longitude_east) <= kMaxIndexLongitude;
    });
    const bool keys_fit = std::all_of(keys_.begin(), keys_.end(), [&](const PlaceKey& k) {
        return in_text(k.folded) && in_text(k.written) && k.place < places_.size() &&
               k.match <= static_cast<std::uint32_t>(PlaceMatch::prefix);
    });
    const bool folds_fit =
        std::all_of(folds_.begin(), folds_.end(), [&](const LetterFold& f) { return in_text(f.ascii); });
    if (!places_fit || !keys_fit || !folds_fit) {
        return false;
    }
    const bool keys_sorted = std::is_sorted(keys_.begin(), keys_.end(), [this](const PlaceKey& a, const PlaceKey& b) {
        return std::strcmp(text(a.folded), text(b.folded)) < 0;
    });
    const bool folds_sorted =
        std::is_sorted(folds_.begin(), folds_.end(),
                       [](const LetterFold& a, const LetterFold& b) { return a.code_point < b.code_point; });
    return keys_sorted && folds_sorted;
}

std::string PlaceIndex::fold(std::string_view text) const
{
    return folded_name(text, {folds_, text_});
}

Place PlaceIndex::place(std::uint32_t index) const
{
    const PlaceRecord& record = places_[index];
    Place place;
    place.name = text(record.name);
    place.region = text(record.region);
    place.country = text(record.country);
    place.country_code = text(record.country_code);
    place.zone = text(record.zone);
    place.latitude = record.latitude;
    place.longitude = record.longitude_east;
    place.population = record.population;
    return place;
}

std::vector<Place> PlaceIndex::find(std::string_view query) const
{
    const auto comma = query.find(',');
    const std::string name = fold(trimmed(query.substr(0, comma)));
    const std::string qualifier =
        comma == std::string_view::npos ? std::string() : fold(trimmed(query.substr(comma + 1)));
    std::vector<Place> found;
    if (name.empty()) {
        return found;
    }
    // Each place once, at its best match; nullopt for one the qualifier leaves out.
    std::unordered_map<std::uint32_t, std::optional<std::size_t>> answer_of;
    auto key = std::lower_bound(keys_.begin(), keys_.end(), name, [this](const PlaceKey& k, const std::string& n) {
        return std::strcmp(text(k.folded), n.c_str()) < 0;
    });
    for (; key != keys_.end() && std::strncmp(text(key->folded), name.c_str(), name.size()) == 0; ++key) {
        const auto [answer, added] = answer_of.try_emplace(key->place);
        if (added) {
            Place place = this->place(key->place);
            if (!qualifier.empty() && fold(place.region) != qualifier && fold(place.country) != qualifier &&
                fold(place.country_code) != qualifier) {
                continue;
            }
            place.match = PlaceMatch::prefix;
            answer->second = found.size();
            found.push_back(std::move(place));
        }
        if (!answer->second) {
            continue;
        }
        const bool whole = text(key->folded)[name.size()] == '\0';
        const PlaceMatch match = whole ? static_cast<PlaceMatch>(key->match) : PlaceMatch::prefix;
        Place& place = found[*answer->second];
        if (match < place.match) {
            place.match = match;
            place.matched_name = match == PlaceMatch::other_name ? text(key->written) : "";
        }
    }
    std::stable_sort(found.begin(), found.end(), comes_before);
    return found;
}

}  // namespace velnor
