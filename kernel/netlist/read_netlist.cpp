#include "netlist/read_netlist.h"

#include <algorithm>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>

#include "bits.h"
#include "budget.h"
#include "design_error.h"
#include "netlist/raw_cell.h"
#include "quote.h"

namespace kelv::netlist {

namespace {

std::string bit_text(std::size_t i)
{
    return "bit " + std::to_string(i);
}

// A cell `name` that copies A to Y, without bits yet.
RawCell buffer_cell(std::string name)
{
    RawCell buffer;
    buffer.plan.name = std::move(name);
    buffer.plan.kind = CellKind::operation;
    buffer.plan.operation = Operation::buffer;
    buffer.inputs.push_back({"A", {}});
    buffer.output = Port{"Y", {}};
    return buffer;
}

// The form of connection `c` to `signals`.
Form form_of(const Connection& c, const std::vector<SignalPlan>& signals)
{
    const std::vector<Segment>& segments = c.segments;
    if (segments.empty()) return Form::constant;
    if (segments.size() == 1) {
        const Segment& s = segments[0];
        if (s.at == 0 && s.offset == 0 && s.count == c.width && signals[s.signal].width == c.width)
            return Form::whole;
        const bool rest_zero = std::all_of(c.constant.begin(), c.constant.end(),
                                           [](kiv_pair p) { return p.value == 0 && p.unknown == 0; });
        if (c.width <= 32 && s.at == 0 && s.offset % 32 + s.count <= 32 && rest_zero) return Form::window;
    }
    if (c.width > 1 && c.width <= 32 && segments.size() == c.width &&
        std::all_of(segments.begin(), segments.end(), [&](const Segment& s) {
            return s.count == 1 && s.signal == segments[0].signal && s.offset == segments[0].offset;
        }))
        return Form::repeated;
    return Form::runs;
}

// Reads a netlist into the plan of its instances. Every bit a cell reads or
// writes gets a home, a place in one of the instance's signals: a port's
// signal, a signal of a wire that an instance of the module connects to, or
// else a signal of the cell output that drives it.
class Reader {
public:
    Reader(const JsonValue& netlist, const ModuleData& module) : netlist_(netlist), m_(module) {}

    std::unique_ptr<Plan> read()
    {
        if (!netlist_.is_object()) fail("", "field 'netlist' is not an object");
        for (const auto& [key, value] : netlist_.members())
            if (key != "ports" && key != "cells" && key != "netnames")
                fail("", "unknown field " + quote(key) + " in the netlist");
        read_ports();
        read_wires();
        const JsonValue& cells = object_field(netlist_, "cells", "");
        cells_.reserve(cells_.size() + cells.size());
        for (const auto& [name, cell] : cells.members())
            read_cell(std::string(name), cell, m_.file, budget_, cells_, plan_->memories);
        reserve_bits();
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

    const JsonValue& object_field(const JsonValue& object, const char* field, const std::string& item) const
    {
        const JsonValue* const value = object.find(field);
        if (!value || !value->is_object()) fail(item, std::string("missing object '") + field + "'");
        return *value;
    }

    std::vector<Bit> bits_field(const JsonValue& object, const std::string& item)
    {
        const JsonValue* const bits = object.find("bits");
        if (!bits) fail(item, "missing field 'bits'");
        return read_bits(*bits, m_.file, item, "field", "bits", budget_);
    }

    uint32_t add_signal(const std::string& name, PortDirection direction, const std::vector<Bit>& bits)
    {
        const uint32_t index = static_cast<uint32_t>(plan_->signals.size());
        const bool is_port = direction != PortDirection::none;
        plan_->signals.push_back({name, static_cast<uint32_t>(bits.size()), is_port, is_port, {}});
        direction_.push_back(direction);
        wired_.push_back(false);
        for (uint32_t i = 0; i < bits.size(); ++i) home_.emplace(bits[i], Home{index, i});
        return index;
    }

    // The module's ports: each is the signal of its port item. A bit of an
    // output that is a constant or a bit of an earlier port gets a bit of
    // its own, which a buffer drives.
    void read_ports()
    {
        const JsonValue& ports = object_field(netlist_, "ports", "");
        for (const auto& [key, port] : ports.members()) {
            const std::string name(key);
            const Item* item = m_.find(name);
            if (!item || !item->is_signal() || item->port == PortDirection::none)
                fail(name, "is a port of the netlist but no port item");
            const JsonValue* const d = port.find("direction");
            const PortDirection direction = !d                        ? PortDirection::none
                                            : d->is_string("input")  ? PortDirection::input
                                            : d->is_string("output") ? PortDirection::output
                                                                     : PortDirection::none;
            if (direction == PortDirection::none) fail(name, "direction is neither \"input\" nor \"output\"");
            if (direction != item->port) fail(name, "direction differs from its item's");
            std::vector<Bit> bits = bits_field(port, name);
            if (bits.size() != item->width)
                fail(name,
                     "has " + std::to_string(bits.size()) + " bits, its item " + std::to_string(item->width));

            RawCell buffer = buffer_cell(name);
            std::unordered_set<Bit> earlier;  // bits of this port before bit i
            earlier.reserve(bits.size());
            for (std::size_t i = 0; i < bits.size(); ++i) {
                const bool constant = bits[i] < 0;
                if (!constant && !home_.count(bits[i]) && earlier.insert(bits[i]).second) continue;
                if (direction == PortDirection::input)
                    fail(name, bit_text(i) + (constant ? " is a constant" : " is a bit of another port too"));
                buffer.inputs[0].bits.push_back(bits[i]);
                buffer.output->bits.push_back(next_own_bit_);
                bits[i] = next_own_bit_++;
            }
            signal_index_.emplace(name, add_signal(name, direction, bits));
            port_bits_.push_back(std::move(bits));
            if (!buffer.output->bits.empty()) cells_.push_back(std::move(buffer));
        }
        for (const Item& item : m_.items)
            if (item.port != PortDirection::none && !ports.contains(item.name))
                fail(item.name, "is a port item but no port of the netlist");
    }

    // The wires that the module's instances connect to: signals of their own.
    void read_wires()
    {
        const JsonValue* const netnames = netlist_.find("netnames");
        for (const InstanceData& instance : m_.instances) {
            for (const auto& [port, name] : instance.ports) {
                if (const auto known = signal_index_.find(name); known != signal_index_.end()) {
                    wired_[known->second] = true;
                    continue;
                }
                if (m_.find(name)) continue;  // no signal: the elaborator reports it
                const JsonValue* const wire = netnames ? netnames->find(name) : nullptr;
                if (!wire)
                    fail(instance.name, "port " + quote(port) + " connects to " + quote(name) + ", which is no wire");
                const std::vector<Bit> bits = bits_field(*wire, name);
                for (std::size_t i = 0; i < bits.size(); ++i) {
                    if (bits[i] < 0) fail(name, bit_text(i) + " is a constant; an instance needs a wire");
                    if (const auto h = home_.find(bits[i]); h != home_.end())
                        fail(name, bit_text(i) + " is bit " + std::to_string(h->second.offset) + " of " +
                                       quote(plan_->signals[h->second.signal].name) + " too");
                }
                const uint32_t s = add_signal(name, PortDirection::none, bits);
                signal_index_.emplace(name, s);
                wired_[s] = true;
                plan_->signals[s].shared = true;
            }
        }
    }

    // Room in the bit maps for every bit the cells drive, and a home of its
    // own for each.
    void reserve_bits()
    {
        std::size_t driven = 0;
        for (const RawCell& cell : cells_)
            if (cell.output) driven += cell.output->bits.size();
        driver_.reserve(driven);
        home_.reserve(home_.size() + driven);
    }

    // Records the one driver of every output bit and gives the bits that
    // belong to no port or wire a signal of the cell output's own.
    void resolve_drivers()
    {
        for (std::size_t c = 0; c < cells_.size(); ++c) {
            const RawCell& cell = cells_[c];
            if (!cell.output) continue;
            const Port& out = *cell.output;
            std::vector<Bit> own;
            for (std::size_t i = 0; i < out.bits.size(); ++i) {
                const Bit bit = out.bits[i];
                const auto fail_bit = [&](const std::string& what) {
                    fail(cell.plan.name, "connection '" + out.name + "' " + bit_text(i) + what);
                };
                if (bit < 0) fail_bit(" is a constant");
                if (const auto [d, first] = driver_.try_emplace(bit, c); !first)
                    fail_bit(" is driven by " + quote(cells_[d->second].plan.name) + " too");
                const auto h = home_.find(bit);
                if (h == home_.end()) {
                    own.push_back(bit);
                    continue;
                }
                if (direction_[h->second.signal] == PortDirection::input)
                    fail_bit(" drives input " + quote(plan_->signals[h->second.signal].name));
                std::string& driver = plan_->signals[h->second.signal].driver;
                if (driver.empty()) driver = cell.plan.name;
            }
            if (!own.empty())
                plan_->signals[add_signal(cell.plan.name + "." + out.name, PortDirection::none, own)].driver =
                    cell.plan.name;
        }
    }

    // The clock (and reset) of a clocked cell is bit 0 of a signal, which is
    // shared: the cell waits on its edge. One elsewhere in a signal gets a
    // signal of its own, which a buffer drives.
    void isolate_clocks()
    {
        for (std::size_t c = 0, n = cells_.size(); c < n; ++c) {
            if (!is_clocked(cells_[c].plan.kind)) continue;
            for (std::size_t i = 0; i < edge_inputs(cells_[c].plan.kind); ++i) {
                Port& edge = cells_[c].inputs[i];
                Bit bit = edge.bits[0];
                const auto h = home_.find(bit);
                if (h == home_.end()) continue;  // a constant, or connected to nothing
                if (h->second.offset != 0) {
                    RawCell buffer = buffer_cell(cells_[c].plan.name + "." + edge.name);
                    buffer.inputs[0].bits.push_back(bit);
                    bit = next_own_bit_++;
                    buffer.output->bits.push_back(bit);
                    edge.bits[0] = bit;
                    driver_.emplace(bit, cells_.size());
                    const uint32_t s = add_signal(buffer.plan.name, PortDirection::none, {bit});
                    plan_->signals[s].driver = buffer.plan.name;
                    cells_.push_back(std::move(buffer));
                }
                plan_->signals[home_.at(bit).signal].shared = true;
            }
        }
    }

    // Every bit of an output port is driven by a cell, unless an instance
    // inside drives it.
    void check_outputs_driven() const
    {
        for (std::size_t s = 0; s < port_bits_.size(); ++s) {
            if (direction_[s] != PortDirection::output || wired_[s]) continue;
            for (std::size_t i = 0; i < port_bits_[s].size(); ++i)
                if (!driver_.count(port_bits_[s][i]))
                    fail(plan_->signals[s].name, bit_text(i) + " has no driver");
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
                fail(cell, "connection '" + port.name + "' " + bit_text(port.first + i) + " is connected to nothing");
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
        c.form = form_of(c, plan_->signals);
        return c;
    }

    // Combinational cells after the cells they read from, then the clocked
    // cells in the order read; each with its connections resolved.
    void order()
    {
        const std::size_t n = cells_.size();
        const auto combinational = [&](std::size_t c) { return !is_clocked(cells_[c].plan.kind); };
        std::vector<std::vector<std::size_t>> readers(n);
        std::vector<std::size_t> waiting(n, 0);  // combinational cells read from, not yet placed
        std::vector<std::size_t> from;
        for (std::size_t c = 0; c < n; ++c) {
            if (!combinational(c)) continue;
            from.clear();
            for (const Port& in : cells_[c].inputs)
                for (const Bit bit : in.bits)
                    if (const auto d = driver_.find(bit); d != driver_.end() && combinational(d->second))
                        from.push_back(d->second);
            std::sort(from.begin(), from.end());
            from.erase(std::unique(from.begin(), from.end()), from.end());
            for (const std::size_t d : from) readers[d].push_back(c);
            waiting[c] = from.size();
        }
        std::vector<std::size_t> placed, layer;
        for (std::size_t c = 0; c < n; ++c)
            if (combinational(c) && waiting[c] == 0) layer.push_back(c);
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
            if (combinational(c) && waiting[c] != 0)
                fail(cells_[c].plan.name, "is part of a combinational loop");
        for (std::size_t c = 0; c < n; ++c)
            if (!combinational(c)) placed.push_back(c);

        plan_->cells.reserve(placed.size());
        for (const std::size_t c : placed) {
            RawCell& raw = cells_[c];
            for (const Port& in : raw.inputs) raw.plan.inputs.push_back(connection(in, raw.plan.name));
            if (raw.output) raw.plan.output = connection(*raw.output, raw.plan.name);
            plan_->cells.push_back(std::move(raw.plan));
        }
    }

    const JsonValue& netlist_;
    const ModuleData& m_;
    Budget budget_;  // what reading the netlist allocates, beside the document's own size
    std::unique_ptr<Plan> plan_ = std::make_unique<Plan>();
    std::vector<RawCell> cells_;
    // Per signal of the plan: its direction as a port, whether an instance
    // connects to it.
    std::vector<PortDirection> direction_;
    std::vector<bool> wired_;
    std::vector<std::vector<Bit>> port_bits_;  // per port, the plan's first signals: its bits
    std::unordered_map<std::string, uint32_t> signal_index_;  // the ports and wires by name
    // The bit maps take their nodes from a pool that lives as long as they do.
    std::pmr::monotonic_buffer_resource bit_pool_;
    std::pmr::unordered_map<Bit, Home> home_{&bit_pool_};
    std::pmr::unordered_map<Bit, std::size_t> driver_{&bit_pool_};  // bit -> index in cells_
    Bit next_own_bit_ = Bit{1} << 40;              // above every bit of a netlist
};

}  // namespace

std::unique_ptr<Plan> read_netlist(const JsonValue& netlist, const ModuleData& module)
{
    return Reader(netlist, module).read();
}

}  // namespace kelv::netlist
