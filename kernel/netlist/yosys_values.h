// yosys_values.h - the values in Yosys's JSON netlist: connected bits and
// cell parameters, read with errors that name the file and the cell.
#ifndef KELV_NETLIST_YOSYS_VALUES_H
#define KELV_NETLIST_YOSYS_VALUES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "budget.h"
#include "check.h"
#include "json_tree.h"
#include "kiv.h"

namespace kelv::netlist {

// A connected bit: a wire bit (0 and up; one number is one bit) or a constant.
using Bit = int64_t;
inline constexpr Bit bit_0 = -1;
inline constexpr Bit bit_1 = -2;
inline constexpr Bit bit_x = -3;
inline constexpr Bit bit_z = -4;

// A list of bits in a BitLists: `size` bits from place `begin`.
struct BitRange {
    uint32_t begin = 0;
    uint32_t size = 0;
};

// Every list of bits read from one netlist, in one array. A wire bit is kept
// as its id: the wire bits are numbered from 0 in the order they first
// appear, so that the reader keeps what it knows of a bit in arrays indexed
// by id; the constants stay bit_0 to bit_z. Ids of bits that no wire has
// (new_id) come from the same count.
class BitLists {
public:
    // Reads a list of bits: numbers and "0" "1" "x" "z", and runs [first,
    // count] of the wire bits first, first + 1, ... or of count copies of a
    // constant; at most limits::item_bits bits, taken from `budget` before
    // they are written out. Appends it and returns its place. The error for
    // anything else names the list as "<kind> '<name>'" (connection 'A').
    BitRange read(const JsonValue& list, const std::string& file, const std::string& item, const char* kind,
                  std::string_view name, Budget& budget);
    // Appends `bit` (an id or a constant) as the end of the list that
    // starts at `list`.
    void append(BitRange& list, Bit bit)
    {
        KELV_ASSERT(list.begin + list.size == bits_.size());
        bits_.push_back(bit);
        ++list.size;
    }
    // A new id, of no wire bit.
    Bit new_id() { return ids_++; }
    // How many ids there are.
    uint32_t ids() const { return ids_; }
    // The end of the array: where the next list starts.
    uint32_t end() const { return static_cast<uint32_t>(bits_.size()); }

    Bit operator[](uint32_t place) const { return bits_[place]; }
    Bit& operator[](uint32_t place) { return bits_[place]; }

private:
    // Slots for `count` more ids, at most half of them taken.
    void make_room(uint64_t count);
    // The id of wire bit `wire`, a new one the first time; make_room first.
    Bit id_of(Bit wire);
    // The slot of `key` (wire + 1): the one that holds it, else the first
    // free one from its hash on.
    uint64_t* slot_of(uint64_t key);

    std::vector<Bit> bits_;
    // The ids by wire bit, open addressing: (wire + 1) << 32 | id; 0 is free.
    std::vector<uint64_t> slots_;
    unsigned shift_ = 64;  // 64 - log2 of the slots
    uint32_t ids_ = 0;
};

// The parameters of one cell. Each is a number or a string of 0 1 x z
// digits, most significant first.
class Parameters {
public:
    Parameters(const JsonValue& parameters, const std::string& file, const std::string& cell)
        : parameters_(parameters), file_(file), cell_(cell)
    {
    }

    bool has(const char* name) const;
    // Zero-extended to `width` bits, which it must fit.
    std::vector<kiv_pair> bits(const char* name, uint32_t width) const;
    // Known bits, below 2^32.
    uint32_t number(const char* name) const;
    // A number from 1 to 65536.
    uint32_t width(const char* name) const;
    // 0 or 1.
    bool flag(const char* name) const;
    // The same, 0 when left out.
    bool optional_flag(const char* name) const;
    // Bit k of a parameter with one bit per port: known, 1 = true.
    std::vector<bool> port_flags(const char* name, uint32_t ports) const;

private:
    [[noreturn]] void fail(const char* name, const std::string& what) const;
    // Writes the parameter, zero-extended to `width` bits, into `value`
    // (pairs_for(width) pairs, 0 on entry).
    void read(const char* name, uint32_t width, kiv_pair* value) const;

    const JsonValue& parameters_;
    const std::string& file_;
    const std::string& cell_;
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_YOSYS_VALUES_H
