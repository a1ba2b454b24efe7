// processes.h - the kernel side of process blocks and driver records.
#ifndef KELV_PROCESSES_H
#define KELV_PROCESSES_H

#include "kiv.h"
#include "scheduler.h"

// One process of one instance: a call of its process function is one
// activation, which the scheduler makes itself.
struct kiv_process final : kelv::Work {
    kiv_process() = default;
    // The process function `f` of the instance record `inst`: the scheduler
    // calls f(inst) itself.
    kiv_process(kiv_process_fn f, kiv_instance* inst) : function(f), instance(inst)
    {
        call_directly(f, inst);
    }

    const kiv_process_fn function = nullptr;
    kiv_instance* const instance = nullptr;

    void run() override { function(instance); }
};

// A continuous assignment's driver: its value buffer and the net it drives.
struct kiv_net_driver {
    kiv_signal* net = nullptr;
    kiv_var buffer{};  // its value in the design's storage
};

#endif  // KELV_PROCESSES_H
