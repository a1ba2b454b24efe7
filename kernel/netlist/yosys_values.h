// yosys_values.h - the values in Yosys's JSON netlist: connected bits and
// cell parameters, read with errors that name the file and the cell.
#ifndef KELV_NETLIST_YOSYS_VALUES_H
#define KELV_NETLIST_YOSYS_VALUES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "budget.h"
#include "json_tree.h"
#include "kiv.h"

namespace kelv::netlist {

// A connected bit: a wire bit (0 and up; one number is one bit) or a constant.
using Bit = int64_t;
inline constexpr Bit bit_0 = -1;
inline constexpr Bit bit_1 = -2;
inline constexpr Bit bit_x = -3;
inline constexpr Bit bit_z = -4;

// A list of bits, least significant first: numbers and "0" "1" "x" "z",
// and runs [first, count] of the wire bits first, first + 1, ... or of count
// copies of a constant; at most limits::item_bits bits, taken from `budget`
// before they are written out. The error for anything else names the list
// as "<kind> '<name>'" (connection 'A').
std::vector<Bit> read_bits(const JsonValue& list, const std::string& file, const std::string& item,
                           const char* kind, std::string_view name, Budget& budget);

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
