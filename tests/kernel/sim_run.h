// sim_run.h - running a test design through the kernel's entry points.
#ifndef KELV_TEST_SIM_RUN_H
#define KELV_TEST_SIM_RUN_H

#include <functional>
#include <string>

#include "kiv.h"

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

}  // namespace kelv_test

#endif  // KELV_TEST_SIM_RUN_H
