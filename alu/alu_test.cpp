// alu_test.cpp - module code of the testbench alu_test (alu/alu_test.v):
// its registration, process table and task table, the clearing loop, the
// reset-and-start sequence, the driver and monitor loops, the clock, the
// three bus assignments and the four tasks. The two table blocks are
// generated (alu_test_tables.h).
//
// Every statement reports its source line first; every value lives in the
// instance record, so a function that waits keeps nothing of its own across
// the wait and continues at the resume point it stored.
#include <array>
#include <cstddef>
#include <cstdint>

#include "alu_modules.h"
#include "alu_test_constants.h"
#include "alu_test_tables.h"
#include "kiv.h"
#include "kiv_forms.h"
#include "kiv_inline.h"
#include "kiv_module.h"
#include "layout/alu_test.h"
#include "task_forms.h"

namespace alu_test {

namespace L = alu_test_layout;

namespace {

// A text as a four-state constant of `Pairs` word pairs: 8 bits per
// character, the last character in bits 7..0, zero above the text.
template <std::size_t Pairs, std::size_t N>
constexpr std::array<kiv_pair, Pairs> text_value(const char (&text)[N])
{
    static_assert(N - 1 <= Pairs * 4, "text longer than the constant");
    std::array<kiv_pair, Pairs> v{};
    for (std::size_t k = 0; k < N - 1; ++k) {  // k-th character from the end
        const auto c = static_cast<unsigned char>(text[N - 2 - k]);
        v[k / 4].value |= static_cast<uint32_t>(c) << (8 * (k % 4));
    }
    return v;
}

}  // namespace

// Constants.
constexpr char ng0[] = "alu/alu_test.v";
const kiv_pair ng1[1] = {{1, 0}};
const kiv_pair ng2[1] = {{0, 0}};
const kiv_pair ng3[1] = {{16, 0}};
constexpr kiv_pair ng4[1] = {{2000, 0}};
constexpr char ng5[] = "[TIMEOUT]Test %0d timedout after 2000cc";
constexpr kiv_pair ng6[1] = {{1000, 0}};
constexpr char ng7[] = "Mismatch expected header 0x%0x, received header 0x%0x";
constexpr char ng8[] = "Mismatch expected payload 0x%0x, received payload 0x%0x";
constexpr char ng9[] = "[TEST PASSED] Instruction %0d was checked correctly";
constexpr char ng10[] = "[TEST FAILED] Check failed for instruction %0d Rerun with:";
constexpr char ng11[] = "failed_test_header = {16'h%0x};";
constexpr auto ng12 = text_value<250>("failed_test_payload = { 0 ");
constexpr char ng13[] = "%0s ,16'h%0x";
constexpr auto ng14 = text_value<1>("};");
constexpr char ng15[] = "%0s";
constexpr char ng16[] = "Passing rate: %0d/1000";

static_assert(ng14[0].value == 0x7D3B);

namespace {

// Resume points. 0 is always the start; a task's `body` behaves as 0 does.
enum class Sequence : uint32_t { start, woken_243, woken_247, woken_252 };
enum class DriverLoop : uint32_t { start, woken_265, woken_272, call_273 };
enum class MonitorLoop : uint32_t {
    start,
    woken_280,
    call_284,
    woken_287,
    woken_289,
    call_295,
    call_303
};
enum class Clock : uint32_t { start, after_delay };
enum class DriveTask : uint32_t { entry, body, after_wait_0, after_wait_1, end_point };
enum class MonitorTask : uint32_t {
    entry,
    body,
    while_test,
    call_155,
    after_call_155,
    after_wait_1,
    end_point
};

template <class E>
constexpr uint32_t at(E position)
{
    return static_cast<uint32_t>(position);
}

constexpr auto line = kiv::line<ng0>;
using kiv::value;
using kiv::var;

// Event control of a process: arm `event`, continue at `resume`.
template <class E>
void wait_for(kiv_instance* inst, kiv_process_block* self, kiv_at<kiv_event> event, E resume)
{
    kiv::wait_on(self, kiv_rec(inst, event), at(resume));
}

// v = v + 1 for a 32-bit integer variable, the sum through the kernel.
void increment(kiv_instance* inst, kiv_at<kiv_var> v)
{
    const kiv_pair sum = kiv::signed_add(value(inst, v), ng1);
    kiv::assign(var(inst, v), &sum, 32);
}

// Display statements: one argument (its kind, value, width), or two 16-bit
// vectors.
void display(kiv_task_scope* scope, const char* format, int kind, const kiv_pair* v, int width)
{
    kiv_vlogfile_write(1, 0, 0, format, 2, scope, kind, v, width);
}

void display(kiv_task_scope* scope, const char* format, const kiv_pair* a, const kiv_pair* b)
{
    kiv_vlogfile_write(1, 0, 0, format, 3, scope, KIV_ARG_VECTOR, a, 16, KIV_ARG_VECTOR, b, 16);
}

// instr_header[index].
kiv_pair header_of(kiv_instance* inst, kiv_at<kiv_var> index)
{
    kiv_pair header;
    kiv::element_read(&header, 16, var(inst, L::instr_header), value(inst, index));
    return header;
}

// instr_payload[index][(j + 1) * 16 - 1 -: 16], payload word j: the whole
// element is read and the bit position computed through the kernel anew.
kiv_pair payload_word(kiv_instance* inst, kiv_at<kiv_var> index)
{
    kiv_var* const payload = var(inst, L::instr_payload);
    kiv_pair element[32];
    kiv::element_read(element, 1024, payload, value(inst, index));
    const kiv_pair next = kiv::signed_add(value(inst, L::j), ng1);
    const kiv_pair end = kiv::signed_multiply(&next, ng3);
    const kiv_pair base = kiv::signed_minus(&end, ng1);
    kiv_pair word;
    kiv_vlog_get_indexed_partselect(&word, 16, element, payload->element, 2, &base, 32, 1, ng3, 32,
                                    1, 0);
    return word;
}

// The re-run text: printed by print_failed_test and, written out again with
// lines of its own, by end_of_test_checks.
struct RerunLines {
    int header, text, loop, entry, close, payload;
};
constexpr RerunLines print_failed_test_lines{209, 211, 212, 213, 214, 215};
constexpr RerunLines end_of_test_checks_lines{191, 193, 194, 195, 196, 197};

void print_rerun_text(kiv_instance* inst, kiv_task_scope* scope, kiv_at<kiv_var> index,
                      const RerunLines& lines)
{
    line(lines.header);
    const kiv_pair header = header_of(inst, index);
    display(scope, ng11, KIV_ARG_VECTOR, &header, 16);

    line(lines.text);
    kiv::assign(var(inst, L::payload_text), ng12.data(), 8000);

    line(lines.loop);
    line(lines.loop);
    kiv::assign(var(inst, L::j), ng2, 32);
    while (kiv::truth(
        kiv::unsigned_less(*value(inst, L::j), kiv::low_bits(header_of(inst, index), 5)))) {
        line(lines.entry);
        const kiv_pair word = payload_word(inst, index);
        kiv_pair text[250];
        kiv_vlogfile_sformat_isreg(text, 8000, ng13, 0, 0, 3, inst, KIV_ARG_VECTOR,
                                   value(inst, L::payload_text), 8000, KIV_ARG_VECTOR, &word, 16);
        kiv::assign(var(inst, L::payload_text), text, 8000);
        line(lines.loop);
        increment(inst, L::j);
    }

    line(lines.close);
    kiv_pair closed[251];
    kiv_vlogtype_concat(closed, 8016, 8016, 2, value(inst, L::payload_text), 8000, ng14.data(), 16);
    kiv::assign(var(inst, L::payload_text), closed, 8000);

    line(lines.payload);
    display(scope, ng15, KIV_ARG_VECTOR, value(inst, L::payload_text), 8000);
}

// test_started == 1 && mark == expected, inline, taken only on a known 1;
// the mark is not read when the test has not started.
bool started_and(kiv_instance* inst, kiv_at<kiv_var> mark, kiv_pair expected)
{
    const kiv_pair started = kiv::equal(*value(inst, L::test_started), ng1[0]);
    return kiv::truth(
        kiv::logical_and(started, [&] { return kiv::equal(*value(inst, mark), expected); }));
}

// recv[i] !== exp[i], the received word read first.
bool words_differ(kiv_instance* inst, kiv_at<kiv_var> received, kiv_at<kiv_var> expected)
{
    kiv_pair r, e;
    kiv::element_read(&r, 16, var(inst, received), value(inst, L::i));
    kiv::element_read(&e, 16, var(inst, expected), value(inst, L::i));
    return kiv::truth(kiv::case_unequal(r, e));
}

void report_mismatch(kiv_instance* inst, kiv_task_scope* scope, const char* format,
                     kiv_at<kiv_var> expected, kiv_at<kiv_var> received)
{
    kiv_pair e, r;
    kiv::element_read(&e, 16, var(inst, expected), value(inst, L::i));
    kiv::element_read(&r, 16, var(inst, received), value(inst, L::i));
    display(scope, format, &e, &r);
}

}  // namespace

// Clearing loop: recv_header and recv_payload all 0 at time 0.
void Initial_114_2(kiv_instance* inst)
{
    line(114);
    line(115);
    line(115);
    kiv::assign(var(inst, L::i), ng2, 32);
    while (kiv::truth(kiv::signed_less(value(inst, L::i), ng6))) {
        line(116);
        line(117);
        kiv::element_write(var(inst, L::recv_header), ng2, value(inst, L::i));
        line(118);
        kiv::element_write(var(inst, L::recv_payload), ng2, value(inst, L::i));
        line(115);
        increment(inst, L::i);
    }
}

// Reset-and-start sequence: three repeat loops of clock events, rst_n low
// for one clock cycle between the first two, the test started after the third.
void Initial_235_3(kiv_instance* inst)
{
    kiv_process_block* const self = kiv_rec(inst, L::Initial_235_3);
    const auto entered = static_cast<Sequence>(self->resume);

    // The loop test of a repeat loop whose body is one event control; after
    // a wake-up the counter first counts that firing.
    const auto more = [&](kiv_at<int32_t> counter, Sequence woken) {
        int32_t* const count = kiv_rec(inst, counter);
        if (entered == woken) --*count;
        return *count > 0;
    };
    const auto start_count = [&](kiv_at<int32_t> counter, const kiv_pair* n) {
        *kiv_rec(inst, counter) = static_cast<int32_t>(n->value & ~n->unknown);
    };

    switch (entered) {
    case Sequence::start:
        line(235);
        line(236);
        kiv::assign(var(inst, L::rst_n), ng1, 1);
        line(237);
        kiv::assign(var(inst, L::clk), ng2, 1);
        line(238);
        kiv::assign(var(inst, L::instr_data), ng2, 16);
        line(239);
        kiv::assign(var(inst, L::instr_valid), ng2, 1);
        line(240);
        kiv::assign(var(inst, L::instr_start), ng2, 1);
        line(242);
        start_count(L::repeat_242, ng35);
        [[fallthrough]];
    case Sequence::woken_243:
        if (more(L::repeat_242, Sequence::woken_243)) {
            line(243);
            return wait_for(inst, self, L::ev_243, Sequence::woken_243);
        }
        line(244);
        kiv::assign(var(inst, L::rst_n), ng2, 1);
        line(246);
        start_count(L::repeat_246, ng1);
        [[fallthrough]];
    case Sequence::woken_247:
        if (more(L::repeat_246, Sequence::woken_247)) {
            line(247);
            return wait_for(inst, self, L::ev_247, Sequence::woken_247);
        }
        line(249);
        kiv::assign(var(inst, L::rst_n), ng1, 1);
        line(251);
        start_count(L::repeat_251, ng37);
        [[fallthrough]];
    case Sequence::woken_252:
        if (more(L::repeat_251, Sequence::woken_252)) {
            line(252);
            return wait_for(inst, self, L::ev_252, Sequence::woken_252);
        }
        line(254);
        kiv::assign(var(inst, L::rerun_mode), ng2, 1);
        line(260);
        kiv::assign(var(inst, L::test_started), ng1, 1);
    }
}

// Driver loop: takes instruction instr_index up when the test has started and
// the driver is idle, drives it one clock event later, then sets the done mark.
void Always_265_4(kiv_instance* inst)
{
    kiv_process_block* const self = kiv_rec(inst, L::Always_265_4);
    auto pos = static_cast<DriverLoop>(self->resume);
    for (;;) {
        switch (pos) {
        case DriverLoop::start:
            line(265);
            return wait_for(inst, self, L::ev_265, DriverLoop::woken_265);
        case DriverLoop::woken_265:
            line(266);
            line(267);
            if (kiv::truth(*value(inst, L::rerun_mode))) {
                line(268);
                kiv::assign(var(inst, L::instr_index), value(inst, L::rerun_index), 32);
            }
            line(269);
            if (!started_and(inst, L::instr_driven, ng2[0])) {
                pos = DriverLoop::start;
                continue;
            }
            line(270);
            line(271);
            kiv::assign(var(inst, L::instr_in_flight), ng1, 1);
            line(272);
            return wait_for(inst, self, L::ev_272, DriverLoop::woken_272);
        case DriverLoop::woken_272:
            line(273);
            task_forms::start_call(inst, self, kiv_rec(inst, L::drive_instruction),
                                   var(inst, L::drive_instruction_index),
                                   value(inst, L::instr_index));
            [[fallthrough]];
        case DriverLoop::call_273:
            if (!task_forms::call_from_process(inst, self, kiv_rec(inst, L::drive_instruction),
                                               at(DriverLoop::call_273)))
                return;
            line(274);
            kiv::assign(var(inst, L::instr_driven), ng1, 1);
            pos = DriverLoop::start;
            continue;
        }
    }
}

// Monitor loop: captures the response to the instruction in flight, waits for
// the driver to finish with it and one clock event more, then moves on to the
// next instruction; after the last one it runs the checks and ends the run.
void Always_280_5(kiv_instance* inst)
{
    kiv_process_block* const self = kiv_rec(inst, L::Always_280_5);
    kiv_task_scope* const checks = kiv_rec(inst, L::end_of_test_checks);
    const auto start_checks = [&] {
        task_forms::start_call(inst, self, checks, var(inst, L::end_of_test_checks_unused), ng2);
    };
    const auto clear_marks = [&] {
        line(298);
        kiv::assign(var(inst, L::instr_driven), ng2, 1);
        line(299);
        kiv::assign(var(inst, L::instr_in_flight), ng2, 1);
    };

    auto pos = static_cast<MonitorLoop>(self->resume);
    for (;;) {
        switch (pos) {
        case MonitorLoop::start:
            line(280);
            return wait_for(inst, self, L::ev_280, MonitorLoop::woken_280);
        case MonitorLoop::woken_280:
            line(281);
            line(282);
            if (!started_and(inst, L::instr_in_flight, ng1[0])) {
                pos = MonitorLoop::start;
                continue;
            }
            line(283);
            line(284);
            task_forms::start_call(inst, self, kiv_rec(inst, L::monitor_instruction),
                                   var(inst, L::monitor_instruction_index),
                                   value(inst, L::instr_index));
            [[fallthrough]];
        case MonitorLoop::call_284:
            if (!task_forms::call_from_process(inst, self, kiv_rec(inst, L::monitor_instruction),
                                               at(MonitorLoop::call_284)))
                return;
            line(286);
            if (kiv::truth(kiv::equal(*value(inst, L::instr_driven), ng2[0]))) {
                line(287);
                return wait_for(inst, self, L::ev_287, MonitorLoop::woken_287);
            }
            [[fallthrough]];
        case MonitorLoop::woken_287:
            line(289);
            return wait_for(inst, self, L::ev_289, MonitorLoop::woken_289);
        case MonitorLoop::woken_289: {
            line(290);
            const kiv_pair last = kiv::signed_minus(ng6, ng1);
            if (!kiv::truth(kiv::signed_less(value(inst, L::instr_index), &last))) {
                line(302);
                line(303);
                start_checks();
                pos = MonitorLoop::call_303;
                continue;
            }
            line(290);
            line(291);
            if (!kiv::truth(kiv::logical_not(*value(inst, L::rerun_mode)))) {
                line(294);
                line(295);
                start_checks();
                pos = MonitorLoop::call_295;
                continue;
            }
            line(292);
            increment(inst, L::instr_index);
            clear_marks();
            pos = MonitorLoop::start;
            continue;
        }
        case MonitorLoop::call_295:
            if (!task_forms::call_from_process(inst, self, checks, at(MonitorLoop::call_295)))
                return;
            line(296);
            kiv_vlog_finish(1);
            clear_marks();
            pos = MonitorLoop::start;
            continue;
        case MonitorLoop::call_303:
            if (!task_forms::call_from_process(inst, self, checks, at(MonitorLoop::call_303)))
                return;
            line(304);
            kiv_vlog_finish(1);
            pos = MonitorLoop::start;
            continue;
        }
    }
}

// Clock: clk inverted every 10 ns, the first time at 10 ns.
void Always_310_6(kiv_instance* inst)
{
    kiv_process_block* const self = kiv_rec(inst, L::Always_310_6);
    if (static_cast<Clock>(self->resume) == Clock::after_delay) {
        line(310);
        const kiv_pair inverted = kiv::bit_not(*value(inst, L::clk));
        kiv::assign(var(inst, L::clk), &inverted, 1);
    }
    line(310);
    kiv_process_wait(self, 10000);
    self->resume = at(Clock::after_delay);
}

// The instruction bus as the unit sees it: each net follows its register.
namespace {

void follow(kiv_instance* inst, int source_line, kiv_at<kiv_driver> driver, kiv_at<kiv_var> source,
            int width, kiv_at<kiv_event> event)
{
    line(source_line);
    kiv::continuous_assign(kiv_rec(inst, driver), value(inst, source), width, kiv_rec(inst, event));
}

}  // namespace

void Cont_314_7(kiv_instance* inst)
{
    follow(inst, 314, L::drv_dut_instr_data, L::instr_data, 16, L::ev_314);
}

void Cont_315_8(kiv_instance* inst)
{
    follow(inst, 315, L::drv_dut_instr_valid, L::instr_valid, 1, L::ev_315);
}

void Cont_316_9(kiv_instance* inst)
{
    follow(inst, 316, L::drv_dut_instr_start, L::instr_start, 1, L::ev_316);
}

// drive_instruction: the header with instr_start for one clock cycle, then
// payload_len payload words, one per clock cycle, then the idle bus.
int32_t sp_drive_instruction(kiv_instance* inst, kiv_invocation* inv)
{
    constexpr kiv_at<kiv_var> index = L::drive_instruction_index;
    switch (static_cast<DriveTask>(inv->resume)) {
    case DriveTask::entry:
    case DriveTask::body: {
        kiv_vlog_subprogram_setdisablestate(kiv_rec(inst, L::drive_instruction),
                                            at(DriveTask::end_point));
        line(124);
        line(125);
        const kiv_pair payload_len = kiv::low_bits(header_of(inst, index), 5);
        kiv::assign(var(inst, L::payload_len_reg), &payload_len, 6);
        line(128);
        kiv::assign(var(inst, L::instr_valid), ng1, 1);
        line(129);
        kiv::assign(var(inst, L::instr_start), ng1, 1);
        line(130);
        const kiv_pair header = header_of(inst, index);
        kiv::assign(var(inst, L::instr_data), &header, 16);
        line(132);
        return task_forms::wait_at(inv, 0, at(DriveTask::after_wait_0));
    }
    case DriveTask::after_wait_0:
        line(134);
        kiv::assign(var(inst, L::instr_start), ng2, 1);
        line(135);
        line(135);
        kiv::assign(var(inst, L::j), ng2, 32);
        break;
    case DriveTask::after_wait_1:
        line(135);
        increment(inst, L::j);
        break;
    case DriveTask::end_point:
        return task_forms::end_task(inv, at(DriveTask::body));
    }

    // The payload loop's test; its body ends with a wait, after which the
    // loop goes on with its step.
    if (kiv::truth(kiv::unsigned_less(*value(inst, L::j), *value(inst, L::payload_len_reg)))) {
        line(136);
        line(137);
        const kiv_pair word = payload_word(inst, index);
        kiv::assign(var(inst, L::instr_data), &word, 16);
        line(138);
        return task_forms::wait_at(inv, 1, at(DriveTask::after_wait_1));
    }
    line(141);
    kiv::assign(var(inst, L::instr_data), ng2, 16);
    line(142);
    kiv::assign(var(inst, L::instr_valid), ng2, 1);
    return task_forms::end_task(inv, at(DriveTask::body));
}

namespace {

// The timeout branch of monitor_instruction from print_failed_test's call
// point on (`call` false: from the point after the call). Ends with the
// finish request; returns 0, or the result that the task must pass up when
// print_failed_test has not finished.
int32_t finish_timeout(kiv_instance* inst, kiv_invocation* inv, bool call)
{
    if (call) {
        const int32_t result = task_forms::call_nested(inst, inv);
        if (result == -1) return -1;
        if (result != 0) {
            inv->resume = at(MonitorTask::call_155);
            return 1;
        }
    }
    task_forms::end_nested_call(inst, inv, kiv_rec(inst, L::print_failed_test));
    line(156);
    kiv_vlog_finish(1);
    return 0;
}

// recv[index] = resp_data.
void store_response(kiv_instance* inst, kiv_at<kiv_var> table)
{
    kiv::element_write(var(inst, table), value(inst, L::resp_data),
                       value(inst, L::monitor_instruction_index));
}

}  // namespace

// monitor_instruction: samples resp_valid now and after each clock event; at
// the first sample that is not a known 0 it stores the response header, one
// clock event later the payload word. 2000 known-0 samples in a row end the
// run with the timeout message and the instruction's re-run text.
int32_t sp_monitor_instruction(kiv_instance* inst, kiv_invocation* inv)
{
    constexpr kiv_at<kiv_var> index = L::monitor_instruction_index;
    const auto entered = static_cast<MonitorTask>(inv->resume);
    switch (entered) {
    case MonitorTask::entry:
    case MonitorTask::body:
        kiv_vlog_subprogram_setdisablestate(kiv_rec(inst, L::monitor_instruction),
                                            at(MonitorTask::end_point));
        line(147);
        line(148);
        kiv::assign(var(inst, L::timeout_count), ng4, 32);
        line(149);
        break;
    case MonitorTask::while_test:
        break;
    case MonitorTask::call_155:
    case MonitorTask::after_call_155:
        if (const int32_t r = finish_timeout(inst, inv, entered == MonitorTask::call_155); r != 0)
            return r;
        line(158);
        return task_forms::wait_at(inv, 0, at(MonitorTask::while_test));
    case MonitorTask::after_wait_1:
        line(164);
        store_response(inst, L::recv_payload);
        [[fallthrough]];
    case MonitorTask::end_point:
        return task_forms::end_task(inv, at(MonitorTask::body));
    }

    // The sampling loop's test; its body ends with a wait, after which the
    // test runs again.
    if (kiv::truth(kiv::equal(*value(inst, L::resp_valid), ng2[0]))) {
        line(150);
        line(151);
        const kiv_pair left = kiv::signed_minus(value(inst, L::timeout_count), ng1);
        kiv::assign(var(inst, L::timeout_count), &left, 32);
        line(152);
        if (kiv::truth(kiv::signed_equal(value(inst, L::timeout_count), ng2))) {
            line(153);
            line(154);
            display(kiv_rec(inst, L::monitor_instruction), ng5, KIV_ARG_INTEGER,
                    value(inst, index), 32);
            line(155);
            task_forms::start_nested_call(inst, inv, kiv_rec(inst, L::print_failed_test),
                                          var(inst, L::print_failed_test_index), value(inst, index),
                                          at(MonitorTask::after_call_155));
            if (const int32_t r = finish_timeout(inst, inv, true); r != 0) return r;
        }
        line(158);
        return task_forms::wait_at(inv, 0, at(MonitorTask::while_test));
    }
    line(161);
    store_response(inst, L::recv_header);
    line(163);
    return task_forms::wait_at(inv, 1, at(MonitorTask::after_wait_1));
}

// end_of_test_checks: compares every received response with the expected
// one, prints a line per mismatch and a verdict per instruction (with the
// re-run text of a failed one), and last the passing rate. Its input is
// never read.
int32_t sp_end_of_test_checks(kiv_instance* inst, kiv_invocation*)
{
    kiv_task_scope* const scope = kiv_rec(inst, L::end_of_test_checks);
    line(170);
    line(171);
    line(171);
    kiv::assign(var(inst, L::i), ng2, 32);
    while (kiv::truth(kiv::signed_less(value(inst, L::i), ng6))) {
        line(172);
        line(173);
        if (kiv::truth(*value(inst, L::rerun_mode))) {
            line(174);
            kiv::assign(var(inst, L::i), value(inst, L::rerun_index), 32);
        }
        line(175);
        kiv::assign(var(inst, L::check_error), ng2, 1);
        line(176);
        if (words_differ(inst, L::recv_header, L::exp_header)) {
            line(176);
            line(177);
            report_mismatch(inst, scope, ng7, L::exp_header, L::recv_header);
            line(178);
            kiv::assign(var(inst, L::check_error), ng1, 1);
        }
        line(180);
        if (words_differ(inst, L::recv_payload, L::exp_payload)) {
            line(180);
            line(181);
            report_mismatch(inst, scope, ng8, L::exp_payload, L::recv_payload);
            line(182);
            kiv::assign(var(inst, L::check_error), ng1, 1);
        }
        line(184);
        if (kiv::truth(kiv::equal(*value(inst, L::check_error), ng2[0]))) {
            line(184);
            line(185);
            display(scope, ng9, KIV_ARG_INTEGER, value(inst, L::i), 32);
            line(186);
            increment(inst, L::passed_count);
        } else {
            line(189);
            line(190);
            display(scope, ng10, KIV_ARG_INTEGER, value(inst, L::i), 32);
            print_rerun_text(inst, scope, L::i, end_of_test_checks_lines);
        }
        line(200);
        if (kiv::truth(*value(inst, L::rerun_mode))) {
            line(201);
            kiv::assign(var(inst, L::i), ng6, 32);
        }
        line(171);
        increment(inst, L::i);
    }
    line(203);
    display(scope, ng16, KIV_ARG_INTEGER, value(inst, L::passed_count), 32);
    return 0;
}

// print_failed_test: the re-run text of instruction `index`.
int32_t sp_print_failed_test(kiv_instance* inst, kiv_invocation*)
{
    line(208);
    print_rerun_text(inst, kiv_rec(inst, L::print_failed_test), L::print_failed_test_index,
                     print_failed_test_lines);
    return 0;
}

namespace {

// Slot k runs the testbench's k-th process block, and the k-th task.
const kiv_process_fn pe[10] = {Initial_1_0,  Initial_1_1,  Initial_114_2, Initial_235_3,
                               Always_265_4, Always_280_5, Always_310_6,  Cont_314_7,
                               Cont_315_8,   Cont_316_9};
const kiv_task_fn se[4] = {sp_drive_instruction, sp_monitor_instruction, sp_end_of_test_checks,
                           sp_print_failed_test};

}  // namespace

}  // namespace alu_test

extern "C" void work_m_00000000002676194604_0592816393_init()
{
    kiv_register_didat(
        "work_m_00000000002676194604_0592816393",
        "vemo/brakel_test_vemo_beh.exe.sim/work/m_00000000002676194604_0592816393.didat");
    kiv_register_executes(alu_test::pe);
    kiv_register_subprogram_executes(alu_test::se);
}
