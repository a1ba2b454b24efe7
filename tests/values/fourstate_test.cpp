// The value library's operations as netlist cells use them: Verilog operator
// semantics on any width, operands extended by their own signedness.
#include <gtest/gtest.h>

#include <string>

#include "bit_text.h"
#include "fourstate/arith.h"
#include "fourstate/compare.h"
#include "fourstate/logic.h"
#include "fourstate/select.h"
#include "fourstate/shift.h"

namespace fs = kelv::fourstate;
using bit_text::bits;
using bit_text::garbage;
using bit_text::number;
using bit_text::text;
using bit_text::Value;

namespace {

// The parentheses matter: with braces, std::string would take the two arguments as a list of
// characters.
std::string repeat(char c, std::size_t n) { return std::string(n, c); }

using Binary = void (*)(fs::Vec, fs::ConstVec, fs::ConstVec);

// Runs `op` into a garbage-filled result and checks that it wrote exactly
// the result's pairs.
std::string run(Binary op, uint32_t width, fs::ConstVec a, fs::ConstVec b)
{
    // The garbage reveals any pair the operation leaves unwritten. text() puts a '!' in front when
    // bits above the width are not 0, so comparing the returned string also checks that the top
    // pair is masked.
    Value r = garbage(width);
    op(r.out(), a, b);
    EXPECT_TRUE(bit_text::spare_untouched(r));
    return text(r);
}

}  // namespace

// Every pairing of 0, 1, x and z: bit 4k+j of the operands is a = "zx10"[j]
// against b = "zx10"[k], most significant first.
TEST(FourState, BitwiseOperatorsFollowTheTruthTables)
{
    // Each group of four columns holds b fixed while a runs through z, x, 1, 0. The last group has
    // b = 0, which forces "and" to 0000 even against z and x; the third has b = 1, which forces
    // "or" to 1111. Elsewhere a z input counts as x, so no result bit is z.
    const Value a = bits("zx10zx10zx10zx10");
    const Value b = bits("zzzzxxxx11110000");
    struct Case {
        const char* name;
        Binary op;
        const char* expected;
    } cases[] = {
        {"and", fs::bit_and, "xxx0xxx0xx100000"},
        {"or", fs::bit_or, "xx1xxx1x1111xx10"},
        {"xor", fs::bit_xor, "xxxxxxxxxx01xx10"},
        {"xnor", fs::bit_xnor, "xxxxxxxxxx10xx01"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.op, 16, a.in(), b.in()), c.expected) << c.name;

    // Not is unary and does not fit the Binary signature, so it runs apart from the table.
    Value r = garbage(4);
    fs::bit_not(r.out(), bits("zx10").in());
    EXPECT_EQ(text(r), "xx01");
}

TEST(FourState, OperandsExtendByTheirOwnSignedness)
{
    // A signed operand repeats its top bit, x and z included, and an unsigned one fills with 0; a
    // narrower result just keeps the low bits. The long rows cross a pair boundary: 40 bits
    // extended to 70 add 30 copies of the sign to the sign itself, hence 31 ones. The 32-bit row
    // has its sign at the very top of a full pair.
    struct Case {
        std::string operand;
        bool is_signed;
        uint32_t width;
        std::string expected;
    } cases[] = {
        {"1001", false, 8, "00001001"},
        {"1001", true, 8, "11111001"},
        {"0110", true, 8, "00000110"},
        {"x001", true, 8, "xxxxx001"},
        {"z001", true, 8, "zzzzz001"},
        {"10110", true, 3, "110"},
        {"1" + repeat('0', 39), true, 70, repeat('1', 31) + repeat('0', 39)},
        {"1" + repeat('0', 31), true, 40, repeat('1', 9) + repeat('0', 31)},
    };
    for (const Case& c : cases) {
        Value r = garbage(c.width);
        // The view points into a temporary Value, which lives until the end of this full
        // expression; keeping the view beyond it would leave it dangling.
        fs::extend(r.out(), bits(c.operand).in(c.is_signed));
        EXPECT_EQ(text(r), c.expected) << c.operand << (c.is_signed ? " signed" : "");
        EXPECT_TRUE(bit_text::spare_untouched(r));
    }

    // A bitwise operator sees the extended operand.
    EXPECT_EQ(run(fs::bit_and, 8, bits("1010").signed_in(), bits("11110000").in()), "11110000");
    // Unsigned, 1010 becomes 00001010 and shares no bit with 11110000. Signed, as in the check
    // before, it becomes 11111010 and keeps the upper four.
    EXPECT_EQ(run(fs::bit_and, 8, bits("1010").in(), bits("11110000").in()), "00000000");
}

TEST(FourState, ArithmeticWrapsAtTheResultWidth)
{
    // Operands are extended to the result width first, then the result is cut to it: 200 + 100 =
    // 300 leaves 44 in 8 bits but fits in 9. Signedness shows only through that extension: 0xF in
    // 4 bits plus 1 gives 0 when signed (0xFF + 1) and 16 when unsigned. The 64-bit rows make a
    // carry, a borrow and a product cross from one pair to the next.
    struct Case {
        const char* name;
        Binary op;
        Value a;
        bool a_signed;
        Value b;
        bool b_signed;
        uint32_t width;
        uint64_t expected;
    } cases[] = {
        {"200 + 100 in 8 bits", fs::add, number(200, 8), false, number(100, 8), false, 8, 44},
        {"200 + 100 in 9 bits", fs::add, number(200, 8), false, number(100, 8), false, 9, 300},
        {"-1 (4 bits) + 1", fs::add, number(0xF, 4), true, number(1, 8), true, 8, 0},
        {"15 (4 bits) + 1", fs::add, number(0xF, 4), false, number(1, 8), false, 8, 16},
        {"carry into pair 1", fs::add, number(0xFFFFFFFF, 64), false, number(1, 64), false, 64,
         0x100000000},
        {"borrow from pair 1", fs::subtract, number(0x100000000, 64), false, number(1, 64), false,
         64, 0xFFFFFFFF},
        {"0x10 - 0x30 in 8 bits", fs::subtract, number(0x10, 8), false, number(0x30, 8), false, 8,
         0xE0},
        {"-1 - 1 sign-extended to 40 bits", fs::subtract, number(0xFF, 8), true, number(1, 8),
         true, 40, 0xFFFFFFFFFE},
        {"-3 * 7", fs::multiply, number(0xFFFFFFFD, 32), true, number(7, 32), true, 32,
         0xFFFFFFEB},
        {"-2 * 3 (8 bits) in 16", fs::multiply, number(0xFE, 8), true, number(3, 8), true, 16,
         0xFFFA},
        {"unsigned max squared", fs::multiply, number(0xFFFFFFFF, 32), false,
         number(0xFFFFFFFF, 32), false, 64, 0xFFFFFFFE00000001},
        {"-1 * -1 in 64 bits", fs::multiply, number(0xFFFFFFFF, 32), true, number(0xFFFFFFFF, 32),
         true, 64, 1},
    };
    // Comparing texts also catches stray unknown bits, since number() makes only known ones.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.op, c.width, c.a.in(c.a_signed), c.b.in(c.b_signed)),
                  text(number(c.expected, c.width)))
            << c.name;
    }

    // (2^64 + 1) * (2^32 + 1) over four pairs.
    EXPECT_EQ(run(fs::multiply, 100, bit_text::words({1, 0, 1}, 100).in(),
                  bit_text::words({1, 1}, 100).in()),
              text(bit_text::words({1, 1, 1, 1}, 100)));

    // The operand is extended before it is negated. Signed 0x80 becomes 0xFF80 in 16 bits, whose
    // negation is 0x0080, and 1 negated in 40 bits is all ones.
    struct Negation {
        Value a;
        bool is_signed;
        uint32_t width;
        uint64_t expected;
    } negations[] = {
        {number(1, 8), false, 8, 0xFF},
        {number(1, 8), false, 40, 0xFFFFFFFFFF},
        {number(0x80, 8), true, 16, 0x0080},
    };
    for (const Negation& n : negations) {
        Value r = garbage(n.width);
        fs::negate(r.out(), n.a.in(n.is_signed));
        EXPECT_EQ(text(r), text(number(n.expected, n.width)));
    }
}

TEST(FourState, AnUnknownOperandBitMakesTheWholeSumX)
{
    const Value known = number(5, 8);
    const Value with_x = bits("0000000x");
    const Value with_z = bits("z0000000");
    // The x is bit 39 of a 40-bit operand. At width 8 it lies above the result, yet the sum must
    // still be all x, so the operation has to look at the whole operand and not just the part it
    // keeps.
    const Value x_above_the_result = bits("x" + repeat('0', 38) + "1");
    // One width fits in a single pair and the other needs two, so the x fill is checked in a
    // partly used upper pair as well.
    for (uint32_t width : {8u, 40u}) {
        const std::string all_x = repeat('x', width);
        for (Binary op : {Binary{fs::add}, Binary{fs::subtract}, Binary{fs::multiply}}) {
            EXPECT_EQ(run(op, width, known.in(), with_x.in()), all_x);
            EXPECT_EQ(run(op, width, with_z.in(), known.in()), all_x);
        }
        EXPECT_EQ(run(fs::add, width, x_above_the_result.in(), known.in()), all_x);
        Value r = garbage(width);
        fs::negate(r.out(), with_z.in());
        EXPECT_EQ(text(r), all_x);
    }
}

TEST(FourState, ComparisonsOfNumbersAndUnknownBits)
{
    // Equality is 0 as soon as one bit is known on both sides and differs, whatever else is
    // unknown; otherwise an unknown bit makes it x. Less-than gives x on any unknown bit in these
    // rows. The comparison is signed only when both operands are: 1111 < 0001 is 1 for two signed
    // operands (-1 < 1) but 0 when one of them is unsigned (15 < 1).
    struct Case {
        std::string a;
        bool a_signed;
        std::string b;
        bool b_signed;
        const char* eq;
        const char* lt;
    } cases[] = {
        {"0101", false, "0101", false, "1", "0"},
        {"0100", false, "0101", false, "0", "1"},
        {"01x1", false, "0101", false, "x", "x"},
        {"01x1", false, "1101", false, "0", "x"},  // bit 3 known on both sides and different
        {"z", false, "z", false, "x", "x"},
        {"1111", true, "0001", true, "0", "1"},
        {"1111", false, "0001", false, "0", "0"},
        {"1000", true, "11111001", true, "0", "1"},  // -8 < -7 after sign extension
        {"1111", true, "11111111", true, "1", "0"},
        {"1111", false, "00001111", false, "1", "0"},
        {"1111", false, "00010000", false, "0", "1"},
        // Signed with unsigned: both read unsigned.
        {"1111", true, "0001", false, "0", "0"},
        {"1111", true, "00001111", false, "1", "0"},
        {"1" + repeat('0', 63), false, "0" + repeat('1', 63), false, "0", "0"},
        {"1" + repeat('0', 32), true, "1" + repeat('0', 31) + "1", true, "0", "1"},
    };
    for (const Case& c : cases) {
        // The operands need names here because the two views made from them are used across
        // several statements.
        const Value a = bits(c.a), b = bits(c.b);
        const fs::ConstVec va = a.in(c.a_signed), vb = b.in(c.b_signed);
        EXPECT_EQ(text(fs::equal(va, vb)), c.eq) << c.a << " == " << c.b;
        EXPECT_EQ(text(fs::less(va, vb)), c.lt) << c.a << " < " << c.b;
    }

    // The pair 5, 5 separates the strict comparisons from those that admit equality; the other two
    // rows catch swapped operands.
    struct Order {
        uint64_t a, b;
        const char *lt, *le, *gt, *ge;
    } orders[] = {
        {3, 5, "1", "1", "0", "0"},
        {5, 5, "0", "1", "0", "1"},
        {6, 5, "0", "0", "1", "1"},
    };
    for (const Order& o : orders) {
        const Value a = number(o.a, 8), b = number(o.b, 8);
        EXPECT_EQ(text(fs::less(a.in(), b.in())), o.lt);
        EXPECT_EQ(text(fs::less_equal(a.in(), b.in())), o.le);
        EXPECT_EQ(text(fs::greater(a.in(), b.in())), o.gt);
        EXPECT_EQ(text(fs::greater_equal(a.in(), b.in())), o.ge);
    }
    // An operator built by inverting or swapping another must still pass x on, rather than turn it
    // into a known 0 or 1.
    const Value x = bits("x"), one = bits("1");
    for (auto op : {fs::less_equal, fs::greater, fs::greater_equal, fs::not_equal})
        EXPECT_EQ(text(op(x.in(), one.in())), "x");
    EXPECT_EQ(text(fs::not_equal(bits("10").in(), bits("11").in())), "1");
}

// Case equality returns a plain bool, since x and z are ordinary values to it and the answer is
// never unknown. The shorter operand is still extended first: unsigned x01 becomes 0x01, while
// signed z01 becomes zz01 and so differs from xx01.
TEST(FourState, CaseEqualityComparesXAndZBitForBit)
{
    struct Case {
        const char* a;
        const char* b;
        bool is_signed;
        bool equal;
    } cases[] = {
        {"x", "x", false, true},     {"x", "z", false, false}, {"0", "x", false, false},
        {"1z0", "1z0", false, true}, {"x01", "0x01", false, true},
        {"x01", "xx01", true, true},  // an x sign bit extends as x
        {"z01", "xx01", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::case_equal(bits(c.a).in(c.is_signed), bits(c.b).in(c.is_signed)), c.equal)
            << c.a << " === " << c.b;
}

TEST(FourState, ReductionsAndLogicalOperators)
{
    // A known 0 settles "and" and a known 1 settles "or" even beside an x, while any unknown bit
    // leaves the parity unknown. The 40-bit rows need both pairs: forty ones have even parity, and
    // in the last row the single 0 is bit 35, in the upper pair, leaving 39 ones.
    struct Case {
        std::string a;
        const char *and_, *or_, *xor_, *xnor;
    } cases[] = {
        {"11111", "1", "1", "1", "0"},
        {"11x11", "x", "1", "x", "x"},
        {"10x11", "0", "1", "x", "x"},
        {"000z0", "0", "x", "x", "x"},
        {"00000", "0", "0", "0", "1"},
        {"0110", "0", "1", "0", "1"},
        {"0111", "0", "1", "1", "0"},
        {repeat('1', 40), "1", "1", "0", "1"},
        {"1111" + std::string("0") + repeat('1', 35), "0", "1", "1", "0"},
    };
    for (const Case& c : cases) {
        const Value a = bits(c.a);
        EXPECT_EQ(text(fs::reduce_and(a.in())), c.and_) << c.a;
        EXPECT_EQ(text(fs::reduce_or(a.in())), c.or_) << c.a;
        EXPECT_EQ(text(fs::reduce_xor(a.in())), c.xor_) << c.a;
        EXPECT_EQ(text(fs::reduce_xnor(a.in())), c.xnor) << c.a;
    }

    // An operand counts as true if any bit is a known 1, as false if all bits are 0, and is
    // unknown otherwise. So 10 && 01 is 1 although their bitwise "and" is 0, and 0z0 is unknown. A
    // false operand decides && and a true one decides ||, even against an unknown.
    struct Logical {
        const char *a, *b, *and_, *or_, *not_a;
    } logicals[] = {
        {"x", "0", "0", "x", "x"},   {"x", "1", "x", "1", "x"},   {"10", "01", "1", "1", "0"},
        {"00", "000", "0", "0", "1"}, {"0z0", "1", "x", "1", "x"},
    };
    for (const Logical& l : logicals) {
        const Value a = bits(l.a), b = bits(l.b);
        EXPECT_EQ(text(fs::logic_and(a.in(), b.in())), l.and_) << l.a << " && " << l.b;
        EXPECT_EQ(text(fs::logic_or(a.in(), b.in())), l.or_) << l.a << " || " << l.b;
        EXPECT_EQ(text(fs::logic_not(a.in())), l.not_a) << "!" << l.a;
    }
}

TEST(FourState, Shifts)
{
    using Shift = void (*)(fs::Vec, fs::ConstVec, fs::ConstVec);
    // The operand is extended by its signedness before it is shifted, and cut only afterwards.
    // Signed 1000 in 8 bits is 11111000, so >> 1 gives 01111100, with 0 coming in at the top. In
    // the narrower case 11110000 >> 4 yields 1111, which would be lost if the operand were cut to
    // 4 bits first. The 40-bit amount has only bit 39 set, so reading just its low pair would look
    // like a shift by 0.
    struct Case {
        const char* name;
        Shift op;
        std::string a;
        bool is_signed;
        Value amount;
        uint32_t width;
        std::string expected;
    } cases[] = {
        {"<<", fs::shift_left, "00010110", false, number(3, 32), 8, "10110000"},
        {"<< into a wider result", fs::shift_left, "1011", false, number(2, 32), 8, "00101100"},
        {"<< of a signed operand", fs::shift_left, "1011", true, number(1, 32), 8, "11110110"},
        {"<< moves x along", fs::shift_left, "0x01", false, number(1, 32), 4, "x010"},
        {">> into a narrower result", fs::shift_right, "11110000", false, number(4, 32), 4,
         "1111"},
        {">> of a signed operand", fs::shift_right, "1000", true, number(1, 32), 8, "01111100"},
        {">>> of a signed operand", fs::shift_right_arithmetic, "1000", true, number(1, 32), 8,
         "11111100"},
        {">>> of an unsigned operand", fs::shift_right_arithmetic, "1000", false, number(1, 32),
         4, "0100"},
        {">>> of an x sign", fs::shift_right_arithmetic, "x010", true, number(2, 32), 4, "xxx0"},
        {"unknown amount", fs::shift_left, "0101", false, bits("0z"), 4, "xxxx"},
        {"<< by all ones", fs::shift_left, "1111", false, number(0xFFFFFFFF, 32), 4, "0000"},
        {">>> by all ones", fs::shift_right_arithmetic, "1000", true, number(0xFFFFFFFF, 32), 4,
         "1111"},
        {">> by a 40-bit amount", fs::shift_right, "1111", false, number(uint64_t{1} << 39, 40), 4,
         "0000"},
        {"<< across pairs", fs::shift_left, "1", false, number(33, 32), 64,
         repeat('0', 30) + "1" + repeat('0', 33)},
        {">> across pairs", fs::shift_right, "11" + repeat('0', 62), false, number(33, 32), 64,
         repeat('0', 33) + "11" + repeat('0', 29)},
        {">>> across pairs", fs::shift_right_arithmetic, "10" + repeat('0', 62), true,
         number(40, 32), 64, repeat('1', 41) + repeat('0', 23)},
    };
    for (const Case& c : cases) {
        Value r = garbage(c.width);
        // Only the operand takes its signedness from the table. The amount is passed as unsigned,
        // so all ones is a huge shift, not -1: it empties << and leaves only sign copies in >>>.
        c.op(r.out(), bits(c.a).in(c.is_signed), c.amount.in());
        EXPECT_EQ(text(r), c.expected) << c.name;
        EXPECT_TRUE(bit_text::spare_untouched(r)) << c.name;
    }
}

// A known select copies one side as it is, x and z included. Under an unknown select, whether x
// {1, 1} or z {0, 1}, a bit survives only where both sides hold the same known value; even z
// against z becomes x.
TEST(FourState, MuxMergesTheOperandsUnderAnUnknownSelect)
{
    const Value t = bits("0110xzz0"), f = bits("0011zz0z");
    struct Case {
        kiv_pair condition;
        const char* expected;
    } cases[] = {
        {{1, 0}, "0110xzz0"},
        {{0, 0}, "0011zz0z"},
        {{1, 1}, "0x1xxxxx"},
        {{0, 1}, "0x1xxxxx"},
    };
    for (const Case& c : cases) {
        Value r = garbage(8);
        fs::mux(r.out(), c.condition, t.in(), f.in());
        EXPECT_EQ(text(r), c.expected) << text(c.condition);
    }

    // Sides of different widths are each extended first: signed 10 becomes ones down to its final
    // 0, unsigned 1110 gets zeros. They disagree in the upper 36 bits and agree in the low four.
    Value r = garbage(40);
    fs::mux(r.out(), kiv_pair{1, 1}, bits("10").signed_in(), bits("1110").in());
    EXPECT_EQ(text(r), repeat('x', 36) + "1110");
}

TEST(FourState, PartSelectReadsXOutsideTheOperand)
{
    // `low` is signed, so a range may start below bit 0 or reach past the top, and each bit
    // outside the operand reads x. From bit 6 with width 4, bits 7 and 6 give 11 and bits 9 and 8
    // give xx; from -2, bits 1 and 0 land above two x bits.
    const Value a = bits("1100_1010");
    struct Case {
        int64_t low;
        uint32_t width;
        std::string expected;
    } cases[] = {
        {2, 4, "0010"},
        {4, 4, "1100"},
        {6, 4, "xx11"},
        {-2, 4, "10xx"},
        {20, 4, "xxxx"},
        {-40, 4, "xxxx"},
        {-4, 40, repeat('x', 28) + "11001010" + "xxxx"},
    };
    for (const Case& c : cases) {
        Value r = garbage(c.width);
        fs::part_select(r.out(), a.in(), c.low);
        EXPECT_EQ(text(r), c.expected) << "from bit " << c.low;
    }

    // Bits 24 to 39 straddle the pair boundary: the top byte 0x89 of the low word becomes the
    // lower half and the bottom byte 0x67 of the high word the upper half.
    const Value wide = bit_text::words({0x89ABCDEF, 0x01234567}, 64);
    Value r = garbage(16);
    fs::part_select(r.out(), wide.in(), 24);
    EXPECT_EQ(text(r), text(number(0x6789, 16)));
}
