// Process activation: time 0, delay waits, edge waits, ended processes and
// the finish request.
#include <gtest/gtest.h>

#include "call_log.h"
#include "kiv_forms.h"
#include "kiv_inline.h"
#include "layout/clocked.h"
#include "layout/quiet.h"
#include "sim_run.h"

namespace {

using kelv_test::CallLog;
namespace L = clocked_layout;

const char* const source = "clocked.v";
CallLog log;
int32_t finish_at_wake = 3;  // the finisher requests the finish at this wake-up

// clk = 0 at time 0; then the process ends.
void starter(kiv_instance* inst)
{
    log.record("starter", kiv_rec(inst, L::starter)->resume);
    kiv_set_current_line(1, source);
    kiv::assign(kiv_rec(inst, L::clk), &kiv::zero, 1);
}

// Inverts clk every 10000 ps; the first run only waits.
void clock(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::clock);
    log.record("clock", self->resume);
    if (self->resume == 1) {
        kiv_set_current_line(2, source);
        const kiv_pair next = kiv::bit_not(kiv_rec(inst, L::clk)->value[0]);
        kiv::assign(kiv_rec(inst, L::clk), &next, 1);
    }
    kiv_set_current_line(2, source);
    kiv_process_wait(self, 10000);
    self->resume = 1;
}

// An always block of one event control and an empty body.
void watch(kiv_instance* inst, const char* name, kiv_at<kiv_process_block> process,
           kiv_at<kiv_event> event)
{
    kiv_process_block* self = kiv_rec(inst, process);
    log.record(name, self->resume);
    kiv_set_current_line(3, source);
    kiv::wait_on(self, kiv_rec(inst, event), 1);
}

void rise(kiv_instance* inst) { watch(inst, "rise", L::rise, L::rise_ev); }
void fall(kiv_instance* inst) { watch(inst, "fall", L::fall, L::fall_ev); }
void late(kiv_instance* inst) { watch(inst, "late", L::late, L::late_ev); }

// Requests the finish at a wake-up and, like the real monitor loop, carries
// on to arm its event again.
void finisher(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::finisher);
    log.record("finisher", self->resume);
    if (self->resume == 1 && ++*kiv_rec(inst, L::finisher_wakes) == finish_at_wake) {
        kiv_set_current_line(7, source);
        kiv_vlog_finish(1);
    }
    kiv_set_current_line(5, source);
    kiv::wait_on(self, kiv_rec(inst, L::finisher_ev), 1);
}

void once(kiv_instance* inst) { log.record("once", kiv_rec(inst, L::once)->resume); }

const kiv_process_fn clocked_pe[] = {starter, clock, rise, fall, finisher, late, once};

kelv_test::RunResult run_clocked()
{
    log.clear();
    return kelv_test::run_design([] {
        kelv_test::register_module("clocked", clocked_pe);
        kiv_register_tops("test_clocked");
    });
}

TEST(Process, TimeZeroCallsEveryProcessOnceInItemOrderWithResumePointZero)
{
    run_clocked();
    std::vector<std::string> first;
    for (const kelv_test::Call& c : log.calls()) {
        if (c.time != 0) break;
        first.push_back(c.who);
        EXPECT_EQ(c.resume, 0u) << c.who;
    }
    EXPECT_EQ(first, (std::vector<std::string>{"starter", "clock", "rise", "fall", "finisher",
                                               "late", "once"}));
}

TEST(Process, DelayAndEdgeWaitsWakeAtTheirTimes)
{
    run_clocked();
    EXPECT_EQ(log.times("clock"), (std::vector<uint64_t>{0, 10000, 20000, 30000, 40000, 50000}));
    EXPECT_EQ(log.times("rise"), (std::vector<uint64_t>{0, 10000, 30000, 50000}));
    EXPECT_EQ(log.times("fall"), (std::vector<uint64_t>{0, 20000, 40000}));
}

TEST(Process, EndedProcessIsNeverCalledAgain)
{
    run_clocked();
    EXPECT_EQ(log.times("starter"), (std::vector<uint64_t>{0}));
    EXPECT_EQ(log.times("once"), (std::vector<uint64_t>{0}));
}

TEST(Process, NothingRunsAfterTheRequestingProcessReturns)
{
    const kelv_test::RunResult run = run_clocked();
    EXPECT_EQ(run.status, 0);
    // At 50 ns rise, finisher and late were woken in that order; the finish
    // ends the run before late is called.
    EXPECT_EQ(log.at(50000), (std::vector<std::string>{"clock", "rise", "finisher"}));
    EXPECT_EQ(log.calls().back().who, "finisher");
    EXPECT_NE(run.notes.find("finish requested at clocked.v:7, time 50000 ps"), std::string::npos)
        << run.notes;
    EXPECT_NE(run.notes.find("simulation ends at time 50000 ps"), std::string::npos) << run.notes;
}

// A process that waits once and ends: the run stops when nothing is left.
void sleeper(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, quiet_layout::sleeper);
    log.record("sleeper", self->resume);
    if (self->resume == 0) {
        kiv_process_wait(self, 500);
        self->resume = 1;
    }
}

const kiv_process_fn quiet_pe[] = {sleeper};

kelv_test::RunResult run_quiet(int precision)
{
    log.clear();
    return kelv_test::run_design([precision] {
        kiv_register_min_prec_unit(precision);
        kelv_test::register_module("quiet", quiet_pe);
        kiv_register_tops("test_quiet");
    });
}

TEST(Process, RunEndsWhenNothingIsLeftToDo)
{
    const kelv_test::RunResult run = run_quiet(-12);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(log.times("sleeper"), (std::vector<uint64_t>{0, 500}));
    EXPECT_NE(run.notes.find("simulation ends at time 500 ps"), std::string::npos) << run.notes;
    EXPECT_EQ(run.notes.find("finish"), std::string::npos) << run.notes;
}

TEST(Process, DelaysCountUnitsOfTheRegisteredPrecision)
{
    struct Case {
        int exponent;
        uint64_t wake;
    };
    for (const Case& c : {Case{-12, 500}, Case{-9, 500000}, Case{-3, 500000000000}}) {
        SCOPED_TRACE(c.exponent);
        EXPECT_EQ(run_quiet(c.exponent).status, 0);
        EXPECT_EQ(log.times("sleeper"), (std::vector<uint64_t>{0, c.wake}));
    }
}

}  // namespace
