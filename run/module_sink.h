#pragma once

#include "modules/module_sink_abi.h"

namespace velnor {

// The velnor_sink that gives each item a module puts, as a `const Item*`
// (`char` for a string), to `receive`, which must outlive the module's call.
template <typename Item, typename Receive>
velnor_sink sink_to(Receive& receive)
{
    return {[](void* context, const void* item) { (*static_cast<Receive*>(context))(static_cast<const Item*>(item)); },
            &receive};
}

}  // namespace velnor
