// design_limits.h - how much design data may ask of the kernel. Each bound lies far
// above what a real design needs (the program's largest file has 16 KB, its
// whole design about 2^20 bits of storage), and keeps a hostile file from
// making the kernel hang, recurse without end or run out of memory.
#ifndef KELV_DESIGN_LIMITS_H
#define KELV_DESIGN_LIMITS_H

#include <cstddef>
#include <cstdint>

namespace kelv::limits {

// Bytes of one design-data file.
inline constexpr std::uint64_t file_bytes = std::uint64_t{1} << 22;
// Levels of lists and objects inside each other in one file.
inline constexpr std::size_t nesting = 64;
// Bytes of input that an error message quotes in one place.
inline constexpr std::size_t quoted_bytes = 256;

// Bits of one signal, array element or netlist connection.
inline constexpr std::uint32_t width = 65536;
// Bits of one array, memory or list of bits.
inline constexpr std::uint64_t item_bits = std::uint64_t{1} << 26;

// What the kernel allocates for design data, counted in all (Budget): for
// each module as it is read, and for the whole design as it is elaborated.
// Instances of modules.
inline constexpr std::uint64_t instances = std::uint64_t{1} << 16;
// Records of the instances: items, triggers, netlist cells and signals.
inline constexpr std::uint64_t records = std::uint64_t{1} << 18;
// Bits of storage: signals, arrays, driver buffers, memories, start values.
inline constexpr std::uint64_t storage_bits = std::uint64_t{1} << 28;
// Bits of the connections of netlist cells.
inline constexpr std::uint64_t netlist_bits = std::uint64_t{1} << 20;
// Bytes of the names the kernel builds: hierarchical names, cell names.
inline constexpr std::uint64_t name_bytes = std::uint64_t{1} << 24;

}  // namespace kelv::limits

#endif  // KELV_DESIGN_LIMITS_H
