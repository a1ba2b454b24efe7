// Bad design data of a netlist module stops the program before the run: one
// line on standard error that names the file and the cell, exit status 1,
// no report.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "program_run.h"

namespace {

using nlohmann::json;
using robustness::core_file;

// The names of the cells of `type`, in name order.
std::vector<std::string> cells_of(const json& cells, const std::string& type)
{
    std::vector<std::string> names;
    for (const auto& [name, cell] : cells.items())
        if (cell["type"] == type) names.push_back(name);
    return names;
}

// `bits` with each run [first, count] written out bit by bit, so that a
// test may change one bit.
json bit_by_bit(const json& bits)
{
    json out = json::array();
    for (const json& entry : bits) {
        if (!entry.is_array()) {
            out.push_back(entry);
            continue;
        }
        for (int k = 0; k < entry[1].get<int>(); ++k)
            out.push_back(entry[0].is_number() ? json(entry[0].get<int>() + k) : entry[0]);
    }
    return out;
}

// A copy of the program's design data in a fresh folder, and its core's.
class BadNetlist : public testing::Test {
protected:
    void SetUp() override { std::ifstream(copy_.folder() / core_file) >> core_; }

    robustness::DesignCopy copy_;
    json core_;
};

TEST_F(BadNetlist, StopsTheProgramWithOneLineNamingTheFileAndTheCell)
{
    struct Case {
        const char* what;
        // Spoils the cells; returns the message after the file name.
        std::function<std::string(json& cells)> spoil;
    };
    const Case cases[] = {
        {"an unsupported cell",
         [](json& cells) {
             const std::string cell = cells_of(cells, "$add").front();
             cells[cell]["type"] = "$fsm";
             return "item '" + cell + "': cell type '$fsm' is not supported";
         }},
        {"a dangling connection",
         [](json& cells) {
             const std::string cell = cells_of(cells, "$add").front();
             json& b = cells[cell]["connections"]["B"];
             b = bit_by_bit(b);
             b[0] = 1000000;
             return "item '" + cell + "': connection 'B' bit 0 is connected to nothing";
         }},
        {"a bit driven twice",
         [](json& cells) {
             const std::vector<std::string> adders = cells_of(cells, "$add");
             json& y = cells[adders[1]]["connections"]["Y"];
             y = bit_by_bit(y);
             y[0] = bit_by_bit(cells[adders[0]]["connections"]["Y"])[0];
             return "item '" + adders[1] + "': connection 'Y' bit 0 is driven by '" + adders[0] +
                    "' too";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json core = core_;
        const std::string message = c.spoil(core["netlist"]["cells"]);
        std::ofstream(copy_.folder() / core_file) << core;

        const robustness::ProgramRun run = robustness::run_program(copy_.folder().string());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kelvengine: " + core_file + ": " + message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
