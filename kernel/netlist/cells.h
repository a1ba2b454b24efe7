// cells.h - the cells of a netlist instance at run time.
#ifndef KELV_NETLIST_CELLS_H
#define KELV_NETLIST_CELLS_H

#include <cstdint>
#include <memory>
#include <vector>

#include "fourstate/vec.h"
#include "kiv.h"
#include "netlist/connection.h"
#include "netlist/plan.h"

namespace kelv::netlist {

// One cell of an instance. A combinational cell is evaluated when a signal
// it reads has changed and writes its output at once; a clocked cell is
// evaluated at the active edge of its clock, samples its inputs and writes
// in the non-blocking region.
class Cell {
public:
    virtual ~Cell() = default;
    virtual void evaluate() = 0;
};

// The words of a memory, word i in pairs [i * pairs, (i + 1) * pairs).
struct MemoryWords {
    const MemoryPlan* plan;
    uint32_t pairs;
    std::vector<kiv_pair> words;

    explicit MemoryWords(const MemoryPlan& memory);
};

inline constexpr uint32_t no_cell = ~0u;

// An Operation on values of any width and signedness: Y from A, B and S as
// the operation's shape has them (the others are not read).
using ValueOperation = void (*)(fourstate::Vec y, fourstate::ConstVec a, fourstate::ConstVec b,
                                fourstate::ConstVec s);

// The value-library form of `operation`.
ValueOperation value_operation(Operation operation);

// Whether operand `input` of a cell is extended as signed: Yosys cells follow
// the Verilog rules, signed only when both operands of a binary operator are.
bool operand_signed(const CellPlan& plan, std::size_t input);

// The run-time cell of `plan`, one that WordCells does not hold. `memory` is the
// storage of a memory cell; `read_cell` the index of the memory's read ports
// (or no_cell), which a write port marks after a write that they may read,
// and `read_address` their RD_ADDR (or null).
std::unique_ptr<Cell> make_cell(const CellPlan& plan, const InstanceSignals& signals,
                                MemoryWords* memory, uint32_t read_cell, const Connection* read_address);

// Whether data input `input` of a multiplexer that flip-flop `flip_flop`
// samples through is the flip-flop's own Q: what it holds.
bool holds_q(const CellPlan& mux, std::size_t input, const CellPlan& flip_flop);

// The index in `tree` of the multiplexer whose whole output `input` is, or
// no_cell.
uint32_t mux_in_tree(const std::vector<const CellPlan*>& tree, const Connection& input);

// The run-time cell of $dff `flip_flop` whose D is the output of a tree of
// one-pair $mux cells that only it reads: `tree`, the one that drives D
// first, each other one the whole of a data input of one before it. At its
// edge it samples the inputs of the tree and takes what the multiplexers
// give for them; the multiplexers are then not evaluated (Instance).
std::unique_ptr<Cell> make_mux_flip_flop(const CellPlan& flip_flop, const std::vector<const CellPlan*>& tree,
                                         const InstanceSignals& signals);

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_CELLS_H
