// testbench_run.h - runs the testbench alu_test with the test unit as its
// `dut` and with tables of the test's choosing.
#ifndef TESTBENCH_RUN_H
#define TESTBENCH_RUN_H

#include <cstdint>
#include <string>
#include <vector>

#include "design_run.h"
#include "test_tables.h"
#include "test_unit.h"

namespace testbench_run {

// Whether the kernel wakes the monitor loop before the driver loop at a
// clock event (the order of their event records in the design data this
// test program was built with).
inline constexpr bool monitor_first = TESTBENCH_MONITOR_FIRST;

struct Outcome : design_run::Outcome {
    test_unit::Recording unit;
};

// What a test changes about a run behind the module code's back.
struct Hooks {
    design_run::AfterAssign after_assign;
    const kiv_task_fn* tasks = nullptr;  // registered in place of the testbench's task table
};

Outcome run(const test_tables::Tables& tables, test_unit::Script unit, const Hooks& hooks = {});

// Rising edge k of clk (k = 1, 2, ...) is at 20 k - 10 ns.
constexpr uint64_t rising_edge_time(int k) { return (20ull * k - 10) * 1000; }

// The rising edge at `time`, or 0 for time 0.
int rising_edge_at(uint64_t time);

// The testbench's own source reports of `line`, in order.
std::vector<design_run::LineReport> reports_of(const design_run::Outcome& outcome, int line);

// Rising edge of the first report of `line` at or after `from` (picoseconds);
// -1 if there is none.
int first_edge_of(const design_run::Outcome& outcome, int line, uint64_t from = 0);

inline constexpr const char* testbench_source = "alu/alu_test.v";

}  // namespace testbench_run

#endif  // TESTBENCH_RUN_H
