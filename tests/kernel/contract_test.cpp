// The contracts between module code and the kernel, and the preconditions of
// the kernel's one-pair fast paths: in a checked build, a call that breaks
// one stops the program with the broken condition, where an unchecked build
// would go on with a wrong value.
#include <gtest/gtest.h>

#include <functional>

#include "descriptors.h"
#include "fourstate/compare.h"
#include "kiv.h"
#include "processes.h"
#include "signals.h"
#include "task.h"

namespace {

namespace fs = kelv::fourstate;

// A variable of `width` bits with its record, as elaboration lays them out.
struct Variable {
    kelv::PairArena storage;
    kiv_signal signal;
    kiv_var record{};

    explicit Variable(uint32_t width)
    {
        kelv::init_signal(signal, "v", width, storage);
        record.value = signal.value;
        record.signal = &signal;
    }
};

// An 8-bit net and the driver record of a continuous assignment to it.
struct DrivenNet {
    Variable net{8};
    kiv_net_driver impl;
    kiv_pair buffer{};
    kiv_driver record{};

    DrivenNet()
    {
        impl.net = &net.signal;
        impl.buffer.value = &buffer;
        record = {&impl.buffer, &impl};
    }
};

// A task of no wait points and a process that calls it.
struct TaskCall {
    kiv_process process;
    kiv_process_block block{};
    kiv_task task;
    kiv_task_scope scope{&task};

    TaskCall() { block.impl = &process; }

    kiv_invocation* start()
    {
        kiv_invocation* inv = kiv_create_subprogram_invocation(&block, 0, nullptr, &scope, 0, nullptr);
        kiv_vlog_subprogram_pushinvocation(&scope, inv);
        return inv;
    }

    void take_down(kiv_invocation* inv)
    {
        kiv_delete_subprogram_invocation(&scope, inv, nullptr, &block, nullptr);
    }
};

}  // namespace

TEST(Contracts, ABrokenContractStopsACheckedBuild)
{
#ifndef KELV_CHECKED
    GTEST_SKIP() << "the kernel's assertions are on in checked builds only";
#endif
    const kiv_pair zeros[2] = {};
    const kiv_pair bit_8{0x100, 0};  // above the width of an 8-bit operand
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"line report without a path", [] { kiv_set_current_line(1, nullptr); }},
        {"assignment past the variable's width",
         [&] {
             Variable v(8);
             kiv_vlogvar_assign_value(&v.record, zeros, 0, 4, 8);
         }},
        {"assignment of no bits",
         [&] {
             Variable v(8);
             kiv_vlogvar_assign_value(&v.record, zeros, 0, 0, 0);
         }},
        {"non-blocking assignment past the variable's width",
         [&] {
             Variable v(8);
             kiv_vlogvar_wait_assign_value(&v.record, zeros, 0, 8, 1, 0);
         }},
        {"operand with a bit above its width",
         [&] {
             kiv_pair r{};
             kiv_vlog_signed_add(&r, 32, &bit_8, 8, zeros, 32);
         }},
        {"array read of another width than the element's",
         [&] {
             const kiv_array_desc array{0, 1, 2};
             const kiv_elem_desc element{8, 1};
             kiv_pair r[1]{}, index{0, 0};
             kiv_vlog_generic_get_array_select_value(r, 16, zeros, &element, &array, 2, 1, &index,
                                                     32, 1);
         }},
        {"driver bits past the net",
         [] {
             DrivenNet d;
             kiv_driver_vfirst_trans(&d.record, 0, 8);
         }},
        {"a second push of a process's call",
         [] {
             TaskCall c;
             c.start();
             c.start();
         }},
        {"an invocation taken down twice",
         [] {
             TaskCall c;
             kiv_invocation* inv = c.start();
             c.take_down(inv);
             c.take_down(inv);
         }},
        {"whole-signal update of a two-pair signal",
         [] {
             Variable v(40);
             kelv::update_whole(v.signal, {0, 0});
         }},
        {"one-pair comparison of an operand with a bit above its width",
         [&] { fs::equal({&bit_8, 8}, {zeros, 8}); }},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.call(), "check failed") << c.name;
}
