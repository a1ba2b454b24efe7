// Continuous assignments through drivers, nets shared by port connections,
// start values, and element writes into an array's storage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "call_log.h"
#include "descriptors.h"
#include "kiv_forms.h"
#include "layout/drv_leaf.h"
#include "layout/drv_top.h"
#include "sim_run.h"

namespace {

namespace T = drv_top_layout;
namespace F = drv_leaf_layout;

// Hand-written process functions stand in for the compiled code of a parent and its leaf. A write
// to src travels through assign_n into n, through the leaf's follow into m, and then wakes
// watch_m, while mem is written and watched directly. The watchers append to the shared log, and
// the two record pointers keep the instances within reach once the run is over. Each test
// therefore has to call run_drivers before it looks at either.
kelv_test::CallLog log;
kiv_instance* top_record = nullptr;
kiv_instance* leaf_record = nullptr;

std::string hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", v);
    return text;
}

// Resume points split the process into three activations: 0 at time 0, 1 at 1000 and 2 at 2000.
// The last one sets no wait, so the process ends there.
void stimulus(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, T::stimulus);
    kiv_var* src = kiv_rec(inst, T::src);
    switch (self->resume) {
    case 0:
        top_record = inst;
        kiv_process_wait(self, 1000);
        self->resume = 1;
        return;
    case 1: {
        // A set unknown bit means z where the value bit is 0 and x where it is 1. Here bit 0 is 1,
        // bits 1 and 2 are z and bit 3 is 0, which the watcher prints as 1/6.
        const kiv_pair one_z_z_zero{0b0001, 0b0110};
        kiv::assign(src, &one_z_z_zero, 4);
        kiv_process_wait(self, 1000);
        self->resume = 2;
        return;
    }
    default: {
        const kiv_pair x_high{0b1000, 0b1000};
        kiv::assign(src, &x_high, 4);
        // mem[5] = 4'b0110: element 5 of [7:4] lies at bits 4..7.
        const kiv_pair six{6, 0};
        kiv_vlogvar_assign_value(kiv_rec(inst, T::mem), &six, 0, 4, 4);
    }
    }
}

void assign_n(kiv_instance* inst)
{
    kiv::drive(kiv_rec(inst, T::n_driver), kiv_rec(inst, T::src)->value, 4);
    // The function has no resume point: it copies the whole of src on each call and arms its event
    // again for the next change.
    kiv_rec(inst, T::assign_n_ev)->armed = 1;
}

void watch_m(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, T::watch_m);
    const kiv_pair m = kiv_rec(inst, T::m)->value[0];
    // The first call has resume 0 and only arms the event. The entry at time 0 thus comes from a
    // real wake-up, after the start value has passed through the leaf.
    if (self->resume) log.record("m=" + hex(m.value) + "/" + hex(m.unknown));
    kiv::wait_on(self, kiv_rec(inst, T::watch_m_ev), 1);
}

void watch_mem(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, T::watch_mem);
    const kiv_pair mem = kiv_rec(inst, T::mem)->value[0];
    if (self->resume) log.record("mem=" + hex(mem.value) + "/" + hex(mem.unknown));
    kiv::wait_on(self, kiv_rec(inst, T::watch_mem_ev), 1);
}

void follow(kiv_instance* inst)
{
    leaf_record = inst;
    kiv::drive(kiv_rec(inst, F::out_driver), kiv_rec(inst, F::in)->value, 4);
    kiv_rec(inst, F::follow_ev)->armed = 1;
}

const kiv_process_fn top_pe[] = {stimulus, assign_n, watch_m, watch_mem};
const kiv_process_fn leaf_pe[] = {follow};

kelv_test::RunResult run_drivers()
{
    // The log outlives a run, so entries of an earlier test must go first.
    log.clear();
    return kelv_test::run_design([] {
        kelv_test::register_module("drv_leaf", leaf_pe);
        kelv_test::register_module("drv_top", top_pe);
        kiv_register_tops("test_drv_top");
    });
}

TEST(Drivers, NetsFollowTheirDriversThroughPortsInTheSameTimeStep)
{
    const kelv_test::RunResult run = run_drivers();
    ASSERT_EQ(run.status, 0) << run.notes;
    std::vector<std::string> seen;
    for (const kelv_test::Call& c : log.calls())
        seen.push_back(std::to_string(c.time) + ": " + c.who);
    // At 2000 src is written before mem, yet mem is logged first: m changes only after assign_n
    // and follow have run.
    const std::vector<std::string> expected = {
        "0: m=3/0",          // the start value of src, through n, the leaf and m, at time 0
        "1000: m=1/6",       // z bits pass unchanged
        "2000: mem=aa6a/0",  // element 5 written, the others keep their start value
        "2000: m=8/8",       // an x bit too
    };
    EXPECT_EQ(seen, expected);
}

TEST(Drivers, ConnectedPortSharesItsParentsStorage)
{
    run_drivers();
    ASSERT_TRUE(top_record && leaf_record);
    // These compare addresses, not contents. After the run n and m both hold 8/8, so equal
    // contents would prove nothing.
    EXPECT_EQ(kiv_rec(leaf_record, F::in)->value, kiv_rec(top_record, T::n)->value);
    EXPECT_EQ(kiv_rec(leaf_record, F::out)->value, kiv_rec(top_record, T::m)->value);
    EXPECT_NE(kiv_rec(top_record, T::n)->value, kiv_rec(top_record, T::m)->value);
}

TEST(Drivers, ArrayRecordCarriesItsDescriptors)
{
    run_drivers();
    ASSERT_TRUE(top_record);
    const kiv_var* mem = kiv_rec(top_record, T::mem);
    ASSERT_TRUE(mem->array && mem->element);
    EXPECT_EQ(mem->array->left, 7);
    EXPECT_EQ(mem->array->right, 4);
    EXPECT_EQ(mem->array->count, 4u);
    EXPECT_EQ(mem->element->width, 4u);
    EXPECT_EQ(mem->element->pairs, 1u);
    EXPECT_EQ(kiv_rec(top_record, T::src)->array, nullptr);
}

}  // namespace
