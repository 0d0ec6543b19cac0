#pragma once

#include <string>
#include <string_view>

#include "files/file_descriptor.h"

namespace velnor {

// Text output to a descriptor with Windows line ends: every "\n" written
// reaches the file as "\r\n", as a text-mode file would write it.
//
// Failures are file errors and arrive as std::system_error carrying the
// system's errno (its what() says which call failed and why).

// Writes all of `bytes` to the open descriptor `fd`, unchanged. Throws
// std::system_error carrying errno when a write fails; what reached the file
// before stays there.
void write_unchanged(int fd, std::string_view bytes);

// Writes all of `text` to the open descriptor `fd`, each "\n" as "\r\n".
// Throws std::system_error when a write fails (disk full, closed pipe...);
// what reached the file before stays there.
void write_text(int fd, std::string_view text);

// Text for a descriptor, collected and written in large blocks; each "\n"
// reaches the file as "\r\n". A run writes a year through one writer
// with a few system calls instead of one per line.
class TextWriter {
public:
    explicit TextWriter(int fd) : fd_(fd) {}

    // Adds `text`; writes out a block once enough has gathered. Throws
    // std::system_error when that write fails: nothing more is written.
    void write(std::string_view text);

    // Writes out what has gathered. Throws std::system_error on failure.
    void flush();

private:
    static constexpr std::size_t kBlockBytes = 1 << 16;

    int fd_;
    std::string pending_;
};

// An output file held for one run. A regular file (or a new one) is
// written into a hidden temporary file beside it and renamed over it when
// closed, so that a full disk, a size limit or a kill part way leaves the
// earlier file whole; through a symbolic link, the file the link names is
// replaced and the link kept. A device or a pipe (/dev/stdout, a FIFO, what
// a path under /dev or /proc names) is written directly, and so is a file
// of several hard links, whose other names a rename would part from it.
class OutputFile {
public:
    // Opens `path` (UTF-8, any file name) for writing as above; an existing
    // file is opened too (write-only, never emptied) and locked
    // exclusively without waiting (lock_file: a flock and a record lock)
    // for as long as the run writes. Throws std::system_error when it
    // cannot be opened (a named pipe without a reader included: ENXIO,
    // never a wait; links that go round: ELOOP), the temporary file cannot
    // be made, or another open file holds a lock on it, a flock or an
    // fcntl/lockf lock (EWOULDBLOCK); a locked file is left untouched.
    explicit OutputFile(const std::string& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file when close() has not put it in place.
    ~OutputFile();

    int descriptor() const { return temporary_.valid() ? temporary_.get() : file_.get(); }

    // Closes the file, and renames the temporary one into place. Throws
    // std::system_error when the close or the rename fails (the temporary
    // file is then removed, and the earlier file stays as it was); the
    // descriptors are released either way.
    void close();

private:
    FileDescriptor file_;       // the file itself when it exists: locked, or written directly
    FileDescriptor temporary_;  // the temporary file written instead, if any
    std::string temporary_path_;
    std::string target_;  // the file the temporary one replaces
};

}  // namespace velnor
