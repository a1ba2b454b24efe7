/*
 * Drives simulated time from a linked queue of active work, a list of deferred updates and the
 * pending delayed wake-ups. run() alternates between finishing a time step and moving now_ to the
 * next wake-up, whose work it queues. Work that runs can feed all three again, and finish() or
 * fail() ends the loop through stop_.
 */
#include "scheduler.h"

#include "bits.h"
#include "counters.h"
#include "notes.h"
#include "signals.h"

namespace kelv {

namespace {

// push_back(T{fields...}) of a vector that is mostly large enough already:
// the record is built in place, and the growth is out of line, so that the
// common path keeps no registers.
template <class T>
[[gnu::noinline]] void append_growing(std::vector<T>& list, const T& item)
{
    list.push_back(item);
}

template <class T, class... Fields>
void append(std::vector<T>& list, const Fields&... fields)
{
    if (list.size() == list.capacity()) return append_growing(list, T{fields...});
    list.push_back(T{fields...});
}

}  // namespace

SourceLocation current_location;
Scheduler scheduler;

void Scheduler::reset()
{
    now_ = 0;
    // The scale falls back to 1, so set_delay_scale() has to follow a reset.
    delay_scale_ = 1;
    first_active_ = nullptr;
    active_tail_ = &first_active_;
    timed_.clear();
    only_ = {0, nullptr};
    deferred_.clear();
    applying_.clear();
    deferred_values_.clear();
    finish_.reset();
    stop_ = false;
    status_ = 0;
}

void Scheduler::add_timed(Timed wake_up)
{
    // only_ is filled only while timed_ is empty, so it goes in as the sole entry and the order
    // holds.
    if (only_.work) {
        timed_.push_back(only_);
        only_.work = nullptr;
    }
    // Stops at the first entry not later than the new one: adding 20 to 30, 20, 10 puts it before
    // the old 20, which is nearer the back and still fires first.
    auto place = timed_.begin();
    while (place != timed_.end() && place->time > wake_up.time) ++place;
    timed_.insert(place, wake_up);
}

void Scheduler::defer_growing(kiv_signal& signal, const kiv_pair* value, uint32_t offset,
                              uint32_t count)
{
    if (count <= 32) return deferred_.push_back({&signal, nullptr, offset, count, *value, 0});
    // An index rather than a pointer, as the pool may reallocate when later values join it.
    const std::size_t first = deferred_values_.size();
    deferred_values_.insert(deferred_values_.end(), value, value + pairs_for(count));
    deferred_.push_back({&signal, nullptr, offset, count, {}, first});
}

void Scheduler::defer(Work& work) { append(deferred_, nullptr, &work, 0u, 0u, kiv_pair{}, std::size_t{0}); }

void Scheduler::finish(int level)
{
    if (!finish_) finish_ = FinishRequest{level, current_location, now_};
    stop_ = true;
}

void Scheduler::fail(const std::string& message)
{
    note(message);
    status_ = 1;
    stop_ = true;
}

void Scheduler::apply_deferred()
{
    // Updates deferred while these are applied belong to the next round.
    applying_.swap(deferred_);
    for (const Deferred& d : applying_) {
        if (d.signal)
            update(*d.signal, d.count <= 32 ? &d.value : &deferred_values_[d.first], 0,
                   d.offset, d.count);
        else
            d.work->run();
    }
    applying_.clear();
    // Updates deferred during this round have their values in the same pool, so it is kept while
    // any are waiting.
    if (deferred_.empty()) deferred_values_.clear();
}

void Scheduler::run_time_step()
{
    count(Counter::time_steps);
    for (;;) {
        while (Work* work = first_active_) {
            first_active_ = work->next_queued_;
            // Otherwise the next activate() would link its work into the one just removed, out of
            // the queue's reach.
            if (!first_active_) active_tail_ = &first_active_;
            // Cleared before the call, so that the work can queue itself again.
            work->queued_ = false;
            count(Counter::activations);
            work->call_(work->argument_);
            if (stop_) return;
        }
        if (deferred_.empty()) return;
        apply_deferred();
        if (stop_) return;
    }
}

int Scheduler::run()
{
    for (;;) {
        run_time_step();
        if (stop_) return status_;
        if (Work* work = only_.work) {
            now_ = only_.time;
            // Emptied before the step runs, so that a clock's next wake-up can take the slot
            // again.
            only_.work = nullptr;
            activate(*work);
            continue;
        }
        if (timed_.empty()) return status_;
        now_ = timed_.back().time;
        do {
            activate(*timed_.back().work);
            timed_.pop_back();
        } while (!timed_.empty() && timed_.back().time == now_);
    }
}

}  // namespace kelv
