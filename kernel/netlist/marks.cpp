#include "netlist/marks.h"

namespace kelv::netlist {

namespace {

// Which cells of `plan` are eager (see Marks): the clocked ones, and the
// combinational ones that write a shared signal or an eager cell's input.
std::vector<bool> eager_cells(const Plan& plan)
{
    const std::size_t count = plan.cells.size();
    std::vector<std::vector<uint32_t>> readers(plan.signals.size());  // combinational cells per signal
    std::vector<bool> eager(count, false);
    for (uint32_t c = 0; c < count; ++c) {
        const CellPlan& cell = plan.cells[c];
        if (is_clocked(cell.kind)) {
            eager[c] = true;
            continue;
        }
        for (const Connection& input : cell.inputs)
            for (const Segment& s : input.segments) readers[s.signal].push_back(c);
        for (const Segment& s : cell.output.segments) eager[c] = eager[c] || plan.signals[s.signal].shared;
    }
    // Readers follow their writers in the plan's order, so one pass from the
    // last cell settles it; repeat while a pass changes anything.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t c = count; c-- > 0;) {
            if (eager[c]) continue;
            for (const Segment& s : plan.cells[c].output.segments)
                for (uint32_t reader : readers[s.signal])
                    if (eager[reader]) {
                        eager[c] = changed = true;
                        break;
                    }
        }
    }
    return eager;
}

}  // namespace

CellSet::CellSet(Marks& marks) : first_{&marks.spare_, none, {}}, marks_(&marks) {}

void CellSet::add(uint32_t cell, Role role)
{
    const uint32_t index = cell / 64;
    const auto word_at = [&] { return Word{&marks_->words_[index], index, {}}; };
    if (empty()) first_ = word_at();
    if (index < first_.index) {
        more_.insert(more_.begin(), first_);
        first_ = word_at();
    }
    Word* word = &first_;
    if (index != first_.index) {
        auto it = more_.begin();
        while (it != more_.end() && it->index < index) ++it;
        if (it == more_.end() || it->index != index) it = more_.insert(it, word_at());
        word = &*it;
    }
    spread_ = !more_.empty();
    const uint64_t bit = uint64_t{1} << (cell % 64);
    switch (role) {
    case Role::evaluate: word->marks.evaluate |= bit; break;
    case Role::edge: word->marks.edge |= bit; break;
    case Role::changed: word->marks.changed |= bit; break;
    }
    wakes_ |= role == Role::edge || (role == Role::evaluate && marks_->eager(cell));
}

Marks::Marks(Work& evaluation, const Plan& plan)
    : evaluation_(evaluation),
      eager_(eager_cells(plan)),
      words_((plan.cells.size() + 63) / 64),
      on_change_only_(words_.size())
{
    for (std::size_t c = 0; c < plan.cells.size(); ++c) {
        const uint64_t bit = uint64_t{1} << (c % 64);
        if (is_clocked(plan.cells[c].kind))
            words_[c / 64].changed |= bit;
        else
            words_[c / 64].evaluate |= bit;
        if (plan.acts_on_change_only(c)) on_change_only_[c / 64] |= bit;
    }
}

}  // namespace kelv::netlist
