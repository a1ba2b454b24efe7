/*
 * Decodes the two kinds of value a netlist carries. BitLists::read checks and counts a whole list
 * through run_of, charges the budget, sizes the hash table, and then writes the bits out with wire
 * numbers replaced by ids. Parameters passes its numbers, widths, flags and port bits through one
 * private read, which takes a JSON number or a digit string and fills zeroed pairs. Malformed
 * input ends in a DesignDataError that names the file and the item.
 */
#include "netlist/yosys_values.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "bits.h"
#include "design_error.h"
#include "digits.h"
#include "design_limits.h"
#include "quote.h"

namespace kelv::netlist {

namespace {

// A wire bit (0 to 2^31 - 1) or one of "0" "1" "x" "z"; none for anything else.
std::optional<Bit> single_bit(const JsonValue& b)
{
    if (b.is_integer()) {
        const int64_t n = b.as_int64();
        return n >= 0 && n <= INT32_MAX ? std::optional<Bit>(n) : std::nullopt;
    }
    if (!b.is_string() || b.string().size() != 1) return std::nullopt;
    switch (b.string()[0]) {
    case '0': return bit_0;
    case '1': return bit_1;
    case 'x': return bit_x;
    case 'z': return bit_z;
    default: return std::nullopt;
    }
}

// An entry of a list of bits: a bit, or a run [first, count] of the wire
// bits first, first + 1, ... or of count copies of a constant first; none
// for anything else.
struct Run {
    Bit first;
    uint64_t count;
};

std::optional<Run> run_of(const JsonValue& entry)
{
    if (!entry.is_array()) {
        const std::optional<Bit> bit = single_bit(entry);
        return bit ? std::optional<Run>(Run{*bit, 1}) : std::nullopt;
    }
    if (entry.size() != 2 || !entry[1].is_integer()) return std::nullopt;
    const std::optional<Bit> first = single_bit(entry[0]);
    const int64_t count = entry[1].as_int64();
    // A constant is negative and skips the range test. For a wire the last bit of the run counts:
    // [2147483647, 1] passes, [2147483647, 2] is refused.
    if (!first || count < 1 || static_cast<uint64_t>(count) > limits::item_bits ||
        (*first >= 0 && *first + count - 1 > INT32_MAX))
        return std::nullopt;
    return Run{*first, static_cast<uint64_t>(count)};
}

}  // namespace

BitRange BitLists::read(const JsonValue& list, const std::string& file, const std::string& item, const char* kind,
                        std::string_view name, Budget& budget)
{
    const auto what = [&] { return std::string(kind) + " '" + std::string(name) + "'"; };
    if (!list.is_array()) throw DesignDataError(file, item, what() + " is not a list of bits");
    // The entries are checked and their bits counted before any is written
    // out, in a second pass.
    uint64_t count = 0;
    for (const JsonValue& entry : list.elements()) {
        const std::optional<Run> run = run_of(entry);
        // count never exceeds item_bits here, so the subtraction cannot wrap.
        if (!run || run->count > limits::item_bits - count)
            throw DesignDataError(file, item,
                                  what() + " holds " + json_text(entry) + ", which is no " +
                                      (entry.is_array() ? "run of bits" : "bit"));
        count += run->count;
    }
    budget.take(Resource::netlist_bits, count, file, item);
    // Treats every bit as a new wire, though constants and repeats need no slot, so the table does
    // not have to grow during the second pass.
    make_room(count);
    const BitRange range{end(), static_cast<uint32_t>(count)};
    for (const JsonValue& entry : list.elements()) {
        const Run run = *run_of(entry);
        for (uint64_t k = 0; k < run.count; ++k)
            bits_.push_back(run.first >= 0 ? id_of(run.first + static_cast<Bit>(k)) : run.first);
    }
    return range;
}

void BitLists::make_room(uint64_t count)
{
    // Half full at most: with no ids yet and 100 bits, needed is 200, the table gets 256 slots and
    // shift_ becomes 56.
    const uint64_t needed = 2 * (uint64_t{ids_} + count);
    if (needed <= slots_.size()) return;
    std::vector<uint64_t> old(std::max<uint64_t>(64, std::bit_ceil(needed)));
    old.swap(slots_);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots_.size()));
    // A slot's place depends on shift_, so each entry must be placed anew; its upper half is the
    // key.
    for (const uint64_t slot : old)
        if (slot != 0) *slot_of(slot >> 32) = slot;
}

Bit BitLists::id_of(Bit wire)
{
    // The + 1 keeps wire 0 with id 0 from looking like a free slot, and INT32_MAX + 1 still fits
    // the upper 32 bits.
    const uint64_t key = static_cast<uint64_t>(wire) + 1;
    uint64_t* const slot = slot_of(key);
    if (*slot == 0) {
        *slot = key << 32 | ids_;
        return ids_++;
    }
    return static_cast<Bit>(*slot & 0xffffffffu);
}

uint64_t* BitLists::slot_of(uint64_t key)
{
    // The size is a power of two, so the mask wraps the probe back to slot 0. The loop ends only
    // at a match or a free slot, which is why make_room must have left room before.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = (key * 0x9e3779b97f4a7c15u) >> shift_;; s = (s + 1) & mask)
        if (slots_[s] == 0 || slots_[s] >> 32 == key) return &slots_[s];
}

void Parameters::fail(const char* name, const std::string& what) const
{
    throw DesignDataError(file_, cell_, std::string("parameter '") + name + "' " + what);
}

std::vector<kiv_pair> Parameters::bits(const char* name, uint32_t width) const
{
    std::vector<kiv_pair> value(pairs_for(width), kiv_pair{0, 0});
    read(name, width, value.data());
    return value;
}

void Parameters::read(const char* name, uint32_t width, kiv_pair* value) const
{
    const JsonValue* const it = parameters_.find(name);
    if (!it)
        throw DesignDataError(file_, cell_, std::string("missing parameter '") + name + "'");
    const auto too_wide = [&] { fail(name, "is wider than " + std::to_string(width) + " bits"); };
    // A signed number is cut to its low 32 bits: -1 becomes 0xffffffff, which fits width 32 but is
    // too wide for 8.
    if (it->is_integer()) {
        // Yosys writes values of up to 32 bits as numbers, negative ones signed.
        const uint64_t n = it->is_unsigned() ? it->as_uint64() : static_cast<uint32_t>(it->as_int64());
        // Shifting a 64-bit number by 64 or more is undefined, and at such widths any n fits.
        if (width < 64 && (n >> width) != 0) too_wide();
        value[0].value = static_cast<uint32_t>(n);
        if (width > 32) value[1].value = static_cast<uint32_t>(n >> 32);
        return;
    }
    if (!it->is_string()) fail(name, "is no bit value");
    switch (read_digits(it->string(), width, value).kind) {
    case DigitsError::Kind::none: return;
    // fail does not return, so this case cannot run into the next.
    case DigitsError::Kind::not_a_digit: fail(name, "is no bit value");
    case DigitsError::Kind::too_wide: too_wide();
    }
}

bool Parameters::has(const char* name) const
{
    return parameters_.contains(name);
}

uint32_t Parameters::number(const char* name) const
{
    kiv_pair v{0, 0};
    read(name, 32, &v);
    if (v.unknown) fail(name, "has unknown bits");
    return v.value;
}

uint32_t Parameters::width(const char* name) const
{
    const uint32_t w = number(name);
    if (w < 1 || w > limits::width)
        fail(name, "is " + std::to_string(w) + ", out of range 1 to " + std::to_string(limits::width));
    return w;
}

bool Parameters::flag(const char* name) const
{
    const uint32_t v = number(name);
    if (v > 1) fail(name, "is neither 0 nor 1");
    return v == 1;
}

bool Parameters::optional_flag(const char* name) const
{
    // has comes first because flag throws when the parameter is missing.
    return has(name) && flag(name);
}

std::vector<bool> Parameters::port_flags(const char* name, uint32_t ports) const
{
    std::vector<bool> flags;
    // With no ports the parameter is not looked up, so it may be absent.
    if (ports == 0) return flags;
    const std::vector<kiv_pair> v = bits(name, ports);
    for (uint32_t p = 0; p < ports; ++p) {
        // Port 35 is bit 3 of pair 1.
        const kiv_pair& pair = v[p / 32];
        if ((pair.unknown >> (p % 32)) & 1u) fail(name, "has unknown bits");
        flags.push_back((pair.value >> (p % 32)) & 1u);
    }
    return flags;
}

}  // namespace kelv::netlist
