#include "run/library_folder.h"

#include <filesystem>
#include <system_error>

namespace velnor {

namespace {

constexpr std::string_view kLibraryFolder = "../lib/velnor";

}  // namespace

std::string library_file_path(std::string_view file)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc, the installed place.
    const std::filesystem::path folder = error ? std::filesystem::path("/usr/bin") : program.parent_path();
    return (folder / kLibraryFolder / file).lexically_normal().string();
}

}  // namespace velnor
