// The testbench's task calls as the kernel sees them: from the driver and
// monitor loops and from monitor_instruction, to their end and through a
// timeout, and a result of -1 passed up; the loops' line reports at each clock
// event; the element writes of the received-response tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "recorded_calls.h"
#include "testbench_run.h"

namespace alu_test {
int32_t sp_drive_instruction(kiv_instance* t, kiv_invocation* inv);
int32_t sp_monitor_instruction(kiv_instance* t, kiv_invocation* inv);
int32_t sp_end_of_test_checks(kiv_instance* t, kiv_invocation* inv);
}  // namespace alu_test

namespace {

using recorded_calls::at_edges;
using recorded_calls::join;
using recorded_calls::line;
using Expected = std::vector<std::pair<int, std::string>>;

constexpr kiv_pair one{1, 0};

// Instruction 0 (two payload words) and 1 (none) are answered at once,
// instruction 2 is not: the test starts at rising edge 20, the driver loop
// runs before the monitor loop at each clock event, and the monitor loop
// calls monitor_instruction for instruction 0 at edge 20, for 1 at 26 and for
// 2 at 31, whose timeout ends the run 1999 clock events later.
const testbench_run::Outcome& three_instructions()
{
    static const testbench_run::Outcome run = [] {
        test_tables::Tables tables;
        tables.set_instruction(0, 0x0002, {0x0011, 0x0022});
        const test_unit::Responder unit{
            [](int k) -> std::optional<test_unit::Answer> {
                if (k == 0) return test_unit::Answer{one, {0x0102, 0}, {0x0A01, 0}};
                if (k == 1) return test_unit::Answer{one, {0x0105, 0}, {0x0A5A, 0}};
                return std::nullopt;
            },
            0};
        return testbench_run::run(tables, unit);
    }();
    return run;
}
constexpr int timeout_edge = 31 + 1999;

// The calls of the task protocol: the invocation operations, the tasks'
// wait points and inputs, the finish request, and the lines of the calls, of
// what follows them and of the tasks' first statements.
bool task_protocol(const std::string& call)
{
    static const std::set<std::string> operations{"create_subprogram_invocation",
                                                  "vlog_subprogram_pushinvocation",
                                                  "vlog_subprogram_popinvocation",
                                                  "delete_subprogram_invocation",
                                                  "vlog_subprograminvocation_setJumpstate",
                                                  "vlog_subprogram_setdisablestate",
                                                  "vlog_dispose_subprogram_invocation",
                                                  "wp_set_status",
                                                  "vlog_finish",
                                                  ""};  // "": the test's own entries
    static const std::set<std::string> inputs{
        "drive_instruction_index", "monitor_instruction_index", "end_of_test_checks_unused",
        "print_failed_test_index"};
    static const std::set<int> lines{124, 147, 155, 156, 208, 273, 274, 284, 286};
    const std::string op = recorded_calls::operation(call);
    return operations.contains(op) ||
           (op == "vlogvar_assign_value" &&
            inputs.contains(recorded_calls::first_argument(call))) ||
           lines.contains(recorded_calls::testbench_line(call));
}

// A task that a loop calls: its loop's process function, its input, and
// the lines of the call, of the task's first statement and of the loop's
// statement after the call.
struct Task {
    std::string name, process, input;
    int call_line, first_line, next_line;
};
const Task drive{"drive_instruction", "Always_265_4", "drive_instruction_index", 273, 124, 274};
const Task monitor{
    "monitor_instruction", "Always_280_5", "monitor_instruction_index", 284, 147, 286};

std::string inv(int n) { return "inv" + std::to_string(n); }

// A call from a loop, as invocation n, up to the task's first statement:
// the invocation created and made current, the input assigned, the end
// point recorded at the first entry.
Expected call(int edge, const Task& t, int index, int n)
{
    return {{edge, line(t.call_line)},
            {edge, "create_subprogram_invocation(" + t.process + ", 0, inst, " + t.name +
                       ", 0, null) -> " + inv(n)},
            {edge, "vlog_subprogram_pushinvocation(" + t.name + ", " + inv(n) + ")"},
            {edge, "vlogvar_assign_value(" + t.input + ", " + recorded_calls::value(index) +
                       ", 0, 0, 32)"},
            {edge, "vlog_subprogram_setdisablestate(" + t.name + ", _)"},
            {edge, line(t.first_line)}};
}

// Invocation n arms its wait point k.
std::pair<int, std::string> wait(int edge, int n, int k)
{
    return {edge, "wp_set_status(" + inv(n) + ".wp" + std::to_string(k) + ", 1)"};
}

// The task's end point, then the call taken down and the loop going on.
Expected end(int edge, const Task& t, int n)
{
    return {{edge, "vlog_dispose_subprogram_invocation(" + inv(n) + ")"},
            {edge, "vlog_subprogram_popinvocation(" + t.name + ")"},
            {edge, "delete_subprogram_invocation(" + t.name + ", " + inv(n) + ", inst, " +
                       t.process + ", null)"},
            {edge, line(t.next_line)}};
}

// monitor_instruction (invocation `own`) calls print_failed_test as
// invocation n, up to the call point.
Expected call_from_task(int edge, int own, int index, int n)
{
    return {{edge, line(155)},
            {edge, "vlog_subprograminvocation_setJumpstate(" + inv(own) + ", Always_280_5, _)"},
            {edge, "create_subprogram_invocation(Always_280_5, 0, inst, print_failed_test, 0, " +
                       inv(own) + ") -> " + inv(n)},
            {edge, "vlog_subprogram_pushinvocation(print_failed_test, " + inv(n) + ")"},
            {edge, "vlogvar_assign_value(print_failed_test_index, " + recorded_calls::value(index) +
                       ", 0, 0, 32)"}};
}

TEST(TaskCalls, FromTheLoopsEachCallIsSetUpOnceAndTakenDownAtItsEnd)
{
    // Instruction 0: every re-entry goes straight to the task function;
    // monitor_instruction waits three times, drive_instruction once per
    // payload word and once more.
    const Expected expected =
        join({call(20, monitor, 0, 1),
              {wait(20, 1, 0)},
              call(21, drive, 0, 2),
              {wait(21, 2, 0), wait(21, 1, 0), wait(22, 2, 1), wait(22, 1, 1), wait(23, 2, 1)},
              end(23, monitor, 1),
              end(24, drive, 2)});
    EXPECT_EQ(at_edges(three_instructions(), 0, 25, task_protocol), at_edges(expected));
}

TEST(TaskCalls, AtATimeoutMonitorInstructionCallsPrintFailedTestAndFinishes)
{
    // Instruction 2: monitor_instruction waits at its wait point 0 until the
    // 2000th sample, then calls print_failed_test, requests the finish and
    // waits again; nothing runs after that.
    Expected expected = join({call(31, monitor, 2, 5),
                              {wait(31, 5, 0)},
                              call(32, drive, 2, 6),
                              {wait(32, 6, 0), wait(32, 5, 0)},
                              end(33, drive, 6)});
    for (int edge = 33; edge < timeout_edge; ++edge) expected.push_back(wait(edge, 5, 0));
    expected = join({expected,
                     call_from_task(timeout_edge, 5, 2, 7),
                     {{timeout_edge, line(208)},
                      {timeout_edge, "vlog_subprogram_popinvocation(print_failed_test)"},
                      {timeout_edge,
                       "delete_subprogram_invocation(print_failed_test, inv7, inst, "
                       "Always_280_5, inv5)"},
                      {timeout_edge, line(156)},
                      {timeout_edge, "vlog_finish(1)"},
                      wait(timeout_edge, 5, 0)}});
    EXPECT_EQ(at_edges(three_instructions(), 31, timeout_edge + 1, task_protocol),
              at_edges(expected));
}

// A task function that notes its result and whether it kept its resume point.
template <int32_t (*Task)(kiv_instance*, kiv_invocation*)>
int32_t noting_its_result(kiv_instance* t, kiv_invocation* inv)
{
    const uint32_t resume = inv->resume;
    const int32_t result = Task(t, inv);
    design_run::note("returned " + std::to_string(result) +
                     (inv->resume == resume ? ", resume point kept" : ", resume point changed"));
    return result;
}

// In place of print_failed_test: ends the run with this activation and
// passes -1 up.
int32_t passing_up(kiv_instance*, kiv_invocation*)
{
    kiv_vlog_finish(1);
    return -1;
}

TEST(TaskCalls, MinusOneFromTheCalledTaskIsPassedUpAtOnce)
{
    const kiv_task_fn tasks[4] = {alu_test::sp_drive_instruction,
                                  noting_its_result<alu_test::sp_monitor_instruction>,
                                  alu_test::sp_end_of_test_checks, passing_up};
    const auto run =
        testbench_run::run({}, test_unit::silent, {.after_assign = {}, .tasks = tasks});
    // monitor_instruction for instruction 0 from edge 20: no pop, no delete,
    // no resume point stored; the monitor loop takes it as a suspension.
    constexpr int edge = 20 + 1999;
    const Expected expected =
        join({call_from_task(edge, 1, 0, 3),
              {{edge, "vlog_finish(1)"}, {edge, "returned -1, resume point kept"}}});
    EXPECT_EQ(at_edges(run, edge, edge + 1, task_protocol), at_edges(expected));
    EXPECT_EQ(run.out, "[TIMEOUT]Test 0 timedout after 2000cc\n");
}

TEST(LoopLines, EachClockEventReportsTheLinesOfWhatRuns)
{
    // The testbench's reports but the clock's and the bus assignments', per
    // clock event: the loops idle before the test starts (19), instruction 0
    // taken up (20), driven and captured (21 to 24), the driver loop idle
    // with the done mark set and the monitor loop moving on (25).
    const std::map<int, std::vector<int>> expected{
        {19, {252, 266, 267, 269, 265, 281, 282, 280}},
        {20,
         {254, 260, 266, 267, 269, 270, 271, 272, 281, 282, 283, 284, 147, 148, 149, 150, 151, 152,
          158}},
        {21, {273, 124, 125, 128, 129, 130, 132, 150, 151, 152, 158}},
        {22, {134, 135, 135, 136, 137, 138, 161, 163}},
        {23, {135, 136, 137, 138, 164, 286, 287}},
        {24, {135, 141, 142, 274, 265, 289}},
        {25, {266, 267, 269, 265, 290, 290, 291, 292, 298, 299, 280}},
    };
    std::map<int, std::vector<int>> reported;
    for (const design_run::Call& c : three_instructions().calls) {
        const int edge = testbench_run::rising_edge_at(c.time);
        const int n = recorded_calls::testbench_line(c.text);
        if (expected.contains(edge) && n > 0 && n != 310 && (n < 314 || n > 316))
            reported[edge].push_back(n);
    }
    EXPECT_EQ(reported, expected);
}

// The bit range of element k of a table of 16-bit words, from its integer
// index (32 bits, kind 1).
std::string bounds_of(int k)
{
    using recorded_calls::value;
    return "vlog_generic_convert_array_indices(_, _, elem16, [0:999], 2, 1, " + value(k) +
           ", 32, 1) -> " + value(16 * k + 15) + ", " + value(16 * k);
}

TEST(ElementWrites, TheClearingLoopWritesZeroAndTheMonitorTheResponse)
{
    const auto& run = three_instructions();
    const auto element_write = [](const std::string& call) {
        const std::string op = recorded_calls::operation(call);
        const std::string first = recorded_calls::first_argument(call);
        return op == "vlog_generic_convert_array_indices" ||
               (op == "vlogvar_assign_value" &&
                (first == "recv_header" || first == "recv_payload"));
    };

    // Time 0, from the clearing loop's first write on: element k of each
    // table cleared.
    Expected cleared;
    for (int k = 0; k < 1000; ++k) {
        const std::string convert = bounds_of(k);
        const std::string at = ", 0x0, 0, " + std::to_string(16 * k) + ", 16)";
        cleared.insert(cleared.end(), {{0, line(117)},
                                       {0, convert},
                                       {0, "vlogvar_assign_value(recv_header" + at},
                                       {0, line(118)},
                                       {0, convert},
                                       {0, "vlogvar_assign_value(recv_payload" + at}});
    }
    std::vector<std::string> time_0 = at_edges(run, 0, 0, [&](const std::string& call) {
        const int n = recorded_calls::testbench_line(call);
        return n == 117 || n == 118 || element_write(call);
    });
    time_0.erase(time_0.begin(), std::find(time_0.begin(), time_0.end(), "0: " + line(117)));
    EXPECT_EQ(time_0, at_edges(cleared));

    // Instruction 1's response: the header at edge 28, the payload word at 29.
    const Expected stored{
        {28, bounds_of(1)},
        {28, "vlogvar_assign_value(recv_header, 0x105, 0, 16, 16)"},
        {29, bounds_of(1)},
        {29, "vlogvar_assign_value(recv_payload, 0xa5a, 0, 16, 16)"},
    };
    EXPECT_EQ(at_edges(run, 28, 29, element_write), at_edges(stored));
}

}  // namespace
