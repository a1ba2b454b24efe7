// global_signals.cpp - module code of the global-signals module
// (sim/global_signals.v): global_reset and global_tristate at 1 for the first
// 100 ns, a zero-length startup_pulse at time 0, and config_done following
// config_done_source.
#include <cstdint>

#include "global_signals.h"
#include "kiv.h"
#include "kiv_forms.h"
#include "kiv_module.h"
#include "layout/global_signals.h"

namespace global_signals {

namespace L = global_signals_layout;

namespace {

constexpr char ng0[] = "sim/global_signals.v";
constexpr kiv_pair ng1[1] = {{1, 0}};
constexpr kiv_pair ng2[1] = {{0, 0}};

// Resume points of the two initial blocks, each of which waits once.
enum class Delayed : uint32_t { start, after_delay };

constexpr auto line = kiv::line<ng0>;
using kiv::value;
using kiv::var;

// A one-bit net following its source.
void follow(kiv_instance* inst, int source_line, kiv_at<kiv_driver> driver,
            kiv_at<kiv_var> source, kiv_at<kiv_event> event)
{
    line(source_line);
    kiv::continuous_assign(kiv_rec(inst, driver), value(inst, source), 1, kiv_rec(inst, event));
}

// Delay control of an initial block: continue after `delay` picoseconds.
void delay_then_continue(kiv_process_block* self, uint64_t delay)
{
    kiv_process_wait(self, delay);
    self->resume = static_cast<uint32_t>(Delayed::after_delay);
}

}  // namespace

void NetDecl_17_0(kiv_instance* inst)
{
    follow(inst, 17, L::drv_config_done, L::config_done_source, L::ev_17);
}

void Cont_23_1(kiv_instance* inst)
{
    follow(inst, 23, L::drv_global_reset, L::global_reset_r, L::ev_23);
}

void Cont_24_2(kiv_instance* inst)
{
    follow(inst, 24, L::drv_global_tristate, L::global_tristate_r, L::ev_24);
}

void Cont_25_3(kiv_instance* inst)
{
    follow(inst, 25, L::drv_startup_pulse, L::startup_pulse_r, L::ev_25);
}

// global_reset and global_tristate: 1 from time 0, 0 from 100 ns on.
void Initial_27_4(kiv_instance* inst)
{
    kiv_process_block* const self = kiv_rec(inst, L::Initial_27_4);
    if (static_cast<Delayed>(self->resume) == Delayed::start) {
        line(27);
        line(28);
        kiv::assign(var(inst, L::global_reset_r), ng1, 1);
        line(29);
        kiv::assign(var(inst, L::global_tristate_r), ng1, 1);
        line(30);
        return delay_then_continue(self, 100000);
    }
    line(31);
    kiv::assign(var(inst, L::global_reset_r), ng2, 1);
    line(32);
    kiv::assign(var(inst, L::global_tristate_r), ng2, 1);
}

// startup_pulse: 1 at time 0, and 0 again once what the rise woke has run.
void Initial_35_5(kiv_instance* inst)
{
    kiv_process_block* const self = kiv_rec(inst, L::Initial_35_5);
    if (static_cast<Delayed>(self->resume) == Delayed::start) {
        line(35);
        line(36);
        kiv::assign(var(inst, L::startup_pulse_r), ng1, 1);
        line(37);
        return delay_then_continue(self, 0);
    }
    line(38);
    kiv::assign(var(inst, L::startup_pulse_r), ng2, 1);
}

namespace {

// Slot k runs the module's k-th process block.
const kiv_process_fn pe[6] = {NetDecl_17_0, Cont_23_1,    Cont_24_2,
                              Cont_25_3,    Initial_27_4, Initial_35_5};

}  // namespace

}  // namespace global_signals

extern "C" void work_m_00000000007702519863_3168402957_init()
{
    kiv_register_didat(
        "work_m_00000000007702519863_3168402957",
        "vemo/brakel_test_vemo_beh.exe.sim/work/m_00000000007702519863_3168402957.didat");
    kiv_register_executes(global_signals::pe);
}
