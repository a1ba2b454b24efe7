/*
 * Builds a test module's registration name and design-data path from its bare name, and runs one
 * design in a fixed order: initialise, set the precision unit, let the caller register, then
 * simulate.
 */
#include "sim_run.h"

#include <gtest/gtest.h>

namespace kelv_test {

std::string design_file(const std::string& name)
{
    return std::string(KELV_TEST_DESIGNS) + "/" + name;
}

void register_module(const std::string& module, const kiv_process_fn* processes,
                     const kiv_task_fn* tasks)
{
    kiv_register_didat(("test_" + module).c_str(), design_file(module + ".json").c_str());
    if (processes) kiv_register_executes(processes);
    if (tasks) kiv_register_subprogram_executes(tasks);
}

RunResult run_design(const std::function<void()>& registration)
{
    char program[] = "kernel_tests";
    char* argv[] = {program, nullptr};
    kiv_init_design(1, argv);
    kiv_register_min_prec_unit(-12);
    registration();
    // Capture starts after registration, so the notes hold what the run itself writes and nothing
    // printed earlier.
    testing::internal::CaptureStderr();
    const int status = kiv_run_simulation(1, argv);
    return {status, testing::internal::GetCapturedStderr()};
}

}  // namespace kelv_test
