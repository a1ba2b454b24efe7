// Tasks: invocations, their stacking, and the wait points of tasks.
#include "check.h"
#include "counters.h"
#include "kiv.h"
#include "task.h"

namespace {

kelv::Invocation& kernel_side(kiv_invocation* invocation)
{
    KELV_ASSERT(invocation);
    return static_cast<kelv::Invocation&>(*invocation);
}

// Where the caller keeps a call while it runs: the calling task's nested
// invocation, or else the process's current one.
kiv_invocation*& link_of(kelv::Invocation& call)
{
    return call.caller ? call.caller->nested : call.process->current;
}

}  // namespace

kiv_invocation* kiv_create_subprogram_invocation(kiv_process_block* process, int, kiv_instance*,
                                                 kiv_task_scope* scope, int, kiv_invocation* caller)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(process && process->impl && scope && scope->impl);
    KELV_ASSERT(!caller || caller->process == process);
    return &scope->impl->create(process, caller);
}

void kiv_vlog_subprogram_pushinvocation(kiv_task_scope*, kiv_invocation* invocation)
{
    kelv::count(kelv::Counter::kernel_calls);
    kiv_invocation*& link = link_of(kernel_side(invocation));
    // A process, or a task, calls one task at a time.
    KELV_ASSERT(!link);
    link = invocation;
}

// The finished call stays current until kiv_delete_subprogram_invocation,
// which receives it as module code reads it after this pop.
void kiv_vlog_subprogram_popinvocation(kiv_task_scope*) { kelv::count(kelv::Counter::kernel_calls); }

void kiv_delete_subprogram_invocation(kiv_task_scope*, kiv_invocation* invocation, kiv_instance*,
                                      kiv_process_block*, kiv_invocation*)
{
    kelv::count(kelv::Counter::kernel_calls);
    if (!invocation) return;
    kelv::Invocation& call = kernel_side(invocation);
    kiv_invocation*& link = link_of(call);
    // The call being taken down is its caller's, and was not taken down before.
    KELV_ASSERT(link == invocation);
    if (link == invocation) link = nullptr;
    call.owner->release(call);
}

int kiv_vlog_subprograminvocation_setJumpstate(kiv_invocation* invocation,
                                               kiv_process_block* process, uint32_t position)
{
    kelv::count(kelv::Counter::kernel_calls);
    kelv::Invocation& call = kernel_side(invocation);
    KELV_ASSERT(process == call.process);
    call.jump_state = position;
    return 0;
}

int kiv_vlog_subprogram_setdisablestate(kiv_task_scope* scope, uint32_t end_point)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(scope && scope->impl);
    scope->impl->end_point = end_point;
    return 0;
}

int kiv_vlog_dispose_subprogram_invocation(kiv_invocation* invocation)
{
    kelv::count(kelv::Counter::kernel_calls);
    kernel_side(invocation).disposed = true;
    return 0;
}

void kiv_wp_set_status(kiv_wait_point* point, int status)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(point);
    kelv::Invocation& call = kernel_side(point->invocation);
    // One of the wait points of a call that is running: its caller holds it.
    KELV_ASSERT(point->index < call.owner->sites.size() && point == &call.points[point->index]);
    KELV_ASSERT(link_of(call) == point->invocation);
    kelv::WaitSite& site = call.owner->sites[point->index];
    if (status)
        site.arm(*point);
    else
        site.disarm(*point);
}
