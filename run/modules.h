#pragma once

#include <mutex>

#include "run/loaded_module.h"

namespace velnor {

// velnor-table's modules (velnor-zones.so, velnor-places.so,
// velnor-calendar.so) and their one owner, for the whole program: each is
// loaded at its first use, once whichever thread asks first (a load that
// fails is tried again at the next use), and kept until the program ends,
// so that a run that needs none of them maps none.
enum class Module { zones, places, calendar };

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
// two calls at once: the tz database's and libical's zone tables. The
// place index takes any number, and no call into it needs this.
std::mutex& module_turns(Module module);

}  // namespace velnor
