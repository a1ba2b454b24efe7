// Cells whose operands and result fit one word pair are computed on single
// pairs; on random four-state values they must give what the value library
// gives for the operation on any width, for every type of the table.
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "bench.h"
#include "fourstate/select.h"
#include "netlist/cell_types.h"
#include "netlist/cells.h"

namespace {

namespace fs = kelv::fourstate;
using netlist_test::Bench;
using nlohmann::json;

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
    std::mt19937 random(7);
    for (const kelv::netlist::CellType& type : kelv::netlist::cell_types) {
        const bool binary = type.shape == kelv::netlist::Shape::binary;
        if (!binary && type.shape != kelv::netlist::Shape::unary) continue;
        const kelv::netlist::ValueOperation operation = kelv::netlist::value_operation(*type.operation);
        for (const auto& [wa, wb, wy] : widths) {
            SCOPED_TRACE(std::string(type.name) + " A" + std::to_string(wa) + " B" + std::to_string(wb) + " Y" +
                         std::to_string(wy));
            json params{{"A_SIGNED", 0}, {"A_WIDTH", wa}, {"Y_WIDTH", wy}};
            std::vector<std::pair<std::string, uint32_t>> inputs{{"A", wa}};
            if (binary) {
                params["B_SIGNED"] = 0;
                params["B_WIDTH"] = wb;
                inputs.push_back({"B", wb});
            }
            Bench bench(netlist_test::one_cell(std::string(type.name), params, inputs, "Y", wy));
            for (int trial = 0; trial < 200; ++trial) {
                const kiv_pair a = random_value(random, wa);
                kiv_pair b = random_value(random, wb);
                if (type.name.find("sh") == 1)
                    b.value %= wa + 2;  // amounts up to just past A's width, so that the shifted bits show
                kiv_pair y{};
                operation({&y, wy}, {&a, wa}, {&b, binary ? wb : 0}, {});
                bench.set("A", digits(a, wa));
                if (binary) bench.set("B", digits(b, wb));
                bench.settle();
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
