/*
 * Pins the pseudo-random source behind the stimulus table: by the low bytes of its first ten
 * draws, and on glibc by comparing it draw for draw with random().
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "stimulus_random.h"

namespace {

TEST(StimulusRandom, FirstDrawsHaveTheKnownLowBytes)
{
    const uint8_t low_bytes[] = {0x67, 0xC6, 0x69, 0x73, 0x51, 0xFF, 0x4A, 0xEC, 0x29, 0xCD};
    tables::StimulusRandom source;
    for (int d = 0; d < 10; ++d) {
        const uint32_t draw = source.draw();
        EXPECT_EQ(draw & 0xFF, low_bytes[d]) << "draw " << d;
        EXPECT_LT(draw, 1u << 31) << "draw " << d;
        if (d == 0) {
            // 0x67 is 103 and 103 % 4 is 3, which is the length of entry 0 in the stimulus table.
            EXPECT_EQ(draw % 4, 3u);
        }
    }
    EXPECT_EQ(source.taken(), 10u);
}

#if defined(__GLIBC__)
// The source is glibc's random() after srandom(1), for every draw the table takes.
TEST(StimulusRandom, MatchesGlibcRandomOverTheWholeTable)
{
    srandom(1);
    tables::StimulusRandom source;
    for (int d = 0; d < 21883; ++d) ASSERT_EQ(source.draw(), static_cast<uint32_t>(random())) << "draw " << d;
}
#endif

}  // namespace
