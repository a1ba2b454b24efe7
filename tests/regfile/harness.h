// harness.h - runs the register file under a small test design that drives
// its inputs event by event and records its outputs and reported lines.
#ifndef REGFILE_TEST_HARNESS_H
#define REGFILE_TEST_HARNESS_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace regfile_test {

struct Value {
    uint32_t value;
    uint32_t unknown;
    bool operator==(const Value&) const = default;
};

inline constexpr Value L{0, 0};
inline constexpr Value H{1, 0};
inline constexpr Value X{1, 1};

// An 8-bit address, with unknown bits where `unknown` has them (x where
// `value` has a 1, z where a 0).
struct Address {
    constexpr Address(uint8_t v, uint8_t u = 0) : value(v), unknown(u) {}
    uint8_t value;
    uint8_t unknown;
};

// `count` consecutive rising edges of clk ("events", numbered from 0) with
// the same inputs. The inputs are applied a quarter period before each
// edge; `late_valid`, when given, goes onto in_valid a quarter period after
// it; `edge_addr`, when given, goes onto in_addr in the event's own time
// step, right after clk has risen.
struct Segment {
    int count;
    Value rst_n;
    Value in_valid;
    Address in_addr;
    std::optional<Value> late_valid = {};
    std::optional<Address> edge_addr = {};
};

struct Outputs {
    Value rdata;
    Value rdata_valid_n;
    Value status;
    bool operator==(const Outputs&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outputs& o);

inline constexpr Outputs idle{{0, 0}, {1, 0}, {0, 0}};
inline constexpr Outputs all_x{{0xFF, 0xFF}, {1, 1}, {3, 3}};

inline Outputs answer(uint8_t rdata, uint8_t status)
{
    return {{rdata, 0}, {0, 0}, {status, 0}};
}

// Marks, among the reported lines, a kernel addition of 2 and 1 (the state
// number 3); any other addition is marked other_sum.
inline constexpr int sum_2_1 = 0;
inline constexpr int other_sum = -1;

struct Trace {
    Outputs before_first_event;
    std::vector<Outputs> after_event;  // [k]: in the clock period after event k
    // Lines that the register file's processes reported, in order, with the
    // sum marks; recorded only where the line recorder is linked in.
    std::vector<int> lines;
};

// Runs one simulation of the stimulus, from time 0 to one quarter period
// after the last event's clock period has begun.
Trace simulate(const std::vector<Segment>& stimulus);

// Where the line recorder appends while a simulation runs (null: nowhere).
extern std::vector<int>* line_log;

}  // namespace regfile_test

#endif  // REGFILE_TEST_HARNESS_H
