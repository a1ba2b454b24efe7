// connection.h - how the cells of an instance reach its signals: inputs
// that read a connection, outputs that write one, and the marks that make
// the cells reading a changed signal evaluate again.
#ifndef KELV_NETLIST_CONNECTION_H
#define KELV_NETLIST_CONNECTION_H

#include <bit>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bits.h"
#include "fourstate/vec.h"
#include "kiv.h"
#include "netlist/plan.h"
#include "netlist/word_source.h"
#include "scheduler.h"
#include "signals.h"

namespace kelv::netlist {

// What one change of a signal does to the cells of an instance, as the words
// of their marks.
class CellSet {
public:
    enum class Role : uint8_t {
        evaluate,  // a combinational cell reads the signal: it is evaluated again
        edge,      // a clocked cell acts at this edge of the signal
        sampled,   // a clocked cell samples the signal: its input has changed
    };

    // `eager`: whether marking a combinational cell must start an evaluation
    // (see Marks).
    void add(uint32_t cell, Role role, bool eager);

    bool empty() const { return !used_; }

private:
    friend class Marks;
    struct Word {
        uint32_t index;
        uint64_t evaluate, edge, sampled;
    };
    // Most sets lie in one word: the lowest, in place (an empty set: word 0
    // without a bit), and the others above it, lowest index first.
    Word first_{0, 0, 0, 0};
    std::vector<Word> more_;
    bool used_ = false;
    bool wakes_ = false;  // it starts an evaluation
};

// The cells of an instance due for evaluation, one bit each, and the work
// that evaluates them: the combinational cells whose inputs changed, and the
// clocked cells whose edge came, of which those that act on a change only
// (Plan::acts_on_change_only) when their sampled inputs changed since their
// last evaluation.
//
// An edge, or a mark of an eager combinational cell, queues the evaluation;
// marks of the other combinational cells do not: their results reach only
// the instance's clocked cells, which need them no sooner than their next
// edge. An evaluation brings every marked cell up to date, lowest index
// first, then the clocked cells.
class Marks {
public:
    Marks(Work& evaluation, const Plan& plan);

    bool eager(uint32_t index) const { return eager_[index]; }

    // Marks combinational cell `index`.
    void mark(uint32_t index)
    {
        const uint32_t word = index / 64;
        words_[word].evaluate |= uint64_t{1} << (index % 64);
        if (word < scan_) scan_ = word;
        if (eager_[index] && !running_) scheduler.activate(evaluation_);
    }

    // Applies one change of a signal to the cells of `cells`.
    void mark(const CellSet& cells)
    {
        apply(cells.first_);
        for (const CellSet::Word& w : cells.more_) apply(w);
        if (cells.first_.index < scan_) scan_ = cells.first_.index;
        if (cells.wakes_ && !running_) scheduler.activate(evaluation_);
    }

    // The marks of 64 cells, cell 64 * i + b at bit b of word i.
    struct Word {
        uint64_t evaluate = 0;            // combinational cells due
        uint64_t edge = 0;                // clocked cells whose edge came
        uint64_t changed = ~uint64_t{0};  // clocked cells whose sampled inputs changed (at the start, all)
        uint64_t on_change_only = 0;      // Plan::acts_on_change_only
    };

    // mark(cells) for a change of the whole of a signal that one cell writes
    // and only the instance's cells read: they follow the writer in the
    // plan's order, so the scan of an evaluation need not go back.
    void mark_readers(const CellSet& cells)
    {
        apply(cells.first_);
        for (const CellSet::Word& w : cells.more_) apply(w);
        if (cells.wakes_ && !running_) scheduler.activate(evaluation_);
    }

    // The readers of such a signal when they lie in one word, as
    // mark_readers() applies them in place (none acts at an edge of it).
    struct WordReaders {
        Word* word;
        uint64_t evaluate, sampled;
        bool wakes;
    };

    // `cells` as WordReaders, if it lies in one word and marks no edge.
    std::optional<WordReaders> word_readers(const CellSet& cells);

    void mark_readers(const WordReaders& cells)
    {
        cells.word->evaluate |= cells.evaluate;
        cells.word->changed |= cells.sampled;
        if (cells.wakes && !running_) scheduler.activate(evaluation_);
    }

    // Calls `evaluate(index)` for the marked combinational cells, lowest
    // index first, until none is marked (cells marked meanwhile are
    // evaluated too), then for the clocked cells due.
    template <class Evaluate>
    void run(Evaluate&& evaluate)
    {
        running_ = true;
        Word* const words = words_.data();
        const std::size_t count = words_.size();
        for (std::size_t w = 0; w < count;) {
            scan_ = w;
            for (uint64_t& marked = words[w].evaluate; marked != 0;) {
                const uint32_t index = static_cast<uint32_t>(w * 64 + std::countr_zero(marked));
                marked &= marked - 1;
                evaluate(index);
            }
            w = scan_ < w ? scan_ : w + 1;  // a mark went back
        }
        for (std::size_t w = 0; w < count; ++w) {
            Word& word = words[w];
            uint64_t due = word.edge & (word.changed | ~word.on_change_only);
            word.edge = 0;
            word.changed &= ~due;
            for (; due != 0; due &= due - 1) evaluate(static_cast<uint32_t>(w * 64 + std::countr_zero(due)));
        }
        running_ = false;
    }

private:
    void apply(const CellSet::Word& w)
    {
        Word& to = words_[w.index];
        to.evaluate |= w.evaluate;
        to.edge |= w.edge;
        to.changed |= w.sampled;
    }

    Work& evaluation_;
    std::vector<bool> eager_;
    std::vector<Word> words_;
    std::size_t scan_ = 0;  // the word an evaluation scans; a mark below it sets it back
    bool running_ = false;
};

// The signals of an instance as its cells reach them.
struct InstanceSignals {
    std::vector<kiv_signal*> storage;  // per signal of the plan
    // Per signal that only the instance's cells read: what a write of it
    // does to them (the combinational cells that read it evaluate, the
    // flip-flops that sample it note the change), applied by the write
    // itself. A shared signal is written through update(), which wakes what
    // waits on it.
    std::vector<CellSet> readers;
    std::vector<bool> shared;
    Marks* marks = nullptr;
};

// An input: reads the connection's current value. A connection that is one
// whole signal is read in place; any other is gathered into a buffer that
// holds its constant bits.
class Input {
public:
    Input(const Connection& connection, const InstanceSignals& signals, bool is_signed = false);

    // The value now of an input of at most 32 bits, as one pair.
    kiv_pair word() const { return word_.read(); }

    // The value now; a gathered value stays valid until the next read.
    fourstate::ConstVec read()
    {
        if (whole_) return {whole_->value, width_, signed_};
        if (width_ <= 32) {
            buffer_[0] = word_.read();
        } else {
            for (const Part& p : parts_) copy_bits(buffer_.data(), p.at, p.signal->value, p.offset, p.count);
        }
        return {buffer_.data(), width_, signed_};
    }

    uint32_t width() const { return width_; }

private:
    struct Part {
        const kiv_signal* signal;
        uint32_t offset;
        uint32_t at;
        uint32_t count;
    };

    const kiv_signal* whole_ = nullptr;
    WordSource word_;  // an input of at most 32 bits
    std::vector<kiv_pair> buffer_;  // holds the constant bits
    std::vector<Part> parts_;
    uint32_t width_;
    bool signed_;
};

// An output: writes a value into the connection's signals, which the cell
// alone drives. A write of the value written last is skipped.
class Output {
public:
    Output(const Connection& connection, const InstanceSignals& signals);

    // Writes `value` (width() bits); what a changed signal wakes, wakes at
    // once.
    void write(const kiv_pair* value)
    {
        if (direct_) {
            kiv_pair& now = *direct_;
            if (now.value == value->value && now.unknown == value->unknown) return;
            now = *value;
            if (spread_readers_)
                marks_->mark_readers(*spread_readers_);
            else
                marks_->mark_readers(direct_readers_);
            return;
        }
        write_parts(value);
    }

    // Whether `value` is what the last write wrote.
    bool holds(const kiv_pair* value) const
    {
        if (direct_) return direct_->value == value->value && direct_->unknown == value->unknown;
        if (!written_) return false;
        for (std::size_t i = 0; i < last_.size(); ++i)
            if (value[i].value != last_[i].value || value[i].unknown != last_[i].unknown) return false;
        return true;
    }
    uint32_t width() const { return width_; }

private:
    struct Part {
        kiv_signal* signal;
        uint32_t offset;
        uint32_t at;
        uint32_t count;
        const CellSet* readers;  // null for a shared signal
    };

    void write_parts(const kiv_pair* value);

    // The common case in place: the whole of one signal of one pair that only
    // the instance's cells read. It holds what was written last. Its readers
    // lie in one word of marks, or in several (spread_readers_).
    kiv_pair* direct_ = nullptr;
    Marks::WordReaders direct_readers_{};
    const CellSet* spread_readers_ = nullptr;
    std::vector<Part> parts_;
    Marks* marks_;
    std::vector<kiv_pair> last_;
    bool written_ = false;
    uint32_t width_;
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_CONNECTION_H
