// The four-state operations that module code performs itself (kiv_inline.h),
// over the one-bit operands 0, 1, x and z and the wider operands that the
// module code hands them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiv_inline.h"

namespace {

constexpr kiv_pair operands[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // 0, 1, x, z

// A one-bit result as 0, 1 or x (x written as value 1, unknown 1); ? for
// any other pair.
char bit(kiv_pair p)
{
    if (p.unknown == 0 && p.value <= 1) return static_cast<char>('0' + p.value);
    return p.value == 1 && p.unknown == 1 ? 'x' : '?';
}

struct Binary {
    const char* name;
    kiv_pair (*op)(kiv_pair, kiv_pair);
    const char* rows[4];  // row a, column b, both in the order 0, 1, x, z
};

kiv_pair logical_and(kiv_pair a, kiv_pair b)
{
    return kiv::logical_and(a, [b] { return b; });
}

const Binary binaries[] = {
    {"a && b", logical_and, {"0000", "01xx", "0xxx", "0xxx"}},
    {"a == b", kiv::equal, {"10xx", "01xx", "xxxx", "xxxx"}},
    {"a !== b", kiv::case_unequal, {"0111", "1011", "1101", "1110"}},
    {"a < b", kiv::unsigned_less, {"01xx", "00xx", "xxxx", "xxxx"}},
    {"a >= b", kiv::unsigned_greater_equal, {"10xx", "11xx", "xxxx", "xxxx"}},
    {"a <= b", kiv::unsigned_less_equal, {"11xx", "01xx", "xxxx", "xxxx"}},
};

TEST(InlineOps, BinaryOperationsOverZeroOneXAndZ)
{
    for (const Binary& b : binaries) {
        SCOPED_TRACE(b.name);
        for (int i = 0; i < 4; ++i) {
            std::string row;
            for (const kiv_pair right : operands) row += bit(b.op(operands[i], right));
            EXPECT_EQ(row, b.rows[i]) << "a = "
                                      << "01xz"[i];
        }
    }
}

TEST(InlineOps, LogicalAndEvaluatesItsRightOperandOnlyWhenTheLeftIsNotZero)
{
    const char* evaluated = "0111";  // by the left operand 0, 1, x, z
    for (int i = 0; i < 4; ++i) {
        int calls = 0;
        kiv::logical_and(operands[i], [&] {
            ++calls;
            return kiv::one;
        });
        EXPECT_EQ(calls, evaluated[i] - '0') << "a = "
                                             << "01xz"[i];
    }
}

TEST(InlineOps, UnaryOperationsOverZeroOneXAndZ)
{
    std::string truth, logical_not, bit_not;
    for (const kiv_pair a : operands) {
        truth += kiv::truth(a) ? 'T' : 'F';
        logical_not += bit(kiv::logical_not(a));
        bit_not += bit(kiv::bit_not(a));
    }
    EXPECT_EQ(truth, "FTFF");
    EXPECT_EQ(logical_not, "10xx");
    EXPECT_EQ(bit_not, "10xx");
}

// A condition is taken when any bit is a known 1; a comparison of wider
// operands is x when any bit is unknown, else unsigned; a part-select keeps
// the unknown bits of its range.
TEST(InlineOps, WiderOperands)
{
    EXPECT_TRUE(kiv::truth({0b10, 0}));
    EXPECT_TRUE(kiv::truth({0b11, 0b01}));
    EXPECT_FALSE(kiv::truth({0b11, 0b11}));
    EXPECT_FALSE(kiv::truth({0, 0x80000000}));

    EXPECT_EQ(bit(kiv::unsigned_less({5, 0}, {6, 0})), '1');
    EXPECT_EQ(bit(kiv::unsigned_less({6, 0}, {6, 0})), '0');
    EXPECT_EQ(bit(kiv::unsigned_less({0x80000000, 0}, {1, 0})), '0');
    EXPECT_EQ(bit(kiv::unsigned_less({5, 0x100}, {6, 0})), 'x');
    EXPECT_EQ(bit(kiv::unsigned_less({0, 0}, {0x3F, 0x20})), 'x');
    EXPECT_EQ(bit(kiv::equal({0x35, 0x01}, {0x25, 0x01})), '0');  // a known bit differs
    EXPECT_EQ(bit(kiv::equal({0x35, 0x01}, {0x35, 0x01})), 'x');

    struct Select {
        kiv_pair a;
        unsigned m;
        kiv_pair bits;
    };
    const Select selects[] = {
        {{0xFFC3, 0x0F02}, 5, {0x03, 0x02}},
        {{0xFFC3, 0x0F02}, 0, {0x01, 0x00}},
        {{0xFFFFFFFF, 0x80000000}, 31, {0xFFFFFFFF, 0x80000000}},
    };
    for (const Select& s : selects) {
        const kiv_pair bits = kiv::low_bits(s.a, s.m);
        EXPECT_EQ(bits.value, s.bits.value) << "m = " << s.m;
        EXPECT_EQ(bits.unknown, s.bits.unknown) << "m = " << s.m;
    }
    for (const kiv_pair a : operands) {  // a one-bit operand, z included, passes as it is
        const kiv_pair bits = kiv::low_bits(a, 5);
        EXPECT_TRUE(bits.value == a.value && bits.unknown == a.unknown);
    }
}

}  // namespace
