// The read machine's timing, seen at the register file's ports: when an
// answer comes, what it holds, and that every other clock period is idle.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace regfile_test {
namespace {

constexpr int R = 1;  // the reset event of the cases that start with one
constexpr uint8_t ok = 0;
constexpr uint8_t unmapped = 3;

struct Answered {
    int event;
    uint8_t rdata;
    uint8_t status;
};

struct ReadCase {
    const char* name;
    std::vector<Segment> stimulus;
    std::vector<Answered> answers;  // every other event leaves the outputs idle
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

constexpr int first_reset = 5;  // of NoAnswerBeforeTheFirstReset

const ReadCase read_cases[] = {
    {"AnswerAfterReset",
     {{1, H, L, 0x00}, {1, L, H, 0x35}, {12, H, H, 0x35}},
     {{R + 4, 0xE8, ok}, {R + 8, 0xE8, ok}, {R + 12, 0xE8, ok}}},
    {"UnmappedAddress",
     {{1, H, L, 0x00}, {1, L, H, 0x20}, {8, H, H, 0x20}},
     {{R + 4, 0x00, unmapped}, {R + 8, 0x00, unmapped}}},
    {"MappedZeroByte",
     {{1, H, L, 0x00}, {1, L, H, 0xC3}, {8, H, H, 0xC3}},
     {{R + 4, 0x00, ok}, {R + 8, 0x00, ok}}},
    // 0x36 replaces 0x35 while in st_confirm1: back to st_capture at R + 3.
    {"AddressChangedAfterCapture",
     {{1, H, L, 0x00}, {1, L, H, 0x35}, {2, H, H, 0x35}, {7, H, H, 0x36}},
     {{R + 6, 0xE7, ok}}},
    // in_valid is 0 at the event that ends st_confirm2.
    {"ValidDroppedInSecondConfirmation",
     {{1, H, L, 0x00}, {1, L, H, 0x35}, {3, H, H, 0x35}, {1, H, L, 0x35}, {5, H, H, 0x35}},
     {{R + 7, 0xE8, ok}}},
    {"ResetInAnswerState",
     {{1, H, L, 0x00}, {1, L, H, 0x35}, {4, H, H, 0x35}, {1, L, H, 0x35}, {5, H, H, 0x35}},
     {{R + 4, 0xE8, ok}, {R + 9, 0xE8, ok}}},
    {"ResetAtTwoEventsInARow",
     {{1, H, L, 0x00}, {1, L, H, 0x35}, {4, H, H, 0x35}, {2, L, H, 0x35}, {5, H, H, 0x35}},
     {{R + 4, 0xE8, ok}, {R + 10, 0xE8, ok}}},
    {"UnknownResetChangesNothing",
     {{1, H, L, 0x00}, {1, L, H, 0x35}, {4, H, H, 0x35}, {1, X, H, 0x35}, {4, H, H, 0x35}},
     {{R + 4, 0xE8, ok}, {R + 8, 0xE8, ok}}},
    // in_valid rises after event R + 2 and falls before R + 3: st_confirm1
    // from R + 3 with addr_reg 0, so address 0x00, valid from just after
    // R + 3, is answered after two valid events.
    {"ValidPulseInCapture",
     {{1, H, L, 0x00},
      {1, L, L, 0x35},
      {1, H, L, 0x35},
      {1, H, L, 0x35, H},
      {1, H, L, 0x00, H},
      {3, H, H, 0x00}},
     {{R + 5, 0x67, ok}}},
    // in_valid x is no valid input: not for a capture, not for a confirmation.
    {"UnknownValidCapturesNothing", {{1, H, L, 0x00}, {1, L, X, 0x35}, {8, H, X, 0x35}}, {}},
    {"UnknownValidFailsTheFirstConfirmation",
     {{1, H, L, 0x00}, {1, L, H, 0x35}, {2, H, H, 0x35}, {1, H, X, 0x35}, {5, H, H, 0x35}},
     {{R + 6, 0xE8, ok}}},
    // An address with an x bit is captured with it, so it never equals
    // itself in a confirmation.
    {"UnknownAddressBitIsNeverConfirmed",
     {{1, H, L, 0x00}, {1, L, H, {0x35, 0x01}}, {8, H, H, {0x35, 0x01}}},
     {}},
    // 0x36 replaces 0x35 at the event that ends st_capture: the state
    // register's write lands only after the block has run in st_capture
    // once more and captured 0x36, which is then confirmed at once.
    {"AddressChangedAtTheCaptureEvent",
     {{1, H, L, 0x00},
      {1, L, H, 0x35},
      {1, H, H, 0x35},
      {.count = 1, .rst_n = H, .in_valid = H, .in_addr = 0x35, .edge_addr = 0x36},
      {6, H, H, 0x36}},
     {{R + 4, 0xE7, ok}, {R + 8, 0xE7, ok}}},
    // state is x until the first reset, whatever rst_n is otherwise.
    {"NoAnswerBeforeTheFirstReset",
     {{3, H, H, 0x35}, {2, X, H, 0x35}, {1, L, H, 0x35}, {4, H, H, 0x35}},
     {{first_reset + 4, 0xE8, ok}}},
};

class ReadMachine : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadMachine, AnswersAtTheExpectedEventsOnly)
{
    const ReadCase& c = GetParam();
    const Trace trace = simulate(c.stimulus);
    for (std::size_t k = 0; k < trace.after_event.size(); ++k) {
        Outputs expected = idle;
        for (const Answered& a : c.answers)
            if (a.event == static_cast<int>(k)) expected = answer(a.rdata, a.status);
        EXPECT_EQ(trace.after_event[k], expected) << "after event " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadMachine, testing::ValuesIn(read_cases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.name);
                         });

// The output variables have no start value: the nets carry x from time 0
// until the block first runs (here when the inputs first change), and the
// defaults from then on.
TEST(ReadMachineStart, OutputsAreUnknownUntilTheBlockFirstRuns)
{
    const Trace trace = simulate({{2, X, H, 0x35}});
    EXPECT_EQ(trace.before_first_event, all_x);
    EXPECT_EQ(trace.after_event.at(0), idle);
}

}  // namespace
}  // namespace regfile_test
