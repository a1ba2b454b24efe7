// test_unit.h - a stand-in for the unit under test: it records what it sees
// of the testbench (clock, reset, instruction bus) and drives its response
// lines as the running test programs it.
#ifndef TEST_UNIT_H
#define TEST_UNIT_H

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kiv.h"

namespace test_unit {

inline constexpr const char* registration_name = "work_m_00000000000000000001_0000000001";

// The bus and the reset as the unit samples them at a falling edge of clk
// (falling edge f at 20 f ns; f = 0 is the unit's first run at time 0).
struct BusSample {
    int falling_edge;
    kiv_pair rst_n, valid, start, data;
};

struct Change {
    uint64_t time;  // picoseconds
    kiv_pair value;
};

struct Recording {
    std::vector<Change> clock;   // every change of clk after time 0
    std::vector<Change> reset;   // every change of rst_n after time 0
    std::vector<BusSample> bus;  // every falling edge from the first on
    bool stopped = false;        // the unit ended a run that went on too long
};

// The unit ends the run at this falling edge (400 us), far beyond any run
// that the testbench ends itself.
inline constexpr int last_falling_edge = 20000;

// What the unit drives on resp_valid and resp_data from a falling edge on.
struct Output {
    kiv_pair valid;
    kiv_pair data;
};

using Script = std::function<Output(const BusSample&)>;

// A unit that never answers: resp_valid a known 0.
Output silent(const BusSample&);

// The answer to one instruction: resp_valid (normally 1) with the header
// word for one clock cycle, then resp_valid 0 with the payload word.
struct Answer {
    kiv_pair valid, header, payload;
};

// Answers the k-th instruction header it sees (instr_valid and instr_start
// both 1 at a falling edge) `latency` falling edges later, with
// `answer(k)`; no answer when that is empty.
class Responder {
public:
    Responder(std::function<std::optional<Answer>(int)> answer, int latency)
        : answer_(std::move(answer)), latency_(latency)
    {
    }
    Output operator()(const BusSample& s);

private:
    std::function<std::optional<Answer>(int)> answer_;
    int latency_;
    int headers_seen_ = 0;
    int due_ = -1;
    std::optional<Answer> pending_;
};

// Registers the unit's design data and processes; `script` decides what it
// drives and `recording` receives what it sees, until the next registration.
void register_module(Script script, Recording& recording);

}  // namespace test_unit

#endif  // TEST_UNIT_H
