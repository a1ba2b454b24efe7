// cell_types.h - the Yosys cell types the netlist reader accepts: one row per
// type, from which the reader, the evaluation, the one-pair cells, the build
// tool that writes netlist design data and the tests take what they need.
// Only the standard library: the build tool includes it too.
#ifndef KELV_NETLIST_CELL_TYPES_H
#define KELV_NETLIST_CELL_TYPES_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelv::netlist {

// The ports and parameters of a type.
enum class Shape : uint8_t {
    binary,  // Y from A and B
    unary,   // Y from A
    mux,     // Y from A, B and the select bit S
    pmux,    // Y from A, the slices of B and the select bits S
    dff,     // Q from D at an edge of CLK
    adff,    // as dff, and Q resets at an edge of ARST
    memory,  // combinational read ports and clocked write ports
};

// How the operands of a type are extended to the width they are computed at.
enum class Signedness : uint8_t {
    both,   // each by its signedness when both A and B are signed, else with 0 (Verilog)
    a_own,  // A by its own signedness, any other operand with 0
    none,   // with 0
};

// What a combinational cell of shape binary, unary or mux computes. Its
// value-library form is value_operation() (cells.cpp), its one-pair form
// pair_operation() (word_cells.h): a switch over this each, which names
// what a new operation still lacks.
enum class Operation : uint8_t {
    add, sub, mul, bit_and, bit_or, bit_xor, bit_xnor, eq, ne, eqx, nex, lt, le, gt, ge, logic_and, logic_or,
    shl, shr, sshr,
    bit_not, neg, logic_not, reduce_and, reduce_bool, reduce_xor, reduce_xnor, buffer,
    mux,
};

struct CellType {
    std::string_view name;
    Shape shape;
    Signedness signedness;
    std::optional<Operation> operation;  // of the shapes binary, unary and mux
};

// Types of one semantics share an operation: $reduce_or is $reduce_bool,
// $sshl is $shl (both extend A by its signedness and shift in 0).
inline constexpr auto cell_types = std::to_array<CellType>({
    {"$add", Shape::binary, Signedness::both, Operation::add},
    {"$sub", Shape::binary, Signedness::both, Operation::sub},
    {"$mul", Shape::binary, Signedness::both, Operation::mul},
    {"$and", Shape::binary, Signedness::both, Operation::bit_and},
    {"$or", Shape::binary, Signedness::both, Operation::bit_or},
    {"$xor", Shape::binary, Signedness::both, Operation::bit_xor},
    {"$xnor", Shape::binary, Signedness::both, Operation::bit_xnor},
    {"$eq", Shape::binary, Signedness::both, Operation::eq},
    {"$ne", Shape::binary, Signedness::both, Operation::ne},
    {"$eqx", Shape::binary, Signedness::both, Operation::eqx},
    {"$nex", Shape::binary, Signedness::both, Operation::nex},
    {"$lt", Shape::binary, Signedness::both, Operation::lt},
    {"$le", Shape::binary, Signedness::both, Operation::le},
    {"$gt", Shape::binary, Signedness::both, Operation::gt},
    {"$ge", Shape::binary, Signedness::both, Operation::ge},
    {"$logic_and", Shape::binary, Signedness::both, Operation::logic_and},
    {"$logic_or", Shape::binary, Signedness::both, Operation::logic_or},
    {"$shl", Shape::binary, Signedness::a_own, Operation::shl},
    {"$sshl", Shape::binary, Signedness::a_own, Operation::shl},
    {"$shr", Shape::binary, Signedness::a_own, Operation::shr},
    {"$sshr", Shape::binary, Signedness::a_own, Operation::sshr},
    {"$not", Shape::unary, Signedness::a_own, Operation::bit_not},
    {"$neg", Shape::unary, Signedness::a_own, Operation::neg},
    {"$pos", Shape::unary, Signedness::a_own, Operation::buffer},
    {"$logic_not", Shape::unary, Signedness::a_own, Operation::logic_not},
    {"$reduce_and", Shape::unary, Signedness::a_own, Operation::reduce_and},
    {"$reduce_or", Shape::unary, Signedness::a_own, Operation::reduce_bool},
    {"$reduce_bool", Shape::unary, Signedness::a_own, Operation::reduce_bool},
    {"$reduce_xor", Shape::unary, Signedness::a_own, Operation::reduce_xor},
    {"$reduce_xnor", Shape::unary, Signedness::a_own, Operation::reduce_xnor},
    {"$mux", Shape::mux, Signedness::none, Operation::mux},
    {"$pmux", Shape::pmux, Signedness::none, std::nullopt},
    {"$dff", Shape::dff, Signedness::none, std::nullopt},
    {"$adff", Shape::adff, Signedness::none, std::nullopt},
    {"$mem_v2", Shape::memory, Signedness::none, std::nullopt},
});

// Whether cells of `shape` compute an Operation.
constexpr bool computes(Shape shape)
{
    switch (shape) {
    case Shape::binary:
    case Shape::unary:
    case Shape::mux: return true;
    case Shape::pmux:
    case Shape::dff:
    case Shape::adff:
    case Shape::memory: return false;
    }
    return false;
}

static_assert(std::all_of(cell_types.begin(), cell_types.end(),
                          [](const CellType& t) { return t.operation.has_value() == computes(t.shape); }),
              "a type of shape binary, unary or mux has an operation, no other has one");

// The row of Yosys type `name`, or null.
constexpr const CellType* find_cell_type(std::string_view name)
{
    const auto it =
        std::find_if(cell_types.begin(), cell_types.end(), [&](const CellType& t) { return t.name == name; });
    return it == cell_types.end() ? nullptr : &*it;
}

using Names = std::span<const std::string_view>;

// The connections of a cell of `shape`.
inline Names connections_of(Shape shape)
{
    static constexpr std::string_view binary[] = {"A", "B", "Y"};
    static constexpr std::string_view unary[] = {"A", "Y"};
    static constexpr std::string_view mux[] = {"A", "B", "S", "Y"};
    static constexpr std::string_view dff[] = {"CLK", "D", "Q"};
    static constexpr std::string_view adff[] = {"CLK", "ARST", "D", "Q"};
    static constexpr std::string_view memory[] = {"RD_CLK",  "RD_EN",  "RD_ARST", "RD_SRST", "RD_ADDR",
                                                  "RD_DATA", "WR_CLK", "WR_EN",   "WR_ADDR", "WR_DATA"};
    switch (shape) {
    case Shape::binary: return binary;
    case Shape::unary: return unary;
    case Shape::mux:
    case Shape::pmux: return mux;
    case Shape::dff: return dff;
    case Shape::adff: return adff;
    case Shape::memory: return memory;
    }
    return {};
}

// The parameters of a cell of `shape` in Yosys, those the kernel does not
// read included: the read-port properties of $mem_v2 that only clocked read
// ports use, its MEMID, and its WR_PRIORITY_MASK (a later port's write wins
// whatever it says).
inline Names parameters_of(Shape shape)
{
    static constexpr std::string_view binary[] = {"A_SIGNED", "B_SIGNED", "A_WIDTH", "B_WIDTH", "Y_WIDTH"};
    static constexpr std::string_view unary[] = {"A_SIGNED", "A_WIDTH", "Y_WIDTH"};
    static constexpr std::string_view mux[] = {"WIDTH"};
    static constexpr std::string_view pmux[] = {"WIDTH", "S_WIDTH"};
    static constexpr std::string_view dff[] = {"WIDTH", "CLK_POLARITY"};
    static constexpr std::string_view adff[] = {"WIDTH", "CLK_POLARITY", "ARST_POLARITY", "ARST_VALUE"};
    static constexpr std::string_view memory[] = {
        "MEMID", "SIZE", "OFFSET", "ABITS", "WIDTH", "INIT",
        "RD_PORTS", "RD_CLK_ENABLE", "RD_CLK_POLARITY", "RD_TRANSPARENCY_MASK", "RD_COLLISION_X_MASK",
        "RD_WIDE_CONTINUATION", "RD_CE_OVER_SRST", "RD_ARST_VALUE", "RD_SRST_VALUE", "RD_INIT_VALUE",
        "WR_PORTS", "WR_CLK_ENABLE", "WR_CLK_POLARITY", "WR_PRIORITY_MASK", "WR_WIDE_CONTINUATION"};
    switch (shape) {
    case Shape::binary: return binary;
    case Shape::unary: return unary;
    case Shape::mux: return mux;
    case Shape::pmux: return pmux;
    case Shape::dff: return dff;
    case Shape::adff: return adff;
    case Shape::memory: return memory;
    }
    return {};
}

// A width parameter that a cell may leave out: it is then the width of its
// connection `port`.
struct ImpliedWidth {
    std::string_view parameter;
    std::string_view port;
};

// The width parameters of a cell of `shape` that its connections imply. Its
// signedness parameters (A_SIGNED, B_SIGNED) are 0 when left out.
inline std::span<const ImpliedWidth> implied_widths(Shape shape)
{
    static constexpr ImpliedWidth binary[] = {{"A_WIDTH", "A"}, {"B_WIDTH", "B"}, {"Y_WIDTH", "Y"}};
    static constexpr ImpliedWidth unary[] = {{"A_WIDTH", "A"}, {"Y_WIDTH", "Y"}};
    static constexpr ImpliedWidth mux[] = {{"WIDTH", "Y"}};
    static constexpr ImpliedWidth pmux[] = {{"WIDTH", "Y"}, {"S_WIDTH", "S"}};
    static constexpr ImpliedWidth flip_flop[] = {{"WIDTH", "Q"}};
    switch (shape) {
    case Shape::binary: return binary;
    case Shape::unary: return unary;
    case Shape::mux: return mux;
    case Shape::pmux: return pmux;
    case Shape::dff:
    case Shape::adff: return flip_flop;
    case Shape::memory: return {};
    }
    return {};
}

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_CELL_TYPES_H
