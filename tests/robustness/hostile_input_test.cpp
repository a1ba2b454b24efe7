// Hostile design data, as a user may hand it to the program: each case stops
// the program before the run with one line that names the file (and the
// item), exit status 1 and no report; no signal, within bounded time and
// memory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace robustness;

std::string text_of(const DesignCopy& copy, const std::string& file)
{
    // Binary mode keeps every byte as stored, so offsets counted in the returned text match
    // offsets in the file.
    std::ifstream in(copy.folder() / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const DesignCopy& copy, const std::string& file, const std::string& text)
{
    // The stream is a temporary that truncates the old file and closes at the end of this
    // statement, so the new text is on disk before the program starts.
    std::ofstream(copy.folder() / file, std::ios::binary) << text;
}

// Changes the document of `file` by `change`.
void edit(const DesignCopy& copy, const std::string& file, const std::function<void(json&)>& change)
{
    // Parsing and dumping also normalises the file: no white space between tokens, and the keys of
    // each object in sorted order.
    json doc = json::parse(text_of(copy, file));
    change(doc);
    write(copy, file, doc.dump());
}

// Adds `count` instances of the module of the document's first instance,
// named <name>0, <name>1, ..., with no port connected.
void add_instances(json& doc, const std::string& name, int count)
{
    // Copied rather than referenced, because push_back may move the elements of the array it came
    // from.
    const json module = doc["instances"][0]["module"];
    for (int k = 0; k < count; ++k) doc["instances"].push_back({{"name", name + std::to_string(k)}, {"module", module}});
}

// Adds `count` arrays of 2^26 bits (the most one array may have), named
// big0, big1, ...
void add_largest_arrays(json& doc, int count)
{
    // One array is 65536 * 1024 = 67108864 bits, which is 2^26.
    for (int k = 0; k < count; ++k)
        doc["items"].push_back(
            {{"kind", "array"}, {"name", "big" + std::to_string(k)}, {"width", 65536}, {"range", {0, 1023}}});
}

// The name of the first cell of `type` in the core's netlist.
std::string first_cell(const json& core, const std::string& type)
{
    for (const auto& [name, cell] : core["netlist"]["cells"].items())
        if (cell["type"] == type) return name;
    return "";
}

struct Case {
    const char* name;
    // Alters the design data; returns a part of the error line after the
    // file's name.
    std::function<std::string(const DesignCopy&)> alter;
    // Held by reference, so the named string must outlive the table.
    const std::string& file;  // the file the error names
    // Used by each case that gives no limits of its own; the tighter ones below make slowness or
    // memory use itself the thing tested.
    RunLimits limits = {10, 512};
    bool needs_address_space_cap = false;
};

// Each case alters its own copy of the design data, runs the program on it, and compares the error
// with the text that the alteration returned. That text is often computed from the data, such as a
// cell's name or a file size, so it need not be kept in step with the design by hand.
TEST(HostileDesignData, StopsTheProgramWithOneLineNamingTheFile)
{
    const Case cases[] = {
        {"a list of bits nested 60000 deep",
         [](const DesignCopy& copy) {
             // A marker string goes in first and is then replaced in the text, 8 characters with
             // its quotes, so the test never has to build or dump a value 60000 levels deep.
             edit(copy, core_file, [&](json& core) {
                 core["netlist"]["cells"][first_cell(core, "$add")]["connections"]["A"] = "nested";
             });
             std::string text = text_of(copy, core_file);
             text.replace(text.find("\"nested\""), 8, std::string(60000, '[') + std::string(60000, ']'));
             write(copy, core_file, text);
             return "nesting deeper than 64 levels";
         },
         core_file},
        {"a FIFO",
         [](const DesignCopy& copy) {
             // The path must be free before mkfifo can create it. Opening a FIFO to read normally
             // blocks until a writer comes, and none does here, so a program that did not check
             // the file type first would hang until its time limit.
             fs::remove(copy.folder() / core_file);
             mkfifo((copy.folder() / core_file).c_str(), 0600);
             return "is not a regular file";
         },
         core_file},
        {"a link to /dev/zero",
         [](const DesignCopy& copy) {
             // /dev/zero never reports an end of file, so reading to the end would never finish.
             fs::remove(copy.folder() / core_file);
             fs::create_symlink("/dev/zero", copy.folder() / core_file);
             return "is not a regular file";
         },
         core_file},
        {"a file past the size limit (sparse)",
         [](const DesignCopy& copy) {
             // Growing the file to 5242880 bytes leaves the document at its start and fills the
             // rest with zeros.
             fs::resize_file(copy.folder() / core_file, 5u << 20);
             return "is larger than the limit of 4194304 bytes";
         },
         core_file},
        {"a NUL byte and garbage after the document",
         [](const DesignCopy& copy) {
             // Taken before the append: the old size is the offset of the first byte added, the
             // NUL.
             const std::size_t size = fs::file_size(copy.folder() / core_file);
             // The length 10 is explicit because the string would otherwise end at its leading NUL
             // and append nothing.
             std::ofstream(copy.folder() / core_file, std::ios::binary | std::ios::app) << std::string("\0}{garbage", 10);
             return "malformed JSON: a NUL byte at offset " + std::to_string(size);
         },
         core_file},
        {"a second document",
         [](const DesignCopy& copy) {
             // The added 1 steps over the newline: after a file of 100 bytes, the newline is at
             // offset 100 and the brace at 101.
             const std::size_t size = fs::file_size(copy.folder() / core_file) + 1;
             std::ofstream(copy.folder() / core_file, std::ios::app) << "\n{}";
             return "'{' at offset " + std::to_string(size) + ", where the text should end";
         },
         core_file},
        {"a key given twice",
         [](const DesignCopy& copy) {
             // A json object cannot hold a key twice, so the duplicate is made in the text. The
             // dump's compact form is what lets the 10-character pattern match.
             std::string text = json::parse(text_of(copy, test_file)).dump();
             text.replace(text.find("\"width\":1}"), 10, "\"width\":1,\"width\":64}");
             write(copy, test_file, text);
             return "at 'items/0': key 'width' given twice";
         },
         test_file},
        {"an unknown cell parameter",
         [](const DesignCopy& copy) {
             std::string cell;
             edit(copy, core_file, [&](json& core) {
                 cell = first_cell(core, "$dff");
                 core["netlist"]["cells"][cell]["parameters"]["CLK_POLARTY"] = 1;
             });
             return "item '" + cell + "': unknown parameter 'CLK_POLARTY'";
         },
         core_file},
        {"100 arrays of the largest size",
         [](const DesignCopy& copy) {
             // Arrays big0 to big2 take 201326592 bits; big3 brings the sum to 268435456, the
             // limit itself, so whatever else is stored puts it over.
             edit(copy, unit_file, [](json& unit) { add_largest_arrays(unit, 100); });
             return "item 'big3': over the limit of 268435456 bits of storage in all";
         },
         unit_file},
        {"instances of instances",
         [](const DesignCopy& copy) {
             // The two additions multiply: 30 more instances in the outer document, each repeating
             // the 30 added to the inner one.
             edit(copy, unit_file, [](json& unit) { add_instances(unit, "core", 30); });
             edit(copy, test_file, [](json& test) { add_instances(test, "unit", 30); });
             return "over the limit of 1048576 bits of netlist connections in all";
         },
         unit_file},
        {"60000 instances in one module",
         [](const DesignCopy& copy) {
             edit(copy, test_file, [](json& test) {
                 // A copy, since the loop grows the array it comes from. At five records an
                 // instance, 60000 of them would make 300000, past the limit.
                 json instance = test["instances"][0];
                 instance["module"] = "work_m_00000000007702519863_3168402957";  // global signals
                 instance.erase("ports");
                 for (int k = 0; k < 60000; ++k) {
                     instance["name"] = "g" + std::to_string(k);
                     test["instances"].push_back(instance);
                 }
             });
             return "over the limit of 262144 records in all";
         },
         test_file},
        {"15 ports of 65536 bits",
         [](const DesignCopy& copy) {
             edit(copy, core_file, [](json& core) {
                 for (int k = 0; k < 15; ++k) {
                     const std::string name = "wide" + std::to_string(k);
                     core["items"].push_back({{"kind", "net"}, {"name", name}, {"width", 65536}, {"port", "output"}});
                     // Each port takes its own run of bit numbers, wide0 from 1000000 and wide1
                     // from 1065536, so no two share a bit and the missing driver is the error
                     // met. All 15 come to 983040 bits.
                     core["netlist"]["ports"][name] = {{"direction", "output"}, {"bits", {{1000000 + k * 65536, 65536}}}};
                 }
             });
             return "item 'wide0': bit 0 has no driver";
         },
         core_file, {3, 512}},  // read in a tenth of a second; a check per pair of bits took seconds
        {"a long instance name repeated in the names below it",
         [](const DesignCopy& copy) {
             // The name is 1048576 bytes long, so sixteen names that contain it already fill the
             // limit of 16777216.
             edit(copy, test_file, [](json& test) { add_instances(test, std::string(1 << 20, 'u'), 1); });
             return "over the limit of 16777216 bytes of names in all";
         },
         core_file},
        {"a key of a megabyte",
         [](const DesignCopy& copy) {
             // The message shows 256 characters and the full length, which keeps the line under
             // the size checked at the end.
             edit(copy, test_file, [](json& test) { test["items"][0][std::string(1 << 20, 'k')] = 1; });
             return "item 'clk': unknown field '" + std::string(256, 'k') + "...' (1048576 bytes)";
         },
         test_file},
        {"bytes outside ASCII and control bytes",
         [](const DesignCopy& copy) {
             // The accented letter is two bytes in UTF-8, c3 and a9; the error line must show them
             // and the control byte as printable escapes.
             edit(copy, test_file, [](json& test) { test["items"][0]["kind"] = "variabl\u00e9\x01"; });
             return "item 'clk': unknown kind 'variabl\\xc3\\xa9\\x01'";
         },
         test_file},
        {"out of memory within the limits",
         [](const DesignCopy& copy) {
             // Three arrays stay under the storage limit that a fourth would break, so here the
             // lowered memory limit has to stop the run.
             edit(copy, unit_file, [](json& unit) { add_largest_arrays(unit, 3); });
             return "out of memory";
         },
         unit_file, {10, 32}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_address_space_cap && !caps_address_space()) continue;  // a sanitizer build
        const DesignCopy copy;
        const std::string error = c.alter(copy);
        const ProgramRun run = run_program(copy.folder().string(), "", Stdout::kept, c.limits);
        // Checked apart from the status, so that a crash is not taken for an orderly exit.
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        const std::string head = "kelvengine: " + c.file + ": ";
        EXPECT_EQ(run.err.compare(0, head.size(), head), 0) << run.err.substr(0, 300);
        EXPECT_NE(run.err.find(error), std::string::npos) << run.err.substr(0, 1000);
        // One newline in all, and that one last, means exactly one complete line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_EQ(run.err.back(), '\n');
        EXPECT_LT(run.err.size(), 1000u);
    }
}

}  // namespace
