#include "places/place_index_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "places/name_folding.h"
#include "places/place_qualifier.h"

namespace velnor {

namespace {

// The strings of the index, each stored once.
class TextPool {
public:
    std::uint32_t add(const std::string& text)
    {
        const auto [it, added] = offsets_.try_emplace(text, static_cast<std::uint32_t>(bytes_.size()));
        if (added) {
            bytes_ += text;
            bytes_ += '\0';
        }
        return it->second;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::unordered_map<std::string, std::uint32_t> offsets_;
};

struct KeyDraft {
    std::string folded;
    std::uint32_t written;
    std::uint32_t place;
    PlaceMatch match;
    std::uint32_t population;
};

// The fewest letters of a key from another name of a place: in Latin
// letters, or spelt in Latin from another script.
constexpr std::size_t kLeastOtherName = 3;
constexpr std::size_t kLeastTransliterated = 5;
// Another name in capitals of at most this many letters is a code ("ZEY",
// "DEN"), not a name.
constexpr std::size_t kLongestCode = 4;

template <typename T>
void write_all(std::ofstream& out, const std::vector<T>& items)
{
    out.write(reinterpret_cast<const char*>(items.data()), static_cast<std::streamsize>(items.size() * sizeof(T)));
}

}  // namespace

std::optional<std::string> PlaceIndexWriter::write(const std::vector<SourcePlace>& places,
                                                   const std::string& index_path, const std::string& names_path) const
{
    TextPool pool;
    // The folding is ICU's, the same at run time: the index keeps no table of it.
    const std::vector<LetterFold> folds;
    std::vector<PlaceRecord> records;
    std::vector<KeyDraft> drafts;
    std::set<std::pair<std::string, std::string>> names;
    // A gazetteer's entry off the globe (libgeonames has a São Bernardo do
    // Campo at 565.46 W beside the right one) is left out: the index
    // reader refuses a file that holds one.
    std::vector<const SourcePlace*> kept;
    for (const SourcePlace& source : places) {
        if (std::fabs(source.place.latitude) <= kMaxIndexLatitude &&
            std::fabs(source.place.longitude) <= kMaxIndexLongitude) {
            kept.push_back(&source);
        }
    }
    for (std::uint32_t i = 0; i < kept.size(); ++i) {
        const Place& place = kept[i]->place;
        records.push_back({place.latitude, place.longitude, pool.add(place.name), pool.add(place.region),
                           pool.add(place.country), pool.add(place.country_code), pool.add(place.zone),
                           place.population});
        std::vector<std::pair<std::string, PlaceMatch>> spellings = {{place.name, PlaceMatch::name}};
        for (const std::string& other : kept[i]->other_names) {
            spellings.emplace_back(other, PlaceMatch::other_name);
        }
        for (const auto& [written, match] : spellings) {
            const std::uint32_t written_at = pool.add(written);
            const std::string latin = folded_name(written);
            // Another name of a few letters is a code or an abbreviation
            // more often than a name people type ("I", "ZEY"), and the
            // Latin spelling of a short name in another script (one Chinese
            // character's syllable) would make a person's few letters some
            // town: such keys are left out, the name's own letters kept.
            const bool latin_name = latin_letters_only(written);
            const bool code = match != PlaceMatch::name && written.size() <= kLongestCode &&
                              std::all_of(written.begin(), written.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            if (code) {
                continue;
            }
            const std::size_t least = match == PlaceMatch::name ? 1 : latin_name ? kLeastOtherName : kLeastTransliterated;
            names.emplace(latin, written);
            for (const std::string& folded : {latin.size() >= least ? latin : std::string(), folded_script_name(written)}) {
                if (folded.empty()) {
                    continue;
                }
                drafts.push_back({folded, written_at, i, match, place.population});
                // A later word begins a key of its own, so that "York" finds New York.
                for (auto space = folded.find(' '); space != std::string::npos; space = folded.find(' ', space + 1)) {
                    drafts.push_back({folded.substr(space + 1), written_at, i, PlaceMatch::prefix, place.population});
                }
            }
        }
    }
    // Each region answers by its name, and by that name without the kind
    // of region, with its main town: a record of its own that carries the
    // region's people, so that the region is weighed against towns of its
    // name as a whole ("Madeira", "Bali").
    std::map<std::pair<std::string, std::string>, std::pair<std::uint32_t, std::uint64_t>> regions;  // main, people
    // A country answers so too ("Iceland", "Guernsey"), keyed by its name
    // with an empty region of its own.
    for (std::uint32_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i].place;
        for (const std::string& region : {place.region, std::string()}) {
            if (region.empty() && place.country.empty()) {
                continue;
            }
            auto& [main, people] = regions.try_emplace({place.country_code, region}, i, 0).first->second;
            people += place.population;
            if (place.population > places[main].place.population) {
                main = i;
            }
        }
    }
    for (const auto& [region, main_and_people] : regions) {
        const auto& [main, people] = main_and_people;
        PlaceRecord record = records[main];
        record.population = static_cast<std::uint32_t>(std::min<std::uint64_t>(people, UINT32_MAX));
        const auto at = static_cast<std::uint32_t>(records.size());
        records.push_back(record);
        const std::string& name = region.second.empty() ? places[main].place.country : region.second;
        const std::uint32_t written_at = pool.add(name);
        const std::string folded = folded_name(name);
        const PlaceMatch kind = region.second.empty() ? PlaceMatch::country : PlaceMatch::region;
        std::vector<std::string> keys = {folded, region_core(folded)};
        if (kind == PlaceMatch::country) {
            const std::vector<std::string>& known = folded_country_names(region.first);
            keys.insert(keys.end(), known.begin(), known.end());
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const std::string& key : keys) {
            if (!key.empty()) {
                drafts.push_back({key, written_at, at, kind, record.population});
            }
        }
    }
    std::sort(drafts.begin(), drafts.end(), [](const KeyDraft& a, const KeyDraft& b) {
        return std::tie(a.folded, b.population, a.place, a.match) < std::tie(b.folded, a.population, b.place, b.match);
    });
    std::vector<PlaceKey> keys;
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        // One key for a text and a place: its best match.
        if (i > 0 && drafts[i].folded == drafts[i - 1].folded && drafts[i].place == drafts[i - 1].place) {
            continue;
        }
        keys.push_back({pool.add(drafts[i].folded), drafts[i].written, drafts[i].place,
                        static_cast<std::uint32_t>(drafts[i].match)});
    }

    PlaceIndexHeader header{};
    std::memcpy(header.magic, kPlaceIndexMagic, sizeof header.magic);
    header.place_count = static_cast<std::uint32_t>(records.size());
    header.key_count = static_cast<std::uint32_t>(keys.size());
    header.fold_count = static_cast<std::uint32_t>(folds.size());
    header.text_bytes = static_cast<std::uint32_t>(pool.bytes().size());
    // Written beside the index and renamed over it: a run reading the old
    // one keeps reading it whole, never a file emptied under it.
    const std::string temporary = index_path + ".new";
    std::ofstream index(temporary, std::ios::binary | std::ios::trunc);
    index.write(reinterpret_cast<const char*>(&header), sizeof header);
    write_all(index, records);
    write_all(index, keys);
    write_all(index, folds);
    index.write(pool.bytes().data(), static_cast<std::streamsize>(pool.bytes().size()));
    index.close();
    std::error_code renamed;
    if (index) {
        std::filesystem::rename(temporary, index_path, renamed);
    }
    if (!index || renamed) {
        std::filesystem::remove(temporary, renamed);
        return "cannot write " + index_path;
    }
    std::ofstream list(names_path, std::ios::trunc);
    for (const auto& [folded, written] : names) {
        list << folded << '\t' << written << '\n';
    }
    list.close();
    if (!list) {
        return "cannot write " + names_path;
    }
    return std::nullopt;
}

}  // namespace velnor
