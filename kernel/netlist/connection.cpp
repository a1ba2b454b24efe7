/*
 * Binds a cell's inputs and outputs to signal storage at construction, so later reads and writes
 * go through kept pointers. An output that is one whole, unshared signal of at most 32 bits is
 * stored directly; any other is split into parts. Outputs keep pointers into
 * InstanceSignals::readers, so that vector must be filled before they are built and not
 * reallocated afterwards.
 */
#include "netlist/connection.h"

namespace kelv::netlist {

namespace {

// Writes `count` bits of `src` from `src_bit` into `dst` from `dst_bit`;
// whether a bit changed.
bool write_bits(kiv_pair* dst, uint32_t dst_bit, const kiv_pair* src, uint32_t src_bit, uint32_t count)
{
    const uint32_t shift = dst_bit % 32;
    // A field that crosses into the next pair goes to copy_bits. With dst_bit 40, shift is 8:
    // count 8 fits in dst[1], while count 30 exceeds the 24 bits left.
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
    : width_(connection.width), signed_(is_signed)
{
    if (connection.form == Form::whole) whole_ = signals.storage[connection.segments[0].signal];
    // Built even when whole_ is set, because word() reads word_ alone.
    if (width_ <= 32) {
        word_ = WordSource(connection, signals.storage);
        return;
    }
    if (whole_) return;
    wide_ = std::make_unique<Wide>(Wide{connection.constant, {}});
    for (const Segment& s : connection.segments)
        wide_->parts.push_back({signals.storage[s.signal], s.offset, s.at, s.count});
}

UnwatchedPair::UnwatchedPair(const Connection& connection, const InstanceSignals& signals)
{
    if (connection.form != Form::whole || connection.width > 32) return;
    const uint32_t s = connection.segments[0].signal;
    // A null value sends Output to write_parts, where a shared signal goes through update().
    if (signals.shared[s]) return;
    value = signals.storage[s]->value;
    readers = &signals.readers[s];
#ifdef KELV_CHECKED
    signal = signals.storage[s];
#endif
}

Output::Output(const Connection& connection, const InstanceSignals& signals)
    : unwatched_(connection, signals), width_(connection.width)
{
    if (unwatched_.value) return;
    parts_ = std::make_unique<Parts>();
    parts_->last.resize(pairs_for(width_));
    for (const Segment& s : connection.segments) {
        const CellSet* readers = signals.shared[s.signal] ? nullptr : &signals.readers[s.signal];
        parts_->parts.push_back({signals.storage[s.signal], s.offset, s.at, s.count, readers});
    }
}

void Output::write_parts(const kiv_pair* value)
{
    // The first write gets past this, as holds() is false until written is set.
    if (holds(value)) return;
    for (std::size_t i = 0; i < parts_->last.size(); ++i) parts_->last[i] = value[i];
    parts_->written = true;
    for (const Part& p : parts_->parts) {
        if (!p.readers) {
            update(*p.signal, value, p.at, p.offset, p.count);
        } else if (write_bits(p.signal->value, p.offset, value, p.at, p.count)) {
            // Readers are marked per part, only when that part's own bits changed.
            p.readers->mark_readers();
        }
    }
}

}  // namespace kelv::netlist
