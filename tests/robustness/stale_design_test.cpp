// The testbench's design data edited after the build no longer fits the
// module code built with it: the program refuses it with one line naming the
// file, exit status 1 and no report, instead of running with records or
// process slots that are not there.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "program_run.h"

namespace {

using nlohmann::json;

const std::string testbench_file =
    robustness::design_folder + "/m_00000000002676194604_0592816393.didat";  // alu_test

TEST(StaleDesignData, IsRefusedBeforeTheRunWithOneLine)
{
    const std::string stale =
        "no longer matches the program it was built for (its items do not give its "
        "'layout_digest')";
    struct Case {
        const char* what;
        std::function<void(json& doc)> edit;
        std::string message;  // after the file name
    };
    const Case cases[] = {
        {"the last item dropped", [](json& doc) { doc["items"].erase(doc["items"].size() - 1); },
         stale},
        {"one process item too many",
         [](json& doc) { doc["items"].push_back({{"kind", "process"}, {"name", "extra"}}); },
         stale},
        {"a table's element width widened",
         [](json& doc) {
             for (json& item : doc["items"])
                 if (item["name"] == "recv_header") item["width"] = 64;
         },
         stale},
        {"the source in place of the built file",
         [](json& doc) { doc.erase("layout_digest"); },
         "has no field 'layout_digest', which a module with a process or task table needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const robustness::DesignCopy copy;
        json doc;
        std::ifstream(copy.folder() / testbench_file) >> doc;
        c.edit(doc);
        std::ofstream(copy.folder() / testbench_file) << doc;

        const robustness::ProgramRun run = robustness::run_program(copy.folder().string());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kelvengine: " + testbench_file + ": " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
