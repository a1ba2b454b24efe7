// word_cells.h - the combinational cells of an instance whose operands and
// result are one pair each, in one table.
#ifndef KELV_NETLIST_WORD_CELLS_H
#define KELV_NETLIST_WORD_CELLS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "counters.h"
#include "fourstate/pair.h"
#include "fourstate/select.h"
#include "kiv.h"
#include "netlist/connection.h"
#include "netlist/plan.h"
#include "netlist/word_source.h"

namespace kelv::netlist {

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

    // Whether the table holds cell `index` of the plan.
    bool holds(uint32_t index) const { return index < cells_.size() && cells_[index]; }

    // Evaluates cell `index` of the plan, which the table holds. Inline in
    // the loop of an evaluation (Marks::run), as cheap as a cell can be.
    [[gnu::always_inline]] void evaluate(uint32_t index)
    {
        WordCell& cell = *cells_[index];
        count(Counter::cell_evaluations);
        const kiv_pair y = compute(cell);
        cell.y.write(&y);
    }

private:
    struct WordCell {
        CellKind kind;
        uint32_t a_width;
        uint32_t mask;  // the bits of Y
        WordSource a, b, s;  // as the kind has them
        Output y;
    };

    [[gnu::always_inline]] static kiv_pair compute(const WordCell& cell)
    {
        namespace fs = fourstate;
        using kiv::logical_not;
        const uint32_t mask = cell.mask;
        const auto masked = [mask](kiv_pair p) { return kiv_pair{p.value & mask, p.unknown & mask}; };
        const kiv_pair a = cell.a.read(), b = cell.b.read();
        switch (cell.kind) {
        case CellKind::add: return fs::arith_pair(a, b, mask, std::plus<>{});
        case CellKind::sub: return fs::arith_pair(a, b, mask, std::minus<>{});
        case CellKind::mul: return fs::arith_pair(a, b, mask, std::multiplies<>{});
        case CellKind::bit_and: return masked(fs::and_pair(a, b));
        case CellKind::bit_or: return masked(fs::or_pair(a, b));
        case CellKind::bit_xor: return masked(fs::xor_pair(a, b));
        case CellKind::bit_xnor: return masked(fs::xnor_pair(a, b));
        case CellKind::eq: return kiv::equal(a, b);
        case CellKind::ne: return logical_not(kiv::equal(a, b));
        case CellKind::eqx: return logical_not(kiv::case_unequal(a, b));
        case CellKind::nex: return kiv::case_unequal(a, b);
        case CellKind::lt: return kiv::unsigned_less(a, b);
        case CellKind::le: return kiv::unsigned_less_equal(a, b);
        case CellKind::gt: return kiv::unsigned_less(b, a);
        case CellKind::ge: return kiv::unsigned_greater_equal(a, b);
        case CellKind::logic_and: return fs::and_pair(fs::reduce_or_pair(a), fs::reduce_or_pair(b));
        case CellKind::logic_or: return fs::or_pair(fs::reduce_or_pair(a), fs::reduce_or_pair(b));
        case CellKind::shl: return fs::shift_pair(a, b, mask, true);
        case CellKind::shr:
        case CellKind::sshr: return fs::shift_pair(a, b, mask, false);
        case CellKind::bit_not: return masked(fs::not_pair(a));
        case CellKind::neg: return fs::arith_pair(kiv::zero, a, mask, std::minus<>{});
        case CellKind::logic_not: return logical_not(fs::reduce_or_pair(a));
        case CellKind::reduce_and: return fs::reduce_and_pair(a, cell.a_width);
        case CellKind::reduce_bool: return fs::reduce_or_pair(a);
        case CellKind::reduce_xor: return fs::reduce_xor_pair(a);
        case CellKind::reduce_xnor: return logical_not(fs::reduce_xor_pair(a));
        case CellKind::buffer: return masked(a);
        case CellKind::mux: return fs::mux_pair(cell.s.read(), b, a);
        default: return {mask, mask};  // not a kind that fits()
        }
    }

    std::vector<std::optional<WordCell>> cells_;  // per cell of the plan up to the last one held
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_WORD_CELLS_H
