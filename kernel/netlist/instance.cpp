#include "netlist/instance.h"

#include <algorithm>

namespace kelv::netlist {

namespace {

// Per cell of `plan`: for a $dff whose D is the whole output of a one-pair
// $mux that nothing else reads, the tree of such multiplexers it samples
// through (see make_mux_flip_flop): that one first, then each whose whole
// output is a data input of one before it and that nothing else reads.
// Empty for any other cell.
std::vector<std::vector<uint32_t>> data_muxes(const Plan& plan)
{
    const std::size_t count = plan.cells.size();
    std::vector<uint32_t> readers(plan.signals.size(), 0);  // cells that read each signal
    std::vector<uint32_t> driver(plan.signals.size(), no_cell);  // the cell whose whole output it is
    for (uint32_t c = 0; c < count; ++c) {
        const CellPlan& cell = plan.cells[c];
        std::vector<uint32_t> read;
        for (const Connection& input : cell.inputs)
            for (const Segment& s : input.segments)
                if (std::find(read.begin(), read.end(), s.signal) == read.end()) read.push_back(s.signal);
        for (uint32_t s : read) ++readers[s];
        if (cell.output.form == Form::whole) driver[cell.output.segments[0].signal] = c;
    }
    // The multiplexer whose whole output `input` is, if nothing else reads it.
    const auto mux_of = [&](const Connection& input) {
        if (input.form != Form::whole) return no_cell;
        const uint32_t s = input.segments[0].signal;
        if (plan.signals[s].shared || readers[s] != 1 || driver[s] == no_cell) return no_cell;
        const CellPlan& mux = plan.cells[driver[s]];
        const bool one_pair_mux =
            mux.kind == CellKind::operation && mux.operation == Operation::mux && WordCells::fits(mux);
        return one_pair_mux ? driver[s] : no_cell;
    };
    std::vector<std::vector<uint32_t>> trees(count);
    for (uint32_t c = 0; c < count; ++c) {
        if (plan.cells[c].kind != CellKind::dff) continue;
        const uint32_t root = mux_of(plan.cells[c].inputs[1]);
        if (root == no_cell) continue;
        std::vector<uint32_t>& tree = trees[c];
        tree.push_back(root);
        for (std::size_t k = 0; k < tree.size(); ++k)
            for (std::size_t i = 0; i < 2; ++i)
                if (const uint32_t m = mux_of(plan.cells[tree[k]].inputs[i]); m != no_cell) tree.push_back(m);
    }
    return trees;
}

// The cells of `plan` at `indices`.
std::vector<const CellPlan*> cells_of(const Plan& plan, const std::vector<uint32_t>& indices)
{
    std::vector<const CellPlan*> cells;
    for (uint32_t c : indices) cells.push_back(&plan.cells[c]);
    return cells;
}

}  // namespace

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
    // A flip-flop that samples through its D multiplexer samples the
    // multiplexer's inputs but its own Q: with the select and the other
    // input as they were, the multiplexer gives the Q it took again. The
    // multiplexer is evaluated at the start only.
    const std::vector<std::vector<uint32_t>> data_muxes_of = data_muxes(plan);
    std::vector<uint32_t> sampled_by(count, no_cell);
    for (uint32_t c = 0; c < count; ++c)
        for (uint32_t m : data_muxes_of[c]) sampled_by[m] = c;
    for (uint32_t c = 0; c < count; ++c) {
        const CellPlan& cell = plan.cells[c];
        if (const uint32_t f = sampled_by[c]; f != no_cell) {
            const std::vector<const CellPlan*> tree = cells_of(plan, data_muxes_of[f]);
            for (std::size_t i = 0; i < cell.inputs.size(); ++i) {
                const Connection& in = cell.inputs[i];
                if (mux_in_tree(tree, in) != no_cell || holds_q(cell, i, plan.cells[f])) continue;
                for (const Segment& s : in.segments) on_change[s.signal].add(f, CellSet::Role::changed);
            }
            continue;
        }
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
        if (!data_muxes_of[c].empty()) {
            cells_.push_back(make_mux_flip_flop(cell, cells_of(plan, data_muxes_of[c]), signals_));
            continue;
        }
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
