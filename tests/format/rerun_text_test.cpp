// The two lines of an instruction's re-run text, built and printed through
// the kernel's calls in the order the testbench's statements make them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bit_text.h"
#include "descriptors.h"
#include "kiv.h"
#include "kiv_forms.h"
#include "kiv_inline.h"
#include "output_capture.h"

namespace {

// Sizes both tables and the array descriptor, so indices run from 0 to 999. The payload table
// takes 1000 * 1024 = 1,024,000 bits.
constexpr uint32_t instructions = 1000;

// The stimulus tables: 16-bit headers and 1024-bit payloads, indices 0 to 999.
class StimulusTables {
public:
    StimulusTables()
        : headers_(bit_text::number(0, instructions * 16)),
          payloads_(bit_text::number(0, instructions * 1024))
    {
    }

    // Element i starts at bit 16 * i of the headers and bit 1024 * i of the payloads, with word 0
    // lowest. For i = 913, word 1 lands at bit 934,928. Words not given stay 0, and more than 64
    // would run into the next element.
    void set(uint32_t i, uint16_t header, const std::vector<uint16_t>& words)
    {
        const kiv_pair h{header, 0};
        kelv::copy_bits(headers_.p(), 16 * i, &h, 0, 16);
        for (std::size_t k = 0; k < words.size(); ++k) {
            const kiv_pair w{words[k], 0};
            kelv::copy_bits(payloads_.p(), 1024 * i + 16 * static_cast<uint32_t>(k), &w, 0, 16);
        }
    }

    // print_failed_test with `index`, statement by statement.
    void print_failed_test(int32_t index) const
    {
        const kiv_pair i{static_cast<uint32_t>(index), 0};
        const kiv_pair zero{0, 0}, one{1, 0}, sixteen{16, 0};
        // 8000 bits hold 1000 characters in 250 pairs. The unused high characters are 0, and %0s
        // prints none of them.
        const bit_text::Value opening = text_value("failed_test_payload = { 0 ", 8000);
        const bit_text::Value closing = text_value("};", 16);

        kiv_pair header;
        read_header(&header, &i);
        kiv_vlogfile_write(1, 0, 0, "failed_test_header = {16'h%0x};", 2, nullptr,
                           KIV_ARG_VECTOR, &header, 16);

        bit_text::Value payload_text = opening;
        kiv_pair j = zero;
        for (;;) {
            read_header(&header, &i);
            // The header's low bits give the word count: 0x0905 lists 5 words, and 0 skips the
            // loop, leaving the opening text alone.
            if (!kiv::truth(kiv::unsigned_less(j, kiv::low_bits(header, 5)))) break;
            std::vector<kiv_pair> payload(32);
            kiv_vlog_generic_get_array_select_value(payload.data(), 1024, payloads_.p(),
                                                    &payload_element_, &desc_, 2, 1, &i, 32, 1);
            // (j + 1) * 16 - 1 is the top bit of word j, from which 16 bits are taken downwards: j
            // = 2 gives 47, so bits 47..32, where set() put word 2.
            const kiv_pair t1 = kiv::signed_add(&j, &one);
            const kiv_pair t2 = kiv::signed_multiply(&t1, &sixteen);
            const kiv_pair t3 = kiv::signed_minus(&t2, &one);
            kiv_pair word;
            kiv_vlog_get_indexed_partselect(&word, 16, payload.data(), &payload_element_, 2, &t3,
                                            32, 1, &sixteen, 32, 1, 0);
            // A buffer of its own, since payload_text is also an argument of the call that fills
            // it.
            std::vector<kiv_pair> formatted(250);
            kiv_vlogfile_sformat_isreg(formatted.data(), 8000, "%0s ,16'h%0x", 0, 0, 3, nullptr,
                                       KIV_ARG_VECTOR, payload_text.p(), 8000, KIV_ARG_VECTOR,
                                       &word, 16);
            std::copy(formatted.begin(), formatted.end(), payload_text.pairs.begin());
            j = kiv::signed_add(&j, &one);
        }

        // 8016 bits need 250.5 pairs, hence 251.
        std::vector<kiv_pair> joined(251);
        kiv_vlogtype_concat(joined.data(), 8016, 8016, 2, payload_text.p(), 8000, closing.p(), 16);
        // Appending two characters moves the text up 16 bits, and keeping the low 8000 drops the
        // top two character positions. They are 0 as long as the text had at most 998 characters.
        kelv::copy_bits(payload_text.p(), 0, joined.data(), 0, 8000);
        kiv_vlogfile_write(1, 0, 0, "%0s", 2, nullptr, KIV_ARG_VECTOR, payload_text.p(), 8000);
    }

private:
    void read_header(kiv_pair* header, const kiv_pair* index) const
    {
        kiv_vlog_generic_get_array_select_value(header, 16, headers_.p(), &header_element_,
                                                &desc_, 2, 1, index, 32, 1);
    }

    kiv_array_desc desc_{0, 999, instructions};
    kiv_elem_desc header_element_{16, 1};
    kiv_elem_desc payload_element_{1024, 32};
    bit_text::Value headers_;
    bit_text::Value payloads_;
};

}  // namespace

TEST(RerunText, PrintsTheInstructionsStimulusByteForByte)
{
    StimulusTables tables;
    tables.set(0, 0x0003, {0x0073, 0x0069, 0x00C6, 0x0055});  // word 3 is not listed
    tables.set(6, 0x0000, {});
    // The header asks for 5 words but only 2 are set, so the last three print as 16'h0.
    tables.set(913, 0x0905, {0x0007, 0x01BB});
    tables.set(999, 0x003F, std::vector<uint16_t>(63, 0xFFFF));

    struct Case {
        int32_t index;
        std::string lines;
    } cases[] = {
        {0,
         "failed_test_header = {16'h3};\n"
         "failed_test_payload = { 0  ,16'h73 ,16'h69 ,16'hc6};\n"},
        {6,
         "failed_test_header = {16'h0};\n"
         "failed_test_payload = { 0 };\n"},
        {913,
         "failed_test_header = {16'h905};\n"
         "failed_test_payload = { 0  ,16'h7 ,16'h1bb ,16'h0 ,16'h0 ,16'h0};\n"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the texts apart. text() puts standard output back
        // before a mismatch is reported.
        OutputCapture capture;
        tables.print_failed_test(c.index);
        EXPECT_EQ(capture.text(), c.lines) << "instruction " << c.index;
    }

    // The longest line any header can make: 63 words of four digits.
    std::string longest = "failed_test_payload = { 0 ";
    for (int k = 0; k < 63; ++k) longest += " ,16'hffff";
    longest += "};";
    // 26 characters of opening, 63 * 10 of words and 2 of closing make 658, well within the 1000
    // that the text value holds.
    ASSERT_EQ(longest.size(), 658u);
    OutputCapture capture;
    tables.print_failed_test(999);
    EXPECT_EQ(capture.text(), "failed_test_header = {16'h3f};\n" + longest + "\n");
}
