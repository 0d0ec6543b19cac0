#include "places/place_index_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "places/name_folding.h"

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

template <typename T>
void write_all(std::ofstream& out, const std::vector<T>& items)
{
    out.write(reinterpret_cast<const char*>(items.data()), static_cast<std::streamsize>(items.size() * sizeof(T)));
}

}  // namespace

PlaceIndexWriter::PlaceIndexWriter(const std::vector<std::pair<char32_t, std::string>>& letters)
{
    for (const auto& [code_point, plain] : letters) {
        folds_.push_back({code_point, static_cast<std::uint32_t>(fold_text_.size())});
        fold_text_ += plain;
        fold_text_ += '\0';
    }
}

std::string PlaceIndexWriter::fold(std::string_view text) const
{
    return folded_name(text, {folds_, fold_text_.data()});
}

std::optional<std::string> PlaceIndexWriter::write(const std::vector<SourcePlace>& places,
                                                   const std::string& index_path, const std::string& names_path) const
{
    TextPool pool;
    std::vector<LetterFold> folds = folds_;
    for (LetterFold& fold : folds) {
        fold.ascii = pool.add(fold_text_.data() + fold.ascii);
    }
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
            const std::string folded = fold(written);
            const std::uint32_t written_at = pool.add(written);
            drafts.push_back({folded, written_at, i, match, place.population});
            names.emplace(folded, written);
            // A later word begins a key of its own, so that "York" finds New York.
            for (auto space = folded.find(' '); space != std::string::npos; space = folded.find(' ', space + 1)) {
                drafts.push_back({folded.substr(space + 1), written_at, i, PlaceMatch::prefix, place.population});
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
