/*
 * Checks that SystemLookups gives the same zone clocks, zone names and places as direct calls to
 * the zone functions and PlaceIndex. Each lookup returns a Lookup holding either an answer or a
 * failure, so the tests ask failed() before they touch either. The failure tests point the lookups
 * at scratch files, through VELNOR_ZONEINFO for zones and the constructor's path for places. That
 * variable belongs to the whole process, so ZoneFolder sets and restores it around each block.
 */
#include "run/system_lookups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/scratch_dir.h"
#include "zones/zone_database.h"

namespace velnor {

namespace {

// 2027 in Unix seconds: a spring and an autumn change in Berlin.
constexpr std::int64_t kYear2027Start = 1798761600;
// Exactly 365 days after the start: 1830297600 - 1798761600 = 31536000 = 365 * 86400.
constexpr std::int64_t kYear2027End = 1830297600;

constexpr int kThreads = 8;

// Shared by several tests, which only read it; the test that cuts an index short works on a copy.
const std::string kBuiltIndex = (build_folder() / "lib/velnor/velnor-places.index").string();

bool same_clock(const ZoneClock& a, const ZoneClock& b)
{
    // The sizes must match before the loop, which indexes b with a's count.
    if (a.name != b.name || a.changes.size() != b.changes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.changes.size(); ++i) {
        if (a.changes[i].utc_seconds != b.changes[i].utc_seconds ||
            a.changes[i].offset_seconds != b.changes[i].offset_seconds ||
            a.changes[i].save_seconds != b.changes[i].save_seconds) {
            return false;
        }
    }
    return true;
}

// Turns each place into one string, so whole lists compare in order with EXPECT_EQ and a mismatch
// prints readably. to_string keeps six decimals, so a latitude of 52.5 becomes 52.500000 and
// smaller differences do not show.
std::vector<std::string> place_names(const std::vector<Place>& places)
{
    std::vector<std::string> names;
    for (const Place& p : places) {
        names.push_back(p.name + "|" + p.country_code + "|" + p.zone + "|" + std::to_string(p.latitude));
    }
    return names;
}

void write_file(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a lookup opens it. An existing file is emptied first.
    std::ofstream(path, std::ios::binary) << bytes;
}

// VELNOR_ZONEINFO set for one test, as it was after it.
class ZoneFolder {
public:
    explicit ZoneFolder(const std::string& folder)
    {
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (const char* set = std::getenv("VELNOR_ZONEINFO")) {
            before_ = set;
        }
        ::setenv("VELNOR_ZONEINFO", folder.c_str(), 1);
    }
    ~ZoneFolder()
    {
        if (before_) {
            ::setenv("VELNOR_ZONEINFO", before_->c_str(), 1);
        } else {
            ::unsetenv("VELNOR_ZONEINFO");
        }
    }
    // A copy would restore the variable a second time, perhaps in the middle of another test.
    ZoneFolder(const ZoneFolder&) = delete;
    ZoneFolder& operator=(const ZoneFolder&) = delete;

private:
    // Empty when the variable was not set, which the destructor must tell apart from one set to an
    // empty text.
    std::optional<std::string> before_;
};

}  // namespace

// The lookups give what the tz database and the place index the build made
// give when read directly; the default index is the build's own.
TEST(SystemLookups, GiveWhatTheirLibrariesGive)
{
    SystemLookups lookups;
    const std::optional<ZoneClock> direct = zone_clock("Europe/Berlin", kYear2027Start, kYear2027End);
    const Lookup<std::optional<ZoneClock>> through = lookups.zone_clock("Europe/Berlin", kYear2027Start, kYear2027End);
    ASSERT_FALSE(through.failed()) << through.failure().reason;
    ASSERT_TRUE(direct && through.answer());
    EXPECT_TRUE(same_clock(*direct, *through.answer()));
    // Two clocks without changes would also compare equal; this makes sure the spring and autumn
    // changes are really there.
    EXPECT_GE(through.answer()->changes.size(), 2u);

    // A link answers with its zone's own name; a name the database lacks is
    // an answer too, not a failure.
    const Lookup<std::optional<ZoneClock>> link = lookups.zone_clock("Europe/Busingen", kYear2027Start, kYear2027End);
    ASSERT_FALSE(link.failed());
    ASSERT_TRUE(link.answer());
    // The expected name comes from the direct call, so the test does not depend on which zone the
    // installed database links this name to.
    EXPECT_EQ(link.answer()->name, zone_clock("Europe/Busingen", kYear2027Start, kYear2027End)->name);
    const Lookup<std::optional<ZoneClock>> none = lookups.zone_clock("Europe/Atlantis", kYear2027Start, kYear2027End);
    ASSERT_FALSE(none.failed());
    EXPECT_FALSE(none.answer());

    const Lookup<std::vector<std::string>> names = lookups.zone_names();
    ASSERT_FALSE(names.failed());
    EXPECT_EQ(names.answer(), zone_names());

    const PlaceIndex::Opened index = PlaceIndex::open(kBuiltIndex);
    ASSERT_TRUE(index.index) << index.reason;
    // A name typed without its special letter, one with an umlaut, one that many places share, and
    // one meant to match nothing.
    for (const char* query : {"Tromso", "Zürich", "Springfield", "no such place at all"}) {
        const Lookup<std::vector<Place>> found = lookups.find_places(query);
        ASSERT_FALSE(found.failed()) << found.failure().reason;
        EXPECT_EQ(place_names(found.answer()), place_names(index.index->find(query))) << query;
    }
}

// Threads that look up at once, the index's first opening included, each
// get what one thread alone gets.
TEST(SystemLookups, AnswerThreadsAtOnceAsOneThreadAlone)
{
    SystemLookups lookups;
    // Sized before the threads start: each writes only its own element, so no lock is needed and
    // nothing reallocates.
    std::vector<std::string> zones_seen(kThreads);
    std::vector<std::string> places_seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while threads run; the rest is captured by
        // reference and outlives the joins.
        threads.emplace_back([&, t] {
            const auto i = static_cast<std::size_t>(t);
            const auto clock = lookups.zone_clock("Australia/Sydney", kYear2027Start, kYear2027End);
            zones_seen[i] = clock.failed() || !clock.answer() ? "" : clock.answer()->name;
            const auto found = lookups.find_places("Sydney");
            places_seen[i] = found.failed() || found.answer().empty() ? "" : place_names(found.answer()).front();
        });
    }
    // The results may be read only after every join, which also makes the threads' writes visible
    // here.
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::string place_alone = place_names(PlaceIndex::open(kBuiltIndex).index->find("Sydney")).front();
    for (std::size_t i = 0; i < zones_seen.size(); ++i) {
        EXPECT_EQ(zones_seen[i], "Australia/Sydney");
        EXPECT_EQ(places_seen[i], place_alone);
    }
}

// A database or an index that cannot be read is an answer of its own: what
// failed, where, and why, never an exception.
TEST(SystemLookups, GiveWhatCannotBeReadAsAFailure)
{
    const ScratchDir scratch;
    // Starts with the signature and version of a real zone file, so looking at the first bytes
    // alone would not reveal the damage.
    write_file(scratch.file("Damaged"), "TZif2 and nothing a zone file holds");
    write_file(scratch.file("not-an-index"), std::string(4096, 'x'));
    {
        // Declared before the lookups, so the variable is set when they are built and restored
        // only after they are gone.
        const ZoneFolder folder(scratch.path());
        SystemLookups lookups(scratch.file("no-index"));
        const Lookup<std::optional<ZoneClock>> damaged = lookups.zone_clock("Damaged", kYear2027Start, kYear2027End);
        ASSERT_TRUE(damaged.failed());
        EXPECT_EQ(damaged.failure().source, LookupSource::zone_database);
        EXPECT_NE(damaged.failure().reason.find(scratch.file("Damaged")), std::string::npos)
            << damaged.failure().reason;
        // The search is case-sensitive, so the file name Damaged cannot satisfy it; the word must
        // come from the message.
        EXPECT_NE(damaged.failure().reason.find("damaged"), std::string::npos) << damaged.failure().reason;

        const Lookup<std::vector<Place>> missing = lookups.find_places("Berlin");
        ASSERT_TRUE(missing.failed());
        EXPECT_EQ(missing.failure().source, LookupSource::place_index);
        EXPECT_EQ(missing.failure().where, scratch.file("no-index"));
        EXPECT_EQ(missing.failure().reason, std::strerror(ENOENT));
    }
    {
        const ZoneFolder folder(scratch.file("no-such-folder"));
        SystemLookups lookups(scratch.file("not-an-index"));
        const Lookup<std::vector<std::string>> names = lookups.zone_names();
        ASSERT_TRUE(names.failed());
        EXPECT_EQ(names.failure().source, LookupSource::zone_database);
        EXPECT_NE(names.failure().reason.find("no-such-folder"), std::string::npos) << names.failure().reason;

        // The zone failure above does not carry over: the same object reports the place index with
        // its own path and reason.
        const Lookup<std::vector<Place>> not_index = lookups.find_places("Berlin");
        ASSERT_TRUE(not_index.failed());
        EXPECT_EQ(not_index.failure().where, scratch.file("not-an-index"));
        EXPECT_NE(not_index.failure().reason.find("not a place index"), std::string::npos)
            << not_index.failure().reason;
    }
}

TEST(SystemLookups, GiveAPlaceIndexCutShortWhileOpenAsAFailure)
{
    // A cp over the index while a run has it open: the lookups after the
    // cut say so, rather than answering from what is left.
    const ScratchDir scratch;
    const std::string path = scratch.file("velnor-places.index");
    std::filesystem::copy_file(kBuiltIndex, path);
    SystemLookups lookups(path);
    // Must come before the cut: it shows that the copy is sound and has the index open when the
    // file changes.
    const Lookup<std::vector<Place>> before = lookups.find_places("Berlin");
    ASSERT_FALSE(before.failed());
    ASSERT_FALSE(before.answer().empty());
    // Resizing and rewriting keep the same file under the open index; a rename over it would leave
    // the old contents intact for whoever holds it open.
    std::filesystem::resize_file(path, 0);
    write_file(path, std::string(4096, 'x'));
    const Lookup<std::vector<Place>> after = lookups.find_places("Berlin");
    ASSERT_TRUE(after.failed());
    EXPECT_EQ(after.failure().source, LookupSource::place_index);
    EXPECT_EQ(after.failure().where, path);
    // The same bytes found at a first opening give "not a place index" in the test above; this
    // text marks an index that was good when opened.
    EXPECT_EQ(after.failure().reason, "damaged or replaced while in use");
}

}  // namespace velnor
