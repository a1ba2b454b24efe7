// sim_run.h - running a test design through the kernel's entry points.
#ifndef KELV_TEST_SIM_RUN_H
#define KELV_TEST_SIM_RUN_H

#include <functional>
#include <string>

#include "kiv.h"
#include "kiv_forms.h"
#include "kiv_inline.h"

namespace kelv_test {

struct RunResult {
    int status;
    std::string notes;  // what the kernel wrote on standard error
};

// The path of a design-data file of tests/kernel/designs.
std::string design_file(const std::string& name);

// Registers a module whose design data is designs/<module>.json, under the
// registration name "test_<module>" that the file carries.
void register_module(const std::string& module, const kiv_process_fn* processes = nullptr,
                     const kiv_task_fn* tasks = nullptr);

// Starts a fresh design, calls `registration`, runs the simulation and
// returns its status and notes.
RunResult run_design(const std::function<void()>& registration);

// A test module's clock process: its first run leaves `Clk` alone, then it
// inverts it every 10 ns.
template <kiv_at<kiv_process_block> Process, kiv_at<kiv_var> Clk>
void clock_process(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, Process);
    if (self->resume == 1) {
        const kiv_pair next = kiv::bit_not(kiv_rec(inst, Clk)->value[0]);
        kiv::assign(kiv_rec(inst, Clk), &next, 1);
    }
    kiv_process_wait(self, 10000);
    self->resume = 1;
}

}  // namespace kelv_test

#endif  // KELV_TEST_SIM_RUN_H
