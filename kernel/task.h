// task.h - task scopes, their wait points and the pool of invocations.
#ifndef KELV_TASK_H
#define KELV_TASK_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiv.h"
#include "processes.h"
#include "scheduler.h"

namespace kelv {

// One wait point of a task, shared by every invocation of the task: the
// triggers of the wait point fire the site, which wakes the process of each
// invocation that armed it.
class WaitSite {
public:
    // Adds `point` to the armed ones, last; inline, as every wait of a task
    // arms one.
    void arm(kiv_wait_point& point)
    {
        if (point.armed) return;
        point.armed = 1;
        point.next = nullptr;
        *tail_ = &point;
        tail_ = &point.next;
    }
    void disarm(kiv_wait_point& point);
    // Disarms every armed point and queues its invocation's process; inline,
    // so that a signal's change fires its wait points without a call.
    void fire()
    {
        kiv_wait_point* point = armed_;
        if (!point) return;
        armed_ = nullptr;
        tail_ = &armed_;
        while (point) {
            kiv_wait_point* next = point->next;
            point->armed = 0;
            point->next = nullptr;
            scheduler.activate(*point->invocation->process->impl);
            point = next;
        }
    }

    WaitSite() = default;
    WaitSite(const WaitSite&) = delete;
    WaitSite& operator=(const WaitSite&) = delete;

private:
    // Armed points in the order armed, linked through kiv_wait_point::next.
    kiv_wait_point* armed_ = nullptr;
    kiv_wait_point** tail_ = &armed_;
};

// The kernel's invocation: the record module code sees, and the rest.
struct Invocation : kiv_invocation {
    Invocation() : kiv_invocation{} {}

    kiv_task* owner = nullptr;
    kiv_invocation* caller = nullptr;  // the calling task's invocation, or null
    Invocation* next_free = nullptr;
    uint32_t jump_state = 0;  // position after a nested call, as recorded
    bool disposed = false;
    std::unique_ptr<kiv_wait_point[]> points;
};

}  // namespace kelv

// One task of one instance.
struct kiv_task {
    kiv_task_desc descriptor{};         // leads to the task's slot in the task table
    std::vector<kelv::WaitSite> sites;  // one per wait point; never resized after elaboration
    std::string name;
    uint32_t end_point = 0;  // as recorded by setdisablestate

    // A fresh invocation (resume point 0, wait points disarmed), from the
    // pool when one is free.
    kelv::Invocation& create(kiv_process_block* process, kiv_invocation* caller);
    // Returns `invocation` to the pool, disarming its wait points.
    void release(kelv::Invocation& invocation);

private:
    kelv::Invocation* free_ = nullptr;
    std::vector<std::unique_ptr<kelv::Invocation>> all_;
};

#endif  // KELV_TASK_H
