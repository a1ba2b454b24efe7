// Tasks: invocations, their stacking, and the wait points of tasks.
#include "counters.h"
#include "kiv.h"
#include "task.h"

namespace {

kelv::Invocation& kernel_side(kiv_invocation* invocation)
{
    return static_cast<kelv::Invocation&>(*invocation);
}

}  // namespace

kiv_invocation* kiv_create_subprogram_invocation(kiv_process_block* process, int, kiv_instance*,
                                                 kiv_task_scope* scope, int, kiv_invocation* caller)
{
    kelv::count(kelv::Counter::kernel_calls);
    return &scope->impl->create(process, caller);
}

void kiv_vlog_subprogram_pushinvocation(kiv_task_scope*, kiv_invocation* invocation)
{
    kelv::count(kelv::Counter::kernel_calls);
    kelv::Invocation& call = kernel_side(invocation);
    if (call.caller)
        call.caller->nested = invocation;
    else
        call.process->current = invocation;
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
    kiv_invocation*& link = call.caller ? call.caller->nested : call.process->current;
    if (link == invocation) link = nullptr;
    call.owner->release(call);
}

int kiv_vlog_subprograminvocation_setJumpstate(kiv_invocation* invocation, kiv_process_block*,
                                               uint32_t position)
{
    kelv::count(kelv::Counter::kernel_calls);
    kernel_side(invocation).jump_state = position;
    return 0;
}

int kiv_vlog_subprogram_setdisablestate(kiv_task_scope* scope, uint32_t end_point)
{
    kelv::count(kelv::Counter::kernel_calls);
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
    kelv::WaitSite& site = kernel_side(point->invocation).owner->sites[point->index];
    if (status)
        site.arm(*point);
    else
        site.disarm(*point);
}
