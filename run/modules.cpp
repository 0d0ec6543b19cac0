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
    std::mutex loading;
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
    // A lock, not std::call_once: an exception out of call_once crosses
    // glibc's pthread_once, whose unwinding meets the libgcc linked into
    // the tool and aborts (a load that fails under a memory limit did).
    // A load that throws leaves the slot empty, so the next use tries again.
    const std::lock_guard<std::mutex> lock(s.loading);
    if (!s.module) {
        s.module = std::make_unique<LoadedModule>(library_file_path(s.file));
    }
    return *s.module;
}

std::mutex& module_turns(Module module)
{
    return slot(module).turns;
}

}  // namespace velnor
