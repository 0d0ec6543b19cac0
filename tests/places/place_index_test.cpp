// The place index as the place module reads it, made from the gazetteers
// at build time. Reference coordinates are the cities' published ones
// (Wikipedia's, from memory of the atlas, not from our output) to a
// hundredth of a degree; a gazetteer may put a city's point anywhere in
// its centre, hence kCityDegrees.

#include "places/place_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/build_paths.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace velnor {

namespace {

// The index the build made from the gazetteers.
const std::string kPlaceIndexFile = (build_folder() / "lib/velnor/velnor-places.index").string();

constexpr double kDegreeTolerance = 0.01;
// About 30 km: how far a gazetteer's point of a large city may lie from
// the point an atlas gives.
constexpr double kCityDegrees = 0.3;

const PlaceIndex& index()
{
    static const PlaceIndex::Opened opened = PlaceIndex::open(kPlaceIndexFile);
    if (!opened.index) {
        ADD_FAILURE() << opened.reason;
        std::abort();
    }
    return *opened.index;
}

}  // namespace

TEST(PlaceIndex, FoldsAccentsCaseHyphensAndSpaces)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Tromsø", "tromso"},
        {"São Paulo", "sao paulo"},
        {"  Santa   Rosa ", "santa rosa"},
        {"Zürich", "zurich"},
        {"KÖLN", "koln"},
        {"Reykjavík", "reykjavik"},
        {"Straße", "strasse"},
        {"İstanbul", "istanbul"},
        {"Aix-en-Provence", "aix en provence"},
        {"Łódź", "lodz"},
        {"Bucureşti", "bucuresti"},
        {"București", "bucuresti"},
        {"Đakovo", "dakovo"},
        {"Akyazı", "akyazi"},
        {"St. John's", "st johns"},
        {"Саратов", "saratov"},
        {"Αθήνα", "athena"},
        // Not UTF-8: a character no name has, never a wildcard.
        {"K\xf6ln", "k\xef\xbf\xbdln"},
        {"Z\xc3", "z\xef\xbf\xbd"},
        {"Agr\xe2\x98\x83", "agr\xe2\x98\x83"},
        {"", ""},
    };
    for (const auto& [text, folded] : cases) {
        EXPECT_EQ(index().fold(text), folded) << text;
    }
}

// Names as people type them: the thirty largest cities in English and in
// their own spelling, capitals and other cities with accents, and names
// several places share (the most populous is meant). Country and the
// atlas's coordinates of the place each must give.
TEST(PlaceIndex, FindsThePlacesPeopleMeanByTheNamesTheyType)
{
    struct Case {
        const char* query;
        const char* country_code;
        double latitude;
        double longitude_east;
    };
    const Case cases[] = {
        // The thirty largest cities.
        {"Tokyo", "JP", 35.69, 139.69},
        {"Tōkyō", "JP", 35.69, 139.69},
        {"Delhi", "IN", 28.65, 77.23},
        {"Shanghai", "CN", 31.22, 121.46},
        {"São Paulo", "BR", -23.55, -46.63},
        {"Sao Paulo", "BR", -23.55, -46.63},
        {"Mexico City", "MX", 19.43, -99.13},
        {"Ciudad de México", "MX", 19.43, -99.13},
        {"Cairo", "EG", 30.04, 31.24},
        {"Mumbai", "IN", 19.07, 72.88},
        {"Bombay", "IN", 19.07, 72.88},
        {"Beijing", "CN", 39.91, 116.40},
        {"Peking", "CN", 39.91, 116.40},
        {"Dhaka", "BD", 23.71, 90.41},
        {"Osaka", "JP", 34.69, 135.50},
        {"New York", "US", 40.71, -74.01},
        {"New York City", "US", 40.71, -74.01},
        {"Nueva York", "US", 40.71, -74.01},
        {"Karachi", "PK", 24.86, 67.01},
        {"Buenos Aires", "AR", -34.60, -58.38},
        {"Chongqing", "CN", 29.56, 106.55},
        {"Istanbul", "TR", 41.01, 28.95},
        {"İstanbul", "TR", 41.01, 28.95},
        {"Kolkata", "IN", 22.57, 88.36},
        {"Calcutta", "IN", 22.57, 88.36},
        {"Manila", "PH", 14.60, 120.98},
        {"Lagos", "NG", 6.45, 3.39},
        {"Rio de Janeiro", "BR", -22.91, -43.18},
        {"Tianjin", "CN", 39.14, 117.18},
        {"Kinshasa", "CD", -4.32, 15.31},
        {"Guangzhou", "CN", 23.13, 113.26},
        {"Los Angeles", "US", 34.05, -118.24},
        {"Moscow", "RU", 55.76, 37.62},
        {"Moskva", "RU", 55.76, 37.62},
        {"Moskau", "RU", 55.76, 37.62},
        {"Shenzhen", "CN", 22.54, 114.06},
        {"Lahore", "PK", 31.55, 74.34},
        {"Bangalore", "IN", 12.97, 77.59},
        {"Bengaluru", "IN", 12.97, 77.59},
        {"Paris", "FR", 48.85, 2.35},
        {"Bogotá", "CO", 4.61, -74.08},
        {"bogota", "CO", 4.61, -74.08},
        {"Jakarta", "ID", -6.21, 106.85},
        // Capitals and other cities, with their accents or in their own language.
        {"Zürich", "CH", 47.37, 8.55},
        {"Zurich", "CH", 47.37, 8.55},
        {"Köln", "DE", 50.94, 6.96},
        {"Cologne", "DE", 50.94, 6.96},
        {"Reykjavík", "IS", 64.14, -21.90},
        {"Wien", "AT", 48.21, 16.37},
        {"Vienna", "AT", 48.21, 16.37},
        {"Lisboa", "PT", 38.72, -9.14},
        {"Lisbon", "PT", 38.72, -9.14},
        {"Singapore", "SG", 1.29, 103.85},
        {"Roma", "IT", 41.89, 12.48},
        {"München", "DE", 48.14, 11.58},
        {"Munich", "DE", 48.14, 11.58},
        {"Praha", "CZ", 50.09, 14.42},
        {"Warszawa", "PL", 52.23, 21.01},
        {"Bruxelles", "BE", 50.85, 4.35},
        {"København", "DK", 55.68, 12.57},
        {"Brasília", "BR", -15.78, -47.93},
        {"Asunción", "PY", -25.29, -57.65},
        {"Yaoundé", "CM", 3.87, 11.52},
        {"Lomé", "TG", 6.14, 1.21},
        {"București", "RO", 44.43, 26.10},
        {"Montréal", "CA", 45.51, -73.59},
        {"Kraków", "PL", 50.06, 19.94},
        {"Genève", "CH", 46.20, 6.15},
        {"Geneva", "CH", 46.20, 6.15},
        {"Firenze", "IT", 43.77, 11.25},
        {"Napoli", "IT", 40.85, 14.27},
        {"Sevilla", "ES", 37.38, -5.97},
        {"Malmö", "SE", 55.61, 13.00},
        {"Tromsø", "NO", 69.65, 18.96},
        // Names several places share: the most populous.
        {"Portsmouth", "GB", 50.80, -1.09},
        {"Springfield", "US", 37.22, -93.30},
        {"Birmingham", "GB", 52.48, -1.90},
        {"Córdoba", "AR", -31.41, -64.18},
        {"London", "GB", 51.51, -0.13},
        {"Santiago", "CL", -33.46, -70.65},
        {"Perth", "AU", -31.95, 115.86},
        {"Hyderabad", "IN", 17.38, 78.46},
        {"San Jose", "US", 37.34, -121.89},
        {"Mexico", "MX", 19.43, -99.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<Place> places = index().find(c.query);
        ASSERT_FALSE(places.empty());
        const Place& first = places.front();
        EXPECT_NE(first.match, PlaceMatch::prefix) << first.name;
        EXPECT_EQ(first.country_code, c.country_code) << first.name;
        EXPECT_NEAR(first.latitude, c.latitude, kCityDegrees) << first.name;
        EXPECT_NEAR(first.longitude, c.longitude_east, kCityDegrees) << first.name;
    }
}

TEST(PlaceIndex, NarrowsByRegionCountryOrCountryCode)
{
    struct Case {
        const char* query;
        const char* name;
        const char* zone;
        double latitude;
        double longitude_east;
    };
    const Case cases[] = {
        {"Tromso", "Tromsø", "Europe/Oslo", 69.65, 18.96},
        {"Berlin", "Berlin", "Europe/Berlin", 52.52, 13.41},
        {"Portsmouth, England", "Portsmouth", "Europe/London", 50.80, -1.09},
        {"Portsmouth, New Hampshire", "Portsmouth", "America/New_York", 43.08, -70.76},
        {"Santa Rosa, California", "Santa Rosa", "America/Los_Angeles", 38.44, -122.71},
        {"Santa Rosa, AR", "Santa Rosa", "America/Argentina/Salta", -36.62, -64.28},
        {"Auckland, New Zealand", "Auckland", "Pacific/Auckland", -36.85, 174.76},
        {"Paris, Texas", "Paris", "America/Chicago", 33.66, -95.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<Place> places = index().find(c.query);
        ASSERT_FALSE(places.empty());
        const Place& first = places.front();
        EXPECT_EQ(first.name, c.name);
        EXPECT_EQ(first.match, PlaceMatch::name);
        EXPECT_EQ(first.zone, c.zone);
        EXPECT_NEAR(first.latitude, c.latitude, kDegreeTolerance);
        EXPECT_NEAR(first.longitude, c.longitude_east, kDegreeTolerance);
    }
}

TEST(PlaceIndex, ListsWholeNamesMostPopulousFirstThenPrefixes)
{
    const std::vector<Place> portsmouths = index().find("Portsmouth");
    ASSERT_GE(portsmouths.size(), 4u);
    const auto prefix = std::find_if(portsmouths.begin(), portsmouths.end(),
                                     [](const Place& p) { return p.match == PlaceMatch::prefix; });
    ASSERT_NE(prefix, portsmouths.end());  // Portsmouth Heights
    EXPECT_NE(prefix->name, "Portsmouth");
    EXPECT_GE(prefix - portsmouths.begin(), 2);
    const auto by_population = [](const Place& a, const Place& b) { return a.population > b.population; };
    EXPECT_TRUE(std::is_sorted(portsmouths.begin(), prefix, by_population));
    EXPECT_TRUE(std::is_sorted(prefix, portsmouths.end(), by_population));
    EXPECT_TRUE(std::all_of(prefix, portsmouths.end(), [](const Place& p) { return p.match == PlaceMatch::prefix; }));

    // "Wien" is Vienna's name in German: said so, and which name matched.
    const std::vector<Place> wien = index().find("Wien");
    ASSERT_FALSE(wien.empty());
    EXPECT_EQ(wien.front().match, PlaceMatch::other_name);
    EXPECT_EQ(wien.front().matched_name, "Wien");
}

TEST(PlaceIndex, AnswersNamesThatOnlyBeginNamesAsPrefixes)
{
    // "Coonabarab" begins Coonabarabran, "Reykja" Reykjavík and "York" a
    // later word of New York: none is a whole name, so each answers as a
    // prefix only.
    struct Case {
        const char* query;
        const char* country_code;
        double latitude;
    };
    const Case cases[] = {{"Coonabarab", "AU", -31.27}, {"Reykja", "IS", 64.14}, {"York, New York", "US", 40.71}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<Place> places = index().find(c.query);
        ASSERT_FALSE(places.empty());
        EXPECT_EQ(places.front().match, PlaceMatch::prefix);
        EXPECT_EQ(places.front().country_code, c.country_code);
        EXPECT_NEAR(places.front().latitude, c.latitude, kCityDegrees);
    }
}

TEST(PlaceIndex, FindsNothingForUnknownNamesOrQualifiersOrBrokenText)
{
    for (const char* query :
         {"Xyzzyville", "Portsmouth, Mars", "", " , England", "K\xf6ln", "M\xfcnchen", "Z\xfcrich"}) {
        EXPECT_TRUE(index().find(query).empty()) << query;
    }
}

TEST(PlaceIndex, RefusesAFileThatIsNotAWholeIndex)
{
    // What the header and the file's size show is refused at open.
    const std::string whole = read_bytes(kPlaceIndexFile);
    ASSERT_GT(whole.size(), 1000u);
    std::string no_final_nul = whole;
    no_final_nul.back() = 'x';
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"header only", whole.substr(0, sizeof(PlaceIndexHeader))},
        {"not an index", std::string(4096, 'x')},
        {"a text without its last NUL", no_final_nul},
    };
    const ScratchDir scratch;
    for (const auto& [what, bytes] : cases) {
        const std::string path = scratch.file("damaged.index");
        write_bytes(path, bytes);
        const PlaceIndex::Opened opened = PlaceIndex::open(path);
        EXPECT_EQ(opened.index, nullptr) << what;
        EXPECT_NE(opened.reason.find("damaged.index"), std::string::npos) << what << ": " << opened.reason;
    }
    EXPECT_EQ(PlaceIndex::open(scratch.file("missing.index")).index, nullptr);
    // Only a regular file is read: a named pipe without a writer is
    // refused at once, never waited on, and so is a folder.
    const std::string pipe = scratch.file("pipe.index");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, scratch.file("")}) {
        const PlaceIndex::Opened opened = PlaceIndex::open(path);
        EXPECT_EQ(opened.index, nullptr) << path;
        EXPECT_NE(opened.reason.find(path), std::string::npos) << opened.reason;
    }
}

namespace {

// Where the sections of an index's bytes begin.
struct Sections {
    explicit Sections(const std::string& bytes)
    {
        std::memcpy(&header, bytes.data(), sizeof header);
        keys = places + std::size_t{header.place_count} * sizeof(PlaceRecord);
        text = keys + std::size_t{header.key_count} * sizeof(PlaceKey) +
               std::size_t{header.fold_count} * sizeof(LetterFold);
    }
    PlaceIndexHeader header{};
    std::size_t places = sizeof(PlaceIndexHeader);
    std::size_t keys = 0;
    std::size_t text = 0;
};

// The text at `offset` in the text section of `bytes`.
std::string text_at(const std::string& bytes, std::uint32_t offset)
{
    return bytes.c_str() + Sections(bytes).text + offset;
}

std::uint32_t field_at(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Whether each of `found` is a place the whole index answers `query` with,
// at a spot on the globe: a damaged index may miss places, never give
// one it has not.
testing::AssertionResult among_sound_answers(const std::vector<Place>& found, const std::string& query)
{
    const std::vector<Place> sound = index().find(query);
    for (const Place& place : found) {
        if (!(std::fabs(place.latitude) <= 90) || !(std::fabs(place.longitude) <= 180)) {
            return testing::AssertionFailure() << place.name << " at " << place.latitude << ", " << place.longitude;
        }
        const bool known = std::any_of(sound.begin(), sound.end(), [&place](const Place& p) {
            return p.name == place.name && p.latitude == place.latitude && p.longitude == place.longitude &&
                   p.zone == place.zone;
        });
        if (!known) {
            return testing::AssertionFailure() << place.name << " is no answer of the whole index to " << query;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(PlaceIndex, GivesNoPlaceFromADamagedRecordAndSaysItIsDamaged)
{
    // Sound sizes, unsound values: found when a lookup reads them.
    const std::string whole = read_bytes(kPlaceIndexFile);
    const Sections sections(whole);
    std::string wrong_offset = whole;
    // The first place's name pointing beyond the text.
    wrong_offset[sections.places + 16 + 3] = '\x7f';
    const auto with_double = [&whole](std::size_t at, double value) {
        std::string bytes = whole;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"an offset beyond the text", wrong_offset},
        {"a NaN latitude", with_double(sections.places, std::nan(""))},
        {"a latitude beyond the pole", with_double(sections.places, 90.5)},
        {"an infinite longitude", with_double(sections.places + sizeof(double), -HUGE_VAL)},
        {"a longitude beyond 180", with_double(sections.places + sizeof(double), 181)},
    };
    const std::string first_name = text_at(whole, field_at(whole, sections.places + 16));
    ASSERT_FALSE(index().find(first_name).empty()) << first_name;
    const ScratchDir scratch;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const std::string path = scratch.file("damaged.index");
        write_bytes(path, bytes);
        const PlaceIndex::Opened opened = PlaceIndex::open(path);
        ASSERT_NE(opened.index, nullptr) << opened.reason;
        EXPECT_FALSE(opened.index->damaged());
        EXPECT_TRUE(among_sound_answers(opened.index->find(first_name), first_name));
        EXPECT_TRUE(opened.index->damaged()) << first_name;
    }
}

TEST(PlaceIndex, GivesNoWrongPlaceForKeysOutOfOrder)
{
    // Order is not checked: a lookup may miss what is out of place, but
    // each key still points to a place of its own name.
    const std::string whole = read_bytes(kPlaceIndexFile);
    const Sections sections(whole);
    constexpr std::size_t kOther = 1000;
    std::string swapped = whole;
    const auto at = [&swapped](std::size_t offset) { return swapped.begin() + static_cast<std::ptrdiff_t>(offset); };
    std::swap_ranges(at(sections.keys), at(sections.keys + sizeof(PlaceKey)),
                     at(sections.keys + kOther * sizeof(PlaceKey)));
    const ScratchDir scratch;
    const std::string path = scratch.file("swapped.index");
    write_bytes(path, swapped);
    const PlaceIndex::Opened opened = PlaceIndex::open(path);
    ASSERT_NE(opened.index, nullptr) << opened.reason;
    for (const std::size_t key : {std::size_t{0}, kOther}) {
        const std::string name = text_at(whole, field_at(whole, sections.keys + key * sizeof(PlaceKey) + 4));
        EXPECT_TRUE(among_sound_answers(opened.index->find(name), name));
    }
}

TEST(PlaceIndex, KeepsAnsweringWhenItsFileIsReplacedAndSaysWhenCutShort)
{
    // A package upgrade renames a new file over the old one: the open
    // index goes on reading the old. A cp over it cuts the same file short
    // and writes it anew: the open index answers no place from what it
    // cannot read whole, and says it is damaged.
    const std::vector<std::string> queries = {"Berlin", "Zürich", "Wien", "Troms", "Portsmouth, England"};
    const ScratchDir scratch;
    const std::string path = scratch.file("velnor-places.index");
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "renamed over" : "cut short");
        write_bytes(path, read_bytes(kPlaceIndexFile));
        const PlaceIndex::Opened opened = PlaceIndex::open(path);
        ASSERT_NE(opened.index, nullptr) << opened.reason;
        if (renamed) {
            const std::string replacement = scratch.file("replacement.index");
            write_bytes(replacement, std::string(4096, 'x'));
            ASSERT_EQ(::rename(replacement.c_str(), path.c_str()), 0);
        } else {
            ASSERT_EQ(::truncate(path.c_str(), 0), 0);
            write_bytes(path, std::string(4096, 'x'));
        }
        for (const std::string& query : queries) {
            const std::vector<Place> found = opened.index->find(query);
            EXPECT_TRUE(among_sound_answers(found, query)) << query;
            if (renamed) {
                EXPECT_EQ(found.size(), index().find(query).size()) << query;
            }
        }
        EXPECT_EQ(opened.index->damaged(), !renamed);
    }
}

TEST(PlaceIndex, AnswersFromManyThreadsAtOnceAsFromOne)
{
    // A --sites batch's jobs look up side by side, with no lock.
    const std::vector<std::string> queries = {"Berlin", "Zürich", "Wien", "Portsmouth", "Troms", "Paris, Texas"};
    std::vector<std::string> alone;
    for (const std::string& query : queries) {
        alone.push_back(index().find(query).front().name);
    }
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::vector<std::string>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::string& query = queries[static_cast<std::size_t>(round) % queries.size()];
                answers[static_cast<std::size_t>(t)].push_back(index().find(query).front().name);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& answered : answers) {
        ASSERT_EQ(answered.size(), static_cast<std::size_t>(kRounds));
        for (std::size_t i = 0; i < answered.size(); ++i) {
            EXPECT_EQ(answered[i], alone[i % queries.size()]);
        }
    }
}

}  // namespace velnor
