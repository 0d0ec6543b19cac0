#include "files/same_file.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace velnor {

namespace {

namespace fs = std::filesystem;

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

bool same_inode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The absolute, normal path `path` leads to, links resolved. weakly_canonical
// resolves the part that exists; a dangling link at the end is followed by
// hand, because opening it would create the file it points to.
fs::path resolved_path(const fs::path& path)
{
    std::error_code error;
    fs::path current = fs::absolute(path, error);
    for (int hop = 0;; ++hop) {
        current = fs::weakly_canonical(current, error);
        // A name that does not exist reports ENOENT here: it is no link.
        std::error_code no_status;
        if (error || !fs::is_symlink(fs::symlink_status(current, no_status))) {
            break;
        }
        if (hop == kMaxLinkHops) {
            return fs::path();  // the links go round
        }
        const fs::path target = fs::read_symlink(current, error);
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return error ? fs::path() : current;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) {
        return false;
    }
    struct stat status_a {};
    struct stat status_b {};
    if (::stat(a.c_str(), &status_a) == 0 && ::stat(b.c_str(), &status_b) == 0) {
        return same_inode(status_a, status_b);
    }
    const fs::path resolved_a = resolved_path(a);
    return !resolved_a.empty() && resolved_a == resolved_path(b);
}

std::string link_target(const std::string& path)
{
    return path.empty() ? std::string() : resolved_path(path).string();
}

bool names_descriptor(const std::string& path, int fd)
{
    struct stat named {};
    struct stat open {};
    return !path.empty() && ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && same_inode(named, open);
}

}  // namespace velnor
