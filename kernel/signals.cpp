#include "signals.h"

#include <bit>
#include <cstdint>
#include <iterator>

#include "bits.h"
#include "counters.h"
#include "processes.h"
#include "scheduler.h"
#include "task.h"

namespace kelv {

namespace {

// The change of bit 0 from `before` to `after` (IEEE 1364 edges: 0->1, 0->x/z
// and x/z->1 rise; 1->0, 1->x/z and x/z->0 fall), looked up by the four
// bits 0 of the two pairs.
Change change_of(kiv_pair before, kiv_pair after)
{
    constexpr Change o = Change::other, r = Change::rising, f = Change::falling;
    // Index: before.unknown, before.value, after.unknown, after.value (bit 3
    // to bit 0); a pair bit 0 reads 0 (0,0), 1 (1,0), z (0,1) or x (1,1).
    static constexpr Change by_bits[16] = {
        o, r, r, r,   // from 0: to 0, 1, z, x
        f, o, f, f,   // from 1
        f, r, o, o,   // from z
        f, r, o, o};  // from x
    // The pairs as words (value in bits 0 to 31, unknown above): the four bits
    // at 0 and 32 of both, gathered into bits 0 to 3 with one mask.
    const uint64_t gathered =
        (std::bit_cast<uint64_t>(before) << 2 | std::bit_cast<uint64_t>(after)) & 0x500000005u;
    return by_bits[static_cast<uint32_t>(gathered | gathered >> 31)];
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

// The groups of a change's triggers, in the order they fire.
enum class Group { events, waits, listeners };

// Three empty groups of triggers: the triggers of a kind of change that has none.
constexpr SignalTrigger no_triggers[3] = {
    {.event = {nullptr, nullptr}}, {.wait = nullptr}, {.listener = nullptr}};

// Where the null trigger that ends `group` lies in the triggers of a kind.
std::size_t group_end(const std::vector<SignalTrigger>& all, Group group)
{
    std::size_t k = 0;
    while (all[k].event.record) ++k;
    if (group == Group::events) return k;
    for (++k; all[k].wait; ++k) {}
    if (group == Group::waits) return k;
    for (++k; all[k].listener; ++k) {}
    return k;
}

// Adds `trigger` at the end of its group among the triggers of every change
// that makes `edge`.
void add_trigger(kiv_signal& signal, Edge edge, Group group, SignalTrigger trigger)
{
    for (int k = 0; k < change_kinds; ++k) {
        if (!(edges_of(static_cast<Change>(k)) & static_cast<uint8_t>(edge))) continue;
        std::vector<SignalTrigger>& all = signal.triggers[k];
        if (all.empty()) all.assign(std::begin(no_triggers), std::end(no_triggers));
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(group_end(all, group)), trigger);
        signal.on[k] = all.data();
    }
    for (int k = 0; k < change_kinds; ++k)
        if (!signal.on[k]) signal.on[k] = no_triggers;
    signal.watched = true;
    if (edge != Edge::change) signal.edge_triggered = true;
    // One trigger of any change: the first entry is it or the end of the
    // event records, the second the wait point or the end of the wait points.
    const std::vector<SignalTrigger>& all = signal.triggers[0];
    const bool alone = !signal.edge_triggered && all.size() == std::size(no_triggers) + 1;
    signal.shortcut = !alone               ? Shortcut::none
                      : all[0].event.record ? Shortcut::one_event
                      : all[1].wait         ? Shortcut::none
                                            : Shortcut::one_listener;
}

// The listeners of a change from `first` to the end of their group, out of
// line: their calls need saved registers, which the wake-ups of event
// records and wait points do not.
[[gnu::noinline]] void call_listeners(kiv_signal& signal, const SignalTrigger* first)
{
    for (; first->listener; ++first) first->listener->signal_changed(signal);
}

}  // namespace

void init_signal(kiv_signal& signal, std::string name, uint32_t width, PairArena& storage)
{
    signal.width = width;
    signal.pairs = pairs_for(width);
    signal.first_pair_mask = uint64_t{low_mask(width)} << 32 | low_mask(width);
    signal.whole_pair_width = signal.pairs == 1 ? static_cast<int32_t>(width) : INT32_MAX;
    signal.value = storage.take(signal.pairs);
    signal.name = std::move(name);
    fill_x(signal.value, width);
}

void changed(kiv_signal& signal, kiv_pair before)
{
    if (signal.shortcut == Shortcut::one_event) {
        const EventTrigger& only = signal.on[0]->event;
        if (!only.record->armed) return;
        only.record->armed = 0;
        return scheduler.activate(*only.owner);
    }
    if (signal.shortcut == Shortcut::one_listener)
        return signal.on[0][2].listener->signal_changed(signal);  // after two empty groups
    const Change change =
        signal.edge_triggered ? change_of(before, signal.value[0]) : Change::other;
    const SignalTrigger* t = signal.on[static_cast<unsigned>(change)];
    for (; t->event.record; ++t) {
        if (t->event.record->armed) {
            t->event.record->armed = 0;
            scheduler.activate(*t->event.owner);
        }
    }
    for (++t; t->wait; ++t) t->wait->fire();
    // Mostly at most one listener (a netlist reading the signal).
    ++t;
    if (!t->listener) return;
    if (t[1].listener) return call_listeners(signal, t);
    t->listener->signal_changed(signal);
}

void update_part(kiv_signal& signal, const kiv_pair* src, uint32_t src_bit, uint32_t dst_bit,
                 uint32_t count)
{
    if (dst_bit >= signal.width) return;
    if (count > signal.width - dst_bit) count = signal.width - dst_bit;
    if (count == 0) return;

    const kiv_pair before = signal.value[0];
    const uint32_t shift = dst_bit % 32;
    if (src_bit == 0 && count <= 32 - shift) {
        // Bits within one pair, from the start of the source: the common case
        // (a part of a one-pair signal, an element of an array).
        kiv_pair& to = signal.value[dst_bit / 32];
        const uint32_t mask = low_mask(count) << shift;
        const kiv_pair now{(to.value & ~mask) | ((src->value << shift) & mask),
                           (to.unknown & ~mask) | ((src->unknown << shift) & mask)};
        if (now.value == to.value && now.unknown == to.unknown) return;
        to = now;
    } else if (!copy_bits(signal.value, dst_bit, src, src_bit, count)) {
        return;
    }
    kelv::count(Counter::signal_updates);
    if (signal.watched) changed(signal, before);
}

void watch(kiv_signal& signal, Edge edge, kiv_event& record, kiv_process& owner)
{
    add_trigger(signal, edge, Group::events, {.event = {&record, &owner}});
}

void watch(kiv_signal& signal, Edge edge, WaitSite& site)
{
    add_trigger(signal, edge, Group::waits, {.wait = &site});
}

void subscribe(kiv_signal& signal, Edge edge, SignalListener& listener)
{
    add_trigger(signal, edge, Group::listeners, {.listener = &listener});
}

}  // namespace kelv
