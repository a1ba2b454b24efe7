// Repeat loops whose body is one event control, written the way compiled
// module code keeps its count across the waits.
#include <gtest/gtest.h>

#include "call_log.h"
#include "kiv_forms.h"
#include "kiv_inline.h"
#include "layout/rep.h"
#include "sim_run.h"

namespace {

namespace L = rep_layout;

// One process loads a count, waits for that many clock edges, logs the time and requests the
// finish. The test runs the design anew for each case and passes the count in through
// repeat_count, which must be set before the run starts. The logged time shows how many edges were
// waited for.
const char* const source = "rep.v";
kelv_test::CallLog log;
kiv_pair repeat_count{0, 0};

constexpr kiv_process_fn clock = kelv_test::clock_process<L::clock, L::clk>;

// count = <the case's count>; repeat (count) @(posedge clk); $finish;
void sequence(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::sequence);
    // The remaining count is kept in the instance record, since each wait returns from the
    // function and locals are lost.
    int32_t* left = kiv_rec(inst, L::repeat_left);
    // Jumps into the loop body behind the wait, so a wake-up neither loads the count again nor
    // tests it before the decrement.
    if (self->resume == 1) goto woken;

    kiv_set_current_line(10, source);
    kiv::assign(kiv_rec(inst, L::count), &repeat_count, 32);
    kiv_set_current_line(11, source);
    {
        // Unknown bits count as 0: 5 with bit 2 unknown gives 5 & ~4 = 1, one wait. 0xFFFFFFFE
        // becomes -2 and skips the loop. The braces end the scope of this constant before the
        // label, as C++ forbids a goto past its initialisation into its scope.
        const kiv_pair count = kiv_rec(inst, L::count)->value[0];
        *left = static_cast<int32_t>(count.value & ~count.unknown);
    }
    while (*left > 0) {
        kiv_set_current_line(12, source);
        kiv::wait_on(self, kiv_rec(inst, L::sequence_ev), 1);
        return;
    woken:
        --*left;
    }
    kiv_set_current_line(13, source);
    log.record("after loop");
    kiv_vlog_finish(1);
}

const kiv_process_fn rep_pe[] = {clock, sequence};

TEST(Repeat, CountTakesItsKnownOneBitsAsASignedNumber)
{
    struct Case {
        const char* name;
        kiv_pair count;
        uint64_t after;  // time of the statement after the loop
    };
    // Rising edges come at 10000, 30000 and 50000, so a count of 3 ends at 50000; counts of zero
    // or less end at time 0.
    const Case cases[] = {
        {"0", {0, 0}, 0},
        {"1", {1, 0}, 10000},
        {"3", {3, 0}, 50000},
        {"negative", {0xFFFFFFFE, 0}, 0},
        {"all x", {0xFFFFFFFF, 0xFFFFFFFF}, 0},
        {"all z", {0, 0xFFFFFFFF}, 0},
        {"101 with bit 2 x", {5, 4}, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        repeat_count = c.count;
        const kelv_test::RunResult run = kelv_test::run_design([] {
            kelv_test::register_module("rep", rep_pe);
            kiv_register_tops("test_rep");
        });
        EXPECT_EQ(run.status, 0) << run.notes;
        EXPECT_EQ(log.times("after loop"), std::vector<uint64_t>{c.after});
    }
}

}  // namespace
