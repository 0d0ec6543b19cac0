#include "tables/output_file.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

[[noreturn]] void throw_errno(int error_number, const char* what)
{
    throw std::system_error(error_number, std::generic_category(), what);
}

}  // namespace

void write_unchanged(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw_errno(errno, "write");
        }
        data += written;
        size -= static_cast<std::size_t>(written);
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
    // Not O_TRUNC: the file is emptied only once the lock is ours, so a run
    // that finds it locked by another leaves that run's file as it was.
    // O_NONBLOCK only for the open itself: a named pipe without a reader
    // then fails (ENXIO) instead of holding the run forever.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, kNewFileMode);
    if (fd_ < 0) {
        throw_errno(errno, "open");
    }
    const auto fail = [this](const char* what) {
        const int error_number = errno;
        ::close(fd_);
        fd_ = -1;
        throw_errno(error_number, what);
    };
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        fail("fcntl");
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        fail("lock");
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        fail("stat");
    }
    // Devices and pipes (/dev/full, /dev/stdout) cannot be truncated and
    // need not be.
    if (S_ISREG(info.st_mode) && ::ftruncate(fd_, 0) != 0) {
        fail("truncate");
    }
}

OutputFile::~OutputFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void OutputFile::close()
{
    const int fd = fd_;
    fd_ = -1;
    // No retry on EINTR: on Linux the descriptor is gone whatever close says.
    if (::close(fd) != 0) {
        throw_errno(errno, "close");
    }
}
