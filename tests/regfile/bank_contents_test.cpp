// The register file's bytes, read through its ports: every address once.
#include <array>

#include <gtest/gtest.h>

#include "bank_rule.h"
#include "harness.h"

namespace regfile_test {
namespace {

constexpr int R = 1;  // reset event of the sweep

// Addresses 0x00 to 0xFF in order, each held valid for four events, so that
// address a is answered after event R + 4 + 4a.
const Trace& sweep()
{
    static const Trace trace = [] {
        std::vector<Segment> stimulus{{1, H, L, 0x00}, {1, L, L, 0x00}};
        for (int a = 0; a < 256; ++a) stimulus.push_back({4, H, H, static_cast<uint8_t>(a)});
        return simulate(stimulus);
    }();
    return trace;
}

Outputs answer_to(int address) { return sweep().after_event.at(R + 4 + 4 * address); }

TEST(BankContents, EveryAddressAnswersItsByteOrUnmapped)
{
    const std::array<uint8_t, 192> bytes = rule_bytes();
    for (int a = 0; a < 256; ++a) {
        const int position = byte_position(a);
        const Outputs expected = position < 0 ? answer(0x00, 3) : answer(bytes[position], 0);
        EXPECT_EQ(answer_to(a), expected) << "address 0x" << std::hex << a;
    }
}

TEST(BankContents, WindowEdgesAndTellingBytes)
{
    struct Row {
        int address;
        uint8_t rdata;
        uint8_t status;
    };
    const Row rows[] = {
        {0x00, 0x67, 0}, {0x0F, 0x46, 0}, {0x10, 0x00, 3}, {0x2F, 0x00, 3},
        {0x30, 0x7C, 0}, {0x7F, 0x5C, 0}, {0x80, 0x00, 3}, {0x9F, 0x00, 3},
        {0xA0, 0x02, 0}, {0xFF, 0xF5, 0}, {0xC3, 0x00, 0}, {0x05, 0xFF, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(answer_to(row.address), answer(row.rdata, row.status))
            << "address 0x" << std::hex << row.address;
}

}  // namespace
}  // namespace regfile_test
