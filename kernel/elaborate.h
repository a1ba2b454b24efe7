// elaborate.h - builds the instance tree of a design from its registered tops.
#ifndef KELV_ELABORATE_H
#define KELV_ELABORATE_H

#include "design.h"
#include "registry.h"

namespace kelv {

// Builds every instance below the registered tops into `design`, whose
// modules are read already (design.modules[i] is registry.modules[i]), and
// queues every process for time 0. Throws DesignDataError for a mismatch
// between the design data and the registration or between modules, and
// std::runtime_error for a registration without a file to blame.
void elaborate(Design& design, const Registry& registry);

}  // namespace kelv

#endif  // KELV_ELABORATE_H
