#include "netlist/instance.h"

namespace kelv::netlist {

Instance::Instance(const Plan& plan, BodyContext& context) : marks_(*this, plan)
{
    for (const SignalPlan& s : plan.signals) {
        signals_.storage.push_back(s.is_port ? &context.item_signal(s.name)
                                             : &context.add_signal(s.name, s.width));
        signals_.shared.push_back(s.shared);
        if (!s.driver.empty()) context.claim_driver(*signals_.storage.back(), s.driver);
    }
    signals_.marks = &marks_;

    // What each signal does to the cells: a change wakes the combinational
    // cells that read it and notes the change for the flip-flops that sample
    // it; an edge of a clock or reset wakes the clocked cells on it.
    const std::size_t n = plan.signals.size();
    const uint32_t count = static_cast<uint32_t>(plan.cells.size());
    std::vector<CellSet> on_change(n, CellSet(marks_)), on_posedge(on_change), on_negedge(on_change);
    for (uint32_t c = 0; c < count; ++c) {
        const CellPlan& cell = plan.cells[c];
        const bool clocked = is_clocked(cell.kind);
        for (std::size_t i = 0; i < cell.inputs.size(); ++i) {
            const bool edge = clocked && i < edge_inputs(cell.kind);
            const bool rising = i == 0 ? cell.polarity : cell.reset_polarity;
            const bool changed = i != 0 && plan.acts_on_change_only(c);
            for (const Segment& s : cell.inputs[i].segments) {
                if (!clocked) on_change[s.signal].add(c, CellSet::Role::evaluate);
                if (edge) (rising ? on_posedge : on_negedge)[s.signal].add(c, CellSet::Role::edge);
                if (changed) on_change[s.signal].add(c, CellSet::Role::changed);
            }
        }
    }
    signals_.readers.resize(n, CellSet(marks_));
    for (std::size_t s = 0; s < n; ++s) {
        if (!signals_.shared[s]) {
            signals_.readers[s] = std::move(on_change[s]);
            continue;
        }
        for (auto [cells, edge] :
             {std::pair{&on_change[s], Edge::change}, std::pair{&on_posedge[s], Edge::posedge},
              std::pair{&on_negedge[s], Edge::negedge}}) {
            if (cells->empty()) continue;
            wakes_.push_back(std::make_unique<Wake>(marks_, std::move(*cells)));
            subscribe(*signals_.storage[s], edge, *wakes_.back());
        }
    }

    memories_.reserve(plan.memories.size());
    for (const MemoryPlan& m : plan.memories) memories_.emplace_back(m);
    std::vector<uint32_t> read_cells(plan.memories.size(), no_cell);
    for (uint32_t c = 0; c < count; ++c)
        if (plan.cells[c].kind == CellKind::memory_read) read_cells[plan.cells[c].memory] = c;
    word_cells_ = WordCells(plan, signals_);
    for (uint32_t c = 0; c < count; ++c) {
        const CellPlan& cell = plan.cells[c];
        if (word_cells_.holds(c)) {
            cells_.push_back(nullptr);
            continue;
        }
        const bool memory = cell.kind == CellKind::memory_read || cell.kind == CellKind::memory_write;
        const uint32_t read_cell = memory ? read_cells[cell.memory] : no_cell;
        cells_.push_back(make_cell(cell, signals_, memory ? &memories_[cell.memory] : nullptr, read_cell,
                                   read_cell == no_cell ? nullptr : &plan.cells[read_cell].inputs[0]));
    }

    scheduler.activate(*this);
}

void Instance::run()
{
    marks_.run(
        [this](uint32_t index) {
            if (!word_cells_.evaluate(index)) cells_[index]->evaluate();
        },
        [this](uint32_t index) { cells_[index]->evaluate(); });
}

bool Plan::acts_on_change_only(std::size_t cell) const
{
    const CellPlan& c = cells[cell];
    if (is_flip_flop(c.kind)) return true;
    return c.kind == CellKind::memory_write && memories[c.memory].write_ports == 1;
}

void Plan::take(Budget& budget, const std::string& file, const std::string& item) const
{
    budget.take(Resource::records, cells.size() + signals.size(), file, item);
    uint64_t connection_bits = 0;
    for (const CellPlan& cell : cells) {
        for (const Connection& input : cell.inputs) connection_bits += input.width;
        connection_bits += cell.output.width;
    }
    budget.take(Resource::netlist_bits, connection_bits, file, item);
    uint64_t memory_bits = 0;
    for (const MemoryPlan& memory : memories) memory_bits += uint64_t{memory.size} * memory.width;
    budget.take(Resource::storage_bits, memory_bits, file, item);
}

void Plan::build(BodyContext& context) const
{
    context.keep(std::make_unique<Instance>(*this, context));
}

}  // namespace kelv::netlist
