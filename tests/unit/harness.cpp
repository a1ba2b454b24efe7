// harness.cpp - the test design around the unit: one process that toggles
// clk every 10 ns and, at each rising edge, samples resp_valid and resp_data
// and drives rst_n and the instruction bus for the next cycle.
#include "harness.h"

#include <deque>

#include <gtest/gtest.h>

#include "alu_modules.h"
#include "kiv.h"
#include "kiv_forms.h"
#include "layout/unit_harness.h"

namespace unit_test {

namespace {

namespace HL = unit_harness_layout;

constexpr char harness_name[] = "work_m_00000000000000000002_0000000002";
constexpr uint64_t half_period = 10000;  // ps
constexpr int reset_edge = 8;            // rst_n is low from this rising edge to the next
constexpr int first_header = 19;
constexpr int timeout = 2000;
constexpr int tail = 40;  // edges watched after the last response

struct Bus {
    bool rst_n = true;
    bool valid = false;
    bool start = false;
    uint16_t data = 0;
};

// The testbench's part, edge by edge.
class Sequencer {
public:
    Sequencer(const std::vector<Instruction>& program, const Options& options)
        : program_(program), options_(options)
    {
    }

    // At rising edge `edge` (from 0), with what the unit drives: whether the
    // run goes on, and the bus for the next cycle.
    bool step(int edge, kiv_pair valid, kiv_pair data, Bus& bus)
    {
        observe(edge, valid, data);
        if (done_) return false;
        if (edge < first_header) {
            bus.rst_n = edge != reset_edge;
            return true;
        }
        if (pending_.empty() && answered_ == sent_ && edge >= payload_edge_ + options_.gap) {
            if (sent_ == program_.size()) {
                done_ = edge >= payload_edge_ + tail;
            } else {
                start(program_[sent_++]);
                header_edge_ = edge;
            }
        }
        bus = Bus{};
        if (!pending_.empty()) {
            bus = pending_.front();
            pending_.pop_front();
        }
        return true;
    }

    Outcome result;

private:
    void start(const Instruction& in)
    {
        pending_.push_back({true, true, true, in.header});
        for (const uint16_t word : in.words) pending_.push_back({true, true, false, word});
        if (options_.intrude_after >= 0) {
            for (int k = 0; k < options_.intrude_after; ++k) pending_.push_back({});
            pending_.push_back({true, true, true, options_.intruder});
        }
    }

    void observe(int edge, kiv_pair valid, kiv_pair data)
    {
        const bool active = valid.value != 0 || valid.unknown != 0;
        const uint16_t value = static_cast<uint16_t>(data.value);
        const bool known = (data.unknown & 0xFFFF) == 0;
        if (payload_next_) {
            Response& r = result.responses.back();
            r.payload = value;
            r.known = r.known && known;
            payload_next_ = false;
            payload_edge_ = edge;
            ++answered_;
        } else if (answered_ < sent_ && active) {
            result.responses.push_back({value, 0, known && valid.unknown == 0, edge - header_edge_});
            payload_next_ = true;
        } else if (edge > reset_edge && active) {
            ++result.unexpected;
        }
        if (answered_ < sent_ && !payload_next_ && edge - header_edge_ >= timeout) {
            result.timed_out = true;
            done_ = true;
        }
    }

    const std::vector<Instruction>& program_;
    const Options& options_;
    std::deque<Bus> pending_;  // the bus, cycle by cycle, ahead
    std::size_t sent_ = 0;
    std::size_t answered_ = 0;
    int header_edge_ = 0;
    int payload_edge_ = first_header - 1000;
    bool payload_next_ = false;
    bool done_ = false;
};

Sequencer* current = nullptr;

void write(kiv_instance* inst, kiv_at<kiv_var> variable, uint32_t value, int width)
{
    const kiv_pair p{value, 0};
    kiv::assign(kiv_rec(inst, variable), &p, width);
}

// Half period h: clk rises for odd h, falls for even h > 0.
void bench(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, HL::bench);
    const uint32_t half = self->resume;
    if (half % 2 == 1) {
        write(inst, HL::clk, 1, 1);
        Bus bus;
        const bool more = current->step(static_cast<int>(half / 2), kiv_rec(inst, HL::resp_valid)->value[0],
                                        kiv_rec(inst, HL::resp_data)->value[0], bus);
        if (!more) return;
        write(inst, HL::rst_n, bus.rst_n, 1);
        write(inst, HL::instr_valid, bus.valid, 1);
        write(inst, HL::instr_start, bus.start, 1);
        write(inst, HL::instr_data, bus.data, 16);
    } else if (half != 0) {
        write(inst, HL::clk, 0, 1);
    }
    kiv_process_wait(self, half_period);
    self->resume = half + 1;
}

const kiv_process_fn harness_pe[] = {bench};

}  // namespace

Outcome run_program(const std::vector<Instruction>& program, const Options& options)
{
    Sequencer sequencer(program, options);
    current = &sequencer;

    static char name[] = "unit_tests";
    char* argv[] = {name, nullptr};
    kiv_init_design(1, argv);
    kiv_register_min_prec_unit(-12);
    work_m_00000000001385043734_3935653896_init();
    work_m_00000000000930859154_2725559894_init();
    work_m_00000000000013771851_3566469229_init();
    kiv_register_didat(harness_name, UNIT_HARNESS_DIDAT);
    kiv_register_executes(harness_pe);
    kiv_register_tops(harness_name);
    const int status = kiv_run_simulation(1, argv);

    current = nullptr;
    EXPECT_EQ(status, 0);
    return std::move(sequencer.result);
}

}  // namespace unit_test
