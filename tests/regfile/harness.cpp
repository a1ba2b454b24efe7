// harness.cpp - the test design around the register file: one process that
// drives clk, rst_n, in_valid and in_addr quarter period by quarter period
// and samples rdata, rdata_valid_n and status.
#include "harness.h"

#include <cstddef>
#include <utility>

#include <gtest/gtest.h>

#include "alu_modules.h"
#include "kiv.h"
#include "kiv_forms.h"
#include "layout/regfile_harness.h"

namespace regfile_test {

std::vector<int>* line_log = nullptr;

namespace {

namespace HL = regfile_harness_layout;

constexpr char harness_name[] = "work_m_00000000000000000001_0000000001";
constexpr uint64_t quarter_period = 5000;  // ps: clk has a period of 20 ns

struct Run {
    std::vector<Segment> events;  // one per event
    Trace trace;
};

Run* current = nullptr;

Value read(kiv_instance* inst, kiv_at<kiv_var> variable)
{
    const kiv_pair p = kiv_rec(inst, variable)->value[0];
    return {p.value, p.unknown};
}

void write(kiv_instance* inst, kiv_at<kiv_var> variable, Value v, int width)
{
    const kiv_pair p{v.value, v.unknown};
    kiv::assign(kiv_rec(inst, variable), &p, width);
}

// Quarter 4k: clk falls (k > 0). 4k + 1: sample the outputs, then apply the
// inputs of event k. 4k + 2: clk rises, event k, then the edge's in_addr.
// 4k + 3: the late in_valid.
// The resume point counts the quarters.
void stimulus(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, HL::stimulus);
    const uint32_t quarter = self->resume;
    const std::size_t event = quarter / 4;
    switch (quarter % 4) {
    case 0:
        if (quarter != 0) write(inst, HL::clk, L, 1);
        break;
    case 1: {
        const Outputs seen{read(inst, HL::rdata), read(inst, HL::rdata_valid_n),
                           read(inst, HL::status)};
        if (event == 0)
            current->trace.before_first_event = seen;
        else
            current->trace.after_event.push_back(seen);
        if (event == current->events.size()) return;  // the harness ends
        const Segment& in = current->events[event];
        write(inst, HL::rst_n, in.rst_n, 1);
        write(inst, HL::in_valid, in.in_valid, 1);
        write(inst, HL::in_addr, {in.in_addr.value, in.in_addr.unknown}, 8);
        break;
    }
    case 2:
        write(inst, HL::clk, H, 1);
        if (const auto& addr = current->events[event].edge_addr)
            write(inst, HL::in_addr, {addr->value, addr->unknown}, 8);
        break;
    case 3:
        if (const auto& late = current->events[event].late_valid)
            write(inst, HL::in_valid, *late, 1);
        break;
    }
    kiv_process_wait(self, quarter_period);
    self->resume = quarter + 1;
}

const kiv_process_fn harness_pe[] = {stimulus};

std::ostream& operator<<(std::ostream& out, Value v)
{
    out << "0x" << std::hex << v.value;
    if (v.unknown) out << "/unknown 0x" << v.unknown;
    return out << std::dec;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Outputs& o)
{
    return out << "{rdata " << o.rdata << ", rdata_valid_n " << o.rdata_valid_n << ", status "
               << o.status << "}";
}

Trace simulate(const std::vector<Segment>& stimulus)
{
    Run run;
    for (const Segment& s : stimulus)
        for (int k = 0; k < s.count; ++k) run.events.push_back(s);
    current = &run;
    line_log = &run.trace.lines;

    static char program[] = "regfile_tests";
    char* argv[] = {program, nullptr};
    kiv_init_design(1, argv);
    kiv_register_min_prec_unit(-12);
    work_m_00000000001385043734_3935653896_init();
    kiv_register_didat(harness_name, REGFILE_HARNESS_DIDAT);
    kiv_register_executes(harness_pe);
    kiv_register_tops(harness_name);
    const int status = kiv_run_simulation(1, argv);

    current = nullptr;
    line_log = nullptr;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.trace.after_event.size(), run.events.size()) << "the harness did not finish";
    return std::move(run.trace);
}

}  // namespace regfile_test
