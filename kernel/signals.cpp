#include "signals.h"

#include "bits.h"
#include "counters.h"
#include "processes.h"
#include "scheduler.h"
#include "task.h"

namespace kelv {

namespace {

enum class Level : uint8_t { zero, one, unknown };

Level bit0(kiv_pair p)
{
    if (p.unknown & 1u) return Level::unknown;
    return (p.value & 1u) ? Level::one : Level::zero;
}

bool matches(Edge edge, uint8_t happened) { return (static_cast<uint8_t>(edge) & happened) != 0; }

void fire(kiv_signal& signal, uint8_t happened)
{
    for (EventTrigger& t : signal.events) {
        if (t.record->armed && matches(t.edge, happened)) {
            t.record->armed = 0;
            scheduler.activate(*t.owner);
        }
    }
    for (WaitTrigger& t : signal.waits)
        if (matches(t.edge, happened)) t.site->fire();
    for (ListenerTrigger& t : signal.listeners)
        if (matches(t.edge, happened)) t.listener->signal_changed(signal);
}

}  // namespace

uint8_t classify_change(kiv_pair before, kiv_pair after)
{
    const Level from = bit0(before);
    const Level to = bit0(after);
    uint8_t happened = static_cast<uint8_t>(Edge::change);
    if (from == to) return happened;
    if (from == Level::zero || to == Level::one) happened |= static_cast<uint8_t>(Edge::posedge);
    if (from == Level::one || to == Level::zero) happened |= static_cast<uint8_t>(Edge::negedge);
    return happened;
}

void init_signal(kiv_signal& signal, std::string name, uint32_t width)
{
    signal.width = width;
    signal.pairs = pairs_for(width);
    signal.storage = std::make_unique<kiv_pair[]>(signal.pairs);
    signal.value = signal.storage.get();
    signal.name = std::move(name);
    fill_x(signal.value, width);
}

void update(kiv_signal& signal, const kiv_pair* src, uint32_t src_bit, uint32_t dst_bit,
            uint32_t count)
{
    if (dst_bit >= signal.width) return;
    if (count > signal.width - dst_bit) count = signal.width - dst_bit;
    if (count == 0) return;

    const kiv_pair before = signal.value[0];
    bool changed;
    if (signal.pairs == 1 && src_bit == 0) {
        // One-pair signal written from the start of the source: the common case.
        const uint32_t mask = low_mask(count) << dst_bit;
        const kiv_pair after{(before.value & ~mask) | ((src->value << dst_bit) & mask),
                             (before.unknown & ~mask) | ((src->unknown << dst_bit) & mask)};
        changed = after.value != before.value || after.unknown != before.unknown;
        signal.value[0] = after;
    } else {
        changed = copy_bits(signal.value, dst_bit, src, src_bit, count);
    }
    if (!changed) return;
    kelv::count(Counter::signal_updates);
    fire(signal, classify_change(before, signal.value[0]));
}

void subscribe(kiv_signal& signal, Edge edge, SignalListener& listener)
{
    signal.listeners.push_back({edge, &listener});
}

}  // namespace kelv
