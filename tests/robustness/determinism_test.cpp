// The full run's report: every instruction passed, in order, and the same
// report, byte for byte, on every run.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace {

// The first line at which `a` and `b` differ, for the failure message.
std::string first_difference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    std::size_t line = 0;  // where the line holding `at` begins
    for (std::size_t i = 0; i < at; ++i)
        if (a[i] == '\n') line = i + 1;
    const auto text = [&](const std::string& s) { return s.substr(line, s.find('\n', line) - line); };
    return "first run: \"" + text(a) + "\"\nsecond run: \"" + text(b) + "\"";
}

TEST(Program, ReportsEveryInstructionPassedInOrder)
{
    const robustness::ProgramRun run = robustness::run_program(PROGRAM_DIR);
    std::string report;
    for (int i = 0; i < 1000; ++i)
        report += "[TEST PASSED] Instruction " + std::to_string(i) + " was checked correctly\n";
    report += "Passing rate: 1000/1000\n";
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == report) << first_difference(report, run.out);
}

TEST(Program, PrintsTheSameReportOnEveryRun)
{
    // Beside address randomisation, the second run has another time zone
    // and a larger environment, which moves the stack.
    using robustness::run_program;
    const robustness::ProgramRun first = run_program(PROGRAM_DIR, "TZ=UTC");
    const robustness::ProgramRun second =
        run_program(PROGRAM_DIR, "TZ=Asia/Kathmandu PADDING=" + std::string(5000, 'p'));
    ASSERT_EQ(first.status, 0);
    ASSERT_NE(first.out.find("Passing rate: "), std::string::npos) << first.out;
    EXPECT_EQ(second.status, first.status);
    EXPECT_TRUE(second.out == first.out) << first_difference(first.out, second.out);
}

}  // namespace
