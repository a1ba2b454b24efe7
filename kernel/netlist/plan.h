// plan.h - a netlist module as every instance of it is built: its signals,
// its cells in evaluation order and their connections, read and checked
// once per module.
#ifndef KELV_NETLIST_PLAN_H
#define KELV_NETLIST_PLAN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kiv.h"
#include "module_body.h"
#include "netlist/cell_types.h"

namespace kelv::netlist {

// A run of a connection's bits that lives in one of the module's signals.
struct Segment {
    uint32_t signal;  // index in Plan::signals
    uint32_t offset;  // first bit in the signal
    uint32_t at;      // first bit in the connection
    uint32_t count;
};

// How a connection's bits lie, which decides how it is read and written.
enum class Form : uint8_t {
    whole,     // one whole signal: one segment, from bit 0 of the signal and of the connection
    window,    // at most 32 bits: one segment from bit 0 within one pair of its signal, the rest constant 0
    repeated,  // 2 to 32 bits, each the same signal bit
    constant,  // constant bits only
    runs,      // anything else: constant bits and segments
};

// What one port of a cell connects to: constant bits and runs of signal bits.
struct Connection {
    uint32_t width = 0;
    std::vector<kiv_pair> constant;  // pairs_for(width) pairs; 0 where a segment lies
    std::vector<Segment> segments;
    Form form = Form::runs;
};

// One signal of an instance: a port item's signal, or one the body adds.
struct SignalPlan {
    std::string name;
    uint32_t width = 0;
    bool is_port = false;
    // Whether anything but the instance's combinational cells reads it: a
    // port, a wire of one of the module's instances, a clock. Only the
    // instance's cells read any other signal.
    bool shared = false;
    std::string driver;  // the cell that drives it, or empty
};

// What a cell of the plan is: a combinational cell that computes an
// Operation, or one of the others.
enum class CellKind : uint8_t {
    operation,
    pmux,
    // clocked: Q from D at an edge of CLK; adff also resets Q at an edge of ARST
    dff, adff,
    // the combinational read ports of a memory, and one clocked write port
    memory_read, memory_write,
};

// Whether a cell acts at edges of its first inputs only (edge_inputs).
inline bool is_clocked(CellKind kind)
{
    switch (kind) {
    case CellKind::operation:
    case CellKind::pmux:
    case CellKind::memory_read: return false;
    case CellKind::dff:
    case CellKind::adff:
    case CellKind::memory_write: return true;
    }
    return false;
}

// Whether a cell is a flip-flop: Q takes D, or the reset value, at an edge.
inline bool is_flip_flop(CellKind kind)
{
    return kind == CellKind::dff || kind == CellKind::adff;
}

// How many of a clocked cell's first inputs it acts at an edge of: its clock,
// and the asynchronous reset of an adff.
inline std::size_t edge_inputs(CellKind kind)
{
    return kind == CellKind::adff ? 2 : 1;
}

struct MemoryPlan {
    std::string name;
    uint32_t size = 0;   // words
    uint32_t width = 0;  // bits per word
    uint32_t abits = 0;  // address bits per port
    int64_t offset = 0;  // address of word 0
    uint32_t read_ports = 0;
    uint32_t write_ports = 0;
    std::vector<kiv_pair> init;  // size * width bits, word 0 first
};

struct CellPlan {
    std::string name;
    CellKind kind;
    Operation operation = Operation::buffer;  // of CellKind::operation
    Signedness signedness = Signedness::none;
    bool a_signed = false;
    bool b_signed = false;
    // Clocked cells: true = rising edge of CLK, which is bit 0 of its signal.
    bool polarity = true;
    // adff: true = ARST is active at 1 (bit 0 of its signal too), and what Q
    // takes while it is.
    bool reset_polarity = true;
    std::vector<kiv_pair> reset_value;
    uint32_t memory = 0;  // memory cells: index in Plan::memories
    // By kind: operation: A (B) (S) as its shape has them; pmux: A, S, then
    // the slice of B for each bit of S; dff: CLK, D; adff: CLK, ARST, D;
    // memory_read: RD_ADDR of all read ports; memory_write: CLK, EN, ADDR,
    // DATA of its port.
    std::vector<Connection> inputs;
    Connection output;  // Y, Q, or RD_DATA; none for memory_write
};

class Plan final : public BodyPlan {
public:
    std::vector<SignalPlan> signals;
    std::vector<MemoryPlan> memories;
    // Combinational cells in dependency order, then the clocked ones.
    std::vector<CellPlan> cells;

    // Takes the records of the cells and signals, the bits of the
    // connections and those of the memories.
    void take(Budget& budget, const std::string& file, const std::string& item) const override;
    void build(BodyContext& context) const override;

    // Whether clocked cell `cell` changes nothing at an edge when its sampled
    // inputs (all but its clock) are what they were at its last action: a
    // flip-flop (Q holds what it would take), or the only write port of its
    // memory (the word holds what it would write).
    bool acts_on_change_only(std::size_t cell) const;
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_PLAN_H
