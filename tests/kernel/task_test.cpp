// Task calls as compiled module code makes them: invocations created,
// pushed, suspended at wait points, resumed through the calling process,
// passed up, popped and deleted.
#include <gtest/gtest.h>

#include <set>

#include "call_log.h"
#include "kiv_forms.h"
#include "kiv_inline.h"
#include "layout/tasks.h"
#include "sim_run.h"

namespace {

namespace L = tasks_layout;

const char* const source = "tasks.v";
kelv_test::CallLog log;

enum class Scenario { nested, pass_up, finish_in_task };
Scenario scenario = Scenario::nested;

std::vector<kiv_invocation*> inner_calls;  // each invocation `inner` ran for, first entry
std::vector<kiv_invocation*> quick_calls;
std::vector<kiv_invocation*> current_after_delete;

// --- calls from a process ------------------------------------------------

void start_call(kiv_instance* inst, kiv_process_block* self, kiv_at<kiv_task_scope> task)
{
    kiv_task_scope* scope = kiv_rec(inst, task);
    kiv_invocation* inv = kiv_create_subprogram_invocation(self, 0, inst, scope, 0, nullptr);
    kiv_vlog_subprogram_pushinvocation(scope, inv);
}

// The call point: true when the task has finished (popped and deleted);
// false when it suspended, with `call_point` stored as the resume point.
bool continue_call(kiv_instance* inst, kiv_process_block* self, kiv_at<kiv_task_scope> task,
                   uint32_t call_point)
{
    kiv_invocation* inv = self->current;
    if ((*inv->task->slot)(inst, inv) != 0) {
        self->resume = call_point;
        return false;
    }
    kiv_task_scope* scope = kiv_rec(inst, task);
    kiv_vlog_subprogram_popinvocation(scope);
    kiv_delete_subprogram_invocation(scope, self->current, inst, self, nullptr);
    current_after_delete.push_back(self->current);
    return true;
}

// --- calls from a task ---------------------------------------------------

void start_nested(kiv_instance* inst, kiv_invocation* own, kiv_at<kiv_task_scope> task,
                  uint32_t after)
{
    kiv_vlog_subprograminvocation_setJumpstate(own, own->process, after);
    kiv_task_scope* scope = kiv_rec(inst, task);
    kiv_invocation* inv = kiv_create_subprogram_invocation(own->process, 0, inst, scope, 0, own);
    kiv_vlog_subprogram_pushinvocation(scope, inv);
}

// The call point of a task calling a task: 0 when the called task finished,
// else the result to return (1 with the call point stored, or -1).
int32_t continue_nested(kiv_instance* inst, kiv_invocation* own, kiv_at<kiv_task_scope> task,
                        uint32_t call_point)
{
    kiv_invocation* nested = own->nested;
    const int32_t result = (*nested->task->slot)(inst, nested);
    if (result == -1) return -1;
    if (result != 0) {
        own->resume = call_point;
        return 1;
    }
    kiv_task_scope* scope = kiv_rec(inst, task);
    kiv_vlog_subprogram_popinvocation(scope);
    kiv_delete_subprogram_invocation(scope, own->nested, inst, own->process, own);
    return 0;
}

// --- tasks -----------------------------------------------------------------

// Calls inner, which waits twice.
int32_t outer(kiv_instance* inst, kiv_invocation* own)
{
    if (own->resume == 0) start_nested(inst, own, L::inner, 2);
    if (const int32_t r = continue_nested(inst, own, L::inner, 1)) return r;
    log.record("outer done");
    return 0;
}

// Two event controls on the rising clock.
int32_t inner(kiv_instance* inst, kiv_invocation* own)
{
    switch (own->resume) {
    case 0: kiv_vlog_subprogram_setdisablestate(kiv_rec(inst, L::inner), 4); [[fallthrough]];
    case 3:
        inner_calls.push_back(own);
        kiv_set_current_line(20, source);
        kiv_wp_set_status(&own->wait_points[0], 1);
        own->resume = 1;
        return 1;
    case 1:
        kiv_set_current_line(21, source);
        kiv_wp_set_status(&own->wait_points[1], 1);
        own->resume = 2;
        return 1;
    default:
        kiv_vlog_dispose_subprogram_invocation(own);
        own->resume = 3;
        return 0;
    }
}

int32_t quick(kiv_instance*, kiv_invocation* own)
{
    quick_calls.push_back(own);
    return 0;
}

// Arms its wait point and passes -1 up at once.
int32_t yielder(kiv_instance*, kiv_invocation* own)
{
    kiv_wp_set_status(&own->wait_points[0], 1);
    return -1;
}

int32_t passer(kiv_instance* inst, kiv_invocation* own)
{
    if (own->resume == 0) start_nested(inst, own, L::yielder, 2);
    if (const int32_t r = continue_nested(inst, own, L::yielder, 1)) return r;
    return 0;
}

// Requests the finish, then goes on to its wait like the real monitor task.
int32_t stopper(kiv_instance* inst, kiv_invocation* own)
{
    if (own->resume != 0) return 0;
    kiv_vlog_subprogram_setdisablestate(kiv_rec(inst, L::stopper), 2);
    kiv_set_current_line(30, source);
    kiv_vlog_finish(1);
    log.record("stopper finished");
    kiv_wp_set_status(&own->wait_points[0], 1);
    own->resume = 1;
    return 1;
}

// --- processes ---------------------------------------------------------------

constexpr kiv_process_fn clock = kelv_test::clock_process<L::clock, L::clk>;

// nested: outer (inner inside), then quick twice, then inner again.
void caller_a(kiv_instance* inst)
{
    if (scenario != Scenario::nested) return;
    kiv_process_block* self = kiv_rec(inst, L::caller_a);
    switch (self->resume) {
    case 0: {
        start_call(inst, self, L::outer);
        const kiv_pair two{2, 0};
        kiv::assign(kiv_rec(inst, L::outer_index), &two, 32);
    }
        [[fallthrough]];
    case 1:
        if (!continue_call(inst, self, L::outer, 1)) return;
        log.record("a: outer returned");
        for (int k = 0; k < 2; ++k) {
            start_call(inst, self, L::quick);
            continue_call(inst, self, L::quick, 2);
        }
        start_call(inst, self, L::inner);
        [[fallthrough]];
    case 3:
        if (!continue_call(inst, self, L::inner, 3)) return;
        log.record("a: inner returned");
        kiv_vlog_finish(1);
    }
}

// nested: after 5 ns, inner directly; it waits beside a's inner.
void caller_b(kiv_instance* inst)
{
    if (scenario != Scenario::nested) return;
    kiv_process_block* self = kiv_rec(inst, L::caller_b);
    switch (self->resume) {
    case 0:
        kiv_process_wait(self, 5000);
        self->resume = 1;
        return;
    case 1: start_call(inst, self, L::inner); [[fallthrough]];
    case 2:
        if (!continue_call(inst, self, L::inner, 2)) return;
        log.record("b: inner returned");
    }
}

kiv_invocation* passer_call = nullptr;
kiv_invocation* passer_nested = nullptr;

void caller_c(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::caller_c);
    if (scenario == Scenario::finish_in_task) {
        if (self->resume == 0) start_call(inst, self, L::stopper);
        continue_call(inst, self, L::stopper, 1);
        log.record("c: stopper suspended");
        return;
    }
    if (scenario != Scenario::pass_up) return;
    if (self->resume == 0) {
        start_call(inst, self, L::passer);
        passer_call = self->current;
        continue_call(inst, self, L::passer, 1);  // -1: a suspension for the process
        passer_nested = passer_call->nested;
        return;
    }
    log.record("c: woken");
    EXPECT_EQ(self->current, passer_call);
    EXPECT_EQ(self->current->nested, passer_nested);
    kiv_vlog_finish(1);
}

const kiv_process_fn tasks_pe[] = {clock, caller_a, caller_b, caller_c};
const kiv_task_fn tasks_se[] = {outer, inner, quick, yielder, passer, stopper};

kelv_test::RunResult run_tasks(Scenario s)
{
    scenario = s;
    log.clear();
    inner_calls.clear();
    quick_calls.clear();
    current_after_delete.clear();
    return kelv_test::run_design([] {
        kelv_test::register_module("tasks", tasks_pe, tasks_se);
        kiv_register_tops("test_tasks");
    });
}

std::vector<std::string> timeline()
{
    std::vector<std::string> seen;
    for (const kelv_test::Call& c : log.calls())
        seen.push_back(std::to_string(c.time) + ": " + c.who);
    return seen;
}

TEST(Tasks, SuspendedCallsResumeThroughTheirProcessesAndReturnInTheSameStep)
{
    const kelv_test::RunResult run = run_tasks(Scenario::nested);
    ASSERT_EQ(run.status, 0) << run.notes;
    // a: inner waits at 10 and 30 ns (inside outer); b joins at 5 ns, so both
    // wait on the same wait points; a's second inner waits at 50 and 70 ns.
    const std::vector<std::string> expected = {"30000: outer done", "30000: a: outer returned",
                                               "30000: b: inner returned",
                                               "70000: a: inner returned"};
    EXPECT_EQ(timeline(), expected);
}

TEST(Tasks, FinishedInvocationsAreUnlinkedAndReused)
{
    run_tasks(Scenario::nested);
    ASSERT_EQ(inner_calls.size(), 3u);
    EXPECT_NE(inner_calls[0], inner_calls[1]);  // two calls at once
    EXPECT_TRUE(inner_calls[2] == inner_calls[0] || inner_calls[2] == inner_calls[1]);
    ASSERT_EQ(quick_calls.size(), 2u);
    EXPECT_EQ(quick_calls[0], quick_calls[1]);
    for (kiv_invocation* current : current_after_delete) EXPECT_EQ(current, nullptr);
}

TEST(Tasks, PassedUpMinusOneLeavesTheCallsInPlaceAndTheWaitArmed)
{
    const kelv_test::RunResult run = run_tasks(Scenario::pass_up);
    ASSERT_EQ(run.status, 0) << run.notes;
    ASSERT_NE(passer_nested, nullptr);
    EXPECT_EQ(timeline(), std::vector<std::string>{"10000: c: woken"});
}

TEST(Tasks, FinishInsideATaskEndsTheRunWhenItsProcessReturns)
{
    const kelv_test::RunResult run = run_tasks(Scenario::finish_in_task);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(timeline(),
              (std::vector<std::string>{"0: stopper finished", "0: c: stopper suspended"}));
    EXPECT_NE(run.notes.find("finish requested at tasks.v:30, time 0 ps"), std::string::npos)
        << run.notes;
}

}  // namespace
