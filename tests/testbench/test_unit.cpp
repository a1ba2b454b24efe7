/*
 * Three processes stand in for the unit: two log changes of clock and reset, the third samples the
 * bus, asks the test's script for an output and drives it. Each ends by waiting on its own event
 * again, and its first run, at time 0, records nothing. They share the script and the recording
 * pointer, which register_module sets before handing the processes to the kernel.
 */
#include "test_unit.h"

#include "kiv_forms.h"
#include "layout/test_unit.h"
#include "scheduler.h"

namespace test_unit {

namespace L = test_unit_layout;

namespace {

Script current_script;
Recording* current_recording = nullptr;

bool known_one(kiv_pair p) { return p.value == 1 && p.unknown == 0; }

// Each process waits on its one event record; resume point 1 marks a wake-up.
void wait_again(kiv_instance* inst, kiv_at<kiv_process_block> process, kiv_at<kiv_event> event)
{
    kiv::wait_on(kiv_rec(inst, process), kiv_rec(inst, event), 1);
}

bool woken(kiv_instance* inst, kiv_at<kiv_process_block> process)
{
    return kiv_rec(inst, process)->resume != 0;
}

void watch_clock(kiv_instance* inst)
{
    if (woken(inst, L::watch_clock))
        current_recording->clock.push_back({kelv::scheduler.now(), *kiv_rec(inst, L::clk)->value});
    wait_again(inst, L::watch_clock, L::clock_changed);
}

void watch_reset(kiv_instance* inst)
{
    if (woken(inst, L::watch_reset))
        current_recording->reset.push_back(
            {kelv::scheduler.now(), *kiv_rec(inst, L::rst_n)->value});
    wait_again(inst, L::watch_reset, L::reset_changed);
}

void respond(kiv_instance* inst)
{
    // Time is in picoseconds and falling edges are 20000 apart, so 420000 gives edge 21.
    const BusSample sample{static_cast<int>(kelv::scheduler.now() / 20000),
                           *kiv_rec(inst, L::rst_n)->value,
                           *kiv_rec(inst, L::instr_valid)->value,
                           *kiv_rec(inst, L::instr_start)->value,
                           *kiv_rec(inst, L::instr_data)->value};
    if (woken(inst, L::respond)) current_recording->bus.push_back(sample);
    // The rest of the activation still runs after the finish request, so the script is called for
    // this edge too.
    if (sample.falling_edge == last_falling_edge) {
        current_recording->stopped = true;
        kiv_vlog_finish(1);
    }
    // The script also gets the unrecorded sample of time 0, as falling edge 0, so the response
    // lines are driven from the start.
    const Output out = current_script(sample);
    kiv::drive(kiv_rec(inst, L::drive_resp_valid), &out.valid, 1);
    kiv::drive(kiv_rec(inst, L::drive_resp_data), &out.data, 16);
    wait_again(inst, L::respond, L::clock_fell);
}

const kiv_process_fn pe[3] = {watch_clock, watch_reset, respond};

}  // namespace

Output silent(const BusSample&) { return {{0, 0}, {0, 0}}; }

Output Responder::operator()(const BusSample& s)
{
    // An x or z on either line does not count as a header. A new header replaces an answer still
    // pending, and an empty answer leaves nothing pending.
    if (known_one(s.valid) && known_one(s.start)) {
        pending_ = answer_(headers_seen_++);
        due_ = s.falling_edge + latency_;
    }
    // With latency 0 this holds in the same call that saw the header. A header at edge 21 with
    // latency 5 gives the header word at 26 and the payload at 27.
    if (pending_ && s.falling_edge == due_) return {pending_->valid, pending_->header};
    if (pending_ && s.falling_edge == due_ + 1) {
        const Output payload{{0, 0}, pending_->payload};
        pending_.reset();
        return payload;
    }
    return silent(s);
}

void register_module(Script script, Recording& recording)
{
    current_script = std::move(script);
    // The processes write through this pointer, so the recording must live until the run ends.
    current_recording = &recording;
    kiv_register_didat(registration_name,
                       "vemo/brakel_test_vemo_beh.exe.sim/work/"
                       "m_00000000000000000001_0000000001.didat");
    kiv_register_executes(pe);
}

}  // namespace test_unit
