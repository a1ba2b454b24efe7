// Arithmetic: the arithmetic and comparisons of module code, operands and
// results of the given widths, read as signed (or, for the unsigned
// difference, unsigned) values.
#include "bits.h"
#include "check.h"
#include "counters.h"
#include "fourstate/arith.h"
#include "fourstate/compare.h"
#include "kiv.h"

namespace fs = kelv::fourstate;

namespace {

fs::Vec result(kiv_pair* r, int width)
{
    KELV_ASSERT(r && width > 0);
    return {r, static_cast<uint32_t>(width)};
}

fs::ConstVec operand(const kiv_pair* a, int width, bool is_signed = true)
{
    KELV_ASSERT(a && width > 0 && kelv::upper_bits_clear(a, static_cast<uint32_t>(width)));
    return {a, static_cast<uint32_t>(width), is_signed};
}

}  // namespace

void kiv_vlog_signed_add(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                         int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    fs::add(result(r, rw), operand(a, aw), operand(b, bw));
}

void kiv_vlog_signed_minus(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                           int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    fs::subtract(result(r, rw), operand(a, aw), operand(b, bw));
}

void kiv_vlog_signed_multiply(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                              const kiv_pair* b, int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    fs::multiply(result(r, rw), operand(a, aw), operand(b, bw));
}

void kiv_vlog_unsigned_minus(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                             int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    fs::subtract(result(r, rw), operand(a, aw, false), operand(b, bw, false));
}

void kiv_vlog_signed_less(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                          int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    fs::assign_bit(result(r, rw), fs::less(operand(a, aw), operand(b, bw)));
}

void kiv_vlog_signed_equal(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b,
                           int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    fs::assign_bit(result(r, rw), fs::equal(operand(a, aw), operand(b, bw)));
}

int kiv_vlog_signed_case_compare(const kiv_pair* a, int aw, const kiv_pair* b, int bw)
{
    kelv::count(kelv::Counter::kernel_calls);
    return fs::case_equal(operand(a, aw), operand(b, bw)) ? 1 : 0;
}
