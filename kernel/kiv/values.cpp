// Values: the blocking and non-blocking assignments of module code, and its
// concatenations and indexed part-selects.
#include <algorithm>
#include <cstdarg>
#include <string>

#include "check.h"
#include "counters.h"
#include "descriptors.h"
#include "fourstate/select.h"
#include "kiv.h"
#include "scheduler.h"
#include "signals.h"

namespace fs = kelv::fourstate;

namespace {

// The contract of an assignment: a variable record as the kernel laid it
// out, a value, and bits offset .. offset + count - 1 within the variable.
void check_assignment(const kiv_var* var, const kiv_pair* value, int offset, int count)
{
    KELV_ASSERT(var && var->signal && var->value == var->signal->value && value);
    KELV_ASSERT(offset >= 0 && count > 0 && int64_t{offset} + count <= var->signal->width);
}

}  // namespace

void kiv_vlogvar_assign_value(kiv_var* var, const kiv_pair* value, int, int offset, int count)
{
    kelv::count(kelv::Counter::kernel_calls);
    check_assignment(var, value, offset, count);
    kiv_signal& signal = *var->signal;
    // The whole of a one-pair variable: the common write, tested first.
    if (offset == 0 && count >= signal.whole_pair_width)
        return kelv::update_whole(signal, *value);
    if (offset < 0 || count <= 0) return;
    kelv::update_part(signal, value, 0, static_cast<uint32_t>(offset), static_cast<uint32_t>(count));
}

void kiv_vlogvar_wait_assign_value(kiv_var* var, const kiv_pair* value, int, int offset, int count,
                                   int64_t delay)
{
    kelv::count(kelv::Counter::kernel_calls);
    check_assignment(var, value, offset, count);
    if (delay != 0) {
        const kelv::SourceLocation& at = kelv::current_location;
        kelv::scheduler.fail(std::string(at.path ? at.path : "?") + ":" + std::to_string(at.line) +
                             ": non-blocking assignment with a delay is not supported");
        return;
    }
    if (offset < 0 || count <= 0) return;
    kelv::scheduler.defer_update(*var->signal, value, static_cast<uint32_t>(offset),
                                 static_cast<uint32_t>(count));
}

kiv_pair* kiv_vlogtype_concat(kiv_pair* result, int width, int, int parts, ...)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(result && width > 0 && parts > 0);
    const uint32_t w = static_cast<uint32_t>(width);
    for (uint32_t i = 0; i < kelv::pairs_for(w); ++i) result[i] = kiv::zero;

    va_list args;
    va_start(args, parts);
    va_list sizing;
    va_copy(sizing, args);
    uint64_t top = 0;  // the concatenation's width: its first part ends there
    for (int i = 0; i < parts; ++i) {
        const kiv_pair* part = va_arg(sizing, const kiv_pair*);
        const int part_width = va_arg(sizing, int);
        KELV_ASSERT(part && part_width > 0);
        top += static_cast<uint32_t>(part_width);
    }
    va_end(sizing);

    for (int i = 0; i < parts; ++i) {
        const kiv_pair* value = va_arg(args, const kiv_pair*);
        const uint32_t part_width = static_cast<uint32_t>(va_arg(args, int));
        top -= part_width;
        if (top < w)
            kelv::copy_bits(result, static_cast<uint32_t>(top), value, 0,
                            static_cast<uint32_t>(std::min<uint64_t>(part_width, w - top)));
    }
    va_end(args);
    return result;
}

namespace {

// An integer operand of one word, read by its kind (1: signed).
int64_t word_number(kiv_pair word, int kind)
{
    return kind == 1 ? int64_t{static_cast<int32_t>(word.value)} : int64_t{word.value};
}

// The `count` (above 0) bits of the source from bit `low` up, zero-extended
// or cut to the `rw`-bit result; bits outside the source are x. Out of line.
[[gnu::noinline]] void select_bits(kiv_pair* result, uint32_t rw, const kiv_pair* source,
                                   uint32_t source_width, int64_t low, int64_t count)
{
    const uint32_t kept = static_cast<uint32_t>(std::min<int64_t>(count, rw));
    fs::part_select({result, kept}, {source, source_width}, low);
    for (uint32_t i = kelv::pairs_for(kept); i < kelv::pairs_for(rw); ++i) result[i] = kiv::zero;
}

// kiv_vlog_get_indexed_partselect of any widths, out of line.
[[gnu::noinline]] void any_indexed_partselect(kiv_pair* result, int result_width,
                                              const kiv_pair* source,
                                              const kiv_elem_desc* source_element, int,
                                              const kiv_pair* base, int base_width,
                                              int base_kind, const kiv_pair* width,
                                              int width_width, int width_kind, int ascending)
{
    const uint32_t rw = static_cast<uint32_t>(result_width);
    const fs::ConstVec b{base, static_cast<uint32_t>(base_width), base_kind == 1};
    const fs::ConstVec w{width, static_cast<uint32_t>(width_width), width_kind == 1};
    if (fs::has_unknown(b) || fs::has_unknown(w)) return kelv::fill_x(result, rw);
    const int64_t count = fs::to_int(w);
    if (count <= 0) return kelv::fill_x(result, rw);
    const int64_t low = ascending ? fs::to_int(b) : fs::to_int(b) - count + 1;
    select_bits(result, rw, source, source_element->width, low, count);
}

}  // namespace

void kiv_vlog_get_indexed_partselect(kiv_pair* result, int result_width, const kiv_pair* source,
                                     const kiv_elem_desc* source_element, int two,
                                     const kiv_pair* base, int base_width, int base_kind,
                                     const kiv_pair* width, int width_width, int width_kind,
                                     int ascending)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(result && result_width > 0 && source && source_element);
    KELV_ASSERT(base && base_width > 0 && width && width_width > 0);
    // Integer base and width, known, and a result of one pair: the select is
    // decided here, and with its bits inside the source they are the result.
    if (base_width == 32 && width_width == 32 && result_width >= 1 && result_width <= 32 &&
        (base->unknown | width->unknown) == 0) {
        const int64_t count = word_number(*width, width_kind);
        if (count <= 0) return kelv::fill_x(result, static_cast<uint32_t>(result_width));
        const int64_t kept = std::min<int64_t>(count, result_width);
        const int64_t b = word_number(*base, base_kind);
        const int64_t low = ascending ? b : b - count + 1;
        if (low >= 0 && low + kept <= source_element->width)
            return void(*result = kelv::bits_at(source, static_cast<uint32_t>(low),
                                                static_cast<uint32_t>(kept)));
        return select_bits(result, static_cast<uint32_t>(result_width), source,
                           source_element->width, low, count);
    }
    any_indexed_partselect(result, result_width, source, source_element, two, base, base_width,
                           base_kind, width, width_width, width_kind, ascending);
}
