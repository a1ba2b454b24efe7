// word_cells.h - the combinational cells of an instance whose operands and
// result are one pair each, in one table.
#ifndef KELV_NETLIST_WORD_CELLS_H
#define KELV_NETLIST_WORD_CELLS_H

#include <cstdint>
#include <functional>
#include <vector>

#include "check.h"
#include "counters.h"
#include "fourstate/pair.h"
#include "fourstate/select.h"
#include "kiv.h"
#include "netlist/connection.h"
#include "netlist/plan.h"
#include "netlist/word_source.h"

namespace kelv::netlist {

// `operation` on the one-pair operands `in` (A, then B and S as the
// operation has them); `mask` the bits of Y, `a_width` the width of A. What
// the value library gives for the operation on unsigned operands
// (value_operation, cells.cpp).
[[gnu::always_inline]] inline kiv_pair pair_operation(Operation operation, const PairRead* in, uint32_t mask,
                                                      uint32_t a_width)
{
    namespace fs = fourstate;
    using kiv::logical_not;
    const auto masked = [mask](kiv_pair p) { return kiv_pair{p.value & mask, p.unknown & mask}; };
    const auto a = [in] { return in[0].read(); };
    const auto b = [in] { return in[1].read(); };
    switch (operation) {
    case Operation::add: return fs::arith_pair(a(), b(), mask, std::plus<>{});
    case Operation::sub: return fs::arith_pair(a(), b(), mask, std::minus<>{});
    case Operation::mul: return fs::arith_pair(a(), b(), mask, std::multiplies<>{});
    case Operation::bit_and: return masked(fs::and_pair(a(), b()));
    case Operation::bit_or: return masked(fs::or_pair(a(), b()));
    case Operation::bit_xor: return masked(fs::xor_pair(a(), b()));
    case Operation::bit_xnor: return masked(fs::xnor_pair(a(), b()));
    case Operation::eq: return kiv::equal(a(), b());
    case Operation::ne: return logical_not(kiv::equal(a(), b()));
    case Operation::eqx: return logical_not(kiv::case_unequal(a(), b()));
    case Operation::nex: return kiv::case_unequal(a(), b());
    case Operation::lt: return kiv::unsigned_less(a(), b());
    case Operation::le: return kiv::unsigned_less_equal(a(), b());
    case Operation::gt: return kiv::unsigned_less(b(), a());
    case Operation::ge: return kiv::unsigned_greater_equal(a(), b());
    case Operation::logic_and: return fs::and_pair(fs::reduce_or_pair(a()), fs::reduce_or_pair(b()));
    case Operation::logic_or: return fs::or_pair(fs::reduce_or_pair(a()), fs::reduce_or_pair(b()));
    case Operation::shl: return fs::shift_pair(a(), b(), mask, true);
    case Operation::shr:
    case Operation::sshr: return fs::shift_pair(a(), b(), mask, false);
    case Operation::bit_not: return masked(fs::not_pair(a()));
    case Operation::neg: return fs::arith_pair(kiv::zero, a(), mask, std::minus<>{});
    case Operation::logic_not: return logical_not(fs::reduce_or_pair(a()));
    case Operation::reduce_and: return fs::reduce_and_pair(a(), a_width);
    case Operation::reduce_bool: return fs::reduce_or_pair(a());
    case Operation::reduce_xor: return fs::reduce_xor_pair(a());
    case Operation::reduce_xnor: return logical_not(fs::reduce_xor_pair(a()));
    case Operation::buffer: return masked(a());
    case Operation::mux: {
        // A known select reads only the input it selects.
        const kiv_pair select = in[2].read();
        if (select.unknown == 0) [[likely]]
            return in[select.value].read();
        return fs::mux_pair(select, b(), a());
    }
    }
    __builtin_unreachable();  // the cases above are every Operation: no range check on the hot path
}

// Most cells of a synthesized design have unsigned operands and a result of
// at most 32 bits each (fits()): they compute on single pairs, read their
// operands in place and are evaluated from this table, without an object
// or a call of their own. Their results are what the value library gives
// (Operator).
class WordCells {
public:
    WordCells() = default;
    WordCells(const Plan& plan, const InstanceSignals& signals);

    // Whether the table holds `cell`.
    static bool fits(const CellPlan& cell);

    // The table's slot of cell `index` of the plan, or no_slot if the table
    // does not hold it.
    uint32_t slot(uint32_t index) const { return slots_[index]; }
    static constexpr uint32_t no_slot = ~0u;

    // Evaluates the cell in `slot`. Inline in the loop of an evaluation
    // (Marks::run), as cheap as a cell can be.
    [[gnu::always_inline]] void evaluate(uint32_t slot)
    {
        KELV_ASSERT(slot < cells_.size());
        WordCell& cell = cells_[slot];
        count(Counter::cell_evaluations);
        if (cell.gathers != 0) [[unlikely]]
            gather(cell);
        const kiv_pair y = pair_operation(cell.operation, cell.operands, cell.mask, cell.a_width);
        cell.y.write(&y);
    }

private:
    // An operand that is not read in place: gathered into a pair of its own
    // before its cell computes.
    struct Gathered {
        WordSource source;
        kiv_pair* into;
    };

    struct WordCell {
        Operation operation;
        uint8_t gathers;  // how many of its operands are gathered, from gathered_[gather] on
        uint32_t mask;    // the bits of Y
        uint32_t a_width;
        uint32_t gather;
        const PairRead* operands;  // A, then B and S as the operation has them, in operands_
        Output y;
    };

    void gather(const WordCell& cell);

    std::vector<WordCell> cells_;
    std::vector<PairRead> operands_;    // of each cell in turn
    std::vector<Gathered> gathered_;
    std::vector<kiv_pair> gathered_values_;  // where the gathered operands are read in place
    std::vector<uint32_t> slots_;       // per cell of the plan
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_WORD_CELLS_H
