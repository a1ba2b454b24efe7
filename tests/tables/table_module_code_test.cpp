// The generated module code of the two table blocks, run against a fake of
// the three kernel operations it calls, which records every call.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "alu_test_constants.h"
#include "alu_test_tables.h"
#include "layout/alu_test.h"
#include "tables_fixture.h"

namespace alu_test {
// The index tests compare the addresses of these arrays as well as their values, so each must
// remain a single object.
const kiv_pair ng1[1] = {{1, 0}};
const kiv_pair ng2[1] = {{0, 0}};
const kiv_pair ng3[1] = {{16, 0}};
}  // namespace alu_test

namespace {

// The fake's array descriptor: element width, and whether every index is
// refused (bounds with an unknown bit); `element` is its element descriptor.
struct FakeArray {
    int width;
    bool refuse = false;
    char element = 0;
};

// One record serves all three operations, and only the fields of its kind are filled. Pointers are
// stored as passed, so what they lead to must outlive the checks, and equal pointers mean the same
// object.
struct Call {
    enum class Kind { line, convert, assign } kind;
    int line = 0;
    const char* path = nullptr;
    const kiv_pair* index = nullptr;
    std::array<int, 4> fixed{};  // the conversion's 2, 1, index width and index kind
    const FakeArray* array = nullptr;
    const kiv_var* var = nullptr;
    int offset = 0, count = 0;
    tables::Payload words{};  // the assigned value's 16-bit words
};

std::vector<Call> calls;

}  // namespace

extern "C" {

int kiv_set_current_line(int line, const char* path)
{
    calls.push_back({Call::Kind::line, line, path});
    return 0;
}

// Element i of width w spans bits i*w to i*w+w-1: index 9 in a 16-bit array gives low 144 and high
// 159. A refusing array sets an unknown bit in both bounds, on which the block must skip the
// assignment.
void kiv_vlog_generic_convert_array_indices(kiv_pair* high, kiv_pair* low, const kiv_elem_desc* element,
                                            const kiv_array_desc* array, int dims, int one,
                                            const kiv_pair* index, int index_width, int index_kind)
{
    const auto* fake = reinterpret_cast<const FakeArray*>(array);
    // Compared by address, so handing over the element descriptor of another array fails even when
    // the widths agree.
    EXPECT_EQ(reinterpret_cast<const char*>(element), &fake->element);
    const uint32_t unknown = fake->refuse ? 1 : 0;
    *low = {index->value * fake->width, unknown};
    *high = {low->value + fake->width - 1, unknown};
    Call call{Call::Kind::convert};
    call.index = index;
    call.fixed = {dims, one, index_width, index_kind};
    call.array = fake;
    calls.push_back(call);
}

void kiv_vlogvar_assign_value(kiv_var* var, const kiv_pair* value, int, int offset, int count)
{
    Call call{Call::Kind::assign};
    call.var = var;
    call.offset = offset;
    call.count = count;
    // Each pair holds two 16-bit words, low half first: word 0 is the low half of value[0], word 1
    // its high half, word 2 the low half of value[1]. A 1024-bit payload gives 64 words, a 16-bit
    // header one, and the rest stay 0. Unknown bits are not kept.
    for (int k = 0; k < count / 16; ++k)
        call.words[k] = static_cast<uint16_t>(value[k / 2].value >> (16 * (k % 2)));
    calls.push_back(call);
}

}  // extern "C"

namespace {

namespace L = alu_test_layout;

// An instance record whose four table arrays lead to fake descriptors.
class TableBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is global because the C functions above have no other way to reach the test, so
        // each test starts by emptying it.
        calls.clear();
        place(L::instr_header, instr_header);
        place(L::instr_payload, instr_payload);
        place(L::exp_header, exp_header);
        place(L::exp_payload, exp_payload);
    }

    kiv_instance* instance() { return reinterpret_cast<kiv_instance*>(record.data()); }

    // Writes into the record, at the place the layout gives, a variable whose descriptors are the
    // fake. The record keeps the address of `array`, which is why the fakes are members of the
    // fixture.
    void place(kiv_at<kiv_var> at, const FakeArray& array)
    {
        *kiv_rec(instance(), at) = {nullptr, reinterpret_cast<const kiv_array_desc*>(&array),
                                    reinterpret_cast<const kiv_elem_desc*>(&array.element), nullptr};
    }

    // The calls that the block's statements must make, in order.
    void expect_calls(const tables::TableBlock& block)
    {
        // One opening line report and three calls for each of 2000 writes make 6001. The check is
        // fatal because the loop below indexes the list without further tests.
        ASSERT_EQ(calls.size(), 6001u);
        const char* path = calls[0].path;
        EXPECT_STREQ(path, std::string(block.path).c_str());
        EXPECT_EQ(calls[0].line, tables::block_line);
        for (std::size_t w = 0; w < block.writes.size(); ++w) {
            const tables::TableWrite& write = block.writes[w];
            // Write w owns calls 1+3w to 3+3w: write 2 is found at 7, 8 and 9.
            const Call& line = calls[1 + 3 * w];
            const Call& convert = calls[2 + 3 * w];
            const Call& assign = calls[3 + 3 * w];
            ASSERT_EQ(line.kind, Call::Kind::line) << "write " << w;
            EXPECT_EQ(line.line, write.line) << "write " << w;
            // A comparison of pointers: every statement must report the very string that the
            // opening report used.
            EXPECT_EQ(line.path, path) << "write " << w;
            ASSERT_EQ(convert.kind, Call::Kind::convert) << "write " << w;
            EXPECT_EQ(convert.index->value, static_cast<uint32_t>(write.index)) << "write " << w;
            EXPECT_EQ(convert.index->unknown, 0u) << "write " << w;
            EXPECT_EQ(convert.fixed, (std::array{2, 1, 32, 1})) << "write " << w;
            ASSERT_EQ(assign.kind, Call::Kind::assign) << "write " << w;
            EXPECT_EQ(assign.var, kiv_rec(instance(), array_at(write.array))) << "write " << w;
            // The offset is in bits: index 9 of a 16-bit table lies at 144, index 2 of a 1024-bit
            // one at 2048.
            EXPECT_EQ(assign.offset, write.index * write.value.width) << "write " << w;
            EXPECT_EQ(assign.count, write.value.width) << "write " << w;
            EXPECT_EQ(assign.words, write.value.words) << "write " << w;
        }
    }

    // Any name but the first three leads to exp_payload, so a new table needs its own line here.
    static kiv_at<kiv_var> array_at(std::string_view array)
    {
        if (array == "instr_header") return L::instr_header;
        if (array == "instr_payload") return L::instr_payload;
        if (array == "exp_header") return L::exp_header;
        return L::exp_payload;
    }

    FakeArray instr_header{16}, instr_payload{1024}, exp_header{16}, exp_payload{16};
    // Whole 64-bit words, rounded up, give the record zeroed storage aligned to eight bytes.
    std::vector<uint64_t> record = std::vector<uint64_t>((L::instance_size + 7) / 8);
};

TEST_F(TableBlocks, ExpectedBlockWritesEveryStatement)
{
    alu_test::Initial_1_0(instance());
    expect_calls(tables_test::expected_block());
}

TEST_F(TableBlocks, InstructionBlockWritesEveryStatement)
{
    alu_test::Initial_1_1(instance());
    expect_calls(tables_test::instruction_block());
}

// Indices 0, 1 and 16 are the testbench's own constants; 9 and 10 are the
// shared ones the header declares.
TEST_F(TableBlocks, IndexConstantsAreShared)
{
    alu_test::Initial_1_0(instance());
    // An entry has two writes, so its first is write 2*entry, whose conversion stands at
    // 2+3*2*entry: entry 9 is call 56.
    const auto index_of_entry = [](int entry) { return calls[2 + 3 * 2 * entry].index; };
    EXPECT_EQ(index_of_entry(0), alu_test::ng2);
    EXPECT_EQ(index_of_entry(1), alu_test::ng1);
    EXPECT_EQ(index_of_entry(16), alu_test::ng3);
    EXPECT_EQ(index_of_entry(9), alu_test::ng35);
    EXPECT_EQ(index_of_entry(10), alu_test::ng37);
    EXPECT_EQ(alu_test::ng35[0].value, 9u);
    EXPECT_EQ(alu_test::ng37[0].value, 10u);

    // Copied before the clear, since the second block records into the same list.
    const std::vector<Call> expected_calls = calls;
    calls.clear();
    alu_test::Initial_1_1(instance());
    for (int entry = 0; entry < tables::table_entries; ++entry)
        for (int w = 0; w < 2; ++w)
            EXPECT_EQ(calls[2 + 3 * (2 * entry + w)].index, expected_calls[2 + 3 * 2 * entry].index)
                << "entry " << entry;
}

// A refused index skips that write alone: each payload write still lands.
TEST_F(TableBlocks, RefusedWriteIsSkipped)
{
    // Set before the block runs. The line and conversion counts stay whole, while the 1000 header
    // assignments drop out of the 2000.
    exp_header.refuse = true;
    alu_test::Initial_1_0(instance());
    int lines = 0, converts = 0, assigns = 0;
    for (const Call& call : calls) {
        lines += call.kind == Call::Kind::line;
        converts += call.kind == Call::Kind::convert;
        if (call.kind == Call::Kind::assign) {
            ++assigns;
            EXPECT_EQ(call.var, kiv_rec(instance(), L::exp_payload));
        }
    }
    EXPECT_EQ(lines, 2001);
    EXPECT_EQ(converts, 2000);
    EXPECT_EQ(assigns, 1000);
}

}  // namespace
