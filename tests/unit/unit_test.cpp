// The unit under test: the core with the register file behind it, driven
// the way the testbench drives it.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

using unit_test::Instruction;
using unit_test::Options;
using unit_test::Outcome;
using unit_test::run_program;

// The register file's bytes at 0x00-0x0F.
constexpr uint8_t bank_low[16] = {0x67, 0xC6, 0x69, 0x73, 0x51, 0xFF, 0x4A, 0xEC,
                                  0x29, 0xCD, 0xBA, 0xAB, 0xF2, 0xFB, 0xE3, 0x46};

// The enumerators number themselves from 0, so add is 0 and shl is 9. These values go into the
// header's high byte, and the expected response headers carry them in their low four bits, so the
// order must not change.
enum Opcode : uint16_t { add, bit_and, bit_or, bit_xor, bit_not, inc, dec, neg, shr, shl };

// Builds the header from the opcode in the high byte and the word count in the low byte: shl with
// two words gives 0x0902. The opcode is a plain unsigned so that the tests can also form values
// past the enum, such as 10 and 15.
Instruction instruction(unsigned opcode, std::vector<uint16_t> words)
{
    // The braces evaluate left to right, so the size is read before the vector is moved from. A
    // count above 255 would run into the opcode bits.
    return {static_cast<uint16_t>(opcode << 8 | words.size()), std::move(words)};
}

// Bit 8 marks a payload word as a register address rather than an immediate: reg(0x32) is 0x132,
// while the immediate 0x32 is 0x032.
uint16_t reg(uint8_t address)
{
    return 0x100 | address;
}

// One instruction with the response header and payload it must produce; `what` names the case in
// failure messages.
struct Case {
    const char* what;
    Instruction instruction;
    uint16_t header;
    uint16_t payload;
};

// Checks a run that must hold exactly one response, with no x or z bit in it and no stray
// resp_valid before or after.
void expect_answers(const Case& c, const Outcome& run)
{
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.unexpected, 0) << "resp_valid outside the response";
    // Guards the indexing below. ASSERT_EQ returns from this helper only, so a caller that indexes
    // the responses itself has to check the size again.
    ASSERT_EQ(run.responses.size(), 1u);
    EXPECT_TRUE(run.responses[0].known);
    EXPECT_EQ(run.responses[0].header, c.header);
    EXPECT_EQ(run.responses[0].payload, c.payload);
}

TEST(Unit, ComputesEachOperationFromImmediatesAndRegisters)
{
    // An accepted instruction answers with its opcode as header. A sum keeps its carry: 0x73 +
    // 0x69 + 0xC6 = 0x1A2. Shifts take the amount first and the value second, so shr of {0x006,
    // 0x08D} is 0x8D >> 6 = 2, and shl of 0xB8 by 2 gives 0x2E0, cut to 0xE0.
    const Case cases[] = {
        {"add keeps its carry", instruction(add, {0x073, 0x069, 0x0C6}), 0x0000, 0x01A2},
        {"add of registers", instruction(add, {reg(0x32), reg(0x66)}), 0x0000, 0x0150},
        {"and", instruction(bit_and, {0x0F2, 0x0DE, 0x032}), 0x0001, 0x0012},
        {"and of registers", instruction(bit_and, {reg(0x02), reg(0x0C)}), 0x0001, 0x0060},
        {"or of one operand", instruction(bit_or, {0x005}), 0x0002, 0x0005},
        {"or of registers", instruction(bit_or, {reg(0xAC), reg(0xBA)}), 0x0002, 0x000F},
        {"xor", instruction(bit_xor, {0x004, 0x06C, 0x01D}), 0x0003, 0x0075},
        {"xor of immediates and registers",
         instruction(bit_xor, {0x0F6, reg(0x32), reg(0xE8), 0x0E9, reg(0x61), reg(0x4D), 0x02A}), 0x0003,
         0x00CB},
        {"not", instruction(bit_not, {0x0D6}), 0x0004, 0x0029},
        {"not of a register's byte", instruction(bit_not, {reg(0x70)}), 0x0004, 0x0070},
        {"inc", instruction(inc, {0x032}), 0x0005, 0x0033},
        {"inc of a register", instruction(inc, {reg(0xA8)}), 0x0005, 0x00FC},
        {"inc stays within 8 bits", instruction(inc, {0x0FF}), 0x0005, 0x0000},
        {"dec", instruction(dec, {0x066}), 0x0006, 0x0065},
        {"dec of a register", instruction(dec, {reg(0x06)}), 0x0006, 0x0049},
        {"neg", instruction(neg, {0x009}), 0x0007, 0x00F7},
        {"neg of a register", instruction(neg, {reg(0x77)}), 0x0007, 0x0005},
        {"shr fills with 0", instruction(shr, {0x006, 0x08D}), 0x0008, 0x0002},
        {"shr of a register", instruction(shr, {0x001, reg(0x35)}), 0x0008, 0x0074},
        {"shl cuts to 8 bits", instruction(shl, {0x002, 0x0B8}), 0x0009, 0x00E0},
        {"shl of a register", instruction(shl, {0x001, reg(0xFD)}), 0x0009, 0x0036},
        {"shl by a register's amount", instruction(shl, {reg(0xA0), 0x0B8}), 0x0009, 0x00E0},
        {"shl by 8 or more", instruction(shl, {0x008, 0x0FF}), 0x0009, 0x0000},
        {"shr by the whole amount", instruction(shr, {0x0FF, 0x080}), 0x0008, 0x0000},
    };
    // Each case gets a run of its own, reset included, so no result depends on the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_answers(c, run_program({c.instruction}));
    }
}

TEST(Unit, RejectsMalformedInstructionsAndUnmappedRegisters)
{
    // A rejected instruction answers with 0x0010 added to the opcode and the payload 0x0BAD, so
    // shl (9) gives 0x0019. A wrong word count, an opcode above 9 and an unmapped register all
    // give this same form, and so do two causes at once.
    const Case cases[] = {
        {"add without operands", instruction(add, {}), 0x0010, 0x0BAD},
        {"xor without operands", instruction(bit_xor, {}), 0x0013, 0x0BAD},
        {"not of 4 words", instruction(bit_not, {0x01D, 0, 0, 0}), 0x0014, 0x0BAD},
        {"inc of 2 words", instruction(inc, {0x001, 0x001}), 0x0015, 0x0BAD},
        {"shl of 5 words", instruction(shl, {0x007, reg(0xBB), 0, 0, 0}), 0x0019, 0x0BAD},
        {"shr of 1 word", instruction(shr, {0x001}), 0x0018, 0x0BAD},
        {"shr of 3 words", instruction(shr, {0x001, 0x002, 0x003}), 0x0018, 0x0BAD},
        {"opcode 10", instruction(10, {0x001, 0x002}), 0x001A, 0x0BAD},
        {"opcode 15", instruction(15, {0x001}), 0x001F, 0x0BAD},
        {"an unmapped register among three", instruction(add, {reg(0xC9), reg(0x9F), reg(0x33)}), 0x0010,
         0x0BAD},
        {"an unmapped register last", instruction(bit_and, {0x0FF, 0x0FF, reg(0x83)}), 0x0011, 0x0BAD},
        {"the lowest unmapped address", instruction(neg, {reg(0x10)}), 0x0017, 0x0BAD},
        {"the highest unmapped address", instruction(dec, {reg(0x9F)}), 0x0016, 0x0BAD},
        {"an unmapped shifted value", instruction(shr, {0x007, reg(0x2D)}), 0x0018, 0x0BAD},
        {"an unmapped shift amount", instruction(shl, {reg(0x80), 0x001}), 0x0019, 0x0BAD},
        {"both causes", instruction(inc, {reg(0x28), 0, 0, 0}), 0x0015, 0x0BAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_answers(c, run_program({c.instruction}));
    }
}

TEST(Unit, AnswersTheLongestBurstOfRegistersWellInsideTheTimeout)
{
    std::vector<uint16_t> words;
    unsigned sum = 0;
    for (unsigned k = 0; k < 63; ++k) {
        // The modulo keeps the addresses within 0x00-0x0F, the ones whose bytes bank_low lists.
        // Four rounds less the last byte add up to 4 * 2560 - 70 = 10170 (0x27BA), which fits the
        // 16-bit payload.
        words.push_back(reg(static_cast<uint8_t>(k % 16)));
        sum += bank_low[k % 16];
    }
    const Outcome run = run_program({instruction(add, words)});
    // The instruction is left empty because expect_answers reads only the expected header and
    // payload.
    expect_answers({"63 registers", {}, 0x0000, static_cast<uint16_t>(sum)}, run);
    // The helper's own size check does not stop this test, so it is repeated before the latency is
    // read.
    ASSERT_EQ(run.responses.size(), 1u);
    // 63 reads at about 4 cycles are some 252 edges, so 400 leaves room for sending the burst and
    // still lies far below the harness's limit of 2000.
    EXPECT_LT(run.responses[0].latency, 400) << "about 4 cycles per register read";
}

TEST(Unit, TakesTheNextHeaderRightAfterThePayload)
{
    // Accepted and rejected instructions alternate in one run without a reset between them, so an
    // operand, result or error flag left over from one would show in the next answer.
    const std::vector<Instruction> program = {
        instruction(add, {reg(0x00), 0x001}), instruction(bit_not, {reg(0x05)}),       instruction(add, {}),
        instruction(shl, {0x001, 0x0C0}),     instruction(bit_or, {0x080, reg(0x0F)}),
    };
    // Header and payload in program order; for example 0x67 + 1 = 0x68, and 0xC0 << 1 = 0x180 is
    // cut to 0x80.
    const uint16_t expected[][2] = {
        {0x0000, 0x0068}, {0x0004, 0x0000}, {0x0010, 0x0BAD}, {0x0009, 0x0080}, {0x0002, 0x00C6}};
    // With gap 1 the harness drives the next header at the very next rising edge after the one
    // that sampled the payload; 2 is the harness's default.
    for (const int gap : {1, 2}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        const Outcome run = run_program(program, Options{gap});
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.unexpected, 0);
        ASSERT_EQ(run.responses.size(), program.size());
        for (std::size_t i = 0; i < program.size(); ++i) {
            EXPECT_EQ(run.responses[i].header, expected[i][0]) << "instruction " << i;
            EXPECT_EQ(run.responses[i].payload, expected[i][1]) << "instruction " << i;
        }
    }
}

TEST(Unit, IgnoresAHeaderWhileBusy)
{
    // Three register reads take a dozen cycles; a header two cycles after the
    // burst neither disturbs them nor gets an answer of its own.
    Options options;
    // Queues two idle cycles after the last payload word, then the intruding header for one cycle.
    options.intrude_after = 2;
    // The header is 0x0400, a "not" with no words. It needs no payload to be complete, so a unit
    // that took it would have something to answer at once.
    options.intruder = instruction(bit_not, {}).header;
    const Outcome run = run_program({instruction(bit_xor, {reg(0x00), reg(0x01), reg(0x02)})}, options);
    // The harness collects one response per instruction sent and counts further resp_valid edges
    // as unexpected, watching 40 edges after the last payload. An answer to the intruder in that
    // time therefore fails the check, as does a payload other than 0xC8.
    expect_answers({"xor of three registers", {}, 0x0003, 0x67 ^ 0xC6 ^ 0x69}, run);
}

}  // namespace
