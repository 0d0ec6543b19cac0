#include "tables/output_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_lock.h"
#include "files/same_file.h"

namespace velnor {

namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr int kTemporaryAttempts = 16;
constexpr int kHexBase = 16;

[[noreturn]] void throw_errno(int error_number, const char* what)
{
    throw std::system_error(error_number, std::generic_category(), what);
}

// A new hidden file beside `target` ("." name ".velnor." pid "." 16 hex
// ".part", as a --sites batch names its own, so that one a kill left is
// cleared by the next batch into the folder), never an existing file nor
// a link; its path in `temporary_path`. Invalid, with errno set, when none
// can be made.
FileDescriptor create_temporary(const std::string& target, std::string& temporary_path)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string file = target.substr(slash == std::string::npos ? 0 : slash + 1);
    std::random_device device;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        constexpr int kHalfBits = 32;
        const std::uint64_t token = (static_cast<std::uint64_t>(device()) << kHalfBits) | device();
        std::array<char, kHexBase> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), token, kHexBase).ptr;
        const std::string hex(digits.data(), end);
        const std::string path = folder + "." + file + ".velnor." + std::to_string(::getpid()) + "." +
                                 std::string(kHexBase - hex.size(), '0') + hex + ".part";
        FileDescriptor made = open_descriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY);
        if (made.valid()) {
            temporary_path = path;
            return made;
        }
        if (errno != EEXIST) {
            return made;
        }
    }
    errno = EEXIST;
    return FileDescriptor();
}

}  // namespace

void write_unchanged(int fd, std::string_view bytes)
{
    if (const int error_number = write_all(fd, bytes)) {
        throw_errno(error_number, "write");
    }
}

void TextWriter::write(std::string_view text)
{
    // Linux has no text mode: the carriage returns are put in here.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            pending_.append(text.substr(start));
            break;
        }
        pending_.append(text.substr(start, newline - start));
        pending_ += "\r\n";
        start = newline + 1;
    }
    if (pending_.size() >= kBlockBytes) {
        flush();
    }
}

void TextWriter::flush()
{
    // Emptied first: after a failure nothing of this block is tried again.
    const std::string block = std::move(pending_);
    pending_.clear();
    write_unchanged(fd_, block);
}

void write_text(int fd, std::string_view text)
{
    TextWriter writer(fd);
    writer.write(text);
    writer.flush();
}

OutputFile::OutputFile(const std::string& path)
{
    // Under /dev and /proc a name is a device or a descriptor's own link
    // (/dev/stdout to what the shell redirected): written as it is, never
    // replaced, even when it opens a regular file.
    const auto in_system_tree = [](const std::string& name) {
        return name.starts_with("/dev/") || name.starts_with("/proc/");
    };
    const std::string resolved = link_target(path);
    const bool system_name = in_system_tree(path) || in_system_tree(resolved);
    target_ = system_name ? path : resolved;
    if (target_.empty()) {
        throw_errno(ELOOP, "open");
    }
    struct stat named {};
    const bool exists = ::stat(target_.c_str(), &named) == 0;
    if (exists || system_name) {
        // Not O_CREAT here, and not O_TRUNC: a file is emptied only once
        // the lock is ours, so a run that finds it locked by another leaves
        // that run's file as it was. O_NONBLOCK only for the open itself: a
        // named pipe without a reader then fails (ENXIO) instead of holding
        // the run forever. A failure below throws, and file_ closes the
        // file as it goes.
        file_ = open_descriptor(system_name ? path : target_, O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (!file_.valid()) {
            throw_errno(errno, "open");
        }
        const int fd = file_.get();
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            throw_errno(errno, "fcntl");
        }
        if (const int error_number = lock_file(fd, LockKind::exclusive)) {
            throw_errno(error_number, "lock");
        }
        if (::fstat(fd, &named) != 0) {
            throw_errno(errno, "stat");
        }
        // Devices and pipes (/dev/full, /dev/stdout) are written as they
        // are; they cannot be truncated and need not be. A rename would
        // take a hard-linked file from its other names.
        if (system_name || !S_ISREG(named.st_mode) || named.st_nlink > 1) {
            if (S_ISREG(named.st_mode) && ::ftruncate(fd, 0) != 0) {
                throw_errno(errno, "truncate");
            }
            return;
        }
    }
    temporary_ = create_temporary(target_, temporary_path_);
    if (!temporary_.valid() && file_.valid()) {
        // A folder the user may not write, holding a file the user may:
        // written in place, as before there was a rename.
        if (::ftruncate(file_.get(), 0) != 0) {
            throw_errno(errno, "truncate");
        }
        return;
    }
    if (!temporary_.valid()) {
        throw_errno(errno, "open");
    }
    // Locked as a batch's own temporary files are: a batch into the same
    // folder then leaves it alone.
    if (const int error_number = lock_file(temporary_.get(), LockKind::exclusive)) {
        throw_errno(error_number, "lock");
    }
    // The new file keeps the earlier one's permissions (a script the user
    // made private stays private); its owner when the run may give it.
    if (exists) {
        ::fchmod(temporary_.get(), named.st_mode & kPermissionBits);
        [[maybe_unused]] const int ignored = ::fchown(temporary_.get(), named.st_uid, named.st_gid);
    }
}

OutputFile::~OutputFile()
{
    if (!temporary_path_.empty()) {
        ::unlink(temporary_path_.c_str());
    }
}

void OutputFile::close()
{
    if (!temporary_path_.empty()) {
        int error_number = temporary_.close();
        if (error_number == 0 && ::rename(temporary_path_.c_str(), target_.c_str()) != 0) {
            error_number = errno;
        }
        if (error_number != 0) {
            ::unlink(temporary_path_.c_str());
        }
        temporary_path_.clear();
        file_.close();  // the earlier file, its lock released
        if (error_number != 0) {
            throw_errno(error_number, "close");
        }
        return;
    }
    if (const int error_number = file_.close()) {
        throw_errno(error_number, "close");
    }
}

}  // namespace velnor
