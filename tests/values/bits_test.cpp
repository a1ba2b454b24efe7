// Bit-range copies: every start and length, against a copy one bit at a time.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bits.h"

namespace {

// Bit n lives in pair n / 32 at position n % 32, so bit 33 is bit 1 of pair 1. The result holds
// just 0 or 1 in each half.
kiv_pair bit_of(const std::vector<kiv_pair>& v, uint32_t bit)
{
    return {v[bit / 32].value >> (bit % 32) & 1u, v[bit / 32].unknown >> (bit % 32) & 1u};
}

// Clears the bit in both halves before putting the new one in. `b` must hold only bit 0 in each
// half, as bit_of returns it; higher bits would spill into the neighbours.
void set_bit(std::vector<kiv_pair>& v, uint32_t bit, kiv_pair b)
{
    kiv_pair& p = v[bit / 32];
    const uint32_t m = 1u << (bit % 32);
    p = {(p.value & ~m) | (b.value << (bit % 32)), (p.unknown & ~m) | (b.unknown << (bit % 32))};
}

TEST(CopyBits, CopiesTheRangeKeepsTheRestAndTellsWhetherAnythingChanged)
{
    std::mt19937 engine(3);
    // ANDing two draws leaves about a quarter of the bits unknown, so all four states occur.
    const auto random_pairs = [&engine](std::size_t n) {
        std::vector<kiv_pair> v(n);
        for (kiv_pair& p : v) p = {static_cast<uint32_t>(engine()), static_cast<uint32_t>(engine() & engine())};
        return v;
    };
    // Starts and counts sit on and next to multiples of 32, where a copy changes pairs or needs a
    // partial mask.
    const uint32_t starts[] = {0, 1, 31, 32, 33, 63, 64};
    const uint32_t counts[] = {0, 1, 31, 32, 33, 64, 65, 96};
    for (const uint32_t dst_bit : starts)
        for (const uint32_t src_bit : starts)
            for (const uint32_t count : counts)
                for (const bool same : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "dst_bit " << dst_bit << " src_bit " << src_bit << " count "
                                                    << count << (same ? " onto equal bits" : ""));
                    // The source holds exactly the pairs the copy may read.
                    const std::vector<kiv_pair> src = random_pairs(kelv::pairs_for(src_bit + count) + (count == 0));
                    // The furthest range ends at bit 64 + 96 = 160 of 192, so at least one whole
                    // pair behind it must stay as it was.
                    std::vector<kiv_pair> dst = random_pairs(6);
                    // Gives the target range the source's bits beforehand, so the copy must report
                    // no change.
                    if (same)
                        for (uint32_t k = 0; k < count; ++k) set_bit(dst, dst_bit + k, bit_of(src, src_bit + k));
                    std::vector<kiv_pair> expected = dst;
                    for (uint32_t k = 0; k < count; ++k) set_bit(expected, dst_bit + k, bit_of(src, src_bit + k));
                    // Worked out from the contents rather than from `same`, since a count of 0 or
                    // a chance match of short random ranges also changes nothing.
                    bool differs = false;
                    for (std::size_t i = 0; i < dst.size(); ++i)
                        differs |= dst[i].value != expected[i].value || dst[i].unknown != expected[i].unknown;
                    const bool changed = kelv::copy_bits(dst.data(), dst_bit, src.data(), src_bit, count);
                    for (std::size_t i = 0; i < dst.size(); ++i) {
                        EXPECT_EQ(dst[i].value, expected[i].value) << "pair " << i;
                        EXPECT_EQ(dst[i].unknown, expected[i].unknown) << "pair " << i;
                    }
                    EXPECT_EQ(changed, differs);
                }
}

}  // namespace
