// The combinational cells, each on its own: Verilog operator semantics on
// four-state values, operands extended by their signedness.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "bench.h"
#include "netlist/cell_types.h"

namespace {

using netlist_test::Bench;
using nlohmann::json;

// One cell with its stimulus and the expected output. All values are digit strings, most
// significant first. The port widths in `netlist` are taken from the lengths of these same
// strings, which is what lets Bench::set() accept them, since it throws on a value of another
// width.
struct Case {
    const char* what;
    json netlist;
    std::vector<std::pair<std::string, std::string>> inputs;  // port, value
    std::string y;
};

// The length of a digit string is the width, so leading zeros count: "01" is a 2-bit operand and
// "0001" a 4-bit one, and the two together exercise extension.
uint32_t width(const std::string& bits)
{
    return static_cast<uint32_t>(bits.size());
}

// Which operands of a binary cell are signed; Verilog reads both signed only
// when both are.
enum class Signed { neither, both, a_only };

// The expected string also sets the width of Y, so its length decides whether a result is extended
// or cut. 1111 + 0001 with a five-digit y gives 10000, the carry kept; 1111 * 1111 is 225, or
// 11100001, and a four-digit y leaves 0001.
Case binary(const char* what, const std::string& type, const std::string& a, const std::string& b,
            const std::string& y, Signed is_signed = Signed::neither)
{
    // A_SIGNED is 1 for both and a_only, B_SIGNED for both alone. The int{} makes the flags the
    // numbers 0 and 1 in the JSON; a plain bool would be stored as true or false.
    const json params{{"A_SIGNED", int{is_signed != Signed::neither}},
                      {"B_SIGNED", int{is_signed == Signed::both}},
                      {"A_WIDTH", width(a)},
                      {"B_WIDTH", width(b)},
                      {"Y_WIDTH", width(y)}};
    return {what,
            netlist_test::one_cell(type, params, {{"A", width(a)}, {"B", width(b)}}, "Y", width(y)),
            {{"A", a}, {"B", b}},
            y};
}

// Like binary(), with one operand. For a reduction y is usually one digit; a longer y checks that
// the one-bit result is filled up with 0, as in "01" for $reduce_or of x1.
Case unary(const char* what, const std::string& type, const std::string& a, const std::string& y,
           bool is_signed = false)
{
    const json params{{"A_SIGNED", int{is_signed}}, {"A_WIDTH", width(a)}, {"Y_WIDTH", width(y)}};
    return {what, netlist_test::one_cell(type, params, {{"A", width(a)}}, "Y", width(y)), {{"A", a}}, y};
}

Case mux(const char* what, const std::string& a, const std::string& b, const std::string& s,
         const std::string& y)
{
    // A single WIDTH covers A, B and Y, so the three strings must be equally long. There are no
    // signedness flags, as nothing is extended.
    const json params{{"WIDTH", width(a)}};
    return {
        what,
        netlist_test::one_cell("$mux", params, {{"A", width(a)}, {"B", width(b)}, {"S", 1}}, "Y", width(y)),
        {{"A", a}, {"B", b}, {"S", s}},
        y};
}

// B holds the slices for S bit 0 first, so its string lists the last slice first.
Case pmux(const char* what, const std::string& a, const std::string& b, const std::string& s,
          const std::string& y)
{
    // WIDTH is the width of one slice, so b must be as long as a times s. With a of two digits, b
    // "111001" holds 01 for S bit 0, 10 for bit 1 and 11 for bit 2. Thus s "010" gives 10, "000"
    // falls back to a, and "011", with two bits set, gives xx.
    const json params{{"WIDTH", width(a)}, {"S_WIDTH", width(s)}};
    return {what,
            netlist_test::one_cell("$pmux", params, {{"A", width(a)}, {"B", width(b)}, {"S", width(s)}}, "Y",
                                   width(y)),
            {{"A", a}, {"B", b}, {"S", s}},
            y};
}

// Cases of every combinational type of the table.
const std::vector<Case>& cases()
{
    // Built on the first call and then shared by the tests that walk it. Signedness cases come in
    // pairs where the same digits give different results: 11 * 11 is 3 * 3 = 1001 unsigned but -1
    // * -1 = 0001 signed, and with one signed operand it is 1001 again. Extension copies the top
    // digit of a signed operand even when it is x or z, so z0 becomes zzz0 in the $eqx case and x1
    // becomes xxx1 in the $pos case.
    static const std::vector<Case> cases = {
        binary("add carries into the wider Y", "$add", "1111", "0001", "10000"),
        binary("add of an x bit is all x", "$add", "01x1", "0001", "xxxx"),
        binary("add of a z bit is all x", "$add", "0001", "z000", "xxxx"),
        binary("add extends signed operands by their sign", "$add", "11", "01", "0000", Signed::both),
        binary("add extends unsigned operands with 0", "$add", "11", "01", "0100"),
        binary("sub wraps around", "$sub", "0000", "0001", "1111"),
        binary("and: x and z with 1 are x", "$and", "01xz", "1111", "01xx"),
        binary("and: a known 0 decides", "$and", "0000", "xzxz", "0000"),
        binary("and extends a signed operand by its sign", "$and", "10", "1111", "1110", Signed::both),
        binary("or: a known 1 decides", "$or", "1111", "xzxz", "1111"),
        binary("or: x and z with 0 are x", "$or", "01xz", "0000", "01xx"),
        binary("xor", "$xor", "0110", "0011", "0101"),
        binary("xor of x or z is x", "$xor", "0x1z", "0000", "0x1x"),
        unary("not", "$not", "01xz", "10xx"),
        unary("not of an unsigned operand extended with 0", "$not", "01", "1110"),
        binary("eq: a known difference gives 0", "$eq", "1x", "0x", "0"),
        binary("eq: an unknown bit otherwise gives x", "$eq", "1x", "1x", "x"),
        binary("eq of a z bit is x", "$eq", "z1", "11", "x"),
        binary("eq extends the narrower operand with 0", "$eq", "01", "0001", "1"),
        binary("eq extends signed operands by their sign", "$eq", "11", "1111", "1", Signed::both),
        binary("eq of unsigned operands", "$eq", "11", "1111", "0"),
        binary("ne: a known difference gives 1", "$ne", "1x", "0x", "1"),
        binary("ne keeps x", "$ne", "1x", "1x", "x"),
        binary("le: greater", "$le", "0011", "0010", "0"),
        binary("le: less", "$le", "0010", "0011", "1"),
        binary("le of an x bit is x", "$le", "x000", "0001", "x"),
        binary("le of signed operands", "$le", "1111", "0000", "1", Signed::both),
        binary("le of unsigned operands", "$le", "1111", "0000", "0"),
        binary("logic_and: a false operand decides", "$logic_and", "x0", "00", "0"),
        binary("logic_and of an unknown truth is x", "$logic_and", "x0", "01", "x"),
        binary("logic_and of two true operands", "$logic_and", "10", "01", "1"),
        binary("logic_or: a true operand decides", "$logic_or", "x", "1", "1"),
        binary("logic_or of an unknown truth is x", "$logic_or", "0", "x", "x"),
        binary("logic_or of two false operands", "$logic_or", "00", "00", "0"),
        unary("logic_not of 0", "$logic_not", "00", "1"),
        unary("logic_not of an unknown truth", "$logic_not", "0x", "x"),
        unary("logic_not of a known 1 bit", "$logic_not", "1x", "0"),
        unary("reduce_and of all 1", "$reduce_and", "11", "1"),
        unary("reduce_and: x among 1", "$reduce_and", "1x", "x"),
        unary("reduce_and: a known 0 decides", "$reduce_and", "0x", "0"),
        unary("reduce_bool of 0", "$reduce_bool", "00", "0"),
        unary("reduce_bool: x among 0", "$reduce_bool", "0x", "x"),
        unary("reduce_bool: a known 1 decides", "$reduce_bool", "1x", "1"),
        binary("shl", "$shl", "0011", "10", "1100"),
        binary("shl moves x and z bits", "$shl", "00x1", "01", "0x10"),
        binary("shl by the whole width", "$shl", "0011", "100", "0000"),
        binary("shl by an unknown amount", "$shl", "0011", "x0", "xxxx"),
        binary("shr", "$shr", "1100", "10", "0011"),
        binary("shr extends a signed operand before shifting", "$shr", "10", "0", "1110", Signed::both),
        binary("shr by an unknown amount", "$shr", "1100", "z", "xxxx"),
        binary("mul", "$mul", "0011", "0101", "00001111"),
        binary("mul is cut to Y", "$mul", "1111", "1111", "0001"),
        binary("mul of an x bit is all x", "$mul", "00x1", "0001", "xxxx"),
        binary("mul of signed operands", "$mul", "11", "11", "0001", Signed::both),
        binary("mul of unsigned operands", "$mul", "11", "11", "1001"),
        binary("mul of one signed operand is unsigned", "$mul", "11", "11", "1001", Signed::a_only),
        binary("xnor", "$xnor", "0110", "0011", "1010"),
        binary("xnor of x or z is x", "$xnor", "0x1z", "0000", "1x0x"),
        binary("xnor extends signed operands by their sign", "$xnor", "10", "01", "0000", Signed::both),
        binary("eqx compares x and z bit for bit", "$eqx", "1x0z", "1x0z", "1"),
        binary("eqx: x is not z", "$eqx", "x", "z", "0"),
        binary("eqx extends signed operands by their sign", "$eqx", "z0", "zzz0", "1", Signed::both),
        binary("eqx extends unsigned operands with 0", "$eqx", "z0", "zzz0", "0"),
        binary("nex of the same x and z bits", "$nex", "1xz", "1xz", "0"),
        binary("nex: an x bit differs from a known one", "$nex", "x", "0", "1"),
        binary("lt: less", "$lt", "0010", "0011", "1"),
        binary("lt: equal", "$lt", "0011", "0011", "0"),
        binary("lt of a z bit is x", "$lt", "0z00", "0011", "x"),
        binary("lt of signed operands", "$lt", "1111", "0000", "1", Signed::both),
        binary("lt of one signed operand is unsigned", "$lt", "1111", "0000", "0", Signed::a_only),
        binary("lt extends the narrower operand", "$lt", "11", "0100", "1"),
        binary("gt: greater", "$gt", "0011", "0010", "1"),
        binary("gt: equal", "$gt", "0011", "0011", "0"),
        binary("gt of an x bit is x", "$gt", "0011", "x000", "x"),
        binary("gt of signed operands", "$gt", "0000", "1111", "1", Signed::both),
        binary("ge: equal", "$ge", "0011", "0011", "1"),
        binary("ge: less", "$ge", "0010", "0011", "0"),
        binary("ge of an x bit is x", "$ge", "x011", "0011", "x"),
        binary("ge of signed operands", "$ge", "1111", "0000", "0", Signed::both),
        binary("sshl", "$sshl", "0011", "10", "1100"),
        binary("sshl extends a signed operand before shifting", "$sshl", "10", "01", "1100", Signed::both),
        binary("sshl extends an unsigned operand with 0", "$sshl", "10", "01", "0100"),
        binary("sshr shifts in the sign of a signed operand", "$sshr", "1000", "01", "1100", Signed::both),
        binary("sshr shifts in 0 for an unsigned operand", "$sshr", "1000", "01", "0100"),
        binary("sshr shifts in an x sign", "$sshr", "x000", "10", "xxx0", Signed::both),
        binary("sshr reads the amount unsigned", "$sshr", "1000", "11", "1111", Signed::both),
        binary("sshr by an unknown amount", "$sshr", "1000", "0z", "xxxx", Signed::both),
        unary("neg wraps around", "$neg", "0001", "1111"),
        unary("neg of an x bit is all x", "$neg", "00x0", "xxxx"),
        unary("neg of a signed operand", "$neg", "10", "0010", true),
        unary("neg of an unsigned operand", "$neg", "10", "1110"),
        unary("pos extends a signed operand by its sign", "$pos", "x1", "xxx1", true),
        unary("pos extends an unsigned operand with 0", "$pos", "z1", "00z1"),
        unary("reduce_or of 0", "$reduce_or", "000", "0"),
        unary("reduce_or: z among 0", "$reduce_or", "0z", "x"),
        unary("reduce_or: a known 1 decides, into a wider Y", "$reduce_or", "x1", "01"),
        unary("reduce_xor of an odd count of 1", "$reduce_xor", "0111", "1"),
        unary("reduce_xor of an even count of 1", "$reduce_xor", "0110", "0"),
        unary("reduce_xor of an x or z bit is x", "$reduce_xor", "11z", "x"),
        unary("reduce_xor of a signed operand reads its own bits", "$reduce_xor", "1", "01", true),
        unary("reduce_xnor of an odd count of 1", "$reduce_xnor", "0111", "0"),
        unary("reduce_xnor of an even count of 1", "$reduce_xnor", "0110", "1"),
        unary("reduce_xnor of an x bit is x", "$reduce_xnor", "x0", "x"),
        mux("mux of select 0", "0101", "0110", "0", "0101"),
        mux("mux of select 1", "0101", "0110", "1", "0110"),
        mux("mux of select x keeps the bits both agree on", "0101", "0110", "x", "01xx"),
        mux("mux of select z", "0101", "0110", "z", "01xx"),
        pmux("pmux without a select bit", "00", "111001", "000", "00"),
        pmux("pmux of select bit 1", "00", "111001", "010", "10"),
        pmux("pmux of two select bits", "00", "111001", "011", "xx"),
        pmux("pmux ignores an unknown select bit", "00", "111001", "0x1", "01"),
    };
    return cases;
}

// Every case gets a bench of its own, gone before the next one starts, so no state passes between
// cases. The constructor has already settled the cell with its inputs at x, so each result also
// shows that the cell evaluates again when its inputs change.
TEST(CombinationalCells, ComputeTheVerilogOperatorOnFourStateValues)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Bench bench(c.netlist);
        // set() queues work without running it, so the cell settles once with all its inputs in
        // place.
        for (const auto& [port, value] : c.inputs) bench.set(port, value);
        bench.settle();
        // Digits are compared as text, so an x where z is expected fails, and so does a result of
        // the wrong width.
        EXPECT_EQ(bench.get("Y"), c.y);
    }
}

// Guards the table of cases: a combinational type added to cell_types without a case here fails by
// its name.
TEST(CombinationalCells, EveryCombinationalTypeOfTheTableHasCases)
{
    for (const kelv::netlist::CellType& type : kelv::netlist::cell_types) {
        // Types of other shapes are passed over; pmux is let in beside the shapes that computes()
        // accepts.
        if (!kelv::netlist::computes(type.shape) && type.shape != kelv::netlist::Shape::pmux) continue;
        // This finds the type under the cell name "cell", which one_cell() gives to its single
        // cell. A case whose netlist names its cell otherwise would make at() throw.
        EXPECT_TRUE(std::any_of(cases().begin(), cases().end(), [&](const Case& c) {
            return c.netlist.at("cells").at("cell").at("type") == type.name;
        })) << type.name;
    }
}

// DESIGN_DATA.md's list of the supported types names every type of the table.
TEST(CellTypes, TheFormatListsEveryTypeOfTheTable)
{
    // DESIGN_DATA_MD must be defined by the build as the path of the document. If the file can't
    // be opened, the text stays empty and the ASSERT below stops the test.
    std::ifstream in(DESIGN_DATA_MD);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t from = text.find("- `cells`: the supported types");
    ASSERT_NE(from, std::string::npos);
    // The list ends at the first blank line. Without one, find() returns npos, the count is still
    // huge and substr() takes the rest of the text.
    const std::string list = text.substr(from, text.find("\n\n", from) - from);
    std::set<std::string> listed;
    // The match is greedy, so $reduce_xnor is taken whole; a backquote, comma or space ends the
    // name.
    const std::regex type(R"(\$[a-z_0-9]+)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), type); it != std::sregex_iterator(); ++it)
        listed.insert(it->str());
    // The check goes one way: a type of the table missing from the document fails, while a name
    // listed there but not in the table passes.
    for (const kelv::netlist::CellType& t : kelv::netlist::cell_types)
        EXPECT_TRUE(listed.count(std::string(t.name))) << t.name;
}

// Drives one netlist through a series of changes on the same bench, so that each step starts from
// the state the last one left and a change must travel through the $and to reach the $not.
TEST(CombinationalCells, FollowEveryChangeOfTheirInputsThroughAChain)
{
    // y = ~(a & b): the $not reads the $and's output, an internal signal.
    // The wire bits may be any numbers, near together or far apart.
    const std::vector<int> numberings[] = {
        {2, 3, 4, 5, 6, 7, 8, 9},
        {2147483647, 0, 1 << 30, 64, 2147483646, 128, 1, 65536},
    };
    // Each numbering gives two nets, low bit first, to a, then b, then the wire between the cells,
    // then y. The second one mixes 0, the largest int and its neighbour, so a reader that sized a
    // table by the highest number would not cope.
    for (const std::vector<int>& n : numberings) {
        SCOPED_TRACE(n[0]);
        const json netlist{
            {"ports",
             {{"a", {{"direction", "input"}, {"bits", {n[0], n[1]}}}},
              {"b", {{"direction", "input"}, {"bits", {n[2], n[3]}}}},
              {"y", {{"direction", "output"}, {"bits", {n[6], n[7]}}}}}},
            {"cells",
             {{"and",
               {{"type", "$and"},
                {"parameters", {{"A_SIGNED", 0}, {"B_SIGNED", 0}, {"A_WIDTH", 2}, {"B_WIDTH", 2}, {"Y_WIDTH", 2}}},
                {"connections", {{"A", {n[0], n[1]}}, {"B", {n[2], n[3]}}, {"Y", {n[4], n[5]}}}}}},
              {"not",
               {{"type", "$not"},
                {"parameters", {{"A_SIGNED", 0}, {"A_WIDTH", 2}, {"Y_WIDTH", 2}}},
                {"connections", {{"A", {n[4], n[5]}}, {"Y", {n[6], n[7]}}}}}}}},
            {"netnames", json::object()}};
        Bench bench(netlist);
        // Both inputs are still x, and so is everything computed from them.
        EXPECT_EQ(bench.get("y"), "xx");
        // a is only queued here and settles together with b: 11 & 01 is 01, inverted 10.
        bench.set("a", "11");
        bench.apply("b", "01");
        EXPECT_EQ(bench.get("y"), "10");
        bench.apply("a", "00");
        EXPECT_EQ(bench.get("y"), "11");
        // a is 00, and a known 0 decides each bit of the $and, so the x in b doesn't reach y.
        bench.apply("b", "x0");
        EXPECT_EQ(bench.get("y"), "11");
        // Now bit 1 is 1 & x, which is x, and bit 0 is 0 & 0, so the $and gives x0 and y is x1.
        // The x set in the step before shows up although b itself doesn't change here.
        bench.apply("a", "10");
        EXPECT_EQ(bench.get("y"), "x1");
    }
}

TEST(CombinationalCells, DriveOutputBitsThatAreConstantsOrAnotherPortsBits)
{
    // An output made of a constant, an input bit and a bit of the other output.
    const json netlist = json::parse(R"({
      "ports": { "a": {"direction": "input", "bits": [2]},
                 "y": {"direction": "output", "bits": [3]},
                 "z": {"direction": "output", "bits": ["1", 2, 3, "x"]} },
      "cells": {
        "not": {"type": "$not", "parameters": {"A_SIGNED": 0, "A_WIDTH": 1, "Y_WIDTH": 1},
                "connections": {"A": [2], "Y": [3]}} },
      "netnames": {} })");
    // Bits are listed low first and read back high first: z is x, then y, then a, then 1. With a
    // at 0, y is 1 and z reads x101.
    Bench bench(netlist);
    bench.apply("a", "0");
    EXPECT_EQ(bench.get("y"), "1");
    EXPECT_EQ(bench.get("z"), "x101");
    // Now a is 1 and y is 0, so z reads x011: its borrowed bits follow their sources, while the
    // constants at both ends stay.
    bench.apply("a", "1");
    EXPECT_EQ(bench.get("z"), "x011");
}

TEST(CombinationalCells, ReadOperandBitsFromAnyPlaceOfTheirSignals)
{
    // A $pos copies A to Y; A takes its bits from the 40-bit port a (nets 2
    // to 41), the 4-bit port n (nets 50 to 53) and constants.
    const struct {
        // `a` lists the operand's bits low first, whereas `y` is written high first. With n at
        // 1z10, nets 50 to 53 hold 0, 1, z, 1, so taking 50, 51, 52 and a constant 0 reads 0z10.
        const char* what;
        json a;
        std::string y;
    } cases[] = {
        {"the whole of n", {50, 51, 52, 53}, "1z10"},
        {"a run within a pair of a", {10, 11, 12, 13}, "1z01"},
        {"a run across a pair boundary of a", {32, 33, 34, 35}, "1100"},
        {"one bit repeated", {12, 12, 12, 12}, "zzzz"},
        {"constant bits and runs", {"1", 2, "0", 37}, "1001"},
        {"constant bits only", {"1", "x", "0", "z"}, "z0x1"},
        {"n but its top bit, and a constant", {50, 51, 52, "0"}, "0z10"},
        {"a but its top bit, and a constant, wider than a pair",
         [] {
             // Nets 2 to 40 are the low 39 bits of a; the constant makes 40, so the operand spans
             // two pairs and its last bit isn't from a.
             json bits = json::array();
             for (int net = 2; net < 41; ++net) bits.push_back(net);
             bits.push_back("0");
             return bits;
         }(),
         "0x0z1011001001zx11010011x0101z0110010110"},
    };
    // In port a, net k is bit k - 2. Nets 32 to 35 are therefore bits 30 to 33, two from each side
    // of the boundary between pairs of 32 bits, and net 12 is bit 10, a z, which the repeated case
    // reads four times.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json a_port = json::array(), n_port = json::array(), y_port = json::array();
        for (int net = 2; net < 42; ++net) a_port.push_back(net);
        for (int net = 50; net < 54; ++net) n_port.push_back(net);
        // The nets of y start at 60, above those of a and n, so the output can't collide with an
        // input.
        for (std::size_t i = 0; i < c.y.size(); ++i) y_port.push_back(60 + static_cast<int>(i));
        // In every case A and Y have the same width, so no extension takes part and a wrong digit
        // points to how the operand bits were gathered.
        const json netlist{
            {"ports",
             {{"a", {{"direction", "input"}, {"bits", a_port}}},
              {"n", {{"direction", "input"}, {"bits", n_port}}},
              {"y", {{"direction", "output"}, {"bits", y_port}}}}},
            {"cells",
             {{"pos",
               {{"type", "$pos"},
                {"parameters", {{"A_SIGNED", 0}, {"A_WIDTH", c.a.size()}, {"Y_WIDTH", c.y.size()}}},
                {"connections", {{"A", c.a}, {"Y", y_port}}}}}}},
            {"netnames", json::object()}};
        Bench bench(netlist);
        // The same values serve every case, and z and x are spread through them so that a bit
        // fetched from the wrong place tends to show. a is queued first and settles together with
        // n.
        bench.set("a", "1x0z1011001001zx11010011x0101z0110010110");
        bench.apply("n", "1z10");
        EXPECT_EQ(bench.get("y"), c.y);
    }
}

}  // namespace
