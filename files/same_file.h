#pragma once

#include <string>

namespace velnor {

// Whether two names, or a name and an open descriptor, are one file, so
// that one output cannot be written over another under a second spelling.

// True when `a` and `b` (UTF-8, relative to the working folder or absolute)
// name one file. When both exist: the same device and inode, whatever the
// spelling ("./t.txt", an absolute path, a symbolic or a hard link). When
// either does not: the same path once made absolute and normal, with every
// symbolic link resolved, a dangling one followed to the name it would
// create. False for an empty name.
bool same_file(const std::string& a, const std::string& b);

// True when `path` names the file open at descriptor `fd` (the same device
// and inode): "/dev/stdout" names standard output, and so does the file the
// shell sent it to. False when either cannot be looked at.
bool names_descriptor(const std::string& path, int fd);

// The absolute, normal path of the file `path` names, every symbolic link
// on the way followed (at most 40, as the kernel does), a dangling one to
// the name it would create: the file a write through the link must
// replace. "" when it cannot be resolved (links that go round).
std::string link_target(const std::string& path);

}  // namespace velnor
