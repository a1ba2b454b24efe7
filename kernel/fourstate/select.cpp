/*
 * Chooses between two values and copies bit ranges out of one. A known mux condition copies one
 * operand through extend, an unknown one merges both pair by pair. A part select that lies inside
 * its source is a shifted copy; otherwise each result pair is read through window and its outside
 * positions are then turned to x.
 */
#include "fourstate/select.h"

#include <algorithm>

namespace kelv::fourstate {

void mux(Vec r, kiv_pair condition, ConstVec when_true, ConstVec when_false)
{
    const kiv_pair c = kiv::logic_bit(condition);
    if (!c.unknown) return extend(r, c.value ? when_true : when_false);
    for (uint32_t i = 0; i < pairs_for(r.width); ++i)
        r.p[i] = merge(extended_pair(when_true, i), extended_pair(when_false, i));
    trim(r);
}

namespace {

// r = bits low .. of `a`, all of them inside `a`: a plain copy.
void copy_inside(Vec r, ConstVec a, uint64_t low)
{
    const uint32_t first = static_cast<uint32_t>(low / 32), shift = static_cast<uint32_t>(low % 32);
    const uint32_t source_pairs = pairs_for(a.width);
    // Handled apart because the other branch would shift a 32-bit word by 32, which is undefined.
    if (shift == 0) {
        std::copy_n(a.p + first, pairs_for(r.width), r.p);
    } else {
        for (uint32_t k = 0; k < pairs_for(r.width); ++k) {
            const kiv_pair lo = a.p[first + k];
            // A range ending in the source's last pair has no next pair to read, so zeros stand in
            // and trim drops them.
            const kiv_pair hi = first + k + 1 < source_pairs ? a.p[first + k + 1] : kiv::zero;
            r.p[k] = {lo.value >> shift | hi.value << (32 - shift),
                      lo.unknown >> shift | hi.unknown << (32 - shift)};
        }
    }
    trim(r);
}

}  // namespace

void wide_part_select(Vec r, ConstVec a, int64_t low)
{
    if (low >= 0 && low + r.width <= a.width) return copy_inside(r, a, static_cast<uint64_t>(low));
    const ConstVec bits{a.p, a.width, false};
    for (uint32_t k = 0; k < pairs_for(r.width); ++k) {
        const int64_t start = low + int64_t{32} * k;
        const kiv_pair w = window(bits, start, bits.width);
        // Positions start + t for t in [from, to) lie inside `a`.
        const int64_t from = std::clamp<int64_t>(-start, 0, 32);
        const int64_t to = std::clamp<int64_t>(bits.width - start, 0, 32);
        const uint32_t inside =
            from < to ? low_mask(static_cast<uint32_t>(to)) & ~low_mask(static_cast<uint32_t>(from))
                      : 0u;
        // With a 16-bit source, low -8 and a 40-bit result, pair 0 keeps bits 8 to 23 and pair 1
        // is all x before the trim.
        r.p[k] = {w.value | ~inside, w.unknown | ~inside};
    }
    trim(r);
}

}  // namespace kelv::fourstate
