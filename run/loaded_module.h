#pragma once

#include <string>

namespace velnor {

// A module of velnor-table (a shared object of its own, in lib/velnor/
// beside the tool's bin/: library_folder.h), loaded when an option needs
// it and unloaded when this goes out of scope.

class LoadedModule {
public:
    // Loads the module at `path`. Throws std::runtime_error naming the path
    // and the loader's reason when it cannot.
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // The function or object `name` of the module. Throws
    // std::runtime_error when the module has none.
    void* symbol(const char* name) const;

private:
    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace velnor
