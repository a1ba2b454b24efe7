// The source lines that the register file reports, recorded between its
// module code and the kernel, held against alu/alu_regfile.v.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bank_rule.h"
#include "harness.h"

namespace regfile_test {
namespace {

// Element i holds line i + 1, so both callers index with line - 1. An unreadable file gives an
// empty vector, which their size checks catch first.
std::vector<std::string> source_lines()
{
    std::ifstream in(REGFILE_SOURCE);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string trimmed(const std::string& s)
{
    // Strips spaces only, not tabs. A blank line returns early because substr throws when its
    // start is npos.
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A line that holds a statement: not blank, no comment, no end or else alone.
bool holds_statement(const std::string& line)
{
    const std::string t = trimmed(line);
    return !t.empty() && t.rfind("//", 0) != 0 && t != "end" && t != "else" && t != "endcase";
}

struct BankWrite {
    const char* bank;
    int index;
    int line;
};

// The 192 writes in order: bank_low[i] on line 68 + i, bank_mid[i] on
// 89 + i, bank_high[i] on 174 + i.
std::vector<BankWrite> bank_writes()
{
    std::vector<BankWrite> writes;
    for (int i = 0; i < 16; ++i) writes.push_back({"bank_low", i, 68 + i});
    for (int i = 0; i < 80; ++i) writes.push_back({"bank_mid", i, 89 + i});
    for (int i = 0; i < 96; ++i) writes.push_back({"bank_high", i, 174 + i});
    return writes;
}

// Compares only a prefix, as the stimulus's one clock event adds further lines. The size check
// keeps begin() + expected.size() inside the log.
TEST(ReportedLines, TimeZeroFillsTheBanksThenArmsTheOtherProcesses)
{
    std::vector<int> expected{62};
    for (const BankWrite& w : bank_writes()) expected.push_back(w.line);
    ASSERT_EQ(expected.size(), 193u);
    // 285 and 293 also close a run in runs(), but at time zero no 286 or 294 precedes them, so
    // runs() skips them.
    for (int first_call : {285, 293, 356, 357, 358}) expected.push_back(first_call);

    const Trace trace = simulate({{1, H, L, 0x00}});
    ASSERT_GE(trace.lines.size(), expected.size());
    EXPECT_EQ(std::vector<int>(trace.lines.begin(), trace.lines.begin() + expected.size()),
              expected);
}

TEST(ReportedLines, EachBankWriteLineHoldsThatWrite)
{
    const std::vector<std::string> source = source_lines();
    // 269 is the line of the last write, bank_high[95] on 174 + 95, so no index below leaves the
    // vector.
    ASSERT_GE(source.size(), 269u) << REGFILE_SOURCE;
    EXPECT_EQ(trimmed(source[62 - 1]), "initial begin");
    const std::array<uint8_t, 192> bytes = rule_bytes();
    const std::vector<BankWrite> writes = bank_writes();
    for (std::size_t k = 0; k < writes.size(); ++k) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02X", bytes[k]);
        std::ostringstream statement;
        statement << writes[k].bank << '[' << writes[k].index << "] = 8'h" << byte << ';';
        EXPECT_EQ(trimmed(source[writes[k].line - 1]), statement.str()) << "line " << writes[k].line;
    }
}

// One run of a process, from the line it reports first after its wake-up to
// its event control: the state register's from 286 to 285, the block's from
// 294 to 293.
std::vector<std::vector<int>> runs(const std::vector<int>& lines)
{
    std::vector<std::vector<int>> found;
    // Zero between runs, otherwise the line that ends the open run. Entries between runs, such as
    // the bank writes, are dropped; inside a run every entry is kept, sum marks included. This
    // relies on one process finishing its run before the other reports.
    int closing = 0;
    for (int line : lines) {
        if (closing == 0) {
            if (line == 286) closing = 285;
            else if (line == 294) closing = 293;
            else continue;
            found.emplace_back();
        }
        found.back().push_back(line);
        if (line == closing) closing = 0;
    }
    return found;
}

std::string text(const std::vector<int>& run)
{
    std::string s;
    for (int line : run) s += (line == sum_2_1 ? std::string("2+1") : std::to_string(line)) + ' ';
    return s;
}

// A run of the next-state-and-output block: defaults and case, the item's
// lines, then its event control.
std::vector<int> block_run(std::initializer_list<int> item)
{
    std::vector<int> run{294, 295, 296, 297, 299};
    run.insert(run.end(), item);
    run.push_back(293);
    return run;
}

std::vector<Segment> read_of(uint8_t address)
{
    // Event 1 resets and events 2 to 5 hold the address valid, just enough for the answer to come
    // after the last event.
    return {{1, H, L, 0x00}, {1, L, H, address}, {4, H, H, address}};
}

struct RunCase {
    const char* name;
    std::vector<Segment> stimulus;
    std::vector<int> run;  // with sum_2_1 where the kernel adds 2 and 1
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

// The mark shows where the block needs state number 3: before 319 as the case label that matches,
// before 326 as a label tried and passed over, after 315 as the next state. A window test's line
// appears once when it fails and twice when its body is entered, so 0x35 gives 329, 334, 334, 335.
const RunCase run_cases[] = {
    {"StateRegisterTakesNextState", {{1, H, L, 0x00}}, {286, 287, 289, 285}},
    {"StateRegisterResets", {{1, H, L, 0x00}, {1, L, L, 0x00}}, {286, 287, 289, 290, 285}},
    {"NoItemMatches", {{1, H, L, 0x00}}, block_run({sum_2_1})},
    {"Reset", {{1, H, L, 0x00}, {1, L, L, 0x00}}, block_run({300, 301, 302})},
    {"CaptureWithoutValid",
     {{1, H, L, 0x00}, {1, L, L, 0x00}, {1, H, L, 0x00}},
     block_run({305, 306, 307})},
    {"CaptureWithValid",
     {{1, H, L, 0x00}, {1, L, L, 0x00}, {1, H, H, 0x05}},
     block_run({305, 306, 307, 307, 308, 309})},
    {"FirstConfirmationPasses",
     {{1, H, L, 0x00}, {1, L, H, 0x05}, {2, H, H, 0x05}},
     block_run({313, 314, 315, sum_2_1})},
    {"FirstConfirmationFails",
     {{1, H, L, 0x00}, {1, L, H, 0x05}, {2, H, H, 0x05}, {1, H, H, 0x06}},
     block_run({313, 314, 317})},
    {"SecondConfirmationPasses",
     {{1, H, L, 0x00}, {1, L, H, 0x05}, {3, H, H, 0x05}},
     block_run({sum_2_1, 319, 320, 321})},
    {"SecondConfirmationFails",
     {{1, H, L, 0x00}, {1, L, H, 0x05}, {3, H, H, 0x05}, {1, H, L, 0x05}},
     block_run({sum_2_1, 319, 320, 323})},
    {"AnswerFromLowWindow", read_of(0x05),
     block_run({sum_2_1, 326, 327, 329, 329, 330, 331, 351})},
    {"AnswerFromMiddleWindow", read_of(0x35),
     block_run({sum_2_1, 326, 327, 329, 334, 334, 335, 336, 337, 351})},
    {"AnswerFromHighWindow", read_of(0xC3),
     block_run({sum_2_1, 326, 327, 329, 334, 341, 341, 342, 343, 344, 351})},
    {"AnswerUnmapped", read_of(0x20),
     block_run({sum_2_1, 326, 327, 329, 334, 341, 347, 348, 349, 351})},
};

class ProcessRun : public testing::TestWithParam<RunCase> {};

TEST_P(ProcessRun, ReportsEachStatementsLine)
{
    const RunCase& c = GetParam();
    const Trace trace = simulate(c.stimulus);
    const std::vector<std::vector<int>> seen = runs(trace.lines);
    std::string all;
    for (const auto& run : seen) all += "\n  " + text(run);
    // The run may stand anywhere in the log, since the stimulus causes other runs on its way to
    // the wanted state, but it must match one whole run.
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.run), seen.end())
        << "expected the run " << text(c.run) << "among" << all;

    const std::vector<std::string> source = source_lines();
    // Checks the entire log, not just the wanted run. An other_sum mark is -1 and fails the range
    // check, so an addition in any other form is caught too.
    for (int line : trace.lines) {
        if (line == sum_2_1) continue;
        ASSERT_TRUE(line >= 1 && static_cast<std::size_t>(line) <= source.size()) << line;
        EXPECT_TRUE(holds_statement(source[line - 1])) << "line " << line << ": "
                                                       << source[line - 1];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcessRun, testing::ValuesIn(run_cases),
                         [](const testing::TestParamInfo<RunCase>& info) {
                             // GoogleTest builds the test names from these, so each must be unique
                             // and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regfile_test
