// Display statements: the line that kiv_vlogfile_write prints for a format
// and its arguments, and the same text formatted into a register.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bit_text.h"
#include "kiv.h"
#include "output_capture.h"

using bit_text::bits;
using bit_text::number;
using bit_text::Value;

namespace {

struct Argument {
    int kind;
    Value value;
};

Argument vector(Value v) { return {KIV_ARG_VECTOR, std::move(v)}; }
Argument integer(int32_t v) { return {KIV_ARG_INTEGER, number(static_cast<uint32_t>(v), 32)}; }

// What one display statement with one argument prints.
std::string display(const char* format, const Argument& a)
{
    OutputCapture capture;
    kiv_vlogfile_write(1, 0, 0, format, 2, nullptr, a.kind, a.value.p(),
                       static_cast<int>(a.value.width));
    return capture.text();
}

}  // namespace

TEST(Display, DirectivesPrintByTheDisplayRules)
{
    const std::string payload = "failed_test_payload = { 0 ";
    struct Case {
        const char* format;
        Argument argument;
        std::string expected;
    } cases[] = {
        // %d sizes its field for the widest value of the width, a sign
        // included for an integer; %0d prints the digits alone.
        {"%d", vector(number(5, 32)), "         5"},
        {"%d", integer(5), "          5"},
        {"%d", integer(-5), "         -5"},
        {"%d", vector(number(7, 8)), "  7"},
        {"%d", vector(number(65535, 16)), "65535"},
        {"%D", vector(number(1, 1)), "1"},
        {"%0d", integer(-5), "-5"},
        {"%0d", integer(INT32_MIN), "-2147483648"},
        {"%0d", vector(number(0, 32)), "0"},
        {"%0d", vector(number(1000000000, 32)), "1000000000"},
        {"%0d", vector(number(1000000000000000000, 64)), "1000000000000000000"},
        {"%0d", vector(number(UINT64_MAX, 64)), "18446744073709551615"},
        {"%0d", vector(bit_text::words({0, 0, 0, 16}, 101)), "1267650600228229401496703205376"},
        // %h %x %o %b print every digit of the width, %0h... no leading zeros.
        {"%x", vector(number(0xa5, 16)), "00a5"},
        {"%h", vector(number(0xa5, 16)), "00a5"},
        {"%X", vector(number(0xbad, 16)), "0bad"},
        {"%0x", vector(number(0xa5, 16)), "a5"},
        {"%0H", vector(number(0, 16)), "0"},
        {"%0x", integer(-1), "ffffffff"},
        {"%0x", vector(bit_text::words({0x1bb, 0, 0, 0, 0, 0x1}, 1024)),
         "1" + std::string(37, '0') + "1bb"},
        {"%o", vector(number(8, 8)), "010"},
        {"%0o", vector(number(8, 8)), "10"},
        {"%o", vector(number(uint64_t{1} << 32, 33)), "40000000000"},
        {"%b", vector(number(5, 4)), "0101"},
        {"%0B", vector(number(5, 4)), "101"},
        // x and z digits: all bits x or z print x or z, some print X or Z
        // (x before z); leading x digits are not zeros.
        {"%b", vector(bits("01xz")), "01xz"},
        {"%0b", vector(bits("00x1")), "x1"},
        {"%x", vector(bits("xxxx_zzzz_x010_z101")), "xzXZ"},
        {"%x", vector(bits("xzxz_0000")), "X0"},
        {"%0x", vector(bits("0000_0000_xxxx_0001")), "x1"},
        {"%x", vector(bits("xx_0000")), "x0"},
        {"%o", vector(bits("zz_xxx_101")), "zx5"},
        {"%d", vector(bits("xxxxxxxxxxxxxxxx")), "    x"},
        {"%0d", vector(bits("zzzzzzzz")), "z"},
        {"%d", vector(bits("0000000x")), "  X"},
        {"%0d", vector(bits("z0000001")), "Z"},
        {"%0d", vector(bits("x000z000")), "X"},
        // Texts print from their most significant non-zero byte.
        {"%0s", vector(text_value("ab", 32)), "ab"},
        {"%s", vector(text_value("ab", 32)), "ab"},
        {"%S", vector(text_value(payload, 8000)), payload},
        {"%c", vector(number(0x41, 8)), "A"},
        // Text around directives, and what is not a directive.
        {"Passing rate: %0d/1000", integer(1000), "Passing rate: 1000/1000"},
        {"[TEST PASSED] Instruction %0d was checked correctly", integer(0),
         "[TEST PASSED] Instruction 0 was checked correctly"},
        {"100%% of %0d", integer(3), "100% of 3"},
        {"%q%0d", integer(3), "%q3"},
        {"%5d", integer(3), "%5d"},
        {"%0d%", integer(3), "3%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display(c.format, c.argument), c.expected + "\n") << c.format;
}

TEST(Display, ArgumentsAreTakenInOrder)
{
    const Value expected = number(0x10, 16), received = number(0, 16);
    OutputCapture capture;
    kiv_vlogfile_write(1, 0, 0, "Mismatch expected header 0x%0x, received header 0x%0x", 3,
                       nullptr, KIV_ARG_VECTOR, expected.p(), 16, KIV_ARG_VECTOR, received.p(),
                       16);
    kiv_vlogfile_write(1, 0, 0, "%0d and %0d", 2, nullptr, KIV_ARG_VECTOR, expected.p(), 16);
    EXPECT_EQ(capture.text(),
              "Mismatch expected header 0x10, received header 0x0\n"
              "16 and %0d\n");
}

TEST(FormatIntoRegister, AppendsToARightAlignedText)
{
    const Value payload_text = text_value("failed_test_payload = { 0 ", 8000);
    const Value word = number(0x73, 16);
    Value r = bit_text::garbage(8000);
    EXPECT_EQ(kiv_vlogfile_sformat_isreg(r.p(), 8000, "%0s ,16'h%0x", 0, 0, 3, nullptr,
                                         KIV_ARG_VECTOR, payload_text.p(), 8000, KIV_ARG_VECTOR,
                                         word.p(), 16),
              r.p());
    EXPECT_EQ(bit_text::text(r),
              bit_text::text(text_value("failed_test_payload = { 0  ,16'h73", 8000)));
    EXPECT_TRUE(bit_text::spare_untouched(r));
}

TEST(FormatIntoRegister, KeepsTheLastCharactersThatFit)
{
    struct Case {
        uint32_t width;
        std::string kept;
    } cases[] = {{32, "cdef"}, {20, "ef"}, {64, "abcdef"}};
    const Value letters = text_value("abcdef", 48);
    for (const Case& c : cases) {
        Value r = bit_text::garbage(c.width);
        kiv_vlogfile_sformat_isreg(r.p(), static_cast<int>(c.width), "%0s", 0, 0, 2, nullptr,
                                   KIV_ARG_VECTOR, letters.p(), 48);
        EXPECT_EQ(bit_text::text(r), bit_text::text(text_value(c.kept, c.width))) << c.width;
    }
}
