// Delayed wake-ups: by time, equal times in the order they were scheduled,
// whatever order the delays were given in and whenever they were scheduled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scheduler.h"

namespace {

struct Step final : kelv::Work {
    std::function<void()> body;
    void run() override { body(); }
};

TEST(Scheduler, DelayedWakeUpsRunByTimeAndEqualTimesInTheOrderScheduled)
{
    kelv::Scheduler s;
    std::vector<std::pair<uint64_t, std::string>> woken;
    Step a, b, c, d, e, start;
    const auto logged = [&](Step& step, std::string name, std::function<void()> then = {}) {
        step.body = [&s, &woken, name, then] {
            woken.emplace_back(s.now(), name);
            if (then) then();
        };
    };
    logged(a, "a");
    logged(b, "b", [&] { s.wake_after(e, 15); });  // at 10: e lands between d and a
    logged(c, "c");
    logged(d, "d");
    logged(e, "e");
    start.body = [&] {
        s.wake_after(a, 30);
        s.wake_after(b, 10);
        s.wake_after(c, 30);
        s.wake_after(d, 20);
        s.wake_after(c, 10);  // a second wake-up of c, at 10 after b
    };
    s.activate(start);

    EXPECT_EQ(s.run(), 0);
    const std::vector<std::pair<uint64_t, std::string>> expected = {
        {10, "b"}, {10, "c"}, {20, "d"}, {25, "e"}, {30, "a"}, {30, "c"}};
    EXPECT_EQ(woken, expected);
}

TEST(Scheduler, WakeUpBeyondTheEndOfTimeNeverComes)
{
    kelv::Scheduler s;
    s.set_delay_scale(1000);
    int runs = 0;
    Step late, start;
    late.body = [&] { ++runs; };
    start.body = [&] { s.wake_after(late, UINT64_MAX / 1000 + 1); };
    s.activate(start);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(s.now(), 0u);
}

}  // namespace
