// bit_text.h - four-state values written as text for tests: most
// significant bit first, one of 0 1 x z per bit, '_' ignored.
#ifndef TESTS_BIT_TEXT_H
#define TESTS_BIT_TEXT_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fourstate/vec.h"

namespace bit_text {

// A value with its own storage.
struct Value {
    std::vector<kiv_pair> pairs;
    uint32_t width = 0;

    kiv_pair* p() { return pairs.data(); }
    const kiv_pair* p() const { return pairs.data(); }
    kelv::fourstate::Vec out() { return {pairs.data(), width}; }
    kelv::fourstate::ConstVec in(bool is_signed = false) const
    {
        return {pairs.data(), width, is_signed};
    }
    kelv::fourstate::ConstVec signed_in() const { return in(true); }
};

inline Value bits(std::string_view text)
{
    Value v;
    for (char c : text) v.width += c != '_';
    v.pairs.assign(kelv::pairs_for(v.width), kiv_pair{0, 0});
    uint32_t bit = v.width;
    for (char c : text) {
        if (c == '_') continue;
        --bit;
        kiv_pair& p = v.pairs[bit / 32];
        const uint32_t m = 1u << (bit % 32);
        if (c == '1' || c == 'x') p.value |= m;
        if (c == 'x' || c == 'z') p.unknown |= m;
    }
    return v;
}

// `width` bits holding `n` (its bits that fit), all bits above 63 zero.
inline Value number(uint64_t n, uint32_t width)
{
    Value v;
    v.width = width;
    v.pairs.assign(kelv::pairs_for(width), kiv_pair{0, 0});
    for (uint32_t i = 0; i < v.pairs.size() && i < 2; ++i)
        v.pairs[i].value = static_cast<uint32_t>(n >> (32 * i)) & kelv::low_mask(width - 32 * i);
    return v;
}

// `width` bits made of 32-bit words, least significant first.
inline Value words(std::initializer_list<uint32_t> low_first, uint32_t width)
{
    Value v;
    v.width = width;
    v.pairs.assign(kelv::pairs_for(width), kiv_pair{0, 0});
    uint32_t i = 0;
    for (uint32_t w : low_first) v.pairs.at(i++).value = w;
    return v;
}

// A result buffer of `width` bits whose every word starts as garbage, with
// one spare pair of garbage behind it that no operation may touch.
inline constexpr kiv_pair garbage_pair{0xA5A5A5A5u, 0x5A5A5A5Au};

inline Value garbage(uint32_t width)
{
    Value v;
    v.width = width;
    v.pairs.assign(kelv::pairs_for(width) + 1, garbage_pair);
    return v;
}

inline bool spare_untouched(const Value& v)
{
    const kiv_pair spare = v.pairs.back();
    return spare.value == garbage_pair.value && spare.unknown == garbage_pair.unknown;
}

// The text of `width` bits at `p`; bits above the width that are not 0 show
// as a '!' in front.
inline std::string text(const kiv_pair* p, uint32_t width)
{
    std::string s;
    const uint32_t n = kelv::pairs_for(width);
    if (n != 0 && width % 32 != 0) {
        const uint32_t above = ~kelv::low_mask(width % 32);
        if ((p[n - 1].value | p[n - 1].unknown) & above) s += '!';
    }
    for (uint32_t bit = width; bit-- > 0;) {
        const kiv_pair q = p[bit / 32];
        const bool v = q.value >> (bit % 32) & 1u, u = q.unknown >> (bit % 32) & 1u;
        s += u ? (v ? 'x' : 'z') : (v ? '1' : '0');
    }
    return s;
}

inline std::string text(const Value& v) { return text(v.p(), v.width); }

inline std::string text(kiv_pair bit) { return text(&bit, 1); }

}  // namespace bit_text

#endif  // TESTS_BIT_TEXT_H
