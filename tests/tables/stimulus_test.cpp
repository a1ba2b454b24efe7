/*
 * Checks the generated stimulus table from two sides: how many random draws each entry consumes,
 * and which headers and operand words come out. The draw tests share one cached account, made by
 * replaying draw_entry over the whole table; the table tests read the cached stimulus(). All draws
 * form one sequence, so an entry that takes one draw more or fewer shifts every later entry, and
 * the first position that fails shows where a change begins. Entry i has opcode i / 100, and its
 * position i % 100 affects how its operands are drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "bank_bytes.h"
#include "tables_fixture.h"

namespace {

using tables::Instruction;
using tables_test::stimulus;

// The payload array has a fixed size, so only its first payload_len() words are copied; an empty
// entry gives an empty vector.
std::vector<uint16_t> used_words(const Instruction& e)
{
    return {e.payload.begin(), e.payload.begin() + e.payload_len()};
}

// The operand words drawn by the entry's operand kind: not the shift amount,
// not the zero words of a malformed entry.
std::vector<uint16_t> drawn_operands(const Instruction& e)
{
    if (e.opcode() <= 3) return used_words(e);
    // Opcodes 4 to 7 keep their one drawn operand in word 0. Opcodes 8 and 9 hold the shift amount
    // there, so the operand is word 1: entry 828 is {0x006, 0x0BA, 0, 0, 0} and yields 0x0BA.
    return {e.payload[e.opcode() <= 7 ? 0 : 1]};
}

// The number of the first draw of each entry, the number of draws of the
// whole table, and the values of those draws.
struct DrawAccount {
    std::vector<uint32_t> first_draw;
    uint32_t total;
    std::vector<uint32_t> draws;
};

const DrawAccount& draw_account()
{
    static const DrawAccount account = [] {
        tables::StimulusRandom source;
        DrawAccount a;
        for (int i = 0; i < tables::table_entries; ++i) {
            // taken() is read before the entry is drawn, so it is the number of that entry's first
            // draw, counted from 0.
            a.first_draw.push_back(source.taken());
            tables::draw_entry(i, source);
        }
        a.total = source.taken();
        // draw_entry consumes the values without showing them here, so a second source, which
        // starts the same sequence afresh, lists them.
        tables::StimulusRandom again;
        for (uint32_t d = 0; d < a.total; ++d) a.draws.push_back(again.draw());
        return a;
    }();
    return account;
}

TEST(StimulusDraws, EachGroupTakesItsDraws)
{
    struct Group {
        uint32_t first, draws;
    };
    // Each first number is the sum of the counts before it, as 4772 + 4749 = 9521. The 280 draws
    // of groups 4 to 7 fit 20 entries of two draws and 80 of three; the 460 of groups 8 and 9 fit
    // 20 entries of three and 80 of five.
    const Group groups[] = {{0, 4772},     {4772, 4749},  {9521, 5008},  {14529, 5314}, {19843, 280},
                            {20123, 280},  {20403, 280},  {20683, 280},  {20963, 460},  {21423, 460}};
    const DrawAccount& a = draw_account();
    for (int g = 0; g < 10; ++g) {
        const uint32_t next = g < 9 ? a.first_draw[100 * (g + 1)] : a.total;
        EXPECT_EQ(a.first_draw[100 * g], groups[g].first) << "group " << g;
        EXPECT_EQ(next - a.first_draw[100 * g], groups[g].draws) << "group " << g;
    }
    EXPECT_EQ(a.total, 21883u);
}

// Where telling entries start: the empty ones take one draw, a malformed
// entry starts with its malformed draw, and every shift entry at a mixed
// position takes its discarded draw third from its end.
TEST(StimulusDraws, EntriesStartAtTheirDraws)
{
    struct Case {
        int entry;
        uint32_t first, draws;
    };
    const Case cases[] = {
        {0, 0, 4},         {1, 4, 2},         {6, 18, 1},        {7, 19, 1},     {8, 20, 4},
        {99, 4771, 1},     {408, 19859, 2},   {913, 21462, 3},   {820, 21023, 5}, {999, 21878, 5},
    };
    const DrawAccount& a = draw_account();
    for (const Case& c : cases) {
        const uint32_t next = c.entry < 999 ? a.first_draw[c.entry + 1] : a.total;
        EXPECT_EQ(a.first_draw[c.entry], c.first) << "entry " << c.entry;
        EXPECT_EQ(next - a.first_draw[c.entry], c.draws) << "entry " << c.entry;
    }
    // The count is the draw modulo 4 at position 6 but modulo 64 at position 99; both come to 0,
    // so each entry ends after its count draw.
    EXPECT_EQ(a.draws[18] % 4, 0u);     // the count draw of entry 6
    EXPECT_EQ(a.draws[4771] % 64, 0u);  // the count draw of entry 99
    // Entry 820's discarded draw is 21026 and entry 999's 21881; the last
    // draw, 21882, is entry 999's shift amount.
    EXPECT_EQ(a.first_draw[820] + 3, 21026u);
    EXPECT_EQ(a.total - 2, 21881u);
}

TEST(StimulusTable, TellingEntries)
{
    struct Case {
        int entry;
        uint16_t header;
        std::vector<uint16_t> words;
    };
    // Entries 0 to 2 show that operands are stored in the reverse order of their draws: entry 0
    // draws 0x67 for its count, then the low bytes 0xC6, 0x69 and 0x73, and its payload reads
    // 0x073, 0x069, 0x0C6. The header holds the opcode from bit 8 up and the length in the low six
    // bits, so 0x0805 is opcode 8 with five words.
    const Case cases[] = {
        {0, 0x0003, {0x073, 0x069, 0x0C6}},
        {1, 0x0001, {0x0FF}},
        {2, 0x0002, {0x029, 0x0EC}},
        {6, 0x0000, {}},
        {10, 0x0003, {0x1C9, 0x19F, 0x133}},
        {11, 0x0002, {0x132, 0x166}},
        {52, 0x0014, {0x1A8, 0x1FE, 0x065, 0x1A6, 0x081, 0x1B2, 0x1BD, 0x16E, 0x1D6, 0x15D,
                      0x1FC, 0x0C3, 0x086, 0x1EA, 0x1BF, 0x151, 0x0FC, 0x09A, 0x00E, 0x06E}},
        {65, 0x003F, {0x1B2, 0x041, 0x0B7, 0x0F8, 0x07D, 0x16F, 0x14C, 0x07A, 0x0BD, 0x18B, 0x0C0,
                      0x0C0, 0x0C8, 0x147, 0x051, 0x073, 0x182, 0x0BC, 0x02D, 0x0A9, 0x03B, 0x0B6,
                      0x0F9, 0x025, 0x08A, 0x16D, 0x018, 0x013, 0x1A1, 0x19A, 0x0CA, 0x142, 0x06A,
                      0x0F5, 0x134, 0x196, 0x0BE, 0x177, 0x0A5, 0x123, 0x192, 0x052, 0x02D, 0x120,
                      0x131, 0x011, 0x072, 0x1EE, 0x117, 0x14A, 0x133, 0x127, 0x1E1, 0x046, 0x0E8,
                      0x0D3, 0x172, 0x13D, 0x1E7, 0x03C, 0x14B, 0x1F8, 0x1DE}},
        {100, 0x0101, {0x000}},
        {101, 0x0103, {0x0F2, 0x0DE, 0x032}},
        {200, 0x0202, {0x015, 0x0CA}},
        {300, 0x0303, {0x004, 0x06C, 0x01D}},
        {400, 0x0401, {0x0D6}},
        {408, 0x0404, {0x01D, 0x000, 0x000, 0x000}},
        {467, 0x0404, {0x107, 0x000, 0x000, 0x000}},
        {500, 0x0501, {0x032}},
        {511, 0x0504, {0x128, 0x000, 0x000, 0x000}},
        {600, 0x0601, {0x066}},
        {700, 0x0701, {0x009}},
        {800, 0x0802, {0x006, 0x08D}},
        {828, 0x0805, {0x006, 0x0BA, 0x000, 0x000, 0x000}},
        {900, 0x0902, {0x001, 0x072}},
        {913, 0x0905, {0x007, 0x1BB, 0x000, 0x000, 0x000}},
        {999, 0x0902, {0x001, 0x0C0}},
    };
    for (const Case& c : cases) {
        const Instruction& e = stimulus()[c.entry];
        EXPECT_EQ(e.header, c.header) << "entry " << c.entry;
        EXPECT_EQ(used_words(e), c.words) << "entry " << c.entry;
    }
}

TEST(StimulusTable, EveryEntryHasItsFormat)
{
    for (int i = 0; i < tables::table_entries; ++i) {
        const Instruction& e = stimulus()[i];
        // 0xF0C0 covers header bits 6, 7 and 12 to 15, which belong to neither the length nor the
        // opcode and must stay clear.
        EXPECT_EQ(e.header & 0xF0C0, 0) << "entry " << i;
        EXPECT_EQ(e.opcode(), i / 100) << "entry " << i;
        for (int k = 0; k < tables::payload_words; ++k) {
            // A used word has nine bits, the register flag above eight bits of address or
            // immediate, so its top seven must be 0; a word past the length must be 0 throughout.
            const uint16_t unused_bits = k < e.payload_len() ? 0xFE00 : 0xFFFF;
            EXPECT_EQ(e.payload[k] & unused_bits, 0) << "entry " << i << " word " << k;
        }
    }
}

TEST(StimulusTable, EmptyAndMalformedEntries)
{
    std::vector<int> empty, malformed;
    for (int i = 0; i < tables::table_entries; ++i) {
        const int opcode = stimulus()[i].opcode(), length = stimulus()[i].payload_len();
        if (length == 0) empty.push_back(i);
        // The length alone marks a malformed entry: 4 for opcodes 4 to 7 and 5 for opcodes 8 and
        // 9, where well-formed entries such as 400 and 800 have 1 and 2.
        if ((opcode >= 4 && opcode <= 7 && length == 4) || (opcode >= 8 && length == 5)) malformed.push_back(i);
    }
    EXPECT_EQ(empty, (std::vector<int>{6,   7,   16,  18,  99,  102, 106, 108, 110, 112, 129, 191, 202,
                                       210, 214, 216, 217, 263, 301, 303, 309, 311, 312, 316, 346, 377}));
    EXPECT_EQ(malformed, (std::vector<int>{408, 409, 467, 469, 508, 511, 522, 583, 591, 610,
                                           634, 645, 663, 664, 679, 694, 712, 719, 736, 762,
                                           787, 828, 893, 913, 926, 943, 962, 973, 993}));
    // A malformed entry's first draw, its malformed draw, is 0 modulo 20.
    const DrawAccount& a = draw_account();
    for (int i : malformed) EXPECT_EQ(a.draws[a.first_draw[i]] % 20, 0u) << "entry " << i;
}

TEST(StimulusTable, OperandCountsAndWords)
{
    std::map<int, int> lengths;
    std::vector<int> longest;
    int used = 0;
    for (int i = 0; i < tables::table_entries; ++i) {
        const int length = stimulus()[i].payload_len();
        ++lengths[length];
        used += length;
        if (length == 63) longest.push_back(i);
    }
    // Checked before the lookups below, because operator[] on a map inserts an absent key and
    // would raise the size.
    EXPECT_EQ(lengths.size(), 64u);  // every count from 0 to 63
    const std::pair<int, int> counts[] = {{0, 26}, {1, 407}, {2, 218}, {3, 23}, {4, 26}, {5, 13}};
    for (const auto& [length, entries] : counts) EXPECT_EQ(lengths[length], entries) << "payload_len " << length;
    EXPECT_EQ(longest, (std::vector<int>{65, 80, 180, 193, 243}));
    EXPECT_EQ(used, 10667);
}

TEST(StimulusTable, OperandKinds)
{
    const int flagged_per_opcode[] = {1168, 1172, 1237, 1274, 44, 47, 58, 55, 54, 48};
    const int unmapped_entries_per_opcode[] = {70, 74, 70, 67, 9, 7, 13, 14, 14, 17};
    int flagged[10] = {}, unmapped_entries[10] = {}, unmapped_words = 0;
    std::set<int> addresses, immediates;
    for (int i = 0; i < tables::table_entries; ++i) {
        const Instruction& e = stimulus()[i];
        const int position = i % 100;
        bool names_unmapped = false;
        for (uint16_t word : used_words(e)) {
            if (word & tables::reg_flag) {
                ++flagged[e.opcode()];
                addresses.insert(word & 0xFF);
                if (!tables::register_byte(word & 0xFF)) {
                    ++unmapped_words;
                    names_unmapped = true;
                }
            } else {
                immediates.insert(word);
            }
        }
        for (uint16_t word : drawn_operands(e)) {
            // Positions 0 to 9 must hold immediates and 10 to 19 registers; from 20 on either kind
            // may come, so nothing is checked.
            if (position < 20) {
                EXPECT_EQ(bool(word & tables::reg_flag), position >= 10) << "entry " << i;
            }
        }
        if (e.opcode() >= 8) {
            EXPECT_LT(e.payload[0], 8) << "entry " << i;  // an immediate amount
        }
        unmapped_entries[e.opcode()] += names_unmapped;
    }
    for (int op = 0; op < 10; ++op) {
        EXPECT_EQ(flagged[op], flagged_per_opcode[op]) << "opcode " << op;
        EXPECT_EQ(unmapped_entries[op], unmapped_entries_per_opcode[op]) << "opcode " << op;
    }
    EXPECT_EQ(unmapped_words, 1286);
    EXPECT_EQ(addresses.size(), 256u);
    EXPECT_EQ(immediates.size(), 256u);
}

TEST(StimulusTable, DistinctHeadersAndPayloads)
{
    std::set<uint16_t> headers;
    std::set<tables::Payload> payloads;
    for (const Instruction& e : stimulus()) {
        headers.insert(e.header);
        payloads.insert(e.payload);
    }
    // Equal values share one constant, so the ConstantNumbering tests expect the same 193 headers
    // and 822 payloads.
    EXPECT_EQ(headers.size(), 193u);
    EXPECT_EQ(payloads.size(), 822u);
}

}  // namespace
