/*
 * Ties the cells of a netlist instance to signal storage and works out which cells a change
 * concerns. Input and Output resolve a connection's segments to signals once, at construction, and
 * note when a simpler route will do. A CellSet holds the cells that read a signal, by role, as
 * bits in words of 64. When an Output changes an unshared signal, it passes that signal's set to
 * Marks; a shared signal goes through update() instead.
 */
#include "netlist/connection.h"

#include <algorithm>

namespace kelv::netlist {

namespace {

// Writes `count` bits of `src` from `src_bit` into `dst` from `dst_bit`;
// whether a bit changed.
bool write_bits(kiv_pair* dst, uint32_t dst_bit, const kiv_pair* src, uint32_t src_bit, uint32_t count)
{
    const uint32_t shift = dst_bit % 32;
    // Bits that straddle two pairs take the general copy. Otherwise one pair is patched: dst_bit
    // 40 with count 8 gives shift 8, pair dst[1] and mask 0xff00.
    if (count > 32 - shift) return copy_bits(dst, dst_bit, src, src_bit, count);
    kiv_pair& to = dst[dst_bit / 32];
    const kiv_pair bits = bits_at(src, src_bit, count);
    const uint32_t mask = low_mask(count) << shift;
    const kiv_pair after{(to.value & ~mask) | (bits.value << shift),
                         (to.unknown & ~mask) | (bits.unknown << shift)};
    const bool changed = after.value != to.value || after.unknown != to.unknown;
    to = after;
    return changed;
}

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
        // Clocked cells have left the loop by now, so feeding one does not by itself make a cell
        // eager.
        for (const Connection& input : cell.inputs)
            for (const Segment& s : input.segments) readers[s.signal].push_back(c);
        for (const Segment& s : cell.output.segments) eager[c] = eager[c] || plan.signals[s.signal].shared;
    }
    // Readers follow their writers in the plan's order, so one pass from the
    // last cell settles it; repeat while a pass changes anything.
    for (bool changed = true; changed;) {
        changed = false;
        // If cell 2 is eager and reads cell 1, which reads cell 0, going down marks 1 and then 0
        // in the same pass. Flags only ever turn true, so the repetition ends.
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

void CellSet::add(uint32_t cell, Role role, bool eager)
{
    const uint32_t index = cell / 64;
    if (!used_) {
        first_.index = index;
        used_ = true;
    }
    // first_ holds the lowest index and more_ the rest in ascending order, one word per index.
    // Adding cell 130 (word 2) and then cell 5 (word 0) moves word 2 to the front of more_.
    if (index < first_.index) {
        more_.insert(more_.begin(), first_);
        first_ = Word{index, 0, 0, 0};
    }
    Word* word = &first_;
    if (index != first_.index) {
        auto it = more_.begin();
        while (it != more_.end() && it->index < index) ++it;
        if (it == more_.end() || it->index != index) it = more_.insert(it, Word{index, 0, 0, 0});
        word = &*it;
    }
    const uint64_t bit = uint64_t{1} << (cell % 64);
    switch (role) {
    case Role::evaluate: word->evaluate |= bit; break;
    case Role::edge: word->edge |= bit; break;
    case Role::sampled: word->sampled |= bit; break;
    }
    // Once true it stays true: an edge reader sets it, an evaluating reader only if eager, a
    // sampled one never.
    wakes_ |= role == Role::edge || (role == Role::evaluate && eager);
}

Marks::Marks(Work& evaluation, const Plan& plan)
    : evaluation_(evaluation),
      eager_(eager_cells(plan)),
      words_((plan.cells.size() + 63) / 64)
{
    for (std::size_t c = 0; c < plan.cells.size(); ++c)
        if (plan.acts_on_change_only(c)) words_[c / 64].on_change_only |= uint64_t{1} << (c % 64);
}

std::optional<Marks::WordReaders> Marks::word_readers(const CellSet& cells)
{
    // The short form has one word's evaluate and sampled bits and no place for edges, so other
    // sets get nullopt. Its pointer leads into words_, which must not be resized while the result
    // is in use.
    if (!cells.more_.empty() || cells.first_.edge != 0) return std::nullopt;
    return WordReaders{&words_[cells.first_.index], cells.first_.evaluate, cells.first_.sampled, cells.wakes_};
}

Input::Input(const Connection& connection, const InstanceSignals& signals, bool is_signed)
    : buffer_(connection.constant), width_(connection.width), signed_(is_signed)
{
    for (const Segment& s : connection.segments)
        parts_.push_back({signals.storage[s.signal], s.offset, s.at, s.count});
    // The signal can stand for the whole input only if it matches bit for bit. Testing `at` is
    // unnecessary, as a part as wide as the connection starts at 0.
    if (parts_.size() == 1 && parts_[0].count == width_ && parts_[0].offset == 0 && parts_[0].signal->width == width_)
        whole_ = parts_[0].signal;
    if (width_ <= 32) word_ = WordSource(connection, signals.storage);
}

Output::Output(const Connection& connection, const InstanceSignals& signals)
    : marks_(signals.marks), last_(pairs_for(connection.width)), width_(connection.width)
{
    // Null readers mark a shared signal, which write_parts relies on to choose the route.
    for (const Segment& s : connection.segments)
        parts_.push_back({signals.storage[s.signal], s.offset, s.at, s.count,
                          signals.shared[s.signal] ? nullptr : &signals.readers[s.signal]});
    // The direct route needs one unshared signal of the same width that fits a single pair; any
    // other output leaves the constructor here.
    if (parts_.size() != 1 || !parts_[0].readers || parts_[0].count != width_ || parts_[0].offset != 0 ||
        parts_[0].signal->width != width_ || width_ > 32)
        return;
    direct_ = parts_[0].signal->value;
    if (const std::optional<Marks::WordReaders> readers = marks_->word_readers(*parts_[0].readers))
        direct_readers_ = *readers;
    else
        spread_readers_ = parts_[0].readers;
}

void Output::write_parts(const kiv_pair* value)
{
    // A value already held ends the call before any signal is touched or reader marked.
    if (holds(value)) return;
    for (std::size_t i = 0; i < last_.size(); ++i) last_[i] = value[i];
    written_ = true;
    for (const Part& p : parts_) {
        if (!p.readers) {
            update(*p.signal, value, p.at, p.offset, p.count);
        } else if (write_bits(p.signal->value, p.offset, value, p.at, p.count)) {
            // Each part is judged alone, so a change confined to one signal leaves the readers of
            // the others unmarked.
            marks_->mark(*p.readers);
        }
    }
}

}  // namespace kelv::netlist
