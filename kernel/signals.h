// signals.h - the storage of one net or variable, shared by every instance
// record that names it, and the wake-ups its changes cause.
#ifndef KELV_SIGNALS_H
#define KELV_SIGNALS_H

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "check.h"
#include "counters.h"
#include "kiv.h"
#include "pair_arena.h"

struct kiv_process;

namespace kelv {

class WaitSite;

// What a trigger reacts to: an edge of bit 0 by IEEE 1364 (x and z
// included) or any change of any bit.
enum class Edge : uint8_t { change = 1, posedge = 2, negedge = 4 };

// Generic subscriber to a signal's changes (netlist evaluation). Called
// during the write that caused the change, so it should only note the
// change and schedule work (Scheduler::activate / defer).
class SignalListener {
public:
    virtual void signal_changed(kiv_signal& signal) = 0;

protected:
    ~SignalListener() = default;
};

struct EventTrigger {
    kiv_event* record;   // fires only while armed; disarmed when it fires
    kiv_process* owner;  // queued when it fires
};

// What a changing write did to bit 0 of a signal: a posedge, a negedge or
// neither. Each kind has its own triggers, so a write looks only at those
// that it fires.
enum class Change : uint8_t { other, rising, falling };
inline constexpr int change_kinds = 3;

// One trigger: an event record, a task's wait point (in every invocation
// of the task) or a listener; or, with a null pointer, the end of a group.
union SignalTrigger {
    EventTrigger event;
    WaitSite* wait;
    SignalListener* listener;
};

// A signal whose one trigger reacts to any change (most signals: a
// continuous assignment's source, a netlist's input) has a shortcut that
// changed() takes first.
enum class Shortcut : uint8_t { none, one_event, one_listener };

}  // namespace kelv

// Aligned to a cache line: the fields a write and a change read (value,
// flags, on[]) fill part of one line, the cold ones follow.
struct alignas(64) kiv_signal {
    kiv_pair* value = nullptr;  // pairs_for(width) pairs; bits above the width are 0
    uint32_t width = 0;
    uint32_t pairs = 0;
    // The bits of pair 0 below the width, in both 32-bit halves: the mask of
    // pair 0 read as one 64-bit word.
    uint64_t first_pair_mask = 0;
    // The width of a one-pair signal, else INT32_MAX: a write of at least so
    // many bits from bit 0 is a write of the whole one-pair signal.
    int32_t whole_pair_width = 0;
    bool watched = false;  // some trigger waits on it
    kelv::Shortcut shortcut = kelv::Shortcut::none;  // of changed(), for a lone trigger
    // Some trigger reacts to an edge only, so the kind of a change matters;
    // without one, every kind has the same triggers and a change uses on[0].
    bool edge_triggered = false;
    // By kelv::Change: the start of triggers[kind], or of three empty groups
    // when the kind has none; null while the signal has no trigger.
    const kelv::SignalTrigger* on[kelv::change_kinds] = {};
    // Cold from here on: what a change reads lies above, in the first line.
    // By kelv::Change: the triggers of the kind in the order they fire, one
    // group after the other: the event records, the task wait points, the
    // listeners, each in the order added and ended by a null trigger of its
    // own member; one array that a change walks without counts to load. A
    // trigger is in the lists of every change that makes its edge.
    std::vector<kelv::SignalTrigger> triggers[kelv::change_kinds];
    std::string name;    // hierarchical name, for messages
    std::string driver;  // name of the driver that drives it, if any
};

namespace kelv {

// Makes `signal` a `width`-bit signal, every bit x, its value taken from
// `storage`.
void init_signal(kiv_signal& signal, std::string name, uint32_t width, PairArena& storage);

// Fires the triggers of the change just made to `signal`, a signal with
// triggers, whose bit 0 was `before` (its pair 0 before the write).
void changed(kiv_signal& signal, kiv_pair before);

// update(signal, &value, 0, 0, signal.width) of a signal of 1 to 32 bits;
// inline, since most writes of module code are such writes, and many of them
// leave the value as it was.
inline void update_whole(kiv_signal& signal, kiv_pair value)
{
    KELV_ASSERT(signal.pairs == 1);
    // Both words at once: the pair as one 64-bit word.
    const auto before = std::bit_cast<uint64_t>(signal.value[0]);
    const uint64_t after = std::bit_cast<uint64_t>(value) & signal.first_pair_mask;
    if (after == before) return;
    signal.value[0] = std::bit_cast<kiv_pair>(after);
    kelv::count(Counter::signal_updates);
    if (signal.watched) changed(signal, std::bit_cast<kiv_pair>(before));
}

// update() of any other write than of a whole one-pair signal from bit 0.
void update_part(kiv_signal& signal, const kiv_pair* src, uint32_t src_bit, uint32_t dst_bit,
                 uint32_t count);

// Writes `count` bits of `src` from bit `src_bit` into the signal from bit
// `dst_bit` (clipped to the signal's width) and, if any bit changed, fires
// the triggers of the change.
inline void update(kiv_signal& signal, const kiv_pair* src, uint32_t src_bit, uint32_t dst_bit,
                   uint32_t count)
{
    if (src_bit == 0 && dst_bit == 0 && static_cast<int64_t>(count) >= signal.whole_pair_width)
        return update_whole(signal, *src);
    update_part(signal, src, src_bit, dst_bit, count);
}

// Triggers of `signal` at every change that matches `edge`: an event record
// (queues `owner` if the record is armed, and disarms it), a task's wait
// point, or a listener (`listener.signal_changed(signal)`).
void watch(kiv_signal& signal, Edge edge, kiv_event& record, kiv_process& owner);
void watch(kiv_signal& signal, Edge edge, WaitSite& site);
void subscribe(kiv_signal& signal, Edge edge, SignalListener& listener);

}  // namespace kelv

#endif  // KELV_SIGNALS_H
