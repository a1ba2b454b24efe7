// Array element access, indexed part-selects and concatenation in the call
// forms of module code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bit_text.h"
#include "descriptors.h"
#include "kiv.h"
#include "kiv_forms.h"

using bit_text::bits;
using bit_text::garbage;
using bit_text::number;
using bit_text::text;
using bit_text::Value;

namespace {

// Every bit is set in both words of the pair, which reads as x. It serves both as an unknown index
// and as the expected bound when no element is selected.
constexpr kiv_pair x{0xFFFFFFFFu, 0xFFFFFFFFu};

// The second word is zero, so every bit is known: integer(-1) is {0xFFFFFFFF, 0} and differs from
// x in that word alone.
kiv_pair integer(int32_t v) { return {static_cast<uint32_t>(v), 0}; }

std::string all_x(uint32_t width) { return std::string(width, 'x'); }

// An array of `count` elements of `width` bits, element i holding `pattern`
// times (i + 1) in its low word.
struct Array {
    kiv_array_desc desc;
    kiv_elem_desc element;
    Value storage;

    // Both bounds count as elements, so 0 to 3 gives 4, and the absolute difference gives a
    // descending range the same count. The body relies on desc being set first.
    Array(int32_t left, int32_t right, uint32_t width, uint32_t pattern)
        : desc{left, right, static_cast<uint32_t>(std::abs(left - right) + 1)},
          element{width, kelv::pairs_for(width)}
    {
        storage = number(0, desc.count * width);
        // Element i starts at bit i * width, so with pattern 0x1111 and width 16, element 2 puts
        // 0x3333 at bit 32. The mask keeps a product from running past a narrow element. An
        // element wider than 32 bits receives only its low 32 bits here; the rest stay zero.
        for (uint32_t i = 0; i < desc.count; ++i) {
            const kiv_pair word{pattern * (i + 1) & kelv::low_mask(width), 0};
            kelv::copy_bits(storage.p(), i * width, &word, 0, std::min(width, 32u));
        }
    }

    // The element read with an index of the given width and kind.
    Value read(kiv_pair index, int index_width = 32, int index_kind = 1) const
    {
        // Only one pair stands behind this pointer, so index_width must not exceed 32; wider
        // indices go through the pointer overload.
        return read(&index, index_width, index_kind);
    }

    Value read(const kiv_pair* index, int index_width, int index_kind) const
    {
        // Starting from garbage keeps a bit that the call leaves unwritten from passing as a
        // correct result.
        Value r = garbage(element.width);
        kiv_vlog_generic_get_array_select_value(r.p(), static_cast<int>(element.width),
                                                storage.p(), &element, &desc, 2, 1, index,
                                                index_width, index_kind);
        EXPECT_TRUE(bit_text::spare_untouched(r));
        return r;
    }
};

}  // namespace

TEST(ArrayCalls, ConvertGivesTheElementBitsOrUnknownBounds)
{
    // A known index inside the range gives low = offset * width and high = low + width - 1: index
    // 999 of 0 to 999 at 16 bits gives 15984 and 15999. The offset counts from the smaller bound
    // in either direction, so index 5 of 999 down to 0 starts at bit 80 and index 5 of 5 to 10 at
    // bit 0.
    struct Case {
        const char* name;
        int32_t left, right;
        uint32_t width;
        kiv_pair index;
        int index_width, index_kind;
        kiv_pair high, low;
    } cases[] = {
        {"first", 0, 999, 16, integer(0), 32, 1, {15, 0}, {0, 0}},
        {"last", 0, 999, 16, integer(999), 32, 1, {15999, 0}, {15984, 0}},
        {"one past the end", 0, 999, 16, integer(1000), 32, 1, x, x},
        {"negative", 0, 999, 16, integer(-1), 32, 1, x, x},
        {"unknown", 0, 999, 16, {0, 1}, 32, 1, x, x},
        {"descending range", 999, 0, 16, integer(5), 32, 1, {95, 0}, {80, 0}},
        {"range from 5", 5, 10, 8, integer(5), 32, 1, {7, 0}, {0, 0}},
        {"below a range from 5", 5, 10, 8, integer(4), 32, 1, x, x},
        {"unsigned 8-bit index 255", 0, 255, 8, {0xFF, 0}, 8, 2, {2047, 0}, {2040, 0}},
    };
    for (const Case& c : cases) {
        const kiv_array_desc desc{c.left, c.right,
                                  static_cast<uint32_t>(std::abs(c.left - c.right) + 1)};
        const kiv_elem_desc element{c.width, kelv::pairs_for(c.width)};
        // {7, 7} equals no expected bound, not even the {7, 0} of one row, because its second word
        // is set; an output the call never writes therefore fails.
        kiv_pair high{7, 7}, low{7, 7};
        kiv_vlog_generic_convert_array_indices(&high, &low, &element, &desc, 2, 1, &c.index,
                                               c.index_width, c.index_kind);
        EXPECT_EQ(text(&high, 32), text(&c.high, 32)) << c.name;
        EXPECT_EQ(text(&low, 32), text(&c.low, 32)) << c.name;
    }
}

TEST(ArrayCalls, SelectReadsTheWholeElementOrX)
{
    const Array table(0, 3, 16, 0x1111);
    EXPECT_EQ(text(table.read(integer(0))), text(number(0x1111, 16)));
    EXPECT_EQ(text(table.read(integer(2))), text(number(0x3333, 16)));
    EXPECT_EQ(text(table.read(integer(4))), all_x(16));
    EXPECT_EQ(text(table.read(integer(-1))), all_x(16));
    EXPECT_EQ(text(table.read(x)), all_x(16));

    // Pattern 1 makes element i hold i + 1, so a neighbouring element cannot be mistaken for the
    // right one.
    const Array bank(0, 255, 8, 1);
    EXPECT_EQ(text(bank.read({200, 0}, 8, 2)), text(number(201, 8)));  // 200, not -56

    // A 40-bit index: its upper bits count, and an x there makes the read x.
    const kiv_pair two[] = {{2, 0}, {0, 0}}, above[] = {{2, 0}, {1, 0}}, x_above[] = {{2, 0}, {1, 1}};
    EXPECT_EQ(text(table.read(two, 40, 2)), text(number(0x3333, 16)));
    // This index is 2^32 + 2. Cut to its low 32 bits it would name element 2 and read 0x3333.
    EXPECT_EQ(text(table.read(above, 40, 2)), all_x(16));
    EXPECT_EQ(text(table.read(x_above, 40, 2)), all_x(16));

    Array wide(0, 1, 1024, 0);
    const kiv_pair marks[] = {{0xAAAA0001u, 0}, {0x1u, 0x1u}};
    // Element 1 starts at bit 1024. The first mark lies at its bit 500, which is not a multiple of
    // 32, so the mark spans two pairs; the second is an x in the element's top bit, 1023. Together
    // they show that the read covers more than the low word.
    kelv::copy_bits(wide.storage.p(), 1024 + 500, &marks[0], 0, 32);
    kelv::copy_bits(wide.storage.p(), 2047, &marks[1], 0, 1);
    const Value element = wide.read(integer(1));
    Value expected = number(0, 1024);
    kelv::copy_bits(expected.p(), 500, &marks[0], 0, 32);
    kelv::copy_bits(expected.p(), 1023, &marks[1], 0, 1);
    EXPECT_EQ(text(element), text(expected));
}

// Word j of a 1024-bit payload element, its base computed by the kernel as
// module code does: (j + 1) * 16 - 1, then bits base down to base - 15.
TEST(VectorCalls, PayloadWordSelect)
{
    const kiv_elem_desc element{1024, 32};
    Value payload = number(0, 1024);
    // Each 16-bit word gets its own value, so a select that is off by a word is caught.
    for (uint32_t k = 0; k < 64; ++k) {
        const kiv_pair word{0x100 + k, 0};
        kelv::copy_bits(payload.p(), 16 * k, &word, 0, 16);
    }
    const kiv_pair one = integer(1), sixteen = integer(16);
    for (int32_t j = 0; j < 64; ++j) {
        const kiv_pair index = integer(j);
        // For j = 3 the steps give 4, 64 and 63, so the select takes bits 63 to 48, which hold
        // 0x103. The last word, j = 63, ends at base 1023, the top bit of the payload.
        const kiv_pair t1 = kiv::signed_add(&index, &one);
        const kiv_pair t2 = kiv::signed_multiply(&t1, &sixteen);
        const kiv_pair t3 = kiv::signed_minus(&t2, &one);
        Value word = garbage(16);
        kiv_vlog_get_indexed_partselect(word.p(), 16, payload.p(), &element, 2, &t3, 32, 1,
                                        &sixteen, 32, 1, 0);
        EXPECT_EQ(text(word), text(number(0x100 + j, 16))) << "word " << j;
        EXPECT_TRUE(bit_text::spare_untouched(word));
    }
}

TEST(VectorCalls, IndexedPartSelectEdges)
{
    // The 40 bits need two pairs; the second holds only bits 39 to 32.
    const kiv_elem_desc element{40, 2};
    const Value source = bits("10101010_1111000011110000_0000000011111111");
    // The base is the highest bit of a descending select and the lowest of an ascending one.
    // Positions outside the source read x while the others keep their values: base 45 descending
    // covers bits 45 to 30, so six x come before bits 39 to 30. One unknown bit in the base makes
    // the whole result x.
    struct Case {
        const char* name;
        kiv_pair base;
        int ascending;
        std::string expected;
    } cases[] = {
        {"descending inside", integer(15), 0, "0000000011111111"},
        {"ascending inside", integer(8), 1, "1111000000000000"},
        {"ascending across the pairs", integer(24), 1, "1010101011110000"},
        {"above the source", integer(45), 0, "xxxxxx1010101011"},
        {"below the source", integer(3), 0, "1111xxxxxxxxxxxx"},
        {"unknown base", {0, 0x10}, 0, all_x(16)},
    };
    const kiv_pair sixteen = integer(16);
    for (const Case& c : cases) {
        Value r = garbage(16);
        kiv_vlog_get_indexed_partselect(r.p(), 16, source.p(), &element, 2, &c.base, 32, 1,
                                        &sixteen, 32, 1, c.ascending);
        EXPECT_EQ(text(r), c.expected) << c.name;
    }

    // A select narrower than the result is zero-extended, a wider one cut to
    // its low bits; an unknown width, or one of no bits, selects nothing known.
    const kiv_pair eight = integer(8), unknown_width{0, 1}, base = integer(7);
    Value r = garbage(16);
    kiv_vlog_get_indexed_partselect(r.p(), 16, source.p(), &element, 2, &base, 32, 1, &eight, 32,
                                    1, 0);
    EXPECT_EQ(text(r), "0000000011111111");
    const kiv_pair twenty_four = integer(24), top = integer(31);
    // The select covers bits 31 to 8, and the result keeps its low 16, bits 23 to 8, rather than
    // those nearest the base.
    kiv_vlog_get_indexed_partselect(r.p(), 16, source.p(), &element, 2, &top, 32, 1, &twenty_four,
                                    32, 1, 0);
    EXPECT_EQ(text(r), "1111000000000000");
    kiv_vlog_get_indexed_partselect(r.p(), 16, source.p(), &element, 2, &base, 32, 1,
                                    &unknown_width, 32, 1, 0);
    EXPECT_EQ(text(r), all_x(16));
    const kiv_pair no_width = integer(0);
    // The previous call left r all x, which is also the result expected next; without fresh
    // garbage, a call that wrote nothing would pass.
    r = garbage(16);
    kiv_vlog_get_indexed_partselect(r.p(), 16, source.p(), &element, 2, &base, 32, 1, &no_width,
                                    32, 1, 0);
    EXPECT_EQ(text(r), all_x(16));
}

TEST(VectorCalls, ConcatPlacesTheFirstPartHighest)
{
    // {payload_text, "};"}: the 8000-bit text moves up by the 16 bits of "};".
    Value payload_text = number(0x6162, 8000);  // "ab"
    const Value closing = number(0x7D3B, 16);   // "};"
    Value r = garbage(8016);
    // The call must also return its destination pointer.
    EXPECT_EQ(kiv_vlogtype_concat(r.p(), 8016, 8016, 2, payload_text.p(), 8000, closing.p(), 16),
              r.p());
    EXPECT_EQ(text(r), text(number(0x61627D3B, 8016)));
    EXPECT_TRUE(bit_text::spare_untouched(r));

    // The parts have 4 + 8 + 6 = 18 bits. A 24-bit result gets six zeros on top, not copies of the
    // highest part bit; a 7-bit one keeps all of c3 and the lowest bit of b.
    struct Case {
        const char* name;
        int width;
        std::string expected;
    } cases[] = {
        {"exact", 18, "1x01zzzz0000000011"},
        {"wider result", 24, "0000001x01zzzz0000000011"},
        {"cut above", 7, "0000011"},
    };
    const Value a = bits("1x01"), b = bits("zzzz0000"), c3 = bits("000011");
    for (const Case& c : cases) {
        Value out = garbage(static_cast<uint32_t>(c.width));
        kiv_vlogtype_concat(out.p(), c.width, c.width, 3, a.p(), 4, b.p(), 8, c3.p(), 6);
        EXPECT_EQ(text(out), c.expected) << c.name;
    }
}
