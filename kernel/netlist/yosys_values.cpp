#include "netlist/yosys_values.h"

#include <cstdint>

#include "bits.h"
#include "design_error.h"

namespace kelv::netlist {

namespace {

constexpr uint32_t max_width = 65536;

}  // namespace

std::vector<Bit> read_bits(const nlohmann::json& list, const std::string& file, const std::string& item,
                           const std::string& what)
{
    if (!list.is_array()) throw DesignDataError(file, item, what + " is not a list of bits");
    std::vector<Bit> bits;
    bits.reserve(list.size());
    for (const nlohmann::json& b : list) {
        if (b.is_number_integer() && b.get<int64_t>() >= 0 && b.get<int64_t>() <= INT32_MAX)
            bits.push_back(b.get<int64_t>());
        else if (b == "0")
            bits.push_back(bit_0);
        else if (b == "1")
            bits.push_back(bit_1);
        else if (b == "x")
            bits.push_back(bit_x);
        else if (b == "z")
            bits.push_back(bit_z);
        else
            throw DesignDataError(file, item, what + " holds " + b.dump() + ", which is no bit");
    }
    return bits;
}

void Parameters::fail(const char* name, const std::string& what) const
{
    throw DesignDataError(file_, cell_, std::string("parameter '") + name + "' " + what);
}

std::vector<kiv_pair> Parameters::bits(const char* name, uint32_t width) const
{
    const auto it = parameters_.find(name);
    if (it == parameters_.end())
        throw DesignDataError(file_, cell_, std::string("missing parameter '") + name + "'");
    std::vector<kiv_pair> value(pairs_for(width), kiv_pair{0, 0});
    const auto set = [&](std::size_t bit, bool v, bool u) {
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
        for (std::size_t bit = 0; bit < 64; ++bit) set(bit, (n >> bit) & 1u, false);
        return value;
    }
    if (!it->is_string()) fail(name, "is no bit value");
    const std::string& digits = it->get_ref<const std::string&>();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char d = digits[digits.size() - 1 - i];
        if (d != '0' && d != '1' && d != 'x' && d != 'z') fail(name, "is no bit value");
        set(i, d == '1' || d == 'x', d == 'x' || d == 'z');
    }
    return value;
}

uint32_t Parameters::number(const char* name) const
{
    const kiv_pair v = bits(name, 32)[0];
    if (v.unknown) fail(name, "has unknown bits");
    return v.value;
}

uint32_t Parameters::width(const char* name) const
{
    const uint32_t w = number(name);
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

std::vector<bool> Parameters::port_flags(const char* name, uint32_t ports) const
{
    std::vector<bool> flags;
    if (ports == 0) return flags;
    const std::vector<kiv_pair> v = bits(name, ports);
    for (uint32_t p = 0; p < ports; ++p) {
        const kiv_pair& pair = v[p / 32];
        if ((pair.unknown >> (p % 32)) & 1u) fail(name, "has unknown bits");
        flags.push_back((pair.value >> (p % 32)) & 1u);
    }
    return flags;
}

}  // namespace kelv::netlist
