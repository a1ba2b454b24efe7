// connection.h - how the cells of an instance reach its signals: inputs
// that read a connection, outputs that write one.
#ifndef KELV_NETLIST_CONNECTION_H
#define KELV_NETLIST_CONNECTION_H

#include <cstdint>
#include <memory>
#include <vector>

#include "bits.h"
#include "check.h"
#include "fourstate/vec.h"
#include "kiv.h"
#include "netlist/marks.h"
#include "netlist/plan.h"
#include "netlist/word_source.h"
#include "signals.h"

namespace kelv::netlist {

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
// whole signal (Form::whole) is read in place; any other of at most 32 bits
// as a WordSource, and a wider one is gathered into a buffer that holds its
// constant bits, out of line.
class Input {
public:
    Input(const Connection& connection, const InstanceSignals& signals, bool is_signed = false);

    // The value now of an input of at most 32 bits, as one pair.
    kiv_pair word() const
    {
        KELV_ASSERT(width_ <= 32);
        return word_.read();
    }

    // The value now; a gathered value stays valid until the next read.
    fourstate::ConstVec read()
    {
        if (whole_) return {whole_->value, width_, signed_};
        if (width_ <= 32) {
            narrow_ = word_.read();
            return {&narrow_, width_, signed_};
        }
        for (const Part& p : wide_->parts) copy_bits(wide_->buffer.data(), p.at, p.signal->value, p.offset, p.count);
        return {wide_->buffer.data(), width_, signed_};
    }

    uint32_t width() const { return width_; }

private:
    struct Part {
        const kiv_signal* signal;
        uint32_t offset;
        uint32_t at;
        uint32_t count;
    };

    // An input of more than 32 bits that is not one whole signal.
    struct Wide {
        std::vector<kiv_pair> buffer;  // holds the constant bits
        std::vector<Part> parts;
    };

    WordSource word_;  // an input of at most 32 bits; first, as word() reads it alone
    const kiv_signal* whole_ = nullptr;
    std::unique_ptr<Wide> wide_;
    kiv_pair narrow_{};  // the gathered value of an input of at most 32 bits
    uint32_t width_;
    bool signed_;
};

// The common case of a write: the whole of a signal of one pair that only
// the instance's cells read (InstanceSignals::shared is false), so no
// trigger waits on it: stored in place, then its readers marked, without
// update(). The signal holds what was written last.
struct UnwatchedPair {
    kiv_pair* value = nullptr;  // the signal's pair; null: not the common case
    const CellSet* readers = nullptr;
#ifdef KELV_CHECKED
    const kiv_signal* signal = nullptr;
#endif

    // The common case for `connection`, or one whose value is null.
    UnwatchedPair(const Connection& connection, const InstanceSignals& signals);
    UnwatchedPair() = default;

    [[gnu::always_inline]] void write(kiv_pair written) const
    {
#ifdef KELV_CHECKED
        KELV_ASSERT(signal->watched == 0);
#endif
        kiv_pair& now = *value;
        if (now.value == written.value && now.unknown == written.unknown) return;
        now = written;
        readers->mark_readers();
    }
};

// An output: writes a value into the connection's signals, which the cell
// alone drives. A write of the value written last is skipped.
class Output {
public:
    // An output that writes nothing; to be assigned one that does.
    Output() = default;
    Output(const Connection& connection, const InstanceSignals& signals);

    // Writes `value` (width() bits); what a changed signal wakes, wakes at
    // once.
    void write(const kiv_pair* value)
    {
        if (unwatched_.value) return unwatched_.write(*value);
        write_parts(value);
    }

    // Whether `value` is what the last write wrote.
    bool holds(const kiv_pair* value) const
    {
        if (const kiv_pair* now = unwatched_.value) return now->value == value->value && now->unknown == value->unknown;
        if (!parts_->written) return false;
        for (std::size_t i = 0; i < parts_->last.size(); ++i)
            if (value[i].value != parts_->last[i].value || value[i].unknown != parts_->last[i].unknown)
                return false;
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

    // Any other case: the parts, and what was written last.
    struct Parts {
        std::vector<Part> parts;
        std::vector<kiv_pair> last;
        bool written = false;
    };

    UnwatchedPair unwatched_;
    std::unique_ptr<Parts> parts_;  // null in the common case
    uint32_t width_ = 0;
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_CONNECTION_H
