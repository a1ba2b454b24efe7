// The testbench's processes and tasks against the test unit: clock, reset
// and start, the clearing loop, the instruction bus, response capture and its
// timeout, the re-run text, the end-of-test report, and the hand-off between
// the driver and monitor loops in the kernel's order of this test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "signals.h"
#include "testbench_run.h"

namespace {

using test_unit::Answer;
using test_unit::BusSample;
using test_unit::Output;
using testbench_run::first_edge_of;
using testbench_run::monitor_first;
using testbench_run::reports_of;
using testbench_run::rising_edge_at;
using testbench_run::rising_edge_time;

constexpr kiv_pair zero{0, 0};
constexpr kiv_pair one{1, 0};
constexpr kiv_pair x{1, 1};
constexpr kiv_pair z{0, 1};
constexpr kiv_pair x16{0xFFFF, 0xFFFF};
constexpr kiv_pair z16{0, 0xFFFF};

bool same(kiv_pair a, kiv_pair b) { return a.value == b.value && a.unknown == b.unknown; }

// The test starts at the 20th rising edge; the driver loop takes instruction
// 0 up then, and the monitor loop in the same clock event when the kernel
// runs it after the driver loop, else one clock event later.
constexpr int test_start = 20;
constexpr int first_monitor_call = monitor_first ? test_start + 1 : test_start;

std::string timeout_line(int i)
{
    return "[TIMEOUT]Test " + std::to_string(i) + " timedout after 2000cc\n";
}

// A unit whose resp_valid is `valid` from falling edge `from` on and a known
// 0 before, with resp_data 0.
test_unit::Script valid_from(int from, kiv_pair valid)
{
    return [=](const BusSample& s) { return Output{s.falling_edge >= from ? valid : zero, zero}; };
}

// The testbench's own line reports from the first report of `line` on.
std::vector<int> testbench_lines_from(const design_run::Outcome& run, int line)
{
    std::vector<int> lines;
    for (const auto& r : run.lines)
        if (std::strcmp(r.path, testbench_run::testbench_source) == 0 &&
            (!lines.empty() || r.line == line))
            lines.push_back(r.line);
    return lines;
}

std::vector<int> first_of(const std::vector<int>& lines, std::size_t n)
{
    return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(n, lines.size()))};
}

std::vector<int> last_of(const std::vector<int>& lines, std::size_t n)
{
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

void append(std::vector<int>& lines, std::initializer_list<int> more)
{
    lines.insert(lines.end(), more);
}

TEST(Clock, RisesEvery20nsFrom10nsAndReportsItsLine)
{
    const auto run = testbench_run::run({}, test_unit::silent);
    ASSERT_GE(run.unit.clock.size(), 100u);
    for (std::size_t k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(run.unit.clock[k].time, (10 + 10 * k) * 1000);
        EXPECT_TRUE(same(run.unit.clock[k].value, k % 2 == 0 ? one : zero));
    }
    // Once before its first delay, then before each inversion and each delay.
    std::map<uint64_t, int> per_time;
    for (const auto& r : reports_of(run, 310)) ++per_time[r.time];
    EXPECT_EQ(per_time[0], 1);
    EXPECT_EQ(per_time[10000], 2);
    EXPECT_EQ(per_time[20000], 2);
}

// clk made x or z behind the clock's back, right after its inversion at
// 40 ns: every later inversion gives x.
TEST(Clock, AnUnknownClockBecomesXAndStaysX)
{
    for (const kiv_pair unknown : {x, z}) {
        SCOPED_TRACE(unknown.value ? "x" : "z");
        int writes = 0;  // of clk: the sequence's at time 0, then one per inversion
        const auto spoil = [&](kiv_var* var) {
            if (var->signal->name != "alu_test.clk") return;
            ++writes;
            if (writes == 5) design_run::set_variable(var, unknown, 1);
            if (writes == 9) kiv_vlog_finish(1);
        };
        const auto run =
            testbench_run::run({}, test_unit::silent, {.after_assign = spoil, .tasks = {}});
        std::vector<std::string> written;
        for (const auto& c : run.calls)
            if (c.text.starts_with("vlogvar_assign_value(clk, ")) written.push_back(c.text);
        const auto write = [](const char* value) {
            return "vlogvar_assign_value(clk, " + std::string(value) + ", 0, 0, 1)";
        };
        EXPECT_EQ(written,
                  (std::vector<std::string>{write("0x0"), write("0x1"), write("0x0"), write("0x1"),
                                            write("0x0"), write("0x1/0x1"), write("0x1/0x1"),
                                            write("0x1/0x1"), write("0x1/0x1")}));
    }
}

TEST(ResetAndStart, ResetFallsAt170nsRisesAt190nsTestStartsAt390ns)
{
    const auto run = testbench_run::run({}, test_unit::silent);

    ASSERT_EQ(run.unit.reset.size(), 2u);
    EXPECT_EQ(run.unit.reset[0].time, 170000u);
    EXPECT_TRUE(same(run.unit.reset[0].value, zero));
    EXPECT_EQ(run.unit.reset[1].time, 190000u);
    EXPECT_TRUE(same(run.unit.reset[1].value, one));
    for (const BusSample& s : run.unit.bus) {  // 1 from time 0, before the first falling edge
        SCOPED_TRACE(s.falling_edge);
        EXPECT_TRUE(same(s.rst_n, s.falling_edge == 9 ? zero : one));
    }

    // Each statement of the sequence at its clock event (0: time 0).
    std::vector<std::pair<int, int>> expected{{235, 0}, {236, 0}, {237, 0}, {238, 0},
                                              {239, 0}, {240, 0}, {242, 0}, {243, 0}};
    for (int e = 1; e <= 8; ++e) expected.push_back({243, e});
    expected.insert(expected.end(),
                    {{244, 9}, {246, 9}, {247, 9}, {249, 10}, {251, 10}, {252, 10}});
    for (int e = 11; e <= 19; ++e) expected.push_back({252, e});
    expected.insert(expected.end(), {{254, 20}, {260, 20}});
    std::vector<std::pair<int, int>> reported;
    for (const auto& r : run.lines)
        if (r.line >= 235 && r.line <= 260 &&
            std::strcmp(r.path, testbench_run::testbench_source) == 0)
            reported.push_back({r.line, rising_edge_at(r.time)});
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(reports_of(run, 260).front().time, 390000u);
}

TEST(ClearingLoop, RunsAtTime0With4003LineReports)
{
    const auto run = testbench_run::run({}, test_unit::silent);
    ASSERT_EQ(reports_of(run, 114).size(), 1u);
    EXPECT_EQ(reports_of(run, 114).front().time, 0u);

    std::vector<int> expected{114, 115, 115};
    for (int pass = 0; pass < 1000; ++pass) append(expected, {116, 117, 118, 115});
    const auto lines = testbench_lines_from(run, 114);
    EXPECT_EQ(first_of(lines, expected.size()), expected);
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_NE(lines[expected.size()], 116);  // the 1001st test ended the loop
}

TEST(InstructionBus, UnitSeesHeaderThenPayloadLenWordsThenIdleBus)
{
    struct Case {
        const char* name;
        uint16_t header;
        std::vector<uint16_t> words;  // those from payload_len on must not be sent
        int payload_len;
        // Unknown bits of the header and the words, which the bus carries.
        uint16_t header_unknown = 0;
        std::vector<uint16_t> words_unknown = {};
    };
    std::vector<uint16_t> sixty_four;
    for (uint16_t k = 0; k < 63; ++k) sixty_four.push_back(0x100 + k);
    sixty_four.push_back(0xDEAD);
    const std::vector<Case> cases{
        {"no payload word", 0x0000, {0x0055}, 0},
        {"one payload word", 0x0501, {0x01BB, 0x0077}, 1},
        {"63 payload words", 0x093F, sixty_four, 63},
        {"x and z bits above payload_len and in a word", 0xA501, {0x01B0}, 1, 0xF000, {0x000F}},
        {"an unknown bit in payload_len", 0x0003, {0x0073, 0x0069, 0x00C6}, 0, 0x0002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_tables::Tables tables;
        tables.set_instruction(0, c.header, c.words);
        tables.set_unknown(0, c.header_unknown, c.words_unknown);
        const auto run = testbench_run::run(tables, test_unit::silent);

        // Instruction 0 goes out from the 21st rising edge; the unit samples
        // the bus at the falling edge after each rising edge.
        const int header_edge = test_start + 1;
        for (const BusSample& s : run.unit.bus) {
            if (s.falling_edge > header_edge + c.payload_len + 5) break;
            SCOPED_TRACE(s.falling_edge);
            const int word = s.falling_edge - header_edge - 1;
            if (s.falling_edge == header_edge) {
                EXPECT_TRUE(same(s.valid, one));
                EXPECT_TRUE(same(s.start, one));
                EXPECT_TRUE(same(s.data, {c.header, c.header_unknown}));
            } else if (word >= 0 && word < c.payload_len) {
                const uint16_t unknown = word < static_cast<int>(c.words_unknown.size())
                                             ? c.words_unknown[word]
                                             : uint16_t{0};
                EXPECT_TRUE(same(s.valid, one));
                EXPECT_TRUE(same(s.start, zero));
                EXPECT_TRUE(same(s.data, {c.words[word], unknown}));
            } else {
                EXPECT_TRUE(same(s.valid, zero));
                EXPECT_TRUE(same(s.start, zero));
                EXPECT_TRUE(same(s.data, zero));
            }
        }
    }
}

TEST(ResponseCapture, TimeoutAtThe2000thKnownZeroSampleOnly)
{
    struct Case {
        const char* name;
        int first_sample;  // the first sample of resp_valid that is not a known 0
        kiv_pair valid;
        bool captured;
    };
    const std::vector<Case> cases{
        {"a known 1 at the 2000th sample", 2000, one, true},
        {"a known 1 only at the 2001st sample", 2001, one, false},
        {"x at the first sample", 1, x, true},
        {"z at the first sample", 1, z, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sample s is taken at rising edge first_monitor_call + s - 1, so the
        // unit drives resp_valid from the falling edge before it.
        const auto run =
            testbench_run::run({}, valid_from(first_monitor_call + c.first_sample - 2, c.valid));
        EXPECT_EQ(run.status, 0);
        const int last_sample_edge = first_monitor_call + c.first_sample - 1;
        // Only the known-0 samples count down: instructions after a captured
        // one see resp_valid not a known 0 at their first sample.
        const int decrements = static_cast<int>(reports_of(run, 151).size());
        if (c.captured) {
            EXPECT_EQ(first_edge_of(run, 161), last_sample_edge);
            EXPECT_EQ(decrements, c.first_sample - 1);
            EXPECT_EQ(run.out.find("[TIMEOUT]"), std::string::npos);
            // resp_valid stays so: every later instruction is captured at once.
            EXPECT_TRUE(run.out.ends_with("Passing rate: 1000/1000\n"));
        } else {
            EXPECT_EQ(reports_of(run, 154).at(0).time, rising_edge_time(first_monitor_call + 1999));
            EXPECT_EQ(decrements, 2000);
            EXPECT_EQ(first_edge_of(run, 161), -1);
            EXPECT_TRUE(run.out.starts_with(timeout_line(0)));
        }
    }
}

TEST(RerunText, TimeoutPrintsTheInstructionsHeaderAndPayloadWords)
{
    struct Case {
        const char* name;
        uint16_t header;
        std::vector<uint16_t> words;
        std::string header_line, payload_line;
    };
    std::vector<uint16_t> longest(63, 0x01FF);
    longest.push_back(0xDEAD);
    std::string longest_line = "failed_test_payload = { 0 ";
    for (int k = 0; k < 63; ++k) longest_line += " ,16'h1ff";
    longest_line += "};";
    const std::vector<Case> cases{
        {"three words",
         0x0003,
         {0x0073, 0x0069, 0x00C6},
         "failed_test_header = {16'h3};",
         "failed_test_payload = { 0  ,16'h73 ,16'h69 ,16'hc6};"},
        {"no word", 0x0000, {}, "failed_test_header = {16'h0};", "failed_test_payload = { 0 };"},
        {"zero words listed",
         0x0905,
         {0x0007, 0x01BB},
         "failed_test_header = {16'h905};",
         "failed_test_payload = { 0  ,16'h7 ,16'h1bb ,16'h0 ,16'h0 ,16'h0};"},
        {"63 words of three digits", 0x003F, longest, "failed_test_header = {16'h3f};",
         longest_line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_tables::Tables tables;
        tables.set_instruction(0, c.header, c.words);
        const auto run = testbench_run::run(tables, test_unit::silent);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, timeout_line(0) + c.header_line + "\n" + c.payload_line + "\n");
        // The display, print_failed_test's statements, the finish request and
        // the wait after it; nothing runs after that.
        std::vector<int> expected{154, 155, 208, 209, 211, 212, 212};
        for (int k = 0; k < (c.header & 0x3F); ++k) append(expected, {213, 212});
        append(expected, {214, 215, 156, 158});
        EXPECT_EQ(testbench_lines_from(run, 154), expected);
        EXPECT_EQ(
            design_run::reported_lines_without_statement(run, testbench_run::testbench_source),
            std::vector<int>{});
    }
}

TEST(EndOfTestChecks, ReportsMismatchesVerdictsRerunTextsAndPassingRate)
{
    struct Case {
        int i;
        uint16_t header;
        std::vector<uint16_t> words;
        kiv_pair expected_header, expected_payload;
        Answer answer;
        std::vector<std::string> lines;  // what the report prints for it
    };
    const std::string x_digits = "xxxx", z_digits = "zzzz";  // %0x of 16 x or z bits
    const std::vector<Case> cases{
        {0,
         0x0003,
         {0x0073, 0x0069, 0x00C6},
         zero,
         {0x01A2, 0},
         {one, zero, {0x00A2, 0}},
         {"Mismatch expected payload 0x1a2, received payload 0xa2",
          "[TEST FAILED] Check failed for instruction 0 Rerun with:",
          "failed_test_header = {16'h3};", "failed_test_payload = { 0  ,16'h73 ,16'h69 ,16'hc6};"}},
        {2,
         0x0101,
         {0x0005},
         one,
         {5, 0},
         {one, {0x11, 0}, {5, 0}},
         {"Mismatch expected header 0x1, received header 0x11",
          "[TEST FAILED] Check failed for instruction 2 Rerun with:",
          "failed_test_header = {16'h101};", "failed_test_payload = { 0  ,16'h5};"}},
        {3,
         0x0000,
         {},
         zero,
         zero,
         {one, zero, x16},
         {"Mismatch expected payload 0x0, received payload 0x" + x_digits,
          "[TEST FAILED] Check failed for instruction 3 Rerun with:",
          "failed_test_header = {16'h0};", "failed_test_payload = { 0 };"}},
        {4,
         0x0000,
         {},
         zero,
         z16,
         {one, zero, x16},
         {"Mismatch expected payload 0x" + z_digits + ", received payload 0x" + x_digits,
          "[TEST FAILED] Check failed for instruction 4 Rerun with:",
          "failed_test_header = {16'h0};", "failed_test_payload = { 0 };"}},
        {5,
         0x0000,
         {},
         zero,
         z16,
         {one, zero, z16},
         {"[TEST PASSED] Instruction 5 was checked correctly"}},
        {6,
         0x0000,
         {},
         {0x0010, 0},
         {0x0BAD, 0},
         {one, zero, zero},
         {"Mismatch expected header 0x10, received header 0x0",
          "Mismatch expected payload 0xbad, received payload 0x0",
          "[TEST FAILED] Check failed for instruction 6 Rerun with:",
          "failed_test_header = {16'h0};", "failed_test_payload = { 0 };"}},
        {7,
         0x0000,
         {},
         zero,
         zero,
         {x, zero, zero},  // x on resp_valid is a response
         {"[TEST PASSED] Instruction 7 was checked correctly"}},
        {8,
         0x0000,
         {},
         x16,
         zero,
         {one, x16, zero},
         {"[TEST PASSED] Instruction 8 was checked correctly"}},
    };

    test_tables::Tables tables;
    std::map<int, const Case*> by_instruction;
    for (const Case& c : cases) {
        tables.set_instruction(c.i, c.header, c.words);
        tables.exp_header[c.i] = c.expected_header;
        tables.exp_payload[c.i] = c.expected_payload;
        by_instruction[c.i] = &c;
    }
    const test_unit::Responder unit{
        [&](int k) {
            const auto c = by_instruction.find(k);
            return c == by_instruction.end() ? Answer{one, zero, zero} : c->second->answer;
        },
        0};
    const auto run = testbench_run::run(tables, unit);

    std::string report;
    int failed = 0;
    for (int i = 0; i < 1000; ++i) {
        const auto c = by_instruction.find(i);
        if (c == by_instruction.end()) {
            report += "[TEST PASSED] Instruction " + std::to_string(i) + " was checked correctly\n";
            continue;
        }
        for (const std::string& l : c->second->lines) report += l + "\n";
        failed += c->second->lines.size() > 1;
    }
    report += "Passing rate: " + std::to_string(1000 - failed) + "/1000\n";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, report);

    // The checks' statements for instructions 0 (payload mismatch, three
    // words in its re-run text), 1 (passed) and 2 (header mismatch, one word);
    // at the end instruction 999 (passed), the passing rate, the finish
    // request and the monitor loop's next wait, after which nothing runs.
    std::vector<int> expected{170, 171, 171};
    append(expected, {172, 173, 175, 176, 180, 180, 181, 182, 184, 189, 190, 191, 193,
                      194, 194, 195, 194, 195, 194, 195, 194, 196, 197, 200, 171});
    append(expected, {172, 173, 175, 176, 180, 184, 184, 185, 186, 200, 171});
    append(expected, {172, 173, 175, 176, 176, 177, 178, 180, 184, 189, 190,
                      191, 193, 194, 194, 195, 194, 196, 197, 200, 171});
    const std::vector<int> end{172, 173, 175, 176, 180, 184, 184,
                               185, 186, 200, 171, 203, 304, 280};
    const auto lines = testbench_lines_from(run, 170);
    EXPECT_EQ(first_of(lines, expected.size()), expected);
    EXPECT_EQ(last_of(lines, end.size()), end);
    EXPECT_EQ(design_run::reported_lines_without_statement(run, testbench_run::testbench_source),
              std::vector<int>{});
}

TEST(HandOff, DriverAndMonitorLoopsPassEachInstructionOn)
{
    struct Case {
        const char* name;
        int words;    // payload words of instruction 0
        int latency;  // falling edges from the unit's sight of the header to its answer
    };
    const std::vector<Case> cases{
        {"the burst ends after the response", 3, 0},
        {"the burst ends before the response", 0, 5},
        {"the burst and the response end in one clock event", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_tables::Tables tables;
        tables.set_instruction(0, static_cast<uint16_t>(c.words),
                               std::vector<uint16_t>(c.words, 0x0021));
        tables.set_instruction(1, 0x0202, {0x0031, 0x0032});
        // Only instruction 0 is answered; instruction 1 then times out.
        const test_unit::Responder unit{
            [](int k) {
                return k == 0 ? std::optional<Answer>(Answer{one, zero, zero}) : std::nullopt;
            },
            c.latency};
        const auto run = testbench_run::run(tables, unit);

        const int a = test_start;            // instruction 0 taken up
        const int h = a + 2 + c.latency;     // its response header
        const int driven = a + c.words + 2;  // its burst done
        const int m = std::max(h + 1, driven) + 1;
        EXPECT_EQ(first_edge_of(run, 271), a);
        EXPECT_EQ(first_edge_of(run, 273), a + 1);
        EXPECT_EQ(first_edge_of(run, 284), monitor_first ? a + 1 : a);
        EXPECT_EQ(first_edge_of(run, 161), h);
        EXPECT_EQ(first_edge_of(run, 164), h + 1);
        EXPECT_EQ(first_edge_of(run, 274), driven);
        EXPECT_EQ(first_edge_of(run, 287) != -1, driven > h + 1);  // waits for the driver
        EXPECT_EQ(first_edge_of(run, 292), m);

        // Instruction 1: taken up at m when the kernel runs the monitor loop
        // first, which has cleared the marks by then; else at m + 1.
        const int next = monitor_first ? m : m + 1;
        const uint64_t after_m = rising_edge_time(m);
        EXPECT_EQ(first_edge_of(run, 271, after_m), next);
        EXPECT_EQ(first_edge_of(run, 284, after_m), monitor_first ? next + 1 : next);
        const auto header =
            std::find_if(run.unit.bus.begin(), run.unit.bus.end(),
                         [&](const BusSample& s) { return s.falling_edge == next + 1; });
        ASSERT_NE(header, run.unit.bus.end());
        EXPECT_TRUE(same(header->start, one));
        EXPECT_TRUE(same(header->data, {0x0202, 0}));
        EXPECT_TRUE(run.out.starts_with(timeout_line(1)));
    }
}

}  // namespace
