/*
 * Turns one JSON cell into the plan's raw cells. read_cell looks the type up in the cell type
 * table, and the row's shape decides which connections and parameters are allowed, which ports are
 * read and in what order they become inputs. CellReader does the reading for one cell: it checks
 * widths, charges the budget and puts the file and cell name into errors. Ports carry only ranges
 * into the shared BitLists, so slicing one copies no bits. A memory takes its own path, because it
 * yields several cells and an entry in the memory list.
 */
#include <algorithm>
#include <string_view>

#include "check.h"
#include "design_error.h"
#include "design_limits.h"
#include "netlist/raw_cell.h"
#include "quote.h"

namespace kelv::netlist {

namespace {

// Fails for the first key of `object` that is none of `names`.
void check_names(const JsonValue& object, Names names, const char* what, const std::string& file,
                 const std::string& cell)
{
    for (const auto& [key, value] : object.members())
        if (std::find(names.begin(), names.end(), key) == names.end())
            throw DesignDataError(file, cell, std::string("unknown ") + what + " " + quote(key));
}

// Reads the parts of one cell. It keeps references to the name, file, JSON, budget and bit lists
// it is given, so all of them must outlive it.
class CellReader {
public:
    CellReader(const std::string& name, Shape shape, const JsonValue& cell, const std::string& file,
               Budget& budget, BitLists& bits)
        : name_(name),
          shape_(shape),
          file_(file),
          budget_(budget),
          bits_(bits),
          parameters_(parameters(cell)),
          params_(parameters_, file, name),
          connections_(field(cell, "connections"))
    {
    }

    [[noreturn]] void fail(const std::string& what) const { throw DesignDataError(file_, name_, what); }

    const Parameters& params() const { return params_; }
    // Fails for a connection or parameter that cells of the shape do not have.
    void check_names() const
    {
        netlist::check_names(connections_, connections_of(shape_), "connection", file_, name_);
        netlist::check_names(parameters_, parameters_of(shape_), "parameter", file_, name_);
    }
    // Takes `amount` of `resource` for the cell.
    void take(Resource resource, uint64_t amount) const { budget_.take(resource, amount, file_, name_); }

    // The connection `port`, which has `width` bits.
    Port port(const char* port, std::size_t width) const
    {
        // The width must match exactly. A width of 0 asks for a connection that is present but
        // empty, as WR_CLK is for a memory without write ports.
        const Port p = connection(port);
        if (p.bits.size != width)
            fail(std::string("connection '") + port + "' has " + std::to_string(p.bits.size) +
                 " bits, not " + std::to_string(width));
        return p;
    }

    // The connection `port`, as many bits as its width parameter
    // (implied_widths) gives; without that parameter, 1 to 65536 bits.
    Port sized_port(const char* port) const
    {
        const auto implied = implied_widths(shape_);
        const auto it =
            std::find_if(implied.begin(), implied.end(), [&](const ImpliedWidth& w) { return w.port == port; });
        // A port that the table gives no width parameter is a mistake in the calling code, not in
        // the design data, hence an assertion and not fail().
        KELV_ASSERT(it != implied.end());
        const char* width = it->parameter.data();  // a literal of the table
        // The parameter named port hides the method, so the call needs this->.
        if (params_.has(width)) return this->port(port, params_.width(width));
        const Port p = connection(port);
        if (p.bits.size == 0 || p.bits.size > limits::width)
            fail(std::string("connection '") + port + "' has " + std::to_string(p.bits.size) +
                 " bits, out of range 1 to " + std::to_string(limits::width));
        return p;
    }

    // Bit `i` of port `p`.
    Bit bit(const Port& p, uint32_t i) const { return bits_[p.bits.begin + i]; }

private:
    // Each call reads the bit list again and passes the budget along, so callers keep the Port
    // they get instead of asking twice. The Port's name is a view of the argument, which therefore
    // has to be a string literal: the Port lives on in the RawCell after this reader is gone.
    Port connection(const char* port) const
    {
        const JsonValue* const bits = connections_.find(port);
        if (!bits) fail(std::string("missing connection '") + port + "'");
        return Port{port, bits_.read(*bits, file_, name_, "connection", port, budget_)};
    }

    // A cell without parameters may leave the field out.
    const JsonValue& parameters(const JsonValue& cell) const
    {
        // Static, because parameters_ keeps a reference to it after this call returns.
        static const JsonValue none{};  // null: finds no parameter
        return cell.contains("parameters") ? field(cell, "parameters") : none;
    }

    const JsonValue& field(const JsonValue& cell, const char* name) const
    {
        const JsonValue* const value = cell.find(name);
        if (!value || !value->is_object())
            throw DesignDataError(file_, name_, std::string("missing object '") + name + "'");
        return *value;
    }

    // The order of these members matters: parameters() and field() run while the later ones are
    // initialized and need name_ and file_ for their errors, and params_ is built from
    // parameters_.
    const std::string& name_;
    Shape shape_;
    const std::string& file_;
    Budget& budget_;
    BitLists& bits_;
    const JsonValue& parameters_;
    Parameters params_;
    const JsonValue& connections_;
};

// Bits k * width up to (k + 1) * width of `p`.
Port slice(const Port& p, uint32_t k, uint32_t width)
{
    // For k = 2 and width = 8, a port that begins at bit 100 of the lists with first 0 gives a
    // range that begins at 116 with first 16. The caller has already checked that the port holds
    // (k + 1) * width bits.
    return Port{p.name, BitRange{p.bits.begin + k * width, width}, p.first + k * width};
}

// A memory with combinational read ports and clocked write ports: one cell
// of its read ports (if any) and one per write port, in port order (a later
// port's write wins).
void read_memory(const std::string& name, const CellReader& r, std::vector<RawCell>& cells,
                 std::vector<MemoryPlan>& memories)
{
    const Parameters& p = r.params();
    MemoryPlan m;
    m.name = name;
    m.size = p.width("SIZE");
    m.width = p.width("WIDTH");
    m.abits = p.width("ABITS");
    if (m.abits > 32) r.fail("parameter 'ABITS' is above 32");
    // The cast reads the parameter as signed: 0xfffffffc becomes -4, which the 64-bit offset then
    // keeps.
    m.offset = static_cast<int32_t>(p.number("OFFSET"));
    m.read_ports = p.number("RD_PORTS");
    m.write_ports = p.number("WR_PORTS");
    const uint32_t rd = m.read_ports;
    const uint32_t wr = m.write_ports;
    constexpr uint32_t max_ports = 256;
    if (rd > max_ports || wr > max_ports) r.fail("more than 256 read or write ports");
    // The product is formed in 64 bits so that it cannot wrap before the comparison. Once it has
    // passed, the plain 32-bit product given to INIT below is exact.
    if (uint64_t{m.size} * m.width > limits::item_bits) r.fail("memory larger than 2^26 bits");
    // Charged before INIT is read, so a memory over the budget fails before its contents are
    // stored.
    r.take(Resource::storage_bits, uint64_t{m.size} * m.width);
    m.init = p.bits("INIT", m.size * m.width);

    // True for an empty list, so a memory without read or write ports passes the checks for that
    // kind.
    const auto all = [](const std::vector<bool>& flags, bool want) {
        return std::all_of(flags.begin(), flags.end(), [&](bool f) { return f == want; });
    };
    if (!all(p.port_flags("RD_CLK_ENABLE", rd), false)) r.fail("clocked read ports are not supported");
    if (!all(p.port_flags("RD_WIDE_CONTINUATION", rd), false) ||
        !all(p.port_flags("WR_WIDE_CONTINUATION", wr), false))
        r.fail("wide ports are not supported");
    if (!all(p.port_flags("WR_CLK_ENABLE", wr), true)) r.fail("asynchronous write ports are not supported");
    for (const char* reset : {"RD_ARST", "RD_SRST"}) {
        // Only the constant bit_0 is accepted; a reset wired to a signal is refused even if that
        // signal stays low, since a memory_read cell has no input for it.
        const Port bits = r.port(reset, rd);
        for (uint32_t i = 0; i < rd; ++i)
            if (r.bit(bits, i) != bit_0) r.fail("read ports with resets are not supported");
    }
    // Both must still be present with one bit per read port; the ports returned are dropped.
    r.port("RD_CLK", rd);  // read ports without a clock: their clock and enable play no part
    r.port("RD_EN", rd);

    // The place the push_back at the end will give this memory. Nothing may be added to memories
    // before then, or the cells would name the wrong one.
    const uint32_t index = static_cast<uint32_t>(memories.size());
    // Each connection holds the bits of all write ports end to end, port 0 lowest. With two ports
    // of 8 bits, WR_DATA has 16 bits and port 1 owns bits 8 to 15.
    const Port clocks = r.port("WR_CLK", wr);
    const Port enables = r.port("WR_EN", std::size_t{wr} * m.width);
    const Port addresses = r.port("WR_ADDR", std::size_t{wr} * m.abits);
    const Port data = r.port("WR_DATA", std::size_t{wr} * m.width);
    const std::vector<bool> rising = p.port_flags("WR_CLK_POLARITY", wr);
    for (uint32_t k = 0; k < wr; ++k) {
        // The suffix is at most ".WR255", 6 bytes, so 16 covers it.
        r.take(Resource::name_bytes, name.size() + 16);  // its name
        RawCell& write = cells.emplace_back();
        write.plan.name = name + ".WR" + std::to_string(k);
        write.plan.kind = CellKind::memory_write;
        write.plan.memory = index;
        write.plan.polarity = rising[k];
        // CLK comes first because edge_inputs counts the inputs a clocked cell acts on from the
        // front.
        write.inputs = {slice(clocks, k, 1), slice(enables, k, m.width), slice(addresses, k, m.abits),
                        slice(data, k, m.width)};
    }
    const Port read_addresses = r.port("RD_ADDR", std::size_t{rd} * m.abits);
    const Port read_data = r.port("RD_DATA", std::size_t{rd} * m.width);
    // One cell serves all read ports, so it takes RD_ADDR and RD_DATA unsliced. Without read ports
    // there is no such cell, but both connections must still be present and empty.
    if (rd != 0) {
        RawCell& read = cells.emplace_back();
        read.plan.name = name;
        read.plan.kind = CellKind::memory_read;
        read.plan.memory = index;
        read.inputs.push_back(read_addresses);
        read.output = read_data;
    }
    memories.push_back(std::move(m));
}

}  // namespace

// A cell other than a memory is appended only after all its ports have been read, so an error
// leaves cells unchanged.
void read_cell(std::string name, const JsonValue& cell, const std::string& file, Budget& budget, BitLists& bits,
               std::vector<RawCell>& cells, std::vector<MemoryPlan>& memories)
{
    const JsonValue* const type_field = cell.find("type");
    if (!type_field || !type_field->is_string()) throw DesignDataError(file, name, "missing string field 'type'");
    const std::string_view type = type_field->string();
    const CellType* const row = find_cell_type(type);
    if (!row) {
        // The empty test comes first, as type[0] needs a character. A type without a leading $ is
        // taken for a module name, which gets its own message.
        if (type.empty() || type[0] != '$')
            throw DesignDataError(file, name,
                                  "is an instance of " + quote(type) + "; instances belong in 'instances'");
        throw DesignDataError(file, name, "cell type " + quote(type) + " is not supported");
    }
    const CellReader r(name, row->shape, cell, file, budget, bits);
    // Done before any port is read, so a misspelt connection is reported as unknown and not as a
    // missing one.
    r.check_names();
    if (row->shape == Shape::memory) return read_memory(name, r, cells, memories);

    const Parameters& p = r.params();
    RawCell raw;
    raw.plan.kind = CellKind::operation;
    // A row without an operation keeps the plan's default, which has no meaning for the kinds set
    // below.
    if (row->operation) raw.plan.operation = *row->operation;
    raw.plan.signedness = row->signedness;
    switch (row->shape) {
    case Shape::binary:
        raw.inputs.reserve(2);
        raw.plan.a_signed = p.optional_flag("A_SIGNED");
        raw.plan.b_signed = p.optional_flag("B_SIGNED");
        raw.inputs.push_back(r.sized_port("A"));
        raw.inputs.push_back(r.sized_port("B"));
        raw.output = r.sized_port("Y");
        break;
    case Shape::unary:
        raw.inputs.reserve(1);
        raw.plan.a_signed = p.optional_flag("A_SIGNED");
        raw.inputs.push_back(r.sized_port("A"));
        raw.output = r.sized_port("Y");
        break;
    case Shape::mux:
    case Shape::pmux: {
        if (row->shape == Shape::pmux) raw.plan.kind = CellKind::pmux;
        // Y is read first because its width fixes that of A and of each slice of B. For a pmux
        // with 8 bits of Y and 3 of S, B must have 24 bits, and the inputs are A, S and three
        // slices of 8 bits, five in all.
        raw.output = r.sized_port("Y");
        const uint32_t width = raw.output->bits.size;
        const Port select = row->shape == Shape::mux ? r.port("S", 1) : r.sized_port("S");
        const uint32_t selects = select.bits.size;
        raw.inputs.reserve(2 + std::size_t{selects});
        raw.inputs.push_back(r.port("A", width));
        const Port b = r.port("B", std::size_t{width} * selects);
        // A mux puts S last, while a pmux puts it second, ahead of its slices; the order is the
        // one CellPlan::inputs lays down.
        if (row->shape == Shape::mux) {
            raw.inputs.push_back(b);
            raw.inputs.push_back(select);
            break;
        }
        raw.inputs.push_back(select);
        for (uint32_t k = 0; k < selects; ++k)
            raw.inputs.push_back(slice(b, k, width));
        break;
    }
    case Shape::dff: {
        raw.plan.kind = CellKind::dff;
        raw.plan.polarity = p.flag("CLK_POLARITY");
        // Q sets the width that D must have.
        raw.output = r.sized_port("Q");
        raw.inputs.reserve(2);
        raw.inputs.push_back(r.port("CLK", 1));
        raw.inputs.push_back(r.port("D", raw.output->bits.size));
        break;
    }
    case Shape::adff: {
        raw.plan.kind = CellKind::adff;
        raw.plan.polarity = p.flag("CLK_POLARITY");
        raw.plan.reset_polarity = p.flag("ARST_POLARITY");
        raw.output = r.sized_port("Q");
        const uint32_t width = raw.output->bits.size;
        // As wide as Q, which takes this value whole on reset.
        raw.plan.reset_value = p.bits("ARST_VALUE", width);
        raw.inputs.reserve(3);
        // CLK and ARST must be the first two inputs: edge_inputs gives 2 for an adff, and D after
        // them is only sampled.
        raw.inputs.push_back(r.port("CLK", 1));
        raw.inputs.push_back(r.port("ARST", 1));
        raw.inputs.push_back(r.port("D", width));
        break;
    }
    // A memory has already returned above, before the switch.
    case Shape::memory: break;
    }
    raw.plan.name = std::move(name);  // r gives no error after this
    cells.push_back(std::move(raw));
}

}  // namespace kelv::netlist
