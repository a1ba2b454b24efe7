// bench.h - a netlist instance built straight from a netlist, on port
// signals the test owns, evaluated by the kernel's scheduler.
#ifndef NETLIST_TEST_BENCH_H
#define NETLIST_TEST_BENCH_H

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "design_data.h"
#include "document.h"
#include "module_body.h"
#include "signals.h"

namespace netlist_test {

// `value` written out and read back by the kernel's reader, as file
// "test.didat".
kelv::JsonDocument document_of(const nlohmann::json& value);

// The module data of a netlist module whose items are the ports of
// `netlist`, named after the file "test.didat".
kelv::ModuleData module_of(const nlohmann::json& netlist);

// The netlist of module `top` in Yosys's JSON file `file`: its ports, cells
// and netnames.
nlohmann::json yosys_module(const std::string& file, const std::string& top);

// A netlist with one cell of `type` whose inputs are input ports of the given
// widths and whose output `output` is the output port Y of `output_width`
// bits, as Yosys writes it.
nlohmann::json one_cell(const std::string& type, const nlohmann::json& parameters,
                        const std::vector<std::pair<std::string, uint32_t>>& inputs,
                        const std::string& output, uint32_t output_width);

class Bench final : private kelv::BodyContext {
public:
    // Reads and builds the netlist; every port starts at x.
    explicit Bench(const nlohmann::json& netlist);
    ~Bench();

    // Values are strings of 0 1 x z digits, most significant first, as wide
    // as the port.
    void set(const std::string& port, const std::string& bits);
    std::string get(const std::string& port) const;
    // Runs the scheduler until nothing is left to do in this time step.
    void settle();
    // set() then settle().
    void apply(const std::string& port, const std::string& bits);

private:
    const kelv::ModuleData& module() const override { return module_; }
    const std::string& path() const override { return path_; }
    kiv_signal& item_signal(std::string_view item) override;
    kiv_signal& add_signal(const std::string& name, uint32_t width) override;
    void claim_driver(kiv_signal& net, const std::string& driver) override;
    void keep(std::unique_ptr<kelv::InstanceBody> body) override { bodies_.push_back(std::move(body)); }

    kelv::ModuleData module_;
    std::unique_ptr<kelv::BodyPlan> plan_;  // what the bench's cells refer to, for its whole life
    std::string path_ = "bench";
    kelv::PairArena storage_;  // before the signals, which point into it
    std::map<std::string, kiv_signal, std::less<>> ports_;
    std::deque<kiv_signal> own_;
    std::vector<std::unique_ptr<kelv::InstanceBody>> bodies_;
};

}  // namespace netlist_test

#endif  // NETLIST_TEST_BENCH_H
