#pragma once

#include <mutex>

#include "run/loaded_module.h"

namespace velnor {

// velnor-table's modules and their one owner, for the whole program: each
// is loaded at its first use, once whichever thread asks first (a load
// that fails is tried again at the next use), and kept until the program
// ends, so that a run that needs none of them maps none. Only a heavy
// foreign library earns a module: libical, behind velnor-calendar.so, and
// Cairo with Pango, behind velnor-pdf.so. Our
// own zones and places are linked in.
enum class Module { calendar, pdf };

// The loaded `module`. Throws std::runtime_error with the loader's reason,
// which names the file, when it cannot be loaded.
const LoadedModule& loaded_module(Module module);

// The function `symbol` of `module`, loaded first when it is not yet.
// Throws as loaded_module, or when the module has no such symbol.
template <typename Function>
Function module_function(Module module, const char* symbol)
{
    return reinterpret_cast<Function>(loaded_module(module).symbol(symbol));
}

// The lock every call into `module` holds when its library cannot take
// two calls at once: libical's zone tables, fontconfig's font map.
std::mutex& module_turns(Module module);

}  // namespace velnor
