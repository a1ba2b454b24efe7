// recorded_calls.h - a run's recorded kernel calls in the form that the tests
// hold against tables of expected calls: "edge: call", the rising edge of
// clk at which the call was made first (0 for time 0).
#ifndef RECORDED_CALLS_H
#define RECORDED_CALLS_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "design_run.h"

namespace recorded_calls {

// A call as recorded: the report of testbench line `n`.
std::string line(int n);

// A known value as recorded: 0x5.
std::string value(uint32_t v);

// The testbench line that a recorded call reports, or -1 for any other call.
int testbench_line(const std::string& call);

// The operation of a recorded call; "" for an entry of the test's own.
std::string operation(const std::string& call);

// The first argument of a recorded call.
std::string first_argument(const std::string& call);

using Pick = std::function<bool(const std::string& call)>;

// The calls at rising edges `from` to `to` that `pick` picks, in order.
std::vector<std::string> at_edges(const design_run::Outcome& run, int from, int to,
                                  const Pick& pick);

// The lists one after the other.
template <class T>
std::vector<T> join(std::initializer_list<std::vector<T>> lists)
{
    std::vector<T> all;
    for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// An expected table of (edge, call) in the same form.
std::vector<std::string> at_edges(const std::vector<std::pair<int, std::string>>& expected);

}  // namespace recorded_calls

#endif  // RECORDED_CALLS_H
