// Blocking writes are visible at once; non-blocking writes keep the value
// of their call and land, in call order, after the active region.
#include <gtest/gtest.h>

#include <string>

#include "call_log.h"
#include "kiv_forms.h"
#include "layout/nba.h"
#include "sim_run.h"

namespace {

namespace L = nba_layout;

kelv_test::CallLog log;

constexpr kiv_pair c1{1, 0}, c2{2, 0}, c5{5, 0}, c6{6, 0}, c7{7, 0}, c9{9, 0};

uint32_t value_of(kiv_instance* inst, kiv_at<kiv_var> var)
{
    return kiv_rec(inst, var)->value[0].value;
}

std::string values(kiv_instance* inst)
{
    return "a=" + std::to_string(value_of(inst, L::a)) +
           " b=" + std::to_string(value_of(inst, L::b));
}

void nonblocking(kiv_instance* inst, kiv_at<kiv_var> var, const kiv_pair* value, int offset,
                 int count)
{
    kiv_vlogvar_wait_assign_value(kiv_rec(inst, var), value, 0, offset, count, 0);
}

void step(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::step);
    if (self->resume == 0) {
        kiv::assign(kiv_rec(inst, L::a), &c1, 8);
        kiv::assign(kiv_rec(inst, L::b), &c2, 8);
        log.record("blocking " + values(inst));
        kiv::assign(kiv_rec(inst, L::t), &c7, 8);
        nonblocking(inst, L::a, kiv_rec(inst, L::t)->value, 0, 8);  // takes t as it is now: 7
        kiv::assign(kiv_rec(inst, L::t), &c9, 8);
        nonblocking(inst, L::b, &c5, 0, 8);
        nonblocking(inst, L::b, &c6, 0, 8);  // the later write wins
        // Bits 33..36 of a 70-bit variable: the deferred value crosses a pair.
        const kiv_pair ones[1] = {{0xF, 0}};
        nonblocking(inst, L::wide, ones, 33, 4);
        log.record("after deferring " + values(inst));
        kiv_process_wait(self, 1000);
        self->resume = 1;
        return;
    }
    // Swap through non-blocking writes.
    nonblocking(inst, L::a, kiv_rec(inst, L::b)->value, 0, 8);
    nonblocking(inst, L::b, kiv_rec(inst, L::a)->value, 0, 8);
}

// Woken in the same active region as `step`, after it.
void late(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::late);
    if (self->resume == 0) {
        kiv_process_wait(self, 1000);
        self->resume = 1;
        return;
    }
    log.record("late " + values(inst));
}

void watcher(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::watcher);
    if (self->resume) {
        const kiv_pair* wide = kiv_rec(inst, L::wide)->value;
        log.record("watcher " + values(inst) + " wide=" + std::to_string(wide[1].value) + "," +
                   std::to_string(wide[0].value));
    }
    kiv::wait_on(self, kiv_rec(inst, L::watch_ev), 1);
}

const kiv_process_fn nba_pe[] = {step, late, watcher};

TEST(NonBlocking, OrderOfBlockingAndNonBlockingWrites)
{
    log.clear();
    const kelv_test::RunResult run = kelv_test::run_design([] {
        kelv_test::register_module("nba", nba_pe);
        kiv_register_tops("test_nba");
    });
    ASSERT_EQ(run.status, 0) << run.notes;
    std::vector<std::string> seen;
    for (const kelv_test::Call& c : log.calls())
        seen.push_back(std::to_string(c.time) + ": " + c.who);
    const std::vector<std::string> expected = {
        "0: blocking a=1 b=2",
        "0: after deferring a=1 b=2",
        // Woken by the update of a, after every update of the step.
        "0: watcher a=7 b=6 wide=30,0",
        "1000: late a=7 b=6",
        "1000: watcher a=6 b=7 wide=30,0",
    };
    EXPECT_EQ(seen, expected);
}

}  // namespace
