// Which writes wake which event records: the edges of bit 0 with x and z,
// changes of other bits and of wide values, and one wake-up per process.
#include <gtest/gtest.h>

#include <vector>

#include "call_log.h"
#include "kiv_forms.h"
#include "layout/edges.h"
#include "sim_run.h"

namespace {

namespace L = edges_layout;

// A kiv_pair holds a bit as two words: the first carries the value, the second marks x or z. With
// both set the bit is x, with the second alone it is z.
constexpr kiv_pair b0{0, 0}, b1{1, 0}, bx{1, 1}, bz{0, 1};

// One write under test: `from` sets up the signal, `to` is the write whose wake-ups are checked. A
// narrow row fills the first pair and leaves the second zero.
struct Row {
    const char* name;
    bool wide;  // written to the 40-bit `wide`, else to the 2-bit `s`
    kiv_pair from[2];
    kiv_pair to[2];
    // Wake-ups expected from `to`. An edge looks at bit 0 alone, while `change` covers a
    // difference in any bit.
    bool posedge, negedge, change;
    int part = -1;  // from 0: `to` goes into bits part..part+7 of `wide` only
};

// A wide value takes two pairs with bits 32 to 39 in the second, so bit 35 is the 8 there (35 - 32
// = 3). In the last row the part starts at bit 28, so 0x10, its bit 4, lands in bit 32: the write
// begins in pair 0 but the change is in pair 1.
const std::vector<Row> rows = {
    {"0 to 1", false, {b0}, {b1}, true, false, true},
    {"0 to x", false, {b0}, {bx}, true, false, true},
    {"0 to z", false, {b0}, {bz}, true, false, true},
    {"x to 1", false, {bx}, {b1}, true, false, true},
    {"z to 1", false, {bz}, {b1}, true, false, true},
    {"1 to 0", false, {b1}, {b0}, false, true, true},
    {"1 to x", false, {b1}, {bx}, false, true, true},
    {"1 to z", false, {b1}, {bz}, false, true, true},
    {"x to 0", false, {bx}, {b0}, false, true, true},
    {"z to 0", false, {bz}, {b0}, false, true, true},
    {"x to z", false, {bx}, {bz}, false, false, true},
    {"1 to 1", false, {b1}, {b1}, false, false, false},
    {"bit 1 only", false, {{1, 0}}, {{3, 0}}, false, false, true},
    {"bit 1 to z", false, {{1, 0}}, {{1, 2}}, false, false, true},
    {"wide: bit 35", true, {{0, 0}, {0, 0}}, {{0, 0}, {8, 0}}, false, false, true},
    {"wide: bit 35 to x", true, {{0, 0}, {8, 0}}, {{0, 0}, {8, 8}}, false, false, true},
    {"wide: same", true, {{5, 0}, {8, 0}}, {{5, 0}, {8, 0}}, false, false, false},
    {"wide: a part in pair 1", true, {{5, 0}, {8, 0}}, {{0x12, 0}}, false, false, true, 32},
    {"wide: a part in pair 1, same", true, {{5, 0}, {0x12, 0}}, {{0x12, 0}}, false, false, false,
     32},
    {"wide: a part across pairs", true, {{0, 0}, {0, 0}}, {{0x10, 0}}, false, false, true, 28},
};

kelv_test::CallLog log;

void write(kiv_instance* inst, const Row& row, const kiv_pair* value, bool to)
{
    if (!row.wide)
        kiv::assign(kiv_rec(inst, L::s), value, 2);
    else if (to && row.part >= 0)
        kiv_vlogvar_assign_value(kiv_rec(inst, L::wide), value, 0, row.part, 8);
    else
        kiv::assign(kiv_rec(inst, L::wide), value, 40);
}

// Row k: `from` at 2k ns, `to` at 2k + 1 ns.
void stimulus(kiv_instance* inst)
{
    // The function returns between steps, so its place is kept in the instance: `resume` tells
    // which half of a row comes next and `step` which row.
    kiv_process_block* self = kiv_rec(inst, L::stimulus);
    int32_t& k = *kiv_rec(inst, L::step);
    if (self->resume == 1) {
        write(inst, rows[k], rows[k].to, true);
        kiv_process_wait(self, 1000);
        self->resume = 2;
        return;
    }
    // On the first run `resume` is 0, so row 0 is not skipped.
    if (self->resume == 2) ++k;
    // Returning without a new wait ends the stimulus after the last row.
    if (k == static_cast<int32_t>(rows.size())) return;
    write(inst, rows[k], rows[k].from, false);
    kiv_process_wait(self, 1000);
    self->resume = 1;
}

void watch(kiv_instance* inst, const char* name, kiv_at<kiv_process_block> process,
           kiv_at<kiv_event> event)
{
    kiv_process_block* self = kiv_rec(inst, process);
    // Nothing is logged on the start-up run, when `resume` is still 0. Each run then waits again,
    // so one process serves the whole table.
    if (self->resume) log.record(name);
    kiv::wait_on(self, kiv_rec(inst, event), 1);
}

void on_pos(kiv_instance* inst) { watch(inst, "posedge", L::on_pos, L::pos_ev); }
void on_neg(kiv_instance* inst) { watch(inst, "negedge", L::on_neg, L::neg_ev); }
void on_change(kiv_instance* inst) { watch(inst, "change", L::on_change, L::change_ev); }
void on_wide(kiv_instance* inst) { watch(inst, "wide", L::on_wide, L::wide_ev); }

// Waits on two event records at once; a write that fires both wakes it once.
void on_both(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, L::on_both);
    if (self->resume) log.record("both");
    // wait_on takes a single event, so the other record is armed by hand, again on each run.
    kiv_rec(inst, L::both_pos_ev)->armed = 1;
    kiv::wait_on(self, kiv_rec(inst, L::both_change_ev), 1);
}

const kiv_process_fn edges_pe[] = {stimulus, on_pos, on_neg, on_change, on_both, on_wide};

TEST(Edges, EachWriteWakesTheWaitersOfTheEdgesItMakes)
{
    // The log is shared by the whole file, so entries of an earlier run must go first.
    log.clear();
    const kelv_test::RunResult run = kelv_test::run_design([] {
        kelv_test::register_module("edges", edges_pe);
        kiv_register_tops("test_edges");
    });
    ASSERT_EQ(run.status, 0) << run.notes;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        // The comparison is ordered, and a row without flags expects an empty list, so a stray
        // wake-up fails too. "0 to 1" expects posedge, change, both, with "both" once although two
        // of its events fire.
        std::vector<std::string> expected;
        if (row.posedge) expected.push_back("posedge");
        if (row.negedge) expected.push_back("negedge");
        if (row.change) expected.push_back(row.wide ? "wide" : "change");
        if (row.change && !row.wide) expected.push_back("both");
        // Times are in units of 1/1000 ns: row 14 is checked at 29000. Wake-ups caused by `from`,
        // at even nanoseconds, are not looked at.
        EXPECT_EQ(log.at((2 * k + 1) * 1000), expected) << row.name;
    }
}

}  // namespace
