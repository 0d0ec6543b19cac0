#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/file_descriptor.h"
#include "files/file_lock.h"
#include "files/message_text.h"
#include "files/same_file.h"

namespace velnor {

namespace {

constexpr const char* kOpenWarning = "Couldn't open configuration file";
constexpr const char* kReadWarning = "Couldn't read configuration file";
constexpr const char* kWriteWarning = "Error writing configuration file";

// Non-blocking so that a FIFO at the path cannot hang the dialog.
FileDescriptor open_file(const std::string& path, int flags)
{
    return open_descriptor(path, flags | O_NOCTTY | O_NONBLOCK);
}

ssize_t read_once(int fd, void* buffer, std::size_t size)
{
    ssize_t count = 0;
    do {
        count = ::read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

std::string_view bytes_of(const SettingsRecord& record)
{
    const SettingsRecord::Bytes& bytes = record.bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The file a rename must replace: when `path` is a symbolic link, the file
// it names, so the user's link survives the save; a dangling link's too,
// which the save then creates. Links that go round are left to the open,
// which refuses them (ELOOP).
std::string replacement_target(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    const std::string resolved = link_target(path);
    return resolved.empty() ? path : resolved;
}

// Only a regular file holds settings. Anything else at the path (a device a
// link points to as a way of keeping no settings, a named pipe, a folder)
// is never opened for writing, let alone replaced.
bool holds_other_than_a_file(const std::string& target)
{
    struct stat status {};
    return ::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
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
FileDescriptor create_temporary(const std::string& temporary)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL;
    FileDescriptor file = open_file(temporary, flags);
    if (!file.valid() && errno == EEXIST && ::unlink(temporary.c_str()) == 0) {
        file = open_file(temporary, flags);
    }
    return file;
}

// Gives the new file the owner, group and permissions of the one it
// replaces, so a save by root (sudo keeping HOME) leaves the user's file the
// user's. False when the owner or group cannot be given (an ordinary user
// saving a file that is someone else's): the rename would take the file
// from its owner. Permissions that cannot be set (a file system without
// them) are no reason to lose the user's settings.
bool take_on_identity(const FileDescriptor& file, const struct stat& old)
{
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return false;
    }
    if ((status.st_uid != old.st_uid || status.st_gid != old.st_gid) &&
        ::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
        return false;
    }
    ::fchmod(file.get(), old.st_mode & 07777);
    return true;
}

// Writes, flushes and closes the temporary file; false on any failure.
bool write_temporary(FileDescriptor& file, std::string_view bytes)
{
    return write_all(file.get(), bytes) == 0 && ::fsync(file.get()) == 0 && file.close() == 0;
}

// The record written over the old one inside the locked file itself, for
// when no rename can replace it: it keeps its owner, permissions and hard
// links. A failure part way may leave part of the new record, which the
// lock keeps every reader from seeing meanwhile.
SaveOutcome write_in_place(FileDescriptor& file, std::string_view bytes)
{
    if (write_all(file.get(), bytes) != 0 || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(file.get()) != 0 || file.close() != 0) {
        return SaveOutcome::write_failed;
    }
    return SaveOutcome::written;
}

// Makes a rename durable. The new record is already in place by now, so a
// folder that refuses the flush is not reported as a failed write.
void sync_folder(const std::string& target)
{
    const FileDescriptor folder = open_descriptor(folder_for_sync(target), O_RDONLY | O_DIRECTORY);
    if (folder.valid()) {
        ::fsync(folder.get());
    }
}

}  // namespace

LoadOutcome load_settings(const std::string& path, SettingsRecord& record, std::string& read_error)
{
    // A shared lock: instances starting together all read, and only a save
    // in progress keeps a reader out.
    const FileDescriptor file = open_file(path, O_RDONLY);
    if (!file.valid() || lock_file(file.get(), LockKind::shared) != 0) {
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
        read_error = escape_control_chars(path) + ": " + (description != nullptr ? description : "Unknown error");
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

// Locking: the exclusive lock is taken on the file being replaced, held from
// before the temporary file is made until after the rename. A reader that
// opened the old file cannot take its shared lock meanwhile and reports
// "not opened"; a reader that opens the path after the rename finds the new
// file complete, because the rename is atomic and comes after the flush. So
// no instance can ever read a half-written record. The new file is not
// locked and needs no lock: nobody can see it before it is whole. Written in
// place instead, the record is only ever seen whole too: the exclusive lock
// keeps every reader out until the file is closed. A separate lock file was
// not chosen because it would stay behind next to the settings file for
// good.
SaveOutcome save_settings_bytes(const std::string& path, std::string_view bytes, const StaleTemporaryCheck& check)
{
    const std::string target = replacement_target(path);
    if (holds_other_than_a_file(target)) {
        return SaveOutcome::not_opened;
    }

    // Opened for writing, as a plain overwrite would, so a file the user may
    // not write stays as it is; only a missing file is created.
    FileDescriptor existing = open_file(target, O_WRONLY);
    if (!existing.valid() && errno != ENOENT) {
        return SaveOutcome::not_opened;
    }
    struct stat old {};
    if (existing.valid() && (lock_file(existing.get(), LockKind::exclusive) != 0 ||
                             ::fstat(existing.get(), &old) != 0 || !S_ISREG(old.st_mode))) {
        return SaveOutcome::not_opened;
    }

    const pid_t own_pid = ::getpid();
    remove_stale_temporaries(target, own_pid, check);

    // A rename would break the other names of a hard-linked file.
    if (existing.valid() && old.st_nlink > 1) {
        return write_in_place(existing, bytes);
    }
    const std::string temporary = temporary_name(target, own_pid);
    FileDescriptor file = create_temporary(temporary);
    if (!file.valid()) {
        // A folder the user may not write, holding a file the user may.
        return existing.valid() ? write_in_place(existing, bytes) : SaveOutcome::not_opened;
    }
    if (existing.valid() && !take_on_identity(file, old)) {
        file = FileDescriptor();
        ::unlink(temporary.c_str());
        return write_in_place(existing, bytes);
    }

    if (!write_temporary(file, bytes) || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return SaveOutcome::write_failed;
    }
    sync_folder(target);
    return SaveOutcome::written;
}

SaveOutcome save_settings(const std::string& path, const SettingsRecord& record, const StaleTemporaryCheck& check)
{
    return save_settings_bytes(path, bytes_of(record), check);
}

SaveOutcome save_settings(const std::string& path, const SettingsRecord& record)
{
    return save_settings(path, record, system_stale_check());
}

SaveOutcome save_settings_bytes(const std::string& path, std::string_view bytes)
{
    return save_settings_bytes(path, bytes, system_stale_check());
}

std::optional<std::string> read_settings_bytes(const std::string& path, std::size_t max_bytes)
{
    const FileDescriptor file = open_file(path, O_RDONLY);
    if (!file.valid() || lock_file(file.get(), LockKind::shared) != 0) {
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is too long.
    std::string bytes(max_bytes + 1, '\0');
    std::size_t arrived = 0;
    while (arrived < bytes.size()) {
        const ssize_t count = read_once(file.get(), bytes.data() + arrived, bytes.size() - arrived);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        arrived += static_cast<std::size_t>(count);
    }
    if (arrived > max_bytes) {
        return std::nullopt;
    }
    bytes.resize(arrived);
    return bytes;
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

}  // namespace velnor
