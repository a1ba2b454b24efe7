#include "netlist/connection.h"

#include <algorithm>

namespace kelv::netlist {

namespace {

// Writes `count` bits of `src` from `src_bit` into `dst` from `dst_bit`;
// whether a bit changed.
bool write_bits(kiv_pair* dst, uint32_t dst_bit, const kiv_pair* src, uint32_t src_bit, uint32_t count)
{
    const uint32_t shift = dst_bit % 32;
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

Marks::Marks(Work& evaluation, const Plan& plan)
    : evaluation_(evaluation),
      eager_(eager_cells(plan)),
      marked_((plan.cells.size() + 63) / 64, 0),
      edges_(marked_.size(), 0),
      changed_(marked_.size(), ~uint64_t{0}),
      on_change_only_(marked_.size(), 0)
{
    for (std::size_t c = 0; c < plan.cells.size(); ++c)
        if (plan.acts_on_change_only(c)) on_change_only_[c / 64] |= uint64_t{1} << (c % 64);
}

Input::Input(const Connection& connection, const InstanceSignals& signals, bool is_signed)
    : constant_(connection.constant[0]),
      buffer_(connection.constant),
      width_(connection.width),
      signed_(is_signed)
{
    for (const Segment& s : connection.segments)
        parts_.push_back({signals.storage[s.signal], s.offset, s.at, s.count});
    if (parts_.size() == 1 && parts_[0].at == 0 && parts_[0].offset == 0 && parts_[0].signal->width == width_)
        whole_ = parts_[0].signal;
    if (whole_ && width_ <= 32) whole_word_ = whole_->value;
    if (width_ <= 32) {
        for (const Part& p : parts_) {
            // A run that crosses a pair boundary of its signal is two.
            const uint32_t shift = p.offset % 32;
            const uint32_t first = std::min(p.count, 32 - shift);
            word_parts_.push_back({&p.signal->value[p.offset / 32], shift, low_mask(first), p.at});
            if (first < p.count)
                word_parts_.push_back({&p.signal->value[p.offset / 32 + 1], 0, low_mask(p.count - first), p.at + first});
        }
    }
    const bool repeats_one_bit =
        width_ > 1 && width_ <= 32 && parts_.size() == width_ &&
        std::all_of(parts_.begin(), parts_.end(), [&](const Part& p) {
            return p.count == 1 && p.signal == parts_[0].signal && p.offset == parts_[0].offset;
        });
    if (repeats_one_bit) {
        repeated_ = parts_[0].signal;
        repeated_bit_ = parts_[0].offset;
    }
}

Output::Output(const Connection& connection, const InstanceSignals& signals)
    : marks_(signals.marks), last_(pairs_for(connection.width)), width_(connection.width)
{
    for (const Segment& s : connection.segments)
        parts_.push_back({signals.storage[s.signal], s.offset, s.at, s.count,
                          signals.shared[s.signal] ? nullptr : &signals.readers[s.signal]});
    if (parts_.size() == 1 && parts_[0].readers && parts_[0].at == 0 && parts_[0].offset == 0 &&
        parts_[0].signal->width == width_ && width_ <= 32) {
        direct_ = parts_[0].signal;
        direct_readers_ = parts_[0].readers;
    }
}

void Output::write_parts(const kiv_pair* value)
{
    if (holds(value)) return;
    for (std::size_t i = 0; i < last_.size(); ++i) last_[i] = value[i];
    written_ = true;
    for (const Part& p : parts_) {
        if (!p.readers) {
            update(*p.signal, value, p.at, p.offset, p.count);
        } else if (write_bits(p.signal->value, p.offset, value, p.at, p.count)) {
            marks_->mark(*p.readers);
        }
    }
}

}  // namespace kelv::netlist
