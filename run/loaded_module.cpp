#include "run/loaded_module.h"

#include <stdexcept>

#include <dlfcn.h>

namespace velnor {

LoadedModule::LoadedModule(const std::string& path) : path_(path)
{
    // RTLD_LOCAL: the module's C++ runtime stays its own and never meets
    // the copy linked into the tool.
    // Kept mapped after dlclose: a library it pulled in may still have
    // exit handlers or caches of its own that name its code.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        throw std::runtime_error(reason != nullptr ? reason : path);
    }
}

LoadedModule::~LoadedModule()
{
    if (handle_ != nullptr) {
        ::dlclose(handle_);
    }
}

void* LoadedModule::symbol(const char* name) const
{
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) {
        throw std::runtime_error(path_ + ": no " + name);
    }
    return address;
}

}  // namespace velnor
