/*
 * Turns the JSON values of a netlist into checked bits and numbers. Bit lists are expanded into
 * one entry per bit, while cell parameters all pass through one reader that fills value/unknown
 * pairs, on which the number, width and flag readers build their narrower checks. Anything
 * malformed throws a DesignDataError that names the file and the item.
 */
#include "netlist/yosys_values.h"

#include <cstdint>
#include <optional>

#include "bits.h"
#include "design_error.h"

namespace kelv::netlist {

namespace {

constexpr uint32_t max_width = 65536;
// Bounds what a short run entry can expand to, since a few characters of JSON could otherwise ask
// for billions of bits.
constexpr int64_t max_list_bits = int64_t{1} << 26;

// A wire bit (0 to 2^31 - 1) or one of "0" "1" "x" "z"; none for anything else.
std::optional<Bit> single_bit(const nlohmann::json& b)
{
    if (b.is_number_integer()) {
        // An unsigned number beyond the int64_t range turns negative here and so is refused by the
        // range check below.
        const int64_t n = b.get<int64_t>();
        return n >= 0 && n <= INT32_MAX ? std::optional<Bit>(n) : std::nullopt;
    }
    if (!b.is_string() || b.get_ref<const std::string&>().size() != 1) return std::nullopt;
    switch (b.get_ref<const std::string&>()[0]) {
    case '0': return bit_0;
    case '1': return bit_1;
    case 'x': return bit_x;
    case 'z': return bit_z;
    default: return std::nullopt;
    }
}

}  // namespace

std::vector<Bit> read_bits(const nlohmann::json& list, const std::string& file, const std::string& item,
                           const char* kind, std::string_view name)
{
    const auto what = [&] { return std::string(kind) + " '" + std::string(name) + "'"; };
    if (!list.is_array()) throw DesignDataError(file, item, what() + " is not a list of bits");
    std::vector<Bit> bits;
    bits.reserve(list.size());
    for (const nlohmann::json& entry : list) {
        if (!entry.is_array()) {
            const std::optional<Bit> bit = single_bit(entry);
            if (!bit)
                throw DesignDataError(file, item, what() + " holds " + entry.dump() + ", which is no bit");
            bits.push_back(*bit);
            continue;
        }
        // [first, count]: the wire bits first, first + 1, ..., or count copies
        // of a constant.
        const std::optional<Bit> first = entry.size() == 2 ? single_bit(entry[0]) : std::nullopt;
        // A malformed pair leaves the count at 0, which the check below refuses together with zero
        // and negative counts.
        const int64_t count = entry.size() == 2 && entry[1].is_number_integer() ? entry[1].get<int64_t>() : 0;
        // The count is bounded before it is added to the first bit, so the sum cannot overflow.
        // [5, 3] expands to 5, 6, 7 and ["x", 4] to four x bits; a run that would pass INT32_MAX
        // is refused.
        if (!first || count < 1 || count > max_list_bits - static_cast<int64_t>(bits.size()) ||
            (*first >= 0 && *first + count - 1 > INT32_MAX))
            throw DesignDataError(file, item,
                                  what() + " holds " + entry.dump() + ", which is no run of bits");
        for (int64_t k = 0; k < count; ++k) bits.push_back(*first >= 0 ? *first + k : *first);
    }
    return bits;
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

// Bits are ORed in, so the caller must pass zeroed pairs, enough for the width. A 1 sets value
// only, z unknown only, x both. Bits that the parameter doesn't mention stay 0.
void Parameters::read(const char* name, uint32_t width, kiv_pair* value) const
{
    const auto it = parameters_.find(name);
    if (it == parameters_.end())
        throw DesignDataError(file_, cell_, std::string("missing parameter '") + name + "'");
    const auto set = [&](std::size_t bit, bool v, bool u) {
        // Extra leading zeros are accepted: "0011" fits width 2, but "0100" does not.
        if (bit >= width) {
            if (v || u) fail(name, "is wider than " + std::to_string(width) + " bits");
            return;
        }
        value[bit / 32].value |= uint32_t{v} << (bit % 32);
        value[bit / 32].unknown |= uint32_t{u} << (bit % 32);
    };
    if (it->is_number_integer()) {
        // Yosys writes values of up to 32 bits as numbers, negative ones signed.
        const uint64_t n =
            it->is_number_unsigned() ? it->get<uint64_t>() : static_cast<uint32_t>(it->get<int64_t>());
        // Goes through all 64 bits so that a number too large for the width is refused, not cut
        // off: 256 at width 8 fails on bit 8.
        for (std::size_t bit = 0; bit < 64; ++bit) set(bit, (n >> bit) & 1u, false);
        return;
    }
    if (!it->is_string()) fail(name, "is no bit value");
    const std::string& digits = it->get_ref<const std::string&>();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The last character is bit 0.
        const char d = digits[digits.size() - 1 - i];
        if (d != '0' && d != '1' && d != 'x' && d != 'z') fail(name, "is no bit value");
        set(i, d == '1' || d == 'x', d == 'x' || d == 'z');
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
    // The lower bound matters as much as the upper: an explicit 0 is an error, never an empty
    // width.
    if (w < 1 || w > max_width)
        fail(name, "is " + std::to_string(w) + ", out of range 1 to " + std::to_string(max_width));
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
    // Absent means false, but a parameter that is present must still be a valid flag.
    return has(name) && flag(name);
}

std::vector<bool> Parameters::port_flags(const char* name, uint32_t ports) const
{
    std::vector<bool> flags;
    // Returns before the lookup, so with no ports the parameter may be missing or hold anything.
    if (ports == 0) return flags;
    const std::vector<kiv_pair> v = bits(name, ports);
    for (uint32_t p = 0; p < ports; ++p) {
        // Bit p belongs to port p: "110" for three ports gives false, true, true.
        const kiv_pair& pair = v[p / 32];
        if ((pair.unknown >> (p % 32)) & 1u) fail(name, "has unknown bits");
        flags.push_back((pair.value >> (p % 32)) & 1u);
    }
    return flags;
}

}  // namespace kelv::netlist
