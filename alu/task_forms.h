// task_forms.h - the statement forms of the task invocation protocol: a task
// call from a process or from a task, a task's wait point and its end point.
//
// Positions (resume points, end points, jump states) are the calling
// function's own resume-point numbers.
#ifndef TASK_FORMS_H
#define TASK_FORMS_H

#include "kiv.h"
#include "kiv_forms.h"

namespace task_forms {

// A call from a process, up to its call point: create the invocation, make it
// the process's current one and assign the task's 32-bit input.
inline void start_call(kiv_instance* inst, kiv_process_block* self, kiv_task_scope* scope,
                       kiv_var* input, const kiv_pair* argument)
{
    kiv_invocation* const inv = kiv_create_subprogram_invocation(self, 0, inst, scope, 0, nullptr);
    kiv_vlog_subprogram_pushinvocation(scope, inv);
    kiv::assign(input, argument, 32);
}

// The call point of a call from a process: runs the task function of the
// current invocation. True when the task has finished and the call is taken
// down; false when it has suspended (any non-zero result), in which case the
// process has `call_point` as its resume point and must return to the kernel.
inline bool call_from_process(kiv_instance* inst, kiv_process_block* self, kiv_task_scope* scope,
                              uint32_t call_point)
{
    kiv_invocation* const inv = self->current;
    if ((*inv->task->slot)(inst, inv) != 0) {
        self->resume = call_point;
        return false;
    }
    kiv_vlog_subprogram_popinvocation(scope);
    kiv_delete_subprogram_invocation(scope, self->current, inst, self, nullptr);
    return true;
}

// A call from a task, up to its call point: record where the caller goes on
// after the call (`after_call`), then create, push and assign the input.
inline void start_nested_call(kiv_instance* inst, kiv_invocation* own, kiv_task_scope* scope,
                              kiv_var* input, const kiv_pair* argument, uint32_t after_call)
{
    kiv_vlog_subprograminvocation_setJumpstate(own, own->process, after_call);
    kiv_invocation* const nested =
        kiv_create_subprogram_invocation(own->process, 0, inst, scope, 0, own);
    kiv_vlog_subprogram_pushinvocation(scope, nested);
    kiv::assign(input, argument, 32);
}

// The call point of a call from a task: the called task function's result.
inline int32_t call_nested(kiv_instance* inst, kiv_invocation* own)
{
    kiv_invocation* const nested = own->nested;
    return (*nested->task->slot)(inst, nested);
}

// Takes down a call from a task once the called task has finished.
inline void end_nested_call(kiv_instance* inst, kiv_invocation* own, kiv_task_scope* scope)
{
    kiv_vlog_subprogram_popinvocation(scope);
    kiv_delete_subprogram_invocation(scope, own->nested, inst, own->process, own);
}

// Event control k of a task: arm wait point k, continue at `resume` when it
// fires; the task has suspended (1).
inline int32_t wait_at(kiv_invocation* inv, int k, uint32_t resume)
{
    kiv_wp_set_status(&inv->wait_points[k], 1);
    inv->resume = resume;
    return 1;
}

// End point of a task with event controls: the next call starts at the body
// (`body`, which behaves as a fresh invocation would); the task has finished (0).
inline int32_t end_task(kiv_invocation* inv, uint32_t body)
{
    kiv_vlog_dispose_subprogram_invocation(inv);
    inv->resume = body;
    return 0;
}

}  // namespace task_forms

#endif  // TASK_FORMS_H
