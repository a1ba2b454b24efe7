/*
 * Turns a netlist in JSON into a running instance whose ports are driven and read as digit
 * strings. The constructor derives module data from the ports, makes a signal for each, then reads
 * the netlist into a plan and builds it with the bench itself as context. A test queues values
 * with set(), lets settle() run the work and reads the result with get(). The scheduler is shared
 * and is reset when a bench starts and ends, so the lives of two benches must not overlap.
 */
#include "bench.h"

#include <fstream>
#include <stdexcept>

#include "netlist/read_netlist.h"
#include "scheduler.h"

namespace netlist_test {

kelv::JsonDocument document_of(const nlohmann::json& value)
{
    return kelv::parse_document("test.didat", value.dump());
}

kelv::ModuleData module_of(const nlohmann::json& netlist)
{
    kelv::ModuleData m;
    m.file = "test.didat";
    m.name = "test_netlist";
    m.module = "netlist";
    for (const auto& [name, port] : netlist.at("ports").items()) {
        kelv::Item item;
        item.name = name;
        item.kind = kelv::ItemKind::net;
        item.width = static_cast<uint32_t>(port.at("bits").size());
        item.port =
            port.at("direction") == "input" ? kelv::PortDirection::input : kelv::PortDirection::output;
        m.items.push_back(std::move(item));
    }
    m.index_items();
    return m;
}

nlohmann::json yosys_module(const std::string& file, const std::string& top)
{
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file);
    const nlohmann::json module = nlohmann::json::parse(in).at("modules").at(top);
    return {
        {"ports", module.at("ports")}, {"cells", module.at("cells")}, {"netnames", module.at("netnames")}};
}

nlohmann::json one_cell(const std::string& type, const nlohmann::json& parameters,
                        const std::vector<std::pair<std::string, uint32_t>>& inputs,
                        const std::string& output, uint32_t output_width)
{
    nlohmann::json netlist{{"ports", nlohmann::json::object()}, {"netnames", nlohmann::json::object()}};
    nlohmann::json cell{
        {"type", type}, {"parameters", parameters}, {"connections", nlohmann::json::object()}};
    // One counter runs through all ports, so no two share a net: A of 2 bits, B of 1 and Y of 1
    // get 2 and 3, 4, and 5.
    int next = 2;
    const auto add = [&](const std::string& name, uint32_t width, const char* direction) {
        nlohmann::json bits = nlohmann::json::array();
        for (uint32_t i = 0; i < width; ++i) bits.push_back(next++);
        netlist["ports"][name] = {{"direction", direction}, {"bits", bits}};
        cell["connections"][name] = bits;
    };
    for (const auto& [name, width] : inputs) add(name, width, "input");
    add(output, output_width, "output");
    netlist["cells"] = {{"cell", cell}};
    return netlist;
}

Bench::Bench(const nlohmann::json& netlist) : module_(module_of(netlist))
{
    kelv::scheduler.reset();
    // Map nodes stay where they are as more ports are added, so references to these signals hold
    // for the bench's life.
    for (const kelv::Item& item : module_.items) kelv::init_signal(ports_[item.name], item.name, item.width, storage_);
    plan_ = kelv::netlist::read_netlist(document_of(netlist).root(), module_);
    plan_->build(*this);
    settle();
}

Bench::~Bench()
{
    // This runs before any member is destroyed, while the bodies and signals still exist.
    kelv::scheduler.reset();
}

void Bench::set(const std::string& port, const std::string& bits)
{
    kiv_signal& signal = ports_.at(port);
    if (bits.size() != signal.width) throw std::invalid_argument("value of the wrong width for " + port);
    std::vector<kiv_pair> value(signal.pairs, kiv_pair{0, 0});
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // The first digit is the top bit: in a 40-digit string, digit 0 is bit 39, which is bit 7
        // of pair 1.
        const std::size_t bit = bits.size() - 1 - i;
        const uint32_t mask = 1u << (bit % 32);
        const char d = bits[i];
        // As (value, unknown), 0 is (0,0), 1 is (1,0), z is (0,1) and x is (1,1); get() decodes
        // the same way.
        if (d == '1' || d == 'x') value[bit / 32].value |= mask;
        if (d == 'x' || d == 'z') value[bit / 32].unknown |= mask;
    }
    kelv::update(signal, value.data(), 0, 0, signal.width);
}

std::string Bench::get(const std::string& port) const
{
    const kiv_signal& signal = ports_.find(port)->second;
    std::string bits;
    for (uint32_t bit = signal.width; bit-- > 0;) {
        const kiv_pair p = signal.value[bit / 32];
        const bool v = (p.value >> (bit % 32)) & 1u, u = (p.unknown >> (bit % 32)) & 1u;
        bits += u ? (v ? 'x' : 'z') : (v ? '1' : '0');
    }
    return bits;
}

void Bench::settle()
{
    kelv::scheduler.run();
}

void Bench::apply(const std::string& port, const std::string& bits)
{
    set(port, bits);
    settle();
}

kiv_signal& Bench::item_signal(std::string_view item)
{
    const auto it = ports_.find(item);
    if (it == ports_.end()) throw std::invalid_argument("no port " + std::string(item));
    return it->second;
}

kiv_signal& Bench::add_signal(const std::string& name, uint32_t width)
{
    // A deque leaves its elements in place when it grows at the end, so signals handed out earlier
    // stay valid.
    kiv_signal& signal = own_.emplace_back();
    kelv::init_signal(signal, path_ + "." + name, width, storage_);
    return signal;
}

void Bench::claim_driver(kiv_signal& net, const std::string& driver)
{
    // An empty driver name marks a net that nobody has claimed yet.
    if (!net.driver.empty()) throw std::logic_error(net.name + " is driven twice");
    net.driver = driver;
}

}  // namespace netlist_test
