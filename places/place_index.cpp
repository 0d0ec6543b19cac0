#include "places/place_index.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "places/name_folding.h"
#include "places/place_qualifier.h"

namespace velnor {

namespace {

// Far above the gazetteer's few megabytes; a larger file is no index.
constexpr off_t kMaxIndexBytes = off_t{256} << 20;

// Closes a descriptor unless kept.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int release() { return std::exchange(fd, -1); }
    int fd;
};

// Reads `size` bytes at `at` in `fd` into `into`: 0, or the errno of the
// read; EIO when the file ends first (cut short meanwhile).
int read_exactly_at(int fd, void* into, std::size_t size, std::uint64_t at)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t count =
            ::pread(fd, static_cast<char*>(into) + done, size - done, static_cast<off_t>(at + done));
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

// How many keys the scan after the binary search reads at a time: most
// names have fewer keys than this beginning with them.
constexpr std::uint32_t kKeysAtATime = 64;

// How many bytes of text a read takes: a name and the few after it.
constexpr std::uint32_t kTextBytesAtATime = 512;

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
    Descriptor descriptor{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (descriptor.fd < 0) {
        return {nullptr, path + ": " + std::strerror(errno)};
    }
    struct stat status {};
    if (::fstat(descriptor.fd, &status) != 0) {
        return {nullptr, path + ": " + std::strerror(errno)};
    }
    if (!S_ISREG(status.st_mode) || status.st_size < static_cast<off_t>(sizeof(PlaceIndexHeader)) ||
        status.st_size > kMaxIndexBytes) {
        return {nullptr, path + ": not a place index"};
    }
    PlaceIndexHeader header{};
    if (const int error_number = read_exactly_at(descriptor.fd, &header, sizeof header, 0)) {
        return {nullptr, path + ": " + std::strerror(error_number)};
    }
    // The sections must fill the file exactly and the text end in a NUL,
    // so that a text read from a whole file always ends within it.
    const std::uint64_t expected = sizeof header + std::uint64_t{header.place_count} * sizeof(PlaceRecord) +
                                   std::uint64_t{header.key_count} * sizeof(PlaceKey) +
                                   std::uint64_t{header.fold_count} * sizeof(LetterFold) + header.text_bytes;
    if (std::memcmp(header.magic, kPlaceIndexMagic, sizeof header.magic) != 0 ||
        expected != static_cast<std::uint64_t>(status.st_size) || header.text_bytes == 0) {
        return {nullptr, path + ": not a place index, or a damaged one"};
    }
    char last = 'x';
    if (const int error_number = read_exactly_at(descriptor.fd, &last, 1, expected - 1)) {
        return {nullptr, path + ": " + std::strerror(error_number)};
    }
    if (last != '\0') {
        return {nullptr, path + ": not a place index, or a damaged one"};
    }
    return {std::unique_ptr<PlaceIndex>(new PlaceIndex(descriptor.release(), header)), ""};
}

PlaceIndex::PlaceIndex(int descriptor, const PlaceIndexHeader& header)
    : descriptor_(descriptor),
      place_count_(header.place_count),
      key_count_(header.key_count),
      text_bytes_(header.text_bytes),
      places_at_(sizeof header),
      keys_at_(places_at_ + std::uint64_t{header.place_count} * sizeof(PlaceRecord)),
      text_at_(keys_at_ + std::uint64_t{header.key_count} * sizeof(PlaceKey) +
               std::uint64_t{header.fold_count} * sizeof(LetterFold))
{}

PlaceIndex::~PlaceIndex()
{
    ::close(descriptor_);
}

bool PlaceIndex::mark_damaged() const
{
    damaged_.store(true, std::memory_order_relaxed);
    return false;
}

bool PlaceIndex::read_at(void* into, std::size_t size, std::uint64_t at) const
{
    return read_exactly_at(descriptor_, into, size, at) == 0 || mark_damaged();
}

std::optional<PlaceKey> PlaceIndex::key(std::uint32_t index) const
{
    PlaceKey key{};
    if (!read_keys(index, 1, &key)) {
        return std::nullopt;
    }
    return checked(key);
}

bool PlaceIndex::read_keys(std::uint32_t first, std::uint32_t count, PlaceKey* into) const
{
    return read_at(into, std::size_t{count} * sizeof(PlaceKey), keys_at_ + std::uint64_t{first} * sizeof(PlaceKey));
}

std::optional<PlaceKey> PlaceIndex::checked(const PlaceKey& key) const
{
    const bool fits = key.folded < text_bytes_ && key.written < text_bytes_ && key.place < place_count_ &&
                      key.match <= static_cast<std::uint32_t>(PlaceMatch::prefix);
    if (!fits) {
        mark_damaged();
        return std::nullopt;
    }
    return key;
}

// What one lookup has read of the text: the last stretch read, and each
// text taken from it (a country's or zone's name recurs across places).
struct PlaceIndex::TextReads {
    std::uint32_t at = 0;
    std::string bytes;
    std::unordered_map<std::uint32_t, std::string> seen;
};

std::optional<std::string> PlaceIndex::text(std::uint32_t offset, TextReads& reads) const
{
    if (offset >= text_bytes_) {
        mark_damaged();
        return std::nullopt;
    }
    if (const auto seen = reads.seen.find(offset); seen != reads.seen.end()) {
        return seen->second;
    }
    const auto taken = [&](std::size_t from, std::size_t end) {
        return reads.seen.try_emplace(offset, reads.bytes.substr(from, end - from)).first->second;
    };
    // Keys' texts were written in the keys' order: the next key's is
    // often in the stretch already read.
    if (offset >= reads.at && offset - reads.at < reads.bytes.size()) {
        const std::size_t from = offset - reads.at;
        if (const auto end = reads.bytes.find('\0', from); end != std::string::npos) {
            return taken(from, end);
        }
    }
    // Read on until the NUL; a text that reaches the section's end without
    // one is from a file that changed since it was opened.
    reads.at = offset;
    reads.bytes.clear();
    for (std::uint32_t at = offset; at < text_bytes_;) {
        const std::uint32_t count = std::min(kTextBytesAtATime, text_bytes_ - at);
        const std::size_t had = reads.bytes.size();
        reads.bytes.resize(had + count);
        if (!read_at(reads.bytes.data() + had, count, text_at_ + at)) {
            reads.bytes.clear();
            return std::nullopt;
        }
        if (const auto end = reads.bytes.find('\0', had); end != std::string::npos) {
            return taken(0, end);
        }
        at += count;
    }
    reads.bytes.clear();
    mark_damaged();
    return std::nullopt;
}

std::optional<Place> PlaceIndex::place(std::uint32_t index, TextReads& reads) const
{
    PlaceRecord record{};
    if (!read_at(&record, sizeof record, places_at_ + std::uint64_t{index} * sizeof record)) {
        return std::nullopt;
    }
    // A NaN or an out-of-range coordinate would reach the tables as a site.
    if (!(std::fabs(record.latitude) <= kMaxIndexLatitude) ||
        !(std::fabs(record.longitude_east) <= kMaxIndexLongitude)) {
        mark_damaged();
        return std::nullopt;
    }
    Place place;
    for (const auto& [offset, into] : {std::pair{record.name, &place.name}, std::pair{record.region, &place.region},
                                       std::pair{record.country, &place.country},
                                       std::pair{record.country_code, &place.country_code},
                                       std::pair{record.zone, &place.zone}}) {
        std::optional<std::string> read = text(offset, reads);
        if (!read) {
            return std::nullopt;
        }
        *into = std::move(*read);
    }
    place.latitude = record.latitude;
    place.longitude = record.longitude_east;
    place.population = record.population;
    return place;
}

std::string PlaceIndex::fold(std::string_view text) const
{
    return folded_name(text);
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
    TextReads reads;
    // The first key not below `folded`, or nullopt when a read fails.
    const auto first_key = [this, &reads](const std::string& folded) -> std::optional<std::uint32_t> {
        std::uint32_t first = 0;
        for (std::uint32_t count = key_count_; count > 0;) {
            const std::uint32_t half = count / 2;
            const std::optional<PlaceKey> key = this->key(first + half);
            const std::optional<std::string> text = key ? this->text(key->folded, reads) : std::nullopt;
            if (!text) {
                return std::nullopt;
            }
            if (*text < folded) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return first;
    };
    // Every place keyed by a text beginning `folded`; false when a read
    // fails or meets what cannot be, which ends the lookup.
    const auto search = [&](const std::string& folded) {
        const std::optional<std::uint32_t> first = first_key(folded);
        if (!first) {
            return false;
        }
        // The keys a block at a time, into a buffer of this lookup's own.
        std::array<PlaceKey, kKeysAtATime> block{};
        for (std::uint32_t at = *first; at < key_count_; at += kKeysAtATime) {
            const std::uint32_t count = std::min(kKeysAtATime, key_count_ - at);
            if (!read_keys(at, count, block.data())) {
                return false;
            }
            // Each key checked as it is met: one beyond the name's keys
            // has no say in its lookup.
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::optional<PlaceKey> checked_key = checked(block[i]);
                const std::optional<std::string> key_text =
                    checked_key ? text(checked_key->folded, reads) : std::nullopt;
                if (!key_text) {
                    return false;
                }
                if (!key_text->starts_with(folded)) {
                    return true;
                }
                const PlaceKey& key = *checked_key;
                const auto [answer, added] = answer_of.try_emplace(key.place);
                if (added) {
                    std::optional<Place> place = this->place(key.place, reads);
                    if (!place) {
                        return false;
                    }
                    if (!qualifier.empty() && !qualifier_names(*place, qualifier)) {
                        continue;
                    }
                    place->match = PlaceMatch::prefix;
                    place->as_written = false;
                    answer->second = found.size();
                    found.push_back(std::move(*place));
                }
                if (!answer->second) {
                    continue;
                }
                const bool whole = key_text->size() == folded.size();
                const PlaceMatch match = whole ? static_cast<PlaceMatch>(key.match) : PlaceMatch::prefix;
                Place& place = found[*answer->second];
                const bool named = match == PlaceMatch::other_name || match == PlaceMatch::region ||
                                   match == PlaceMatch::country;
                const bool weigh_written = whole && !place.as_written;
                const bool better = match < place.match;
                if (!weigh_written && !(better && named)) {
                    if (better) {
                        place.match = match;
                        place.matched_name.clear();
                    }
                    continue;
                }
                const std::optional<std::string> written = text(key.written, reads);
                if (!written) {
                    return false;
                }
                if (weigh_written && case_folded_name(*written) == as_typed) {
                    place.as_written = true;
                }
                if (better) {
                    place.match = match;
                    place.matched_name = named ? *written : "";
                }
            }
        }
        return true;
    };
    // By the name's own letters first (every name beyond plain ASCII is
    // keyed so too), then, unless that found it whole, a name in Latin
    // letters by its plain spelling ("Dakovo" for "Đakovo" is keyed as
    // "dakovo", but so is "Đakovo" typed).
    if (!search(as_typed)) {
        return {};
    }
    const bool whole = std::any_of(found.begin(), found.end(), [](const Place& p) { return p.match != PlaceMatch::prefix; });
    if (!whole && latin_letters_only(as_typed)) {
        if (const std::string latin = folded_name(as_typed); latin != as_typed && !search(latin)) {
            return {};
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
