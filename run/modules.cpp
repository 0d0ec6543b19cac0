#include "run/modules.h"

#include <array>
#include <cstddef>
#include <memory>

#include "calendar_export/calendar_module_abi.h"
#include "pdf_export/pdf_module_abi.h"
#include "run/library_folder.h"

namespace velnor {

namespace {

struct ModuleSlot {
    const char* file;
    std::once_flag loaded;
    std::unique_ptr<LoadedModule> module;
    std::mutex turns;
};

ModuleSlot& slot(Module module)
{
    // In the order of Module; made once, at the first use of any.
    static std::array<ModuleSlot, 2> slots{{{kCalendarModuleFile, {}, {}, {}}, {kPdfModuleFile, {}, {}, {}}}};
    return slots[static_cast<std::size_t>(module)];
}

}  // namespace

const LoadedModule& loaded_module(Module module)
{
    ModuleSlot& s = slot(module);
    // A load that throws leaves the flag unset, so the next use tries again.
    std::call_once(s.loaded, [&s] { s.module = std::make_unique<LoadedModule>(library_file_path(s.file)); });
    return *s.module;
}

std::mutex& module_turns(Module module)
{
    return slot(module).turns;
}

}  // namespace velnor
