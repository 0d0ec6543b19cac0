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
#include "places/place_qualifier.h"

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

// Short forms people write that no gazetteer lists as a name of the place.
constexpr std::pair<std::string_view, std::string_view> kShortForms[] = {
    {"tahiti", "papeete, pf"},      {"sf", "san francisco, ca"},     {"philly", "philadelphia, pa"},
    {"vegas", "las vegas, nv"},     {"nola", "new orleans, la"},     {"dc", "washington, dc"},
    {"rio", "rio de janeiro, br"},  {"kl", "kuala lumpur, my"},      {"la", "los angeles, ca"},
    {"st pete", "st petersburg, fl"}, {"hcmc", "ho chi minh city, vn"}, {"nyc", "new york city, ny"},
    // Islands of observatories that are no region of their own.
    {"la palma", "santa cruz de la palma, es"}, {"tenerife", "santa cruz de tenerife, es"},
    {"gran canaria", "las palmas de gran canaria, es"}, {"big island", "hilo, hi"},
};

// The order of the answers: whole names before prefixes, the heavier first.
bool comes_before(const Place& a, const Place& b)
{
    const bool a_whole = a.match != PlaceMatch::prefix;
    const bool b_whole = b.match != PlaceMatch::prefix;
    if (a_whole != b_whole) {
        return a_whole;
    }
    if (match_weight(a) != match_weight(b)) {
        return match_weight(a) > match_weight(b);
    }
    return a.match < b.match;
}

bool same_spot(const Place& a, const Place& b)
{
    return a.name == b.name && a.latitude == b.latitude && a.longitude == b.longitude;
}

}  // namespace

// How strongly a whole match says the place is the one meant: its people,
// ten times over when the name is its own (a town's, or a region's whose
// main town it is), so that a town's own name
// outweighs another town's spelling in some language or a region unless
// those are far larger ("Roma" gives Rome, "Dubai" Dubai rather than a
// city that has it among its names, "Madeira" the island's main town
// rather than Madera, California).
// A name matched as typed, accents and all, weighs ten times one that
// matched only once folded ("Bali" is the island rather than Bāli, India).
double match_weight(const Place& place)
{
    constexpr double kOwnName = 10;
    constexpr double kAsWritten = 10;
    // A country's name typed is the country far more often than a town
    // that shares it ("Monaco" rather than Munich's Italian name).
    constexpr double kCountry = 10;
    const bool own = place.match == PlaceMatch::name || place.match == PlaceMatch::region ||
                     place.match == PlaceMatch::country;
    const bool country = place.match == PlaceMatch::country || place.names_country;
    return (own ? kOwnName : 1) * (country ? kCountry : 1) * (place.as_written ? kAsWritten : 1) *
           std::max<double>(place.population, 1);
}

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
    // The sections must fill the file exactly and the text end in a NUL,
    // so that nothing a lookup follows reads beyond the file's end.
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
    // The places are checked here, the keys as a lookup meets them
    // (key_fits): checking each of the million keys here would read most
    // of the file for every run that names a place.
    return std::all_of(places_.begin(), places_.end(), [this](const PlaceRecord& p) { return record_fits(p); }) &&
           std::all_of(folds_.begin(), folds_.end(), [this](const LetterFold& f) { return f.ascii < text_bytes_; });
}

bool PlaceIndex::key_fits(const PlaceKey& k) const
{
    return k.folded < text_bytes_ && k.written < text_bytes_ && k.place < places_.size() &&
           k.match <= static_cast<std::uint32_t>(PlaceMatch::prefix);
}

bool PlaceIndex::record_fits(const PlaceRecord& p) const
{
    const auto in_text = [this](std::uint32_t offset) { return offset < text_bytes_; };
    // Offsets that fit are not enough: a NaN or an out-of-range coordinate
    // would reach the tables as a site.
    return in_text(p.name) && in_text(p.region) && in_text(p.country) && in_text(p.country_code) &&
           in_text(p.zone) && std::fabs(p.latitude) <= kMaxIndexLatitude &&
           std::fabs(p.longitude_east) <= kMaxIndexLongitude;
}

std::string PlaceIndex::fold(std::string_view text) const
{
    return folded_name(text);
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
    // The name as typed, not yet spelt in Latin: most names are found so,
    // and transliterating costs more than the lookup (find_folded).
    const std::string name = case_folded_name(trimmed(query.substr(0, comma)));
    if (comma == std::string_view::npos) {
        for (const auto& [form, meant] : kShortForms) {
            if (form == name) {
                std::vector<Place> found = find(meant);
                for (Place& place : found) {
                    if (place.match != PlaceMatch::prefix) {
                        place.match = PlaceMatch::other_name;
                        place.matched_name = std::string(query);
                    }
                }
                return found;
            }
        }
    }
    if (comma != std::string_view::npos) {
        return find_folded(name, fold(trimmed(query.substr(comma + 1))));
    }
    std::vector<Place> found = find_folded(name, "");
    // "Cambridge UK", "Vancouver BC": the last words may be a qualifier
    // without its comma, when the words before them are a whole name.
    const auto whole = [](const std::vector<Place>& places) {
        return !places.empty() && places.front().match != PlaceMatch::prefix;
    };
    constexpr int kQualifierWords = 3;
    auto space = name.size();
    for (int words = 0; words < kQualifierWords && !whole(found); ++words) {
        space = name.rfind(' ', space - 1);
        if (space == std::string::npos || space == 0) {
            break;
        }
        std::vector<Place> split = find_folded(name.substr(0, space), fold(name.substr(space + 1)));
        if (whole(split)) {
            return split;
        }
    }
    return found;
}

std::vector<Place> PlaceIndex::find_folded(const std::string& as_typed, const std::string& qualifier) const
{
    std::vector<Place> found;
    if (as_typed.empty()) {
        return found;
    }
    // Each place once, at its best match; nullopt for one the qualifier leaves out.
    std::unordered_map<std::uint32_t, std::optional<std::size_t>> answer_of;
    const auto search = [&](const std::string& folded) {
        // A key that does not fit the file ends the search: the text of one
        // that does is whole, ended by a NUL within the file.
        auto key = std::lower_bound(keys_.begin(), keys_.end(), folded,
                                    [this](const PlaceKey& k, const std::string& n) {
                                        return key_fits(k) && std::strcmp(text(k.folded), n.c_str()) < 0;
                                    });
        for (; key != keys_.end() && key_fits(*key) &&
               std::strncmp(text(key->folded), folded.c_str(), folded.size()) == 0;
             ++key) {
            const auto [answer, added] = answer_of.try_emplace(key->place);
            if (added) {
                Place place = this->place(key->place);
                if (!qualifier.empty() && !qualifier_names(place, qualifier)) {
                    continue;
                }
                place.match = PlaceMatch::prefix;
                place.as_written = false;
                answer->second = found.size();
                found.push_back(std::move(place));
            }
            if (!answer->second) {
                continue;
            }
            const bool whole = text(key->folded)[folded.size()] == '\0';
            const PlaceMatch match = whole ? static_cast<PlaceMatch>(key->match) : PlaceMatch::prefix;
            Place& place = found[*answer->second];
            if (whole && !place.as_written && case_folded_name(text(key->written)) == as_typed) {
                place.as_written = true;
            }
            if (match < place.match) {
                place.match = match;
                place.matched_name = match == PlaceMatch::other_name || match == PlaceMatch::region ||
                                             match == PlaceMatch::country
                                         ? text(key->written)
                                         : "";
            }
        }
    };
    // By the name's own letters first (every name beyond plain ASCII is
    // keyed so too), then, unless that found it whole, a name in Latin
    // letters by its plain spelling ("Dakovo" for "Đakovo" is keyed as
    // "dakovo", but so is "Đakovo" typed).
    search(as_typed);
    const bool whole = std::any_of(found.begin(), found.end(), [](const Place& p) { return p.match != PlaceMatch::prefix; });
    if (!whole && latin_letters_only(as_typed)) {
        if (const std::string latin = folded_name(as_typed); latin != as_typed) {
            search(latin);
        }
    }
    // A region whose main town answers by name itself is that town, once.
    // A region's or country's main town that answers by name itself
    // ("Cairo", "Monaco") is that town, once; a country's, weighed as the
    // country.
    const auto is_area = [](const Place& p) { return p.match == PlaceMatch::region || p.match == PlaceMatch::country; };
    const auto is_town = [](const Place& p) { return p.match == PlaceMatch::name || p.match == PlaceMatch::other_name; };
    std::vector<bool> twice(found.size(), false);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!is_area(found[i])) {
            continue;
        }
        for (Place& town : found) {
            if (is_town(town) && same_spot(found[i], town)) {
                twice[i] = true;
                town.names_country = town.names_country || found[i].match == PlaceMatch::country;
                break;
            }
        }
    }
    std::vector<Place> kept;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!twice[i]) {
            kept.push_back(std::move(found[i]));
        }
    }
    found = std::move(kept);
    std::stable_sort(found.begin(), found.end(), comes_before);
    // A town answering only by a prefix as well as by its region's name, once.
    std::vector<Place> once;
    for (Place& place : found) {
        if (std::none_of(once.begin(), once.end(), [&place](const Place& p) { return same_spot(p, place); })) {
            once.push_back(std::move(place));
        }
    }
    return once;
}

}  // namespace velnor
