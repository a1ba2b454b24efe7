// A netlist that the kernel cannot simulate is a design-data error naming
// the file and the cell, port or wire at fault.
#include <gtest/gtest.h>

#include <functional>

#include "bench.h"
#include "design_error.h"
#include "netlist/read_netlist.h"

namespace {

using nlohmann::json;

// y = a & b, two bits each.
json and_cell()
{
    // The expected messages below rely on the bit numbers given here: bit 3 is bit 1 of A, and bit
    // 7 belongs to Y.
    return netlist_test::one_cell(
        "$and", {{"A_SIGNED", 0}, {"B_SIGNED", 0}, {"A_WIDTH", 2}, {"B_WIDTH", 2}, {"Y_WIDTH", 2}},
        {{"A", 2}, {"B", 2}}, "Y", 2);
}

// Takes the connections as JSON arrays: a braced {2} at the call becomes [2].
json not_cell(json a, json y)
{
    return {{"type", "$not"},
            {"parameters", {{"A_SIGNED", 0}, {"A_WIDTH", 1}, {"Y_WIDTH", 1}}},
            {"connections", {{"A", a}, {"Y", y}}}};
}

// Returns the message, or "no error" when the netlist is accepted, so a missing rejection shows up
// as a plain text mismatch. Another type of exception is not caught here and fails the test by
// itself.
std::string read_error(const json& netlist, const kelv::ModuleData& module)
{
    try {
        kelv::netlist::read_netlist(netlist_test::document_of(netlist).root(), module);
    } catch (const kelv::DesignDataError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ReadNetlist, RejectsWhatItCannotSimulate)
{
    // Each change is applied to a fresh and_cell(), so the cases don't depend on each other or on
    // their order.
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"an unsupported cell type", [](json& n) { n["cells"]["cell"]["type"] = "$div"; },
         "item 'cell': cell type '$div' is not supported"},
        {"a module as a cell", [](json& n) { n["cells"]["cell"]["type"] = "leaf"; },
         "item 'cell': is an instance of 'leaf'; instances belong in 'instances'"},
        {"a long cell type", [](json& n) { n["cells"]["cell"]["type"] = "$" + std::string(300, 't'); },
         "item 'cell': cell type '$" + std::string(255, 't') + "...' (301 bytes) is not supported"},
        {"an unknown parameter", [](json& n) { n["cells"]["cell"]["parameters"]["Y_WIDHT"] = 2; },
         "item 'cell': unknown parameter 'Y_WIDHT'"},
        {"a missing parameter",
         [](json& n) {
             // Replaces the whole cell, with no parameters at all. WIDTH is absent too, but a
             // width may be left out, so CLK_POLARITY is the one reported.
             n["cells"]["cell"] = {{"type", "$dff"},
                                   {"connections", {{"CLK", {2}}, {"D", {4, 5}}, {"Q", {6, 7}}}}};
         },
         "item 'cell': missing parameter 'CLK_POLARITY'"},
        {"a flag that is no flag", [](json& n) { n["cells"]["cell"]["parameters"]["A_SIGNED"] = 2; },
         "item 'cell': parameter 'A_SIGNED' is neither 0 nor 1"},
        {"a width with unknown bits", [](json& n) { n["cells"]["cell"]["parameters"]["A_WIDTH"] = "0x"; },
         "item 'cell': parameter 'A_WIDTH' has unknown bits"},
        {"a missing connection", [](json& n) { n["cells"]["cell"]["connections"].erase("B"); },
         "item 'cell': missing connection 'B'"},
        {"an unknown connection", [](json& n) { n["cells"]["cell"]["connections"]["C"] = json::array({2}); },
         "item 'cell': unknown connection 'C'"},
        {"a connection of the wrong width",
         [](json& n) {
             n["cells"]["cell"]["connections"]["A"] = {2, 3, 4};
         },
         "item 'cell': connection 'A' has 3 bits, not 2"},
        {"a run of the wrong width",
         [](json& n) {
             // One run of three bits from bit 2, the compact spelling of the case above; it must
             // give the same message.
             n["cells"]["cell"]["connections"]["A"] = {{2, 3}};
         },
         "item 'cell': connection 'A' has 3 bits, not 2"},
        {"no bits where the width is left out",
         [](json& n) {
             // Without A_WIDTH the connection itself sets the width, so an empty list has to fail
             // the range check instead of a comparison of widths.
             n["cells"]["cell"]["parameters"].erase("A_WIDTH");
             n["cells"]["cell"]["connections"]["A"] = json::array();
         },
         "item 'cell': connection 'A' has 0 bits, out of range 1 to 65536"},
        {"a run that is no run",
         [](json& n) {
             // A run needs a count of at least 1.
             n["cells"]["cell"]["connections"]["A"] = {2, {3, 0}};
         },
         "item 'cell': connection 'A' holds [3,0], which is no run of bits"},
        {"a run past the last wire bit",
         [](json& n) {
             // The first bit is 2^31 - 1, so the second would be 2147483648, beyond a signed
             // 32-bit number.
             n["cells"]["cell"]["connections"]["A"] = {{2147483647, 2}};
         },
         "item 'cell': connection 'A' holds [2147483647,2], which is no run of bits"},
        {"a bit that is no bit",
         [](json& n) {
             n["cells"]["cell"]["connections"]["A"] = {2, "q"};
         },
         "item 'cell': connection 'A' holds \"q\", which is no bit"},
        {"a list in a list in a run",
         [](json& n) {
             // The message shortens the inner list to [...], so deep nesting in the input does not
             // lengthen it.
             n["cells"]["cell"]["connections"]["A"] = {2, {{{3}}, 1}};
         },
         "item 'cell': connection 'A' holds [[...],1], which is no run of bits"},
        {"more connected bits than the limit in all",
         [](json& n) {
             // 1 << 20 is 1048576, exactly the limit, so further connected bits take the total
             // over it. The run is also wider than the 65536 bits one connection may have, yet the
             // total is what must be reported.
             n["cells"]["cell"]["parameters"].erase("A_WIDTH");
             n["cells"]["cell"]["connections"]["A"] = {{2, 1 << 20}};
         },
         "item 'cell': over the limit of 1048576 bits of netlist connections in all"},
        {"a dangling input",
         [](json& n) {
             n["cells"]["cell"]["connections"]["B"] = {4, 99};
         },
         "item 'cell': connection 'B' bit 1 is connected to nothing"},
        {"an output bit driven twice", [](json& n) { n["cells"]["other"] = not_cell({2}, {7}); },
         "item 'other': connection 'Y' bit 0 is driven by 'cell' too"},
        {"a cell driving an input",
         [](json& n) {
             // Bit 3 is bit 1 of input A, so the cell would drive a bit that already comes from
             // outside.
             n["cells"]["cell"]["connections"]["Y"] = {3, 7};
         },
         "item 'cell': connection 'Y' bit 0 drives input 'A'"},
        {"an output port without a driver",
         [](json& n) {
             n["ports"]["Z"] = {{"direction", "output"}, {"bits", {42}}};
         },
         "item 'Z': bit 0 has no driver"},
        {"a combinational loop",
         [](json& n) {
             // ring1 reads bit 40 and drives 41, ring2 the reverse, so neither can be computed
             // before the other.
             n["cells"]["ring1"] = not_cell({40}, {41});
             n["cells"]["ring2"] = not_cell({41}, {40});
         },
         "item 'ring1': is part of a combinational loop"},
        {"a clocked read port",
         [](json& n) {
             // RD_CLK_ENABLE is 1 for the single read port. The connections can stay empty because
             // this error must come before any complaint about them.
             n["cells"]["memory"] = json::parse(R"({"type": "$mem_v2", "parameters": {
               "SIZE": 2, "WIDTH": 1, "ABITS": 1, "OFFSET": 0, "INIT": "xx", "RD_PORTS": 1, "WR_PORTS": 0,
               "RD_CLK_ENABLE": 1, "RD_WIDE_CONTINUATION": 0, "WR_WIDE_CONTINUATION": 0, "WR_CLK_ENABLE": 0,
               "WR_CLK_POLARITY": 0}, "connections": {}})");
         },
         "item 'memory': clocked read ports are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json netlist = and_cell();
        c.change(netlist);
        // The module is derived from the changed netlist, so a port added by a case, such as Z,
        // has its item and only the intended error remains.
        EXPECT_EQ(read_error(netlist, netlist_test::module_of(netlist)), "test.didat: " + c.message);
    }
}

TEST(ReadNetlist, NeedsItsPortsToBeThePortItems)
{
    const json netlist = and_cell();
    kelv::ModuleData narrow = netlist_test::module_of(netlist);
    // The ports are checked in both directions: first an item narrower than its port, then an item
    // that no port matches.
    narrow.items[0].width = 1;
    EXPECT_EQ(read_error(netlist, narrow), "test.didat: item 'A': has 2 bits, its item 1");
    kelv::ModuleData extra = netlist_test::module_of(netlist);
    kelv::Item& w = extra.items.emplace_back();
    w.name = "W";
    w.kind = kelv::ItemKind::net;
    w.width = 1;
    w.port = kelv::PortDirection::input;
    EXPECT_EQ(read_error(netlist, extra), "test.didat: item 'W': is a port item but no port of the netlist");
}

TEST(ReadNetlist, NeedsTheWiresThatInstancesConnectTo)
{
    json netlist = and_cell();
    kelv::ModuleData module = netlist_test::module_of(netlist);
    // Y is a port and can be connected to, but nothing in the netlist is named w yet.
    module.instances.push_back({"child", "test_leaf", {{"in", "Y"}, {"out", "w"}}});
    EXPECT_EQ(read_error(netlist, module),
              "test.didat: item 'child': port 'out' connects to 'w', which is no wire");
    // Now w exists, but its bit 0 is net bit 3, which input A already holds as its bit 1. A net
    // bit may belong to one signal only. The module is kept from before, with its instance.
    netlist["netnames"]["w"] = {{"bits", {3, 50}}};
    EXPECT_EQ(read_error(netlist, module), "test.didat: item 'w': bit 0 is bit 1 of 'A' too");
}

}  // namespace
