/*
 * Lays out the cells that compute on single pairs as flat records, and evaluates those that the
 * inline path in the header does not finish itself. The constructor sizes the storage, fills one
 * record per fitting cell, and links the records to their operands last. Evaluation then refreshes
 * a cell's gathered operands before computing, so that both routes share pair_operation.
 */
#include "netlist/word_cells.h"

#include "bits.h"
#include "netlist/cells.h"

namespace kelv::netlist {

// Signed operands are refused because pair_operation gives the results for unsigned ones.
bool WordCells::fits(const CellPlan& cell)
{
    if (cell.kind != CellKind::operation || cell.output.width > 32) return false;
    for (std::size_t i = 0; i < cell.inputs.size(); ++i)
        if (cell.inputs[i].width > 32 || operand_signed(cell, i)) return false;
    return true;
}

WordCells::WordCells(const Plan& plan, const InstanceSignals& signals)
    : marks_(signals.marks), cells_(plan.cells.size()), general_of_(plan.cells.size())
{
    std::size_t gathers = 0;  // room first: the operands point into gathered_values_
    for (const CellPlan& cell : plan.cells)
        if (fits(cell))
            for (const Connection& input : cell.inputs)
                gathers += input.form == Form::repeated || input.form == Form::runs;
    gathered_values_.resize(gathers);

    // Indices for now, since operands_ may still move as it grows; the last loop turns them into
    // pointers.
    std::vector<std::size_t> first_operand(plan.cells.size());
    for (std::size_t c = 0; c < plan.cells.size(); ++c) {
        const CellPlan& cell = plan.cells[c];
        if (!fits(cell)) continue;
        first_operand[c] = operands_.size();
        WordCell& record = cells_[c];
        const UnwatchedPair y(cell.output, signals);
        record.route = Route::in_place;
        record.operation = cell.operation;
        record.a_width = static_cast<uint8_t>(cell.inputs[0].width);
        record.mask = low_mask(cell.output.width);
        if (y.value) {
            record.y = y.value;
            record.readers = y.readers->first_word();
            record.spread = y.readers->spread();
            record.reader_set = y.readers;
#ifdef KELV_CHECKED
            record.signal = y.signal;
#endif
        }
        // The cell's gathered operands will be contiguous from here: with 5 gathered so far and
        // inputs of forms whole and runs, gather is 5, gathers ends at 1 and slot 5 is filled.
        General general{static_cast<uint32_t>(gathered_.size()), 0, Output()};
        for (const Connection& input : cell.inputs) {
            WordSource source(input, signals.storage);
            if (const PairRead* in_place = source.in_place()) {
                operands_.push_back(*in_place);
                continue;
            }
            kiv_pair* into = &gathered_values_[gathered_.size()];
            operands_.push_back({into, PairRead::both(~0u), 0});
            gathered_.push_back({std::move(source), into});
            ++general.gathers;
        }
        // Without an unwatched pair for Y, even a cell with all operands in place needs an Output
        // to write it.
        if (general.gathers != 0 || !record.y) {
            record.route = Route::general;
            general.y = Output(cell.output, signals);
            general_of_[c] = static_cast<uint32_t>(general_.size());
            general_.push_back(std::move(general));
        }
    }
    for (std::size_t c = 0; c < cells_.size(); ++c)
        if (holds(static_cast<uint32_t>(c))) cells_[c].operands = &operands_[first_operand[c]];
}

void WordCells::evaluate_general(uint32_t index)
{
    const WordCell& cell = cells_[index];
    General& general = general_[general_of_[index]];
    // Must precede pair_operation, whose operands point at these pairs and would otherwise read
    // the previous evaluation's values.
    for (uint32_t k = general.gather; k < general.gather + general.gathers; ++k)
        *gathered_[k].into = gathered_[k].source.read();
    count(Counter::cell_evaluations);
    const kiv_pair y = pair_operation(cell.operation, cell.operands, cell.mask, cell.a_width);
    general.y.write(&y);
}

}  // namespace kelv::netlist
