#include "tables/plain_output.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "tables/output_file.h"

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
            throw std::system_error(errno, std::generic_category(), "write");
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

RunResult write_unchanged_to(int fd, std::string_view bytes)
{
    try {
        write_unchanged(fd, bytes);
    } catch (const std::system_error& error) {
        return {RunOutcome::write_failed, error.code()};
    }
    return {};
}

RunResult write_whole_file(const std::string& path, const std::function<RunResult(int fd)>& write)
{
    std::optional<OutputFile> file;
    try {
        file.emplace(path);
    } catch (const std::system_error& error) {
        return {RunOutcome::open_failed, error.code()};
    }
    const RunResult written = write(file->descriptor());
    if (written.outcome != RunOutcome::done) {
        return written;  // the file is closed as `file` goes
    }
    try {
        file->close();
    } catch (const std::system_error& error) {
        return {RunOutcome::write_failed, error.code()};
    }
    return {};
}

RunResult write_file_unchanged(const std::string& path, std::string_view bytes)
{
    return write_whole_file(path, [bytes](int fd) { return write_unchanged_to(fd, bytes); });
}
