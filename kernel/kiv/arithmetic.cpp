// Arithmetic: the arithmetic and comparisons of module code, operands and
// results of the given widths, read as signed (or, for the unsigned
// difference, unsigned) values.
#include <functional>

#include "bits.h"
#include "check.h"
#include "counters.h"
#include "fourstate/arith.h"
#include "fourstate/compare.h"
#include "kiv.h"

namespace fs = kelv::fourstate;

namespace {

// Result and operands of 32 bits each, the form of integer arithmetic:
// one pair each, nothing to extend or cut.
bool words(int rw, int aw, int bw) { return rw == 32 && aw == 32 && bw == 32; }

// An operand as module code must hand it over: `width` bits, none above.
bool proper(const kiv_pair* a, int width)
{
    return a && width > 0 && kelv::upper_bits_clear(a, static_cast<uint32_t>(width));
}

using Operation = void (*)(fs::Vec r, fs::ConstVec a, fs::ConstVec b);

// `op` on the value library's views of result and operands, of any widths;
// out of line, so that the word paths before it need no stack frame.
[[gnu::noinline]] void any_widths(Operation op, kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                  const kiv_pair* b, int bw, bool is_signed = true)
{
    KELV_ASSERT(r && rw > 0 && proper(a, aw) && proper(b, bw));
    op({r, static_cast<uint32_t>(rw)}, {a, static_cast<uint32_t>(aw), is_signed},
       {b, static_cast<uint32_t>(bw), is_signed});
}

}  // namespace

void kiv_vlog_signed_add(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                         int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    // Two words: their sum, or x.
    if (words(rw, aw, bw)) return void(*r = fs::arith_pair(*a, *b, ~0u, std::plus<>()));
    any_widths(fs::add, r, rw, a, aw, b, bw);
}

void kiv_vlog_signed_minus(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                           int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    // Two words: their difference, or x.
    if (words(rw, aw, bw)) return void(*r = fs::arith_pair(*a, *b, ~0u, std::minus<>()));
    any_widths(fs::subtract, r, rw, a, aw, b, bw);
}

void kiv_vlog_signed_multiply(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                              const kiv_pair* b, int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    // Two words: the low word of their product, or x.
    if (words(rw, aw, bw)) return void(*r = fs::arith_pair(*a, *b, ~0u, std::multiplies<>()));
    any_widths(fs::multiply, r, rw, a, aw, b, bw);
}

void kiv_vlog_unsigned_minus(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                             int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    any_widths(fs::subtract, r, rw, a, aw, b, bw, false);
}

void kiv_vlog_signed_less(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                          int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    // Two words: ordered as signed numbers, x when a bit is unknown.
    if (words(rw, aw, bw)) {
        if (a->unknown | b->unknown) return void(*r = kiv::x);
        return void(*r = static_cast<int32_t>(a->value) < static_cast<int32_t>(b->value)
                             ? kiv::one
                             : kiv::zero);
    }
    any_widths([](fs::Vec r, fs::ConstVec a, fs::ConstVec b) { fs::assign_bit(r, fs::less(a, b)); },
               r, rw, a, aw, b, bw);
}

void kiv_vlog_signed_equal(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                           int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    // Two words: the equality of one pair.
    if (words(rw, aw, bw)) return void(*r = kiv::equal(*a, *b));
    any_widths([](fs::Vec r, fs::ConstVec a, fs::ConstVec b) { fs::assign_bit(r, fs::equal(a, b)); },
               r, rw, a, aw, b, bw);
}

int kiv_vlog_signed_case_compare(const kiv_pair* a, int aw, const kiv_pair* b, int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    // Two words: equal in both words of the pair.
    if (aw == 32 && bw == 32) return a->value == b->value && a->unknown == b->unknown ? 1 : 0;
    KELV_ASSERT(proper(a, aw) && proper(b, bw));
    return fs::case_equal({a, static_cast<uint32_t>(aw), true}, {b, static_cast<uint32_t>(bw), true})
               ? 1
               : 0;
}
