#include "netlist/word_cells.h"

#include "bits.h"
#include "netlist/cells.h"

namespace kelv::netlist {

bool WordCells::fits(const CellPlan& cell)
{
    if (cell.kind != CellKind::operation || cell.output.width > 32) return false;
    for (std::size_t i = 0; i < cell.inputs.size(); ++i)
        if (cell.inputs[i].width > 32 || operand_signed(cell, i)) return false;
    return true;
}

WordCells::WordCells(const Plan& plan, const InstanceSignals& signals)
{
    for (std::size_t c = 0; c < plan.cells.size(); ++c) {
        const CellPlan& cell = plan.cells[c];
        if (!fits(cell)) continue;
        cells_.resize(c + 1);
        const auto source = [&](std::size_t input) {
            return input < cell.inputs.size() ? WordSource(cell.inputs[input], signals.storage) : WordSource();
        };
        cells_[c].emplace(WordCell{cell.operation, cell.inputs[0].width, low_mask(cell.output.width), source(0),
                                   source(1), source(2), Output(cell.output, signals)});
    }
}

}  // namespace kelv::netlist
