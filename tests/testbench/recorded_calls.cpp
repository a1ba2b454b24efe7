/*
 * Turns recorded kernel calls into comparable text and takes such text apart again. line and
 * testbench_line share one prefix and one ending, so the second recognises what the first builds.
 * Both at_edges overloads format through at_edge, so a filtered run and an expected table can be
 * compared string by string.
 */
#include "recorded_calls.h"

#include <cstdio>

#include "testbench_run.h"

namespace recorded_calls {

namespace {

const std::string line_prefix = "set_current_line(";
const std::string testbench_path = std::string(", ") + testbench_run::testbench_source + ")";

std::string at_edge(int edge, const std::string& call)
{
    return std::to_string(edge) + ": " + call;
}

}  // namespace

std::string line(int n) { return line_prefix + std::to_string(n) + testbench_path; }

std::string value(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", v);
    return text;
}

int testbench_line(const std::string& call)
{
    // Both ends must match before std::stoi runs; it stops at the comma, so line(290) gives back
    // 290.
    if (!call.starts_with(line_prefix) || !call.ends_with(testbench_path)) return -1;
    return std::stoi(call.substr(line_prefix.size()));
}

std::string operation(const std::string& call)
{
    const auto open = call.find('(');
    return open == std::string::npos ? "" : call.substr(0, open);
}

std::string first_argument(const std::string& call)
{
    const auto open = call.find('(');
    if (open == std::string::npos) return "";
    // The argument ends at the first comma or closing parenthesis: "vlog_finish(1)" gives "1".
    return call.substr(open + 1, call.find_first_of(",)", open) - open - 1);
}

std::vector<std::string> at_edges(const design_run::Outcome& run, int from, int to,
                                  const Pick& pick)
{
    std::vector<std::string> picked;
    for (const design_run::Call& c : run.calls) {
        const int edge = testbench_run::rising_edge_at(c.time);
        // Both bounds are inclusive, and pick sees the call without its edge prefix.
        if (edge >= from && edge <= to && pick(c.text)) picked.push_back(at_edge(edge, c.text));
    }
    return picked;
}

std::vector<std::string> at_edges(const std::vector<std::pair<int, std::string>>& expected)
{
    std::vector<std::string> calls;
    for (const auto& [edge, call] : expected) calls.push_back(at_edge(edge, call));
    return calls;
}

}  // namespace recorded_calls
