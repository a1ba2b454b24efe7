// harness.h - runs the unit (alu_unit: the core and the register file) under
// a small test design that plays the testbench's part: it resets the unit,
// sends instruction bursts at rising edges of clk and collects the responses
// as the testbench samples them.
#ifndef UNIT_TEST_HARNESS_H
#define UNIT_TEST_HARNESS_H

#include <cstdint>
#include <vector>

namespace unit_test {

struct Instruction {
    uint16_t header;
    std::vector<uint16_t> words;  // the payload words sent, one per cycle
};

struct Response {
    uint16_t header;
    uint16_t payload;
    bool known;   // no x or z bit in either word
    int latency;  // rising edges from the header's to the one that saw resp_valid
};

struct Options {
    // Rising edges from the one that saw a response's payload to the next header.
    int gap = 2;
    // When not negative: edges after each burst's last word at which a header
    // word (`intruder`, instr_start high) is presented for one cycle.
    int intrude_after = -1;
    uint16_t intruder = 0;
};

struct Outcome {
    std::vector<Response> responses;  // in the order of the program
    // Rising edges after the reset, outside the responses, at which
    // resp_valid was not a known 0.
    int unexpected = 0;
    bool timed_out = false;  // 2000 rising edges without a response
};

// Resets the unit (rst_n low across one falling edge), then sends the
// program's instructions one after another, each after the response to the
// one before.
Outcome run_program(const std::vector<Instruction>& program, const Options& options = {});

}  // namespace unit_test

#endif  // UNIT_TEST_HARNESS_H
