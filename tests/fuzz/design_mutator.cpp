// libFuzzer's custom mutator for design data: half of the mutations are
// libFuzzer's own on the bytes; the other half parse the input as JSON and
// change its structure the way a stale or hostile file differs from a good
// one: an entry of a list or object dropped or repeated, a number widened to
// a limit or past it, a value nested deeper, a string replaced by another of
// the document (a reference to another item, another kind or type).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

using nlohmann::json;
using Random = std::minstd_rand;

// Documents nested deeper than this are left to the byte mutations: dump()
// recurses once per level.
constexpr std::size_t max_depth = 200;

std::size_t below(Random& random, std::size_t n)
{
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

// Every value of `doc`, parents before children; empty when it is nested
// deeper than max_depth.
std::vector<json*> values_of(json& doc)
{
    std::vector<json*> values;
    std::vector<std::pair<json*, std::size_t>> open{{&doc, 1}};
    while (!open.empty()) {
        const auto [value, depth] = open.back();
        open.pop_back();
        if (depth > max_depth) return {};
        values.push_back(value);
        if (value->is_structured())
            for (json& child : *value) open.push_back({&child, depth + 1});
    }
    return values;
}

// `n` grown, or a number at a limit of the format or of the kernel.
json telling_number(const json& n, Random& random)
{
    static const int64_t limits[] = {0,       -1,        1,         31,        32,       33,
                                     63,      64,        65535,     65536,     65537,    1 << 20,
                                     1 << 26, (1 << 26) + 1, 1 << 28, INT32_MAX, int64_t{1} << 32, INT64_MAX};
    constexpr int64_t large = int64_t{1} << 40;  // grown by 1000, still an int64_t
    const int64_t v = n.is_number_integer() ? std::clamp(n.get<int64_t>(), -large, large) : 1;
    switch (below(random, 4)) {
    case 0: return v * 2;
    case 1: return v + 1;
    case 2: return v * 1000;
    default: return limits[below(random, std::size(limits))];
    }
}

// Changes `doc` once; false when the change chosen does not apply.
bool mutate(json& doc, Random& random)
{
    std::vector<json*> values = values_of(doc);
    if (values.empty()) return false;
    json& value = *values[below(random, values.size())];
    switch (below(random, 5)) {
    case 0:  // drop an entry
        if (!value.is_structured() || value.empty()) return false;
        if (value.is_array())
            value.erase(below(random, value.size()));
        else
            value.erase(std::next(value.begin(), static_cast<std::ptrdiff_t>(below(random, value.size()))));
        return true;
    case 1: {  // repeat an entry, up to a thousand times
        if (!value.is_structured() || value.empty()) return false;
        const auto entry = std::next(value.begin(), static_cast<std::ptrdiff_t>(below(random, value.size())));
        const json copy = *entry;
        const std::size_t times = below(random, 4) == 0 ? 1 + below(random, 1000) : 1;
        for (std::size_t k = 0; k < times; ++k) {
            if (value.is_array())
                value.push_back(copy);
            else
                value[entry.key() + std::to_string(k)] = copy;  // a name of its own, as an item needs
        }
        return true;
    }
    case 2:  // widen a number
        if (!value.is_number()) return false;
        value = telling_number(value, random);
        return true;
    case 3: {  // nest deeper, around the kernel's limit of 64 levels or past it
        const std::size_t levels = below(random, 2) ? 1 + below(random, 4) : 60 + below(random, 10);
        for (std::size_t k = 0; k < levels; ++k) value = json::array({value});
        return true;
    }
    default: {  // another string of the document
        if (!value.is_string()) return false;
        const json* other = values[below(random, values.size())];
        if (!other->is_string()) return false;
        value = *other;
        return true;
    }
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed)
{
    Random random(seed);
    if (below(random, 2) == 0) return LLVMFuzzerMutate(data, size, max_size);
    json doc = json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, max_size);
    bool changed = false;
    for (int tries = 0; tries < 8 && !changed; ++tries) changed = mutate(doc, random);
    const std::string text = changed ? doc.dump() : "";
    if (text.empty() || text.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
