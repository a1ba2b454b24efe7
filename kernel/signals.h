// signals.h - the storage of one net or variable, shared by every instance
// record that names it, and the wake-ups its changes cause.
#ifndef KELV_SIGNALS_H
#define KELV_SIGNALS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiv.h"

struct kiv_process;

namespace kelv {

class WaitSite;

// What a trigger reacts to: an edge of bit 0 by IEEE 1364 (x and z
// included) or any change of any bit. The values are bits, so one
// classified write is tested against a trigger with a single AND.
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
    Edge edge;
    kiv_event* record;   // fires only while armed; disarmed when it fires
    kiv_process* owner;  // queued when it fires
};

struct WaitTrigger {
    Edge edge;
    WaitSite* site;  // a task's wait point, in every invocation of the task
};

struct ListenerTrigger {
    Edge edge;
    SignalListener* listener;
};

}  // namespace kelv

struct kiv_signal {
    kiv_pair* value = nullptr;  // pairs_for(width) pairs; bits above the width are 0
    uint32_t width = 0;
    uint32_t pairs = 0;
    std::vector<kelv::EventTrigger> events;
    std::vector<kelv::WaitTrigger> waits;
    std::vector<kelv::ListenerTrigger> listeners;
    std::string name;    // hierarchical name, for messages
    std::string driver;  // name of the driver that drives it, if any
    std::unique_ptr<kiv_pair[]> storage;
};

namespace kelv {

// Creates the storage of a `width`-bit signal, every bit x.
void init_signal(kiv_signal& signal, std::string name, uint32_t width);

// Writes `count` bits of `src` from bit `src_bit` into the signal from bit
// `dst_bit` (clipped to the signal's width) and, if any bit changed, fires
// the triggers whose edge happened.
void update(kiv_signal& signal, const kiv_pair* src, uint32_t src_bit, uint32_t dst_bit,
            uint32_t count);

// Calls `listener` at every change of `signal` that matches `edge`.
void subscribe(kiv_signal& signal, Edge edge, SignalListener& listener);

// The edges that a change of bit 0 from `before` to `after` makes, as Edge
// bits (always including Edge::change).
uint8_t classify_change(kiv_pair before, kiv_pair after);

}  // namespace kelv

#endif  // KELV_SIGNALS_H
