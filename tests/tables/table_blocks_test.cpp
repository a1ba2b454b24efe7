/*
 * Checks how the two tables become Verilog text and numbered constants. A TableBlock lists its
 * writes with the source line of each: the layout tests check those lines, the fragment tests
 * parse the printed text back and compare it with the stimulus and response tables, and the
 * numbering tests check which constant each write uses. Both blocks hold two writes per entry, the
 * header at 2 * i and the payload at 2 * i + 1, and the index arithmetic here rests on that order.
 * The expected block is numbered first, and the instruction block then draws on the same pool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "constant_pool.h"
#include "tables_fixture.h"
#include "verilog_fragment.h"

namespace {

using tables::TableBlock;
using tables::TableWrite;
using tables_test::expected_block;
using tables_test::instruction_block;

// The block's own line comes first, so the result is one longer than the writes, and write w
// stands at w + 1.
std::vector<int> reported_lines(const TableBlock& block)
{
    std::vector<int> lines{tables::block_line};
    for (const TableWrite& write : block.writes) lines.push_back(write.line);
    return lines;
}

TEST(InstructionBlock, LineLayout)
{
    const TableBlock& block = instruction_block();
    const std::vector<int> lines = reported_lines(block);
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(std::vector<int>(lines.begin(), lines.begin() + 5), (std::vector<int>{1, 7, 8, 10, 11}));
    EXPECT_EQ(lines[1999], 3049);
    EXPECT_EQ(lines[2000], 3050);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    for (int line : lines) {
        EXPECT_FALSE(line >= 2 && line <= 6) << line;
        EXPECT_FALSE(line >= 307 && line <= 311) << line;
    }
    // Each group's first header, and the entries of the telling rows.
    for (int g = 0; g < 10; ++g) EXPECT_EQ(block.writes[200 * g].line, 7 + 305 * g) << "group " << g;
    const std::pair<int, int> header_lines[] = {{0, 7},       {1, 10},      {2, 13},      {6, 25},
                                                {10, 37},     {52, 163},    {65, 202},    {99, 304},
                                                {100, 312},   {408, 1251},  {913, 2791},  {999, 3049}};
    for (const auto& [entry, line] : header_lines) {
        const TableWrite& header = block.writes[2 * entry];
        const TableWrite& payload = block.writes[2 * entry + 1];
        EXPECT_EQ(header.array, "instr_header");
        EXPECT_EQ(header.index, entry);
        EXPECT_EQ(header.line, line);
        EXPECT_EQ(payload.array, "instr_payload");
        EXPECT_EQ(payload.index, entry);
        EXPECT_EQ(payload.line, line + 1);
        EXPECT_EQ(payload.value.width, 1024);
    }
    EXPECT_GT(block.end_line, 3050);
}

TEST(ExpectedBlock, LineLayout)
{
    const TableBlock& block = expected_block();
    ASSERT_EQ(block.writes.size(), 2000u);
    for (int i = 0; i < tables::table_entries; ++i) {
        const TableWrite& header = block.writes[2 * i];
        const TableWrite& payload = block.writes[2 * i + 1];
        EXPECT_EQ(header.array, "exp_header");
        EXPECT_EQ(header.line, 2 + 2 * i);
        EXPECT_EQ(payload.array, "exp_payload");
        EXPECT_EQ(payload.line, 3 + 2 * i);
        EXPECT_EQ(header.index, i);
        EXPECT_EQ(payload.index, i);
    }
    EXPECT_EQ(block.end_line, 2002);
}

// One statement of a fragment line, read back: array, index and words.
struct ParsedWrite {
    std::string array;
    int index;
    tables::TableValue value;
};

ParsedWrite parse_statement(const std::string& line)
{
    // Four spaces, the array, the index and a sized hexadecimal value, with nothing after the
    // semicolon. A line that does not match leaves the groups empty, and std::stoi then throws,
    // which ends the test.
    static const std::regex statement(R"(^    (\w+)\[(\d+)\] = (16|1024)'h([0-9a-f_]+);$)");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, statement)) << line;
    ParsedWrite write{m[1], std::stoi(m[2]), {std::stoi(m[3]), {}}};
    std::string digits = m[4];
    // Underscores in a Verilog number only separate digits, so they are dropped before the digits
    // are counted off in fours.
    std::erase(digits, '_');
    for (int k = 0; !digits.empty(); ++k) {
        // Words are cut from the right end, because word 0 is the least significant: 0069_0073
        // gives words[0] = 0x0073 and words[1] = 0x0069. The last cut may have fewer than four
        // digits, and words beyond the digits stay 0.
        const std::size_t take = std::min<std::size_t>(4, digits.size());
        write.value.words[k] = static_cast<uint16_t>(std::stoul(digits.substr(digits.size() - take), nullptr, 16));
        digits.resize(digits.size() - take);
    }
    return write;
}

// Reads a fragment back: the statement lines in order, and every other line
// free of statements, between the initial statement and the closing end.
std::vector<std::pair<int, ParsedWrite>> read_fragment(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines.front().rfind("initial begin", 0), 0u);
    EXPECT_EQ(lines.back(), "end");
    std::vector<std::pair<int, ParsedWrite>> writes;
    // The first and last lines were checked above and are passed over; n + 1 turns the vector
    // index into a line number counted from 1.
    for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
        // A semicolon is what marks a statement, so a comment with one in it would go to
        // parse_statement and fail there.
        if (lines[n].find(';') == std::string::npos) {
            EXPECT_TRUE(lines[n].empty() || lines[n].rfind("    //", 0) == 0) << "line " << n + 1;
            continue;
        }
        writes.emplace_back(static_cast<int>(n + 1), parse_statement(lines[n]));
    }
    return writes;
}

TEST(Fragments, InstructionsHoldTheStimulusTable)
{
    const auto writes = read_fragment(tables::fragment_text(instruction_block()));
    ASSERT_EQ(writes.size(), 2000u);
    for (int i = 0; i < tables::table_entries; ++i) {
        const auto& [header_line, header] = writes[2 * i];
        const auto& [payload_line, payload] = writes[2 * i + 1];
        EXPECT_EQ(header_line, 7 + 3 * i + 5 * (i / 100));
        EXPECT_EQ(payload_line, header_line + 1);
        EXPECT_EQ(header.array, "instr_header");
        EXPECT_EQ(header.index, i);
        EXPECT_EQ(header.value.width, 16);
        EXPECT_EQ(header.value.words[0], tables_test::stimulus()[i].header) << "entry " << i;
        EXPECT_EQ(payload.array, "instr_payload");
        EXPECT_EQ(payload.index, i);
        EXPECT_EQ(payload.value.width, 1024);
        EXPECT_EQ(payload.value.words, tables_test::stimulus()[i].payload) << "entry " << i;
    }
}

TEST(Fragments, ExpectedHoldsTheResponseTable)
{
    const auto writes = read_fragment(tables::fragment_text(expected_block()));
    ASSERT_EQ(writes.size(), 2000u);
    for (int i = 0; i < tables::table_entries; ++i) {
        const auto& [header_line, header] = writes[2 * i];
        const auto& [payload_line, payload] = writes[2 * i + 1];
        EXPECT_EQ(header_line, 2 + 2 * i);
        EXPECT_EQ(payload_line, 3 + 2 * i);
        EXPECT_EQ(header.array, "exp_header");
        EXPECT_EQ(payload.array, "exp_payload");
        EXPECT_EQ(header.index, i);
        EXPECT_EQ(payload.index, i);
        EXPECT_EQ(header.value.width, 16);
        EXPECT_EQ(payload.value.width, 16);
        EXPECT_EQ(header.value.words[0], tables_test::responses()[i].header) << "entry " << i;
        EXPECT_EQ(payload.value.words[0], tables_test::responses()[i].payload) << "entry " << i;
    }
}

// Searches the pool by number, through a projection on Constant::number, and records a failure
// when the number is absent.
const tables::Constant& constant(const tables::ConstantPool& pool, int number)
{
    const auto& added = pool.added();
    const auto found = std::ranges::find(added, number, &tables::Constant::number);
    EXPECT_NE(found, added.end()) << "ng" << number;
    return *found;
}

TEST(ConstantNumbering, ExpectedBlock)
{
    const tables::TableConstants numbers = tables::number_constants(expected_block(), instruction_block());
    EXPECT_EQ(numbers.expected.path, 17);
    EXPECT_EQ(constant(numbers.pool, 17).path, "alu/expected.out");
    EXPECT_EQ(constant(numbers.pool, 18).value.words[0], 0x0000);
    EXPECT_EQ(constant(numbers.pool, 31).value.words[0], 0x0BAD);
    // Entry 6 brings a new header value and a new index: the value comes first.
    EXPECT_EQ(constant(numbers.pool, 29).value.words[0], 0x0010);
    EXPECT_EQ(constant(numbers.pool, 30).index, 6);
    EXPECT_EQ(constant(numbers.pool, 35).kind, tables::Constant::Kind::index);
    EXPECT_EQ(constant(numbers.pool, 35).index, 9);
    EXPECT_EQ(constant(numbers.pool, 37).kind, tables::Constant::Kind::index);
    EXPECT_EQ(constant(numbers.pool, 37).index, 10);

    // The testbench's own ng2 (0), ng1 (1) and ng3 (16) serve as indices.
    const auto& writes = numbers.expected.writes;
    EXPECT_EQ(writes[2 * 0].index, 2);
    EXPECT_EQ(writes[2 * 1].index, 1);
    EXPECT_EQ(writes[2 * 16].index, 3);

    std::set<int> values, indices;
    int last = 0;
    for (std::size_t w = 0; w < writes.size(); ++w) {
        values.insert(writes[w].value);
        indices.insert(writes[w].index);
        last = std::max({last, writes[w].value, writes[w].index});
        EXPECT_EQ(writes[w].index, writes[w - w % 2].index) << "write " << w;  // one index per entry
    }
    EXPECT_EQ(values.size(), 226u);
    EXPECT_EQ(indices.size(), 1000u);
    // Numbers 17 to 1240 are 1224 constants: one path, 226 values and 997 indices, as 0, 1 and 16
    // already have theirs.
    EXPECT_EQ(last, 1240);
}

TEST(ConstantNumbering, InstructionBlockReusesThePool)
{
    const tables::TableConstants numbers = tables::number_constants(expected_block(), instruction_block());
    EXPECT_EQ(numbers.instructions.path, 1241);
    EXPECT_EQ(constant(numbers.pool, 1241).path, "alu/instructions.out");

    std::set<int> reused_headers, new_headers, payloads;
    const auto& writes = numbers.instructions.writes;
    for (int i = 0; i < tables::table_entries; ++i) {
        // An index constant depends on the entry alone, so the instruction block takes those of
        // the expected block and adds none.
        EXPECT_EQ(writes[2 * i].index, numbers.expected.writes[2 * i].index) << "entry " << i;
        EXPECT_EQ(writes[2 * i + 1].index, writes[2 * i].index) << "entry " << i;
        (writes[2 * i].value < 1241 ? reused_headers : new_headers).insert(writes[2 * i].value);
        payloads.insert(writes[2 * i + 1].value);
    }
    // A header numbered below 1241 equals a value that the expected block already brought in; the
    // other 193 - 44 = 149 are new.
    EXPECT_EQ(reused_headers.size(), 44u);
    EXPECT_EQ(reused_headers.size() + new_headers.size(), 193u);
    EXPECT_EQ(payloads.size(), 822u);
    // Even the lowest payload number is new: payloads are 1024 bits wide, the expected block's
    // values only 16.
    EXPECT_GT(*payloads.begin(), 1241);
    // After the path at 1241 come 149 headers and 822 payloads, so the last number is 2212 and
    // there is no room for others.
    EXPECT_EQ(numbers.pool.added().back().number, 1241 + 149 + 822);
}

}  // namespace
