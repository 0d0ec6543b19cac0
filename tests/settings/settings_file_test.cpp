#include "settings/settings_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_mapping.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/held_lock.h"

namespace velnor {

using settings_test::ByteVector;
using settings_test::counting_bytes;
using settings_test::expect_bytes;
using settings_test::Golden;
using settings_test::read_bytes;
using settings_test::write_bytes;

namespace {

constexpr std::uint8_t kUntouched = 0xA5;

ByteVector bytes_of(const SettingsRecord& record)
{
    return ByteVector(record.bytes().begin(), record.bytes().end());
}

SettingsRecord untouched_record()
{
    SettingsRecord record;
    record.store_front(ByteVector(48, kUntouched));
    return record;
}

std::vector<std::string> names_in(const ScratchDir& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Velnor.cfg in `folder`, holding 1, 2, 3, ... when `size` is given, else
// not there.
std::string settings_path_in(const ScratchDir& folder, std::optional<std::size_t> size)
{
    const std::string path = folder.file("Velnor.cfg");
    if (size) {
        write_bytes(path, counting_bytes(*size));
    }
    return path;
}

// Holds an exclusive flock on a file through its own open file
// description, as another instance of the program would.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { release(); }
    void release()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

}  // namespace

TEST(LoadSettings, StoresWhatArrivesAndReportsHowMuch)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> file_size;  // nullopt: no file
        LoadOutcome outcome;
        std::size_t stored;
    };
    const Case cases[] = {
        {"no file", std::nullopt, LoadOutcome::not_opened, 0},
        {"empty file", 0, LoadOutcome::short_read, 0},
        {"47 bytes", 47, LoadOutcome::short_read, 47},
        {"48 bytes", 48, LoadOutcome::complete, 48},
        {"60 bytes: the first 48", 60, LoadOutcome::complete, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir folder;
        const std::string path = settings_path_in(folder, c.file_size);
        SettingsRecord record = untouched_record();

        EXPECT_EQ(load_settings(path, record), c.outcome);

        ByteVector expected(48, kUntouched);
        for (std::size_t i = 0; i < c.stored; ++i) {
            expected[i] = static_cast<std::uint8_t>(i + 1);
        }
        expect_bytes(bytes_of(record), expected);
        if (c.file_size) {
            expect_bytes(read_bytes(path), counting_bytes(*c.file_size));
        }
    }
}

TEST(LoadSettings, ReportsAFailedReadAfterTheOpenWithItsOwnText)
{
    struct Case {
        const char* name;
        std::string shown;  // the name as the text shows it
    };
    const Case cases[] = {
        {"Velnor.cfg", "Velnor.cfg"},
        {"Vel\nnor\x1b[2J.cfg", "Vel\\nnor\\x1b[2J.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ScratchDir folder;
        // A folder where the file should be: it opens for reading, but the
        // read itself fails.
        const std::string path = folder.file(c.name);
        std::filesystem::create_directory(path);
        SettingsRecord record = untouched_record();
        std::string read_error;

        EXPECT_EQ(load_settings(path, record, read_error), LoadOutcome::read_failed);

        EXPECT_EQ(read_error, folder.file("") + c.shown + ": Is a directory");
        expect_bytes(bytes_of(record), ByteVector(48, kUntouched));
    }
    EXPECT_EQ(settings_warning(LoadOutcome::read_failed), nullptr);
}

TEST(SaveSettings, ReplacesTheFileWithExactly48Bytes)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> old_size;
    };
    const Case cases[] = {
        {"no file yet", std::nullopt}, {"empty file", 0},    {"47-byte file", 47},
        {"48-byte file", 48},          {"60-byte file", 60},
    };
    SettingsRecord record;
    record.store_front(counting_bytes(48));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir folder;
        const std::string path = folder.file("Velnor.cfg");
        if (c.old_size) {
            write_bytes(path, ByteVector(*c.old_size, 0xEE));
        }

        EXPECT_EQ(save_settings(path, record), SaveOutcome::written);

        expect_bytes(read_bytes(path), counting_bytes(48));
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"Velnor.cfg"});
    }
}

TEST(SaveSettings, KeepsTheOldFilesPermissions)
{
    ScratchDir folder;
    const std::string path = folder.file("Velnor.cfg");
    write_bytes(path, ByteVector(48, 0));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    EXPECT_EQ(save_settings(path, SettingsRecord()), SaveOutcome::written);

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(SaveSettings, ReplacesTheFileALinkNamesAndKeepsTheLink)
{
    ScratchDir folder;
    std::filesystem::create_directory(folder.file("real"));
    const std::string real = folder.file("real/Velnor.cfg");
    const std::string link = folder.file("Velnor.cfg");
    write_bytes(real, ByteVector(60, 0xEE));
    std::filesystem::create_symlink(real, link);
    SettingsRecord record;
    record.store_front(counting_bytes(48));

    EXPECT_EQ(save_settings(link, record), SaveOutcome::written);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    expect_bytes(read_bytes(real), counting_bytes(48));
}

// A link to a file not made yet (the settings kept in a synced folder) is
// written through, not replaced by a plain file; links that go round are
// refused and left as they are. The Export dialog's choices file is saved
// the same way.
TEST(SaveSettings, WritesThroughADanglingLinkAndRefusesALoop)
{
    ScratchDir folder;
    std::filesystem::create_directory(folder.file("real"));
    const std::string real = folder.file("real/VelnorExport.cfg");
    const std::string dangling = folder.file("VelnorExport.cfg");
    std::filesystem::create_symlink(std::filesystem::path("real") / "VelnorExport.cfg", dangling);
    EXPECT_EQ(save_settings_bytes(dangling, "place=Berlin\n"), SaveOutcome::written);
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(read_settings_bytes(real, 100), std::optional<std::string>("place=Berlin\n"));

    const std::string loop_a = folder.file("a.cfg");
    const std::string loop_b = folder.file("b.cfg");
    std::filesystem::create_symlink("b.cfg", loop_a);
    std::filesystem::create_symlink("a.cfg", loop_b);
    EXPECT_EQ(save_settings_bytes(loop_a, "x"), SaveOutcome::not_opened);
    EXPECT_TRUE(std::filesystem::is_symlink(loop_a));
    EXPECT_EQ(std::filesystem::read_symlink(loop_a), "b.cfg");
}

TEST(SaveSettings, ReportsNotOpenedWhenNothingCanBeCreated)
{
    struct Case {
        const char* name;
        std::string relative_path;
    };
    const Case cases[] = {
        {"folder missing", "missing/Velnor.cfg"},
        {"a folder stands at the path", "taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir folder;
        std::filesystem::create_directory(folder.file("taken"));
        const std::string path = folder.file(c.relative_path);

        EXPECT_EQ(save_settings(path, SettingsRecord()), SaveOutcome::not_opened);

        EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
        EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken")));
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"taken"});
    }
}

TEST(SettingsFile, IsNotOpenedWhileAnotherInstanceHoldsIt)
{
    ScratchDir folder;
    const std::string path = folder.file("Velnor.cfg");
    write_bytes(path, counting_bytes(48));
    HeldLock other(path);

    SettingsRecord record = untouched_record();
    EXPECT_EQ(load_settings(path, record), LoadOutcome::not_opened);
    expect_bytes(bytes_of(record), ByteVector(48, kUntouched));

    EXPECT_EQ(save_settings(path, SettingsRecord()), SaveOutcome::not_opened);
    expect_bytes(read_bytes(path), counting_bytes(48));
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"Velnor.cfg"});

    other.release();
    EXPECT_EQ(load_settings(path, record), LoadOutcome::complete);
    EXPECT_EQ(save_settings(path, SettingsRecord()), SaveOutcome::written);
    expect_bytes(read_bytes(path), ByteVector(48, 0));
}

// A file-size limit makes the write itself fail, even for root: with limit
// 0 the write is refused, with 20 only 20 of the 48 bytes go out. The save
// runs in a child process so the limit never touches the test runner.
TEST(SaveSettings, ReportsAFailedWriteAndKeepsTheOldRecord)
{
    struct Case {
        const char* name;
        rlim_t size_limit;
    };
    const Case cases[] = {
        {"write refused", 0},
        {"write cut short", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir folder;
        const std::string path = folder.file("Velnor.cfg");
        write_bytes(path, counting_bytes(48));

        EXPECT_TRUE(holds_under_file_size_limit(c.size_limit, [&] {
            return save_settings(path, SettingsRecord()) == SaveOutcome::write_failed;
        })) << "the save did not report write_failed";

        expect_bytes(read_bytes(path), counting_bytes(48));
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"Velnor.cfg"});
    }
}

TEST(SettingsWarning, GivesTheTextOfEachOutcome)
{
    EXPECT_EQ(settings_warning(LoadOutcome::complete), nullptr);
    EXPECT_STREQ(settings_warning(LoadOutcome::not_opened), "Couldn't open configuration file");
    EXPECT_STREQ(settings_warning(LoadOutcome::short_read), "Couldn't read configuration file");
    EXPECT_EQ(settings_warning(SaveOutcome::written), nullptr);
    EXPECT_STREQ(settings_warning(SaveOutcome::not_opened), "Couldn't open configuration file");
    EXPECT_STREQ(settings_warning(SaveOutcome::write_failed), "Error writing configuration file");
}

// One start and one exit of the dialog with Save on Exit unchecked at exit:
// whatever the start found, the file then holds what was loaded with bytes
// 36 to 39 set to 0, exactly 48 bytes.
TEST(SettingsFile, StartAndUncheckedExitWriteBackWhatWasLoaded)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> file_size;
        LoadOutcome outcome;
        ByteVector written;
    };
    const ByteVector forty_seven = counting_bytes(47);
    const Case cases[] = {
        {"no file: 48 zero bytes", std::nullopt, LoadOutcome::not_opened, Golden().vector()},
        {"empty file: 48 zero bytes", 0, LoadOutcome::short_read, Golden().vector()},
        {"47 bytes: kept, then one zero byte", 47, LoadOutcome::short_read,
         Golden(forty_seven).int32(36, 0).bits(47, 1, 0).vector()},
        {"48 bytes: kept", 48, LoadOutcome::complete, Golden(counting_bytes(48)).int32(36, 0).vector()},
        {"60 bytes: the first 48 kept", 60, LoadOutcome::complete, Golden(counting_bytes(48)).int32(36, 0).vector()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir folder;
        const std::string path = settings_path_in(folder, c.file_size);
        SettingsRecord record;
        // The window's state at exit: its built-in site, Save on Exit unchecked.
        DialogState state;
        state.fields.latitude = 38.34416;

        const LoadOutcome outcome = load_settings(path, record);
        EXPECT_EQ(outcome, c.outcome);
        if (outcome == LoadOutcome::complete) {
            state = from_record(record);
        }
        state.fields.saveOnExit = 0;
        record = to_record(state, record);
        EXPECT_EQ(save_settings(path, record), SaveOutcome::written);

        expect_bytes(read_bytes(path), c.written);
    }
}

TEST(SettingsFile, CheckedExitWritesTheSignedValuesTheDialogShows)
{
    ScratchDir folder;
    const std::string path = folder.file("Velnor.cfg");
    // A 47-byte file: the byte that never arrived stays zero, and no field
    // the dialog refreshes lies in it.
    write_bytes(path, counting_bytes(47));
    SettingsRecord record;
    ASSERT_EQ(load_settings(path, record), LoadOutcome::short_read);

    DialogState state;
    state.fields = {38.34416, 122.70638, 8, 1, 0, 0};
    state.positions = {0, 0, 1, 4, 2001};
    record = to_record(state, record);
    EXPECT_EQ(save_settings(path, record), SaveOutcome::written);

    expect_bytes(read_bytes(path), settings_test::worked_example(counting_bytes(47)).bits(47, 1, 0).vector());

    // The next start gets the same site and period back.
    SettingsRecord next;
    ASSERT_EQ(load_settings(path, next), LoadOutcome::complete);
    const DialogState shown = from_record(next);
    EXPECT_EQ(shown.fields.latitude, 38.34416);
    EXPECT_EQ(shown.fields.timeZone, 8);
    EXPECT_EQ(shown.positions.zone_sign, 1);
    EXPECT_EQ(shown.positions.year, 2001);
    EXPECT_EQ(shown.positions.month, 4);
    EXPECT_EQ(shown.fields.saveOnExit, 1);
}

namespace {

// The record a save writes in the tests below, and the old one it replaces.
SettingsRecord new_record()
{
    SettingsRecord record;
    record.store_front(counting_bytes(48));
    return record;
}

const ByteVector kOldBytes(48, 0xEE);

struct stat status_of(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// A user other than root, for the saves that must run as someone who may
// not do everything: nobody.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Runs one save as `user` in a child process when this test runs as root,
// else in this process as the user it is: the outcome.
SaveOutcome save_as(uid_t user, gid_t group, const std::string& path, const SettingsRecord& record)
{
    if (::geteuid() != 0) {
        return save_settings(path, record);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) {
            ::_exit(100);
        }
        ::_exit(static_cast<int>(save_settings(path, record)));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "could not become user " << user;
    return static_cast<SaveOutcome>(WEXITSTATUS(status));
}

}  // namespace

// Two instances starting together both read the record; a save, and any
// exclusive lock of another program (flock, fcntl or lockf), keeps readers
// out, and every lock keeps a save out.
TEST(SettingsFile, ReadersShareTheFileAndEveryOtherLockKeepsASaveOut)
{
    struct Case {
        OtherLock held;
        LoadOutcome load;
    };
    const Case cases[] = {
        {OtherLock::flock_shared, LoadOutcome::complete},
        {OtherLock::fcntl_shared, LoadOutcome::complete},
        {OtherLock::flock_exclusive, LoadOutcome::not_opened},
        {OtherLock::lockf, LoadOutcome::not_opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.held));
        ScratchDir folder;
        const std::string path = settings_path_in(folder, 48);
        OtherProcessLock other(path, c.held);

        SettingsRecord record = untouched_record();
        EXPECT_EQ(load_settings(path, record), c.load);
        expect_bytes(bytes_of(record),
                     c.load == LoadOutcome::complete ? counting_bytes(48) : ByteVector(48, kUntouched));

        EXPECT_EQ(save_settings(path, SettingsRecord()), SaveOutcome::not_opened);
        expect_bytes(read_bytes(path), counting_bytes(48));
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"Velnor.cfg"});

        other.release();
        EXPECT_EQ(save_settings(path, SettingsRecord()), SaveOutcome::written);
        expect_bytes(read_bytes(path), ByteVector(48, 0));
    }
}

// Only a regular file is written. A link to a device (a way of keeping no
// settings) or a named pipe with a reader must stay what it is.
TEST(SaveSettings, NeverWritesOrReplacesWhatIsNotARegularFile)
{
    ScratchDir folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    // A reader on the pipe, so that it can be opened for writing.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::filesystem::create_symlink(pipe, folder.file("Velnor.cfg"));

    EXPECT_EQ(save_settings(folder.file("Velnor.cfg"), new_record()), SaveOutcome::not_opened);
    EXPECT_EQ(save_settings(pipe, new_record()), SaveOutcome::not_opened);

    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "bytes reached the pipe";
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(status_of(pipe).st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("Velnor.cfg")));
    auto names = names_in(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Velnor.cfg", "pipe"}));
}

// A device node made here, with the numbers of /dev/null (1, 3): what a
// link Velnor.cfg -> /dev/null meets, without touching the system's own.
TEST(SaveSettings, LeavesADeviceALinkNamesAlone)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    ScratchDir folder;
    const std::string device = folder.file("null");
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const std::string link = folder.file("Velnor.cfg");
    std::filesystem::create_symlink(device, link);

    EXPECT_EQ(save_settings(link, new_record()), SaveOutcome::not_opened);
    EXPECT_EQ(save_settings(device, new_record()), SaveOutcome::not_opened);

    const struct stat after = status_of(device);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, makedev(1, 3));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    auto names = names_in(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Velnor.cfg", "null"}));
}

TEST(SaveSettings, WritesIntoAHardLinkedFileSoEveryNameKeepsIt)
{
    ScratchDir folder;
    const std::string path = folder.file("Velnor.cfg");
    write_bytes(path, kOldBytes);
    const std::string other_name = folder.file("backup.cfg");
    std::filesystem::create_hard_link(path, other_name);
    const ino_t inode = status_of(path).st_ino;

    EXPECT_EQ(save_settings(path, new_record()), SaveOutcome::written);

    EXPECT_EQ(status_of(path).st_ino, inode);
    EXPECT_EQ(status_of(path).st_nlink, 2u);
    expect_bytes(read_bytes(path), counting_bytes(48));
    expect_bytes(read_bytes(other_name), counting_bytes(48));
}

// A folder the user may not write, holding a settings file the user may:
// no temporary file can be made, and the record goes into the file itself.
TEST(SaveSettings, WritesInPlaceInAFolderThatMayNotBeWritten)
{
    ScratchDir folder;
    const std::string path = folder.file("Velnor.cfg");
    write_bytes(path, ByteVector(60, 0xEE));
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);

    EXPECT_EQ(save_as(kOtherUser, kOtherGroup, path, new_record()), SaveOutcome::written);

    ::chmod(folder.path().c_str(), 0700);
    expect_bytes(read_bytes(path), counting_bytes(48));
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"Velnor.cfg"});
}

// A save keeps the file its owner's: root saving a user's file (sudo keeping
// HOME) gives it back to the user, and a user who may write root's file but
// could not give a new one to root writes into it instead.
TEST(SaveSettings, KeepsTheFilesOwnerGroupAndPermissions)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "files of two owners need root";
    }
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t saver;
        gid_t saver_group;
    };
    const Case cases[] = {
        {"root saves the user's file", kOtherUser, kOtherGroup, 0640, 0, 0},
        {"the user saves root's writable file", 0, 0, 0666, kOtherUser, kOtherGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir folder;
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        const std::string path = folder.file("Velnor.cfg");
        write_bytes(path, kOldBytes);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

        EXPECT_EQ(save_as(c.saver, c.saver_group, path, new_record()), SaveOutcome::written);

        const struct stat after = status_of(path);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        expect_bytes(read_bytes(path), counting_bytes(48));
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"Velnor.cfg"});
        // The owner can still save next time.
        EXPECT_EQ(save_as(c.owner, c.group, path, SettingsRecord()), SaveOutcome::written);
        expect_bytes(read_bytes(path), ByteVector(48, 0));
    }
}

}  // namespace velnor
