/*
 * Runs the testbench on the simulation kernel with the test unit in place of its `dut`, and turns
 * the recorded line reports into clock edges. A run selects the tables, patches the design data,
 * registers both modules from a callback and returns what the kernel and the unit recorded. The
 * lookups below work on that outcome afterwards.
 */
#include "testbench_run.h"

#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "alu_modules.h"

namespace testbench_run {

namespace {

// The testbench's design data with the test unit as its `dut`.
std::string testbench_design()
{
    // The ordered variant keeps the keys in file order when the document is dumped again.
    nlohmann::ordered_json doc =
        nlohmann::ordered_json::parse(design_run::read_file(TESTBENCH_DESIGN));
    for (auto& instance : doc["instances"])
        if (instance["name"] == "dut") instance["module"] = test_unit::registration_name;
    return doc.dump(1);
}

}  // namespace

Outcome run(const test_tables::Tables& tables, test_unit::Script unit, const Hooks& hooks)
{
    Outcome outcome;
    test_tables::use(tables);
    const std::vector<design_run::DesignFile> files{
        {"work_m_00000000002676194604_0592816393", testbench_design()},
        {test_unit::registration_name, design_run::read_file(TEST_UNIT_DESIGN)}};
    // Assigning only the base part leaves outcome.unit alone, which the unit fills while the run
    // is in progress.
    static_cast<design_run::Outcome&>(outcome) = design_run::run(
        files,
        [&] {
            test_unit::register_module(std::move(unit), outcome.unit);
            work_m_00000000002676194604_0592816393_init();
            // This comes after the testbench's init so that the hook's table is the one registered
            // last.
            if (hooks.tasks) kiv_register_subprogram_executes(hooks.tasks);
        },
        {"work_m_00000000002676194604_0592816393"}, hooks.after_assign);
    if (outcome.unit.stopped)
        ADD_FAILURE() << "the testbench did not end the run within " << test_unit::last_falling_edge
                      << " clock cycles";
    return outcome;
}

int rising_edge_at(uint64_t time)
{
    if (time == 0) return 0;
    // 390000 ps is 390 ns, and (390 + 10) / 20 gives edge 20. The division rounds down, so a
    // falling edge at 400 ns also maps to 20.
    return static_cast<int>((time / 1000 + 10) / 20);
}

std::vector<design_run::LineReport> reports_of(const design_run::Outcome& outcome, int line)
{
    std::vector<design_run::LineReport> found;
    // The path is compared too, since another source file can report the same line number.
    for (const auto& r : outcome.lines)
        if (r.line == line && std::strcmp(r.path, testbench_source) == 0) found.push_back(r);
    return found;
}

int first_edge_of(const design_run::Outcome& outcome, int line, uint64_t from)
{
    for (const auto& r : reports_of(outcome, line))
        if (r.time >= from) return rising_edge_at(r.time);
    return -1;
}

}  // namespace testbench_run
