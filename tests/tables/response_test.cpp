/*
 * Holds the response table against hand-picked entries first, then against totals over the whole
 * table. An entry's number ties everything together: divided by 100 it gives the opcode, and it
 * selects both the response and the instruction that caused it. The error bit in the header splits
 * accepted from rejected entries, and the later tests count or skip on that split.
 */
#include <gtest/gtest.h>

#include <set>

#include "bank_bytes.h"
#include "tables_fixture.h"

namespace {

using tables::Response;
using tables_test::responses;
using tables_test::stimulus;

// The payload of every rejected entry. OutcomesPerOpcode also checks that no accepted entry yields
// this value, so the payload alone tells the two apart.
constexpr uint16_t bad = tables::error_payload;

TEST(ResponseTable, TellingEntries)
{
    struct Case {
        int entry;
        Response response;
    };
    // An accepted header is the opcode alone, a rejected one has 0x10 added: entry 813 gives
    // 0x0008 and entry 812 gives 0x0018.
    const Case cases[] = {
        // add, and, or, xor: every carry of a sum kept, repeats counted
        {0, {0x0000, 0x01A2}},  {1, {0x0000, 0x00FF}},  {11, {0x0000, 0x0150}}, {12, {0x0000, 0x00BB}},
        {13, {0x0000, 0x000E}}, {27, {0x0000, 0x0856}}, {35, {0x0000, 0x0422}}, {52, {0x0000, 0x0BE3}},
        {100, {0x0001, 0x0000}}, {101, {0x0001, 0x0012}}, {107, {0x0001, 0x0098}}, {116, {0x0001, 0x0060}},
        {133, {0x0001, 0x0000}}, {149, {0x0001, 0x0000}}, {162, {0x0001, 0x0000}}, {213, {0x0002, 0x000F}},
        {225, {0x0002, 0x00FF}}, {252, {0x0002, 0x00FF}}, {294, {0x0002, 0x0005}}, {300, {0x0003, 0x0075}},
        {339, {0x0003, 0x003C}}, {341, {0x0003, 0x0013}}, {345, {0x0003, 0x00D4}}, {352, {0x0003, 0x00CB}},
        // not, inc, dec, neg: a register operand replaced by its byte, 8 bits
        {400, {0x0004, 0x0029}}, {405, {0x0004, 0x000D}}, {411, {0x0004, 0x0070}}, {414, {0x0004, 0x000D}},
        {425, {0x0004, 0x000D}}, {457, {0x0004, 0x00FA}}, {479, {0x0004, 0x0003}}, {500, {0x0005, 0x0033}},
        {524, {0x0005, 0x0002}}, {525, {0x0005, 0x00FC}}, {570, {0x0005, 0x0081}}, {600, {0x0006, 0x0065}},
        {606, {0x0006, 0x0001}}, {611, {0x0006, 0x0049}}, {615, {0x0006, 0x007B}}, {644, {0x0006, 0x00FD}},
        {700, {0x0007, 0x00F7}}, {710, {0x0007, 0x00E2}}, {774, {0x0007, 0x00FC}}, {775, {0x0007, 0x0005}},
        // shr with zero fill, shl cut to 8 bits
        {800, {0x0008, 0x0002}}, {813, {0x0008, 0x0074}}, {825, {0x0008, 0x00ED}}, {826, {0x0008, 0x00B3}},
        {864, {0x0008, 0x0000}}, {880, {0x0008, 0x000C}}, {901, {0x0009, 0x00E0}}, {902, {0x0009, 0x00F0}},
        {903, {0x0009, 0x0048}}, {921, {0x0009, 0x0000}}, {923, {0x0009, 0x00C2}}, {941, {0x0009, 0x0036}},
        {987, {0x0009, 0x0080}}, {999, {0x0009, 0x0080}},
        // rejected: a count that does not fit, an unmapped address anywhere, or both
        {6, {0x0010, bad}},   {10, {0x0010, bad}},  {15, {0x0010, bad}},  {102, {0x0011, bad}},
        {176, {0x0011, bad}}, {202, {0x0012, bad}}, {301, {0x0013, bad}}, {354, {0x0013, bad}},
        {408, {0x0014, bad}}, {410, {0x0014, bad}}, {451, {0x0014, bad}}, {467, {0x0014, bad}},
        {511, {0x0015, bad}}, {619, {0x0016, bad}}, {636, {0x0016, bad}}, {649, {0x0016, bad}},
        {663, {0x0016, bad}}, {666, {0x0016, bad}}, {717, {0x0017, bad}}, {812, {0x0018, bad}},
        {828, {0x0018, bad}}, {831, {0x0018, bad}}, {893, {0x0018, bad}}, {912, {0x0019, bad}},
        {913, {0x0019, bad}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(responses()[c.entry].header, c.response.header) << "entry " << c.entry;
        EXPECT_EQ(responses()[c.entry].payload, c.response.payload) << "entry " << c.entry;
    }
}

TEST(ResponseTable, OutcomesPerOpcode)
{
    const int accepted_per_opcode[] = {25, 19, 24, 25, 87, 89, 81, 81, 84, 77};
    // Indexed by opcode, so the table may hold at most 1000 entries: entry 1000 would give opcode
    // 10, past the end.
    int accepted[10] = {}, sums_above_byte = 0;
    for (int i = 0; i < tables::table_entries; ++i) {
        const Response& r = responses()[i];
        const int opcode = i / 100;
        const bool rejected = r.header & tables::resp_error;
        // Compares the whole header, so any stray bit fails, as does an error flag other than
        // 0x10.
        EXPECT_EQ(r.header, (rejected ? 0x10 : 0) | opcode) << "entry " << i;
        if (rejected) {
            EXPECT_EQ(r.payload, bad) << "entry " << i;
            continue;
        }
        ++accepted[opcode];
        EXPECT_NE(r.payload, bad) << "entry " << i;
        // Only opcode 0 may exceed a byte, since its sums keep their carries: entry 27 gives
        // 0x0856. The other opcodes must stay within 8 bits.
        if (opcode == 0) sums_above_byte += r.payload > 0xFF;
        else EXPECT_LE(r.payload, 0xFF) << "entry " << i;
    }
    int total = 0;
    for (int op = 0; op < 10; ++op) {
        EXPECT_EQ(accepted[op], accepted_per_opcode[op]) << "opcode " << op;
        total += accepted[op];
    }
    // The sum of the ten counts above; the remaining entries are the rejected ones.
    EXPECT_EQ(total, 592);
    EXPECT_EQ(sums_above_byte, 17);
}

TEST(ResponseTable, DistinctValues)
{
    std::set<uint16_t> headers, payloads, values;
    int zeros = 0;
    for (const Response& r : responses()) {
        headers.insert(r.header);
        payloads.insert(r.payload);
        // Counts both fields, so an entry with header and payload zero would add 2. The header is
        // zero just for the 25 accepted entries of opcode 0, which leaves 20 zero payloads in the
        // 45.
        zeros += (r.header == 0) + (r.payload == 0);
    }
    values.insert(headers.begin(), headers.end());
    values.insert(payloads.begin(), payloads.end());
    // Ten opcodes, each both accepted and rejected: 0x00 to 0x09 and 0x10 to 0x19.
    EXPECT_EQ(headers.size(), 20u);
    EXPECT_EQ(payloads.size(), 225u);
    // One more than the distinct payloads, so 19 of the 20 header values also occur as payloads.
    EXPECT_EQ(values.size(), 226u);
    // The set is ordered, so its last element is the largest payload, the sum of entry 52.
    EXPECT_EQ(*payloads.rbegin(), 0x0BE3);
    EXPECT_EQ(zeros, 45);
}

// Register operands of accepted instructions read 156 of the 192 mapped
// bytes; the window edges 0x7F and 0xA0 are among those never read.
TEST(ResponseTable, BytesReadByAcceptedInstructions)
{
    // Holds addresses, not the bytes read, and an address used by several instructions counts
    // once.
    std::set<int> read;
    for (int i = 0; i < tables::table_entries; ++i) {
        // Rejected instructions are left out because they may name unmapped addresses, which would
        // inflate the count.
        if (responses()[i].header & tables::resp_error) continue;
        // Stimulus and responses share the entry number, so this is the instruction whose response
        // was just tested. In a payload word with reg_flag set, the low 8 bits are the register
        // address.
        const tables::Instruction& e = stimulus()[i];
        for (int k = 0; k < e.payload_len(); ++k)
            if (e.payload[k] & tables::reg_flag) read.insert(e.payload[k] & 0xFF);
    }
    EXPECT_EQ(read.size(), 156u);
    EXPECT_EQ(read.count(0x7F), 0u);
    EXPECT_EQ(read.count(0xA0), 0u);
}

}  // namespace
