// netlist_didat: the build step that completes a netlist module's stub from
// Yosys's output, with its port items, its instances and its netlist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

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
        write("leaf.json",
              {{"format", "kelvengine-didat"}, {"version", 1}, {"name", "work_leaf"}, {"module", "leaf"}});
    }
    ~NetlistDidat() override { fs::remove_all(dir_); }

    // top: input a, output y[1:0]; a cell `child` of module leaf; a wire w.
    static json yosys_output()
    {
        return json::parse(R"({"modules": {"top": {
          "attributes": {"top": 1},
          "ports": {"a": {"direction": "input", "bits": [2]}, "y": {"direction": "output", "bits": [3, 4]}},
          "cells": {
            "child": {"type": "leaf", "parameters": {}, "connections": {"i": [2], "o": [5]}},
            "inv": {"type": "$not", "attributes": {"src": "top.v:3"},
                    "port_directions": {"A": "input", "Y": "output"},
                    "parameters": {"A_SIGNED": 0, "A_WIDTH": 1, "Y_WIDTH": 2},
                    "connections": {"A": [5], "Y": [3, 4]}}},
          "netnames": {"a": {"bits": [2], "attributes": {"src": "top.v:1"}},
                       "y": {"bits": [3, 4]}, "w": {"hide_name": 0, "bits": [5]}}}}})");
    }

    void write(const std::string& name, const json& content) { std::ofstream(path(name)) << content.dump(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the tool on yosys.json; its exit status and standard error.
    std::pair<int, std::string> run(const json& yosys)
    {
        write("yosys.json", yosys);
        const std::string command = std::string(NETLIST_DIDAT) + " " + path("stub.json") + " " +
                                    path("yosys.json") + " " + path("out.didat") + " " + path("leaf.json") +
                                    " 2> " + path("errors.txt");
        const int status = std::system(command.c_str());
        std::stringstream errors;
        errors << std::ifstream(path("errors.txt")).rdbuf();
        return {status, errors.str()};
    }

    fs::path dir_;
};

TEST_F(NetlistDidat, AddsPortItemsInstancesAndTheNetlist)
{
    ASSERT_EQ(run(yosys_output()).first, 0);
    const json didat = json::parse(std::ifstream(path("out.didat")));
    EXPECT_EQ(didat["name"], "work_top");
    EXPECT_EQ(didat["items"], json::parse(R"([
      {"kind": "net", "name": "a", "width": 1, "port": "input"},
      {"kind": "net", "name": "y", "width": 2, "port": "output"}])"));
    EXPECT_EQ(didat["instances"], json::parse(R"([
      {"name": "child", "module": "work_leaf", "ports": {"i": "a", "o": "w"}}])"));
    const json& netlist = didat["netlist"];
    EXPECT_EQ(netlist["ports"], yosys_output()["modules"]["top"]["ports"]);
    ASSERT_EQ(netlist["cells"].size(), 1u) << "only the $ cells";
    EXPECT_EQ(netlist["cells"]["inv"], json::parse(R"({"type": "$not",
      "parameters": {"A_SIGNED": 0, "A_WIDTH": 1, "Y_WIDTH": 2},
      "connections": {"A": [5], "Y": [3, 4]}})")) << "without attributes and port directions";
    EXPECT_EQ(netlist["netnames"], json::parse(R"({"w": {"bits": [5]}})")) << "only the wires instances connect to";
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
        yosys["modules"]["top"][json::json_pointer(c.pointer)] = c.value;
        const auto [status, errors] = run(yosys);
        EXPECT_NE(status, 0);
        EXPECT_EQ(errors, path("yosys.json") + c.message + "\n");
    }
}

}  // namespace
