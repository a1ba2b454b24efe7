#include "netlist/read_netlist.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "bits.h"
#include "design_error.h"

namespace kelv::netlist {

namespace {

using nlohmann::json;

// A connected bit: a wire bit (0 and up) or a constant.
using Bit = int64_t;
constexpr Bit bit_0 = -1;
constexpr Bit bit_1 = -2;
constexpr Bit bit_x = -3;
constexpr Bit bit_z = -4;

constexpr uint32_t max_width = 65536;

enum class Shape : uint8_t { binary, unary, mux, pmux, dff, memory };

struct CellType {
    std::string_view name;
    Shape shape;
    CellKind kind;
};

// The connections each shape of cell has.
bool has_port(Shape shape, std::string_view port)
{
    static constexpr std::string_view binary[] = {"A", "B", "Y"};
    static constexpr std::string_view unary[] = {"A", "Y"};
    static constexpr std::string_view mux[] = {"A", "B", "S", "Y"};
    static constexpr std::string_view dff[] = {"CLK", "D", "Q"};
    static constexpr std::string_view memory[] = {"RD_CLK", "RD_EN", "RD_ARST", "RD_SRST", "RD_ADDR",
                                                  "RD_DATA", "WR_CLK", "WR_EN", "WR_ADDR", "WR_DATA"};
    const auto in = [&](const auto& list) { return std::find(std::begin(list), std::end(list), port) != std::end(list); };
    switch (shape) {
    case Shape::binary: return in(binary);
    case Shape::unary: return in(unary);
    case Shape::mux:
    case Shape::pmux: return in(mux);
    case Shape::dff: return in(dff);
    case Shape::memory: return in(memory);
    }
    return false;
}

constexpr std::array<CellType, 20> cell_types{{
    {"$add", Shape::binary, CellKind::add},
    {"$sub", Shape::binary, CellKind::sub},
    {"$and", Shape::binary, CellKind::bit_and},
    {"$or", Shape::binary, CellKind::bit_or},
    {"$xor", Shape::binary, CellKind::bit_xor},
    {"$eq", Shape::binary, CellKind::eq},
    {"$ne", Shape::binary, CellKind::ne},
    {"$le", Shape::binary, CellKind::le},
    {"$logic_and", Shape::binary, CellKind::logic_and},
    {"$logic_or", Shape::binary, CellKind::logic_or},
    {"$shl", Shape::binary, CellKind::shl},
    {"$shr", Shape::binary, CellKind::shr},
    {"$not", Shape::unary, CellKind::bit_not},
    {"$logic_not", Shape::unary, CellKind::logic_not},
    {"$reduce_and", Shape::unary, CellKind::reduce_and},
    {"$reduce_bool", Shape::unary, CellKind::reduce_bool},
    {"$mux", Shape::mux, CellKind::mux},
    {"$pmux", Shape::pmux, CellKind::pmux},
    {"$dff", Shape::dff, CellKind::dff},
    {"$mem_v2", Shape::memory, CellKind::memory_read},
}};

// One port of a cell as bits.
struct Port {
    std::string name;
    std::vector<Bit> bits;
};

// A cell before its bits are resolved to signals.
struct RawCell {
    CellPlan plan;
    std::vector<Port> inputs;       // in the order of plan.inputs
    std::optional<Port> output;
    bool combinational = true;      // its output follows its inputs at once
};

std::string bit_text(std::size_t i) { return "bit " + std::to_string(i); }

class Reader {
public:
    Reader(const json& netlist, const ModuleData& module) : netlist_(netlist), m_(module) {}

    std::unique_ptr<Plan> read()
    {
        if (!netlist_.is_object()) fail("", "field 'netlist' is not an object");
        for (const auto& [key, value] : netlist_.items())
            if (key != "ports" && key != "cells" && key != "netnames")
                fail("", "unknown field '" + key + "' in the netlist");
        read_ports();
        read_wires();
        const json& cells = object_field(netlist_, "cells", "");
        for (const auto& [name, cell] : cells.items()) read_cell(name, cell);
        resolve_drivers();
        isolate_clocks();
        check_outputs_driven();
        order();
        return std::move(plan_);
    }

private:
    struct Home {
        uint32_t signal;
        uint32_t offset;
    };

    [[noreturn]] void fail(const std::string& item, const std::string& what) const
    {
        throw DesignDataError(m_.file, item, what);
    }

    const json& object_field(const json& object, const char* field, const std::string& item) const
    {
        const auto it = object.find(field);
        if (it == object.end() || !it->is_object())
            fail(item, std::string("missing object '") + field + "'");
        return *it;
    }

    std::vector<Bit> read_bits(const json& list, const std::string& item, const std::string& what) const
    {
        if (!list.is_array()) fail(item, what + " is not a list of bits");
        std::vector<Bit> bits;
        bits.reserve(list.size());
        for (const json& b : list) {
            if (b.is_number_integer() && b.get<int64_t>() >= 0 && b.get<int64_t>() <= INT32_MAX)
                bits.push_back(b.get<int64_t>());
            else if (b == "0")
                bits.push_back(bit_0);
            else if (b == "1")
                bits.push_back(bit_1);
            else if (b == "x")
                bits.push_back(bit_x);
            else if (b == "z")
                bits.push_back(bit_z);
            else
                fail(item, what + " holds " + b.dump() + ", which is no bit");
        }
        return bits;
    }

    // A parameter as bits: a JSON integer or a string of 0 1 x z digits, most
    // significant first; zero-extended to `width` bits.
    std::vector<kiv_pair> bits_param(const json& params, const char* name, uint32_t width,
                                     const std::string& cell) const
    {
        const auto it = params.find(name);
        if (it == params.end()) fail(cell, std::string("missing parameter '") + name + "'");
        std::vector<kiv_pair> value(pairs_for(width), kiv_pair{0, 0});
        const auto set = [&](std::size_t bit, bool v, bool u) {
            if (bit >= width) {
                if (v || u) fail(cell, std::string("parameter '") + name + "' is wider than " +
                                           std::to_string(width) + " bits");
                return;
            }
            value[bit / 32].value |= uint32_t{v} << (bit % 32);
            value[bit / 32].unknown |= uint32_t{u} << (bit % 32);
        };
        if (it->is_number_integer()) {
            const uint64_t n = it->is_number_unsigned() ? it->get<uint64_t>()
                                                        : static_cast<uint32_t>(it->get<int64_t>());
            for (std::size_t bit = 0; bit < 64; ++bit) set(bit, (n >> bit) & 1u, false);
            return value;
        }
        if (!it->is_string()) fail(cell, std::string("parameter '") + name + "' is no bit value");
        const std::string& digits = it->get_ref<const std::string&>();
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const char d = digits[digits.size() - 1 - i];
            if (d != '0' && d != '1' && d != 'x' && d != 'z')
                fail(cell, std::string("parameter '") + name + "' is no bit value");
            set(i, d == '1' || d == 'x', d == 'x' || d == 'z');
        }
        return value;
    }

    // A parameter of known bits, as a number below 2^32.
    uint32_t number_param(const json& params, const char* name, const std::string& cell) const
    {
        const std::vector<kiv_pair> v = bits_param(params, name, 32, cell);
        if (v[0].unknown) fail(cell, std::string("parameter '") + name + "' has unknown bits");
        return v[0].value;
    }

    uint32_t width_param(const json& params, const char* name, const std::string& cell) const
    {
        const uint32_t w = number_param(params, name, cell);
        if (w < 1 || w > max_width)
            fail(cell, std::string("parameter '") + name + "' is " + std::to_string(w) +
                           ", out of range 1 to " + std::to_string(max_width));
        return w;
    }

    bool flag_param(const json& params, const char* name, const std::string& cell) const
    {
        const uint32_t v = number_param(params, name, cell);
        if (v > 1) fail(cell, std::string("parameter '") + name + "' is neither 0 nor 1");
        return v == 1;
    }

    // Every bit of a per-port parameter (known bits) has the value `want`.
    bool all_ports(const json& params, const char* name, uint32_t ports, bool want,
                   const std::string& cell) const
    {
        if (ports == 0) return true;
        const std::vector<kiv_pair> v = bits_param(params, name, ports, cell);
        for (uint32_t p = 0; p < ports; ++p) {
            const kiv_pair& pair = v[p / 32];
            if ((pair.unknown >> (p % 32)) & 1u) return false;
            if ((((pair.value >> (p % 32)) & 1u) != 0) != want) return false;
        }
        return true;
    }

    Port port(const json& connections, const char* name, std::size_t width, const std::string& cell) const
    {
        const auto it = connections.find(name);
        if (it == connections.end()) fail(cell, std::string("missing connection '") + name + "'");
        Port p{name, read_bits(*it, cell, std::string("connection '") + name + "'")};
        if (p.bits.size() != width)
            fail(cell, std::string("connection '") + name + "' has " + std::to_string(p.bits.size()) +
                           " bits, not " + std::to_string(width));
        return p;
    }

    uint32_t add_signal(const std::string& name, uint32_t width, PortDirection direction,
                        const std::vector<Bit>& bits)
    {
        const uint32_t index = static_cast<uint32_t>(plan_->signals.size());
        const bool is_port = direction != PortDirection::none;
        plan_->signals.push_back({name, width, is_port, is_port, {}});
        direction_.push_back(direction);
        wired_.push_back(false);
        signal_bits_.push_back(bits);
        signal_index_.emplace(name, index);
        for (uint32_t i = 0; i < bits.size(); ++i) home_.emplace(bits[i], Home{index, i});
        return index;
    }

    // The module's ports: each is the signal of its port item. A bit of an
    // output that is a constant or a bit of an earlier port gets a bit of
    // its own, which a buffer drives.
    void read_ports()
    {
        const json& ports = object_field(netlist_, "ports", "");
        for (const auto& [name, port] : ports.items()) {
            const Item* item = m_.find(name);
            if (!item || !item->is_signal() || item->port == PortDirection::none)
                fail(name, "is a port of the netlist but no port item");
            const auto dir = port.find("direction");
            const PortDirection direction = dir == port.end()       ? PortDirection::none
                                            : *dir == "input"       ? PortDirection::input
                                            : *dir == "output"      ? PortDirection::output
                                                                    : PortDirection::none;
            if (direction == PortDirection::none) fail(name, "direction is neither \"input\" nor \"output\"");
            if (direction != item->port) fail(name, "direction differs from its item's");
            const auto bits_field = port.find("bits");
            if (bits_field == port.end()) fail(name, "missing field 'bits'");
            std::vector<Bit> bits = read_bits(*bits_field, name, "field 'bits'");
            if (bits.size() != item->width)
                fail(name, "has " + std::to_string(bits.size()) + " bits, its item " +
                               std::to_string(item->width));

            RawCell buffer;
            buffer.plan.name = name;
            buffer.plan.kind = CellKind::buffer;
            buffer.inputs.push_back({"A", {}});
            buffer.output = Port{"Y", {}};
            for (std::size_t i = 0; i < bits.size(); ++i) {
                const bool constant = bits[i] < 0;
                if (!constant && !home_.count(bits[i]) &&
                    std::find(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(i), bits[i]) ==
                        bits.begin() + static_cast<std::ptrdiff_t>(i))
                    continue;
                if (direction == PortDirection::input)
                    fail(name, bit_text(i) + (constant ? " is a constant" : " is a bit of another port too"));
                buffer.inputs[0].bits.push_back(bits[i]);
                buffer.output->bits.push_back(next_own_bit_);
                bits[i] = next_own_bit_++;
            }
            add_signal(name, item->width, direction, bits);
            if (!buffer.output->bits.empty()) cells_.push_back(std::move(buffer));
        }
        for (const Item& item : m_.items)
            if (item.port != PortDirection::none && !ports.contains(item.name))
                fail(item.name, "is a port item but no port of the netlist");
    }

    // The wires that the module's instances connect to: signals of their own.
    void read_wires()
    {
        const auto netnames = netlist_.find("netnames");
        for (const InstanceData& instance : m_.instances) {
            for (const auto& [port, name] : instance.ports) {
                if (const auto known = signal_index_.find(name); known != signal_index_.end()) {
                    wired_[known->second] = true;
                    continue;
                }
                if (m_.find(name)) continue;  // not a signal: the elaborator reports it
                if (netnames == netlist_.end() || !netnames->contains(name))
                    fail(instance.name, "port '" + port + "' connects to '" + name + "', which is no wire");
                const auto bits_field = (*netnames)[name].find("bits");
                if (bits_field == (*netnames)[name].end()) fail(name, "missing field 'bits'");
                const std::vector<Bit> bits = read_bits(*bits_field, name, "field 'bits'");
                for (std::size_t i = 0; i < bits.size(); ++i) {
                    if (bits[i] < 0) fail(name, bit_text(i) + " is a constant; an instance needs a wire");
                    if (const auto h = home_.find(bits[i]); h != home_.end())
                        fail(name, bit_text(i) + " is bit " + std::to_string(h->second.offset) + " of '" +
                                       plan_->signals[h->second.signal].name + "' too");
                }
                const uint32_t s =
                    add_signal(name, static_cast<uint32_t>(bits.size()), PortDirection::none, bits);
                wired_[s] = true;
                plan_->signals[s].shared = true;
            }
        }
    }

    void read_cell(const std::string& name, const json& cell)
    {
        const auto type_field = cell.find("type");
        if (type_field == cell.end() || !type_field->is_string()) fail(name, "missing string field 'type'");
        const std::string& type = type_field->get_ref<const std::string&>();
        const auto type_it = std::find_if(cell_types.begin(), cell_types.end(),
                                          [&](const CellType& t) { return t.name == type; });
        if (type_it == cell_types.end()) {
            if (type.empty() || type[0] != '$')
                fail(name, "is an instance of '" + type + "'; instances belong in 'instances'");
            fail(name, "cell type '" + type + "' is not supported");
        }
        const json& params = object_field(cell, "parameters", name);
        const json& connections = object_field(cell, "connections", name);
        for (const auto& [key, bits] : connections.items())
            if (!has_port(type_it->shape, key)) fail(name, "unknown connection '" + key + "'");

        RawCell raw;
        raw.plan.name = name;
        raw.plan.kind = type_it->kind;
        const auto take = [&](const char* port_name, std::size_t width) {
            return port(connections, port_name, width, name);
        };
        switch (type_it->shape) {
        case Shape::binary: {
            raw.plan.a_signed = flag_param(params, "A_SIGNED", name);
            raw.plan.b_signed = flag_param(params, "B_SIGNED", name);
            raw.inputs.push_back(take("A", width_param(params, "A_WIDTH", name)));
            raw.inputs.push_back(take("B", width_param(params, "B_WIDTH", name)));
            raw.output = take("Y", width_param(params, "Y_WIDTH", name));
            break;
        }
        case Shape::unary:
            raw.plan.a_signed = flag_param(params, "A_SIGNED", name);
            raw.inputs.push_back(take("A", width_param(params, "A_WIDTH", name)));
            raw.output = take("Y", width_param(params, "Y_WIDTH", name));
            break;
        case Shape::mux:
        case Shape::pmux: {
            const uint32_t width = width_param(params, "WIDTH", name);
            const uint32_t selects = type_it->shape == Shape::mux ? 1 : width_param(params, "S_WIDTH", name);
            raw.inputs.push_back(take("A", width));
            raw.inputs.push_back(take("B", std::size_t{width} * selects));
            raw.inputs.push_back(take("S", selects));
            raw.output = take("Y", width);
            break;
        }
        case Shape::dff: {
            const uint32_t width = width_param(params, "WIDTH", name);
            raw.plan.polarity = flag_param(params, "CLK_POLARITY", name);
            raw.combinational = false;
            raw.inputs.push_back(take("CLK", 1));
            raw.inputs.push_back(take("D", width));
            raw.output = take("Q", width);
            break;
        }
        case Shape::memory:
            read_memory(name, params, connections, raw);
            break;
        }
        if (!raw.inputs.empty()) cells_.push_back(std::move(raw));
    }

    // A memory with combinational read ports and clocked write ports: its read
    // ports become `raw` (if any), its write ports a cell of their own (if
    // any).
    void read_memory(const std::string& name, const json& params, const json& connections, RawCell& raw)
    {
        MemoryPlan mem;
        mem.name = name;
        mem.size = width_param(params, "SIZE", name);
        mem.width = width_param(params, "WIDTH", name);
        mem.abits = width_param(params, "ABITS", name);
        if (mem.abits > 32) fail(name, "parameter 'ABITS' is above 32");
        const std::vector<kiv_pair> offset = bits_param(params, "OFFSET", 32, name);
        if (offset[0].unknown) fail(name, "parameter 'OFFSET' has unknown bits");
        mem.offset = static_cast<int32_t>(offset[0].value);
        mem.read_ports = number_param(params, "RD_PORTS", name);
        const uint32_t wr = number_param(params, "WR_PORTS", name);
        if (uint64_t{mem.size} * mem.width > (uint64_t{1} << 26)) fail(name, "memory larger than 2^26 bits");
        mem.init = bits_param(params, "INIT", mem.size * mem.width, name);

        const uint32_t rd = mem.read_ports;
        if (!all_ports(params, "RD_CLK_ENABLE", rd, false, name))
            fail(name, "clocked read ports are not supported");
        if (!all_ports(params, "RD_WIDE_CONTINUATION", rd, false, name) ||
            !all_ports(params, "WR_WIDE_CONTINUATION", wr, false, name))
            fail(name, "wide ports are not supported");
        if (!all_ports(params, "WR_CLK_ENABLE", wr, true, name))
            fail(name, "asynchronous write ports are not supported");
        for (const char* reset : {"RD_ARST", "RD_SRST"}) {
            const Port p = port(connections, reset, rd, name);
            if (std::any_of(p.bits.begin(), p.bits.end(), [](Bit b) { return b != bit_0; }))
                fail(name, "read ports with resets are not supported");
        }
        port(connections, "RD_CLK", rd, name);
        port(connections, "RD_EN", rd, name);

        const uint32_t index = static_cast<uint32_t>(plan_->memories.size());
        plan_->memories.push_back(std::move(mem));
        const MemoryPlan& m = plan_->memories.back();
        raw.plan.memory = index;

        // One cell per write port, in port order: a later port's write wins.
        const Port clocks = port(connections, "WR_CLK", wr, name);
        const Port enables = port(connections, "WR_EN", std::size_t{wr} * m.width, name);
        const Port addresses = port(connections, "WR_ADDR", std::size_t{wr} * m.abits, name);
        const Port data = port(connections, "WR_DATA", std::size_t{wr} * m.width, name);
        const std::vector<kiv_pair> polarity = bits_param(params, "WR_CLK_POLARITY", std::max(wr, 1u), name);
        const auto slice = [](const Port& p, uint32_t k, uint32_t width) {
            const auto from = p.bits.begin() + std::ptrdiff_t{k} * width;
            return Port{p.name, std::vector<Bit>(from, from + width)};
        };
        for (uint32_t k = 0; k < wr; ++k) {
            if ((polarity[k / 32].unknown >> (k % 32)) & 1u)
                fail(name, "parameter 'WR_CLK_POLARITY' has unknown bits");
            RawCell write;
            write.plan.name = name + ".WR" + std::to_string(k);
            write.plan.kind = CellKind::memory_write;
            write.plan.memory = index;
            write.plan.polarity = (polarity[k / 32].value >> (k % 32)) & 1u;
            write.combinational = false;
            write.inputs = {slice(clocks, k, 1), slice(enables, k, m.width), slice(addresses, k, m.abits),
                            slice(data, k, m.width)};
            cells_.push_back(std::move(write));
        }
        if (rd != 0) {
            raw.inputs.push_back(port(connections, "RD_ADDR", std::size_t{rd} * m.abits, name));
            raw.output = port(connections, "RD_DATA", std::size_t{rd} * m.width, name);
        } else {
            port(connections, "RD_ADDR", 0, name);
            port(connections, "RD_DATA", 0, name);
        }
    }

    // Records the one driver of every output bit and gives the bits that
    // belong to no port or wire a signal of the cell's own.
    void resolve_drivers()
    {
        for (std::size_t c = 0; c < cells_.size(); ++c) {
            const RawCell& cell = cells_[c];
            if (!cell.output) continue;
            const Port& out = *cell.output;
            std::vector<Bit> own;
            for (std::size_t i = 0; i < out.bits.size(); ++i) {
                const Bit bit = out.bits[i];
                const std::string where = "connection '" + out.name + "' " + bit_text(i);
                if (bit < 0) fail(cell.plan.name, where + " is a constant");
                if (const auto d = driver_.find(bit); d != driver_.end())
                    fail(cell.plan.name, where + " is driven by '" + cells_[d->second].plan.name + "' too");
                driver_.emplace(bit, c);
                const auto h = home_.find(bit);
                if (h == home_.end()) {
                    own.push_back(bit);
                } else if (direction_[h->second.signal] == PortDirection::input) {
                    fail(cell.plan.name, where + " drives input '" + plan_->signals[h->second.signal].name + "'");
                }
            }
            if (!own.empty())
                add_signal(cell.plan.name + "." + out.name, static_cast<uint32_t>(own.size()),
                           PortDirection::none, own);
            for (const Bit bit : out.bits) {
                std::string& driver = plan_->signals[home_.at(bit).signal].driver;
                if (driver.empty()) driver = cell.plan.name;
            }
        }
    }

    // The clock of a clocked cell is bit 0 of a signal, which is shared: the
    // cell waits on its edge. A clock elsewhere in a signal gets a signal of
    // its own, which a buffer drives.
    void isolate_clocks()
    {
        for (std::size_t c = 0, n = cells_.size(); c < n; ++c) {
            if (!is_clocked(cells_[c].plan.kind)) continue;
            Bit clock = cells_[c].inputs[0].bits[0];
            const auto h = home_.find(clock);
            if (h == home_.end()) continue;     // a constant, or connected to nothing
            if (h->second.offset != 0) {
                RawCell buffer;
                buffer.plan.name = cells_[c].plan.name + ".CLK";
                buffer.plan.kind = CellKind::buffer;
                buffer.inputs.push_back({"A", {clock}});
                clock = next_own_bit_++;
                buffer.output = Port{"Y", {clock}};
                cells_[c].inputs[0].bits[0] = clock;
                driver_.emplace(clock, cells_.size());
                const uint32_t s = add_signal(buffer.plan.name, 1, PortDirection::none, {clock});
                plan_->signals[s].driver = buffer.plan.name;
                cells_.push_back(std::move(buffer));
            }
            plan_->signals[home_.at(clock).signal].shared = true;
        }
    }

    // Every bit of an output port is driven by a cell, unless an instance
    // inside drives it.
    void check_outputs_driven() const
    {
        for (std::size_t s = 0; s < plan_->signals.size(); ++s) {
            if (direction_[s] != PortDirection::output || wired_[s]) continue;
            for (std::size_t i = 0; i < signal_bits_[s].size(); ++i)
                if (!driver_.count(signal_bits_[s][i])) fail(plan_->signals[s].name, bit_text(i) + " has no driver");
        }
    }

    Connection connection(const Port& port, const std::string& cell) const
    {
        Connection c;
        c.width = static_cast<uint32_t>(port.bits.size());
        c.constant.assign(pairs_for(c.width), kiv_pair{0, 0});
        for (uint32_t i = 0; i < c.width; ++i) {
            const Bit bit = port.bits[i];
            if (bit < 0) {
                kiv_pair& pair = c.constant[i / 32];
                const uint32_t mask = 1u << (i % 32);
                if (bit == bit_1 || bit == bit_x) pair.value |= mask;
                if (bit == bit_x || bit == bit_z) pair.unknown |= mask;
                continue;
            }
            const auto h = home_.find(bit);
            if (h == home_.end())
                fail(cell, "connection '" + port.name + "' " + bit_text(i) + " is connected to nothing");
            if (!c.segments.empty()) {
                Segment& last = c.segments.back();
                if (last.signal == h->second.signal && last.offset + last.count == h->second.offset &&
                    last.at + last.count == i) {
                    ++last.count;
                    continue;
                }
            }
            c.segments.push_back({h->second.signal, h->second.offset, i, 1});
        }
        return c;
    }

    // Combinational cells after the cells they read from, then the clocked
    // cells in the order read.
    void order()
    {
        const std::size_t n = cells_.size();
        std::vector<std::vector<std::size_t>> readers(n);
        std::vector<std::size_t> waiting(n, 0);     // combinational cells read from, not yet placed
        for (std::size_t c = 0; c < n; ++c) {
            if (!cells_[c].combinational) continue;
            std::vector<std::size_t> from;
            for (const Port& in : cells_[c].inputs)
                for (const Bit bit : in.bits)
                    if (const auto d = driver_.find(bit); d != driver_.end() && cells_[d->second].combinational)
                        from.push_back(d->second);
            std::sort(from.begin(), from.end());
            from.erase(std::unique(from.begin(), from.end()), from.end());
            for (const std::size_t d : from) readers[d].push_back(c);
            waiting[c] = from.size();
        }
        std::vector<std::size_t> placed, layer;
        for (std::size_t c = 0; c < n; ++c)
            if (cells_[c].combinational && waiting[c] == 0) layer.push_back(c);
        while (!layer.empty()) {
            std::vector<std::size_t> next;
            for (const std::size_t c : layer) {
                placed.push_back(c);
                for (const std::size_t r : readers[c])
                    if (--waiting[r] == 0) next.push_back(r);
            }
            std::sort(next.begin(), next.end());
            layer.swap(next);
        }
        for (std::size_t c = 0; c < n; ++c)
            if (cells_[c].combinational && waiting[c] != 0) fail(cells_[c].plan.name, "is part of a combinational loop");
        for (std::size_t c = 0; c < n; ++c)
            if (!cells_[c].combinational) placed.push_back(c);

        for (const std::size_t c : placed) {
            RawCell& raw = cells_[c];
            for (const Port& in : raw.inputs) raw.plan.inputs.push_back(connection(in, raw.plan.name));
            if (raw.output) raw.plan.output = connection(*raw.output, raw.plan.name);
            plan_->cells.push_back(std::move(raw.plan));
        }
    }

    const json& netlist_;
    const ModuleData& m_;
    std::unique_ptr<Plan> plan_ = std::make_unique<Plan>();
    std::vector<RawCell> cells_;
    // Per signal of the plan: its direction as a port, whether an instance
    // connects to it, its bits.
    std::vector<PortDirection> direction_;
    std::vector<bool> wired_;
    std::vector<std::vector<Bit>> signal_bits_;
    std::unordered_map<std::string, uint32_t> signal_index_;
    std::unordered_map<Bit, Home> home_;
    std::unordered_map<Bit, std::size_t> driver_;   // bit -> index in cells_
    Bit next_own_bit_ = Bit{1} << 40;               // above every bit of a netlist
};

}  // namespace

std::unique_ptr<Plan> read_netlist(const nlohmann::json& netlist, const ModuleData& module)
{
    return Reader(netlist, module).read();
}

}  // namespace kelv::netlist
