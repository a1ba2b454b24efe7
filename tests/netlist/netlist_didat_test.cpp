// netlist_didat: the build step that completes a netlist module's stub from
// Yosys's output, with its port items, its instances and its netlist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bench.h"
#include "netlist/read_netlist.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Each pair becomes a two-element array, value word first, so two constants compare equal only
// when their unknown bits match as well as their values.
json pairs(const std::vector<kiv_pair>& value)
{
    json out = json::array();
    for (const kiv_pair& p : value) out.push_back({p.value, p.unknown});
    return out;
}

// The form goes in beside the bits: two connections that carry the same segments but were classed
// differently do not compare equal.
json describe(const kelv::netlist::Connection& c)
{
    json segments = json::array();
    for (const kelv::netlist::Segment& s : c.segments)
        segments.push_back({s.signal, s.offset, s.at, s.count});
    return {c.width, pairs(c.constant), segments, static_cast<int>(c.form)};
}

// Everything a plan holds, to compare two.
std::string describe(const kelv::netlist::Plan& plan)
{
    // Everything goes into arrays in the plan's own order, so a comparison also fails when
    // signals, memories or cells come in another order. The leading tag keeps the three kinds
    // apart, and the text lets a failed expectation print both plans.
    json out = json::array();
    for (const kelv::netlist::SignalPlan& s : plan.signals)
        out.push_back({"signal", s.name, s.width, s.is_port, s.shared, s.driver});
    for (const kelv::netlist::MemoryPlan& m : plan.memories)
        out.push_back({"memory", m.name, m.size, m.width, m.abits, m.offset, m.read_ports, pairs(m.init)});
    for (const kelv::netlist::CellPlan& c : plan.cells) {
        json inputs = json::array();
        for (const kelv::netlist::Connection& in : c.inputs) inputs.push_back(describe(in));
        out.push_back({"cell", c.name, static_cast<int>(c.kind), static_cast<int>(c.operation),
                       static_cast<int>(c.signedness), c.a_signed, c.b_signed, c.polarity,
                       c.reset_polarity, pairs(c.reset_value), c.memory, inputs, describe(c.output)});
    }
    return out.dump();
}

// Runs the real tool as a separate process on files in a temporary folder. The constructor writes
// the stub and the design data of the one child module; a test passes its Yosys netlist to run()
// and then reads out.didat or the returned error text.
class NetlistDidat : public testing::Test {
protected:
    // A folder of its own: the tests may run at the same time.
    NetlistDidat()
        : dir_(fs::temp_directory_path() / (std::string("kelv_netlist_didat_") +
                                            testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::create_directories(dir_);
        write("stub.json",
              {{"format", "kelvengine-didat"}, {"version", 1}, {"name", "work_top"}, {"module", "top"}});
        // The design name differs from the module name on purpose: an instance of `leaf` must come
        // out as `work_leaf`, which the tool can only learn from this file.
        write("leaf.json",
              {{"format", "kelvengine-didat"}, {"version", 1}, {"name", "work_leaf"}, {"module", "leaf"}});
    }
    ~NetlistDidat() override { fs::remove_all(dir_); }

    // top: input a, output y[1:0]; a cell `child` of module leaf; a wire w.
    static json yosys_output()
    {
        // Bit 5 is the wire w, from the child's output to the inverter's input. `sum` declares
        // Y_WIDTH 5 but connects four bits, and the upper bits of its B are constant x; both
        // matter for the compact form expected below.
        return json::parse(R"({"modules": {"top": {
          "attributes": {"top": 1},
          "ports": {"a": {"direction": "input", "bits": [2]}, "y": {"direction": "output", "bits": [3, 4]}},
          "cells": {
            "child": {"type": "leaf", "parameters": {}, "connections": {"i": [2], "o": [5]}},
            "inv": {"type": "$not", "attributes": {"src": "top.v:3"},
                    "port_directions": {"A": "input", "Y": "output"},
                    "parameters": {"A_SIGNED": 0, "A_WIDTH": 1, "Y_WIDTH": 2},
                    "connections": {"A": [5], "Y": [3, 4]}},
            "pick": {"type": "$mux", "parameters": {"WIDTH": 3},
                     "connections": {"A": ["0", "0", "1"], "B": [7, 8, 9], "S": [2], "Y": [10, 11, 12]}},
            "sum": {"type": "$add", "parameters": {"A_SIGNED": 1, "B_SIGNED": 1, "A_WIDTH": 2, "B_WIDTH": 4,
                                                  "Y_WIDTH": 5},
                    "connections": {"A": [3, 4], "B": [4, 5, "x", "x"], "Y": [13, 14, 15, 16]}}},
          "netnames": {"a": {"bits": [2], "attributes": {"src": "top.v:1"}},
                       "y": {"bits": [3, 4]}, "w": {"hide_name": 0, "bits": [5]}}}}})");
    }

    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before the tool starts.
    void write(const std::string& name, const json& content) { std::ofstream(path(name)) << content.dump(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The same, quoted for the shell.
    std::string arg(const std::string& name) const { return "'" + path(name) + "'"; }

    // Runs the tool on yosys.json; its exit status and standard error.
    std::pair<int, std::string> run(const json& yosys)
    {
        write("yosys.json", yosys);
        // The order is stub, Yosys netlist, output, then the design data of the child module.
        // NETLIST_DIDAT has to be a string literal, as it is joined to its neighbours by the
        // preprocessor's literal concatenation.
        const std::string command = "'" NETLIST_DIDAT "' " + arg("stub.json") + " " + arg("yosys.json") + " " +
                                    arg("out.didat") + " " + arg("leaf.json") + " 2> " + arg("errors.txt");
        // The value std::system returns is platform-dependent in its encoding, so the tests only
        // compare it with 0.
        const int status = std::system(command.c_str());
        std::stringstream errors;
        // With an empty error file this insertion sets the stream's fail bit, but str() still
        // gives the empty string.
        errors << std::ifstream(path("errors.txt")).rdbuf();
        return {status, errors.str()};
    }

    fs::path dir_;
};

TEST_F(NetlistDidat, AddsPortItemsInstancesAndTheNetlist)
{
    // An assertion, not an expectation: without a successful run there may be no out.didat to
    // parse.
    ASSERT_EQ(run(yosys_output()).first, 0);
    const json didat = json::parse(std::ifstream(path("out.didat")));
    EXPECT_EQ(didat["name"], "work_top");
    EXPECT_EQ(didat["items"], json::parse(R"([
      {"kind": "net", "name": "a", "width": 1, "port": "input"},
      {"kind": "net", "name": "y", "width": 2, "port": "output"}])"));
    // Net bits are turned back into names: bit 2 is port a and bit 5 is wire w.
    EXPECT_EQ(didat["instances"], json::parse(R"([
      {"name": "child", "module": "work_leaf", "ports": {"i": "a", "o": "w"}}])"));
    const json& netlist = didat["netlist"];
    EXPECT_EQ(netlist["ports"], json::parse(R"({"a": {"direction": "input", "bits": [2]},
      "y": {"direction": "output", "bits": [[3, 2]]}})"));
    // A run is [first, count], so [3, 4] becomes [[3, 2]], and a repeated constant "0", "0"
    // becomes ["0", 2]; a single bit stays bare. A flag of 0 is dropped while a flag of 1 stays.
    // Y_WIDTH 5 stays in `sum` because its four connected bits would imply 4.
    EXPECT_EQ(netlist["cells"], json::parse(R"({
      "inv": {"type": "$not", "connections": {"A": [5], "Y": [[3, 2]]}},
      "pick": {"type": "$mux",
               "connections": {"A": [["0", 2], "1"], "B": [[7, 3]], "S": [2], "Y": [[10, 3]]}},
      "sum": {"type": "$add", "parameters": {"A_SIGNED": 1, "B_SIGNED": 1, "Y_WIDTH": 5},
              "connections": {"A": [[3, 2]], "B": [[4, 2], ["x", 2]], "Y": [[13, 4]]}}})"))
        << "only the $ cells, without attributes, port directions and the parameters that the connections "
           "imply, consecutive bits as runs";
    EXPECT_EQ(netlist["netnames"], json::parse(R"({"w": {"bits": [5]}})")) << "only the wires instances connect to";
}

// The kernel builds the same plan from the tool's compact form as from Yosys's
// own netlist.
TEST_F(NetlistDidat, WritesWhatTheKernelReadsAsYosysWroteIt)
{
    for (const char* top : {"counter", "memory", "reset_counter"}) {
        SCOPED_TRACE(top);
        const std::string yosys_file = std::string(NETLIST_TEST_DESIGNS) + "/" + top + ".json";
        // Replaces the constructor's stub, since the module named here has to be the one in the
        // Yosys file.
        write("stub.json",
              {{"format", "kelvengine-didat"}, {"version", 1}, {"name", "work_top"}, {"module", top}});
        std::ifstream in(yosys_file);
        ASSERT_EQ(run(json::parse(in)).first, 0);
        const json compact = json::parse(std::ifstream(path("out.didat")))["netlist"];
        const json yosys = netlist_test::yosys_module(yosys_file, top);
        // Both plans are read against this one module, so a difference between them can only come
        // from the netlist's form.
        const kelv::ModuleData module = netlist_test::module_of(yosys);
        EXPECT_EQ(describe(*kelv::netlist::read_netlist(netlist_test::document_of(compact).root(), module)),
                  describe(*kelv::netlist::read_netlist(netlist_test::document_of(yosys).root(), module)));
    }
}

TEST_F(NetlistDidat, RejectsWhatTheKernelCouldNotBuild)
{
    struct Case {
        const char* what;
        const char* pointer;  // a JSON pointer into the module
        json value;
        std::string message;
    };
    const Case cases[] = {
        {"an instance port on part of a wire",
         "/cells/child/connections/o",
         {5, 3},
         ": cell 'child' port 'o': not connected to a whole wire"},
        {"a module without design data", "/cells/child/type", "other",
         ": cell 'child': no design data for module 'other'"},
        {"a start value",
         "/netnames/w/attributes",
         {{"init", "1"}},
         ": netname 'w': start values are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json yosys = yosys_output();
        // Indexing with a JSON pointer creates what is absent, which the start value case needs: w
        // has no attributes in yosys_output(). In the first case, bits 5 and 3 join w with bit 0
        // of y, so no single wire matches the port.
        yosys["modules"]["top"][json::json_pointer(c.pointer)] = c.value;
        const auto [status, errors] = run(yosys);
        EXPECT_NE(status, 0);
        // Compares the whole error output, so a second message or a missing file name fails too.
        EXPECT_EQ(errors, path("yosys.json") + c.message + "\n");
    }
}

}  // namespace
