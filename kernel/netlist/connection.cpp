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

}  // namespace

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
