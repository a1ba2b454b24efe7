// Flip-flops and memories: they act at their clock edge only (a flip-flop
// with an asynchronous reset at the reset's edge too), x and z edges
// included, and their outputs change in the non-blocking region.
#include <gtest/gtest.h>

#include "bench.h"

namespace {

using netlist_test::Bench;
using nlohmann::json;

json flip_flop(bool rising)
{
    return netlist_test::one_cell("$dff", {{"WIDTH", 1}, {"CLK_POLARITY", int{rising}}},
                                  {{"CLK", 1}, {"D", 1}}, "Q", 1);
}

TEST(FlipFlop, TakesDAtTheEdgesOfItsPolarityOnly)
{
    struct Step {
        const char* clk;
        const char* d;
        const char* q_rising;   // Q of the flip-flop on rising edges
        const char* q_falling;  // Q of the flip-flop on falling edges
    };
    // Each step sets D, then CLK, which starts at x. x and z edges count:
    // x->0 and z->0 fall, 0->x and x->1 rise, 1->z falls.
    const Step steps[] = {
        {"0", "1", "x", "1"}, {"1", "1", "1", "1"}, {"0", "0", "1", "0"}, {"0", "1", "1", "0"},
        {"x", "1", "1", "0"}, {"1", "0", "0", "0"}, {"z", "1", "0", "1"}, {"0", "0", "0", "0"},
        {"1", "1", "1", "0"}, {"1", "0", "1", "0"},
    };
    for (const bool rising : {true, false}) {
        SCOPED_TRACE(rising ? "rising" : "falling");
        Bench bench(flip_flop(rising));
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string("clk ") + s.clk + ", d " + s.d);
            bench.set("D", s.d);
            bench.apply("CLK", s.clk);
            EXPECT_EQ(bench.get("Q"), rising ? s.q_rising : s.q_falling);
        }
    }
}

TEST(FlipFlop, EveryFlipFlopSamplesBeforeAnyOutputChanges)
{
    // A shift register: q1 takes d, q2 takes q1 at the same edge.
    const json netlist = json::parse(R"({
      "ports": { "clk": {"direction": "input", "bits": [2]}, "d": {"direction": "input", "bits": [3]},
                 "q1": {"direction": "output", "bits": [4]}, "q2": {"direction": "output", "bits": [5]} },
      "cells": {
        "second": {"type": "$dff", "parameters": {"WIDTH": 1, "CLK_POLARITY": 1},
                   "connections": {"CLK": [2], "D": [4], "Q": [5]}},
        "first": {"type": "$dff", "parameters": {"WIDTH": 1, "CLK_POLARITY": 1},
                  "connections": {"CLK": [2], "D": [3], "Q": [4]}} },
      "netnames": {} })");
    Bench bench(netlist);
    bench.set("clk", "0");
    for (const char* d : {"1", "0", "1", "1"}) {
        const std::string before = bench.get("q1");
        bench.set("d", d);
        bench.apply("clk", "1");
        EXPECT_EQ(bench.get("q1"), d);
        EXPECT_EQ(bench.get("q2"), before);
        bench.apply("clk", "0");
    }
}

TEST(FlipFlop, SamplesThroughItsEnableAndResetMultiplexers)
{
    // Each step sets rst_n, en and d, then a rising edge. A multiplexer
    // with an x or z select gives the bits its inputs agree on and x for
    // the others: q_reset then mixes 0 with what the enable gives.
    struct Step {
        const char* rst_n;
        const char* en;
        const char* d;
        const char* q;
        const char* q_reset;
    };
    const Step steps[] = {
        {"0", "1", "0011", "0011", "0000"},
        {"1", "0", "0101", "0011", "0000"},  // d changes while unselected
        {"1", "1", "0101", "0101", "0101"},  // then only the enable changes
        {"1", "x", "0101", "0101", "0101"},
        {"1", "x", "0110", "01xx", "01xx"},
        {"1", "x", "0110", "01xx", "01xx"},  // the same again
        {"1", "z", "0110", "01xx", "01xx"},
        {"x", "0", "1111", "01xx", "0xxx"},
        {"1", "1", "1000", "1000", "1000"},
        {"0", "0", "1000", "1000", "0000"},
    };
    Bench bench(netlist_test::yosys_module(NETLIST_TEST_DESIGNS "/enable_register.json", "enable_register"));
    bench.apply("clk", "0");
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("rst_n ") + s.rst_n + ", en " + s.en + ", d " + s.d);
        bench.set("rst_n", s.rst_n);
        bench.set("en", s.en);
        bench.apply("d", s.d);
        bench.apply("clk", "1");
        EXPECT_EQ(bench.get("q"), s.q);
        EXPECT_EQ(bench.get("q_reset"), s.q_reset);
        bench.apply("clk", "0");
    }
}

TEST(FlipFlop, ResetAndEnableOfASynthesizedCounter)
{
    Bench bench(netlist_test::yosys_module(NETLIST_TEST_DESIGNS "/counter.json", "counter"));
    const auto fall = [&] {
        bench.apply("clk", "1");
        bench.apply("clk", "0");
    };
    bench.apply("clk", "0");
    bench.set("en", "1");
    bench.set("rst_n", "1");
    fall();
    EXPECT_EQ(bench.get("count"), "xxxx") << "counting from an unknown start stays unknown";
    bench.set("rst_n", "0");
    bench.apply("clk", "1");
    EXPECT_EQ(bench.get("count"), "xxxx") << "the rising edge does nothing";
    bench.apply("clk", "0");
    EXPECT_EQ(bench.get("count"), "0000");
    bench.set("rst_n", "1");
    fall();
    fall();
    fall();
    EXPECT_EQ(bench.get("count"), "0011");
    bench.set("en", "0");
    fall();
    EXPECT_EQ(bench.get("count"), "0011");
    bench.set("en", "1");
    for (int i = 0; i < 13; ++i) fall();
    EXPECT_EQ(bench.get("count"), "0000") << "wraps around at 16";
}

TEST(ResetFlipFlop, ResetsAtOnceAndHoldsWhileTheResetIsActive)
{
    // Two bits, reset to 10 while ARST is 1. ARST is bit 1 of ctl, CLK bit 0.
    const json netlist = json::parse(R"({
      "ports": { "ctl": {"direction": "input", "bits": [2, 3]}, "d": {"direction": "input", "bits": [4, 5]},
                 "q": {"direction": "output", "bits": [6, 7]} },
      "cells": {
        "ff": {"type": "$adff",
               "parameters": {"WIDTH": 2, "CLK_POLARITY": 1, "ARST_POLARITY": 1, "ARST_VALUE": "10"},
               "connections": {"CLK": [2], "ARST": [3], "D": [4, 5], "Q": [6, 7]}} },
      "netnames": {} })");
    struct Step {
        const char* ctl;  // ARST, CLK
        const char* d;
        const char* q;
    };
    // Each step sets D, then ARST and CLK at once.
    const Step steps[] = {
        {"00", "01", "xx"},  // falling edges do nothing
        {"01", "01", "01"},  // a clock edge takes D
        {"11", "11", "10"},  // the reset acts at its edge
        {"10", "11", "10"},
        {"11", "11", "10"},  // and holds Q at a clock edge
        {"01", "11", "10"},  // its release changes nothing
        {"00", "11", "10"},
        {"01", "11", "11"},  // the next clock edge takes D, unchanged since the reset
        {"00", "01", "11"},
        {"x0", "01", "01"},  // an x reset is no reset: its edge takes D
        {"10", "01", "10"},
    };
    Bench bench(netlist);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("ctl ") + s.ctl + ", d " + s.d);
        bench.set("d", s.d);
        bench.apply("ctl", s.ctl);
        EXPECT_EQ(bench.get("q"), s.q);
    }
}

TEST(ResetFlipFlop, ActiveLowResetOfASynthesizedCounter)
{
    Bench bench(netlist_test::yosys_module(NETLIST_TEST_DESIGNS "/reset_counter.json", "reset_counter"));
    const auto rise = [&] {
        bench.apply("clk", "0");
        bench.apply("clk", "1");
    };
    bench.apply("rst_n", "1");
    rise();
    EXPECT_EQ(bench.get("count"), "xxxx") << "counting from an unknown start stays unknown";
    bench.apply("rst_n", "0");
    EXPECT_EQ(bench.get("count"), "1001") << "the reset needs no clock edge";
    rise();
    EXPECT_EQ(bench.get("count"), "1001");
    bench.apply("rst_n", "1");
    EXPECT_EQ(bench.get("count"), "1001");
    rise();
    rise();
    EXPECT_EQ(bench.get("count"), "1011");
}

class Memory : public testing::Test {
protected:
    Memory() : bench(netlist_test::yosys_module(NETLIST_TEST_DESIGNS "/memory.json", "memory"))
    {
        bench.set("we", "0");
        bench.set("we_low", "0");
        bench.apply("clk", "0");
    }

    std::string read(const std::string& address)
    {
        bench.apply("raddr", address);
        return bench.get("rdata");
    }

    void write(const char* enable, const std::string& address, const std::string& data,
               const char* edge = "1")
    {
        bench.set(enable, "1");
        bench.set("waddr", address);
        bench.set("wdata", data);
        bench.apply("clk", edge);
        bench.set(enable, "0");
        bench.apply("clk", edge[0] == '1' ? "0" : "1");
    }

    Bench bench;
};

TEST_F(Memory, HoldsItsStartValueAndReadsXForAWordNeverWritten)
{
    EXPECT_EQ(read("01"), "1010");
    EXPECT_EQ(read("00"), "xxxx");
}

TEST_F(Memory, WritesAtTheRisingEdgeAndReadsAtOnce)
{
    bench.apply("raddr", "10");
    bench.set("we", "1");
    bench.set("waddr", "10");
    bench.set("wdata", "0110");
    bench.settle();
    EXPECT_EQ(bench.get("rdata"), "xxxx") << "no write before the edge";
    bench.apply("clk", "1");
    EXPECT_EQ(bench.get("rdata"), "0110") << "the read port follows the write";
    EXPECT_EQ(read("01"), "1010");
}

TEST_F(Memory, WritesOnlyTheEnabledBits)
{
    write("we_low", "01", "0101");
    EXPECT_EQ(read("01"), "1001");
}

TEST_F(Memory, WritesNothingAtAFallingEdgeOrWithoutEnable)
{
    bench.apply("clk", "1");
    write("we", "01", "0000", "0");
    EXPECT_EQ(read("01"), "1010");
    bench.set("waddr", "01");
    bench.set("wdata", "0000");
    bench.apply("clk", "0");
    bench.apply("clk", "1");
    EXPECT_EQ(read("01"), "1010");
}

TEST_F(Memory, TheReadPortFollowsTheWordItReadsWhicheverWordIsWritten)
{
    // Each step holds raddr, then writes wdata at waddr (or only reads).
    struct Step {
        const char* raddr;
        const char* waddr;  // null: no write
        const char* wdata;
        const char* rdata;
    };
    const Step steps[] = {
        {"10", "00", "0011", "xxxx"},  // another word
        {"10", "10", "0110", "0110"},  // the word it reads
        {"10", "10", "0110", "0110"},  // the same value again
        {"00", nullptr, nullptr, "0011"},
        {"x0", "00", "1100", "xxxx"},  // while its address is unknown
        {"00", nullptr, nullptr, "1100"},
        {"11", "00", "0101", "xxxx"},  // while its address is outside
        {"00", nullptr, nullptr, "0101"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("raddr ") + s.raddr);
        bench.apply("raddr", s.raddr);
        if (s.waddr) write("we", s.waddr, s.wdata);
        EXPECT_EQ(bench.get("rdata"), s.rdata);
    }
}

TEST(WideMemory, WritesTheEnabledBitsOfWordsOfSeveralPairs)
{
    Bench bench(netlist_test::yosys_module(NETLIST_TEST_DESIGNS "/wide_memory.json", "wide_memory"));
    const std::string low(32, '0'), ones(8, '1');
    const auto write = [&](const char* enable, const std::string& data) {
        bench.set(enable, "1");
        bench.set("wdata", data);
        bench.apply("clk", "1");
        bench.set(enable, "0");
        bench.apply("clk", "0");
    };
    bench.set("we", "0");
    bench.set("we_top", "0");
    bench.set("waddr", "1");
    bench.apply("raddr", "1");
    bench.apply("clk", "0");
    write("we", "10100101" + low);
    EXPECT_EQ(bench.get("rdata"), "10100101" + low);
    write("we_top", ones + std::string(32, '1'));
    EXPECT_EQ(bench.get("rdata"), ones + low) << "the top byte only";
    bench.apply("raddr", "0");
    EXPECT_EQ(bench.get("rdata"), std::string(40, 'x'));
}

TEST_F(Memory, AnUnknownOrOutsideAddressReadsXAndWritesNothing)
{
    write("we", "00", "0001");
    write("we", "x0", "1111");
    write("we", "11", "1111");
    EXPECT_EQ(read("00"), "0001");
    EXPECT_EQ(read("01"), "1010");
    EXPECT_EQ(read("10"), "xxxx");
    EXPECT_EQ(read("11"), "xxxx");
    EXPECT_EQ(read("0z"), "xxxx");
}

}  // namespace
