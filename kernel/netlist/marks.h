// marks.h - which cells of a netlist instance are due for evaluation, and
// the work that evaluates them.
#ifndef KELV_NETLIST_MARKS_H
#define KELV_NETLIST_MARKS_H

#include <bit>
#include <cstdint>
#include <vector>

#include "check.h"
#include "netlist/plan.h"
#include "scheduler.h"

namespace kelv::netlist {

// The marks of 64 cells, cell 64 * i + b at bit b of word i.
struct MarkWord {
    uint64_t evaluate = 0;  // combinational cells due
    uint64_t changed = 0;   // clocked cells whose sampled inputs changed since their last action
    uint64_t edge = 0;      // clocked cells whose edge came
};

class Marks;

// The marks of the readers of a signal in one word (CellSet::first_word),
// none at an edge: what a write of the signal by its cell does there.
struct WordMarks {
    MarkWord* to;  // the word of Marks
    uint64_t evaluate;
    uint64_t changed;
};

// What one change of a signal does to the cells of an instance, as words of
// the instance's marks.
class CellSet {
public:
    enum class Role : uint8_t {
        evaluate,  // a combinational cell reads the signal: it is evaluated again
        edge,      // a clocked cell acts at this edge of the signal
        changed,   // a clocked cell samples the signal: its sampled input has changed
    };

    // An empty set of the cells of `marks`.
    explicit CellSet(Marks& marks);

    void add(uint32_t cell, Role role);

    bool empty() const { return first_.index == none; }

    // Marks the cells as a write of the signal by the cell that drives it
    // does (Marks::mark_readers).
    void mark_readers() const;

    // What mark_readers() marks in the set's lowest word, and whether it
    // marks others above it (Marks::mark_readers_above).
    WordMarks first_word() const
    {
        KELV_ASSERT(first_.marks.edge == 0);
        return {first_.to, first_.marks.evaluate, first_.marks.changed};
    }
    bool spread() const { return spread_; }

private:
    friend class Marks;
    static constexpr uint32_t none = ~0u;
    struct Word {
        MarkWord* to;  // the word of Marks
        uint32_t index;
        MarkWord marks;
    };
    // Most sets lie in one word: the lowest, in place (an empty set: index
    // none, a spare word of Marks), and the others above it, lowest index
    // first.
    Word first_;
    bool spread_ = false;  // more_ holds a word
    bool wakes_ = false;   // it starts an evaluation
    Marks* marks_;
    std::vector<Word> more_;  // last: a mark reads the other members only, the first 56 bytes
};

// The cells of an instance due for evaluation, one bit each, and the work
// that evaluates them: the combinational cells whose inputs changed, and the
// clocked cells whose edge came, of which those that act on a change only
// (Plan::acts_on_change_only) when their sampled inputs changed since their
// last evaluation. At the start every combinational cell is due, and every
// clocked cell has seen a change.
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

    // Applies one change of a signal to the cells of `cells`. A mark below
    // the word an evaluation scans sets the scan back to it.
    void mark(const CellSet& cells)
    {
        KELV_ASSERT(cells.marks_ == this);
        apply(cells.first_);
        if (cells.spread_) [[unlikely]]
            for (const CellSet::Word& w : cells.more_) apply(w);
        if (cells.first_.index < scan_) scan_ = cells.first_.index;
        if (cells.wakes_ && !running_) scheduler.activate(evaluation_);
    }

    // mark() of the readers of a cell's output by that cell: they follow it
    // in the plan's order, so they lie at or above the word an evaluation
    // scans (a write outside an evaluation finds the next one to scan from
    // the start), and none acts at an edge of a signal that is not shared.
    void mark_readers(const CellSet& cells)
    {
        KELV_ASSERT(cells.marks_ == this);
        KELV_ASSERT(!running_ || cells.first_.index >= scan_);
        apply_readers(cells.first_);
        if (cells.spread_) [[unlikely]]
            for (const CellSet::Word& w : cells.more_) apply_readers(w);
        if (cells.wakes_ && !running_) scheduler.activate(evaluation_);
    }

    // mark_readers() of `cells` during an evaluation, which queues nothing,
    // in two parts: its lowest word (`marks`, CellSet::first_word), and the
    // words above it of a spread set.
    void mark_readers(const WordMarks& marks, [[maybe_unused]] const CellSet& cells) const
    {
        KELV_ASSERT(running_ && cells.marks_ == this && cells.first_.to == marks.to);
        KELV_ASSERT(cells.first_.index >= scan_);
        marks.to->evaluate |= marks.evaluate;
        marks.to->changed |= marks.changed;
    }
    void mark_readers_above(const CellSet& cells) const
    {
        KELV_ASSERT(running_ && cells.marks_ == this);
        for (const CellSet::Word& w : cells.more_) apply_readers(w);
    }

    // Calls `evaluate(index)` for the marked combinational cells, lowest
    // index first, until none is marked (cells marked meanwhile are
    // evaluated too), then `act(index)` for the clocked cells due.
    template <class Evaluate, class Act>
    void run(Evaluate&& evaluate, Act&& act)
    {
        running_ = true;
        MarkWord* const words = words_.data();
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
            MarkWord& word = words[w];
            uint64_t due = word.edge & (word.changed | ~on_change_only_[w]);
            word.edge = 0;
            word.changed &= ~due;
            for (; due != 0; due &= due - 1) act(static_cast<uint32_t>(w * 64 + std::countr_zero(due)));
        }
        running_ = false;
    }

private:
    friend class CellSet;

    // apply() of the readers of a signal, which mark no edge: the cells that
    // act at an edge of a signal wait on it, as it is shared.
    static void apply_readers(const CellSet::Word& w)
    {
        KELV_ASSERT(w.marks.edge == 0);
        w.to->evaluate |= w.marks.evaluate;
        w.to->changed |= w.marks.changed;
    }

    static void apply(const CellSet::Word& w)
    {
        w.to->evaluate |= w.marks.evaluate;
        w.to->edge |= w.marks.edge;
        w.to->changed |= w.marks.changed;
    }

    Work& evaluation_;
    std::vector<bool> eager_;
    std::vector<MarkWord> words_;
    std::vector<uint64_t> on_change_only_;  // per word: Plan::acts_on_change_only
    MarkWord spare_;  // what an empty CellSet marks
    std::size_t scan_ = 0;  // the word an evaluation scans; a mark below it sets it back
    bool running_ = false;
};

inline void CellSet::mark_readers() const { marks_->mark_readers(*this); }

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_MARKS_H
