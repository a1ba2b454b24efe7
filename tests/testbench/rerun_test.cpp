// The re-run branches: rerun_mode set to 1 (and rerun_index chosen) right
// after the reset-and-start sequence has cleared it, so the driver loop
// copies rerun_index into instr_index at every wake-up and the monitor loop
// and end_of_test_checks check that one instruction, then end the run.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "layout/alu_test.h"
#include "recorded_calls.h"
#include "signals.h"
#include "testbench_run.h"

namespace {

namespace L = alu_test_layout;
using recorded_calls::join;
using recorded_calls::line;

// After line 254's rerun_mode = 0: rerun_mode = 1, rerun_index = `index`.
design_run::AfterAssign rerun(int index)
{
    return [index](kiv_var* var) {
        if (var->signal->name != "alu_test.rerun_mode" || var->value[0].value != 0) return;
        auto* t = reinterpret_cast<kiv_instance*>(reinterpret_cast<unsigned char*>(var) -
                                                  L::rerun_mode.offset);
        design_run::set_variable(var, {1, 0}, 1);
        design_run::set_variable(kiv_rec(t, L::rerun_index), {static_cast<uint32_t>(index), 0}, 32);
    };
}

struct RerunCase {
    const char* name;
    int index;
    std::string report;
    std::vector<std::string> tail;  // from the monitor loop's line 290 to the end of the run
};

// The checks of the one instruction of rerun_index, with `verdict` between
// the header check and the end of the pass.
std::vector<std::string> checks(const std::string& index, const std::vector<std::string>& verdict)
{
    return join<std::string>(
        {{line(170), line(171), line(171), "vlogvar_assign_value(i, 0x0, 0, 0, 32)", line(172),
          line(173), line(174), "vlogvar_assign_value(i, " + index + ", 0, 0, 32)", line(175),
          "vlogvar_assign_value(check_error, 0x0, 0, 0, 1)", line(176)},
         verdict,
         {line(200), line(201), "vlogvar_assign_value(i, 0x3e8, 0, 0, 32)", line(171),
          "vlogvar_assign_value(i, 0x3e9, 0, 0, 32)", line(203)}});
}

const std::vector<std::string> call_checks{
    "create_subprogram_invocation(Always_280_5, 0, inst, end_of_test_checks, 0, null) -> inv3",
    "vlog_subprogram_pushinvocation(end_of_test_checks, inv3)",
    "vlogvar_assign_value(end_of_test_checks_unused, 0x0, 0, 0, 32)"};
const std::vector<std::string> end_checks{
    "vlog_subprogram_popinvocation(end_of_test_checks)",
    "delete_subprogram_invocation(end_of_test_checks, inv3, inst, Always_280_5, null)"};

const RerunCase rerun_cases[] = {
    // Below 999: the re-run branch of line 291, the finish request, the
    // marks cleared.
    {"instruction 3, passed", 3,
     "[TEST PASSED] Instruction 3 was checked correctly\nPassing rate: 1/1000\n",
     join<std::string>({{line(290), line(290), line(291), line(294), line(295)},
                        call_checks,
                        checks("0x3", {line(180), line(184), line(184), line(185), line(186),
                                       "vlogvar_assign_value(passed_count, 0x1, 0, 0, 32)"}),
                        end_checks,
                        {line(296), "vlog_finish(1)", line(298),
                         "vlogvar_assign_value(instr_driven, 0x0, 0, 0, 1)", line(299),
                         "vlogvar_assign_value(instr_in_flight, 0x0, 0, 0, 1)", line(280)}})},
    // 999: the final branch, the marks left set.
    {"instruction 999, failed", 999,
     "Mismatch expected payload 0xbad, received payload 0x0\n"
     "[TEST FAILED] Check failed for instruction 999 Rerun with:\n"
     "failed_test_header = {16'h900};\n"
     "failed_test_payload = { 0 };\n"
     "Passing rate: 0/1000\n",
     join<std::string>(
         {{line(290), line(302), line(303)},
          call_checks,
          checks(
              "0x3e7",
              {line(180), line(180), line(181), line(182),
               "vlogvar_assign_value(check_error, 0x1, 0, 0, 1)", line(184), line(189), line(190),
               line(191), line(193), "vlogvar_assign_value(payload_text, 0x7b203020, 0, 0, 8000)",
               line(194), line(194), "vlogvar_assign_value(j, 0x0, 0, 0, 32)", line(196),
               "vlogvar_assign_value(payload_text, 0x30207d3b, 0, 0, 8000)", line(197)}),
          end_checks,
          {line(304), "vlog_finish(1)", line(280)}})},
};

TEST(RerunBranches, CheckTheOneInstructionOfRerunIndexAndEndTheRun)
{
    for (const RerunCase& c : rerun_cases) {
        SCOPED_TRACE(c.name);
        test_tables::Tables tables;
        tables.set_instruction(999, 0x0900, {});
        tables.exp_payload[999] = {0x0BAD, 0};
        const test_unit::Responder unit{
            [](int) {
                return std::optional(test_unit::Answer{{1, 0}, {0, 0}, {0, 0}});
            },
            0};
        const auto run =
            testbench_run::run(tables, unit, {.after_assign = rerun(c.index), .tasks = {}});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.report);

        std::vector<std::string> tail;
        bool from_290 = false;
        for (const design_run::Call& call : run.calls) {
            const int n = recorded_calls::testbench_line(call.text);
            const std::string op = recorded_calls::operation(call.text);
            from_290 = from_290 || n == 290;
            if (from_290 && (n > 0 || op == "vlogvar_assign_value" || op == "vlog_finish" ||
                             op.find("subprogram") != std::string::npos))
                tail.push_back(call.text);
        }
        EXPECT_EQ(tail, c.tail);

        // From the test's start on, every wake-up of the driver loop copies
        // rerun_index into instr_index, and both tasks take it as their input.
        const std::string index = recorded_calls::value(c.index);
        std::vector<std::string> copies, inputs;
        for (const design_run::Call& call : run.calls) {
            if (testbench_run::rising_edge_at(call.time) < 20) continue;
            const int n = recorded_calls::testbench_line(call.text);
            const std::string first = recorded_calls::first_argument(call.text);
            if (n == 267 || n == 268 || first == "instr_index") copies.push_back(call.text);
            if (first.ends_with("instruction_index")) inputs.push_back(call.text);
        }
        const std::array<std::string, 3> copy{
            line(267), line(268), "vlogvar_assign_value(instr_index, " + index + ", 0, 0, 32)"};
        ASSERT_GE(copies.size(), 2 * copy.size());
        for (std::size_t k = 0; k < copies.size(); ++k) EXPECT_EQ(copies[k], copy[k % 3]) << k;
        EXPECT_EQ(inputs,
                  (std::vector<std::string>{
                      "vlogvar_assign_value(monitor_instruction_index, " + index + ", 0, 0, 32)",
                      "vlogvar_assign_value(drive_instruction_index, " + index + ", 0, 0, 32)"}));
    }
}

}  // namespace
