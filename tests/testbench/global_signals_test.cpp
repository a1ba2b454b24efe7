// The global-signals module on its own: what it drives onto its nets, when.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "design_run.h"
#include "global_signals.h"

namespace {

// The values transferred to each net, by time, in order.
using History = std::map<uint64_t, std::vector<std::pair<uint32_t, uint32_t>>>;

std::map<std::string, History> histories(const design_run::Outcome& run)
{
    std::map<std::string, History> nets;
    for (const auto& t : run.transfers) {
        const std::string net = t.net.substr(t.net.find_last_of('.') + 1);
        nets[net][t.time].push_back({t.value.value, t.value.unknown});
    }
    return nets;
}

TEST(GlobalSignals, HoldsResetAndTristateFor100nsPulsesAtTime0AndCopiesConfigDone)
{
    const std::string name = "work_m_00000000007702519863_3168402957";
    const auto run = design_run::run({{name, design_run::read_file(GLOBAL_SIGNALS_DESIGN)}},
                                     [] { work_m_00000000007702519863_3168402957_init(); }, {name});
    EXPECT_EQ(run.status, 0);  // nothing is left to do after 100 ns
    auto nets = histories(run);

    const std::pair<uint32_t, uint32_t> zero{0, 0}, one{1, 0}, z{0, 1};
    for (const char* held : {"global_reset", "global_tristate"}) {
        SCOPED_TRACE(held);
        const History& h = nets[held];
        ASSERT_EQ(h.size(), 2u);
        EXPECT_EQ(h.at(0).back(), one);
        ASSERT_TRUE(h.contains(100000));
        EXPECT_EQ(h.at(100000).back(), zero);
    }

    // 1 and back to 0 within time 0.
    const History& pulse = nets["startup_pulse"];
    ASSERT_EQ(pulse.size(), 1u);
    const auto& at_0 = pulse.at(0);
    ASSERT_GE(at_0.size(), 2u);
    EXPECT_EQ(at_0[at_0.size() - 2], one);
    EXPECT_EQ(at_0.back(), zero);

    // Nothing drives config_done_source: config_done follows its z.
    ASSERT_EQ(nets["config_done"].size(), 1u);
    EXPECT_EQ(nets["config_done"].at(0).back(), z);

    EXPECT_EQ(design_run::reported_lines_without_statement(run, "sim/global_signals.v"),
              std::vector<int>{});
}

}  // namespace
