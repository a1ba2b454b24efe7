// word_cells.h - the combinational cells of an instance whose operands and
// result are one pair each, in one table.
#ifndef KELV_NETLIST_WORD_CELLS_H
#define KELV_NETLIST_WORD_CELLS_H

#include <bit>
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

    // Whether the table holds cell `index` of the plan.
    bool holds(uint32_t index) const { return cells_[index].route != Route::elsewhere; }

    // Evaluates cell `index` of the plan if the table holds it; whether it
    // does. Inline in the loop of an evaluation (Marks::run), as cheap as a
    // cell can be: one test of the record tells a cell computed from its
    // operands in place into an unwatched pair from one that gathers some
    // first, writes another output or that the table does not hold.
    [[gnu::always_inline]] bool evaluate(uint32_t index)
    {
        KELV_ASSERT(index < cells_.size());
        const WordCell& cell = cells_[index];
        if (cell.route != Route::in_place) [[unlikely]] {
            if (cell.route == Route::elsewhere) return false;
            evaluate_general(index);
            return true;
        }
        count(Counter::cell_evaluations);
        // UnwatchedPair::write, its readers' marks in the record.
#ifdef KELV_CHECKED
        KELV_ASSERT(cell.signal->watched == 0);
#endif
        const kiv_pair y = pair_operation(cell.operation, cell.operands, cell.mask, cell.a_width);
        if (std::bit_cast<uint64_t>(*cell.y) == std::bit_cast<uint64_t>(y)) return true;
        *cell.y = y;
        marks_->mark_readers(cell.readers, *cell.reader_set);
        if (cell.spread) [[unlikely]]
            marks_->mark_readers_above(*cell.reader_set);
        return true;
    }

private:
    // An operand that is not read in place: gathered into a pair of its own
    // before its cell computes.
    struct Gathered {
        WordSource source;
        kiv_pair* into;
    };

    // How a cell of the plan is evaluated.
    enum class Route : uint8_t {
        in_place,   // from its operands in place, into the unwatched pair of y
        general,    // through general_: its gathered operands gathered first, Y written by an Output
        elsewhere,  // not by the table (a Cell object)
    };

    // One cache line: what the evaluation of a cell reads besides its
    // operands, with the marks of Y's readers in their lowest word (no
    // CellSet to reach unless they lie in more).
    struct alignas(64) WordCell {
        Route route = Route::elsewhere;
        Operation operation = Operation::buffer;
        uint8_t a_width = 0;
        bool spread = false;  // Y's readers lie in more than one word
        uint32_t mask = 0;  // the bits of Y
        const PairRead* operands = nullptr;  // A, then B and S as the operation has them, in operands_
        // Route::in_place: Y's unwatched pair (UnwatchedPair) and its readers
        kiv_pair* y = nullptr;
        WordMarks readers{};
        const CellSet* reader_set = nullptr;
#ifdef KELV_CHECKED
        const kiv_signal* signal = nullptr;
#endif
    };

    // The rest of a cell of Route::general.
    struct General {
        uint32_t gather;   // its gathered operands: gathered_[gather, gather + gathers)
        uint32_t gathers;
        Output y;
    };

    // evaluate() of a cell of Route::general.
    void evaluate_general(uint32_t index);

    Marks* marks_ = nullptr;
    std::vector<WordCell> cells_;  // per cell of the plan
    std::vector<PairRead> operands_;    // of each cell in turn
    std::vector<uint32_t> general_of_;  // per cell of the plan: its index in general_, if it has one
    std::vector<General> general_;
    std::vector<Gathered> gathered_;
    std::vector<kiv_pair> gathered_values_;  // where the gathered operands are read in place
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_WORD_CELLS_H
