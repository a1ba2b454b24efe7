#include "netlist/read_netlist.h"

#include <algorithm>
#include <unordered_map>

#include "bits.h"
#include "budget.h"
#include "design_error.h"
#include "netlist/raw_cell.h"
#include "quote.h"

namespace kelv::netlist {

namespace {

constexpr uint32_t none = UINT32_MAX;

std::string bit_text(std::size_t i)
{
    return "bit " + std::to_string(i);
}

// "connection '<port>' bit <i>", the start of a message about one bit of a
// cell's port.
std::string connection_bit(const Port& port, std::size_t i)
{
    return std::string("connection '").append(port.name).append("' ") + bit_text(i);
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
            read_cell(std::string(name), cell, m_.file, budget_, bits_, cells_, plan_->memories);
        bit_info_.resize(bits_.ids());
        resolve_drivers();
        isolate_clocks();
        check_outputs_driven();
        order();
        return std::move(plan_);
    }

private:
    // What the reader knows of one bit, by id: its home and its driver.
    struct BitInfo {
        uint32_t signal = none;  // index in plan_->signals
        uint32_t offset = 0;     // bit in that signal
        uint32_t driver = none;  // index in cells_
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

    // The field 'bits' of a port or wire `item`; room for what is known of
    // them.
    BitRange bits_field(const JsonValue& object, const std::string& item)
    {
        const JsonValue* const bits = object.find("bits");
        if (!bits) fail(item, "missing field 'bits'");
        const BitRange range = bits_.read(*bits, m_.file, item, "field", "bits", budget_);
        bit_info_.resize(bits_.ids());
        return range;
    }

    // A new signal of `width` bits, without the homes of its bits.
    uint32_t add_signal(std::string name, PortDirection direction, uint32_t width)
    {
        const uint32_t index = static_cast<uint32_t>(plan_->signals.size());
        const bool is_port = direction != PortDirection::none;
        plan_->signals.push_back({std::move(name), width, is_port, is_port, {}});
        direction_.push_back(direction);
        wired_.push_back(false);
        return index;
    }

    // Bit i of `list` lives in bit i of `signal`, unless it has a home.
    void home(BitRange list, uint32_t signal)
    {
        for (uint32_t i = 0; i < list.size; ++i) {
            BitInfo& info = bit_info_[bits_[list.begin + i]];
            if (info.signal == none) info.signal = signal, info.offset = i;
        }
    }

    // A new id, which bit `offset` of `signal` holds and cell `driver`
    // drives.
    Bit own_bit(uint32_t signal, uint32_t offset, uint32_t driver)
    {
        bit_info_.push_back({signal, offset, driver});
        return bits_.new_id();
    }

    // The module's ports: each is the signal of its port item. A bit of an
    // output that is a constant or a bit of an earlier port gets a bit of
    // its own, which a buffer drives.
    void read_ports()
    {
        const JsonValue& ports = object_field(netlist_, "ports", "");
        std::vector<uint32_t> replaced;  // the places of the bits that get bits of their own
        for (const auto& [key, port] : ports.members()) {
            std::string name(key);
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
            const BitRange bits = bits_field(port, name);
            if (bits.size != item->width)
                fail(name, "has " + std::to_string(bits.size) + " bits, its item " + std::to_string(item->width));

            const uint32_t signal = static_cast<uint32_t>(plan_->signals.size());
            replaced.clear();
            for (uint32_t i = 0; i < bits.size; ++i) {
                const Bit bit = bits_[bits.begin + i];
                const bool constant = bit < 0;
                if (!constant && bit_info_[bit].signal == none) {
                    bit_info_[bit].signal = signal, bit_info_[bit].offset = i;
                    continue;
                }
                if (direction == PortDirection::input)
                    fail(name, bit_text(i) + (constant ? " is a constant" : " is a bit of another port too"));
                replaced.push_back(i);
            }
            signal_index_.emplace(name, signal);
            if (!replaced.empty()) {
                RawCell buffer = buffer_cell(name);
                BitRange& in = buffer.inputs[0].bits;
                in.begin = bits_.end();
                for (const uint32_t i : replaced) bits_.append(in, bits_[bits.begin + i]);
                BitRange& out = buffer.output->bits;
                out.begin = bits_.end();
                for (const uint32_t i : replaced) {
                    const Bit own = own_bit(signal, i, none);
                    bits_.append(out, own);
                    bits_[bits.begin + i] = own;
                }
                cells_.push_back(std::move(buffer));
            }
            add_signal(std::move(name), direction, bits.size);
            port_bits_.push_back(bits);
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
                const BitRange bits = bits_field(*wire, name);
                for (uint32_t i = 0; i < bits.size; ++i) {
                    const Bit bit = bits_[bits.begin + i];
                    if (bit < 0) fail(name, bit_text(i) + " is a constant; an instance needs a wire");
                    if (const BitInfo& info = bit_info_[bit]; info.signal != none)
                        fail(name, bit_text(i) + " is bit " + std::to_string(info.offset) + " of " +
                                       quote(plan_->signals[info.signal].name) + " too");
                }
                const uint32_t s = add_signal(name, PortDirection::none, bits.size);
                home(bits, s);
                signal_index_.emplace(name, s);
                wired_[s] = true;
                plan_->signals[s].shared = true;
            }
        }
    }

    // Records the one driver of every output bit and gives the bits that
    // belong to no port or wire a signal of the cell output's own.
    void resolve_drivers()
    {
        std::vector<Bit> own;
        for (std::size_t c = 0; c < cells_.size(); ++c) {
            const RawCell& cell = cells_[c];
            if (!cell.output) continue;
            const Port& out = *cell.output;
            own.clear();
            for (uint32_t i = 0; i < out.bits.size; ++i) {
                const Bit bit = bits_[out.bits.begin + i];
                const auto fail_bit = [&](const std::string& what) {
                    fail(cell.plan.name, connection_bit(out, i) + what);
                };
                if (bit < 0) fail_bit(" is a constant");
                BitInfo& info = bit_info_[bit];
                if (info.driver != none) fail_bit(" is driven by " + quote(cells_[info.driver].plan.name) + " too");
                info.driver = static_cast<uint32_t>(c);
                if (info.signal == none) {
                    own.push_back(bit);
                    continue;
                }
                if (direction_[info.signal] == PortDirection::input)
                    fail_bit(" drives input " + quote(plan_->signals[info.signal].name));
                std::string& driver = plan_->signals[info.signal].driver;
                if (driver.empty()) driver = cell.plan.name;
            }
            if (own.empty()) continue;
            std::string name;
            name.reserve(cell.plan.name.size() + 1 + out.name.size());
            name.append(cell.plan.name).append(".").append(out.name);
            const uint32_t s = add_signal(std::move(name), PortDirection::none, static_cast<uint32_t>(own.size()));
            for (uint32_t k = 0; k < own.size(); ++k) bit_info_[own[k]].signal = s, bit_info_[own[k]].offset = k;
            plan_->signals[s].driver = cell.plan.name;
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
                const Port& edge = cells_[c].inputs[i];
                Bit bit = bits_[edge.bits.begin];
                if (bit < 0 || bit_info_[bit].signal == none) continue;  // a constant, or connected to nothing
                if (bit_info_[bit].offset != 0) {
                    RawCell buffer = buffer_cell(cells_[c].plan.name + "." + std::string(edge.name));
                    BitRange& in = buffer.inputs[0].bits;
                    in.begin = bits_.end();
                    bits_.append(in, bit);
                    const uint32_t s = add_signal(buffer.plan.name, PortDirection::none, 1);
                    plan_->signals[s].driver = buffer.plan.name;
                    bit = own_bit(s, 0, static_cast<uint32_t>(cells_.size()));
                    BitRange& out = buffer.output->bits;
                    out.begin = bits_.end();
                    bits_.append(out, bit);
                    bits_[edge.bits.begin] = bit;
                    cells_.push_back(std::move(buffer));
                }
                plan_->signals[bit_info_[bit].signal].shared = true;
            }
        }
    }

    // Every bit of an output port is driven by a cell, unless an instance
    // inside drives it.
    void check_outputs_driven() const
    {
        for (std::size_t s = 0; s < port_bits_.size(); ++s) {
            if (direction_[s] != PortDirection::output || wired_[s]) continue;
            for (uint32_t i = 0; i < port_bits_[s].size; ++i)
                if (bit_info_[bits_[port_bits_[s].begin + i]].driver == none)
                    fail(plan_->signals[s].name, bit_text(i) + " has no driver");
        }
    }

    Connection connection(const Port& port, const std::string& cell)
    {
        Connection c;
        c.width = port.bits.size;
        c.constant.assign(pairs_for(c.width), kiv_pair{0, 0});
        segments_.clear();
        for (uint32_t i = 0; i < c.width; ++i) {
            const Bit bit = bits_[port.bits.begin + i];
            if (bit < 0) {
                kiv_pair& pair = c.constant[i / 32];
                const uint32_t mask = 1u << (i % 32);
                if (bit == bit_1 || bit == bit_x) pair.value |= mask;
                if (bit == bit_x || bit == bit_z) pair.unknown |= mask;
                continue;
            }
            const BitInfo& home = bit_info_[bit];
            if (home.signal == none) fail(cell, connection_bit(port, port.first + i) + " is connected to nothing");
            if (!segments_.empty()) {
                Segment& last = segments_.back();
                if (last.signal == home.signal && last.offset + last.count == home.offset && last.at + last.count == i) {
                    ++last.count;
                    continue;
                }
            }
            segments_.push_back({home.signal, home.offset, i, 1});
        }
        c.segments.assign(segments_.begin(), segments_.end());
        c.form = form_of(c, plan_->signals);
        return c;
    }

    // Combinational cells after the cells they read from, then the clocked
    // cells in the order read; each with its connections resolved.
    void order()
    {
        const uint32_t n = static_cast<uint32_t>(cells_.size());
        const auto combinational = [&](uint32_t c) { return !is_clocked(cells_[c].plan.kind); };
        // The edges (driver, reader) between combinational cells, once each,
        // readers in increasing order; then the readers of cell d in one array,
        // from readers_of[d] to readers_of[d + 1].
        std::vector<std::pair<uint32_t, uint32_t>> edges;
        std::vector<uint32_t> waiting(n, 0);  // combinational cells read from, not yet placed
        std::vector<uint32_t> seen(n, none);  // the last reader that found the cell
        for (uint32_t c = 0; c < n; ++c) {
            if (!combinational(c)) continue;
            for (const Port& in : cells_[c].inputs)
                for (uint32_t i = 0; i < in.bits.size; ++i) {
                    const Bit bit = bits_[in.bits.begin + i];
                    if (bit < 0) continue;
                    const uint32_t d = bit_info_[bit].driver;
                    if (d == none || seen[d] == c || !combinational(d)) continue;
                    seen[d] = c;
                    edges.push_back({d, c});
                    ++waiting[c];
                }
        }
        std::vector<uint32_t> readers_of(n + 1, 0);
        for (const auto& [d, r] : edges) ++readers_of[d + 1];
        for (uint32_t c = 0; c < n; ++c) readers_of[c + 1] += readers_of[c];
        std::vector<uint32_t> readers(edges.size());
        std::vector<uint32_t>& next_reader = seen;  // where cell d's next reader goes
        std::copy(readers_of.begin(), readers_of.end() - 1, next_reader.begin());
        for (const auto& [d, r] : edges) readers[next_reader[d]++] = r;

        std::vector<uint32_t> placed, layer, next;
        placed.reserve(n);
        for (uint32_t c = 0; c < n; ++c)
            if (combinational(c) && waiting[c] == 0) layer.push_back(c);
        while (!layer.empty()) {
            next.clear();
            for (const uint32_t c : layer) {
                placed.push_back(c);
                for (uint32_t k = readers_of[c]; k < readers_of[c + 1]; ++k)
                    if (--waiting[readers[k]] == 0) next.push_back(readers[k]);
            }
            std::sort(next.begin(), next.end());
            layer.swap(next);
        }
        for (uint32_t c = 0; c < n; ++c)
            if (combinational(c) && waiting[c] != 0)
                fail(cells_[c].plan.name, "is part of a combinational loop");
        for (uint32_t c = 0; c < n; ++c)
            if (!combinational(c)) placed.push_back(c);

        plan_->cells.reserve(placed.size());
        for (const uint32_t c : placed) {
            RawCell& raw = cells_[c];
            raw.plan.inputs.reserve(raw.inputs.size());
            for (const Port& in : raw.inputs) raw.plan.inputs.push_back(connection(in, raw.plan.name));
            if (raw.output) raw.plan.output = connection(*raw.output, raw.plan.name);
            plan_->cells.push_back(std::move(raw.plan));
        }
    }

    const JsonValue& netlist_;
    const ModuleData& m_;
    Budget budget_;  // what reading the netlist allocates, beside the document's own size
    std::unique_ptr<Plan> plan_ = std::make_unique<Plan>();
    BitLists bits_;
    std::vector<BitInfo> bit_info_;  // by bit id
    std::vector<RawCell> cells_;
    // Per signal of the plan: its direction as a port, whether an instance
    // connects to it.
    std::vector<PortDirection> direction_;
    std::vector<bool> wired_;
    std::vector<BitRange> port_bits_;  // per port, the plan's first signals: its bits
    std::unordered_map<std::string, uint32_t> signal_index_;  // the ports and wires by name
    std::vector<Segment> segments_;  // connection's: the segments so far
};

}  // namespace

std::unique_ptr<Plan> read_netlist(const JsonValue& netlist, const ModuleData& module)
{
    return Reader(netlist, module).read();
}

}  // namespace kelv::netlist
