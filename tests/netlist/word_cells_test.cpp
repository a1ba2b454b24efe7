// Cells whose operands and result fit one word pair are computed on single
// pairs; on random four-state values they must give what the value library
// gives for the operator on any width.
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "bench.h"
#include "fourstate/arith.h"
#include "fourstate/compare.h"
#include "fourstate/logic.h"
#include "fourstate/select.h"
#include "fourstate/shift.h"

namespace {

namespace fs = kelv::fourstate;
using netlist_test::Bench;
using nlohmann::json;

using Binary = void (*)(fs::Vec, fs::ConstVec, fs::ConstVec);
using Unary = void (*)(fs::Vec, fs::ConstVec);

// Gives an operator that returns a single bit the signature of Binary: the bit is written to r
// through assign_bit, which also gets r's width, since Y may have more than one bit.
template <kiv_pair (*op)(fs::ConstVec, fs::ConstVec)>
void bit_of(fs::Vec r, fs::ConstVec a, fs::ConstVec b)
{
    fs::assign_bit(r, op(a, b));
}

// The same for one operand. The function pointer type wanted in the table below selects the
// overload, so both can share a name.
template <kiv_pair (*op)(fs::ConstVec)>
void bit_of(fs::Vec r, fs::ConstVec a)
{
    fs::assign_bit(r, op(a));
}

// fs::case_equal gives a plain truth value and no four-state pair, so bit_of cannot take it and
// the result is turned into a bit here.
void case_equal(fs::Vec r, fs::ConstVec a, fs::ConstVec b) { fs::assign_bit(r, fs::case_equal(a, b) ? kiv::one : kiv::zero); }
void case_unequal(fs::Vec r, fs::ConstVec a, fs::ConstVec b) { fs::assign_bit(r, fs::case_equal(a, b) ? kiv::zero : kiv::one); }
void reduce_xnor(fs::Vec r, fs::ConstVec a) { fs::assign_bit(r, fs::reduce_xnor(a)); }

// Exactly one of the two pointers is set. The test looks at `binary` to decide whether the cell
// has a B at all, so an entry with neither would call a null pointer.
struct Kind {
    const char* type;
    Binary binary;  // the operator of a cell of A and B,
    Unary unary;    // or of a cell of A
};

const Kind kinds[] = {
    {"$add", fs::add, nullptr},
    {"$sub", fs::subtract, nullptr},
    {"$mul", fs::multiply, nullptr},
    {"$and", fs::bit_and, nullptr},
    {"$or", fs::bit_or, nullptr},
    {"$xor", fs::bit_xor, nullptr},
    {"$xnor", fs::bit_xnor, nullptr},
    {"$eq", bit_of<fs::equal>, nullptr},
    {"$ne", bit_of<fs::not_equal>, nullptr},
    {"$eqx", case_equal, nullptr},
    {"$nex", case_unequal, nullptr},
    {"$lt", bit_of<fs::less>, nullptr},
    {"$le", bit_of<fs::less_equal>, nullptr},
    {"$gt", bit_of<fs::greater>, nullptr},
    {"$ge", bit_of<fs::greater_equal>, nullptr},
    {"$logic_and", bit_of<fs::logic_and>, nullptr},
    {"$logic_or", bit_of<fs::logic_or>, nullptr},
    {"$shl", fs::shift_left, nullptr},
    {"$shr", fs::shift_right, nullptr},
    {"$sshr", fs::shift_right_arithmetic, nullptr},
    {"$not", nullptr, fs::bit_not},
    {"$neg", nullptr, fs::negate},
    {"$logic_not", nullptr, bit_of<fs::logic_not>},
    {"$reduce_and", nullptr, bit_of<fs::reduce_and>},
    {"$reduce_bool", nullptr, bit_of<fs::reduce_or>},
    {"$reduce_xor", nullptr, bit_of<fs::reduce_xor>},
    {"$reduce_xnor", nullptr, reduce_xnor},
    {"$pos", nullptr, fs::extend},
};

// Widths of A, B and Y: equal, each narrower than the others, and whole words.
const uint32_t widths[][3] = {{8, 8, 8}, {3, 7, 12}, {12, 5, 4}, {1, 1, 1}, {32, 32, 32}, {31, 2, 32}};

// Bits from `width` up are zero in both words. Joining two draws with & leaves a bit set one time
// in four, so a one-bit value is unknown in about one case of sixteen.
kiv_pair random_value(std::mt19937& engine, uint32_t width)
{
    const auto draw = [&engine] { return static_cast<uint32_t>(engine()); };
    const uint32_t mask = kelv::low_mask(width);
    // About one value in four has unknown bits, a few of them each.
    const uint32_t unknown = draw() % 4 == 0 ? draw() & draw() & mask : 0;
    return {draw() & mask, unknown};
}

// Writes the highest bit first, as Bench takes and returns values. An unknown bit is x if its
// value bit is 1 and z if it is 0: value 1010 with unknown 0011 gives "10xz".
std::string digits(kiv_pair v, uint32_t width)
{
    std::string s;
    // The decrement inside the condition lets the unsigned index reach 0 without wrapping below
    // it; width 0 gives an empty string.
    for (uint32_t i = width; i-- > 0;) {
        const uint32_t value = v.value >> i & 1u, unknown = v.unknown >> i & 1u;
        s += unknown ? (value ? 'x' : 'z') : (value ? '1' : '0');
    }
    return s;
}

TEST(WordCells, AgreeWithTheValueLibraryOnRandomFourStateValues)
{
    // A fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Kind& kind : kinds) {
        for (const auto& [wa, wb, wy] : widths) {
            SCOPED_TRACE(std::string(kind.type) + " A" + std::to_string(wa) + " B" + std::to_string(wb) + " Y" +
                         std::to_string(wy));
            // Operands are unsigned throughout, so narrower ones are extended with zeros.
            json params{{"A_SIGNED", 0}, {"A_WIDTH", wa}, {"Y_WIDTH", wy}};
            std::vector<std::pair<std::string, uint32_t>> inputs{{"A", wa}};
            if (kind.binary) {
                params["B_SIGNED"] = 0;
                params["B_WIDTH"] = wb;
                inputs.push_back({"B", wb});
            }
            // One bench serves all 200 trials, so a cell that failed to follow a change of its
            // inputs would show the result of an earlier trial.
            Bench bench(netlist_test::one_cell(kind.type, params, inputs, "Y", wy));
            for (int trial = 0; trial < 200; ++trial) {
                const kiv_pair a = random_value(random, wa);
                kiv_pair b = random_value(random, wb);
                if (std::string_view(kind.type).find("sh") == 1)
                    b.value %= wa + 2;  // amounts up to just past A's width, so that the shifted bits show
                // A single pair holds 32 bits, so the library can work on &a, &b and &y directly
                // only while no width in the table exceeds 32.
                kiv_pair y{};
                if (kind.binary)
                    kind.binary({&y, wy}, {&a, wa}, {&b, wb});
                else
                    kind.unary({&y, wy}, {&a, wa});
                bench.set("A", digits(a, wa));
                if (kind.binary) bench.set("B", digits(b, wb));
                // Both operands are set before this, so the cell is compared on the complete pair
                // of values.
                bench.settle();
                // Comparing digits tells x from z, and an unknown result from a known one. The
                // first mismatch ends the test, with the operands in its message.
                ASSERT_EQ(bench.get("Y"), digits(y, wy)) << "A=" << digits(a, wa) << " B=" << digits(b, wb);
            }
        }
    }
}

TEST(WordCells, MuxAgreesWithTheValueLibraryOnRandomFourStateValues)
{
    std::mt19937 random(11);
    // A single bit, part of a word and a whole word, where the mask covers all 32 bits.
    for (const uint32_t width : {1u, 9u, 32u}) {
        SCOPED_TRACE(width);
        Bench bench(netlist_test::one_cell("$mux", json{{"WIDTH", width}}, {{"A", width}, {"B", width}, {"S", 1}},
                                           "Y", width));
        for (int trial = 0; trial < 200; ++trial) {
            // Declarators are evaluated from left to right, so a, b and s get the same draws with
            // each compiler.
            const kiv_pair a = random_value(random, width), b = random_value(random, width),
                           s = random_value(random, 1);
            kiv_pair y{};
            // B comes before A: the library takes the value for a select of 1 first, and a $mux
            // cell gives B when S is 1. Swapping them would fail wherever A and B differ and S is
            // known.
            fs::mux({&y, width}, s, {&b, width}, {&a, width});
            bench.set("A", digits(a, width));
            bench.set("B", digits(b, width));
            bench.set("S", digits(s, 1));
            bench.settle();
            ASSERT_EQ(bench.get("Y"), digits(y, width));
        }
    }
}

}  // namespace
