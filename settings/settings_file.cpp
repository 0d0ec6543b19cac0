#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kOpenWarning = "Couldn't open configuration file";
constexpr const char* kReadWarning = "Couldn't read configuration file";
constexpr const char* kWriteWarning = "Error writing configuration file";
constexpr const char* kTemporarySuffix = ".tmp.";
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as any new file

// Owns one file descriptor; closing it also releases a flock held on it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded: a close can be
    // the first to report a failed write-back.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Non-blocking so that a FIFO at the path cannot hang the dialog.
int open_file(const std::string& path, int flags, mode_t mode = 0)
{
    return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
}

// Another instance holding the file makes this fail at once, never wait.
bool lock_exclusively(int fd)
{
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

ssize_t read_once(int fd, void* buffer, std::size_t size)
{
    ssize_t count = 0;
    do {
        count = ::read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

ssize_t write_once(int fd, const void* buffer, std::size_t size)
{
    ssize_t count = 0;
    do {
        count = ::write(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

// The file a rename must replace: when `path` is a symbolic link, the file
// it names, so the user's link survives the save.
std::string replacement_target(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(path.c_str(), resolved.data()) == nullptr) {
        return path;
    }
    return resolved.data();
}

std::string folder_for_sync(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary file is named after this process, so two instances never
// share one. A file already bearing the name is the leftover of a crashed
// process that had the same id; it is replaced.
int create_temporary(const std::string& temporary)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL;
    int fd = open_file(temporary, flags, kNewFileMode);
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) {
        fd = open_file(temporary, flags, kNewFileMode);
    }
    return fd;
}

// Writes, flushes and closes the temporary file; false on any failure.
bool write_temporary(FileDescriptor& file, const SettingsRecord& record)
{
    const SettingsRecord::Bytes& bytes = record.bytes();
    if (write_once(file.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        return false;
    }
    if (::fsync(file.get()) != 0) {
        return false;
    }
    return file.close();
}

}  // namespace

LoadOutcome load_settings(const std::string& path, SettingsRecord& record, std::string& read_error)
{
    FileDescriptor file(open_file(path, O_RDONLY));
    if (!file.valid() || !lock_exclusively(file.get())) {
        return LoadOutcome::not_opened;
    }
    // Read into a buffer first: a failed read must leave the record as it
    // was, and a short one changes only the bytes that arrived.
    std::array<std::uint8_t, SettingsRecord::kSize> buffer{};
    const ssize_t count = read_once(file.get(), buffer.data(), buffer.size());
    if (count < 0) {
        // strerrordesc_np gives the untranslated text: the core's texts do
        // not follow the user's locale.
        const char* description = ::strerrordesc_np(errno);
        read_error = path + ": " + (description != nullptr ? description : "Unknown error");
        return LoadOutcome::read_failed;
    }
    const auto arrived = static_cast<std::size_t>(count);
    record.store_front(std::span<const std::uint8_t>(buffer.data(), arrived));
    return arrived == SettingsRecord::kSize ? LoadOutcome::complete : LoadOutcome::short_read;
}

LoadOutcome load_settings(const std::string& path, SettingsRecord& record)
{
    std::string ignored;
    return load_settings(path, record, ignored);
}

// Locking: the lock is taken on the file being replaced, held from before the
// temporary file is made until after the rename. A reader that opened the old
// file cannot lock it meanwhile and reports "not opened"; a reader that opens
// the path after the rename finds the new file complete, because the rename
// is atomic and comes after the flush. So no instance can ever read a
// half-written record. The new file is not locked and needs no lock: nobody
// can see it before it is whole. A separate lock file was not chosen because
// it would stay behind next to the settings file for good.
SaveOutcome save_settings(const std::string& path, const SettingsRecord& record)
{
    const std::string target = replacement_target(path);

    // Opened for writing, as a plain overwrite would, so a file the user may
    // not write stays as it is; only a missing file is created.
    FileDescriptor existing(open_file(target, O_WRONLY));
    if (!existing.valid() && errno != ENOENT) {
        return SaveOutcome::not_opened;
    }
    if (existing.valid() && !lock_exclusively(existing.get())) {
        return SaveOutcome::not_opened;
    }

    const std::string temporary = target + kTemporarySuffix + std::to_string(::getpid());
    FileDescriptor file(create_temporary(temporary));
    if (!file.valid()) {
        return SaveOutcome::not_opened;
    }
    struct stat status {};
    if (existing.valid() && ::fstat(existing.get(), &status) == 0) {
        // The replacement keeps the old file's permissions; failing to copy
        // them is no reason to lose the user's settings.
        ::fchmod(file.get(), status.st_mode & 07777);
    }

    if (!write_temporary(file, record) || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return SaveOutcome::write_failed;
    }

    // Makes the rename itself durable. The new record is already in place
    // by now, so a folder that refuses the flush is not reported as a
    // failed write.
    FileDescriptor folder(::open(folder_for_sync(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
        ::fsync(folder.get());
    }
    return SaveOutcome::written;
}

const char* settings_warning(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::not_opened:
        return kOpenWarning;
    case LoadOutcome::short_read:
        return kReadWarning;
    case LoadOutcome::complete:
    case LoadOutcome::read_failed:
        break;
    }
    return nullptr;
}

const char* settings_warning(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::not_opened:
        return kOpenWarning;
    case SaveOutcome::write_failed:
        return kWriteWarning;
    case SaveOutcome::written:
        break;
    }
    return nullptr;
}
