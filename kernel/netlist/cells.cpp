#include "netlist/cells.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>

#include "bits.h"
#include "check.h"
#include "counters.h"
#include "fourstate/arith.h"
#include "fourstate/compare.h"
#include "fourstate/logic.h"
#include "fourstate/pair.h"
#include "fourstate/select.h"
#include "fourstate/shift.h"
#include "scheduler.h"

namespace kelv::netlist {

bool operand_signed(const CellPlan& plan, std::size_t input)
{
    switch (plan.signedness) {
    case Signedness::both: return plan.a_signed && plan.b_signed;
    case Signedness::a_own: return input == 0 && plan.a_signed;
    case Signedness::none: return false;
    }
    return false;
}

namespace {

namespace fs = fourstate;

template <void (*op)(fs::Vec, fs::ConstVec, fs::ConstVec)>
void binary(fs::Vec y, fs::ConstVec a, fs::ConstVec b, fs::ConstVec)
{
    op(y, a, b);
}

template <void (*op)(fs::Vec, fs::ConstVec)>
void unary(fs::Vec y, fs::ConstVec a, fs::ConstVec, fs::ConstVec)
{
    op(y, a);
}

// The operations whose result is one bit, zero-extended to Y.
template <kiv_pair (*op)(fs::ConstVec, fs::ConstVec)>
void binary_bit(fs::Vec y, fs::ConstVec a, fs::ConstVec b, fs::ConstVec)
{
    fs::assign_bit(y, op(a, b));
}

template <kiv_pair (*op)(fs::ConstVec)>
void unary_bit(fs::Vec y, fs::ConstVec a, fs::ConstVec, fs::ConstVec)
{
    fs::assign_bit(y, op(a));
}

kiv_pair case_equal_bit(fs::ConstVec a, fs::ConstVec b) { return fs::case_equal(a, b) ? kiv::one : kiv::zero; }
kiv_pair case_unequal_bit(fs::ConstVec a, fs::ConstVec b) { return fs::case_equal(a, b) ? kiv::zero : kiv::one; }

void mux(fs::Vec y, fs::ConstVec a, fs::ConstVec b, fs::ConstVec s)
{
    fs::mux(y, s.p[0], b, a);
}

// A combinational cell of CellKind::operation: Y from its inputs, on values
// of any width and signedness.
class Operator final : public Cell {
public:
    Operator(const CellPlan& plan, const InstanceSignals& signals)
        : operation_(value_operation(plan.operation)),
          output_(plan.output, signals),
          result_(pairs_for(plan.output.width))
    {
        KELV_ASSERT(operation_ && !plan.inputs.empty() && plan.inputs.size() <= 3);
        for (std::size_t i = 0; i < plan.inputs.size(); ++i)
            inputs_.emplace_back(plan.inputs[i], signals, operand_signed(plan, i));
    }

    void evaluate() override
    {
        count(Counter::cell_evaluations);
        fs::ConstVec operands[3] = {};
        for (std::size_t i = 0; i < inputs_.size(); ++i) operands[i] = inputs_[i].read();
        operation_({result_.data(), output_.width()}, operands[0], operands[1], operands[2]);
        output_.write(result_.data());
    }

private:
    ValueOperation operation_;
    std::vector<Input> inputs_;  // A, B, S as the shape has them
    Output output_;
    std::vector<kiv_pair> result_;
};

// $pmux: Y is A while no bit of S is a known 1, the slice of B that the
// one known 1 bit selects, or every bit x for several; bits of S that are x
// or z select nothing. Only the selected slice of B is read.
class ParallelMux final : public Cell {
public:
    ParallelMux(const CellPlan& plan, const InstanceSignals& signals)
        : default_(plan.inputs[0], signals),
          select_(plan.inputs[1], signals),
          output_(plan.output, signals),
          result_(pairs_for(plan.output.width))
    {
        for (std::size_t k = 2; k < plan.inputs.size(); ++k) cases_.emplace_back(plan.inputs[k], signals);
    }

    void evaluate() override
    {
        count(Counter::cell_evaluations);
        const uint32_t chosen = choose();
        if (output_.width() <= 32) {
            // One pair: the chosen input is read and written in place.
            const uint32_t mask = low_mask(output_.width());
            const kiv_pair y = chosen == none       ? default_.word()
                               : chosen == several ? kiv_pair{mask, mask}
                                                   : cases_[chosen].word();
            output_.write(&y);
            return;
        }
        const fs::Vec r{result_.data(), output_.width()};
        if (chosen == none)
            fs::extend(r, default_.read());
        else if (chosen == several)
            fill_x(r.p, r.width);
        else
            fs::extend(r, cases_[chosen].read());
        output_.write(result_.data());
    }

private:
    static constexpr uint32_t none = ~0u, several = ~0u - 1;

    // The slice of B that the one known 1 bit of S selects, or none, or several.
    uint32_t choose()
    {
        if (select_.width() <= 32) return choose_in(select_.word(), 0, none);
        const fs::ConstVec s = select_.read();
        uint32_t chosen = none;
        for (uint32_t i = 0; i < pairs_for(s.width) && chosen != several; ++i) chosen = choose_in(s.p[i], 32 * i, chosen);
        return chosen;
    }

    // choose() on from the pair of S bits `first` up, given what the bits
    // below chose.
    static uint32_t choose_in(kiv_pair s, uint32_t first, uint32_t chosen)
    {
        const uint32_t ones = s.value & ~s.unknown;
        if (ones == 0) return chosen;
        if (chosen != none || (ones & (ones - 1)) != 0) return several;
        return first + static_cast<uint32_t>(std::countr_zero(ones));
    }

    Input default_;
    std::vector<Input> cases_;  // the slices of B, one per bit of S
    Input select_;
    Output output_;
    std::vector<kiv_pair> result_;
};

// $dff, evaluated at an active edge of its clock when D has changed since
// its last evaluation (Marks): Q takes D in the non-blocking region.
class FlipFlop : public Cell, public Work {
public:
    FlipFlop(const CellPlan& plan, const InstanceSignals& signals)
        : next_(pairs_for(plan.output.width)), data_(plan.inputs.back(), signals), q_(plan.output, signals)
    {
    }

    void evaluate() override
    {
        count(Counter::cell_evaluations);
        sample_data();
        update_q();
    }

    // The non-blocking update of Q.
    void run() override
    {
        deferred_ = false;
        q_.write(next_.data());
    }

protected:
    void sample_data()
    {
        if (next_.size() == 1) {
            next_[0] = data_.word();
        } else {
            const fs::ConstVec d = data_.read();
            for (std::size_t i = 0; i < next_.size(); ++i) next_[i] = d.p[i];
        }
    }

    // Whether the update of Q is queued.
    bool queued() const { return deferred_; }

    // Queues the update of Q to `next_`, unless Q holds it or it is queued.
    void update_q()
    {
        if (deferred_ || q_.holds(next_.data())) return;
        deferred_ = true;
        scheduler.defer(*this);
    }

    std::vector<kiv_pair> next_;  // what Q takes in the non-blocking region

private:
    Input data_;
    Output q_;
    bool deferred_ = false;
};

// A $dff that samples through the tree of one-pair $mux cells that drives
// its D: Q takes what the multiplexers give for S, A and B as they are at
// its edge, each reading the input it selects (both for an x select).
class MuxFlipFlop final : public FlipFlop {
public:
    MuxFlipFlop(const CellPlan& plan, const std::vector<const CellPlan*>& tree, const InstanceSignals& signals)
        : FlipFlop(plan, signals)
    {
        KELV_ASSERT(next_.size() == 1 && !tree.empty());
        for (const CellPlan* mux : tree) {
            Node node{WordSource(mux->inputs[2], signals.storage), {}, {}};
            for (std::size_t i = 0; i < 2; ++i) {
                const uint32_t child = mux_in_tree(tree, mux->inputs[i]);
                node.kinds[i] = child != no_cell ? Kind::node : holds_q(*mux, i, plan) ? Kind::q : Kind::leaf;
                node.indices[i] = node.kinds[i] == Kind::node ? child : static_cast<uint32_t>(leaves_.size());
                if (node.kinds[i] != Kind::node) leaves_.emplace_back(mux->inputs[i], signals.storage);
            }
            nodes_.push_back(std::move(node));
        }
    }

    void evaluate() override
    {
        count(Counter::cell_evaluations);
        // Known selects lead to one input; Q, while no update is queued,
        // needs none.
        for (const Node* n = &nodes_[0];;) {
            const kiv_pair select = n->select.read();
            if (select.unknown != 0) {
                next_[0] = value(*n);
                return update_q();
            }
            const Kind kind = n->kinds[select.value];
            if (kind == Kind::node) {
                n = &nodes_[n->indices[select.value]];
                continue;
            }
            if (kind == Kind::q && !queued()) return;
            next_[0] = leaves_[n->indices[select.value]].read();
            return update_q();
        }
    }

private:
    // What a data input of a multiplexer is.
    enum class Kind : uint8_t {
        node,  // another multiplexer of the tree
        leaf,  // an input
        q,     // an input that is the flip-flop's Q
    };

    // A multiplexer of the tree.
    struct Node {
        WordSource select;
        uint32_t indices[2];  // A, B: in nodes_ for a node, else in leaves_
        Kind kinds[2];
    };

    // Data input `side` of `n`.
    kiv_pair input(const Node& n, uint32_t side) const
    {
        return n.kinds[side] == Kind::node ? value(nodes_[n.indices[side]]) : leaves_[n.indices[side]].read();
    }

    // What multiplexer `n` gives: as pair_operation() does for a $mux.
    kiv_pair value(const Node& n) const
    {
        const kiv_pair select = n.select.read();
        if (select.unknown == 0) return input(n, select.value);
        return fs::mux_pair(select, input(n, 1), input(n, 0));
    }

    // One pair each (WordCells::fits), read in place without an Input.
    std::vector<Node> nodes_;  // the tree's multiplexers, the one that drives D first
    std::vector<WordSource> leaves_;
};

// $adff, evaluated like a $dff at an active edge of its clock or of its
// reset: while ARST is a known active level, Q takes the reset value, else
// D, in the non-blocking region. A change of ARST counts as a change of what
// it samples, so the first clock edge after a release takes D.
class ResetFlipFlop final : public FlipFlop {
public:
    ResetFlipFlop(const CellPlan& plan, const InstanceSignals& signals)
        : FlipFlop(plan, signals),
          reset_(plan.inputs[1], signals),
          active_(plan.reset_polarity ? kiv::one : kiv::zero),
          reset_value_(plan.reset_value)
    {
    }

    void evaluate() override
    {
        count(Counter::cell_evaluations);
        const kiv_pair reset = reset_.word();
        if (reset.value == active_.value && reset.unknown == 0)
            next_ = reset_value_;
        else
            sample_data();
        update_q();
    }

private:
    Input reset_;
    kiv_pair active_;
    std::vector<kiv_pair> reset_value_;
};

// The combinational read ports of a memory: RD_DATA from RD_ADDR and the
// words; x for an unknown address or one outside the memory.
class MemoryRead final : public Cell {
public:
    MemoryRead(const CellPlan& plan, const InstanceSignals& signals, const MemoryWords& memory)
        : memory_(memory),
          address_(plan.inputs[0], signals),
          data_(plan.output, signals),
          result_(pairs_for(plan.output.width)),
          unknown_word_(memory.pairs)
    {
        fill_x(unknown_word_.data(), memory.plan->width);
    }

    void evaluate() override
    {
        count(Counter::cell_evaluations);
        const MemoryPlan& m = *memory_.plan;
        if (m.read_ports == 1 && m.abits <= 32 && memory_.pairs == 1) {
            // One port of one-pair words: the addressed word, in place.
            const kiv_pair* word = addressed(address_.word());
            data_.write(word);
            return;
        }
        const fs::ConstVec address = address_.read();
        for (uint32_t port = 0; port < m.read_ports; ++port) {
            const int64_t from = int64_t{port} * m.abits;
            const kiv_pair* word = addressed(fs::window(address, from, from + m.abits));
            copy_bits(result_.data(), port * m.width, word, 0, m.width);
        }
        data_.write(result_.data());
    }

private:
    // The word at `address`; all x for an unknown address or one outside
    // the memory.
    const kiv_pair* addressed(kiv_pair address) const
    {
        const MemoryPlan& m = *memory_.plan;
        const int64_t index = int64_t{address.value} - m.offset;
        if (address.unknown != 0 || index < 0 || index >= m.size) return unknown_word_.data();
        return &memory_.words[static_cast<std::size_t>(index) * memory_.pairs];
    }

    const MemoryWords& memory_;
    Input address_;
    Output data_;
    std::vector<kiv_pair> result_;
    std::vector<kiv_pair> unknown_word_;
};

// A clocked write port of a memory, evaluated at an active edge of its clock
// (the only port of its memory: when EN, ADDR or DATA changed since its last
// evaluation, see Marks): it samples EN, ADDR and DATA, and the non-blocking region writes the
// enabled bits (known 1 in EN) of the addressed word, then marks the read
// ports if the word changed and they may read it. An unknown address or one
// outside the memory writes nothing.
class MemoryWrite final : public Cell, public Work {
public:
    MemoryWrite(const CellPlan& plan, const InstanceSignals& signals, MemoryWords& memory, uint32_t read_cell,
                const Connection* read_address)
        : memory_(memory),
          marks_(*signals.marks),
          read_ports_(marks_),
          enable_(plan.inputs[1], signals),
          address_(plan.inputs[2], signals),
          data_(plan.inputs[3], signals),
          enabled_(memory.pairs),
          data_sample_(memory.pairs)
    {
        if (read_cell != no_cell) read_ports_.add(read_cell, CellSet::Role::evaluate);
        if (read_address && memory.plan->read_ports == 1 && read_address->width <= 32)
            read_address_.emplace(*read_address, signals);
    }

    void evaluate() override
    {
        count(Counter::cell_evaluations);
        KELV_ASSERT(memory_.plan->abits <= 32);  // the reader's limit: the address is one pair
        if (memory_.pairs == 1) {
            // One-pair words: each input read in place.
            const kiv_pair enable = enable_.word();
            enabled_[0] = enable.value & ~enable.unknown;
            if (enabled_[0] == 0) return;
            address_sample_ = address_.word();
            data_sample_[0] = data_.word();
        } else if (!sample_wide()) {
            return;
        }
        if (deferred_) return;
        deferred_ = true;
        scheduler.defer(*this);
    }

    // The non-blocking write.
    void run() override
    {
        deferred_ = false;
        const MemoryPlan& m = *memory_.plan;
        const int64_t index = int64_t{address_sample_.value} - m.offset;
        if (address_sample_.unknown != 0 || index < 0 || index >= m.size) return;
        kiv_pair* word = &memory_.words[static_cast<std::size_t>(index) * memory_.pairs];
        bool changed = false;
        for (uint32_t k = 0; k < memory_.pairs; ++k) {
            const uint32_t on = enabled_[k];
            const kiv_pair after{(word[k].value & ~on) | (data_sample_[k].value & on),
                                 (word[k].unknown & ~on) | (data_sample_[k].unknown & on)};
            changed |= after.value != word[k].value || after.unknown != word[k].unknown;
            word[k] = after;
        }
        if (changed && may_read(index)) marks_.mark(read_ports_);
    }

private:
    // The sample of words of several pairs; whether a bit is enabled.
    bool sample_wide()
    {
        const fs::ConstVec enable = enable_.read();
        bool any = false;
        for (uint32_t k = 0; k < memory_.pairs; ++k) {
            enabled_[k] = enable.p[k].value & ~enable.p[k].unknown;
            any |= enabled_[k] != 0;
        }
        if (!any) return false;
        address_sample_ = address_.read().p[0];
        const fs::ConstVec data = data_.read();
        for (uint32_t k = 0; k < memory_.pairs; ++k) data_sample_[k] = data.p[k];
        return true;
    }

    // Whether the read ports may read word `index` now: any word with
    // several ports, else the one at the port's address (none at an
    // unknown one, which reads x).
    bool may_read(int64_t index) const
    {
        if (!read_address_) return true;
        const kiv_pair address = read_address_->word();
        return address.unknown == 0 && int64_t{address.value} - memory_.plan->offset == index;
    }

    MemoryWords& memory_;
    Marks& marks_;
    CellSet read_ports_;  // the memory's read ports
    std::optional<Input> read_address_;  // the address of its one read port of at most 32 bits
    Input enable_;
    Input address_;
    Input data_;
    std::vector<uint32_t> enabled_;  // the sample: bits of EN that are a known 1
    kiv_pair address_sample_{};
    std::vector<kiv_pair> data_sample_;
    bool deferred_ = false;
};

}  // namespace

ValueOperation value_operation(Operation operation)
{
    switch (operation) {
    case Operation::add: return binary<fs::add>;
    case Operation::sub: return binary<fs::subtract>;
    case Operation::mul: return binary<fs::multiply>;
    case Operation::bit_and: return binary<fs::bit_and>;
    case Operation::bit_or: return binary<fs::bit_or>;
    case Operation::bit_xor: return binary<fs::bit_xor>;
    case Operation::bit_xnor: return binary<fs::bit_xnor>;
    case Operation::eq: return binary_bit<fs::equal>;
    case Operation::ne: return binary_bit<fs::not_equal>;
    case Operation::eqx: return binary_bit<case_equal_bit>;
    case Operation::nex: return binary_bit<case_unequal_bit>;
    case Operation::lt: return binary_bit<fs::less>;
    case Operation::le: return binary_bit<fs::less_equal>;
    case Operation::gt: return binary_bit<fs::greater>;
    case Operation::ge: return binary_bit<fs::greater_equal>;
    case Operation::logic_and: return binary_bit<fs::logic_and>;
    case Operation::logic_or: return binary_bit<fs::logic_or>;
    case Operation::shl: return binary<fs::shift_left>;
    case Operation::shr: return binary<fs::shift_right>;
    case Operation::sshr: return binary<fs::shift_right_arithmetic>;
    case Operation::bit_not: return unary<fs::bit_not>;
    case Operation::neg: return unary<fs::negate>;
    case Operation::logic_not: return unary_bit<fs::logic_not>;
    case Operation::reduce_and: return unary_bit<fs::reduce_and>;
    case Operation::reduce_bool: return unary_bit<fs::reduce_or>;
    case Operation::reduce_xor: return unary_bit<fs::reduce_xor>;
    case Operation::reduce_xnor: return unary_bit<fs::reduce_xnor>;
    case Operation::buffer: return unary<fs::extend>;
    case Operation::mux: return mux;
    }
    return nullptr;
}

MemoryWords::MemoryWords(const MemoryPlan& memory)
    : plan(&memory), pairs(pairs_for(memory.width)), words(std::size_t{memory.size} * pairs)
{
    for (uint32_t i = 0; i < memory.size; ++i)
        copy_bits(&words[std::size_t{i} * pairs], 0, memory.init.data(), i * memory.width, memory.width);
}

std::unique_ptr<Cell> make_cell(const CellPlan& plan, const InstanceSignals& signals,
                                MemoryWords* memory, uint32_t read_cell, const Connection* read_address)
{
    switch (plan.kind) {
    case CellKind::operation: return std::make_unique<Operator>(plan, signals);
    case CellKind::pmux: return std::make_unique<ParallelMux>(plan, signals);
    case CellKind::dff: return std::make_unique<FlipFlop>(plan, signals);
    case CellKind::adff: return std::make_unique<ResetFlipFlop>(plan, signals);
    case CellKind::memory_read: return std::make_unique<MemoryRead>(plan, signals, *memory);
    case CellKind::memory_write: return std::make_unique<MemoryWrite>(plan, signals, *memory, read_cell, read_address);
    }
    return nullptr;
}

bool holds_q(const CellPlan& mux, std::size_t input, const CellPlan& flip_flop)
{
    const Connection& in = mux.inputs[input];
    const Connection& q = flip_flop.output;
    return input < 2 && in.form == Form::whole && q.form == Form::whole &&
           in.segments[0].signal == q.segments[0].signal;
}

uint32_t mux_in_tree(const std::vector<const CellPlan*>& tree, const Connection& input)
{
    if (input.form != Form::whole) return no_cell;
    for (uint32_t k = 0; k < tree.size(); ++k)
        if (tree[k]->output.segments[0].signal == input.segments[0].signal) return k;
    return no_cell;
}

std::unique_ptr<Cell> make_mux_flip_flop(const CellPlan& flip_flop, const std::vector<const CellPlan*>& tree,
                                         const InstanceSignals& signals)
{
    return std::make_unique<MuxFlipFlop>(flip_flop, tree, signals);
}

}  // namespace kelv::netlist
