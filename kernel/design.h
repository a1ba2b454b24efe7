// design.h - an elaborated design: everything the run needs, owned in one
// place and released together.
#ifndef KELV_DESIGN_H
#define KELV_DESIGN_H

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "design_data.h"
#include "module_body.h"
#include "pair_arena.h"
#include "processes.h"
#include "signals.h"
#include "task.h"

namespace kelv {

struct InstanceInfo {
    std::string path;  // "alu_test.dut"
    const ModuleData* module;
    kiv_instance* record;
};

struct Design {
    // The values of the signals and driver buffers, those of one instance
    // side by side; first, so that it outlives what points into it.
    PairArena storage;
    std::vector<ModuleData> modules;      // in registration order
    std::vector<InstanceInfo> instances;  // parents before their children
    std::vector<std::unique_ptr<uint64_t[]>> records;
    std::deque<kiv_signal> signals;
    std::deque<kiv_process> processes;
    std::deque<kiv_net_driver> drivers;
    std::deque<kiv_task> tasks;
    std::vector<std::unique_ptr<InstanceBody>> bodies;
};

}  // namespace kelv

#endif  // KELV_DESIGN_H
