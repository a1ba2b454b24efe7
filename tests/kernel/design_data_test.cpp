// Bad design data and bad registrations: each stops the run before it starts
// with one line naming the file and the item, and exit status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "layout_digest.h"
#include "sim_run.h"

namespace {

namespace fs = std::filesystem;

void noop(kiv_instance*) {}
int32_t noop_task(kiv_instance*, kiv_invocation*) { return 0; }
// Four slots cover the largest module built here, which has two process items (the "a process
// added" case). A new case with more than four needs a longer table.
const kiv_process_fn noop_pe[] = {noop, noop, noop, noop};
const kiv_task_fn noop_se[] = {noop_task, noop_task};

// A design-data document of module `name` with these items (and more fields).
std::string doc(const std::string& name, const std::string& items, const std::string& more = "")
{
    // The name fills both "name" and "module". `more` lands after the closing bracket of the
    // items, so a non-empty one must begin with a comma, as in `, "circuit": {}`.
    return R"({"format": "kelvengine-didat", "version": 1, "name": ")" + name +
           R"(", "module": ")" + name + R"(", "items": [)" + items + "]" + more + "}";
}

// `text` `count` times.
std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int k = 0; k < count; ++k) out += text;
    return out;
}

// `count` array items of 2^26 bits, the most one array may have: a0, a1, ...
std::string largest_arrays(int count)
{
    // One array is 65536 bits times 1024 elements (0 to 1023), which is 67108864 bits or 2^26.
    // Four of them make 268435456, exactly the limit for all storage, so with five it is a4 that
    // goes over it.
    std::string items;
    for (int k = 0; k < count; ++k)
        items += std::string(k ? ", " : "") + R"({"kind": "array", "name": "a)" + std::to_string(k) +
                 R"(", "width": 65536, "range": [0, 1023]})";
    return items;
}

// The cases fill this by position, as in {"top", "", File::absent}, so the order of the fields
// matters and a new field belongs at the end with a default.
struct File {
    // A FIFO, or a file (sparse) one byte larger than a design-data file may be.
    enum Content { text, absent, directory, fifo, oversized };
    // Serves as the registered name and, through path_of, as the file's base name. The name inside
    // `json` is separate, which lets a case make the two disagree.
    std::string module;
    // Written only when `content` is text; the other kinds ignore it.
    std::string json;
    Content content = text;
    bool processes = false;  // register a process table
    bool tasks = false;      // register a task table
    bool stamped = false;    // written with its layout digest, as the build writes it
};

// Takes a copy and returns it changed, so a case can wrap a File in the middle of its initializer.
File with_processes(File f)
{
    f.processes = true;
    return f;
}

// For cases whose error must be something other than a missing digest: a module with a process or
// task table is refused when it has none.
std::vector<File> stamped(std::vector<File> files)
{
    for (File& f : files) f.stamped = true;
    return files;
}

// A row of the tests' tables, run by expect_failure. `expected` leaves out the "kelvengine: "
// prefix and the line end, which are added there.
struct Case {
    const char* name;
    std::vector<File> files;  // registered in this order; the first is the top
    std::string expected;     // the whole line; {dir} stands for the files' folder
};

// Gives each test a scratch folder and turns one Case into files, registrations and a check of the
// exit status and the message.
class DesignDataErrors : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("kelv_design_data_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path_of(const std::string& module) const
    {
        return (dir_ / (module + ".json")).string();
    }

    // Writes the case's files, registers them in order with their tables, takes the first as the
    // top, and compares the status and the notes of the run. The checks are non-fatal, so a
    // failing case does not keep the later ones from running.
    void expect_failure(const Case& c)
    {
        SCOPED_TRACE(c.name);
        // The cases of one test share the folder and mostly the name top.json. Without a fresh
        // folder, the directory left by one case would stand where the next one makes its FIFO,
        // and a case of a missing file could find an old one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const File& f : c.files) {
            // The stream is a temporary, destroyed at the end of the statement, so the text is
            // flushed and the file closed before the run reads it. Stamping happens on the way to
            // the file and leaves `f.json` as it was.
            if (f.content == File::text)
                std::ofstream(path_of(f.module))
                    << (f.stamped ? kelv::stamp_layout_digest(path_of(f.module), f.json) : f.json);
            if (f.content == File::directory) fs::create_directory(path_of(f.module));
            // Nobody opens the other end, so a plain blocking open for reading would wait forever.
            // The case passes only when the kernel finds out the file type without getting stuck
            // there.
            if (f.content == File::fifo) mkfifo(path_of(f.module).c_str(), 0600);
            if (f.content == File::oversized) {
                std::ofstream(path_of(f.module)) << "{}";
                // 4u << 20 is 4194304, the limit quoted in the message, so 4194305 is the smallest
                // size that must be refused. Growing the file by resizing avoids writing 4 MiB.
                fs::resize_file(path_of(f.module), (4u << 20) + 1);
            }
        }
        const kelv_test::RunResult run = kelv_test::run_design([&] {
            for (const File& f : c.files) {
                // The table calls take no module name, so they have to follow the registration of
                // their own module and come before that of the next.
                kiv_register_didat(f.module.c_str(), path_of(f.module).c_str());
                if (f.processes) kiv_register_executes(noop_pe);
                if (f.tasks) kiv_register_subprogram_executes(noop_se);
            }
            // `files` must not be empty, since front() of an empty vector is undefined.
            kiv_register_tops(c.files.front().module.c_str());
        });
        std::string expected = c.expected;
        // Only the first {dir} is replaced, and 5 is the length of that marker. Messages about no
        // particular file have no marker and pass unchanged.
        if (const auto at = expected.find("{dir}"); at != std::string::npos)
            expected.replace(at, 5, dir_.string());
        EXPECT_EQ(run.status, 1);
        // Compares the first line with its line end. If the notes hold no line end, npos + 1 wraps
        // to 0, the substring is empty and the comparison fails as it should.
        EXPECT_EQ(run.notes.substr(0, run.notes.find('\n') + 1), "kelvengine: " + expected + "\n");
        // Exactly one line end in all: a second message after the right one also fails the case.
        EXPECT_EQ(std::count(run.notes.begin(), run.notes.end(), '\n'), 1) << run.notes;
    }

    fs::path dir_;
};

TEST_F(DesignDataErrors, UnreadableOrMalformedFile)
{
    // Left open without its closing brace, for each case to finish. It is 75 bytes long, and `,
    // "items": [` adds 12, which gives the offset 87 in the truncated case. Changing this text
    // moves that offset.
    const std::string head =
        R"({"format": "kelvengine-didat", "version": 1, "name": "top", "module": "top")";
    // The two nesting cases sit on either side of the limit. The root object is level 1, so 63
    // brackets reach level 64 and parse, and the complaint is then that item 0 is no object; 64
    // brackets reach level 65, whose place is 'items' followed by 63 times '/0'. The format and
    // version cases leave out the name and the items, so they also fix that those two fields are
    // checked first.
    const Case cases[] = {
        {"missing",
         {{"top", "", File::absent}},
         "{dir}/top.json: cannot open file: No such file or directory"},
        {"directory", {{"top", "", File::directory}}, "{dir}/top.json: is a directory, not a file"},
        {"FIFO", {{"top", "", File::fifo}}, "{dir}/top.json: is not a regular file"},
        {"larger than the limit",
         {{"top", "", File::oversized}},
         "{dir}/top.json: is larger than the limit of 4194304 bytes"},
        {"empty", {{"top", " \n"}}, "{dir}/top.json: empty file"},
        {"truncated",
         {{"top", head + ", \"items\": ["}},
         "{dir}/top.json: malformed JSON: the text ends at offset 87, where a value should be"},
        {"syntax",
         {{"top", R"({"format": kelvengine})"}},
         "{dir}/top.json: malformed JSON: 'kelvengine' at offset 11, where a value should be"},
        {"a long token",
         {{"top", R"({"format": ")" + std::string(300, 'k')}},
         "{dir}/top.json: malformed JSON: the string at offset 11 has no closing quote"},
        {"ill-formed UTF-8",
         {{"top", "{\"format\": \"ab\xff\"}"}},
         "{dir}/top.json: malformed JSON: ill-formed UTF-8 byte '\\xff' in a string at offset 14"},
        {"a NUL byte after the document",
         {{"top", doc("top", "") + std::string("\0{}", 3)}},
         "{dir}/top.json: malformed JSON: a NUL byte at offset " + std::to_string(doc("top", "").size())},
        {"a second document",
         {{"top", doc("top", "") + "{}"}},
         "{dir}/top.json: malformed JSON: '{' at offset " + std::to_string(doc("top", "").size()) +
             ", where the text should end"},
        {"nested 64 deep",
         {{"top", head + ", \"items\": " + std::string(63, '[') + std::string(63, ']') + "}"}},
         "{dir}/top.json: item '#0': not an object"},
        {"nested 65 deep",
         {{"top", head + ", \"items\": " + std::string(64, '[') + std::string(64, ']') + "}"}},
         "{dir}/top.json: at 'items" + repeated("/0", 63) + "': nesting deeper than 64 levels"},
        {"a key twice",
         {{"top", R"({"format": "kelvengine-didat", "version": 1, "version": 1})"}},
         "{dir}/top.json: key 'version' given twice"},
        {"number too large",
         {{"top", R"({"format": "kelvengine-didat", "version": 1e400})"}},
         "{dir}/top.json: malformed JSON: number '1e400' at offset 42 is beyond the range of a double"},
        {"not an object", {{"top", "[1, 2]"}}, "{dir}/top.json: not a JSON object"},
        {"format",
         {{"top", R"({"format": "other", "version": 1})"}},
         "{dir}/top.json: format 'other' is not 'kelvengine-didat'"},
        {"version",
         {{"top", R"({"format": "kelvengine-didat", "version": 2})"}},
         "{dir}/top.json: version 2 is not 1"},
        {"registered name",
         {{"top", doc("other", "")}},
         "{dir}/top.json: names module 'other' but is registered as 'top'"},
        {"no items", {{"top", head + "}"}}, "{dir}/top.json: missing list 'items'"},
        {"unknown field",
         {{"top", doc("top", "", R"(, "circuit": {})")}},
         "{dir}/top.json: unknown field 'circuit'"},
    };
    for (const Case& c : cases) expect_failure(c);
}

TEST_F(DesignDataErrors, BadItem)
{
    // One module with no tables and no digest, so the item itself is the only thing wrong.
    const auto item = [](const std::string& items) {
        return std::vector<File>{{"top", doc("top", items)}};
    };
    const Case cases[] = {
        {"unknown kind", item(R"({"kind": "wire", "name": "w"})"),
         "{dir}/top.json: item 'w': unknown kind 'wire'"},
        {"declared twice",
         item(R"({"kind": "counter", "name": "c"}, {"kind": "counter", "name": "c"})"),
         "{dir}/top.json: item 'c': declared twice"},
        {"missing width", item(R"({"kind": "variable", "name": "v"})"),
         "{dir}/top.json: item 'v': missing field 'width'"},
        {"width not a number", item(R"({"kind": "variable", "name": "v", "width": "8"})"),
         "{dir}/top.json: item 'v': field 'width' is not an integer"},
        {"width 0", item(R"({"kind": "net", "name": "n", "width": 0})"),
         "{dir}/top.json: item 'n': width 0 is out of range 1 to 65536"},
        {"width too large", item(R"({"kind": "net", "name": "n", "width": 70000})"),
         "{dir}/top.json: item 'n': width 70000 is out of range 1 to 65536"},
        {"unknown field", item(R"({"kind": "net", "name": "n", "width": 1, "widht": 2})"),
         "{dir}/top.json: item 'n': unknown field 'widht'"},
        {"control characters in a name",
         item(R"({"kind": "net", "name": "n", "width": 1, "a\nb\u0000": 2})"),
         "{dir}/top.json: item 'n': unknown field 'a\\x0ab\\x00'"},
        {"bytes outside ASCII and a backslash in a name",
         item(R"({"kind": "caf\u00e9\\", "name": "n"})"),
         "{dir}/top.json: item 'n': unknown kind 'caf\\xc3\\xa9\\x5c'"},
        {"a long name",
         item(R"({"kind": "net", "name": "n", "width": 1, ")" + std::string(300, 'k') + R"(": 2})"),
         "{dir}/top.json: item 'n': unknown field '" + std::string(256, 'k') + "...' (300 bytes)"},
        {"a key twice", item(R"({"kind": "net", "name": "n", "width": 1, "width": 2})"),
         "{dir}/top.json: at 'items/0': key 'width' given twice"},
        {"bad port", item(R"({"kind": "net", "name": "n", "width": 1, "port": "inout"})"),
         "{dir}/top.json: item 'n': field 'port' is neither \"input\" nor \"output\""},
        {"start value too wide",
         item(R"({"kind": "variable", "name": "v", "width": 4, "init": 16})"),
         "{dir}/top.json: item 'v': start value 16 does not fit in 4 bits"},
        {"start value digit",
         item(R"({"kind": "variable", "name": "v", "width": 4, "init": "01a"})"),
         "{dir}/top.json: item 'v': start value has the digit 'a'; only 0, 1, x, z"},
        {"start value digits",
         item(R"({"kind": "variable", "name": "v", "width": 2, "init": "0x1"})"),
         "{dir}/top.json: item 'v': start value has 3 digits, more than the width 2"},
        {"range", item(R"({"kind": "array", "name": "mem", "width": 8, "range": [0]})"),
         "{dir}/top.json: item 'mem': field 'range' is not [left, right]"},
        {"range bound", item(R"({"kind": "array", "name": "mem", "width": 1, "range": [0, 4294967296]})"),
         "{dir}/top.json: item 'mem': range bound out of the 32-bit range"},
        {"array too large",
         item(R"({"kind": "array", "name": "mem", "width": 65536, "range": [0, 2047]})"),
         "{dir}/top.json: item 'mem': array of 134217728 bits is larger than 67108864"},
        {"more storage than the limit in all", item(largest_arrays(5)),
         "{dir}/top.json: item 'a4': over the limit of 268435456 bits of storage in all"},
    };
    for (const Case& c : cases) expect_failure(c);
}

std::string event(const std::string& process, const std::string& on)
{
    // The item is always called e, which the expected messages rely on. `on` is the inside of the
    // list: triggers joined by commas, or "" for an empty list.
    return R"({"kind": "event", "name": "e", "process": ")" + process + R"(", "on": [)" + on + "]}";
}

std::string trigger(const std::string& signal, const std::string& edge)
{
    return R"({"signal": ")" + signal + R"(", "edge": ")" + edge + R"("})";
}

std::string driver(const std::string& name, const std::string& net)
{
    return R"({"kind": "driver", "name": ")" + name + R"(", "net": ")" + net + R"("})";
}

TEST_F(DesignDataErrors, ReferenceToAMissingOrWrongItem)
{
    // A process p, a variable v, a net n and an array mem, then `items`.
    const auto module = [](const std::string& items) {
        // Ends with a comma, so `items` must hold at least one item. The line breaks inside the
        // raw string are plain JSON white space.
        const std::string head = R"({"kind": "process", "name": "p"},
            {"kind": "variable", "name": "v", "width": 1}, {"kind": "net", "name": "n", "width": 1},
            {"kind": "array", "name": "mem", "width": 1, "range": [0, 3]}, )";
        // The table goes with process p, because a process without one is an error of its own.
        return std::vector<File>{with_processes({"top", doc("top", head + items)})};
    };
    // A process is an item but has no value to wait on, so this tests the kind of the item named
    // and not whether it exists.
    const std::string wait_point_on_p =
        R"({"kind": "task", "name": "t", "wait_points": [{"on": [)" + trigger("p", "change") +
        "]}]}";
    // All but the last row have a process table and no digest, and the wait point row also has a
    // task without a task table, yet each expects the bad reference: reference errors are reported
    // ahead of those. Two drivers on one net show up as the design is put together, with names
    // such as 'top.n', so that row is stamped to keep a missing digest from being reported
    // instead.
    const Case cases[] = {
        {"event: no process", module(event("q", trigger("v", "change"))),
         "{dir}/top.json: item 'e': field 'process' names 'q', which is no item"},
        {"event: not a process", module(event("v", trigger("v", "change"))),
         "{dir}/top.json: item 'e': field 'process' names 'v', which is not a process"},
        {"event: empty on", module(event("p", "")),
         "{dir}/top.json: item 'e': field 'on' is not a non-empty list"},
        {"event: no signal", module(event("p", trigger("s", "change"))),
         "{dir}/top.json: item 'e': field 'signal' names 's', which is no item"},
        {"event: bad edge", module(event("p", trigger("v", "rising"))),
         "{dir}/top.json: item 'e': edge 'rising' is none of posedge, negedge, change"},
        {"event: edge of an array", module(event("p", trigger("mem", "posedge"))),
         "{dir}/top.json: item 'e': edge 'posedge' of array 'mem'; an array has only 'change'"},
        {"driver: no net", module(driver("d", "w")),
         "{dir}/top.json: item 'd': field 'net' names 'w', which is no item"},
        {"driver: of a variable", module(driver("d", "v")),
         "{dir}/top.json: item 'd': field 'net' names 'v', which is not a net"},
        {"task: wait point signal", module(wait_point_on_p),
         "{dir}/top.json: item 't': field 'signal' names 'p', which is not a variable, net or "
         "array"},
        {"two drivers", stamped(module(driver("d1", "n") + ", " + driver("d2", "n"))),
         "{dir}/top.json: item 'd2': drives net 'top.n', which 'top.d1' drives already"},
    };
    for (const Case& c : cases) expect_failure(c);
}

TEST_F(DesignDataErrors, BadInstance)
{
    // A module top with the nets n (4 bits) and b (1 bit), `extra` items and `instance`.
    const auto parent = [](const std::string& instance, const std::string& extra = "") {
        // n matches the 4-bit ports of the child and b does not, which gives the width case its
        // mismatch.
        const std::string nets =
            R"({"kind": "net", "name": "n", "width": 4}, {"kind": "net", "name": "b", "width": 1})";
        return File{"top", doc("top", nets + extra, R"(, "instances": [)" + instance + "]")};
    };
    // Has a comma at both ends, so it fits only between two other items.
    const std::string process = R"(, {"kind": "process", "name": "p"}, )";
    const std::string child_ports = R"({"kind": "net", "name": "in", "width": 4, "port": "input"},
        {"kind": "net", "name": "out", "width": 4, "port": "output"})";
    const File child{"child", doc("child", child_ports)};
    // Drives its own output port. When the parent connects that port to n, this driver ends up on
    // the parent's net.
    const File driving_child = with_processes(
        {"child", doc("child", child_ports + process + driver("out_driver", "out"))});
    // 300 instances u0, u1, ... of a module of 1000 items: more records than
    // the limit of 2^18 from the 263rd on.
    std::string counters, instances;
    // A thousand of the smallest items, so that each instance of the module adds 1000 records.
    for (int k = 0; k < 1000; ++k)
        counters += std::string(k ? ", " : "") + R"({"kind": "counter", "name": "c)" + std::to_string(k) + R"("})";
    // u0 to u261 make 262000 records, still under 262144 with the two nets of the top added; u262
    // brings them to 263000. Counting from 0 is why the 263rd instance is named u262.
    for (int k = 0; k < 300; ++k)
        instances += std::string(k ? ", " : "") + R"({"name": "u)" + std::to_string(k) + R"(", "module": "many"})";
    // An error in a connection is reported in the parent's file, under the instance's name, while
    // one in an item of the child names the child's file. The "name used twice" row gives an
    // instance the name of net n: items and instances share one set of names. In the row of two
    // drivers through a port, top.d comes first, so the child's driver is the one refused, and the
    // net appears under its parent's name.
    const Case cases[] = {
        {"unknown module",
         {parent(R"({"name": "u", "module": "ghost"})"), child},
         "{dir}/top.json: item 'u': module 'ghost' is not registered"},
        {"no such port",
         {parent(R"({"name": "u", "module": "child", "ports": {"x": "n"}})"), child},
         "{dir}/top.json: item 'u': module 'child' has no port 'x'"},
        {"missing signal",
         {parent(R"({"name": "u", "module": "child", "ports": {"in": "nope"}})"), child},
         "{dir}/top.json: item 'u': port 'in' connects to 'nope', which is no variable or net"},
        {"width",
         {parent(R"({"name": "u", "module": "child", "ports": {"in": "b"}})"), child},
         "{dir}/top.json: item 'u': port 'in' is 4 bits wide but 'b' is 1"},
        {"name used twice",
         {parent(R"({"name": "n", "module": "child"})"), child},
         "{dir}/top.json: item 'n': name used twice"},
        {"contains itself",
         {parent(R"({"name": "again", "module": "top"})")},
         "{dir}/top.json: item 'again': module 'top' contains this instance itself"},
        {"two drivers through a port",
         stamped({with_processes(parent(R"({"name": "u", "module": "child", "ports": {"out": "n"}})",
                                        process + driver("d", "n"))),
                  driving_child}),
         "{dir}/child.json: item 'out_driver': drives net 'top.n', which 'top.d' drives already"},
        {"start value of a connected port",
         {parent(R"({"name": "u", "module": "child", "ports": {"in": "n"}})"),
          {"child",
           doc("child",
               R"({"kind": "net", "name": "in", "width": 4, "port": "input", "init": 0})")}},
         "{dir}/child.json: item 'in': a connected port has its parent's start value, not an "
         "'init' of its own"},
        {"more records than the limit in all",
         {parent(instances), {"many", doc("many", counters)}},
         "{dir}/top.json: item 'u262': over the limit of 262144 records in all"},
    };
    for (const Case& c : cases) expect_failure(c);
}

TEST_F(DesignDataErrors, TablesThatDoNotMatchTheItems)
{
    const std::string process = R"({"kind": "process", "name": "p"})";
    const std::string task = R"({"kind": "task", "name": "t"})";
    // The table and the items must agree in both directions. The second row has a table but no
    // digest and still expects the complaint about the table, which therefore comes first.
    const Case cases[] = {
        {"processes without a table",
         {{"top", doc("top", process)}},
         "{dir}/top.json: has 1 process but no process table was registered"},
        {"a table without processes",
         {with_processes({"top", doc("top", "")})},
         "{dir}/top.json: a process table was registered but the module has no process items"},
        {"tasks without a table",
         {{"top", doc("top", task)}},
         "{dir}/top.json: has 1 task but no task table was registered"},
    };
    for (const Case& c : cases) expect_failure(c);
}

// `json` as the build stamps it, then edited by hand: `from` becomes `to`.
std::string stamped_then_edited(const std::string& json, const std::string& from,
                                const std::string& to)
{
    // The digest is computed for the unedited text, and the edit then leaves it in place, now out
    // of date.
    std::string text = kelv::stamp_layout_digest("top.json", json);
    // Finds the first match only, so `from` must be text that stamping leaves as written and that
    // does not occur earlier in the document.
    const std::size_t at = text.find(from);
    // A fatal assertion cannot be used in a function that returns a value, so a missing `from` is
    // recorded as a failure and the text is returned unedited.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(DesignDataErrors, LayoutThatNoLongerMatchesTheModuleCode)
{
    const std::string process = R"({"kind": "process", "name": "p"})";
    const std::string counter = R"({"kind": "counter", "name": "c"})";
    // The counter comes last, with its comma in front, so that dropping ", " + counter leaves a
    // valid list.
    const std::string items =
        process + R"(, {"kind": "array", "name": "mem", "width": 8, "range": [0, 3]}, )" + counter;
    const auto edited = [&](const std::string& from, const std::string& to) {
        return std::vector<File>{
            with_processes({"top", stamped_then_edited(doc("top", items), from, to)})};
    };
    const auto unstamped = [&](const std::string& more) {
        return std::vector<File>{with_processes({"top", doc("top", items, more)})};
    };
    File tasks_only{"top", doc("top", R"({"kind": "task", "name": "t"})")};
    // Set by hand, as with_processes covers only the process table.
    tasks_only.tasks = true;
    const std::string stale =
        "{dir}/top.json: no longer matches the program it was built for (its items do not give "
        "its 'layout_digest')";
    const std::string no_digest =
        "{dir}/top.json: has no field 'layout_digest', which a module with a process or task "
        "table needs";
    // The three edits leave documents that are well formed and whose items are valid in
    // themselves, so only the digest can tell that they changed. "0123456789ABCDEF" has the right
    // length and fails for its capital letters alone.
    const Case cases[] = {
        {"last item dropped", edited(", " + counter, ""), stale},
        {"a process added", edited(process, process + R"(, {"kind": "process", "name": "p2"})"),
         stale},
        {"element width widened", edited(R"("width": 8)", R"("width": 64)"), stale},
        {"digest not a string", unstamped(R"(, "layout_digest": 12)"),
         "{dir}/top.json: field 'layout_digest' is not a string"},
        {"digest not hexadecimal", unstamped(R"(, "layout_digest": "0123456789ABCDEF")"),
         "{dir}/top.json: field 'layout_digest' is not 16 lowercase hexadecimal digits"},
        {"no digest with a process table", unstamped(""), no_digest},
        {"no digest with a task table", {tasks_only}, no_digest},
    };
    for (const Case& c : cases) expect_failure(c);
}

TEST(RegistrationErrors, ReportedByTheRunWithoutStartingIt)
{
    // Hides the Case of the files' tests: these errors come from the registration calls
    // themselves, so a row holds the calls to make and no files.
    struct Case {
        const char* name;
        std::function<void()> registration;
        std::string expected;
    };
    // A design file of the test suite, so that in the "twice" row the repeated registration is the
    // only fault of the two calls.
    const std::string quiet = kelv_test::design_file("quiet.json");
    // Registration calls return no error to the caller; the run reports it. The "table first" and
    // "twice" rows register no top and still expect their own message, so an error made while
    // registering is reported ahead of a missing top.
    const Case cases[] = {
        {"no top", [] {}, "no top-level module registered"},
        {"unknown top", [] { kiv_register_tops("ghost"); },
         "top-level module 'ghost' has no registered design data"},
        {"precision",
         [] {
             // Below the lowest accepted exponent, -12. The top "x" is unknown as well, so the row
             // also fixes that the precision is the error reported.
             kiv_register_min_prec_unit(-15);
             kiv_register_tops("x");
         },
         "time precision 10^-15 s is not supported (10^-12 to 10^0 s)"},
        {"table first", [] { kiv_register_executes(noop_pe); },
         "process table registered before any design data"},
        {"twice",
         [&] {
             kiv_register_didat("test_quiet", quiet.c_str());
             kiv_register_didat("test_quiet", quiet.c_str());
         },
         "module 'test_quiet' registered twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kelv_test::RunResult run = kelv_test::run_design(c.registration);
        EXPECT_EQ(run.status, 1);
        // Compares the whole of the notes, so anything printed beside the one line fails the case.
        EXPECT_EQ(run.notes, "kelvengine: " + c.expected + "\n");
    }
}

}  // namespace
