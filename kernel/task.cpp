/*
 * Unlinks a task's wait points from their sites and recycles its invocations through a free list.
 */
#include "task.h"

#include "processes.h"
#include "scheduler.h"

namespace kelv {

void WaitSite::disarm(kiv_wait_point& point)
{
    if (!point.armed) return;
    point.armed = 0;
    // Walks the links, not the points, so removing the first needs no special case; an armed point
    // has to be in this site's list for the walk to end.
    kiv_wait_point** link = &armed_;
    while (*link != &point) link = &(*link)->next;
    *link = point.next;
    // With A then B armed, removing B moves the tail back to A's next.
    if (tail_ == &point.next) tail_ = link;
    point.next = nullptr;
}

}  // namespace kelv

kelv::Invocation& kiv_task::create(kiv_process_block* process, kiv_invocation* caller)
{
    kelv::Invocation* invocation = free_;
    if (invocation) {
        free_ = invocation->next_free;
    } else {
        all_.push_back(std::make_unique<kelv::Invocation>());
        invocation = all_.back().get();
        invocation->points = std::make_unique<kiv_wait_point[]>(sites.size());
    }
    invocation->resume = 0;
    invocation->process = process;
    invocation->nested = nullptr;
    invocation->task = &descriptor;
    invocation->wait_points = invocation->points.get();
    // Overwrites the points without unlinking them, relying on release() having disarmed those of
    // a reused invocation.
    for (uint32_t k = 0; k < sites.size(); ++k)
        invocation->points[k] = kiv_wait_point{0, k, invocation, nullptr};
    invocation->owner = this;
    invocation->caller = caller;
    invocation->next_free = nullptr;
    invocation->jump_state = 0;
    invocation->disposed = false;
    return *invocation;
}

void kiv_task::release(kelv::Invocation& invocation)
{
    // Comes before pooling, as a point left linked would let fire() wake a later call's process.
    for (std::size_t k = 0; k < sites.size(); ++k) sites[k].disarm(invocation.points[k]);
    invocation.next_free = free_;
    free_ = &invocation;
}
