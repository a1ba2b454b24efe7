// scheduler.h - simulation time and the regions of a time step.
//
// Per time step: the active region runs queued work (process activations,
// netlist evaluation) in the order it was queued; when it is empty the
// non-blocking region applies the deferred updates in the order they were
// made, which may queue more work; this repeats until both are empty, then
// time advances to the next delayed wake-up.
#ifndef KELV_SCHEDULER_H
#define KELV_SCHEDULER_H

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kiv.h"
#include "signals.h"

// A global of the library declared hidden, so that the library's other files
// address it directly rather than through the global offset table (a Windows
// DLL has no such table for its own data).
#if defined(_WIN32)
#define KELV_LOCAL
#else
#define KELV_LOCAL __attribute__((visibility("hidden")))
#endif

namespace kelv {

// Something the active region can run: a process, or a netlist's evaluation.
class Work {
public:
    Work() = default;
    // Not copied: the call that runs a work may name the work itself.
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    virtual ~Work() = default;
    virtual void run() = 0;

protected:
    // Makes the scheduler run the work as function(argument) (a process: its
    // process function and instance record) without the virtual call of
    // run(); the call does what run() does.
    void call_directly(kiv_process_fn function, kiv_instance* argument)
    {
        call_ = function;
        argument_ = argument;
    }

private:
    friend class Scheduler;
    // run() of the work that `work` is, the call of a work without a direct one.
    static void call_run(kiv_instance* work) { reinterpret_cast<Work*>(work)->run(); }

    kiv_process_fn call_ = &call_run;
    kiv_instance* argument_ = reinterpret_cast<kiv_instance*>(this);
    bool queued_ = false;
    Work* next_queued_ = nullptr;  // while queued: the work queued after it
};

// Where the statement running now stands, as the module code reports it.
struct SourceLocation {
    int line = 0;
    const char* path = nullptr;
};

KELV_LOCAL extern SourceLocation current_location;

struct FinishRequest {
    int level;
    SourceLocation where;
    uint64_t time;  // picoseconds
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;  // the queue's tail points into it
    Scheduler& operator=(const Scheduler&) = delete;

    // Forgets all queued work, deferred updates and requests; time 0.
    void reset();

    // Picoseconds per delay unit of the design's time precision.
    void set_delay_scale(uint64_t picoseconds) { delay_scale_ = picoseconds; }

    uint64_t now() const { return now_; }

    // Queues `work` in the active region of the current time step; work
    // already queued and not yet run is not queued again.
    void activate(Work& work)
    {
        if (work.queued_) return;
        work.queued_ = true;
        work.next_queued_ = nullptr;
        *active_tail_ = &work;
        active_tail_ = &work.next_queued_;
    }

    // Activates `work` after `delay` units of the time precision (0: in this
    // time step's active region, after the work queued before). Inline: a
    // process's wait for a delay is one call.
    void wake_after(Work& work, uint64_t delay)
    {
        if (delay == 0) return activate(work);
        uint64_t span;
        if (__builtin_mul_overflow(delay, delay_scale_, &span) ||
            span > std::numeric_limits<uint64_t>::max() - now_)
            return;  // beyond the end of time: never
        const Timed wake_up{now_ + span, &work};
        // Mostly nothing else is pending: the wake-up is the only one.
        if (!only_.work && timed_.empty()) return void(only_ = wake_up);
        add_timed(wake_up);
    }

    // Non-blocking region: writes bits 0..count-1 of `value`, as they are
    // now, into the signal from bit `offset` up. Inline: mostly an update of
    // one pair, into a list with room for it.
    void defer_update(kiv_signal& signal, const kiv_pair* value, uint32_t offset, uint32_t count)
    {
        if (offset >= signal.width || count == 0) return;
        if (count > signal.width - offset) count = signal.width - offset;
        if (count > 32 || deferred_.size() == deferred_.capacity())
            return defer_growing(signal, value, offset, count);
        deferred_.push_back({&signal, nullptr, offset, count, *value, 0});
    }

    // Non-blocking region: runs `work`, after the updates deferred before it.
    void defer(Work& work);

    // Ends the run once the work running now returns; nothing runs after it.
    void finish(int level);

    // Ends the run like finish, with exit status 1; `message` (one line) goes
    // to standard error at once.
    void fail(const std::string& message);

    const std::optional<FinishRequest>& finish_request() const { return finish_; }

    // Runs until a finish request or until nothing is left to do. Returns the
    // exit status: 0, or 1 after fail().
    int run();

private:
    struct Timed {
        uint64_t time;
        Work* work;
    };

    struct Deferred {
        kiv_signal* signal;  // an update, or null for `work`
        Work* work;
        uint32_t offset;
        uint32_t count;
        kiv_pair value;      // an update of 1 to 32 bits: its value
        std::size_t first;   // a wider one: its first pair in the value pool
    };

    // One time step: the active region and the non-blocking region until
    // both are empty or the run stops. Inline in run(), as is the round
    // below: a time step then saves no registers of its own.
    [[gnu::always_inline]] inline void run_time_step();
    // One round of the non-blocking region: what was deferred until now, in
    // call order.
    [[gnu::always_inline]] inline void apply_deferred();
    // Adds a delayed wake-up to the pending ones (`only_` too), in its place
    // (out of line, off the path of the common wake-up with none pending).
    [[gnu::noinline]] void add_timed(Timed wake_up);
    // defer_update() of more than 32 bits (its value in the pool), or into a
    // full list (out of line, off the path of the common one-pair update).
    [[gnu::noinline]] void defer_growing(kiv_signal& signal, const kiv_pair* value,
                                         uint32_t offset, uint32_t count);

    uint64_t now_ = 0;
    uint64_t delay_scale_ = 1;
    // The active region: the work queued for it, in order, linked through
    // Work::next_queued_ (null when none is queued), and the link that the
    // next work queued goes into.
    Work* first_active_ = nullptr;
    Work** active_tail_ = &first_active_;
    // Delayed wake-ups, the next one last: by time, latest first, and equal
    // times in the reverse of the order scheduled. A new wake-up is mostly
    // the latest yet, so its place is searched from the front.
    std::vector<Timed> timed_;
    // The one delayed wake-up while no other is pending (`timed_` empty), the
    // common case of a clock; its work is null when there is none.
    Timed only_{0, nullptr};
    // Deferred updates and work, and the round of them being applied now.
    std::vector<Deferred> deferred_, applying_;
    // The values of the wider deferred updates of both; emptied once no
    // update is left to apply.
    std::vector<kiv_pair> deferred_values_;
    std::optional<FinishRequest> finish_;
    bool stop_ = false;
    int status_ = 0;
};

KELV_LOCAL extern Scheduler scheduler;

}  // namespace kelv

#endif  // KELV_SCHEDULER_H
