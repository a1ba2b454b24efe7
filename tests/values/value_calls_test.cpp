// Arithmetic and comparison calls of module code, in their call forms: 32-bit
// operands and results, the result's first pair cleared by the caller.
#include <gtest/gtest.h>

#include <cstdint>

#include "bit_text.h"
#include "kiv.h"

namespace {

// All 32 bits x, since a bit with value 1 and unknown 1 is x and one with value 0 and unknown 1 is
// z. The arithmetic tables expect this whole pair as soon as one operand bit is unknown: 1 - x
// with only bit 0 unknown still gives 32 x bits.
constexpr kiv_pair x{0xFFFFFFFFu, 0xFFFFFFFFu};

kiv_pair integer(int32_t v) { return {static_cast<uint32_t>(v), 0}; }

using Call = void (*)(kiv_pair*, int, const kiv_pair*, int, const kiv_pair*, int);

// The 32-bit result of `call`, pair 0 cleared first as module code does and
// the pair behind it garbage that the call must leave alone.
kiv_pair call32(Call call, kiv_pair a, kiv_pair b, int aw = 32)
{
    // Two pairs are allocated: pair 0 for the 32-bit result and pair 1 as the spare checked after
    // the call.
    bit_text::Value r = bit_text::garbage(32);
    r.pairs[0] = {0, 0};
    // Each operand is a single pair passed by address, so `aw` must not exceed 32. Only the left
    // operand's width varies.
    call(r.p(), 32, &a, aw, &b, 32);
    EXPECT_TRUE(bit_text::spare_untouched(r));
    return r.pairs[0];
}

// Both words are compared, so an x where a z is expected fails. `name` tells which table row
// failed, and the loop goes on to the next row.
void expect_pair(kiv_pair got, kiv_pair want, const char* name)
{
    EXPECT_EQ(got.value, want.value) << name;
    EXPECT_EQ(got.unknown, want.unknown) << name;
}

}  // namespace

TEST(ValueCalls, SignedArithmetic)
{
    struct Case {
        const char* name;
        Call call;
        kiv_pair a, b, expected;
        // Narrow operands leave the bits above `aw` zero, so the callee has to extend them: 0xF in
        // 4 bits becomes 0xFFFFFFFF, and adding 1 gives 0.
        int aw = 32;
    } cases[] = {
        {"j + 1", kiv_vlog_signed_add, integer(62), integer(1), integer(63)},
        {"-5 + 3", kiv_vlog_signed_add, integer(-5), integer(3), integer(-2)},
        {"wraps", kiv_vlog_signed_add, integer(INT32_MAX), integer(1), integer(INT32_MIN)},
        {"x + 1", kiv_vlog_signed_add, x, integer(1), x},
        {"one z bit", kiv_vlog_signed_add, {0, 0x100}, integer(1), x},
        {"1000 - 1", kiv_vlog_signed_minus, integer(1000), integer(1), integer(999)},
        {"0 - 1", kiv_vlog_signed_minus, integer(0), integer(1), integer(-1)},
        {"1 - x", kiv_vlog_signed_minus, integer(1), {1, 1}, x},
        {"64 * 16", kiv_vlog_signed_multiply, integer(64), integer(16), integer(1024)},
        {"-3 * 16", kiv_vlog_signed_multiply, integer(-3), integer(16), integer(-48)},
        {"x * 0", kiv_vlog_signed_multiply, x, integer(0), x},
        {"4-bit -1 + 1: a is sign-extended", kiv_vlog_signed_add, {0xF, 0}, integer(1), integer(0), 4},
        {"4-bit -2 * 3", kiv_vlog_signed_multiply, {0xE, 0}, integer(3), integer(-6), 4},
    };
    for (const Case& c : cases) expect_pair(call32(c.call, c.a, c.b, c.aw), c.expected, c.name);
}

// 0xA0 has bit 7 set, so sign extension would give 0xFFFFFF70 instead of 0x70. 0x10 - 0x30 borrows
// through all 32 result bits, not just the low 8.
TEST(ValueCalls, UnsignedMinusOfAnEightBitOperandWraps)
{
    struct Case {
        const char* name;
        kiv_pair a, expected;
    } cases[] = {
        {"0x35 - 0x30", {0x35, 0}, {0x05, 0}},
        {"0xA0 - 0x30: a is not sign-extended", {0xA0, 0}, {0x70, 0}},
        {"0x10 - 0x30 wraps", {0x10, 0}, {0xFFFFFFE0, 0}},
        {"x - 0x30", {0x01, 0x01}, x},
    };
    for (const Case& c : cases)
        expect_pair(call32(kiv_vlog_unsigned_minus, c.a, {0x30, 0}, 8), c.expected, c.name);
}

TEST(ValueCalls, SignedLessAndEqualGiveOneFourStateBit)
{
    // The result buffer is 32 bits wide, yet an unknown outcome is x in bit 0 only, with the upper
    // bits 0, unlike the all-x arithmetic result.
    constexpr kiv_pair zero{0, 0}, one{1, 0}, unknown{1, 1};
    struct Case {
        const char* name;
        kiv_pair a, b, less, equal;
        int aw = 32;
    } cases[] = {
        {"3 ? 5", integer(3), integer(5), one, zero},
        {"5 ? 5", integer(5), integer(5), zero, one},
        {"-1 ? 0 (signed)", integer(-1), integer(0), one, zero},
        {"999 ? 999", integer(999), integer(999), zero, one},
        {"x ? 1", x, integer(1), unknown, unknown},
        {"z ? z", {0, 1}, {0, 1}, unknown, unknown},
        {"a known bit differs beside an x", {0x10, 0x01}, {0x00, 0}, unknown, zero},
        {"4-bit -1 ? -1 (sign-extended)", {0xF, 0}, integer(-1), zero, one, 4},
    };
    for (const Case& c : cases) {
        // With 0x10 (bit 0 unknown) against 0, bit 4 settles equality as 0, while less still gives
        // x.
        expect_pair(call32(kiv_vlog_signed_less, c.a, c.b, c.aw), c.less, c.name);
        expect_pair(call32(kiv_vlog_signed_equal, c.a, c.b, c.aw), c.equal, c.name);
    }
}

// The outcome is a plain int, so no result buffer is needed. Unknown bits compare literally: x
// against z gives 0 because the value words differ.
TEST(ValueCalls, CaseCompareMatchesBitForBit)
{
    struct Case {
        const char* name;
        kiv_pair a;
        int aw;
        kiv_pair b;
        int expected;
    } cases[] = {
        {"2 vs 2", integer(2), 32, integer(2), 1},
        {"2 vs 3", integer(2), 32, integer(3), 0},
        {"x vs x", x, 32, x, 1},
        {"x vs z", x, 32, {0, 0xFFFFFFFF}, 0},
        {"0 vs x", integer(0), 32, x, 0},
        {"4-bit -1 vs -1", {0xF, 0}, 4, integer(-1), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kiv_vlog_signed_case_compare(&c.a, c.aw, &c.b, 32), c.expected) << c.name;
}
