#include "signals.h"

#include "bits.h"
#include "counters.h"
#include "processes.h"
#include "scheduler.h"
#include "task.h"

namespace kelv {

namespace {

// Bit 0 of a pair as a level: 0, 1, or 2 for x and z.
unsigned level(kiv_pair p) { return (p.unknown & 1u) ? 2u : (p.value & 1u); }

// The change of bit 0 from `before` to `after` (IEEE 1364 edges: 0->1, 0->x/z
// and x/z->1 rise; 1->0, 1->x/z and x/z->0 fall).
Change change_of(kiv_pair before, kiv_pair after)
{
    constexpr Change by_levels[3][3] = {
        {Change::other, Change::rising, Change::rising},     // from 0
        {Change::falling, Change::other, Change::falling},   // from 1
        {Change::falling, Change::rising, Change::other}};   // from x or z
    return by_levels[level(before)][level(after)];
}

// The edges that a change of the kind makes, as Edge bits.
uint8_t edges_of(Change change)
{
    constexpr uint8_t edges[change_kinds] = {
        static_cast<uint8_t>(Edge::change),
        static_cast<uint8_t>(Edge::change) | static_cast<uint8_t>(Edge::posedge),
        static_cast<uint8_t>(Edge::change) | static_cast<uint8_t>(Edge::negedge)};
    return edges[static_cast<int>(change)];
}

// Adds `trigger` to `list` of the triggers of every change that makes `edge`.
template <class Trigger>
void add_trigger(kiv_signal& signal, Edge edge, std::vector<Trigger> Triggers::*list,
                 Trigger trigger)
{
    for (int k = 0; k < change_kinds; ++k)
        if (edges_of(static_cast<Change>(k)) & static_cast<uint8_t>(edge)) {
            (signal.on[k].*list).push_back(trigger);
            signal.watched |= 1u << k;
        }
}

void fire(kiv_signal& signal, const Triggers& on)
{
    for (const EventTrigger& t : on.events) {
        if (t.record->armed) {
            t.record->armed = 0;
            scheduler.activate(*t.owner);
        }
    }
    for (WaitSite* site : on.waits) site->fire();
    for (SignalListener* listener : on.listeners) listener->signal_changed(signal);
}

// Fires the triggers of the change of `signal` whose bit 0 was `before`.
void changed(kiv_signal& signal, kiv_pair before)
{
    kelv::count(Counter::signal_updates);
    const auto change = static_cast<unsigned>(change_of(before, signal.value[0]));
    if (signal.watched & (1u << change)) fire(signal, signal.on[change]);
}

// Stores `after` as the value of a one-pair signal.
void store_pair(kiv_signal& signal, kiv_pair after)
{
    const kiv_pair before = signal.value[0];
    if (after.value == before.value && after.unknown == before.unknown) return;
    signal.value[0] = after;
    changed(signal, before);
}

}  // namespace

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

    if (signal.pairs == 1 && src_bit == 0) {
        // One-pair signal written from the start of the source: the common case.
        const uint32_t mask = low_mask(count) << dst_bit;
        const kiv_pair old = signal.value[0];
        return store_pair(signal, {(old.value & ~mask) | ((src->value << dst_bit) & mask),
                                   (old.unknown & ~mask) | ((src->unknown << dst_bit) & mask)});
    }
    const kiv_pair before = signal.value[0];
    if (copy_bits(signal.value, dst_bit, src, src_bit, count)) changed(signal, before);
}

void update_whole(kiv_signal& signal, kiv_pair value)
{
    const uint32_t mask = low_mask(signal.width);
    store_pair(signal, {value.value & mask, value.unknown & mask});
}

void watch(kiv_signal& signal, Edge edge, kiv_event& record, kiv_process& owner)
{
    add_trigger(signal, edge, &Triggers::events, EventTrigger{&record, &owner});
}

void watch(kiv_signal& signal, Edge edge, WaitSite& site)
{
    add_trigger(signal, edge, &Triggers::waits, &site);
}

void subscribe(kiv_signal& signal, Edge edge, SignalListener& listener)
{
    add_trigger(signal, edge, &Triggers::listeners, &listener);
}

}  // namespace kelv
