// test_tables.h - what the testbench's two table blocks write at time 0 in
// these tests: stimulus and expected responses that each test chooses.
#ifndef TEST_TABLES_H
#define TEST_TABLES_H

#include <array>
#include <cstdint>
#include <vector>

#include "kiv.h"

namespace test_tables {

using Payload = std::array<kiv_pair, 32>;  // 64 words of 16 bits

struct Tables {
    std::vector<kiv_pair> instr_header = std::vector<kiv_pair>(1000, kiv_pair{0, 0});
    std::vector<Payload> instr_payload = std::vector<Payload>(1000, Payload{});
    std::vector<kiv_pair> exp_header = std::vector<kiv_pair>(1000, kiv_pair{0, 0});
    std::vector<kiv_pair> exp_payload = std::vector<kiv_pair>(1000, kiv_pair{0, 0});

    // Instruction i: `header` and its payload words, word 0 first.
    void set_instruction(int i, uint16_t header, const std::vector<uint16_t>& words);

    // Makes bits of instruction i unknown: x where its value bit is 1, z
    // where it is 0.
    void set_unknown(int i, uint16_t header, const std::vector<uint16_t>& words);
};

// The tables that the next run's table blocks write.
void use(const Tables& tables);

}  // namespace test_tables

#endif  // TEST_TABLES_H
